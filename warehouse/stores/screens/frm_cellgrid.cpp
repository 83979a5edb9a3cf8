/*
 * Lists the cells of one chosen warehouse and lets the user search, add, edit and delete them and
 * print their labels. Choosing a warehouse sets type_ and kind_: the type decides which commands
 * are open and which dialog or delete routine runs, the kind decides the item captions. A search
 * passes the boxes to cell_, fills the grid from its result and then sets the row commands; adding
 * a range and deleting both end in a new search. Long runs hold the commands through a guard
 * object, and the commands must be set after that guard has ended, since it puts the earlier
 * states back.
 */
#include "warehouse/stores/screens/frm_cellgrid.h"

#include "platform/ui/flex_grid.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stores/cell_ranges.h"
#include "warehouse/stores/screens/cell_dialogs.h"
#include "warehouse/stores/screens/stores_screens.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/files.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace stores::screens {
namespace {

namespace ui = platform::ui;
using kit::ControlKind;
using platform::vb::Trim;

constexpr const char* kChooseStock = "倉庫を指定して下さい。";
constexpr const char* kStockInCells = "部品が入っているため、棚番を削除できません";
constexpr const char* kUsedButtonStyle = "background-color: #80C0FF";

// Children name their parent, and their positions count from that parent's corner. The key numbers
// match the function keys in the captions, so both must be changed together. The limit of 6 on the
// two cell boxes is only a start value; stockChosen sets it by type.
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label,
     .name = "SSPanel1",
     .caption = "【棚番】管理",
     .rect = {60, 30, 3000, 480},
     .font = {.face = kit::face::kGothic, .points = 12},
     .parent = "BtnContainer"},
    {.kind = ControlKind::Button,
     .name = "SCmd_Modify",
     .caption = "修正(F2)",
     .rect = {3120, 30, 1200, 480},
     .parent = "BtnContainer",
     .key = 2},
    {.kind = ControlKind::Button,
     .name = "cmdAdd",
     .caption = "追加(F4)",
     .rect = {4380, 30, 1200, 480},
     .parent = "BtnContainer",
     .key = 4},
    {.kind = ControlKind::Button,
     .name = "cmdDel",
     .caption = "削除(F5)",
     .rect = {5640, 30, 1200, 480},
     .parent = "BtnContainer",
     .key = 5},
    {.kind = ControlKind::Button,
     .name = "Scmd_Print",
     .caption = "棚ラベル発行(F6)",
     .rect = {6900, 30, 1800, 480},
     .parent = "BtnContainer",
     .key = 6},
    {.kind = ControlKind::Button,
     .name = "SCmd_Exit",
     .caption = "終了(F12)",
     .rect = {8760, 30, 1200, 480},
     .parent = "BtnContainer",
     .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {-30, 540, 19245, 600}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label,
     .name = "lbl_Stock",
     .caption = "倉庫：",
     .rect = {120, 150, 600, 300},
     .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {720, 120, 2800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label,
     .name = "lbl_Cell",
     .caption = "棚番号：",
     .rect = {3660, 150, 900, 300},
     .parent = "ItemCon"},
    {.kind = ControlKind::TextBox,
     .name = "edt_Cell1",
     .rect = {4560, 120, 1300, 330},
     .limit = 6,
     .parent = "ItemCon"},
    {.kind = ControlKind::Label,
     .name = "lbl_To",
     .caption = "-->",
     .rect = {5900, 150, 400, 300},
     .parent = "ItemCon"},
    {.kind = ControlKind::TextBox,
     .name = "edt_Cell2",
     .rect = {6300, 120, 1300, 330},
     .limit = 6,
     .parent = "ItemCon"},
    {.kind = ControlKind::Label,
     .name = "lbl_Code",
     .caption = "コード一部：",
     .rect = {7740, 150, 1200, 300},
     .parent = "ItemCon"},
    {.kind = ControlKind::TextBox,
     .name = "edt_Code",
     .rect = {8940, 120, 2400, 330},
     .limit = 32,
     .parent = "ItemCon"},
    {.kind = ControlKind::Label,
     .name = "lbl_Type",
     .caption = "型式一部：",
     .rect = {11460, 150, 1100, 300},
     .parent = "ItemCon"},
    {.kind = ControlKind::TextBox,
     .name = "edt_Type",
     .rect = {12560, 120, 1800, 330},
     .limit = 16,
     .parent = "ItemCon"},
    {.kind = ControlKind::Button,
     .name = "SearchBTN",
     .caption = "検索(F3)",
     .rect = {14500, 90, 1200, 420},
     .parent = "ItemCon",
     .key = 3},
    {.kind = ControlKind::Panel,
     .name = "GridContainer",
     .rect = {-30, 1140, 19245, 8400},
     .anchor = {.right = true, .down = true, .rightGap = -45}},
    {.kind = ControlKind::Grid,
     .name = "vsFG",
     .rect = {15, 15, 19200, 8370},
     .parent = "GridContainer",
     .anchor = {.right = true, .down = true, .rightGap = 15, .bottomGap = 15}},
};

