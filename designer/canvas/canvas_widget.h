// The canvas window: the label image shown at the zoom with what the
// painting adds around and over it, and the outlines, handles, rubber
// band and crosshair drawn from the overlay state on top. The image is
// shown through a QImage over its own bits; a drag repaints the overlay
// alone, never the image. Mouse and keys go to the gestures through a
// narrow seam of window pixels and virtual keys.
#pragma once

#include "designer/canvas.h"
#include "designer/canvas_input.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace designer {

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(Canvas& canvas, QWidget* parent = nullptr);
    ~CanvasWidget() override;

    void setInput(CanvasInput* input) { input_ = input; }
    CanvasOverlay& overlay() { return overlay_; }
    // The image was redrawn, or what the painting shows changed (scroll,
    // zoom, show non-printing): the window is painted again at once.
    void RepaintCanvasFnV();
    // The selection or a drag changed: only the overlay is painted again.
    void overlayChanged() { update(); }
    // The label image's bits as a picture, without a copy; null without
    // an image.
    QImage labelImage() const;
    // The window as last painted, below the overlay.
    const QImage& surface() const { return surface_; }
    int surfaceBuilds() const { return builds_; }
    // Wheel turns, for the scrolling around the canvas.
    std::function<void(int delta)> onWheel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void compose();
    void makeSurface();
    void freeSurface();

    Canvas& canvas_;
    CanvasInput* input_ = nullptr;
    CanvasOverlay overlay_;
    platform::gdi::HDC surfaceDC_ = nullptr;
    platform::gdi::HBITMAP surfaceBitmap_ = nullptr, previous_ = nullptr;
    QImage surface_;
    bool dirty_ = true;
    int builds_ = 0;
};

// The object colour choice of the font and shape dialogs: for colour
// output the colour dialog, preset to the colour, with one table of 16
// custom colours kept as long as the designer runs (white at first); OK
// stores the choice. For monochrome output the colour toggles between
// black and white and no dialog opens. The picker is the dialog unless a
// test gives its own (an empty answer is Cancel).
using ColourPicker = std::function<std::optional<std::uint32_t>(QWidget* owner, std::uint32_t preset)>;
void ChooseObjectColorFnV(QWidget* owner, std::uint32_t& colour, bool colourOutput, const ColourPicker& picker = {});

// A Qt key as the virtual-key code the gestures know, 0 for others.
int virtualKeyOf(int qtKey);

}  // namespace designer
