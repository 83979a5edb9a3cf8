// The recipe screen: the recipe tree of the products or semi-products
// found by class, start code and count on the left, the parts list on the
// right, and the commands that add a listed part below a node, change,
// delete, copy and paste lines and reorder them by dragging. Every change
// is stored first (each in one transaction) and then shown in place.
#include "warehouse/products/screens/recipe_screens.h"

#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/csv_file.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <set>

namespace products::screens {
namespace {

namespace ui = platform::ui;
using kit::ControlKind;
using kit::StartState;

// Two different colon characters are in use: entries of the class combo are cut at the ASCII
// colon, those of the kind, parts class and department lists at the full-width one. Cutting a list
// at the wrong one would not isolate its code, so each combo must keep its own separator.
constexpr const char* kGroupSeparator = ":";
constexpr const char* kItemSeparator = "：";

// Controls and kHandlers look these entries up by name, so a renamed control has to change there
// too. A parent stands before its children, and a child's rect counts from its parent's corner.
// The key is the number of the function key shown in the caption: 9 goes with F9.
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label,
     .name = "SSPanel1",
     .caption = "レシピデータ管理",
     .rect = {60, 30, 3000, 480},
     .font = {.face = kit::face::kGothic, .points = 12},
     .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Output", .caption = "CSV出力(F2)", .rect = {3120, 30, 1400, 480},
     .parent = "BtnContainer", .key = 2},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {4580, 30, 1200, 480},
     .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SSCmd_init_relation", .caption = "構成初期化", .rect = {5840, 30, 1200, 480},
     .parent = "BtnContainer", .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "SCmd_SameAdd", .caption = "同階層に追加(F5)", .rect = {7100, 30, 1600, 480},
     .parent = "BtnContainer", .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {17900, 30, 1200, 480},
     .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "Panel_Left", .rect = {0, 570, 6240, 9000},
     .anchor = {.down = true, .bottomGap = 60}},
    {.kind = ControlKind::Panel, .name = "BtnContainer_Qar", .rect = {60, 30, 6120, 1560}, .parent = "Panel_Left"},
    {.kind = ControlKind::Label, .name = "Label_relatTp", .caption = "構成対象：", .rect = {60, 90, 1200, 300},
     .parent = "BtnContainer_Qar", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_relatTp", .rect = {1320, 60, 1800, 330}, .parent = "BtnContainer_Qar"},
    {.kind = ControlKind::Label, .name = "Label_grp", .caption = "商品分類：", .rect = {60, 450, 1200, 300},
     .parent = "BtnContainer_Qar", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_grp", .rect = {1320, 420, 3000, 330}, .parent = "BtnContainer_Qar"},
    {.kind = ControlKind::Label, .name = "Label_goods", .caption = "開始商品：", .rect = {60, 810, 1200, 300},
     .parent = "BtnContainer_Qar", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "edt_goods_code", .rect = {1320, 780, 3000, 330}, .limit = 16,
     .parent = "BtnContainer_Qar"},
    {.kind = ControlKind::Label, .name = "Label_number", .caption = "表示数：", .rect = {60, 1170, 1200, 300},
     .parent = "BtnContainer_Qar", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_goods_number", .rect = {1320, 1140, 1200, 330},
     .parent = "BtnContainer_Qar"},
    {.kind = ControlKind::Button, .name = "SCmd_Search", .caption = "検索(F9)", .rect = {4560, 1020, 1440, 480},
     .parent = "BtnContainer_Qar", .key = 9},
    // The edit bar stands between the conditions and the tree, which
    // takes the rest of the panel's height.
    {.kind = ControlKind::Panel, .name = "BtnContainer_Par", .rect = {60, 1650, 6120, 600}, .parent = "Panel_Left"},
    {.kind = ControlKind::Tree, .name = "Tvw_StockInfo", .rect = {60, 2310, 6120, 6600}, .parent = "Panel_Left",
     .anchor = {.down = true, .bottomGap = 60}},
    {.kind = ControlKind::Button, .name = "SCmd_ChildAdd", .caption = "追加(F6)", .rect = {60, 60, 1200, 480},
     .parent = "BtnContainer_Par", .key = 6},
    {.kind = ControlKind::Button, .name = "SCmd_ModTvw", .caption = "修正(F7)", .rect = {1320, 60, 1200, 480},
     .parent = "BtnContainer_Par", .key = 7},
    {.kind = ControlKind::Button, .name = "SCmd_DelTvw", .caption = "削除(F8)", .rect = {2580, 60, 1200, 480},
     .parent = "BtnContainer_Par", .key = 8},
    {.kind = ControlKind::Button, .name = "SCmd_Copy", .caption = "ｺﾋﾟｰ(F10)", .rect = {3840, 60, 1000, 480},
     .parent = "BtnContainer_Par", .key = 10, .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "SCmd_Paste", .caption = "貼り付け(F11)", .rect = {4900, 60, 1200, 480},
     .parent = "BtnContainer_Par", .key = 11, .start = StartState::Hidden},
    {.kind = ControlKind::Panel, .name = "Panel_Right", .rect = {6255, 570, 12900, 9000},
     .anchor = {.right = true, .down = true, .rightGap = 20, .bottomGap = 60}},
    {.kind = ControlKind::Panel, .name = "BtnContainer_righttop", .rect = {100, 30, 12700, 1200},
     .parent = "Panel_Right", .anchor = {.right = true, .rightGap = 100}},
    {.kind = ControlKind::Label, .name = "Label_method", .caption = "対象：", .rect = {60, 90, 900, 300},
     .parent = "BtnContainer_righttop", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_method", .rect = {1000, 60, 1800, 330},
     .parent = "BtnContainer_righttop", .start = StartState::Disabled},
    {.kind = ControlKind::Label, .name = "Label_cls", .caption = "所属分類:", .rect = {2900, 90, 1100, 300},
     .parent = "BtnContainer_righttop", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_cls", .rect = {4060, 60, 2400, 330}, .parent = "BtnContainer_righttop"},
    {.kind = ControlKind::Label, .name = "Label_subcls", .caption = "所属部門：", .rect = {6500, 90, 1100, 300},
     .parent = "BtnContainer_righttop", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "Cmb_subcls", .rect = {7660, 60, 2400, 330},
     .parent = "BtnContainer_righttop"},
    {.kind = ControlKind::Label, .name = "Label_code", .caption = "コード：", .rect = {60, 690, 900, 300},
     .parent = "BtnContainer_righttop", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "MatCode_txt", .rect = {1000, 660, 1800, 330}, .limit = 32,
     .parent = "BtnContainer_righttop"},
    {.kind = ControlKind::Label, .name = "Label_name", .caption = "名称一部：", .rect = {2900, 690, 1100, 300},
     .parent = "BtnContainer_righttop", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "MatName_txt", .rect = {4060, 660, 2400, 330}, .limit = 40,
     .parent = "BtnContainer_righttop"},
    {.kind = ControlKind::Button, .name = "SSCmd_list_search", .caption = "検索(F1)", .rect = {10200, 600, 1440, 480},
     .parent = "BtnContainer_righttop", .key = 1},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {100, 1260, 12700, 7600}, .parent = "Panel_Right",
     .anchor = {.right = true, .down = true, .rightGap = 100, .bottomGap = 100}},
};

// Each entry ties a control name from kControls to the method its click runs. The double click and
// the drop on the tree are not here; the constructor connects them itself.
const kit::Handler<Frm_RelationGrid> kHandlers[] = {
    {"SSCmd_list_search", &Frm_RelationGrid::SSCmd_list_search_Click},
    {"SCmd_Output", &Frm_RelationGrid::SCmd_Output_Click},
    {"SCmd_Print", &Frm_RelationGrid::SCmd_Print_Click},
    {"SCmd_Search", &Frm_RelationGrid::SCmd_Search_Click},
    {"SCmd_ChildAdd", &Frm_RelationGrid::SCmd_ChildAdd_Click},
    {"SCmd_ModTvw", &Frm_RelationGrid::SCmd_ModTvw_Click},
    {"SCmd_DelTvw", &Frm_RelationGrid::SCmd_DelTvw_Click},
    {"SCmd_Copy", &Frm_RelationGrid::SCmd_Copy_Click},
    {"SCmd_Paste", &Frm_RelationGrid::SCmd_Paste_Click},
    {"SCmd_Exit", &Frm_RelationGrid::SCmd_Exit_Click},
    {"SSCmd_init_relation", &Frm_RelationGrid::SSCmd_init_relation_Click},
};

// The chosen text goes to the search query as it stands, so these entries are values as well as
// captions. The constructor starts on index 1, a single item.
constexpr std::array<const char*, 5> kCounts = {"全部", "1", "5", "10", "30"};

// Parts list columns: code, name, class code, department code (hidden),
// department name, default warehouse (hidden).
enum PartColumn : int { kPartCode = 1, kPartName, kPartClass, kPartDept, kPartDeptName, kPartStock };

std::string textOf(const QComboBox& combo)
{
    return combo.currentText().toStdString();
}

// Gives the code in front of a list caption: "1：半製品" cut at the full-width colon gives "1".
std::string beforeSeparator(const std::string& text, const char* separator)
{
    return platform::vb::Trim(frame::NthField(text, 1, separator));
}

// Text that is empty or does not start with a number gives 0, as atoi does, so a key without a
// link kind reads as kind 0 and raises no error.
std::int16_t kindOf(const std::string& text)
{
    return static_cast<std::int16_t>(std::atoi(text.c_str()));
}

// Keys the completion leaves alone: Backspace, Shift, Ctrl, Caps Lock,
// End, Home, Left, Right.
constexpr std::array<int, 8> kIgnoredKeys = {8, 16, 17, 20, 35, 36, 37, 39};
// Windows virtual key codes of the function keys, which are consecutive.
constexpr int kF1 = 112, kF12 = 123;

struct KeyCodeOf {
    int qt;
    int windows;
};
// Qt numbers these keys above 0xFFFF, so the mask at the end of WindowsKeyCode would turn them
// into unrelated small numbers: Backspace, 0x01000003, would become 3 and miss kIgnoredKeys. Up
// and Down are translated too but are not in that list, so they do run the completion.
constexpr KeyCodeOf kKeyCodes[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_CapsLock, 20},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},  {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},
};

}  // namespace

