// The instruction screen's cell editing: which cells open, what each
// editor offers, the checks of a chosen or typed value, how a taken code
// completes its row, and how a row is found changed.
#include "checkplan1_tables.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace stocktaking {

namespace ui = platform::ui;
using namespace checkplan;
using kit::EditorKind;
using kit::FieldOf;
using kit::GridRowState;
using kit::qs;

namespace {

// The compared cells of a row and their loaded texts: a row whose cells
// all read as loaded is unchanged again.
constexpr int kComparedCols[] = {kCode, kType, kReasonCode, kStock, kCell};

QStringList resultItems(std::int32_t count, bool withSecond)
{
    QStringList items;
    for (const kit::ResultRow row : kit::ResultRows(count))
        items << qs(withSecond ? row.field(1) + std::string(values::kComboColon) + row.field(2) : row.field(1));
    return items;
}

// The first item that begins with the text, else the first.
void choosePrefix(QComboBox& list, const std::string& text)
{
    const int at = text.empty() ? -1 : kit::ComboPrefixIndex(list, text);
    list.setCurrentIndex(at >= 0 ? at : (list.count() > 0 ? 0 : -1));
}

}  // namespace

// A confirmed line, one a terminal holds and a stock row shown by F7 take
// no edit; the input row takes only a code and a lot.
bool Frm_CheckPlan1::cellOpens(int row, int col) const
{
    const ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows() || g.rowHidden(row) || isLotRow(row)) return false;
    if (lines().EditorOf(col) == EditorKind::None) return false;
    if (kit::StatusNumber(g.textMatrix(row, kStatus)).value_or(-1) != 0) return false;
    if (lines().IsNewEntryRow(row)) return col == kCode || col == kLot;
    return true;
}

std::optional<QStringList> Frm_CheckPlan1::itemCodes(const std::string& typed)
{
    check_->StockType = stockType_;
    const std::int32_t n = check_->GetItemCode("", typed, !typed.empty());
    if (n <= 0) return std::nullopt;
    return resultItems(n, false);
}

EditorKind Frm_CheckPlan1::beginCellEdit(int row, int col)
{
    if (!cellOpens(row, col)) return EditorKind::None;
    ui::FlexGrid& g = *grid();
    Cls_Check& c = *check_;
    const std::string cell = g.textMatrix(row, col);
    c.OrderNo = LoadedOrderNo();
    c.StockType = stockType_;
    c.Item_Code = g.textMatrix(row, kCode);
    c.Item_Type = g.textMatrix(row, kType);
    c.StockNo = g.textMatrix(row, kStock);
    const EditorKind kind = lines().EditorOf(col);
    switch (col) {
        case kCode:
            fillCommonEditor(kind, row, col, 0);
            return kind;
        case kPeriod:
            fillCommonEditor(kind, row, col, 10);
            return kind;
        case kLot:
            codeList().replaceItems(resultItems(c.GetLotData2(true, false), true));
            codeList().setEditText(qs(cell));
            return kind;
        case kReasonName: {
            codeList().replaceItems(resultItems(c.GetReasonData(), true));
            const std::string code = g.textMatrix(row, kReasonCode);
            codeList().setEditText(qs(code.empty() ? cell : code + std::string(values::kComboColon) + cell));
            return kind;
        }
        default:
            break;
    }
    QComboBox& list = editors().list(kind);
    list.clear();
    switch (col) {
        case kType:
            if (!c.Item_Code.empty()) list.addItems(resultItems(c.GetItemType(), false));
            break;
        case kStock:
            list.addItems(resultItems(values::ToLongOrZero(c.GetDoubleStockNo(false)), false));
            break;
        case kCell:
            list.addItems(resultItems(values::ToLongOrZero(c.GetDoubleCellno(false)), false));
            break;
        default:
            return EditorKind::None;
    }
    choosePrefix(list, cell);
    return kind;
}

