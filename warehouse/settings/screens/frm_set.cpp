/*
 * Shows the layout of one exchange kind and turns the user's clicks into LayoutEdit calls, with
 * the selectable fields in a list and the chosen ones in a grid. The constructor builds the
 * controls without data, and firstShown() fills edit_, so the layout handlers test it before use.
 * After an edit the grid is redrawn from edit_, which is the one holder of the layout, and
 * markLayoutChange() sets the confirm button. That button also serves the unsaved guard, together
 * with save(). For one kind the window offers in addition to empty a database table, which works
 * apart from the layout.
 */
#include "warehouse/settings/frm_set.h"

#include "platform/ui/flex_grid.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/products/products.h"
#include "warehouse/values/captions.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace settings {
namespace {

using kit::ControlKind;
using kit::EditorKind;
namespace ui = platform::ui;

constexpr int kBarHeight = 600;
// The index column is hidden and carries the field index of the row; kCols is the number of
// columns, not a column.
enum Column { kCaptionCol, kWidthCol, kIndexCol, kCols };
constexpr ui::VbColor kWidthBack = 16579795;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Pnl_Caption", .caption = "", .rect = {60, 60, 3600, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "設定(F5)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 5, .start = kit::StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Button, .name = "SSCmd_RelationClear", .caption = "構成初期化", .rect = {6300, 60, 1500, 480}, .parent = "BtnContainer", .start = kit::StartState::Hidden},
    {.kind = ControlKind::Panel, .name = "Frame_Set", .rect = {120, 720, 9000, 500}},
    {.kind = ControlKind::Option, .name = "Option1", .caption = "CSV形式", .rect = {120, 100, 2000, 300}, .parent = "Frame_Set"},
    {.kind = ControlKind::Option, .name = "Option2", .caption = "固定長(区切りなし)", .rect = {2400, 100, 2800, 300}, .parent = "Frame_Set"},
    {.kind = ControlKind::Option, .name = "Option3", .caption = "固定長＋カンマ区切り", .rect = {5400, 100, 3200, 300}, .parent = "Frame_Set"},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "選択可能なデータ項目", .rect = {120, 1320, 4200, 300}},
    {.kind = ControlKind::Panel, .name = "AvailableArea", .rect = {120, 1680, 4200, 7800}},
    {.kind = ControlKind::Button, .name = "Btn_Right", .caption = "＞＞", .rect = {4500, 3000, 900, 450}},
    {.kind = ControlKind::Button, .name = "Btn_Left", .caption = "＜＜", .rect = {4500, 3600, 900, 450}},
    {.kind = ControlKind::Button, .name = "Btn_Up", .caption = "▲", .rect = {4500, 4800, 900, 450}},
    {.kind = ControlKind::Button, .name = "Btn_Down", .caption = "▼", .rect = {4500, 5400, 900, 450}},
    {.kind = ControlKind::Label, .name = "SSPanel2", .caption = "選択されたデータ項目", .rect = {5580, 1320, 5400, 300}},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {5580, 1680, 5400, 7800}},
};
// clang-format on

const kit::Handler<Frm_Set> kHandlers[] = {
    {"SCmd_Confirm", &Frm_Set::SCmd_Confirm_Click},
    {"SCmd_Exit", &Frm_Set::SCmd_Exit_Click},
    {"SSCmd_RelationClear", &Frm_Set::SSCmd_RelationClear_Click},
    {"Btn_Right", &Frm_Set::Btn_Right_Click},
    {"Btn_Left", &Frm_Set::Btn_Left_Click},
    {"Btn_Up", &Frm_Set::Btn_Up_Click},
    {"Btn_Down", &Frm_Set::Btn_Down_Click},
};

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