// Translates in three steps: the table first, then the function keys by their distance from F1,
// then the plain value. F5, for example, gives 112 + 4 = 116.
int WindowsKeyCode(int qtKey)
{
    for (const KeyCodeOf& k : kKeyCodes)
        if (k.qt == qtKey) return k.windows;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return kF1 + (qtKey - Qt::Key_F1);
    // Letters and digits have the same number in Qt and in Windows, A being 65 in both. For other
    // keys the low 16 bits are returned, which need not be a Windows code.
    return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z ? qtKey : (qtKey & 0xFFFF);
}

// Fills in the first entry that starts with the typed text and selects the added tail. The result
// tells whether the key counted as an edit, not whether an entry was found: it is also true for an
// empty box and for text that matches nothing, and the caller empties the tree on it.
bool ComboAutoComplete(QComboBox& combo, int keyCode, int shift)
{
    // The shift value is a sum of 1 for Shift, 2 for Ctrl and 4 for Alt, so 1 to 3 means Shift,
    // Ctrl or both. A combination with Alt gives 4 or more and passes this test.
    if (std::find(kIgnoredKeys.begin(), kIgnoredKeys.end(), keyCode) != kIgnoredKeys.end() ||
        (keyCode >= kF1 && keyCode <= kF12) || (shift >= 1 && shift <= 3))
        return false;
    // Every entry starts with an empty text, so without this stop, emptying the box would at once
    // fill in the first entry again.
    if (combo.currentText().trimmed().isEmpty()) return true;
    // Text and length are taken before the loop replaces the text; the length later marks where
    // the user's own input ends.
    const QString typed = combo.currentText();
    const int length = static_cast<int>(typed.size());
    for (int i = 0; i < combo.count(); ++i) {
        // Upper and lower case count as equal and the first match in list order wins. The entry's
        // own spelling then replaces what was typed.
        if (!combo.itemText(i).startsWith(typed, Qt::CaseInsensitive)) continue;
        // Setting the index would otherwise fire currentIndexChanged, whose handler can clear the
        // start code and the tree in the middle of typing.
        const QSignalBlocker quiet(combo);
        combo.setCurrentIndex(i);
        combo.setEditText(combo.itemText(i));
        break;
    }
    // The added tail is selected so that the next character typed replaces it. With "12" typed and
    // "12:ABC" found, the total is 6 and the 4 characters from position 2 are selected. Without a
    // match both lengths are equal and the cursor just goes to the end.
    if (QLineEdit* edit = combo.lineEdit()) {
        const int total = static_cast<int>(edit->text().size());
        if (total > length)
            edit->setSelection(length, total - length);
        else
            edit->setCursorPosition(length);
    }
    return true;
}

