/*
 * Fills a grid from a delimited result file, dresses it and keeps its column widths in the
 * settings file. A fill first plans each column's code table and number pattern, then reads the
 * lines below the file's header line, turning fields into cell text row by row. Callers set
 * GridFillActive before a fill: without it the header is not reset and no line is read. Row 0
 * holds the headers and column 0 the row numbers, so data starts at 1 in both directions.
 */
#include "warehouse/kit/grid.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cmath>
#include <fstream>
#include <optional>

namespace kit {

// Also a stop switch, since the read loop tests it before each line. A complete fill clears it; a
// failed one, or one asked for no rows, leaves it as it was.
bool GridFillActive = false;

// Builds the pattern given to Format: 0 gives "#,0" and 2 gives "#,0.00". A negative count would
// turn into a huge string length, so callers test for it first.
std::string NumberPattern(int decimals)
{
    return decimals == 0 ? "#,0" : "#,0." + std::string(static_cast<std::size_t>(decimals), '0');
}

namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

constexpr const char* kWidthSection = "GridWidth";
constexpr ui::VbColor kAltRowColor = 0xFFFFC0;
constexpr ui::VbColor kPlainRowColor = 0xFFFFFF;

// What the fill needs per column, worked out once before the lines.
struct ColumnPlan {
    std::vector<const values::CHashArray*> table;    // by grid column
    std::vector<std::optional<std::string>> format;  // by field
};

// Entries for columns outside 1 to columns are passed over, and the last of two entries for one
// column wins. The plan keeps pointers into tables, so the tables must outlive it.
ColumnPlan planColumns(int columns, std::span<const values::CHashArray> tables,
                       std::span<const GridNumberFormat> formats)
{
    ColumnPlan plan;
    plan.table.assign(static_cast<std::size_t>(columns) + 1, nullptr);
    plan.format.assign(static_cast<std::size_t>(columns) + 1, std::nullopt);
    for (const values::CHashArray& t : tables)
        if (t.GetHashData() >= 1 && t.GetHashData() <= columns) plan.table[t.GetHashData()] = &t;
    for (const GridNumberFormat& f : formats)
        if (f.field >= 1 && f.field <= columns && f.decimals >= 0) plan.format[f.field] = NumberPattern(f.decimals);
    return plan;
}

void resetHeader(FlexGrid& grid, int columns)
{
    grid.setRows(1);
    grid.setCols(columns + 1);
    for (int c = 0; c <= columns; ++c) grid.setHeaderAlignment(c, ui::CellAlign::Center);
    grid.setColWidth(0, kNumberColumnTwips);
}

// A cell's text from its field: a number of a formatted column read once
// and formatted, the blanks around cut, a code given its name.
QString cellText(std::string_view field, const values::CHashArray* table, const std::optional<std::string>& format)
{
    std::string formatted;
    if (format && !field.empty())
        if (const std::optional<double> number = vb::NumericValue(field)) {
            formatted = vb::Format(*number, *format);
            field = formatted;
        }
    field = vb::TrimView(field);
    if (!table) return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
    // The lookup sees the text after formatting and trimming, so a column with both a pattern and
    // a table is looked up by its formatted number.
    const std::string named = table->GetValueNoEmpty(field);
    return QString::fromUtf8(named.data(), static_cast<qsizetype>(named.size()));
}

// A column's field on the row above and the text made of it: the same
// field again is the same text, which the cells then share (a list's
// classes, units and remarks repeat down it).
struct AboveCell {
    std::string field;
    QString text;
    // Tells an unused entry from an empty field: without it an empty first field would equal the
    // initial one and skip cellText, and with it the table lookup.
    bool made = false;
};

void fillRow(FlexGrid& grid, int row, const std::vector<std::string>& fields, const ColumnPlan& plan,
             std::vector<AboveCell>& above)
{
    const std::size_t columns = plan.table.size() - 1;
    for (std::size_t k = 1; k <= columns; ++k) {
        AboveCell& a = above[k];
        if (!a.made || a.field != fields[k]) {
            a.text = cellText(fields[k], plan.table[k], plan.format[k]);
            a.field = fields[k];
            a.made = true;
        }
        grid.setSharedCell(row, static_cast<int>(k), a.text);
    }
    grid.setSharedText(row, 0, QString::number(row));
}

struct ReadOutcome {
    int shown = 0;
    long badLine = -1;  // the data line (from 1) that could not be split
};

// Reads the data lines into the grid, up to a line that cannot be split.
ReadOutcome readLines(FlexGrid& grid, std::ifstream& in, int columns, const ColumnPlan& plan, int page)
{
    std::vector<std::string> fields(static_cast<std::size_t>(columns) + 1);
    std::vector<AboveCell> above(fields.size());
    std::string line;
    ReadOutcome r;
    for (long n = 0; GridFillActive && std::getline(in, line); ++n) {
        // n counts from 0 over the whole file, skipped pages included: n = kGridPageLines - 1 is
        // the last line of page 1 and n = kGridPageLines the first of page 2. A page of 0 or less
        // takes all lines.
        const long linePage = n / kGridPageLines + 1;
        if (page > 0 && linePage < page) continue;
        if (page > 0 && linePage > page) break;
        // A line with fewer fields than the one before could otherwise keep that line's leftovers.
        for (auto& f : fields) f.clear();
        if (frame::SplitFields(platform::text::utf8(line), fields, true) < 0) {
            r.badLine = n + 1;
            break;
        }
        ++r.shown;
        if (r.shown >= grid.rows()) grid.setRows(r.shown + 1);
        fillRow(grid, r.shown, fields, plan, above);
    }
    return r;
}

// Every way out of a fill shows the grid again with its selection
// highlighted, also after a failure.
void endFill(FlexGrid& grid)
{
    grid.setRedraw(true);
    grid.setHighlight(true);
}

}  // namespace

