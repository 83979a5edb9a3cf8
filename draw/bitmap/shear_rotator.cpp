/*
 * Turns a picture by any angle, first by whole quarter turns and then by three shears for the
 * angle that is left. RotateFile and rotatePixels choose a rotator for the bit depth, and its
 * Rotate runs PreTurn and Shear, which moves one row or column at a time through SkewLine. The
 * geometry is shared by all depths; the subclasses supply the row length and the reading and
 * writing of one pixel as a colour of three 8-bit channels. Intermediate buffers come from
 * AllocPixels and are released on every way out, while the last one passes to the caller. A false
 * result from Report stops the work and gives an empty result.
 */
#include "shear_rotator.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace draw::bitmap {

namespace gdi = platform::gdi;

namespace {

// Fills the corners that the turned picture leaves uncovered. Each depth stores it in its own way:
// 16 bits keeps the low 5 bits of each channel, giving 0x7FFF, and a palette picture takes the
// entry nearest to white.
constexpr ColorValue kWhite = 0xFFFFFF;
constexpr double kDegree = 0.017453292519943295;
// No turned picture larger than this is made (a 65535-dot square at 24
// bits is far beyond any label and beyond it).
constexpr std::uint64_t kMaxBufferBytes = std::uint64_t{1} << 31;

// Channel 0 is the lowest byte. Which primary it holds differs between the rotators, which does no
// harm because blending treats the three alike and each rotator writes in the order it reads.
std::uint8_t channel(ColorValue c, int i)
{
    return static_cast<std::uint8_t>(c >> (8 * i));
}

// Rows of n bytes rounded up to 4.
std::size_t padded(std::size_t n)
{
    return (n + 3) / 4 * 4;
}

}  // namespace

// Gives null for an empty size, for more than 2 GiB or when memory runs out. The product is formed
// in 64 bits so that the limit is tested on the true size. The buffer must come from the malloc
// family, since callers of RotateFile release the result with std::free.
std::uint8_t* ShearRotator::AllocPixels(std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0) return nullptr;
    const std::uint64_t bytes = std::uint64_t(Stride(width)) * std::uint64_t(height);
    if (bytes > kMaxBufferBytes) return nullptr;
    return static_cast<std::uint8_t*>(std::calloc(bytes, 1));
}

std::uint8_t* ShearRotator::CopyPixels(const std::uint8_t* buffer, std::int32_t width, std::int32_t height)
{
    std::uint8_t* copy = AllocPixels(width, height);
    if (copy) std::memcpy(copy, buffer, Stride(width) * std::size_t(height));
    return copy;
}

void ShearRotator::FreePixels(std::uint8_t* buffer, std::int32_t, std::int32_t)
{
    std::free(buffer);
}

Turned ShearRotator::Rotate(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, double angle)
{
    // An infinite angle has to be refused here, as subtracting 360 would never bring it below 360.
    if (!pixels || width <= 0 || height <= 0 || !std::isfinite(angle)) return {};
    while (angle >= 360) angle -= 360;
    while (angle < 0) angle += 360;
    // After the pre-turn the angle left lies above -45 and up to 45 degrees, which keeps the
    // shears small and the cosine positive: 100 becomes one quarter and 10 degrees. Angles above
    // 315 take no pre-turn and are not made negative, but 350 gives the same sine, cosine and
    // half-angle tangent as -10.
    int quarters = 0;
    if (angle > 45 && angle <= 135)
        quarters = 1;
    else if (angle > 135 && angle <= 225)
        quarters = 2;
    else if (angle > 225 && angle <= 315)
        quarters = 3;
    if (quarters == 0) return Shear(pixels, width, height, angle, false);
    const Turned pre = PreTurn(pixels, width, height, quarters);
    if (!pre.pixels) return {};
    const Turned result = Shear(pre.pixels, pre.width, pre.height, angle - 90 * quarters, true);
    // Can be freed even when no angle was left, because Shear then returns a copy and not its
    // input.
    FreePixels(pre.pixels, pre.width, pre.height);
    return result;
}

