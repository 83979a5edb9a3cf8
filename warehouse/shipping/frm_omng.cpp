/*
 * Handles the sorting of one order by destination: container labels, the file for the handheld
 * terminals and the delivery note. Choosing an order runs ShowOrder, which puts one row per
 * destination into the grid and all of the order's lines into lines_; opening a destination then
 * only filters lines_. Ticking a destination decides which buttons work, and each action looks for
 * that tick again. Labels and sending also mark the lines through output_, after the print or the
 * file has succeeded. Actions that get as far as printing or writing end by reading the order
 * again, which clears the tick and makes indexes and pointers into lines_ invalid.
 */
#include "warehouse/shipping/frm_omng.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace shipping {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;

// Ties control names from kControls to their methods. The combo box, the grid and the keys F1 to
// F3 are connected in the constructor.
const kit::Handler<Frm_OMng> kHandlers[] = {
    {"SCmd_Confirm", &Frm_OMng::SCmd_Confirm_Click},
    {"SCmd_Send", &Frm_OMng::SCmd_Send_Click},
    {"SCmd_Print", &Frm_OMng::SCmd_Print_Click},
    {"SCmd_Exit", &Frm_OMng::SCmd_Exit_Click},
};

// The grid starts below both bars, at 600 + 540 = 1140.
constexpr int kBarHeight = 600;
constexpr int kOrderBarHeight = 540;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "出荷仕分検品管理", .rect = {60, 60, 2700, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "コンチナラベル発行(F1)", .rect = {2880, 60, 2400, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Send", .caption = "ＨＴ送信(F2)", .rect = {5400, 60, 1500, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "納品書印刷(F3)", .rect = {7020, 60, 1800, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {8940, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "OrderCon", .rect = {0, kBarHeight, 19200, kOrderBarHeight}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "伝票番号：", .rect = {60, 120, 1200, 300}, .parent = "OrderCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1320, 90, 2400, 330}, .limit = Frm_OMng::kOrderNoLength, .parent = "OrderCon"},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + kOrderBarHeight, 19245, 6045}, .anchor = {.right = true, .down = true, .rightGap = -45, .bottomGap = -45}},
};
// clang-format on

