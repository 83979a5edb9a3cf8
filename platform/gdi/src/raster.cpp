#include "raster.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace platform::gdi {

// ---- bitmaps ----

bool supportedDepth(unsigned bpp)
{
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32;
}

std::vector<RgbQuad> monoColors()
{
    return {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
}

namespace {

// Larger pictures than this are refused rather than allocated: a 1 m label
// at 24 dots per mm is 24000 dots.
constexpr std::int64_t kMaxSide = 65535;
constexpr std::int64_t kMaxBytes = std::int64_t(1) << 31;

std::vector<RgbQuad> greyRamp(unsigned bpp)
{
    std::vector<RgbQuad> colors(std::size_t(1) << bpp);
    const unsigned last = unsigned(colors.size() - 1);
    for (unsigned i = 0; i < colors.size(); ++i) {
        auto v = std::uint8_t(i * 255 / last);
        colors[i] = {v, v, v, 0};
    }
    return colors;
}

void placeRows(Bitmap& b, std::uint8_t* data, bool bottomUp)
{
    const auto rb = std::ptrdiff_t(b.rowBytes());
    b.bottomUp = bottomUp;
    if (bottomUp) {
        b.top = data + rb * (b.height - 1);
        b.stride = -rb;
    } else {
        b.top = data;
        b.stride = rb;
    }
}

}  // namespace

std::unique_ptr<Bitmap> makeBitmap(std::int32_t width, std::int32_t height, unsigned bpp, bool bottomUp)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !supportedDepth(bpp)) return nullptr;
    const std::int64_t bytes = std::int64_t(dibRowBytes(width, bpp)) * height;
    if (bytes > kMaxBytes) return nullptr;
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    b->bpp = bpp;
    try {
        b->storage.assign(std::size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (bpp == 1) b->colors = monoColors();
    if (bpp == 4 || bpp == 8) b->colors = greyRamp(bpp);
    placeRows(*b, b->storage.data(), bottomUp);
    return b;
}

std::unique_ptr<Bitmap> viewBitmap(const BitmapInfo& info, const void* bits)
{
    const auto& h = info.header;
    if (!bits || h.compression != BI_RGB || h.width <= 0 || h.height == 0 || !supportedDepth(h.bitCount)) {
        return nullptr;
    }
    auto b = std::make_unique<Bitmap>();
    b->width = h.width;
    b->height = h.height < 0 ? -h.height : h.height;
    b->bpp = h.bitCount;
    b->dibSection = true;
    if (h.bitCount <= 8) {
        b->colors = info.colors;
        b->colors.resize(std::size_t(1) << h.bitCount);
    }
    placeRows(*b, static_cast<std::uint8_t*>(const_cast<void*>(bits)), h.height > 0);
    return b;
}

std::unique_ptr<Bitmap> copyBitmap(const Bitmap& from)
{
    auto b = makeBitmap(from.width, from.height, from.bpp, from.bottomUp);
    if (!b) return nullptr;
    b->colors = from.colors;
    b->dibSection = from.dibSection;
    for (std::int32_t y = 0; y < from.height; ++y) std::memcpy(b->row(y), from.row(y), from.rowBytes());
    return b;
}

std::uint32_t Bitmap::pixel(std::int32_t x, std::int32_t y) const
{
    const std::uint8_t* r = row(y);
    switch (bpp) {
        case 1:
            return (r[x >> 3] >> (7 - (x & 7))) & 1u;
        case 4:
            return (x & 1) ? (r[x >> 1] & 0x0Fu) : (r[x >> 1] >> 4);
        case 8:
            return r[x];
        case 24: {
            const std::uint8_t* p = r + std::size_t(x) * 3;
            return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
        }
        default: {
            const std::uint8_t* p = r + std::size_t(x) * 4;
            return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
        }
    }
}

void Bitmap::setPixel(std::int32_t x, std::int32_t y, std::uint32_t value)
{
    std::uint8_t* r = row(y);
    switch (bpp) {
        case 1: {
            const auto bit = std::uint8_t(0x80u >> (x & 7));
            if (value & 1u)
                r[x >> 3] |= bit;
            else
                r[x >> 3] &= std::uint8_t(~bit);
            return;
        }
        case 4: {
            std::uint8_t& b = r[x >> 1];
            b = (x & 1) ? std::uint8_t((b & 0xF0) | (value & 0x0F)) : std::uint8_t((b & 0x0F) | ((value & 0x0F) << 4));
            return;
        }
        case 8:
            r[x] = std::uint8_t(value);
            return;
        case 24: {
            std::uint8_t* p = r + std::size_t(x) * 3;
            p[0] = std::uint8_t(value);
            p[1] = std::uint8_t(value >> 8);
            p[2] = std::uint8_t(value >> 16);
            return;
        }
        default: {
            std::uint8_t* p = r + std::size_t(x) * 4;
            p[0] = std::uint8_t(value);
            p[1] = std::uint8_t(value >> 8);
            p[2] = std::uint8_t(value >> 16);
            p[3] = 0;
            return;
        }
    }
}

std::uint32_t Bitmap::valueOf(COLORREF c) const
{
    if (bpp > 8) return (std::uint32_t(redOf(c)) << 16) | (std::uint32_t(greenOf(c)) << 8) | blueOf(c);
    std::uint32_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const long dr = long(colors[i].red) - redOf(c);
        const long dg = long(colors[i].green) - greenOf(c);
        const long db = long(colors[i].blue) - blueOf(c);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = std::uint32_t(i);
            if (d == 0) break;
        }
    }
    return best;
}

COLORREF Bitmap::colorOf(std::uint32_t value) const
{
    if (bpp > 8) return rgb(std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value));
    if (value < colors.size()) return toColorRef(colors[value]);
    return 0;
}

// ---- span sets ----

void SpanSet::add(std::int32_t y, std::int32_t x0, std::int32_t x1)
{
    if (x1 < x0) return;
    if (!runs_.empty()) {
        // Adding to a settled set: take its runs back into the pending ones.
        for (std::int32_t i = 0; i < rowCount(); ++i)
            for (const Run& r : row(i)) pending_.push_back({y0_ + i, r});
        runs_.clear();
        rowStart_.clear();
    }
    pending_.push_back({y, {x0, x1}});
}

