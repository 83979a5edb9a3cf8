#include "designer/arrange.h"
#include "designer/colour.h"

namespace designer {

namespace {

constexpr std::size_t kShapeColourAt = 20, kTextColourAt = 48;
constexpr int kCellOrigin = 5, kCellPitch = 18;

}  // namespace

// clang-format off
const std::array<std::uint32_t, kColourColumns * kColourRows> kColourCells{
    colourValue(255,128,128), colourValue(255,255,128), colourValue(128,255,128), colourValue(0,255,128),
    colourValue(128,255,255), colourValue(0,128,255),   colourValue(255,128,192), colourValue(255,128,255),
    colourValue(255,0,0),     colourValue(255,255,0),   colourValue(128,255,0),   colourValue(0,255,64),
    colourValue(0,255,255),   colourValue(0,128,192),   colourValue(128,128,192), colourValue(255,0,255),
    colourValue(128,64,64),   colourValue(255,128,64),  colourValue(0,255,0),     colourValue(0,128,128),
    colourValue(0,64,128),    colourValue(128,128,255), colourValue(128,0,64),    colourValue(255,0,128),
    colourValue(128,0,0),     colourValue(255,128,0),   colourValue(0,128,0),     colourValue(0,128,64),
    colourValue(0,0,255),     colourValue(0,0,160),     colourValue(128,0,128),   colourValue(128,0,255),
    colourValue(64,0,0),      colourValue(128,64,0),    colourValue(0,64,0),      colourValue(0,64,64),
    colourValue(0,0,128),     colourValue(0,0,64),      colourValue(64,0,64),     colourValue(64,0,128),
    colourValue(0,0,0),       colourValue(128,128,0),   colourValue(128,128,64),  colourValue(128,128,128),
    colourValue(64,128,128),  colourValue(192,192,192), colourValue(64,0,64),     colourValue(255,255,255),
};
// clang-format on

std::optional<std::size_t> colourOffset(std::uint8_t kind)
{
    if (!HasColorFnBL(kind)) return std::nullopt;
    const bool shape = kind == labelformat::kKindBox || kind == labelformat::kKindLine ||
                       kind == labelformat::kKindCircle || kind == labelformat::kKindPolygon;
    return shape ? kShapeColourAt : kTextColourAt;
}

bool ApplyColorToSelectionFnV(Workspace& w, std::uint32_t colour)
{
    bool changed = false;
    for (std::size_t row = w.doc.shownFirst(); row < w.doc.shownEnd() && row < w.doc.count(); ++row) {
        if (!w.selected(row)) continue;
        const auto at = colourOffset(w.doc.entries()[row].kind());
        if (!at) continue;
        labelformat::Record r = w.doc.record(row);
        // A record too short for its colour field has none to change.
        if (r.size() < *at + 4 || r.u32(*at) == colour) continue;
        r.setU32(*at, colour);
        changed = true;
    }
    if (!changed) return false;
    w.doc.SetChangedFnV(true);
    w.finishChange();
    return true;
}

std::optional<int> colourCellAt(int x, int y)
{
    // C++ division truncates toward zero, as the window's own arithmetic
    // did: a point up to 17 pixels left of or above the grid still counts
    // as column or row 0.
    const int c = (x - kCellOrigin) / kCellPitch, r = (y - kCellOrigin) / kCellPitch;
    if (c < 0 || c >= kColourColumns || r < 0 || r >= kColourRows) return std::nullopt;
    return r * kColourColumns + c;
}

}  // namespace designer
