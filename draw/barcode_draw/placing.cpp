#include "placing.h"

#include "draw/symbols_frame.h"
#include "platform/gdi/dib.h"
#include "platform/memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace draw::barcode_draw {

namespace frame = draw::symbols::frame;

gdi::Rect turned(int rotation, int length, int thickness, int along, int across, int alongSize, int acrossSize)
{
    // Quarter turns counter-clockwise: after one, the symbol's start lies at
    // the bottom and its top side at the left.
    switch (rotation & 3) {
        case 1:
            return {across, length - along - alongSize, across + acrossSize, length - along};
        case 2:
            return {length - along - alongSize, thickness - across - acrossSize, length - along, thickness - across};
        case 3:
            return {thickness - across - acrossSize, along, thickness - across, along + alongSize};
        default:
            return {along, across, along + alongSize, across + acrossSize};
    }
}

gdi::Point downBars(int rotation)
{
    static constexpr gdi::Point kDown[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    return kDown[rotation & 3];
}

gdi::Point topLeft(gdi::Point a, int rotation, gdi::Size s)
{
    switch (rotation & 3) {
        case 1:
            return {a.x, a.y - s.cy};
        case 2:
            return {a.x - s.cx, a.y - s.cy};
        case 3:
            return {a.x - s.cx, a.y};
        default:
            return a;
    }
}

MonoBitmap::MonoBitmap(gdi::Size size) : MonoBitmap(gdi::createBitmap(size.cx, size.cy, 1, 1, nullptr))
{
    if (ok()) gdi::patBlt(dc_, 0, 0, size.cx, size.cy, gdi::WHITENESS);
}

namespace {

// The bits of a one-bit bitmap as createBitmap takes them: rows top first,
// padded to 16-bit words, a set bit white. The buffer is the thread's,
// kept from one symbol to the next; every row is written before it is read.
class MonoRows {
public:
    explicit MonoRows(gdi::Size size)
        : width_(size.cx), rowBytes_(std::size_t((size.cx + 15) / 16 * 2)), bits_(buffer())
    {
        bits_.resize(rowBytes_ * std::size_t(size.cy));
    }
    const std::uint8_t* data() const { return bits_.data(); }

    // Rows y0 to y1 - 1 alike: every rectangle that covers them, made black
    // in the first row a byte at a time, which is copied to the others.
    void band(int y0, int y1, std::span<const gdi::Rect> black)
    {
        std::uint8_t* first = row(y0);
        std::memset(first, 0xFF, rowBytes_);
        gdi::clearBits(first, width_, int(rowBytes_ * 8));  // the padding stays 0, as a cleared bitmap has it
        for (const gdi::Rect& r : black)
            if (r.top <= y0 && r.bottom >= y1) gdi::clearBits(first, std::max(r.left, 0), std::min(r.right, width_));
        for (int y = y0 + 1; y < y1; ++y) std::memcpy(row(y), first, rowBytes_);
    }

private:
    static std::vector<std::uint8_t>& buffer()
    {
        thread_local std::vector<std::uint8_t> bits;
        return bits;
    }
    std::uint8_t* row(int y) { return bits_.data() + std::size_t(y) * rowBytes_; }
    int width_;
    std::size_t rowBytes_;
    std::vector<std::uint8_t>& bits_;
};

// The rows of the bars, in the thread's buffer.
const MonoRows& barsRows(gdi::Size size, std::span<const gdi::Rect> black)
{
    // Rows change only where a rectangle starts or ends: one band between
    // each two of those edges. Bars share a few heights: each edge is kept
    // once as it is met, and only those few are sorted.
    thread_local std::vector<int> edges;
    edges.assign({0, size.cy});
    const auto add = [](int edge) {
        if (std::find(edges.begin(), edges.end(), edge) == edges.end()) edges.push_back(edge);
    };
    for (const gdi::Rect& r : black) {
        add(std::clamp(r.top, 0, size.cy));
        add(std::clamp(r.bottom, 0, size.cy));
    }
    std::sort(edges.begin(), edges.end());
    thread_local std::optional<MonoRows> rows;
    rows.emplace(size);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) rows->band(edges[i], edges[i + 1], black);
    return *rows;
}

}  // namespace

// The bars' picture last made on this thread, selected into its context:
// the next bars of its size are written into it rather than into a
// picture and a context of their own.
struct MonoBitmap::Kept {
    gdi::HDC dc = nullptr;
    gdi::HBITMAP bitmap = nullptr;
    gdi::HBITMAP old = nullptr;
    gdi::Size size{};
    bool held = false;
    void drop()
    {
        if (old) gdi::selectObject(dc, old);
        if (dc) gdi::deleteDC(dc);
        if (bitmap) gdi::deleteObject(bitmap);
        dc = nullptr, bitmap = nullptr, old = nullptr, size = {}, held = false;
    }
    ~Kept() { drop(); }
};

