/*
 * Describes the printer's configuration record and its communication settings as tables of fields,
 * and reads, writes and converts values through them. In memory the record keeps its 16-bit fields
 * in host order, while the wire has the high byte first; configToWire and configFromWire swap
 * exactly the fields the table lists with size 2. Hardware addresses are converted to and from
 * dotted hexadecimal text.
 */
#include "printengine/protocols/qkd/config.h"

#include <bit>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace printengine::protocols::qkd {

namespace {
constexpr long kByte = 100;
}  // namespace

// The entries are not in offset order, so look at the offsets before adding one. A 16-bit field
// must be listed with size 2: the byte swap for the wire runs over this table and would otherwise
// leave the field in host order.
const std::array<ConfigField, 21> kConfigFields{{
    {.offset = 0, .size = 1, .item = 19906, .name = "RampDensity Sensor", .low = 0, .high = kByte},
    {.offset = 1, .size = 1, .item = 19907, .name = "Peel Sensor", .low = 0, .high = kByte},
    {.offset = 21, .size = 1, .item = 19908, .name = "Peel Sensor1", .low = 0, .high = kByte},
    {.offset = 2, .size = 1, .item = 19909, .name = "Gap Sensor", .low = 0, .high = kByte},
    {.offset = 3, .size = 1, .item = 19910, .name = "Gap Sensor", .low = 0, .high = kByte},
    {.offset = 4, .size = 1, .item = 19911, .name = "Gap Sensor", .low = 0, .high = kByte},
    {.offset = 5, .size = 1, .item = 20830, .name = "Ribbon Sensor", .low = 0, .high = kByte},
    {.offset = 22, .size = 1, .item = 20831, .name = "Ribbon Sensor1", .low = 0, .high = kByte},
    {.offset = 6, .size = 2, .item = 19914, .name = "Gap Sensor Position", .low = 0, .high = 65535},
    {.offset = 8, .size = 2, .item = 19915, .name = "Pedestal Sensor Position", .low = 0, .high = 65535},
    {.offset = 10, .size = 2, .item = 19916, .name = "Cutter Position", .low = 0, .high = 65535},
    {.offset = 12, .size = 2, .item = 19917, .name = "Auto Cutter Position", .low = 0, .high = 9999, .isSigned = true},
    {.offset = 16, .size = 2, .item = 20829, .name = "Inv Feed Offset", .low = 0, .high = 1000, .isSigned = true},
    {.offset = 14, .size = 1, .item = 19912, .name = "Ribbon Motor Speed", .low = 0, .high = 15},
    {.offset = 15, .size = 1, .item = 19913, .name = "Rewinder Motor Speed", .low = 0, .high = 15},
    {.offset = 18, .size = 1, .item = 20844, .name = "Thermal Histroy", .low = 0, .high = kByte},
    {.offset = 19, .size = 1, .item = 20845, .name = "Thermal Histroy", .low = 0, .high = kByte},
    {.offset = 20, .size = 1, .item = 20846, .name = "Thermal Histroy", .low = 0, .high = kByte},
    {.offset = 23, .size = 1, .item = 20847, .name = "Thermal Histroy", .low = 0, .high = kByte, .only3100 = true},
    {.offset = 24, .size = 1, .item = 20848, .name = "Thermal Histroy", .low = 0, .high = kByte, .only3100 = true},
    {.offset = 25, .size = 1, .item = 20849, .name = "Internal Rewinder Tension", .low = 0, .high = 255},
}};

// Returns a pointer into the static table, or null when no field has this item number.
const ConfigField* configFieldOf(int item)
{
    const auto it = std::find_if(kConfigFields.begin(), kConfigFields.end(),
                                 [item](const ConfigField& f) { return f.item == item; });
    return it == kConfigFields.end() ? nullptr : &*it;
}

// One-byte fields read as unsigned. Two-byte fields are copied out in host order and sign-extended
// only if marked signed, so 0xFFFE gives -2 or 65534.
long configValue(const QkdConfigRec& r, const ConfigField& f)
{
    if (f.size == 1) return r.bytes[f.offset];
    std::uint16_t v = 0;
    std::memcpy(&v, r.bytes.data() + f.offset, sizeof v);
    return f.isSigned ? long(static_cast<std::int16_t>(v)) : long(v);
}

// The value must already lie within the field's low and high, because here it is only cut to the
// field's size: 300 in a one-byte field would be stored as 44.
void setConfigValue(QkdConfigRec& r, const ConfigField& f, long value)
{
    if (f.size == 1) {
        r.bytes[f.offset] = static_cast<std::uint8_t>(value);
        return;
    }
    const auto v = static_cast<std::uint16_t>(value);
    std::memcpy(r.bytes.data() + f.offset, &v, sizeof v);
}

