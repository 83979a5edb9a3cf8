// The result inquiry both sides share: its controls and columns, the
// search, the lot rows of opened lines, the memo editor, the save of the
// corrected lines and the print of the list.
#include "warehouse/goodslines/screens/result_search_screen.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/records/record.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string_view>
#include <utility>

namespace goodslines {
namespace {

using kit::ControlKind;
using kit::StartState;
namespace ui = platform::ui;

// Shown by SCmd_Print_Click when the grid holds nothing below its header row.
constexpr const char* kNoRowsToPrint = "印刷対象のデータがありません！";
// After the lines whose memos were written meanwhile.
constexpr const char* kMemosChangedTail =
    " のメモは照会の後に他の端末などで変更されたため、保存されていません。再検索しましたので、確認してから修正してください。";

constexpr kit::ControlFont kListFont{.face = kit::face::kGothic, .points = 9.75};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 9810, 540}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "SSPanel1", .rect = {240, 120, 2115, 330}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "cmd_save", .caption = "保存(F1)", .rect = {3840, 150, 1065, 315}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {5095, 150, 1065, 315}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {6350, 150, 1365, 315}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {7905, 150, 1065, 315}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15195, 1065}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {735, 240, 900, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "OrderNo_txt", .rect = {1635, 180, 1800, 315}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .rect = {3990, 240, 735, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4725, 180, 1875, 315}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "-->", .rect = {7320, 240, 600, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_zsDate2", .rect = {8160, 180, 1875, 315}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label7", .rect = {10470, 240, 900, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {11370, 180, 1635, 315}, .font = kListFont, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {13290, 180, 885, 315}, .parent = "ItemCon", .key = 7},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "コード：", .rect = {915, 660, 720, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "MatCode_txt", .rect = {1635, 600, 1800, 315}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "対象：", .rect = {3960, 660, 765, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "cmbPlanType", .rect = {4725, 600, 1875, 315}, .font = kListFont, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .rect = {6810, 630, 1350, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "cmb_sup", .rect = {8160, 600, 1875, 315}, .font = kListFont, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "作業理由：", .rect = {10470, 660, 900, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "cmb_DJ", .rect = {11370, 600, 1635, 315}, .font = kListFont, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {13290, 600, 885, 315}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "部品型式：", .rect = {3810, 1020, 900, 300}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::TextBox, .name = "MatType_txt", .rect = {4710, 960, 1875, 315}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::TextBox, .name = "SupCode_txt", .rect = {6780, 885, 1315, 220}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::TextBox, .name = "edt_DJ", .rect = {9975, 885, 1315, 220}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::Panel, .name = "GridContainer", .rect = {0, 1600, 6810, 4725}, .anchor = {.right = true, .down = true, .rightGap = -45, .bottomGap = -45}},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {15, 15, 6780, 4695}, .parent = "GridContainer", .anchor = {.right = true, .down = true, .rightGap = 15, .bottomGap = 15}},
    {.kind = ControlKind::TextBox, .name = "edt_List", .rect = {0, 0, 1200, 300}, .parent = "GridContainer"},
};
// clang-format on

const kit::Handler<ResultSearchScreen> kHandlers[] = {
    {"SearchBTN", &ResultSearchScreen::SearchBTN_Click},
    {"cmd_save", &ResultSearchScreen::cmd_save_Click},
    {"SCmd_Print", &ResultSearchScreen::SCmd_Print_Click},
    {"Cmd_Expand", &ResultSearchScreen::Cmd_Expand_Click},
    {"cmd_AllExpand", &ResultSearchScreen::cmd_AllExpand_Click},
    {"SCmd_Exit", &ResultSearchScreen::SCmd_Exit_Click},
};

// Position m here is also position m in ListedLine::loaded and MemoCorrection::memos, so the order
// of the four must stay the same in all three places.
constexpr int kMemoCols[] = {kRcMemo1, kRcMemo2, kRcMemo3, kRcMemo4};
// Parallel to kMemoCols. The editor's check picks an entry with col - kRcMemo1, so column kRcMemo3
// gives index 2 and "memo3".
constexpr const char* kMemoColumns[] = {"memo1", "memo2", "memo3", "memo4"};

// Relies on the four memo columns standing side by side in ResultCol. The same layout lets other
// methods turn a column into a memo index from 0 to 3 by subtracting kRcMemo1.
bool isMemoCol(int col)
{
    return col >= kRcMemo1 && col <= kRcMemo4;
}

// The side's control table: the shared rows with the side's words.
std::vector<kit::ControlSpec> sideControls(const ResultSearchSide& side)
{
    // Keyed by control name: a control renamed in kControls without its pair here would keep the
    // empty caption of the shared table.
    const std::pair<const char*, const char*> words[] = {
        {"SSPanel1", side.caption},
        {"Lbl_ZsDate", side.dayLabel},
        {"Label7", side.stockLabel},
        {"Label2", side.partnerLabel},
    };
    // A copy, so that one side's words never reach the shared table the other side starts from.
    std::vector<kit::ControlSpec> rows(std::begin(kControls), std::end(kControls));
    for (kit::ControlSpec& row : rows)
        for (const auto& [name, caption] : words)
            if (std::string_view(row.name) == name) row.caption = caption;
    return rows;
}

// A picker's day, or without one the earliest or latest day it allows.
std::string pickedDay(const kit::DatePicker& picker, bool last)
{
    // An unticked picker gives an invalid QDate, which the next line replaces with the end of the
    // picker's own range. An open search thus still sends two real days and needs no separate form
    // for "no limit".
    QDate day = picker.checked() ? picker.date() : QDate();
    if (!day.isValid()) day = last ? picker.dateBox()->maximumDate() : picker.dateBox()->minimumDate();
    // The day after the last day is still a day both databases keep.
    day = std::min(day, QDate(9998, 12, 31));
    // Year first and zero-padded, as in 2024-05-01, so that days in this form sort as text in date
    // order.
    return day.toString("yyyy-MM-dd").toStdString();
}

}  // namespace

// Members are initialised in the order the class declares them: controlRows_ must stand before c_,
// since c_ binds references to controls built from those rows. side_ is a reference too, so the
// ResultSearchSide passed in has to outlive the screen. correction(), listPartners() and
// setPartnerFilter() are pure virtual and must not be called from here; the lambdas below only
// reach them later.
ResultSearchScreen::ResultSearchScreen(const ResultSearchSide& side, const kit::ScreenContext& context,
                                       QWidget* parent)
    : kit::ResultInquiryScreen(side.formName, side.caption, context, parent),
      side_(side),
      controlRows_(sideControls(side)),
      c_(bind(buildControls(controlRows_)))
{
    setGrid(&c_.grid);
    startOnToday(c_.from, c_.to);
    kit::ApplyGridStyle(c_.grid);
    layoutGrid();
    // Tells the base which columns carry a line's mark, order, line number and kind, and how to
    // open a line. LoadResultLots runs first and returns how many lots there are; buildLotRow then
    // fills row at from lot n of that same load.
    bindLines(
        {.mark = kRcExpand, .order = kRcOrder, .line = kRcLine, .kind = kRcTypeFlag},
        [this](int head) { return LoadResultLots(head); },
        [this](int at, std::size_t n, int head) { buildLotRow(at, n, head); });
    makeEditor();
    // The order matters: SearchResults takes the list position less one as the kind code, and
    // position 0, the dash, means no filter.
    c_.planType.addItems({kit::kDash, "0:部品", "1:半製品", "2:製品"});
    kit::FormLayout(*this);
    bindHandlers<ResultSearchScreen>(kHandlers);
    // activated comes only from a choice by the user, not from setCurrentIndex. The hidden box
    // therefore stays empty until a partner is picked, and the search reads that box rather than
    // the combo. The reason below works the same way.
    connect(&c_.partner, &QComboBox::activated, this,
            [this] { c_.partnerCode.setText(c_.partner.currentText()); });
    connect(&c_.reason, &QComboBox::activated, this,
            [this] { c_.reasonCode.setText(c_.reason.currentText()); });
    connect(&c_.grid, &ui::FlexGrid::keyDown, this, &ResultSearchScreen::gridKey);
    bindSave(c_.save, [this] { return cmd_save_Click(); });
}

ResultSearchScreen::~ResultSearchScreen() = default;

// Controls holds references, so each name here must exist in kControls with the matching widget
// type, and the built widgets must live as long as c_ is used.
ResultSearchScreen::Controls ResultSearchScreen::bind(const kit::ControlMap& controls)
{
    return Controls{
        .grid = controls.get<ui::FlexGrid>("vsFG"),
        .orderNo = controls.get<QLineEdit>("OrderNo_txt"),
        .code = controls.get<QLineEdit>("MatCode_txt"),
        .type = controls.get<QLineEdit>("MatType_txt"),
        .from = controls.get<kit::DatePicker>("DTP_ZsDate"),
        .to = controls.get<kit::DatePicker>("DTP_zsDate2"),
        .stock = controls.get<QComboBox>("cmb_Stock"),
        .planType = controls.get<QComboBox>("cmbPlanType"),
        .partner = controls.get<QComboBox>("cmb_sup"),
        .reason = controls.get<QComboBox>("cmb_DJ"),
        .partnerCode = controls.get<QLineEdit>("SupCode_txt"),
        .reasonCode = controls.get<QLineEdit>("edt_DJ"),
        .search = controls.get<QPushButton>("SearchBTN"),
        .save = controls.get<QPushButton>("cmd_save"),
        .print = controls.get<QPushButton>("SCmd_Print"),
        .editor = controls.get<QLineEdit>("edt_List"),
    };
}

// The header as one format string, with the plant's captions.
std::string ResultSearchScreen::headerFormat() const
{
    // The captions come from the settings at the time the header is built; a later change to
    // [MEMOSET] does not reach a screen already laid out.
    const auto& s = frame::program().settings;
    const auto m = [&](const char* key) { return s.text("MEMOSET", key); };
    const auto memo = [&](int n) { return values::NumberedMemoWord(side_.memoKey, n); };
    // Fields are parted by "|", open with an alignment mark (< left, ^ centre, > right) and take
    // their starting width from the text, padding blanks included. There must be 28 of them in the
    // order of ResultCol, or captions and data slide apart. dayHeader brings its own mark, so none
    // is put before it.
    return "^No.|^展開|^" + m("ORDERNO") + " |<コード                       |<型式                    |<名称" +
           "                                            |^" + m(side_.partnerKey) + "|<" + m(side_.partnerKey) +
           "    |^倉庫|^対象|^棚番  |^作業理由|<作業理由|>指示数|>実績数|<" + m("TXT_LOTNO") + "|" + side_.dayHeader + "|^" +
           m("PERIOD") + "  |<" + memo(1) + "       |<" + memo(2) + "    |<" + memo(3) + "    |<" + memo(4) +
           "         |^混載|^明細番号|^状態|^追跡|^typeflag|<作業者　　";
}


void ResultSearchScreen::layoutGrid()
{
    ui::FlexGrid& g = c_.grid;
    g.setFormatString(headerFormat());
    // The marks in the format string align the cells as well as the header; this centres the
    // header alone and leaves, for example, quantities to the right.
    for (int c = 0; c < kRcCols; ++c) g.setHeaderAlignment(c, ui::CellAlign::Center);
    // The running number and the open/close mark stay in view while the memo columns far to the
    // right are scrolled to.
    g.setFrozenCols(2);
    g.setColWidth(kRcNo, kit::kNumberColumnTwips);
    for (int c : side_.hiddenCols) g.setColHidden(c, true);
    kit::LoadGridWidths(*this, g);
}

// The lists are filled here and not in the constructor because they need the side's overrides,
// which cannot be reached while the base part is still being built.
void ResultSearchScreen::firstShown()
{
    fillCombos();
    c_.orderNo.setFocus();
}

void ResultSearchScreen::fillCombos()
{
    // Each query leaves its rows in the result file and returns their count, and the fill reads
    // them from there. Query and fill must stay paired like this: running two queries before the
    // first fill would lose the first list.
    kit::FillComboFromResult(c_.partner, listPartners(), true, true, 10);
    kit::FillComboFromResult(c_.reason, correction().GetReasonData(), true, true, 10);
    kit::FillComboFromResult(c_.stock, item_->InitCBData(4), true, true, 10);
    // Position 0 is what SearchResults reads as no filter for the warehouse and the kind. Setting
    // it in code emits no activated, so the hidden partner and reason boxes are left alone.
    for (QComboBox* combo : {&c_.partner, &c_.reason, &c_.stock, &c_.planType}) combo->setCurrentIndex(0);
}

// Moves the focus along the search fields: type to partner, partner to reason, reason to the
// search button. True means the key was used up here; for other widgets false hands it back to the
// caller.
bool ResultSearchScreen::enterKey(QWidget* focus)
{
    if (focus == &c_.partner) {
        c_.reason.setFocus();
        return true;
    }
    if (focus == &c_.reason) {
        c_.search.setFocus();
        return true;
    }
    if (focus == &c_.type) {
        c_.partner.setFocus();
        return true;
    }
    return false;
}

void ResultSearchScreen::SearchBTN_Click()
{
    QPushButton& search = c_.search;
    const kit::OffWhileRunning running(search);
    // When the base does not let the search go ahead, the listing and its corrections stay as they
    // are.
    if (!settleBeforeSearch()) return;
    SearchResults();
}

// Runs in a fixed order: the controls go into the side's record, the query runs, the grid is
// filled, and the memos are then noted line by line as the basis for later saves. cmd_save_Click
// also calls this directly, to list afresh after lines changed elsewhere.
void ResultSearchScreen::SearchResults()
{
    // Done before the grid is refilled, since an open editor belongs to a row and column of the
    // listing about to be replaced.
    closeEditors();
    ResultCorrection& in = correction();
    // The record is shared with readLots, which overwrites OrderNo with the opened line's order.
    // All filters are therefore set again from the controls on each search.
    in.OrderNo = c_.orderNo.text().trimmed().toStdString();
    in.Item_Code = c_.code.text().trimmed().toStdString();
    in.Item_Type = c_.type.text().trimmed().toStdString();
    setPartnerFilter(kit::FilterCode(c_.partnerCode.text().toStdString()));
    in.Reason_Code = kit::FilterCode(c_.reasonCode.text().toStdString());
    const int kind = c_.planType.currentIndex();
    // Position 2, "1:半製品", gives "1"; position 0 or no selection gives an empty string.
    in.StockType = kind > 0 ? std::to_string(kind - 1) : std::string();
    in.SearchDate = pickedDay(c_.from, false);
    in.SearchDate2 = pickedDay(c_.to, true);
    in.SeachStockNo = c_.stock.currentIndex() > 0 ? kit::SelectedComboCode(c_.stock) : std::string();
    std::int32_t rows = 0;
    // The views hear of the listing once, at its end, and the columns are
    // widened once, to what the rows finally show.
    c_.grid.setRedraw(false);
    {
        const ui::WaitCursor wait;
        rows = in.GetDatList(0);
        // Lots read for the former listing are dropped. The one blank entry keeps position 0
        // taken, so real lots start at index 1.
        LotTable.assign(1, InquiryLotEntry{});
        const kit::GridNumberFormat formats[] = {{.field = kRcReal,
                                                  .decimals = static_cast<std::int16_t>(values::QtyDecimals(
                                                      values::kPartsQty))}};
        kit::GridFillActive = true;
        // The 27 fields go to the columns after the running number. A negative count from a failed
        // query is raised to 0 and empties the listing instead of reaching the fill.
        kit::FillGridFromResult(c_.grid, kRcCols - 1, {}, std::max(rows, 0), formats, 0);
    }
    keepOrderNumbers();
    // Rebuilt together with the row data set below; the two must match, as listedAt uses the row
    // data as an index into this vector.
    listed_.clear();
    for (int r = 1; r < c_.grid.rows(); ++r) {
        if (side_.lineDayOnly) {
            const std::string time = c_.grid.textMatrix(r, kRcRealDate);
            // Cuts the time from the day: "2024-05-01 13:20:00" has 19 characters and becomes
            // "2024-05-01". Text of 10 characters or fewer, an empty one included, is left alone.
            if (time.size() > 10) c_.grid.setTextMatrix(r, kRcRealDate, time.substr(0, 10));
        }
        ListedLine line;
        for (std::size_t m = 0; m < 4; ++m) {
            line.loaded[m] = c_.grid.textMatrix(r, kMemoCols[m]);
            // The cell data holds the memo text last taken over, which CommitTextEdit compares the
            // typed text with. line.loaded keeps the searched text for the save and is not touched
            // by edits.
            c_.grid.setCellData(r, kMemoCols[m], line.loaded[m]);
        }
        listed_.push_back(std::move(line));
        // The position counted from 1, so that a row data of 0 can stand for no listed line. Lot
        // rows put in later shift the row numbers, but this value stays with its row: the third
        // line listed keeps 3 wherever it moves.
        c_.grid.setRowData(r, static_cast<std::int64_t>(listed_.size()));
    }
    c_.grid.setRedraw(true);
    // Whatever was corrected before is gone with the old listing, so there is nothing to save
    // until the next commit.
    c_.save.setEnabled(false);
    ExpandAllMode = true;
    c_.grid.setFocus();
}

// A lot row is first led back to the head row of its line, so both give the same entry. Null comes
// back for the header, for a row outside any line and for row data outside listed_. The pointer
// holds only until the next search rebuilds the vector.
ResultSearchScreen::ListedLine* ResultSearchScreen::listedAt(int row)
{
    const int head = FirstRowOfLine(row);
    if (head < 1) return nullptr;
    const std::int64_t at = c_.grid.rowData(head);
    return at >= 1 && at <= static_cast<std::int64_t>(listed_.size()) ? &listed_[static_cast<std::size_t>(at - 1)]
                                                                      : nullptr;
}

namespace {

// A lot from the fields of a result row, its line number at field first.
InquiryLotEntry lotEntryOf(const kit::ResultRow& row, int first)
{
    // Nine fields in a row, starting at first. A look-up for one line has them from field 1; the
    // look-up for many lines puts order number and kind in front, so there they start at field 3.
    return InquiryLotEntry{
        .line = static_cast<std::int16_t>(values::ToLongOrZero(row.field(first))),
        .lotNo = row.field(first + 1),
        .denote = values::ToDoubleOrZero(row.field(first + 2)),
        .real = values::ToDoubleOrZero(row.field(first + 3)),
        .stockNo = row.field(first + 4),
        .cellNo = row.field(first + 5),
        .mixNo = row.field(first + 6),
        .realDate = row.field(first + 7),
        .subIndex = static_cast<std::int16_t>(values::ToLongOrZero(row.field(first + 8))),
        .usable = true,
    };
}

}  // namespace

// Line numbers repeat from order to order, so all three parts are needed to tell lines apart. The
// order number is read from the cell data, not from the text shown; prefetchLots and
// LoadResultLots must both build their keys here to find each other's entries.
ResultSearchScreen::LineKey ResultSearchScreen::keyOf(int head) const
{
    const ui::FlexGrid& g = c_.grid;
    return {g.cellData(head, kRcOrder), static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(head, kRcLine))),
            g.textMatrix(head, kRcTypeFlag)};
}