// Returns 0, or -1 once the user has been told of a missing file or an unreadable line. With rows
// of 0 or less it stops after the header reset, the file unopened.
int FillGridFromFile(FlexGrid& grid, const std::string& path, int columns, std::span<const values::CHashArray> tables,
                     int rows, std::span<const GridNumberFormat> formats, int page)
{
    columns = std::max(0, columns);
    if (GridFillActive) resetHeader(grid, columns);
    if (rows <= 0) return 0;
    const ColumnPlan plan = planColumns(columns, tables, formats);
    grid.setHighlight(false);
    grid.setRedraw(false);
    grid.setRows(rows + 1);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Redraw comes back before the message box, which would otherwise stand over a frozen
        // grid.
        endFill(grid);
        frame::ErrorBox("指定したファイルが見つかりません。", path);
        return -1;
    }
    std::string header;
    std::getline(in, header);
    const ReadOutcome read = readLines(grid, in, columns, plan, page);
    // Cuts the rows set aside but not filled: rows = 50 with 20 lines read leaves 21, header
    // included.
    grid.setRows(read.shown + 1);
    endFill(grid);
    if (read.shown > 0) grid.setRow(1);
    if (read.badLine > 0) {
        // The rows before it stay; the flag stays set as when the file is
        // missing, so the screen's next fill starts afresh.
        frame::ErrorBox("結果ファイルの行を読み取れません。", path + " (" + std::to_string(read.badLine) + "行目)");
        return -1;
    }
    GridFillActive = false;
    return 0;
}

int FillGridFromResult(FlexGrid& grid, int columns, std::span<const values::CHashArray> tables, int rows,
                       std::span<const GridNumberFormat> formats, int page)
{
    return FillGridFromFile(grid, frame::program().paths.queryResultFile, columns, tables, rows, formats, page);
}

