// The label view around the canvas: zoom steps and fit, the two 1-bit
// ruler images with their ticks and digits, the five status-bar panes,
// the canvas's scroll ranges and scrolling, the conversions between canvas
// pixels and label dots, and the automatic scrolling of a drag past the
// canvas edge. Widgets only paint what these give.
#pragma once

#include "designer/workspace.h"
#include "platform/gdi/types.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <string>

namespace designer {

inline constexpr std::array<int, 7> kZoomSteps{200, 150, 100, 75, 50, 25, 10};
// Menu commands of the zoom steps (200 % first) and of the fit entry.
inline constexpr int kZoomFirstCommand = 2170, kZoomFitCommand = 2105;

int largestZoomPercent(const Workspace& w);

std::int16_t CanvasToLabelXFnSW(const Workspace& w, int pixel);
std::int16_t CanvasToLabelYFnSW(const Workspace& w, int pixel);
std::int16_t LabelToCanvasXFnSW(const Workspace& w, int dot);
std::int16_t LabelToCanvasYFnSW(const Workspace& w, int dot);

// The canvas window's client size in pixels.
using ClientSize = platform::gdi::Size;

double GetFitZoomFnDB(const Workspace& w, ClientSize client);

// What the menus and tool buttons show after a zoom change.
struct ZoomMarks {
    int checkedCommand = 0;  // one of 2170-2176, or 2105 in fit mode
    bool zoomInEnabled = false;
    bool zoomOutEnabled = false;
    int fitListEntry = -1;  // the tool bar's fit entry in fit mode
};

// step > 0 in, < 0 out, 0 set value (or fit when the header's zoom is 0).
// True when the zoom changed; the caller rebuilds the rulers and redraws.
bool SetZoomFnV(Workspace& w, int step, double value, ClientSize client);
// Choices 0-6 are the steps, 7 is fit.
bool SetZoomByIndexFnV(Workspace& w, int choice, ClientSize client);
ZoomMarks zoomMarks(const Workspace& w);

// The two ruler images: 16000 x 12 across, 12 x 16000 down, bit 1 black.
class Rulers {
public:
    static constexpr int kLength = 16000, kBreadth = 12;
    Rulers();
    void BuildHorzRulerFnV(double zoom, std::uint16_t density);
    void BuildVertRulerFnV(double zoom, std::uint16_t density);
    void build(const Workspace& w)
    {
        BuildHorzRulerFnV(w.zoom, w.density);
        BuildVertRulerFnV(w.zoom, w.density);
    }
    const QImage& horizontal() const { return horz_; }
    const QImage& vertical() const { return vert_; }
    bool valid() const { return !horz_.isNull() && !vert_.isNull(); }

private:
    QImage horz_, vert_;
};

// The width of the ruler band: the canvas starts this far in.
inline constexpr int GetRulerWidthFnSW()
{
    return 19;
}

// The status bar's five panes.
struct StatusPane {
    int x = 0, width = 0;
    std::string caption;
    std::string text;
};
class StatusBar {
public:
    // captions: texts 3521-3524; metrics of the interface font.
    void InitStatusBarFnV(int textHeight, int averageChar, int border, const std::array<std::string, 4>& captions);
    void LayoutStatusBarFnV(int windowWidth);
    // The texts of the panes from the document (texts 3517-3520 given).
    void update(const Workspace& w, bool displaySwitch, const std::array<std::string, 4>& texts);
    void ShowStatusMessageFnV(std::string text) { message_ = std::move(text); }
    void ClearStatusMessageFnV() { message_.clear(); }
    bool showsMessage() const { return !message_.empty(); }
    const std::string& message() const { return message_; }
    const std::array<StatusPane, 5>& panes() const { return panes_; }
    int height() const { return height_; }
    int border() const { return border_; }

private:
    std::array<StatusPane, 5> panes_;
    std::string message_;
    int height_ = 0, border_ = 1, averageChar_ = 6;
};

// Scroll requests as the scroll bars send them.
enum ScrollRequest : int {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,
    kThumbTrack = 5,
    kScrollBy = 255,
};
// The canvas window as the scrolling sees it: its whole size (scroll bars
// included) and their thickness.
struct CanvasFrame {
    int width = 0, height = 0;
    int barWidth = 16, barHeight = 16;
};
// Sets both ranges; the bars shown follow them.
void SetCanvasScrollRangeFnV(Workspace& w, const CanvasFrame& frame);
// amount: the thumb position or the signed distance of kScrollBy. True
// when the position changed.
bool ScrollCanvasFnBL(Workspace& w, bool horizontal, int request, int amount, ClientSize client);
// During a drag: scrolls past an edge and gives where the pointer must go
// to stay on the same label point (unchanged when nothing scrolled).
using Pixel = platform::gdi::Point;
Pixel AutoScrollCanvasFnV(Workspace& w, Pixel mouse, ClientSize client);

}  // namespace designer
