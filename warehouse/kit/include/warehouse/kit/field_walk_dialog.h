// A record-walk dialog built from a field table of its own (the part and
// warehouse dialogs): the window's frame, the command bar, each field's
// caption, box and keys laid out from its row, the walked row's texts and
// the refusal of a field, so that a dialog keeps only its table and its
// rules. The program's timers hold while the dialog is open.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/record_walk_dialog.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kit {

// A field's control: a text box, a drop-down list, a list that takes
// typed text.
enum class FieldControl { Text, List, EditList };
// The keys a text box takes: any; no more CP932 bytes than its limit; a
// code's letters and digits (a dropped key said beside the box); digits;
// a number with a point; digits with a sign judged by the box's text.
enum class FieldKeys { Any, Bytes, Code, Digits, Decimal, Integer };

// One field of a dialog's table, filled with designated initialisers.
struct FieldRow {
    const char* name;  // the control's
    // Shown before the box; null: the field is kept but never shown.
    const char* caption = nullptr;
    FieldControl kind = FieldControl::Text;
    int limit = 0;  // a text's characters
    FieldKeys keys = FieldKeys::Any;
    bool required = false;       // a red "*" before the caption
    bool key = false;            // open only while a new row is shown
    int column = -1;             // the walked row's column the field shows
    bool right = false;          // the text aligned right
    const char* unit = nullptr;  // a caption after the box
    int side = -1;               // the layout's column; -1: across them in turn
};

// Where the fields go, in twips: each column's captions start at its left,
// its rows rowHeight apart from top down; a box boxGap right of its
// caption, boxWidth wide (a text of textByLimit: as its limit needs).
struct FieldLayout {
    std::vector<int> lefts;
    int top, rowHeight, labelWidth, boxGap, boxWidth;
    bool textByLimit;
    const char* markPrefix;  // the red marks' names: markPrefix + field
};

class FieldWalkDialog : public RecordWalkDialog {
public:
    ~FieldWalkDialog() override;

    // The controls by name, for tests that look at the dialog from outside.
    const ControlMap& controls() const { return controls_; }

    // The items of a comma-separated list; the code before an item's colon
    // and the word after it (empty without the colon).
    static std::vector<std::string> listItems(std::string_view list);
    static std::string codeOf(const std::string& item, std::string_view colon);
    static std::string wordOf(const std::string& item, std::string_view colon);

    // A field by its place in the table; its control of another kind
    // throws std::logic_error.
    QLineEdit& fieldBox(std::size_t field) const;
    QComboBox& fieldList(std::size_t field) const;
    QWidget& fieldControl(std::size_t field) const { return *bound_.at(field); }

protected:
    // The window: its object name, caption and fixed size in twips.
    struct Frame {
        const char* form;
        const char* caption;
        int widthTwips, heightTwips;
    };
    FieldWalkDialog(QWidget& list, platform::ui::FlexGrid& grid, EditMode mode, const Frame& frame);

    // A name or caption built for a row, kept as long as the dialog.
    const char* keep(std::string text);
    // The table's fields as rows of the window, laid out; the lowest
    // column's next top.
    template <class Row, std::size_t N>
    int addFields(const std::array<Row, N>& table, const FieldLayout& layout)
    {
        std::vector<const FieldRow*> fields;
        for (const Row& row : table) fields.push_back(&row.field);
        return addFields(fields, layout);
    }
    int addFields(const std::vector<const FieldRow*>& fields, const FieldLayout& layout);
    // The rows with the command bar built into the window; the walk's
    // commands bound to their buttons, the fields to their controls, their
    // keys and changes.
    void buildRows();

    // What the field holds: a text's text, a list's code, an edit list's
    // text.
    std::string fieldValue(std::size_t field) const;
    // value into the field: a text shown whole, a list's item of that code
    // (the blank item when none has it), an edit list's text.
    void showField(std::size_t field, const std::string& value);
    // The key fields opened or locked.
    void openKeyFields(bool open);
    // A field's text or choice changed, by the user or the program.
    virtual void fieldChanged(std::size_t /*field*/) {}

    // The walked row's text in column, trimmed.
    std::string rowText(int column) const;
    // A refused field: the message in an error (or warning) box, the focus
    // to field (while it is enabled, when onlyIfEnabled), the check failed.
    bool refuse(QWidget* field, const std::string& message, bool onlyIfEnabled = true, bool warning = false);

    static std::string text(const QLineEdit& box);
    // The code of a combo box's "code：name" item.
    static std::string code(const QComboBox& combo);
    // The length limit holds the user's typing; a longer text the program
    // puts in stays whole.
    static void showText(QLineEdit& box, int limit, const std::string& value);
    // A number box's keys: digits, and a point when point; byText: the
    // box's text and selection judge a sign.
    static void numberKeys(QLineEdit& box, bool point, bool byText);
    // A run during which the window's events go on (a progress shown): the
    // four commands, Esc and the close box wait until it ends.
    void runHeld(const std::function<void()>& run);

    std::deque<std::string> texts_;
    std::vector<ControlSpec> rows_;
    ControlMap controls_;
    bool filling_ = false;
    bool leaving_ = false;
    int width_;
    int height_;

private:
    void addCaption(const char* field, const char* text, TwipsRect caption, bool marked, const char* markPrefix,
                    TwipsRect mark);
    void bindFields();

    QPushButton* cancel_ = nullptr;
    std::vector<const FieldRow*> fields_;
    std::vector<QWidget*> bound_;
};

// A dialog's fields by their place in its constant table, checked against
// the row's control when the dialog is compiled.
template <const auto& table>
class TableFields {
public:
    explicit TableFields(const FieldWalkDialog& dialog) : dialog_(dialog) {}
    template <std::size_t f>
    QLineEdit& box() const
    {
        static_assert(table[f].field.kind == FieldControl::Text);
        return dialog_.fieldBox(f);
    }
    template <std::size_t f>
    QComboBox& list() const
    {
        static_assert(table[f].field.kind != FieldControl::Text);
        return dialog_.fieldList(f);
    }

private:
    const FieldWalkDialog& dialog_;
};

}  // namespace kit
