// The result entry screen's window: its controls, the grid's columns, the
// order box, loading an order with its planned lots, and the search.
#include "warehouse/goodsin/frm_ifact.h"

#include "ifact_tables.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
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
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;
using kit::ControlKind;
using kit::StartState;

namespace {

constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};
constexpr kit::Anchor kWide{.right = true};
constexpr kit::Anchor kRest{.right = true, .down = true};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kWide},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "入庫実績伝票", .rect = {60, 60, 1700, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {1800, 60, 1200, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Save", .caption = "確定(F2)", .rect = {3050, 60, 1200, 420}, .parent = "BtnContainer", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {4300, 60, 1300, 420}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "入庫実績ﾘｽﾄ印刷(F4)", .rect = {5650, 60, 2000, 420}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Copy", .caption = "指示ｺﾋﾟｰ(F6)", .rect = {7700, 60, 1400, 420}, .parent = "BtnContainer", .key = 6},
    {.kind = ControlKind::Button, .name = "SCmd_RePrt", .caption = "ﾗﾍﾞﾙ個別発行(F8)", .rect = {9150, 60, 1700, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {10900, 60, 1400, 420}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {12350, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 675}, .anchor = kWide},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {60, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 150, 2200, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = "入庫指示日：", .rect = {3500, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4850, 150, 1700, 330}, .parent = "ItemCon", .start = StartState::Disabled},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "入庫実際日：", .rect = {6600, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_SjDate", .rect = {7950, 150, 1700, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "倉庫：", .rect = {9700, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {10450, 150, 2200, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索", .rect = {12750, 120, 800, 390}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_AddRow", .caption = "添加(F5)", .rect = {13600, 120, 1000, 390}, .parent = "ItemCon", .key = 5, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {14650, 120, 1000, 390}, .parent = "ItemCon", .key = 7, .start = StartState::Disabled},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1215, 15285, 4830}, .anchor = kRest},
};
// clang-format on

// F8, though its button's caption names it, runs nothing: the label
// reprint works by click only.
const kit::Handler<Frm_IFact> kHandlers[] = {
    {"Cmd_Search", &Frm_IFact::Cmd_Search_Click},       {"Cmd_Expand", &Frm_IFact::Cmd_Expand_Click},
    {"cmd_AllExpand", &Frm_IFact::cmd_AllExpand_Click}, {"Cmd_AddRow", &Frm_IFact::Cmd_AddRow_Click},
    {"SCmd_Copy", &Frm_IFact::SCmd_Copy_Click},         {"SCmd_Del", &Frm_IFact::SCmd_Del_Click},
    {"SCmd_Confirm", &Frm_IFact::SCmd_Confirm_Click},   {"SCmd_Save", &Frm_IFact::SCmd_Save_Click},
    {"SCmd_Print", &Frm_IFact::SCmd_Print_Click},       {"SCmd_RePrt", &Frm_IFact::SCmd_RePrt_Click},
    {"SCmd_Exit", &Frm_IFact::SCmd_Exit_Click},
};

// Main rows are read from the list's fields 1 to 27 into columns 1 to 27.
void fillMainRow(ui::FlexGrid& g, int r, const kit::ResultRow& row)
{
    g.setCell(r, kNo, std::to_string(r));
    for (int c = 1; c < kCols; ++c) {
        const std::string field = row.field(c);
        g.setCell(r, c, c == kDenote || c == kReal ? QuantityText(field) : field);
    }
}

}  // namespace

namespace ifact {

std::string QuantityText(const std::string& field)
{
    if (field.empty() || !platform::vb::IsNumeric(field)) return field;
    const int decimals = values::QtyDecimals(values::kPartsQty);
    return platform::vb::Format(platform::vb::CDbl(field),
                                decimals > 0 ? "#,0." + std::string(static_cast<std::size_t>(decimals), '0') : "#,0");
}

}  // namespace ifact

Frm_IFact::Frm_IFact(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "入庫実績登録", context, parent), input_(std::make_unique<Cls_Input>())
{
    results_ = std::make_unique<kit::ResultCommand>(*this, [this] { return grid()->rows(); });
    buildControls(kControls);
    ui::FlexGrid& g = control<ui::FlexGrid>("vsFG");
    setGrid(&g);
    lines_ = std::make_unique<kit::OrderGrid>(g, kGridSpec);
    lotRows_ = std::make_unique<kit::LotRows>(
        g, kit::LotRows::Columns{.mark = kExpand, .group = kLine}, [this](int head) { return liveLotsOf(head); },
        [this](int at, std::size_t lot, int) { buildLotRow(at, lot); });
    order_ = new kit::OrderCombo(control<QComboBox>("cmb_DJ"), [this](const std::string& typed) { orderTyped(typed); });
    new kit::BeforeDropDown(order_->box(), [this] { refillOrderList(); });
    setUnsavedGuard(&control<QPushButton>("SCmd_Confirm"), [this] { return saveEdits(); });
    for (const char* date : {"DTP_ZsDate", "DTP_SjDate"}) {
        auto& picker = control<kit::DatePicker>(date);
        picker.setChecked(true);
        picker.tick()->hide();
    }
    control<kit::DatePicker>("DTP_ZsDate").setEnabled(false);
    buildGrid();
    bindEditors();
    bindGridEvents();
    // No command starts while another lets events run (its progress
    // window), and none while the grid's lines are being read.
    for (const kit::Handler<Frm_IFact>& h : kHandlers)
        bindHandler(h.control, [this, run = h.run] { results_->exclusive([&] { run(*this); }); });
    input_->TargetNo.clear();
    FillOrderCombo();
    kit::FormLayout(*this);
}

Frm_IFact::~Frm_IFact() = default;

void Frm_IFact::buildGrid()
{
    kit::BuildResultGrid(*grid(), kColumns, context(), kNo, kReal, kRealHeaderColour, kExpand);
    grid()->setFrozenCols(2);
}

void Frm_IFact::firstShown()
{
    parts::Cls_Item item;
    kit::FillComboFromResult(control<QComboBox>("cmb_Stock"), item.InitCBData(4), true, true, 15);
    kit::LoadGridWidths(*this, *grid());
    order_->setReady(true);
}

const std::string& Frm_IFact::LoadedOrderNo() const
{
    return order_->loaded();
}

void Frm_IFact::FillOrderCombo()
{
    grid()->setRows(1);
    order_->box().setEditText({});
    refillOrderList();
}

// The list shows every planned order as the database holds it now; the
// typed text stays.
void Frm_IFact::refillOrderList()
{
    order_->refill(input_->GetDj(0));
}

// Main rows come whole from the list, read into memory before any event
// can run; lines are collapsed and their planned lots wait in the table.
void Frm_IFact::LoadResultGrid(const std::string& orderNo)
{
    ui::FlexGrid& g = *grid();
    input_->OrderNo = orderNo;
    const kit::ResultRows rows(input_->GetDatList(true, 0));
    editors_->closeAll();
    LotTable_.clear();
    g.setRedraw(false);
    g.setRows(1);
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        fillMainRow(g, r, rows[i]);
        kit::SetRowState(g, r, kit::GridRowState::Unchanged);
        std::string period = g.textMatrix(r, kPeriod);
        values::NormalizeDateText(period, false);
        g.setTextMatrix(r, kPeriod, period);
        showStatus(r, true);
    }
    g.setRedraw(true);
    readPlannedLots(input_->GetLotD2(false, 0));
    if (g.rows() > 1)
        g.setCurrentIndex(g.gridModel().index(0, kCode));
    else
        g.setCurrentIndex({});
    order_->setLoaded(orderNo);
    control<QPushButton>("SCmd_Confirm").setEnabled(false);
    control<QPushButton>("SCmd_Save").setEnabled(true);
    updateRowButtons();
}