// A code must be one of the list's; a type must name a part.
kit::TextCheck Frm_CheckPlan1::checkChoice(int row, int col, const std::string& text)
{
    const ui::FlexGrid& g = *grid();
    if (col == kType) {
        check_->StockType = stockType_;
        check_->Item_Code = g.textMatrix(row, kCode);
        check_->Item_Type = text;
        if (values::ToDoubleOrZero(values::ComboCode(check_->GetItemName())) <= 0)
            return {.refused = true, .reopen = false};
        return {.value = text};
    }
    if (col != kCode) return {.value = text};
    const std::string listed = kit::ListedEntry(codeList(), text);
    const bool parts = stockType_ == "0";
    if (!listed.empty()) {
        check_->Item_Code = values::ComboCode(listed);
        // A part without a type in the master cannot be counted.
        if (!parts || check_->GetItemType() > 0) return {.value = values::ComboCode(listed)};
    }
    if (listed.empty() && lines().IsNewEntryRow(row)) return {.refused = true, .reopen = false};
    showKind(row);
    return {.refused = true, .message = kit::kNoSuchPart};
}

kit::TextCheck Frm_CheckPlan1::checkText(int /*row*/, int col, const std::string& text) const
{
    if (col != kPeriod) return {.value = text};
    std::string period = platform::vb::Trim(text);
    // The date's own warning names what is wrong with it.
    if (!period.empty() && !values::NormalizeDateText(period, true)) return {.refused = true};
    return {.value = period};
}

void Frm_CheckPlan1::takeChoice(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    Cls_Check& c = *check_;
    c.StockType = stockType_;
    const auto place = [&](const std::string& found) {
        g.setTextMatrix(row, kLot, FieldOf(found, 1));
        g.setTextMatrix(row, kStock, FieldOf(found, 2));
        g.setTextMatrix(row, kCell, FieldOf(found, 3));
    };
    switch (col) {
        case kCode:
            takeItemCode(row, text);
            break;
        case kType: {
            g.setTextMatrix(row, kType, text);
            g.setTextMatrix(row, kName, values::ComboName(c.GetItemName()));
            const std::string track = c.GetTrackFlag();
            g.setTextMatrix(row, kTrack, track);
            if (track != "1") {
                const std::string home = c.GetStockData();
                g.setTextMatrix(row, kStock, FieldOf(home, 1));
                g.setTextMatrix(row, kCell, FieldOf(home, 2));
                g.setTextMatrix(row, kMix, FieldOf(home, 3));
            }
            break;
        }
        case kLot: {
            c.Item_Code = g.textMatrix(row, kCode);
            c.Item_Type = g.textMatrix(row, kType);
            c.LotNo = values::ComboCode(kit::ListedEntry(codeList(), text));
            place(c.GetLotData3(false, false));
            break;
        }
        case kStock:
            g.setTextMatrix(row, kStock, values::ComboCode(text));
            c.Item_Code = g.textMatrix(row, kCode);
            c.Item_Type = g.textMatrix(row, kType);
            c.StockNo = g.textMatrix(row, kStock);
            g.setTextMatrix(row, kCell, FieldOf(c.GetDoubleCellno(true), 1));
            showKind(row);
            break;
        case kCell:
            g.setTextMatrix(row, kCell, text);
            break;
        case kReasonName: {
            const std::string found = kit::ListedEntry(codeList(), text);
            g.setTextMatrix(row, kReasonCode, found.empty() ? found : values::ComboCode(found));
            g.setTextMatrix(row, kReasonName, found.empty() ? found : values::ComboName(found));
            break;
        }
        default:
            break;
    }
    checkRowChanged(row);
}

void Frm_CheckPlan1::takeText(int row, int col, const kit::TextCheck& check)
{
    if (col != kPeriod || lines().IsNewEntryRow(row)) return;
    grid()->setTextMatrix(row, kPeriod, check.value);
    checkRowChanged(row);
}