void ResultSearchScreen::cmd_AllExpand_Click()
{
    // The look-up in bulk is handed over as a callback, so the base decides whether and when it
    // runs.
    toggleAllLines([this] { prefetchLots(); });
    // Lots not taken by an opening are thrown away, so a line opened on its own later reads the
    // database and not this older copy.
    prefetched_.clear();
}

void ResultSearchScreen::prefetchLots()
{
    prefetched_.clear();
    // The namespace is spelled out because the class has a LineKey of its own, a tuple for the
    // map, which would hide this struct used by the query.
    std::vector<goodslines::LineKey> keys;
    const auto lookUp = [&] {
        if (keys.empty()) return;
        const std::int32_t count = correction().GetLotsOfLines(keys);
        // A look-up that failed leaves its lines to their own.
        if (count >= 0) {
            // Makes an empty entry for each line asked about, before any rows are read. A line
            // without lots is then known to have none, and LoadResultLots does not query for it
            // again.
            for (const auto& k : keys) prefetched_[{k.orderNo, k.line, k.kind}];
            for (const kit::ResultRow row : kit::ResultRows(count)) {
                // The key is put together from order (field 1), line (field 3) and kind (field 2)
                // in the order LineKey wants. A row matching no line asked for is dropped.
                const auto found = prefetched_.find(LineKey{row.field(1), static_cast<std::int16_t>(values::ToLongOrZero(row.field(3))), row.field(2)});
                if (found != prefetched_.end()) found->second.push_back(lotEntryOf(row, 3));
            }
        }
        // Cleared after a failure too, so the next batch does not carry the failed lines along.
        keys.clear();
    };
    const ui::WaitCursor wait;
    for (int r = 1; r < c_.grid.rows(); ++r) {
        // Lines already open keep the lot rows they have and need no reading.
        if (c_.grid.textMatrix(r, kRcExpand) != kit::kClosedMark) continue;
        auto [order, line, kind] = keyOf(r);
        keys.push_back({.orderNo = order, .line = line, .kind = kind});
        // With 650 closed lines this makes look-ups of 300, 300 and, through the call after the
        // loop, 50. That last call does nothing when the count came out even.
        if (keys.size() == 300) lookUp();
    }
    lookUp();
}

