// Corrections typed into the stock inquiry's grid: the quantity and lot
// text box and the cell and lot list laid over a cell, their checks, the
// marks of a changed row, and where Enter goes next.
#include "instock_columns.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid.h"
#include "warehouse/stock/frm_instock.h"
#include "warehouse/stock/total.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stock {
namespace {

namespace ui = platform::ui;

using kit::kDigitsOnly;
using kit::kTooLarge;
constexpr double kLargestQuantity = 99999999;
constexpr int kQuantityChars = 8;
constexpr int kLotChars = 16;
constexpr int kRedRow = 5;

std::string qtyText(const std::string& typed)
{
    return values::FormatQtyText(typed, 1, values::kPartsQty);
}

bool isExpandMark(const std::string& mark)
{
    return mark == "+" || mark == "-";
}

// The words of the rules by which no cell was found.
std::string rulesText(const std::string& warehouse, std::int16_t cellFlag, std::int16_t mixFlag)
{
    std::string text = "利用可能の棚はありません！　倉庫番号「" + warehouse + "」、";
    if (cellFlag == 0) text += "固定棚、";
    if (cellFlag == 1) text += "フリー棚、";
    if (mixFlag == 0) text += "混載しない。";
    if (mixFlag == 1) text += "混載する。";
    if (mixFlag == 2) text += "混載する（ロット）。";
    return text;
}

}  // namespace

void Frm_InStock::openByUser()
{
    const ui::FlexGrid& g = vsFG();
    const int row = g.row();
    if (generalUser() || row < 1 || isExpandMark(g.textMatrix(row, kExpand))) return;
    const int col = g.col();
    if (zeroStockMode()) {
        if (col == kQty || col == kCell || col == kLot) StartCellEdit(row, col);
    } else if (col == kQty) {
        TBShow(row);
    }
}

void Frm_InStock::TBShow(int row)
{
    EditRow = row;
    EditCol = kQty;
    control<QLineEdit>("edt_Num").setMaxLength(kQuantityChars);
    PlaceTextEditor(row, kQty, false);
}

int Frm_InStock::StartCellEdit(int row, int col)
{
    EditRow = row;
    EditCol = col;
    ui::WaitCursor wait;
    ui::FlexGrid& g = vsFG();
    auto* list = &control<QComboBox>("Cmb_List1");
    const bool hasStockRow = !g.textMatrix(row, kExpand).empty();
    if (col == kQty || (col == kLot && !hasStockRow)) {
        control<QLineEdit>("edt_Num").setMaxLength(col == kQty ? kQuantityChars : kLotChars);
        PlaceTextEditor(row, col, false);
        return 0;
    }
    if (col == kCell) {
        if (hasStockRow) return 0;
        const int found = lookUpCells(row, g.textMatrix(row, kCell).substr(0, 2), false);
        if (found < 1) {
            frame::ErrorBox(rulesText(g.textMatrix(row, kStockNo), lastCellFlag_, lastMixFlag_));
            g.setTextMatrix(row, kCell, "");
            return 0;
        }
        kit::FindComboItem(*list, instock::rightTrimmed(g.textMatrix(row, kCell)), true);
        PlaceListEditor(row, col);
        return 0;
    }
    if (col == kLot) {
        QSignalBlocker quiet(list);
        list->clear();
        Cls_Total& t = total();
        const int head = GroupHeadRow(row);
        t.MatCode = g.textMatrix(head, kCode);
        t.MatType = g.textMatrix(head, kType);
        t.Stock_No = g.textMatrix(row, kStockNo);
        t.CellNo.clear();
        const int lots = t.GetLotData(true);
        if (lots >= 1) kit::FillComboFromResult(*list, lots, false, false, 0);
        kit::FindComboItem(*list, g.textMatrix(row, kLot), true);
        PlaceListEditor(row, col);
        return 0;
    }
    return -1;
}