// The grid's columns as the sorting query delivers them: each of the
// item's values comes twice and the first copy stays hidden; the notes
// follow the settings' words and switches.
struct SortRow {};
// An id written as "- 1" is the hidden copy directly before its visible column, and fillLineRow
// writes the visible one only. SortRow has no members and merely fills the template's type
// parameter.
constexpr kit::GridColumn<SortRow> kColumns[] = {
    {.id = kSoNo, .header = "No.", .align = ui::CellAlign::Center},
    {.id = kSoMark, .header = "展開", .align = ui::CellAlign::Center},
    {.id = kSoDestCode, .header = "出庫先コード", .align = ui::CellAlign::Center},
    {.id = kSoDestName, .header = "出庫先    "},
    {.id = kSoItem - 1, .header = "商品コード    ", .hide = kit::HideRule::Always},
    {.id = kSoItem, .header = "商品コード    "},
    {.id = kSoType - 1, .header = "商品型式  ", .hide = kit::HideRule::Always},
    {.id = kSoType, .header = "商品型式  "},
    {.id = kSoName - 1, .header = "商品名称    ", .hide = kit::HideRule::Always},
    {.id = kSoName, .header = "商品名称    "},
    {.id = kSoLot - 1, .header = "ﾛｯﾄ/ｼﾘｱﾙNo", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kSoLot, .header = "ﾛｯﾄ/ｼﾘｱﾙNo", .align = ui::CellAlign::Center},
    {.id = kSoDenote - 1, .header = "数量   ", .align = ui::CellAlign::Right, .hide = kit::HideRule::Always},
    {.id = kSoDenote, .header = "数量   ", .align = ui::CellAlign::Right},
    {.id = kSoReal - 1, .header = "実績数量", .align = ui::CellAlign::Right, .hide = kit::HideRule::Always},
    {.id = kSoReal, .header = "実績数量", .align = ui::CellAlign::Right},
    {.id = kSoBox - 1, .header = "箱番号", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kSoBox, .header = "箱番号", .align = ui::CellAlign::Center},
    {.id = kSoDate, .header = "     納品日     ", .align = ui::CellAlign::Center},
    {.id = kSoCode, .header = "  状態 ", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kSoWord, .header = "  状態  ", .align = ui::CellAlign::Center},
    {.id = kSoIndex, .header = "明細番号", .align = ui::CellAlign::Right, .hide = kit::HideRule::Always},
    {.id = kSoTrack, .header = "追跡", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
    {.id = kSoOperator, .header = "担当者"},
    {.id = kSoMemo1, .headerKey = "1OUTPUTMEMO", .headerTail = "       ", .hide = kit::HideRule::PerIniKey, .hideKey = "OUTSHOWSET/1OUTPUTSHOW"},
    {.id = kSoMemo1 + 1, .headerKey = "2OUTPUTMEMO", .headerTail = "    ", .hide = kit::HideRule::PerIniKey, .hideKey = "OUTSHOWSET/2OUTPUTSHOW"},
    {.id = kSoMemo1 + 2, .headerKey = "3OUTPUTMEMO", .headerTail = "    ", .hide = kit::HideRule::PerIniKey, .hideKey = "OUTSHOWSET/3OUTPUTSHOW"},
    {.id = kSoMemo1 + 3, .headerKey = "4OUTPUTMEMO", .headerTail = "      ", .hide = kit::HideRule::PerIniKey, .hideKey = "OUTSHOWSET/4OUTPUTSHOW"},
    {.id = kSoProcFlag, .header = "procflag", .align = ui::CellAlign::Center, .hide = kit::HideRule::Always},
};
// Several ids are worked out from a neighbour, so one that is off by a column stops the build here
// instead of shifting cells.
static_assert(kit::ColumnsInOrder(kColumns) && std::size(kColumns) == kSoCols);
// Hidden while only destinations are listed; fillLineRow shows them as soon as it writes a line.
constexpr int kLineDetailColumns[] = {kSoCode, kSoIndex, kSoTrack};
constexpr ui::VbColor kGrey = 0x808080;

// The status colour of a destination by its code.
int destinationColour(const std::string& code)
{
    // Zero means no colour of its own, and the caller then leaves the row as it is. Code "2" and
    // an empty code end there.
    if (code == "1") return 1;
    if (code == "3") return 3;
    if (code == "4") return 4;
    return 0;
}

// The status colour of a line by its status.
int lineColour(std::int16_t status)
{
    // Status 4 gives colour 3, for example, while 2 and anything above 5 give 0, which leaves the
    // row without a status colour.
    if (status == 0) return 6;
    if (status == 1) return 1;
    if (status >= 3 && status <= 5) return 3;
    return 0;
}

}  // namespace

// Builds the controls, then the grid and its row handling, and connects the signals before the
// order list is loaded. gridReady_ is set last and holds back the combo box until then.
Frm_OMng::Frm_OMng(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "出荷仕分検品管理", context, parent),
      output_(std::make_unique<goodsout::Cls_Output>()),
      c_(bind(buildControls(kControls)))
{
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    kit::ApplyUnstripedGridStyle(*grid(), 315);
    kit::FormLayout(*this);
    buildGrid();
    // Lines belong to a destination by its code, which fillLineRow therefore writes into each line
    // row. Opening one runs no query, as linesOf searches the lines already read.
    rows_ = std::make_unique<kit::LotRows>(
        *grid(), kit::LotRows::Columns{.mark = kSoMark, .group = kSoDestCode},
        [this](int head) { return linesOf(grid()->textMatrix(head, kSoDestCode)); },
        [this](int at, std::size_t line, int head) { fillLineRow(at, line, head); });
    bindHandlers<Frm_OMng>(kHandlers);
    // The function keys act whatever the buttons show; each action keeps
    // its own tests. The two prints, which need a ticked destination, say
    // so rather than end in silence.
    const auto ticked = [this](void (Frm_OMng::*run)()) {
        // The inner function copies the method pointer, because it is called long after the
        // parameter run is gone.
        return [this, run] {
            if (checkedRow() == 0) return frame::WarningBox(kTickFirst);
            (this->*run)();
        };
    };
    // F2 goes without the test for a tick, since SCmd_Send_Click checks the row itself.
    setFunctionKeys({{.number = 1, .button = nullptr, .run = ticked(&Frm_OMng::SCmd_Confirm_Click)},
                     {.number = 2, .button = nullptr, .run = [this] { SCmd_Send_Click(); }},
                     {.number = 3, .button = nullptr, .run = ticked(&Frm_OMng::SCmd_Print_Click)}});
    connect(grid(), &ui::FlexGrid::cellClicked, this, [this](int row, int col) { vsFG_Click(row, col); });
    auto& combo = c_.orders;
    // Qt emits activated only for a choice by the user, so filling or clearing the list from code
    // does not load an order.
    connect(&combo, &QComboBox::activated, this, [this] {
        if (gridReady_) cmb_DJ_Enter();
    });
    LoadOrderList();
    kit::LoadGridWidths(*this, *grid());
    gridReady_ = true;
}