// Moves pixels without blending, so no colour changes. Directions are in buffer coordinates, where
// row 0 is the bottom of the displayed picture. With one quarter a 3 x 2 picture becomes 2 x 3 and
// pixel (0, 0) goes to (0, 2), which is clockwise on display.
Turned ShearRotator::PreTurn(const std::uint8_t* pixels, std::int32_t w, std::int32_t h, int quarters)
{
    Turned out;
    out.width = quarters == 2 ? w : h;
    out.height = quarters == 2 ? h : w;
    out.pixels = AllocPixels(out.width, out.height);
    if (!out.pixels) return {};
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const ColorValue c = ReadPixel(pixels, w, h, x, y);
            if (quarters == 1)
                WritePixel(out.pixels, out.width, out.height, y, out.height - 1 - x, c);
            else if (quarters == 2)
                WritePixel(out.pixels, out.width, out.height, w - 1 - x, h - 1 - y, c);
            else
                WritePixel(out.pixels, out.width, out.height, out.width - 1 - y, x, c);
        }
        // The pre-turn takes the first half of the progress scale; Shear goes on from 50 when
        // preTurned is set.
        if (!Report(double(y) / h * 50)) {
            FreePixels(out.pixels, out.width, out.height);
            return {};
        }
    }
    return out;
}

// Moves one line by offset whole pixels plus a fraction, weight, from 0 to below 1. Source pixel i
// leaves the share 1 - weight at offset + i and hands the share weight on to the next position.
// The offset may be negative or reach past the target; what falls outside is dropped.
void ShearRotator::SkewLine(const std::uint8_t* src, std::int32_t srcW, std::int32_t srcH, std::uint8_t* dst,
                            std::int32_t dstW, std::int32_t dstH, bool column, std::int32_t index, std::int32_t offset,
                            double weight)
{
    // Position i along the line: a column runs down, a row across.
    auto read = [&](std::int32_t i) {
        return column ? ReadPixel(src, srcW, srcH, index, i) : ReadPixel(src, srcW, srcH, i, index);
    };
    auto write = [&](std::int32_t i, ColorValue c) {
        if (column)
            WritePixel(dst, dstW, dstH, index, i, c);
        else
            WritePixel(dst, dstW, dstH, i, index, c);
    };
    const std::int32_t n = column ? srcH : srcW, m = column ? dstH : dstW;
    // The target came zeroed, which reads as black in the true-colour depths, so positions before
    // the line have to be written white. A negative offset skips the loop.
    for (std::int32_t i = 0; i < std::min(offset, m); ++i) write(i, kWhite);
    ColorValue carry = kWhite;
    for (std::int32_t i = 0; i < n; ++i) {
        const ColorValue p = read(i);
        ColorValue left = 0, out = 0;
        for (int c = 0; c < 3; ++c) {
            // The part that stays is the pixel less this truncated share, not a second product, so
            // the two parts add up to the pixel exactly. Inside a line with weight 0.25, a 200
            // after a 100 keeps 150 and receives 25, giving 175.
            const auto l = static_cast<std::uint32_t>(channel(p, c) * weight);
            left |= l << (8 * c);
            out |= ((channel(p, c) - l + channel(carry, c)) & 0xFF) << (8 * c);
        }
        if (offset + i >= 0 && offset + i < m) write(offset + i, out);
        carry = left;
    }
    const std::int32_t end = offset + n;
    if (end >= 0 && end < m) write(end, carry);
    // The lower bound of 0 matters when the whole line lies before the target and end is negative.
    for (std::int32_t i = std::max(0, end + 1); i < m; ++i) write(i, kWhite);
}