namespace {

// Every 16-bit field turned between host order and the wire's.
template <class From, class To>
void swapWords(const From& from, To& to)
{
    // Reads from one buffer and writes to the other, touching only two-byte fields. The target
    // must therefore start as a copy of the source, or its one-byte fields would be missing.
    for (const ConfigField& f : kConfigFields) {
        if (f.size != 2) continue;
        std::uint16_t v = 0;
        std::memcpy(&v, from.data() + f.offset, sizeof v);
        v = static_cast<std::uint16_t>(v >> 8 | v << 8);
        std::memcpy(to.data() + f.offset, &v, sizeof v);
    }
}

}  // namespace

std::array<std::uint8_t, kConfigSize> configToWire(const QkdConfigRec& r)
{
    std::array<std::uint8_t, kConfigSize> wire = r.bytes;
    // On a big-endian host the record already has the wire's order and is copied as it is.
    if constexpr (std::endian::native == std::endian::little) swapWords(r.bytes, wire);
    return wire;
}

// Accepts a wire record of any length: bytes beyond kConfigSize are ignored, and fields past a
// short end keep their values.
void configFromWire(QkdConfigRec& into, std::span<const std::uint8_t> wire)
{
    // Starts from the present record in wire order so that a word cut in half is completed with
    // its old byte. With 7 bytes on a little-endian host, the field at offset 6 gets a new high
    // byte, which the swap moves to offset 7, outside the 7 bytes copied back, so the field keeps
    // its old value.
    std::array<std::uint8_t, kConfigSize> full = configToWire(into);
    const std::size_t n = std::min(wire.size(), kConfigSize);
    std::copy_n(wire.begin(), n, full.begin());
    std::array<std::uint8_t, kConfigSize> host = full;
    if constexpr (std::endian::native == std::endian::little) swapWords(full, host);
    std::copy_n(host.begin(), n, into.bytes.begin());
}

// For a radio group, item is the first of count consecutive numbers: 21201 with 7 choices ends at
// 21207, and the next group starts at 21208.
const std::array<CommField, 20> kCommFields{{
    {.offset = 4, .kind = CommKind::Radio, .item = 21201, .count = 7},
    {.offset = 5, .kind = CommKind::Radio, .item = 21208, .count = 2},
    {.offset = 6, .kind = CommKind::Radio, .item = 21210, .count = 3},
    {.offset = 7, .kind = CommKind::Radio, .item = 21213, .count = 2},
    {.offset = 8, .kind = CommKind::Radio, .item = 21215, .count = 3},
    {.offset = 14, .kind = CommKind::Address, .item = 29112},
    {.offset = 18, .kind = CommKind::Address, .item = 29113},
    {.offset = 22, .kind = CommKind::Address, .item = 29114},
    {.offset = 26, .kind = CommKind::Address, .item = 29116},
    {.offset = 30, .kind = CommKind::Number, .item = 21248},
    {.offset = 32, .kind = CommKind::Check, .item = 21252},
    {.offset = 38, .kind = CommKind::Hardware, .item = 29115},
    {.offset = 44, .kind = CommKind::Radio, .item = 21223, .count = 2},
    {.offset = 48, .kind = CommKind::Address, .item = 29117},
    {.offset = 52, .kind = CommKind::Address, .item = 29120},
    {.offset = 56, .kind = CommKind::Check, .item = 21253},
    {.offset = 58, .kind = CommKind::Number, .item = 21251},
    {.offset = 60, .kind = CommKind::Text, .item = 21256},
    {.offset = 110, .kind = CommKind::Text, .item = 21254},
    {.offset = 160, .kind = CommKind::Text, .item = 21255},
}};

std::string hardwareText(std::span<const std::uint8_t> six)
{
    // Six pairs of digits and five dots make 17 characters, plus the terminating zero. With fewer
    // than six bytes the text stays empty.
    char text[18] = "";
    if (six.size() >= kHardwareSize)
        std::snprintf(text, sizeof text, "%02X.%02X.%02X.%02X.%02X.%02X", six[0], six[1], six[2], six[3], six[4],
                      six[5]);
    return text;
}

std::optional<std::array<std::uint8_t, kHardwareSize>> parseHardwareText(const std::string& text)
{
    unsigned v[kHardwareSize] = {};
    // All six numbers must be read, or the result is nullopt. Each takes at most two hexadecimal
    // digits in either case, so the values fit a byte; a single digit is accepted, and text after
    // the sixth number is ignored.
    if (std::sscanf(text.c_str(), "%02x.%02x.%02x.%02x.%02x.%02x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return std::nullopt;
    std::array<std::uint8_t, kHardwareSize> out{};
    for (std::size_t i = 0; i < kHardwareSize; ++i) out[i] = static_cast<std::uint8_t>(v[i]);
    return out;
}

}  // namespace printengine::protocols::qkd