// Resolves the control names once, so that the methods work with typed references instead of
// looking up strings. The references do not own the controls.
struct Frm_RelationGrid::Controls {
    explicit Controls(const kit::ControlMap& m)
        : vsFG(m.get<ui::FlexGrid>("vsFG")), relatTp(m.get<QComboBox>("Cmb_relatTp")), grp(m.get<QComboBox>("cmb_grp")),
          goodsCode(m.get<QLineEdit>("edt_goods_code")), goodsNumber(m.get<QComboBox>("cmb_goods_number")),
          method(m.get<QComboBox>("cmb_method")), cls(m.get<QComboBox>("Cmb_cls")), subcls(m.get<QComboBox>("Cmb_subcls")),
          matCode(m.get<QLineEdit>("MatCode_txt")), matName(m.get<QLineEdit>("MatName_txt")),
          search(m.get<QPushButton>("SCmd_Search")), tvw(m.get<ui::TreeView>("Tvw_StockInfo")), tree(tvw)
    {
    }
    ui::FlexGrid& vsFG;
    QComboBox &relatTp, &grp;
    QLineEdit& goodsCode;
    QComboBox &goodsNumber, &method, &cls, &subcls;
    QLineEdit &matCode, &matName;
    QPushButton& search;
    ui::TreeView& tvw;
    // Has to stay declared after tvw: members are initialised in the order of their declaration,
    // and this one is built from tvw.
    RecipeTreeView tree;
};

