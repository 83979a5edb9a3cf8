/*
 * Makes the bitmap the label is drawn on and paints its empty sheet. The size and depth come from
 * the workspace; the bits lie in a zero-filled, unlinked temporary file mapped into a DIB section,
 * which is selected into a memory device context for the drawing. CreateLabelBitmapFnBL must
 * succeed before ClearLabelImageFnV has anything to paint on, and the object owns the context and
 * the bitmap until FreeLabelBitmapFnV.
 */
#include "designer/label_image.h"

#include "common/yvlib.h"
#include "designer/arrange.h"
#include "draw/yvdrw.h"
#include "labelformat/format_document.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cmath>

namespace designer {
namespace gdi = platform::gdi;

namespace {

constexpr std::size_t kZeroBlock = 4096;

// Writes real bytes, so a full disk shows here as a failed write. A size of 10000 goes out as
// 4096, 4096 and 1808; a short write just moves done on by what was taken.
bool writeZeros(int fd, std::uint64_t size)
{
    static const std::array<char, kZeroBlock> zeros{};
    for (std::uint64_t done = 0; done < size;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kZeroBlock, size - done));
        const ssize_t wrote = ::write(fd, zeros.data(), n);
        if (wrote <= 0) return false;
        done += static_cast<std::uint64_t>(wrote);
    }
    return true;
}

