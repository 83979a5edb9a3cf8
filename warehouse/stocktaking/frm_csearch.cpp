// The stocktaking results inquiry: its controls and columns, the search
// and the counted lots of an opened line.
#include "warehouse/stocktaking/frm_csearch.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace stocktaking {

namespace ui = platform::ui;
using namespace csearch;
using kit::ControlKind;
using kit::StartState;

namespace {

constexpr kit::ControlFont kListFont{.face = kit::face::kGothic, .points = 9.75};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15195, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "棚卸実績照会", .rect = {240, 120, 2115, 330}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {3840, 150, 1065, 315}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15195, 1065}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {735, 240, 900, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "OrderNo_txt", .rect = {1635, 180, 1800, 315}, .limit = kOrderLength, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = "棚卸日：", .rect = {3990, 240, 735, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4725, 180, 1875, 315}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "-->", .rect = {6700, 240, 500, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_zsDate2", .rect = {7250, 180, 1875, 315}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "棚卸倉庫：", .rect = {9300, 240, 900, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {10200, 180, 1800, 315}, .font = kListFont, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {13290, 180, 885, 315}, .parent = "ItemCon", .key = 7, .start = StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "コード：", .rect = {915, 660, 720, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "MatCode_txt", .rect = {1635, 600, 1800, 315}, .limit = 32, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "作業理由:", .rect = {3990, 660, 735, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "cmb_DJ", .rect = {4725, 600, 2400, 315}, .font = kListFont, .parent = "ItemCon"},
    // The reason's text box lies over the combo's text, so that a reason
    // can be typed as well as chosen.
    {.kind = ControlKind::TextBox, .name = "edt_DJ", .rect = {4740, 615, 2070, 285}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {13290, 600, 885, 315}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1605, 15195, 5000}, .anchor = {.right = true, .down = true}},
};
// clang-format on

const kit::Handler<Frm_CSearch> kHandlers[] = {
    {"SearchBTN", &Frm_CSearch::SearchBTN_Click},
    {"Cmd_Expand", &Frm_CSearch::Cmd_Expand_Click},
    {"SCmd_Exit", &Frm_CSearch::SCmd_Exit_Click},
};

// Hidden, yet the code still works with several of them: kExpand is the mark column given to
// bindLines, kLine and kTrack decide in readResultLots which lots are read, and kStatus and kTrack
// are copied from an opened line to its lot rows. They must stay in the grid even though nobody
// sees them.
constexpr int kHiddenCols[] = {kExpand, kType, kReasonCode, kMix, kLine, kStatus, kTrack};
constexpr int kOrderTwips = 1900;
constexpr int kWarehouseDash = 10;

// The header as one format string, with the plant's captions.
std::string headerFormat()
{
    // The bars separate the columns, and a leading ^, < or > centres, left-aligns or right-aligns
    // one. The column constants count these positions from 0, so a caption added, removed or moved
    // here needs the same change in the constants.
    const auto& s = frame::program().settings;
    const auto m = [&](const char* key) { return s.text("MEMOSET", key); };
    return "^No.|^展開|^" + m("ORDERNO") + " |^コード                       |^型式                    |^名称" +
           "                                            |^倉庫|^対象|^棚番     |<作業理由    |<作業理由   "
           "|>棚卸実績数|^" +
           m("TXT_LOTNO") + "|^棚卸実施日|^" + m("PERIOD") + "  |^混載|^明細番号  |^  状態|^追跡|^作業者";
}

// A picker's day as the search takes it; empty for a picker without one.
std::string pickedDay(const kit::DatePicker& picker)
{
    // Both tests lead to the empty string, so a picker that is switched off and one without a
    // valid date look the same to the search. With a day set, 31 December 2026 becomes 2026-12-31.
    if (!picker.checked() || !picker.date().isValid()) return {};
    return picker.date().toString("yyyy-MM-dd").toStdString();
}

// The text is taken by value because NormalizeDateText rewrites its argument in place; the
// caller's string stays as it was and the changed copy is returned.
std::string normalisedDate(std::string text)
{
    values::NormalizeDateText(text, false);
    return text;
}

}  // namespace

