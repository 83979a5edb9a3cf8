/*
 * Holds the toolbar's table of controls and computes, without touching a widget, where they lie
 * and what the cursor field and zoom box say. The table's order drives the layout: layoutToolbar
 * walks it from left to right and fills the slot with the same index. The zoom functions belong
 * together, since zoomChoiceOf must undo the shift that zoomEntries causes by leaving out steps.
 */
#include "toolbar_layout.h"

#include "designer/view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace designer {

namespace {

using C = ToolbarControl;
constexpr int kGap = 4;

}  // namespace

// Rows stand in their order on screen, not by id (3049 and 3046 follow 3032), so an id has to be
// searched for and must not be used as an index.
const std::array<ToolbarEntry, kToolbarControls> kToolbarEntries{{
    {kFaceBoxId, C::FaceBox, 128, kGap, ""},
    {kSizeBoxId, C::SizeBox, 56, kGap, ""},
    {kColourButtonId, C::ColourButton, kToolbarButton, kGap, ""},
    {3030, C::CommandButton, kToolbarButton, kGap, "新規"},
    {3031, C::CommandButton, kToolbarButton, 0, "開く"},
    {3032, C::CommandButton, kToolbarButton, 0, "保存"},
    {3049, C::CommandButton, kToolbarButton, 0, "送り"},
    {3046, C::CommandButton, kToolbarButton, 0, "印刷"},
    {3048, C::CommandButton, kToolbarButton, kGap, "[ ]"},
    {3033, C::CommandButton, kToolbarButton, 0, "<-"},
    {3034, C::CommandButton, kToolbarButton, 0, "->"},
    {3047, C::CommandButton, kToolbarButton, 0, "挿入"},
    {3035, C::CommandButton, kToolbarButton, 0, "切取"},
    {3036, C::CommandButton, kToolbarButton, 0, "複写"},
    {3037, C::CommandButton, kToolbarButton, 0, "貼付"},
    {3040, C::CommandButton, kToolbarButton, kGap, ">|"},
    {3041, C::CommandButton, kToolbarButton, 0, "|<"},
    {3042, C::CommandButton, kToolbarButton, 0, "#"},
    {3043, C::CommandButton, kToolbarButton, 0, "M/I"},
    {3038, C::CommandButton, kToolbarButton, kGap, "-"},
    {3039, C::CommandButton, kToolbarButton, 0, "+"},
    {3044, C::CommandButton, kToolbarButton, kGap, "?"},
    {3045, C::CommandButton, kToolbarButton, kGap, "X"},
    {kZoomBoxId, C::ZoomBox, 100, kGap, ""},
    {kArrowModeFirstId, C::ModeButton, kToolbarButton, kGap, "表示"},
    {kArrowModeFirstId + 1, C::ModeButton, kToolbarButton, 0, "移動"},
    {kArrowModeLastId, C::ModeButton, kToolbarButton, 0, "寸法"},
}};

const ToolbarEntry* findToolbarEntry(int id)
{
    const auto it =
        std::find_if(kToolbarEntries.begin(), kToolbarEntries.end(), [id](const auto& e) { return e.id == id; });
    return it == kToolbarEntries.end() ? nullptr : &*it;
}

ToolbarGeometry layoutToolbar(int width, int fieldTextWidth, int fieldTextHeight, int comboHeight)
{
    ToolbarGeometry g;
    const int fieldW = fieldTextWidth + 4, fieldH = fieldTextHeight + 4;
    g.height = std::max(fieldH, kLeastToolbarHeight);
    // The field is anchored to the right edge and placed first, because its left edge decides
    // which controls fit. For a width of 800 and a text of 80 by 16 it starts at 712, 84 wide, in
    // a bar 32 high.
    g.field = {width - kFieldMargin - fieldW, (g.height - fieldH) / 2, fieldW, fieldH, true};
    int x = 0;
    for (std::size_t i = 0; i < kToolbarEntries.size(); ++i) {
        const ToolbarEntry& e = kToolbarEntries[i];
        x += e.gapBefore;
        const bool combo = e.control == C::FaceBox || e.control == C::SizeBox || e.control == C::ZoomBox;
        ToolbarSlot& s = g.places[i];
        s.x = x;
        s.width = e.width;
        s.height = combo ? comboHeight : kToolbarButton;
        s.y = combo ? kComboTop : (g.height - kToolbarButton) / 2;
        // With the field at 712 a control must end before 708: button 3044 ends at 696 and shows,
        // 3045 ends at 724 and is hidden. Hidden controls still advance x, so whatever follows one
        // is hidden too.
        s.visible = x + e.width < g.field.x - kFieldMargin;
        x += e.width;
    }
    return g;
}

std::string cursorPosText(int xDots, int yDots, std::uint16_t density)
{
    // A density of 0 is replaced by 1 to avoid dividing by zero. The factor 10 fits a density in
    // dots per centimetre: 400 dots at 80 give 50.0 mm.
    const double d = density == 0 ? 1 : density;
    char text[64];
    std::snprintf(text, sizeof text, "%5.1f : %-5.1f", xDots / d * 10, yDots / d * 10);
    return text;
}

std::vector<std::string> zoomEntries(bool colourOutput)
{
    std::vector<std::string> out;
    for (const int step : kZoomSteps)
        if (!colourOutput || step <= 100) out.push_back(std::to_string(step) + "%");
    out.emplace_back(kZoomFitText);
    return out;
}

int zoomChoiceOf(int entry, bool colourOutput)
{
    // The 2 stands for the steps above 100 that zoomEntries drops with colour output, so entry 0
    // becomes choice 2; a change to the steps has to keep both in line.
    return entry + (colourOutput ? 2 : 0);
}

std::optional<int> typedZoomPercent(std::string_view text, const Workspace& w)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '%')) text.remove_suffix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole remaining text must be a number: " 75 % " passes after trimming, "75x" and an
    // empty text do not. from_chars also accepts "inf" and "nan", hence the check for a finite
    // value.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    // The limits apply before rounding, so 9.9 is refused although it would round to 10.
    if (value < kLeastZoomPercent || value > largestZoomPercent(w)) return std::nullopt;
    return static_cast<int>(std::lround(value));
}

std::optional<std::string> zoomBoxText(const Workspace& w)
{
    if (w.doc.header().zoom == 0) return std::nullopt;
    return std::to_string(std::lround(w.zoom * 100)) + "%";
}

}  // namespace designer
