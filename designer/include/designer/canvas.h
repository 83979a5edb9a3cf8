// The canvas apart from its window: the label image kept in step with the
// workspace and redrawn after every change, the steps of painting the
// window that do not need a widget (the cyan around the sheet, its frame
// and shadow, the non-printing objects, the inverted margin and gap
// bands) on a device context of the window's size, and the outlines,
// handles and crosshair as a list of primitives drawn from the state.
#pragma once

#include "designer/label_image.h"
#include "designer/paint.h"
#include "designer/view.h"

#include <cstdint>
#include <vector>

namespace designer {

class Canvas {
public:
    Canvas(Workspace& w, labelformat::FormatMessages* messages) : w_(w), messages_(messages) {}

    // The image made anew when the sheet, density or output changed, then
    // cleared and every printed object painted; false when there is no
    // image (a failed creation is not retried until the sheet changes).
    bool redraw();
    LabelImage& image() { return image_; }
    const LabelImage& image() const { return image_; }
    Workspace& workspace() { return w_; }
    // Redraws so far: painting the window never adds one.
    int redraws() const { return redraws_; }
    // The zoom the image is drawn at: 1 in stretch display.
    double imageZoom() const { return stretch ? 1.0 : w_.zoom; }
    // A painting on dc with the canvas's settings.
    Painting painting(platform::gdi::HDC dc);

    bool stretch = false;
    bool showNonPrinting = true;
    DateTimeRec sampleTime{1, 1, 2000, 6, 0, 0, 0};
    // Where the image file and the sub-label previews go (the common
    // library's temporary folder when empty).
    std::filesystem::path folder;
    PreviewRender renderPreview = enginePreview;

private:
    Workspace& w_;
    labelformat::FormatMessages* messages_;
    LabelImage image_;
    LabelImageShape refused_;
    int redraws_ = 0;
};

// The sheet's window rectangle: image dot 0 and the sheet's far corner.
platform::gdi::Rect sheetWindowRect(const Workspace& w);

// Steps 3 and 4 of painting: cyan outside the sheet, the one-pixel frame
// just outside it and the 4-pixel shadow right of and below it.
void paintSheetSurround(platform::gdi::HDC dc, const Workspace& w, ClientSize client);
// Steps 6-8: the non-printing objects, then the margin and gap bands
// inverted with the grey brush.
void paintOverImage(platform::gdi::HDC dc, Canvas& canvas);
// The bands alone (window rectangles), for the painting and its tests.
std::vector<platform::gdi::Rect> marginBands(const Workspace& w);
std::vector<platform::gdi::Rect> gapBands(const Workspace& w);

// What the outlines show, drawn from the state rather than by
// exclusive-or on the window.
struct CanvasOverlay {
    bool moved = false;  // a drag: red outlines that follow the mouse
    int hitPart = 0;
    bool crosshair = false;
    Pixel crosshairAt{};      // window pixels
    bool rubberBand = false;  // shape row 999 of a shape being drawn
    // A polygon being made or its vertex dragged: the open line through
    // these image dots.
    std::vector<platform::gdi::Point> polygonPoints;
    Pixel polygonOffset{};  // added while the whole polygon moves
    bool areaMode = false;  // an area selection: no crosshair changes
};

// Shows or hides the crosshair at the window point the cursor-position
// field last showed; nothing during an area selection or when it is
// already so. True when the overlay changed (the window repaints it).
bool ToggleCrosshairFnV(CanvasOverlay& state, bool show, Pixel at);

// An object colour (0x00BBGGRR) chosen on a monochrome printer: any
// colour becomes black, black becomes white.
std::uint32_t toggledMonochromeColour(std::uint32_t colour);

// One primitive of the overlay, in window pixels.
struct OverlayItem {
    enum Kind : std::uint8_t { Line, Rectangle, Ellipse, Handle, Polyline, CrossLine } kind;
    platform::gdi::COLORREF colour;
    std::vector<platform::gdi::Point> points;  // two corners, or the path
};
std::vector<OverlayItem> overlayItems(const Workspace& w, const CanvasOverlay& state, ClientSize client);

}  // namespace designer