void SpanSet::settle() const
{
    if (pending_.empty()) return;
    std::sort(pending_.begin(), pending_.end(),
              [](const Item& a, const Item& b) { return a.y != b.y ? a.y < b.y : a.run.x0 < b.run.x0; });
    y0_ = pending_.front().y;
    const std::int32_t rows = pending_.back().y - y0_ + 1;
    runs_.clear();
    rowStart_.assign(std::size_t(rows) + 1, 0);
    std::int32_t lastY = y0_ - 1;
    for (const Item& it : pending_) {
        if (it.y == lastY && it.run.x0 <= runs_.back().x1 + 1) {
            runs_.back().x1 = std::max(runs_.back().x1, it.run.x1);
            continue;
        }
        for (std::int32_t y = lastY + 1; y <= it.y; ++y) rowStart_[std::size_t(y - y0_)] = std::uint32_t(runs_.size());
        lastY = it.y;
        runs_.push_back(it.run);
    }
    rowStart_[std::size_t(rows)] = std::uint32_t(runs_.size());
    pending_.clear();
}

std::int32_t SpanSet::top() const
{
    settle();
    return y0_;
}

std::int32_t SpanSet::rowCount() const
{
    settle();
    return rowStart_.empty() ? 0 : std::int32_t(rowStart_.size() - 1);
}

std::span<const Run> SpanSet::row(std::int32_t index) const
{
    settle();
    const std::uint32_t a = rowStart_[std::size_t(index)], b = rowStart_[std::size_t(index) + 1];
    return {runs_.data() + a, b - a};
}

bool SpanSet::contains(std::int32_t x, std::int32_t y) const
{
    const std::int32_t i = y - top();
    if (i < 0 || i >= rowCount()) return false;
    for (const Run& r : row(i))
        if (x >= r.x0 && x <= r.x1) return true;
    return false;
}

namespace {

// Both lists sorted and disjoint.
std::vector<Run> intersectRuns(std::span<const Run> a, std::span<const Run> b)
{
    std::vector<Run> out;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const std::int32_t lo = std::max(a[i].x0, b[j].x0), hi = std::min(a[i].x1, b[j].x1);
        if (lo <= hi) out.push_back({lo, hi});
        if (a[i].x1 < b[j].x1)
            ++i;
        else
            ++j;
    }
    return out;
}

}  // namespace

void SpanSet::splitBoundary(SpanSet& boundary, SpanSet& interior) const
{
    // A pixel is inside when its left and right neighbours are in its run
    // and the rows above and below hold it: run by run, not pixel by pixel.
    for (std::int32_t i = 0; i < rowCount(); ++i) {
        const std::int32_t y = top() + i;
        const std::span<const Run> cur = row(i);
        const std::span<const Run> up = i > 0 ? row(i - 1) : std::span<const Run>{};
        const std::span<const Run> down = i + 1 < rowCount() ? row(i + 1) : std::span<const Run>{};
        std::vector<Run> shrunk;
        for (const Run& r : cur)
            if (std::int64_t(r.x1) - r.x0 >= 2) shrunk.push_back({r.x0 + 1, r.x1 - 1});
        const std::vector<Run> inner = intersectRuns(intersectRuns(shrunk, up), down);
        std::size_t k = 0;
        for (const Run& r : cur) {
            std::int32_t start = r.x0;
            for (; k < inner.size() && inner[k].x1 <= r.x1; ++k) {
                if (inner[k].x0 > start) boundary.add(y, start, inner[k].x0 - 1);
                interior.add(y, inner[k].x0, inner[k].x1);
                start = inner[k].x1 + 1;
            }
            if (start <= r.x1) boundary.add(y, start, r.x1);
        }
    }
}

// ---- painting ----

std::uint32_t Paint::at(std::int32_t x, std::int32_t y) const
{
    if (pattern.empty()) return value;
    std::int32_t px = (x - origin.x) % patternWidth;
    std::int32_t py = (y - origin.y) % patternHeight;
    if (px < 0) px += patternWidth;
    if (py < 0) py += patternHeight;
    return pattern[std::size_t(py) * std::size_t(patternWidth) + std::size_t(px)];
}

Paint colorPaint(const Bitmap& surface, COLORREF color)
{
    Paint p;
    p.value = surface.valueOf(color);
    return p;
}

std::optional<Paint> brushPaint(const DeviceContext& dc, const Bitmap& surface, const Brush* brush)
{
    if (!brush || brush->kind == Brush::Kind::Null) return std::nullopt;
    if (brush->kind == Brush::Kind::Solid || !brush->pattern) return colorPaint(surface, brush->color);
    const Bitmap& pat = *brush->pattern;
    Paint p;
    p.patternWidth = pat.width;
    p.patternHeight = pat.height;
    p.origin = dc.state.brushOrg;
    p.pattern.resize(std::size_t(pat.width) * std::size_t(pat.height));
    const std::uint32_t zero = surface.valueOf(dc.state.textColor);
    const std::uint32_t one = surface.valueOf(dc.state.bkColor);
    for (std::int32_t y = 0; y < pat.height; ++y) {
        for (std::int32_t x = 0; x < pat.width; ++x) {
            const std::uint32_t v = pat.pixel(x, y);
            std::uint32_t out;
            if (brush->patternUsesDcColors)
                out = v ? one : zero;
            else
                out = surface.valueOf(pat.colorOf(v));
            p.pattern[std::size_t(y) * std::size_t(pat.width) + std::size_t(x)] = out;
        }
    }
    return p;
}

namespace {

std::uint64_t replicate(const Bitmap& b, std::uint32_t value)
{
    return b.bpp == 1 ? ((value & 1u) ? ~std::uint64_t(0) : 0) : value;
}

void paintMonoSpan(Bitmap& s, std::int32_t y, std::int32_t x0, std::int32_t x1, const Paint& paint, int rop2)
{
    std::uint8_t* r = s.row(y);
    const bool solid = paint.solid();
    const std::uint8_t p0 = (paint.value & 1u) ? 0xFF : 0x00;
    if (solid) {
        // Glyph runs are a few pixels long: the edge bytes masked, the
        // bytes between whole.
        const std::int32_t b0 = x0 >> 3, b1 = x1 >> 3;
        const auto head = std::uint8_t(0xFFu >> (x0 & 7)), tail = std::uint8_t(0xFFu << (7 - (x1 & 7)));
        auto put = [&](std::int32_t bx, std::uint8_t mask) {
            const auto result = std::uint8_t(applyRop2(rop2, p0, r[bx]));
            r[bx] = std::uint8_t((r[bx] & ~mask) | (result & mask));
        };
        if (b0 == b1) return put(b0, std::uint8_t(head & tail));
        put(b0, head);
        for (std::int32_t bx = b0 + 1; bx < b1; ++bx) put(bx, 0xFF);
        put(b1, tail);
        return;
    }
    for (std::int32_t bx = x0 >> 3; bx <= (x1 >> 3); ++bx) {
        const std::int32_t first = std::max(x0, bx * 8);
        const std::int32_t last = std::min(x1, bx * 8 + 7);
        const auto mask = std::uint8_t((0xFFu >> (first - bx * 8)) & (0xFFu << (7 - (last - bx * 8))));
        std::uint8_t p = p0;
        if (!solid) {
            p = 0;
            for (std::int32_t x = first; x <= last; ++x)
                if (paint.at(x, y) & 1u) p |= std::uint8_t(0x80u >> (x & 7));
        }
        const auto result = std::uint8_t(applyRop2(rop2, p, r[bx]));
        r[bx] = std::uint8_t((r[bx] & ~mask) | (result & mask));
    }
}

}  // namespace