// The status word and colour; after a load an open line gets an
// unchecked box in column 0 and a saved one a checked box.
void Frm_IFact::showStatus(int r, bool loaded)
{
    ui::FlexGrid& g = *grid();
    const std::string code = g.textMatrix(r, kStatus);
    const kit::StatusLook* look = lines_->FindStatus(code);
    g.setTextMatrix(r, kStatusWord, look ? look->word : "");
    if (!loaded) {
        if (look) kit::ColorGridRowByStatus(g, r, look->colour);
        return;
    }
    if (code.empty() || code == "0") {
        g.setCellCheck(r, kNo, ui::CellCheck::Unchecked);
        return;
    }
    if (look) kit::ColorGridRowByStatus(g, r, look->colour);
    if (code == "2") g.setCellCheck(r, kNo, ui::CellCheck::Checked);
    g.setCellData(r, kReal, g.textMatrix(r, kReal));
}

// A lot below one counts as soon as it holds anything: 0.4 kg received is
// a result, not nothing.
void Frm_IFact::readPlannedLots(int count)
{
    for (const kit::ResultRow row : kit::ResultRows(count)) {
        LotEntry e;
        e.LotNo = row.field(2);
        const std::string status = row.field(4);
        if (status != "0") {
            e.RealNum = values::ToDoubleOrZero(row.field(3));
            e.Counted = e.RealNum > 0;
        }
        e.OldLotNo = e.LotNo;
        e.IndexNo = row.field(1);
        e.DenoteNum = values::ToDoubleOrZero(row.field(5));
        e.Status = static_cast<std::int16_t>(values::ToLongOrZero(status));
        e.Period = row.field(6);
        e.StockNo = row.field(7);
        e.CellNo = row.field(8);
        e.MixNo = row.field(9);
        e.ProcFlag = row.field(10) == "9" ? "0" : "1";
        LotTable_.append(std::move(e));
    }
}

