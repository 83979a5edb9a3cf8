// The mixing results inquiry's window: its controls, the grid's columns,
// the search, the head rows opened into their results (read once per
// search), and the list print.
#include "warehouse/production/screens/frm_hsearch.h"

#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/production/combination.h"
#include "warehouse/values/text.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string_view>
#include <utility>

namespace production {

namespace ui = platform::ui;
using kit::ControlKind;

namespace {

constexpr kit::Anchor kWide{.right = true};
constexpr kit::Anchor kRest{.right = true, .down = true};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kWide},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "配合実績照会", .rect = {60, 60, 1900, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {2000, 60, 1100, 420}, .parent = "BtnContainer", .key = 3},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {3150, 60, 1100, 420}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {4300, 60, 1100, 420}, .parent = "BtnContainer", .key = 7},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {5450, 60, 1400, 420}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {13900, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 1140}, .anchor = kWide},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "配合コード一部：", .rect = {60, 120, 1600, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "GoodsCode_txt", .rect = {1700, 90, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "原料コード一部：", .rect = {3600, 120, 1600, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "MatCode_txt", .rect = {5240, 90, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "配合日：", .rect = {7200, 120, 900, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {8150, 90, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "-->", .rect = {10000, 120, 400, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_zsDate2", .rect = {10450, 90, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "配合ロットＮｏ：", .rect = {60, 600, 1600, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "GoodsLot_txt", .rect = {1700, 570, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "原料ロットＮｏ：", .rect = {3600, 600, 1600, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "MatLot_txt", .rect = {5240, 570, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "伝票番号：", .rect = {7200, 600, 900, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "OrderNo_txt", .rect = {8150, 570, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "担当者：", .rect = {10000, 600, 900, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "OperateId_txt", .rect = {10950, 570, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1680, 15285, 6000}, .anchor = kRest},
};

using Column = kit::GridColumn<Cls_Combination>;
constexpr auto kCentre = ui::CellAlign::Center;
constexpr auto kRight = ui::CellAlign::Right;
using kit::HideRule;
// The hidden columns hold what the code works with: kSHead the key that ties result rows to their
// head row, kSWorkFlag and kSCharge the raw codes behind the two word columns. A new column needs
// its id at the same place in the column enumeration, or the assertion below fails.
constexpr Column kColumns[] = {
    {.id = kSNo, .header = "No.", .align = kCentre},
    {.id = kSMark, .header = "展開", .align = kCentre},
    {.id = kSOrder, .header = "伝票番号 ", .align = kCentre},
    {.id = kSProduct, .header = "配合コード"},
    {.id = kSProductName, .header = "配合名称 "},
    {.id = kSProductLot, .header = "配合ロット   "},
    {.id = kSMaterial, .headerKey = "ITEMNAME", .headerTail = "コード"},
    {.id = kSMaterialName, .headerKey = "ITEMNAME", .headerTail = "名称", .align = kCentre},
    {.id = kSMaterialLot, .headerKey = "ITEMNAME", .headerTail = "ロット  ", .align = kCentre},
    {.id = kSDate, .header = "配合日", .align = kCentre},
    {.id = kSTarget, .header = "指示数", .align = kRight},
    {.id = kSActual, .header = "実績数", .align = kRight},
    {.id = kSHead, .header = "indexno", .align = kCentre, .hide = HideRule::Always},
    {.id = kSWorkFlag, .header = "status", .hide = HideRule::Always},
    {.id = kSWorkWord, .header = "状態", .align = kCentre},
    {.id = kSCharge, .header = "PIC2B", .hide = HideRule::Always},
    {.id = kSChargeWord, .header = "投入状態", .align = kCentre},
    {.id = kSPerson, .header = "担当者", .align = kCentre},
};
// clang-format on
static_assert(std::size(kColumns) == kHSearchCols && kit::ColumnsInOrder(kColumns),
              "the column table is the grid's layout, column by column");

// Each name must match a control in kControls to the letter, cmd_AllExpand with its small c
// included.
const kit::Handler<Frm_HSearch> kHandlers[] = {
    {"SearchBTN", &Frm_HSearch::SearchBTN_Click},   {"SCmd_Print", &Frm_HSearch::SCmd_Print_Click},
    {"Cmd_Expand", &Frm_HSearch::Cmd_Expand_Click}, {"cmd_AllExpand", &Frm_HSearch::cmd_AllExpand_Click},
    {"SCmd_Exit", &Frm_HSearch::SCmd_Exit_Click},
};

constexpr const char* kNothingToPrint = "印刷対象のデータがありません！";

// A stored code and the word the grid shows for it.
struct FlagWord {
    const char* flag;
    const char* word;
};
constexpr FlagWord kWorkWords[] = {{"0", "作業済"}, {"1", "１"}, {"2", "２"}, {"3", "欠品"}, {"4", "中断"}};
// An empty flag and "0" both read as not yet charged.
constexpr FlagWord kChargeWords[] = {{"", "未投入"}, {"0", "未投入"}, {"1", "投入済"}};

// Compares the whole text; a flag not in the table gives an empty word, so the cell stays blank.
std::string wordOf(std::span<const FlagWord> words, std::string_view flag)
{
    for (const FlagWord& w : words)
        if (flag == w.flag) return w.word;
    return {};
}

std::string quantityText(double quantity)
{
    return values::FormatQty(quantity, 1, values::kGoodsQty);
}

// A weighing time as its day, "yyyy-mm-dd".
std::string dayText(std::string time)
{
    // Slashes become hyphens, so times written either way show alike: "yyyy/mm/dd hh:mm:ss" comes
    // out as "yyyy-mm-dd". A text shorter than ten characters passes whole, and an empty one stays
    // empty.
    std::replace(time.begin(), time.end(), '/', '-');
    return time.substr(0, 10);
}

}  // namespace

std::string WorkWord(const std::string& workFlag)
{
    // The flag read as a number: "01" is 1, a flag that is no number none.
    const std::string flag = platform::vb::Trim(workFlag);
    // Nine digits at most keep std::stoi inside the range of an int, so it cannot throw here. The
    // digit test also turns away signs and decimals.
    if (flag.empty() || flag.size() > 9 || flag.find_first_not_of("0123456789") != std::string::npos) return {};
    return wordOf(kWorkWords, std::to_string(std::stoi(flag)));
}

// Unlike WorkWord, this compares the trimmed text itself, so "01" finds no word here.
std::string ChargeWord(const std::string& charge)
{
    return wordOf(kChargeWords, platform::vb::Trim(charge));
}

Frm_HSearch::Frm_HSearch(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "配合実績照会", context, parent), mix_(std::make_unique<Cls_Combination>())
{
    buildControls(kControls);
    // Controls are looked up by name, so this has to come after buildControls. The handlers below
    // use ui_ without testing it.
    ui_.emplace(Controls{.firstDay = controls().get<kit::DatePicker>("DTP_ZsDate"),
                         .lastDay = controls().get<kit::DatePicker>("DTP_zsDate2"),
                         .product = controls().get<QLineEdit>("GoodsCode_txt"),
                         .material = controls().get<QLineEdit>("MatCode_txt"),
                         .productLot = controls().get<QLineEdit>("GoodsLot_txt"),
                         .materialLot = controls().get<QLineEdit>("MatLot_txt"),
                         .order = controls().get<QLineEdit>("OrderNo_txt"),
                         .person = controls().get<QLineEdit>("OperateId_txt"),
                         .search = controls().get<QPushButton>("SearchBTN"),
                         .print = controls().get<QPushButton>("SCmd_Print")});
    // Both days start ticked, so the first search is bounded by them unless the user unticks one.
    for (kit::DatePicker* day : {&ui_->firstDay, &ui_->lastDay}) day->setChecked(true);

    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    ui::FlexGrid& g = *grid();
    kit::ApplyGridStyle(g);
    // The alternate row colour is set to the base colour, which leaves the rows without stripes.
    ui::GridStyle style = g.gridStyle();
    style.backColorAlt = style.backColor;
    g.setStyle(style);
    kit::BuildGridColumns<Cls_Combination>(g, kColumns, context);
    g.setColWidth(kSNo, kit::kNumberColumnTwips);
    // The number and the mark stay in view while the rest scrolls sideways.
    g.setFrozenCols(2);
    // Row 0 is the heading, so one row means an empty list; the tests for rows() > 1 and row >= 1
    // rest on this.
    g.setRows(1);
    // The two callbacks work as a pair: detailsOf answers with positions in cache_ for a head row,
    // and buildDetailRow fills one inserted row from one such position. The row helper itself
    // never sees the result data.
    rows_ = std::make_unique<kit::LotRows>(
        g, kit::LotRows::Columns{.mark = kSMark, .group = kSHead}, [this](int head) { return detailsOf(head); },
        [this](int at, std::size_t line, int head) { buildDetailRow(at, line, head); });
    connect(&g, &ui::FlexGrid::cellClicked, this, [this](int row, int col) { gridClicked(row, col); });
    connect(&g, &ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers m) { gridKey(key, m); });
    bindHandlers<Frm_HSearch>(kHandlers);
    kit::FormLayout(*this);
}

Frm_HSearch::~Frm_HSearch() = default;

// Fills the search fields of mix_, reads the head rows and resets all that was kept from the
// search before. Results are not read here but when a head row is opened.
void Frm_HSearch::SearchBTN_Click()
{
    const kit::OffWhileRunning running(ui_->search);
    Cls_Combination& c = *mix_;
    const auto typed = [](const QLineEdit& box) { return platform::vb::Trim(box.text().toStdString()); };
    // Opening a head row overwrites the order, product and batch fields of mix_, so every search
    // sets them afresh from the boxes.
    c.OrderNo = typed(ui_->order);
    c.Item_Code = typed(ui_->material);
    c.GoodsCode = typed(ui_->product);
    c.LotNo = typed(ui_->materialLot);
    c.GoodsLotno = typed(ui_->productLot);
    c.UserName = typed(ui_->person);
    // The screen has no boxes for these three, so they are emptied to keep them from narrowing the
    // list.
    c.Dest_Code.clear();
    c.Reason_Code.clear();
    c.SeachStockNo.clear();
    // An unticked date box falls back to the given outer bound, which leaves that side of the
    // period open.
    const auto day = [](const kit::DatePicker& picker, const char* empty) {
        return picker.checked() ? picker.date().toString("yyyy-MM-dd").toStdString() : std::string(empty);
    };
    c.SearchDate = day(ui_->firstDay, kFirstDay);
    c.SearchDate2 = day(ui_->lastDay, kLastDay);
    // Kept apart from mix_, because detailsOf puts a single head row's product and batch there and
    // fetchAllDetails needs the searched texts again.
    searched_ = {.product = c.GoodsCode, .productLot = c.GoodsLotno};

    ui::FlexGrid& g = *grid();
    g.setRedraw(false);
    g.setRows(1);
    // byHead_ holds positions in cache_, so the two must be emptied together; a position left over
    // would point at another search's line.
    cache_.clear();
    byHead_.clear();
    for (const kit::ResultRow row : kit::ResultRows(c.GetDatList(false))) {
        // The leading tab leaves the number column free, so the first field of the result lands in
        // the mark column.
        g.addItem("\t" + row.line());
        const int r = g.rows() - 1;
        g.setCell(r, kSNo, std::to_string(r));
        if (!g.textMatrix(r, kSDate).empty()) g.setCell(r, kSDate, dayText(g.textMatrix(r, kSDate)));
        // The order number is kept as cell data too. Result rows get the same data without showing
        // the number again.
        g.setCellData(r, kSOrder, g.textMatrix(r, kSOrder));
        // The key is the row number at loading and does not change when rows above are opened: the
        // second head row moves to row 5 once the first shows three results, but its key stays
        // "2".
        g.setCell(r, kSHead, std::to_string(r));
    }
    g.setRedraw(true);
    // The model counts rows without the heading, so model row 0 is grid row 1. The same shift
    // explains the "- 1" in the other calls.
    if (g.rows() > 1) g.setCurrentIndex(g.gridModel().index(0, kSNo));
    // After a search all rows are closed, so the next press of the expand-all button opens them.
    ExpandAllNext = true;
    g.setFocus();
}

// A head row's results, read at its first opening after a search and kept
// until the next one.
std::vector<std::size_t> Frm_HSearch::detailsOf(int head)
{
    const ui::FlexGrid& g = *grid();
    const std::string serial = g.textMatrix(head, kSHead);
    // The table's own look-ups walk every result: a head row's are found
    // by its key instead, so that an expand-all stays linear.
    const auto [kept, fresh] = byHead_.try_emplace(serial);
    // True only when the key was not there yet. A head row without results keeps its empty list,
    // so opening it again does not read again.
    if (fresh) {
        // Only these three fields are narrowed to the head row; the material, material batch and
        // person stay as the search set them.
        Cls_Combination& c = *mix_;
        c.GoodsCode = g.textMatrix(head, kSProduct);
        c.OrderNo = g.textMatrix(head, kSOrder);
        c.GoodsLotno = g.textMatrix(head, kSProductLot);
        for (const kit::ResultRow row : kit::ResultRows(c.GetLotData())) kept->second.push_back(keep(serial, row, 0));
    }
    return kept->second;
}

// Fills a row from cache_ alone, without a read. Product, name and batch are left blank, since the
// head row above shows them.
void Frm_HSearch::buildDetailRow(int at, std::size_t line, int head)
{
    ui::FlexGrid& g = *grid();
    const MixResultLine& d = cache_[line];
    g.setCellData(at, kSOrder, g.textMatrix(head, kSOrder));
    // The head row's key is what makes this row part of its group.
    g.setCell(at, kSHead, d.serial);
    g.setCell(at, kSMaterial, d.material);
    g.setCell(at, kSMaterialName, d.materialName);
    g.setCell(at, kSTarget, quantityText(d.target));
    g.setCell(at, kSActual, quantityText(d.actual));
    g.setCell(at, kSDate, dayText(d.madeAt));
    g.setCell(at, kSMaterialLot, d.materialLot);
    g.setCell(at, kSWorkFlag, d.workFlag);
    g.setCell(at, kSPerson, d.person);
    g.setCell(at, kSCharge, d.charge);
    // The words are worked out from the raw flags at display time; the cache keeps just the flags.
    g.setCell(at, kSWorkWord, WorkWord(d.workFlag));
    g.setCell(at, kSChargeWord, ChargeWord(d.charge));
}

// A click opens or closes a head row only over its mark.
void Frm_HSearch::gridClicked(int row, int col)
{
    // The row test comes first, so that a click on the heading never reaches the row helper.
    if (col == kSMark && row >= 1 && rows_->IsGroupHead(row)) rows_->toggle(row);
}

// Enter on the grid goes back to its first column, the view following the
// cursor off the trailing edges; from the first date picker it goes to the
// second and from the second to the material code; elsewhere it is Tab.
bool Frm_HSearch::enterKey(QWidget* focus)
{
    ui::FlexGrid& g = *grid();
    if (focus == &g) {
        // Same row, first column; with no current row the cursor is left alone.
        if (g.row() >= 1) g.setCurrentIndex(g.gridModel().index(g.row() - 1, kSNo));
        g.keepCurrentCellOffTrailingEdges();
        return true;
    }
    // The material box follows the second date, although the product box stands first on the
    // screen.
    const std::pair<const QWidget*, QWidget*> steps[] = {{&ui_->firstDay, ui_->lastDay.dateBox()},
                                                         {&ui_->lastDay, &ui_->material}};
    for (const auto& [from, to] : steps) {
        // Tests for focus anywhere inside the picker, as the focused widget may be a part of it
        // and not the picker itself.
        if (!kit::FocusWithin(*from, focus)) continue;
        to->setFocus();
        return true;
    }
    // Tells the caller that the key was not handled here.
    return false;
}

// Shift+Space ticks a head row's number for the user's eye, or unticks it.
void Frm_HSearch::gridKey(int key, Qt::KeyboardModifiers modifiers)
{
    ui::FlexGrid& g = *grid();
    // The modifiers must be Shift alone; Space by itself or with Ctrl+Shift does nothing.
    if (key != Qt::Key_Space || modifiers != Qt::ShiftModifier) return;
    const int row = g.row();
    if (row < 1 || !rows_->IsGroupHead(row)) return;
    const bool ticked = g.cellCheck(row, kSNo) == ui::CellCheck::Checked;
    g.setCellCheck(row, kSNo, ticked ? ui::CellCheck::Unchecked : ui::CellCheck::Checked);
}

void Frm_HSearch::Cmd_Expand_Click()
{
    ui::FlexGrid& g = *grid();
    // Works from a result row as well, by finding the head row it belongs to; 0 or less means
    // there is none.
    const int head = rows_->GroupHeadRow(g.row());
    if (head <= 0) return;
    // The cursor moves to the head row before the toggle, because closing the group takes away the
    // result row it may be standing on. Without a current column the first one is taken.
    g.setCurrentIndex(g.gridModel().index(head - 1, g.col() < 0 ? 0 : g.col()));
    rows_->toggle(head);
}

void Frm_HSearch::cmd_AllExpand_Click()
{
    // The fetch is handed over as a callback to fill byHead_ before the rows open. detailsOf then
    // finds its keys there and needs no statement per head row.
    rows_->toggleAll(this, ExpandAllNext, [this] { fetchAllDetails(); });
    grid()->setFocus();
}

// Before all rows open: the results of every head row not read yet, a few
// hundred orders a statement, handed to their head rows by order, product
// and batch (a head row without results gets none).
void Frm_HSearch::fetchAllDetails()
{
    constexpr std::size_t kOrdersPerStatement = 200;
    const ui::FlexGrid& g = *grid();
    std::map<std::string, std::string> headOf;  // order, product and batch -> head key
    std::vector<std::string> orders;
    for (int r = 1; r < g.rows(); ++r) {
        // Head rows opened before keep their results; reading them again would list every result
        // twice.
        if (!rows_->IsGroupHead(r) || byHead_.count(g.textMatrix(r, kSHead))) continue;
        const std::string order = g.textMatrix(r, kSOrder);
        // If two head rows share order, product and batch, the later one takes the entry. The
        // earlier one gets no list here and is read by detailsOf when it opens.
        headOf[order + '\t' + g.textMatrix(r, kSProduct) + '\t' + g.textMatrix(r, kSProductLot)] =
            g.textMatrix(r, kSHead);
        // Drops repeats that follow each other; the sort and unique below remove the rest.
        if (orders.empty() || orders.back() != order) orders.push_back(order);
    }
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    Cls_Combination& c = *mix_;
    // The searched texts are put back, since an opened head row may have left its own product and
    // batch here, which would cut off the other orders' results.
    c.GoodsCode = searched_.product;
    c.GoodsLotno = searched_.productLot;
    // Steps through the orders in slices: 450 orders make statements of 200, 200 and 50.
    for (std::size_t from = 0; from < orders.size(); from += kOrdersPerStatement) {
        const std::vector<std::string> some(orders.begin() + static_cast<std::ptrdiff_t>(from),
                                            orders.begin() + static_cast<std::ptrdiff_t>(
                                                                 std::min(orders.size(), from + kOrdersPerStatement)));
        // On failure the return skips the marking at the end, so a head row not filled yet is not
        // taken for one without results. Lists filled by earlier slices stay.
        const std::int32_t n = c.GetLotDataOfOrders(some);
        // A failed read leaves the rows to their own reads at opening.
        if (n < 0) return;
        for (const kit::ResultRow row : kit::ResultRows(n)) {
            // The first three fields must be order, product and batch, joined just as the keys of
            // headOf were. A result that matches no waiting head row is passed over.
            const auto head = headOf.find(row.field(1) + '\t' + row.field(2) + '\t' + row.field(3));
            if (head == headOf.end()) continue;
            // The 3 skips those leading fields, after which the row is laid out like one from
            // GetLotData.
            byHead_[head->second].push_back(keep(head->second, row, 3));
        }
    }
    // Every head row asked for is read now, with or without results.
    for (const auto& [key, serial] : headOf) byHead_.try_emplace(serial);
}

// Adds one result to cache_ and returns its position, which is what byHead_ stores. The skip
// shifts all field numbers: the target is field 4 in a single head row's read and field 7 in the
// read by orders.
std::size_t Frm_HSearch::keep(const std::string& serial, const kit::ResultRow& row, int skip)
{
    cache_.add({.loaded = true,
                .materialLot = row.field(skip + 3),
                .serial = serial,
                .target = values::ToDoubleOrZero(row.field(skip + 4)),
                .actual = values::ToDoubleOrZero(row.field(skip + 5)),
                .material = row.field(skip + 1),
                .materialName = row.field(skip + 2),
                .spare = {},
                .madeAt = row.field(skip + 9),
                .workFlag = row.field(skip + 7),
                .person = row.field(skip + 10),
                .charge = row.field(skip + 11)});
    return cache_.upper();
}

// The twelve fields of a row, head or result, as the list prints it.
std::string Frm_HSearch::printRecord(int row) const
{
    const ui::FlexGrid& g = *grid();
    const auto cell = [&](int col) { return g.textMatrix(row, col); };
    // An empty cell prints as empty and not as a zero quantity.
    const auto quantity = [&](int col) {
        return cell(col).empty() ? std::string() : values::FormatQtyText(cell(col), 1, values::kGoodsQty);
    };
    // The order of the fields is what the printed list relies on. The charge word shown in the
    // grid is not among them.
    return kit::PrintRecord({cell(kSDate), cell(kSOrder), cell(kSProduct), cell(kSProductName), cell(kSProductLot),
                             cell(kSMaterial), cell(kSMaterialName), cell(kSMaterialLot), quantity(kSTarget),
                             quantity(kSActual), cell(kSWorkWord), cell(kSPerson)});
}

void Frm_HSearch::SCmd_Print_Click()
{
    // Only the heading is left, so there is nothing to list; the user is warned and no print
    // starts.
    if (grid()->rows() <= 1) {
        frame::WarningBox(kNothingToPrint);
        return;
    }
    kit::PrintGridList(*grid(), ui_->print, "CombinationResultReport", [this](int row) { return printRecord(row); });
}

}  // namespace production