void paintSpan(Bitmap& surface, const Rect& clip, std::int32_t y, std::int32_t x0, std::int32_t x1, const Paint& paint,
               int rop2)
{
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max(x0, clip.left);
    x1 = std::min(x1, clip.right - 1);
    if (x1 < x0 || rop2 == R2_NOP) return;
    if (surface.bpp == 1) {
        paintMonoSpan(surface, y, x0, x1, paint, rop2);
        return;
    }
    const std::uint32_t mask = surface.valueMask();
    for (std::int32_t x = x0; x <= x1; ++x) {
        const std::uint64_t p = replicate(surface, paint.at(x, y));
        surface.setPixel(x, y, std::uint32_t(applyRop2(rop2, p, surface.pixel(x, y))) & mask);
    }
}

void paintRuns(Bitmap& surface, const Rect& clip, std::int32_t y, std::int32_t dx, std::span<const Run> runs,
               const Paint& paint, int rop2)
{
    if (y < clip.top || y >= clip.bottom || rop2 == R2_NOP) return;
    if (surface.bpp != 1) {
        for (const Run& r : runs) paintSpan(surface, clip, y, dx + r.x0, dx + r.x1, paint, rop2);
        return;
    }
    const bool copy = paint.solid() && rop2 == R2_COPYPEN;
    const std::uint8_t p = (paint.value & 1u) ? 0xFF : 0x00;
    std::uint8_t* row = surface.row(y);
    for (const Run& r : runs) {
        const std::int32_t x0 = std::max(dx + r.x0, clip.left), x1 = std::min(dx + r.x1, clip.right - 1);
        if (x0 > x1) continue;
        if (!copy) {
            paintMonoSpan(surface, y, x0, x1, paint, rop2);
            continue;
        }
        const std::int32_t b0 = x0 >> 3, b1 = x1 >> 3;
        const auto head = std::uint8_t(0xFFu >> (x0 & 7)), tail = std::uint8_t(0xFFu << (7 - (x1 & 7)));
        auto put = [&](std::int32_t bx, std::uint8_t mask) { row[bx] = std::uint8_t((row[bx] & ~mask) | (p & mask)); };
        if (b0 == b1) {
            put(b0, std::uint8_t(head & tail));
            continue;
        }
        put(b0, head);
        if (b1 > b0 + 1) std::memset(row + b0 + 1, p, std::size_t(b1 - b0 - 1));
        put(b1, tail);
    }
}

void paintMonoBits(Bitmap& surface, std::int32_t y, std::int32_t x, std::span<const std::uint8_t> bits, std::uint32_t p)
{
    const auto ink = std::uint8_t((p & 1u) ? 0xFF : 0x00);
    std::uint8_t* r = surface.row(y) + (x >> 3);
    const int shift = x & 7;
    const auto put = [ink](std::uint8_t& d, std::uint8_t m) { d = std::uint8_t((d & ~m) | (ink & m)); };
    for (std::size_t k = 0; k < bits.size(); ++k) {
        const std::uint8_t m = bits[k];
        if (!m) continue;
        put(r[k], std::uint8_t(m >> shift));
        // The spill into the next byte holds pixels of the row, which lies
        // inside the picture.
        if (const auto spill = std::uint8_t(m << (8 - shift)); shift && spill) put(r[k + 1], spill);
    }
}

void paintSpans(Bitmap& surface, const Rect& clip, const SpanSet& spans, const Paint& paint, int rop2)
{
    for (std::int32_t i = 0; i < spans.rowCount(); ++i)
        for (const Run& r : spans.row(i)) paintSpan(surface, clip, spans.top() + i, r.x0, r.x1, paint, rop2);
}

// ---- block moves ----

namespace {

// Turns source pixel values into destination values.
class SourceConverter {
public:
    SourceConverter(const DeviceContext& dest, const Bitmap& d, const Bitmap& s, const BlitRequest& req)
        : dest_(d), src_(s)
    {
        const bool colourToMono = d.bpp == 1 && s.bpp != 1 && !req.sourceIsDib;
        if (s.bpp <= 8) {
            lut_.resize(std::size_t(1) << s.bpp);
            for (std::uint32_t i = 0; i < lut_.size(); ++i) {
                if (s.bpp == 1 && !req.sourceIsDib && !s.dibSection)
                    lut_[i] = d.valueOf(i ? dest.state.bkColor : dest.state.textColor);
                else if (colourToMono)
                    lut_[i] = monoOf(s.colorOf(i), req.srcBkColor);
                else
                    lut_[i] = d.valueOf(s.colorOf(i));
            }
            identity_ = s.bpp == d.bpp;
            for (std::uint32_t i = 0; identity_ && i < lut_.size(); ++i) identity_ = lut_[i] == i;
            inverted_ = s.bpp == 1 && d.bpp == 1 && lut_[0] == 1 && lut_[1] == 0;
        } else {
            identity_ = d.bpp > 8;
            colourToMono_ = colourToMono;
            srcBk_ = req.srcBkColor;
        }
    }

