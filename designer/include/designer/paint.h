// The designer's painters: every object of the format drawn through the
// drawing library onto a device context (the canvas's label image, the
// canvas window for the objects that are not printed, or a printer page),
// with sample text of each object's data length where its value comes
// from outside, and each drawn box kept in the workspace's shape rows.
// The drawn sizes go back into the records through the document. No
// widget here: the canvas and the printing call down into it.
#pragma once

#include "designer/workspace.h"
#include "draw/datetime.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace labelformat {
class FormatMessages;
}

namespace designer {

// Sample texts, bytes of CP932, always of the given length in bytes.
std::string letterSample(std::size_t length);
std::string digitSample(std::size_t length);
// The digits with '.' at byte integerDigits (none when beyond the end).
std::string decimalSample(std::size_t length, std::size_t integerDigits);
// The font sample of the character set, two bytes at a time, repeated.
std::string doubleByteSample(std::size_t length, std::uint8_t charSet);
// "あ" repeated, and 'A' for an odd length.
std::string twoDSample(std::size_t length);
// By the character type bits (0x60) of the entry flags.
std::string sampleOfCharType(std::uint16_t entryFlags, std::size_t length, std::uint8_t charSet);

// Keeps the first five characters of text valid in file names; the kept
// length - 1, 0 when none are kept.
int MakeFileNamePartFnSW(std::string& text);

// A sub-label's preview as the print engine renders it: its format
// with one data record of the members' samples, into a picture file.
struct SubLabelRender {
    std::filesystem::path format;
    std::uint16_t printerType = 0;
    std::string record;  // CP932
    std::int32_t widthDots = 0, heightDots = 0;
    std::filesystem::path target;
};
using PreviewRender = std::function<bool(const SubLabelRender&)>;
// The print engine opened for the one preview and closed after it.
bool enginePreview(const SubLabelRender& r);

// The preview file of a sub-label: the base name, printer type, zoom and
// member samples as the name always had them, and a digest of the
// sub-format's whole path, size and time, so that formats of one base
// name in two folders, or a sub-format edited since, never share one.
std::filesystem::path subLabelPreviewPath(const std::filesystem::path& folder, const std::filesystem::path& format,
                                          std::uint16_t printerType, double zoom, const std::string& memberParts);

// What a redraw paints with: the workspace (format, zoom, density, shape
// rows), the device context of the label image, the sample time taken
// when the designer started, the message sink for drawing errors.
struct Painting {
    Workspace& w;
    platform::gdi::HDC dc = nullptr;
    labelformat::FormatMessages* messages = nullptr;
    DateTimeRec sampleTime{1, 1, 2000, 6, 0, 0, 0};
    // Stretch display: the image holds one pixel per dot.
    bool stretch = false;
    // The designer's printing: previews at zoom 1.
    bool printing = false;
    // The canvas's non-printing overlay: shapes and images land on the
    // window (origin moved by the scroll position and the 12-pixel border).
    bool overlay = false;
    // Renders sub-label previews not yet in the temporary folder.
    PreviewRender renderPreview = enginePreview;
    std::filesystem::path previewFolder;  // the common library's temporary folder when empty
};

void PaintTextObjectFnV(Painting& p, std::size_t row);
void PaintDateObjectFnV(Painting& p, std::size_t row);
void PaintBarcodeObjectFnV(Painting& p, std::size_t row);
void PaintQrObjectFnV(Painting& p, std::size_t row);
void PaintPdfObjectFnV(Painting& p, std::size_t row);
void PaintDataMatrixObjectFnV(Painting& p, std::size_t row);
void PaintImageObjectFnV(Painting& p, std::size_t row, int quiet);
void PaintShapeObjectFnV(Painting& p, std::size_t row, int fill, int nonPrinting);
void PaintPolygonObjectFnV(Painting& p, std::size_t row, int fill, int nonPrinting);
void PaintSubLabelFnV(Painting& p, std::size_t row);
void PaintRepeatObjectFnV(Painting& p, std::size_t row, int fill, int shaded);

// The painter of the row's kind (the text painter for every kind without
// one of its own); fill goes to the shape and polygon painters.
void paintObject(Painting& p, std::size_t row, int fill);

// The rows a redraw shows: the main label, or the inserted label behind
// its separator row when the current row lies there.
struct ShownRange {
    std::size_t first = 0, end = 0;
    std::int16_t insertedRow = -1;
};
ShownRange shownRange(const labelformat::FormatDocument& doc);

// Paints every printed object of the shown range in row order onto p.dc
// (which the caller has cleared); fill goes to the shape painters as the
// drawing library's pattern argument. Gives the range painted.
ShownRange RedrawLabelFnV(Painting& p, int fill);

// The objects without the printed bit that the canvas shows over the
// image: boxes, lines, circles and polygons in light grey while
// showNonPrinting is on, images always.
void paintNonPrinting(Painting& p, bool showNonPrinting);

}  // namespace designer
