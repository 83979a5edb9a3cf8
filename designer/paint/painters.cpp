// One painter per kind of object. Each hands the drawing library a copy of
// the object's fixed part moved by the margins (the library converts the
// copy to dots in place and writes the drawn size into it), writes the
// drawn size back into the record where the kind keeps it, and stores the
// drawn box in the object's shape row.
#include "common/yvlib.h"
#include "designer/arrange.h"
#include "designer/paint.h"
#include "draw/barcode_draw.h"
#include "draw/bitmap.h"
#include "draw/symbols.h"
#include "draw/yvdrw.h"
#include "labelformat/format_document.h"
#include "labelformat/kinds.h"
#include "paint_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace designer {
namespace gdi = platform::gdi;
using namespace labelformat;

namespace {

constexpr std::size_t kTextRec = 128, kSymbolRec = 64, kShapeRec = 64, kImageRec = 32, kCaptionRec = 128;
// One shared text buffer of 4016 bytes: every text is cut to 4015.
constexpr std::size_t kTextRoom = 4015;
constexpr std::size_t kTextLengthAt = 66, kIntegerDigitsAt = 68, kCharSetAt = 89;
constexpr std::size_t kSymbolLengthAt = 24, kControlAt = 32, kSymbologyAt = 16, kImageRotationAt = 20;
constexpr std::size_t kLineWidthAt = 14, kVertexCountAt = 16, kArcEndsAt = 28, kArcEndsBytes = 8;
constexpr std::size_t kCaptionWordAt = 0, kCaptionEntryAt = 4, kCaptionLengthAt = 54, kCaptionCharSetAt = 79;
constexpr std::uint32_t kCaptionFlag = 0x10, kCircleStyles = 0x2C, kImageFlipOdd = 0x8, kImageFlipEven = 0x10;
constexpr std::uint32_t kTextV2 = 0x10000, kTextV1 = 0x20000;
constexpr std::uint8_t kCode128 = 8;
constexpr std::uint8_t kShapeText = 1, kShapeEmpty = 4, kShapeImage = 6;
constexpr int kPlaceholderBase = 2521;

FormatDocument& docOf(Painting& p)
{
    return p.w.doc;
}

const FmtObjectEntry& entryOf(Painting& p, std::size_t row)
{
    return docOf(p).entries()[row];
}

bool printedBit(Painting& p, std::size_t row)
{
    return (entryOf(p, row).flags & kEntryDrawn) != 0;
}

bool fixedSource(const FmtObjectEntry& e)
{
    return e.source() == kSourceFixed;
}

std::string cut(std::string s)
{
    if (s.size() > kTextRoom) s.resize(kTextRoom);
    return s;
}

// The record's bytes, padded with zeros to at least size.
std::string recordBytes(Painting& p, std::size_t row, std::size_t size)
{
    std::string copy(docOf(p).record(row).bytes());
    if (copy.size() < size) copy.resize(size, '\0');
    return copy;
}

std::uint16_t u16(const std::string& b, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::int16_t i16(const std::string& b, std::size_t at)
{
    return static_cast<std::int16_t>(u16(b, at));
}
void setI16(std::string& b, std::size_t at, std::int16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((static_cast<std::uint16_t>(v) >> 8) & 0xFF);
}

// The copy the drawing library takes: the whole record (a Code 128's
// control text lies behind the fixed part), x and y moved by the margins.
std::string movedCopy(Painting& p, std::size_t row, std::size_t size)
{
    std::string copy = recordBytes(p, row, size);
    const FmtHeader& h = docOf(p).header();
    setI16(copy, kRecX, static_cast<std::int16_t>(i16(copy, kRecX) + h.leftMargin));
    setI16(copy, kRecY, static_cast<std::int16_t>(i16(copy, kRecY) + h.topMargin));
    return copy;
}

template <class Rec>
Rec as(const std::string& copy)
{
    static_assert(std::is_trivially_copyable_v<Rec>);
    Rec rec{};
    std::memcpy(&rec, copy.data(), std::min(copy.size(), sizeof rec));
    return rec;
}

// A drawing failure: the library's message with the row, unless quiet.
void reportFailure(Painting& p, std::size_t row, bool quiet = false)
{
    if (quiet || !p.messages) return;
    p.messages->error(GetErrorCodeFnUW(), std::to_string(row + 1));
}

// The drawn size into the record, in 0.1 mm.
void writeBackSize(Painting& p, std::size_t row, std::int16_t width, std::int16_t height)
{
    Record r = docOf(p).record(row);
    if (r.size() < kRecHeight + 2) return;
    r.setI16(kRecWidth, DotToMmFnSW(width, p.w.density));
    r.setI16(kRecHeight, DotToMmFnSW(height, p.w.density));
}

void drawnBox(Painting& p, std::size_t row, std::uint8_t shape, std::int16_t x, std::int16_t y, std::int16_t width,
              std::int16_t height)
{
    SetShapeRecFnV(p.w, row, shape, x, y, x + width, y + height, 0, 0);
}

void emptyBox(Painting& p, std::size_t row)
{
    SetShapeRecFnV(p.w, row, kShapeEmpty, 0, 0, 0, 0, 0, 0);
}

// A text-like object's record drawn by the format's text renderer.
std::int16_t drawText(Painting& p, std::size_t row, TextObjectRec& rec, const std::string& text, int fixed)
{
    const FmtObjectEntry& e = entryOf(p, row);
    const std::uint32_t formatFlags = docOf(p).header().formatFlags;
    const int doubleByte = (e.flags & 0x20) ? 1 : 0;
    if (formatFlags & kTextV2) return DrawStringFnSW_V2(p.dc, &rec, text.c_str(), 0, doubleByte);
    if (formatFlags & kTextV1) return DrawStringFnSW_V1(p.dc, &rec, text.c_str(), 0, doubleByte);
    return DrawStringFnSW(p.dc, &rec, text.c_str(), fixed, e.flags);
}

void paintTextLike(Painting& p, std::size_t row, const std::string& text, int fixed, std::uint8_t shape)
{
    std::string copy = movedCopy(p, row, kTextRec);
    TextObjectRec rec = as<TextObjectRec>(copy);
    if (drawText(p, row, rec, text, fixed) == -1) rec.width = rec.height = 0;
    writeBackSize(p, row, rec.width, rec.height);
    drawnBox(p, row, shape, rec.x, rec.y, rec.width, rec.height);
}

std::string textValue(Painting& p, std::size_t row, std::size_t length)
{
    const FmtObjectEntry& e = entryOf(p, row);
    if (fixedSource(e)) {
        if (e.kind() == kKindIncrement) return std::to_string(dataPartI32(p, row));
        return dataPartText(p, row);
    }
    if (e.kind() == kKindCompute || e.kind() == kKindTotal) {
        return decimalSample(length, docOf(p).record(row).u8(kIntegerDigitsAt));
    }
    return cut(sampleOfCharType(e.flags, length, docOf(p).record(row).u8(kCharSetAt)));
}

// After a barcode or 2-D code: the drawn size of the copy (0 after a
// failure, which is shown) into the record and the shape row.
void finishCode(Painting& p, std::size_t row, std::uint8_t shape, const std::string& copy, std::int16_t result)
{
    std::int16_t width = 0, height = 0;
    if (result == -1) {
        reportFailure(p, row);
    } else {
        width = i16(copy, kRecWidth);
        height = i16(copy, kRecHeight);
    }
    writeBackSize(p, row, width, height);
    drawnBox(p, row, shape, i16(copy, kRecX), i16(copy, kRecY), width, height);
}

// The 2-D painters share their steps; only the library call differs.
template <class Draw>
void paintSymbol(Painting& p, std::size_t row, std::uint8_t shape, Draw draw)
{
    std::string copy = movedCopy(p, row, kSymbolRec);
    const std::size_t length = u16(copy, kSymbolLengthAt);
    const FmtObjectEntry& e = entryOf(p, row);
    std::string text = fixedSource(e) ? dataPartText(p, row).substr(0, length) : cut(twoDSample(length));
    auto* rec = reinterpret_cast<unsigned char*>(copy.data());
    finishCode(p, row, shape, copy, draw(rec, text.c_str()));
}

// The stand-in picture of an image object whose file comes with the
// print data: a grey frame with its diagonals, upright or turned.
gdi::HBITMAP placeholderBitmap(int number)
{
    const bool turned = (number - kPlaceholderBase) % 2 == 1;
    const int width = turned ? 48 : 64, height = turned ? 64 : 48;
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP bitmap = gdi::createCompatibleBitmap(gdi::getScreenDC(), width, height);
    if (!dc || !bitmap) {
        if (dc) gdi::deleteDC(dc);
        if (bitmap) gdi::deleteObject(bitmap);
        return nullptr;
    }
    gdi::HBITMAP previous = gdi::selectObject(dc, bitmap);
    gdi::patBlt(dc, 0, 0, width, height, gdi::WHITENESS);
    gdi::HPEN pen = gdi::createPen(gdi::PS_SOLID, 1, gdi::rgb(128, 128, 128));
    gdi::HPEN oldPen = gdi::selectObject(dc, pen);
    gdi::HBRUSH oldBrush = gdi::selectObject(dc, gdi::stockBrush(gdi::NULL_BRUSH));
    gdi::rectangle(dc, 0, 0, width, height);
    gdi::moveToEx(dc, 0, 0, nullptr);
    gdi::lineTo(dc, width, height);
    gdi::moveToEx(dc, width - 1, 0, nullptr);
    gdi::lineTo(dc, -1, height);
    gdi::selectObject(dc, oldBrush);
    gdi::selectObject(dc, oldPen);
    gdi::deleteObject(pen);
    gdi::selectObject(dc, previous);
    gdi::deleteDC(dc);
    return bitmap;
}

// The non-printing overlay lands on the canvas window: its origin moves
// so that image dots times the zoom fall where the image shows them.
class OverlayOrigin {
public:
    OverlayOrigin(Painting& p, std::size_t row) : p_(p), on_(p.overlay && !printedBit(p, row))
    {
        if (on_) gdi::setWindowOrgEx(p.dc, p.w.scrollX - kCanvasOffset, p.w.scrollY - kCanvasOffset, &old_);
    }
    ~OverlayOrigin()
    {
        if (on_) gdi::setWindowOrgEx(p_.dc, old_.x, old_.y, nullptr);
    }
    OverlayOrigin(const OverlayOrigin&) = delete;
    OverlayOrigin& operator=(const OverlayOrigin&) = delete;

private:
    Painting& p_;
    bool on_;
    gdi::Point old_{};
};

std::string captionText(Painting& p, std::size_t row, const std::string& record)
{
    const std::size_t at = kShapeRec;
    const std::size_t length = u16(record, at + kCaptionLengthAt);
    if (length == 0) return {};
    const std::uint16_t word = u16(record, at + kCaptionWordAt);
    if ((word & 0xE0) != kSourceFixed) {
        return cut(sampleOfCharType(u16(record, at + kCaptionEntryAt), length,
                                    static_cast<std::uint8_t>(record[at + kCaptionCharSetAt])));
    }
    const std::size_t from = kShapeRec + kCaptionRec;
    const std::size_t end = std::min<std::size_t>(record.size(), docOf(p).record(row).size());
    if (from >= end) return {};
    const std::string_view part(record.data() + from, end - from);
    return cut(std::string(part.substr(0, part.find('\0'))));
}

}  // namespace

// The text of the object's data part: from behind the fixed part up to
// its NUL or the record's end.
std::string dataPartText(Painting& p, std::size_t row)
{
    const FmtObjectEntry& e = entryOf(p, row);
    const std::uint32_t from = docOf(p).GetDataPartOffsetFnDW(row), end = e.recordOffset + e.recordSize;
    const std::string& data = docOf(p).data();
    if (from >= end || end > data.size()) return {};
    const std::string_view part(data.data() + from, end - from);
    return cut(std::string(part.substr(0, part.find('\0'))));
}

std::int32_t dataPartI32(Painting& p, std::size_t row)
{
    const FmtObjectEntry& e = entryOf(p, row);
    const std::uint32_t from = docOf(p).GetDataPartOffsetFnDW(row);
    if (from + 4 > e.recordOffset + e.recordSize || from + 4 > docOf(p).data().size()) return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(docOf(p).data()[from + i]);
    return static_cast<std::int32_t>(v);
}

std::string dateSample(Painting& p, std::size_t row, std::size_t length)
{
    // The time format lies in the data part, a period's behind its
    // 31-byte source area; a format that overruns the record is cut.
    const FmtObjectEntry& e = entryOf(p, row);
    const std::uint32_t from = docOf(p).GetDataPartOffsetFnDW(row) + (e.kind() == kKindPeriod ? 31 : 0);
    const std::uint32_t end = e.recordOffset + e.recordSize;
    std::string format;
    if (from + 2 <= end && end <= docOf(p).data().size()) {
        format.assign(docOf(p).data(), from, end - from);
        const std::size_t stated = u16(format, 0);
        if (stated < format.size()) format.resize(std::max<std::size_t>(stated, 2));
        setI16(format, 0, static_cast<std::int16_t>(format.size()));
    } else {
        format.assign(2, '\0');
    }
    const auto* f = reinterpret_cast<const DateFormatText*>(format.data());
    std::string out(std::size_t(GetTimeStrLenFnUW(f) & 0x7FFF) + 1, '\0');
    const std::uint16_t n = GetTimeStringFnUW(out.data(), p.sampleTime, f, docOf(p).record(row).u8(kCharSetAt));
    out.resize(std::min<std::size_t>(n, out.size()));
    out.resize(length, ' ');
    return cut(out);
}

void PaintTextObjectFnV(Painting& p, std::size_t row)
{
    if (docOf(p).record(row).size() < kTextRec) return emptyBox(p, row);
    const std::size_t length = docOf(p).record(row).u16(kTextLengthAt);
    if (length == 0) return emptyBox(p, row);
    paintTextLike(p, row, textValue(p, row, length), fixedSource(entryOf(p, row)) ? 1 : 0, kShapeText);
}

void PaintDateObjectFnV(Painting& p, std::size_t row)
{
    if (docOf(p).record(row).size() < kTextRec) return emptyBox(p, row);
    const std::size_t length = docOf(p).record(row).u16(kTextLengthAt);
    if (length == 0) return emptyBox(p, row);
    paintTextLike(p, row, dateSample(p, row, length), 0, kShapeEmpty);
}

void PaintBarcodeObjectFnV(Painting& p, std::size_t row)
{
    std::string copy = movedCopy(p, row, kSymbolRec);
    const FmtObjectEntry& e = entryOf(p, row);
    const std::size_t length = e.dataLength;
    std::string text = fixedSource(e) ? dataPartText(p, row).substr(0, length) : digitSample(length);
    const char* control = nullptr;
    if (static_cast<std::uint8_t>(copy[kSymbologyAt]) == kCode128) {
        const std::size_t at = u16(copy, kControlAt);
        control = at < copy.size() ? copy.data() + at : "";
    }
    finishCode(p, row, kKindBarcode, copy, DrawBarcodeFnSW(p.dc, copy.data(), cut(text).c_str(), control));
}

void PaintQrObjectFnV(Painting& p, std::size_t row)
{
    paintSymbol(p, row, kKindQrCode, [&](unsigned char* rec, const char* t) { return DrawQrCodeFnSW(p.dc, rec, t); });
}

void PaintPdfObjectFnV(Painting& p, std::size_t row)
{
    paintSymbol(p, row, kKindPdf417, [&](unsigned char* rec, const char* t) { return DrawPdfCodeFnSW(p.dc, rec, t); });
}

void PaintDataMatrixObjectFnV(Painting& p, std::size_t row)
{
    const std::uint32_t charType = entryOf(p, row).flags & kEntryCharTypeMask;
    paintSymbol(p, row, kKindDataMatrix,
                [&](unsigned char* rec, const char* t) { return DrawDataMatrixFnSW(p.dc, rec, t, charType); });
}

void PaintImageObjectFnV(Painting& p, std::size_t row, int quiet)
{
    const OverlayOrigin origin(p, row);
    std::string copy = movedCopy(p, row, kImageRec);
    ImageObjectRec rec = as<ImageObjectRec>(copy);
    std::string source;
    if (fixedSource(entryOf(p, row))) {
        source = dataPartText(p, row);
        // A leading 0xFF marks a bitmap handle to the library: a stored
        // path never carries one.
        if (!source.empty() && static_cast<unsigned char>(source[0]) == 0xFF) source.clear();
    } else {
        unsigned r = static_cast<unsigned char>(copy[kImageRotationAt]) % 4;
        if ((r % 2 == 1 && (rec.flags & kImageFlipOdd)) || (r % 2 == 0 && (rec.flags & kImageFlipEven)))
            r = (r + 2) % 4;
        gdi::HBITMAP placeholder = placeholderBitmap(kPlaceholderBase + static_cast<int>(r));
        if (placeholder) {
            source.assign(1, '\xFF');
            source.append(reinterpret_cast<const char*>(&placeholder), sizeof placeholder);
        }
    }
    std::int16_t width = 0, height = 0;
    if (source.empty() || DrawImageFnSW(p.dc, &rec, source.c_str(), quiet) == -1) {
        reportFailure(p, row, quiet != 0);
    } else {
        width = rec.drawnWidth;
        height = rec.drawnHeight;
    }
    writeBackSize(p, row, width, height);
    drawnBox(p, row, kShapeImage, rec.x, rec.y, width, height);
}

void PaintShapeObjectFnV(Painting& p, std::size_t row, int fill, int nonPrinting)
{
    const OverlayOrigin origin(p, row);
    std::string whole = recordBytes(p, row, kShapeRec + kCaptionRec);
    std::string copy = movedCopy(p, row, kShapeRec);
    ShapeObjectRec rec = as<ShapeObjectRec>(copy);
    LineCaptionRec caption{};
    std::string text;
    if ((rec.flags & kCaptionFlag) && docOf(p).record(row).size() >= kShapeRec + kCaptionRec) {
        caption = as<LineCaptionRec>(whole.substr(kShapeRec, kCaptionRec));
        if (!nonPrinting) text = captionText(p, row, whole);
    }
    const int printed = printedBit(p, row) ? 1 : 0;
    const auto draw = (rec.flags & kCircleStyles) ? &DrawCircleFnSW : &DrawLineBoxFnSW;
    draw(p.dc, &rec, &caption, text.c_str(), fill, nonPrinting, printed);
    // A circle's arc ends are what the library worked out; they are kept.
    if (entryOf(p, row).kind() == kKindCircle) {
        Record r = docOf(p).record(row);
        if (r.size() >= kArcEndsAt + kArcEndsBytes)
            std::memcpy(r.data() + kArcEndsAt, reinterpret_cast<const char*>(&rec) + kArcEndsAt, kArcEndsBytes);
    }
    SetShapeRecFnV(p.w, row, entryOf(p, row).kind(), rec.x, rec.y, rec.x + rec.dx, rec.y + rec.dy,
                   i16(copy, kLineWidthAt), 0);
}

void PaintPolygonObjectFnV(Painting& p, std::size_t row, int fill, int nonPrinting)
{
    const OverlayOrigin origin(p, row);
    std::string copy = movedCopy(p, row, kShapeRec);
    const RecordView r = docOf(p).record(row);
    const FmtHeader& h = docOf(p).header();
    const std::size_t room = r.size() > kShapeRec ? (r.size() - kShapeRec) / 4 : 0;
    const std::size_t count = std::min<std::size_t>(r.u16(kVertexCountAt), room);
    std::vector<YvPoint16> points(count);
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    for (std::size_t i = 0; i < count; ++i) {
        points[i] = {static_cast<std::int16_t>(r.i16(kShapeRec + 4 * i) + h.leftMargin),
                     static_cast<std::int16_t>(r.i16(kShapeRec + 4 * i + 2) + h.topMargin)};
        left = i ? std::min(left, points[i].x) : points[i].x;
        right = i ? std::max(right, points[i].x) : points[i].x;
        top = i ? std::min(top, points[i].y) : points[i].y;
        bottom = i ? std::max(bottom, points[i].y) : points[i].y;
    }
    ShapeObjectRec rec = as<ShapeObjectRec>(copy);
    if (count > 0) DrawPolygonFnSW(p.dc, &rec, points.data(), fill, nonPrinting, printedBit(p, row) ? 1 : 0);
    Record w = docOf(p).record(row);
    w.setI16(kRecX, left);
    w.setI16(kRecY, top);
    w.setI16(kRecWidth, static_cast<std::int16_t>(right - left));
    w.setI16(kRecHeight, static_cast<std::int16_t>(bottom - top));
    const std::uint16_t density = p.w.density;
    SetShapeRecFnV(p.w, row, kKindPolygon, MmToDotFnSW(left, density), MmToDotFnSW(top, density),
                   MmToDotFnSW(right, density), MmToDotFnSW(bottom, density), i16(copy, kLineWidthAt),
                   static_cast<std::uint16_t>(count));
}

}  // namespace designer
