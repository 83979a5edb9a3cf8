// Colours of objects: the 48 cells of the colour window, where a kind
// keeps its colour, and giving one colour to the selected objects.
#pragma once

#include "designer/workspace.h"

#include <array>
#include <cstdint>
#include <optional>

namespace designer {

// A Windows colour value: 0x00BBGGRR.
constexpr std::uint32_t colourValue(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
}

inline constexpr int kColourColumns = 8, kColourRows = 6;
// The cells row by row, the first row at the top.
extern const std::array<std::uint32_t, kColourColumns * kColourRows> kColourCells;

// Where the record of a kind keeps its colour (shapes 20, text-like kinds
// 48); none for the kinds without a colour.
std::optional<std::size_t> colourOffset(std::uint8_t kind);

// Gives the colour to every selected object of the shown range that has
// one; an object of that colour already is left alone. When one changed,
// the format is marked changed and the change ends as every edit does
// (redraw, list, undo step). Gives whether one changed.
bool ApplyColorToSelectionFnV(Workspace& w, std::uint32_t colour);

// The cell under a point of the colour window: the cells are 15 pixels
// wide at a pitch of 18 from (5, 5), and a point in a gap belongs to the
// cell the truncating division gives. None outside the 8 x 6 grid.
std::optional<int> colourCellAt(int x, int y);

}  // namespace designer
