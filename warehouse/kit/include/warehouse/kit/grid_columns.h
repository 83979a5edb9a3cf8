// One table per grid: each column's id, header (or the [MEMOSET] key whose
// word heads it), alignment, hide rule, decimals, editor kind and the
// record property it binds. One call lays the grid out from it; the same
// table copies a grid row into a record's properties and back, so that no
// screen copies cells one by one.
#pragma once

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/order_screen.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct ScreenContext;

enum class HideRule {
    Never,
    Always,
    WithoutTrack,  // shown only while [SYSTEM] TRACK is set (lot columns)
    PerEdition,    // shown only in the editions hideKey lists ("KAV,ZORE")
    PerIniKey,     // hidden while the setting hideKey ("SECTION/KEY") is "1"
};

// The column takes the plant's quantity decimals ([SYSTEM] NUMPRECISION).
inline constexpr int kQuantityDecimals = -2;

template <class Record>
struct GridColumn {
    int id;
    // The header; its trailing blanks widen the column (100 twips a byte)
    // and are not shown.
    const char* header = "";
    // A [MEMOSET] key whose word is the header instead, with headerTail.
    const char* headerKey = nullptr;
    const char* headerTail = "";
    platform::ui::CellAlign align = platform::ui::CellAlign::Left;
    HideRule hide = HideRule::Never;
    const char* hideKey = nullptr;
    int decimals = -1;  // -1: the text as read
    EditorKind editor = EditorKind::None;
    std::string Record::*property = nullptr;
};

namespace columns {

// The header as shown and the width its text asks for.
std::string HeaderText(const char* header, const char* headerKey, const char* headerTail);
int HeaderWidthTwips(std::string_view header);
bool Hidden(HideRule rule, const char* key, const ScreenContext& context);
// The decimals a column shows (-1: none).
int Decimals(int decimals);

}  // namespace columns

// Lays the grid out from the table: the column count, headers (centred),
// widths, alignments, hidden columns; a column's place in the table is its
// id. Returns the number formats of the decimal columns, for the fill.
template <class Record>
std::vector<GridNumberFormat> BuildGridColumns(platform::ui::FlexGrid& grid, std::span<const GridColumn<Record>> table,
                                               const ScreenContext& context)
{
    std::vector<GridNumberFormat> formats;
    grid.setRows(1);
    grid.setCols(static_cast<int>(table.size()));
    for (const GridColumn<Record>& c : table) {
        const std::string header = columns::HeaderText(c.header, c.headerKey, c.headerTail);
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

// A grid row into the record's bound properties, and back (as loaded:
// text and data value).
template <class Record>
void RowToRecord(const platform::ui::FlexGrid& grid, int row, std::span<const GridColumn<Record>> table, Record& record)
{
    for (const GridColumn<Record>& c : table)
        if (c.property) record.*c.property = grid.textMatrix(row, c.id);
}

template <class Record>
void RecordToRow(const Record& record, platform::ui::FlexGrid& grid, int row, std::span<const GridColumn<Record>> table)
{
    for (const GridColumn<Record>& c : table)
        if (c.property) grid.setCell(row, c.id, record.*c.property);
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

}  // namespace kit
