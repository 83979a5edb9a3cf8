/*
 * Reads one month's totals into a grid, then makes printed pages and a CSV file from the grid's
 * text rather than from a new query. View empties the grid, runs the report's own query and passes
 * a positive row count to load; Print and CSV work on whatever rows that left behind. The column
 * numbers are therefore the shared contract: the column tables, the record lists, the CSV header
 * lines and the group keys must agree on them. The case totals also store their subtotals as
 * hidden grid rows, marked by a word in the part code column, which paging and CSV writing look
 * for.
 */
#include "warehouse/closing/screens/month_report.h"

#include "platform/ui/flex_grid.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/csv_file.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace closing {
namespace {

using kit::ControlKind;
namespace ui = platform::ui;
using ui::CellAlign;

constexpr const char* kNothingToPrint = "印刷対象のデータがありません!";
constexpr int kBarHeight = 600;
constexpr int kFilterHeight = 1020;
// The usage report puts this entry first in the department list, and its query compares the chosen
// text with it to send no department code.
constexpr const char* kAllDepartments = "----------";

// The names must match control names in kControls, since the constructor binds the buttons through
// this table.
const kit::Handler<MonthReportScreen> kHandlers[] = {
    {"sCmd_View", &MonthReportScreen::sCmd_View_Click},
    {"SCmd_Print", &MonthReportScreen::SCmd_Print_Click},
    {"SCmd_Output", &MonthReportScreen::SCmd_Output_Click},
    {"SCmd_Exit", &MonthReportScreen::SCmd_Exit_Click},
};

// clang-format off
// The case totals have the first kSharedControls; the usage report adds
// its filters. The title panel takes the screen's caption.
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .rect = {60, 60, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {2520, 60, 1200, 480}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Output", .caption = "CSV出力", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "集計月度:", .rect = {60, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight | Qt::AlignVCenter},
    {.kind = ControlKind::DateBox, .name = "Dtp_Date1", .rect = {1320, 120, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "sCmd_View", .caption = "表示(F3)", .rect = {14100, 60, 1320, 480}, .parent = "ItemCon", .key = 3},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + kFilterHeight, 19245, 6000}, .anchor = {.right = true, .down = true}},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "部品コード：", .rect = {3240, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight | Qt::AlignVCenter},
    {.kind = ControlKind::TextBox, .name = "edt_Code1", .rect = {4500, 120, 1800, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "-->", .rect = {6330, 150, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "edt_Code2", .rect = {6660, 120, 1800, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "仕入先：", .rect = {3240, 570, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight | Qt::AlignVCenter},
    {.kind = ControlKind::TextBox, .name = "edt_SupCode1", .rect = {4500, 540, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "-->", .rect = {6330, 570, 300, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "edt_SupCode2", .rect = {6660, 540, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "部門：", .rect = {8580, 150, 900, 300}, .parent = "ItemCon", .align = Qt::AlignRight | Qt::AlignVCenter},
    {.kind = ControlKind::ListCombo, .name = "cmb_Dept", .rect = {9540, 120, 2400, 330}, .font = {.points = 9.75}, .parent = "ItemCon"},
};
// Counts the entries from BtnContainer through vsFG, so the order of kControls matters. A control
// both reports need must go before Label2 and raise this number; one added at the end reaches the
// usage report alone. The base constructor looks up its title, picker, print button and grid among
// these ten.
constexpr std::size_t kSharedControls = 10;

// Empty because the columns here carry only heading, alignment and visibility; the cells are
// filled by column number from the query result.
struct ReportRow {};
using Column = kit::GridColumn<ReportRow>;
constexpr auto kHidden = kit::HideRule::Always;
constexpr auto kLeft = CellAlign::Left;
constexpr auto kRight = CellAlign::Right;
constexpr auto kCentre = CellAlign::Center;

// Hidden columns are still filled and used: supplier name, section, year, month and closing day
// make the page groups and heads, and the CSV file writes them all. Removing one as unseen would
// shift the numbers after it.
constexpr Column kUsageColumns[] = {
    {.id = 0, .header = "  No.", .align = kRight},
    {.id = 1, .header = "年   ", .align = kCentre, .hide = kHidden},
    {.id = 2, .header = "月 ", .align = kCentre, .hide = kHidden},
    {.id = 3, .header = "用紙コード", .align = kLeft},
    {.id = 4, .header = "用紙名                 ", .align = kLeft},
    {.id = 5, .header = " 前月末在庫", .align = kRight},
    {.id = 6, .header = "顧客名称       ", .align = kLeft, .hide = kHidden},
    {.id = 7, .header = "顧客コード", .align = kCentre, .hide = kHidden},
    {.id = 8, .header = "当月入庫数", .align = kRight},
    {.id = 9, .header = "    送付数 ", .align = kRight},
    {.id = 10, .header = "    返還数 ", .align = kRight},
    {.id = 11, .header = "    廃棄数 ", .align = kRight},
    {.id = 12, .header = "当月使用量", .align = kRight},
    {.id = 13, .header = "現在在庫", .align = kRight},
    {.id = 14, .header = "課係り   ", .align = kLeft, .hide = kHidden},
    {.id = 15, .header = "去年当月使用量", .align = kRight},
    {.id = 16, .header = "一昨年当月使用量", .align = kRight},
    {.id = 17, .header = "締め日", .align = kCentre, .hide = kHidden},
    {.id = 18, .header = "ロットNo", .align = kLeft},
    {.id = 19, .header = "発注単位  ", .align = kRight},
    {.id = 20, .header = "分類コード", .align = kCentre, .hide = kHidden},
    {.id = 21, .header = "分類名称", .align = kLeft},
    {.id = 22, .header = "部門コード", .align = kCentre, .hide = kHidden},
    {.id = 23, .header = "部門名称", .align = kLeft},
};
// The 24 are the running number and the 23 data columns the constructor passes to the frame; both
// must change together, along with the CSV header line.
static_assert(kit::ColumnsInOrder(kUsageColumns) && std::size(kUsageColumns) == 24);

constexpr Column kCaseColumns[] = {
    {.id = 0, .header = "No.  ", .align = kRight},
    {.id = 1, .header = "年     ", .align = kCentre, .hide = kHidden},
    {.id = 2, .header = "月  ", .align = kCentre, .hide = kHidden},
    {.id = 3, .header = "用紙コード ", .align = kLeft},
    {.id = 4, .header = "用紙名           ", .align = kLeft},
    {.id = 5, .header = "ケース入数  ", .align = kRight},
    {.id = 6, .header = "当月入庫枚数", .align = kRight, .hide = kHidden},
    {.id = 7, .header = "当月入庫箱数", .align = kRight},
    {.id = 8, .header = "当月出庫枚数", .align = kRight, .hide = kHidden},
    {.id = 9, .header = "当月出庫箱数", .align = kRight},
    {.id = 10, .header = "当月返庫箱数", .align = kRight},
    {.id = 11, .header = "当月送付箱数", .align = kRight},
    {.id = 12, .header = "当月返還箱数", .align = kRight},
    {.id = 13, .header = "当月廃棄箱数", .align = kRight},
    {.id = 14, .header = "現在在庫枚数", .align = kRight, .hide = kHidden},
    {.id = 15, .header = "現在在庫箱数", .align = kRight},
    {.id = 16, .header = "当月入出庫箱数", .align = kRight},
    {.id = 17, .header = "顧客コード", .align = kCentre, .hide = kHidden},
    {.id = 18, .header = "顧客名称", .align = kLeft},
    {.id = 19, .header = "分類コード", .align = kCentre, .hide = kHidden},
    {.id = 20, .header = "分類名称  ", .align = kLeft},
    {.id = 21, .header = "部門コード", .align = kCentre, .hide = kHidden},
    {.id = 22, .header = "部門名称  ", .align = kLeft},
};
// One running number column and the 22 data columns Frm_CaseTotal passes to the frame.
static_assert(kit::ColumnsInOrder(kCaseColumns) && std::size(kCaseColumns) == 23);
// clang-format on

const MonthReportKind kUsage{
    .formName = Frm_ZaikoSu_Report::kFormName,
    .caption = "使用量在庫量報告",
    .formatKey = "ZaikoSu_Report",
    .controls = kControls,
    .csvHeader = "年,月,用紙コード,用紙名,前月末在庫,顧客名称,顧客コード,当月入庫数,送付数,返還数,廃棄数,当月使用量,"
                 "現在在庫,課係り,去年当月使用量,一昨年当月使用量,締め日,ロットNo,発注単位,分類コード,分類名称,"
                 "部門コード,部門名称",
};
const MonthReportKind kCases{
    .formName = Frm_CaseTotal::kFormName,
    .caption = "入出庫箱数集計",
    .formatKey = "CaseTotal",
    .controls = std::span(kControls).first(kSharedControls),
    .csvHeader = "年,月,用紙コード,用紙名,ケース入数,当月入庫枚数,当月入庫箱数,当月出庫枚数,当月出庫箱数,当月返庫箱数,"
                 "当月送付箱数,当月返還箱数,当月廃棄箱数,現在在庫枚数,現在在庫箱数,当月入出庫箱数,顧客コード,顧客名称,"
                 "分類コード,分類名称,部門コード,部門名称",
};

// The usage report's columns of a page's data record.
constexpr int kUsageRecord[] = {3, 4, 5, 8, 9, 10, 11, 12, 13, 18, 19};
// Numbers in kUsageColumns. These five are hidden in the grid and absent from kUsageRecord, as
// they go into the page's head and grouping instead.
constexpr int kUsageSupplier = 6, kUsageSection = 14, kUsageYear = 1, kUsageMonth = 2, kUsageDay = 17;
// The case totals' columns of a data record, the summed ones, the movement
// ones among them and the stock cases.
constexpr int kCaseRecord[] = {3, 4, 5, 7, 9, 10, 11, 12, 13, 15, 16, 21, 22};
// The position in this list is also the index into Sums, so sums[0] belongs to column 7 and
// sums[7] to column 16.
constexpr std::array<int, 8> kSummed = {7, 9, 10, 11, 12, 13, 15, 16};
// Numbers in kCaseColumns, used both for grid columns and for the fields of a result row, because
// load copies field c into column c.
constexpr int kCaseCode = 3, kCaseStock = 15, kCaseSupplier = 18, kCaseClass = 19, kCaseClassName = 20;

template <std::size_t N>
void buildColumns(ui::FlexGrid& grid, const Column (&table)[N], const kit::ScreenContext& context)
{
    // Called from the derived constructors, since the table differs per report. It leaves the
    // header row alone in the grid, the state load expects to append to.
    kit::BuildGridColumns<ReportRow>(grid, table, context);
    grid.setColWidth(0, kit::kNumberColumnTwips);
    grid.setRows(1);
}

// The whole number a text begins with (blanks skipped), 0 for none.
int leadingNumber(const std::string& text)
{
    // For an empty or blank text the position is npos, which fails the loop's first test and gives
    // 0. The limit on n is checked before each digit is added, so the result stops at six digits,
    // 999999 at most, and cannot overflow. "25日" gives 25; a sign gives 0.
    std::size_t at = text.find_first_not_of(' ');
    int n = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && n < 100000; ++at) n = n * 10 + (text[at] - '0');
    return n;
}

std::string twoDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string quoted(const std::string& text)
{
    return values::QuotePrintField(text);
}

std::string trimmed(const std::string& text)
{
    return platform::vb::Trim(text);
}

}  // namespace

std::string ClosingDateText(int year, int month, const std::string& closingDay)
{
    // For 2024, month 2 and "99" the day becomes 29, giving "2024年2月29日"; "31" gives the same,
    // while "20" stays 20.
    int day = leadingNumber(closingDay);
    if (month >= 1 && month <= 12) {
        const int last = DaysInMonth(year, month);
        if (trimmed(closingDay) == "99" || day > last) day = last;
    } else {
        // A month outside 1 to 12, such as the 0 read from a blank cell, has no length to ask for,
        // so the day is 0 as well.
        day = 0;
    }
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

std::string AsOfText(const Day& month, const Day& today)
{
    const std::string monthText = std::to_string(month.year) + "年" + twoDigits(month.month) + "月";
    // With today at 7 May 2024, May 2024 gives "2024年05月07日" and April gives "2024年04月末日". A month
    // still to come also takes the month's end form.
    if (month.year == today.year && month.month == today.month)
        return std::to_string(today.year) + "年" + twoDigits(today.month) + "月" + twoDigits(today.day) + "日";
    return monthText + "末日";
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        // A quote is written twice inside the quoted field: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Initialising month_ is what builds the controls, and print_ then looks its button up among them.
// Members are initialised in the order the class declares them, so month_ must stay declared
// before print_. kind is kept by reference and must outlive the screen; both kinds are constants
// of this namespace.
MonthReportScreen::MonthReportScreen(const MonthReportKind& kind, int columns, const kit::ScreenContext& context,
                                     QWidget* parent)
    : kit::GridScreen(kind.formName, kind.caption, context, parent),
      kind_(kind),
      columns_(columns),
      month_(buildControls(kind.controls).get<kit::DatePicker>("Dtp_Date1")),
      print_(controls().get<QPushButton>("SCmd_Print"))
{
    // Must come before the first use of grid(), which the style call below already needs.
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    kit::ApplyGridStyle(*grid());
    kit::FormLayout(*this);
    bindHandlers<MonthReportScreen>(kHandlers);
    controls().get<QLabel>("SSPanel1").setText(kit::qs(kind.caption));
    // The month only: the picker always counts, on the current month.
    month_.setChecked(true);
    // With the tick out of sight the user cannot switch the month off.
    month_.tick()->hide();
    month_.dateBox()->setDisplayFormat(QStringLiteral("yyyy年MM月"));
    // The day is not displayed, so it is set to 1 here; month() also answers day 1 whatever day
    // the picker holds.
    const QDate today = month_.date();
    month_.setDate(QDate(today.year(), today.month(), 1));
}

MonthReportScreen::~MonthReportScreen() = default;

Day MonthReportScreen::month() const
{
    const QDate d = month_.date();
    return {d.year(), d.month(), 1};
}

// Reached only with at least one row and with the grid cut back to its header. Frm_CaseTotal
// replaces it because it has to put total rows between the data rows.
void MonthReportScreen::load(std::int32_t rows)
{
    kit::GridFillActive = true;
    kit::FillGridFromResult(*grid(), columns_, {}, rows, {}, 1);
}

void MonthReportScreen::sCmd_View_Click()
{
    ui::FlexGrid& g = *grid();
    // The old rows go before the query runs, so a result of zero or a negative count leaves just
    // the header, and Print then finds nothing to print. It also gives the case totals' load,
    // which appends at the end, an empty grid to start from.
    g.setRows(1);
    const std::int32_t rows = query(*monthly_);
    if (rows >= 1) load(rows);
    if (g.rows() > 1) g.setCurrentIndex(g.gridModel().index(0, g.col()));
    g.setFocus();
}

void MonthReportScreen::SCmd_Print_Click()
{
    // The button is off while a print runs, so a second call during that time ends here.
    if (!print_.isEnabled()) return;
    // Row 0 is the header, so fewer than two rows means no data.
    if (grid()->rows() < 2) return frame::WarningBox(kNothingToPrint);
    if (!frame::ConfirmBox(kit::kPrintList)) return;
    // Turns the button back on when the function is left, including the early return when the
    // format does not load.
    const kit::OffWhileRunning running(print_);
    if (!kit::LoadFormatOfKey(kind_.formatKey)) return;
    const frame::PrintEngine& engine = frame::printEngine();
    for (const Page& page : pages()) {
        engine.YvSetPrintHeadData(page.head);
        // The first record of each page is passed with 1 and the others with 0, so a page of three
        // records sends 1, 0, 0. Head, records and print call must keep this order within a page.
        // Both reports open a page only together with its first record, so no page comes here
        // empty.
        for (std::size_t i = 0; i < page.records.size(); ++i) engine.YvSetPrintData(page.records[i], i == 0 ? 1 : 0);
        engine.YvPrintLabel();
    }
}

std::vector<std::string> MonthReportScreen::csvLines() const
{
    const ui::FlexGrid& g = *grid();
    std::vector<std::string> lines{kind_.csvHeader};
    // Starts below the header row, whose grid captions are replaced by the kind's csvHeader line.
    for (int r = 1; r < g.rows(); ++r) {
        if (!csvRow(r)) continue;
        std::string line;
        // Column 0, the running number, is left out, while hidden columns are written too. The
        // fields must therefore match csvHeader name by name from column 1 on.
        for (int c = 1; c <= columns_; ++c) line += (c > 1 ? "," : "") + CsvField(g.textMatrix(r, c));
        lines.push_back(std::move(line));
    }
    return lines;
}

void MonthReportScreen::SCmd_Output_Click()
{
    // A save chooser: the list usually goes into a new file.
    const std::string path = kit::ChooseCsvSaveFile(grid(), kind_.formatKey + std::string(".csv"));
    if (path.empty()) return;
    // The lines are taken from the grid before View empties it again, and their count includes the
    // header line.
    const std::vector<std::string> lines = csvLines();
    if (!kit::WriteCsvFile(this, path, static_cast<int>(lines.size()), [&lines](int i) { return lines[i]; })) return;
    // The query runs with the filters as they stand now, so the grid may then show other rows than
    // the file holds. After a failed write the shown rows stay.
    sCmd_View_Click();
}

void MonthReportScreen::SCmd_Exit_Click()
{
    close();
}

// The frame's constructor has built the controls by the time these references are looked up. The
// 23 leaves out the running number column.
Frm_ZaikoSu_Report::Frm_ZaikoSu_Report(const kit::ScreenContext& context, QWidget* parent)
    : MonthReportScreen(kUsage, 23, context, parent),
      code1_(controls().get<QLineEdit>("edt_Code1")),
      code2_(controls().get<QLineEdit>("edt_Code2")),
      sup1_(controls().get<QLineEdit>("edt_SupCode1")),
      sup2_(controls().get<QLineEdit>("edt_SupCode2")),
      dept_(controls().get<QComboBox>("cmb_Dept"))
{
    buildColumns(*grid(), kUsageColumns, context);
    parts::Cls_Item item;
    // A negative count is taken as no rows, leaving the list with just the entry for all
    // departments.
    kit::FillComboFromResult(dept_, std::max(item.InitCBData(1), 0), true, false, 0);
    // Inserted after the fill so that it stands above the departments, and then chosen as the
    // starting entry.
    dept_.insertItem(0, kit::qs(kAllDepartments));
    dept_.setCurrentIndex(0);
    kit::LoadGridWidths(*this, *grid());
}

Frm_ZaikoSu_Report::~Frm_ZaikoSu_Report() = default;

// The same record serves each View, so every filter is set again, empty ones included; otherwise a
// code from the previous search would remain in force.
std::int32_t Frm_ZaikoSu_Report::query(Cls_Monthly& monthly)
{
    monthly.DateStart = month();
    monthly.ItemCodeStart = code1_.text().toStdString();
    monthly.ItemCodeEnd = code2_.text().toStdString();
    monthly.SupCodeStart = sup1_.text().toStdString();
    monthly.SupCodeEnd = sup2_.text().toStdString();
    const std::string dept = dept_.currentText().toStdString();
    // No selection and the dashes both send an empty department code; otherwise the code is taken
    // from the entry's text.
    monthly.Deptcode = dept_.currentIndex() >= 0 && dept != kAllDepartments ? values::ComboCode(dept) : std::string();
    return monthly.DateSearch();
}

// A page per run of rows of one supplier name and section.
std::vector<MonthReportScreen::Page> Frm_ZaikoSu_Report::pages() const
{
    const ui::FlexGrid& g = *grid();
    std::vector<Page> out;
    std::string group;
    for (int r = 1; r < g.rows(); ++r) {
        // The separator keeps the two names apart, so that "AB" with "C" and "A" with "BC" do not
        // share a page. Only neighbouring rows are compared: a supplier that comes back after
        // another one opens a new page.
        const std::string key = g.textMatrix(r, kUsageSupplier) + '\x1f' + g.textMatrix(r, kUsageSection);
        if (out.empty() || key != group) {
            group = key;
            // The date comes from the first row of the run and stands for the whole page.
            const std::string date =
                ClosingDateText(leadingNumber(g.textMatrix(r, kUsageYear)), leadingNumber(g.textMatrix(r, kUsageMonth)),
                                g.textMatrix(r, kUsageDay));
            out.push_back({.head = quoted(g.textMatrix(r, kUsageSupplier) + g.textMatrix(r, kUsageSection)) + "," +
                                   quoted(date),
                           .records = {}});
        }
        out.back().records.push_back(kit::GridRowRecord(g, r, kUsageRecord));
    }
    return out;
}

Frm_CaseTotal::Frm_CaseTotal(const kit::ScreenContext& context, QWidget* parent)
    : MonthReportScreen(kCases, 22, context, parent)
{
    // This grid never stripes its rows: the grand total's colour stands out.
    kit::ApplyUnstripedGridStyle(*grid(), 0);
    // The columns are built after the style is applied, and the stored widths are loaded last,
    // once the columns exist.
    buildColumns(*grid(), kCaseColumns, context);
    kit::LoadGridWidths(*this, *grid());
}

Frm_CaseTotal::~Frm_CaseTotal() = default;

std::int32_t Frm_CaseTotal::query(Cls_Monthly& monthly)
{
    // The month is the sole filter here, as this screen does not have the usage report's extra
    // controls.
    monthly.DateStart = month();
    return monthly.CaseView();
}

namespace {

using Sums = std::array<std::int64_t, kSummed.size()>;

std::int64_t wholeOf(const std::string& text)
{
    const double v = values::ToDoubleOrZero(text);
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3. Each field is rounded before
    // it is added, so the totals are sums of whole numbers.
    return static_cast<std::int64_t>(std::llround(v));
}

// Appends one row holding the number, the total word and the sums; its other cells, supplier and
// class among them, stay unfilled. The word in the part code column is how csvRow and pages
// recognise the row.
void addTotalRow(ui::FlexGrid& g, int number, const Sums& sums, bool hidden)
{
    const int r = g.rows();
    g.setRows(r + 1);
    g.setTextMatrix(r, 0, std::to_string(number));
    g.setTextMatrix(r, kCaseCode, Frm_CaseTotal::kTotalWord);
    for (std::size_t i = 0; i < kSummed.size(); ++i) g.setTextMatrix(r, kSummed[i], std::to_string(sums[i]));
    g.setRowHidden(r, hidden);
}

}  // namespace

// Each run of rows of one supplier name and class closes with its hidden
// subtotal, the list with the grand total. A part whose stock lies in
// cells of different quantities comes as several rows, each with the
// part's movements: the movements count once per part, the stock cases
// per row.
void Frm_CaseTotal::load(std::int32_t rows)
{
    // Suppose part P comes as two rows, each with 10 cases received, holding 3 and 2 cases of
    // stock. The group then gains 10 received and 5 in stock, not 20 and 5.
    ui::FlexGrid& g = *grid();
    Sums group{}, grand{};
    std::string groupKey, lastPart;
    int number = 1;
    bool first = true;
    for (const kit::ResultRow line : kit::ResultRows(rows)) {
        const std::string key = trimmed(line.field(kCaseSupplier)) + '\x1f' + trimmed(line.field(kCaseClass));
        if (!first && key != groupKey) {
            // The number is passed without being advanced. After rows 1 to 3 the hidden subtotal
            // carries 4, and so does the next data row, which keeps the visible numbering
            // unbroken.
            addTotalRow(g, number, group, true);
            // The group has to be added to the grand total before it is cleared.
            for (std::size_t i = 0; i < grand.size(); ++i) grand[i] += group[i];
            group = {};
            // A part that also opens the next group must count its movements there again, so it
            // may not be taken for a repeat.
            lastPart.clear();
        }
        first = false;
        groupKey = key;
        const std::string part = trimmed(line.field(kCaseCode));
        // Compares with the row just before, so the rows of one part must arrive together within
        // their group. Rows with an empty code are each counted in full.
        const bool samePart = !lastPart.empty() && part == lastPart;
        for (std::size_t i = 0; i < kSummed.size(); ++i)
            if (kSummed[i] == kCaseStock || !samePart) group[i] += wholeOf(trimmed(line.field(kSummed[i])));
        lastPart = part;
        const int r = g.rows();
        g.setRows(r + 1);
        g.setTextMatrix(r, 0, std::to_string(number++));
        for (int c = 1; c <= columns(); ++c) g.setTextMatrix(r, c, line.field(c));
    }
    // Without a result row no totals are added, and the grid keeps its header only.
    if (first) return;
    // The last group has no following row to close it, so its subtotal and its share of the grand
    // total are made here.
    addTotalRow(g, number, group, true);
    for (std::size_t i = 0; i < grand.size(); ++i) grand[i] += group[i];
    addTotalRow(g, number, grand, false);
    const int last = g.rows() - 1;
    for (int c = 0; c <= columns(); ++c) g.setCellBackColor(last, c, kGrandTotalColour);
}

bool Frm_CaseTotal::csvRow(int row) const
{
    // True for data rows alone, as subtotals and the grand total both carry the word. The blanks
    // around it are part of the mark.
    return grid()->textMatrix(row, kCaseCode) != kTotalWord;
}

// A page per group, closed by its subtotal record; the grand total is
// not printed.
std::vector<MonthReportScreen::Page> Frm_CaseTotal::pages() const
{
    const ui::FlexGrid& g = *grid();
    const std::string date = quoted(std::to_string(month().year) + "年" + twoDigits(month().month) + "月") + "," +
                             quoted(AsOfText(month(), DayOf(frame::program().clock->now())));
    std::vector<Page> out;
    bool open = false;
    // Stops short of the last row, the grand total. With groups of two and one parts the grid has
    // rows 1 to 6 below the header: the loop takes 1 to 5 and makes pages of three and two
    // records. A grid with only its header gives no page.
    for (int r = 1; r < g.rows() - 1; ++r) {
        if (!open) {
            // The head is read from the group's first data row, since the subtotal row has no
            // supplier or class.
            out.push_back({.head = date + "," + quoted(g.textMatrix(r, kCaseSupplier)) + "," +
                                   quoted(g.textMatrix(r, kCaseClass) + ":" + g.textMatrix(r, kCaseClassName)),
                           .records = {}});
            open = true;
        }
        out.back().records.push_back(kit::GridRowRecord(g, r, kCaseRecord));
        // The subtotal is already in the page's records when it closes the page; the next row then
        // opens a new one, even if its supplier has the same name.
        if (g.textMatrix(r, kCaseCode) == kTotalWord) open = false;
    }
    return out;
}

}  // namespace closing
