// The rules of the printer settings dialogs apart from their widgets: which
// template a printer type opens (read from the engine's table of printer
// types, so that designer and engine know the same types), the "Type%d"
// record of section "Printer Data", and the checks of OK.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace designer {

// The template of a type; none when the type needs no settings (a
// Windows queue, the raster output), refused with 40090 when the type has
// no dialog of its own and is not one of those.
struct SettingsTemplate {
    const char* name = nullptr;  // null: the type needs no settings
    std::uint16_t refusal = 0;   // 40090
};
SettingsTemplate settingsTemplateOf(std::uint16_t printerType);

// "Type%d": the I/O port, the flags (bit 0 through ASPI / not the card
// road, bit 1 the check box) and the address byte (SCSI target or port
// delay count).
inline constexpr std::uint16_t kThroughAspi = 0x1, kSettingsCheck = 0x2;
struct PortRecord {
    std::uint16_t port = 0;
    std::uint16_t flags = 0;
    // The SCSI target, or the parallel port's delay count: a signed byte as
    // typed, or the 16 bits over the address and printer-number bytes that
    // a calibration finds.
    std::uint16_t address = 0;
};
PortRecord parsePortRecord(const std::string& text);  // "%x %d %d"; missing values 0
std::string formatPortRecord(const PortRecord& r);    // "0x%04X %d %d"
PortRecord readPortRecord(std::uint16_t printerType, const std::string& ini = {});
bool writePortRecord(std::uint16_t printerType, const PortRecord& r, const std::string& ini = {});

// "Para%d": the printer data's two model values and its largest label
// length ("%d %d %d"); numbers the file holds behind them are kept.
bool writeModelValues(std::uint16_t printerType, int first, int second, int largestLength,
                      const std::string& ini = {});

// SCSI printers cannot take the card road here: a record that names it is
// switched to ASPI, with 40147 to show. The message, 0 when none.
std::uint16_t keepScsiOnAspi(PortRecord& r);

// OK's checks, the message of the first refusal, 0 when all pass.
// The port of every type but the QKD and network ones must not be 0.
std::uint16_t CheckPortFnST(std::uint16_t printerType, std::uint16_t port);
// The network printer's link: port 1-65535 with an address (40360), the
// first number 50-200 (40369), the acknowledgement window 1-99 (40370, the
// link's own range).
std::uint16_t CheckRzLanFnST(long port, const std::string& address, long first, long window);
// A card's chain lengths: none of at least 1 is refused (40035); together
// above 25 they are only warned about (40033, warning true).
struct ChainCheck {
    std::uint16_t message = 0;
    bool warning = false;
};
ChainCheck CheckChainLengthsFnST(std::span<const int> lengths);
// The chain text of the printers that answered (1 to 8): "PC->RZ1->RZ3".
std::string chainText(std::span<const int> answered);

}  // namespace designer
