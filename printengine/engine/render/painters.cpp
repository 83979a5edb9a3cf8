#include "painters.h"

#include "barcode_call.h"
#include "common/yvlib.h"
#include "composed_values.h"
#include "draw/barcode_draw.h"
#include "draw/bitmap.h"
#include "draw/symbols.h"
#include "draw/yvdrw.h"
#include "render_state.h"
#include "surface.h"
#include "value_pool.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

using namespace labelformat;

constexpr std::size_t kTextRecord = 128, kShapeRecord = 64, kImageRecord = 32, kCaptionPart = 128;
constexpr std::size_t kCharCountAt = 66, kSymbolLengthAt = 24, kVertexCountAt = 16, kVerticesAt = 64;
constexpr std::size_t kSymbolXAt = 4, kSymbolYAt = 6, kSymbolWidthAt = 8, kSymbolHeightAt = 10, kSymbolRotationAt = 12;
constexpr std::uint32_t kCaptionFlag = 0x10;
constexpr std::uint32_t kDoubleByteSample = 0x20;              // entry flags: the sample data is double-byte
constexpr std::uint32_t kTextV2 = 0x10000, kTextV1 = 0x20000;  // format flags: renderer generation

void turnForDisplay(std::size_t row, std::string& copy, std::span<std::int16_t> vertices = {})
{
    Record r(copy, 0, static_cast<std::uint32_t>(copy.size()));
    RotateObjForDisplayFnV(entryAt(row).kind(), r, vertices);
}

// The drawing library takes its records as its own structures; the copy
// is laid out alike, byte for byte.
template <class Rec>
Rec as(const std::string& copy)
{
    static_assert(std::is_trivially_copyable_v<Rec>);
    Rec rec{};
    std::memcpy(&rec, copy.data(), std::min(copy.size(), sizeof rec));
    return rec;
}

std::string valueString(std::size_t row)
{
    return std::string(valueText(row));
}

bool printBit(std::size_t row)
{
    return (entryAt(row).flags & kEntryDrawn) != 0;
}

// The drawing library leaves a drawn symbol's anchor and size in the
// record copy, in dots, the size signed towards where the rotation puts
// the picture from the anchor. The size is kept in 16 bits: its magnitude
// is read back from them by that sign.
bool symbolFits(const std::string& drawn, std::uint16_t rotation, const DotBox& room)
{
    const RecordView r(drawn, 0, static_cast<std::uint32_t>(drawn.size()));
    const auto extent = [](std::uint16_t bits, bool negative) {
        return negative ? -std::int32_t((0x10000u - bits) & 0xFFFFu) : std::int32_t{bits};
    };
    const std::int32_t x = r.i16(kSymbolXAt), y = r.i16(kSymbolYAt);
    const std::int32_t w = extent(r.u16(kSymbolWidthAt), rotation == 2 || rotation == 3);
    const std::int32_t h = extent(r.u16(kSymbolHeightAt), rotation == 1 || rotation == 2);
    // A length in 0.1 mm meets the dots of the label's edge rounded either way.
    constexpr std::int32_t kRounding = 1;
    return std::min(x, x + w) >= room.left - kRounding && std::max(x, x + w) <= room.right + kRounding &&
           std::min(y, y + h) >= room.top - kRounding && std::max(y, y + h) <= room.bottom + kRounding;
}

// A 2-D symbol: nothing for an empty value or a record without data
// length; else the copy with the value's length, placed and turned. One
// that runs off the label is refused as one that cannot be made: no
// reader would find it, and the label is not printed without it.
template <class Draw>
int drawSymbol(std::size_t row, Draw draw)
{
    if (valueEmpty(row) || recordAt(row).u16(kSymbolLengthAt) == 0) return 0;
    const std::string value = valueString(row);
    std::string copy = movedCopy(row, kBarcodeRecord);
    Record(copy, 0, kBarcodeRecord).setU16(kSymbolLengthAt, static_cast<std::uint16_t>(value.size()));
    turnForDisplay(row, copy);
    const std::uint16_t rotation = RecordView(copy, 0, kBarcodeRecord).u16(kSymbolRotationAt) & 3;
    const int drawn = draw(reinterpret_cast<unsigned char*>(copy.data()), value.c_str());
    const std::optional<DotBox>& room = renderState().symbolRoom;
    if (drawn != 0 || !room || symbolFits(copy, rotation, *room)) return drawn;
    renderState().paintError = draw::symbols::kErrorSymbol;
    return -1;
}

