/*
 * Lists the orders that have stock allocated, opens each into its lots, prints one order's
 * allocation and lets user level 0 allocate again. The filter fields are copied into lack_, whose
 * queries leave their rows in the query result file, and these go into the grid or the lot cache
 * before the next query. Order rows are joined to their lots by a hidden key, which is the order's
 * row number at the time of the search. That key is good for one search only, so a new search must
 * also empty lotCache_ and fetched_. LotRows opens and closes the rows and calls back here for the
 * lots and their cell texts.
 */
#include "warehouse/shipping/frm_allowance.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsout/fact_lack.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/shipping/ship_sort.h"
#include "warehouse/values/text.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace shipping {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;

// Ties control names from kControls to their methods, so a renamed control must be renamed here
// too. Clicks in the grid are not listed, as the constructor connects them itself.
const kit::Handler<Frm_Allowance> kHandlers[] = {
    {"SearchBTN", &Frm_Allowance::SearchBTN_Click},
    {"Cmd_Expand", &Frm_Allowance::Cmd_Expand_Click},
    {"cmd_AllExpand", &Frm_Allowance::cmd_AllExpand_Click},
    {"SCmd_recalculate", &Frm_Allowance::SCmd_recalculate_Click},
    {"SCmd_Print", &Frm_Allowance::SCmd_Print_Click},
    {"SCmd_Exit", &Frm_Allowance::SCmd_Exit_Click},
};