// c_ holds references to the widgets that buildControls creates, so the controls exist before the
// body starts. The body then makes the grid known to the base, styles it and lays out its columns
// before the lines, handlers and keys are attached to them.
Frm_CSearch::Frm_CSearch(const kit::ScreenContext& context, QWidget* parent)
    : kit::ResultInquiryScreen(kFormName, "棚卸実績照会", context, parent),
      c_(bind(buildControls(kControls))),
      check_(std::make_unique<Cls_Check>())
{
    setGrid(&c_.grid);
    startOnToday(c_.from, c_.to);
    kit::ApplyGridStyle(c_.grid);
    layoutGrid();
    // The two callbacks work as a pair through lots_: the first loads the lots of the line at row
    // head and returns how many there are, the second writes lot n of that list into row at. The
    // second relies on the first having run for the same head.
    bindLines(
        {.mark = kExpand, .order = kOrder, .line = kLine, .kind = kLine},
        [this](int head) { return readResultLots(head); },
        [this](int at, std::size_t n, int head) { insertLotRow(at, n, head); });
    bindHandlers<Frm_CSearch>(kHandlers);
    // F7 is bound straight to the handler with no button behind it, since the Cmd_Expand button
    // starts hidden.
    setFunctionKeys({{.number = 7, .button = nullptr, .run = [this] { Cmd_Expand_Click(); }}});
    // The search reads the text box and not the combo, so a chosen reason has to be copied across.
    // Qt emits activated only for a choice by the user, so setting the index in code, as
    // firstShown does, leaves the text box alone.
    connect(&c_.reasons, &QComboBox::activated, this, [this] { c_.reason.setText(c_.reasons.currentText()); });
    kit::FormLayout(*this);
}

Frm_CSearch::~Frm_CSearch() = default;

// Each name must match an entry of kControls, and the type asked for must fit that entry's kind.
// The struct keeps references, so it owns none of the widgets.
Frm_CSearch::Controls Frm_CSearch::bind(const kit::ControlMap& controls)
{
    return Controls{
        .grid = controls.get<ui::FlexGrid>("vsFG"),
        .orderNo = controls.get<QLineEdit>("OrderNo_txt"),
        .code = controls.get<QLineEdit>("MatCode_txt"),
        .from = controls.get<kit::DatePicker>("DTP_ZsDate"),
        .to = controls.get<kit::DatePicker>("DTP_zsDate2"),
        .reasons = controls.get<QComboBox>("cmb_DJ"),
        .reason = controls.get<QLineEdit>("edt_DJ"),
        .stock = controls.get<QComboBox>("cmb_Stock"),
        .search = controls.get<QPushButton>("SearchBTN"),
    };
}

void Frm_CSearch::layoutGrid()
{
    ui::FlexGrid& g = c_.grid;
    // The format string comes first because it sets up the columns; the alignments, widths and
    // hidden flags below are then laid over what it gave.
    g.setFormatString(headerFormat());
    for (int c = 0; c < kCols; ++c) g.setHeaderAlignment(c, ui::CellAlign::Center);
    g.setColWidth(kNo, kit::kNumberColumnTwips);
    g.setColWidth(kOrder, kOrderTwips);
    for (int c : kHiddenCols) g.setColHidden(c, true);
    // Only the header row remains, which is why loops over results start at row 1 and a row count
    // of 1 means an empty list.
    g.setRows(1);
}

// The reasons below an empty entry, the warehouses below 10 dashes.
void Frm_CSearch::firstShown()
{
    kit::FillComboFromResult(c_.reasons, check_->GetReasonData(), true, true, 0);
    parts::Cls_Item item;
    kit::FillComboFromResult(c_.stock, item.InitCBData(4), true, true, kWarehouseDash);
    // Entry 0 is the one without a code in both combos, so the screen opens with no reason and no
    // warehouse chosen.
    c_.reasons.setCurrentIndex(0);
    c_.stock.setCurrentIndex(0);
    kit::LoadGridWidths(*this, c_.grid);
    c_.orderNo.setFocus();
}

// The button stays off until SearchResults returns, so a second click cannot start a search inside
// the first.
void Frm_CSearch::SearchBTN_Click()
{
    const kit::OffWhileRunning running(c_.search);
    SearchResults();
}