// Ties the button names of kControls to the methods; the names must match exactly.
const kit::Handler<Frm_CellGrid> kHandlers[] = {
    {"SearchBTN", &Frm_CellGrid::SearchBTN_Click},     {"cmdAdd", &Frm_CellGrid::cmdAdd_Click},
    {"SCmd_Modify", &Frm_CellGrid::SCmd_Modify_Click}, {"cmdDel", &Frm_CellGrid::cmdDel_Click},
    {"Scmd_Print", &Frm_CellGrid::Scmd_Print_Click},   {"SCmd_Exit", &Frm_CellGrid::SCmd_Exit_Click},
};

// The columns as the cell query delivers them; the item captions follow
// the warehouse's goods kind (below).
struct Row {};
// The hidden columns stay in the grid and keep their numbers, so the query's fields still land in
// the right places. The hidden slot column is filled later by computeSlotCounts.
constexpr kit::GridColumn<Row> kColumns[] = {
    {.id = kNo, .header = "No.", .align = ui::CellAlign::Center},
    {.id = kCellNo, .header = "棚番号   ", .align = ui::CellAlign::Center},
    {.id = kSlots, .header = "最大仕切数", .align = ui::CellAlign::Right, .hide = kit::HideRule::Always},
    {.id = kStockNo, .header = "倉庫", .align = ui::CellAlign::Center},
    {.id = kMixChange, .header = "最大混載数変更", .align = ui::CellAlign::Right, .hide = kit::HideRule::Always},
    {.id = kItemCode, .headerKey = "ITEMCODE", .headerTail = "              "},
    {.id = kItemType, .headerKey = "ITEMTYPE", .headerTail = "                   ", .hide = kit::HideRule::Always},
    {.id = kItemName, .headerKey = "ITEMNAME", .headerTail = "名称"},
    {.id = kMemo, .header = "備考"},
};
// Cells are addressed by these ids, so a column moved in the table without its id is caught when
// compiling.
static_assert(kit::ColumnsInOrder(kColumns));

// The item captions of a goods kind; kind "0" takes the plant's words.
struct KindCaptions {
    const char* kind;
    const char* code;
    const char* type;
    const char* name;
};
// Kind "0" has no entry because its words are looked up at run time.
constexpr std::array<KindCaptions, 2> kKindCaptions = {{
    {"1", "半製品コード", "半製品型式", "半製品名称"},
    {"2", "製品コード", "製品型式", "製品名称"},
}};

// Every command of the screen is held while a run lets events in, so
// that nothing changes the rows the run works through; they are given
// back as they were.
class CommandsHeld {
public:
    // Takes the pointers only; the widgets must outlive the guard.
    explicit CommandsHeld(std::vector<QWidget*> held) : held_(std::move(held))
    {
        for (QWidget* w : held_) {
            // The state is noted before the widget is switched off. Simply enabling all of them at
            // the end would open commands that the warehouse type forbids.
            enabled_.push_back(w->isEnabled());
            w->setEnabled(false);
        }
    }
    // Running in the destructor gives the commands back on every way out of the block, an early
    // return or an exception included.
    ~CommandsHeld()
    {
        for (std::size_t i = 0; i < held_.size(); ++i) held_[i]->setEnabled(enabled_[i]);
    }

private:
    std::vector<QWidget*> held_;
    // Runs parallel to held_: entry i is the earlier state of widget i.
    std::vector<bool> enabled_;
};

}  // namespace

