// The cells of the automated stores: the checks of a new warehouse's rack
// dimensions, the numbering of its cells, and storing the warehouse with
// all its cells at once, for the warehouse dialog to drive.
#pragma once

#include "warehouse/stores/stock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stores {

inline constexpr long kMaxGeneratedCells = 20000;

// The dialog's dimension fields as typed.
struct DimensionTexts {
    std::string maxBank, maxBay, maxLevel, maxMix;
};

enum class DimensionField { MaxBank, MaxBay, MaxLevel, MaxMix, MaxWeight };
enum class CheckBox { Error, Warning };

// A failed check: the message, the box that shows it and the field that
// takes the focus.
struct CheckFailure {
    std::string message;
    CheckBox box;
    DimensionField field;
    bool operator==(const CheckFailure&) const = default;
};

// Each dimension tested for being given, being a number and its range, in
// the dialog's order; nothing for ordinary shelves (type "2").
std::optional<CheckFailure> CheckDimensions(const std::string& type, const DimensionTexts& texts);
// The number of cells the dimensions make for the type; 0 for the types
// that get no cells from their dimensions.
long CellCount(const std::string& type, const DimensionTexts& texts);
// More than kMaxGeneratedCells cells are refused; the last check of a save.
std::optional<CheckFailure> CheckCellCount(const std::string& type, const DimensionTexts& texts);

// The cell numbers of the warehouse in the order they are written: the mix
// slot fastest. Horizontal stores: bank (from StartNo), level, bay, slot;
// vertical stores: level, bay, slot; no cells for other types.
std::vector<std::string> GeneratedCellNumbers(const Cls_Stock& stock);

// Called for every cell once it is written, with the share written so far,
// 0 to 100.
using GenerationProgress = std::function<void(int percent)>;

// Adds the warehouse and every generated cell as one: 1 when all stand;
// AddNew's refusal (its box shown) as it came; -1 with the add-failed box
// when a cell could not be written, and then nothing is stored.
std::int32_t AddStockWithCells(Cls_Stock& stock, const GenerationProgress& progress = {});

}  // namespace stores