// Three shears in a row make a rotation: rows by tan(angle / 2), columns by sin(angle), then rows
// by tan(angle / 2) again. For 100 x 50 at 30 degrees the buffers are 113 x 50, 113 x 94 and 112 x
// 94.
Turned ShearRotator::Shear(const std::uint8_t* pixels, std::int32_t w, std::int32_t h, double angle, bool preTurned)
{
    // Avoids blending when only quarter turns were asked for. The copy may be null, which
    // rotatePixels tests for.
    if (angle == 0) return {CopyPixels(pixels, w, h), w, h};
    const double theta = angle * kDegree;
    const double s = std::sin(theta), c = std::cos(theta), t = std::tan(theta / 2);
    // Progress: three thirds of the work, or three sixths after a pre-turn.
    const double start[3] = {preTurned ? 50.0 : 0.0, preTurned ? 66.0 : 33.0, preTurned ? 83.0 : 66.0};
    const double share = preTurned ? 16.67 : 33.33;

    // Pass 1: rows skewed horizontally.
    const auto w1 = std::int32_t(w + std::int32_t(std::fabs(t) * h));
    std::uint8_t* p1 = AllocPixels(w1, h);
    if (!p1) return {};
    for (std::int32_t k = 0; k < h; ++k) {
        // Taken at the row's centre, and from the last row backwards for a negative tangent, so
        // that offsets in this pass are never negative. With 50 rows at 30 degrees they run from
        // 0.13 to 13.26.
        const double offset = t >= 0 ? t * (k + 0.5) : t * (k - h + 0.5);
        const double skew = std::floor(offset);
        SkewLine(pixels, w, h, p1, w1, h, false, k, std::int32_t(skew), offset - skew);
        if (!Report(start[0] + double(k) / h * share)) {
            FreePixels(p1, w1, h);
            return {};
        }
    }

    // Pass 2: columns skewed vertically.
    const auto h2 = std::int32_t(std::int32_t(w * std::fabs(s) + h * c) + 1);
    std::uint8_t* p2 = AllocPixels(w1, h2);
    if (!p2) {
        FreePixels(p1, w1, h);
        return {};
    }
    // Either sign of the sine covers the same range from opposite ends. In the 100 x 50 example at
    // 30 degrees the offset falls from 49.5 to -6.5; at -30 it climbs from -6.5 to 49.5.
    double offset = s > 0 ? s * (w - 1) : s * (w1 - w);
    for (std::int32_t u = 0; u < w1; ++u, offset -= s) {
        // Must be floor and not a cast, because offsets go below zero here: -6.5 gives -7 and
        // weight 0.5, where truncation would give -6 and a negative weight.
        const double skew = std::floor(offset);
        SkewLine(p1, w1, h, p2, w1, h2, true, u, std::int32_t(skew), offset - skew);
        if (!Report(start[1] + double(u) / h2 * share)) {
            FreePixels(p1, w1, h);
            FreePixels(p2, w1, h2);
            return {};
        }
    }
    // Freed before pass 3 allocates, so no more than two of the three work buffers exist at once.
    FreePixels(p1, w1, h);

    // Pass 3: rows skewed horizontally again.
    const auto w3 = std::int32_t(std::int32_t(w * c + h * std::fabs(s)) + 1);
    std::uint8_t* p3 = AllocPixels(w3, h2);
    if (!p3) {
        FreePixels(p2, w1, h2);
        return {};
    }
    // Starts to the left of the target to take back the widening of pass 1. At 30 degrees the
    // example runs from -13.26 to 11.66, and at -30 the same range is passed downwards, as t is
    // then negative.
    offset = s >= 0 ? -s * t * (w - 1) : t * (1 - h2 - s * (w - 1));
    for (std::int32_t u = 0; u < h2; ++u, offset += t) {
        const double skew = std::floor(offset);
        SkewLine(p2, w1, h2, p3, w3, h2, false, u, std::int32_t(skew), offset - skew);
        if (!Report(start[2] + double(u) / h2 * share)) {
            FreePixels(p2, w1, h2);
            FreePixels(p3, w3, h2);
            return {};
        }
    }
    FreePixels(p2, w1, h2);
    return {p3, w3, h2};
}

