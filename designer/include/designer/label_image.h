// The canvas's label image: one bitmap per designer into which the
// painters draw every printed object and which the canvas only copies to
// the screen. Its pixels live in a file mapping over a temporary file of
// the common library's folder, since a monochrome image holds twice the
// sheet in each direction. Rows run top-down, so that the canvas can show
// them through a QImage without copying.
#pragma once

#include "designer/workspace.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <filesystem>

namespace labelformat {
class FormatMessages;
}

namespace designer {

// What the image must be for the workspace: the colour image holds the
// sheet at 100 % in the screen's depth, the monochrome one the sheet at
// 200 % in one bit.
struct LabelImageShape {
    std::int32_t width = 0, height = 0;
    std::uint16_t bitsPerPixel = 1;
    std::uint64_t bytes = 0;  // (bits x width + 31) / 32 x 4 x height
    friend bool operator==(const LabelImageShape&, const LabelImageShape&) = default;
};
LabelImageShape labelImageShape(const Workspace& w);

// The largest image made: a colour sheet of 500 mm at 24 dots per mm
// (576 MB) is refused, a monochrome one of that size (72 MB) is made.
inline constexpr std::uint64_t kMaxLabelImageBytes = std::uint64_t{256} << 20;
inline constexpr std::uint16_t kMsgNoImage = 40003;

// The sheet's hatch (bitmap 2534): an 8 x 8 one-bit pattern of
// diagonals, the pattern of the cells a multi-label sheet does not design.
platform::gdi::HBITMAP sheetHatchBitmap();
bool hatchBlack(int x, int y);

class LabelImage {
public:
    LabelImage() = default;
    ~LabelImage() { FreeLabelBitmapFnV(); }
    LabelImage(const LabelImage&) = delete;
    LabelImage& operator=(const LabelImage&) = delete;

    // (Re)creates the image for the workspace's sheet, density and output;
    // 1, or 0 after message 40003 with nothing of it left.
    int CreateLabelBitmapFnBL(const Workspace& w, labelformat::FormatMessages* messages);
    void FreeLabelBitmapFnV();
    // White sheet, or the hatched sheet with its first cell white and
    // dotted lines in the gaps; grid dots when the grid is shown.
    void ClearLabelImageFnV(const Workspace& w, double zoom);

    bool valid() const { return dc_ != nullptr; }
    platform::gdi::HDC dc() const { return dc_; }
    const LabelImageShape& shape() const { return shape_; }
    std::uint8_t* bits() const { return bits_; }
    std::size_t rowBytes() const;
    // The folder where the "Buf" file is made (the common library's
    // temporary folder unless a test names one).
    std::filesystem::path folder;

private:
    LabelImageShape shape_;
    platform::gdi::HDC dc_ = nullptr;
    platform::gdi::HBITMAP bitmap_ = nullptr, previous_ = nullptr;
    std::uint8_t* bits_ = nullptr;
};

// The cell geometry a multi-label sheet shows, in image pixels at zoom:
// the printable area's edges, the gaps and the real cell size.
struct SheetCells {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t gapX = 0, gapY = 0;
    double cellWidth = 0, cellHeight = 0;
    int columns = 1, rows = 1;
};
SheetCells sheetCells(const Workspace& w, double zoom);

}  // namespace designer
