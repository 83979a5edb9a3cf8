// The QKD printer's own records that the configuration dialogs edit: the
// configuration record of command "PS" (30 bytes, its 16-bit fields
// big-endian on the wire, host order in memory) and the communication
// record of command "CS" (210 bytes, kept as the wire has it). Each field
// is a row of a table with the dialog item that shows it, so that the
// dialogs read and write the records by the tables alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace printengine::protocols::qkd {

inline constexpr std::size_t kConfigSize = 30, kConfigReply = 100, kCommSpecSize = 210;

struct QkdConfigRec {
    std::array<std::uint8_t, kConfigSize> bytes{};
    bool operator==(const QkdConfigRec&) const = default;
};

struct ConfigField {
    std::size_t offset;
    std::size_t size;  // 1 or 2
    int item;
    const char* name;  // as the range message names it
    long low, high;
    bool isSigned = false;  // shown as a signed number
    bool only3100 = false;  // the item is enabled only for type 16
};
// In the order the dialog checks them.
extern const std::array<ConfigField, 21> kConfigFields;
// The field an item shows; null for no field's item.
const ConfigField* configFieldOf(int item);

long configValue(const QkdConfigRec& r, const ConfigField& f);
void setConfigValue(QkdConfigRec& r, const ConfigField& f, long value);
// The record as the printer sends and takes it, and back; bytes beyond
// what was received stay as they were in into.
std::array<std::uint8_t, kConfigSize> configToWire(const QkdConfigRec& r);
void configFromWire(QkdConfigRec& into, std::span<const std::uint8_t> wire);

// The communication record's fields by the kind of item that shows them.
enum class CommKind { Radio, Address, Number, Check, Hardware, Text };
struct CommField {
    std::size_t offset;
    CommKind kind;
    int item;       // the first button of a radio group
    int count = 1;  // buttons of a radio group
};
extern const std::array<CommField, 20> kCommFields;
inline constexpr std::size_t kCommTextSize = 50, kHardwareSize = 6;
constexpr std::size_t commFieldSize(CommKind k)
{
    switch (k) {
        case CommKind::Address:
            return 4;
        case CommKind::Number:
            return 2;
        case CommKind::Hardware:
            return kHardwareSize;
        case CommKind::Text:
            return kCommTextSize;
        default:
            return 1;
    }
}
using CommSpec = std::array<std::uint8_t, kCommSpecSize>;

// Six bytes as "%02X.%02X.%02X.%02X.%02X.%02X", and read back (nothing
// unless all six are there).
std::string hardwareText(std::span<const std::uint8_t> six);
std::optional<std::array<std::uint8_t, kHardwareSize>> parseHardwareText(const std::string& text);

}  // namespace printengine::protocols::qkd