// The window's caption: the table's, the article word before it, or the
// menu caption without its access key for the master kinds.
std::string titleOf(const LayoutMode& m)
{
    // The configured word is joined directly to the title, without a blank between them.
    if (m.articleWord) return values::MemoWord("ITEMNAME") + m.title;
    if (*m.title) return m.title;
    static const std::pair<int, const char*> kMenuCaptions[] = {
        {14, "出庫先データ受信設定"}, {15, "仕入先データ受信設定"},   {16, "生産指示データ受信設定"},
        {17, "製品データ受信設定"},   {18, "レシピデータ受信設定"},   {19, "配合指示データ受信設定"},
        {25, "配合実績データ送信設定"},
    };
    // Reached by the kinds whose title is "". Kind 16, for instance, gets "生産指示データ受信設定", passed
    // through the plant's wording; a number missing from the table ends in an empty caption.
    for (const auto& [mode, caption] : kMenuCaptions)
        if (mode == m.kind->mode) return values::UserFieldCaption(caption);
    return {};
}

// A window number without a layout falls back to the first row of the table, so the reference that
// the constructor keeps is bound to a real row.
const LayoutMode& modeOf(const kit::ScreenContext& context)
{
    const LayoutMode* m = LayoutModeOf(context.mode);
    return m ? *m : LayoutModes().front();
}

}  // namespace

Frm_Set::Frm_Set(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "", context, parent), mode_(&modeOf(context)), c_(bind(buildControls(kControls)))
{
    const QString title = q(titleOf(*mode_));
    setWindowTitle(title);
    controls().get<QLabel>("Pnl_Caption").setText(title);
    // The grid is registered before the grid() calls further down use it.
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    auto* area = &controls().get<QWidget>("AvailableArea");
    available_ = new QListWidget(area);
    available_->setObjectName("Lst_Old");
    available_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    (new QVBoxLayout(area))->addWidget(available_);
    // Runs the same handler as the ＞＞ button, so it adds whatever is selected in the list at that
    // moment.
    connect(available_, &QListWidget::itemDoubleClicked, this, [this] { Btn_Right_Click(); });
    grid()->setCols(kCols);
    grid()->setRows(1);
    grid()->setTextMatrix(0, kCaptionCol, "データ項目");
    grid()->setTextMatrix(0, kWidthCol, "桁数");
    grid()->setColHidden(kIndexCol, true);
    grid()->setColWidth(kCaptionCol, 3600);
    grid()->setColWidth(kWidthCol, 1200);
    // A bit set of the formats that the kind supports, where bit n stands for format n. A value of
    // 6 shows both fixed-width buttons, a value of 1 neither; the CSV button is visible in either
    // case.
    const unsigned formats = mode_->kind->formats;
    c_.fixed.setVisible(formats & (1u << 1));
    c_.fixedWithCommas.setVisible(formats & (1u << 2));
    c_.relationClear.setVisible(mode_->kind->mode == 18);
    bindHandlers<Frm_Set>(kHandlers);
    // clicked comes from the user and not from setChecked(), so setting the button in firstShown()
    // does not call setFormat() on a layout just loaded.
    for (auto [button, format] : {std::pair{&c_.csv, "0"}, {&c_.fixed, "1"}, {&c_.fixedWithCommas, "2"}})
        connect(button, &QRadioButton::clicked, this, [this, format] { formatChosen(format); });
    setUnsavedGuard(&c_.confirm, [this] { return save(); });
    // The editors are made here because showChosen() closes them before it draws, the first time
    // included.
    bindWidthEditor();
}

Frm_Set::~Frm_Set() = default;

// Looks the controls up by name once. The names have to agree with kControls, where each control's
// type is set as well.
Frm_Set::Controls Frm_Set::bind(const kit::ControlMap& controls)
{
    return {.confirm = controls.get<QPushButton>("SCmd_Confirm"),
            .relationClear = controls.get<QPushButton>("SSCmd_RelationClear"),
            .csv = controls.get<QRadioButton>("Option1"),
            .fixed = controls.get<QRadioButton>("Option2"),
            .fixedWithCommas = controls.get<QRadioButton>("Option3")};
}

// The fields are read after the first paint, so that the window shows at
// once.
void Frm_Set::firstShown()
{
    edit_ = LayoutEdit::load(*mode_);
    // A stored format other than "1" or "2" shows as CSV, in line with LayoutEdit::fixed().
    const std::string& f = edit_->format();
    (f == "1" ? c_.fixed : f == "2" ? c_.fixedWithCommas : c_.csv).setChecked(true);
    showAvailable();
    showChosen();
    // Can enable the button before any edit, when stored column entries that name no field were
    // left out on loading.
    markLayoutChange();
}

