// The count entry screen's count editor and its confirmation: who may type
// a count, how it is checked and marked, and the confirmation of every
// changed line, each line with its stock row in one transaction.
#include "frm_checkfact1_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace stocktaking {

namespace ui = platform::ui;
using namespace checkfact;
using kit::EditorKind;
using kit::TextCheck;

namespace {

constexpr const char* kConfirmQuestion = "確定したら実績数を変更できなくなります。確定してもよろしいですか？";
constexpr const char* kNotConfirmedHead = "次の明細は端末で作業中か更新に失敗したため、確定できませんでした：";
constexpr const char* kWithoutStockHead = "次の明細は在庫データがないため、在庫数を変更しませんでした：";

std::string joinedLines(const char* head, const std::vector<std::string>& names)
{
    std::string text = head;
    for (const std::string& n : names) text += "\n" + n;
    return text;
}

}  // namespace

void Frm_CheckFact1::bindEditor()
{
    editors_ = std::make_unique<kit::CellEditors>(
        *grid(), kit::CellEditors::Hooks{
                     .fill = [this](int row, int col) { return openEditor(row, col); },
                     .check = [this](const kit::CellEdit& e) { return checkCount(e); },
                     .commit = [this](const kit::CellEdit& e, const TextCheck& c) { commitCount(e, c); },
                     .next = [this](int row, int) -> std::optional<kit::GridCell> {
                         if (row + 1 >= grid()->rows()) return std::nullopt;
                         return kit::GridCell{row + 1, kCount};
                     },
                 });
    editors_->make<QLineEdit>(EditorKind::Text, "edt_List", kit::ChangeRule::Typed);
    ui::FlexGrid& g = *grid();
    connect(&g, &ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space && grid()->row() > 0) editors_->open(grid()->row(), grid()->col());
    });
    connect(&g, &ui::FlexGrid::dblClick, this, [this] {
        if (grid()->row() > 0) editors_->open(grid()->row(), grid()->col());
    });
}

// A count is typed for an open line, or, by an administrator, again for a
// confirmed one; a line out at a terminal or saved there never opens.
bool Frm_CheckFact1::canEdit(int row) const
{
    const std::string status = grid()->textMatrix(row, kStatus);
    if (status.empty() || status == kNotProcessed) return true;
    return status == kConfirmed && platform::vb::Trim(context().userLevel) == "0";
}

// Only the count of a line's first row opens: the confirmation writes one
// count per line, so a count typed on a further row of the line, or a lot,
// would be taken and then never stored.
EditorKind Frm_CheckFact1::openEditor(int row, int col)
{
    if (col != kCount || row < 1 || !lines_->IsGroupHeadRow(row) || !canEdit(row)) return EditorKind::None;
    QLineEdit& text = editors_->text();
    text.setMaxLength(kCountLength);
    text.setText(kit::qs(grid()->textMatrix(row, col)));
    text.selectAll();
    return EditorKind::Text;
}

// Empty stays empty (the confirmation then takes the book stock); a number
// takes the parts' decimals; anything else is refused and the cell keeps
// its value.
TextCheck Frm_CheckFact1::checkCount(const kit::CellEdit& edit) const
{
    const std::string typed = platform::vb::Trim(edit.text);
    if (typed.empty()) return {.value = ""};
    if (!platform::vb::IsNumeric(typed)) return {.refused = true, .message = kit::kDigitsOnly, .reopen = false};
    return {.value = values::FormatQtyText(typed, 1, values::kPartsQty)};
}

void Frm_CheckFact1::commitCount(const kit::CellEdit& edit, const TextCheck& check)
{
    ui::FlexGrid& g = *grid();
    if (g.textMatrix(edit.row, kCount) == check.value) return;
    g.setTextMatrix(edit.row, kCount, check.value);
    lines_->MarkRowChanged(edit.row);
    c_.confirm.setEnabled(true);
}

std::string Frm_CheckFact1::lineName(int row) const
{
    const ui::FlexGrid& g = *grid();
    std::string name = "No." + g.textMatrix(row, kNo) + " " + g.textMatrix(row, kCode);
    if (!g.textMatrix(row, kType).empty()) name += " " + g.textMatrix(row, kType);
    if (!g.textMatrix(row, kLot).empty()) name += " " + g.textMatrix(row, kLot);
    return name + " (" + g.textMatrix(row, kStock) + " " + g.textMatrix(row, kCell) + ")";
}

// One line: its fields from the row; the count, or the book stock when
// the count was emptied; the status it was loaded with, so that a line a
// terminal took meanwhile stays as it is.
void Frm_CheckFact1::confirmRow(int row)
{
    const ui::FlexGrid& g = *grid();
    Cls_Check& c = *check_;
    c.OrderNo = LoadedOrderNo();
    if (!kit::RowToRecord<Cls_Check>(g, row, kColumns, c).ok()) {
        notConfirmed_.push_back(lineName(row));
        return;
    }
    const std::string book = g.textMatrix(row, kBook);
    const std::string count = g.textMatrix(row, kCount);
    c.OldNum = values::ToDoubleOrZero(book);
    c.RealNum = count.empty() ? c.OldNum : values::ToDoubleOrZero(values::FormatQtyText(count, 1, values::kPartsQty));
    c.RealDate = frame::NowText();
    const std::string status = g.textMatrix(row, kStatus);
    c.loadedStatus = status.empty() ? kNotProcessed : status;
    switch (c.ConfirmLine()) {
        case ConfirmResult::Confirmed:
            break;
        case ConfirmResult::NoStockRow:
            withoutStock_.push_back(lineName(row));
            break;
        case ConfirmResult::Taken:
        case ConfirmResult::Failed:
            notConfirmed_.push_back(lineName(row));
            break;
    }
}

void Frm_CheckFact1::reportLeftLines() const
{
    std::string text;
    if (!notConfirmed_.empty()) text = joinedLines(kNotConfirmedHead, notConfirmed_);
    if (!withoutStock_.empty()) text += (text.empty() ? "" : "\n\n") + joinedLines(kWithoutStockHead, withoutStock_);
    if (!text.empty()) frame::WarningBox(text);
}

bool Frm_CheckFact1::SCmd_Confirm_Click()
{
    if (!frame::ConfirmBox(kConfirmQuestion)) return false;
    editors_->closeAll();
    notConfirmed_.clear();
    withoutStock_.clear();
    ui::FlexGrid& g = *grid();
    for (int r = 1; r < g.rows(); ++r)
        if (lines_->IsGroupHeadRow(r) && kit::RowState(g, r) == kit::GridRowState::Changed) confirmRow(r);
    for (int r = 1; r < g.rows(); ++r) {
        if (!lines_->IsGroupHeadRow(r)) continue;
        kit::SetRowState(g, r, kit::GridRowState::Unchanged);
        kit::MarkGridRow(g, r, 0);
    }
    // The grid shows what is stored now; the number stays in the box.
    const std::string loaded = LoadedOrderNo();
    if (!loaded.empty()) {
        refillOrderList();
        order_->box().setEditText(kit::qs(loaded));
        LoadLines(loaded);
    }
    c_.confirm.setEnabled(false);
    reportLeftLines();
    return true;
}

}  // namespace stocktaking