// A code taken completes its row: the item's first lot in stock by its
// warehouse's picking order, its type, name and tracking, and for a part
// its home slot, and for an untracked part its home place. On the input
// row it starts a new line below which a new input row waits.
void Frm_CheckPlan1::takeItemCode(int row, const std::string& code)
{
    ui::FlexGrid& g = *grid();
    Cls_Check& c = *check_;
    const bool entryRow = lines().IsNewEntryRow(row);
    const bool parts = stockType_ == "0";
    g.setTextMatrix(row, kCode, code);
    c.Item_Code = code;
    if (parts) {
        check_->StockType = "0";
        const kit::ResultRows types(c.GetItemType());
        std::string type = types.empty() ? std::string() : types[0].field(1);
        const std::string shown = g.textMatrix(row, kType);
        for (const kit::ResultRow t : types)
            if (!shown.empty() && t.field(1).rfind(shown, 0) == 0) {
                type = t.field(1);
                break;
            }
        c.Item_Type = type;
    } else {
        c.Item_Type.clear();
    }
    g.setTextMatrix(row, kType, c.Item_Type);
    c.StockNo.clear();
    const std::string first = c.GetLotData3(true, false);
    g.setTextMatrix(row, kLot, FieldOf(first, 1));
    g.setTextMatrix(row, kStock, FieldOf(first, 2));
    g.setTextMatrix(row, kCell, FieldOf(first, 3));
    g.setTextMatrix(row, kName, values::ComboName(c.GetItemName()));
    g.setTextMatrix(row, kTrack, parts ? c.GetTrackFlag() : cellFlag_);
    if (parts) {
        const std::string home = c.GetStockData();
        g.setTextMatrix(row, kMix, FieldOf(home, 3));
        if (g.textMatrix(row, kTrack) != "1") {
            g.setTextMatrix(row, kStock, FieldOf(home, 1));
            g.setTextMatrix(row, kCell, FieldOf(home, 2));
        }
    }
    showKind(row);
    if (entryRow) startTypedLine(row, true, kStatus, kNo);
    showExpandMark(row);
}

void Frm_CheckPlan1::showKind(int row)
{
    ui::FlexGrid& g = *grid();
    const std::string stock = platform::vb::Trim(g.textMatrix(row, kStock));
    if (stock.empty()) {
        g.setTextMatrix(row, kKind, "");
        return;
    }
    stores::Cls_Stock warehouse;
    warehouse.StockNo = stock;
    if (const char* word = kindWord(platform::vb::Trim(warehouse.GetFlag1()))) g.setTextMatrix(row, kKind, word);
}

// A stored line is changed while one of its compared cells (or its period)
// differs from what was loaded, and unchanged again once all read as
// loaded; the save is on while a line is marked.
void Frm_CheckPlan1::checkRowChanged(int row)
{
    ui::FlexGrid& g = *grid();
    const GridRowState state = kit::RowState(g, row);
    if (row >= 1 && !lines().IsNewEntryRow(row) && (state == GridRowState::Unchanged || state == GridRowState::Changed)) {
        bool same = kit::columns::KeptText(kit::CellForm::Date, g.textMatrix(row, kPeriod)) == g.cellData(row, kPeriod);
        for (const int col : kComparedCols) same = same && g.textMatrix(row, col) == g.cellData(row, col);
        kit::SetRowState(g, row, same ? GridRowState::Unchanged : GridRowState::Changed);
        kit::MarkGridRow(g, row, same ? 0 : 2);
        if (!same)
            kit::ColorGridRowByStatus(g, row, kGridSpec.changedColour);
        else if (const kit::StatusLook* look = lines().FindStatus(g.textMatrix(row, kStatus)))
            kit::ColorGridRowByStatus(g, row, look->colour == 0 ? 6 : look->colour);
    }
    bool marked = false;
    for (int r = 1; r < lines().NewEntryRow() && !marked; ++r) {
        const GridRowState s = kit::RowState(g, r);
        marked = s != GridRowState::Unchanged && s != GridRowState::NewDeleted;
    }
    c_.save.setEnabled(marked);
}

std::optional<kit::GridCell> Frm_CheckPlan1::nextCell(int row, int col) const
{
    const kit::EditorStep* step = lines().Step(col);
    if (!step || step->nextOnHead == 0) return std::nullopt;
    if (step->nextRow) {
        if (row >= lines().NewEntryRow()) return std::nullopt;
        return kit::GridCell{row + 1, step->nextOnHead};
    }
    return kit::GridCell{row, step->nextOnHead};
}

int Frm_CheckPlan1::enterRule(int col)
{
    return col;
}

}  // namespace stocktaking
