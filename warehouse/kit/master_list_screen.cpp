/*
 * One screen for many master tables, driven by a MasterSpec: the spec gives the columns, filter
 * fields, print format, delete keys and rules, and the record object made from it does the
 * listing, checking and deleting. The constructor builds the controls and binds the commands, then
 * firstShown reads the list, or waits for a search if the spec has filter fields. Add and Modify
 * open a modal dialog on the current grid row. Grid row 0 is the title row and column 0 the row
 * number, so data starts at row 1 and column 1.
 */
#include "warehouse/kit/master_list_screen.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/code_name_dialog.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <QPushButton>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace kit {
namespace {

namespace ui = platform::ui;

constexpr int kBarHeight = 540;
constexpr int kButtonWidth = 1200;
// The back colour a command button takes after Modify and Delete (&HFFC080).
constexpr const char* kUsedButtonStyle = "background-color: #80C0FF";

struct Command {
    const char* name;
    const char* caption;
    int key;
    void (MasterListScreen::*run)();
};

// The one table for both building the buttons and binding their clicks. The key number must agree
// with the function key written in the caption.
const Command kCommands[] = {
    {"SCmd_Add", "追加(F1)", 1, &MasterListScreen::SCmd_Add_Click},
    {"SCmd_Modify", "修正(F2)", 2, &MasterListScreen::SCmd_Modify_Click},
    {"SCmd_Del", "削除(F3)", 3, &MasterListScreen::SCmd_Del_Click},
    {"SCmd_Print", "印刷(F4)", 4, &MasterListScreen::SCmd_Print_Click},
    {"SCmd_Exit", "終了(F12)", 12, &MasterListScreen::SCmd_Exit_Click},
};

bool prints(const MasterSpec& spec)
{
    // The format key decides whether the Print button exists at all, and with it whether print_ is
    // set.
    return spec.formatKey != nullptr;
}

// The window's table: the button bar with the title and the commands the
// spec has, the grid panel below it.
std::vector<ControlSpec> windowRows(const MasterSpec& spec)
{
    std::vector<ControlSpec> rows = {
        {.kind = ControlKind::Panel,
         .name = "BtnContainer",
         .rect = {0, 0, 19200, kBarHeight},
         .anchor = kBarAnchor},
        {.kind = ControlKind::Label,
         .name = "SSPanel1",
         .caption = spec.caption,
         .rect = {60, 30, 3000, 480},
         .font = {.face = face::kGothic, .points = 12},
         .parent = "BtnContainer"},
    };
    int left = 3120;
    for (const Command& c : kCommands) {
        // A skipped Print button leaves no gap, because left moves on only for buttons that are
        // added. Buttons start at 3120 and then every 1260, so Exit stands at 8160 with Print and
        // at 6900 without.
        if (std::string_view(c.name) == "SCmd_Print" && !prints(spec)) continue;
        rows.push_back({.kind = ControlKind::Button,
                        .name = c.name,
                        .caption = c.caption,
                        .rect = {left, 30, kButtonWidth, 480},
                        .parent = "BtnContainer",
                        .key = c.key});
        left += kButtonWidth + 60;
    }
    // The filter bar below the commands, when the list is read on request.
    int gridTop = kBarHeight;
    if (!spec.filter.empty()) {
        rows.push_back({.kind = ControlKind::Panel,
                        .name = "ItemCon",
                        .rect = {0, kBarHeight, 19200, kBarHeight},
                        .anchor = {.right = true}});
        int right = 0;
        for (const MasterFilterField& f : spec.filter) {
            // An empty label text means no label, but the pointer itself must not be null. The
            // label ends 60 before its box: left 1500 and label width 900 give a label from 600 to
            // 1440.
            if (*f.label)
                rows.push_back({.kind = ControlKind::Label,
                                .name = f.labelName,
                                .caption = f.label,
                                .rect = {f.left - f.labelWidth, 120, f.labelWidth - 60, 300},
                                .parent = "ItemCon",
                                .align = Qt::AlignRight | Qt::AlignVCenter});
            rows.push_back({.kind = f.kind == FilterKind::Text ? ControlKind::TextBox : ControlKind::ListCombo,
                            .name = f.box,
                            .rect = {f.left, 90, f.width, 330},
                            .limit = f.limit,
                            .parent = "ItemCon"});
            // Keeps the furthest right edge of all boxes, so the search button lands behind them
            // whatever the order of the fields.
            right = std::max(right, f.left + f.width);
        }
        rows.push_back({.kind = ControlKind::Button,
                        .name = "Cmd_Search",
                        .caption = "検索",
                        .rect = {right + 120, 60, kButtonWidth, 420},
                        .parent = "ItemCon"});
        // The grid starts at 540 without a filter bar and at 1080 with one.
        gridTop += kBarHeight;
    }
    rows.push_back({.kind = ControlKind::Panel,
                    .name = "GridContainer",
                    .rect = {-30, gridTop, 19245, 9000},
                    .anchor = {.right = true, .down = true, .rightGap = -45}});
    rows.push_back({.kind = ControlKind::Grid,
                    .name = "vsFG",
                    .rect = {15, 15, 19200, 8970},
                    .parent = "GridContainer",
                    .anchor = {.right = true, .down = true, .rightGap = 15, .bottomGap = 15}});
    return rows;
}

}  // namespace

