// The toolbar's control table and its arithmetic, apart from any widget:
// the 24 controls in their order with their widths and gaps, then the
// three arrow-key mode buttons, where each
// lies for a toolbar width (controls that would reach the cursor-position
// field are hidden, the right-most first), the cursor-position text and
// the zoom box's entries and typed values.
#pragma once

#include "designer/workspace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace designer {

// A mode button stays pressed while its arrow-key mode holds; the
// toolbar handles it itself instead of passing it to the dispatcher.
enum class ToolbarControl : std::uint8_t { FaceBox, SizeBox, ColourButton, CommandButton, ZoomBox, ModeButton };

struct ToolbarEntry {
    int id;
    ToolbarControl control;
    int width;
    int gapBefore;      // pixels left free before the control; the help line is text id
    const char* glyph;  // a command button's face (UTF-8); its tooltip is its ui text
};
inline constexpr std::size_t kToolbarControls = 27;
extern const std::array<ToolbarEntry, kToolbarControls> kToolbarEntries;
inline constexpr int kFaceBoxId = 3054, kSizeBoxId = 3055, kColourButtonId = 3056, kZoomBoxId = 3057;
inline constexpr int kToolbarButton = 24, kComboTop = 5, kFieldMargin = 4, kLeastToolbarHeight = 32;
inline constexpr int kZoomBoxLength = 7;
// The arrow keys scroll, move or resize (commands 3050-3052).
inline constexpr int kArrowModeFirstId = 3050, kArrowModeLastId = 3052;

const ToolbarEntry* findToolbarEntry(int id);

struct ToolbarSlot {
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = true;
};
struct ToolbarGeometry {
    int height = 0;
    ToolbarSlot field;
    std::array<ToolbarSlot, kToolbarControls> places{};
};
// The text "000.0 : 000.0" measures fieldText wide and high; the combo
// boxes are comboHeight high.
ToolbarGeometry layoutToolbar(int width, int fieldTextWidth, int fieldTextHeight, int comboHeight);

// "%5.1f : %-5.1f" of a dot position in millimetres.
std::string cursorPosText(int xDots, int yDots, std::uint16_t density);

// The zoom box's entries: with colour output the six from 100 % on, then
// the fit to the window.
inline constexpr const char* kZoomFitText = "全体表示";
std::vector<std::string> zoomEntries(bool colourOutput);
// The zoom choice (0-6 the steps from 200 %, 7 fit) of a box entry.
int zoomChoiceOf(int entry, bool colourOutput);
// A typed zoom in percent, when it lies in what the zoom commands allow
// (kLeastZoomPercent up to the largest step the printer's output can show).
inline constexpr int kLeastZoomPercent = 10;
std::optional<int> typedZoomPercent(std::string_view text, const Workspace& w);
// The box's text when it loses the focus: "%d%" of the zoom, or none in
// fit mode (the fit entry is chosen instead).
std::optional<std::string> zoomBoxText(const Workspace& w);

}  // namespace designer
