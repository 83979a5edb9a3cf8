// The instruction screen's window: its controls, the grid's columns, the
// order box, loading an order and the warehouse filter.
#include "warehouse/goodsin/frm_iplan.h"

#include "iplan_tables.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/screen.h"
#include "platform/ui/type_ahead_combo.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using kit::ControlKind;
using kit::GridRowState;

namespace {

constexpr kit::ControlFont kGothic{"ＭＳ ゴシック", 9.75};

const kit::ControlSpec kControls[] = {
    {ControlKind::Panel, "BtnContainer", "", {0, 0, 15000, 540}},
    {ControlKind::Label, "SSPanel1", "入庫指示伝票", {60, 60, 1800, 420}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Confirm", "保存(F1)", {1900, 60, 1300, 420}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Del", "行削除(F3)", {3250, 60, 1300, 420}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Print", "入庫指示ﾘｽﾄ印刷(F4)", {4600, 60, 2000, 420}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Prt", "ﾗﾍﾞﾙ発行(F5)", {6650, 60, 1400, 420}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_DelOrd", "伝票削除(F6)", {8100, 60, 1400, 420}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "Scmd_IPlanPrt", "伝票一覧表印刷(F8)", {9550, 60, 2000, 420}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Exit", "終了(F12)", {11600, 60, 1300, 420}, {}, 0, "BtnContainer"},
    {ControlKind::Panel, "ItemCon", "", {0, 540, 15000, 675}},
    {ControlKind::Label, "Label4", "伝票番号：", {60, 180, 1100, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::EditCombo, "cmb_DJ", "", {1200, 150, 2200, 330}, kGothic, 16, "ItemCon"},
    {ControlKind::Label, "Label19", "対象：", {3500, 180, 700, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::ListCombo, "cmbPlanType", "", {4250, 150, 1300, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Lbl_ZsDate", "入庫予定日：", {5650, 180, 1300, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::DateBox, "DTP_ZsDate", "", {7000, 150, 1800, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label1", "倉庫：", {8900, 180, 700, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::ListCombo, "cmb_Stock", "", {9650, 150, 2400, 330}, {}, 0, "ItemCon"},
    {ControlKind::Button, "Cmd_Search", "検索", {12150, 120, 900, 390}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Lbl_Status", "", {13150, 150, 1500, 330}, {}, 0, "ItemCon", Qt::AlignCenter},
    {ControlKind::Grid, "vsFG", "", {0, 1215, 15000, 8000}},
};

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

Frm_IPlan::Frm_IPlan(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "入庫指示作成", context, parent), input_(std::make_unique<Cls_Input>())
{
    kit::BuildControls(*this, kControls);
    auto* grid = kit::Control<ui::FlexGrid>(*this, "vsFG");
    setGrid(grid);
    lines_ = std::make_unique<kit::OrderGrid>(*grid, iplan::kGridSpec);
    buildGrid();

    auto* date = kit::Control<kit::DatePicker>(*this, "DTP_ZsDate");
    date->setChecked(true);
    date->tick()->hide();
    auto* status = kit::Control<QLabel>(*this, "Lbl_Status");
    status->setStyleSheet("color: red; font-weight: bold; font-size: 11.25pt;");

    order_ = new kit::OrderCombo(*kit::Control<QComboBox>(*this, "cmb_DJ"),
                                 [this](const std::string& typed) { HandleOrderKey(typed); });
    connect(order_->box().lineEdit(), &QLineEdit::textEdited, this,
            [this] { kit::Control<QComboBox>(*this, "cmb_Stock")->setCurrentIndex(0); });

    auto* kind = kit::Control<QComboBox>(*this, "cmbPlanType");
    kind->addItems({"0:部品", "1:半製品", "2:製品"});
    connect(kind, &QComboBox::currentIndexChanged, this, [this](int i) {
        TargetTable = iplan::kTargetTables[static_cast<std::size_t>(std::clamp(i, 0, 2))];
        input_->TargetNo = std::to_string(std::clamp(i, 0, 2));
    });
    kind->setCurrentIndex(0);
    input_->TargetNo = "0";

    for (const char* b : {"SCmd_Confirm", "SCmd_Del", "SCmd_Print", "SCmd_Prt", "SCmd_DelOrd"})
        button(b).setEnabled(false);
    connect(&button("SCmd_Confirm"), &QPushButton::clicked, this, [this] { SCmd_Confirm_Click(); });
    connect(&button("SCmd_Del"), &QPushButton::clicked, this, [this] { SCmd_Del_Click(); });
    connect(&button("SCmd_DelOrd"), &QPushButton::clicked, this, [this] { SCmd_DelOrd_Click(); });
    connect(&button("SCmd_Exit"), &QPushButton::clicked, this, [this] { SCmd_Exit_Click(); });
    connect(&button("Cmd_Search"), &QPushButton::clicked, this, [this] { Cmd_Search_Click(); });
    // The prints come with the instruction prints; until then they stay off.
    button("Scmd_IPlanPrt").setEnabled(false);

    setFunctionKeys({
        {1, "SCmd_Confirm", [this] { SCmd_Confirm_Click(); }},
        {3, "SCmd_Del", [this] { SCmd_Del_Click(); }},
        {6, "SCmd_DelOrd", [this] { SCmd_DelOrd_Click(); }},
        {12, nullptr, [this] { SCmd_Exit_Click(); }},
    });
    setUnsavedGuard(&button("SCmd_Confirm"), [this] { return SCmd_Confirm_Click(); });

    // The editors, laid over the grid's cells.
    codeList_ = new ui::TypeAheadCombo;
    codeList_->setObjectName("cmb_List");
    list_ = new QComboBox;
    list_->setObjectName("cmb_List1");
    text_ = new QLineEdit;
    text_->setObjectName("edt_List");
    status_ = new QComboBox;
    status_->setObjectName("cmb_Status");
    codeHost_ = new ui::CellEditorHost(*grid, *codeList_);
    listHost_ = new ui::CellEditorHost(*grid, *list_);
    textHost_ = new ui::CellEditorHost(*grid, *text_);
    statusHost_ = new ui::CellEditorHost(*grid, *status_);
    codeHost_->setHandler([this](ui::EditEnd how) { editEnded(Editor::Code, how); });
    listHost_->setHandler([this](ui::EditEnd how) { editEnded(Editor::List, how); });
    textHost_->setHandler([this](ui::EditEnd how) { editEnded(Editor::Text, how); });
    statusHost_->setHandler([this](ui::EditEnd how) { editEnded(Editor::Status, how); });
    // Only what the user types searches: the completion's own text does not.
    connect(codeList_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        EditChanged = true;
        refillCodeList(t);
    });
    connect(list_, &QComboBox::activated, this, [this] { EditChanged = true; });
    connect(status_, &QComboBox::activated, this, [this] { EditChanged = true; });
    connect(text_, &QLineEdit::textEdited, this, [this] { EditChanged = true; });
    connect(grid, &ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space) OpenCurrentCell();
    });
    connect(grid, &ui::FlexGrid::dblClick, this, [this] { OpenCurrentCell(); });
    connect(grid, &ui::FlexGrid::selChange, this, &Frm_IPlan::UpdateDeleteButton);
    connect(grid, &ui::FlexGrid::rowColChange, this, &Frm_IPlan::UpdateDeleteButton);

    InitOrderCombo();
    kit::FormLayout(*this);
}

Frm_IPlan::~Frm_IPlan() = default;

QPushButton& Frm_IPlan::button(const char* name) const
{
    return *kit::Control<QPushButton>(*this, name);
}

const std::string& Frm_IPlan::LoadedOrderNo() const
{
    return order_->loaded();
}

void Frm_IPlan::buildGrid()
{
    ui::FlexGrid& g = *grid();
    kit::ApplyGridStyle(g);
    ui::GridStyle style = g.gridStyle();
    style.rowHeightMinTwips = 315;
    style.backColorAlt = style.backColor;
    g.setStyle(style);
    g.setFormatString(iplan::HeaderLayout());
    for (int c = 0; c < kIPlanCols; ++c) g.setHeaderAlignment(c, ui::CellAlign::Center);
    g.setColWidth(kNo, kit::kNumberColumnTwips);
    for (int c : iplan::kHiddenColumns) g.setColHidden(c, true);
    for (int k = 1; k <= 4; ++k)
        if (frame::program().settings.text("INSHOWSET", std::to_string(k) + "INPUTSHOW") == "1")
            g.setColHidden(kMemo1 + k - 1, true);
    g.setFrozenCols(2);
    g.setSelectionForeColumn(kExpand);
    g.setRows(1);
}

void Frm_IPlan::resizeEvent(QResizeEvent* event)
{
    kit::GridScreen::resizeEvent(event);
    if (!FirstResize) return;
    FirstResize = false;
    auto* stock = kit::Control<QComboBox>(*this, "cmb_Stock");
    parts::Cls_Item item;
    kit::FillComboFromResult(*stock, item.InitCBData(4), true, true, 15);
    kit::LoadGridWidths(*this, *grid());
    order_->setReady(true);
}

void Frm_IPlan::InitOrderCombo()
{
    grid()->setRows(1);
    QComboBox& box = order_->box();
    const bool ready = order_->ready();
    order_->setReady(false);
    kit::FillComboFromResult(box, input_->GetDj(0), false, false, 0);
    box.setCurrentIndex(-1);
    box.setEditText({});
    order_->setReady(ready);
}

bool Frm_IPlan::enterKey(QWidget* focus)
{
    if (focus == grid()) {
        lines_->EnterOnGrid([this](int col) { return NextShownMemoColumn(col == kPeriod ? kMemo1 : col + 1, true); });
        return true;
    }
    if (order_->owns(focus)) {
        order_->enter();
        return true;
    }
    auto* date = kit::Control<kit::DatePicker>(*this, "DTP_ZsDate");
    if (focus && (focus == date->dateBox() || date->isAncestorOf(focus))) {
        grid()->setFocus();
        if (grid()->rows() == 2) {
            grid()->setCurrentIndex(grid()->gridModel().index(0, kCode));
            OpenCurrentCell();
        }
        return true;
    }
    return false;
}

void Frm_IPlan::HandleOrderKey(const std::string& typed)
{
    ui::doEvents();
    QComboBox& box = order_->box();
    auto* date = kit::Control<kit::DatePicker>(*this, "DTP_ZsDate");
    const bool newOrder = date->isEnabled();
    const bool listed = box.findText(qs(typed), Qt::MatchExactly) >= 0;
    if (button("SCmd_Confirm").isEnabled() && newOrder && !listed) {
        // A new order being typed takes the new number for its lines.
        order_->setLoaded(typed);
        grid()->setFocus();
        return;
    }
    if (button("SCmd_Confirm").isEnabled()) {
        const ui::Button answer = frame::ConfirmBox3(kit::kUnsavedQuestion);
        if (answer == ui::Button::Cancel) {
            if (!order_->showLoaded()) grid()->setFocus();
            return;
        }
        if (answer == ui::Button::Yes) {
            box.setEditText(qs(LoadedOrderNo()));
            if (SCmd_Confirm_Click() && !newOrder) LoadOrder(LoadedOrderNo());
            return;
        }
    }
    input_->OrderNo = typed;
    const std::string when = input_->GetOrdDate();
    const QDate found = QDate::fromString(qs(when.substr(0, 10)).replace('/', '-'), "yyyy-MM-dd");
    date->setEnabled(!found.isValid());
    date->setDate(found.isValid() ? found : kit::DatePicker().date());
    box.setEditText(qs(typed));
    LoadOrder(typed);
    ui::doEvents();
    if (found.isValid())
        grid()->setFocus();
    else
        date->dateBox()->setFocus();
}

void Frm_IPlan::LoadOrder(const std::string& orderNo)
{
    ui::FlexGrid& g = *grid();
    input_->OrderNo = orderNo;
    input_->SeachStockNo.clear();
    const int n = input_->GetDatList(false, 0);
    codeHost_->hide();
    listHost_->hide();
    textHost_->hide();
    statusHost_->hide();
    // The rows are in memory before anything lets events run, so that no
    // other query can write the result file under the loop.
    const std::vector<std::string> rows =
        n > 0 ? frame::QueryResultLines(frame::program().paths.queryResultFile) : std::vector<std::string>{};
    g.setRedraw(false);
    g.setRows(1);
    for (const std::string& line : rows) {
        g.addItem("\t" + line);
        const int r = g.rows() - 1;
        g.setCell(r, kNo, std::to_string(r));
        g.setCell(r, kQty, values::FormatQtyText(g.textMatrix(r, kQty), 1, values::kPartsQty));
        std::string period = g.textMatrix(r, kPeriod);
        values::NormalizeDateText(period, false);
        g.setCell(r, kPeriod, period);
        g.setCell(r, kNewStatus, g.textMatrix(r, kStatus));
        g.setCell(r, kProcWord, iplan::ProcWord(g.textMatrix(r, kProcLoaded)));
        lines_->KeepStoredLot(r, g.textMatrix(r, kLot));
        kit::SetRowState(g, r, GridRowState::Unchanged);
    }
    g.setRedraw(true);
    for (int r = 1; r < g.rows(); ++r) lines_->ShowStatus(r);
    lines_->AppendNewEntryRow();
    const bool stored = g.rows() > 2;
    button("SCmd_DelOrd").setEnabled(true);
    button("SCmd_Confirm").setEnabled(false);
    button("SCmd_Del").setEnabled(stored);
    kit::Control<QLabel>(*this, "Lbl_Status")->setText(stored ? "【修正】" : "【新規】");
    kit::Control<kit::DatePicker>(*this, "DTP_ZsDate")->setEnabled(!stored);
    order_->setLoaded(orderNo);
    g.setCurrentIndex(g.gridModel().index(0, kCode));
    UpdateDeleteButton();
}

void Frm_IPlan::Cmd_Search_Click()
{
    QPushButton& search = button("Cmd_Search");
    search.setEnabled(false);
    if (!settleUnsaved(button("SCmd_Confirm"), [this] { return SCmd_Confirm_Click(); })) {
        search.setEnabled(true);
        return;
    }
    const std::string typed = order_->box().currentText().toStdString();
    if (!typed.empty()) LoadOrder(order_->typed());
    applyWarehouseFilter();
    search.setEnabled(true);
    grid()->setFocus();
}

// Every line row is filtered, lot and further rows with their line, so
// that a shown lot row no longer ends the walk.
void Frm_IPlan::applyWarehouseFilter()
{
    const std::string wanted = kit::SelectedComboCode(*kit::Control<QComboBox>(*this, "cmb_Stock"));
    if (wanted.empty() || grid()->rows() < 2) return;
    ui::FlexGrid& g = *grid();
    for (int r = 1; r < lines_->NewEntryRow(); ++r)
        if (kit::RowState(g, r) != GridRowState::Deleted)
            g.setRowHidden(r, values::ComboCode(g.textMatrix(r, kStock)) != wanted);
    lines_->NumberShownLines();
}

void Frm_IPlan::UpdateDeleteButton()
{
    bool any = false;
    for (int r : grid()->selectedRows())
        any = any || (!lines_->IsNewEntryRow(r) && kit::StatusNumber(grid()->textMatrix(r, kStatus)) == 0);
    button("SCmd_Del").setEnabled(any);
}

}  // namespace goodsin
