// What a result screen hands its record: its lot entries as entered
// lots, and one save or confirmation run by the screen's command skeleton
// (its progress window and outcome), without naming the screen kit.
#pragma once

#include "warehouse/goodslines/goods_line.h"
#include "warehouse/values/text.h"

#include <cstdint>
#include <string>

namespace goodslines {

// The progress told to another kind of observer with the same four steps
// (a screen's progress window).
template <class Observer>
class ProgressTo : public ResultsProgress {
public:
    explicit ProgressTo(Observer& observer) : observer_(observer) {}
    void checked(std::size_t line) override { observer_.checked(line); }
    void note(const std::string& text) override { observer_.note(text); }
    void writing() override { observer_.writing(); }
    void written(std::size_t line) override { observer_.written(line); }

private:
    Observer& observer_;
};
// The outcome in the terms of a screen's command skeleton: a Written with
// ended (Refused, Written), outcome (Saved, Failed, Taken), stoppedAt,
// lineName and refusal.
template <class Written>
Written writtenAs(const ResultsOutcome& o)
{
    using Ended = decltype(Written{}.ended);
    using Outcome = decltype(Written{}.outcome);
    using By = ResultsOutcome::Ended;
    return {.ended = o.ended == By::Refused ? Ended::Refused : Ended::Written,
            .outcome = o.ended == By::Failed  ? Outcome::Failed
                       : o.ended == By::Taken ? Outcome::Taken
                                              : Outcome::Saved,
            .stoppedAt = o.line,
            .lineName = o.lineName,
            .refusal = o.refusal};
}

// A lot entry's status as a lot row holds it.
inline std::string statusText(const std::string& status)
{
    return status;
}
inline std::string statusText(std::int16_t status)
{
    return std::to_string(status);
}

// A screen's lot entry (LotNo, DenoteNum, RealNum, Period, Status,
// StockNo, CellNo, MixNo, ProcFlag) as an entered lot, ticked by the
// member Ticked.
template <auto Ticked, class Lot>
EnteredLot enteredLot(const Lot& lot)
{
    return {.lotNo = lot.LotNo,
            .ticked = lot.*Ticked,
            .denote = lot.DenoteNum,
            .real = lot.RealNum,
            .period = lot.Period,
            .status = statusText(lot.Status),
            .stockNo = lot.StockNo,
            .cellNo = lot.CellNo,
            .mixNo = lot.MixNo,
            .procFlag = lot.ProcFlag};
}

// A result line a screen read (its head row's cells by the columns of
// Col, whose names both result grids share, and its live lots), as
// entered: its partner in column partner, its result real as the side
// reads it.
template <class Col, auto Ticked, class Line>
EnteredLine enteredLine(const Line& line, Col partner, double real)
{
    const auto& c = line.cells;
    EnteredLine entered{.no = c[Col::kNo],
                        .line = static_cast<std::int16_t>(values::ToLongOrZero(c[Col::kLine])),
                        .itemCode = c[Col::kCode],
                        .itemType = c[Col::kType],
                        .partner = c[partner],
                        .reasonCode = c[Col::kReasonCode],
                        .memo1 = c[Col::kMemo1],
                        .memo2 = c[Col::kMemo2],
                        .memo3 = c[Col::kMemo3],
                        .memo4 = c[Col::kMemo4],
                        .groupNo = c[Col::kGroup],
                        .orderDate = c[Col::kOrderDate],
                        .lotNo = c[Col::kLot],
                        .stockNo = c[Col::kStock],
                        .cellNo = c[Col::kCell],
                        .mixNo = c[Col::kMix],
                        .period = c[Col::kPeriod],
                        .procFlag = c[Col::kProc],
                        .denote = values::ToDoubleOrZero(c[Col::kDenote]),
                        .real = real,
                        .status = c[Col::kStatus],
                        .tracked = c[Col::kTrack] == "1",
                        .lotRows = line.lotRows,
                        .changed = line.changed,
                        .lots = {}};
    for (const auto& lot : line.lotValues) entered.lots.push_back(enteredLot<Ticked>(lot));
    return entered;
}

// One command of a screen's skeleton (its Hooks, Progress, Written and
// Run): the lines read row by row, then entered() handed to write (the
// record's save or confirmation of them, told the progress), its progress
// shown by the skeleton.
template <class Command, class Read, class Entered, class Write>
typename Command::Run runWrites(Command& command, Read read, Entered entered, Write write)
{
    return command.run({
        .read = read,
        .write =
            [&](typename Command::Progress& progress) {
                ProgressTo<typename Command::Progress> told(progress);
                const EnteredResults results = entered();
                return writtenAs<typename Command::Written>(write(results, told));
            },
    });
}

// The same for a result screen: the record saves the lines or (confirm)
// confirms them.
template <class Command, class Record, class Read, class Entered>
typename Command::Run runResults(Command& command, Record& record, bool confirm, Read read, Entered entered)
{
    return runWrites(command, read, entered, [&](const EnteredResults& results, ResultsProgress& told) {
        return confirm ? record.ConfirmResults(results, &told) : record.SaveResults(results, &told);
    });
}

}  // namespace goodslines
