// The label sheet drawn for a printer: each printed object of the shown
// range once per label cell, with the cell's origin put into the header's
// margins while the painters run, and the margins always given back.
#include "designer/arrange.h"
#include "draw/yvdrw.h"
#include "labelformat/format_document.h"
#include "print.h"

namespace designer::print {
namespace gdi = platform::gdi;
using namespace labelformat;

namespace {

constexpr std::uint32_t kRecFillMark = 0x2, kRecCaptionMark = 0x10;
constexpr std::size_t kCaptionEntryFlags = 68, kCaptionLength = 118;

// A line or circle prints its caption alone when the caption's own entry
// is marked printed and it holds text.
bool captionPrints(const RecordView& r)
{
    // The size test comes before the reads at 68 and 118: a record of 120 bytes just holds the
    // two-byte length at 118. The first word is read untested, since printsOnSheet has already
    // turned away records under 4 bytes.
    return (r.u32(0) & kRecCaptionMark) && r.size() >= kCaptionLength + 2 &&
           (r.u16(kCaptionEntryFlags) & kEntryDrawn) && r.u16(kCaptionLength) != 0;
}

// Margins are put back however the drawing ends.
class MarginsKept {
public:
    explicit MarginsKept(FmtHeader& h)
        : h_(h), left_(h.leftMargin), top_(h.topMargin), right_(h.rightMargin), bottom_(h.bottomMargin)
    {
    }
    ~MarginsKept()
    {
        h_.leftMargin = left_;
        h_.topMargin = top_;
        h_.rightMargin = right_;
        h_.bottomMargin = bottom_;
    }
    MarginsKept(const MarginsKept&) = delete;
    MarginsKept& operator=(const MarginsKept&) = delete;

private:
    FmtHeader& h_;
    std::int16_t left_, top_, right_, bottom_;
};

class WaitCursor {
public:
    explicit WaitCursor(const std::function<void(bool)>& show) : show_(show)
    {
        if (show_) show_(true);
    }
    ~WaitCursor()
    {
        if (show_) show_(false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    // Held by reference, so the function must outlive the guard; a lambda passed straight in would
    // become a temporary that is gone before the destructor calls it.
    const std::function<void(bool)>& show_;
};

}  // namespace

SheetCell sheetCell(const FmtHeader& h)
{
    // A count of 0 is taken as 1, which keeps the divisions below defined. Width 1000, side
    // margins 20 and 20, three columns and a gap of 30 give (1000 - 40 - 60) / 3 = 300. The
    // difference is cut to 16 bits before dividing, so a negative one wraps to a large width.
    const std::uint16_t rows = std::max<std::uint16_t>(h.rows, 1), columns = std::max<std::uint16_t>(h.columns, 1);
    const auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    return SheetCell{
        .width = u16(u16(h.sheetWidth - h.leftMargin - h.rightMargin - (columns - 1) * h.columnGap) / columns),
        .length = u16(u16(h.sheetHeight - h.topMargin - h.bottomMargin - (rows - 1) * h.rowGap) / rows)};
}

bool negatesOrigins(std::uint16_t type)
{
    return type >= 130 && type <= 169 && !(type >= 160 && type <= 162);
}

CellOrigin cellOrigin(const FmtHeader& h, const SheetCell& cell, std::uint16_t i, std::uint16_t j, std::uint16_t type)
{
    // With left margin 20, cell width 300 and gap 30, column 2 starts at 20 + 2 * 330 = 680, or
    // -680 for a type that negates origins.
    const int left = h.leftMargin + j * (cell.width + h.columnGap);
    const int top = h.topMargin + i * (cell.length + h.rowGap);
    const int sign = negatesOrigins(type) ? -1 : 1;
    return {static_cast<std::int16_t>(sign * left), static_cast<std::int16_t>(sign * top)};
}

bool printsOnSheet(const FormatDocument& doc, std::size_t row)
{
    const FmtObjectEntry& e = doc.entries()[row];
    if (e.flags & kEntryDrawn) return true;
    const std::uint8_t kind = e.kind();
    const bool lineLike = kind == kKindLine || kind == kKindCircle;
    if (!lineLike && kind != kKindBox && kind != kKindPolygon) return false;
    const RecordView r = doc.record(row);
    if (r.size() < 4) return false;
    // The fill mark is enough for all four shapes; without it a box or polygon stays off the
    // sheet, and a line or circle still prints if its caption does.
    if (r.u32(0) & kRecFillMark) return true;
    return lineLike && captionPrints(r);
}

OutputDrawing::OutputDrawing(Printing& p)
    : p_(p),
      wasDrawing_(p.outputDrawing),
      libDensity_(p.lib.density()),
      density_(p.w.density),
      zoom_(p.w.zoom),
      margins_{p.w.doc.header().leftMargin, p.w.doc.header().topMargin, p.w.doc.header().rightMargin,
               p.w.doc.header().bottomMargin}
{
    // Raising the flag changes no scale yet: that happens in printScale, called directly or by
    // DrawLabelSheetFnV when it finds the flag set.
    p_.outputDrawing = true;
}

OutputDrawing::~OutputDrawing()
{
    FmtHeader& h = p_.w.doc.header();
    h.leftMargin = margins_[0];
    h.topMargin = margins_[1];
    h.rightMargin = margins_[2];
    h.bottomMargin = margins_[3];
    p_.lib.setDensity(libDensity_);
    p_.w.density = density_;
    p_.w.zoom = zoom_;
    SetHeadDpmFnV(density_);
    SetDispRateFnV(zoom_);
    // The earlier value goes back rather than false, so an inner scope that ends leaves the flag
    // set for the one around it.
    p_.outputDrawing = wasDrawing_;
}

Painting printPainting(Printing& p, gdi::HDC dc)
{
    return Painting{.w = p.w,
                    .dc = dc,
                    .messages = p.messages,
                    .sampleTime = p.sampleTime,
                    .printing = true,
                    .renderPreview = p.renderPreview,
                    .previewFolder = p.previewFolder};
}

void printScale(Printing& p, std::uint16_t density)
{
    // The painters that read the workspace's scale (the sub-label's
    // preview among them) draw at the printer's too; the output-drawing
    // scope gives the canvas its own back.
    p.w.density = density;
    p.w.zoom = 1.0;
    SetHeadDpmFnV(density);
    SetDispRateFnV(1.0);
}

void DrawLabelSheetFnV(Printing& p, gdi::HDC dc, std::uint16_t density, int shapeMode)
{
    const WaitCursor cursor(p.waitCursor);
    // The scale changes only under the flag, because it is the OutputDrawing scope that puts it
    // back; MarginsKept below restores margins alone.
    if (p.outputDrawing) printScale(p, density);
    FormatDocument& doc = p.w.doc;
    FmtHeader& h = doc.header();
    const MarginsKept kept(h);
    const SheetCell cell = sheetCell(h);
    // Origins must come from this copy, as the loop overwrites the header's margins. Computed from
    // the live header, column 2 in a layout with margin 20 and step 330 would start at 350 + 660 =
    // 1010 instead of 680.
    const FmtHeader sheet = h;
    const std::uint16_t type = h.condition.printerType;
    Painting painting = printPainting(p, dc);
    const ShownRange range = shownRange(doc);
    const std::uint16_t rows = std::max<std::uint16_t>(sheet.rows, 1),
                        columns = std::max<std::uint16_t>(sheet.columns, 1);
    for (std::uint16_t i = 0; i < rows; ++i)
        for (std::uint16_t j = 0; j < columns; ++j) {
            const CellOrigin at = cellOrigin(sheet, cell, i, j, type);
            h.leftMargin = at.left;
            h.topMargin = at.top;
            for (std::size_t row = range.first; row < range.end; ++row)
                if (printsOnSheet(doc, row)) paintObject(painting, row, shapeMode);
        }
}

std::int16_t DrawLabelPageCB(Printing& p, gdi::HDC dc, std::uint16_t, void* extra)
{
    FmtHeader& h = p.w.doc.header();
    const MarginsKept kept(h);
    // The page's own resolution: a queue's may differ from the printer
    // data's density.
    const double perMm = gdi::dotsPerMm(dc);
    // Dots per 10 mm, rounded to the nearest: 11.81 dots per mm gives 118. A context that reports
    // no resolution falls back to the printer data's density.
    const std::uint16_t density = perMm > 0 ? static_cast<std::uint16_t>(perMm * 10 + 0.5) : p.lib.density();
    const auto tenths = [&](int index) {
        return DotToMmFnSW(static_cast<std::int16_t>(gdi::getDeviceCaps(dc, index)), density);
    };
    const std::int16_t x = tenths(gdi::PHYSICALOFFSETX), y = tenths(gdi::PHYSICALOFFSETY);
    // What leaves the left and top margins is added to the right and bottom ones, so sheetCell
    // still finds the same cell size: margins 20 and 20 with an offset of 50 become -30 and 70,
    // again 40 together.
    h.leftMargin = static_cast<std::int16_t>(h.leftMargin - x);
    h.topMargin = static_cast<std::int16_t>(h.topMargin - y);
    h.rightMargin = static_cast<std::int16_t>(h.rightMargin + x);
    h.bottomMargin = static_cast<std::int16_t>(h.bottomMargin + y);
    // The pointer is never followed; its value is the shape mode itself, so the null passed by the
    // Windows-driver road means mode 0.
    DrawLabelSheetFnV(p, dc, density, static_cast<int>(reinterpret_cast<std::intptr_t>(extra)));
    return 0;
}

}  // namespace designer::print
