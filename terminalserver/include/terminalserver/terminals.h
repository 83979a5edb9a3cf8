// The ten terminal slots and their repeat store.
//
// A terminal that lost a reply sends the same request again; it must get
// the stored reply and nothing may be booked twice. The store lives as long
// as the program, so a reconnected terminal (even from another address) is
// still answered from it.
#pragma once

#include "terminalserver/request.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace terminalserver {

inline constexpr int kTerminals = 10;
// The first 1248 bytes of a request are what a repeat is compared on.
inline constexpr std::size_t kRepeatBytes = 1248;

struct TerminalSlot {
    int number = 0;
    std::string warehouseList = "01";  // [TitleMachine] TitleMachineNN
    // The slip each kind of work is on. The terminal's own line requests
    // set them while they run on a database worker; a terminal's requests
    // run one at a time and nothing else touches these, so no lock.
    mutable std::string inOrder, outOrder, checkOrder;
    std::string lastRequest, lastReply;
};

class TerminalTable {
public:
    TerminalTable();
    // Each terminal with its [TitleMachine] list, terminal 1 first.
    explicit TerminalTable(std::span<const std::string, kTerminals> warehouseLists);

    // Slots of terminals 1-10; nothing for any other number.
    TerminalSlot* slot(int terminal);
    const TerminalSlot* slot(int terminal) const;

    // The stored reply when the request repeats its terminal's last
    // dispatched request byte for byte; nothing otherwise.
    const std::string* repeatedReply(const RequestFrame& request) const;
    void noteRequest(const RequestFrame& request);
    // Stores the reply for its terminal (reply bytes 1-2).
    void noteReply(std::string_view reply);
    // The terminal's last request answers no repeat: its command was
    // rolled back.
    void forgetRequest(int terminal);

private:
    std::array<TerminalSlot, kTerminals> slots_;
};

}  // namespace terminalserver
