/*
 * Lays editors over the cells of a grid and carries what was entered back through the screen's
 * hooks. An editor is registered with add before its kind is used; open asks the fill hook which
 * kind suits a cell and shows it. When its host reports the end of the edit, end checks and
 * commits the text, hides the editor and may open the next cell. The flag changed_ is shared by
 * the editors, so it speaks for the edit in progress and is lowered at the start and end of one.
 */
#include "warehouse/kit/cell_editors.h"

#include "warehouse/frame/messages.h"
#include "warehouse/values/code_table.h"

#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

namespace kit {

namespace ui = platform::ui;

void SetCodeAndName(FlexGrid& grid, int row, int codeCol, int nameCol, const std::string& item)
{
    grid.setTextMatrix(row, codeCol, values::ComboCode(item));
    grid.setTextMatrix(row, nameCol, values::ComboName(item));
}

CellEditors::CellEditors(FlexGrid& grid, Hooks hooks) : grid_(grid), hooks_(std::move(hooks)) {}

CellEditors::~CellEditors()
{
    // The hooks belong to a screen that is going: no end may reach them.
    for (Slot& s : slots_)
        if (s.host) s.host->setHandler({});
}

void CellEditors::add(EditorKind kind, QWidget& editor, ChangeRule rule, bool leaveChecks)
{
    // The type test made here is what lets text() and list() use a static_cast later.
    if (kind == EditorKind::None) throw std::logic_error("a cell editor needs a kind");
    const bool wantsText = kind == EditorKind::Text;
    if (wantsText != (qobject_cast<QLineEdit*>(&editor) != nullptr) ||
        (!wantsText && !qobject_cast<QComboBox*>(&editor)))
        throw std::logic_error("cell editor " + editor.objectName().toStdString() +
                               ": a text editor is a line box, the others are lists");
    Slot& s = slots_[static_cast<std::size_t>(kind)];
    s.editor = &editor;
    s.host = new ui::CellEditorHost(grid_, editor);
    s.leaveChecks = leaveChecks;
    s.host->setHandler([this, kind](ui::EditEnd how) { end(kind, how); });
    watch(kind, rule);
}

void CellEditors::watch(EditorKind kind, ChangeRule rule)
{
    const Slot& s = slot(kind);
    ui::CellEditorHost* host = s.host;
    if (auto* line = qobject_cast<QLineEdit*>(s.editor.data())) {
        connect(line, &QLineEdit::textEdited, this, [this, host, line, rule](const QString& typed) {
            // Under this rule the flag follows the comparison with the cell and can fall again:
            // with "12" in the cell, typing "123" raises it and going back to "12" lowers it.
            if (rule == ChangeRule::TypedAwayFromCell) {
                if (host->isOpen()) changed_ = typed.toStdString() != grid_.textMatrix(host->row(), host->col());
            } else {
                changed_ = true;
            }
        });
        return;
    }
    // A choice from the list's popup is a change under either rule: a
    // code picked with the mouse or the arrow keys, nothing typed, is the
    // user's as much as one typed.
    auto* box = qobject_cast<QComboBox*>(s.editor.data());
    // activated comes from the user's choice only, so a fill hook that sets the current item in
    // code does not raise the flag.
    connect(box, &QComboBox::activated, this, [this, host] {
        if (host->isOpen()) changed_ = true;
    });
    // Under Chosen, typing alone is no change; a list that is not editable has no line edit to
    // watch.
    if (rule != ChangeRule::Chosen && box->lineEdit())
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { changed_ = true; });
}

const CellEditors::Slot& CellEditors::slot(EditorKind kind) const
{
    const Slot& s = slots_[static_cast<std::size_t>(kind)];
    if (!s.host) throw std::logic_error("no cell editor of that kind on this screen");
    return s;
}

QWidget& CellEditors::editor(EditorKind kind) const
{
    return *slot(kind).editor;
}

QLineEdit& CellEditors::text() const
{
    return static_cast<QLineEdit&>(editor(EditorKind::Text));
}

QComboBox& CellEditors::list(EditorKind kind) const
{
    return static_cast<QComboBox&>(editor(kind));
}

ui::CellEditorHost& CellEditors::host(EditorKind kind) const
{
    return *slot(kind).host;
}