void ApplyGridStyle(FlexGrid& grid)
{
    ui::GridStyle s;  // the defaults are the program's look
    s.backColorAlt = frame::program().settings.gridColor() == 1 ? kAltRowColor : kPlainRowColor;
    grid.setStyle(s);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.setCols(1);
    grid.setRows(1);
}

// Builds on ApplyGridStyle, so it too brings the grid down to one row and one column. A height of
// 0 or less keeps the style's own.
void ApplyUnstripedGridStyle(FlexGrid& grid, int rowHeightMinTwips)
{
    ApplyGridStyle(grid);
    ui::GridStyle style = grid.gridStyle();
    style.backColorAlt = style.backColor;
    if (rowHeightMinTwips > 0) style.rowHeightMinTwips = rowHeightMinTwips;
    grid.setStyle(style);
}

void LoadGridWidths(const std::string& windowName, FlexGrid& grid)
{
    const std::string value =
        frame::ReadSetting(kWidthSection, windowName, frame::kTextMode, frame::program().paths.settingsFile).text();
    // A blank value would split into one empty part and set a one-column grid's width to 0.
    if (platform::vb::Trim(value).empty()) return;
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = value.find(',', start);
        parts.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Widths saved for another column layout are dropped whole, so the columns must be in place
    // before this is called: "300,900,1500" fits three columns, number column included.
    if (static_cast<int>(parts.size()) != grid.cols()) return;
    for (std::size_t i = 0; i < parts.size(); ++i)
        grid.setColWidth(static_cast<int>(i), static_cast<int>(std::lround(vb::Val(parts[i]))));
}

bool SaveGridWidths(const std::string& windowName, const FlexGrid& grid)
{
    std::string value;
    for (int c = 0; c < grid.cols(); ++c) value += (c ? "," : "") + std::to_string(grid.colWidth(c));
    return frame::WriteSetting(kWidthSection, windowName, value, frame::program().paths.settingsFile);
}

void LoadGridWidths(const QWidget& window, FlexGrid& grid)
{
    LoadGridWidths(window.objectName().toStdString(), grid);
}

bool SaveGridWidths(const QWidget& window, const FlexGrid& grid)
{
    return SaveGridWidths(window.objectName().toStdString(), grid);
}

// Colours the row number alone, for marks 0 to 2; another mark changes nothing, and the result is
// 0 either way.
int MarkGridRow(FlexGrid& grid, int row, int mark)
{
    static constexpr std::array<ui::VbColor, 3> kMarks = {ui::kWindowFrame, 0xFF0000, 0xFF};
    if (mark >= 0 && mark < static_cast<int>(kMarks.size()))
        grid.setCellForeColor(row, 0, kMarks[static_cast<std::size_t>(mark)]);
    return 0;
}

// Statuses 1 to 7 pick entries 0 to 6. Column 0 is left out, so a colour from MarkGridRow stays.
void ColorGridRowByStatus(FlexGrid& grid, int row, int status)
{
    static constexpr std::array<ui::VbColor, 7> kStatus = {0xB58D06, 0xFF0000, 0x808080, 0xFF, 0xFF, 0x0, 0x80FF};
    if (status < 1 || status > static_cast<int>(kStatus.size())) return;
    for (int c = 1; c < grid.cols(); ++c) grid.setCellForeColor(row, c, kStatus[static_cast<std::size_t>(status - 1)]);
}

void StripeGridRows(FlexGrid& grid, int firstCol, int lastCol, bool plain)
{
    if (lastCol < firstCol) return;
    const bool stripes = !plain && frame::program().settings.gridColor() == 1;
    // Plain rows are painted too, which wipes stripes left from an earlier call; the even rows 2,
    // 4 and so on get the other colour.
    for (int r = 1; r < grid.rows(); ++r) {
        const ui::VbColor color = stripes && r % 2 == 0 ? kAltRowColor : kPlainRowColor;
        for (int c = firstCol; c <= lastCol; ++c) grid.setCellBackColor(r, c, color);
    }
}

}  // namespace kit
