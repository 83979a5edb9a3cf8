// The stock inquiry screen: its controls, the filters, the two modes, and
// the lot rows: the lots of an item fetched once per search into the lot
// records, and a lot row built from its record. The search, paging, keys
// and closing are the editable inquiry's; editing and saving live beside.
#include "warehouse/stock/frm_instock.h"

#include "instock_columns.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/stock/total.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace stock {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;

using kit::kDash;
using kit::qs;
using kit::StartState;
// Right-aligned and vertically centred, shared by the captions that stand before their fields, the
// page number box and the price total.
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// The filter panel starts at this height and the grid panel at 600 + 1680 = 2280, so changing
// either height moves everything below it along.
constexpr int kBarHeight = 600;
constexpr int kFilterHeight = 1680;

// The button bar, the filter panel and the grid panel with the grid and its
// two editors.
// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "在庫照会と訂正", .rect = {60, 60, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "Scmd_Save", .caption = "保存(F1)", .rect = {2520, 60, 1200, 480}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "削除(F2)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {6300, 60, 1200, 480}, .parent = "BtnContainer", .key = 7},
    {.kind = ControlKind::Label, .name = "Label20", .caption = "表示総金額", .rect = {7620, 150, 1200, 300}, .parent = "BtnContainer", .align = kRight},
    {.kind = ControlKind::Label, .name = "lbl_sumprice", .caption = "0", .rect = {8880, 120, 2400, 360}, .font = {.face = kit::face::kGothic, .points = 11, .bold = true}, .parent = "BtnContainer", .align = kRight, .style = "color: gray;"},
    {.kind = ControlKind::Label, .name = "Label21", .caption = "円", .rect = {11340, 150, 300, 300}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {11760, 60, 1500, 480}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {13320, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "倉庫番号：", .rect = {60, 90, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {1320, 60, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "SupCode_txt", .rect = {0, 0, 0, 0}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "棚番号：", .rect = {60, 480, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "cel1_txt", .rect = {1320, 450, 1080, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "-->", .rect = {2430, 480, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "cel2_txt", .rect = {2760, 450, 1080, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "コード：", .rect = {60, 870, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_DJ", .rect = {1320, 840, 1080, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "-->", .rect = {2430, 870, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "edt_DJ2", .rect = {2760, 840, 1080, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "ロットNo：", .rect = {60, 1260, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_Lot1", .rect = {1320, 1230, 1080, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "-->", .rect = {2430, 1260, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "edt_Lot2", .rect = {2760, 1230, 1080, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "部品名一部：", .rect = {3960, 90, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "MatName_txt", .rect = {5220, 60, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "MatType_txt", .rect = {0, 0, 0, 0}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Label9", .caption = "最終出庫日：", .rect = {3960, 480, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::DateBox, .name = "DTP_Date2", .rect = {5220, 450, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label10", .caption = "最初入庫日：", .rect = {3960, 870, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {5220, 840, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label11", .caption = "-->", .rect = {7050, 870, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_zsDate2", .rect = {7380, 840, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label12", .caption = "ソート：", .rect = {3960, 1260, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmbSort", .rect = {5220, 1230, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label13", .caption = "対象：", .rect = {9300, 90, 900, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmbPlanType", .rect = {10260, 60, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label16", .caption = "分類：", .rect = {9300, 480, 900, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_Class", .rect = {10260, 450, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label17", .caption = "部門：", .rect = {9300, 870, 900, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_Dept", .rect = {10260, 840, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::CheckBox, .name = "Check1", .rect = {12840, 90, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label14", .caption = "在庫がゼロ", .rect = {13140, 90, 2700, 300}, .parent = "ItemCon", .clicks = "Check1"},
    {.kind = ControlKind::CheckBox, .name = "Check2", .rect = {12840, 480, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label15", .caption = "在庫が基準在庫より少ない", .rect = {13140, 480, 2700, 300}, .parent = "ItemCon", .clicks = "Check2"},
    {.kind = ControlKind::CheckBox, .name = "Check3", .rect = {12840, 870, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label161", .caption = "有効期限切れ", .rect = {13140, 870, 2700, 300}, .parent = "ItemCon", .clicks = "Check3"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {15960, 60, 1320, 480}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Button, .name = "Scmd_del0", .caption = "空棚記録削除", .rect = {15960, 600, 1320, 480}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "PageEdit", .rect = {15960, 1200, 720, 330}, .limit = 6, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::Label, .name = "TotalPage", .caption = "/001", .rect = {16710, 1230, 720, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Panel, .name = "Pic_split", .rect = {0, kBarHeight + kFilterHeight, 19260, 6000}, .anchor = {.right = true, .down = true, .rightGap = -60, .bottomGap = -90}},
    {.kind = ControlKind::Panel, .name = "GridContainer", .rect = {0, 0, 19260, 6000}, .parent = "Pic_split", .anchor = {.right = true, .down = true, .bottomGap = 60}},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {60, 60, 19140, 5880}, .parent = "GridContainer", .anchor = {.right = true, .down = true, .rightGap = 60, .bottomGap = 60}},
    {.kind = ControlKind::EditCombo, .name = "Cmb_List1", .rect = {0, 0, 1200, 300}, .parent = "GridContainer"},
    {.kind = ControlKind::TextBox, .name = "edt_Num", .rect = {0, 0, 1200, 300}, .limit = 8, .parent = "GridContainer"},
};
// clang-format on

constexpr ui::VbColor kQtyHeaderColor = 0xFFFF00;

// Each name must be spelt as in kControls, since the handler is bound to its control by name.
// Check2 and Check3 have no handler: setFilter reads them, so ticking them takes effect at the
// next search and leaves the rows shown as they are.
const kit::Handler<Frm_InStock> kHandlers[] = {
    {"SearchBTN", &Frm_InStock::SearchBTN_Click},
    {"Scmd_Save", &Frm_InStock::Scmd_Save_Click},
    {"SCmd_Del", &Frm_InStock::SCmd_Del_Click},
    {"Scmd_del0", &Frm_InStock::Scmd_del0_Click},
    {"SCmd_Print", &Frm_InStock::SCmd_Print_Click},
    {"Cmd_Expand", &Frm_InStock::Cmd_Expand_Click},
    {"cmd_AllExpand", &Frm_InStock::cmd_AllExpand_Click},
    {"SCmd_Exit", &Frm_InStock::SCmd_Exit_Click},
    {"Check1", &Frm_InStock::Check1_Click},
};

// The filter's fields of the listing as its controls give them.
const kit::ControlField<Cls_Total> kFilterFields[] = {
    {"edt_DJ", &Cls_Total::MatCode},
    {"edt_DJ2", &Cls_Total::MatCode2},
    {"cel1_txt", &Cls_Total::CellNo},
    {"cel2_txt", &Cls_Total::cellno2},
    {"MatName_txt", &Cls_Total::MatName},
    {"MatType_txt", &Cls_Total::MatType},
    {"edt_Lot1", &Cls_Total::lot1},
    {"edt_Lot2", &Cls_Total::lot2},
    {"DTP_Date2", &Cls_Total::lastoutdate},
    {"DTP_ZsDate", &Cls_Total::FirstInDate},
    {"DTP_zsDate2", &Cls_Total::FirstInDateE},
    {"SupCode_txt", &Cls_Total::Stock_No},
};

// A date of the listing ("yyyy-mm-dd hh:mm..." or "yyyy/mm/dd") as "yyyy-mm-dd".
std::string dayText(const std::string& value)
{
    // A text that is no date is handed back unchanged, so the user still sees what is stored.
    // "2024/03/05" comes out as "2024-03-05".
    const QDate d = kit::StoredDay(value);
    return d.isValid() ? d.toString("yyyy-MM-dd").toStdString() : value;
}

// The warehouse chosen in the filter, or empty for all of them.
std::string chosenWarehouse(const QLineEdit& supplierCode)
{
    // Read from the hidden SupCode_txt, which the warehouse list's choice handler fills, and not
    // from the list itself. The lot look-ups use this, so that they are limited to the same
    // warehouse as the listing.
    return kit::FilterCode(supplierCode.text().trimmed().toStdString());
}

// A quantity the look-up gives that is no number counts as 0.
void appendLotRecord(kit::LotTable<LotRecord, &LotRecord::GroupIndex>& lots, const std::string& line,
                     const std::string& group)
{
    LotRecord r;
    kit::ResultToRecord<LotRecord>(kit::ResultRow(line), instock::kLotFields, r);
    // The group is the item's number on the page, which the database row does not carry, so the
    // caller gives it. LotTable finds an item's lots by this field, so it must be set before the
    // record is added.
    r.GroupIndex = group;
    lots.add(std::move(r));
}

}  // namespace

// The base class is built first, then buildControls makes the widgets of kControls, and only then
// do the references in c_ look them up by name. A name used in Controls must therefore stand in
// the table. The body fills the lists before it connects the handlers that clear the grid on a new
// choice.
Frm_InStock::Frm_InStock(const kit::ScreenContext& context, QWidget* parent)
    : kit::EditableInquiryScreen(kFormName, "在庫照会と訂正", context, {"PageEdit", "TotalPage", "SearchBTN"},
                                 {.spaceCol = kQty}, parent),
      c_{{buildControls(kControls)}}
{
    auto* g = &c_.grid;
    setGrid(g);
    makeEditors();
    // Opening an item runs in two steps: lotsOf gives the positions of its lots in LotRecords,
    // fetching them if needed, and buildLotRow then fills one grid row from each position. The
    // rows hold no data of their own that the records lack, so a closed item can be opened again
    // from them.
    bindGroups(
        {.mark = kExpand, .group = kGroup}, [this](int head) { return lotsOf(head); },
        [this](int at, std::size_t lot, int) { buildLotRow(at, lot); });
    // These three lists come from the masters through item_. The warehouse list is read again at
    // each search, the other two only here.
    for (const auto& [combo, kind] : {std::pair{&c_.stock, int{values::kStockList}},
                                      {&c_.classes, int{values::kClassList}},
                                      {&c_.dept, int{values::kDeptList}}})
        refillCombo(*combo, kind);
    kit::FormLayout(*this);
    const auto& settings = frame::program().settings;
    // The position of the entry, not its text, goes to the listing as the sort order (0, 1 or 2),
    // so the entries must keep this order whatever captions the settings give the first two.
    c_.sort.addItems({qs(settings.text("MEMOSET", "ITEMCODE")), qs(settings.text("MEMOSET", "ITEMTYPE")), "倉庫棚番"});
    // The dash must stay first: setFilter takes position 0 as no restriction and derives the type
    // from the positions after it.
    c_.planType.addItems({kDash, "0:部品", "1:半製品", "2:製品"});
    bindPaging();
    // Rows take their colours from their corrections; the grid edits
    // nothing by itself and selects one row.
    formats_ = kit::BuildResultGrid(*g, instock::kColumns, context, kNo, kQty, kQtyHeaderColor, kExpand);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setFrozenFirstColumn(true);
    // Widths are loaded once BuildResultGrid has set up the columns they belong to.
    kit::LoadGridWidths(*this, *g);

    bindHandlers<Frm_InStock>(kHandlers);
    // A filter list chosen anew drops the rows it no longer matches.
    for (const auto& [combo, last] : {std::pair{&c_.stock, -1}, {&c_.classes, -1}, {&c_.dept, -1}, {&c_.planType, 0}})
        kit::OnNewChoice(*combo, last, [this, combo] {
            // The rows go at once, but the list's new value reaches the listing only when the next
            // search runs setFilter.
            clearGrid();
            // The hidden box is what setFilter and chosenWarehouse read; without this copy a newly
            // chosen warehouse would not reach the search. The pointer captured here points to a
            // control of c_, which lives as long as the screen.
            if (combo == &c_.stock) c_.supplierCode.setText(c_.stock.currentText());
        });
    // The activated signal comes only from the user's own choice, not from code that sets the
    // index, and it comes even when the same entry is picked again.
    connect(&c_.sort, &QComboBox::activated, this, [this] { clearGrid(); });
    connect(g, &ui::FlexGrid::rowColChange, this, &Frm_InStock::rowChange);
    connect(&c_.list, &QComboBox::editTextChanged, this, &Frm_InStock::onListTyped);
    // The handler's result is passed on: true means the corrections were written or there were
    // none.
    bindSave(c_.save, [this] { return Scmd_Save_Click(); });
}

// Defined here because the header only declares Cls_Total, Cls_Item and Cls_Input ahead, while the
// RecordOnUse members that hold them are destroyed here, where the includes give the full classes.
Frm_InStock::~Frm_InStock() = default;

void Frm_InStock::firstShown()
{
    // A toolbar button leaves the keyboard where it was: the screen takes
    // it, on its first filter, so that its keys work at once.
    c_.stock.setFocus();
}

// The list again from the masters, on the entry it stood on.
void Frm_InStock::refillCombo(QComboBox& combo, int kind)
{
    kit::RefillComboKeepingIndex(combo, item_->InitCBData(kind), true, true, 10);
}

// The check box itself is the mode; no second flag has to be kept in step with it. It also
// decides, through groupsShown, whether rows are items that open into lots.
bool Frm_InStock::zeroStockMode() const
{
    return c_.zeroStock.isChecked();
}

// The editors are closed first because they stand over cells that are about to go. One row
// remains, the header. LotRecords is left alone and emptied by the next successful search.
void Frm_InStock::clearGrid()
{
    closeEditors();
    vsFG().setRows(1);
}

void Frm_InStock::showSum()
{
    c_.sumPrice.setText(qs(pageTotal_.text()));
}

void Frm_InStock::SearchBTN_Click()
{
    // Read again so that a warehouse added or renamed since the screen opened can be chosen.
    refillCombo(c_.stock, values::kStockList);
    // searchPage is given the filter step and the finishing step and calls back into fetchPage and
    // countRows for the data. All of them work on the one record total_, so setFilter has to run
    // before either query.
    const bool searched = searchPage(
        {.lastCol = kInStockCols - 1, .formats = formats_, .noRows = kit::kNoStockRows}, [this] { setFilter(); },
        [this] {
            finishPage();
            // Lots are kept under the row number of their item, and these numbers start at 1 again
            // on each page. Without this, item 3 of the new page would open with the lots of item
            // 3 of the page before.
            LotRecords.clear();
        });
    // finishPage has called rowChange already, but at that point LotRecords still held the lots of
    // the previous page.
    if (searched) rowChange();
}

// Writes the whole filter afresh for each search. This matters because lotsOf puts a single item's
// code, type and warehouse into the same record, which would otherwise narrow the next listing to
// that item.
void Frm_InStock::setFilter()
{
    Cls_Total& t = *total_;
    t.Check1 = zeroStockMode() ? "1" : "0";
    t.Check2 = c_.belowBaseline.isChecked() ? "1" : "0";
    kit::ControlsToRecord<Cls_Total>(controls(), kFilterFields, t);
    // The field table has just copied the box's text as it stands; here it becomes the code to
    // filter by, empty for all warehouses.
    t.Stock_No = kit::FilterCode(t.Stock_No);
    const platform::LocalTime now = frame::program().clock->now();
    // Ticked, the limit is today by the program's clock, written without separators: 5 March 2024
    // gives "20240305". Unticked it is empty, which also removes the limit left by an earlier
    // search.
    t.Period =
        c_.expired.isChecked() ? QDate(now.year, now.month, now.day).toString("yyyyMMdd").toStdString() : std::string();
    t.ClassCode = kit::SelectedComboCode(c_.classes);
    t.Deptcode = kit::SelectedComboCode(c_.dept);
    const int kind = c_.planType.currentIndex();
    // The list is one ahead of the type codes because of its dash: "0:部品" stands at position 1 and
    // gives "0", "2:製品" at position 3 gives "2". The dash, or no choice at all (-1), gives an
    // empty type.
    t.StockType = kind > 0 ? std::to_string(kind - 1) : std::string();
}

// Uses the filter setFilter left in total_. The price total of the rows is not made here but added
// up in finishPage.
kit::InquiryScreen::Page Frm_InStock::fetchPage(int page)
{
    const auto sort = static_cast<std::int16_t>(c_.sort.currentIndex());
    Page read;
    read.rows = total_->GetDatListInstockPage(sort, page, kit::paging::kPageRows, read.total);
    return read;
}

std::int32_t Frm_InStock::countRows()
{
    return total_->CountDatListInstock();
}

// Turns the rows as read into the rows shown. It must run before any item is opened, since it
// treats every row under the header as a listing row and numbers it by its position.
void Frm_InStock::finishPage()
{
    ui::FlexGrid& g = vsFG();
    g.setRedraw(false);
    pageTotal_.clear();
    const bool zero = zeroStockMode();
    for (int r = 1; r < g.rows(); ++r) {
        for (int c : {kInDate, kOutDate, kCheckDate})
            if (!g.textMatrix(r, c).empty()) g.setTextMatrix(r, c, dayText(g.textMatrix(r, c)));
        // Keeps the quantity as read beside the shown one, so that it is still known after the
        // user types another into the cell.
        g.setCellData(r, kQty, g.textMatrix(r, kQty));
        std::string expiry = g.textMatrix(r, kExpiry);
        values::NormalizeDateText(expiry, false);
        g.setTextMatrix(r, kExpiry, expiry);
        pageTotal_.addRow(g, r, kAmount);
        // The number names the item from here on. It stays the same when lot rows pushed in above
        // move the item down: item 5 is still group "5" when it stands in row 9.
        g.setCell(r, kGroup, std::to_string(r));
        g.setCell(r, kDelFlag, "0");
        // In zero-stock mode this column holds a stock row's item code instead of "+" or "-", so
        // rows with a code are coloured and rows without one are not.
        if (zero && !g.textMatrix(r, kExpand).empty()) kit::ColorGridRowByStatus(g, r, 3);
    }
    g.setRedraw(true);
    showSum();
    saveButton().setEnabled(false);
    rowChange();
}

void Frm_InStock::Check1_Click()
{
    // A refusal ends the switch before anything changes, so the grid and the controls stay in the
    // mode they were in.
    if (!settleBeforeSwitch(c_.zeroStock)) return;
    saveButton().setEnabled(false);
    ui::WaitCursor wait;
    const bool zero = zeroStockMode();
    for (QWidget* w : c_.offInZeroMode) w->setEnabled(!zero);
    vsFG().setColHidden(kExpand, zero);
    // The rows of the two modes differ in what kExpand means, so none may outlive the switch; the
    // user searches again.
    clearGrid();
}

// An item's lots are fetched the first time it opens in a search.
std::vector<std::size_t> Frm_InStock::lotsOf(int head)
{
    const std::string group = vsFG().textMatrix(head, kGroup);
    // Two cases need no query: the lots are already in LotRecords, perhaps with corrections that a
    // new fetch would lose, or the run that opens all items has just found that this item has
    // none.
    if (!LotRecords.holds(group) && !fetchedEmpty_.count(group)) {
        Cls_Total& t = *total_;
        t.MatCode = vsFG().textMatrix(head, kCode);
        t.MatType = vsFG().textMatrix(head, kType);
        t.Stock_No = chosenWarehouse(c_.supplierCode);
        const int count = t.GetLotAndCellData(true);
        const std::string serial = std::to_string(values::ToLongOrZero(group));
        // A count of 0 or below adds no record, and the item then opens with no lots.
        if (count > 0)
            for (const kit::ResultRow line : kit::ResultRows(count)) appendLotRecord(LotRecords, line.line(), serial);
    }
    return LotRecords.of(group);
}

// Opening a whole page asks once per few hundred items instead of once per
// item. The records come out as the items' fetches one by one would have
// left them, page order and query order.
void Frm_InStock::prefetchPageLots()
{
    const ui::FlexGrid& g = vsFG();
    std::vector<kit::BatchItem> items;
    const std::set<std::string> loaded = LotRecords.serials();
    // Only "+" rows are taken: an open item shows "-" and a lot row is blank there. Items already
    // in LotRecords are left out, as fetching them again would add their lots a second time.
    for (int r = 1; r < g.rows(); ++r)
        if (g.textMatrix(r, kExpand) == "+" && !loaded.count(g.textMatrix(r, kGroup)))
            items.push_back({g.textMatrix(r, kCode), g.textMatrix(r, kType), g.textMatrix(r, kGroup)});
    total_->Stock_No = chosenWarehouse(c_.supplierCode);
    const auto lookUp = [this](const std::vector<std::string>& codes) -> std::optional<kit::ResultRows> {
        // A negative answer means the look-up failed and is told apart from one that found no
        // rows, which is still a valid result.
        if (total_->lotRowsOfItems(codes) < 0) return std::nullopt;
        return kit::ResultRows();
    };
    kit::FetchInBatches(items, 200, {.code = 12, .type = 13}, lookUp,
                        [this](const kit::BatchItem& item, const std::vector<std::string>* lines) {
                            if (!lines) {
                                // Remembered so that lotsOf, which runs for this item next, does
                                // not ask for it alone and undo the saving of the batch.
                                fetchedEmpty_.insert(item.group);
                                return;
                            }
                            // Written the same way as in lotsOf, so that lots from either path are
                            // found under the same group.
                            const std::string group = std::to_string(values::ToLongOrZero(item.group));
                            for (const std::string& line : *lines) appendLotRecord(LotRecords, line, group);
                        });
}

void Frm_InStock::buildLotRow(int at, std::size_t record)
{
    ui::FlexGrid& g = vsFG();
    const LotRecord& r = LotRecords[record];
    g.setTextMatrix(at, kExpand, "");
    // The record's position in LotRecords, kept as text behind the blank cell, links the row to
    // its record.
    g.setCellData(at, kExpand, std::to_string(record));
    kit::RecordToRow<LotRecord>(r, g, at, instock::kColumns);
    // The lot's quantity as read stands in its record.
    g.setCellData(at, kQty, "");
    // A blank or unreadable quantity counts as 0 too. The deletion colour is set after this one,
    // so a marked lot with no stock ends with the deletion colour.
    if (values::ToDoubleOrZero(g.textMatrix(at, kQty)) == 0) kit::ColorGridRowByStatus(g, at, 3);
    if (r.DeleteMark) kit::ColorGridRowByStatus(g, at, 7);
}

void Frm_InStock::cmd_AllExpand_Click()
{
    // The prefetch is handed in to fill LotRecords for the whole page, so that lotsOf finds the
    // lots there and needs no query per item.
    toggleAllItems([this] { prefetchPageLots(); });
    // These marks hold for this run only. Kept longer, they would make an item of a later page
    // with the same number open without its lots.
    fetchedEmpty_.clear();
}

}  // namespace stock