// A "Buf" file in the folder, zero-filled to size, and already unlinked:
// the mapping keeps its bytes, and nothing is left behind however the
// designer ends. -1 when it cannot be made or filled.
int zeroedBufFile(const std::filesystem::path& folder, std::uint64_t size)
{
    if (folder.empty()) return -1;
    // mkostemps replaces the six X in place, hence the writable string; the 4 is the length of
    // ".TMP".
    std::string name = (folder / "BufXXXXXX.TMP").string();
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return -1;
    ::unlink(name.c_str());
    if (!writeZeros(fd, size)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

gdi::BitmapInfo imageInfo(const LabelImageShape& s)
{
    gdi::BitmapInfo info;
    info.header.width = s.width;
    info.header.height = -s.height;  // top-down rows
    info.header.planes = 1;
    info.header.bitCount = s.bitsPerPixel;
    info.header.sizeImage = static_cast<std::uint32_t>(s.bytes);
    // Index 0 is black and 1 white, the same order that CanvasWidget::labelImage gives its
    // picture.
    if (s.bitsPerPixel == 1) info.colors = {gdi::RgbQuad{0, 0, 0, 0}, gdi::RgbQuad{255, 255, 255, 0}};
    return info;
}

void fill(gdi::HDC dc, const gdi::Rect& r, gdi::HBRUSH brush)
{
    gdi::fillRect(dc, r, brush);
}

}  // namespace

// Colour output takes one pixel per dot at the screen's depth. Monochrome takes one bit per pixel
// and two pixels per dot each way, room for a zoom of up to 2: 800 x 600 dots make 1600 x 1200
// pixels, 200 bytes a row and 240000 in all. Negative sizes become 0, which CreateLabelBitmapFnBL
// refuses.
LabelImageShape labelImageShape(const Workspace& w)
{
    LabelImageShape s;
    const int scale = w.colourOutput ? 1 : 2;
    s.width = std::max<std::int32_t>(w.labelWidthDots, 0) * scale;
    s.height = std::max<std::int32_t>(w.labelHeightDots, 0) * scale;
    s.bitsPerPixel =
        w.colourOutput ? static_cast<std::uint16_t>(gdi::getDeviceCaps(gdi::getScreenDC(), gdi::BITSPIXEL)) : 1;
    // Multiplied in 64 bits, so the size limit is held against the full product.
    s.bytes = std::uint64_t(gdi::dibRowBytes(s.width, s.bitsPerPixel)) * std::uint64_t(s.height);
    return s;
}

// Black on every fourth diagonal: x 0 and 4 in row 0, x 3 and 7 in row 1. As 4 divides 8, the 8 x
// 8 tiles join without a seam.
bool hatchBlack(int x, int y)
{
    return ((x + y) & 3) == 0;
}

// Row 0 comes out as 0x77 and row 1 as 0xEE, each in the first byte of its word; the second byte
// is padding. The caller deletes the bitmap.
gdi::HBITMAP sheetHatchBitmap()
{
    // Rows of 16-bit words, bit 1 white.
    std::array<std::uint8_t, 16> rows{};
    for (int y = 0; y < 8; ++y) {
        std::uint8_t row = 0xFF;
        for (int x = 0; x < 8; ++x)
            if (hatchBlack(x, y)) row = static_cast<std::uint8_t>(row & ~(0x80 >> x));
        rows[static_cast<std::size_t>(2 * y)] = row;
    }
    return gdi::createBitmap(8, 8, 1, 1, rows.data());
}

std::size_t LabelImage::rowBytes() const
{
    return gdi::dibRowBytes(shape_.width, shape_.bitsPerPixel);
}

// Returns 1, or 0 with nothing held and the message given if there is a receiver. The former image
// is freed first, so it is gone even when the new one fails. Zero bytes mean black, so a new image
// is black until ClearLabelImageFnV paints it.
int LabelImage::CreateLabelBitmapFnBL(const Workspace& w, labelformat::FormatMessages* messages)
{
    FreeLabelBitmapFnV();
    const LabelImageShape s = labelImageShape(w);
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(GetTempPathFnPUB()) : folder;
    auto fail = [&] {
        FreeLabelBitmapFnV();
        if (messages) messages->error(kMsgNoImage);
        return 0;
    };
    if (s.width <= 0 || s.height <= 0 || s.bytes > kMaxLabelImageBytes) return fail();
    dc_ = gdi::createCompatibleDC(gdi::getScreenDC());
    if (!dc_) return fail();
    const int fd = zeroedBufFile(where, s.bytes);
    if (fd < 0) return fail();
    gdi::HFILEMAPPING mapping = gdi::createFileMapping(fd, static_cast<std::size_t>(s.bytes));
    void* bits = nullptr;
    bitmap_ = mapping ? gdi::createDIBSection(dc_, imageInfo(s), gdi::DIB_RGB_COLORS, &bits, mapping, 0) : nullptr;
    // The section holds its own view of the file.
    if (mapping) gdi::closeFileMapping(mapping);
    ::close(fd);
    if (!bitmap_) return fail();
    bits_ = static_cast<std::uint8_t*>(bits);
    previous_ = gdi::selectObject(dc_, bitmap_);
    gdi::setBkMode(dc_, gdi::TRANSPARENT);
    // When a picture is shrunk, this mode keeps black pixels over white ones, so thin black lines
    // survive.
    gdi::setStretchBltMode(dc_, gdi::BLACKONWHITE);
    shape_ = s;
    return 1;
}

// The old bitmap is selected back before ours is deleted, and the context goes last. Deleting the
// bitmap ends bits_ too, so pictures made over them must be gone by then.
void LabelImage::FreeLabelBitmapFnV()
{
    if (dc_ && previous_) gdi::selectObject(dc_, previous_);
    if (bitmap_) gdi::deleteObject(bitmap_);
    if (dc_) gdi::deleteDC(dc_);
    dc_ = nullptr;
    bitmap_ = previous_ = nullptr;
    bits_ = nullptr;
    shape_ = {};
}

SheetCells sheetCells(const Workspace& w, double zoom)
{
    const labelformat::FmtHeader& h = w.doc.header();
    const auto dots = [&](int tenths) {
        return static_cast<std::int32_t>(MmToDotFnSW(static_cast<std::int16_t>(tenths), w.density) * zoom);
    };
    // All four edges alike: the margin's dots, then the zoom.
    SheetCells c;
    c.left = dots(h.leftMargin);
    c.top = dots(h.topMargin);
    c.right = dots(h.sheetWidth - h.rightMargin);
    c.bottom = dots(h.sheetHeight - h.bottomMargin);
    c.gapX = dots(h.columnGap);
    c.gapY = dots(h.rowGap);
    // At least one column and row, so the divisions below never meet a zero.
    c.columns = std::max<int>(h.columns, 1);
    c.rows = std::max<int>(h.rows, 1);
    // The gaps lie only between cells: from 0 to 320 with 3 columns and a gap of 20, a cell is
    // (320 - 40) / 3 = 93.33 wide. The fraction is kept so that it does not add up as an error
    // across the sheet.
    c.cellWidth = double(c.right - c.left - c.gapX * (c.columns - 1)) / c.columns;
    c.cellHeight = double(c.bottom - c.top - c.gapY * (c.rows - 1)) / c.rows;
    return c;
}

void LabelImage::ClearLabelImageFnV(const Workspace& w, double zoom)
{
    if (!dc_) return;
    const auto W = static_cast<std::int32_t>(w.labelWidthDots * zoom),
               H = static_cast<std::int32_t>(w.labelHeightDots * zoom);
    const SheetCells c = sheetCells(w, zoom);
    gdi::HBRUSH white = gdi::stockBrush(gdi::WHITE_BRUSH);
    // A single cell needs no hatch, and its margins stay white as well. Otherwise the whole sheet
    // is hatched and only the first cell is made white again.
    if (c.columns == 1 && c.rows == 1) {
        fill(dc_, {0, 0, W, H}, white);
    } else {
        gdi::HBITMAP hatch = sheetHatchBitmap();
        gdi::HBRUSH brush = CreateDIBPatternBrushFromBMP(dc_, hatch);
        fill(dc_, {0, 0, W, H}, brush ? brush : white);
        if (brush) gdi::deleteObject(brush);
        if (hatch) gdi::deleteObject(hatch);
        fill(dc_,
             {c.left, c.top, c.left + static_cast<std::int32_t>(c.cellWidth),
              c.top + static_cast<std::int32_t>(c.cellHeight)},
             white);
        gdi::HPEN pen = gdi::createPen(gdi::PS_DOT, 1, gdi::rgb(0, 0, 0));
        gdi::HPEN old = gdi::selectObject(dc_, pen);
        for (int i = 1; i < c.columns; ++i) {
            // The line runs in the middle of the gap: with cells of 93.33 and a gap of 20 from 0,
            // the lines stand at 103 and 216.
            const auto x = static_cast<std::int32_t>(c.left + c.cellWidth * i + c.gapX * (i - 1) + c.gapX / 2);
            gdi::moveToEx(dc_, x, c.top, nullptr);
            gdi::lineTo(dc_, x, c.bottom);
        }
        for (int i = 1; i < c.rows; ++i) {
            const auto y = static_cast<std::int32_t>(c.top + c.cellHeight * i + c.gapY * (i - 1) + c.gapY / 2);
            gdi::moveToEx(dc_, c.left, y, nullptr);
            gdi::lineTo(dc_, c.right, y);
        }
        // The pen must be out of the context before it is deleted.
        gdi::selectObject(dc_, old);
        gdi::deleteObject(pen);
    }
    if (!(w.grid.flags & 1)) return;
    // A pitch of 50 at density 8 and zoom 1 gives a step of 4. The floor of 2 keeps the points
    // apart and lets the loops below end even for a pitch of 0.
    const double stepX = std::max(2.0, w.grid.pitchX * w.density * zoom / 100.0),
                 stepY = std::max(2.0, w.grid.pitchY * w.density * zoom / 100.0);
    // Starts one step inside the margins and covers the area between them, across all cells. The
    // steps add up as fractions and are cut to a pixel only when drawn, so the grid does not
    // drift.
    for (double y = c.top + stepY; y < c.bottom; y += stepY)
        for (double x = c.left + stepX; x < c.right; x += stepX)
            gdi::setPixel(dc_, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), gdi::rgb(0, 0, 0));
}

}  // namespace designer
