// One table per grid: each column's id, header (or the [MEMOSET] key whose
// word heads it), alignment, hide rule, decimals, editor kind and the
// record property it binds. One call lays the grid out from it; the same
// table copies a grid row into a record's properties and back, so that no
// screen copies cells one by one.
#pragma once

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/kit/result_rows.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace kit {

struct ScreenContext;

enum class HideRule {
    Never,
    Always,
    WithoutTrack,  // shown only while [SYSTEM] TRACK is set (lot columns)
    PerEdition,    // shown only in the editions hideKey lists ("KAV,ZORE")
    PerIniKey,     // hidden while the setting hideKey ("SECTION/KEY") is "1"
    UnlessZero,    // shown only while the setting hideKey ("SECTION/KEY") is "0"
};

// The column takes the plant's quantity decimals ([SYSTEM] NUMPRECISION).
inline constexpr int kQuantityDecimals = -2;

// How a bound text property stands in its cell.
enum class CellForm {
    AsShown,  // the cell's text as it is
    Code,     // the cell shows "code：name" (or the code alone); the property keeps the code
    Date,     // the cell shows "yyyy/mm/dd", the property keeps "yyyymmdd"
};

// Which rows give a bound property when a row is copied to the record:
// every row, or only the head row of a line held as several rows.
enum class BindScope { Row, Line };

// The record property a column binds: a text, or a number the column
// shows with its decimals.
template <class Record>
using BoundProperty = std::variant<std::monostate, std::string Record::*, double Record::*, std::int16_t Record::*,
                                   std::int32_t Record::*>;

template <class Record>
struct GridColumn {
    int id;
    // The header; its trailing blanks widen the column (100 twips a byte)
    // and are not shown.
    const char* header = "";
    // A [MEMOSET] key whose word is the header instead, with headerTail.
    const char* headerKey = nullptr;
    const char* headerTail = "";
    // The word heading the column where a setting names it another way
    // than a [MEMOSET] key, with headerTail.
    std::string (*headerWord)() = nullptr;
    platform::ui::CellAlign align = platform::ui::CellAlign::Left;
    HideRule hide = HideRule::Never;
    const char* hideKey = nullptr;
    int decimals = -1;  // -1: the text as read
    EditorKind editor = EditorKind::None;
    BoundProperty<Record> property{};
    CellForm form = CellForm::AsShown;
    BindScope scope = BindScope::Row;
};

namespace columns {

// The header as shown and the width its text asks for.
std::string HeaderText(const char* header, const char* headerKey, const char* headerTail);
int HeaderWidthTwips(std::string_view header);
bool Hidden(HideRule rule, const char* key, const ScreenContext& context);
// The decimals a column shows (-1: none).
int Decimals(int decimals);

// A number as a column with these decimals (kQuantityDecimals included)
// shows it; -1: as plain text.
std::string NumberText(double value, int decimals);
// A cell's number: 0 for an empty cell, none for a text that is no number.
std::optional<double> CellNumber(std::string_view text);
// A text property as its cell shows it, and a cell's text as the property
// keeps it.
std::string ShownText(CellForm form, const std::string& kept);
std::string KeptText(CellForm form, const std::string& shown);

// One cell into its property; false (the property left alone) for a text
// that is no number, or a number the property cannot hold.
template <class Record>
bool CellToProperty(const std::string& text, const BoundProperty<Record>& property, CellForm form, Record& record)
{
    if (const auto* words = std::get_if<std::string Record::*>(&property)) {
        std::string Record::*field = *words;
        record.*field = KeptText(form, text);
        return true;
    }
    if (std::holds_alternative<std::monostate>(property)) return true;
    const std::optional<double> n = CellNumber(text);
    if (!n) return false;
    if (const auto* number = std::get_if<double Record::*>(&property)) {
        double Record::*field = *number;
        record.*field = *n;
        return true;
    }
    // A whole number rounds half to even, as the record classes read one.
    const auto whole = [&]<class Int>(Int Record::*field) {
        const double rounded = std::nearbyint(*n);
        if (!(rounded >= std::numeric_limits<Int>::min() && rounded <= std::numeric_limits<Int>::max())) return false;
        record.*field = static_cast<Int>(rounded);
        return true;
    };
    if (const auto* p = std::get_if<std::int16_t Record::*>(&property)) return whole(*p);
    return whole(std::get<std::int32_t Record::*>(property));
}

// A property as its cell shows it; none for a column without one.
template <class Record>
std::optional<std::string> PropertyText(const Record& record, const BoundProperty<Record>& property, CellForm form,
                                        int decimals)
{
    return std::visit(
        [&](const auto& p) -> std::optional<std::string> {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, std::monostate>)
                return std::nullopt;
            else if constexpr (std::is_same_v<P, std::string Record::*>)
                return ShownText(form, record.*p);
            else
                return NumberText(static_cast<double>(record.*p), decimals);
        },
        property);
}

}  // namespace columns