int Frm_InStock::lookUpCells(int row, const std::string& prefix, bool typing)
{
    ui::FlexGrid& g = vsFG();
    const int head = GroupHeadRow(row);
    goodsin::Cls_Input& in = input();
    in.Item_Code = g.textMatrix(head, kCode);
    in.Item_Type = g.textMatrix(head, kType);
    in.StockNo = g.textMatrix(row, kStockNo);
    in.LotNo = g.textMatrix(row, kLot);
    // Cells the grid already gives to other rows, by the mixing rule that
    // the look-up before this one left.
    std::string excluded;
    for (int i = 1; i < g.rows(); ++i) {
        if (i == row || g.textMatrix(i, kStockNo) != in.StockNo || g.textMatrix(i, kCell).empty()) continue;
        const int otherHead = GroupHeadRow(i);
        const bool otherItem =
            g.textMatrix(otherHead, kCode) != in.Item_Code || g.textMatrix(otherHead, kType) != in.Item_Type;
        bool exclude = false;
        if (lastMixFlag_ == 0) exclude = typing || otherItem || g.textMatrix(i, kLot) != in.LotNo;
        if (lastMixFlag_ == 2) exclude = typing ? otherHead != head : otherItem;
        if (!exclude) continue;
        if (!excluded.empty()) excluded += ",";
        excluded += g.textMatrix(i, kCell);
    }
    const goodsin::LocationChoice choice = in.GetCellnoEx(prefix, excluded);
    if (choice.rules) {
        lastCellFlag_ = choice.rules->cellflag;
        lastMixFlag_ = choice.rules->mixflag;
    }
    auto* list = &control<QComboBox>("Cmb_List1");
    QSignalBlocker quiet(list);
    list->clear();
    if (choice.count < 1) return 0;
    kit::FillComboFromResult(*list, choice.count, false, false, 0);
    return choice.count;
}

void Frm_InStock::PlaceTextEditor(int row, int col, bool keep)
{
    auto* box = &control<QLineEdit>("edt_Num");
    if (!keep) box->setText(QString::fromStdString(vsFG().textMatrix(row, col)));
    ui::doEvents();
    textHost_->open(row, col);
    box->selectAll();
}

void Frm_InStock::PlaceListEditor(int row, int col)
{
    ui::doEvents();
    EditChanged = false;
    listHost_->open(row, col);
}

void Frm_InStock::closeEditors()
{
    textHost_->hide();
    listHost_->hide();
    EditRow = EditCol = 0;
    EditChanged = false;
}

// Esc: nothing is written.
void Frm_InStock::cancelEdit()
{
    closeEditors();
    vsFG().setFocus();
}

void Frm_InStock::onTextEnd(ui::EditEnd how)
{
    auto* box = &control<QLineEdit>("edt_Num");
    if (how == ui::EditEnd::Escape) {
        cancelEdit();
        return;
    }
    if (how == ui::EditEnd::Enter) {
        if (EditChanged) {
            MarkRowChanged(EditRow);
            if (CommitTextEdit(EditRow, EditCol)) {
                PlaceTextEditor(EditRow, EditCol, false);
                return;
            }
            SaveEnable();
        }
        moveOnAfterEnter();
        return;
    }
    // Leaving it: the value counts as typed.
    if (box->text().isEmpty()) {
        textHost_->hide();
        SaveEnable();
    } else if (EditCol == kLot) {
        CommitTextEdit(EditRow, kLot);
        SaveEnable();
        textHost_->hide();
    } else if (!TBChange(EditRow)) {
        textHost_->hide();
        return;
    } else {
        SaveEnable();
        textHost_->hide();
    }
    EditRow = 0;
    EditCol = 0;
}

void Frm_InStock::moveOnAfterEnter()
{
    int row = EditRow, col = EditCol;
    textHost_->hide();
    listHost_->hide();
    EditChanged = false;
    EditRow = EditCol = 0;
    vsFG().setFocus();
    NextEditCell(row, col);
    if (row >= vsFG().rows()) {
        vsFG().setRow(vsFG().rows() - 1);
        return;
    }
    StartCellEdit(row, col);
}

