// The toolbar below the menu: the face box, the size box, the colour
// button, twenty command buttons and the zoom box in the table's order,
// and at its right end the cursor-position field. Controls that would
// reach the field are hidden. The command buttons only forward their ids
// to the command dispatcher.
#pragma once

#include "designer/frame.h"
#include "toolbar_font.h"
#include "toolbar_layout.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;

namespace designer {

struct ToolbarHost {
    // The canvas window's client size (a typed zoom is applied to it).
    std::function<ClientSize()> canvasClient;
    // The colour window under the colour button; unset, the button does
    // nothing.
    std::function<void(QWidget* button)> openColour;
    // The keyboard focus back to the canvas or the list.
    std::function<void()> focusBack;
    // A typed zoom was applied: the menus' check marks follow.
    std::function<void()> zoomApplied;
    // The keyboard move step of the canvas, 0.1 mm.
    std::function<void(int tenthsMm)> setMoveStep;
    // The canvas's arrow-key mode (commands 3050-3052).
    std::function<void(int command)> setArrowMode;
};

class ToolbarButton : public QAbstractButton {
public:
    ToolbarButton(const ToolbarEntry& entry, QWidget* parent);
    const ToolbarEntry& entry() const { return entry_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ToolbarEntry& entry_;
};

class CursorPosField : public QWidget {
public:
    explicit CursorPosField(QWidget* parent);
    void setText(const QString& text);
    const QString& text() const { return text_; }
    QSize textSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

class Toolbar : public QWidget {
public:
    Toolbar(Frame& frame, ToolbarHost host, QWidget* parent = nullptr);

    void EnableToolbarButtonFnV(int id, bool on);
    void FillZoomComboFnV();
    void FillFaceComboFnV();
    void FillSizeComboFnV();
    void ShowObjectFontFnV(std::size_t row);
    void ApplyToolbarFontFnV(FontSource source);
    void ShowCursorPosFnV(int xDots, int yDots);
    void ApplyTypedZoomFnV();
    // Values 1-100 (0.1 mm) become the canvas's move step; others are ignored.
    void SetMoveStepFnV(int value);
    // Commands 3050-3052 become the canvas's arrow-key mode; its button
    // shows pressed, the other two released. Other ids change nothing.
    void SetArrowKeyModeFnV(int command);
    // The zoom box's text when it loses the focus.
    void showPresentZoom();
    // After any change: the colour button and the zoom entries follow the
    // printer's output, the zoom box the zoom.
    void refresh();

    // The table control with that id, or null.
    QWidget* control(int id) const;
    // The command id of a table control (0 for any other window).
    int controlId(const QWidget* window) const;
    QComboBox* faceBox() const { return face_; }
    QComboBox* sizeBox() const { return size_; }
    QComboBox* zoomBox() const { return zoom_; }
    CursorPosField* cursorField() const { return field_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutControls();
    void zoomChosen(int entry);

    Frame& frame_;
    ToolbarHost host_;
    std::array<QWidget*, kToolbarControls> controls_{};
    QComboBox *face_, *size_, *zoom_;
    CursorPosField* field_;
    bool colourEntries_ = false;
};

}  // namespace designer
