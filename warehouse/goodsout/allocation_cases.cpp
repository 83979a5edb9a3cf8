// The decision of an allocation run: which candidate stock rows serve each
// demand line, what stays short, and how a grant is cut into whole cases and
// an opened case. Nothing here touches the database.
#include "allocation_steps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace goodsout::allocation {
namespace {

std::string key(std::initializer_list<std::string_view> parts)
{
    std::string k;
    for (std::string_view p : parts) {
        k += p;
        k += '\x1f';
    }
    return k;
}

std::string itemKey(const AllocationLine& l)
{
    return key({l.ItemCode, l.ItemType});
}

// The whole number nearest to a / b (b > 0), halves to even.
Milli nearestWhole(Milli a, Milli b)
{
    Milli q = a / b, r = a % b;
    if (r < 0) {
        q -= 1;
        r += b;
    }
    if (2 * r > b || (2 * r == b && q % 2 != 0)) ++q;
    return q;
}

}  // namespace

Milli parseMilli(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return 0;
    // Exactly from the digits where the text is plain decimal; a float text
    // (an exponent, as the file database may print a REAL) through its
    // nearest thousandth.
    bool negative = false;
    std::string_view digits = text;
    if (digits.front() == '-' || digits.front() == '+') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
    const auto allDigits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction) || whole.size() > 15) {
        char* end = nullptr;
        const std::string copy(text);
        const double v = std::strtod(copy.c_str(), &end);
        if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return 0;
        return static_cast<Milli>(std::llround(v * kMilliPerUnit));
    }
    Milli value = 0;
    for (char c : whole) value = value * 10 + (c - '0');
    Milli thousandths = 0;
    for (std::size_t i = 0; i < 3; ++i) thousandths = thousandths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    value = value * kMilliPerUnit + thousandths;
    // Columns hold three decimals; a longer fraction rounds half away.
    if (fraction.size() > 3 && fraction[3] >= '5') ++value;
    return negative ? -value : value;
}

std::string milliText(Milli value)
{
    const bool negative = value < 0;
    const Milli a = negative ? -value : value;
    std::string text = std::to_string(a / kMilliPerUnit);
    if (const Milli f = a % kMilliPerUnit; f != 0) {
        std::string frac = std::to_string(f);
        frac.insert(0, 3 - frac.size(), '0');
        while (frac.back() == '0') frac.pop_back();
        text += "." + frac;
    }
    return negative ? "-" + text : text;
}

Milli Precision::round(Milli value) const
{
    if (decimals <= 0 || decimals >= 3) return value;
    const Milli step = decimals == 1 ? 100 : 10;
    const Milli a = value < 0 ? -value : value;
    const Milli rounded = (a + step / 2) / step * step;
    return value < 0 ? -rounded : rounded;
}

Milli Precision::threshold() const
{
    if (decimals <= 0) return kMilliPerUnit;
    if (decimals >= 3) return 1;
    return decimals == 1 ? 100 : 10;
}

Milli DecimalMod(Milli a, Milli b)
{
    return a % b;
}

Milli Decision::itemTaken(const AllocationLine& l) const
{
    const auto it = byItem_.find(itemKey(l));
    return it == byItem_.end() ? 0 : it->second;
}

Milli Decision::lineTaken(const AllocationLine& l) const
{
    const auto it = byLine_.find(key({l.ItemCode, l.ItemType, l.OrderNo, std::to_string(l.IndexNo)}));
    return it == byLine_.end() ? 0 : it->second;
}

Milli Decision::usedAt(const AllocationLine& l) const
{
    const auto it = byRow_.find(key({l.ItemCode, l.ItemType, l.StockNo, l.CellNo, l.LotNo}));
    return it == byRow_.end() ? 0 : it->second;
}

void Decision::append(AllocationLine line)
{
    byItem_[itemKey(line)] += line.Quantity;
    byLine_[key({line.ItemCode, line.ItemType, line.OrderNo, std::to_string(line.IndexNo)})] += line.Quantity;
    byRow_[key({line.ItemCode, line.ItemType, line.StockNo, line.CellNo, line.LotNo})] += line.Quantity;
    linesOfItem_[itemKey(line)].push_back(log_.size());
    log_.push_back(std::move(line));
}