// Reads one line's lots through the side's record and appends them to LotTable. It returns indexes
// rather than pointers because a later push_back may move the entries.
std::vector<std::size_t> ResultSearchScreen::readLots(int head)
{
    const ui::FlexGrid& g = c_.grid;
    ResultCorrection& in = correction();
    in.OrderNo = g.cellData(head, kRcOrder);
    in.IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(head, kRcLine)));
    in.TypeFlag = g.textMatrix(head, kRcTypeFlag);
    std::vector<std::size_t> read;
    const std::int32_t count = in.GetLotData();
    // No lots and a failed query look the same to the caller: an empty list.
    if (count <= 0) return read;
    for (const kit::ResultRow row : kit::ResultRows(count)) {
        InquiryLotEntry lot = lotEntryOf(row, 1);
        // Rows whose line number is not the one asked for are left out of both LotTable and the
        // result.
        if (lot.line != in.IIndex) continue;
        LotTable.push_back(std::move(lot));
        read.push_back(LotTable.size() - 1);
    }
    return read;
}

// Leaves the indexes of the line's lots in opening_ for buildLotRow and returns their count. Lots
// come from prefetched_ when all lines are being opened, otherwise from a query of their own.
std::size_t ResultSearchScreen::LoadResultLots(int head)
{
    // The lots of another line of the same number read before go out of
    // use; its rows in the grid stay as they are.
    const auto line = static_cast<std::int16_t>(values::ToLongOrZero(c_.grid.textMatrix(head, kRcLine)));
    for (std::size_t i = 1; i < LotTable.size(); ++i)
        if (LotTable[i].line == line) LotTable[i].usable = false;
    const auto fetched = prefetched_.find(keyOf(head));
    // No entry means the line was not prefetched or its batch failed. An entry with no lots does
    // not come this way: it gives a count of 0 without a query.
    if (fetched == prefetched_.end()) {
        const ui::WaitCursor wait;
        opening_ = readLots(head);
        return opening_.size();
    }
    opening_.clear();
    for (InquiryLotEntry& lot : fetched->second) {
        LotTable.push_back(std::move(lot));
        opening_.push_back(LotTable.size() - 1);
    }
    // An entry is used once; its lots have just been moved out, so leaving it would hand hollow
    // lots to a second opening.
    prefetched_.erase(fetched);
    return opening_.size();
}

