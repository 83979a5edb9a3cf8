#include "warehouse/parts/screens/frm_itemgrid.h"

#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/screens/frm_bi_item.h"
#include "warehouse/parts/screens/item_columns.h"
#include "warehouse/users/person.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <array>

namespace parts::screens {
namespace {

using kit::ControlKind;
using kit::qs;
using kit::StartState;
namespace ui = platform::ui;

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kBarHeight = 600;
constexpr int kSearchHeight = 1260;
constexpr int kComboDash = 15;
constexpr const char* kUsedButtonStyle = "background-color: #80C0FF";

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "【部品】管理", .rect = {60, 60, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Add", .caption = "追加(F1)", .rect = {2520, 60, 1200, 480}, .parent = "BtnContainer", .key = 1},
    {.kind = ControlKind::Button, .name = "SCmd_Modify", .caption = "修正(F2)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "削除(F3)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "一覧印刷(F4)", .rect = {6300, 60, 1500, 480}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_PrintBarcode", .caption = "ﾊﾞｰｺｰﾄﾞ印刷(F4)", .rect = {7860, 60, 1800, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {9720, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kSearchHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "部品名称一部：", .rect = {60, 90, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "txt_itemname", .rect = {1620, 60, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "部品型式一部：", .rect = {4080, 90, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "txttype", .rect = {5640, 60, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "部品コード：", .rect = {7500, 90, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::TextBox, .name = "txt_itemcode1", .rect = {9060, 60, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "-->", .rect = {10890, 90, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "txt_itemcode2", .rect = {11220, 60, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "所属分類：", .rect = {60, 480, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmbClassCode", .rect = {1620, 450, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "所属部門：", .rect = {4080, 480, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmbdeptcode", .rect = {5640, 450, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "仕入先：", .rect = {7500, 480, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmbSupply", .rect = {9060, 450, 3960, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "ソート：", .rect = {60, 870, 1500, 300}, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::ListCombo, .name = "cmbSort", .rect = {1620, 840, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索(F6)", .rect = {13200, 60, 1320, 480}, .parent = "ItemCon", .key = 6},
    {.kind = ControlKind::TextBox, .name = "PageEdit", .rect = {13200, 840, 720, 330}, .font = {.points = 12}, .limit = 6, .parent = "ItemCon", .align = kRight},
    {.kind = ControlKind::Label, .name = "TotalPage", .caption = "/001", .rect = {13950, 870, 720, 300}, .font = {.points = 12}, .parent = "ItemCon"},
    {.kind = ControlKind::Panel, .name = "GridContainer", .rect = {0, kBarHeight + kSearchHeight, 19245, 6000}, .anchor = {.right = true, .down = true}},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 0, 19245, 6000}, .parent = "GridContainer", .anchor = {.right = true, .down = true}},
};
// clang-format on

const kit::Handler<Frm_ItemGrid> kHandlers[] = {
    {"Cmd_Search", &Frm_ItemGrid::Cmd_Search_Click},   {"SCmd_Add", &Frm_ItemGrid::SCmd_Add_Click},
    {"SCmd_Modify", &Frm_ItemGrid::SCmd_Modify_Click}, {"SCmd_Del", &Frm_ItemGrid::SCmd_Del_Click},
    {"SCmd_Print", &Frm_ItemGrid::SCmd_Print_Click},   {"SCmd_PrintBarcode", &Frm_ItemGrid::SCmd_PrintBarcode_Click},
    {"SCmd_Exit", &Frm_ItemGrid::SCmd_Exit_Click},
};


// The list print's 21 fields: the grid columns in print order.
constexpr std::array<int, 21> kListPrintColumns = {
    kCode,       kType,       kName,       kWeight,  kPrice,  kClassName, kUnitName, kContent, kLength, kHeight, kWidth,
    kSupplyName, kCheckShown, kTrackShown, kStockNo, kCellNo, kMemo1,     kMemo2,    kMemo3,   kMemo4,  kMemo5};
// The two flags the list print spells out: the shown flag, and its words.
struct FlagWords {
    int column;
    const char* on;
    const char* off;
};
constexpr std::array<FlagWords, 2> kFlagWords = {{{kCheckShown, "する", "しない"}, {kTrackShown, "追跡", "不追跡"}}};
constexpr int kLabelsPerRecord = 3;

std::string memoSet(const std::string& key)
{
    return frame::program().settings.text("MEMOSET", key);
}

std::string printCell(const ui::FlexGrid& g, int row, int column)
{
    const std::string text = g.textMatrix(row, column);
    for (const FlagWords& f : kFlagWords)
        if (f.column == column) return platform::vb::Trim(text) == kFlagOn ? f.on : f.off;
    return text;
}

}  // namespace

// The screen's controls, bound once when it is built: a name its table
// lacks fails there.
struct Frm_ItemGrid::Controls {
    explicit Controls(const kit::ControlMap& m)
        : vsFG(m.get<ui::FlexGrid>("vsFG")), classCode(m.get<QComboBox>("cmbClassCode")),
          deptCode(m.get<QComboBox>("cmbdeptcode")), supply(m.get<QComboBox>("cmbSupply")),
          sort(m.get<QComboBox>("cmbSort")), type(m.get<QLineEdit>("txttype")),
          itemCode1(m.get<QLineEdit>("txt_itemcode1")), itemCode2(m.get<QLineEdit>("txt_itemcode2")),
          itemName(m.get<QLineEdit>("txt_itemname")), add(m.get<QPushButton>("SCmd_Add")),
          del(m.get<QPushButton>("SCmd_Del")), exit(m.get<QPushButton>("SCmd_Exit")),
          print(m.get<QPushButton>("SCmd_Print")), modify(m.get<QPushButton>("SCmd_Modify")),
          search(m.get<QPushButton>("Cmd_Search"))
    {
    }
    ui::FlexGrid& vsFG;
    QComboBox &classCode, &deptCode, &supply, &sort;
    QLineEdit &type, &itemCode1, &itemCode2, &itemName;
    QPushButton &add, &del, &exit, &print, &modify, &search;
    // The buttons a search holds off while it runs.
    std::array<QPushButton*, 6> searchCommands() const { return {&add, &del, &exit, &print, &modify, &search}; }
};

Frm_ItemGrid::Frm_ItemGrid(const kit::ScreenContext& context, QWidget* parent)
    : kit::InquiryScreen(kFormName, "【部品】管理", context, {"PageEdit", "TotalPage", "Cmd_Search", true}, parent)
{
    ui_ = std::make_unique<Controls>(buildControls(kControls));
    auto* g = &ui_->vsFG;
    setGrid(g);
    kit::ApplyGridStyle(*g);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    kit::FormLayout(*this);
    fillCombos();
    bindPaging();
    SetupItemGrid();
    bindHandlers<Frm_ItemGrid>(kHandlers);
    connect(g, &ui::FlexGrid::dblClick, this, &Frm_ItemGrid::SCmd_Modify_Click);
}

Frm_ItemGrid::~Frm_ItemGrid() = default;

ui::FlexGrid& Frm_ItemGrid::vsFG() const
{
    return ui_->vsFG;
}

void Frm_ItemGrid::fillCombos()
{
    for (const auto& [box, list] : {std::pair{&ui_->classCode, int{values::kClassList}},
                                    {&ui_->deptCode, int{values::kDeptList}},
                                    {&ui_->supply, int{values::kSupplyList}}}) {
        kit::FillComboFromResult(*box, item_->InitCBData(list), true, true, kComboDash);
        box->setCurrentIndex(0);
    }
    ui_->sort.addItems(
        {qs(memoSet("ITEMCODE")), qs(memoSet("ITEMTYPE")), "所属分類", "所属部門", "倉庫棚番", qs(memoSet("TXT_SUP"))});
    ui_->sort.setCurrentIndex(0);
}

void Frm_ItemGrid::SetupItemGrid()
{
    ui::FlexGrid& g = vsFG();
    formats_ = kit::BuildGridColumns<Cls_Item>(g, kItemColumns, context());
    // The storage-device number's header leads with the device's name.
    g.setTextMatrix(0, kQm740, "QM-740" + memoSet("ITEMCODE"));
    g.setColWidth(kNo, kit::kNumberColumnTwips);
    g.setFrozenCols(kFrozenItemCols);
    kit::LoadGridWidths(*this, g);
    setRowCommands();
}

void Frm_ItemGrid::setRowCommands()
{
    for (QPushButton* button : {&ui_->modify, &ui_->del}) button->setEnabled(vsFG().rows() > 1);
}

void Frm_ItemGrid::renumber()
{
    ui::FlexGrid& g = vsFG();
    for (int r = 1; r < g.rows(); ++r) g.setTextMatrix(r, kNo, std::to_string(r));
}

void Frm_ItemGrid::runDialog(kit::EditMode mode)
{
    Frm_BI_Item dialog(*this, mode);
    dialog_ = &dialog;
    kit::ShowModalCentered(dialog, -1);
    dialog_ = nullptr;
}

void Frm_ItemGrid::SCmd_Add_Click()
{
    ui::FlexGrid& g = vsFG();
    g.setRows(g.rows() + 1);
    g.setRow(g.rows() - 1);
    runDialog(kit::EditMode::Add);
    if (g.rows() > 1) {
        g.setRow(g.rows() - 1);
        g.setFocus();
    }
}

void Frm_ItemGrid::SCmd_Modify_Click()
{
    ui::FlexGrid& g = vsFG();
    if (g.rows() < 2) return;
    if (g.row() < 1) g.setRow(1);
    runDialog(kit::EditMode::Modify);
    markButton(ui_->modify);
}

bool Frm_ItemGrid::enterKey(QWidget* focus)
{
    if (focus != &vsFG()) return kit::InquiryScreen::enterKey(focus);
    SCmd_Modify_Click();
    return true;
}

void Frm_ItemGrid::setSearchCommands(bool enabled)
{
    for (QPushButton* button : ui_->searchCommands()) button->setEnabled(enabled);
}

void Frm_ItemGrid::markButton(QPushButton& button)
{
    button.setStyleSheet(kUsedButtonStyle);
}

Cls_Item::ListFilters Frm_ItemGrid::filtersTyped() const
{
    // The texts as typed: a blank is part of what is looked for.
    const auto typed = [](const QLineEdit& box) { return box.text().toStdString(); };
    return {.tP = typed(ui_->type),
            .Clscode = kit::SelectedComboCode(ui_->classCode),
            .Icode1 = typed(ui_->itemCode1),
            .Icode2 = typed(ui_->itemCode2),
            .Iname = typed(ui_->itemName),
            .DepCode = kit::SelectedComboCode(ui_->deptCode),
            .SupCode = kit::SelectedComboCode(ui_->supply)};
}

std::int16_t Frm_ItemGrid::sortChosen() const
{
    return static_cast<std::int16_t>(std::max(0, ui_->sort.currentIndex()));
}

std::vector<values::CHashArray> Frm_ItemGrid::flagTables() const
{
    std::vector<values::CHashArray> tables(2);
    tables[0].ImportElement(kCheckShown, kFlagCodes);
    tables[1].ImportElement(kTrackShown, kFlagCodes);
    return tables;
}

kit::InquiryScreen::Page Frm_ItemGrid::fetchPage(int page)
{
    Page read;
    read.rows = item_->GetDatListPage(searched_, searchedSort_, page, kit::paging::kPageRows, read.total);
    return read;
}

std::int32_t Frm_ItemGrid::countRows()
{
    return item_->CountDatList(searched_);
}

void Frm_ItemGrid::Cmd_Search_Click()
{
    if (!ui_->search.isEnabled()) return;
    setSearchCommands(false);
    {
        ui::WaitCursor wait;
        if (pageBoxValid()) {
            searched_ = filtersTyped();
            searchedSort_ = sortChosen();
            const Page read = readPage();
            kit::GridFillActive = true;
            kit::FillGridFromResult(vsFG(), Cls_Item::kListColumns, flagTables(), std::max(read.rows, 0), formats_, 1);
        }
    }
    setSearchCommands(true);
    setRowCommands();
}

// A general user sees the parts but deletes none: asked here, at the
// delete itself, whatever led to it.
void Frm_ItemGrid::SCmd_Del_Click()
{
    struct Mark {
        Frm_ItemGrid& s;
        ~Mark() { s.markButton(s.ui_->del); }
    } mark{*this};
    ui::FlexGrid& g = vsFG();
    if (g.rows() < 2) return;
    if (users::loginUser().level == users::kGeneralUser) {
        frame::WarningBox(kNoDeleteRight);
        return;
    }
    if (!frame::ConfirmBox(kDeleteParts)) return;
    const bool withStock = frame::ConfirmBox(kDeleteWithStock);
    std::vector<int> rows = g.selectedRows();
    if (rows.empty() && g.row() > 0) rows.push_back(g.row());
    std::sort(rows.rbegin(), rows.rend());
    int kept = 0;
    for (int r : rows) {
        Cls_Item& part = *item_;
        part.Code = platform::vb::Trim(g.textMatrix(r, kCode));
        part.itemtype = platform::vb::Trim(g.textMatrix(r, kType));
        // A check that failed cannot tell the part holds no stock: it stays
        // and is counted with the parts that do.
        if (!withStock && part.ChkCell(1) != -1) {
            ++kept;
            continue;
        }
        if (part.Delete() != 1) return;  // the record has said why; rows gone so far stay gone
        g.removeItem(r);
    }
    if (kept > 0) frame::WarningBox(std::to_string(kept) + kPartsKept);
    renumber();
    setRowCommands();
    if (g.rows() > 1) {
        g.setRow(1);
        g.setFocus();
    }
}

std::unique_ptr<ui::FlexGrid> Frm_ItemGrid::allRowsOfSearch()
{
    auto all = std::make_unique<ui::FlexGrid>();
    kit::BuildGridColumns<Cls_Item>(*all, kItemColumns, context());
    const std::int32_t n = item_->GetDatList(false, searched_.tP, searched_.Clscode, searched_.Icode1, searched_.Icode2,
                                             searched_.Iname, searched_.DepCode, searched_.SupCode, searchedSort_);
    kit::GridFillActive = true;
    kit::FillGridFromResult(*all, Cls_Item::kListColumns, flagTables(), std::max(n, 0), formats_, 0);
    return all;
}

std::string Frm_ItemGrid::ItemListHeadRecord() const
{
    std::string head;
    for (int i = 1; i <= 5; ++i) head += (i > 1 ? ",\"" : "\"") + values::NumberedMemoWord("ITEMMEMO", i) + "\"";
    return head;
}

std::vector<std::string> Frm_ItemGrid::ItemListRecords()
{
    const auto all = allRowsOfSearch();
    std::vector<std::string> records;
    for (int r = 1; r < all->rows(); ++r) {
        std::string record;
        for (int c : kListPrintColumns)
            record += (record.empty() ? "" : ",") + values::QuotePrintField(printCell(*all, r, c));
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::string> Frm_ItemGrid::ItemBarcodeRecords()
{
    const auto all = allRowsOfSearch();
    std::vector<std::string> records;
    for (int r = 1; r < all->rows(); ++r) {
        if ((r - 1) % kLabelsPerRecord == 0) records.emplace_back();
        for (int c : {kCode, kType, kName}) records.back() += values::QuotePrintField(all->textMatrix(r, c)) + ",";
    }
    return records;
}

// Both prints take every part of the last search, not only the page shown.
void Frm_ItemGrid::printSearch(const char* formatKey, bool withHead,
                               std::vector<std::string> (Frm_ItemGrid::*records)())
{
    if (vsFG().rows() < 2) {
        frame::WarningBox(kit::kNothingToPrint);
        return;
    }
    if (!frame::ConfirmBox(kit::kPrintList)) return;
    kit::PrintFormatRecords(formatKey, withHead ? std::optional(ItemListHeadRecord()) : std::nullopt,
                            (this->*records)());
}

void Frm_ItemGrid::SCmd_Print_Click()
{
    printSearch("ItemList", true, &Frm_ItemGrid::ItemListRecords);
}

void Frm_ItemGrid::SCmd_PrintBarcode_Click()
{
    printSearch("ItemBarcode", false, &Frm_ItemGrid::ItemBarcodeRecords);
}

void Frm_ItemGrid::SCmd_Exit_Click()
{
    close();
}

}  // namespace parts::screens