namespace {

class Rotator32 final : public ShearRotator {
public:
    using ShearRotator::ShearRotator;
    std::size_t Stride(std::int32_t w) const override { return std::size_t(w) * 4; }
    ColorValue ReadPixel(const std::uint8_t* b, std::int32_t w, std::int32_t, std::int32_t x,
                         std::int32_t y) const override
    {
        // The fourth byte is read along and survives a copy or a pre-turn, but SkewLine builds its
        // colours from three channels, so sheared pixels have 0 there.
        ColorValue v;
        std::memcpy(&v, b + y * Stride(w) + std::size_t(x) * 4, 4);
        return v;
    }
    void WritePixel(std::uint8_t* b, std::int32_t w, std::int32_t, std::int32_t x, std::int32_t y,
                    ColorValue c) override
    {
        std::memcpy(b + y * Stride(w) + std::size_t(x) * 4, &c, 4);
    }
};

class Rotator24 final : public ShearRotator {
public:
    using ShearRotator::ShearRotator;
    // A width of 3 takes 9 bytes, padded to 12. This has to agree with gdi::dibRowBytes, by which
    // loadColorBitmap's turn step measures the returned buffer.
    std::size_t Stride(std::int32_t w) const override { return padded(std::size_t(w) * 3); }
    ColorValue ReadPixel(const std::uint8_t* b, std::int32_t w, std::int32_t, std::int32_t x,
                         std::int32_t y) const override
    {
        const std::uint8_t* p = b + y * Stride(w) + std::size_t(x) * 3;
        return p[0] | (p[1] << 8) | (ColorValue(p[2]) << 16);
    }
    void WritePixel(std::uint8_t* b, std::int32_t w, std::int32_t, std::int32_t x, std::int32_t y,
                    ColorValue c) override
    {
        std::uint8_t* p = b + y * Stride(w) + std::size_t(x) * 3;
        for (int i = 0; i < 3; ++i) p[i] = channel(c, i);
    }
};

// 5-5-5 words: the three 5-bit fields travel as channels, not widened.
class Rotator16 final : public ShearRotator {
public:
    using ShearRotator::ShearRotator;
    std::size_t Stride(std::int32_t w) const override { return padded(std::size_t(w) * 2); }
    ColorValue ReadPixel(const std::uint8_t* b, std::int32_t w, std::int32_t, std::int32_t x,
                         std::int32_t y) const override
    {
        const std::uint8_t* p = b + y * Stride(w) + std::size_t(x) * 2;
        const unsigned word = p[0] | (p[1] << 8);
        // Bits 10 to 14 become channel 0 and bits 0 to 4 channel 2, each from 0 to 31. WritePixel
        // reverses this and leaves the top bit 0.
        return ((word >> 10) & 0x1F) | (((word >> 5) & 0x1F) << 8) | ((word & 0x1F) << 16);
    }
    void WritePixel(std::uint8_t* b, std::int32_t w, std::int32_t, std::int32_t x, std::int32_t y,
                    ColorValue c) override
    {
        const unsigned word = ((c & 0x1F) << 10) | (((c >> 8) & 0x1F) << 5) | ((c >> 16) & 0x1F);
        std::uint8_t* p = b + y * Stride(w) + std::size_t(x) * 2;
        p[0] = static_cast<std::uint8_t>(word);
        p[1] = static_cast<std::uint8_t>(word >> 8);
    }
};

// Pixels that are indexes into the picture's palette: read as the entry's
// red, green and blue, written as the nearest entry's index. Without a
// palette the indexes are taken as an even grey ramp.
class PaletteRotator : public ShearRotator {
public:
    // The palette handle is borrowed: it is not deleted here and must stay valid while the rotator
    // is in use, since nearest still asks it for matches.
    PaletteRotator(RotateProgressFn progress, gdi::HPALETTE palette, unsigned bits)
        : ShearRotator(progress), palette_(palette), bits_(bits)
    {
        if (palette) entries_ = gdi::paletteEntries(palette);
    }
    std::size_t Stride(std::int32_t w) const override { return gdi::dibRowBytes(w, bits_); }
    ColorValue ReadPixel(const std::uint8_t* b, std::int32_t w, std::int32_t, std::int32_t x,
                         std::int32_t y) const override
    {
        const unsigned index = readIndex(b + y * Stride(w), std::size_t(x));
        if (!palette_) {
            // Survives the way back through nearest: at 4 bits index 5 reads as 85, and (85 x 15 +
            // 127) / 255 is 5 again.
            const ColorValue v = index * 255 / maxIndex();
            return v | (v << 8) | (v << 16);
        }
        // An index past the palette's end reads as black.
        return index < entries_.size() ? gdi::toColorRef(entries_[index]) : 0;
    }
    void WritePixel(std::uint8_t* b, std::int32_t w, std::int32_t, std::int32_t x, std::int32_t y,
                    ColorValue c) override
    {
        writeIndex(b + y * Stride(w), std::size_t(x), nearest(c));
    }

private:
    unsigned maxIndex() const { return (1u << bits_) - 1; }
    unsigned nearest(ColorValue c)
    {
        // One channel is enough, because ReadPixel gives the grey ramp three equal channels and
        // blending keeps them equal.
        if (!palette_) return (channel(c, 0) * maxIndex() + 127) / 255;
        // Blending yields the same colours over and over, so each distinct colour is looked up in
        // the palette once per rotator.
        auto it = cache_.find(c);
        if (it != cache_.end()) return it->second;
        // writeIndex does not mask the index itself, so a value wider than the pixel would spill
        // into its neighbours.
        const unsigned index = gdi::nearestPaletteIndex(palette_, c) & maxIndex();
        cache_.emplace(c, index);
        return index;
    }
    // Pixel x of a row: the most significant bits hold the leftmost pixel.
    unsigned readIndex(const std::uint8_t* row, std::size_t x) const
    {
        const std::size_t perByte = 8 / bits_;
        // At 4 bits x = 2 is in byte 1 with shift 4, the high half, and x = 3 is in the same byte
        // with shift 0.
        const unsigned shift = unsigned(8 - bits_ * (x % perByte + 1));
        return (row[x / perByte] >> shift) & maxIndex();
    }
    void writeIndex(std::uint8_t* row, std::size_t x, unsigned index) const
    {
        const std::size_t perByte = 8 / bits_;
        const unsigned shift = unsigned(8 - bits_ * (x % perByte + 1));
        std::uint8_t& byte = row[x / perByte];
        // Clears this pixel's bits before setting them, as the other pixels of the byte must keep
        // their values.
        byte = static_cast<std::uint8_t>((byte & ~(maxIndex() << shift)) | (index << shift));
    }