bool Frm_IFact::enterKey(QWidget* focus)
{
    if (focus == grid()) {
        lines_->EnterOnGrid([](int col) { return col; });
        return true;
    }
    if (order_->owns(focus)) {
        order_->enter();
        return true;
    }
    auto* actual = &control<kit::DatePicker>("DTP_SjDate");
    if (focus && (focus == actual || actual->isAncestorOf(focus))) {
        grid()->setFocus();
        return true;
    }
    return false;
}

// Enter or a choice in the order box: unsaved edits are asked about first.
void Frm_IFact::orderTyped(const std::string& typed)
{
    QComboBox& box = order_->box();
    bool reload = false;
    if (control<QPushButton>("SCmd_Confirm").isEnabled()) {
        switch (frame::ConfirmBox3(kit::kUnsavedQuestion)) {
            case ui::Button::Yes:
                box.setEditText(kit::qs(LoadedOrderNo()));
                if (!saveEdits()) return;
                reload = true;
                break;
            case ui::Button::No:
                LoadResultGrid(typed);
                return;
            default:
                box.setEditText(kit::qs(LoadedOrderNo()));
                if (!order_->showLoaded()) grid()->setFocus();
                return;
        }
    }
    const std::string number = reload ? LoadedOrderNo() : typed;
    input_->OrderNo = number;
    const std::string when = input_->GetOrdDate();
    const QDate found = QDate::fromString(kit::qs(when.substr(0, 10)).replace('/', '-'), "yyyy-MM-dd");
    control<kit::DatePicker>("DTP_ZsDate").setDate(found.isValid() ? found : kit::DatePicker().date());
    box.setEditText(kit::qs(number));
    LoadResultGrid(number);
    ui::doEvents();
    if (found.isValid())
        grid()->setFocus();
    else
        control<kit::DatePicker>("DTP_SjDate").dateBox()->setFocus();
    control<QComboBox>("cmb_Stock").setCurrentIndex(0);
}

void Frm_IFact::Cmd_Search_Click()
{
    kit::SearchResultOrder(*this, {.button = control<QPushButton>("Cmd_Search"),
                                   .stock = control<QComboBox>("cmb_Stock"),
                                   .order = *order_,
                                   .filter = input_->SeachStockNo,
                                   .load = [this](const std::string& number) { LoadResultGrid(number); }});
    ExpandAllMode = true;
}

}  // namespace goodsin
