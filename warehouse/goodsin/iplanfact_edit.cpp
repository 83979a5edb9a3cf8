// The urgent result screen's cell editing: which cells of which rows open,
// the item list of the code cell, a line started by choosing an item on
// the new-entry row, and the checks of a typed quantity and lot. Nothing
// here writes to the database.
#include "iplanfact_tables.h"
#include "platform/ui/screen.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace goodsin {

namespace ui = platform::ui;
using namespace iplanfact;
using kit::EditorKind;
using kit::TextCheck;

namespace {

// The value part of a "count：value" answer.
std::string valuePart(const std::string& answer)
{
    return platform::vb::Trim(values::ComboName(answer));
}

std::string quantityText(const std::string& value)
{
    return values::FormatQtyText(value.empty() ? "0" : value, 1, values::kPartsQty);
}

}  // namespace

void Frm_IPlanFact::bindEditors()
{
    editors_ = std::make_unique<kit::CellEditors>(
        *grid(), kit::CellEditors::Hooks{
                     .fill = [this](int row, int col) { return OpenCellEditor(row, col); },
                     .check = [this](const kit::CellEdit& e) { return checkEdit(e); },
                     .commit = {},
                     .next = [this](int row, int col) { return nextEditCell(row, col); },
                     .ended = [this](const kit::CellEdit&) { updateRowButtons(); },
                 });
    editors_->make<ui::TypeAheadCombo>(EditorKind::CodeList, "cmb_List", kit::ChangeRule::Typed);
    auto& text = editors_->make<QLineEdit>(EditorKind::Text, "edt_List", kit::ChangeRule::Typed);
    (void)text;
    connect(grid(), &ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space) editors_->open(grid()->row(), grid()->col());
    });
    connect(grid(), &ui::FlexGrid::dblClick, this, [this] {
        if (grid()->row() > 0 && grid()->col() > 0) editors_->open(grid()->row(), grid()->col());
    });
}

// Enter goes on along the editor table on the same line; the lot ends
// the walk.
std::optional<kit::GridCell> Frm_IPlanFact::nextEditCell(int row, int col) const
{
    const kit::EditorStep* step = lines_->Step(col);
    if (!step || step->nextOnHead == col || !typedLine(row)) return std::nullopt;
    return kit::GridCell{.row = row, .col = step->nextOnHead};
}

// A line typed on this screen and not confirmed yet: the new-entry row
// and the lines started on it, with their lot rows.
bool Frm_IPlanFact::typedLine(int row) const
{
    return row >= 1 && row < grid()->rows() && kit::RowState(*grid(), row) == kit::GridRowState::New;
}

// Stored lines are not edited here (a finished line's quantity included:
// no confirm would write it); the new-entry row opens its code only; a
// lot-managed line leaves its quantity, lot, place and expiry to its lot
// rows, which open only those.
bool Frm_IPlanFact::cellOpens(int row, int col) const
{
    if (!typedLine(row) || grid()->rowHidden(row)) return false;
    if (lines_->IsNewEntryRow(row)) return col == kCode;
    const int line = GetGroupHeadRow(row);
    if (line < 1 || !IsLotManagedRow(line)) return row == line;
    const bool lotColumn = std::find(std::begin(kLotRowCols), std::end(kLotRowCols), col) != std::end(kLotRowCols);
    return row == line ? !lotColumn : lotColumn;
}

EditorKind Frm_IPlanFact::OpenCellEditor(int row, int col)
{
    if (!cellOpens(row, col)) return EditorKind::None;
    const ui::FlexGrid& g = *grid();
    const EditorKind kind = lines_->EditorOf(col);
    if (kind == EditorKind::CodeList) {
        ui::WaitCursor wait;
        QComboBox& list = editors_->list(kind);
        list.clear();
        if (input_->GetItemCode("", "", TargetTable, false) > 0)
            for (const kit::ResultRow line : kit::ResultRows())
                list.addItem(kit::qs(line.field(1) + std::string(values::kComboColon) + line.field(2)));
        list.setEditText(kit::qs(g.textMatrix(row, kCode)));
        return kind;
    }
    if (kind != EditorKind::Text) return EditorKind::None;
    QLineEdit& edit = editors_->text();
    edit.setMaxLength(col == kReal ? kQuantityLength : col == kPeriod ? kExpiryLength : kLotLength);
    edit.setText(kit::qs(g.textMatrix(row, col)));
    edit.selectAll();
    for (QPushButton* b : {&ui_->addRow, &ui_->expand}) b->setEnabled(false);
    return kind;
}

TextCheck Frm_IPlanFact::checkEdit(const kit::CellEdit& edit)
{
    if (edit.kind == EditorKind::CodeList) return CheckComboCell(edit.row, edit.col, edit.text);
    return CheckTextCell(edit.row, edit.col, edit.text);
}

