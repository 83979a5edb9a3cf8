// The stock inquiry screen: its controls, the filters, the paged search,
// the two modes, keys and closing. Lots, editing and saving live beside it.
#include "warehouse/stock/frm_instock.h"

#include "instock_columns.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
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

using kit::kDash;
using kit::kDigitsOnly;
using kit::qs;
using kit::StartState;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kBarHeight = 600;
constexpr int kFilterHeight = 1680;

// The button bar, the filter panel and the grid panel with the grid and its
// two editors.
// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "在庫照会と訂正", .rect = {60, 60, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "Scmd_Save", .caption = "保存(F1)", .rect = {2520, 60, 1200, 480}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "削除(F2)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {6300, 60, 1200, 480}, .parent = "BtnContainer", .key = 7},
    {.kind = ControlKind::Label, .name = "Label20", .caption = "表示総金額", .rect = {7620, 150, 1200, 300}, .parent = "BtnContainer", .align = kRight},
    {.kind = ControlKind::Label, .name = "lbl_sumprice", .caption = "0", .rect = {8880, 120, 2400, 360}, .font = {.face = kit::face::kGothic, .points = 11}, .parent = "BtnContainer", .align = kRight},
    {.kind = ControlKind::Label, .name = "Label21", .caption = "円", .rect = {11340, 150, 300, 300}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {11760, 60, 1500, 480}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {13320, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = {.right = true}},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "倉庫番号：", .rect = {60, 90, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {1320, 60, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "SupCode_txt", .rect = {0, 0, 0, 0}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "棚番号：", .rect = {60, 480, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "cel1_txt", .rect = {1320, 450, 1080, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "-->", .rect = {2430, 480, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "cel2_txt", .rect = {2760, 450, 1080, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "コード：", .rect = {60, 870, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_DJ", .rect = {1320, 840, 1080, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "-->", .rect = {2430, 870, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "edt_DJ2", .rect = {2760, 840, 1080, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "ロットNo：", .rect = {60, 1260, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "edt_Lot1", .rect = {1320, 1230, 1080, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "-->", .rect = {2430, 1260, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "edt_Lot2", .rect = {2760, 1230, 1080, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "部品名一部：", .rect = {3960, 90, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "MatName_txt", .rect = {5220, 60, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "MatType_txt", .rect = {0, 0, 0, 0}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Label9", .caption = "最終出庫日：", .rect = {3960, 480, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::DateBox, .name = "DTP_Date2", .rect = {5220, 450, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label10", .caption = "最初入庫日：", .rect = {3960, 870, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {5220, 840, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label11", .caption = "-->", .rect = {7050, 870, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_zsDate2", .rect = {7380, 840, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label12", .caption = "ソート：", .rect = {3960, 1260, 1200, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmbSort", .rect = {5220, 1230, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label13", .caption = "対象：", .rect = {9300, 90, 900, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmbPlanType", .rect = {10260, 60, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label16", .caption = "分類：", .rect = {9300, 480, 900, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_Class", .rect = {10260, 450, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label17", .caption = "部門：", .rect = {9300, 870, 900, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_Dept", .rect = {10260, 840, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::CheckBox, .name = "Check1", .rect = {12840, 90, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label14", .caption = "在庫がゼロ", .rect = {13140, 90, 2700, 300}, .parent = "ItemCon", .clicks = "Check1"},
    {.kind = ControlKind::CheckBox, .name = "Check2", .rect = {12840, 480, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label15", .caption = "在庫が基準在庫より少ない", .rect = {13140, 480, 2700, 300}, .parent = "ItemCon", .clicks = "Check2"},
    {.kind = ControlKind::CheckBox, .name = "Check3", .rect = {12840, 870, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label161", .caption = "有効期限切れ", .rect = {13140, 870, 2700, 300}, .parent = "ItemCon", .clicks = "Check3"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {15960, 60, 1320, 480}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Button, .name = "Scmd_del0", .caption = "空棚記録削除", .rect = {15960, 600, 1320, 480}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "PageEdit", .rect = {15960, 1200, 720, 330}, .limit = 6, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::Label, .name = "TotalPage", .caption = "/001", .rect = {16710, 1230, 720, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Panel, .name = "Pic_split", .rect = {0, kBarHeight + kFilterHeight, 19260, 6000}, .anchor = {.right = true, .down = true, .rightGap = -60, .bottomGap = -90}},
    {.kind = ControlKind::Panel, .name = "GridContainer", .rect = {0, 0, 19260, 6000}, .parent = "Pic_split", .anchor = {.right = true, .down = true, .bottomGap = 60}},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {60, 60, 19140, 5880}, .parent = "GridContainer", .anchor = {.right = true, .down = true, .rightGap = 60, .bottomGap = 60}},
    {.kind = ControlKind::EditCombo, .name = "Cmb_List1", .rect = {0, 0, 1200, 300}, .parent = "GridContainer"},
    {.kind = ControlKind::TextBox, .name = "edt_Num", .rect = {0, 0, 1200, 300}, .limit = 8, .parent = "GridContainer"},
};
// clang-format on

constexpr ui::VbColor kQtyHeaderColor = 0xFFFF00;

const kit::Handler<Frm_InStock> kHandlers[] = {
    {"SearchBTN", &Frm_InStock::SearchBTN_Click},
    {"Scmd_Save", &Frm_InStock::Scmd_Save_Click},
    {"SCmd_Del", &Frm_InStock::SCmd_Del_Click},
    {"Scmd_del0", &Frm_InStock::Scmd_del0_Click},
    {"SCmd_Print", &Frm_InStock::SCmd_Print_Click},
    {"Cmd_Expand", &Frm_InStock::Cmd_Expand_Click},
    {"cmd_AllExpand", &Frm_InStock::cmd_AllExpand_Click},
    {"SCmd_Exit", &Frm_InStock::SCmd_Exit_Click},
    {"Check1", &Frm_InStock::Check1_Click},
};

std::string text(const QLineEdit& box)
{
    return kit::TrimmedText(&box);
}

// A date of the listing ("yyyy-mm-dd hh:mm..." or "yyyy/mm/dd") as "yyyy-mm-dd".
std::string dayText(const std::string& value)
{
    const QDate d = kit::StoredDay(value);
    return d.isValid() ? d.toString("yyyy-MM-dd").toStdString() : value;
}

}  // namespace

Frm_InStock::Frm_InStock(const kit::ScreenContext& context, QWidget* parent)
    : kit::InquiryScreen(kFormName, "在庫照会と訂正", context, {"PageEdit", "TotalPage", "SearchBTN"}, parent)
{
    buildControls(kControls);
    auto* g = &control<ui::FlexGrid>("vsFG");
    setGrid(g);
    // Rows take their colours from their corrections; the grid edits
    // nothing by itself.
    kit::ApplyUnstripedGridStyle(*g);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionForeColumn(kExpand);
    g->setFrozenFirstColumn(true);
    makeEditors();
    lotRows_ = std::make_unique<kit::LotRows>(
        *g, kit::LotRows::Columns{.mark = kExpand, .group = kGroup},
        [this](int head) {
            EnsureLotRecords(head);
            return LotRecords.of(vsFG().textMatrix(head, kGroup));
        },
        [this](int at, std::size_t lot, int head) { buildLotRow(at, lot, head); });
    auto* sum = &control<QLabel>("lbl_sumprice");
    QFont bold = sum->font();
    bold.setBold(true);
    sum->setFont(bold);
    sum->setStyleSheet("color: gray;");

    fillCombos();
    kit::FormLayout(*this);
    auto* sort = &control<QComboBox>("cmbSort");
    const auto& settings = frame::program().settings;
    sort->addItems({qs(settings.text("MEMOSET", "ITEMCODE")), qs(settings.text("MEMOSET", "ITEMTYPE")), "倉庫棚番"});
    control<QComboBox>("cmbPlanType").addItems({kDash, "0:部品", "1:半製品", "2:製品"});
    bindPaging();
    buildHeaders();
    connectHandlers();
    setUnsavedGuard(&control<QPushButton>("Scmd_Save"), [this] { return Scmd_Save_Click(); });
}

Frm_InStock::~Frm_InStock() = default;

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
    kit::RefillComboKeepingIndex(control<QComboBox>(name), item_->InitCBData(kind), true, true, 10);
}

void Frm_InStock::buildHeaders()
{
    ui::FlexGrid& g = vsFG();
    formats_ = kit::BuildGridColumns<LotRecord>(g, instock::kColumns, context());
    g.setColWidth(kNo, kit::kNumberColumnTwips);
    g.setCellBackColor(0, kQty, kQtyHeaderColor);
    kit::LoadGridWidths(*this, g);
}

void Frm_InStock::connectHandlers()
{
    bindHandlers<Frm_InStock>(kHandlers);
    struct Filter {
        const char* name;
        int Frm_InStock::*last;
    };
    for (const Filter& f :
         {Filter{"cmb_Stock", &Frm_InStock::lastStockIndex_}, Filter{"Cmb_Class", &Frm_InStock::lastClassIndex_},
          Filter{"Cmb_Dept", &Frm_InStock::lastDeptIndex_}, Filter{"cmbPlanType", &Frm_InStock::lastKindIndex_}}) {
        QComboBox* box = &control<QComboBox>(f.name);
        connect(box, &QComboBox::activated, this, [this, box, last = f.last] { filterClicked(box, this->*last); });
    }
    connect(&control<QComboBox>("cmbSort"), &QComboBox::activated, this, [this] { clearGrid(); });
    ui::FlexGrid& g = vsFG();
    connect(&g, &ui::FlexGrid::rowColChange, this, &Frm_InStock::rowChange);
    connect(&g, &ui::FlexGrid::cellClicked, this, [this](int row, int) {
        if (!zeroStockMode()) ToggleItemRow(row, false, false, false);
    });
    connect(&g, &ui::FlexGrid::dblClick, this, &Frm_InStock::openByUser);
    connect(&control<QComboBox>("Cmb_List1"), &QComboBox::editTextChanged, this, &Frm_InStock::onListTyped);
    g.installEventFilter(this);
}

bool Frm_InStock::zeroStockMode() const
{
    return control<QCheckBox>("Check1").isChecked();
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
    if (box == &control<QComboBox>("cmb_Stock")) control<QLineEdit>("SupCode_txt").setText(box->currentText());
}

void Frm_InStock::SearchBTN_Click()
{
    refillCombo("cmb_Stock", values::kStockList);
    auto* save = &control<QPushButton>("Scmd_Save");
    // The save searches again at its end, so that after a Yes nothing is
    // left to do here.
    if (!settleUnsaved(*save, [this] {
            Scmd_Save_Click();
            return false;
        }))
        return;
    closeEditors();
    ui::WaitCursor wait;
    total_->Check1 = zeroStockMode() ? "1" : "0";
    total_->Check2 = control<QCheckBox>("Check2").isChecked() ? "1" : "0";
    {
        const kit::OffWhileRunning running(control<QPushButton>("SearchBTN"));
        // Nothing is searched, and the page box keeps the focus for the
        // correction: sent on to the grid, it would warn a second time.
        if (!pageBoxValid()) return;
        FillInquiryGrid();
        LotRecords.clear();
    }
    rowChange();
    ExpandAllState = true;
    vsFG().setFocus();
}

void Frm_InStock::setFilterFields()
{
    Cls_Total& t = *total_;
    t.MatCode = text(control<QLineEdit>("edt_DJ"));
    t.MatCode2 = text(control<QLineEdit>("edt_DJ2"));
    t.CellNo = text(control<QLineEdit>("cel1_txt"));
    t.cellno2 = text(control<QLineEdit>("cel2_txt"));
    t.MatName = text(control<QLineEdit>("MatName_txt"));
    t.MatType = text(control<QLineEdit>("MatType_txt"));
    t.lot1 = text(control<QLineEdit>("edt_Lot1"));
    t.lot2 = text(control<QLineEdit>("edt_Lot2"));
    const platform::LocalTime now = frame::program().clock->now();
    t.Period = control<QCheckBox>("Check3").isChecked()
                   ? QDate(now.year, now.month, now.day).toString("yyyyMMdd").toStdString()
                   : std::string();
    t.lastoutdate = control<kit::DatePicker>("DTP_Date2").text();
    t.FirstInDate = control<kit::DatePicker>("DTP_ZsDate").text();
    t.FirstInDateE = control<kit::DatePicker>("DTP_zsDate2").text();
    t.Stock_No = kit::FilterCode(text(control<QLineEdit>("SupCode_txt")));
    t.ClassCode = kit::SelectedComboCode(control<QComboBox>("Cmb_Class"));
    t.Deptcode = kit::SelectedComboCode(control<QComboBox>("Cmb_Dept"));
    const int kind = control<QComboBox>("cmbPlanType").currentIndex();
    t.StockType = kind > 0 ? std::to_string(kind - 1) : std::string();
}

kit::InquiryScreen::Page Frm_InStock::fetchPage(int page)
{
    const auto sort = static_cast<std::int16_t>(control<QComboBox>("cmbSort").currentIndex());
    Page read;
    read.rows = total_->GetDatListInstockPage(sort, page, kit::paging::kPageRows, read.total);
    return read;
}

std::int32_t Frm_InStock::countRows()
{
    return total_->CountDatListInstock();
}

void Frm_InStock::FillInquiryGrid()
{
    setFilterFields();
    const Page read = readPage();
    if (read.total < 1) frame::WarningBox(kit::kNoStockRows);
    kit::GridFillActive = true;
    kit::FillGridFromResult(vsFG(), kInStockCols - 1, {}, std::max(read.rows, 0), formats_, 1);
    finishPage(vsFG().rows() - 1);
}

void Frm_InStock::finishPage(int rows)
{
    ui::FlexGrid& g = vsFG();
    g.setRedraw(false);
    pageTotal_.clear();
    const bool zero = zeroStockMode();
    for (int r = 1; r <= rows; ++r) {
        for (int c : {kInDate, kOutDate, kCheckDate})
            if (!g.textMatrix(r, c).empty()) g.setTextMatrix(r, c, dayText(g.textMatrix(r, c)));
        g.setCellData(r, kQty, g.textMatrix(r, kQty));
        std::string expiry = g.textMatrix(r, kExpiry);
        values::NormalizeDateText(expiry, false);
        g.setTextMatrix(r, kExpiry, expiry);
        const double amount = values::ToDoubleOrZero(g.textMatrix(r, kAmount));
        pageTotal_.add(amount);
        g.setTextMatrix(r, kAmount, kit::AmountText(amount));
        g.setCell(r, kGroup, std::to_string(r));
        g.setCell(r, kDelFlag, "0");
        if (zero && !g.textMatrix(r, kExpand).empty()) kit::ColorGridRowByStatus(g, r, 3);
    }
    g.setRedraw(true);
    control<QLabel>("lbl_sumprice").setText(qs(pageTotal_.text()));
    control<QPushButton>("Scmd_Save").setEnabled(false);
    rowChange();
}

void Frm_InStock::Check1_Click()
{
    auto* save = &control<QPushButton>("Scmd_Save");
    auto* box = &control<QCheckBox>("Check1");
    if (save->isEnabled()) {
        // The corrections belong to the mode they were made in: the box
        // shows it again while they are saved, and for good on Cancel.
        QSignalBlocker quiet(box);
        box->toggle();
        if (!settleUnsaved(*save, [this] {
                Scmd_Save_Click();
                return true;
            }))
            return;
        box->toggle();
    }
    save->setEnabled(false);
    ui::WaitCursor wait;
    const bool zero = zeroStockMode();
    for (const char* name : {"edt_Lot1", "edt_Lot2", "Cmd_Expand", "cmd_AllExpand", "Check2", "Scmd_del0"})
        control<QWidget>(name).setEnabled(!zero);
    control<kit::DatePicker>("DTP_Date2").setEnabled(!zero);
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
    kit::InquiryScreen::closeEvent(event);
}

bool Frm_InStock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && vsFG().col() == kQty) {
        openByUser();
        return true;
    }
    return kit::InquiryScreen::eventFilter(watched, event);
}

}  // namespace stock
