// The batch arithmetic of a production order row: batches
// n = q × g ÷ (w × 1000 × s), quantity back from n, and the limits.
#include "warehouse/production/order_figures.h"

#include "platform/vb.h"
#include "warehouse/values/text.h"

#include <optional>

namespace production::pplan {

namespace vb = platform::vb;

double LeadingNumber(std::string_view text)
{
    return vb::Val(text);
}

double FullNumber(std::string_view text)
{
    return values::ToDoubleOrZero(text);
}

namespace {

std::string configured(std::string_view text)
{
    return values::FormatQtyText(text, 1, values::kPartsQty);
}

// A typed number shown as the edition shows it: whole numbers held in 16
// bits, nothing for a value beyond them.
std::optional<std::string> shown(std::string_view typed, bool wholeNumbers)
{
    // Without whole numbers the typed text only takes the configured format and cannot fail here.
    // The range test below belongs to the 16-bit display alone.
    if (!wholeNumbers) return configured(typed);
    const double v = vb::CDbl(typed);
    // The bounds allow for CInt rounding halves to even: -32768.5 still becomes -32768, while
    // 32767.5 would become 32768 and no longer fit.
    if (v < -32768.5 || v >= 32767.5) return std::nullopt;
    return std::to_string(vb::CInt(v));
}

// Every typed figure must read as a number as a whole; the refusal of
// each column.
struct FigureRule {
    int col;
    FigureBox box;
    const char* message;
};
constexpr FigureRule kRules[] = {
    {kWeightCol, FigureBox::Warning, kZeroBatchWeight},
    {kQuantityCol, FigureBox::Error, kOutOfRange},
    {kBatchesCol, FigureBox::Error, kOutOfRange},
};

// Null means that the column has no typed figure, and EditFigure then hands the row back neither
// refused nor written.
const FigureRule* ruleOf(int col)
{
    for (const FigureRule& r : kRules)
        if (r.col == col) return &r;
    return nullptr;
}

}  // namespace

RowFigures RecalcFigures(const RowFigures& row, int col)
{
    RowFigures out = row;
    // All three are tested before any division, because the batch count divides by weight and
    // standard and the quantity divides by the recipe weight.
    if (LeadingNumber(row.standard) == 0 || LeadingNumber(row.recipe) == 0 || LeadingNumber(row.weight) == 0)
        return out;
    const double w = FullNumber(row.weight), q = FullNumber(row.quantity), s = FullNumber(row.standard),
                 g = FullNumber(row.recipe);
    if (col == kWeightCol || col == kQuantityCol) {
        // With q = 500, g = 2000 g, w = 25 kg and s = 10 this is 1000000 / 250000 = 4 batches. The
        // other branch turns it back: 10 × 4 × 25000 / 2000 = 500.
        const double n = q * g / (w * s * 1000);
        // The unrounded count is kept beside the shown one, since the way back to the quantity
        // reads exact and so stays free of the display's rounding.
        out.exact = values::PlainNumberText(n);
        out.batches = configured(out.exact);
    } else if (col == kBatchesCol) {
        const double grams = LeadingNumber(values::PlainNumberText(w * 1000));
        out.quantity = values::FormatQty(s * FullNumber(row.exact) * grams / g, 1, values::kPartsQty);
    }
    return out;
}

FigureEdit EditFigure(int col, std::string_view typed, const RowFigures& row, bool wholeNumbers)
{
    FigureEdit edit{.cells = row};
    const FigureRule* rule = ruleOf(col);
    if (!rule) return edit;
    // An emptied quantity or batch count is taken as 0. An emptied weight stays empty and ends in
    // the weight's warning.
    const std::string text = typed.empty() && col != kWeightCol ? std::string("0") : std::string(typed);
    // Each refusal comes before a cell is assigned, so the returned cells are still the row as it
    // was.
    const auto refuse = [&](FigureBox box, const char* message) {
        edit.refused = true;
        edit.box = box;
        edit.message = message;
        return edit;
    };
    if (!vb::IsNumeric(text)) return refuse(rule->box, rule->message);
    const double t = LeadingNumber(text);
    RowFigures& cells = edit.cells;
    switch (col) {
        case kWeightCol:
            if (t == 0) return refuse(FigureBox::Warning, kZeroBatchWeight);
            if (t == LeadingNumber(row.weight)) return edit;
            cells.weight = configured(text);
            break;
        case kQuantityCol: {
            if (row.standard.empty() || t == LeadingNumber(row.quantity)) return edit;
            if (LeadingNumber(row.weight) == 0) return refuse(FigureBox::Warning, kZeroBatchWeight);
            const double s = LeadingNumber(row.standard), g = FullNumber(row.recipe), w = FullNumber(row.weight);
            // The batch limit is multiplied out by the standard quantity, so a standard of 0 is
            // refused without a division by it. With g = 2000, w = 25 and s = 10, a quantity of
            // 12499 gives 999.92 < 1000 and passes, 12500 gives 1000 and is refused. The negated
            // comparison also refuses a result that is not a number.
            if (t < 0 || !(t * g / (w * 1000) < s * 100)) return refuse(FigureBox::Error, kOutOfRange);
            const std::optional<std::string> q = shown(text, wholeNumbers);
            if (!q) return refuse(FigureBox::Error, kOutOfRange);
            cells.quantity = *q;
            break;
        }
        default: {
            if (t >= 100 || t < 0) return refuse(FigureBox::Error, kOutOfRange);
            if (t == LeadingNumber(row.batches)) return edit;
            if (LeadingNumber(row.weight) == 0) return refuse(FigureBox::Warning, kZeroBatchWeight);
            if (LeadingNumber(row.standard) == 0 || LeadingNumber(row.recipe) == 0)
                return refuse(FigureBox::Warning, kNoBatchFigures);
            const std::optional<std::string> n = shown(text, wholeNumbers);
            if (!n) return refuse(FigureBox::Error, kOutOfRange);
            // The exact count keeps the typed value even when the shown one is rounded: 4.5 typed
            // as a whole number shows 4, but the quantity is computed from 4.5.
            cells.exact = values::PlainNumberText(t);
            cells.batches = *n;
            break;
        }
    }
    // This has to follow the assignment above, as the dependent figure is computed from the cells
    // and not from the typed text.
    cells = RecalcFigures(cells, col);
    edit.written = true;
    return edit;
}

}  // namespace production::pplan