// n counts within the line being opened, so it goes through opening_ to reach LotTable. No item
// code is written here, which matters elsewhere: editable, NextEditCell and cmd_save_Click pass
// over rows whose code is empty.
void ResultSearchScreen::buildLotRow(int at, std::size_t n, int head)
{
    ui::FlexGrid& g = c_.grid;
    const InquiryLotEntry& lot = LotTable[opening_[n]];
    g.setTextMatrix(at, kRcStock, lot.stockNo);
    g.setTextMatrix(at, kRcCell, lot.cellNo);
    g.setTextMatrix(at, kRcMix, lot.mixNo);
    g.setTextMatrix(at, kRcDenote, values::FormatQty(lot.denote, 1, values::kPartsQty));
    g.setTextMatrix(at, kRcReal, values::FormatQty(lot.real, 1, values::kPartsQty));
    g.setCell(at, kRcLot, lot.lotNo);
    g.setTextMatrix(at, kRcRealDate, lot.realDate);
    // The status is repeated on the lot row because editable tests the row's own status, and the
    // colouring after a save goes over lot rows as well.
    g.setTextMatrix(at, kRcStatus, g.textMatrix(head, kRcStatus));
    // Starts at 1, leaving the running number's colour alone.
    for (int c = 1; c < g.cols(); ++c) g.setCellForeColor(at, c, g.cellForeColor(head, c));
}

