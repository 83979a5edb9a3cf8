// The colour window the toolbar's colour button drops down: 48 colour
// cells and a button for any other colour. It holds the mouse while open;
// a click on a cell gives that colour to the selected objects, a click
// outside closes it.
#pragma once

#include "designer/frame.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

namespace designer {

class ColourWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 151, kHeight = 138;

    ColourWindow(Frame& frame, QWidget* mainWindow);
    ~ColourWindow() override;

    // After a colour was given: the screens follow the change.
    std::function<void()> applied;
    // The other-colour dialog: the colour chosen, or none.
    std::function<std::optional<QColor>(QWidget* owner)> chooseOther;

    int focusCell() const { return focusCell_; }
    QPushButton* otherButton() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply(std::uint32_t colour);
    void otherColour();
    void closeWindow();

    Frame& frame_;
    QWidget* owner_;
    QPushButton* button_;
    int focusCell_ = 0;
};

// The window opened below the colour button (its top-left corner in the
// main window's coordinates), shown and holding the mouse.
ColourWindow* openColourWindow(Frame& frame, QWidget* mainWindow, QPoint buttonTopLeft);

// The standard colour dialog with the 16 custom colours this run keeps.
std::optional<QColor> chooseColour(QWidget* owner, QColor initial);

}  // namespace designer