Frm_OMng::~Frm_OMng() = default;

// Looks up the widgets by name; the name and the widget type must agree with kControls.
Frm_OMng::Controls Frm_OMng::bind(const kit::ControlMap& controls)
{
    return {
        .orders = controls.get<QComboBox>("cmb_DJ"),
        .confirm = controls.get<QPushButton>("SCmd_Confirm"),
        .send = controls.get<QPushButton>("SCmd_Send"),
        .print = controls.get<QPushButton>("SCmd_Print"),
    };
}

void Frm_OMng::buildGrid()
{
    ui::FlexGrid& g = *grid();
    kit::BuildGridColumns<SortRow>(g, kColumns, context());
    // The number with its tick box and the 展開 mark stay in view while the wide list scrolls
    // sideways.
    g.setFrozenCols(2);
    g.setColWidth(kSoNo, kit::kNumberColumnTwips);
}

void Frm_OMng::LoadOrderList()
{
    grid()->setRows(1);
    auto& combo = c_.orders;
    combo.clear();
    kit::FillComboFromResult(combo, std::max(output_->GetDj(false), 0), false, false, 0);
    // Qt makes the first entry added to an empty combo box the current one. Taking that back
    // leaves the field blank, so no order seems chosen while the grid is empty.
    combo.setCurrentIndex(-1);
    combo.setEditText({});
}

// An editable combo box may have the focus itself or pass it to its inner line edit, so Enter is
// accepted from both. Other widgets keep the behaviour of the base class.
bool Frm_OMng::enterKey(QWidget* focus)
{
    auto& combo = c_.orders;
    if (focus != &combo && focus != combo.lineEdit()) return kit::GridScreen::enterKey(focus);
    cmb_DJ_Enter();
    return true;
}

void Frm_OMng::cmb_DJ_Enter()
{
    auto& combo = c_.orders;
    // A longer entry is cut and written back, so the field shows the number that is searched for.
    // reloadAndDisable later reads the field again.
    const QString order = combo.currentText().left(kOrderNoLength);
    combo.setEditText(order);
    ShowOrder(order.toStdString());
}

// Gives indexes into lines_ in the order they were read. They hold until the next ShowOrder, which
// empties the vector.
std::vector<std::size_t> Frm_OMng::linesOf(const std::string& destCode) const
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].destCode == destCode) found.push_back(i);
    return found;
}

