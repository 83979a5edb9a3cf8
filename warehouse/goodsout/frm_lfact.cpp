/*
 * Shows the shortage list or the out-of-stock list in one grid, opens a shortage item into its
 * order lines and prints the rows on display. The option buttons choose the list, which decides
 * the headers, the visible columns, the query and the print format. A search copies the filter
 * boxes into lack_, fills the grid from the result file and numbers the rows in the hidden kKey
 * column. That key ties opened rows to their item row and indexes OrderLines, which keeps order
 * lines already fetched until the next search.
 */
#include "warehouse/goodsout/frm_lfact.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/text.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <span>

namespace goodsout {
namespace {

using kit::ControlKind;
using kit::StartState;
using namespace lfact;
namespace ui = platform::ui;

constexpr const char* kCaption = "不足・欠品リスト";
constexpr const char* kNothingToPrint = "印刷対象のデータがありません!";
// Used for building the button and again by cmd_AllExpand_Click to put the caption back.
constexpr const char* kAllExpandCaption = "全て展開(F9)";
constexpr int kBarHeight = 600;
// The filter panel starts at kBarHeight and the grid at the sum of both heights, so a change here
// moves the grid along.
constexpr int kFilterHeight = 600;
constexpr int kOrderNoLimit = 16;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = kCaption, .rect = {60, 60, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {2520, 60, 1200, 480}, .parent = "BtnContainer", .key = 3},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 4, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer", .key = 7},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = kAllExpandCaption, .rect = {6300, 60, 1500, 480}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {7860, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Panel, .name = "Fra_Type", .rect = {60, 90, 2200, 420}, .parent = "ItemCon"},
    {.kind = ControlKind::Option, .name = "Opt_Type0", .caption = "不足", .rect = {60, 60, 1000, 300}, .parent = "Fra_Type"},
    {.kind = ControlKind::Option, .name = "Opt_Type1", .caption = "欠品", .rect = {1100, 60, 1000, 300}, .parent = "Fra_Type"},
    {.kind = ControlKind::Label, .name = "lbl_OrdNo", .caption = "伝票番号：", .rect = {2400, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight | Qt::AlignVCenter},
    {.kind = ControlKind::TextBox, .name = "edt_OrdNoStart", .rect = {3540, 150, 1800, 330}, .limit = kOrderNoLimit, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "lbl_OrdTo", .caption = "-->", .rect = {5370, 180, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "edt_OrdNoEnd", .rect = {5700, 150, 1800, 330}, .limit = kOrderNoLimit, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "lbl_Date", .caption = "出庫日：", .rect = {7620, 180, 900, 300}, .parent = "ItemCon", .align = Qt::AlignRight | Qt::AlignVCenter},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDateBegin", .rect = {8580, 150, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "lbl_DateTo", .caption = "-->", .rect = {10410, 180, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDateEnd", .rect = {10740, 150, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Panel, .name = "GridContainer", .rect = {0, kBarHeight + kFilterHeight, 19245, 7800}, .anchor = {.right = true, .down = true, .rightGap = -45}},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {15, 15, 19200, 7770}, .parent = "GridContainer", .anchor = {.right = true, .down = true, .rightGap = 15, .bottomGap = 15}},
};
// clang-format on

const kit::Handler<Frm_LFact> kHandlers[] = {
    {"SearchBTN", &Frm_LFact::SearchBTN_Click},   {"SCmd_Print", &Frm_LFact::SCmd_Print_Click},
    {"Cmd_Expand", &Frm_LFact::Cmd_Expand_Click}, {"cmd_AllExpand", &Frm_LFact::cmd_AllExpand_Click},
    {"SCmd_Exit", &Frm_LFact::SCmd_Exit_Click},   {"Opt_Type0", &Frm_LFact::Opt_Type_Click},
    {"Opt_Type1", &Frm_LFact::Opt_Type_Click},
};

// The columns as the list query delivers them; the headers of the
// shortage list, which the out-of-stock list changes (below).
struct Row {};
// Hidden columns still carry values that the code needs: kType goes into the query for an item's
// order lines, kStockName into the print record and kKey into the grouping of opened rows.
constexpr kit::GridColumn<Row> kColumns[] = {
    {.id = kNo, .header = "No.", .align = ui::CellAlign::Center},
    {.id = kExpand, .header = "展開", .align = ui::CellAlign::Center},
    {.id = kOrder, .headerKey = "ORDERNO", .headerTail = "        "},
    {.id = kCount, .header = "明細件数", .align = ui::CellAlign::Right},
    {.id = kRealDate, .header = "出庫実績日  ", .align = ui::CellAlign::Center},
    {.id = kCode, .header = "コード          "},
    {.id = kType, .header = "型式", .hide = kit::HideRule::Always},
    {.id = kName, .header = "名称                "},
    {.id = kStockName, .header = "倉庫", .hide = kit::HideRule::Always},
    {.id = kStockNo, .header = "倉庫", .align = ui::CellAlign::Center},
    {.id = kKind, .header = "対象  ", .align = ui::CellAlign::Center},
    {.id = kCell, .header = "棚番      "},
    {.id = kDenote, .header = "指示数    ", .align = ui::CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kStock, .header = "在庫数    ", .align = ui::CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kShort, .header = "不足数    ", .align = ui::CellAlign::Right, .decimals = kit::kQuantityDecimals},
    {.id = kLot, .header = "", .hide = kit::HideRule::Always},
    {.id = kKey, .header = "indexno", .hide = kit::HideRule::Always},
};
// Cells are addressed by column id throughout, so a table out of step with the ids would put
// headers and formats on the wrong columns; this stops the build instead.
static_assert(kit::ColumnsInOrder(kColumns));

// The headers the list type sets: the line-count or order column, the
// stock or result column, and what is short.
struct TypeHeaders {
    const char* count;  // null: the order-number caption
    const char* stock;
    const char* shortage;
};
constexpr TypeHeaders kShortageHeaders{"明細件数", "在庫数", "不足数"};
// This list hides the kOrder column, so kCount takes over its caption through the null.
constexpr TypeHeaders kOutOfStockHeaders{nullptr, "実績数", "欠品数"};

// The columns of a print record, in order: the shortage list starts with
// the order column, the out-of-stock list does not.
constexpr std::array<int, 12> kShortagePrint{kOrder,   kCount,     kRealDate, kCode,   kType,  kName,
                                             kStockNo, kStockName, kCell,     kDenote, kStock, kShort};
// A view into kShortagePrint without its first element, 11 columns from kCount on; a column added
// to the array reaches both lists' records.
constexpr std::span<const int> kOutOfStockPrint{kShortagePrint.begin() + 1, kShortagePrint.end()};

bool isQuantity(int col)
{
    // The same three columns that have decimals in kColumns.
    return col == kDenote || col == kStock || col == kShort;
}

// A day of the grid as the list format prints it ("yyyy/mm/dd"); a cell
// that holds no date (the shortage list's column keeps a marker there)
// prints nothing.
std::string printedDay(const std::string& cell)
{
    const QDate day = kit::StoredDay(cell);
    return day.isValid() ? day.toString("yyyy/MM/dd").toStdString() : std::string();
}

// A picker's day as the list queries take it; empty while unticked.
std::string dayOf(const kit::DatePicker& picker)
{
    return picker.checked() ? picker.date().toString("yyyy/MM/dd").toStdString() : std::string();
}

}  // namespace

// c_ refers to the widgets themselves, so the controls are built first and bound in the
// initialiser list. The grid's columns wait until firstShown.
Frm_LFact::Frm_LFact(const kit::ScreenContext& context, QWidget* parent)
    : GridScreen(kFormName, kCaption, context, parent), c_(bind(buildControls(kControls)))
{
    ui::FlexGrid& g = controls().get<ui::FlexGrid>("vsFG");
    setGrid(&g);
    kit::ApplyUnstripedGridStyle(g);
    bindHandlers<Frm_LFact>(kHandlers);
    // The starting list; firstShown sets the headers from this choice.
    c_.shortage.setChecked(true);
    new ui::FocusHighlight(this);
    // LotRows opens and closes the rows through two callbacks: linesOf gives the indexes of an
    // item's order lines, and buildLineRow writes one of them into a row of the grid.
    itemRows_ = std::make_unique<kit::LotRows>(
        g, kit::LotRows::Columns{.mark = kExpand, .group = kKey}, [this](int head) { return linesOf(head); },
        [this](int at, std::size_t line, int head) { buildLineRow(at, line, head); });
    // A click is passed on unforced, so ToggleItemRow acts on it only in the expand column; the
    // expand button forces it.
    connect(&g, &ui::FlexGrid::cellClicked, this, [this](int row, int) { ToggleItemRow(row, false); });
    // The row beyond the current one stays in sight as the cursor walks.
    connect(&g, &ui::FlexGrid::rowColChange, &g, &ui::FlexGrid::keepCurrentRowOffEdges);
    kit::FormLayout(*this);
}

// Defined here, where kit::LotRows is a complete type, as the unique_ptr itemRows_ needs for
// deleting it.
Frm_LFact::~Frm_LFact() = default;

// Each name must be one in kControls, and the widget type must suit its kind: an Option is fetched
// as a QRadioButton, a DateBox as a kit::DatePicker.
Frm_LFact::Controls Frm_LFact::bind(const kit::ControlMap& controls)
{
    return {
        .shortage = controls.get<QRadioButton>("Opt_Type0"),
        .outOfStock = controls.get<QRadioButton>("Opt_Type1"),
        .expand = controls.get<QPushButton>("Cmd_Expand"),
        .expandAll = controls.get<QPushButton>("cmd_AllExpand"),
        .orderFrom = controls.get<QLineEdit>("edt_OrdNoStart"),
        .orderTo = controls.get<QLineEdit>("edt_OrdNoEnd"),
        .dateFrom = controls.get<kit::DatePicker>("DTP_ZsDateBegin"),
        .dateTo = controls.get<kit::DatePicker>("DTP_ZsDateEnd"),
        .search = controls.get<QPushButton>("SearchBTN"),
        .print = controls.get<QPushButton>("SCmd_Print"),
    };
}

void Frm_LFact::firstShown()
{
    ui::FlexGrid& g = vsFG();
    // The formats are kept because every search hands them to the grid fill.
    formats_ = kit::BuildGridColumns<Row>(g, kColumns, context());
    g.setColWidth(kNo, kit::kNumberColumnTwips);
    // The frozen columns are kNo and kExpand, so the row number and the expand mark stay in sight
    // when scrolling sideways.
    g.setFrozenCols(2);
    // Needs the columns built above: it overwrites some of their headers and copies the caption of
    // kOrder.
    setHeadersByType();
    // Comes after the default width of the number column, which would otherwise replace a loaded
    // one.
    kit::LoadGridWidths(*this, g);
}

// Asks the button each time instead of keeping a flag. Both options sit in Fra_Type, and Qt keeps
// one radio button of a parent checked at a time.
bool Frm_LFact::outOfStockList() const
{
    return c_.outOfStock.isChecked();
}

void Frm_LFact::setHeadersByType()
{
    ui::FlexGrid& g = vsFG();
    const bool outOfStock = outOfStockList();
    const TypeHeaders& h = outOfStock ? kOutOfStockHeaders : kShortageHeaders;
    // The order caption is read from the grid, not from a constant, so it is the text that the
    // column's headerKey produced.
    g.setTextMatrix(0, kCount, h.count ? std::string(h.count) : g.textMatrix(0, kOrder));
    g.setTextMatrix(0, kStock, h.stock);
    g.setTextMatrix(0, kShort, h.shortage);
    // Hiding changes only the display: the hidden columns are still filled, and the print record
    // picks its columns by list type, not by visibility.
    g.setColHidden(kRealDate, !outOfStock);
    g.setColHidden(kExpand, outOfStock);
    g.setColHidden(kOrder, outOfStock);
    // The out-of-stock list has no item rows to open: its expand buttons
    // and their keys are out of the way.
    for (QPushButton* button : {&c_.expand, &c_.expandAll}) {
        button->setVisible(!outOfStock);
        button->setEnabled(!outOfStock);
    }
}

void Frm_LFact::Opt_Type_Click()
{
    setHeadersByType();
    // Only the header row stays, since the rows belong to the other list type. The print button
    // keeps its state, which is why SCmd_Print_Click checks for rows itself.
    vsFG().setRows(1);
}

void Frm_LFact::setRanges()
{
    lack_.OrderNoBegin = kit::TrimmedText(&c_.orderFrom);
    lack_.OrderNoEnd = kit::TrimmedText(&c_.orderTo);
    lack_.RealDateBegin = dayOf(c_.dateFrom);
    // An unticked end date must stay empty; with the time appended it would become a bound made of
    // a time alone.
    const std::string end = dayOf(c_.dateTo);
    // The whole end day belongs to the range.
    lack_.RealDateEnd = end.empty() ? end : end + " 23:59:59";
}

void Frm_LFact::SearchBTN_Click()
{
    ui::FlexGrid& g = vsFG();
    {
        // The wait cursor and the two locks end with this block, so the screen is usable again
        // before the grid is given the focus; Qt gives no focus to a disabled widget.
        ui::WaitCursor wait;
        const kit::OffWhileRunning screen(*this);
        const kit::OffWhileRunning running(c_.search);
        setRanges();
        // Minus one asks for the out-of-stock list, zero for the shortage list.
        std::int16_t listType = outOfStockList() ? -1 : 0;
        const std::int32_t rows = lack_.GetDatList(listType);
        // Drops the earlier rows whatever the query returned, so a failed or empty search ends
        // with the header alone.
        g.setRows(1);
        // A failed query (its statement routine has shown why) leaves an
        // earlier list in the result file: the grid stays empty rather than
        // show that as this search's.
        if (rows > 0) {
            kit::GridFillActive = true;
            kit::FillGridFromResult(g, kCols - 1, {}, rows, formats_, 0);
        }
        // Judged by the grid and not by the query's count, so the button follows what can really
        // be printed.
        c_.print.setEnabled(g.rows() > 1);
        // The key is the row's number at search time and stays with it: when two order rows open
        // under item 2, item 3 moves to row 5 but keeps key "3".
        for (int r = 1; r < g.rows(); ++r) g.setTextMatrix(r, kKey, std::to_string(r));
    }
    g.setFocus();
    // Nothing is open in a new list, so the next press of the expand-all button has to open.
    ExpandAllState = true;
    // Keys start again at 1 with each search; lines kept under "1" would otherwise appear below a
    // different item.
    OrderLines.clear();
}

// Gives the indexes in OrderLines of the order lines below an item row. The query runs only when
// the key has no lines there yet, so closing and reopening an item reads the kept ones.
std::vector<std::size_t> Frm_LFact::linesOf(int head)
{
    const ui::FlexGrid& g = vsFG();
    const std::string key = g.textMatrix(head, kKey);
    if (!OrderLines.holds(key)) {
        // Code and type together name the item, and the key goes along as a number; all three must
        // be set before GetOrderData.
        lack_.ItemCode = g.textMatrix(head, kCode);
        lack_.itemtype = g.textMatrix(head, kType);
        lack_.IIndex = values::ToLongOrZero(key);
        setRanges();
        // Field 1 of the result is the order number and field 2 the quantity; a quantity that
        // cannot be read counts as 0.
        for (const kit::ResultRow line : kit::ResultRows(lack_.GetOrderData()))
            OrderLines.add({.orderNo = line.field(1), .qty = values::ToDoubleOrZero(line.field(2)), .key = key});
    }
    return OrderLines.of(key);
}

void Frm_LFact::buildLineRow(int at, std::size_t line, int)
{
    ui::FlexGrid& g = vsFG();
    const LackOrderLine& l = OrderLines[line];
    g.setTextMatrix(at, kOrder, l.orderNo);
    g.setTextMatrix(at, kDenote, values::FormatQty(l.qty, 1, values::kPartsQty));
    // The item row's own key, so that a press of the expand button on an opened row finds its way
    // back to the item.
    g.setTextMatrix(at, kKey, l.key);
}

void Frm_LFact::ToggleItemRow(int row, bool forced)
{
    const ui::FlexGrid& g = vsFG();
    // Row 0 is the header and is never toggled. In the out-of-stock list the expand column is
    // hidden and the buttons are disabled, so neither way leads here.
    if (row < 1 || row >= g.rows() || !(forced || g.mouseCol() == kExpand)) return;
    itemRows_->toggle(row);
}

void Frm_LFact::Cmd_Expand_Click()
{
    // The cursor may stand on an opened order row; the toggle must act on the item row above it.
    // Below 1 there is no item to open.
    const int head = itemRows_->GroupHeadRow(vsFG().row());
    if (head < 1) return;
    // Moved first, so that the cursor does not stand on an order row that closing takes away.
    vsFG().setRow(head);
    ToggleItemRow(head, true);
}

void Frm_LFact::cmd_AllExpand_Click()
{
    itemRows_->toggleAll(this, ExpandAllState);
    // Read after toggleAll: when the next press is to open again, the button gets its opening
    // caption back.
    if (ExpandAllState) c_.expandAll.setText(kAllExpandCaption);
    vsFG().setFocus();
}

std::string Frm_LFact::PrintRecord(int row) const
{
    // The explicit span gives both branches of the conditional the same type; the array alone
    // would not.
    const std::span<const int> columns = outOfStockList() ? kOutOfStockPrint : std::span<const int>(kShortagePrint);
    return kit::GridRowRecord(vsFG(), row, columns, [](int col, const std::string& cell) {
        // Dates and quantities are formatted anew from the cell text, other cells go out
        // unchanged. An opened order row has no date, and its date field prints empty.
        return col == kRealDate  ? printedDay(cell)
               : isQuantity(col) ? values::FormatQtyText(cell, 1, values::kPartsQty)
                                 : cell;
    });
}

void Frm_LFact::SCmd_Print_Click()
{
    const ui::FlexGrid& g = vsFG();
    // One row is the header alone, so there is nothing to print.
    if (g.rows() < 2) {
        frame::WarningBox(kNothingToPrint);
        return;
    }
    if (!frame::ConfirmBox(kit::kPrintList)) return;
    const kit::OffWhileRunning running(c_.print);
    std::vector<std::string> records;
    // Takes every row below the header, opened order rows included, so the print shows the items
    // as they are expanded on screen.
    for (int r = 1; r < g.rows(); ++r) records.push_back(PrintRecord(r));
    // The format has to match the columns PrintRecord chose: 11 fields for OutputLackList, 12 with
    // the order number in front for OutputShortList. Both choices come from outOfStockList.
    kit::PrintFormatRecords(outOfStockList() ? "OutputLackList" : "OutputShortList", std::nullopt, records, 1);
}

void Frm_LFact::SCmd_Exit_Click()
{
    close();
}

}  // namespace goodsout