// Builds the controls, connects the signals and fills the lists. The kind and class combos get
// their entries and first index before their change signals are connected, so the set-up itself
// does not run those handlers.
Frm_RelationGrid::Frm_RelationGrid(const kit::ScreenContext& context, QWidget* parent)
    : GridScreen(kFormName, "レシピデータ管理", context, parent)
{
    QFont font(kit::qs(kit::face::kGothic));
    font.setPointSizeF(9);
    setFont(font);
    // Everything below reaches the controls through ui_, so this has to come before any use of c()
    // or tree().
    ui_ = std::make_unique<Controls>(buildControls(kControls));
    // The drop passes the dragged node's key as text and the node it fell on as a number; DropOn
    // checks both.
    ui_->tvw.onDrop = [this](const std::string& text, int target) { DropOn(text, target); };
    connect(&ui_->tvw, &QTreeWidget::itemDoubleClicked, this, [this] { SCmd_ModTvw_Click(); });
    ui::FlexGrid& grid = c().vsFG;
    setGrid(&grid);
    // While the parts list has the focus, a wheel notch anywhere on the
    // screen moves it by three rows.
    connect(&grid, &ui::FlexGrid::gotFocus, this, [this] { kit::InstallWheelToArrowKeys(*this); });
    // The wheel handling covers the whole screen, so it has to go again with the focus; otherwise
    // the wheel would keep moving the parts list while the user works in the tree.
    connect(&grid, &ui::FlexGrid::lostFocus, this, [this] { kit::RemoveWheelToArrowKeys(*this); });
    bindHandlers<Frm_RelationGrid>(kHandlers);
    // F3 and F5 do nothing here.
    setFunctionKeys({{3, nullptr, [] {}}, {5, nullptr, [] {}}});
    kit::ApplyGridStyle(grid);
    // The empty list has its headers before the first search, without the
    // parts caption that a search puts in front of them.
    setPartsHeader("");
    // One row is the header alone. hasCurrentPart counts on this layout and accepts rows from 1 up
    // only.
    grid.setRows(1);

    // The tree's kinds and the parts' kinds; the list always shows parts.
    for (const char* k : {"0：製品", "1：半製品"}) c().relatTp.addItem(kit::qs(k));
    c().relatTp.setCurrentIndex(context.editionKey == "FENMARSH" ? 1 : 0);
    // Emptying the tree here is also what makes the next search run: SCmd_Search_Click compares
    // class, start code and count with the last search, but not the kind.
    connect(&c().relatTp, &QComboBox::currentIndexChanged, this, [this] { ClearTree(); });
    // The parts' name comes from the settings. It stands behind "2：" in the kind list, from where
    // the parts search takes it again for the column headers.
    const std::string partsCaption = frame::program().settings.text("MEMOSET", "ITEMNAME");
    for (const std::string& k : {std::string("0：製品"), std::string("1：半製品"), "2：" + partsCaption})
        c().method.addItem(kit::qs(k));
    // The combo is disabled in kControls, so the user cannot move it away from the parts.
    c().method.setCurrentIndex(2);
    // Every class stands first, even before any class exists.
    c().grp.addItem(kit::qs(kAllClasses));
    // The class query leaves its lines in the result file that the other queries here use as well,
    // so they have to be read before the next query runs. The file is read only when the query
    // reports rows.
    if (const std::int32_t n = stockClass_.GetAllGroup(true); n > 0)
        for (const std::string& l : frame::QueryResultLines(frame::program().paths.queryResultFile))
            c().grp.addItem(kit::qs(platform::vb::Trim(frame::NthField(l, 1, "\t"))));
    c().grp.setCurrentIndex(0);
    // Both the combo and its inner line edit are watched, because key events of an editable combo
    // can arrive at either. The line edit exists only while the combo is editable.
    c().grp.installEventFilter(this);
    if (c().grp.lineEdit()) c().grp.lineEdit()->installEventFilter(this);
    // lastClass_ is the class of the last search, not the entry chosen before. Going back to the
    // class whose tree is on show therefore keeps both the tree and the start code.
    connect(&c().grp, &QComboBox::currentIndexChanged, this, [this] {
        if (beforeSeparator(textOf(c().grp), kGroupSeparator) != lastClass_) {
            c().goodsCode.clear();
            ClearTree();
        }
    });
    // Fills a combo from a query for code and name. A failed query with a negative count is
    // treated as one without rows.
    const auto fillCodes = [](QComboBox& combo, const char* sql) {
        std::string file = frame::program().paths.queryResultFile;
        const std::int32_t n = frame::RunSql(frame::program().DbConnection, sql, {}, file, frame::kResultFile);
        kit::FillComboFromResult(combo, std::max(0, n), true, true, 10);
        combo.setCurrentIndex(0);
    };
    fillCodes(c().cls, "SELECT code, name FROM t_class ORDER BY code");
    fillCodes(c().subcls, "SELECT code, name FROM t_dept ORDER BY code");
    for (const char* n : kCounts) c().goodsNumber.addItem(kit::qs(n));
    c().goodsNumber.setCurrentIndex(1);
    kit::FormLayout(*this);
}

// Defined here and not in the header because the unique pointer can delete Controls only where the
// struct is complete.
Frm_RelationGrid::~Frm_RelationGrid() = default;

bool Frm_RelationGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The class completes itself as it is typed; a completion empties the
    // tree, so that the next search builds it for the class.
    if (event->type() == QEvent::KeyRelease && (watched == &c().grp || watched == c().grp.lineEdit())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers m = key->modifiers();
        // Packs the modifiers into the number ComboAutoComplete expects: Ctrl with Shift gives 3,
        // Alt alone gives 4.
        const int shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                          (m & Qt::AltModifier ? 4 : 0);
        // Releases that come from a held-down key repeating are skipped, so the completion runs
        // once, on the final release. The event still goes on to the base class and is not used up
        // here.
        if (!key->isAutoRepeat() && ComboAutoComplete(c().grp, WindowsKeyCode(key->key()), shift)) ClearTree();
    }
    return GridScreen::eventFilter(watched, event);
}

RecipeTreeView& Frm_RelationGrid::tree() const { return ui_->tree; }
platform::ui::FlexGrid& Frm_RelationGrid::vsFG() const { return c().vsFG; }

// Index 1 means semi-products; any other index, even -1 for no choice, falls back to products.
TopItems Frm_RelationGrid::relationType() const
{
    return c().relatTp.currentIndex() == 1 ? TopItems::SemiProducts : TopItems::Products;
}

// Leaves the remembered search conditions and the copied key alone. That works because a search
// always runs again on an empty tree, and a paste first looks its copied key up in the tree.
void Frm_RelationGrid::ClearTree()
{
    tree().clear();
}

// A function set in ask_ answers in place of the dialog; without one the user is asked.
RecipeLineAnswer Frm_RelationGrid::ask(const RecipeLineAsk& a)
{
    return ask_ ? ask_(a) : AskRecipeLine(this, a);
}

