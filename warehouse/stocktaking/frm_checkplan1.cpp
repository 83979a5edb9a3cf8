// The instruction screen's window: its controls, the grid's columns, the
// selection strip and its warehouse, loading a slip, the proposal from
// stock, the F7 stock rows of a line and the request list.
#include "warehouse/stocktaking/frm_checkplan1.h"

#include "checkplan1_tables.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace stocktaking {

namespace ui = platform::ui;
using namespace checkplan;
using kit::ControlKind;
using kit::GridRowState;
using kit::StartState;

namespace {

constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};
// The grid is the one control here that follows both edges of the window; the two panels use the
// bar anchor instead.
constexpr kit::Anchor kRest{.right = true, .down = true};
constexpr const char* kKindStyle = "color: red; font-weight: bold;";

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {60, 60, 1200, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "削除(F3)", .rect = {1310, 60, 1200, 420}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {2560, 60, 1200, 420}, .parent = "BtnContainer", .key = 4, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {3810, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "棚卸指示作成", .rect = {5200, 60, 2400, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 1110}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {60, 120, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 90, 2200, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "倉庫：", .rect = {3500, 120, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {4250, 90, 2200, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label11", .rect = {6500, 120, 900, 300}, .parent = "ItemCon", .style = kKindStyle},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "棚番：", .rect = {7450, 120, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "Cmb_Cell1", .rect = {8200, 90, 1400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "～", .rect = {9620, 120, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::EditCombo, .name = "Cmb_Cell2", .rect = {9950, 90, 1400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "棚卸年月：", .rect = {11450, 120, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {12600, 90, 1700, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "部品分類：", .rect = {60, 600, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_Class", .rect = {1200, 570, 2200, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "部品部門：", .rect = {3500, 600, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_Dept", .rect = {4650, 570, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label9", .caption = "コード：", .rect = {6500, 600, 900, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "Txt_CodeBgn", .rect = {7450, 570, 1500, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label10", .caption = "～", .rect = {8970, 600, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "Txt_CodeEnd", .rect = {9300, 570, 1500, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label12", .caption = "作業理由：", .rect = {10850, 600, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_Reason", .rect = {12000, 570, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "決定", .rect = {13900, 540, 900, 390}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_Status", .rect = {14400, 120, 1500, 330}, .parent = "ItemCon", .align = Qt::AlignCenter},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1650, 15285, 6000}, .anchor = kRest},
};
// clang-format on

const kit::Handler<Frm_CheckPlan1> kHandlers[] = {
    {"SCmd_Confirm", &Frm_CheckPlan1::SCmd_Confirm_Click}, {"SCmd_Del", &Frm_CheckPlan1::SCmd_Del_Click},
    {"SCmd_Print", &Frm_CheckPlan1::SCmd_Print_Click},     {"SCmd_Exit", &Frm_CheckPlan1::SCmd_Exit_Click},
    {"Cmd_Search", &Frm_CheckPlan1::Cmd_Search_Click},
};

// The slip has no delete of its own: the line delete stands for it.
constexpr const char* kSlipButtons[] = {"SCmd_Print"};
// These are the control names of kControls as text, so renaming a control there means renaming it
// here, in bind and in kHandlers too.
constexpr kit::OrderScreen::OrderControls kSlipControls{.grid = "vsFG",
                                                        .orderBox = "cmb_DJ",
                                                        .save = "SCmd_Confirm",
                                                        .deleteLines = "SCmd_Del",
                                                        .deleteOrder = "SCmd_Del",
                                                        .statusLabel = "Lbl_Status",
                                                        .orderDate = "DTP_ZsDate",
                                                        .orderButtons = kSlipButtons};

// The lists of the selection strip (Cls_Item::InitCBData), below 15 dashes.
constexpr int kClassList = 0;
constexpr int kDeptList = 1;
constexpr int kDashWidth = 15;

// Entry 0 is the dash entry and is chosen at once, so a list nobody touches reads as "all" in
// chosenCode.
void fillSelectionRows(QComboBox& box, std::int32_t rows)
{
    kit::FillComboFromResult(box, rows, true, true, kDashWidth);
    box.setCurrentIndex(0);
}

// The item object lives until the box is filled, since the rows are read from its result inside
// this call.
void fillSelectionList(QComboBox& box, int list)
{
    parts::Cls_Item item;
    fillSelectionRows(box, item.InitCBData(list));
}

// The code of the chosen entry; empty for the dash entry (all).
std::string chosenCode(const QComboBox& box)
{
    // The test also covers index -1, a box with no entry chosen, so that case gives an empty code
    // instead of parsing blank text.
    return box.currentIndex() > 0 ? values::ComboCode(box.currentText().toStdString()) : std::string();
}

}  // namespace

// The widgets are built first and bound to c_; then come the line callbacks, the grid, the editors
// and the signal connections. The class, department and reason lists are filled here, while the
// warehouse list waits for firstShown.
Frm_CheckPlan1::Frm_CheckPlan1(const kit::ScreenContext& context, QWidget* parent)
    : kit::OrderScreen(kFormName, "棚卸指示作成", context, kGridSpec, kSlipControls,
                       kit::InstructionTexts(kSaveFailed), parent),
      check_(std::make_unique<Cls_Check>()),
      lots_(std::make_unique<kit::LotTable<SlipLot>>()),
      c_(bind(buildControls(kControls)))
{
    // Type "0" is also what warehouseChosen sets when no warehouse is chosen, so the record starts
    // in the "all warehouses" state although that slot has not run yet.
    check_->StockType = "0";
    check_->StockCellFlag.clear();
    bindLines({
        .fill = [this](int row, int col) { return beginCellEdit(row, col); },
        .checkText = [this](int row, int col, const std::string& text) { return checkText(row, col, text); },
        .checkChoice = [this](int row, int col, const std::string& text) { return checkChoice(row, col, text); },
        .takeText = [this](int row, int col, const kit::TextCheck& check) { takeText(row, col, check); },
        .takeChoice = [this](int row, int col, const std::string& text) { takeChoice(row, col, text); },
        .next = [this](int row, int col) { return nextCell(row, col); },
        .newStatusCol = kStatus,
    });
    kit::BuildOrderGrid<Cls_Check>(*grid(), kColumns, context, kNo, kExpand);
    buildLineEditors("cmb_Stock", [this](const std::string& typed) { return itemCodes(typed); });
    bindHandlers<Frm_CheckPlan1>(kHandlers);
    // F7 has no button on the bar, so the key is bound straight to the method.
    setFunctionKeys({{.number = 7, .button = nullptr, .run = [this] { ToggleLotRows(); }}});

    // The first callback looks up a line's stock rows and returns their indexes in lots_; the
    // second writes one of those entries into a grid row. The two meet in the index, so lots_ must
    // not be cleared between finding and writing.
    lotRows_ = std::make_unique<kit::LotRows>(
        *grid(), kit::LotRows::Columns{.mark = kExpand, .group = kLine},
        [this](int head) {
            ui::FlexGrid& g = *grid();
            const std::string line = g.textMatrix(head, kLine);
            check_->OrderNo = LoadedOrderNo();
            // The line's bound columns overwrite the matching fields of check_, a record shared
            // with loading and searching. Cmd_Search_Click therefore has to set its search fields
            // afresh on every run and cannot count on what an earlier step left there.
            kit::RowToRecord<Cls_Check>(g, head, kColumns, *check_);
            std::vector<std::size_t> found;
            for (const kit::ResultRow row : kit::ResultRows(check_->GetExsitLotNo()))
                found.push_back(lots_->add({.serial = line,
                                            .lot = row.field(1),
                                            .stock = row.field(2),
                                            .cell = row.field(3),
                                            .track = g.textMatrix(head, kTrack)})
                                    .index);
            return found;
        },
        [this](int at, std::size_t lot, int head) {
            ui::FlexGrid& g = *grid();
            const SlipLot& l = (*lots_)[lot];
            g.setTextMatrix(at, kLot, l.lot);
            g.setTextMatrix(at, kStock, l.stock);
            g.setTextMatrix(at, kCell, l.cell);
            // The lot row repeats its line's number in kLine, the group column given to LotRows,
            // which ties it to the line above.
            g.setTextMatrix(at, kLine, l.serial);
            g.setTextMatrix(at, kStatus, kNotProcessed);
            g.setTextMatrix(at, kTrack, l.track);
            // The index into lots_ is kept as text in the cell's data. LotRowClicked and lotChosen
            // find the SlipLot again through this same column, so nothing else may be written to
            // that data while the lot row is shown.
            g.setCellData(at, kExpand, std::to_string(lot));
            // Lot rows carry no mark: a save never writes them.
            kit::SetRowState(g, at, GridRowState::Unchanged);
            // The lot row takes the text colour of its line's code cell across all columns, so it
            // looks like part of that line whatever the line's status colour is.
            const ui::VbColor colour = g.cellForeColor(head, kCode);
            for (int c = 0; c < kCols; ++c) g.setCellForeColor(at, c, colour);
        });

    // After the base's own row-change handling, so that these rules hold.
    ui::FlexGrid& g = *grid();
    // Qt calls the slots of a signal in the order they were connected, so a connection made here
    // runs after those made earlier and its button states are the ones that stay.
    connect(&g, &ui::FlexGrid::selChange, this, &Frm_CheckPlan1::UpdateRowButtons);
    connect(&g, &ui::FlexGrid::rowColChange, this, &Frm_CheckPlan1::UpdateRowButtons);
    // The column is dropped: a click anywhere in a lot row switches its choice, not just one on
    // the mark.
    connect(&g, &ui::FlexGrid::cellClicked, this, [this](int row, int) { LotRowClicked(row); });

    QComboBox& stock = c_.stock;
    connect(&stock, &QComboBox::currentIndexChanged, this, &Frm_CheckPlan1::warehouseChosen);
    fillSelectionList(c_.classes, kClassList);
    fillSelectionList(c_.depts, kDeptList);
    // The stocktaking reasons by their kind digit, as the grid's reason
    // editor lists them: a code compared as text with "3000" leaves out
    // "300" and takes "4001".
    fillSelectionRows(c_.reason, check_->GetReasonData());
    InitOrderCombo();
    kit::FormLayout(*this);
}

Frm_CheckPlan1::~Frm_CheckPlan1() = default;

// Each name is looked up together with its widget type, so both must agree with the entry in
// kControls.
Frm_CheckPlan1::Controls Frm_CheckPlan1::bind(const kit::ControlMap& controls)
{
    return {
        .stock = controls.get<QComboBox>("cmb_Stock"),
        .kind = controls.get<QLabel>("Label11"),
        .cell1 = controls.get<QComboBox>("Cmb_Cell1"),
        .cell2 = controls.get<QComboBox>("Cmb_Cell2"),
        .classes = controls.get<QComboBox>("Cmb_Class"),
        .depts = controls.get<QComboBox>("Cmb_Dept"),
        .code1 = controls.get<QLineEdit>("Txt_CodeBgn"),
        .code2 = controls.get<QLineEdit>("Txt_CodeEnd"),
        .reason = controls.get<QComboBox>("Cmb_Reason"),
        .search = controls.get<QPushButton>("Cmd_Search"),
        .print = controls.get<QPushButton>("SCmd_Print"),
        .save = controls.get<QPushButton>("SCmd_Confirm"),
        .remove = controls.get<QPushButton>("SCmd_Del"),
    };
}

void Frm_CheckPlan1::firstShown()
{
    // Filling the box moves its current index, which would run warehouseChosen in the middle of
    // the fill. The blocker lasts to the end of the function and so also covers the base's
    // firstShown.
    const QSignalBlocker quiet(c_.stock);
    kit::FillWarehouseFilter(c_.stock);
    c_.stock.setCurrentIndex(0);
    OrderScreen::firstShown();
    order().box().setFocus();
}

int Frm_CheckPlan1::listOrders()
{
    return check_->GetDj();
}

// Asking for a date leaves orderNo in the shared record, so code that runs afterwards must set
// OrderNo itself before it queries another slip.
std::string Frm_CheckPlan1::storedOrderDate(const std::string& orderNo)
{
    check_->OrderNo = orderNo;
    return check_->GetOrdDate();
}

// A slip goes with its last line; it has no delete of its own.
bool Frm_CheckPlan1::removeOrder(const std::string&)
{
    return false;
}

// Choosing a warehouse shows its cells in both range boxes, the first in
// "from" and the last in "to", so that the range covers the warehouse
// until narrowed (first to first would search one cell); its kind of
// goods, and takes class and department away from goods.
void Frm_CheckPlan1::warehouseChosen(int index)
{
    // Both boxes are emptied before the branch, so no cell of the previous warehouse survives,
    // whether another warehouse or none is chosen. An index of 0 or -1 counts as none.
    c_.cell1.clear();
    c_.cell2.clear();
    if (index <= 0) {
        stockType_ = "0";
        c_.kind.clear();
        check_->StockNo.clear();
    } else {
        const ui::WaitCursor wait;
        stores::Cls_Stock warehouse;
        warehouse.StockNo = values::ComboCode(c_.stock.itemText(index).toStdString());
        // GetCellNo takes its warehouse from the record, so StockNo has to be set before the call.
        // The one result then fills both range boxes.
        check_->StockNo = warehouse.StockNo;
        const std::int32_t cells = check_->GetCellNo();
        kit::FillComboFromResult(c_.cell1, cells, false, false, 0);
        kit::FillComboFromResult(c_.cell2, cells, false, false, 0);
        // With 40 cells this chooses index 39. A warehouse without cells gives count 0 and index
        // -1, which leaves the box with nothing chosen.
        c_.cell2.setCurrentIndex(c_.cell2.count() - 1);
        stockType_ = platform::vb::Trim(warehouse.GetFlag1());
        cellFlag_ = platform::vb::Trim(warehouse.GetCellFlag());
        if (const char* word = kindWord(stockType_)) c_.kind.setText(kit::qs(word));
    }
    // Class and department apply to type "0" alone. For other types the boxes go back to the dash
    // entry before they are disabled, because Cmd_Search_Click reads them whether or not they are
    // enabled and a leftover choice would still narrow the search.
    const bool parts = stockType_ == "0";
    if (!parts) {
        c_.classes.setCurrentIndex(0);
        c_.depts.setCurrentIndex(0);
    }
    c_.classes.setEnabled(parts);
    c_.depts.setEnabled(parts);
    check_->StockType = stockType_;
    check_->StockCellFlag = cellFlag_;
}

// The slip's lines with each compared cell's loaded text kept in its data;
// the stock rows shown below a line before are gone with the rows.
void Frm_CheckPlan1::loadLines(const std::string& orderNo)
{
    ui::FlexGrid& g = *grid();
    check_->OrderNo = orderNo;
    // The count screen sets this field around a load to pass a warehouse along; here the slip is
    // loaded with the field empty.
    check_->SeachStockNo.clear();
    // The entries belong to lot rows that the reload replaces, so the table is emptied along with
    // them.
    lots_->clear();
    const kit::ResultRows rows(check_->GetDatList(false));
    // Row 0 is the header, so three lines make four rows and result index 0 lands in grid row 1.
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.setTextMatrix(r, kNo, std::to_string(r));
        for (int c = 1; c < kCols; ++c) {
            std::string field = rows[i].field(c);
            // The raw field goes into the cell's data before the date and quantity are formatted.
            // Stored after formatting, the data would no longer be the loaded text, and a
            // comparison with it would be off.
            g.setCellData(r, c, field);
            if (c == kPeriod) values::NormalizeDateText(field, false);
            // An empty book stock stays empty, so a line without a figure does not look like one
            // with a stock of zero.
            if (c == kBook && !field.empty()) field = values::FormatQtyText(field, 1, values::kPartsQty);
            g.setTextMatrix(r, c, field);
        }
        kit::SetRowState(g, r, GridRowState::Unchanged);
    }
    // The list stands for a slip with stored lines.
    c_.print.setEnabled(!rows.empty());
    // UpdateRowButtons sets the print button again from the current row, so with lines present
    // that row has the last word. For an empty slip the call is skipped and print stays disabled.
    if (!rows.empty()) UpdateRowButtons();
}

namespace {

std::string trimmed(const std::string& text)
{
    return platform::vb::Trim(text);
}

}  // namespace

RowKey Frm_CheckPlan1::rowKey(int row) const
{
    // The order is code, type, lot, warehouse, cell, the same as in the key Cmd_Search_Click
    // builds from a result row. A change of order in one place must be made in the other, or equal
    // rows stop matching.
    const ui::FlexGrid& g = *grid();
    return {trimmed(g.textMatrix(row, kCode)), trimmed(g.textMatrix(row, kType)), trimmed(g.textMatrix(row, kLot)),
            trimmed(g.textMatrix(row, kStock)), trimmed(g.textMatrix(row, kCell))};
}

// The lines the slip holds on screen (the stock rows F7 shows are no lines;
// deleted lines are no longer the slip's).
std::set<RowKey> Frm_CheckPlan1::keysOnSlip() const
{
    std::set<RowKey> keys;
    const ui::FlexGrid& g = *grid();
    // The loop ends before the input row, so a half-typed entry there does not block a stock row
    // from being proposed.
    for (int r = 1; r < lines().NewEntryRow(); ++r) {
        const GridRowState state = kit::RowState(g, r);
        // Since a deleted line adds no key, its stock row can be proposed again by the next
        // search.
        if (isLotRow(r) || state == GridRowState::Deleted || state == GridRowState::NewDeleted) continue;
        keys.insert(rowKey(r));
    }
    return keys;
}

bool Frm_CheckPlan1::isLotRow(int row) const
{
    return !lines().IsGroupHeadRow(row);
}

void Frm_CheckPlan1::showExpandMark(int row)
{
    ui::FlexGrid& g = *grid();
    // A tracking value other than "0" or "1" leaves the cell as it is. An open mark is kept,
    // because turning it to closed would contradict the lot rows still shown below the line.
    const std::string track = g.textMatrix(row, kTrack);
    if (track == "0") g.setTextMatrix(row, kExpand, "");
    if (track == "1" && g.textMatrix(row, kExpand) != kit::kOpenMark) g.setTextMatrix(row, kExpand, kit::kClosedMark);
}

// Columns 2 to 8 and 11 to 15 take the stock row's fields of the same
// number, the reason columns the chosen reason.
void Frm_CheckPlan1::fillProposedRow(int row, const kit::ResultRow& line)
{
    ui::FlexGrid& g = *grid();
    // Both loops use the column number as the field number, so they hold only while the column ids
    // and the fields of the stock query keep the same order.
    for (int c = kCode; c <= kCell; ++c) g.setTextMatrix(row, c, line.field(c));
    for (int c = kPeriod; c <= kTrack; ++c) g.setTextMatrix(row, c, line.field(c));
    // With no reason chosen, both reason cells are written empty, which also removes whatever the
    // input row held there.
    const std::string reason = c_.reason.currentIndex() > 0 ? c_.reason.currentText().toStdString() : std::string();
    g.setTextMatrix(row, kReasonCode, reason.empty() ? reason : values::ComboCode(reason));
    g.setTextMatrix(row, kReasonName, reason.empty() ? reason : values::ComboName(reason));
    // This reads kTrack back from the grid, so it has to come after the loop that fills that
    // column.
    showExpandMark(row);
}

// The stock rows the selection finds are proposed below the slip's lines,
// each as a new line with the next number. A stock row the slip already
// holds (its item, type, lot, warehouse and cell) is left out: counted
// twice, its count would replace the book stock twice.
void Frm_CheckPlan1::Cmd_Search_Click()
{
    if (order().box().currentText().isEmpty()) return;
    // A number that was typed but not yet entered is loaded first, as if Enter had been pressed.
    // The check is repeated because that step can end without a loaded slip, and then there is
    // nothing to add lines to.
    if (LoadedOrderNo().empty()) order().enter();
    if (LoadedOrderNo().empty()) return;
    ui::FlexGrid& g = *grid();
    Cls_Check& c = *check_;
    std::int32_t found = 0;
    {
        // The inner block ends the wait cursor before the warning box can open.
        const ui::WaitCursor wait;
        // The cell boxes can be typed into, so their text is used and not the chosen entry.
        c.SearchCell1 = c_.cell1.currentText().toStdString();
        c.SearchCell2 = c_.cell2.currentText().toStdString();
        c.SearchCode1 = c_.code1.text().toStdString();
        c.SearchCode2 = c_.code2.text().toStdString();
        c.SearchClass = chosenCode(c_.classes);
        c.SearchDept = chosenCode(c_.depts);
        c.StockNo = chosenCode(c_.stock);
        c.Reason_Code = c_.reason.currentIndex() > 0 ? c_.reason.currentText().toStdString() : std::string();
        c.StockType = stockType_;
        c.StockCellFlag = cellFlag_;
        found = c.GetCellData();
    }
    if (found <= 0) {
        frame::WarningBox(kNoStockRows);
        return;
    }
    const kit::ResultRows rows(found);
    std::set<RowKey> onSlip = keysOnSlip();
    leftOut_.clear();
    std::vector<std::size_t> taken;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const kit::ResultRow line = rows[i];
        const RowKey key{line.field(kCode), line.field(kType), line.field(kLot), line.field(kStock), line.field(kCell)};
        // The insert fails for a key already in the set, and taken rows join the set too, so a
        // repeat within the result is also left out. With B on the slip and the result A, B, A,
        // the first A is taken and the other two rows are left out.
        if (onSlip.insert(key).second) {
            taken.push_back(i);
            continue;
        }
        leftOut_.push_back(line.field(kCode) + " " + line.field(kLot) + " " + line.field(kStock) + " " +
                           line.field(kCell));
    }
    g.setRedraw(false);
    // The first row takes the input row's place, the others follow it; each
    // gets the number after the highest above it.
    const int first = lines().NewEntryRow();
    std::int32_t highest = 0;
    // Text that is no number counts as 0. Deleted lines still on the grid count as well, so their
    // numbers are not given out again: with 1, 2 and 5 present, the next lines get 6 and 7.
    for (int r = 1; r < first; ++r) highest = std::max(highest, values::ToLongOrZero(g.textMatrix(r, kLine)));
    // The input row already holds the first proposal, so one row fewer is added. With a header,
    // three lines and the input row there are 5 rows; three proposals make 7 and fill rows 4 to 6.
    if (taken.size() > 1) g.setRows(g.rows() + static_cast<int>(taken.size()) - 1);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const int row = first + static_cast<int>(i);
        // The first proposal keeps the input row's own state and look; the rows just added have
        // none yet and get them here.
        if (i > 0) {
            kit::SetRowState(g, row, GridRowState::New);
            kit::MarkGridRow(g, row, 1);
            kit::ColorGridRowByStatus(g, row, kGridSpec.newRowColour);
        }
        fillProposedRow(row, rows[taken[i]]);
        g.setTextMatrix(row, kLine, std::to_string(++highest));
    }
    const bool inputUsed = !taken.empty();
    // The old input row has become a line, so a fresh one must follow it. When every stock row was
    // left out, the input row is still free and neither button is touched.
    if (inputUsed) lines().AppendNewEntryRow();
    lots_->clear();
    lines().NumberShownLines();
    g.setRedraw(true);
    if (inputUsed) {
        c_.save.setEnabled(true);
        c_.remove.setEnabled(true);
    }
}

// F7: the line's item's stock rows below it, by warehouse, cell and lot,
// or hidden again.
void Frm_CheckPlan1::ToggleLotRows()
{
    ui::FlexGrid& g = *grid();
    // The cursor may stand on a lot row; going to the head lets F7 fold the rows from there too.
    const int head = lines().GetGroupHeadRow(g.row());
    if (head < 1 || lines().IsNewEntryRow(head) || g.textMatrix(head, kTrack) != "1") return;
    // The model does not count the header row, so grid row 3 is model row 2. The cursor moves to
    // the line itself before its lot rows can disappear from under it.
    g.setCurrentIndex(g.gridModel().index(head - 1, g.col()));
    g.setRedraw(false);
    lotRows_->toggle(head);
    g.setRedraw(true);
}

void Frm_CheckPlan1::UpdateRowButtons()
{
    const ui::FlexGrid& g = *grid();
    const int row = g.row();
    // The header or a row outside the grid gives an empty status here, and the range test is
    // repeated below because an empty status alone would pass as open.
    const std::string status = row >= 1 && row < g.rows() ? trimmed(g.textMatrix(row, kStatus)) : std::string();
    // Status "1" and "3" lock a line, while "2" or an empty status leaves it open. The input row
    // is excluded because it is not a line yet.
    const bool open = row >= 1 && row < g.rows() && !lines().IsNewEntryRow(row) && status != "1" && status != "3";
    c_.remove.setEnabled(open);
    c_.print.setEnabled(open);
}

void Frm_CheckPlan1::LotRowClicked(int row)
{
    ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows() || lines().IsNewEntryRow(row) || !isLotRow(row)) return;
    // The result is null when the row leads to no entry in lots_, so it is tested before use.
    SlipLot* lot = lots_->shownAt(g, row, kExpand);
    const int head = lines().GetGroupHeadRow(row);
    // The status is read from the line, not from the lot row, whose own status cell is always
    // written as kNotProcessed and would let a click through on a line already in work.
    if (!lot || head < 1 || trimmed(g.textMatrix(head, kStatus)) != kNotProcessed) return;
    lot->chosen = !lot->chosen;
    g.setCellCheck(row, kExpand, lot->chosen ? ui::CellCheck::Checked : ui::CellCheck::None);
    markLineChanged(row);
}

bool Frm_CheckPlan1::lotChosen(int row) const
{
    // Rows that show no lot have no entry and count as not chosen, so callers need not sort them
    // out first.
    const SlipLot* lot = lots_->shownAt(*grid(), row, kExpand);
    return lot && lot->chosen;
}

bool Frm_CheckPlan1::SCmd_Confirm_Click()
{
    // An enabled save button without a loaded slip means there are lines but no number to store
    // them under. The false result tells the caller that nothing was saved.
    if (LoadedOrderNo().empty() && c_.save.isEnabled()) {
        frame::WarningBox(kNoSlipNumber);
        return false;
    }
    return saveOrder();
}

// The request list: the slip number as the head record, one record per
// row above the input row, hidden rows included.
void Frm_CheckPlan1::SCmd_Print_Click()
{
    ui::FlexGrid& g = *grid();
    if (g.rows() < 2) {
        frame::WarningBox(kNothingToPrint);
        return;
    }
    if (!frame::ConfirmBox(kit::kPrintList)) return;
    // The button stays off until the method returns by either path, so a second click cannot start
    // the same list again.
    const kit::OffWhileRunning running(c_.print);
    std::vector<std::string> records;
    // The last row is the input row and is left out: of 5 rows, 1 to 3 are printed. A grid with
    // just the header and the input row passes the check above but yields no records.
    for (int r = 1; r < g.rows() - 1; ++r) records.push_back(kit::GridRowRecord(g, r, kListColumns));
    const std::string head = values::QuotePrintField(order().box().currentText().toStdString());
    if (!records.empty()) {
        kit::PrintFormatRecords(kRequestListKey, head, records, 1);
        return;
    }
    // Nothing to list: the head record alone, and no print job.
    if (kit::LoadFormatOfKey(kRequestListKey)) frame::printEngine().YvSetPrintHeadData(head);
}

bool Frm_CheckPlan1::enterKey(QWidget* focus)
{
    // Enter goes from warehouse to first cell, second cell and the search button. The cell boxes
    // are editable, so the focus sits on the line edit inside them and a plain pointer comparison
    // would miss it; the warehouse box is a pure list and can be compared directly.
    if (focus == &c_.stock || kit::FocusWithin(c_.cell1, focus)) {
        (focus == &c_.stock ? static_cast<QWidget&>(c_.cell1) : c_.cell2).setFocus();
        return true;
    }
    if (kit::FocusWithin(c_.cell2, focus)) {
        c_.search.setFocus();
        return true;
    }
    // Other controls, the grid and the number box among them, are left to the base class.
    return OrderScreen::enterKey(focus);
}

}  // namespace stocktaking