// The screen's controls, bound once when it is built: a name its table
// lacks fails there.
struct Frm_CellGrid::Controls {
    // Each reference is bound by name; the names must be those in kControls.
    explicit Controls(const kit::ControlMap& m)
        : vsFG(m.get<ui::FlexGrid>("vsFG")), stock(m.get<QComboBox>("cmb_Stock")), cell1(m.get<QLineEdit>("edt_Cell1")),
          cell2(m.get<QLineEdit>("edt_Cell2")), code(m.get<QLineEdit>("edt_Code")), type(m.get<QLineEdit>("edt_Type")),
          search(m.get<QPushButton>("SearchBTN")), add(m.get<QPushButton>("cmdAdd")),
          modify(m.get<QPushButton>("SCmd_Modify")), del(m.get<QPushButton>("cmdDel")),
          print(m.get<QPushButton>("Scmd_Print")), exit(m.get<QPushButton>("SCmd_Exit"))
    {
    }
    // References to widgets this struct does not own, valid as long as the screen's controls
    // exist.
    ui::FlexGrid& vsFG;
    QComboBox& stock;
    QLineEdit &cell1, &cell2, &code, &type;
    QPushButton &search, &add, &modify, &del, &print, &exit;
    // What a run holds off.
    std::vector<QWidget*> runHeld() const { return {&search, &add, &modify, &del, &print, &exit, &stock, &vsFG}; }
};

Frm_CellGrid::Frm_CellGrid(const kit::ScreenContext& context, QWidget* parent)
    : GridScreen(kFormName, "【棚番】管理", context, parent)
{
    QFont font(kit::qs(kit::face::kGothic));
    font.setPointSizeF(9);
    setFont(font);
    // Must come before the first use of c(), which reads ui_.
    ui_ = std::make_unique<Controls>(buildControls(kControls));
    ui::FlexGrid& grid = c().vsFG;
    setGrid(&grid);
    bindHandlers<Frm_CellGrid>(kHandlers);
    kit::ApplyGridStyle(grid);
    connect(&grid, &ui::FlexGrid::dblClick, this, [this] {
        // Only an ordinary shelf's cell has something to edit: its remark.
        if (type_ == "2") SCmd_Modify_Click();
    });
    // A negative count from the query is taken as no rows, so the list is still built.
    const std::int32_t n = cell_.InitCBData();
    kit::FillComboFromResult(stockBox(), std::max(0, n), true, true, 10);
    // Set before the signal is connected, so the choice does not run stockChosen by itself; the
    // direct call below does it once, even when the index did not change.
    stockBox().setCurrentIndex(0);
    connect(&stockBox(), &QComboBox::currentIndexChanged, this, [this] { stockChosen(); });
    stockChosen();
    c().del.setEnabled(false);
    c().modify.setEnabled(false);
    kit::FormLayout(*this);
}

// Placed here because Controls is complete only in this source, and the unique_ptr needs that to
// delete it.
Frm_CellGrid::~Frm_CellGrid() = default;

platform::ui::FlexGrid& Frm_CellGrid::vsFG() const
{
    return c().vsFG;
}

QComboBox& Frm_CellGrid::stockBox() const
{
    return c().stock;
}

std::string Frm_CellGrid::stockNo() const
{
    return kit::SelectedComboCode(stockBox());
}

// Builds the columns when the screen is first shown. Until columnsMade_ is set, stockChosen leaves
// captions and column hiding alone, so both are caught up here for the warehouse chosen meanwhile.
void Frm_CellGrid::firstShown()
{
    kit::BuildGridColumns<Row>(vsFG(), kColumns, context());
    vsFG().setColWidth(kNo, kit::kNumberColumnTwips);
    vsFG().setColHidden(kMemo, type_ != "2");
    columnsMade_ = true;
    setCaptionsByKind();
    // The widths are loaded last, as they need the finished columns.
    kit::LoadGridWidths(*this, vsFG());
}