// Hooks the memo box to the grid: fill prepares it for a cell, check may refuse the text, commit
// takes it over, next names the cell to go on to.
void ResultSearchScreen::makeEditor()
{
    kit::CellEditors& editors = bindEditors({
        .fill = [this](int row, int col) { return OpenCellEditor(row, col); },
        .check =
            [this](const kit::CellEdit& e) {
                // The text is tested against the column it will be written to in the side's own
                // line table, so what cannot be stored is refused at the cell and not at the save.
                const std::string refusal =
                    records::TextRefusal(side_.linesTable, {kMemoColumns[e.col - kRcMemo1], e.text});
                return refusal.empty() ? kit::TextCheck{.value = e.text}
                                       : kit::TextCheck{.refused = true, .message = refusal};
            },
        .commit = [this](const kit::CellEdit& e, const kit::TextCheck&) { CommitTextEdit(e); },
        .next = [this](int row, int col) { return NextEditCell(row, col); },
        .ended = {},
        .focusGridOnLeave = true,
    });
    editors.add(kit::EditorKind::Text, c_.editor, kit::ChangeRule::Typed);
}

// A memo can be edited when neither the row nor its line's head has status "1" or "4", the row
// carries an item code and, for a line with track "1", the row is the head itself. The bounds are
// tested first because the later tests read cells.
bool ResultSearchScreen::editable(int row, int col) const
{
    const ui::FlexGrid& g = c_.grid;
    if (row < 1 || col < 1 || row >= g.rows() || !isMemoCol(col)) return false;
    const int head = FirstRowOfLine(row);
    const auto closed = [&](int r) {
        const std::string s = g.textMatrix(r, kRcStatus);
        return s == "1" || s == "4";
    };
    if (head < 1 || closed(head) || closed(row)) return false;
    if (g.textMatrix(head, kRcTrack) == "1" && row != head) return false;
    return !g.textMatrix(row, kRcCode).empty();
}