bool Frm_InStock::CommitTextEdit(int row, int col)
{
    ui::FlexGrid& g = vsFG();
    const std::string typed = control<QLineEdit>("edt_Num").text().toStdString();
    if (col == kLot) {
        if (qtyText(typed) != g.cellData(row, kLot)) g.setCell(row, kLot, typed);
        return false;
    }
    if (col != kQty) return false;
    const bool head = IsGroupHead(row);
    const bool blank = platform::vb::Trim(typed).empty();
    if (!blank) {
        if (!platform::vb::IsNumeric(typed)) {
            frame::WarningBox(kDigitsOnly);
            return true;
        }
        if (values::ToDoubleOrZero(typed) > kLargestQuantity) {
            frame::WarningBox(kTooLarge);
            return true;
        }
        if (head) {
            g.setTextMatrix(row, kQty, qtyText(typed));
            return false;
        }
    } else if (head) {
        g.setTextMatrix(row, kQty, "");
        return false;
    }
    // A lot row: the item row follows by the difference.
    const std::string formatted = qtyText(typed);
    if (formatted == g.cellData(row, kQty)) return false;
    LotRecord& record = LotRecords[static_cast<std::size_t>(values::ToLongOrZero(g.cellData(row, kExpand)))];
    const double value = values::ToDoubleOrZero(formatted);
    const int group = GroupHeadRow(row);
    const std::string itemQty = g.textMatrix(group, kQty);
    const double itemValue =
        platform::vb::IsNumeric(itemQty) ? values::ToDoubleOrZero(itemQty) + value - record.Qty : value;
    g.setTextMatrix(group, kQty, instock::plainNumber(values::RoundQty(itemValue, values::kPartsQty)));
    const bool numeric = platform::vb::IsNumeric(typed);
    g.setTextMatrix(row, kQty, numeric ? instock::plainNumber(value) : std::string());
    record.Qty = value;
    g.setCellData(row, kQty, numeric ? formatted : std::string());
    return false;
}

bool Frm_InStock::TBChange(int row)
{
    ui::FlexGrid& g = vsFG();
    const std::string typed = control<QLineEdit>("edt_Num").text().toStdString();
    if (!platform::vb::IsNumeric(typed)) {
        frame::WarningBox(kDigitsOnly);
        return false;
    }
    if (values::ToDoubleOrZero(typed) > kLargestQuantity) {
        frame::WarningBox(kTooLarge);
        return false;
    }
    if (qtyText(typed) == g.textMatrix(row, EditCol)) return false;
    g.setTextMatrix(row, EditCol, qtyText(typed));
    int red = row;
    if (!zeroStockMode()) {
        // The item row is the sum of its lot rows, each lot's record taking
        // its row's quantity.
        red = GroupHeadRow(row);
        double sum = 0;
        for (int r = red + 1; r < g.rows() && !isExpandMark(g.textMatrix(r, kExpand)) && !IsGroupHead(r); ++r) {
            const double q = values::ToDoubleOrZero(g.textMatrix(r, kQty));
            LotRecords[static_cast<std::size_t>(values::ToLongOrZero(g.cellData(r, kExpand)))].Qty = q;
            sum += q;
        }
        g.setTextMatrix(red, kQty, instock::plainNumber(values::RoundQty(sum, values::kPartsQty)));
    }
    kit::ColorGridRowByStatus(g, red, kRedRow);
    return true;
}

void Frm_InStock::MarkRowChanged(int row)
{
    ui::FlexGrid& g = vsFG();
    const int head = GroupHeadRow(row);
    if (head < 1) return;
    kit::MarkGridRow(g, head, 2);
    kit::ColorGridRowByStatus(g, head, kRedRow);
    SaveEnable();
    if (row != head) {
        kit::ColorGridRowByStatus(g, row, kRedRow);
        SaveEnable();
    }
}

void Frm_InStock::SaveEnable()
{
    ui::FlexGrid& g = vsFG();
    auto* save = &control<QPushButton>("Scmd_Save");
    if (g.rows() < 2) {
        save->setEnabled(false);
        return;
    }
    const int row = EditRow;
    if (row < 1 || row >= g.rows()) return;
    // The amount is the item's: its quantity times its price, in decimals.
    const int head = GroupHeadRow(row);
    const double before = values::ToDoubleOrZero(g.textMatrix(head, kAmount));
    const double amount =
        values::ToDoubleOrZero(g.textMatrix(head, kQty)) * values::ToDoubleOrZero(g.textMatrix(head, kPrice));
    pageTotal_ += instock::tenThousandths(amount) - instock::tenThousandths(before);
    g.setTextMatrix(head, kAmount, instock::amountText(amount));
    control<QLabel>("lbl_sumprice").setText(QString::fromStdString(instock::amountText(pageTotal_ / 10000.0)));
    for (int col : {kQty, kLot})
        if (g.textMatrix(row, col) != g.cellData(row, col)) {
            kit::ColorGridRowByStatus(g, row, kRedRow);
            save->setEnabled(true);
        }
}

