// Item jumps: an object that sends the walk over the label's objects to
// another object when its condition holds. Composition and rendering walk
// with the same rule.
#pragma once

#include <cstddef>
#include <cstdint>

namespace printengine {

inline constexpr int kMostJumpsInARow = 50;

// Whether a relation code (4 equal, 8 not equal, 12 less or equal, 16
// greater or equal, 20 less, 24 greater) holds for the difference d of
// its operands; within 0.000001 they count as equal. Conditional
// references compare with the same rule.
bool relationHolds(std::uint16_t code, double d);

// Takes the jump of the item-jump object at *index when its condition
// holds: *index becomes the target's row (target - 1, at least 0), where
// the walk goes on; 1 when taken, else 0.
int FollowItemJumpFnB(int* index);

// One walk's bookkeeping: the same jump object is followed at most 50
// times in a row, and jump objects that send the walk to each other are
// bounded too, by 50 jumps for each jump object of the range.
class ItemJumpWalk {
public:
    ItemJumpWalk(std::size_t first, std::size_t end);
    // At an item-jump object: true when the walk goes on at the new *index.
    bool jump(int* index);

private:
    int last_ = -1;
    int inARow_ = 0;
    std::size_t taken_ = 0, bound_ = 0;
};

}  // namespace printengine