    std::uint32_t operator()(std::uint32_t v) const
    {
        if (!lut_.empty()) return lut_[v];
        if (identity_) return v;
        if (v == lastIn_) return lastOut_;
        lastIn_ = v;
        lastOut_ = colourToMono_ ? monoOf(src_.colorOf(v), srcBk_) : dest_.valueOf(src_.colorOf(v));
        return lastOut_;
    }
    bool identity() const { return identity_; }
    bool inverted() const { return inverted_; }
    // The destination value of each source value, for sources with a
    // colour table (empty for the others).
    std::span<const std::uint32_t> table() const { return lut_; }

private:
    std::uint32_t monoOf(COLORREF c, COLORREF bk) const
    {
        const std::uint32_t white = dest_.valueOf(rgb(255, 255, 255));
        const std::uint32_t black = dest_.valueOf(rgb(0, 0, 0));
        return c == bk ? white : (black == white ? 1u - white : black);
    }

    const Bitmap& dest_;
    const Bitmap& src_;
    std::vector<std::uint32_t> lut_;
    bool identity_ = false;
    bool inverted_ = false;
    bool colourToMono_ = false;
    COLORREF srcBk_ = 0;
    mutable std::uint32_t lastIn_ = 0xFFFFFFFFu;
    mutable std::uint32_t lastOut_ = 0;
};

// Source index of every destination index along one axis, or a run of
// source indexes when a shrink combines them; -1 where it falls outside
// the source.
struct AxisMap {
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> last;
};

AxisMap mapAxis(std::int32_t destCount, std::int32_t srcStart, std::int32_t srcCount, bool mirror,
                std::int32_t srcLimit, bool combine)
{
    AxisMap m;
    m.first.resize(std::size_t(destCount));
    m.last.resize(std::size_t(destCount));
    for (std::int32_t i = 0; i < destCount; ++i) {
        const std::int64_t a = std::int64_t(i) * srcCount / destCount;
        std::int64_t b = std::int64_t(i + 1) * srcCount / destCount - 1;
        if (!combine || b < a) b = a;
        std::int64_t f = mirror ? srcStart + srcCount - 1 - b : srcStart + a;
        std::int64_t l = mirror ? srcStart + srcCount - 1 - a : srcStart + b;
        f = std::max<std::int64_t>(f, 0);
        l = std::min<std::int64_t>(l, srcLimit - 1);
        if (f > l) f = l = -1;
        m.first[std::size_t(i)] = std::int32_t(f);
        m.last[std::size_t(i)] = std::int32_t(l);
    }
    return m;
}

// 1-bit rows hold their first pixel in the most significant bit of the
// first byte: read as big-endian words, pixel order and bit order agree and
// a source at any bit offset is one funnel shift away.
std::uint64_t loadBigEndian(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    return v;
}

void storeBigEndian(std::uint8_t* p, std::uint64_t v)
{
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
    std::memcpy(p, &v, 8);
}

// 64 pixels of a 1-bit row from bit position pos on; bits outside the row
// read as 0.
inline std::uint64_t monoWord(const std::uint8_t* row, std::size_t rowBytes, std::int64_t pos)
{
    const std::int64_t byte = pos >> 3;  // arithmetic shift: floor for negatives
    const int shift = int(pos & 7);
    const std::int64_t span = shift ? 9 : 8;  // a ninth byte only for the shifted-in bits
    std::uint8_t edge[9] = {};
    const std::uint8_t* p = row + byte;
    if (byte < 0 || byte + span > std::int64_t(rowBytes)) {
        // At either end of the row: the bytes that are there, 0 for the rest.
        const std::int64_t from = std::max<std::int64_t>(byte, 0);
        const std::int64_t to = std::min<std::int64_t>(byte + span, std::int64_t(rowBytes));
        if (from < to) std::memcpy(edge + (from - byte), row + from, std::size_t(to - from));
        p = edge;
    }
    const std::uint64_t high = loadBigEndian(p);
    return shift ? high << shift | std::uint64_t(p[8]) >> (8 - shift) : high;
}

// The pattern's pixels of one row over the 64 from x on.
std::uint64_t patternWord(const Paint& pattern, std::int32_t x, std::int32_t y)
{
    std::uint64_t v = 0;
    for (std::int32_t i = 0; i < 64; ++i) v = v << 1 | (pattern.at(x + i, y) & 1u);
    return v;
}

// Up to 8 bytes of a row as the top bytes of a word, and back.
std::uint64_t loadPart(const std::uint8_t* p, int bytes)
{
    if (bytes == 8) return loadBigEndian(p);
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t(p[i]) << (56 - 8 * i);
    return v;
}

void storePart(std::uint8_t* p, int bytes, std::uint64_t v)
{
    if (bytes == 8) return storeBigEndian(p, v);
    for (int i = 0; i < bytes; ++i) p[i] = std::uint8_t(v >> (56 - 8 * i));
}

// Whether two pictures' rows share memory: a move within one picture must
// read each source row afresh after the rows above it were written.
bool sharesRows(const Bitmap& a, const Bitmap& b)
{
    const auto extent = [](const Bitmap& m) {
        const std::uint8_t* first = m.row(m.stride < 0 ? m.height - 1 : 0);
        return std::pair{first, first + std::ptrdiff_t(m.rowBytes()) * m.height};
    };
    const auto [a0, a1] = extent(a);
    const auto [b0, b1] = extent(b);
    return a0 < b1 && b0 < a1;
}

// The move below from a picture of its own with a solid pattern. The
// operations are bitwise, so that once the source's pixels are lined up
// with the destination's bytes (a shift, done again only where a row's
// bytes differ from the row they were lined up from: the bars of a barcode
// are one row many times over), each row is combined a word at a time in
// memory order, the first and the last byte masked to the area.
template <class Combine>
void moveMonoRowsApart(Bitmap& d, const Bitmap& s, const Rect& area, std::int32_t srcDx, std::int32_t srcDy,
                       std::uint64_t pattern, std::uint64_t flip, Combine combine)
{
    // The thread's buffers, kept from one move to the next; reached once
    // here, since each reach of a thread's object is a call.
    thread_local std::vector<std::uint8_t> linedKept, readKept;
    std::vector<std::uint8_t>& linedUp = linedKept;
    std::vector<std::uint8_t>& readFrom = readKept;
    const std::size_t srcRowBytes = s.rowBytes();
    const std::int32_t firstByte = area.left >> 3, endByte = ((area.right - 1) >> 3) + 1;
    const std::size_t bytes = std::size_t(endByte - firstByte);
    linedUp.resize((bytes + 7) / 8 * 8);
    readFrom.resize(srcRowBytes);
    std::uint8_t* const lined = linedUp.data();
    std::uint8_t* const from = readFrom.data();
    const auto head = std::uint8_t(0xFFu >> (area.left & 7));
    const auto tail = std::uint8_t(0xFFu << (7 - ((area.right - 1) & 7)));
    const auto byteOf = [&](std::uint8_t dv, std::uint8_t sv, std::uint8_t mask) {
        return std::uint8_t((dv & ~mask) | (std::uint8_t(combine(pattern, sv, dv)) & mask));
    };
    bool read = false;
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* sr = s.row(y + srcDy);
        if (!read || std::memcmp(sr, from, srcRowBytes) != 0) {
            std::memcpy(from, sr, srcRowBytes);
            for (std::size_t k = 0; k < bytes; k += 8)
                storeBigEndian(
                    lined + k,
                    monoWord(sr, srcRowBytes, (std::int64_t(firstByte) + std::int64_t(k)) * 8 + srcDx) ^ flip);
            read = true;
        }
        std::uint8_t* dr = d.row(y) + firstByte;
        if (bytes == 1) {
            dr[0] = byteOf(dr[0], lined[0], std::uint8_t(head & tail));
            continue;
        }
        dr[0] = byteOf(dr[0], lined[0], head);
        std::size_t i = 1;
        for (; i + 8 < bytes; i += 8) {
            std::uint64_t dv, sv;
            std::memcpy(&dv, dr + i, 8);
            std::memcpy(&sv, lined + i, 8);
            dv = combine(pattern, sv, dv);
            std::memcpy(dr + i, &dv, 8);
        }
        for (; i + 1 < bytes; ++i) dr[i] = byteOf(dr[i], lined[i], 0xFF);
        dr[bytes - 1] = byteOf(dr[bytes - 1], lined[bytes - 1], tail);
    }
}