// Lays the grid out from the table: the column count, headers (centred),
// widths, alignments, hidden columns; a column's place in the table is its
// id. Returns the number formats of the decimal columns, for the fill.
template <class Record>
std::vector<GridNumberFormat> LayGridColumns(platform::ui::FlexGrid& grid, std::span<const GridColumn<Record>> table,
                                             const ScreenContext& context);

template <class Record>
std::vector<GridNumberFormat> BuildGridColumns(platform::ui::FlexGrid& grid, std::span<const GridColumn<Record>> table,
                                               const ScreenContext& context)
{
    grid.setRows(1);
    return LayGridColumns<Record>(grid, table, context);
}

// The same on a grid whose rows stay as they are (a screen that changes
// its headers by a choice and keeps its rows).
template <class Record>
std::vector<GridNumberFormat> LayGridColumns(platform::ui::FlexGrid& grid, std::span<const GridColumn<Record>> table,
                                             const ScreenContext& context)
{
    std::vector<GridNumberFormat> formats;
    grid.setCols(static_cast<int>(table.size()));
    for (const GridColumn<Record>& c : table) {
        const std::string header =
            c.headerWord ? c.headerWord() + c.headerTail : columns::HeaderText(c.header, c.headerKey, c.headerTail);
        std::string shown = header;
        shown.erase(shown.find_last_not_of(' ') + 1);
        grid.setTextMatrix(0, c.id, shown);
        grid.setColWidth(c.id, columns::HeaderWidthTwips(header));
        grid.setColAlignment(c.id, c.align);
        grid.setHeaderAlignment(c.id, platform::ui::CellAlign::Center);
        grid.setColHidden(c.id, columns::Hidden(c.hide, c.hideKey, context));
        if (const int d = columns::Decimals(c.decimals); d >= 0)
            formats.push_back({static_cast<std::int16_t>(c.id), static_cast<std::int16_t>(d)});
    }
    return formats;
}

// The bound columns of a grid row copied into the record's properties:
// texts in their cell form, numbers read from their text (an empty cell
// is 0). A cell that is no number its property can hold leaves that
// property alone; the first such column is the answer.
struct RowRead {
    int refusedCol = -1;
    bool ok() const { return refusedCol < 0; }
};

// One bound cell of a row into its property (the same refusal).
template <class Record>
bool CellToRecord(const platform::ui::FlexGrid& grid, int row, const GridColumn<Record>& column, Record& record)
{
    return columns::CellToProperty(grid.textMatrix(row, column.id), column.property, column.form, record);
}

namespace columns {
template <class Record>
RowRead ReadRow(const platform::ui::FlexGrid& grid, int row, std::span<const GridColumn<Record>> table, Record& record,
                std::optional<BindScope> scope)
{
    RowRead read;
    for (const GridColumn<Record>& c : table) {
        if (scope && c.scope != *scope) continue;
        if (!CellToRecord(grid, row, c, record) && read.ok()) read.refusedCol = c.id;
    }
    return read;
}
}  // namespace columns

template <class Record>
RowRead RowToRecord(const platform::ui::FlexGrid& grid, int row, std::span<const GridColumn<Record>> table,
                    Record& record)
{
    return columns::ReadRow(grid, row, table, record, std::nullopt);
}

// Only the columns of one scope: a line's values from its head row, a
// row's own from each row.
template <class Record>
RowRead RowToRecord(const platform::ui::FlexGrid& grid, int row, std::span<const GridColumn<Record>> table,
                    Record& record, BindScope scope)
{
    return columns::ReadRow(grid, row, table, record, scope);
}