AllocationLine Decision::entryAt(const AllocationLine& demand, const AllocationLine* candidate, Milli quantity,
                                 Milli stockLeft) const
{
    AllocationLine e = demand;
    e.Quantity = quantity;
    e.StockQuantity = stockLeft;
    e.Difference = quantity - stockLeft;
    e.StockNo.clear();
    e.CellNo.clear();
    e.LotNo.clear();
    e.StartQuantity = candidate ? candidate->StartQuantity : 0;
    e.RowLeft = 0;
    return e;
}

void Decision::allocate(const AllocationLine& demand, const std::vector<AllocationLine>& candidates)
{
    if (candidates.empty()) {
        if (demand.Quantity > 0) SplitIntoCases(entryAt(demand, nullptr, demand.Quantity, -itemTaken(demand)));
        return;
    }
    const AllocationLine* last = nullptr;
    for (const AllocationLine& c : candidates) {
        last = &c;
        // What earlier lines of this run took: of the item, of this order
        // line, of this stock row.
        const Milli stockLeft = demand.StockQuantity - itemTaken(demand);
        const Milli needLeft = demand.Quantity - lineTaken(demand);
        const Milli used = usedAt(c);
        const bool exhausted = used >= c.StockQuantity;
        if ((stockLeft > 0 && exhausted) || needLeft <= 0) continue;
        const Milli rowLeft = c.StockQuantity - used;
        if (stockLeft <= 0) {
            SplitIntoCases(entryAt(demand, &c, needLeft, stockLeft));
            return;
        }
        AllocationLine grant = entryAt(demand, &c, std::min(rowLeft, needLeft), stockLeft);
        grant.StockNo = c.StockNo;
        grant.CellNo = c.CellNo;
        grant.LotNo = c.LotNo;
        grant.RowLeft = rowLeft;
        SplitIntoCases(std::move(grant));
        if (rowLeft > needLeft) {
            shortRest(demand, nullptr, false);
            return;
        }
    }
    shortRest(demand, last, true);
}

// What the line's lines did not cover becomes one shortage without a
// location: the need still open when the candidates ran out (cut into cases
// as every entry), or the part of a last grant that its case lines could not
// take from the stock row (as it is: the stock row had no more).
void Decision::shortRest(const AllocationLine& demand, const AllocationLine* last, bool asEntry)
{
    const Milli open = demand.Quantity - lineTaken(demand);
    if (open <= 0) return;
    AllocationLine shortage = entryAt(demand, last, open, 0);
    if (asEntry) {
        SplitIntoCases(std::move(shortage));
        return;
    }
    shortage.Mark = kOpenedCase;
    append(std::move(shortage));
}

void Decision::SplitIntoCases(AllocationLine e)
{
    if (cmode_ != 1 || e.Content <= 0) {
        e.Mark = e.located() ? kWholeCases : kOpenedCase;
        append(std::move(e));
        return;
    }
    const Milli loose = precision_.round(DecimalMod(e.Quantity, e.Content));
    Milli opened = precision_.round(DecimalMod(e.StartQuantity, e.Content));
    Milli cases = nearestWhole(e.Quantity - loose, e.Content);
    bool blocked = false;
    // Earlier lines of the item use up the candidate's stock as read, and
    // earlier opened-case lines of the lot use up its opened case.
    if (const auto it = linesOfItem_.find(itemKey(e)); it != linesOfItem_.end()) {
        for (std::size_t i : it->second) {
            const AllocationLine& x = log_[i];
            e.StartQuantity -= x.Quantity;
            if (e.StartQuantity <= 0) {
                blocked = true;
                opened = 0;
            }
            if (x.LotNo == e.LotNo && x.Mark == kOpenedCase) {
                opened -= x.Quantity;
                if (opened <= 0) blocked = true;
            }
        }
    }
    // A located grant never asks more of its stock row than the row holds.
    Milli room = e.located() ? e.RowLeft : -1;
    if (opened != 0 && !blocked) {
        AllocationLine part = e;
        part.Quantity = loose > 0 && loose <= opened ? loose : opened;
        if (room >= 0) {
            part.Quantity = std::min(part.Quantity, room);
            room -= part.Quantity;
        }
        part.Mark = kOpenedCase;
        if (part.Quantity > 0) append(std::move(part));
        if (loose > opened) ++cases;
    } else if (loose != 0) {
        ++cases;
    }
    if (opened != 0 && e.Quantity < e.Content) return;
    if (room >= 0) cases = std::min(cases, room / e.Content);
    if (cases <= 0) return;
    e.Quantity = cases * e.Content;
    e.Mark = e.located() ? kWholeCases : kOpenedCase;
    append(std::move(e));
}

}  // namespace goodsout::allocation