// Sets everything that depends on the warehouse: its type and kind, the open commands, the search
// boxes and the captions. The costly part runs only when the choice really changed.
void Frm_CellGrid::stockChosen()
{
    const int index = stockBox().currentIndex();
    if (index != lastChoice_) {
        // Leaves only the header, so cells of the previous warehouse cannot be edited or deleted
        // under the new one.
        vsFG().setRows(1);
        lastChoice_ = index;
        cell_.StockNo = stockNo();
        // The rules come from the warehouse row itself, never from what an
        // earlier look-up left in a shared value.
        const std::optional<ShelfLimits> limits = cell_.StockNo.empty() ? std::nullopt : cell_.GetShelfLimits();
        // Without a warehouse or its limits the type is empty, which matches none of the type
        // tests and so keeps adding, editing and deleting closed.
        type_ = limits ? Trim(limits->type) : std::string();
        Cls_Stock stock;
        stock.StockNo = cell_.StockNo;
        // With no warehouse chosen the kind falls back to "0", the plant's own words.
        kind_ = cell_.StockNo.empty() ? std::string("0") : stock.GetFlag1();
        // Only types "2" and "9" have their cells added and deleted by hand on this screen.
        const bool byHand = type_ == "2" || type_ == "9";
        c().add.setEnabled(byHand);
        c().del.setEnabled(byHand);
        // The old search values belong to the previous warehouse and would silently narrow the
        // next search.
        for (QLineEdit* box : {&c().cell1, &c().cell2, &c().code, &c().type}) box->clear();
        if (columnsMade_) vsFG().setColHidden(kMemo, type_ != "2");
        // Ordinary-shelf numbers are longer; every other type goes back to
        // the six digits of its numbers.
        for (QLineEdit* box : {&c().cell1, &c().cell2}) box->setMaxLength(type_ == "2" ? 10 : 6);
    }
    // The list was just emptied on a change, so this takes back the Delete that was opened by
    // type; a search opens it again once there are rows.
    if (vsFG().rows() < 2) {
        c().del.setEnabled(false);
        c().modify.setEnabled(false);
    }
    if (columnsMade_) setCaptionsByKind();
}

void Frm_CellGrid::setCaptionsByKind()
{
    ui::FlexGrid& g = vsFG();
    if (kind_ == "0") {
        g.setTextMatrix(0, kItemCode, values::MemoWord("ITEMCODE"));
        g.setTextMatrix(0, kItemType, values::MemoWord("ITEMTYPE"));
        g.setTextMatrix(0, kItemName, values::MemoWord("ITEMNAME") + "名称");
        return;
    }
    // A kind that is not in the table leaves the captions as they stand.
    for (const KindCaptions& k : kKindCaptions)
        if (kind_ == k.kind) {
            g.setTextMatrix(0, kItemCode, k.code);
            g.setTextMatrix(0, kItemType, k.type);
            g.setTextMatrix(0, kItemName, k.name);
        }
}

void Frm_CellGrid::fillList(std::int32_t rows)
{
    ui::FlexGrid& g = vsFG();
    // Clearing first means an empty or failed query, with rows at 0 or below, ends with the header
    // alone and not with old rows.
    g.setRows(1);
    if (rows > 0) {
        kit::GridFillActive = true;
        kit::FillGridFromResult(g, 8, {}, rows, {}, 0);
    }
    g.setColHidden(kMixChange, true);
    // Makes the first cell current, so that a command works on a real row and not on the header.
    if (g.rows() > 1) g.setRow(1);
}

// Fetches the counts for the whole list in one call. SlotCounts has to return one entry per cell
// in the same order: row 1 takes counts[0], row 2 counts[1], because row 0 is the header.
void Frm_CellGrid::computeSlotCounts()
{
    ui::FlexGrid& g = vsFG();
    if (g.rows() < 2) return;
    std::vector<std::string> cells;
    for (int r = 1; r < g.rows(); ++r) cells.push_back(g.textMatrix(r, kCellNo));
    const std::vector<std::string> counts = SlotCounts(cells);
    for (int r = 1; r < g.rows(); ++r) g.setTextMatrix(r, kSlots, counts[r - 1]);
}

