/*
 * Lists stocktaking differences for a range of days, with quantities before and after the count,
 * the difference, price and amount, and passes the list on to a printout or a CSV file. The search
 * hands both days to a Cls_Check object, fills the grid from its result and then formats the
 * number cells in place. Printing and export run no query of their own: they read the grid's
 * texts, so they deliver what the last search left there. Row 0 is the header throughout, and data
 * starts at row 1.
 */
#include "warehouse/stocktaking/frm_diff.h"

#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/csv_file.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/values/text.h"

#include <QPushButton>
#include <cstdio>
#include <cstdlib>

namespace stocktaking {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;

// The names tie each handler to a button in kControls, so renaming a control means changing it in
// both tables.
const kit::Handler<Frm_Diff> kHandlers[] = {
    {"SearchBTN", &Frm_Diff::SearchBTN_Click},
    {"SCmd_Print", &Frm_Diff::SCmd_Print_Click},
    {"SCmd_Output", &Frm_Diff::SCmd_Output_Click},
    {"SCmd_Exit", &Frm_Diff::SCmd_Exit_Click},
};

// Both bars are 600 high, so the second ends at 1200. The grid starts at 600 + 660 = 1260, which
// leaves a gap of 60 below them.
constexpr int kBarHeight = 600;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {60, 60, 1200, 480}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Output", .caption = "CSV出力(F5)", .rect = {1320, 60, 1440, 480}, .parent = "BtnContainer", .key = 5},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {2820, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, 600}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "棚卸日：", .rect = {60, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {1320, 120, 2000, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "-->", .rect = {3380, 150, 480, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_zsDate2", .rect = {3920, 120, 2000, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F3)", .rect = {6120, 60, 1200, 450}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {60, kBarHeight + 660, 19080, 6000}, .anchor = {.right = true, .down = true}},
};
// clang-format on

// The book, counted and difference columns show the parts' decimals, the
// price and the amount two.
constexpr int kQuantityColumns[] = {kDiffBooked, kDiffCounted, kDiffDifference};
constexpr int kMoneyColumns[] = {kDiffPrice, kDiffAmount};

// Turns "1234.5" into "1234.50", and an empty or non-numeric text into "0.00". The text must come
// without thousands separators, because strtod stops at the first character that does not belong
// to a number.
std::string money(const std::string& shown)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", std::strtod(shown.c_str(), nullptr));
    return text;
}

// A CSV field: quoted as a print field is, with the print field's blank
// after a double-byte text of odd length, and a quote inside written twice
// so that a CSV reader takes the value whole.
std::string csvField(const std::string& text)
{
    std::string field = "\"";
    for (const char c : text) {
        // The extra quote goes in front of the one copied next, so a"b is written as "a""b".
        if (c == '"') field += '"';
        field += c;
    }
    // Length and width are tested on the original text, so doubled quotes do not change whether it
    // counts as odd. A double-byte text of three characters gets one blank before the closing
    // quote, one of four gets none.
    if (!values::IsSingleByte(text) && platform::vb::Len(text) % 2 == 1) field += ' ';
    return field + "\"";
}

// The list's columns as the difference query delivers them.
struct DiffRow {};
// DiffRow is empty and serves only as the template argument: the cells are filled from the query
// result, so the columns need no row type to read from.
constexpr kit::GridColumn<DiffRow> kColumns[] = {
    {.id = kDiffNo, .header = "No.", .align = ui::CellAlign::Center},
    {.id = kDiffCode, .header = "コード                      ", .align = ui::CellAlign::Center},
    {.id = kDiffType, .header = "型式                    ", .align = ui::CellAlign::Center},
    {.id = kDiffName, .header = "名称                                             ", .align = ui::CellAlign::Center},
    {.id = kDiffLot, .headerKey = "TXT_LOTNO", .headerTail = "   "},
    {.id = kDiffBooked, .header = "棚卸前在庫数", .align = ui::CellAlign::Right},
    {.id = kDiffCounted, .header = "棚卸後在庫数", .align = ui::CellAlign::Right},
    {.id = kDiffDifference, .header = "差異数  ", .align = ui::CellAlign::Right},
    {.id = kDiffPrice, .header = "単価  ", .align = ui::CellAlign::Right},
    {.id = kDiffAmount, .header = "金額    ", .align = ui::CellAlign::Right},
    {.id = kDiffDate, .header = "棚卸日           "},
};
// Cells are addressed by the column ids, so the build stops if an entry is out of order or if a
// column is added to the ids but not to this table.
static_assert(kit::ColumnsInOrder(kColumns) && std::size(kColumns) == kDiffCols);

}  // namespace

// setGrid must come before the first use of grid(), which the styling and buildGrid depend on. The
// stored widths are loaded last, so that buildGrid does not overwrite them.
Frm_Diff::Frm_Diff(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "棚卸差異リスト", context, parent),
      check_(std::make_unique<Cls_Check>()),
      c_(bind(buildControls(kControls)))
{
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    kit::ApplyGridStyle(*grid());
    kit::FormLayout(*this);
    // Both pickers start switched on, so the first search already has a day at each end.
    for (kit::DatePicker* picker : {&c_.from, &c_.to}) picker->setChecked(true);
    buildGrid();
    bindHandlers<Frm_Diff>(kHandlers);
    kit::LoadGridWidths(*this, *grid());
}