// The bars part the columns, and the sign in front of each caption sets its alignment, ^ for
// centred and < for left. The number column is column 0, so the captions must stay in the order of
// PartColumn. The hidden columns are hidden again after each new header.
void Frm_RelationGrid::setPartsHeader(const std::string& parts)
{
    ui::FlexGrid& g = vsFG();
    g.setFormatString("^No.|^" + parts + "コード       |<" + parts + "名称           |<" + parts +
                      "分類コード   |^所属分類  |<所属部門          |<stock+cell");
    g.setColHidden(kPartDept, true);
    g.setColHidden(kPartStock, true);
}

// Puts the conditions into item_ and the query arguments, sets the headers with the parts' name
// and fills the list from the result.
void Frm_RelationGrid::SSCmd_list_search_Click()
{
    item_.itemtype = " ";
    item_.Code = c().matCode.text().toStdString();
    item_.Name = c().matName.text().toStdString();
    const std::string kind = beforeSeparator(textOf(c().method), kItemSeparator);
    const std::string parts = frame::NthField(textOf(c().method), 2, kItemSeparator);
    ui::FlexGrid& g = vsFG();
    // The column widths are stored before the header is set again and loaded after the fill, so
    // that the user's own widths outlast a search.
    kit::SaveGridWidths(*this, g);
    setPartsHeader(parts);
    const std::int32_t rows = item_.GetSimpleList1(kind, beforeSeparator(textOf(c().cls), kItemSeparator),
                                                   beforeSeparator(textOf(c().subcls), kItemSeparator));
    kit::GridFillActive = true;
    // A negative count from a failed query becomes 0, which leaves an empty list instead of the
    // former rows.
    kit::FillGridFromResult(g, 6, {}, std::max(0, rows), {}, 0);
    kit::LoadGridWidths(*this, g);
}

void Frm_RelationGrid::SCmd_Output_Click()
{
    if (!frame::ConfirmBox("全部レシピを書き出してもよろしいですか？")) return;
    const std::string path = kit::ChooseCsvSaveFile(this, "recipe.csv");
    if (path.empty()) return;
    // A failed query writes an empty file, as no line does.
    const std::vector<std::string> rows = RecipeCsvRows().value_or(std::vector<std::string>{});
    // The header counts as one line, so 3 rows give 4: index 0 is the header and indexes 1 to 3
    // are rows 0 to 2. Without rows the count is 0 and the header is left out as well.
    const int count = rows.empty() ? 0 : static_cast<int>(rows.size()) + 1;
    if (!kit::WriteCsvFile(this, path, count, [&](int i) {
            return i == 0 ? std::string(kRecipeCsvHeader) : RecipeCsvLine(rows[static_cast<std::size_t>(i - 1)]);
        }))
        return;
    frame::InfoBox("ＣＳＶ出力が完了しました。");
}

void Frm_RelationGrid::SCmd_Print_Click()
{
    // Node numbers start at 1, and 0 stands for no selection. The same holds in the other tree
    // commands.
    const int node = tree().selectedIndex();
    if (node == 0) {
        frame::WarningBox("印刷対象データがありません！");
        return;
    }
    // The recipe that holds the selected line, or the selected recipe.
    const std::string key = tree().key(node);
    const bool top = tree().parent(node) == 0;
    // The key of a line names both the line's item and the recipe it belongs to. For a line deep
    // in the tree this prints the recipe directly above it, not the one at the top.
    const std::string code = top ? KeySubCode(key) : KeyParentCode(key);
    const std::string type = top ? KeySubType(key) : KeyParentType(key);
    if (!frame::ConfirmBox("リストを印刷します、よろしいですか？")) return;
    const std::vector<std::string> rows = RecipePrintRows(code, type).value_or(std::vector<std::string>{});
    if (rows.empty()) return;
    const auto field = [&](const std::string& row, int n) { return frame::NthField(row, n, "\t"); };
    const std::string& first = rows.front();
    // Each row repeats the recipe's own data in fields 1 to 4, so the first row is enough for the
    // head. Fields 5 to 12 differ by line and make the records.
    const std::string head = kit::PrintRecord({field(first, 1), field(first, 2), field(first, 3), field(first, 4)});
    std::vector<std::string> records;
    for (const std::string& r : rows)
        records.push_back(kit::PrintRecord({field(r, 5), field(r, 6), field(r, 7), field(r, 8), field(r, 9),
                                            field(r, 10), field(r, 11), field(r, 12)}));
    // The screen takes no input while the printing call runs, so a second print or a change cannot
    // start from it.
    setEnabled(false);
    kit::PrintFormatRecords("PrtItemStruct", head, records, 1);
    setEnabled(true);
}

void Frm_RelationGrid::SSCmd_init_relation_Click()
{
    // The question is about the whole table: neither the class nor the start code narrows what is
    // deleted.
    if (!frame::ConfirmBox("構成テーブルをすべて削除してよろしいですか？")) return;
    lastClass_.clear();
    ClearTree();
    relation_.DelAllData();
}