// Sets up typing of widths in the grid: fill decides whether a cell opens, check tidies the text,
// commit passes it to edit_ and next picks the following cell.
void Frm_Set::bindWidthEditor()
{
    editors_ = std::make_unique<kit::CellEditors>(
        *grid(), kit::CellEditors::Hooks{
                     .fill = [this](int row, int col) {
                         // No editor opens in CSV, outside the width column or on the heading row.
                         // The test of row also protects the row - 1 below, which turns a grid row
                         // into an index of chosen().
                         if (!edit_ || !edit_->fixed() || col != kWidthCol || row < 1) return EditorKind::None;
                         QLineEdit& text = editors_->text();
                         text.setMaxLength(4);
                         text.setText(q(edit_->chosen()[static_cast<std::size_t>(row - 1)].width));
                         text.selectAll();
                         return EditorKind::Text;
                     },
                     .check = [](const kit::CellEdit& e) {
                         // Blanks go wherever they stand, so "1 0" becomes "10". An empty text
                         // passes here and is refused by LayoutEdit::save() in the fixed formats.
                         std::string t = e.text;
                         t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
                         return kit::TextCheck{.value = t};
                     },
                     .commit = [this](const kit::CellEdit& e, const kit::TextCheck& c) {
                         // The layout keeps the bare number; the "B" is added for display alone.
                         // Storing it would make the digit check at saving fail.
                         edit_->setWidth(static_cast<std::size_t>(e.row - 1), c.value);
                         grid()->setTextMatrix(e.row, kWidthCol, c.value + "B");
                         markLayoutChange();
                     },
                     .next = [this](int row, int) -> std::optional<kit::GridCell> {
                         // Moves down the width column and stays on the last row when there is
                         // none below.
                         if (row + 1 >= grid()->rows()) return kit::GridCell{row, kWidthCol};
                         return kit::GridCell{row + 1, kWidthCol};
                     },
                 });
    QLineEdit& box = editors_->make<QLineEdit>(EditorKind::Text, "txt_byte", kit::ChangeRule::Typed);
    // Keeps other characters out while typing; no decimal point is wanted, since a width is a
    // whole number of bytes.
    kit::AttachKeyFilter(box, [&box](int ch) {
        return kit::NumericKeyFilter(ch, false, true, box.text().toStdString(), box.selectedText().toStdString());
    });
    ui::FlexGrid& g = *grid();
    connect(&g, &ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        // Row 0 is the heading and has no width. The width cell opens whichever column the cursor
        // is in.
        if (key == Qt::Key_Space && grid()->row() > 0) editors_->open(grid()->row(), kWidthCol);
    });
    connect(&g, &ui::FlexGrid::dblClick, this, [this] {
        if (grid()->row() > 0) editors_->open(grid()->row(), kWidthCol);
    });
}

void Frm_Set::showAvailable()
{
    available_->clear();
    for (const AvailableField& f : edit_->available()) {
        auto* item = new QListWidgetItem(q(f.text(edit_->fixed())), available_);
        // The field index travels with the item, because its text changes with the format and
        // could not identify the field.
        item->setData(Qt::UserRole, f.index);
    }
}

// Redraws the grid from edit_. The selection is given as indexes of chosen(), and rows that are
// not in it are deselected, so a call without the argument clears the selection.
void Frm_Set::showChosen(const std::set<std::size_t>& selected)
{
    // Closed first, because the rows beneath an open editor are about to be rewritten or removed.
    editors_->closeAll();
    ui::FlexGrid& g = *grid();
    const auto& chosen = edit_->chosen();
    // Row 0 is the heading, so the field at index i stands in grid row i + 1.
    g.setRows(static_cast<int>(chosen.size()) + 1);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.setTextMatrix(r, kCaptionCol, edit_->shownCaption(i));
        g.setTextMatrix(r, kWidthCol, chosen[i].width.empty() && !edit_->fixed() ? "" : chosen[i].width + "B");
        g.setCellBackColor(r, kWidthCol, kWidthBack);
        g.setTextMatrix(r, kIndexCol, std::to_string(chosen[i].index));
        g.setSelected(r, selected.count(i) > 0);
    }
    g.setColHidden(kWidthCol, !edit_->fixed());
}