// A row as a fresh record: a cell its property refuses leaves that
// property at its default (RowToRecord names the column).
template <class Record>
Record RowRecord(const platform::ui::FlexGrid& grid, int row, std::span<const GridColumn<Record>> table)
{
    Record record{};
    columns::ReadRow(grid, row, table, record, std::nullopt);
    return record;
}

// Every data row (from row 1) as RowRecord reads it.
template <class Record>
std::vector<Record> RowRecords(const platform::ui::FlexGrid& grid, std::span<const GridColumn<Record>> table)
{
    std::vector<Record> records;
    for (int r = 1; r < grid.rows(); ++r) records.push_back(RowRecord<Record>(grid, r, table));
    return records;
}

// The record's bound properties into the grid row as loaded (text and
// data value): texts in their cell form, numbers with their column's
// decimals. Unbound columns are left alone.
template <class Record>
void RecordToRow(const Record& record, platform::ui::FlexGrid& grid, int row, std::span<const GridColumn<Record>> table)
{
    for (const GridColumn<Record>& c : table)
        if (const std::optional<std::string> shown = columns::PropertyText(record, c.property, c.form, c.decimals))
            grid.setCell(row, c.id, *shown);
}

// A field of a look-up's result lines (from 1) and the record property it
// fills, for records that come from a result before they reach the grid.
template <class Record>
struct ResultField {
    int field;
    BoundProperty<Record> property;
};

// The fields of one result line into the record; a field that is no number
// its property can hold leaves that property alone (false).
template <class Record>
bool ResultToRecord(const ResultRow& line, std::span<const ResultField<Record>> fields, Record& record)
{
    bool all = true;
    for (const ResultField<Record>& f : fields)
        all = columns::CellToProperty(line.field(f.field), f.property, CellForm::AsShown, record) && all;
    return all;
}

// A table whose rows stand in the order of their ids from 0, as
// BuildGridColumns needs; use in a static_assert beside the column enum.
template <class Record, std::size_t N>
constexpr bool ColumnsInOrder(const GridColumn<Record> (&table)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].id != static_cast<int>(i)) return false;
    return true;
}

// The grid of a result screen: the program's look without striped rows,
// the columns of the table, the number column at its fixed width, the
// result quantity's header in headerColour, and the selection's text in
// the colour of the row's selectionCol. Returns the number formats of the
// decimal columns, for the fill.
template <class Record, std::size_t N>
std::vector<GridNumberFormat> BuildResultGrid(platform::ui::FlexGrid& grid, const GridColumn<Record> (&table)[N],
                                              const ScreenContext& context, int numberCol, int resultCol,
                                              platform::ui::VbColor headerColour, int selectionCol)
{
    ApplyGridStyle(grid);
    platform::ui::GridStyle style = grid.gridStyle();
    style.backColorAlt = style.backColor;
    grid.setStyle(style);
    std::vector<GridNumberFormat> formats = BuildGridColumns<Record>(grid, table, context);
    grid.setColWidth(numberCol, kNumberColumnTwips);
    grid.setHeaderBackColor(resultCol, headerColour);
    grid.setSelectionForeColumn(selectionCol);
    grid.setRows(1);
    return formats;
}

// The rows of an instruction screen's grid are at least this high.
inline constexpr int kOrderRowTwips = 315;

// The grid of an instruction screen: the look without striped rows at the
// lines' height, the columns of the table, the number column at its fixed
// width, the columns up to the line's mark column frozen, and the
// selection's text in the colour of the row's mark.
template <class Record, std::size_t N>
void BuildOrderGrid(platform::ui::FlexGrid& grid, const GridColumn<Record> (&table)[N], const ScreenContext& context,
                    int numberCol, int markCol)
{
    ApplyUnstripedGridStyle(grid, kOrderRowTwips);
    BuildGridColumns<Record>(grid, table, context);
    grid.setColWidth(numberCol, kNumberColumnTwips);
    grid.setFrozenCols(markCol + 1);
    grid.setSelectionForeColumn(markCol);
    grid.setRows(1);
}

}  // namespace kit