void Frm_RelationGrid::SCmd_Search_Click()
{
    // Keeps the search button off until the method returns, whichever return is taken, so a second
    // click cannot start a search inside this one.
    kit::OffWhileRunning held(c().search);
    const std::string cls = beforeSeparator(textOf(c().grp), kGroupSeparator);
    const std::string start = c().goodsCode.text().toStdString();
    const std::string count = textOf(c().goodsNumber);
    // With the same conditions the tree stays as it is, with its opened nodes and its selection.
    // An empty tree never stops here, so a search that found nothing can be repeated.
    if (tree().count() > 0 && cls == lastClass_ && start == lastStart_ && count == lastCount_) return;
    // Remembered before the query runs, so the class combo's handler compares with this class even
    // if nothing is found.
    lastClass_ = cls;
    lastStart_ = start;
    lastCount_ = count;
    ClearTree();
    stockClass_.m_GroupNo = cls;
    const TopItems kind = relationType();
    if (stockClass_.GetTvwData1(cls, start, count, kind) < 1) return;
    std::vector<RecipeTopRow> rows;
    for (const std::string& l : frame::QueryResultLines(frame::program().paths.queryResultFile))
        rows.push_back(RecipeTopRowOf(l));
    {
        // The progress display lives only in this block and ends before the first node is
        // selected.
        kit::ProgressRun progress(this);
        BuildRecipeTree(tree(), rows, kind, [&](int done, int total) { progress.step(done, total); });
    }
    tree().select(1);
}

// Shows the message itself when no part is chosen, so callers simply return. Row 0 is the header,
// and a row without a code does not count as a part.
bool Frm_RelationGrid::hasCurrentPart() const
{
    const int r = vsFG().row();
    if (r >= 1 && r < vsFG().rows() && !vsFG().textMatrix(r, kPartCode).empty()) return true;
    frame::ErrorBox(kChooseItemFirst);
    return false;
}

// Reads the stored lines of the node's item and adds a node for each one not yet shown, together
// with everything below it. Children already shown are left alone and not searched for gaps of
// their own.
void Frm_RelationGrid::addMissingChildNodes(int node)
{
    const std::string key = tree().key(node);
    const auto rows = StoredChildLines(KeySubCode(key), KeySubType(key), kindOf(KeyLinkKind(key)));
    // A failed read leaves the tree as it is, which differs from a recipe without lines: that one
    // still reaches the expand at the end.
    if (!rows) return;
    for (const RecipeLineRow& row : *rows) {
        bool shown = false;
        for (int ch : tree().children(node)) {
            const std::string k = tree().key(ch);
            // Parent code, link kind and index number together identify a line. The sub code alone
            // would not do, as it is not what this test goes by.
            shown = shown || (KeyParentCode(k) == row.parentCode && KeyLinkKind(k) == std::to_string(row.linkKind) &&
                              KeyIndexNo(k) == row.indexNo);
        }
        if (shown) continue;
        // The tag carries the line's quantity; the change dialog and the paste read it back from
        // the node.
        const double tag = RecipeLineNodeTag(row.num);
        const int added = tree().add(
            node, RecipeNodeKey(row, node),
            RecipeLineNodeText(ClassCodeOf(row), row.subCode, DisplayNameOf(row), tag, row.unitName),
            RecipeLineNodeImage(row.linkKind), tag);
        // A line leading back to an item on its own path shows no recipe.
        const int up = tree().parent(added);
        // If A holds B and B holds A, the line for A below B gets its node but is not opened.
        // Without this test the recursion would go on for ever.
        if (added && !(up && IsOnAncestorPath(tree(), up, RealCode(row.subCode), row.subType, row.linkKind)))
            addMissingChildNodes(added);
    }
    tree().expand(node);
}

// Adds the part chosen in the list below the selected node, or beside it when that node is a part
// itself. The line is stored first and its node then comes from the stored data.
void Frm_RelationGrid::SCmd_ChildAdd_Click()
{
    int parent = tree().selectedIndex();
    if (parent == 0) return;
    if (!hasCurrentPart()) return;
    constexpr std::int16_t kPartKind = 2;
    // The answer depends on the picture of the parent node: 5 means that the node is itself a
    // part, a negative value that nothing can be added there.
    std::int16_t k = LinkKindForNewChild(tree().image(parent), kPartKind);
    if (k == 5) {
        // With a part chosen, the new part goes beside it.
        parent = tree().parent(parent);
        // A node without a parent gives -1, which ends in the same message as any other forbidden
        // place.
        k = parent ? LinkKindForNewChild(tree().image(parent), kPartKind) : -1;
    }
    if (k < 0) {
        frame::ErrorBox(kCannotAddHere);
        return;
    }
    const int r = vsFG().row();
    const std::string code = vsFG().textMatrix(r, kPartCode);
    // Set before the question because GetUnitName takes no argument and works on the code held in
    // relation_.
    relation_.CCode = code;
    const RecipeLineAnswer a = ask({.mode = kit::EditMode::Add,
                                    .code = code,
                                    .name = vsFG().textMatrix(r, kPartName),
                                    .unitName = relation_.GetUnitName(),
                                    .quantity = -1,
                                    .maxNum = 1,
                                    .minNum = 1,
                                    .modeFlg = 0,
                                    .memo = ""});
    if (a.cancelled) return;
    const std::vector<int> siblings = tree().children(parent);
    const std::string parentKey = tree().key(parent);
    relation_.PCode = KeySubCode(parentKey);
    relation_.PType = "";
    relation_.CCode = code;
    relation_.CType = "";
    relation_.Relat = k;
    // The new line goes last: if the last sibling's key holds order 3 it gets 4, and the first
    // line of a recipe gets 1. This relies on the keys holding current orders, which DropOn keeps
    // up after a move.
    relation_.Order = static_cast<std::int16_t>(
        siblings.empty() ? 1 : std::atoi(KeyOrderFlag(tree().key(siblings.back())).c_str()) + 1);
    relation_.Num = a.quantity;
    relation_.MaxNum = a.maxNum;
    relation_.MinNum = a.minNum;
    relation_.memo1 = a.memo;
    relation_.ModeFlg = std::to_string(a.modeFlg);
    if (relation_.AddNew(true, k == 2) < 0) return;
    // The node is not built from the answer but read back, so its key holds the index number under
    // which the line was stored.
    addMissingChildNodes(parent);
}

