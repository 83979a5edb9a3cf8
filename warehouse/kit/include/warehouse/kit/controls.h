// A screen's controls as one table: kind, name, caption, place and size in
// twips, font and limit. The kit builds the table into the window, and a
// handler or a test finds a control by its name, so that a screen is its
// table plus the handlers that really differ.
#pragma once

#include <QWidget>
#include <span>
#include <string_view>

namespace kit {

enum class ControlKind {
    Label,      // caption shown, right-aligned when the row says so
    TextBox,    // a one-line entry; limit: most characters (0: none)
    Password,   // a TextBox whose text is not shown
    Button,     // caption on the face
    CheckBox,   // caption beside the box
    ListCombo,  // a drop-down list, no typing
    EditCombo,  // a combo box that takes typed text
    TypeAhead,  // an EditCombo that completes typed codes from its list
    Panel,      // a plain frame other rows may name as their parent
    DateBox,    // a date picker with a tick box (date_picker.h)
    Grid,       // a FlexGrid
    Progress,   // a progress bar 0 to 100
};

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    QRect pixels() const;
};

struct ControlFont {
    const char* face = nullptr;  // null: the window's font
    double points = 0;
};

struct ControlSpec {
    constexpr ControlSpec(ControlKind kind, const char* name, const char* caption = "", TwipsRect rect = {},
                          ControlFont font = {}, int limit = 0, const char* parent = nullptr, Qt::Alignment align = {})
        : kind(kind), name(name), caption(caption), rect(rect), font(font), limit(limit), parent(parent), align(align)
    {
    }
    ControlKind kind;
    const char* name;
    const char* caption;
    TwipsRect rect;
    ControlFont font;
    int limit;
    // The Panel row the control sits in; null: the window itself.
    const char* parent;
    Qt::Alignment align;
};

// Builds the rows in order (a parent panel comes before its controls).
// Every control gets its row's name as objectName.
void BuildControls(QWidget& window, std::span<const ControlSpec> rows);

// The control of that name below the window; null when there is none or
// it is of another kind.
template <class T>
T* Control(const QWidget& window, std::string_view name)
{
    return window.findChild<T*>(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
}

}  // namespace kit