void Frm_InStock::NextEditCell(int& row, int& col) const
{
    const ui::FlexGrid& g = vsFG();
    const int last = g.rows() - 1;
    if (zeroStockMode()) {
        if (col == kQty) {
            col = g.textMatrix(row, kExpand).empty() ? kCell : kLot;
        } else if (col == kCell) {
            col = kLot;
        } else {
            col = kQty;
            row = row >= last ? 1 : row + 1;
        }
        return;
    }
    col = kQty;
    const int from = row >= last ? 2 : row + 1;
    for (int r = from; r <= last; ++r)
        if (!IsGroupHead(r)) {
            row = r;
            return;
        }
}

void Frm_InStock::onListEnd(ui::EditEnd how)
{
    auto* list = &control<QComboBox>("Cmb_List1");
    ui::FlexGrid& g = vsFG();
    if (how == ui::EditEnd::Escape) {
        cancelEdit();
        return;
    }
    if (how == ui::EditEnd::Enter) {
        listHost_->hide();
        g.setFocus();
    }
    if (g.textMatrix(EditRow, EditCol).empty() && !list->currentText().isEmpty()) EditChanged = true;
    if (EditChanged) {
        MarkRowChanged(EditRow);
        if (CommitListChoice(EditRow, EditCol) == -1) return;
    }
    SaveEnable();
    if (how == ui::EditEnd::Enter) {
        moveOnAfterEnter();
        return;
    }
    listHost_->hide();
    EditChanged = false;
    EditRow = EditCol = 0;
}

int Frm_InStock::CommitListChoice(int row, int col)
{
    ui::FlexGrid& g = vsFG();
    auto* list = &control<QComboBox>("Cmb_List1");
    if (col == kCell) {
        if (!IsGroupHead(row)) return 0;
        const std::string typed = list->currentText().toStdString();
        if (kit::FindComboItem(*list, typed, true) < 0) {
            g.setTextMatrix(row, kCell, "");
            listHost_->open(row, col);
            return -1;
        }
        g.setTextMatrix(row, kCell, list->currentText().toStdString());
        return 0;
    }
    if (col == kLot) {
        if (g.textMatrix(row, kExpand).empty() || !IsGroupHead(row)) return 0;
        g.setTextMatrix(row, kLot, list->currentText().toStdString());
        Cls_Total& t = total();
        t.MatCode = g.textMatrix(row, kCode);
        t.MatType = g.textMatrix(row, kType);
        t.Stock_No = g.textMatrix(row, kStockNo);
        t.LotNo = g.textMatrix(row, kLot);
        g.setTextMatrix(row, kCell, t.GetCellData());
    }
    return 0;
}

void Frm_InStock::onListTyped(const QString& text)
{
    if (!listHost_->isOpen() || EditCol != kCell || text.toStdString() == LastCellText) return;
    EditChanged = true;
    const std::string typed = text.toStdString();
    auto* list = &control<QComboBox>("Cmb_List1");
    if (lookUpCells(EditRow, typed, true) < 1) {
        LastCellText.clear();
        return;
    }
    LastCellText = typed;
    QSignalBlocker quiet(list);
    list->setEditText(text);
    list->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
}

void Frm_InStock::rowChange()
{
    const ui::FlexGrid& g = vsFG();
    auto* del = &control<QPushButton>("SCmd_Del");
    const int row = g.row();
    if (row < 1) {
        del->setEnabled(false);
        return;
    }
    if (zeroStockMode())
        del->setEnabled(!g.textMatrix(row, kExpand).empty());
    else
        del->setEnabled(!IsGroupHead(row) && values::ToDoubleOrZero(g.textMatrix(row, kQty)) == 0);
}

}  // namespace stock
