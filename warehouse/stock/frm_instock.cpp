// The stock inquiry screen: its controls, the filters, the paged search,
// the two modes, keys and closing. Lots, editing and saving live beside it.
#include "warehouse/stock/frm_instock.h"

#include "instock_columns.h"
#include "platform/ui/cell_editor.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/stock/total.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace stock {
namespace {

using kit::ControlKind;
using kit::TwipsRect;
namespace ui = platform::ui;

constexpr const char* kDash = "----------";
constexpr const char* kNoStock = "指定した条件を満たす在庫データがありません!";
constexpr const char* kDigitsOnly = "半角数字を入力してください。";
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kBarHeight = 600;
constexpr int kFilterHeight = 1680;

// The button bar, the filter panel and the grid panel with the grid and its
// two editors.
const kit::ControlSpec kControls[] = {
    {ControlKind::Panel, "BtnContainer", "", {0, 0, 19200, kBarHeight}},
    {ControlKind::Label, "SSPanel1", "在庫照会と訂正", {60, 60, 2400, 480}, {"ＭＳ ゴシック", 12}, 0, "BtnContainer"},
    {ControlKind::Button, "Scmd_Save", "保存(F1)", {2520, 60, 1200, 480}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Del", "削除(F2)", {3780, 60, 1200, 480}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Print", "印刷(F4)", {5040, 60, 1200, 480}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "Cmd_Expand", "展開(F7)", {6300, 60, 1200, 480}, {}, 0, "BtnContainer"},
    {ControlKind::Label, "Label20", "表示総金額", {7620, 150, 1200, 300}, {}, 0, "BtnContainer", kRight},
    {ControlKind::Label,
     "lbl_sumprice",
     "0",
     {8880, 120, 2400, 360},
     {
         "ＭＳ ゴシック",
         11,
     },
     0,
     "BtnContainer",
     kRight},
    {ControlKind::Label, "Label21", "円", {11340, 150, 300, 300}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "cmd_AllExpand", "全て展開(F9)", {11760, 60, 1500, 480}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Exit", "終了(F12)", {13320, 60, 1200, 480}, {}, 0, "BtnContainer"},

    {ControlKind::Panel, "ItemCon", "", {0, kBarHeight, 19200, kFilterHeight}},
    {ControlKind::Label, "Label1", "倉庫番号：", {60, 90, 1200, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::ListCombo, "cmb_Stock", "", {1320, 60, 2400, 330}, {}, 0, "ItemCon"},
    {ControlKind::TextBox, "SupCode_txt", "", {0, 0, 0, 0}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label2", "棚番号：", {60, 480, 1200, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::TextBox, "cel1_txt", "", {1320, 450, 1080, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label3", "-->", {2430, 480, 300, 300}, {}, 0, "ItemCon"},
    {ControlKind::TextBox, "cel2_txt", "", {2760, 450, 1080, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label4", "コード：", {60, 870, 1200, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::TextBox, "edt_DJ", "", {1320, 840, 1080, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label5", "-->", {2430, 870, 300, 300}, {}, 0, "ItemCon"},
    {ControlKind::TextBox, "edt_DJ2", "", {2760, 840, 1080, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label6", "ロットNo：", {60, 1260, 1200, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::TextBox, "edt_Lot1", "", {1320, 1230, 1080, 330}, {}, 16, "ItemCon"},
    {ControlKind::Label, "Label7", "-->", {2430, 1260, 300, 300}, {}, 0, "ItemCon"},
    {ControlKind::TextBox, "edt_Lot2", "", {2760, 1230, 1080, 330}, {}, 16, "ItemCon"},
    {ControlKind::Label, "Label8", "部品名一部：", {3960, 90, 1200, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::TextBox, "MatName_txt", "", {5220, 60, 2400, 330}, {}, 0, "ItemCon"},
    {ControlKind::TextBox, "MatType_txt", "", {0, 0, 0, 0}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label9", "最終出庫日：", {3960, 480, 1200, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::DateBox, "DTP_Date2", "", {5220, 450, 1800, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label10", "最初入庫日：", {3960, 870, 1200, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::DateBox, "DTP_ZsDate", "", {5220, 840, 1800, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label11", "-->", {7050, 870, 300, 300}, {}, 0, "ItemCon"},
    {ControlKind::DateBox, "DTP_zsDate2", "", {7380, 840, 1800, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label12", "ソート：", {3960, 1260, 1200, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::ListCombo, "cmbSort", "", {5220, 1230, 1800, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label13", "対象：", {9300, 90, 900, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::ListCombo, "cmbPlanType", "", {10260, 60, 1800, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label16", "分類：", {9300, 480, 900, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::ListCombo, "Cmb_Class", "", {10260, 450, 2400, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label17", "部門：", {9300, 870, 900, 300}, {}, 0, "ItemCon", kRight},
    {ControlKind::ListCombo, "Cmb_Dept", "", {10260, 840, 2400, 330}, {}, 0, "ItemCon"},
    {ControlKind::CheckBox, "Check1", "", {12840, 90, 300, 300}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label14", "在庫がゼロ", {13140, 90, 2700, 300}, {}, 0, "ItemCon"},
    {ControlKind::CheckBox, "Check2", "", {12840, 480, 300, 300}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label15", "在庫が基準在庫より少ない", {13140, 480, 2700, 300}, {}, 0, "ItemCon"},
    {ControlKind::CheckBox, "Check3", "", {12840, 870, 300, 300}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label161", "有効期限切れ", {13140, 870, 2700, 300}, {}, 0, "ItemCon"},
    {ControlKind::Button, "SearchBTN", "検索(F3)", {15960, 60, 1320, 480}, {}, 0, "ItemCon"},
    {ControlKind::Button, "Scmd_del0", "空棚記録削除", {15960, 600, 1320, 480}, {}, 0, "ItemCon"},
    {ControlKind::TextBox, "PageEdit", "", {15960, 1200, 720, 330}, {}, 6, "ItemCon", kRight},
    {ControlKind::Label, "TotalPage", "/001", {16710, 1230, 720, 300}, {}, 0, "ItemCon"},

    {ControlKind::Panel, "Pic_split", "", {0, kBarHeight + kFilterHeight, 19260, 6000}},
    {ControlKind::Panel, "GridContainer", "", {0, 0, 19260, 6000}, {}, 0, "Pic_split"},
    {ControlKind::Grid, "vsFG", "", {60, 60, 19140, 5880}, {}, 0, "GridContainer"},
    {ControlKind::EditCombo, "Cmb_List1", "", {0, 0, 1200, 300}, {}, 0, "GridContainer"},
    {ControlKind::TextBox, "edt_Num", "", {0, 0, 1200, 300}, {}, 8, "GridContainer"},
};

// Headers (their trailing blanks widen the column) and alignments.
struct ColumnSpec {
    const char* header;
    ui::CellAlign align;
};
constexpr ColumnSpec kColumns[kInStockCols] = {
    {"No.", ui::CellAlign::Center},
    {"展開", ui::CellAlign::Center},
    {"コード      ", ui::CellAlign::Left},
    {"型式    ", ui::CellAlign::Left},
    {"名称     ", ui::CellAlign::Left},
    {"単価", ui::CellAlign::Right},
    {"理論在庫数", ui::CellAlign::Right},
    {"金額      ", ui::CellAlign::Right},
    {"倉庫", ui::CellAlign::Center},
    {"倉庫名称  ", ui::CellAlign::Left},
    {"対象", ui::CellAlign::Center},
    {"棚番  ", ui::CellAlign::Center},
    {"", ui::CellAlign::Left},
    {"", ui::CellAlign::Center},
    {"今月入庫数", ui::CellAlign::Right},
    {"今月出庫数", ui::CellAlign::Right},
    {"最終入庫日", ui::CellAlign::Center},
    {"最終出庫日", ui::CellAlign::Center},
    {"最終棚卸日", ui::CellAlign::Center},
    {"基準在庫", ui::CellAlign::Right},
    {"trackflg", ui::CellAlign::Center},
    {"仕入先    ", ui::CellAlign::Left},
    {"memo1", ui::CellAlign::Left},
    {"index", ui::CellAlign::Center},
    {"delflag", ui::CellAlign::Center},
};
constexpr ui::VbColor kQtyHeaderColor = 0xFFFF00;
constexpr int kAlwaysHidden[] = {kType, kTrackFlag, kMemo1, kGroup, kDelFlag};

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string text(const QLineEdit* box)
{
    return platform::vb::Trim(box->text().toStdString());
}

// A date of the listing ("yyyy-mm-dd hh:mm..." or "yyyy/mm/dd") as "yyyy-mm-dd".
std::string dayText(const std::string& value)
{
    const QString v = qs(value).trimmed().left(10).replace('/', '-');
    const QDate d = QDate::fromString(v, "yyyy-MM-dd");
    return d.isValid() ? d.toString("yyyy-MM-dd").toStdString() : value;
}

}  // namespace

Frm_InStock::Frm_InStock(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "在庫照会と訂正", context, parent)
{
    kit::BuildControls(*this, kControls);
    auto* g = kit::Control<ui::FlexGrid>(*this, "vsFG");
    setGrid(g);
    kit::ApplyGridStyle(*g);
    // Alternate rows stay white here; the grid edits nothing by itself.
    ui::GridStyle style = g->gridStyle();
    style.backColorAlt = style.backColor;
    g->setStyle(style);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionForeColumn(kExpand);
    g->setFrozenFirstColumn(true);
    textHost_ = new ui::CellEditorHost(*g, *kit::Control<QLineEdit>(*this, "edt_Num"));
    listHost_ = new ui::CellEditorHost(*g, *kit::Control<QComboBox>(*this, "Cmb_List1"));
    textHost_->setHandler([this](ui::EditEnd how) { onTextEnd(how); });
    listHost_->setHandler([this](ui::EditEnd how) { onListEnd(how); });
    kit::Control<QLineEdit>(*this, "SupCode_txt")->hide();
    kit::Control<QLineEdit>(*this, "MatType_txt")->hide();
    auto* sum = kit::Control<QLabel>(*this, "lbl_sumprice");
    QFont bold = sum->font();
    bold.setBold(true);
    sum->setFont(bold);
    sum->setStyleSheet("color: gray;");

    fillCombos();
    kit::FormLayout(*this);
    auto* sort = kit::Control<QComboBox>(*this, "cmbSort");
    const auto& settings = frame::program().settings;
    sort->addItems({qs(settings.text("MEMOSET", "ITEMCODE")), qs(settings.text("MEMOSET", "ITEMTYPE")), "倉庫棚番"});
    kit::Control<QComboBox>(*this, "cmbPlanType")->addItems({kDash, "0:部品", "1:半製品", "2:製品"});
    kit::Control<QLineEdit>(*this, "PageEdit")->setText("001");
    buildHeaders();
    connectHandlers();
    for (const char* name : {"Scmd_Save", "SCmd_Del"}) kit::Control<QPushButton>(*this, name)->setEnabled(false);
    setFunctionKeys({
        {1, "Scmd_Save", [this] { Scmd_Save_Click(); }},
        {2, "SCmd_Del", [this] { SCmd_Del_Click(); }},
        {3, "SearchBTN", [this] { SearchBTN_Click(); }},
        {4, "SCmd_Print", [this] { SCmd_Print_Click(); }},
        {7, "Cmd_Expand", [this] { Cmd_Expand_Click(); }},
        {9, "cmd_AllExpand", [this] { cmd_AllExpand_Click(); }},
        {12, nullptr, [this] { SCmd_Exit_Click(); }},
    });
    setUnsavedGuard(kit::Control<QPushButton>(*this, "Scmd_Save"), [this] { return Scmd_Save_Click(); });
}

Frm_InStock::~Frm_InStock()
{
    // The editors end nothing once the screen's own parts are gone.
    textHost_->setHandler({});
    listHost_->setHandler({});
}

Cls_Total& Frm_InStock::total()
{
    if (!total_) total_ = std::make_unique<Cls_Total>();
    return *total_;
}

goodsin::Cls_Input& Frm_InStock::input()
{
    if (!input_) input_ = std::make_unique<goodsin::Cls_Input>();
    return *input_;
}

void Frm_InStock::fillCombos()
{
    for (const auto& [name, kind] : {std::pair{"cmb_Stock", int{values::kStockList}},
                                     {"Cmb_Class", int{values::kClassList}},
                                     {"Cmb_Dept", int{values::kDeptList}}})
        refillCombo(name, kind);
}

// The list again from the masters, on the entry it stood on.
void Frm_InStock::refillCombo(const char* name, int kind)
{
    if (!item_) item_ = std::make_unique<parts::Cls_Item>();
    auto* box = kit::Control<QComboBox>(*this, name);
    const int index = box->currentIndex();
    QSignalBlocker quiet(box);
    kit::FillComboFromResult(*box, item_->InitCBData(kind), true, true, 10);
    box->setCurrentIndex(std::clamp(index, 0, std::max(0, box->count() - 1)));
}

void Frm_InStock::buildHeaders()
{
    ui::FlexGrid& g = vsFG();
    g.setRows(1);
    g.setCols(kInStockCols);
    const auto& settings = frame::program().settings;
    for (int c = 0; c < kInStockCols; ++c) {
        std::string header = kColumns[c].header;
        if (c == kLot) header = settings.text("MEMOSET", "TXT_LOTNO");
        if (c == kExpiry) header = settings.text("MEMOSET", "PERIOD") + "   ";
        g.setTextMatrix(0, c, instock::rightTrimmed(header));
        // The blanks of a header widen its column as in the layout text.
        g.setColWidth(c, static_cast<int>(values::ByteLength(header)) * 100 + 120);
        g.setColAlignment(c, kColumns[c].align);
        g.setHeaderAlignment(c, ui::CellAlign::Center);
    }
    g.setColWidth(kNo, kit::kNumberColumnTwips);
    g.setCellBackColor(0, kQty, kQtyHeaderColor);
    for (int c : kAlwaysHidden) g.setColHidden(c, true);
    const bool lots = platform::vb::Val(settings.text("SYSTEM", "TRACK")) != 0;
    g.setColHidden(kLot, !lots);
    g.setColHidden(kExpiry, !lots);
    const std::string& edition = context().editionKey;
    if (edition == "KAV" || edition == "ZORE") g.setColHidden(kMemo1, false);
    kit::LoadGridWidths(*this, g);
}

void Frm_InStock::connectHandlers()
{
    auto click = [this](const char* name, auto handler) {
        connect(kit::Control<QPushButton>(*this, name), &QPushButton::clicked, this, handler);
    };
    click("SearchBTN", &Frm_InStock::SearchBTN_Click);
    click("Scmd_Save", &Frm_InStock::Scmd_Save_Click);
    click("SCmd_Del", &Frm_InStock::SCmd_Del_Click);
    click("Scmd_del0", &Frm_InStock::Scmd_del0_Click);
    click("SCmd_Print", &Frm_InStock::SCmd_Print_Click);
    click("Cmd_Expand", &Frm_InStock::Cmd_Expand_Click);
    click("cmd_AllExpand", &Frm_InStock::cmd_AllExpand_Click);
    click("SCmd_Exit", &Frm_InStock::SCmd_Exit_Click);
    connect(kit::Control<QCheckBox>(*this, "Check1"), &QCheckBox::clicked, this, &Frm_InStock::Check1_Click);
    // A click on a caption toggles its box.
    for (const char* label : {"Label14", "Label15", "Label161"})
        kit::Control<QLabel>(*this, label)->installEventFilter(this);
    struct Filter {
        const char* name;
        int Frm_InStock::*last;
    };
    for (const Filter& f :
         {Filter{"cmb_Stock", &Frm_InStock::lastStockIndex_}, Filter{"Cmb_Class", &Frm_InStock::lastClassIndex_},
          Filter{"Cmb_Dept", &Frm_InStock::lastDeptIndex_}, Filter{"cmbPlanType", &Frm_InStock::lastKindIndex_}}) {
        QComboBox* box = kit::Control<QComboBox>(*this, f.name);
        connect(box, &QComboBox::activated, this, [this, box, last = f.last] { filterClicked(box, this->*last); });
    }
    connect(kit::Control<QComboBox>(*this, "cmbSort"), &QComboBox::activated, this, [this] { clearGrid(); });
    auto* page = kit::Control<QLineEdit>(*this, "PageEdit");
    page->installEventFilter(this);
    ui::FlexGrid& g = vsFG();
    connect(&g, &ui::FlexGrid::rowColChange, this, &Frm_InStock::rowChange);
    connect(&g, &ui::FlexGrid::cellClicked, this, [this](int row, int) {
        if (!zeroStockMode()) ToggleItemRow(row, false, false, false);
    });
    connect(&g, &ui::FlexGrid::dblClick, this, &Frm_InStock::openByUser);
    auto* num = kit::Control<QLineEdit>(*this, "edt_Num");
    connect(num, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (textHost_->isOpen()) EditChanged = typed.toStdString() != vsFG().textMatrix(EditRow, EditCol);
    });
    auto* list = kit::Control<QComboBox>(*this, "Cmb_List1");
    connect(list, &QComboBox::activated, this, [this] {
        if (listHost_->isOpen()) EditChanged = true;
    });
    connect(list, &QComboBox::editTextChanged, this, &Frm_InStock::onListTyped);
    g.installEventFilter(this);
}

bool Frm_InStock::zeroStockMode() const
{
    return kit::Control<QCheckBox>(*this, "Check1")->isChecked();
}

void Frm_InStock::clearGrid()
{
    closeEditors();
    vsFG().setRows(1);
}

void Frm_InStock::filterClicked(QComboBox* box, int& last)
{
    if (box->currentIndex() == last) return;
    clearGrid();
    last = box->currentIndex();
    if (box->objectName() == "cmb_Stock") kit::Control<QLineEdit>(*this, "SupCode_txt")->setText(box->currentText());
}

bool Frm_InStock::pageBoxValid()
{
    auto* page = kit::Control<QLineEdit>(*this, "PageEdit");
    if (platform::vb::IsNumeric(page->text().toStdString())) return true;
    frame::WarningBox(kDigitsOnly);
    page->setFocus();
    return false;
}

void Frm_InStock::SearchBTN_Click()
{
    refillCombo("cmb_Stock", values::kStockList);
    auto* save = kit::Control<QPushButton>(*this, "Scmd_Save");
    if (save->isEnabled()) {
        const ui::Button answer = frame::ConfirmBox3(kit::kUnsavedQuestion);
        // The save searches again at its end.
        if (answer == ui::Button::Yes) Scmd_Save_Click();
        if (answer != ui::Button::No) return;
    }
    closeEditors();
    ui::WaitCursor wait;
    total().Check1 = zeroStockMode() ? "1" : "0";
    total().Check2 = kit::Control<QCheckBox>(*this, "Check2")->isChecked() ? "1" : "0";
    auto* search = kit::Control<QPushButton>(*this, "SearchBTN");
    search->setEnabled(false);
    if (!pageBoxValid()) {
        // Nothing is searched, and the page box keeps the focus for the
        // correction: sent on to the grid, it would warn a second time.
        search->setEnabled(true);
        return;
    }
    FillInquiryGrid();
    LotRecords.assign(1, LotRecord{});
    search->setEnabled(true);
    EditChanged = false;
    rowChange();
    ExpandAllState = true;
    vsFG().setFocus();
}

void Frm_InStock::setFilterFields()
{
    Cls_Total& t = total();
    t.MatCode = text(kit::Control<QLineEdit>(*this, "edt_DJ"));
    t.MatCode2 = text(kit::Control<QLineEdit>(*this, "edt_DJ2"));
    t.CellNo = text(kit::Control<QLineEdit>(*this, "cel1_txt"));
    t.cellno2 = text(kit::Control<QLineEdit>(*this, "cel2_txt"));
    t.MatName = text(kit::Control<QLineEdit>(*this, "MatName_txt"));
    t.MatType = text(kit::Control<QLineEdit>(*this, "MatType_txt"));
    t.lot1 = text(kit::Control<QLineEdit>(*this, "edt_Lot1"));
    t.lot2 = text(kit::Control<QLineEdit>(*this, "edt_Lot2"));
    const platform::LocalTime now = frame::program().clock->now();
    t.Period = kit::Control<QCheckBox>(*this, "Check3")->isChecked()
                   ? QDate(now.year, now.month, now.day).toString("yyyyMMdd").toStdString()
                   : std::string();
    t.lastoutdate = kit::Control<kit::DatePicker>(*this, "DTP_Date2")->text();
    t.FirstInDate = kit::Control<kit::DatePicker>(*this, "DTP_ZsDate")->text();
    t.FirstInDateE = kit::Control<kit::DatePicker>(*this, "DTP_zsDate2")->text();
    const std::string stock = text(kit::Control<QLineEdit>(*this, "SupCode_txt"));
    t.Stock_No = stock == kDash ? std::string() : values::ComboCode(stock);
    t.ClassCode = kit::SelectedComboCode(*kit::Control<QComboBox>(*this, "Cmb_Class"));
    t.Deptcode = kit::SelectedComboCode(*kit::Control<QComboBox>(*this, "Cmb_Dept"));
    const int kind = kit::Control<QComboBox>(*this, "cmbPlanType")->currentIndex();
    t.StockType = kind > 0 ? std::to_string(kind - 1) : std::string();
}

void Frm_InStock::FillInquiryGrid()
{
    setFilterFields();
    const auto sort = static_cast<std::int16_t>(kit::Control<QComboBox>(*this, "cmbSort")->currentIndex());
    auto* pageBox = kit::Control<QLineEdit>(*this, "PageEdit");
    const std::int64_t asked = static_cast<std::int64_t>(platform::vb::Val(pageBox->text().toStdString()));
    // Only the asked page's rows are read, with the listing's count; a page
    // past the end is counted first and read again as the last one.
    Cls_Total& t = total();
    std::int32_t n = 0;
    int page = static_cast<int>(std::clamp<std::int64_t>(asked, 1, INT32_MAX / kit::paging::kPageRows));
    std::int32_t pageRows = t.GetDatListInstockPage(sort, page, kit::paging::kPageRows, n);
    if (pageRows == 0 && page > 1) {
        n = t.CountDatListInstock();
        page = kit::paging::ClampPage(asked, kit::paging::PageCount(n));
        pageRows = n > 0 ? t.GetDatListInstockPage(sort, page, kit::paging::kPageRows, n) : 0;
    }
    if (pageRows < 0) n = -1;
    if (n < 1) frame::WarningBox(kNoStock);
    const int pages = kit::paging::PageCount(n);
    kit::Control<QLabel>(*this, "TotalPage")->setText(qs(kit::paging::TotalPageText(pages)));
    pageBox->setText(qs(kit::paging::PageText(kit::paging::ClampPage(page, pages))));
    const int decimals = values::QtyDecimals(values::kPartsQty);
    const kit::GridNumberFormat formats[] = {{kQty, static_cast<std::int16_t>(decimals)},
                                             {kMonthIn, static_cast<std::int16_t>(decimals)},
                                             {kMonthOut, static_cast<std::int16_t>(decimals)}};
    kit::GridFillActive = true;
    kit::FillGridFromResult(vsFG(), kInStockCols - 1, {}, std::max(pageRows, 0), formats, 1);
    finishPage(vsFG().rows() - 1);
}

void Frm_InStock::finishPage(int rows)
{
    ui::FlexGrid& g = vsFG();
    g.setRedraw(false);
    pageTotal_ = 0;
    const bool zero = zeroStockMode();
    for (int r = 1; r <= rows; ++r) {
        for (int c : {kInDate, kOutDate, kCheckDate})
            if (!g.textMatrix(r, c).empty()) g.setTextMatrix(r, c, dayText(g.textMatrix(r, c)));
        g.setCellData(r, kQty, g.textMatrix(r, kQty));
        std::string expiry = g.textMatrix(r, kExpiry);
        values::NormalizeDateText(expiry, false);
        g.setTextMatrix(r, kExpiry, expiry);
        const double amount = values::ToDoubleOrZero(g.textMatrix(r, kAmount));
        pageTotal_ += instock::tenThousandths(amount);
        g.setTextMatrix(r, kAmount, instock::amountText(amount));
        g.setCell(r, kGroup, std::to_string(r));
        g.setCell(r, kDelFlag, "0");
        if (zero && !g.textMatrix(r, kExpand).empty()) kit::ColorGridRowByStatus(g, r, 3);
    }
    g.setRedraw(true);
    kit::Control<QLabel>(*this, "lbl_sumprice")->setText(qs(instock::amountText(pageTotal_ / 10000.0)));
    kit::Control<QPushButton>(*this, "Scmd_Save")->setEnabled(false);
    rowChange();
}

void Frm_InStock::Check1_Click()
{
    auto* save = kit::Control<QPushButton>(*this, "Scmd_Save");
    auto* box = kit::Control<QCheckBox>(*this, "Check1");
    if (save->isEnabled()) {
        const ui::Button answer = frame::ConfirmBox3(kit::kUnsavedQuestion);
        // The corrections belong to the mode they were made in: the box
        // shows it again while they are saved, and for good on Cancel.
        QSignalBlocker quiet(box);
        box->toggle();
        if (answer == ui::Button::Cancel) return;
        if (answer == ui::Button::Yes) Scmd_Save_Click();
        box->toggle();
    }
    save->setEnabled(false);
    ui::WaitCursor wait;
    const bool zero = zeroStockMode();
    for (const char* name : {"edt_Lot1", "edt_Lot2", "Cmd_Expand", "cmd_AllExpand", "Check2", "Scmd_del0"})
        findChild<QWidget*>(name)->setEnabled(!zero);
    kit::Control<kit::DatePicker>(*this, "DTP_Date2")->setEnabled(!zero);
    vsFG().setColHidden(kExpand, zero);
    clearGrid();
}

void Frm_InStock::SCmd_Exit_Click()
{
    // Closing asks about unsaved corrections, however the screen is closed.
    close();
}

void Frm_InStock::closeEvent(QCloseEvent* event)
{
    closeEditors();
    kit::GridScreen::closeEvent(event);
}

void Frm_InStock::resizeEvent(QResizeEvent* event)
{
    kit::GridScreen::resizeEvent(event);
    const int inner = width();
    auto* split = kit::Control<QFrame>(*this, "Pic_split");
    const int top = ui::pixelsFromTwips(kBarHeight + kFilterHeight);
    split->setGeometry(0, top, inner + ui::pixelsFromTwips(60), std::max(0, height() - top + ui::pixelsFromTwips(90)));
    kit::Control<QFrame>(*this, "BtnContainer")
        ->resize(std::max(inner, ui::pixelsFromTwips(19200)), ui::pixelsFromTwips(kBarHeight));
    kit::Control<QFrame>(*this, "ItemCon")
        ->resize(std::max(inner, ui::pixelsFromTwips(19200)), ui::pixelsFromTwips(kFilterHeight));
    auto* container = kit::Control<QFrame>(*this, "GridContainer");
    const int gap = ui::pixelsFromTwips(60);
    container->setGeometry(0, 0, split->width(), std::max(0, split->height() - gap));
    vsFG().setGeometry(gap, gap, std::max(0, container->width() - ui::pixelsFromTwips(120)),
                       std::max(0, container->height() - 2 * gap));
}

bool Frm_InStock::leavesThePageForAnotherControl(Qt::FocusReason why) const
{
    // Another window taking the focus (the page's own warning box, a
    // drop-down) is no move away, and the search, which the page is for,
    // checks it itself: either would show the same warning a second time.
    const QWidget* now = QApplication::focusWidget();
    return now && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason &&
           now != kit::Control<QPushButton>(*this, "SearchBTN");
}

bool Frm_InStock::enterKey(QWidget* focus)
{
    // Paging is typing the page and Enter.
    if (!focus || focus->objectName() != "PageEdit") return false;
    if (pageBoxValid() && kit::Control<QPushButton>(*this, "SearchBTN")->isEnabled()) SearchBTN_Click();
    return true;
}

bool Frm_InStock::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    if (event->type() == QEvent::MouseButtonRelease && name.startsWith("Label")) {
        static const std::pair<const char*, const char*> kCaptions[] = {
            {"Label14", "Check1"}, {"Label15", "Check2"}, {"Label161", "Check3"}};
        for (const auto& [label, box] : kCaptions)
            if (name == label) {
                auto* check = kit::Control<QCheckBox>(*this, box);
                if (check->isEnabled()) check->click();
            }
        return false;
    }
    if (name == "PageEdit") {
        if (event->type() == QEvent::FocusIn) {
            auto* box = static_cast<QLineEdit*>(watched);
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut &&
                   !platform::vb::IsNumeric(static_cast<QLineEdit*>(watched)->text().toStdString()) &&
                   leavesThePageForAnotherControl(static_cast<QFocusEvent*>(event)->reason())) {
            frame::WarningBox(kDigitsOnly);
            static_cast<QLineEdit*>(watched)->setFocus();
        }
        return false;
    }
    if (watched == grid() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && vsFG().col() == kQty) {
        openByUser();
        return true;
    }
    return kit::GridScreen::eventFilter(watched, event);
}

}  // namespace stock
