// The production order screen's window: its controls, the grid's columns
// for either kind of product, the search and the loading of the grid, the
// head rows, the marks of changed and new rows and the input row.
#include "warehouse/production/screens/frm_pplan.h"

#include "pplan_tables.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/production/produce.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDate>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace production {

namespace ui = platform::ui;
using namespace pplan;
using kit::ControlKind;
using kit::GridRowState;
using kit::StartState;

namespace {

MixingLinesFactory& mixingFactory()
{
    static MixingLinesFactory factory;
    return factory;
}

constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "生産指示作成", .rect = {120, 90, 1800, 375}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {2040, 150, 855, 315}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "削除(F2)", .rect = {2940, 150, 855, 315}, .parent = "BtnContainer", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "生産指示ﾘｽﾄ印刷(F4)", .rect = {3840, 150, 1845, 315}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Export", .caption = "配合･出庫指示生成(F5)", .rect = {5730, 150, 2055, 315}, .parent = "BtnContainer", .key = 5},
    {.kind = ControlKind::Button, .name = "SCmd_DpLblPrt", .caption = "伝票ﾗﾍﾞﾙ一括発行(F10)", .rect = {7830, 150, 2055, 315}, .parent = "BtnContainer", .key = 10},
    {.kind = ControlKind::Button, .name = "SCmd_reprint", .caption = "伝票ﾗﾍﾞﾙ個別発行(F11)", .rect = {9930, 150, 2055, 315}, .parent = "BtnContainer", .key = 11},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {12030, 150, 1065, 315}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 915}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "生産対象：", .rect = {240, 120, 1000, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "Cmb_relatTp", .rect = {1260, 60, 1600, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "伝票番号：", .rect = {3120, 120, 1000, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "OrderNo_txt", .rect = {4140, 60, 2000, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索(F3)", .rect = {6300, 60, 1000, 330}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "生産予定日：", .rect = {240, 510, 1100, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {1260, 450, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "製品コード：", .rect = {3120, 510, 1300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "GoodsCode_txt", .rect = {4440, 450, 2600, 330}, .limit = 32, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_Status", .rect = {7500, 450, 2000, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1455, 15240, 4700}, .anchor = {.right = true, .down = true}},
};
// clang-format on

const kit::Handler<Frm_PPlan> kHandlers[] = {
    {"SCmd_Confirm", &Frm_PPlan::SCmd_Confirm_Click}, {"SCmd_Del", &Frm_PPlan::SCmd_Del_Click},
    {"SCmd_Export", &Frm_PPlan::SCmd_Export_Click},   {"SCmd_Exit", &Frm_PPlan::SCmd_Exit_Click},
    {"Cmd_Search", &Frm_PPlan::Cmd_Search_Click},     {"SCmd_Print", &Frm_PPlan::SCmd_Print_Click},
    {"SCmd_DpLblPrt", &Frm_PPlan::SCmd_DpLblPrt_Click}, {"SCmd_reprint", &Frm_PPlan::SCmd_reprint_Click},
};

// A row marked new, in the new row's colour.
void markNew(ui::FlexGrid& g, int row)
{
    kit::SetRowState(g, row, GridRowState::New);
    kit::MarkGridRow(g, row, 1);
    kit::ColorGridRowByStatus(g, row, kNewColour);
}

std::string oneBatch()
{
    return values::FormatQtyText("1", 1, values::kPartsQty);
}

}  // namespace

void SetMixingLinesFactory(MixingLinesFactory factory)
{
    mixingFactory() = std::move(factory);
}

Frm_PPlan::Frm_PPlan(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "生産指示作成", context, parent),
      produce_(std::make_unique<Cls_produce>()),
      c_(bind(buildControls(kControls)))
{
    if (mixingFactory()) mixing_ = mixingFactory()();
    produce_->setMixingLines(mixing_.get());
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    lines_ = std::make_unique<kit::OrderGrid>(*grid(), kGridSpec);
    bindHandlers<Frm_PPlan>(kHandlers);
    c_.status.setStyleSheet("color: red; font-weight: bold;");
    buildGrid();
    c_.date.setChecked(true);

    QComboBox& kinds = c_.kinds;
    for (const char* item : kKindItems) kinds.addItem(item);
    const int kind = context.editionKey == "FENMARSH" ? 1 : 0;
    kinds.setCurrentIndex(kind);
    productKind_ = kind;
    produce_->TableName = kProductTables[kind];
    c_.codeLabel.setText(kCodeLabels[kind]);
    connect(&kinds, &QComboBox::activated, this, [this] { Cmb_relatTp_Click(); });

    setUnsavedGuard(&c_.confirm, [this] { return SCmd_Confirm_Click(); });
    buildHeader();
    grid()->setRows(1);
    Cmd_Search_Click();
    kit::FormLayout(*this);
}

Frm_PPlan::~Frm_PPlan() = default;

Frm_PPlan::Controls Frm_PPlan::bind(const kit::ControlMap& controls)
{
    return {
        .kinds = controls.get<QComboBox>("Cmb_relatTp"),
        .codeLabel = controls.get<QLabel>("Label1"),
        .status = controls.get<QLabel>("Lbl_Status"),
        .date = controls.get<kit::DatePicker>("DTP_ZsDate"),
        .orderNo = controls.get<QLineEdit>("OrderNo_txt"),
        .goodsCode = controls.get<QLineEdit>("GoodsCode_txt"),
        .search = controls.get<QPushButton>("Cmd_Search"),
        .confirm = controls.get<QPushButton>("SCmd_Confirm"),
        .del = controls.get<QPushButton>("SCmd_Del"),
        .print = controls.get<QPushButton>("SCmd_Print"),
    };
}

void Frm_PPlan::buildGrid()
{
    ui::FlexGrid& g = *grid();
    kit::ApplyUnstripedGridStyle(g, 315);
    g.installEventFilter(this);

    editors_ = std::make_unique<kit::CellEditors>(
        g, kit::CellEditors::Hooks{
               .fill = [this](int row, int col) { return fillEditor(row, col); },
               .check = [this](const kit::CellEdit& e) { return checkEdit(e); },
               .commit = [this](const kit::CellEdit& e, const kit::TextCheck& c) { commitEdit(e, c); },
               .next = [this](int row, int col) { return NextEditCell(row, col); },
               .ended = [this](const kit::CellEdit& e) { editEnded(e); },
           });
    // Leaving the text editor takes its text only when it was changed (an
    // offered order number counts as a change).
    auto& text = editors_->make<QLineEdit>(kit::EditorKind::Text, "edt_List", kit::ChangeRule::Typed);
    text.setMaxLength(kTextLimit);
    auto* codes = new ui::TypeAheadCombo;
    codes->setObjectName("cmb_List");
    editors_->add(kit::EditorKind::CodeList, *codes, kit::ChangeRule::Typed);
    connect(codes, &QComboBox::editTextChanged, this, [this](const QString& t) { refillCodeList(t); });
    auto& users = editors_->make<QComboBox>(kit::EditorKind::List, "cmb_User", kit::ChangeRule::Chosen);
    users.setEditable(false);
    auto& status = editors_->make<QComboBox>(kit::EditorKind::Status, "cmb_Status", kit::ChangeRule::Chosen);
    status.setEditable(false);
    // A status counts as changed once it differs from the row's, however
    // it was chosen: Enter then marks the row as leaving the list does.
    connect(&status, &QComboBox::currentIndexChanged, this, [this, &status] {
        if (!editors_->isOpen(kit::EditorKind::Status) || EditRow < 1 || EditRow >= grid()->rows()) return;
        editors_->setChanged(values::ComboCode(status.currentText().toStdString()) !=
                             grid()->textMatrix(EditRow, kStatus));
    });
    connect(&g, &ui::FlexGrid::selChange, this, [this] { UpdateDeleteButton(); });
    // A double click reaches the grid's viewport, not the grid.
    connect(&g, &ui::FlexGrid::dblClick, this, [this] {
        if (grid()->row() > 0 && grid()->col() > 0) BeginCellEdit(grid()->row(), grid()->col());
    });
}

// The header list of the kind: 25 columns, the hidden ones, two fixed.
void Frm_PPlan::buildHeader()
{
    ui::FlexGrid& g = *grid();
    kit::LayGridColumns<OrderLine>(g, kColumns[static_cast<std::size_t>(productKind_)], context());
    g.setFrozenCols(2);
    g.setColWidth(kNo, 1024);
    kit::LoadGridWidths(*this, g);
}

void Frm_PPlan::Cmb_relatTp_Click()
{
    const int kind = c_.kinds.currentIndex();
    if (kind == productKind_ || kind < 0) return;
    editors_->closeAll();
    productKind_ = kind;
    c_.codeLabel.setText(kCodeLabels[kind]);
    produce_->TableName = kProductTables[kind];
    buildHeader();
    grid()->setRows(std::min(grid()->rows(), 2));
}

// The picker's date as "YYYY/MM/DD"; empty while it holds none, unless
// today's date is asked for then.
std::string Frm_PPlan::pickerDate(bool todayWhenEmpty) const
{
    const auto& picker = c_.date;
    if (picker.checked()) return picker.date().toString("yyyy/MM/dd").toStdString();
    if (!todayWhenEmpty) return {};
    std::string today = frame::NowText().substr(0, 10);
    std::replace(today.begin(), today.end(), '-', '/');
    return today;
}

void Frm_PPlan::Cmd_Search_Click()
{
    kit::OffWhileRunning off(c_.search);
    const std::string date = pickerDate(false);
    // A refused save does not hold the search up.
    const auto saveAndGoOn = [this] {
        SCmd_Confirm_Click();
        return true;
    };
    if (!settleUnsaved(c_.confirm, saveAndGoOn)) return;
    produce_->OrderNo = c_.orderNo.text().toStdString();
    produce_->Item_Code = c_.goodsCode.text().toStdString();
    LoadOrderGrid(date);
}

void Frm_PPlan::showLoadedRow(int r)
{
    ui::FlexGrid& g = *grid();
    kit::SetRowState(g, r, GridRowState::Unchanged);
    lines_->ShowStatus(r);
    std::string date = g.textMatrix(r, kDate);
    if (date.size() >= 10) g.setTextMatrix(r, kDate, date.substr(0, 4) + "/" + date.substr(5, 2) + "/" + date.substr(8, 2));
    if (FullNumber(g.textMatrix(r, kRecipe)) == 0) g.setTextMatrix(r, kRecipe, oneBatch());
    g.setTextMatrix(r, kGroup, std::to_string(r));
    if (context().editionKey == "HX7000")
        for (const int c : {kWeight, kQuantity, kBatches, kRecipe})
            g.setTextMatrix(r, c, values::FormatQtyText(kit::PlainNumberText(FullNumber(g.textMatrix(r, c))), 1, -1));
}

void Frm_PPlan::LoadOrderGrid(const std::string& dateText)
{
    ui::FlexGrid& g = *grid();
    editors_->closeAll();
    g.setEnabled(false);
    const std::int32_t n = produce_->GetDatList(dateText);
    EditRow = EditCol = 0;
    g.setRedraw(false);
    g.setRows(1);
    for (const kit::ResultRow row : kit::ResultRows(n)) {
        g.addItem("\t" + row.line());
        const int r = g.rows() - 1;
        g.setTextMatrix(r, kNo, std::to_string(r));
        for (const int c : kNumberCols)
            g.setTextMatrix(r, c, values::FormatQtyText(g.textMatrix(r, c), 1, values::kPartsQty));
        showLoadedRow(r);
    }
    g.setColWidth(kNo, 800);
    // The input row, numbered after the orders already planned that day.
    const int input = addInputRow(std::max(produce_->GetAutoOrderNo(pickerDate(true)), 0) + 1);
    markNew(g, input);
    g.setRedraw(true);
    c_.confirm.setEnabled(false);
    // Row 1 becomes current, on the order number when the current column
    // was a fixed one, so that a key on the input row opens its number.
    g.selectionModel()->setCurrentIndex(g.gridModel().index(0, std::max(g.col(), int{kOrderNo})),
                                        QItemSelectionModel::NoUpdate);
    UpdateDeleteButton();
    g.setEnabled(true);
}

void Frm_PPlan::AppendInputRow()
{
    ui::FlexGrid& g = *grid();
    const int previous = g.rows() - 1;
    addInputRow(lines_->NextLineNumber());
    // The row typed becomes a new open order of one batch on the date.
    const std::pair<int, std::string> starts[] = {{kStatusWord, kStatuses[0].word}, {kBatches, oneBatch()},
                                                  {kExact, "1.0"}, {kLine, "0"}, {kDate, pickerDate(true)},
                                                  {kStatus, "0"}};
    for (const auto& [col, text] : starts) g.setTextMatrix(previous, col, text);
    markNew(g, previous);
    c_.confirm.setEnabled(true);
}

int Frm_PPlan::addInputRow(int group)
{
    ui::FlexGrid& g = *grid();
    g.addItem("");
    const int input = g.rows() - 1;
    g.setTextMatrix(input, kGroup, std::to_string(group));
    g.setTextMatrix(input, kLine, "0");
    return input;
}

void Frm_PPlan::UpdateDeleteButton()
{
    const ui::FlexGrid& g = *grid();
    bool any = false;
    for (const int r : g.selectedRows()) any = any || (r >= 1 && r < g.rows() - 1 && g.textMatrix(r, kStatus) == "0");
    c_.del.setEnabled(any);
}

bool Frm_PPlan::enterKey(QWidget* focus)
{
    auto& picker = c_.date;
    if (kit::FocusWithin(picker, focus)) {
        grid()->setFocus();
        if (grid()->rows() == 2) BeginCellEdit(1, grid()->col());
        return true;
    }
    if (focus == grid()) {
        BeginCellEdit(grid()->row(), grid()->col());
        return true;
    }
    return kit::GridScreen::enterKey(focus);
}

// A printable key or Space on the grid opens the current cell's editor;
// the key itself is not typed into it.
bool Frm_PPlan::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
            BeginCellEdit(grid()->row(), grid()->col());
            return true;
        }
    }
    return kit::GridScreen::eventFilter(watched, event);
}

}  // namespace production
