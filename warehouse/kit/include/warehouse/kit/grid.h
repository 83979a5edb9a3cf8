// Grid helpers of the list screens: filling a grid from the query result
// file with number formats and code tables, the standard look, column
// widths kept under [GridWidth] by window name, and row colours.
//
// A listing runs: ApplyGridStyle once at load; then the list query (which
// writes SQLTemp.txt), GridFillActive = true, FillGridFromResult with the
// query's row count, LoadGridWidths; SaveGridWidths when the screen closes.
#pragma once

#include "platform/ui/flex_grid.h"
#include "warehouse/values/code_table.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace kit {

using platform::ui::FlexGrid;

// Set by a screen right before each fill; the fill clears it when it has
// read the file.
extern bool GridFillActive;

// Lines a page holds when the caller pages.
constexpr int kGridPageLines = 1000;
constexpr int kNumberColumnTwips = 800;

struct GridNumberFormat {
    std::int16_t field = 0;     // 1 = the first field of a result line
    std::int16_t decimals = 0;  // below 0: the field is left alone
};

// The Format pattern of a number column with these decimals ("#,0.00").
std::string NumberPattern(int decimals);

// Tables bind to the column their spare integer names; formats to their
// field; entries for column or field 0 are ignored. Returns 0, or -1 when
// the result file cannot be read (the grid keeps rows + 1 empty rows and
// GridFillActive stays set).
int FillGridFromResult(FlexGrid& grid, int columns, std::span<const values::CHashArray> tables, int rows,
                       std::span<const GridNumberFormat> formats, int page);
// The same from another result file (a screen's private copy).
int FillGridFromFile(FlexGrid& grid, const std::string& path, int columns, std::span<const values::CHashArray> tables,
                     int rows, std::span<const GridNumberFormat> formats, int page);

void ApplyGridStyle(FlexGrid& grid);
// The same with every row on the plain colour, for a grid whose rows take
// colours by their state; rows at least rowHeightMinTwips high (0: as the
// look has it).
void ApplyUnstripedGridStyle(FlexGrid& grid, int rowHeightMinTwips = 0);

// Window names are the screens' own (Frm_SupplyGrid): the window's
// objectName. Saving gives false when the widths could not be written
// (logged by the settings store).
void LoadGridWidths(const QWidget& window, FlexGrid& grid);
bool SaveGridWidths(const QWidget& window, const FlexGrid& grid);
void LoadGridWidths(const std::string& windowName, FlexGrid& grid);
bool SaveGridWidths(const std::string& windowName, const FlexGrid& grid);

int MarkGridRow(FlexGrid& grid, int row, int mark);
void ColorGridRowByStatus(FlexGrid& grid, int row, int status);
void StripeGridRows(FlexGrid& grid, int firstCol, int lastCol, bool plain);

}  // namespace kit