    gdi::HPALETTE palette_;
    unsigned bits_;
    std::vector<gdi::RgbQuad> entries_;
    std::unordered_map<ColorValue, unsigned> cache_;
};

}  // namespace

// Gives null for a depth it does not know. The palette matters at 8 bits and below; the other
// rotators never see it.
std::unique_ptr<ShearRotator> makeRotator(int bitsPerPixel, gdi::HPALETTE palette, RotateProgressFn progress)
{
    switch (bitsPerPixel) {
        case 32:
            return std::make_unique<Rotator32>(progress);
        case 24:
            return std::make_unique<Rotator24>(progress);
        case 16:
            return std::make_unique<Rotator16>(progress);
        case 8:
        case 4:
        case 2:
        case 1:
            return std::make_unique<PaletteRotator>(progress, palette, unsigned(bitsPerPixel));
        default:
            return nullptr;
    }
}

std::int16_t rotatePixels(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::uint8_t** outPixels,
                          std::int32_t* outWidth, std::int32_t* outHeight, std::int32_t bitsPerPixel,
                          gdi::HPALETTE palette, double angle, RotateProgressFn progress)
{
    // Cleared before the other checks, so a failed call leaves null there. The width and height
    // are written on success alone.
    if (outPixels) *outPixels = nullptr;
    if (!outPixels || !outWidth || !outHeight) return -1;
    std::unique_ptr<ShearRotator> rotator =
        makeRotator(bitsPerPixel, palette, progress ? progress : DefaultRotateProgress);
    if (!rotator) return -1;
    const Turned turned = rotator->Rotate(pixels, width, height, angle);
    // Bad arguments, lack of memory and a stop by the progress hook all end here and cannot be
    // told apart by the caller.
    if (!turned.pixels) return -1;
    *outPixels = turned.pixels;
    *outWidth = turned.width;
    *outHeight = turned.height;
    return 0;
}

}  // namespace draw::bitmap

extern "C" {

// Nonzero at every step, so a turn using this hook is never stopped by it.
int DefaultRotateProgress(int)
{
    return 1;
}

std::int16_t RotateFile(const std::uint8_t* pixels, std::int32_t width, std::int32_t height, std::uint8_t** outPixels,
                        std::int32_t* outWidth, std::int32_t* outHeight, std::int32_t bitsPerPixel,
                        platform::gdi::HPALETTE palette, double angle)
{
    return draw::bitmap::rotatePixels(pixels, width, height, outPixels, outWidth, outHeight, bitsPerPixel, palette,
                                      angle, DefaultRotateProgress);
}

}  // extern "C"