// Same-size move between 1-bit pictures, 64 pixels at a time: the pixels
// of area in each row, in words that start on the row's bytes, the first
// and the last masked to the area. combine(p, s, d) is the operation.
template <class Combine>
void moveMonoRows(Bitmap& d, const Bitmap* s, const Rect& area, std::int32_t srcDx, std::int32_t srcDy,
                  const Paint* pattern, bool invertSource, Combine combine)
{
    const bool solidPattern = !pattern || pattern->solid();
    const std::uint64_t pSolid = pattern && pattern->solid() && (pattern->value & 1u) ? ~std::uint64_t(0) : 0;
    const std::uint64_t flip = invertSource ? ~std::uint64_t(0) : 0;
    if (s && solidPattern && !sharesRows(d, *s))
        return moveMonoRowsApart(d, *s, area, srcDx, srcDy, pSolid, flip, combine);
    const std::size_t srcRowBytes = s ? s->rowBytes() : 0;
    const std::int32_t firstByte = area.left >> 3, endByte = ((area.right - 1) >> 3) + 1;
    // Words wholly inside the area whose source bytes (the shifted-in ninth
    // among them) lie inside the source row take the short road: no masks,
    // no edge bytes.
    const std::int32_t srcByteOff = srcDx >> 3;  // arithmetic shift: floor for negatives
    const int shift = int(srcDx & 7);
    std::int32_t fastFrom = (area.left + 7) >> 3, fastTo = std::min(endByte, area.right >> 3);
    if (s) {
        fastFrom = std::max(fastFrom, -srcByteOff);
        fastTo =
            std::int32_t(std::min<std::int64_t>(fastTo, std::int64_t(srcRowBytes) - srcByteOff - (shift ? 9 : 8) + 8));
    }
    if (!solidPattern) fastTo = fastFrom;
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        std::uint8_t* dr = d.row(y);
        const std::uint8_t* sr = s ? s->row(y + srcDy) : nullptr;
        for (std::int32_t bx = firstByte; bx < endByte; bx += 8) {
            if (bx >= fastFrom && bx + 8 <= fastTo) {
                std::uint64_t sv = 0;
                if (sr) {
                    const std::uint8_t* sp = sr + bx + srcByteOff;
                    const std::uint64_t high = loadBigEndian(sp);
                    sv = (shift ? high << shift | std::uint64_t(sp[8]) >> (8 - shift) : high) ^ flip;
                }
                storeBigEndian(dr + bx, combine(pSolid, sv, loadBigEndian(dr + bx)));
                continue;
            }
            const int bytes = int(std::min(8, endByte - bx));
            const std::int32_t x = bx * 8;
            // The area's pixels among the word's 64.
            const int skip = int(std::max(0, area.left - x));
            const int keep = int(std::min<std::int32_t>(64, area.right - x));
            const std::uint64_t mask =
                (~std::uint64_t(0) >> skip) & (keep == 64 ? ~std::uint64_t(0) : ~(~std::uint64_t(0) >> keep));
            const std::uint64_t sv = sr ? monoWord(sr, srcRowBytes, std::int64_t(x) + srcDx) ^ flip : 0;
            const std::uint64_t pv = solidPattern ? pSolid : patternWord(*pattern, x, y);
            const std::uint64_t dv = loadPart(dr + bx, bytes);
            storePart(dr + bx, bytes, (dv & ~mask) | (combine(pv, sv, dv) & mask));
        }
    }
}

// The operations objects are drawn with get their own loop; any other goes
// through the truth table.
void blitMonoRows(Bitmap& d, const Bitmap* s, const Rect& area, std::int32_t srcDx, std::int32_t srcDy,
                  const Paint* pattern, std::uint8_t t, bool invertSource)
{
    const auto run = [&](auto combine) { moveMonoRows(d, s, area, srcDx, srcDy, pattern, invertSource, combine); };
    switch (t) {
        case ropTable(SRCAND):
            return run([](std::uint64_t, std::uint64_t sv, std::uint64_t dv) { return sv & dv; });
        case ropTable(SRCCOPY):
            return run([](std::uint64_t, std::uint64_t sv, std::uint64_t) { return sv; });
        default:
            return run([t](std::uint64_t pv, std::uint64_t sv, std::uint64_t dv) { return applyRop3(t, pv, sv, dv); });
    }
}

