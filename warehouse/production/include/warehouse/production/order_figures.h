// The figures of one production order line: batch weight, quantity, batch
// count, standard quantity and recipe weight kept consistent as one of the
// first three is typed, as rules over the line's texts.
#pragma once

#include <string>
#include <string_view>

namespace production::pplan {

// The figures by the column the order list shows them in.
enum FigureCol : int {
    kWeightCol = 9,     // batch weight in kg
    kQuantityCol = 10,  // production quantity
    kBatchesCol = 11,   // batch count as shown
    kStandardCol = 12,  // the product's standard quantity
    kRecipeCol = 14,    // the recipe's total weight in g
    kExactCol = 24,     // the batch count unrounded
};

// The number formed by the text's leading characters (blanks ignored, an
// exponent allowed); a group separator ends it; 0 when there is none.
double LeadingNumber(std::string_view text);
// The whole text as a number in the system's number format, 0 otherwise.
double FullNumber(std::string_view text);

// The figure cells of a row as the grid holds them.
struct RowFigures {
    std::string weight, quantity, batches, standard, recipe, exact;
};

enum class FigureBox { None, Warning, Error };

struct FigureEdit {
    bool refused = false;  // the typed value is not taken
    FigureBox box = FigureBox::None;
    const char* message = "";
    bool written = false;  // some cell changed
    RowFigures cells;      // the row after the edit
};

inline constexpr const char* kZeroBatchWeight = "バッチ重量に必ずゼロ以外の値を入力して下さい｡ ";
inline constexpr const char* kOutOfRange = "入力データが範囲0-99を超えました！";
// A batch count cannot stand where the quantity cannot follow it: the save
// keeps the quantity, and the count read back would be another.
inline constexpr const char* kNoBatchFigures =
    "基準量か基準重量がゼロのため、バッチ数から生産量を計算できません。製品の基準量とレシピを確かめて下さい。";

// The text typed into column col (batch weight, quantity or batch count)
// checked and taken, the dependent figure recomputed. wholeNumbers: the
// typed quantity and batch count are shown as 16-bit whole numbers.
// Text that is not a number as a whole is refused with the column's box,
// so that no later figure divides by a weight read as 0; a quantity or a
// batch count on a row without batch weight is refused with the batch
// weight's warning, since the list would read its batches back as 0.
FigureEdit EditFigure(int col, std::string_view typed, const RowFigures& row, bool wholeNumbers);

// The dependent figure recomputed after a change of column col; the row
// unchanged unless standard, recipe weight and batch weight all read
// other than 0.
RowFigures RecalcFigures(const RowFigures& row, int col);

}  // namespace production::pplan
