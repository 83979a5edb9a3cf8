// The values of the recipe line dialog as texts of its boxes, without the
// dialog: what the boxes show when it opens, what leaving a box
// recalculates, and what Confirm accepts or refuses.
#pragma once

#include <string>

namespace products {

// The texts of the dialog's value boxes.
struct RecipeLineBoxes {
    std::string num;
    std::string maxNum;
    std::string maxPer;
    std::string minNum;
    std::string minPer;
    std::string memo;
};

enum class RecipeLineBox { None, Num, MaxNum, MaxPer, MinNum, MinPer, Memo };

// The boxes at opening: the quantity (1 for a new line, given as -1), the
// limits, the percentages around the quantity (0 when it is 0) and the memo.
RecipeLineBoxes RecipeLineOpening(double quantity, double maxNum, double minNum, const std::string& memo);

// The boxes after box was left: its text reformatted and the values that
// follow from it.
RecipeLineBoxes RecipeLineLeft(RecipeLineBoxes boxes, RecipeLineBox box);

// What Confirm makes of the boxes: accepted (the values, L <= q <= U), or
// refused with the text to show and the box to focus.
struct RecipeLineConfirm {
    bool accepted = false;
    std::string refusal;
    RecipeLineBox focus = RecipeLineBox::None;
    RecipeLineBoxes boxes;
    double quantity = 0;
    double maxNum = 0;
    double minNum = 0;
};
RecipeLineConfirm RecipeLineConfirmed(RecipeLineBoxes boxes);

}  // namespace products