// A pattern-only operation with one brush colour on a 1-bit picture: every
// pixel of the area becomes a function of itself alone, (d & keep) ^ flip,
// so each row is two masked edge bytes and a run of whole bytes between.
void fillMonoRows(Bitmap& d, const Rect& area, std::uint8_t t, std::uint64_t pattern)
{
    const auto onBlack = std::uint8_t(applyRop3(t, pattern, 0, 0));
    const auto onWhite = std::uint8_t(applyRop3(t, pattern, 0, ~std::uint64_t(0)));
    const auto keep = std::uint8_t(onBlack ^ onWhite), flip = onBlack;
    const std::int32_t first = area.left >> 3, last = (area.right - 1) >> 3;
    auto edge = [&](std::int32_t bx) {
        const std::int32_t from = std::max(area.left, bx * 8) - bx * 8, to = std::min(area.right, bx * 8 + 8) - bx * 8;
        return std::uint8_t((0xFFu >> from) & (0xFFu << (8 - to)));
    };
    const std::uint8_t firstMask = edge(first), lastMask = edge(last);
    const std::int32_t middle = std::max(0, last - first - 1);
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        std::uint8_t* row = d.row(y);
        row[first] = std::uint8_t((row[first] & (~firstMask | keep)) ^ (flip & firstMask));
        if (last == first) continue;
        std::uint8_t* inner = row + first + 1;
        if (keep == 0)
            std::memset(inner, flip, std::size_t(middle));
        else if (flip != 0)
            for (std::int32_t i = 0; i < middle; ++i) inner[i] = std::uint8_t(~inner[i]);
        row[last] = std::uint8_t((row[last] & (~lastMask | keep)) ^ (flip & lastMask));
    }
}

std::uint32_t combineValues(int mode, std::uint32_t a, std::uint32_t b)
{
    if (mode == BLACKONWHITE) return a & b;
    if (mode == WHITEONBLACK) return a | b;
    return a;
}

// A destination column that falls outside the source: its pixel is left
// alone. Converted values have at most 24 bits, so this one never occurs.
constexpr std::uint32_t kNoPixel = 0xFFFFFFFFu;

// Bitmap::pixel and Bitmap::setPixel with the depth known when compiled,
// so that a row's loop carries no switch and no call.
template <unsigned Bpp>
inline std::uint32_t readValue(const std::uint8_t* r, std::int32_t x)
{
    if constexpr (Bpp == 1) return (r[x >> 3] >> (7 - (x & 7))) & 1u;
    if constexpr (Bpp == 4) return (x & 1) ? (r[x >> 1] & 0x0Fu) : (r[x >> 1] >> 4);
    if constexpr (Bpp == 8) return r[x];
    if constexpr (Bpp == 24 || Bpp == 32) {
        const std::uint8_t* p = r + std::size_t(x) * (Bpp / 8);
        return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    }
}

template <unsigned Bpp>
inline void writeValue(std::uint8_t* r, std::int32_t x, std::uint32_t value)
{
    if constexpr (Bpp == 1) {
        const auto bit = std::uint8_t(0x80u >> (x & 7));
        r[x >> 3] = std::uint8_t((value & 1u) ? r[x >> 3] | bit : r[x >> 3] & ~bit);
    }
    if constexpr (Bpp == 4) {
        std::uint8_t& b = r[x >> 1];
        b = (x & 1) ? std::uint8_t((b & 0xF0) | (value & 0x0F)) : std::uint8_t((b & 0x0F) | ((value & 0x0F) << 4));
    }
    if constexpr (Bpp == 8) r[x] = std::uint8_t(value);
    if constexpr (Bpp == 24 || Bpp == 32) {
        std::uint8_t* p = r + std::size_t(x) * (Bpp / 8);
        p[0] = std::uint8_t(value);
        p[1] = std::uint8_t(value >> 8);
        p[2] = std::uint8_t(value >> 16);
        if constexpr (Bpp == 32) p[3] = 0;
    }
}

// Calls f with the depth as a compile-time constant.
template <class F>
void withDepth(unsigned bpp, F&& f)
{
    switch (bpp) {
        case 1:
            return f(std::integral_constant<unsigned, 1>{});
        case 4:
            return f(std::integral_constant<unsigned, 4>{});
        case 8:
            return f(std::integral_constant<unsigned, 8>{});
        case 24:
            return f(std::integral_constant<unsigned, 24>{});
        default:
            return f(std::integral_constant<unsigned, 32>{});
    }
}

// The destination values of one row's columns, read through the column
// table and converted.
template <unsigned Bpp>
void gatherRow(const std::uint8_t* sr, std::span<const std::int32_t> cols, const SourceConverter& convert,
               std::uint32_t* out)
{
    const std::span<const std::uint32_t> lut = convert.table();
    for (std::size_t i = 0; i < cols.size(); ++i) {
        const std::int32_t c = cols[i];
        if (c < 0)
            out[i] = kNoPixel;
        else if (!lut.empty())
            out[i] = lut[readValue<Bpp>(sr, c)];
        else
            out[i] = convert(readValue<Bpp>(sr, c));
    }
}

// A row of converted values into a 1-bit picture, eight pixels at a time:
// the operation works on each bit alone, so it combines whole bytes of
// brush, source and destination bits and only the pixels of the line
// change.
template <class Combine>
void storeMonoRow(std::uint8_t* dr, std::int32_t x0, std::int32_t py, std::span<const std::uint32_t> line,
                  const Paint* pattern, Combine combine)
{
    const std::int32_t x1 = x0 + std::int32_t(line.size());
    for (std::int32_t bx = x0 >> 3; bx <= (x1 - 1) >> 3; ++bx) {
        std::uint32_t p = 0, sv = 0, changed = 0;
        for (std::int32_t px = std::max(x0, bx * 8); px < std::min(x1, bx * 8 + 8); ++px) {
            const std::uint32_t v = line[std::size_t(px - x0)];
            if (v == kNoPixel) continue;
            const std::uint32_t bit = 0x80u >> (px & 7);
            changed |= bit;
            if (v & 1u) sv |= bit;
            if (pattern && (pattern->at(px, py) & 1u)) p |= bit;
        }
        const std::uint32_t dv = dr[bx];
        dr[bx] = std::uint8_t((dv & ~changed) | (combine(p, sv, dv) & changed));
    }
}

// Combines one row of converted source values into the destination row
// from column x0 on; combine(p, s, d) is the operation on stored values,
// which the depth's mask cuts to the pixel's bits.
template <unsigned Bpp, class Combine>
void storeRow(std::uint8_t* dr, std::int32_t x0, std::int32_t py, std::span<const std::uint32_t> line,
              const Paint* pattern, std::uint32_t mask, Combine combine)
{
    if constexpr (Bpp == 1) return storeMonoRow(dr, x0, py, line, pattern, combine);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::uint32_t sv = line[i];
        if (sv == kNoPixel) continue;
        const std::int32_t px = x0 + std::int32_t(i);
        const std::uint32_t p = pattern ? pattern->at(px, py) : 0;
        writeValue<Bpp>(dr, px, combine(p, sv, readValue<Bpp>(dr, px)) & mask);
    }
}

