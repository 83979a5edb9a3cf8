// The tool palette at the main window's left edge: one 32 x 32 picture
// button per object kind that can be placed (command ids 2401-2431, kind =
// id - 2400), laid out in whole columns. Only a click starts a tool: kinds
// that need no place open their dialog at once, the others put the canvas
// into creation mode. The faces and the tool cursors are drawn here.
#pragma once

#include <QAbstractButton>
#include <QCursor>
#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace designer {

// What a face shows: a short text, or one of the shapes drawn.
enum class Picture : std::uint8_t { Text, Box, Line, Circle, Polygon };

struct PaletteTool {
    int id;
    Picture picture;
    const char* glyph;  // the face's text (Picture::Text); the tooltip is text id + 50
};
// The buttons in their order; kinds 23, 29 and 30 have none.
extern const std::array<PaletteTool, 28> kPaletteTools;
inline constexpr int kPaletteFirstId = 2401, kPaletteHelpOffset = 50;
// The notification codes of a button: a click, a double click.
inline constexpr int kNotifyClicked = 0, kNotifyDoubleClicked = 5;

const PaletteTool* findPaletteTool(int id);
// The position of button index i in a palette of that many columns.
QPoint paletteButtonPos(std::size_t index, int columns);

enum class FaceState { Normal, Pressed, Disabled };
QImage paletteFace(const PaletteTool& tool, FaceState state);
// The canvas cursor while the tool's creation mode runs: a cross with the
// tool's glyph beside it, the hot spot on the cross.
QCursor toolCursor(int id);

// What the palette asks of the window around it.
struct PaletteHost {
    // Start the kind: creation mode on the canvas (true), or the new
    // object's dialog posted for a kind that needs no place (false).
    std::function<bool(std::uint8_t kind)> startTool;
    // The canvas cursor of a started creation mode.
    std::function<void(const QCursor&)> setToolCursor;
    // The keyboard focus back to the focus owner (canvas or list).
    std::function<void()> focusBack;
};

class PaletteButton : public QAbstractButton {
public:
    PaletteButton(const PaletteTool& tool, QWidget* parent);
    const PaletteTool& tool() const { return tool_; }
    // Codes other than a click reach the palette too (and start nothing).
    std::function<void(int code)> notify;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const PaletteTool& tool_;
    std::array<QImage, 3> faces_;
};

class ToolPalette : public QWidget {
public:
    ToolPalette(PaletteHost host, int columns, QWidget* parent = nullptr);

    void SelectToolFnV(int id, int code);
    // The help text number of a palette button (its id + 50), else 0.
    int GetToolHelpIdFnUW(const QWidget* window) const;
    // The buttons moved into that many columns.
    void setColumns(int columns);
    int columns() const { return columns_; }
    const std::vector<PaletteButton*>& buttons() const { return buttons_; }
    PaletteButton* button(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PaletteHost host_;
    int columns_;
    std::vector<PaletteButton*> buttons_;
};

}  // namespace designer
