/*
 * Decides whether the walk over a label's objects leaves its order at an item-jump object. The
 * object's record gives flags, a target number and two operands; the operands are reduced to one
 * difference, and the relation code is tested on that alone. ItemJumpWalk puts counters around the
 * single jump so that loops end, which is why one instance has to serve one whole walk.
 */
#include "item_jump.h"

#include "compose_state.h"
#include "composed_values.h"
#include "labelformat/fmt.h"
#include "value_pool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace printengine {
namespace {

using namespace labelformat;

constexpr std::uint16_t kUnconditional = 0x1, kNumeric = 0x2, kObjectA = 0x100, kObjectB = 0x200;
constexpr std::uint16_t kCodeMask = 0x3C;
constexpr std::uint16_t kEqual = 4, kNotEqual = 8, kLessOrEqual = 12, kGreaterOrEqual = 16, kLess = 20, kGreater = 24;
constexpr std::size_t kTextAt = 24;
constexpr double kEqualWithin = 0.000001;

// An operand object's value; nothing for a number outside the table.
const char* operandObject(std::uint16_t number)
{
    const std::size_t count = composeState().format.file.entries.size();
    if (number < 1 || number > count) return nullptr;
    const char* value = objectValue(number - 1u);
    return value ? value : "";
}

// The comparison's d: A - B, or the byte order of the two texts; false
// when an operand names no object.
bool difference(const RecordView& r, std::uint16_t flags, double& d)
{
    const char* a = nullptr;
    const char* b = nullptr;
    // An object operand replaces the record's own value. A flagged one that names no object ends
    // the comparison here, so a conditional jump is then not taken.
    if (flags & kObjectA && !(a = operandObject(r.u16(4)))) return false;
    if (flags & kObjectB && !(b = operandObject(r.u16(6)))) return false;
    if (flags & kNumeric) {
        d = (a ? std::atof(a) : recordReal(r, 8)) - (b ? std::atof(b) : recordReal(r, 16));
        return true;
    }
    // The record's texts are read within the record only.
    const std::string textA = r.text(kTextAt, r.size());
    const std::string textB = r.text(kTextAt + textA.size() + 1, r.size());
    d = std::strcmp(a ? a : textA.c_str(), b ? b : textB.c_str());
    return true;
}

}  // namespace

bool relationHolds(std::uint16_t code, double d)
{
    // This test comes first, so a difference of 0.0000005 satisfies 12 and 16 but neither 20 nor
    // 24. A code outside the six never holds.
    if (std::fabs(d) < kEqualWithin) return code == kEqual || code == kLessOrEqual || code == kGreaterOrEqual;
    if (d < 0) return code == kLess || code == kLessOrEqual || code == kNotEqual;
    return code == kGreater || code == kGreaterOrEqual || code == kNotEqual;
}

int FollowItemJumpFnB(int* index)
{
    const auto& f = composeState().format.file;
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= f.entries.size()) return 0;
    const FmtObjectEntry& e = f.entries[static_cast<std::size_t>(*index)];
    const RecordView r(f.data, e.recordOffset, e.recordSize);
    const std::uint16_t flags = r.u16(0), target = r.u16(2);
    bool jump = false;
    if (flags & kUnconditional) {
        // Target 0 names no object and is not followed; target 5 leads to row 4.
        jump = target != 0;
    } else {
        double d = 0;
        jump = difference(r, flags, d) && relationHolds(flags & kCodeMask, d);
    }
    if (!jump) return 0;
    *index = std::max(0, static_cast<int>(target) - 1);
    return 1;
}

ItemJumpWalk::ItemJumpWalk(std::size_t first, std::size_t end)
{
    const auto& entries = composeState().format.file.entries;
    for (std::size_t i = first; i < end && i < entries.size(); ++i)
        if (entries[i].kind() == kKindItemJump) bound_ += kMostJumpsInARow;
}

bool ItemJumpWalk::jump(int* index)
{
    if (*index == last_) {
        ++inARow_;
    } else {
        last_ = *index;
        inARow_ = 0;
    }
    // The first call at a row sets the count to 0, so 50 jumps pass and the 51st call in a row is
    // refused with *index unchanged. Two jump objects that alternate reset that count each time;
    // taken_ stops them at 100.
    if (inARow_ >= kMostJumpsInARow || taken_ >= bound_) return false;
    if (!FollowItemJumpFnB(index)) return false;
    ++taken_;
    return true;
}

}  // namespace printengine