// A code not on the list empties the new-entry row silently and is
// refused elsewhere with its box; a part without a type is refused alike.
TextCheck Frm_IPlanFact::CheckComboCell(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    const std::string item = kit::ListedEntry(editors_->list(EditorKind::CodeList), text);
    const bool entry = lines_->IsNewEntryRow(row);
    if (item.empty()) {
        if (entry) {
            g.setTextMatrix(row, col, "");
            return {.refused = true, .reopen = false};
        }
        return {.refused = true, .message = kit::kNoSuchPart};
    }
    input_->Item_Code = values::ComboCode(item);
    if (TargetTable == kit::kTargetTables[0]) {
        const std::int32_t count = input_->GetItemType();
        if (count <= 0) return {.refused = true, .message = kit::kNoSuchPart};
        // The type the line holds when the part has it, else the first.
        const kit::ResultRows types(count);
        const std::string held = g.textMatrix(row, kType);
        if (types.empty()) return {.refused = true, .message = kit::kNoSuchPart};
        input_->Item_Type = types[0].field(1);
        for (std::size_t i = 0; i < types.size(); ++i)
            if (!held.empty() && types[i].field(1).starts_with(held)) input_->Item_Type = types[i].field(1);
    } else {
        input_->Item_Type.clear();
    }
    takeItemCode(row, input_->Item_Code);
    return {.value = input_->Item_Code};
}

// The line takes the part: its type, name, weight, case quantity, lot
// flag, default location and supplier, status "0"; on the new-entry row
// it becomes a line and a fresh new-entry row follows.
void Frm_IPlanFact::takeItemCode(int row, const std::string& code)
{
    ui::FlexGrid& g = *grid();
    g.setTextMatrix(row, kCode, code);
    g.setTextMatrix(row, kType, input_->Item_Type);
    g.setTextMatrix(row, kName, valuePart(input_->GetItemName(TargetTable)));
    if (TargetTable == kit::kTargetTables[0]) {
        g.setTextMatrix(row, kTrack, valuePart(input_->GetTrackFlag()));
        g.setTextMatrix(row, kContent, quantityText(valuePart(input_->GetItemContent())));
        g.setTextMatrix(row, kWeight, quantityText(valuePart(input_->GetItemWeight())));
        const std::string place = input_->GetStockData();
        g.setTextMatrix(row, kStock, frame::NthField(place, 1, "\t"));
        g.setTextMatrix(row, kCell, frame::NthField(place, 2, "\t"));
        g.setTextMatrix(row, kMix, frame::NthField(place, 3, "\t"));
    } else {
        g.setTextMatrix(row, kTrack, "1");
        g.setTextMatrix(row, kContent, quantityText("0"));
        g.setTextMatrix(row, kWeight, quantityText("0"));
    }
    kit::ShowWarehouseKind(g, row, kStock, kKind);
    const std::string supplier = input_->GetSupplyData();
    g.setTextMatrix(row, kSupCode, frame::NthField(supplier, 1, "\t"));
    g.setTextMatrix(row, kSupName, frame::NthField(supplier, 2, "\t"));
    g.setTextMatrix(row, kStatus, "0");
    if (IsLotManagedRow(row)) {
        g.setTextMatrix(row, kLot, "");
        g.setTextMatrix(row, kCell, "");
        g.setTextMatrix(row, kPeriod, "");
        if (g.textMatrix(row, kExpand) != kit::kOpenMark) {
            g.setTextMatrix(row, kExpand, kit::kClosedMark);
            g.setTextMatrix(row, kReal, quantityText("0"));
        }
    } else if (g.textMatrix(row, kExpand) == kit::kClosedMark) {
        g.setTextMatrix(row, kExpand, "");
    }
    lineStarted(row);
    updateRowButtons();
}

// On a lot row the lot's entry takes what its cells take: its quantity
// (and with it its tick and the line's total), its lot and its expiry.
TextCheck Frm_IPlanFact::CheckTextCell(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    LotEntry* entry = entryOf(row);
    if (col == kReal) {
        TextCheck check = kit::CheckQuantity(text);
        if (check.refused) return check;
        g.setTextMatrix(row, kReal, quantityText(platform::vb::Trim(text)));
        if (entry) {
            entry->RealNum = values::ToDoubleOrZero(g.textMatrix(row, kReal));
            entry->Taken = entry->RealNum > 0;
            g.setCellCheck(row, kExpand, entry->Taken ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
            showLineTotal(GetGroupHeadRow(row));
        }
        return {.value = g.textMatrix(row, kReal)};
    }
    if (col == kPeriod) {
        const TextCheck check = kit::CheckExpiry(text);
        if (check.refused) return check;
        g.setTextMatrix(row, kPeriod, check.value);
        if (entry) entry->Period = check.value;
        return check;
    }
    if (!values::IsSingleByte(text)) return {.refused = true, .message = kit::kSingleByteOnly};
    if (col == kLot && entry) {
        // A lot is on its line once: another live lot of the line holding
        // it refuses it.
        const std::string wanted = platform::vb::Trim(text);
        for (const std::size_t i : LotTable.of(entry->IndexNo)) {
            const LotEntry& other = LotTable[i];
            if (&other != entry && !other.Deleted && !wanted.empty() && other.LotNo == wanted)
                return {.refused = true, .message = values::UserFieldCaption(kit::kLotExists)};
        }
        entry->LotNo = wanted;
        g.setCellData(row, kLot, wanted);
        g.setTextMatrix(row, kLot, wanted);
        return {.value = wanted};
    }
    g.setTextMatrix(row, col, text);
    return {.value = text};
}

}  // namespace goodsin