MonoBitmap::MonoBitmap(gdi::Size size, std::span<const gdi::Rect> black)
{
    if (size.cx <= 0 || size.cy <= 0) return;
    const MonoRows& rows = barsRows(size, black);
    thread_local Kept kept;
    Kept& k = kept;
    // Bars drawn while other bars hold the picture, and bars too large to
    // keep a picture of after them: a picture of their own.
    constexpr std::size_t kLargestKept = std::size_t(1) << 20;
    const std::size_t bytes = gdi::bitmapRowBytes(size.cx, 1) * std::size_t(size.cy);
    if (k.held || bytes > kLargestKept) {
        own(gdi::createBitmap(size.cx, size.cy, 1, 1, rows.data()));
        return;
    }
    if (k.dc && k.size.cx == size.cx && k.size.cy == size.cy) {
        gdi::setBitmapBits(k.bitmap, long(bytes), rows.data());
    } else {
        k.drop();
        k.bitmap = gdi::createBitmap(size.cx, size.cy, 1, 1, rows.data());
        k.dc = k.bitmap ? gdi::createCompatibleDC(nullptr) : nullptr;  // one-bit, as the bars are
        if (k.dc) k.old = gdi::selectObject(k.dc, k.bitmap);
        if (!k.old) {
            k.drop();
            return;
        }
        k.size = size;
    }
    k.held = true;
    kept_ = &k;
    dc_ = k.dc, bitmap_ = k.bitmap, old_ = k.old, size_ = size;
}

MonoBitmap::MonoBitmap(gdi::HBITMAP bitmap)
{
    own(bitmap);
}

void MonoBitmap::own(gdi::HBITMAP bitmap)
{
    bitmap_ = bitmap;
    gdi::BitmapDesc d;
    if (!bitmap_ || !gdi::getBitmap(bitmap_, &d)) return;
    size_ = {d.width, d.height};
    dc_ = gdi::createCompatibleDC(nullptr);  // one-bit, as the bars are
    if (dc_) old_ = gdi::selectObject(dc_, bitmap_);
}

MonoBitmap::~MonoBitmap()
{
    if (kept_) {
        kept_->held = false;
        return;
    }
    if (old_) gdi::selectObject(dc_, old_);
    if (dc_) gdi::deleteDC(dc_);
    if (bitmap_) gdi::deleteObject(bitmap_);
}

void MonoBitmap::blitTo(gdi::HDC target, gdi::Point at) const
{
    frame::Blit b{.target = target, .x = at.x, .y = at.y, .width = size_.cx, .height = size_.cy, .source = dc_};
    b.sourceWidth = size_.cx;
    b.sourceHeight = size_.cy;
    const double zoom = frame::settings().zoom;
    if (zoom != 1.0) {
        b.kind = frame::BlitKind::Stretch;
        b.x = std::int32_t(at.x * zoom), b.y = std::int32_t(at.y * zoom);
        b.width = std::int32_t(size_.cx * zoom), b.height = std::int32_t(size_.cy * zoom);
        frame::bltUser(b);
        return;
    }
    if (gdi::getDeviceCaps(target, gdi::TECHNOLOGY) != gdi::DT_RASPRINTER) {
        frame::bltUser(b);
        return;
    }
    // The printer takes the rows of a packed DIB.
    platform::HGLOBAL block = gdi::bitmapToPackedDib(bitmap_);
    if (!block) return;
    if (const auto dib = gdi::parsePackedDib(platform::globalLock(block), platform::globalSize(block))) {
        b.kind = frame::BlitKind::Bits;
        b.bits = dib->bits;
        b.info = &dib->info;
        frame::bltUser(b);
    }
    platform::globalUnlock(block);
    platform::globalFree(block);
}

namespace {
void patOnTarget(gdi::HDC target, gdi::Point at, gdi::Size size, std::uint32_t rop)
{
    const double zoom = frame::settings().zoom;
    gdi::patBlt(target, std::int32_t(at.x * zoom), std::int32_t(at.y * zoom), std::int32_t(size.cx * zoom),
                std::int32_t(size.cy * zoom), rop);
}
}  // namespace

void clearOnTarget(gdi::HDC target, gdi::Point at, gdi::Size size)
{
    patOnTarget(target, at, size, gdi::WHITENESS);
}

void invertOnTarget(gdi::HDC target, gdi::Point at, gdi::Size size)
{
    patOnTarget(target, at, size, gdi::DSTINVERT);
}

}  // namespace draw::barcode_draw
