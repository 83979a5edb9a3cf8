// The cells the cell list adds by hand: the slot counts it shows per
// position, the rectangular ranges of flat shelves and the character
// ranges of ordinary shelves. Pure: the screens and the record call them,
// and they are tested alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stores {

inline constexpr long kMaxRangeCells = 20000;

// The slot count shown beside each row of a cell list (grid column 2):
// rows whose trimmed numbers share their first five characters form a run
// in list order; the run's first row gets the highest sixth character of
// the run's further rows ("1" when none is higher), the others nothing.
std::vector<std::string> SlotCounts(const std::vector<std::string>& cellNumbers);

// A flat shelf's type and maxima as its warehouse row holds them.
struct ShelfLimits {
    std::string type;  // as read; trimmed before it is compared
    int maxBank = 0, maxBay = 0, maxLevel = 0, maxMix = 0;
};

// A checked flat-shelf range: the cells from the first to the last number,
// bank outermost and slot innermost; or the message that refused it.
struct FlatShelfPlan {
    std::string refusal;  // empty when the range stands
    std::string first, last;
    std::vector<std::string> cells;
};

// The checks of a flat-shelf range typed as two numbers: blanks take the
// other end, six characters each, the ends in order, no part 0 and a first
// slot that follows the slots of its position (slotFits asks the
// warehouse), a flat shelf, within its maxima.
FlatShelfPlan PlanFlatShelfRange(std::string begin, std::string end, const std::optional<ShelfLimits>& limits,
                                 const std::function<bool(const std::string& firstCell)>& slotFits);

// One position of an ordinary-shelf range: the first and last characters
// as typed (one half-width character each; blank or a space for none).
struct PositionRange {
    std::string begin, end;
};
using OrdinaryShelfRange = std::array<PositionRange, 8>;

// Which box a refusal puts the focus in.
struct RangeFocus {
    int position = 0;  // 0 to 7; -1 for none
    bool end = false;
};

struct OrdinaryShelfCheck {
    std::string refusal;  // empty when the range stands
    RangeFocus focus;
    long count = 0;  // the numbers the range makes (capped above the limit)
};

// The byte of a position's character in the code page, 0 for blank; -1 for
// a text that is no single half-width character.
int PositionCode(const std::string& text);

// The checks of the eight positions: an unbroken run of filled positions
// that ends at the last, each end given and in order, only characters a
// cell number and a label record can carry, at most kMaxRangeCells numbers.
OrdinaryShelfCheck CheckOrdinaryShelfRange(const OrdinaryShelfRange& range);
// The numbers of a checked range, the last position varying fastest.
std::vector<std::string> OrdinaryShelfNumbers(const OrdinaryShelfRange& range);

}  // namespace stores