// Reads the grid and the type as they are now, so it has to run after every change of the rows.
// Editing is open for type "2" alone, deleting for "2" and "9".
void Frm_CellGrid::setRowCommands()
{
    const bool rows = vsFG().rows() > 1;
    c().del.setEnabled(rows && (type_ == "2" || type_ == "9"));
    c().modify.setEnabled(rows && type_ == "2");
}

// Restores a gapless count from 1 after rows were added or removed.
void Frm_CellGrid::renumber()
{
    ui::FlexGrid& g = vsFG();
    for (int r = 1; r < g.rows(); ++r) g.setTextMatrix(r, kNo, std::to_string(r));
}

void Frm_CellGrid::SearchBTN_Click()
{
    c().modify.setEnabled(false);
    // The list is emptied before the warehouse is tested, so a refused search shows no rows of an
    // earlier one.
    vsFG().setRows(1);
    if (stockNo().empty()) {
        cell_.StockNo.clear();
        frame::WarningBox(kChooseStock);
        return;
    }
    cell_.StockNo = stockNo();
    // All search fields are set again each time, since the delete routines use the same cell_ and
    // leave their own range in it.
    cell_.SearchCell1 = Trim(c().cell1.text().toStdString());
    cell_.SearchCell2 = Trim(c().cell2.text().toStdString());
    cell_.SearchCode = Trim(c().code.text().toStdString());
    cell_.SearchType = Trim(c().type.text().toStdString());
    {
        // Ends with the block, before setRowCommands runs. In the other order the guard would put
        // back the states from before the search.
        CommandsHeld held(c().runHeld());
        fillList(cell_.GetDatList());
        computeSlotCounts();
    }
    setRowCommands();
}

void Frm_CellGrid::ReloadCellList()
{
    // A separate object carries none of the search boxes' values, so the list is not narrowed by
    // them and cell_ keeps its own search.
    Cls_Cell all;
    all.StockNo = stockNo();
    fillList(all.GetDatList());
    computeSlotCounts();
}

void Frm_CellGrid::cmdAdd_Click()
{
    if (stockNo().empty()) {
        cell_.StockNo.clear();
        frame::WarningBox(kChooseStock);
        return;
    }
    cell_.StockNo = stockNo();
    ui::FlexGrid& g = vsFG();
    // The dialogs work on the grid's current row, so an empty one is added and made current first.
    g.setRows(g.rows() + 1);
    g.setRow(g.rows() - 1);
    if (type_ == "0" || type_ == "1" || type_ == "9") {
        // Kept outside the block so that the dialog is gone before the cells are stored with a
        // progress window of their own.
        std::optional<FlatShelfTyped> range;
        {
            Frm_BI_Cell dialog(*this, g);
            kit::ShowModalCentered(dialog, -1);
            range = dialog.result();
        }
        // Without a result, for instance after the dialog was cancelled, nothing is stored.
        if (range) AddCellRange(range->first, range->last);
    } else if (type_ == "2") {
        // The callback lets the dialog have the list reloaded and the commands set while it is
        // still open.
        Frm_BI_CellO dialog(*this, g, stockNo(), [this] {
            ReloadCellList();
            setRowCommands();
        });
        kit::ShowModalCentered(dialog, -1);
    } else {
        // No dialog exists for other types, so the empty row is taken away again.
        g.removeItem(g.rows() - 1);
    }
    if (g.rows() > 1) {
        g.setRow(g.rows() - 1);
        g.setFocus();
    }
}