void ResultSearchScreen::openByUser()
{
    const int row = c_.grid.row(), col = c_.grid.col();
    if (editable(row, col)) editors().open(row, col);
}

kit::EditorKind ResultSearchScreen::OpenCellEditor(int row, int col)
{
    if (!isMemoCol(col) || row < 1 || row >= c_.grid.rows()) return kit::EditorKind::None;
    const ui::WaitCursor wait;
    EditRow = row;
    EditCol = col;
    // The limit has to be set before the text: QLineEdit cuts text to the limit in force, so one
    // left from a shorter memo would clip this one.
    c_.editor.setMaxLength(side_.memoLength(col - kRcMemo1, context().editionKey));
    c_.editor.setText(kit::qs(c_.grid.textMatrix(row, col)));
    c_.editor.selectAll();
    return kit::EditorKind::Text;
}

// The line is marked before the texts are compared, so a commit with the same text still puts the
// line among those to save. The comparison only spares rewriting the cell.
void ResultSearchScreen::CommitTextEdit(const kit::CellEdit& edit)
{
    if (markLineChanged(edit.row, 5)) c_.save.setEnabled(true);
    if (ListedLine* line = listedAt(edit.row)) line->changed = true;
    ui::FlexGrid& g = c_.grid;
    if (!isMemoCol(edit.col) || edit.text == g.cellData(edit.row, edit.col)) return;
    g.setTextMatrix(edit.row, edit.col, edit.text);
    // Text and cell data move together, so the next edit is compared with this text and not with
    // the searched one.
    g.setCellData(edit.row, edit.col, edit.text);
}