// Converts grid rows to indexes of chosen(): rows 0, 2 and 4 give 1 and 3, as the heading is
// dropped.
std::set<std::size_t> Frm_Set::selectedRows() const
{
    std::set<std::size_t> rows;
    for (int r : grid()->selectedRows())
        if (r > 0) rows.insert(static_cast<std::size_t>(r - 1));
    return rows;
}

// To be called after each edit; the confirm button's state is what SCmd_Confirm_Click() tests
// before it saves.
void Frm_Set::markLayoutChange()
{
    c_.confirm.setEnabled(edit_ && edit_->changed());
}

void Frm_Set::formatChosen(const char* format)
{
    if (!edit_) return;
    editors_->closeAll();
    edit_->setFormat(format);
    // The list is redrawn too, since its texts carry the widths in the fixed formats and not in
    // CSV.
    showAvailable();
    showChosen();
    markLayoutChange();
}

void Frm_Set::Btn_Right_Click()
{
    if (!edit_) return;
    std::vector<int> picked;
    // Goes through the list from top to bottom, so the fields are added in list order, not in the
    // order they were clicked.
    for (int i = 0; i < available_->count(); ++i)
        if (available_->item(i)->isSelected()) picked.push_back(available_->item(i)->data(Qt::UserRole).toInt());
    edit_->add(picked);
    showChosen();
    markLayoutChange();
}

void Frm_Set::Btn_Left_Click()
{
    if (!edit_) return;
    const std::string kept = edit_->remove(selectedRows());
    // Drawn before the warning, so that the rows that could be removed are already gone behind the
    // message box.
    showChosen();
    markLayoutChange();
    if (!kept.empty()) frame::WarningBox(kept);
}

void Frm_Set::Btn_Up_Click()
{
    if (!edit_) return;
    // selectedRows() is read before the redraw, and moveUp() returns the new positions, so the
    // same fields stay selected and the button can be pressed again to move them further.
    showChosen(edit_->moveUp(selectedRows()));
    markLayoutChange();
}

void Frm_Set::Btn_Down_Click()
{
    if (!edit_) return;
    showChosen(edit_->moveDown(selectedRows()));
    markLayoutChange();
}

bool Frm_Set::save()
{
    // Before the layout is loaded there is nothing to save, which counts as success.
    if (!edit_) return true;
    if (const auto refused = edit_->save()) {
        // A refusal leaves the button enabled and returns false, so the edits stay open for
        // correction.
        frame::WarningBox(*refused);
        return false;
    }
    c_.confirm.setEnabled(false);
    return true;
}

void Frm_Set::SCmd_Confirm_Click()
{
    // With no change pending the button is disabled and nothing is written.
    if (c_.confirm.isEnabled()) save();
}

void Frm_Set::SCmd_Exit_Click()
{
    close();
}

// Works on the database as soon as the user agrees. It does not touch edit_ or the confirm button,
// and leaving the window without saving does not undo it.
void Frm_Set::SSCmd_RelationClear_Click()
{
    if (!frame::ConfirmBox("構成テーブルをすべて削除してよろしいですか？")) return;
    frame::Program& p = frame::program();
    // Qt stacks override cursors, so this call needs its restoreOverrideCursor() before the
    // function ends; here that comes ahead of the result message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    products::Cls_Relation relation;
    relation.DelAllData();
    // The deletion reports no result: what is left tells.
    std::string left;
    const std::int32_t rows =
        frame::RunSql(p.DbConnection, "SELECT count(*) FROM t_relation", {}, left, frame::kPlainBuffer);
    QApplication::restoreOverrideCursor();
    // Success needs a result row whose first value is 0. The text is cut at the first tab or line
    // break, so "0\r\n" counts as empty and "12\r\n" does not; a query that returns no row is
    // reported as a failure.
    const bool deleted = rows > 0 && left.substr(0, left.find_first_of("\t\r\n")) == "0";
    frame::InfoBox(deleted ? "構成テーブルをすべて削除しました。" : "削除は失敗しました。");
}

}  // namespace settings
