// Placed objects of a label as the designer stores them, packed by hand
// from the record layouts: texts, barcodes, 2-D symbols, boxes, embedded
// images and item jumps, and the quarter turn that the designer applies
// to a whole label.
#pragma once

#include "labelformat/tests/fmt_builder.h"
#include "platform/text.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace printengine::testing {

namespace lt = labelformat::testing;

inline constexpr int kFixed = 0x00, kKeyedIn = 0x20;

inline lt::Object placedObject(int kind, int source, std::uint16_t dataLength, std::size_t size, int x, int y)
{
    lt::Object o;
    o.kindSource = lt::ks(kind, source);
    o.flags = 0x80;
    o.dataLength = dataLength;
    o.record = lt::placed(size, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
    return o;
}

// A 10-point Gothic text of width characters; a fixed text's value is
// text, a keyed-in one's field name is text.
inline lt::Object textObject(int source, int x, int y, std::uint16_t width, const std::string& text)
{
    lt::Object o = placedObject(1, source, width, 128 + 32, x, y);
    lt::putText(o.record, 12, platform::text::cp932("ＭＳ ゴシック"));
    lt::put16(o.record, 44, 100);
    lt::put16(o.record, 56, 100);
    lt::put16(o.record, 58, 100);
    lt::put16(o.record, 66, width);
    o.record[89] = static_cast<char>(128);
    lt::putText(o.record, 128, text.substr(0, 31));
    return o;
}

// A barcode keyed in at print time: symbology, module width in
// micrometres, bar height 15 mm.
inline lt::Object barcodeObject(std::uint8_t symbology, int x, int y, std::uint16_t width, int module = 375)
{
    lt::Object o = placedObject(2, kKeyedIn, width, 64 + 32, x, y);
    o.record[16] = static_cast<char>(symbology);
    lt::put16(o.record, 18, 25);
    lt::put16(o.record, 20, static_cast<std::uint16_t>(module));
    lt::put16(o.record, 22, 150);
    lt::put16(o.record, 24, width);
    lt::put16(o.record, 32, 64 + 31);  // the extra part: empty
    lt::putText(o.record, 64, "CODE");
    return o;
}

// A 2-D symbol keyed in at print time (kind 20 QR Code model 2, 21
// PDF417, 26 DataMatrix square).
inline lt::Object symbolObject(int kind, int x, int y, std::uint16_t width)
{
    lt::Object o = placedObject(kind, kKeyedIn, width, 64 + 32, x, y);
    lt::put16(o.record, 20, kind == 21 ? 250 : 500);
    lt::put16(o.record, 24, width);
    o.record[33] = kind == 21 ? 0 : 1;
    lt::putText(o.record, 64, "SYMBOL");
    return o;
}

// A box outline of dx x dy, 0.5 mm thick.
inline lt::Object boxObject(int x, int y, int dx, int dy, std::uint16_t entryFlags = 0x80, std::uint32_t flags = 1)
{
    lt::Object o = placedObject(3, kFixed, 0, 64, x, y);
    o.flags = entryFlags;
    lt::put32(o.record, 0, flags);
    lt::put16(o.record, 8, static_cast<std::uint16_t>(dx));
    lt::put16(o.record, 10, static_cast<std::uint16_t>(dy));
    lt::put16(o.record, 14, 5);
    return o;
}

// An image whose picture travels inside the format (the newer image
// block), in its own size.
inline lt::Object embeddedImage(int x, int y)
{
    lt::Object o = placedObject(6, kFixed, 144, 32 + 145, x, y);
    lt::put32(o.record, 0, 0x20);
    return o;
}

// An item jump to object number target; flags as the record keeps them.
inline lt::Object itemJump(std::uint16_t flags, std::uint16_t target, double a = 0, double b = 0,
                           const std::string& textA = "", const std::string& textB = "", std::uint16_t objectA = 0,
                           std::uint16_t objectB = 0)
{
    lt::Object o = placedObject(22, kFixed, 0, 24 + textA.size() + textB.size() + 2, 0, 0);
    o.flags = 0;
    lt::put16(o.record, 0, flags);
    lt::put16(o.record, 2, target);
    lt::put16(o.record, 4, objectA);
    lt::put16(o.record, 6, objectB);
    std::memcpy(o.record.data() + 8, &a, 8);
    std::memcpy(o.record.data() + 16, &b, 8);
    lt::putText(o.record, 24, textA);
    lt::putText(o.record, 24 + textA.size() + 1, textB);
    return o;
}

// The whole label turned by a quarter turn as the designer turns it: each
// object's place (x, y) becomes (y, edge - x) and its rotation grows by 1.
inline void turnQuarter(lt::Object& o, int edge)
{
    const int kind = o.kindSource & 0x1F;
    const auto x = static_cast<std::int16_t>(lt::get16(o.record, 4));
    const auto y = static_cast<std::int16_t>(lt::get16(o.record, 6));
    lt::put16(o.record, 4, static_cast<std::uint16_t>(y));
    lt::put16(o.record, 6, static_cast<std::uint16_t>(edge - x));
    auto turnWord = [&](std::size_t at) { lt::put16(o.record, at, (lt::get16(o.record, at) + 1) & 3); };
    switch (kind) {
        case 2:
        case 20:
        case 21:
        case 26:
            turnWord(12);
            break;
        case 6:
            turnWord(20);
            break;
        case 3: {
            const auto dx = static_cast<std::int16_t>(lt::get16(o.record, 8));
            lt::put16(o.record, 8, lt::get16(o.record, 10));
            lt::put16(o.record, 10, static_cast<std::uint16_t>(-dx));
            break;
        }
        default:
            turnWord(46);
    }
}

// A history object recording object `recorded` (from 1) under the
// column name, its value length long.
inline lt::Object historyObject(std::uint16_t recorded, const std::string& name, std::uint16_t length)
{
    lt::Object o;
    o.kindSource = lt::ks(14, 0x40);
    o.dataLength = length;
    o.record = std::string(40, '\0');
    lt::put16(o.record, 0, recorded);
    lt::putText(o.record, 2, name);
    return o;
}

}  // namespace printengine::testing
