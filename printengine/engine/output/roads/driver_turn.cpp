// The half turn of a label for the driver lines that feed it the other way
// round: every object turned by 180 degrees inside the page, in place, so
// that a second turn gives the format back unchanged.
#include "driver_print.h"

#include "common/yvlib.h"
#include "output_state.h"

#include <algorithm>
#include <iterator>

namespace printengine {
namespace {

using labelformat::Record;

enum class Turn : std::uint8_t { Rotation, Shape, Circle, Polygon };

struct TurnRule {
    std::uint8_t kind;
    Turn how;
    std::uint8_t rotationAt;  // quarter turns, for Rotation
};

// Text-like objects keep their quarter turns at 46, barcodes and 2-D codes
// at 12, images at 20, sub-labels at 16; boxes and lines turn by their
// extent, circles by their arc, polygons point by point. Other kinds stay.
constexpr TurnRule kRules[] = {
    {1, Turn::Rotation, 46},  {4, Turn::Rotation, 46},  {5, Turn::Rotation, 46},  {7, Turn::Rotation, 46},
    {8, Turn::Rotation, 46},  {9, Turn::Rotation, 46},  {10, Turn::Rotation, 46}, {11, Turn::Rotation, 46},
    {12, Turn::Rotation, 46}, {13, Turn::Rotation, 46}, {19, Turn::Rotation, 46}, {2, Turn::Rotation, 12},
    {20, Turn::Rotation, 12}, {21, Turn::Rotation, 12}, {26, Turn::Rotation, 12}, {6, Turn::Rotation, 20},
    {24, Turn::Rotation, 16}, {3, Turn::Shape, 0},      {15, Turn::Shape, 0},     {17, Turn::Circle, 0},
    {18, Turn::Polygon, 0},
};

// The position (x at 4, y at 6 beside it) and the extent.
constexpr std::size_t kX = 4, kWidthAt = 8, kHeightAt = 10;
constexpr std::size_t kArcStart = 16, kArcEnd = 18, kPointCount = 16, kPoints = 64;
constexpr int kFullCircle = 3600, kHalfCircle = 1800;

const TurnRule* ruleOf(std::uint8_t kind)
{
    const auto* rule =
        std::find_if(std::begin(kRules), std::end(kRules), [&](const TurnRule& r) { return r.kind == kind; });
    return rule == std::end(kRules) ? nullptr : rule;
}

struct Page {
    int width, height, mx, my;
    void turn(Record& r, std::size_t at) const
    {
        if (r.size() < at + 4) return;
        r.setI16(at, static_cast<std::int16_t>(width - r.i16(at) - 2 * mx));
        r.setI16(at + 2, static_cast<std::int16_t>(height - r.i16(at + 2) - 2 * my));
    }
};

void negateExtent(Record& r)
{
    if (r.size() < kHeightAt + 2) return;
    r.setI16(kWidthAt, static_cast<std::int16_t>(-r.i16(kWidthAt)));
    r.setI16(kHeightAt, static_cast<std::int16_t>(-r.i16(kHeightAt)));
}

// The arc's start goes half round; its end keeps the span.
void turnArc(Record& r)
{
    if (r.size() < kArcEnd + 2) return;
    const int start = r.u16(kArcStart), span = r.u16(kArcEnd) - start;
    int turned = (start + kHalfCircle) % kFullCircle;
    if (span < 0 && turned + span < 0) turned += kFullCircle;
    r.setU16(kArcStart, static_cast<std::uint16_t>(turned));
    r.setU16(kArcEnd, static_cast<std::uint16_t>(turned + span));
}

void turnObject(Record& r, const TurnRule& rule, const Page& page)
{
    switch (rule.how) {
        case Turn::Rotation:
            if (r.size() >= rule.rotationAt + 2u)
                r.setU16(rule.rotationAt, static_cast<std::uint16_t>((r.u16(rule.rotationAt) + 2) % 4));
            page.turn(r, kX);
            break;
        case Turn::Circle:
            turnArc(r);
            [[fallthrough]];
        case Turn::Shape:
            page.turn(r, kX);
            negateExtent(r);
            break;
        case Turn::Polygon: {
            const std::size_t count = r.size() >= kPointCount + 2 ? r.u16(kPointCount) : 0;
            for (std::size_t i = 0; i < count && kPoints + 4 * i + 4 <= r.size(); ++i) page.turn(r, kPoints + 4 * i);
            break;
        }
    }
}

// The page a turned label lies in: the sheet, or for some lines the
// printer's largest print width.
int pageWidth(std::uint16_t type)
{
    const OutputState& e = outputState();
    const int sheet = e.format.file.header.sheetWidth;
    if (type == 130 || (type >= 140 && type <= 142) || (type >= 150 && type <= 152)) return sheet;
    if (type == 131) {
        const std::uint8_t system = GetSystemTypeFnUB();
        if (system == 3 || system == 4 || system == 6) return sheet;
    }
    return e.printData.largestWidth;
}

}  // namespace

void TurnLabelObjectsFnV(std::uint16_t type)
{
    OutputState& e = outputState();
    labelformat::FormatFile& f = e.format.file;
    const Page page{pageWidth(type), f.header.sheetHeight, f.header.leftMargin, f.header.topMargin};
    for (const labelformat::FmtObjectEntry& entry : f.entries) {
        const TurnRule* rule = ruleOf(entry.kind());
        if (!rule || std::uint64_t{entry.recordOffset} + entry.recordSize > f.data.size()) continue;
        Record r(f.data, entry.recordOffset, entry.recordSize);
        turnObject(r, *rule, page);
    }
}

LabelTurn::LabelTurn(std::uint16_t type, bool active) : type_(type), active_(active)
{
    if (active_) TurnLabelObjectsFnV(type_);
}

LabelTurn::~LabelTurn()
{
    if (active_) TurnLabelObjectsFnV(type_);
}

}  // namespace printengine