// Rebuilds the screen for one order: destinations first, then all lines, then a total and status
// for each destination worked out from them. The grid is disabled meanwhile, so no click meets a
// half-filled list.
void Frm_OMng::ShowOrder(const std::string& orderNo)
{
    ui::FlexGrid& g = *grid();
    g.setEnabled(false);
    output_->OrderNo = orderNo;
    const std::int32_t destinations = output_->GetDatList1(true, false);
    kit::GridFillActive = true;
    kit::FillGridFromResult(g, kSoCols - 1, {}, std::max(destinations, 0), {}, 0);
    // Every line of the order is read before the grid is worked on.
    lines_.clear();
    // The lines are copied out of the result file before the loop below calls output_ again. With
    // no result lines_ stays empty, and nothing of the previous order remains.
    if (output_->GetShipSortLines() > 0) {
        std::int32_t sequence = 0;
        for (const std::string& line : frame::QueryResultLines(frame::program().paths.queryResultFile))
            lines_.push_back(ReadOrderLine(line, ++sequence));
    }
    for (int r = 1; r < g.rows(); ++r) {
        const std::string dest = g.textMatrix(r, kSoDestCode);
        // DestinationDenoteSum takes no arguments and works from the fields of output_, so the
        // destination has to be set on each pass; the order number was set above.
        output_->Dest_Code = dest;
        // Each item and quantity counted once, with the parts' decimals.
        if (const std::optional<double> total = output_->DestinationDenoteSum())
            g.setTextMatrix(r, kSoDenote, PlainNumber(*total));
        std::vector<std::int16_t> statuses;
        for (const std::size_t i : linesOf(dest)) statuses.push_back(lines_[i].status);
        // The status comes from the lines themselves and replaces what the list query delivered.
        // The word is replaced only if the code has one.
        const std::string code = DestinationStatusCode(statuses);
        g.setTextMatrix(r, kSoCode, code);
        if (const std::string word = StateWord(code); !word.empty()) g.setTextMatrix(r, kSoWord, word);
        if (const int colour = destinationColour(code)) kit::ColorGridRowByStatus(g, r, colour);
        g.setCellCheck(r, kSoNo, ui::CellCheck::Unchecked);
    }
    g.setRow(g.rows() > 1 ? 1 : 0);
    // Kept apart from the combo box, whose text the user may change at any time. Marking and
    // sending use this number, which belongs to lines_.
    loadedOrderNo_ = orderNo;
    g.setEnabled(true);
}

// Writes one line below its destination at row head. The colours are laid on in steps, each able
// to cover the one before, so their order matters.
void Frm_OMng::fillLineRow(int at, std::size_t index, int head)
{
    ui::FlexGrid& g = *grid();
    const OrderLineRecord& l = lines_[index];
    const std::pair<int, std::string> cells[] = {
        {kSoDestCode, l.destCode},
        {kSoItem, l.itemCode},
        {kSoType, l.itemType},
        {kSoName, l.itemName},
        {kSoLot, l.lot},
        {kSoDenote, PlainNumber(l.denoteNum)},
        {kSoReal, PlainNumber(l.realNum)},
        {kSoBox, std::to_string(l.boxNo)},
        {kSoDate, GeneralDate(l.orderDate)},
        {kSoCode, std::to_string(l.status)},
        {kSoWord, StateWord(std::to_string(l.status))},
        {kSoIndex, l.lineIndex},
        {kSoOperator, l.operatorId},
        {kSoMemo1, l.memo[0]},
        {kSoMemo1 + 1, l.memo[1]},
        {kSoMemo1 + 2, l.memo[2]},
        {kSoMemo1 + 3, l.memo[3]},
    };
    for (const auto& [col, text] : cells) g.setTextMatrix(at, col, text);
    // Applies to whole columns, so repeating it for each line changes nothing further.
    for (const int c : kLineDetailColumns) g.setColHidden(c, false);
    // The line starts with its destination's colour. Status 2 keeps it, having no colour of its
    // own.
    const ui::VbColor destination = g.cellForeColor(head, kSoMark);
    for (int c = 1; c < g.cols(); ++c) g.setCellForeColor(at, c, destination);
    if (const int colour = lineColour(l.status)) kit::ColorGridRowByStatus(g, at, colour);
    // Any status but 0 and 2 ends in grey text, from column 0 on: a line with status 1 first gets
    // colour 1 and then grey.
    if (l.status != 0 && l.status != 2)
        for (int c = 0; c < g.cols(); ++c) g.setCellForeColor(at, c, kGrey);
    g.setColAlignment(kSoMark, ui::CellAlign::Center);
}

// Gives the first ticked row, or 0, the header, when there is none. vsFG_Click keeps at most one
// tick, so the first is the only one.
int Frm_OMng::checkedRow() const
{
    const ui::FlexGrid& g = *grid();
    for (int r = 1; r < g.rows(); ++r)
        if (g.cellCheck(r, kSoNo) == ui::CellCheck::Checked) return r;
    return 0;
}

void Frm_OMng::setActionButtons(bool on)
{
    for (QPushButton* b : {&c_.confirm, &c_.send, &c_.print}) b->setEnabled(on);
}