// Copies the criteria from the controls into check_, runs the query, fills the grid and tidies the
// dates. Every criterion is assigned anew on each run, because check_ is shared with
// readResultLots, which overwrites OrderNo with the number of the opened line.
void Frm_CSearch::SearchResults()
{
    Cls_Check& c = *check_;
    c.OrderNo = c_.orderNo.text().trimmed().toStdString();
    c.Item_Code = c_.code.text().trimmed().toStdString();
    // A reason typed as "code：name" or as its code alone selects by the code.
    const std::string reason = c_.reason.text().trimmed().toStdString();
    c.Reason_Code = platform::vb::Trim(values::ComboCode(reason));
    c.SearchDate = pickedDay(c_.from);
    c.SearchDate2 = pickedDay(c_.to);
    // Index 0 is the dash entry and -1 means nothing is selected; both give an empty warehouse
    // code. Only from index 1 on is the code taken from the combo.
    c.SeachStockNo = c_.stock.currentIndex() > 0 ? kit::SelectedComboCode(c_.stock) : std::string();
    ui::FlexGrid& g = c_.grid;
    {
        const ui::WaitCursor wait;
        const std::int32_t rows = c.SDatList();
        // The fill replaces the lines that these lots belonged to, so the lots of the line opened
        // last go with them.
        lots_.clear();
        const kit::GridNumberFormat formats[] = {
            {.field = kCount, .decimals = static_cast<std::int16_t>(values::QtyDecimals(values::kPartsQty))}};
        kit::GridFillActive = true;
        // A negative row count from the query is raised to 0, so the fill is never asked for fewer
        // than no rows.
        kit::FillGridFromResult(g, kCols - 1, {}, std::max(rows, 0), formats, 0);
    }
    keepOrderNumbers();
    // The count's day comes as its day key (20261231); both days read as dates.
    for (int r = 1; r < g.rows(); ++r)
        for (int c : {kCountDate, kPeriod}) g.setTextMatrix(r, c, normalisedDate(g.textMatrix(r, c)));
    // Set again after each search, also an empty one, so that a mode left over from the previous
    // list does not carry over to the new one.
    ExpandAllMode = true;
    // With only the header row there is no line to make current, so the selection is left as it
    // is.
    if (g.rows() > 1) g.setCurrentIndex(g.gridModel().index(0, kCode));
}

// The lots counted for the line: the slip's lot lines of the line's
// number, the list holding only the lots of the line opened last.
std::size_t Frm_CSearch::readResultLots(int head)
{
    ui::FlexGrid& g = c_.grid;
    // Cleared before the tracking test, so that a line without tracking leaves an empty list and
    // not the lots of the line opened before.
    lots_.clear();
    // Only lines whose hidden kTrack cell is exactly "1" have their lots read; for others the
    // query is skipped and 0 is returned.
    if (g.textMatrix(head, kTrack) != "1") return 0;
    Cls_Check& c = *check_;
    // Order number and line number come from the opened row and not from the search fields, which
    // may have been edited since. Both must be set before GetLotData runs.
    c.OrderNo = g.cellData(head, kOrder);
    c.IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(head, kLine)));
    const ui::WaitCursor wait;
    for (const kit::ResultRow row : kit::ResultRows(c.GetLotData())) {
        if (values::ToLongOrZero(row.field(1)) != c.IIndex) continue;
        lots_.push_back({.lotNo = row.field(2),
                         .line = c.IIndex,
                         .quantity = kit::PlainNumberText(values::ToDoubleOrZero(row.field(3))),
                         .period = platform::vb::Trim(row.field(4)),
                         .stockNo = row.field(5),
                         .cellNo = row.field(6),
                         .mixNo = row.field(7)});
    }
    return lots_.size();
}

// n must be below the count that readResultLots returned, as lots_ is indexed without a check.
// Lot, quantity, period, warehouse, shelf and mix come from the lot, while status and tracking are
// taken over from the head row.
void Frm_CSearch::insertLotRow(int at, std::size_t n, int head)
{
    ui::FlexGrid& g = c_.grid;
    const ResultLotEntry& lot = lots_[n];
    g.setCell(at, kLot, lot.lotNo);
    g.setTextMatrix(at, kCount, lot.quantity);
    g.setTextMatrix(at, kStatus, g.textMatrix(head, kStatus));
    // Brought to the same date form that SearchResults gives the kPeriod cells of the lines, so
    // lot rows and lines read alike.
    g.setTextMatrix(at, kPeriod, normalisedDate(lot.period));
    g.setTextMatrix(at, kStock, lot.stockNo);
    g.setTextMatrix(at, kCell, lot.cellNo);
    g.setTextMatrix(at, kMix, lot.mixNo);
    g.setTextMatrix(at, kTrack, g.textMatrix(head, kTrack));
}

}  // namespace stocktaking
