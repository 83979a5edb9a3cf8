// The recipe line dialog's rules over the texts of its boxes: quantities
// and percentages shown at the goods decimals, limits that follow the
// quantity, and the checks of Confirm in their order.
#include "warehouse/products/recipe_line_values.h"

#include "platform/vb.h"
#include "warehouse/values/text.h"
#include "warehouse/values/messages.h"

namespace products {
namespace {

std::string shown(double value)
{
    return values::FormatQty(value, 1, values::kGoodsQty);
}

std::string shownText(const std::string& text)
{
    return values::FormatQtyText(text, 1, values::kGoodsQty);
}

double number(const std::string& text)
{
    return platform::vb::Val(text);
}

// The percentages of the limits around q; a quantity of 0 has none.
void percentages(RecipeLineBoxes& b, double q, double upper, double lower)
{
    // With q 200, upper 210 and lower 190 both percentages come out as 5: 210 * 100 / 200 - 100
    // and 100 - 190 * 100 / 200. A maximum below q gives a negative percentage, which Confirm
    // refuses.
    b.maxPer = shown(q == 0 ? 0 : upper * 100 / q - 100);
    b.minPer = shown(q == 0 ? 0 : 100 - lower * 100 / q);
}

// The text before the first CR, then before the first LF.
std::string firstLine(std::string memo)
{
    // Cutting at CR first and then at LF in what is left ends the text before whichever comes
    // first: "a\nb\rc" becomes "a\nb", then "a".
    for (char stop : {'\r', '\n'})
        if (const auto at = memo.find(stop); at != std::string::npos) memo.erase(at);
    return memo;
}

bool holdsBreak(const std::string& memo)
{
    return memo.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

RecipeLineBoxes RecipeLineOpening(double quantity, double maxNum, double minNum, const std::string& memo)
{
    RecipeLineBoxes b;
    // A quantity of -1 opens the box at 1; other values, 0 included, are shown as they are.
    b.num = shown(quantity == -1 ? 1 : quantity);
    // Read back from the box text, so the percentages follow the quantity as shown, not digits
    // dropped by the formatting.
    const double q = number(b.num);
    b.maxNum = shown(maxNum);
    b.minNum = shown(minNum);
    percentages(b, q, maxNum, minNum);
    b.memo = memo;
    return b;
}

RecipeLineBoxes RecipeLineLeft(RecipeLineBoxes b, RecipeLineBox box)
{
    // Reads the box at each call, so the Num case computes with the text it has just replaced and
    // formatted.
    const auto q = [&] { return number(b.num); };
    switch (box) {
        case RecipeLineBox::Num:
            if (!platform::vb::IsNumeric(b.num) || number(b.num) == 0) b.num = "1";
            b.num = shownText(b.num);
            // A new quantity keeps the percentages and moves the limits: 200 with 5 in both
            // percentage boxes gives 1.05 * 200 = 210 and 0.95 * 200 = 190.
            b.maxNum = shown((number(b.maxPer) / 100 + 1) * q());
            b.minNum = shown((1 - number(b.minPer) / 100) * q());
            break;
        case RecipeLineBox::MaxPer:
            b.maxPer = shownText(b.maxPer);
            b.maxNum = shown((number(b.maxPer) + 100) * q() / 100);
            break;
        case RecipeLineBox::MinPer:
            b.minPer = shownText(b.minPer);
            b.minNum = shown((100 - number(b.minPer)) * q() / 100);
            break;
        case RecipeLineBox::MaxNum:
            b.maxNum = shownText(b.maxNum);
            // The 0 case comes first because the quantity is the divisor.
            b.maxPer = shown(q() == 0 ? 0 : number(b.maxNum) * 100 / q() - 100);
            break;
        case RecipeLineBox::MinNum:
            b.minNum = shownText(b.minNum);
            b.minPer = shown(q() == 0 ? 0 : 100 - number(b.minNum) * 100 / q());
            break;
        case RecipeLineBox::Memo:
            if (!b.memo.empty()) b.memo = firstLine(b.memo);
            break;
        case RecipeLineBox::None:
            break;
    }
    return b;
}

RecipeLineConfirm RecipeLineConfirmed(RecipeLineBoxes b)
{
    RecipeLineConfirm c;
    // Holds b by reference, so a refusal also hands back the limits filled in before the failing
    // check.
    const auto refuse = [&](const char* text, RecipeLineBox focus) {
        c.refusal = text;
        c.focus = focus;
        c.boxes = b;
        return c;
    };
    if (b.num.empty()) return refuse(values::kRequired, RecipeLineBox::Num);
    if (b.maxNum.empty()) b.maxNum = b.num;
    if (b.minNum.empty()) b.minNum = b.num;
    if (!platform::vb::IsNumeric(b.num)) return refuse(values::kDigitsOnly, RecipeLineBox::Num);
    const auto outOfRange = [](const std::string& percent) {
        // A percentage that is empty or no number counts as 0 and passes.
        const double p = platform::vb::IsNumeric(percent) ? number(percent) : 0;
        return p < 0 || p > 100;
    };
    if (outOfRange(b.minPer)) return refuse("入力データが範囲0-100を超えました！", RecipeLineBox::MinPer);
    if (outOfRange(b.maxPer)) return refuse("入力データが範囲0-100を超えました！", RecipeLineBox::MaxPer);
    if (!b.memo.empty() && holdsBreak(b.memo)) return refuse("改行を入力しないてください。", RecipeLineBox::Memo);
    // Both sides are compared at the shown decimals, so a difference too small to show moves no
    // limit. A maximum of 8 for a quantity of 10 is raised to 10, and a minimum of 12 is lowered
    // to 10.
    const double q = number(shownText(b.num));
    if (q > number(shownText(b.maxNum))) b.maxNum = b.num;
    if (q < number(shownText(b.minNum))) b.minNum = b.num;
    c.accepted = true;
    c.boxes = b;
    c.quantity = number(shownText(b.num));
    c.maxNum = number(shownText(b.maxNum));
    c.minNum = number(shownText(b.minNum));
    return c;
}

}  // namespace products