std::string InUseMessage(int count)
{
    return "他の部分に使われているので、" + std::to_string(count) + "削除できません。";
}

MasterListScreen::MasterListScreen(const MasterSpec& spec, const ScreenContext& context, QWidget* parent)
    : GridScreen(spec.form, spec.caption, context, parent), spec_(spec), rows_(windowRows(spec))
{
    QFont font(qs(face::kGothic));
    font.setPointSizeF(spec.fontPoints);
    setFont(font);
    // The controls must exist before the look-ups below, which take references to them by name.
    buildControls(rows_);
    auto& grid = *(list_ = &controls().get<ui::FlexGrid>("vsFG"));
    setGrid(&grid);
    modify_ = &controls().get<QPushButton>("SCmd_Modify");
    del_ = &controls().get<QPushButton>("SCmd_Del");
    if (prints(spec)) print_ = &controls().get<QPushButton>("SCmd_Print");
    // The spec may have left a command out, so only the buttons that were built get a handler.
    for (const Command& c : kCommands)
        if (controls().find(c.name)) bindHandler(c.name, [this, run = c.run] { (this->*run)(); });
    connect(&grid, &ui::FlexGrid::dblClick, this, &MasterListScreen::SCmd_Modify_Click);
    for (const MasterFilterField& f : spec.filter) {
        // Both lists get one entry per filter field, with null in the one that does not apply, so
        // an index into spec_.filter fits either of them.
        filterBoxes_.push_back(f.kind == FilterKind::Text ? &controls().get<QLineEdit>(f.box) : nullptr);
        filterLists_.push_back(f.kind == FilterKind::CodeList ? &controls().get<QComboBox>(f.box) : nullptr);
    }
    if (!spec.filter.empty()) bindHandler("Cmd_Search", [this] { Cmd_Search_Click(); });
    FormLayout(*this);
    ApplyGridStyle(grid);
    record_ = spec.record();
    // The other methods use record_ without a test, so a spec that makes no record is stopped
    // here.
    if (!record_) throw std::logic_error(std::string("screen ") + spec.form + ": its MasterSpec row makes no record");
}

MasterListScreen::~MasterListScreen() = default;

platform::ui::FlexGrid& MasterListScreen::vsFG() const
{
    return *list_;
}

MasterRecordPort& MasterListScreen::record()
{
    return *record_;
}

void MasterListScreen::firstShown()
{
    if (spec_.filter.empty()) {
        LoadList();
    } else {
        // The list stays empty until the user searches.
        setUpColumns();
        fillFilterLists();
        setRowCommands();
    }
    // Comes last because setUpColumns gives every column the width of its header and would
    // overwrite widths loaded earlier.
    LoadGridWidths(*this, vsFG());
}

