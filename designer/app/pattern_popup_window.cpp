/*
 * Shows the pattern cells in a popup window and reports the one the mouse is released on.
 * openPatternPopup creates and places the window; mouse moves then shift the marked cell, and a
 * release ends it through finish(). The window deletes itself on closing, so the returned pointer
 * is good only until then.
 */
#include "pattern_popup_window.h"

#include "designer/pattern_popup.h"
#include "platform/ui/dialog_items.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace designer::app {

namespace {

class PatternPopup : public QWidget {
public:
    PatternPopup(QWidget* dialog, std::uint32_t colour, bool colourOutput, std::function<void(int)> chosen)
        : QWidget(dialog, Qt::Popup),
          dialog_(dialog),
          colour_(colour),
          colourOutput_(colourOutput),
          chosen_(std::move(chosen))
    {
        setObjectName(kPatternPopupClass);
        setAttribute(Qt::WA_DeleteOnClose);
        setCursor(Qt::ArrowCursor);
        setMouseTracking(true);
        // Painted once without a marked cell and reused; paintEvent lays the marked cell over it.
        picture_ = PaintClrPtnFnV(colour_, colourOutput_, -1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, picture_);
        QImage hover = PaintClrPtnFnV(colour_, colourOutput_, hover_);
        const QRect r = patternHoverRect(hover_);
        p.drawImage(r.adjusted(-1, -1, 1, 1), hover, r.adjusted(-1, -1, 1, 1));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const std::optional<int> cell = patternCellAt(e->position().toPoint(), colourOutput_);
        if (!cell || *cell == hover_) return;
        // Both the old and the new cell need repainting, so this runs before hover_ changes. The
        // extra pixel matches the margin paintEvent copies.
        update(patternHoverRect(hover_).adjusted(-1, -1, 1, 1));
        hover_ = *cell;
        update(patternHoverRect(hover_).adjusted(-1, -1, 1, 1));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        if (!rect().contains(at)) return finish();
        // A release inside the window but on no cell leaves the popup open.
        if (const std::optional<int> cell = patternCellAt(at, colourOutput_)) {
            // Called before finish(), so the dialog's repaint comes after the choice.
            if (chosen_) chosen_(*cell);
            finish();
        }
    }

private:
    void finish()
    {
        close();
        if (dialog_) dialog_->update();
    }

    QWidget* dialog_;
    std::uint32_t colour_;
    bool colourOutput_;
    std::function<void(int)> chosen_;
    QImage picture_;
    int hover_ = 0;
};

}  // namespace

QWidget* openPatternPopup(QWidget* dialog, int buttonId, std::uint32_t colour, bool colourOutput,
                          std::function<void(int index)> chosen)
{
    auto* popup = new PatternPopup(dialog, colour, colourOutput, std::move(chosen));
    // Stays an empty rectangle at the origin when the dialog has no such control.
    QRect button(0, 0, 0, 0);
    if (QWidget* b = platform::ui::dialogItem(dialog, buttonId))
        button = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    popup->setGeometry(OpenClrPtnPopupFnV(button, desktop, colourOutput));
    popup->show();
    return popup;
}

}  // namespace designer::app