// The two heights stack the screen: the filter bar starts at 600 and the grid at 600 + 600 = 1200,
// so a change here moves everything below it.
constexpr int kBarHeight = 600;
constexpr int kFilterHeight = 600;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "引当リスト", .rect = {60, 60, 2400, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_recalculate", .caption = "引当再計算", .rect = {2580, 60, 1320, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {4020, 60, 1200, 480}, .parent = "BtnContainer", .key = 4, .start = kit::StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {5340, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "伝票番号：", .rect = {60, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_OrdNoStart", .rect = {1320, 120, 1800, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "-->", .rect = {3180, 150, 480, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "edt_OrdNoEnd", .rect = {3720, 120, 1800, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "引当日：", .rect = {5640, 150, 1080, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDateBegin", .rect = {6780, 120, 2000, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "-->", .rect = {8840, 150, 480, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDateEnd", .rect = {9380, 120, 2000, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "部品コード一部：", .rect = {11500, 150, 1800, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_itemcode", .rect = {13360, 120, 1800, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {15280, 60, 1200, 450}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {16540, 60, 1200, 450}, .parent = "ItemCon", .key = 7},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {17800, 60, 1380, 450}, .parent = "ItemCon", .key = 9},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + kFilterHeight, 19245, 6045}, .anchor = {.right = true, .down = true, .rightGap = -45, .bottomGap = -45}},
};
// clang-format on

// The list's columns as the allowance query delivers them; the hidden
// ones hold what the rows are found and coloured by.
struct AllowanceRow {};
// AllowanceRow has no members and only fills the template's type parameter, since the cells are
// written as text. Hidden columns are still written and read: kAlKey groups the rows, for
// instance.
constexpr kit::GridColumn<AllowanceRow> kColumns[] = {
    {.id = kAlNo, .header = "No.", .align = ui::CellAlign::Center},
    {.id = kAlMark, .header = "展開", .align = ui::CellAlign::Center},
    {.id = kAlOrder, .headerKey = "ORDERNO", .headerTail = " ", .align = ui::CellAlign::Center},
    {.id = kAlItem, .headerKey = "ITEMCODE", .headerTail = "                "},
    {.id = kAlType, .headerKey = "ITEMTYPE", .headerTail = "        ", .hide = kit::HideRule::Always},
    {.id = kAlName, .headerKey = "ITEMNAME", .headerTail = "名称"},
    {.id = kAlLot, .headerKey = "TXT_LOTNO"},
    {.id = kAlStockNo, .header = "倉庫番号", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kAlStock, .header = "倉庫  "},
    {.id = kAlCell, .header = "棚番", .align = ui::CellAlign::Center},
    {.id = kAlBooked, .header = "引当予約日", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kAlDate, .header = "引当日 ", .align = ui::CellAlign::Center},
    {.id = kAlDenote, .header = "指示数  ", .align = ui::CellAlign::Right},
    {.id = kAlReal, .header = "在庫数  ", .align = ui::CellAlign::Right},
    {.id = kAlLack, .header = "不足数", .align = ui::CellAlign::Right},
    {.id = kAlStatus, .header = "status", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kAlStatusText, .header = "状態", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kAlKey, .header = "indexno", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kAlPosition, .header = "subindexno  ", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
};
// Cells are addressed by id and the fill counts on kAlCols, so a column left out or put in the
// wrong place stops the build here.
static_assert(kit::ColumnsInOrder(kColumns) && std::size(kColumns) == kAlCols);

// Fields of an allocation row of the lot query, from 1.
enum LotField : int {
    // The others count on from this one up to 11 for kLotDate. The order has to match the fields
    // of the query's lines, because a field inserted in the middle shifts all that follow.
    kLotNo = 1,
    kLotStockNo,
    kLotStockName,
    kLotCell,
    kLotReal,
    kLotDenote,
    kLotLack,
    kLotItem,
    kLotType,
    kLotName,
    kLotDate,
    kLotFields = kLotDate
};

std::string field(const std::string& line, int n)
{
    return frame::NthField(line, n, "\t");
}

// Rounds as it reads, so the cache holds quantities with the decimals of kPartsQty, and the test
// for a shortage above zero works on the rounded number.
double quantity(const std::string& text)
{
    return values::RoundQty(values::ToDoubleOrZero(text), values::kPartsQty);
}

std::string qtyText(double value)
{
    return values::FormatQty(value, 1, values::kPartsQty);
}

// A picker that is not ticked gives an empty text, which stands for no date. Year, month and day
// have fixed lengths, so comparing two such texts compares the days.
std::string dayOf(const kit::DatePicker& picker)
{
    return picker.checked() ? picker.date().toString("yyyy/MM/dd").toStdString() : std::string();
}

}  // namespace

// The controls are built while c_ is initialised, so the body can already look them up. The grid
// must be set and its columns built before LotRows and the saved widths work on it.
Frm_Allowance::Frm_Allowance(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "引当リスト", context, parent),
      lack_(std::make_unique<goodsout::Cls_FactLack>()),
      c_(bind(buildControls(kControls)))
{
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    kit::ApplyUnstripedGridStyle(*grid());
    kit::FormLayout(*this);
    buildGrid();
    // LotRows asks the first callback for an order's lots as indexes into lotCache_ and the second
    // to write one of them into a grid row. Both capture this, so they may not outlive the screen.
    rows_ = std::make_unique<kit::LotRows>(
        *grid(), kit::LotRows::Columns{.mark = kAlMark, .group = kAlKey},
        [this](int head) { return LoadOrderLots(head); }, [this](int at, std::size_t lot, int) { fillLotRow(at, lot); });
    bindHandlers<Frm_Allowance>(kHandlers);
    connect(grid(), &ui::FlexGrid::cellClicked, this, [this](int row, int col) { gridClicked(row, col); });
    // Clearing and allocating again every order on screen is the
    // administrator's.
    c_.recalculate.setEnabled(context.userLevel == "0");
    // Runs after buildGrid, which sets a width of its own and would otherwise overwrite a loaded
    // one.
    kit::LoadGridWidths(*this, *grid());
}

// Defined here because destroying a unique_ptr needs the complete type it points to, and this is
// where fact_lack.h is included.
Frm_Allowance::~Frm_Allowance() = default;

// Looks up the widgets once by name. Name and type must both agree with kControls: a TextBox is
// fetched as QLineEdit, a DateBox as DatePicker.
Frm_Allowance::Controls Frm_Allowance::bind(const kit::ControlMap& controls)
{
    return {
        .orderFrom = controls.get<QLineEdit>("edt_OrdNoStart"),
        .orderTo = controls.get<QLineEdit>("edt_OrdNoEnd"),
        .itemCode = controls.get<QLineEdit>("edt_itemcode"),
        .dateFrom = controls.get<kit::DatePicker>("DTP_ZsDateBegin"),
        .dateTo = controls.get<kit::DatePicker>("DTP_ZsDateEnd"),
        .search = controls.get<QPushButton>("SearchBTN"),
        .print = controls.get<QPushButton>("SCmd_Print"),
        .expandAll = controls.get<QPushButton>("cmd_AllExpand"),
        .recalculate = controls.get<QPushButton>("SCmd_recalculate"),
    };
}

void Frm_Allowance::buildGrid()
{
    ui::FlexGrid& g = *grid();
    kit::BuildGridColumns<AllowanceRow>(g, kColumns, context());
    g.setColWidth(kAlNo, kit::kNumberColumnTwips);
}

// Copies the filter fields into lack_, the only way the queries learn of them. Search and
// recalculation both call it first, so each works with what the fields hold at that moment.
void Frm_Allowance::setFilters()
{
    const auto text = [](const QLineEdit& box) { return box.text().trimmed().toStdString(); };
    lack_->OrderNoBegin = text(c_.orderFrom);
    lack_->OrderNoEnd = text(c_.orderTo);
    // The allocation day is kept as "yyyy/mm/dd": the last day counts whole.
    lack_->RealDateBegin = dayOf(c_.dateFrom);
    // With 2026/02/03 picked, the bound becomes "2026/02/03 23:59:59", which sorts after any time
    // on that day. An empty day stays empty, because a time on its own would be no date.
    const std::string end = dayOf(c_.dateTo);
    lack_->RealDateEnd = end.empty() ? end : end + " 23:59:59";
    lack_->ItemCode = text(c_.itemCode);
}

// Fills the grid with order rows only and gives each its key. Lots from an earlier search are not
// dropped here, which is left to SearchBTN_Click.
void Frm_Allowance::SearchOrders()
{
    setFilters();
    ui::FlexGrid& g = *grid();
    // A negative result counts as an empty list further down, so the grid is then left with its
    // header alone.
    const std::int32_t rows = lack_->GetAllowanceDatList();
    kit::GridFillActive = true;
    kit::FillGridFromResult(g, kAlCols - 1, {}, std::max(rows, 0), {}, 0);
    c_.print.setEnabled(g.rows() > 1);
    // The third order gets key "3" and keeps it when opened lots push it further down. This must
    // therefore run before any lot row is inserted.
    for (int r = 1; r < g.rows(); ++r) g.setTextMatrix(r, kAlKey, std::to_string(r));
}

void Frm_Allowance::SearchBTN_Click()
{
    {
        // The inner block ends both guards before the focus is set, as Qt gives no focus to a
        // disabled widget.
        const kit::OffWhileRunning button(c_.search);
        const kit::OffWhileRunning form(*this);
        SearchOrders();
    }
    grid()->setFocus();
    allCollapsed_ = true;
    // The next list uses the keys "1", "2" and so on again. A key left in fetched_ would suppress
    // the query for the new order, and lots left in the cache would appear under the wrong one.
    lotCache_.clear();
    fetched_.clear();
}

// Leads from an order row or one of its lots to the order's row. The header and rows outside the
// grid give -1, so callers test for less than 1.
int Frm_Allowance::OrderRowOf(int row) const
{
    if (row <= 0 || row >= grid()->rows()) return -1;
    return rows_->GroupHeadRow(row);
}

// Queries an order's lots the first time it is opened and answers from the cache afterwards. The
// result is a list of indexes into lotCache_, which lose their meaning once a search clears it.
std::vector<std::size_t> Frm_Allowance::LoadOrderLots(int orderRow)
{
    const ui::FlexGrid& g = *grid();
    const std::string key = g.textMatrix(orderRow, kAlKey);
    // The insert succeeds only for a key not seen since the last search. The key goes in before
    // the query runs, so an order that brings no lots is not asked for again either.
    if (fetched_.insert(key).second) {
        lack_->OrderNo = g.textMatrix(orderRow, kAlOrder);
        lack_->ItemCode = c_.itemCode.text().trimmed().toStdString();
        ++lotFetches_;
        // The whole result is read before a row goes into the grid.
        const std::vector<std::string> lines = lack_->GetAllowanceData() > 0
                                                   ? frame::QueryResultLines(frame::program().paths.queryResultFile)
                                                   : std::vector<std::string>{};
        std::int32_t position = 0;
        // Positions count from 1 within the order. The date keeps its first ten characters, so
        // "2026/02/03 10:15:00" is stored as "2026/02/03".
        for (const std::string& line : lines)
            lotCache_.add({.denotenum = quantity(field(line, kLotDenote)),
                           .realnum = quantity(field(line, kLotReal)),
                           .lacknum = quantity(field(line, kLotLack)),
                           .lotno = field(line, kLotNo),
                           .stockNo = field(line, kLotStockNo),
                           .stockName = field(line, kLotStockName),
                           .cellNo = field(line, kLotCell),
                           .orderKey = key,
                           .position = ++position,
                           .itemCode = field(line, kLotItem),
                           .itemType = field(line, kLotType),
                           .itemName = field(line, kLotName),
                           .realdate = field(line, kLotDate).substr(0, 10)});
    }
    return lotCache_.of(key);
}

void Frm_Allowance::fillLotRow(int at, std::size_t index)
{
    ui::FlexGrid& g = *grid();
    const AllowanceLot& lot = lotCache_[index];
    // The order number is not among the cells, which is why printing and loading go back to the
    // head row for it. The key ties the lot to its order, and a shortage of zero or less is left
    // blank.
    const std::pair<int, std::string> cells[] = {
        {kAlItem, lot.itemCode},
        {kAlType, lot.itemType},
        {kAlName, lot.itemName},
        {kAlLot, lot.lotno},
        {kAlStockNo, lot.stockNo},
        {kAlStock, lot.stockName},
        {kAlCell, lot.cellNo},
        {kAlDate, lot.realdate},
        {kAlDenote, qtyText(lot.denotenum)},
        {kAlReal, qtyText(lot.realnum)},
        {kAlLack, lot.lacknum > 0 ? qtyText(lot.lacknum) : std::string()},
        {kAlKey, lot.orderKey},
        {kAlPosition, std::to_string(lot.position)},
    };
    for (const auto& [col, text] : cells) g.setTextMatrix(at, col, text);
    g.setColAlignment(kAlMark, ui::CellAlign::Center);
}

// Only the 展開 column opens or closes an order; row 0 is the header.
void Frm_Allowance::gridClicked(int row, int col)
{
    if (col != kAlMark || row < 1) return;
    rows_->toggle(row);
}

void Frm_Allowance::Cmd_Expand_Click()
{
    const int order = OrderRowOf(grid()->row());
    if (order < 1) return;
    // The selection moves to the order first, since closing it takes away the lot row that may
    // have been selected.
    grid()->setRow(order);
    rows_->toggle(order);
}

void Frm_Allowance::cmd_AllExpand_Click()
{
    bool opens = allCollapsed_;
    rows_->toggleAll(this, opens);
    // The run leaves opens turned for the next one: true once all closed.
    allCollapsed_ = opens;
    if (allCollapsed_) c_.expandAll.setText("全て展開(F9)");
    grid()->setFocus();
}

void Frm_Allowance::SCmd_recalculate_Click()
{
    // Checked here as well as on the button, so the rule holds however the handler is reached.
    if (context().userLevel != "0") return;
    setFilters();
    if (!frame::ConfirmBox("画面上の伝票を全て引当再計算します。よろしいですか？")) return;
    {
        const kit::OffWhileRunning button(c_.recalculate);
        if (lack_->AllowanceRecalculate() != 1) {
            frame::ReportFailure(-1, kFormName, "引当再計算ができませんでした。引当は元のままです。", true);
            return;
        }
    }
    // The allocations on screen and in the lot cache are out of date now. Searching again replaces
    // the rows and empties the cache.
    SearchBTN_Click();
    if (grid()->rows() <= 1) frame::InfoBox(kNoAllocatedOrders);
}

// Prints the order the selected row belongs to, so a lot row will do as well. The lots come from a
// query of their own, and the order need not have been opened.
void Frm_Allowance::SCmd_Print_Click()
{
    const int order = OrderRowOf(grid()->row());
    if (order < 1) {
        frame::WarningBox("印刷対象のデータがありません!伝票番号を選択してください。");
        return;
    }
    lack_->OrderNo = grid()->textMatrix(order, kAlOrder);
    if (lack_->GetAllowancePrtData() < 1) {
        frame::WarningBox("印刷対象のデータがありません!");
        return;
    }
    // Read before the question, which lets events run.
    const std::vector<std::string> lines = frame::QueryResultLines(frame::program().paths.queryResultFile);
    if (!frame::ConfirmBox("リストを印刷します、よろしいですか？")) return;
    const kit::OffWhileRunning running(c_.print);
    std::vector<std::string> records;
    for (const std::string& line : lines) {
        // The sign is tested on the formatted text. A negative shortage prints as blank but zero
        // keeps its text, unlike in the grid, where zero is blank too.
        const std::string lack = values::FormatQtyText(field(line, kLotLack), 1, values::kPartsQty);
        records.push_back(kit::PrintRecord({
            field(line, kLotNo),
            field(line, kLotStockNo),
            field(line, kLotStockName),
            field(line, kLotCell),
            values::FormatQtyText(field(line, kLotReal), 1, values::kPartsQty),
            values::FormatQtyText(field(line, kLotDenote), 1, values::kPartsQty),
            values::ToDoubleOrZero(lack) < 0 ? std::string() : lack,
            field(line, kLotItem),
            field(line, kLotType),
            field(line, kLotName),
        }));
    }
    // The heading takes its date from the first line, so there has to be one.
    if (lines.empty()) return;
    kit::PrintFormatRecords("AllowanceList", kit::PrintRecord({lack_->OrderNo, field(lines.front(), kLotDate)}), records,
                            1);
}

void Frm_Allowance::SCmd_Exit_Click()
{
    close();
}

}  // namespace shipping