void Frm_CellGrid::AddCellRange(const std::string& first, const std::string& last)
{
    cell_.StockNo = stockNo();
    // The whole range is planned before anything is stored, so a refusal leaves the warehouse
    // unchanged. The callback tells the planner whether a cell is found, which is the case when
    // GetDatList3 returns 1.
    const FlatShelfPlan plan =
        PlanFlatShelfRange(first, last, cell_.GetShelfLimits(),
                           [this](const std::string& first) { return cell_.GetDatList3(first) == 1; });
    if (!plan.refusal.empty()) {
        frame::ErrorBox(plan.refusal);
        return;
    }
    {
        // The block closes before the search below. That search sets the commands for the new
        // list, and a guard still alive would overwrite them when it ends.
        CommandsHeld held(c().runHeld());
        kit::ProgressRun run(this);
        // A run may have no dialog, so the pointer is tested before use.
        if (auto* d = run.dialog()) d->Label1->setText(kit::qs("棚番を追加しています．．．"));
        cell_.StoreFlatShelfRange(plan, nullptr, [&run](long stored, long total) { run.step(stored, total); });
    }
    // The list as stored; no empty row follows it, which a label run would
    // print as a label without a cell.
    SearchBTN_Click();
}

void Frm_CellGrid::SCmd_Modify_Click()
{
    ui::FlexGrid& g = vsFG();
    // The button is closed in these cases, but a double-click or Enter comes here directly, so the
    // test is repeated.
    if (g.rows() < 2 || type_ != "2") return;
    // Row 0 is the header; with no cell current the first one is taken.
    if (g.row() < 1) g.setRow(1);
    {
        Frm_BI_CellM dialog(*this, g, [this] {
            renumber();
            setRowCommands();
        });
        kit::ShowModalCentered(dialog, -1);
    }
    g.setFocus();
}

// Enter on the grid counts as handled for every type, even where nothing opens; elsewhere the key
// is left to the caller.
bool Frm_CellGrid::enterKey(QWidget* focus)
{
    if (focus != &vsFG()) return false;
    if (type_ == "2") SCmd_Modify_Click();
    return true;
}

// Leaves out the header and falls back to the current row when nothing else is selected. The
// result is empty only if no data row is current either.
std::vector<int> Frm_CellGrid::rowsToDelete() const
{
    std::vector<int> rows;
    for (int r : vsFG().selectedRowsInOrder())
        if (r > 0) rows.push_back(r);
    if (rows.empty() && vsFG().row() > 0) rows.push_back(vsFG().row());
    return rows;
}

void Frm_CellGrid::cmdDel_Click()
{
    ui::FlexGrid& g = vsFG();
    if (g.rows() < 2 || !MayDelete(context())) return;
    // The row numbers stay valid through both delete routines, because those change only the
    // database; the grid is refreshed by the search afterwards.
    const std::vector<int> rows = rowsToDelete();
    if (type_ == "9") deleteFlatShelf(rows);
    if (type_ == "2") deleteOrdinaryShelf(rows);
    // Reads the list again with the search boxes as they are, so cells that were refused stay
    // visible.
    SearchBTN_Click();
    renumber();
    if (g.rows() < 2) {
        c().del.setEnabled(false);
        c().modify.setEnabled(false);
    } else {
        g.setRow(1);
        g.setFocus();
    }
    // The colour shows that Delete was used; refused cells do not prevent it.
    c().del.setStyleSheet(kUsedButtonStyle);
}

// Works on whole positions: selecting one slot deletes all nine of its position, after one
// question per position.
void Frm_CellGrid::deleteFlatShelf(const std::vector<int>& rows)
{
    std::vector<std::string> positions;
    for (int r : rows) {
        // The first five characters are the position and the sixth is the slot. Rows 010203 and
        // 010204 both give 01020, and the second is dropped because it follows directly on the
        // first.
        const std::string p = Trim(vsFG().textMatrix(r, kCellNo)).substr(0, 5);
        if (positions.empty() || positions.back() != p) positions.push_back(p);
    }
    cell_.StockNo = stockNo();
    for (const std::string& p : positions) {
        // For position 01020 the check covers 010201 to 010209.
        cell_.SearchCell1 = p + "1";
        cell_.SearchCell2 = p + "9";
        // Any result below 1 keeps the position; the loop then goes on with the next one.
        if (cell_.DelCheck2() < 1) {
            frame::ErrorBox(kStockInCells);
            continue;
        }
        if (!frame::ConfirmBox("[" + p + "1]～[" + p + "9]の棚番を全て削除します、よろしいですか？")) continue;
        for (char slot = '1'; slot <= '9'; ++slot) {
            cell_.CellNo = p + slot;
            // Each slot is tested on its own, and Delete2 runs only where DelCheck3 returns a
            // negative number.
            if (cell_.DelCheck3() < 0) cell_.Delete2();
        }
    }
}