void Frm_RelationGrid::SCmd_ModTvw_Click()
{
    const int node = tree().selectedIndex();
    // A top node is an item and not a recipe line, so it has no quantity to change.
    if (node == 0 || tree().parent(node) == 0) return;
    const std::string key = tree().key(node);
    const RecipeLineAddress line = RecipeLineAddressOf(key);
    // The full address of the line has to be in relation_ before GetMaxMinWithP, which takes no
    // arguments.
    relation_.PCode = line.parentCode;
    relation_.PType = line.parentType;
    relation_.CCode = line.subCode;
    relation_.CType = line.subType;
    relation_.Relat = line.linkKind;
    relation_.iindexno = line.indexNo;
    // The stored text holds maximum, minimum, mode and memo, parted by tabs. When it is empty the
    // dialog starts with 1, 0, 0 and no memo.
    const std::string stored = relation_.GetMaxMinWithP();
    const auto field = [&](int n) { return frame::NthField(stored, n, "\t"); };
    // The unit name is looked up under the real code, so CCode changes for this one call. It gets
    // the line's own code back before Update, which would otherwise address another line.
    relation_.CCode = RealCode(line.subCode);
    const std::string unit = relation_.GetUnitName();
    const RecipeLineAnswer a = ask({.mode = kit::EditMode::Modify,
                                    .code = RealCode(line.subCode),
                                    .name = RealCode(KeyItemName(key)),
                                    .unitName = unit,
                                    .quantity = tree().tag(node),
                                    .maxNum = stored.empty() ? 1 : values::ToDoubleOrZero(field(1)),
                                    .minNum = stored.empty() ? 0 : values::ToDoubleOrZero(field(2)),
                                    .modeFlg = static_cast<std::int16_t>(stored.empty() ? 0 : std::atoi(field(3).c_str())),
                                    .memo = stored.empty() ? std::string() : field(4)});
    if (a.cancelled) return;
    // Rounded once, before storing, so that the database and the tree show the same quantity.
    const double quantity = values::RoundQty(a.quantity, values::kGoodsQty);
    relation_.CCode = line.subCode;
    relation_.Num = quantity;
    relation_.MaxNum = a.maxNum;
    relation_.MinNum = a.minNum;
    relation_.memo1 = a.memo;
    relation_.ModeFlg = std::to_string(a.modeFlg);
    if (relation_.Update(false) < 0) return;
    // Works from the line's address and not from the selected node, since the same recipe can
    // stand at several places in the tree.
    RefreshLineNodes(tree(), line.parentCode, line.parentType, line.subCode, line.subType, line.linkKind, quantity,
                     KeyDisplayName(key), KeyUnitName(key), line.indexNo);
}

void Frm_RelationGrid::SCmd_DelTvw_Click()
{
    const int node = tree().selectedIndex();
    // The question comes last in the condition, so it appears only when a recipe line is selected.
    if (node == 0 || tree().parent(node) == 0 || !frame::ConfirmBox(kDeleteQuestion)) return;
    const RecipeLineAddress line = RecipeLineAddressOf(tree().key(node));
    // A failed deletion leaves the nodes in place, so the tree does not hide a line that is still
    // stored.
    if (!DeleteRecipeLine(line)) return;
    RemoveLineNodes(tree(), line.parentCode, line.parentType, line.subCode, line.subType, line.linkKind);
}

void Frm_RelationGrid::SCmd_Copy_Click()
{
    const int node = tree().selectedIndex();
    // Keeps the key and not the node number, so that a paste can find out whether the node still
    // exists. Copying without a selection forgets the former copy.
    copied_ = node ? tree().key(node) : std::string();
}

// Walks the stored recipe of the given item to its full depth and writes nothing. Lines at every
// depth are tested against the same target. A recipe without lines passes; one that cannot be read
// does not.
bool Frm_RelationGrid::canPasteUnder(int target, std::int16_t linkKind, const std::string& code,
                                     const std::string& type, std::vector<std::string>& path)
{
    const auto rows = StoredChildLines(code, type, linkKind);
    if (!rows) return false;
    for (const RecipeLineRow& row : *rows) {
        // A line for the target's own item or one above it would make a recipe contain itself.
        if (IsOnAncestorPath(tree(), target, RealCode(row.subCode), row.subType, row.linkKind)) return false;
        if (LinkKindForNewChild(tree().image(target), static_cast<std::int16_t>(ImageOfLinkKind(row.linkKind) - 1)) < 0)
            return false;
        // A stored cycle cannot be pasted whole.
        if (std::find(path.begin(), path.end(), row.subCode) != path.end()) return false;
        // The path holds only the branch being walked: the code is added before going down and
        // removed after. With A copied, A holding B and B holding A, the second A is found and
        // refused, while an item used in two separate branches passes.
        path.push_back(row.subCode);
        const bool fits = canPasteUnder(target, row.linkKind, row.subCode, row.subType, path);
        path.pop_back();
        if (!fits) return false;
    }
    return true;
}

