// The label view: the two ruler bands, the canvas window with its scroll
// bars and the status bar. It paints what the view part computes; the
// objects themselves are painted by the canvas's painters.
#pragma once

#include "designer/canvas.h"
#include "designer/frame.h"

#include <QWidget>

#include <memory>

class QScrollBar;

namespace designer {
class CanvasWidget;
class CanvasFeed;
}  // namespace designer

namespace designer::app {

class StatusArea;

class LabelView : public QWidget {
    Q_OBJECT
public:
    explicit LabelView(Frame& frame, labelformat::FormatMessages* messages = nullptr, QWidget* parent = nullptr);
    ~LabelView() override;
    ClientSize canvasClient() const;
    // After any change: scroll ranges, rulers, status texts.
    void refresh();
    // The label image drawn again, then shown.
    void redrawLabel();
    // The canvas painted again from the image as it is.
    void repaintCanvas();
    Canvas& canvas() { return canvas_; }
    CanvasWidget& canvasWidget() { return *canvasWidget_; }
    // The mouse and keys on the canvas, carried to the gestures.
    CanvasFeed& feed() { return *feed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    void paintRulers(QPainter& p);

    Frame& frame_;
    Canvas canvas_;
    CanvasWidget* canvasWidget_;
    std::unique_ptr<CanvasFeed> feed_;
    StatusArea* status_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
};

}  // namespace designer::app