// A line's or circle's caption part, empty unless the record has one.
LineCaptionRec captionOf(std::size_t row)
{
    std::string part(kCaptionPart, '\0');
    const RecordView r = recordAt(row);
    if (r.u32(0) & kCaptionFlag) {
        const std::size_t have =
            r.size() > kShapeRecord ? std::min<std::size_t>(r.size() - kShapeRecord, kCaptionPart) : 0;
        std::memcpy(part.data(), r.bytes().data() + kShapeRecord, have);
    }
    return as<LineCaptionRec>(part);
}

// A polygon's vertices, as many as the count says and the record holds,
// each moved by the origin.
std::vector<std::int16_t> verticesOf(std::size_t row)
{
    const RecordView r = recordAt(row);
    const std::size_t room = r.size() > kVerticesAt ? (r.size() - kVerticesAt) / 4 : 0;
    const std::size_t count = std::min<std::size_t>(r.u16(kVertexCountAt), room);
    const FmtHeader& h = renderState().format.file.header;
    std::vector<std::int16_t> points(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        points[2 * i] = static_cast<std::int16_t>(r.i16(kVerticesAt + 4 * i) + h.leftMargin);
        points[2 * i + 1] = static_cast<std::int16_t>(r.i16(kVerticesAt + 4 * i + 2) + h.topMargin);
    }
    return points;
}

using Painter = int (*)(gdi::HDC dc, std::size_t row, int raster);

int text(gdi::HDC dc, std::size_t row, int)
{
    // A kind whose layout holds no text part (a function, a history, a
    // jump) has no place or face to draw a value with.
    if (recordAt(row).size() < kTextRecord) return 0;
    return DrawTextObjFnSW(dc, row);
}
int image(gdi::HDC dc, std::size_t row, int)
{
    return DrawImageObjFnSW(dc, row, 0);
}
int barcode(gdi::HDC dc, std::size_t row, int)
{
    return DrawBarcodeObjFnSW(dc, row);
}
int qrCode(gdi::HDC dc, std::size_t row, int)
{
    return DrawQrCodeObjFnSW(dc, row);
}
int pdfCode(gdi::HDC dc, std::size_t row, int)
{
    return DrawPdfCodeObjFnSW(dc, row);
}
int dataMatrix(gdi::HDC dc, std::size_t row, int)
{
    return DrawDataMatrixObjFnSW(dc, row);
}
int shape(gdi::HDC dc, std::size_t row, int raster)
{
    return DrawShapeObjFnSW(dc, row, raster, 0);
}
int nothing(gdi::HDC, std::size_t, int)
{
    return 0;
}

// By kind code: every kind not named draws its value as text.
constexpr std::array<Painter, 32> kPainters = [] {
    std::array<Painter, 32> p{};
    p.fill(&text);
    p[kKindBarcode] = &barcode;
    p[kKindBox] = p[kKindLine] = p[kKindCircle] = p[kKindPolygon] = &shape;
    p[kKindImage] = &image;
    p[kKindQrCode] = &qrCode;
    p[kKindPdf417] = &pdfCode;
    p[kKindDataMatrix] = &dataMatrix;
    p[kKindSubLabel] = p[kKindRepeat] = p[kKindItemJump] = &nothing;
    return p;
}();

}  // namespace