// Goes through the four memos, then to the first memo of the next row with an item code. After the
// last such row it starts over at row 1.
std::optional<kit::GridCell> ResultSearchScreen::NextEditCell(int row, int col) const
{
    if (col >= kRcMemo1 && col < kRcMemo4) return kit::GridCell{row, col + 1};
    const ui::FlexGrid& g = c_.grid;
    for (int r = row + 1; r < g.rows(); ++r)
        if (!g.textMatrix(r, kRcCode).empty()) return kit::GridCell{r, kRcMemo1};
    return kit::GridCell{1, kRcMemo1};
}

void ResultSearchScreen::gridKey(int key, Qt::KeyboardModifiers)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    ui::FlexGrid& g = c_.grid;
    const int col = g.col();
    // Enter steps right through the memos and from the fourth back to the first, in the same row:
    // column 19 goes to 20, column 21 to 18. From any other column it goes to column 0.
    const int next = g.row() < 1 || g.row() >= g.rows() || !isMemoCol(col) ? 0 : col == kRcMemo4 ? kRcMemo1 : col + 1;
    if (g.row() < 1) return;
    // The grid counts its header as row 0 while the model does not, hence the row less one.
    g.setCurrentIndex(g.gridModel().index(g.row() - 1, next));
    // When the new cell is the last one in view, the grid scrolls one further so that the
    // following cell shows too; the same is done for rows.
    if (next == g.rightCol() && next + 1 < g.cols()) g.scrollCols(1);
    if (g.row() == g.bottomRow() && g.row() + 1 < g.rows()) g.scrollRows(1);
}