// A click in the number column ticks or unticks a destination and one in the 展開 column opens or
// closes it. Rows with an empty mark are taken for lines and cannot be ticked.
void Frm_OMng::vsFG_Click(int row, int col)
{
    ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows()) return;
    if (col == kSoNo) {
        g.setRow(row);
        if (!g.textMatrix(row, kSoMark).empty()) {
            const bool wasChecked = g.cellCheck(row, kSoNo) == ui::CellCheck::Checked;
            // Clearing the other ticks keeps a single destination chosen, which checkedRow relies
            // on.
            for (int i = 1; i < g.rows(); ++i)
                if (i != row && !g.textMatrix(i, kSoMark).empty()) g.setCellCheck(i, kSoNo, ui::CellCheck::Unchecked);
            if (wasChecked) {
                g.setCellCheck(row, kSoNo, ui::CellCheck::Unchecked);
                setActionButtons(false);
            } else {
                c_.print.setEnabled(true);
                g.setCellCheck(row, kSoNo, ui::CellCheck::Checked);
                // ButtonsFor may leave a button undecided, and that button then keeps its present
                // state. The delivery note is allowed for any ticked destination.
                const ActionButtons b = ButtonsFor(g.textMatrix(row, kSoCode));
                if (b.confirm) c_.confirm.setEnabled(*b.confirm);
                if (b.send) c_.send.setEnabled(*b.send);
            }
        }
    }
    if (col == kSoMark && !g.textMatrix(row, kSoMark).empty()) rows_->toggle(row);
}

// Passes one line's number to output_ and has its status updated with the given mode; only a
// result of 1 counts as success. The order is the loaded one and not the text in the combo box.
bool Frm_OMng::markLine(const OrderLineRecord& line, std::int16_t mode)
{
    // The number arrives as text and goes into 16 bits: "12" gives 12 and "40000" is held at
    // 32767. Casting a double outside the range would be undefined.
    output_->IIndex = static_cast<std::int16_t>(std::clamp(std::nearbyint(values::ToDoubleOrZero(line.lineIndex)),
                                                           -32768.0, 32767.0));
    output_->OrderNo = loadedOrderNo_;
    return output_->Update(mode) == 1;
}

// Loads a print format from the Fmt folder under the program's root. A negative result is reported
// to the user here, so callers simply return on false.
bool Frm_OMng::loadFormat(const char* name) const
{
    if (values::LoadFormatFile(frame::program().paths.root + "Fmt/" + name, false) >= 0) return true;
    frame::WarningBox("印刷 フォーマットがありません！");
    return false;
}

// ShowOrder leaves no destination ticked, so the buttons have to go off with it.
void Frm_OMng::reloadAndDisable()
{
    ShowOrder(c_.orders.currentText().toStdString());
    setActionButtons(false);
}

// Prints one label per group of lines and marks the lines of each label as soon as it is out. With
// three labels and a failure on the second, the first label's lines are marked and the next run
// starts with the remaining ones.
void Frm_OMng::SCmd_Confirm_Click()
{
    if (!loadFormat("出荷仕分.FMT")) return;
    const int row = checkedRow();
    if (row == 0 || !LabelsAllowed(grid()->textMatrix(row, kSoCode))) return;
    // Code and name are copied now because the grid is rebuilt at the end.
    const std::string dest = grid()->textMatrix(row, kSoDestCode);
    const std::string destName = grid()->textMatrix(row, kSoDestName);
    // The lines whose labels have not printed yet: after a label that
    // failed, the next run prints the rest.
    std::vector<OrderLineRecord> lines;
    for (const std::size_t i : linesOf(dest))
        if (lines_[i].status != kShipped) lines.push_back(lines_[i]);
    // A label ships its lines, so a line whose stock is not booked yet
    // keeps the whole destination back, and a destination with no box to
    // label ships nothing.
    if (!std::all_of(lines.begin(), lines.end(), [](const OrderLineRecord& l) { return LabelShipsStock(l.status); })) {
        frame::WarningBox("出庫確定されていない明細があります。出庫を確定してからコンテナラベルを発行してください。");
        return;
    }
    // The groups hold indexes into the local list of unshipped lines and not into lines_.
    const std::vector<std::vector<std::size_t>> labels = ContainerLabels(lines);
    if (labels.empty()) {
        frame::WarningBox("箱番号のある明細がありません。コンテナラベルは発行しませんでした。");
        return;
    }
    const frame::PrintEngine& engine = frame::printEngine();
    // A line is shipped once its label printed; the lines without a box,
    // which no label holds, once every label did.
    bool allPrinted = true;
    for (const std::vector<std::size_t>& label : labels) {
        // Date, box number and operator in the heading come from the first line of the group.
        const OrderLineRecord& first = lines[label.front()];
        if (engine.YvSetPrintHeadData(kit::PrintRecord({dest, destName, DayText(first.orderDate), std::to_string(first.boxNo),
                                               first.operatorId})) < 0) {
            allPrinted = false;
            break;
        }
        // The flag passed with a record is 1 for the first of each label and 0 for those after it,
        // so it has to start afresh with every label.
        bool first_record = true;
        for (const std::size_t j : label) {
            engine.YvSetPrintData(kit::PrintRecord({lines[j].itemCode, lines[j].itemName, PlainNumber(lines[j].realNum)}),
                                  first_record ? 1 : 0);
            first_record = false;
        }
        if (engine.YvPrintLabel() < 0) {
            allPrinted = false;
            break;
        }
        // Comes after the print call, so a label that failed leaves its lines open for the next
        // run.
        for (const std::size_t j : label) markLine(lines[j], 9);
    }
    if (allPrinted) {
        for (const OrderLineRecord& l : lines)
            if (l.boxNo < 1) markLine(l, 9);
        grid()->setTextMatrix(row, kSoWord, "出庫済");
    }
    // Also runs after a failed label, so that lines already marked show their new status.
    reloadAndDisable();
}