// The operations pictures are copied with get their own loop; any other
// goes through the truth table.
template <class F>
void withCombine(std::uint8_t t, F&& f)
{
    switch (t) {
        case ropTable(SRCCOPY):
            return f([](std::uint32_t, std::uint32_t s, std::uint32_t) { return s; });
        case ropTable(SRCAND):
            return f([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s & d; });
        case ropTable(SRCPAINT):
            return f([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s | d; });
        case ropTable(SRCINVERT):
            return f([](std::uint32_t, std::uint32_t s, std::uint32_t d) { return s ^ d; });
        default:
            return f([t](std::uint32_t p, std::uint32_t s, std::uint32_t d) {
                return std::uint32_t(applyRop3(t, p, s, d));
            });
    }
}

// A move or stretch that takes one source pixel per destination pixel:
// the source row is read once through the column table, and kept while
// the destination rows it repeats follow.
void blitScaled(Bitmap& d, const Bitmap& s, const SourceConverter& convert, const AxisMap& cols, const AxisMap& rows,
                Point origin, const Rect& area, const Paint* pattern, std::uint8_t t)
{
    const std::span<const std::int32_t> areaCols(cols.first.data() + (area.left - origin.x),
                                                 std::size_t(area.right - area.left));
    std::vector<std::uint32_t> line(areaCols.size());
    const bool reuse = !sharesRows(d, s);
    const std::uint32_t mask = d.valueMask();
    std::int32_t lineRow = -1;
    withDepth(s.bpp, [&](auto srcBpp) {
        withDepth(d.bpp, [&](auto destBpp) {
            withCombine(t, [&](auto combine) {
                for (std::int32_t py = area.top; py < area.bottom; ++py) {
                    const std::int32_t sr = rows.first[std::size_t(py - origin.y)];
                    if (sr < 0) continue;
                    if (!reuse || sr != lineRow) gatherRow<srcBpp>(s.row(sr), areaCols, convert, line.data());
                    lineRow = sr;
                    storeRow<destBpp>(d.row(py), area.left, py, line, pattern, mask, combine);
                }
            });
        });
    });
}

// The converted values of the source rows span covers, combined column by
// column over lo..hi, and then each destination column's run of them.
template <unsigned Bpp, class Join>
void mergeRows(const Bitmap& s, std::pair<std::int32_t, std::int32_t> span, std::int32_t lo, std::int32_t hi, bool kept,
               std::vector<std::uint32_t>& merged, const SourceConverter& convert, const AxisMap& cols,
               std::size_t firstCol, Join join, std::vector<std::uint32_t>& line)
{
    for (std::int32_t sr = span.first; !kept && sr <= span.second; ++sr) {
        const std::uint8_t* r = s.row(sr);
        for (std::int32_t sc = lo; sc <= hi; ++sc) {
            const std::uint32_t v = convert(readValue<Bpp>(r, sc));
            std::uint32_t& m = merged[std::size_t(sc - lo)];
            m = sr == span.first ? v : join(m, v);
        }
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::int32_t c0 = cols.first[firstCol + i], c1 = cols.last[firstCol + i];
        if (c0 < 0) {
            line[i] = kNoPixel;
            continue;
        }
        std::uint32_t v = merged[std::size_t(c0 - lo)];
        for (std::int32_t sc = c0 + 1; sc <= c1; ++sc) v = join(v, merged[std::size_t(sc - lo)]);
        line[i] = v;
    }
}

// For 1-bit sources the combination of the converted values only depends
// on whether the covered bits are all 1, all 0 or mixed, so the rows are
// combined a byte at a time: where every row has a 1, and where any has.
struct MonoMerge {
    std::vector<std::uint8_t> all, any;
};

// The bits x0..x1 of merged rows, whose first byte holds pixel firstByte * 8
// and which end in 8 bytes of padding: whether every one is 1, and any.
inline std::pair<bool, bool> monoRun(const MonoMerge& bits, std::int32_t firstByte, std::int32_t x0, std::int32_t x1)
{
    const std::size_t byte = std::size_t((x0 >> 3) - firstByte);
    const int shift = x0 & 7, n = x1 - x0 + 1;
    if (shift + n <= 64) {
        const std::uint64_t run =
            (~std::uint64_t(0) >> shift) & ~(shift + n == 64 ? 0 : ~std::uint64_t(0) >> (shift + n));
        const std::uint64_t all = loadBigEndian(&bits.all[byte]), any = loadBigEndian(&bits.any[byte]);
        return {(all & run) == run, (any & run) != 0};
    }
    bool all = true, any = false;
    for (std::int32_t x = x0; x <= x1; ++x) {
        const std::size_t at = std::size_t((x >> 3) - firstByte);
        const int bit = 7 - (x & 7);
        all = all && ((bits.all[at] >> bit) & 1u);
        any = any || ((bits.any[at] >> bit) & 1u);
    }
    return {all, any};
}

template <class Join>
void mergeMonoRows(const Bitmap& s, std::pair<std::int32_t, std::int32_t> span, std::int32_t lo, std::int32_t hi,
                   bool kept, MonoMerge& bits, std::span<const std::uint32_t> lut, const AxisMap& cols,
                   std::size_t firstCol, Join join, std::vector<std::uint32_t>& line)
{
    const std::int32_t firstByte = lo >> 3, bytes = (hi >> 3) - firstByte + 1;
    if (!kept) {
        const std::uint8_t* r = s.row(span.first) + firstByte;
        bits.all.assign(r, r + bytes);
        bits.any.assign(r, r + bytes);
        bits.all.resize(std::size_t(bytes) + 8, 0);
        bits.any.resize(std::size_t(bytes) + 8, 0);
        for (std::int32_t sr = span.first + 1; sr <= span.second; ++sr) {
            r = s.row(sr) + firstByte;
            for (std::int32_t i = 0; i < bytes; ++i) {
                bits.all[std::size_t(i)] &= r[i];
                bits.any[std::size_t(i)] |= r[i];
            }
        }
    }
    const std::uint32_t mixed = join(lut[0], lut[1]);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::int32_t c0 = cols.first[firstCol + i], c1 = cols.last[firstCol + i];
        if (c0 < 0) {
            line[i] = kNoPixel;
            continue;
        }
        const auto [all, any] = monoRun(bits, firstByte, c0, c1);
        line[i] = all ? lut[1] : any ? mixed : lut[0];
    }
}

