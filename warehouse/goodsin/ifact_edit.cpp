// The result entry screen's cell editing: who may open which cell, the
// checks of a typed quantity, lot and expiry and where an accepted value
// goes (the cell, the lot's entry, the line total), and where Enter goes.
// Nothing here writes to the database.
#include "ifact_tables.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;
using kit::EditorKind;
using kit::TextCheck;

void Frm_IFact::bindEditors()
{
    makeEditors();
    auto& list = editors_->make<QComboBox>(EditorKind::List, "cmb_List1", kit::ChangeRule::Chosen);
    // Typed text is only a filter of the list: no completion types for the
    // user, and Enter takes no item by itself, so that only a choice in the
    // list (or a first value for an empty cell) counts as a change.
    list.setEditable(true);
    list.setInsertPolicy(QComboBox::NoInsert);
    list.setCompleter(nullptr);
    QObject::disconnect(list.lineEdit(), &QLineEdit::returnPressed, &list, nullptr);
    QObject::disconnect(list.lineEdit(), &QLineEdit::editingFinished, &list, nullptr);
    list.setFont(QFont(kit::qs(kit::face::kGothic), 10));
    editors_->make<QLineEdit>(EditorKind::Text, "edt_List", kit::ChangeRule::Typed);
    connect(list.lineEdit(), &QLineEdit::textEdited, this, &Frm_IFact::narrowCellList);
}

EditorKind Frm_IFact::OpenCellEditor(int row, int col)
{
    setRowButtons(false, false, false);
    ui::WaitCursor wait;
    const ui::FlexGrid& g = *grid();
    const bool finished = g.textMatrix(row, kStatus) >= "3";
    switch (col) {
        case kReal:
        case kLot:
        case kPeriod: {
            if (finished && !(col == kReal && kit::AdministratorLevel(context().userLevel))) return EditorKind::None;
            QLineEdit& text = editors_->text();
            text.setMaxLength(col == kReal ? kQuantityLength : col == kLot ? kLotLength : kExpiryLength);
            text.setText(kit::qs(g.textMatrix(row, col)));
            return EditorKind::Text;
        }
        case kStock:
            if (finished) return EditorKind::None;
            fillWarehouseList(row);
            return EditorKind::List;
        case kCell:
            if (finished || !fillCellList(row)) return EditorKind::None;
            return EditorKind::List;
        default:
            return EditorKind::None;
    }
}

// A changed cell marks its line before its value is checked, so that a
// refused or unchanged value still leaves the line marked.
TextCheck Frm_IFact::checkEdit(const kit::CellEdit& edit)
{
    MarkLineChanged(edit.row);
    if (edit.kind == EditorKind::Text) {
        TextCheck check = CheckTextEdit(edit.row, edit.col, edit.text);
        // A refused value gives way to the cell's own, all of it selected.
        if (check.refused) {
            editors_->text().setText(kit::qs(grid()->textMatrix(edit.row, edit.col)));
            editors_->text().selectAll();
        }
        return check;
    }
    return CheckComboEdit(edit.row, edit.col, edit.text);
}

TextCheck Frm_IFact::CheckTextEdit(int row, int col, const std::string& text)
{
    switch (col) {
        case kReal:
            return takeQuantity(row, text, [&](const std::string& f, const std::string&) {
                return f == grid()->cellData(row, kReal);
            });
        case kLot:
            return checkLot(row, text);
        case kPeriod:
            return checkExpiry(row, text);
        default:
            return {};
    }
}

// Two live lots of one line never share a number; a deleted lot's number
// and another line's are free.
TextCheck Frm_IFact::checkLot(int row, const std::string& t)
{
    ui::FlexGrid& g = *grid();
    if (t == g.cellData(row, kLot)) return {};
    const std::string wanted = platform::vb::Trim(t);
    const std::string line = g.textMatrix(row, kLine);
    for (std::size_t i = 1; i <= lots_.upper(); ++i) {
        const LotEntry& e = lots_[i];
        if (e.IndexNo == line && e.LotNo == wanted && !wanted.empty() && !e.Deleted)
            return {.refused = true, .message = values::UserFieldCaption(kit::kLotExists)};
    }
    const std::size_t i = lots_.indexOf(g.cellData(row, kExpand));
    if (i < 1) return {.refused = true};
    g.setTextMatrix(row, kLot, t);
    g.setCellData(row, kLot, t);
    lots_[i].LotNo = t;
    return {};
}

// An expiry that is no date warns and is taken as none.
TextCheck Frm_IFact::checkExpiry(int row, const std::string& t)
{
    ui::FlexGrid& g = *grid();
    if (t == g.cellData(row, kPeriod)) return {};
    std::string d = t;
    values::NormalizeDateText(d, true);
    if (IsLineRow(row)) {
        g.setTextMatrix(row, kPeriod, d);
        return {};
    }
    const std::size_t i = lots_.indexOf(g.cellData(row, kExpand));
    if (i < 1) return {.refused = true};
    g.setTextMatrix(row, kPeriod, d);
    g.setCellData(row, kPeriod, t);
    std::string digits = d;
    std::erase(digits, '/');
    lots_[i].Period = digits;
    return {};
}

std::optional<kit::GridCell> Frm_IFact::NextEditCell(int row, int col)
{
    return nextEditCell(row, col, [](const std::string& status) { return status != "0"; });
}

void Frm_IFact::editEnded(const kit::CellEdit& edit)
{
    if (edit.how == ui::EditEnd::Escape && edit.kind == EditorKind::Text && lotFlag(edit.row) == "1")
        setRowButtons(true, false, false);
}

}  // namespace goodsin