int DrawTextObjFnSW(gdi::HDC dc, std::size_t row)
{
    if (valueEmpty(row) || recordAt(row).u16(kCharCountAt) == 0) return 0;
    std::string copy = movedCopy(row, kTextRecord);
    turnForDisplay(row, copy);
    TextObjectRec rec = as<TextObjectRec>(copy);
    const std::string value = valueString(row);
    const FmtObjectEntry& e = entryAt(row);
    const std::uint32_t formatFlags = renderState().format.file.header.formatFlags;
    const int doubleByte = (e.flags & kDoubleByteSample) ? 1 : 0;
    if (formatFlags & kTextV2) return DrawStringFnSW_V2(dc, &rec, value.c_str(), 0, doubleByte);
    if (formatFlags & kTextV1) return DrawStringFnSW_V1(dc, &rec, value.c_str(), 0, doubleByte);
    // Dates and periods are never fixed texts: their value is the moment's.
    const bool datelike = e.kind() == kKindDateTime || e.kind() == kKindPeriod;
    const int fixed = !datelike && e.source() == kSourceFixed ? 1 : 0;
    return DrawStringFnSW(dc, &rec, value.c_str(), fixed, e.flags);
}

int DrawImageObjFnSW(gdi::HDC dc, std::size_t row, int)
{
    if (valueEmpty(row)) return 0;
    std::string copy = movedCopy(row, kImageRecord);
    turnForDisplay(row, copy);
    ImageObjectRec rec = as<ImageObjectRec>(copy);
    // The value is a file path from the format or the print data. The
    // drawing library reads a leading 0xFF as the mark of a bitmap handle
    // its caller made, so such a value would hand it a pointer taken from
    // outside bytes: it names no file, and draws nothing.
    const std::string path = valueString(row);
    if (static_cast<unsigned char>(path[0]) == 0xFF) return -1;
    return DrawImageFnSW(dc, &rec, path.c_str(), 0);
}

int DrawBarcodeObjFnSW(gdi::HDC dc, std::size_t row)
{
    const char* composed = GetObjDataFnPCH(row);
    if (!composed || IsEmptyStrFnB(composed, static_cast<int>(strnlen(composed, entryAt(row).dataLength)))) return 0;
    std::optional<BarcodeCall> call = prepareBarcodeCall(row);
    if (!call) return 0;
    turnForDisplay(row, call->record);
    return DrawBarcodeFnSW(dc, call->record.data(), call->text.c_str(), call->extraOrNull());
}

int DrawQrCodeObjFnSW(gdi::HDC dc, std::size_t row)
{
    return drawSymbol(row, [&](unsigned char* rec, const char* value) { return DrawQrCodeFnSW(dc, rec, value); });
}

int DrawPdfCodeObjFnSW(gdi::HDC dc, std::size_t row)
{
    return drawSymbol(row, [&](unsigned char* rec, const char* value) { return DrawPdfCodeFnSW(dc, rec, value); });
}

int DrawDataMatrixObjFnSW(gdi::HDC dc, std::size_t row)
{
    const std::uint32_t charType = entryAt(row).flags & kEntryCharTypeMask;
    return drawSymbol(
        row, [&](unsigned char* rec, const char* value) { return DrawDataMatrixFnSW(dc, rec, value, charType); });
}

int DrawShapeObjFnSW(gdi::HDC dc, std::size_t row, int raster, int)
{
    const std::uint8_t kind = entryAt(row).kind();
    std::string copy = movedCopy(row, kShapeRecord);
    const int printed = printBit(row) ? 1 : 0;
    if (kind == kKindPolygon) {
        std::vector<std::int16_t> vertices = verticesOf(row);
        turnForDisplay(row, copy, vertices);
        ShapeObjectRec rec = as<ShapeObjectRec>(copy);
        std::vector<YvPoint16> points(vertices.size() / 2);
        for (std::size_t i = 0; i < points.size(); ++i) points[i] = {vertices[2 * i], vertices[2 * i + 1]};
        return DrawPolygonFnSW(dc, &rec, points.data(), raster, 0, printed);
    }
    if (kind != kKindBox && kind != kKindLine && kind != kKindCircle) return 0;
    turnForDisplay(row, copy);
    ShapeObjectRec rec = as<ShapeObjectRec>(copy);
    const LineCaptionRec caption = captionOf(row);
    const std::string value = valueString(row);
    const auto draw = kind == kKindCircle ? &DrawCircleFnSW : &DrawLineBoxFnSW;
    return draw(dc, &rec, &caption, value.c_str(), raster, 0, printed);
}

int PaintObjectFnSW(gdi::HDC dc, std::size_t row, int raster)
{
    return kPainters[entryAt(row).kind()](dc, row, raster);
}

}  // namespace printengine