void MasterListScreen::fillFilterLists()
{
    for (std::size_t i = 0; i < spec_.filter.size(); ++i) {
        QComboBox* list = filterLists_[i];
        if (!list) continue;
        // A field without an items function gets an empty list, to which only the dashes are
        // added. They go in after the fill, so they stand first and are selected.
        const std::int32_t n = spec_.filter[i].items ? spec_.filter[i].items() : 0;
        FillComboFromResult(*list, n, true, false, 0);
        list->insertItem(0, QStringLiteral("----------"));
        list->setCurrentIndex(0);
    }
}

void MasterListScreen::Cmd_Search_Click()
{
    for (std::size_t i = 0; i < spec_.filter.size(); ++i) {
        std::string value;
        if (filterBoxes_[i]) value = platform::vb::Trim(filterBoxes_[i]->text().toStdString());
        // The first item, the dashes, filters nothing.
        if (filterLists_[i] && filterLists_[i]->currentIndex() > 0)
            value = values::ComboCode(filterLists_[i]->currentText().toStdString());
        // Every property is set, also with an empty value, so that a condition from the last
        // search does not stay in the record.
        record_->set(spec_.filter[i].property, value);
    }
    setUpColumns();
    listRows();
    setRowCommands();
}

void MasterListScreen::LoadList()
{
    setUpColumns();
    listRows();
    setRowCommands();
}

void MasterListScreen::setUpColumns()
{
    ui::FlexGrid& g = vsFG();
    const int columns = static_cast<int>(spec_.columns.size());
    // Cutting the grid to its title row drops the old list; listRows fills it again.
    g.setRows(1);
    g.setCols(columns + 1);
    g.setTextMatrix(0, 0, "No.");
    g.setColAlignment(0, ui::CellAlign::Center);
    for (int c = 1; c <= columns; ++c) {
        const MasterListColumn& column = spec_.columns[c - 1];
        const std::string header = (column.wordKey ? values::MemoWord(column.wordKey) : "") + column.header;
        g.setTextMatrix(0, c, header);
        // The extra blanks count for the width only and do not get into the header text. Grid
        // column c belongs to spec column c - 1, because column 0 holds the number.
        g.setColWidth(c, columns::HeaderWidthTwips(header + std::string(column.blanks, ' ')));
        g.setColAlignment(c, column.align);
        g.setColHidden(c, column.hidden);
    }
    for (int c = 0; c <= columns; ++c) g.setHeaderAlignment(c, ui::CellAlign::Center);
    g.setColWidth(0, kNumberColumnTwips);
}

void MasterListScreen::listRows()
{
    ui::FlexGrid& g = vsFG();
    const int columns = static_cast<int>(spec_.columns.size());
    std::vector<values::CHashArray> tables;
    std::vector<GridNumberFormat> formats;
    for (int c = 1; c <= columns; ++c) {
        const MasterListColumn& column = spec_.columns[c - 1];
        // A column may show words for its codes. The table is built under the grid column's
        // number, and codesOf is preferred to the fixed text when both are given.
        if (column.codes || column.codesOf) {
            tables.emplace_back();
            tables.back().ImportElement(c, column.codesOf ? column.codesOf() : std::string(column.codes));
        }
        if (column.decimalsOf)
            formats.push_back({static_cast<std::int16_t>(c), static_cast<std::int16_t>(column.decimalsOf())});
    }
    // All codesOf and decimalsOf functions have run by now, so none of them can come between the
    // query and the reading of its result. With no rows, or a negative result, the grid keeps just
    // its title row.
    const std::int32_t n = record_->list();
    if (n > 0) {
        GridFillActive = true;
        FillGridFromResult(g, columns, tables, n, formats, 0);
    }
}

