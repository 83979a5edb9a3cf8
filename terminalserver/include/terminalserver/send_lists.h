// The terminal field lists of [TESSARYTING] as a command holds them, and
// what the replies read the item master through: the types the command
// context carries, below the field formatting itself (send_fields.h).
#pragma once

#include "dbbridge/odbc_connection.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

struct SendField {
    std::string name;  // as written in the list
    std::size_t width = 0;
};
using SendFieldList = std::vector<SendField>;

// The six lists, by list kind 1-6: SENDOIN, SENDEIN, SENDOOUT, SENDEOUT,
// SENDOCHK, SENDECHK.
struct SendLists {
    std::array<SendFieldList, 6> kinds;
    const SendFieldList* kind(int k) const { return k >= 1 && k <= 6 ? &kinds[std::size_t(k - 1)] : nullptr; }
};
inline constexpr std::array<std::string_view, 6> kSendListKeys{"SENDOIN",  "SENDEIN",  "SENDOOUT",
                                                               "SENDEOUT", "SENDOCHK", "SENDECHK"};

// What the goods-in replies read from the item master while they are
// built: the command's connection (nothing while the database cannot be
// reached), the trace log, and the command's outcome, which a failed
// statement marks so that the command's transaction is not committed.
// A trace-log entry: its tag ("ER", ...) and text.
using TraceLog = std::function<void(std::string_view tag, std::string_view text)>;

struct MasterLookup {
    dbbridge::odbc::Connection* db = nullptr;
    TraceLog log;
    dbbridge::odbc::WorkOutcome* outcome = nullptr;
};

}  // namespace terminalserver
