// A record-walk dialog built from a field table of its own (the part and
// warehouse dialogs): the window's frame, the command bar, the captions
// before the boxes, the walked row's texts and the refusal of a field, so
// that a dialog keeps only its fields and their rules. The program's
// timers hold while the dialog is open.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/record_walk_dialog.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kit {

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
    // A field's caption, right-aligned in caption; marked: a red "*" in
    // mark, named markPrefix + field.
    void addCaption(const char* field, const char* text, TwipsRect caption, bool marked, const char* markPrefix,
                    TwipsRect mark);
    // The rows with the command bar built into the window; the walk's
    // commands bound to their buttons.
    void buildRows();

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
    QPushButton* cancel_ = nullptr;
};

}  // namespace kit