// Shows lines that are already stored. Codes, link kinds and quantities come from the pasted rows,
// names and units from the keys of the nodes copied from, which therefore must still be in the
// tree. The result counts the nodes added directly below the target, not those deeper down.
int Frm_RelationGrid::pasteChildLines(int target, const std::vector<RecipePastedLine>& lines, int source)
{
    int added = 0;
    for (const RecipePastedLine& p : lines) {
        const int from = tree().find(p.source);
        const std::string fromKey = tree().key(from);
        RecipeLineRow row = p.row;
        row.classCode = KeyClassCode(fromKey);
        row.itemName = KeyItemName(fromKey);
        // Both name fields get the shown name, so DisplayNameOf finds it whichever of the two it
        // takes.
        row.partName = row.semiName = KeyDisplayName(fromKey);
        row.unitName = KeyUnitName(fromKey);
        const double tag = p.row.num;
        const int node = tree().add(target, RecipeNodeKey(row, target),
                                    RecipeLineNodeText(ClassCodeOf(row), row.subCode, DisplayNameOf(row), tag,
                                                       row.unitName),
                                    RecipeLineNodeImage(row.linkKind), tag);
        // A line whose node could not be added is passed over with its whole branch, as its
        // children would have no parent.
        if (!node) continue;
        ++added;
        pasteChildLines(node, p.children, from);
        tree().expand(node);
    }
    (void)source;
    tree().expand(target);
    return added;
}

// Checks the whole copied recipe, stores its lines below the target and only then shows them. The
// copied node itself is not pasted, just the lines below it.
void Frm_RelationGrid::SCmd_Paste_Click()
{
    const int copied = copied_.empty() ? 0 : tree().find(copied_);
    const int target = tree().selectedIndex();
    // A copy removed since (deleted, or the tree built again) pastes
    // nothing.
    if (copied == 0 || target == 0) return;
    if (!hasCurrentPart()) return;
    // Starts with the copied item itself, so that a line leading back to it is found as a cycle.
    std::vector<std::string> path{KeySubCode(copied_)};
    if (!canPasteUnder(target, kindOf(KeyLinkKind(copied_)), KeySubCode(copied_), KeySubType(copied_), path)) {
        frame::ErrorBox(kCannotAddHere);
        return;
    }
    // Collects the lines below a node as shown, quantities from the tags, calling itself for each
    // child. It is a std::function because an auto lambda cannot name itself inside its own body.
    // The source key lets pasteChildLines find the names later.
    const std::function<std::vector<RecipePasteLine>(int)> copyOf = [&](int node) {
        std::vector<RecipePasteLine> lines;
        for (int ch : tree().children(node)) {
            const std::string k = tree().key(ch);
            lines.push_back({.subCode = KeySubCode(k),
                             .subType = KeySubType(k),
                             .linkKind = kindOf(KeyLinkKind(k)),
                             .num = tree().tag(ch),
                             .children = copyOf(ch),
                             .source = k});
        }
        return lines;
    };
    // The target's present lines go along with the paste, as addresses taken from their keys.
    std::vector<RecipeLineAddress> present;
    for (int ch : tree().children(target)) present.push_back(RecipeLineAddressOf(tree().key(ch)));
    const std::vector<int> siblings = tree().children(target);
    const std::string targetKey = tree().key(target);
    const RecipePaste pasted = PasteRecipeLines(
        KeySubCode(targetKey), KeySubType(targetKey), kindOf(KeyLinkKind(targetKey)),
        static_cast<std::int16_t>(siblings.empty() ? 1 : std::atoi(KeyOrderFlag(tree().key(siblings.back())).c_str()) + 1),
        copyOf(copied), present);
    // After a failure the tree is unchanged and the copy is kept, so the paste can be tried again.
    if (!pasted.ok) return;
    pasteChildLines(target, pasted.lines, copied);
    // A copy serves for one successful paste; another needs the copy command again.
    copied_.clear();
}

// Moves a line within its own recipe. Drops on a top node, on itself or on a line with another
// parent are ignored without a message.
void Frm_RelationGrid::DropOn(const std::string& text, int target)
{
    const int dragged = text.empty() ? 0 : tree().find(text);
    if (target == 0 || dragged == 0 || dragged == target) return;
    const int parent = tree().parent(target);
    if (parent == 0 || tree().parent(dragged) != parent) return;
    // The dragged line lands in front of the target, whichever way it came. With A, B, C, D,
    // dropping D on B gives A, D, B, C, and dropping A on C gives B, A, C, D.
    std::vector<int> order;
    for (int ch : tree().children(parent)) {
        if (ch == dragged) continue;
        if (ch == target) order.push_back(dragged);
        order.push_back(ch);
    }
    std::vector<RecipeLineAddress> lines;
    for (int ch : order) lines.push_back(RecipeLineAddressOf(tree().key(ch)));
    // The new order is stored first; if that fails the tree keeps the old one.
    if (!RenumberRecipeLines(lines)) return;
    // The node numbers in order are used again below to set the keys, so they have to mean the
    // same nodes after this call. The first child then gets order 1 in its key, the second 2 and
    // so on.
    tree().reorderChildren(parent, order);
    // The keys carry the new orders, so that a line added after them
    // takes the next one.
    for (std::size_t i = 0; i < order.size(); ++i)
        tree().setKey(order[i], WithKeyField(tree().key(order[i]), 6, std::to_string(i + 1)));
}

void Frm_RelationGrid::SCmd_Exit_Click()
{
    close();
}

}  // namespace products::screens
