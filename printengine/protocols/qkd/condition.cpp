/*
 * Converts print conditions between the general form and the QKD form, packs the QKD form into its
 * wire bytes and back, and prepares label images for sending. Both condition conversions run over
 * one flag table, so they stay mirror images of each other. For images, prepareImage turns the
 * rows upside down and inverts the dots; bandRegion then maps a band given in source rows to the
 * flipped image, and regionBytes cuts that region out.
 */
#include "printengine/protocols/qkd/condition.h"

#include "printengine/protocols/qkd/packet.h"

#include <algorithm>
#include <array>

namespace printengine::protocols::qkd {

namespace {

// Each condition flag with its source bit: in Option, or in the QKD
// option byte.
struct FlagSource {
    std::uint16_t flag;
    // Wide enough for a mask in the 16-bit option; masks for the option byte must fit in 8 bits.
    std::uint16_t bit;
    bool fromOptionByte;
};
constexpr std::array kFlagSources{
    FlagSource{0x0001, 0x04, true},    FlagSource{0x0002, 0x0004, false}, FlagSource{0x0004, 0x08, true},
    FlagSource{0x0008, 0x0001, false}, FlagSource{0x0020, 0x0020, false}, FlagSource{0x0040, 0x0002, false},
    FlagSource{0x0080, 0x0100, false}, FlagSource{0x0100, 0x20, true},
};
constexpr std::uint8_t kOptionByteNoMark = 0x10, kPeelBits = 0x03;
constexpr std::uint16_t kOptionPeel = 0x0010;

}  // namespace

// Works on both arguments: the QKD condition is rebuilt, and the peel bit in the source's option
// is set or cleared to agree with the peel mode. Only mode 1 sets it.
void QKD3000_CondConvFromMQL(QkdPrintCond& qkd, PrintCondition& source)
{
    // Saved because the reset on the next line clears the whole record, while the label size does
    // not come from the source and has to survive.
    const std::uint16_t width = qkd.labelWidth, length = qkd.labelLength;
    qkd = QkdPrintCond{};
    // The headDpm field carries the QKD option byte here, and the reverse conversion stores it
    // there again.
    const std::uint8_t optionByte = source.headDpm;
    for (const FlagSource& f : kFlagSources) {
        const bool set = f.fromOptionByte ? (optionByte & f.bit) != 0 : (source.option & f.bit) != 0;
        if (set) qkd.flags |= f.flag;
    }
    // The bit means no mark, so its sense is inverted: bit set gives 0, bit clear gives 1.
    qkd.mark = (optionByte & kOptionByteNoMark) ? 0 : 1;
    qkd.peelMode = optionByte & kPeelBits;
    if (qkd.peelMode == 1)
        source.option |= kOptionPeel;
    else
        source.option &= static_cast<std::uint16_t>(~kOptionPeel);
    qkd.slip = source.slip;
    qkd.contrast = static_cast<std::uint8_t>(source.contrast);
    qkd.speed = source.speed;
    qkd.cutCount = source.cutNum;
    qkd.labelWidth = width;
    qkd.labelLength = length;
}

// Rebuilds option and the option byte from zero, so bits outside the flag table that the target
// held in option before are lost.
void QKD3K_CondFromQkd(PrintCondition& target, const QkdPrintCond& qkd)
{
    target.option = 0;
    std::uint8_t optionByte = 0;
    for (const FlagSource& f : kFlagSources) {
        if (!(qkd.flags & f.flag)) continue;
        if (f.fromOptionByte)
            optionByte |= static_cast<std::uint8_t>(f.bit);
        else
            target.option |= f.bit;
    }
    if (qkd.mark == 0) optionByte |= kOptionByteNoMark;
    optionByte |= qkd.peelMode & kPeelBits;
    target.headDpm = optionByte;
    target.slip = qkd.slip;
    target.contrast = qkd.contrast;
    target.speed = qkd.speed;
    target.cutNum = qkd.cutCount;
}

// Rounds the width up to whole aligned bytes and converts back to tenths of a millimetre. Width
// 455 at 8 dots per millimetre is 364 dots, so 46 bytes, 48 with alignment 4, and 48 x 80 / 8 =
// 480. The 80 is 8 dots per byte times 10 tenths. A resolution of 0 leaves the condition
// unchanged.
void QKD3K_SetCondLabelSize(QkdPrintCond& qkd, std::uint16_t width, std::uint16_t length, std::uint16_t dotsPerMm,
                            std::uint16_t alignment)
{
    if (dotsPerMm == 0) return;
    const std::uint32_t a = alignment == 0 ? 1 : alignment;
    const std::uint32_t dots = (std::uint32_t(width) * dotsPerMm + 9) / 10;
    const std::uint32_t bytes = ((dots + 7) / 8 + a - 1) / a * a;
    qkd.labelWidth = static_cast<std::uint16_t>(bytes * 80 / dotsPerMm);
    qkd.labelLength = length;
}

std::vector<std::uint8_t> conditionBytes(const QkdPrintCond& c)
{
    std::vector<std::uint8_t> b(kPrintCondSize);
    // The FastStatus bit travels inverted; conditionFromBytes applies the same exclusive-or to
    // restore it.
    put16(b.data(), c.flags ^ cond::FastStatus);
    put16(b.data() + 2, c.speed);
    b[4] = c.contrast;
    b[5] = c.mark;
    b[6] = c.peelMode;
    b[7] = c.reserved1;
    put16(b.data() + 8, c.cutCount);
    b[10] = c.slip;
    b[11] = c.reserved2;
    put16(b.data() + 12, c.labelWidth);
    put16(b.data() + 14, c.labelLength);
    return b;
}

QkdPrintCond conditionFromBytes(std::span<const std::uint8_t> b)
{
    // Short input is padded with zeros and surplus bytes are ignored. Because of the inverted bit,
    // empty input yields a condition with FastStatus set.
    std::array<std::uint8_t, kPrintCondSize> in{};
    std::copy_n(b.begin(), std::min(b.size(), in.size()), in.begin());
    return QkdPrintCond{.flags = static_cast<std::uint16_t>(get16(in.data()) ^ cond::FastStatus),
                        .speed = get16(in.data() + 2),
                        .contrast = in[4],
                        .mark = in[5],
                        .peelMode = in[6],
                        .reserved1 = in[7],
                        .cutCount = get16(in.data() + 8),
                        .slip = in[10],
                        .reserved2 = in[11],
                        .labelWidth = get16(in.data() + 12),
                        .labelLength = get16(in.data() + 14)};
}

std::uint32_t labelPrintTime(const QkdPrintCond& c)
{
    if (c.speed == 0) return 0;  // a condition without a speed has no print time, not a division by zero
    // The length is cut to whole units first: 805 at speed 100 gives 80 x 1000 / 100 = 800.
    return std::uint32_t(c.labelLength / 10) * 1000 / c.speed;
}

PreparedImage prepareImage(const std::uint8_t* bits, std::size_t stride, std::size_t width, std::size_t rows)
{
    PreparedImage p{.width = width, .rows = rows, .bytesPerRow = (width + 7) / 8, .bits = {}};
    p.bits.resize(p.bytesPerRow * rows);
    const std::size_t whole = width / 8, rest = width % 8;
    // Covers the used bits of a partial last byte, 0xE0 for 3 dots. Those are inverted and the
    // padding bits keep their source value.
    const auto restMask = static_cast<std::uint8_t>(0xFF << (8 - rest));
    for (std::size_t r = 0; r < rows; ++r) {
        // Output row 0 is read from the last source row.
        const std::uint8_t* in = bits + (rows - 1 - r) * stride;
        std::uint8_t* out = p.bits.data() + r * p.bytesPerRow;
        for (std::size_t i = 0; i < whole; ++i) out[i] = static_cast<std::uint8_t>(~in[i]);
        if (rest) out[whole] = static_cast<std::uint8_t>(in[whole] ^ restMask);
    }
    return p;
}

// Counts from the other edge: y 100 with height 50 in 600 rows becomes 450. A band reaching past
// the end gets 0.
Region bandRegion(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height, std::size_t rows)
{
    const std::size_t bottom = std::size_t(y) + height;
    const auto flipped = static_cast<std::uint16_t>(bottom > rows ? 0 : rows - bottom);
    return Region{.x = x, .y = flipped, .width = width, .height = height};
}

// Works in whole bytes, so x and width are rounded down to multiples of 8. A region outside the
// image gives an empty result.
std::vector<std::uint8_t> regionBytes(const PreparedImage& image, const Region& r)
{
    const std::size_t bytes = r.width / 8, from = r.x / 8;
    if (from + bytes > image.bytesPerRow || std::size_t(r.y) + r.height > image.rows) return {};
    std::vector<std::uint8_t> out;
    out.reserve(bytes * r.height);
    for (std::size_t row = r.y; row < std::size_t(r.y) + r.height; ++row) {
        const auto line = image.row(row);
        out.insert(out.end(), line.begin() + static_cast<std::ptrdiff_t>(from),
                   line.begin() + static_cast<std::ptrdiff_t>(from + bytes));
    }
    return out;
}

}  // namespace printengine::protocols::qkd