EditorKind CellEditors::open(int row, int col)
{
    // Without a fill hook, or when it answers None, nothing is shown and the cell stays without an
    // editor.
    const EditorKind kind = hooks_.fill ? hooks_.fill(row, col) : EditorKind::None;
    if (kind != EditorKind::None) show(kind, row, col);
    return kind;
}

void CellEditors::show(EditorKind kind, int row, int col)
{
    // Lowered after the fill hook has run, so that filling the editor does not count as the user's
    // change.
    changed_ = false;
    host(kind).open(row, col);
    if (kind == EditorKind::Text)
        text().selectAll();
    else if (kind == EditorKind::CodeList && list(kind).lineEdit())
        list(kind).lineEdit()->selectAll();
}

void CellEditors::closeAll()
{
    for (Slot& s : slots_)
        if (s.host) s.host->hide();
    changed_ = false;
}

EditorKind CellEditors::openKind() const
{
    for (std::size_t k = 0; k < slots_.size(); ++k)
        if (slots_[k].host && slots_[k].host->isOpen()) return static_cast<EditorKind>(k);
    return EditorKind::None;
}

bool CellEditors::isOpen(EditorKind kind) const
{
    const Slot& s = slots_[static_cast<std::size_t>(kind)];
    return s.host && s.host->isOpen();
}

std::string CellEditors::editorText(EditorKind kind) const
{
    if (kind == EditorKind::Text) return text().text().toStdString();
    return list(kind).currentText().toStdString();
}

void CellEditors::end(EditorKind kind, ui::EditEnd how)
{
    const Slot& s = slot(kind);
    // The cell is read from the host first, before a hook or a message box can act on the editor.
    const int row = s.host->row(), col = s.host->col();
    CellEdit edit{kind, row, col, editorText(kind), how, changed_};
    // Escape skips check and commit. The ended hook still gets the edit, with the changed flag
    // copied before closeAll lowered it.
    if (how == ui::EditEnd::Escape) {
        closeAll();
        grid_.setFocus();
        if (hooks_.ended) hooks_.ended(edit);
        return;
    }
    // A choice for an empty cell is a change even without a click.
    if (kind == EditorKind::List && grid_.textMatrix(row, col).empty() && !edit.text.empty())
        edit.changed = changed_ = true;
    // An unchanged edit is not checked or committed, except when the focus was lost from an editor
    // added with leaveChecks.
    if (edit.changed || (how == ui::EditEnd::FocusLost && s.leaveChecks)) {
        const TextCheck check = hooks_.check ? hooks_.check(edit) : TextCheck{.value = edit.text};
        if (check.refused) {
            if (!check.message.empty()) frame::WarningBox(check.message);
            if (!check.editorText.empty()) {
                if (kind == EditorKind::Text)
                    text().setText(QString::fromStdString(check.editorText));
                else
                    list(kind).setEditText(QString::fromStdString(check.editorText));
            }
            // The host is opened directly and not through show, so changed_ keeps its value and
            // the corrected text is checked again at the next end.
            if (check.reopen) {
                s.host->open(row, col);
                return;
            }
            // A refusal without reopening closes the editor with no commit, and even Enter does
            // not go on to the next cell.
            leave(kind, edit);
            return;
        }
        if (hooks_.commit) hooks_.commit(edit, check);
    }
    leave(kind, edit);
    if (how != ui::EditEnd::Enter || !hooks_.next) return;
    if (const std::optional<GridCell> next = hooks_.next(row, col)) openAt(*next);
}

void CellEditors::openAt(GridCell cell)
{
    // Grid rows count the heading and model rows do not: grid row 3 is model row 2.
    grid_.setCurrentIndex(grid_.gridModel().index(cell.row - 1, cell.col));
    open(cell.row, cell.col);
}

void CellEditors::leave(EditorKind kind, const CellEdit& edit)
{
    changed_ = false;
    host(kind).hide();
    // Enter hands the focus back to the grid; after another end it goes there only if the hooks
    // ask for it.
    if (edit.how == ui::EditEnd::Enter || hooks_.focusGridOnLeave) grid_.setFocus();
    if (hooks_.ended) hooks_.ended(edit);
}

}  // namespace kit
