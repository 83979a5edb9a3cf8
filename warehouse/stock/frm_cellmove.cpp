#include "warehouse/stock/frm_cellmove.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/stock/total.h"
#include "warehouse/stores/cell.h"
#include "warehouse/stores/stock.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <set>

namespace stock {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;

constexpr const char* kDiscard = "追加したの棚移動指示を破棄します、よろしいですか？";
constexpr int kBarHeight = 600;

const kit::ControlSpec kControls[] = {
    {ControlKind::Panel, "BtnContainer", "", {0, 0, 19200, kBarHeight}},
    {ControlKind::Label, "SSPanel1", "棚移動", {60, 60, 2400, 480}, {"ＭＳ ゴシック", 12}, 0, "BtnContainer"},
    {ControlKind::Button, "kimatta", "移動(F6)", {2520, 60, 1200, 480}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "cmd_delete", "削除(F3)", {3780, 60, 1200, 480}, {}, 0, "BtnContainer"},
    {ControlKind::Button, "SCmd_Exit", "終了(F12)", {5040, 60, 1200, 480}, {}, 0, "BtnContainer"},

    {ControlKind::Panel, "ItemCon", "", {0, kBarHeight, 19200, 1200}},
    {ControlKind::Label, "Label1", "部品コード：", {60, 90, 1500, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::TypeAhead, "cmb_itemcode", "", {1620, 60, 3000, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label2", "部品名称：", {4740, 90, 1500, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::TextBox, "txt_itemname", "", {6300, 60, 4200, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label3", "移動元倉庫：", {60, 510, 1500, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::EditCombo, "Cmb_stock_0", "", {1620, 480, 900, 330}, {}, 0, "ItemCon"},
    {ControlKind::TextBox, "txt_Stockno", "", {1620, 480, 900, 330}, {}, 0, "ItemCon"},
    {ControlKind::TextBox, "txt_StockName", "", {2580, 480, 2040, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label4", "移動元棚番：", {4740, 510, 1500, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::EditCombo, "cmb_CellnoSrc", "", {6300, 480, 1800, 330}, {}, 0, "ItemCon"},
    {ControlKind::Label, "Label5", "現在在庫数：", {8160, 510, 1500, 300}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::TextBox, "txt_realNum", "", {9720, 480, 1500, 330}, {}, 0, "ItemCon", Qt::AlignRight},

    {ControlKind::Panel, "ItemCon2", "", {0, kBarHeight + 1200, 19200, 600}},
    {ControlKind::Label, "Label6", "移動先倉庫：", {60, 150, 1500, 300}, {}, 0, "ItemCon2", Qt::AlignRight},
    {ControlKind::ListCombo, "cmb_Stock", "", {1620, 120, 900, 330}, {}, 0, "ItemCon2"},
    {ControlKind::TextBox, "txt_StockName2", "", {2580, 120, 2040, 330}, {}, 0, "ItemCon2"},
    {ControlKind::TextBox, "txt_Stockno1", "", {0, 0, 0, 0}, {}, 0, "ItemCon2"},
    {ControlKind::Label, "Label7", "移動先棚番：", {4740, 150, 1500, 300}, {}, 0, "ItemCon2", Qt::AlignRight},
    {ControlKind::EditCombo, "cmb_Cellno", "", {6300, 120, 1800, 330}, {}, 0, "ItemCon2"},
    {ControlKind::Button, "tuika", "追加(F1)", {8280, 60, 1200, 450}, {}, 0, "ItemCon2"},

    {ControlKind::Grid, "vsFG", "", {0, kBarHeight + 1800, 19200, 6000}},
};

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string text(const QWidget* w)
{
    if (auto* box = qobject_cast<const QLineEdit*>(w)) return box->text().toStdString();
    if (auto* list = qobject_cast<const QComboBox*>(w)) return list->currentText().toStdString();
    return {};
}

std::string trimmed(const QWidget* w)
{
    return platform::vb::Trim(text(w));
}

std::string caption(const char* key)
{
    return frame::program().settings.text("MEMOSET", key);
}

// Fills a list from the first column of the query result file; the first
// entry stays unselected until the caller handles it.
void fillFirstColumn(QComboBox& box, int rows)
{
    QSignalBlocker quiet(&box);
    kit::FillComboFromResult(box, rows, false, false, 0);
}

}  // namespace

Frm_CellMove::Frm_CellMove(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "棚移動", context, parent)
{
    kit::BuildControls(*this, kControls);
    for (const char* locked : {"txt_itemname", "txt_Stockno", "txt_StockName", "txt_realNum", "txt_StockName2"})
        kit::Control<QLineEdit>(*this, locked)->setReadOnly(true);
    kit::Control<QLineEdit>(*this, "txt_Stockno1")->hide();
    // The locked number stands where the list is; the list chooses.
    kit::Control<QLineEdit>(*this, "txt_Stockno")->hide();
    setGrid(kit::Control<ui::FlexGrid>(*this, "vsFG"));
    kit::ApplyGridStyle(*grid());
    kit::FormLayout(*this);
    kit::Control<QPushButton>(*this, "cmd_delete")->setEnabled(false);
    buildGrid();

    auto click = [this](const char* name, void (Frm_CellMove::*handler)()) {
        connect(kit::Control<QPushButton>(*this, name), &QPushButton::clicked, this, handler);
    };
    click("tuika", &Frm_CellMove::tuika_Click);
    click("cmd_delete", &Frm_CellMove::cmd_delete_Click);
    click("kimatta", &Frm_CellMove::kimatta_Click);
    click("SCmd_Exit", &Frm_CellMove::SCmd_Exit_Click);
    auto* items = kit::Control<QComboBox>(*this, "cmb_itemcode");
    connect(items, &QComboBox::currentIndexChanged, this, &Frm_CellMove::itemChosen);
    connect(kit::Control<QComboBox>(*this, "Cmb_stock_0"), &QComboBox::currentIndexChanged, this,
            &Frm_CellMove::sourceStockChosen);
    connect(kit::Control<QComboBox>(*this, "cmb_CellnoSrc"), &QComboBox::currentIndexChanged, this,
            &Frm_CellMove::sourceCellChosen);
    connect(kit::Control<QComboBox>(*this, "cmb_Stock"), &QComboBox::currentIndexChanged, this,
            &Frm_CellMove::targetStockChosen);
    setFunctionKeys({
        {1, nullptr, [this] { tuika_Click(); }},
        {3, "cmd_delete", [this] { cmd_delete_Click(); }},
        {6, "kimatta", [this] { kimatta_Click(); }},
        // F12 closes at once, without the question of the button.
        {12, nullptr, [this] { close(); }},
    });
    fillItems();
    kit::Control<QPushButton>(*this, "kimatta")->setEnabled(false);
    kit::LoadGridWidths(*this, *grid());
}

Frm_CellMove::~Frm_CellMove() = default;

void Frm_CellMove::buildGrid()
{
    ui::FlexGrid& g = *grid();
    ui::GridStyle style = g.gridStyle();
    style.backColorAlt = style.backColor;
    g.setStyle(style);
    const std::string blanks14(14, ' ');
    g.setFormatString("^選択|<" + caption("ITEMCODE") + blanks14 + "|<" + caption("ITEMTYPE") + blanks14 + "|<" +
                      caption("ITEMNAME") + "名称" + std::string(47, ' ') +
                      "|>在庫数  |<移動元倉庫|<移動元棚番|<移動先倉庫|<移動先棚番");
    for (int c = 0; c < kCellMoveCols; ++c)
        g.setHeaderAlignment(c, c <= kMoveFromStock ? ui::CellAlign::Center : ui::CellAlign::Left);
    g.setColWidth(kMoveTick, kit::kNumberColumnTwips);
    g.setColTick(kMoveTick, true);
    // Only the tick takes input.
    g.setTickEditColumn(kMoveTick);
    g.setSelectionMode(QAbstractItemView::SingleSelection);
}

std::string Frm_CellMove::itemCode() const
{
    return values::ComboCode(text(kit::Control<QComboBox>(*this, "cmb_itemcode")));
}

std::string Frm_CellMove::itemType() const
{
    return frame::NthField(text(kit::Control<QComboBox>(*this, "cmb_itemcode")), 2, values::kComboColon);
}

void Frm_CellMove::fillItems()
{
    if (!total_) total_ = std::make_unique<Cls_Total>();
    auto* items = kit::Control<QComboBox>(*this, "cmb_itemcode");
    InitCBSpecForItem(*items, total_->GetItemCode(), true, false, 0, 0);
}

int Frm_CellMove::InitCBSpecForItem(QComboBox& box, int lRecords, bool blnDelimiter, bool, int, int)
{
    int added = 0;
    {
        QSignalBlocker quiet(&box);
        box.clear();
        itemIndex_ = -1;
        if (lRecords > 0) {
            for (const std::string& line : frame::QueryResultLines(frame::program().paths.queryResultFile)) {
                const std::string code = frame::NthField(line, 1, "\t");
                const std::string type = frame::NthField(line, 2, "\t");
                box.addItem(qs(blnDelimiter && !type.empty() ? code + std::string(values::kComboColon) + type : code));
                ++added;
            }
        }
        box.setCurrentIndex(-1);
    }
    // Selecting the first entry loads its item.
    if (box.count() > 0) box.setCurrentIndex(0);
    return added;
}

void Frm_CellMove::itemChosen(int index)
{
    if (index < 0) return;
    ui::FlexGrid& g = *grid();
    auto* items = kit::Control<QComboBox>(*this, "cmb_itemcode");
    if (g.rows() > 1 && !frame::ConfirmBox(kDiscard)) {
        // The fields and the grid still belong to the earlier item: so does
        // the box again.
        QSignalBlocker quiet(items);
        items->setCurrentIndex(itemIndex_);
        return;
    }
    itemIndex_ = index;
    Cls_Total& t = *total_;
    t.MatCode = itemCode();
    t.MatType = itemType();
    const std::string move = t.GetDatForMove();
    std::vector<std::string> fields(12);
    if (frame::SplitFields(move, fields, true) == 10) {
        kit::Control<QLineEdit>(*this, "txt_itemname")->setText(qs(fields[3]));
        kit::Control<QLineEdit>(*this, "txt_Stockno")->setText(qs(fields[4]));
        kit::Control<QLineEdit>(*this, "txt_StockName")->setText(qs(fields[5]));
        kit::Control<QLineEdit>(*this, "txt_realNum")->setText(qs(fields[7]));
    }
    auto* sources = kit::Control<QComboBox>(*this, "Cmb_stock_0");
    fillFirstColumn(*sources, t.GetStockNoList());
    if (sources->count() > 0) {
        sources->setCurrentIndex(-1);
        sources->setCurrentIndex(0);
        kit::FindComboItem(*sources, trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno")), true);
    }
    t.MatCode = itemCode();
    t.MatType = itemType();
    t.Stock_No = trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno"));
    auto* cells = kit::Control<QComboBox>(*this, "cmb_CellnoSrc");
    fillFirstColumn(*cells, t.GetLotAndCellData(false));
    sourceCellChosen();
    if (!stock_) stock_ = std::make_unique<stores::Cls_Stock>();
    stock_->StockNo = t.Stock_No;
    kit::Control<QLineEdit>(*this, "txt_Stockno1")->clear();
    auto* targets = kit::Control<QComboBox>(*this, "cmb_Stock");
    fillFirstColumn(*targets, stock_->GetStockInfo(true));
    targetStockChosen();
    g.setRows(1);
    targets->setEnabled(true);
}

void Frm_CellMove::sourceStockChosen()
{
    auto* source = kit::Control<QLineEdit>(*this, "txt_Stockno");
    const std::string chosen = values::ComboCode(text(kit::Control<QComboBox>(*this, "Cmb_stock_0")));
    if (chosen == trimmed(source)) return;
    ui::WaitCursor wait;
    source->setText(qs(chosen));
    if (!stock_) stock_ = std::make_unique<stores::Cls_Stock>();
    kit::Control<QLineEdit>(*this, "txt_StockName")->setText(qs(stock_->GetStocknName(chosen)));
    Cls_Total& t = *total_;
    t.MatCode = itemCode();
    t.MatType = itemType();
    t.Stock_No = chosen;
    fillFirstColumn(*kit::Control<QComboBox>(*this, "cmb_CellnoSrc"), t.GetCellList());
    sourceCellChosen();
    kit::Control<QLineEdit>(*this, "txt_Stockno1")->clear();
    targetStockChosen();
}

void Frm_CellMove::sourceCellChosen()
{
    Cls_Total& t = *total_;
    t.MatCode = itemCode();
    t.MatType = itemType();
    t.Stock_No = trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno"));
    t.CellNo = text(kit::Control<QComboBox>(*this, "cmb_CellnoSrc"));
    kit::Control<QLineEdit>(*this, "txt_realNum")->setText(qs(t.GetRealnumByCell()));
}

void Frm_CellMove::targetStockChosen()
{
    auto* target = kit::Control<QLineEdit>(*this, "txt_Stockno1");
    const std::string chosen = values::ComboCode(text(kit::Control<QComboBox>(*this, "cmb_Stock")));
    if (chosen == trimmed(target)) return;
    ui::WaitCursor wait;
    target->setText(qs(chosen));
    if (!stock_) stock_ = std::make_unique<stores::Cls_Stock>();
    kit::Control<QLineEdit>(*this, "txt_StockName2")->setText(qs(stock_->GetStocknName(chosen)));
    if (!item_) item_ = std::make_unique<parts::Cls_Item>();
    item_->StockNo = chosen;
    item_->CellNo = text(kit::Control<QComboBox>(*this, "cmb_CellnoSrc"));
    item_->Code = itemCode();
    item_->itemtype = itemType();
    const bool otherStock = chosen != trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno"));
    fillFirstColumn(*kit::Control<QComboBox>(*this, "cmb_Cellno"), item_->GetDestCell(otherStock, false));
}

bool Frm_CellMove::moveMakesSense(const std::string& code, const std::string& type)
{
    const std::string fromStock = trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno"));
    const std::string fromCell = trimmed(kit::Control<QComboBox>(*this, "cmb_CellnoSrc"));
    const std::string toStock = values::ComboCode(text(kit::Control<QComboBox>(*this, "cmb_Stock")));
    const std::string toCell = trimmed(kit::Control<QComboBox>(*this, "cmb_Cellno"));
    if (fromStock == toStock && fromCell == toCell) {
        frame::ErrorBox("移動先が移動元と同じ棚番です。別の棚番を指定してください。");
        return false;
    }
    // The target box takes typed text: only a cell the target warehouse
    // has may receive stock (a failed look-up was reported already).
    stores::Cls_Cell cells;
    cells.StockNo = toStock;
    cells.CellNo = text(kit::Control<QComboBox>(*this, "cmb_Cellno"));
    const std::int32_t known = cells.Exists();
    if (known == 0)
        frame::ErrorBox("移動先の倉庫「" + toStock + "」にその棚番はありません。移動先の棚番を一覧から選んでください。",
                        cells.CellNo);
    if (known != 1) return false;
    Cls_Total& t = *total_;
    t.MatCode = code;
    t.MatType = type;
    t.Stock_No = fromStock;
    t.CellNo = fromCell;
    if (t.GetRealnumByCell().empty()) {
        frame::ErrorBox("移動元の棚番にこの部品の在庫がありません。棚番を確かめてください。");
        return false;
    }
    return true;
}

void Frm_CellMove::tuika_Click()
{
    auto* items = kit::Control<QComboBox>(*this, "cmb_itemcode");
    // Only an entry of the list counts, not typed text that matches none.
    if (items->currentIndex() < 0 || items->currentText() != items->itemText(items->currentIndex())) return;
    ui::FlexGrid& g = *grid();
    auto* targets = kit::Control<QComboBox>(*this, "cmb_Stock");
    const std::string code = itemCode(), type = itemType();
    const std::string fromStock = trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno"));
    const std::string fromCell = text(kit::Control<QComboBox>(*this, "cmb_CellnoSrc"));
    const std::string toCell = text(kit::Control<QComboBox>(*this, "cmb_Cellno"));
    const bool blank = platform::vb::Trim(text(items)).empty() || fromStock.empty() ||
                       platform::vb::Trim(fromCell).empty() || platform::vb::Trim(text(targets)).empty() ||
                       platform::vb::Trim(toCell).empty();
    if (!blank) {
        bool twice = false;
        for (int r = 1; r < g.rows() && !twice; ++r)
            twice = g.textMatrix(r, kMoveFromCell) == fromCell && g.textMatrix(r, kMoveCode) == code &&
                    g.textMatrix(r, kMoveFromStock) == fromStock && g.textMatrix(r, kMoveType) == type;
        if (twice) {
            frame::ErrorBox("この移動元は既にありますので、追加できません！");
        } else if (moveMakesSense(code, type)) {
            const int row = g.rows();
            g.setRows(row + 1);
            g.setCellChecked(row, kMoveTick, true);
            const std::string values[] = {code,
                                          type,
                                          values::ComboName(text(kit::Control<QLineEdit>(*this, "txt_itemname"))),
                                          text(kit::Control<QLineEdit>(*this, "txt_realNum")),
                                          fromStock,
                                          fromCell,
                                          values::ComboCode(text(targets)),
                                          toCell};
            for (int c = kMoveCode; c < kCellMoveCols; ++c) g.setCell(row, c, values[c - kMoveCode]);
            kit::Control<QPushButton>(*this, "kimatta")->setEnabled(true);
        }
    }
    kit::Control<QPushButton>(*this, "cmd_delete")->setEnabled(true);
    targets->setEnabled(false);
}

void Frm_CellMove::cmd_delete_Click()
{
    ui::FlexGrid& g = *grid();
    const int row = g.row();
    if (row < 1) return;
    if (!frame::ConfirmBox("指定したデータを削除します、よろしいですか？")) {
        g.setFocus();
        return;
    }
    const std::string code = g.textMatrix(row, kMoveCode), type = g.textMatrix(row, kMoveType);
    const std::string from = g.textMatrix(row, kMoveFromStock);
    if (trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno1")) != from) {
        // A move into another warehouse takes the item's cells together.
        for (int r = g.rows() - 1; r >= 1; --r)
            if (g.textMatrix(r, kMoveCode) == code && g.textMatrix(r, kMoveType) == type &&
                g.textMatrix(r, kMoveFromStock) == from)
                g.removeItem(r);
    } else {
        g.removeItem(row);
    }
    if (g.rows() < 2) {
        kit::Control<QPushButton>(*this, "cmd_delete")->setEnabled(false);
        kit::Control<QComboBox>(*this, "cmb_Stock")->setEnabled(true);
    }
}

bool Frm_CellMove::allCellsTicked() const
{
    // Into another warehouse every cell of the item must go, or its default
    // location would move while stock stays behind: the ticked rows' cells
    // must be the source list's cells.
    const auto* cells = kit::Control<QComboBox>(*this, "cmb_CellnoSrc");
    const std::string from = trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno"));
    if (trimmed(kit::Control<QLineEdit>(*this, "txt_Stockno1")) == from || cells->count() <= 1) return true;
    std::set<std::string> listed, ticked;
    for (int i = 0; i < cells->count(); ++i) listed.insert(cells->itemText(i).toStdString());
    const ui::FlexGrid& g = *grid();
    for (int r = 1; r < g.rows(); ++r)
        if (g.cellChecked(r, kMoveTick)) ticked.insert(g.textMatrix(r, kMoveFromCell));
    return listed == ticked;
}

std::string Frm_CellMove::logText(int row) const
{
    const ui::FlexGrid& g = *grid();
    return "[" + caption("ITEMCODE") + "      ]：" + g.textMatrix(row, kMoveCode) + ",[" + caption("ITEMTYPE") +
           "                   ]：" + g.textMatrix(row, kMoveType) + ",[移動元倉庫]：" +
           g.textMatrix(row, kMoveFromStock) + ",[移動元棚番]：" + g.textMatrix(row, kMoveFromCell) +
           ",[移動先倉庫]：" + g.textMatrix(row, kMoveToStock) + ",[移動先棚番]：" + g.textMatrix(row, kMoveToCell) +
           ",[在庫数]：" + g.textMatrix(row, kMoveQty);
}

void Frm_CellMove::kimatta_Click()
{
    if (!allCellsTicked()) {
        frame::ErrorBox("移動先の倉庫と移動元の倉庫は間違いますので、全部棚番の部品移動してください。");
        return;
    }
    ui::FlexGrid& g = *grid();
    std::string failed, empty;
    {
        kit::ProgressRun progress(this);
        const platform::LocalTime now = frame::program().clock->now();
        char today[11];
        std::snprintf(today, sizeof today, "%04d-%02d-%02d", now.year, now.month, now.day);
        Cls_Total& t = *total_;
        const int rows = g.rows() - 1;
        for (int r = 1; r <= rows; ++r) {
            if (g.cellChecked(r, kMoveTick)) {
                t.MatCode = g.textMatrix(r, kMoveCode);
                t.MatType = g.textMatrix(r, kMoveType);
                t.Stock_No = g.textMatrix(r, kMoveToStock);
                t.CellNo = g.textMatrix(r, kMoveToCell);
                t.UpdateDate = today;
                t.OldCellNo = g.textMatrix(r, kMoveFromCell);
                t.OldStock_No = g.textMatrix(r, kMoveFromStock);
                // The destinations offered share the source warehouse's rules.
                t.CellFlag = stock_ ? stock_->CellFlag : 0;
                // Only a move that was done is logged as one.
                const std::string result = t.UpdateItem();
                const std::string line =
                    t.MatCode + " " + t.OldStock_No + "/" + t.OldCellNo + " → " + t.Stock_No + "/" + t.CellNo + "\n";
                if (result.empty())
                    frame::LogLine("RP", logText(r));
                else
                    (result == "0" ? empty : failed) += line;
            }
            progress.step(r, rows);
        }
    }
    if (!failed.empty()) frame::ErrorBox("次の移動はできませんでした。在庫は移動前のままです。", failed);
    if (!empty.empty())
        frame::WarningBox("次の移動は移動元の棚に在庫がなくなっていたため、何も移動しませんでした。\n" + empty);
    g.setRows(1);
    kit::Control<QPushButton>(*this, "kimatta")->setEnabled(false);
    kit::Control<QPushButton>(*this, "cmd_delete")->setEnabled(false);
    kit::Control<QComboBox>(*this, "cmb_Stock")->setEnabled(true);
    fillItems();
}

void Frm_CellMove::SCmd_Exit_Click()
{
    if (grid()->rows() > 1 && !frame::ConfirmBox(kDiscard)) return;
    close();
}

void Frm_CellMove::resizeEvent(QResizeEvent* event)
{
    kit::GridScreen::resizeEvent(event);
    const int top = ui::pixelsFromTwips(kBarHeight + 1800);
    kit::Control<QFrame>(*this, "BtnContainer")->resize(width(), ui::pixelsFromTwips(kBarHeight));
    if (height() > top) grid()->setGeometry(0, top, width(), height() - top);
}

}  // namespace stock
