// The decision of an allocation run, apart from the database: quantities as
// whole thousandths (the scale of every quantity column), so that what is
// compared and summed is exact and equals the database's numeric sums; the
// demand lines in their order, each against its item's candidate stock rows,
// grants and shortages appended to the run's log as they are decided.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace goodsout::allocation {

// A quantity in thousandths.
using Milli = std::int64_t;
inline constexpr Milli kMilliPerUnit = 1000;

// A column's number text ("12", "12.500", "12.5", "-3") as thousandths; a
// text that is no number gives 0.
Milli parseMilli(std::string_view text);
// Thousandths as the plain decimal text they are bound as ("12.5", "-3").
std::string milliText(Milli value);

// The parts' configured decimals (0 to 3) and the rounding that goes with
// them: half away from zero; with no decimals the quantity is left as it is.
struct Precision {
    int decimals = 0;
    Milli round(Milli value) const;
    // The smallest quantity a case-allocation candidate must still hold:
    // one unit of the last decimal (1 with no decimals).
    Milli threshold() const;
};

// The remainder of a by b, with the sign of a.
Milli DecimalMod(Milli a, Milli b);

// One type for the demand lines, the candidates and the log.
struct AllocationLine {
    std::string OrderNo;
    std::string ItemCode;
    std::string ItemType;
    std::int32_t IndexNo = 0;
    Milli Quantity = 0;       // demand: the need; log: allocated or short
    Milli StockQuantity = 0;  // demand: the item's total stock; candidate: its quantity; log: stock left
    Milli Difference = 0;
    std::string StockNo;  // empty for a shortage
    std::string CellNo;
    std::string LotNo;
    Milli Content = 0;  // the item's case quantity
    std::int16_t Mark = 0;
    Milli StartQuantity = 0;
    // What the entry's stock row still held when the grant was decided:
    // the case lines of a grant never ask for more.
    Milli RowLeft = 0;

    bool located() const { return !StockNo.empty() || !CellNo.empty(); }
};
using AllocationLog = std::vector<AllocationLine>;

// Mark of a log line: 0 whole cases (or a plain grant) at a location, 5 an
// opened case or a line without a location.
inline constexpr std::int16_t kWholeCases = 0;
inline constexpr std::int16_t kOpenedCase = 5;

// The run's log with the sums that the decision asks of it at every
// candidate, kept as lines are appended.
class Decision {
public:
    Decision(std::int16_t cmode, Precision precision) : cmode_(cmode), precision_(precision) {}

    // Decides one demand line (Quantity the need, StockQuantity the item's
    // total stock, Content its case quantity) against its candidates in
    // picking order (StockQuantity each one's quantity).
    void allocate(const AllocationLine& demand, const std::vector<AllocationLine>& candidates);
    // Appends one entry as whole cases and an opened-case part (case
    // allocation of an item with a case quantity), else as it is.
    void SplitIntoCases(AllocationLine entry);

    const AllocationLog& log() const { return log_; }

private:
    void append(AllocationLine line);
    AllocationLine entryAt(const AllocationLine& demand, const AllocationLine* candidate, Milli quantity,
                           Milli stockLeft) const;
    void shortRest(const AllocationLine& demand, const AllocationLine* last, bool asEntry);
    Milli itemTaken(const AllocationLine& l) const;
    Milli lineTaken(const AllocationLine& l) const;
    Milli usedAt(const AllocationLine& l) const;

    std::int16_t cmode_;
    Precision precision_;
    AllocationLog log_;
    // Sums of the log's quantities: per item, per order line of an item and
    // per stock row of an item.
    std::unordered_map<std::string, Milli> byItem_, byLine_, byRow_;
    std::unordered_map<std::string, std::vector<std::size_t>> linesOfItem_;
};

}  // namespace goodsout::allocation
