/*
 * Runs two report screens, one for goods received and one for goods shipped, that list work rows
 * for a chosen warehouse and print them. The shared base takes its caption, control set, column
 * count and print format from a DayReportKind, while each derived screen supplies its own columns
 * and query. Picking a warehouse, or typing one and pressing Enter, leads to showReport, which
 * notes the chosen text, calls query and refills the grid. Printing reads the grid and that noted
 * text, so the heading agrees with the rows even if a filter has changed since. Columns must be
 * built before fillWarehouses, because that call already runs the first query.
 */
#include "warehouse/closing/screens/frm_dayrepo.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/frame/messages.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/masters/masters.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/code_table.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <span>

namespace closing {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;
using ui::CellAlign;

constexpr const char* kAskPrint = "リストを印刷します、よろしいですか？";
// The bar's labels and buttons start at 30 and are 480 high, which leaves 30 below them. The
// filter panel starts at this height and the grid at 540 + 600 = 1140.
constexpr int kBarHeight = 540;
constexpr int kFilterHeight = 600;

// Both screens use this table, so the names here must belong to controls among the first
// kSharedControls.
const kit::Handler<DayReportScreen> kHandlers[] = {
    {"SCmd_Print", &DayReportScreen::SCmd_Print_Click},
    {"SCmd_Exit", &DayReportScreen::SCmd_Exit_Click},
};

// clang-format off
// The goods-out screen's controls; the goods-in screen has the first
// kSharedControls of them. The title panel takes the screen's caption.
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "SSPanel1", .rect = {60, 30, 3000, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {3120, 30, 1200, 480}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {4380, 30, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "倉庫:", .rect = {60, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_stock", .rect = {800, 120, 3000, 360}, .font = {.face = kit::face::kGothic, .points = 9.75}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "txt_Stockno1", .rect = {830, 150, 2650, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + kFilterHeight, 19245, 6000}, .anchor = {.right = true, .down = true}},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "出庫先:", .rect = {3900, 180, 800, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_dest", .rect = {4740, 120, 3000, 360}, .font = {.face = kit::face::kGothic, .points = 9.75}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "txt_dest", .rect = {4770, 150, 2650, 300}, .parent = "ItemCon"},
};
// Counts the entries up to and including vsFG. A control meant for both screens must go before the
// three destination entries, and this number must grow with it; otherwise the goods-in screen
// loses its grid.
constexpr std::size_t kSharedControls = 9;

// An empty type that only satisfies the GridColumn template: the grid is filled from a query
// result, so the column tables name no row members.
struct ReportRow {};
using Column = kit::GridColumn<ReportRow>;
// A hidden column still holds its index and its cell text, so the later columns keep their numbers
// and printing can read it.
constexpr auto kHidden = kit::HideRule::Always;

// Ids run from 0 to 19 and match the positions in the table. The order has to agree with the rows
// of the goods-in query and with the print format, since cells are handled by index from there on.
constexpr Column kInputColumns[] = {
    {.id = 0, .header = "No.", .align = CellAlign::Center, .hide = kHidden},
    {.id = 1, .headerKey = "ORDERNO", .headerTail = "  ", .align = CellAlign::Center},
    {.id = 2, .headerKey = "ITEMCODE", .headerTail = "              "},
    {.id = 3, .headerKey = "ITEMTYPE", .headerTail = "                    ", .hide = kHidden},
    {.id = 4, .headerKey = "ITEMNAME", .headerTail = "名称                                             "},
    {.id = 5, .header = "実績数 ", .align = CellAlign::Right},
    {.id = 6, .header = "予定数 ", .align = CellAlign::Right},
    {.id = 7, .header = "過不足数 ", .align = CellAlign::Right},
    {.id = 8, .header = "在庫数 ", .align = CellAlign::Right},
    {.id = 9, .header = "作業予定日", .align = CellAlign::Center},
    {.id = 10, .headerKey = "TXT_SUP", .headerTail = "          "},
    {.id = 11, .header = "作業理由                "},
    {.id = 12, .headerKey = "GROUPNO", .headerTail = "     "},
    {.id = 13, .header = "棚番    ", .align = CellAlign::Center},
    {.id = 14, .headerKey = "TXT_LOTNO", .headerTail = "     "},
    {.id = 15, .headerKey = "1INPUTMEMO", .headerTail = "    "},
    {.id = 16, .headerKey = "2INPUTMEMO", .headerTail = "    "},
    {.id = 17, .headerKey = "3INPUTMEMO", .headerTail = "    "},
    {.id = 18, .headerKey = "4INPUTMEMO", .headerTail = "      "},
    {.id = 19, .header = "倉庫番号", .align = CellAlign::Center, .hide = kHidden},
};
// Changing the number of columns stops the build here, which is the cue to change .columns in
// kInput as well: it holds the last index, 19, not the count of 20.
static_assert(kit::ColumnsInOrder(kInputColumns) && std::size(kInputColumns) == 20);

// The goods-out order differs from the goods-in one: the shelf comes first and the order number is
// at 9. An index from one table therefore means nothing in the other.
constexpr Column kOutputColumns[] = {
    {.id = 0, .header = "No.", .align = CellAlign::Center, .hide = kHidden},
    {.id = 1, .header = "棚番  ", .align = CellAlign::Center},
    {.id = 2, .headerKey = "ITEMCODE", .headerTail = "                       "},
    {.id = 3, .headerKey = "ITEMTYPE", .headerTail = "                    "},
    {.id = 4, .headerKey = "ITEMNAME", .headerTail = "名称                                               "},
    {.id = 5, .header = "実績数", .align = CellAlign::Right},
    {.id = 6, .header = "指示数", .align = CellAlign::Right},
    {.id = 7, .header = "過不足数", .align = CellAlign::Right},
    {.id = 8, .header = "出庫総数", .align = CellAlign::Right},
    {.id = 9, .headerKey = "ORDERNO", .headerTail = "  ", .align = CellAlign::Center},
    {.id = 10, .header = "予定日    ", .align = CellAlign::Center},
    {.id = 11, .headerKey = "1OUTPUTMEMO", .headerTail = "      "},
    {.id = 12, .headerKey = "2OUTPUTMEMO", .headerTail = "      "},
    {.id = 13, .headerKey = "3OUTPUTMEMO", .headerTail = "      "},
    {.id = 14, .headerKey = "4OUTPUTMEMO", .headerTail = "      "},
    {.id = 15, .header = "倉庫番号", .align = CellAlign::Center, .hide = kHidden},
    {.id = 16, .headerKey = "TXT_DEST", .headerTail = "名", .align = CellAlign::Center, .hide = kHidden},
};
// The same tie as for goods in: 17 columns here go with .columns = 16 in kOutput.
static_assert(kit::ColumnsInOrder(kOutputColumns) && std::size(kOutputColumns) == 17);
// clang-format on

const DayReportKind kInput{.formName = Frm_IDayRepo::kFormName,
                           .caption = "入庫作業日報発行",
                           .side = Side::GoodsIn,
                           .columns = 19,
                           .formatKey = "InputDayReport",
                           .noData = "印刷するデータがありません!",
                           .controls = std::span(kControls).first(kSharedControls)};
// Takes the whole control array, so that the goods-out constructor can look up cmb_dest and
// txt_dest; kInput stops before them.
const DayReportKind kOutput{.formName = Frm_ODayRepo::kFormName,
                            .caption = "出庫作業日報発行",
                            .side = Side::GoodsOut,
                            .columns = 16,
                            .formatKey = "OutputDayReport",
                            .noData = "印刷対象のデータがありません！",
                            .controls = kControls};

// N is deduced from the table, so the header loop follows the table's length without a separate
// count.
template <std::size_t N>
void buildColumns(ui::FlexGrid& grid, const Column (&table)[N], const kit::ScreenContext& context)
{
    kit::BuildGridColumns<ReportRow>(grid, table, context);
    // The headers stand centred over every column, however its cells align.
    for (int c = 0; c < static_cast<int>(N); ++c) grid.setHeaderAlignment(c, CellAlign::Center);
    grid.setColWidth(0, kit::kNumberColumnTwips);
    // One row means the heading alone. The print handler relies on this when it takes fewer than
    // two rows as no data.
    grid.setRows(1);
}

// For "A1  " the last other character is at 1, so erasing starts at 2 and "A1" remains. For empty
// or blank text the search gives npos, and npos + 1 wraps to 0, which erases the whole string.
// Tabs and full-width spaces are kept.
std::string rightTrimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

// The first member initialiser also builds the controls, and the lookups after it need them.
// Members initialise in declaration order, so stockList_ has to stay declared ahead of stockBox_
// and print_.
DayReportScreen::DayReportScreen(const DayReportKind& kind, const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kind.formName, kind.caption, context, parent),
      stockList_(buildControls(kind.controls).get<QComboBox>("cmb_stock")),
      stockBox_(controls().get<QLineEdit>("txt_Stockno1")),
      print_(controls().get<QPushButton>("SCmd_Print")),
      kind_(kind)
{
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    kit::ApplyGridStyle(*grid());
    kit::FormLayout(*this);
    bindHandlers<DayReportScreen>(kHandlers);
    controls().get<QLabel>("SSPanel1").setText(kit::qs(kind.caption));
    // The text box lies over the combo's text part and would be covered without this. The combo
    // ends at 3800 and the box at 3480, so the drop-down arrow stays within reach.
    stockBox_.raise();
    // The activated signal comes from a user's choice, not from setCurrentIndex, which is why
    // fillWarehouses calls stockPicked itself.
    connect(&stockList_, &QComboBox::activated, this, [this] { stockPicked(); });
}

DayReportScreen::~DayReportScreen() = default;

// Called from the derived constructors, not from the base one: it ends in the virtual query, and
// during the base constructor the derived override is not yet in place.
void DayReportScreen::fillWarehouses()
{
    stores::Cls_Stock stock;
    const QSignalBlocker quiet(stockList_);
    // A negative result is taken as zero rows. The list then stays empty and stockPicked returns
    // without a query.
    kit::FillComboFromResult(stockList_, std::max(stock.GetStockInfo(false), 0), true, false, 0);
    if (stockList_.count() > 0) stockList_.setCurrentIndex(0);
    stockPicked();
}

void DayReportScreen::stockPicked()
{
    if (stockList_.currentText().isEmpty()) return;
    stockBox_.setText(stockList_.currentText());
    showReport();
}

// Shared by the warehouse and destination boxes. Signals of the list are held back during the
// search, so a changed selection sets off nothing by itself; the caller runs showReport
// afterwards.
void DayReportScreen::findTyped(QComboBox& list, QLineEdit& box)
{
    {
        const QSignalBlocker quiet(list);
        kit::FindComboItem(list, rightTrimmed(box.text().toStdString()), true);
    }
    // The box names what the rows are of, not the text that found it.
    box.setText(list.currentText());
}

// Enter in an empty warehouse box still returns true, so the key ends here without a query instead
// of going on to the base handling.
bool DayReportScreen::enterKey(QWidget* focus)
{
    if (focus != &stockBox_) return kit::GridScreen::enterKey(focus);
    if (!stockBox_.text().isEmpty()) {
        findTyped(stockList_, stockBox_);
        showReport();
    }
    return true;
}

void DayReportScreen::showReport()
{
    // Noted before the query because place() builds the printed heading from it. Reading the combo
    // at print time could name a warehouse whose rows are not in the grid.
    listedStock_ = stockList_.currentText().toStdString();
    const std::int32_t rows = query(values::ComboCode(listedStock_));
    // Drops the former rows after the query has returned, leaving the heading, so that a query
    // with no rows cannot leave old ones on show.
    grid()->setRows(1);
    kit::GridFillActive = true;
    kit::FillGridFromResult(*grid(), kind_.columns, {}, std::max(rows, 0), {}, 1);
}

// Gives the code and name of the warehouse listed, for the head record. The goods-out screen adds
// its destination to the end, so these two must stay first.
std::vector<std::string> DayReportScreen::place() const
{
    return {values::ComboCode(listedStock_), values::ComboName(listedStock_)};
}

void DayReportScreen::SCmd_Print_Click()
{
    QPushButton& print = print_;
    // The button is off while a print runs, and this keeps a second call from starting another
    // one.
    if (!print.isEnabled()) return;
    if (grid()->rows() < 2) return frame::WarningBox(kind_.noData);
    if (!frame::ConfirmBox(kAskPrint)) return;
    // Lives to the end of the function, so it covers both the gathering of records and the print
    // call, and is undone on an early exit too.
    const kit::OffWhileRunning running(print);
    std::vector<std::string> records;
    for (int r = 1; r < grid()->rows(); ++r) {
        std::vector<std::string> fields;
        // Starts at 1 to leave out the number column and includes hidden columns: 19 fields for a
        // goods-in row, 16 for a goods-out row.
        for (int c = 1; c <= kind_.columns; ++c) fields.push_back(grid()->textMatrix(r, c));
        records.push_back(DayReportDataRecord(fields, true));
    }
    kit::PrintFormatRecords(kind_.formatKey, DayReportHeadRecord(kind_.side, place(), ""), records, 1);
}

void DayReportScreen::SCmd_Exit_Click()
{
    close();
}

Frm_IDayRepo::Frm_IDayRepo(const kit::ScreenContext& context, QWidget* parent)
    : DayReportScreen(kInput, context, parent)
{
    buildColumns(*grid(), kInputColumns, context);
    fillWarehouses();
    kit::LoadGridWidths(*this, *grid());
}

Frm_IDayRepo::~Frm_IDayRepo() = default;

// The query object is made on first use, which is the fillWarehouses call in the constructor, and
// then kept for later queries.
std::int32_t Frm_IDayRepo::query(const std::string& stockNo)
{
    if (!input_) input_ = std::make_unique<goodsin::Cls_Input>();
    input_->StockNo = stockNo;
    return input_->GetIDayRepo();
}

Frm_ODayRepo::Frm_ODayRepo(const kit::ScreenContext& context, QWidget* parent)
    : DayReportScreen(kOutput, context, parent),
      destList_(controls().get<QComboBox>("cmb_dest")),
      destBox_(controls().get<QLineEdit>("txt_dest"))
{
    buildColumns(*grid(), kOutputColumns, context);
    destBox_.raise();
    {
        masters::Cls_Dest dest;
        const QSignalBlocker quiet(destList_);
        kit::FillComboFromResult(destList_, std::max(dest.GetDestInfo(), 0), true, false, 0);
        // Inserted after the list is filled, so it stands first and is the opening choice whether
        // or not the query gave destinations.
        destList_.insertItem(0, kit::qs(kAllDestinations));
        destList_.setCurrentIndex(0);
    }
    // The selection was made with signals blocked, so the box over the combo has to be given its
    // text by hand.
    destBox_.setText(destList_.currentText());
    connect(&destList_, &QComboBox::activated, this, [this] {
        if (destList_.currentText().isEmpty()) return;
        destBox_.setText(destList_.currentText());
        showReport();
    });
    // Must follow the destination set-up: this runs the first query, which reads the current text
    // of destList_.
    fillWarehouses();
    kit::LoadGridWidths(*this, *grid());
}

Frm_ODayRepo::~Frm_ODayRepo() = default;

std::int32_t Frm_ODayRepo::query(const std::string& stockNo)
{
    if (!output_) output_ = std::make_unique<goodsout::Cls_Output>();
    // Kept for the same reason as listedStock_: the printed heading names the destination that was
    // queried.
    listedDest_ = destList_.currentText().toStdString();
    const bool all = listedDest_ == kAllDestinations;
    output_->StockNo = stockNo;
    // The code is cleared for the all-destinations choice because output_ is reused and would
    // otherwise still hold the code of the query before.
    output_->Dest_Code = all ? std::string() : values::ComboCode(listedDest_);
    return output_->GetODayRepo(all);
}

std::vector<std::string> Frm_ODayRepo::place() const
{
    std::vector<std::string> p = DayReportScreen::place();
    // The all-destinations item goes to the heading as it reads in the list; for a real
    // destination just the name part is printed.
    p.push_back(listedDest_ == kAllDestinations ? listedDest_ : values::ComboName(listedDest_));
    return p;
}

// Enter is passed down a chain: the destination box is handled here, the warehouse box in
// DayReportScreen, and other widgets in GridScreen.
bool Frm_ODayRepo::enterKey(QWidget* focus)
{
    if (focus != &destBox_) return DayReportScreen::enterKey(focus);
    if (!destBox_.text().isEmpty()) {
        findTyped(destList_, destBox_);
        showReport();
    }
    return true;
}

}  // namespace closing