void Frm_CellGrid::deleteOrdinaryShelf(const std::vector<int>& rows)
{
    cell_.StockNo = stockNo();
    for (int r : rows) {
        const std::string c = Trim(vsFG().textMatrix(r, kCellNo));
        // Both ends get the same number, which narrows the check to this one cell.
        cell_.SearchCell1 = c;
        cell_.SearchCell2 = c;
        if (cell_.DelCheck2() < 1) {
            frame::ErrorBox("棚「" + c + "」" + kStockInCells);
            // One refused cell does not stop the others from being deleted.
            continue;
        }
        cell_.CellNo = c;
        cell_.Delete2();
    }
}

// Puts the text in double quotes, the form of one field in a label record.
std::string Frm_CellGrid::CobStr(const std::string& text)
{
    return "\"" + text + "\"";
}

// For cell 010203 in warehouse 05 the record is "010203","05", quotes included. The cell comes
// first, then the warehouse.
std::string Frm_CellGrid::CellLabelRecord(int row) const
{
    return CobStr(vsFG().textMatrix(row, kCellNo)) + "," + CobStr(vsFG().textMatrix(row, kStockNo));
}

void Frm_CellGrid::Scmd_Print_Click()
{
    ui::FlexGrid& g = vsFG();
    // The header does not count. Every listed row gets a label, whatever is selected.
    const int labels = g.rows() - 1;
    if (labels < 1) {
        frame::WarningBox("発行対象のデータがありません。");
        return;
    }
    if (!frame::ConfirmBox(std::to_string(labels) + "枚の棚ラベルを発行します、よろしいですか？")) return;
    // The label format has to be loaded before any data is sent; without it the run does not
    // start.
    if (!kit::LoadFormatOfKey("CellLabel")) return;
    const frame::PrintEngine& engine = frame::printEngine();
    bool stopped = false;
    {
        // Search and delete are closed during the run, so the row count and the cell numbers stay
        // the same from the first label to the last.
        CommandsHeld held(c().runHeld());
        kit::ProgressRun run(this);
        kit::Frm_ProgressDialog* progress = run.dialog();
        if (progress) {
            progress->setWindowTitle(kit::qs("棚ラベル発行中．．．"));
            progress->Label1->setText(kit::qs("棚ラベル発行中．．．"));
            // Only this run offers a stop button; it sets the flag that the loop tests after each
            // label.
            progress->offerStop();
        }
        for (int r = 1; r < g.rows() && !stopped; ++r) {
            // Moves the selection along, so the grid shows which label is being printed.
            g.setRow(r);
            // One job per label: each returns when the engine has printed it.
            engine.YvSetPrintData(CellLabelRecord(r), 1);
            engine.YvPrintLabel();
            run.step(r, labels);
            // Tested after the step, when the events of the run have been handled. Label r is
            // already out by then, so stopping at row 3 leaves three printed labels.
            if (progress && progress->gFrm_Prog_Stop) {
                if (frame::ConfirmBox("ラベル発行を強制中止します、よろしいですか？"))
                    stopped = true;
                else
                    progress->gFrm_Prog_Stop = false;
            }
        }
    }
    // The completion message appears only when all labels were printed, not after a stop.
    if (!stopped) frame::InfoBox("棚ラベルの発行は完了しました。");
}

void Frm_CellGrid::SCmd_Exit_Click()
{
    close();
}

QWidget* OpenCellGrid(const kit::ScreenContext& context)
{
    // The new screen is handed over as a plain pointer; this function neither shows nor deletes
    // it.
    return new Frm_CellGrid(context);
}

}  // namespace stores::screens
