// The cell editors of a grid screen: one editor per kind laid over the
// grid's cells, and the whole cycle of an edit. A change is noticed as the
// user types or chooses; Esc drops it; Enter or leaving the editor checks
// the value (a refusal shows its message and keeps or closes the editor),
// takes it into the grid and, after Enter, moves on to the cell the screen
// names. The screen gives the hooks: which editor a cell opens and what it
// offers, the check, the commit and the next cell.
#pragma once

#include "platform/ui/cell_editor.h"
#include "warehouse/kit/order_screen.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;

namespace kit {

// The outcome of checking a typed value: refused with its message (none
// for a silent refusal), or taken with value as the text to write.
struct TextCheck {
    bool refused = false;
    std::string message{};
    std::string value{};
    std::string editorText{};  // what the editor shows after a refusal (empty: as typed)
    bool reopen = true;        // a refusal keeps the editor open on its cell
};

// How an editor notices that its cell was changed.
enum class ChangeRule {
    Typed,              // any typing, and for a list a choice from its popup
    TypedAwayFromCell,  // typing that leaves a text other than the cell's
    Chosen,             // a choice from the list (typing is the screen's to judge)
};

// One end of an edit as the hooks see it.
struct CellEdit {
    EditorKind kind;
    int row, col;
    std::string text;  // the editor's text
    platform::ui::EditEnd how;
    bool changed;
};

struct GridCell {
    int row, col;
};

// A list choice "code：name" taken as its two cells.
void SetCodeAndName(platform::ui::FlexGrid& grid, int row, int codeCol, int nameCol, const std::string& item);

class CellEditors : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Fills the editor the cell opens and names its kind; None: the
        // cell does not open (the hook may have moved on by itself).
        std::function<EditorKind(int row, int col)> fill{};
        // Runs on Enter and on leaving an editor whose cell changed (on
        // every leaving of an editor added with leaveChecks), before the
        // value is taken.
        std::function<TextCheck(const CellEdit&)> check{};
        // Takes the checked value into the grid.
        std::function<void(const CellEdit&, const TextCheck&)> commit{};
        // After Enter: the cell to open next, none to stay on the grid.
        std::function<std::optional<GridCell>(int row, int col)> next{};
        // After an edit ended (Esc included) and its editor closed, before
        // the next cell opens.
        std::function<void(const CellEdit&)> ended{};
        // Leaving an editor hands the focus back to the grid (else it
        // stays where the user took it).
        bool focusGridOnLeave = true;
    };

    CellEditors(platform::ui::FlexGrid& grid, Hooks hooks);
    ~CellEditors() override;

    // The editor of a kind: a QLineEdit for Text, a QComboBox otherwise.
    // leaveChecks: leaving it counts as typing, so the check runs even
    // on an unchanged cell.
    void add(EditorKind kind, QWidget& editor, ChangeRule rule, bool leaveChecks = false);
    // The same over an editor made here, named for the screen's tests.
    template <class Editor>
    Editor& make(EditorKind kind, const char* name, ChangeRule rule, bool leaveChecks = false)
    {
        auto* editor = new Editor;
        editor->setObjectName(name);
        add(kind, *editor, rule, leaveChecks);
        return *editor;
    }
    QWidget& editor(EditorKind kind) const;
    QLineEdit& text() const;
    QComboBox& list(EditorKind kind) const;
    platform::ui::CellEditorHost& host(EditorKind kind) const;

    // Opens the cell's editor through the fill hook; the kind it opened.
    EditorKind open(int row, int col);
    // Makes the cell current and opens it.
    void openAt(GridCell cell);
    // Lays the editor of a kind over the cell as it was filled, unchanged.
    void show(EditorKind kind, int row, int col);
    // Every editor hidden, nothing ended, the change forgotten.
    void closeAll();
    // The kind of the open editor (None: none).
    EditorKind openKind() const;
    bool isOpen(EditorKind kind) const;

    bool changed() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }

private:
    struct Slot {
        QPointer<QWidget> editor;
        QPointer<platform::ui::CellEditorHost> host;
        bool leaveChecks = false;
    };
    void watch(EditorKind kind, ChangeRule rule);
    void end(EditorKind kind, platform::ui::EditEnd how);
    void leave(EditorKind kind, const CellEdit& edit);
    std::string editorText(EditorKind kind) const;
    const Slot& slot(EditorKind kind) const;

    platform::ui::FlexGrid& grid_;
    Hooks hooks_;
    std::array<Slot, 5> slots_;
    bool changed_ = false;
};

}  // namespace kit
