// The whole label redrawn: the shown range found, every object painted in
// row order by its kind's painter, the repeat copies, and the objects
// that are never printed painted over the image by the canvas.
#include "designer/arrange.h"
#include "designer/paint.h"
#include "draw/yvdrw.h"
#include "labelformat/format_document.h"

#include <array>

namespace designer {
using namespace labelformat;

namespace {

constexpr std::size_t kRepeatRec = 14;

// The painters as the redraw calls them: the fill of the redraw goes to
// the shapes and polygons, repeats paint shaded copies.
using Painter = void (*)(Painting& p, std::size_t row, int fill);

void text(Painting& p, std::size_t row, int)
{
    PaintTextObjectFnV(p, row);
}
void date(Painting& p, std::size_t row, int)
{
    PaintDateObjectFnV(p, row);
}
void barcode(Painting& p, std::size_t row, int)
{
    PaintBarcodeObjectFnV(p, row);
}
void shape(Painting& p, std::size_t row, int fill)
{
    PaintShapeObjectFnV(p, row, fill, 0);
}
void image(Painting& p, std::size_t row, int)
{
    PaintImageObjectFnV(p, row, 0);
}
void polygon(Painting& p, std::size_t row, int fill)
{
    PaintPolygonObjectFnV(p, row, fill, 0);
}
void qr(Painting& p, std::size_t row, int)
{
    PaintQrObjectFnV(p, row);
}
void pdf(Painting& p, std::size_t row, int)
{
    PaintPdfObjectFnV(p, row);
}
void subLabel(Painting& p, std::size_t row, int)
{
    PaintSubLabelFnV(p, row);
}
void dataMatrix(Painting& p, std::size_t row, int)
{
    PaintDataMatrixObjectFnV(p, row);
}
void repeat(Painting& p, std::size_t row, int)
{
    PaintRepeatObjectFnV(p, row, 0, 1);
}

// By kind code; every kind not named paints its value as text.
constexpr std::array<Painter, 32> kPainters = [] {
    std::array<Painter, 32> t{};
    t.fill(&text);
    t[kKindBarcode] = &barcode;
    t[kKindBox] = t[kKindLine] = t[kKindCircle] = &shape;
    t[kKindDateTime] = t[kKindPeriod] = &date;
    t[kKindImage] = &image;
    t[kKindPolygon] = &polygon;
    t[kKindQrCode] = &qr;
    t[kKindPdf417] = &pdf;
    t[kKindSubLabel] = &subLabel;
    t[kKindDataMatrix] = &dataMatrix;
    t[kKindRepeat] = &repeat;
    return t;
}();

bool isShape(std::uint8_t kind)
{
    return kind == kKindBox || kind == kKindLine || kind == kKindCircle || kind == kKindPolygon;
}

// A shape is drawn with the printed bit, or for its fill (record flag
// 0x2) or its caption (0x10) alone.
bool shapeDrawn(const FormatDocument& doc, std::size_t row)
{
    const FmtObjectEntry& e = doc.entries()[row];
    if (e.flags & kEntryDrawn) return true;
    const RecordView r = doc.record(row);
    return r.size() >= 4 && (r.u32(0) & 0x12);
}

void hide(Workspace& w, std::size_t row)
{
    if (row < w.shapes.size()) w.shapes[row].shape = 0;
}

// The drawing library draws at the image's zoom (1 in stretch display,
// where the canvas stretches the image) and the head density.
void setLibraryScale(const Painting& p)
{
    SetDispRateFnV(p.stretch ? 1.0 : p.w.zoom);
    SetHeadDpmFnV(p.w.density);
}

}  // namespace

void paintObject(Painting& p, std::size_t row, int fill)
{
    kPainters[p.w.doc.entries()[row].kind()](p, row, fill);
}

ShownRange shownRange(const FormatDocument& doc)
{
    ShownRange range{0, doc.count(), -1};
    for (std::size_t k = 0; k < doc.count(); ++k) {
        if (doc.entries()[k].kind() != kKindInsertedLabel) continue;
        range.insertedRow = static_cast<std::int16_t>(k);
        if (doc.currentRow() > k)
            range.first = k + 1;
        else
            range.end = k;
        break;
    }
    return range;
}

ShownRange RedrawLabelFnV(Painting& p, int fill)
{
    FormatDocument& doc = p.w.doc;
    setLibraryScale(p);
    const ShownRange range = shownRange(doc);
    doc.header().insertedLabelRow = range.insertedRow;
    doc.UpdateObjectRangeFnV();
    if (range.insertedRow >= 0) hide(p.w, static_cast<std::size_t>(range.insertedRow));
    for (std::size_t row = range.first; row < range.end; ++row) {
        const FmtObjectEntry& e = doc.entries()[row];
        const std::uint8_t kind = e.kind();
        const bool drawn = isShape(kind) ? shapeDrawn(doc, row) : (e.flags & kEntryDrawn) || kind == kKindRepeat;
        if (!drawn) {
            hide(p.w, row);
            continue;
        }
        kPainters[kind](p, row, fill);
    }
    // The row behind the shown range stands for "no object".
    hide(p.w, range.end);
    return range;
}

void PaintRepeatObjectFnV(Painting& p, std::size_t row, int fill, int shaded)
{
    FormatDocument& doc = p.w.doc;
    const RecordView r = doc.record(row);
    if (r.size() < kRepeatRec) return hide(p.w, row);
    const std::size_t count = doc.count();
    std::size_t first = std::max<std::size_t>(r.u16(2), 1), last = std::max<std::size_t>(r.u16(4), 1);
    last = std::min(last, count);
    RepParaSetFnV(r.u16(8), static_cast<std::int16_t>(r.u16(6)), r.u8(10), static_cast<std::uint32_t>(shaded));
    for (std::size_t n = first; n <= last; ++n) {
        const std::size_t member = n - 1;
        const FmtObjectEntry& e = doc.entries()[member];
        const std::uint8_t kind = e.kind();
        if (kind == kKindRepeat || kind == kKindSubLabel) continue;
        bool drawn = (e.flags & kEntryDrawn) != 0;
        if (!drawn && kind == kKindLine) {
            // A line whose caption alone is printed.
            const RecordView m = doc.record(member);
            drawn = m.size() >= 120 && (m.u32(0) & 0x10) && (m.u16(64 + 4) & kEntryDrawn) && m.u16(118) != 0;
        }
        if (!drawn) {
            hide(p.w, member);
            continue;
        }
        kPainters[kind](p, member, fill);
    }
    RepParaSetFnV(0, 0, 0, 0);
    SetShapeRecFnV(p.w, row, 1, -1, -1, -1, -1, 0, 0);
}

void paintNonPrinting(Painting& p, bool showNonPrinting)
{
    FormatDocument& doc = p.w.doc;
    const ShownRange range = shownRange(doc);
    const bool overlay = p.overlay;
    p.overlay = true;
    SetDispRateFnV(p.w.zoom);
    SetHeadDpmFnV(p.w.density);
    for (std::size_t row = range.first; row < range.end; ++row) {
        const FmtObjectEntry& e = doc.entries()[row];
        if (e.flags & kEntryDrawn) continue;
        const std::uint8_t kind = e.kind();
        if (kind == kKindImage)
            PaintImageObjectFnV(p, row, showNonPrinting ? 1 : 0);
        else if (showNonPrinting && kind == kKindPolygon)
            PaintPolygonObjectFnV(p, row, 0, 1);
        else if (showNonPrinting && isShape(kind))
            PaintShapeObjectFnV(p, row, 0, 1);
    }
    p.overlay = overlay;
}

}  // namespace designer