// Collects the lines marked as changed, writes them in one call and then handles two outcomes
// apart: a refused write changes nothing on screen, while lines found changed elsewhere are named
// and the list is read again.
bool ResultSearchScreen::cmd_save_Click()
{
    closeEditors();
    ui::FlexGrid& g = c_.grid;
    std::vector<goodslines::MemoCorrection> corrections;
    std::vector<int> rows;
    for (int r = 1; r < g.rows(); ++r) {
        ListedLine* line = g.textMatrix(r, kRcCode).empty() ? nullptr : listedAt(r);
        if (!line || !line->changed) continue;
        // Both the new memos and those the search read go along, so the write can tell whether the
        // stored line still reads as listed.
        goodslines::MemoCorrection c{.orderNo = g.cellData(r, kRcOrder),
                                     .line = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(r, kRcLine))),
                                     .memos = {},
                                     .loaded = line->loaded};
        for (std::size_t m = 0; m < 4; ++m) c.memos[m] = g.textMatrix(r, kMemoCols[m]);
        corrections.push_back(std::move(c));
        // rows and corrections grow together: saved.stale holds positions that are valid for both.
        rows.push_back(r);
    }
    goodslines::MemosSaved saved;
    {
        const ui::WaitCursor wait;
        saved = correction().SaveMemos(corrections);
    }
    // A refused write leaves nothing saved: the lines stay marked for
    // another try.
    if (!saved.ok) return false;
    std::string stale;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::find(saved.stale.begin(), saved.stale.end(), i) != saved.stale.end()) {
            // Builds a list such as "A100-2、A101-1", order number and line number, to go before
            // the message's tail.
            stale += (stale.empty() ? "" : "、") + corrections[i].orderNo + "-" + std::to_string(corrections[i].line);
            continue;
        }
        // Not null: the row passed listedAt while being collected, and the grid rows have not
        // changed since.
        ListedLine& line = *listedAt(rows[i]);
        line.changed = false;
        // What was just written becomes the basis for the next save; with the older text kept, a
        // second correction of the same line would look changed elsewhere.
        line.loaded = corrections[i].memos;
        kit::ColorGridRowByStatus(g, rows[i], 6);
    }
    // Goes over lot rows too, since listedAt leads them to their line; lines still marked as
    // changed keep their colour.
    for (int r = 1; r < g.rows(); ++r)
        if (ListedLine* line = listedAt(r); line && !line->changed) kit::ColorGridRowByStatus(g, r, 6);
    c_.save.setEnabled(false);
    if (stale.empty()) return true;
    frame::WarningBox(stale + kMemosChangedTail);
    // The new search replaces the listing, so text typed for the stale lines is dropped and has to
    // be entered again on the current memos. False tells the caller that not all of it was saved.
    SearchResults();
    return false;
}

// One print record of 16 fields whose order the report format depends on. The cells come from the
// line's head row even for a lot; only the warehouse, the lot number and the lot's quantity are
// taken from the lot. Without a lot the last two fields are empty but still present, so the
// positions hold.
std::string ResultSearchScreen::lineRecord(int head, const InquiryLotEntry* lot) const
{
    const ui::FlexGrid& g = c_.grid;
    const auto cell = [&](int col) { return g.textMatrix(head, col); };
    // The line's own quantity, also on lot records; the lot's share stands in field 16.
    const std::string qty = values::FormatQtyText(cell(kRcReal), 1, values::kPartsQty);
    std::vector<std::string> fields = {
        cell(kRcOrder),    cell(kRcCode), cell(kRcType),           cell(kRcName), cell(kRcPartnerName),
        lot ? lot->stockNo : cell(kRcStock), cell(kRcCell), cell(kRcReasonName), qty,
        side_.lineDayOnly || lot ? cell(kRcRealDate) : cell(kRcLot),
        cell(kRcMemo1),    cell(kRcMemo2), cell(kRcMemo3),        cell(kRcMemo4),
        lot ? lot->lotNo : std::string(),
        lot ? values::FormatQty(lot->real, 1, values::kPartsQty) : std::string(),
    };
    std::string record;
    for (const std::string& f : fields) record += (record.empty() ? "" : ",") + values::QuotePrintField(f);
    return record;
}

void ResultSearchScreen::SCmd_Print_Click()
{
    ui::FlexGrid& g = c_.grid;
    if (g.rows() <= 1) {
        frame::WarningBox(kNoRowsToPrint);
        return;
    }
    if (!frame::ConfirmBox(kit::kPrintList)) return;
    const kit::OffWhileRunning running(c_.print);
    std::string head;
    // The header record carries the four memo captions, quoted and parted by commas, in the order
    // of fields 11 to 14.
    for (int n = 1; n <= 4; ++n) head += (n == 1 ? "\"" : ",\"") + values::NumberedMemoWord(side_.memoKey, n) + "\"";
    std::vector<std::string> records;
    {
        const ui::WaitCursor wait;
        // The table is emptied because the lots are read again below. Opened rows in the grid
        // stay, and opening_ is filled anew before buildLotRow next uses it.
        LotTable.assign(1, InquiryLotEntry{});
        for (int r = 1; r < g.rows(); ++r) {
            // Lot rows on screen are passed over, so the print is the same whether lines are open
            // or closed.
            if (!IsLineRow(r)) continue;
            // A line with track "0" gives one record without a lot. Others give one record per
            // lot, so three lots make three records and none makes no record.
            if (g.textMatrix(r, kRcTrack) == "0") {
                records.push_back(lineRecord(r, nullptr));
                continue;
            }
            // readLots has finished growing LotTable before an address is taken, and lineRecord
            // copies what it needs, so no pointer outlives the next read.
            for (const std::size_t i : readLots(r)) records.push_back(lineRecord(r, &LotTable[i]));
        }
    }
    kit::PrintFormatRecords(side_.reportFormat, head, records, 1);
}

}  // namespace goodslines
