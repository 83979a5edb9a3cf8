// The label view: the two ruler bands, the canvas window with its scroll
// bars and the status bar. It paints what the view part computes; the
// objects themselves are painted by the canvas's painters.
#pragma once

#include "designer/frame.h"

#include <QWidget>

class QScrollBar;

namespace designer::app {

class CanvasArea;
class StatusArea;

class LabelView : public QWidget {
    Q_OBJECT
public:
    explicit LabelView(Frame& frame, QWidget* parent = nullptr);
    ClientSize canvasClient() const;
    // After any change: scroll ranges, rulers, status texts.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChildren();
    void paintRulers(QPainter& p);

    Frame& frame_;
    CanvasArea* canvas_;
    StatusArea* status_;
    QScrollBar* horizontal_;
    QScrollBar* vertical_;
};

}  // namespace designer::app
