// A screen's controls as one table: kind, name, caption, place and size in
// twips, font and limit. The kit builds the table into the window, and a
// handler or a test finds a control by its name, so that a screen is its
// table plus the handlers that really differ.
#pragma once

#include "warehouse/kit/widget_text.h"

#include <QWidget>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

class QAbstractButton;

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
    Option,     // an option button; the options of one parent exclude each other
    Tree,       // a numbered tree view (platform::ui::TreeView)
};

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
    QRect pixels() const;
};

struct ControlFont {
    const char* face = nullptr;  // null: the window's font
    double points = 0;
    bool bold = false;
};

// How a control starts when the screen is built.
enum class StartState { Enabled, Disabled, Hidden, ReadOnly };

// A control that keeps a gap to its parent's right or bottom edge as the
// window is resized (a negative gap reaches past the edge); the gaps are in
// twips.
struct Anchor {
    bool right = false;
    bool down = false;
    int rightGap = 0;
    int bottomGap = 0;
    int minWidth = 0;  // twips: a right-anchored control never grows narrower
    bool any() const { return right || down; }
};

// The width below which the bars and filter panels of a screen never
// shrink as they stretch to the window.
inline constexpr int kMinBarTwips = 19200;
// A screen's button bar or filter panel: as wide as the window, never
// narrower than kMinBarTwips.
inline constexpr Anchor kBarAnchor{.right = true, .minWidth = kMinBarTwips};

// One row of a screen's table, filled with designated initialisers.
struct ControlSpec {
    ControlKind kind;
    const char* name;
    const char* caption = "";
    TwipsRect rect = {};
    ControlFont font = {};
    int limit = 0;
    // The Panel row the control sits in; null: the window itself.
    const char* parent = nullptr;
    Qt::Alignment align = {};
    // The function key (1 to 12) that runs the button's handler while the
    // button is enabled; 0: none.
    int key = 0;
    StartState start = StartState::Enabled;
    Anchor anchor = {};
    // A Label's button or check box of the same table: a click on the
    // label clicks it while it is enabled (a check box's caption beside
    // it).
    const char* clicks = nullptr;
    // A style sheet of the control's own (a caption's colour); null: none.
    const char* style = nullptr;
};

// The controls a table built, by name. get<T> checks presence and kind and
// throws std::logic_error naming the control, so that a misspelt name
// fails when the screen is built rather than when a user clicks.
class ControlMap {
public:
    ControlMap() = default;

    template <class T>
    T& get(std::string_view name) const
    {
        auto* w = dynamic_cast<T*>(&widget(name));
        if (!w) wrongKind(name, T::staticMetaObject.className());
        return *w;
    }
    // Null when the table has no row of that name.
    QWidget* find(std::string_view name) const;
    const ControlSpec* spec(std::string_view name) const;
    std::span<const ControlSpec> rows() const { return rows_; }
    const QWidget* window() const { return window_; }

    // Sizes the anchored controls to their parents, parents first.
    void layoutAnchors() const;

private:
    friend ControlMap BuildControls(QWidget& window, std::span<const ControlSpec> rows);
    QWidget& widget(std::string_view name) const;
    [[noreturn]] void wrongKind(std::string_view name, const char* kind) const;

    QWidget* window_ = nullptr;
    std::span<const ControlSpec> rows_;
    std::vector<QWidget*> widgets_;  // one per row, in the table's order
};

// The base of a screen's typed controls, each member bound where it is
// declared, once, as the screen is built:
//   struct Controls : kit::ControlBindings {
//       QComboBox& items = get<QComboBox>("cmb_itemcode");
//   };
//   Controls c_{{buildControls(kControls)}};
// A name the table lacks, or a control of another kind, throws as
// ControlMap::get does, so the screen fails when it is made.
struct ControlBindings {
    const ControlMap& map;
    template <class T>
    T& get(std::string_view name) const
    {
        return map.get<T>(name);
    }
    // The controls of these names, in their order.
    template <class T>
    std::vector<T*> getEach(std::initializer_list<std::string_view> names) const
    {
        std::vector<T*> found;
        for (std::string_view name : names) found.push_back(&get<T>(name));
        return found;
    }
};

// Builds the rows in order (a parent panel comes before its controls) and
// sets their start states. Every control gets its row's name as
// objectName. A parent that is no earlier Panel row, a name used twice, or
// a label that clicks no button of the table throws std::logic_error.
ControlMap BuildControls(QWidget& window, std::span<const ControlSpec> rows);

// A row of a screen's handler table: the button (or check box) whose click
// runs a member of the screen, {"Scmd_Save", &Frm_InStock::Scmd_Save_Click}.
// The member's result, if any, is dropped.
template <class Screen>
struct Handler {
    template <class R>
    Handler(const char* control, R (Screen::*member)()) : control(control), run([member](Screen& s) { (s.*member)(); })
    {
    }
    const char* control;
    std::function<void(Screen&)> run;
};

// Connects the click of the named button to run; throws as get does for a
// name the table lacks or a control that is no button.
QAbstractButton& ConnectClick(const ControlMap& controls, const char* name, QObject& context,
                              std::function<void()> run);

template <class Screen>
void ConnectHandlers(const ControlMap& controls, Screen& screen, std::span<const Handler<Screen>> rows)
{
    for (const Handler<Screen>& h : rows)
        ConnectClick(controls, h.control, screen, [&screen, run = h.run] { run(screen); });
}

// A record's text member and the control a screen's filter reads it
// from, as ControlValue gives it.
template <class Record>
struct ControlField {
    const char* control;
    std::string Record::*member;
};

template <class Record>
void ControlsToRecord(const ControlMap& controls, std::span<const ControlField<Record>> fields, Record& record)
{
    for (const ControlField<Record>& f : fields) record.*f.member = ControlValue(&controls.get<QWidget>(f.control));
}

// The control of that name below the window; null when there is none or
// it is of another kind. For tests and tools that look at a built screen
// from outside; a screen uses its ControlMap.
template <class T>
T* Control(const QWidget& window, std::string_view name)
{
    return window.findChild<T*>(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
}

}  // namespace kit
