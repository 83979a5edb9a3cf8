// How the main window divides its client area among the tool palette, the
// canvas frame (rulers and canvas) and the object list, apart from any
// widget: the palette takes whole 32-pixel button columns, the canvas frame
// its share of what is left, the list the rest behind a 2-pixel gap.
#pragma once

namespace designer {

inline constexpr int kPaletteColumnWidth = 32;
// The gap between canvas frame and object list, where the splitter lies.
inline constexpr int kListGap = 2;

struct LayoutRect {
    int x = 0, y = 0, width = 0, height = 0;
    int right() const { return x + width; }
    bool operator==(const LayoutRect&) const = default;
};

// The client area: its size and the bars above and below.
struct ClientArea {
    int width = 0, height = 0;
    int toolbarHeight = 0, statusHeight = 0;
};

struct MainRects {
    LayoutRect palette, frame, list;
};

// Columns that fit left of a palette edge at client x (at least one).
int paletteColumnsFor(int clientX);

class MainLayout {
public:
    // Columns as the settings give them (2 when 0 or above 10), the share
    // the canvas frame takes of the width without the palette.
    MainLayout(int columns, double canvasShare);

    int columns() const { return columns_; }
    int paletteWidth() const { return columns_ * kPaletteColumnWidth; }
    double canvasShare() const { return share_; }

    MainRects LayoutChildWindowsFnV(const ClientArea& c) const;
    // The palette edge dragged to client x: whole columns, share kept.
    MainRects LayoutMainWindowFnV(int clientX, const ClientArea& c);
    // The canvas-list splitter dropped at client x: x kept between P + 4
    // and W - 4, the share becomes (x - P) / (W - P).
    MainRects MoveSplitterFnV(int clientX, const ClientArea& c);

private:
    int columns_;
    double share_;
};

}  // namespace designer