// Defined here, where check.h makes Cls_Check complete, as deleting the owned object requires.
Frm_Diff::~Frm_Diff() = default;

Frm_Diff::Controls Frm_Diff::bind(const kit::ControlMap& controls)
{
    return {
        .from = controls.get<kit::DatePicker>("DTP_ZsDate"),
        .to = controls.get<kit::DatePicker>("DTP_zsDate2"),
        .search = controls.get<QPushButton>("SearchBTN"),
        .print = controls.get<QPushButton>("SCmd_Print"),
    };
}

void Frm_Diff::buildGrid()
{
    kit::BuildGridColumns<DiffRow>(*grid(), kColumns, context());
    // Set after the columns are built, so that this width replaces whatever the header gave the
    // number column.
    grid()->setColWidth(kDiffNo, kit::kNumberColumnTwips);
}

void Frm_Diff::SearchBTN_Click()
{
    ui::FlexGrid& g = *grid();
    {
        // The form and the button stay off while the list is read, so that
        // nothing else starts meanwhile.
        const kit::OffWhileRunning button(c_.search);
        const kit::OffWhileRunning form(*this);
        check_->SearchDate = c_.from.text();
        check_->SearchDate2 = c_.to.text();
        const std::int32_t rows = check_->GetDiffData();
        // The warning does not end the search: the fill below still runs with 0 rows, so the
        // previous list does not stay on screen beside the new dates.
        if (rows < 1) frame::WarningBox(kit::kNoStockRows);
        kit::GridFillActive = true;
        kit::FillGridFromResult(g, kDiffCols - 1, {}, std::max(rows, 0), {}, 1);
        // Formatting overwrites the raw cell texts, so print and CSV carry the same decimals as
        // the screen.
        for (int r = 1; r < g.rows(); ++r) {
            for (const int c : kQuantityColumns)
                g.setTextMatrix(r, c, values::FormatQtyText(g.textMatrix(r, c), 1, values::kPartsQty));
            for (const int c : kMoneyColumns) g.setTextMatrix(r, c, money(g.textMatrix(r, c)));
        }
    }
    // Placed after the block because Qt gives no focus to a disabled widget, and the form is
    // enabled again only when the guards go out of scope.
    g.setFocus();
}

// Joins the cells from kDiffCode on, leaving out the running number. Hidden columns are included,
// unlike in csvLine, so each field keeps its position in the record.
std::string Frm_Diff::printRecord(int row) const
{
    std::string record;
    for (int c = kDiffCode; c < kDiffCols; ++c) {
        if (c > kDiffCode) record += ",";
        record += values::QuotePrintField(grid()->textMatrix(row, c));
    }
    return record;
}

std::string Frm_Diff::csvLine(int row) const
{
    std::string line;
    for (int c = kDiffCode; c < grid()->cols(); ++c) {
        if (grid()->colHidden(c)) continue;
        // An empty line means that no field has been written yet. This holds even when the first
        // value is empty, because csvField returns at least the two quotes.
        if (!line.empty()) line += ",";
        line += csvField(grid()->textMatrix(row, c));
    }
    return line;
}

void Frm_Diff::SCmd_Print_Click()
{
    const ui::FlexGrid& g = *grid();
    // One row is the header alone, so there is nothing to print and no question is asked.
    if (g.rows() < 2) {
        frame::WarningBox("印刷対象のデータがありません!");
        return;
    }
    if (!frame::ConfirmBox("リストを印刷します、よろしいですか？")) return;
    const kit::OffWhileRunning running(c_.print);
    std::vector<std::string> records;
    // All records are collected before the print call, which takes them as one list.
    for (int r = 1; r < g.rows(); ++r) records.push_back(printRecord(r));
    kit::PrintFormatRecords("DiffNumList", std::nullopt, records, 1);
}

void Frm_Diff::SCmd_Output_Click()
{
    // A save chooser: the list usually goes into a new file.
    const std::string path = kit::ChooseCsvSaveFile(this, "diff.csv");
    // An empty path means that no file was chosen, so the method ends without writing or reporting
    // anything.
    if (path.empty()) return;
    ui::FlexGrid& g = *grid();
    // The callback makes each row the current one before building its text, so the grid's
    // selection moves during the export and does not return to where it was.
    const bool written = kit::WriteCsvFile(this, path, g.rows(), [&](int r) {
        g.setRow(r);
        return csvLine(r);
    });
    // Without a complete file the success message must not appear.
    if (!written) return;
    frame::InfoBox("ＣＳＶ出力が完了しました。");
}

void Frm_Diff::SCmd_Exit_Click()
{
    close();
}

}  // namespace stocktaking