void MasterListScreen::setRowCommands()
{
    // Modify and Delete need a data row; Add works on an empty list and is not touched.
    const bool rows = vsFG().rows() > 1;
    modify_->setEnabled(rows);
    del_->setEnabled(rows);
}

void MasterListScreen::renumber()
{
    ui::FlexGrid& g = vsFG();
    for (int r = 1; r < g.rows(); ++r) g.setTextMatrix(r, 0, std::to_string(r));
}

void MasterListScreen::markButton(QPushButton& button)
{
    button.setStyleSheet(kUsedButtonStyle);
}

void MasterListScreen::runDialog(EditMode mode)
{
    // A spec can bring its own editor; otherwise the common code and name dialog is used. In both
    // cases the step buttons are set before the dialog is shown, since ShowModalCentered comes
    // after.
    if (spec_.rules.editor) {
        MasterEditor editor = spec_.rules.editor(*this, mode);
        if (!editor.dialog || !editor.before || !editor.next)
            throw std::logic_error(std::string("screen ") + spec_.form +
                                   ": the editor must come with its dialog and its two step commands");
        setStepButtons(*editor.before, *editor.next, mode);
        // editor_ and dialog_ point to the dialog only while it is shown. They are cleared at once
        // because the dialog itself is destroyed when this function returns.
        editor_ = editor.dialog.get();
        ShowModalCentered(*editor.dialog, -1);
        editor_ = nullptr;
        return;
    }
    // The dialog calls back into the screen, so that row numbers and buttons can follow the
    // changes it makes to the grid while it is still open.
    CodeNameDialog dialog(*this, vsFG(), spec_, record(), mode, [this] {
        renumber();
        setRowCommands();
    });
    setStepButtons(dialog.beforeButton(), dialog.nextButton(), mode);
    dialog_ = &dialog;
    ShowModalCentered(dialog, -1);
    dialog_ = nullptr;
}

// Previous is available unless the dialog would stand on the first
// record; Next only on a stored record.
void MasterListScreen::setStepButtons(QPushButton& before, QPushButton& next, EditMode mode)
{
    ui::FlexGrid& g = vsFG();
    if (mode == EditMode::Add) {
        // The blank row for the new record is already in the grid, so 2 rows mean the title and
        // that blank row, with no stored record to step back to.
        before.setEnabled(g.rows() != 2);
        next.setEnabled(false);
    } else {
        before.setEnabled(g.row() != 1);
        next.setEnabled(true);
    }
}

void MasterListScreen::SCmd_Add_Click()
{
    ui::FlexGrid& g = vsFG();
    // The blank row must be added and made current before the dialog opens, as setStepButtons
    // counts on it.
    g.setRows(g.rows() + 1);
    g.setRow(g.rows() - 1);
    runDialog(EditMode::Add);
    // The row count is read again because the dialog may have added or removed rows.
    if (g.rows() > 1) {
        g.setRow(g.rows() - 1);
        g.setFocus();
    }
}

void MasterListScreen::SCmd_Modify_Click()
{
    if (vsFG().rows() < 2) return;
    // A double click, the Enter key and the button all end up here, so the current row may still
    // be the title row; the first data row is taken then.
    if (vsFG().row() < 1) vsFG().setRow(1);
    runDialog(EditMode::Modify);
    markButton(*modify_);
}