// Prints all lines of the ticked destination whatever their status, and marks none of them.
void Frm_OMng::SCmd_Print_Click()
{
    if (!loadFormat("明細リスト.FMT")) return;
    const int row = checkedRow();
    if (row == 0) return;
    const std::string dest = grid()->textMatrix(row, kSoDestCode);
    const std::string destName = grid()->textMatrix(row, kSoDestName);
    const frame::PrintEngine& engine = frame::printEngine();
    bool first = true;
    for (const std::size_t i : linesOf(dest)) {
        const OrderLineRecord& l = lines_[i];
        // The heading is set once, just before the first record, and takes the date and operator
        // of that line. If it fails, nothing is printed and the order is only read again.
        if (first &&
            engine.YvSetPrintHeadData(kit::PrintRecord({dest, destName, DayText(l.orderDate), l.operatorId})) < 0) {
            reloadAndDisable();
            return;
        }
        engine.YvSetPrintData(kit::PrintRecord({std::to_string(l.boxNo), l.itemCode, l.itemName, PlainNumber(l.realNum)}),
                              first ? 1 : 0);
        first = false;
    }
    engine.YvPrintLabel();
    reloadAndDisable();
}

void Frm_OMng::SCmd_Send_Click()
{
    const std::string path =
        values::CutAtNulTrim(frame::program().settings.text("PATH", "SODESIGNATION"), true);
    if (path.empty()) {
        frame::WarningBox("送信ファイルがありません！");
        reloadAndDisable();
        return;
    }
    const int row = checkedRow();
    // F2 gets here even while the button is off, so this test decides: only a ticked destination
    // with code "0" is sent, and anything else ends without a message.
    if (row == 0 || grid()->textMatrix(row, kSoCode) != "0") return;
    const std::string dest = grid()->textMatrix(row, kSoDestCode);
    const std::string destName = grid()->textMatrix(row, kSoDestName);
    // These point into lines_, so the lines must be marked before reloadAndDisable empties it.
    std::vector<const OrderLineRecord*> open;
    std::vector<std::string> sendLines;
    // Only lines with status 0 go into the file, and the same lines are marked afterwards, so the
    // two lists always match.
    for (const std::size_t i : linesOf(dest))
        if (lines_[i].status == 0) {
            open.push_back(&lines_[i]);
            sendLines.push_back(SortSendLine(dest, destName, lines_[i], loadedOrderNo_));
        }
    // The lines are sent once the file holding them stands; a file that
    // could not be written sends none.
    if (const std::string failed = WriteSortFile(path, sendLines); !failed.empty()) {
        frame::ErrorBox("送信ファイルに書き込めません。", failed);
        reloadAndDisable();
        return;
    }
    for (const OrderLineRecord* l : open) markLine(*l, 5);
    grid()->setTextMatrix(row, kSoWord, "送信済");
    reloadAndDisable();
}

void Frm_OMng::SCmd_Exit_Click()
{
    close();
}

}  // namespace shipping