// A shrink that combines the source pixels a destination pixel covers.
// The operation (and or or) neither minds order nor repeats, so the rows a
// destination row covers are first combined column by column into one
// row, and each destination pixel combines its columns of that row.
void blitCombining(Bitmap& d, const Bitmap& s, const SourceConverter& convert, const AxisMap& cols, const AxisMap& rows,
                   Point origin, const Rect& area, const Paint* pattern, std::uint8_t t, int stretchMode)
{
    const std::size_t firstCol = std::size_t(area.left - origin.x), count = std::size_t(area.right - area.left);
    std::int32_t lo = std::numeric_limits<std::int32_t>::max(), hi = -1;
    for (std::size_t i = firstCol; i < firstCol + count; ++i) {
        if (cols.first[i] < 0) continue;
        lo = std::min(lo, cols.first[i]);
        hi = std::max(hi, cols.last[i]);
    }
    if (hi < 0) return;
    std::vector<std::uint32_t> merged(std::size_t(hi - lo + 1)), line(count);
    MonoMerge bits;
    const bool reuse = !sharesRows(d, s);
    const std::uint32_t mask = d.valueMask();
    std::pair<std::int32_t, std::int32_t> mergedRows{-1, -1};
    const auto join = [stretchMode](std::uint32_t a, std::uint32_t b) { return combineValues(stretchMode, a, b); };
    withDepth(s.bpp, [&](auto srcBpp) {
        withDepth(d.bpp, [&](auto destBpp) {
            withCombine(t, [&](auto combine) {
                for (std::int32_t py = area.top; py < area.bottom; ++py) {
                    const std::size_t ri = std::size_t(py - origin.y);
                    const std::pair span{rows.first[ri], rows.last[ri]};
                    if (span.first < 0) continue;
                    if constexpr (srcBpp == 1)
                        mergeMonoRows(s, span, lo, hi, reuse && span == mergedRows, bits, convert.table(), cols,
                                      firstCol, join, line);
                    else
                        mergeRows<srcBpp>(s, span, lo, hi, reuse && span == mergedRows, merged, convert, cols, firstCol,
                                          join, line);
                    mergedRows = span;
                    storeRow<destBpp>(d.row(py), area.left, py, line, pattern, mask, combine);
                }
            });
        });
    });
}

}  // namespace

void blit(DeviceContext& dest, const Bitmap* source, const BlitRequest& req)
{
    Bitmap* d = dest.surface();
    if (!d || req.width == 0 || req.height == 0) return;
    const std::uint8_t t = ropTable(req.rop);
    const bool usesSource = ropUsesSource(t);
    if (usesSource && (!source || req.srcWidth == 0 || req.srcHeight == 0)) return;

    std::int32_t x = req.x, y = req.y, w = req.width, h = req.height;
    bool mirrorX = false, mirrorY = false;
    if (w < 0) {
        x += w;
        w = -w;
        mirrorX = true;
    }
    if (h < 0) {
        y += h;
        h = -h;
        mirrorY = true;
    }
    std::int32_t sx = req.srcX, sy = req.srcY, sw = req.srcWidth, sh = req.srcHeight;
    if (sw < 0) {
        sx += sw;
        sw = -sw;
        mirrorX = !mirrorX;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
        mirrorY = !mirrorY;
    }
    const Rect clip = drawableRect(dest);
    const Rect area{std::max(x, clip.left), std::max(y, clip.top), std::min(x + w, clip.right),
                    std::min(y + h, clip.bottom)};
    if (area.left >= area.right || area.top >= area.bottom) return;

    std::optional<Paint> pattern;
    if (ropUsesPattern(t)) {
        pattern = brushPaint(dest, *d, dest.state.brush);
        if (!pattern) pattern = colorPaint(*d, rgb(0, 0, 0));  // a null brush paints as black
    }

    if (!usesSource) {
        if (d->bpp == 1 && (!pattern || pattern->solid())) {
            fillMonoRows(*d, area, t, pattern && (pattern->value & 1u) ? ~std::uint64_t(0) : 0);
            return;
        }
        if (d->bpp == 1) {
            blitMonoRows(*d, nullptr, area, 0, 0, &*pattern, t, false);
            return;
        }
        const std::uint32_t mask = d->valueMask();
        for (std::int32_t py = area.top; py < area.bottom; ++py)
            for (std::int32_t px = area.left; px < area.right; ++px) {
                const std::uint64_t p = pattern ? replicate(*d, pattern->at(px, py)) : 0;
                d->setPixel(px, py, std::uint32_t(applyRop3(t, p, 0, d->pixel(px, py))) & mask);
            }
        return;
    }

    const SourceConverter convert(dest, *d, *source, req);
    const bool sameSize = sw == w && sh == h && !mirrorX && !mirrorY;
    if (sameSize && d->bpp == 1 && source->bpp == 1 && (convert.identity() || convert.inverted())) {
        // Rows outside the source are left alone, as a clipped source would.
        Rect inside = area;
        inside.left = std::max(inside.left, x - sx);
        inside.top = std::max(inside.top, y - sy);
        inside.right = std::min(inside.right, x - sx + source->width);
        inside.bottom = std::min(inside.bottom, y - sy + source->height);
        if (inside.left < inside.right && inside.top < inside.bottom)
            blitMonoRows(*d, source, inside, sx - x, sy - y, pattern ? &*pattern : nullptr, t, convert.inverted());
        return;
    }

    const bool combine = req.stretchMode == BLACKONWHITE || req.stretchMode == WHITEONBLACK;
    const AxisMap cols = mapAxis(w, sx, sw, mirrorX, source->width, combine && sw > w);
    const AxisMap rows = mapAxis(h, sy, sh, mirrorY, source->height, combine && sh > h);
    if (combine && (sw > w || sh > h)) {
        blitCombining(*d, *source, convert, cols, rows, Point{x, y}, area, pattern ? &*pattern : nullptr, t,
                      req.stretchMode);
        return;
    }
    blitScaled(*d, *source, convert, cols, rows, Point{x, y}, area, pattern ? &*pattern : nullptr, t);
}

}  // namespace platform::gdi