void MasterListScreen::SCmd_Del_Click()
{
    // The destructor colours the button on every way out, including a refusal and a "no" to the
    // question.
    struct Mark {
        MasterListScreen& s;
        ~Mark() { s.markButton(*s.del_); }
    } mark{*this};
    ui::FlexGrid& g = vsFG();
    if (g.rows() < 2) return;
    if (spec_.rules.mayDelete && !spec_.rules.mayDelete(*this)) return;
    if (!frame::ConfirmBox(kDeleteRows)) return;
    std::vector<int> rows = g.selectedRows();
    // Without a selection the current row is deleted, unless it is the title row.
    if (rows.empty() && g.row() > 0) rows.push_back(g.row());
    // From the bottom up, so that a removal does not shift the rows still to come: for rows 2 and
    // 5, row 5 goes first and 2 keeps its number.
    std::sort(rows.rbegin(), rows.rend());
    std::vector<MasterDeleteKey> keys = spec_.deleteKeys;
    // Without delete keys of its own, the spec's first dialog field is the key and its value is
    // read from column 1. at(0) throws if there is no such field.
    if (keys.empty()) keys.push_back({spec_.dialog.fields.at(0).property, 1});
    int inUse = 0;
    for (int r : rows) {
        for (const MasterDeleteKey& k : keys) record_->set(k.property, platform::vb::Trim(g.textMatrix(r, k.column)));
        // A negative result keeps the row in the list and goes on with the next. The spec's own
        // warning appears for each refused row; otherwise the rows are counted and reported once,
        // after the loop.
        if (spec_.deleteCheck && record_->useCheck() < 0) {
            if (spec_.refusedRowWarning)
                frame::WarningBox(spec_.refusedRowWarning);
            else
                ++inUse;
            continue;
        }
        // The record has said why it failed or refused; rows deleted so far
        // stay deleted.
        if (record_->remove() <= 0) return;
        g.removeItem(r);
    }
    if (inUse > 0) frame::WarningBox(InUseMessage(inUse));
    renumber();
    setRowCommands();
    if (g.rows() > 1) {
        g.setRow(1);
        g.setFocus();
    }
}

std::string MasterListScreen::printRecord(int row) const
{
    const ui::FlexGrid& g = vsFG();
    std::string record;
    for (std::size_t i = 0; i < spec_.printColumns.size(); ++i) {
        // Two layouts: commas between the fields, as in a,b,c, or one after each field, also the
        // last, as in a,b,c,
        if (i > 0 && !spec_.fieldsEndWithComma) record += ",";
        record += values::QuotePrintField(g.textMatrix(row, spec_.printColumns[i]));
        if (spec_.fieldsEndWithComma) record += ",";
    }
    return record;
}

void MasterListScreen::SCmd_Print_Click()
{
    // print_ is null when the spec has no format key, so this test must come before it is used
    // below.
    if (!prints(spec_)) return;
    ui::FlexGrid& g = vsFG();
    if (g.rows() < 2) {
        frame::WarningBox(kNothingToPrint);
        return;
    }
    if (!frame::ConfirmBox(kPrintList)) return;
    QPushButton& print = *print_;
    print.setEnabled(false);
    const frame::PrintEngine& engine = frame::printEngine();
    // FormatFileOfKey reports its own failures. Nothing returns early between switching the button
    // off and on again, so each of these branches gets back to the line that enables it.
    if (const std::optional<std::string> format = FormatFileOfKey(spec_.formatKey);
        format && values::LoadFormatFile(*format, true) != -1) {
        if (!engine.canPrint()) {
            frame::ErrorBox("印刷エンジンが読み込まれていません。");
        } else {
            // The head record is sent only if the engine has this entry, and before the rows. The
            // converted text is a temporary that lives until the call ends.
            if (spec_.headRecord && engine.entries().YvSetPrintHeadData)
                engine.entries().YvSetPrintHeadData(
                    platform::text::cp932(values::QuotePrintField(spec_.headRecord)).c_str());
            // The first row is sent with method 1 and the others with 0, the same pattern
            // PrintFormatRecords uses.
            for (int r = 1; r < g.rows(); ++r) engine.YvSetPrintData(printRecord(r), r == 1 ? 1 : 0);
            engine.YvPrintLabel();
        }
    }
    print.setEnabled(true);
}

void MasterListScreen::SCmd_Exit_Click()
{
    close();
}

bool MasterListScreen::enterKey(QWidget* focus)
{
    // False leaves the key to the caller; true says it was used up. Only Enter on the grid itself
    // opens the dialog.
    if (focus != &vsFG()) return false;
    SCmd_Modify_Click();
    return true;
}

}  // namespace kit
