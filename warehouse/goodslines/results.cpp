// A result command over an order's lines, the same on both sides: every
// line checked, then all written in one transaction, and the line that
// stopped it named as the lists show it.
#include "warehouse/goodslines/goods_line.h"

#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/values/captions.h"

namespace goodslines {

namespace {

const std::string kSavedStatus = "2";

bool numbered(const std::string& lotNo)
{
    return !platform::vb::Trim(lotNo).empty();
}

}  // namespace

ResultsOutcome GoodsLine::SaveResults(const EnteredResults& results, ResultsProgress* progress)
{
    return writeResults(results, ResultPass::Save, progress);
}

ResultsOutcome GoodsLine::ConfirmResults(const EnteredResults& results, ResultsProgress* progress)
{
    return writeResults(results, ResultPass::Confirm, progress);
}

ResultsOutcome GoodsLine::writeResults(const EnteredResults& results, ResultPass pass, ResultsProgress* progress)
{
    ResultsProgress silent;
    ResultsProgress& told = progress ? *progress : silent;
    const std::vector<EnteredLine>& lines = results.lines;
    ResultsOutcome outcome;
    for (std::size_t i = 0; pass == ResultPass::Confirm && i < lines.size(); ++i) {
        outcome.refusal = confirmRefusal(results, lines[i], told);
        if (!outcome.refusal.empty()) {
            outcome.ended = ResultsOutcome::Ended::Refused;
            outcome.line = i;
            outcome.lineName = resultLineName(lines[i], nullptr);
            return outcome;
        }
        told.checked(i);
    }
    return writeWhole(lines, [&](const EnteredLine& line) { return writeResult(results, line, pass); }, told);
}

ResultsOutcome GoodsLine::writeWhole(const std::vector<EnteredLine>& lines, const EnteredWrite& write,
                                     ResultsProgress& told)
{
    ResultsOutcome outcome;
    told.writing();
    // The writes run again whole when the database refused their
    // transaction for the terminals' work on the same rows: they read their
    // lines from the values and change nothing outside the transaction.
    frame::RetryConflicts(connection_, [&] {
        outcome = {};
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        for (; outcome.line < lines.size(); ++outcome.line) {
            std::int32_t result = write(lines[outcome.line]);
            // A write can answer 1 after a statement of its own failed; the
            // scope knows.
            if (result == 1 && !scope.ok()) result = records::kFailed;
            if (result != 1) {
                outcome.ended = result == 0 ? ResultsOutcome::Ended::Taken : ResultsOutcome::Ended::Failed;
                outcome.lineName = resultLineName(lines[outcome.line], &LotNo);
                return;  // the scope rolls back
            }
            told.written(outcome.line);
        }
        if (!scope.Commit()) {
            outcome.ended = ResultsOutcome::Ended::Failed;
            outcome.line = lines.empty() ? 0 : lines.size() - 1;
            if (!lines.empty()) outcome.lineName = resultLineName(lines.back(), &LotNo);
        }
    });
    return outcome;
}

std::string GoodsLine::resultLineName(const EnteredLine& line, const std::string* lot)
{
    std::string name = "No." + line.no + " " + line.itemCode;
    if (lot && (line.lotRows || !lot->empty())) name += " " + values::UserFieldCaption("ロットNo") + ":[" + *lot + "]";
    return name;
}

void GoodsLine::takeLine(const EnteredResults& results, const EnteredLine& line)
{
    OrderNo = results.orderNo;
    RealDate = results.realDate;
    takeLineValues(line);
    takeRowValues(line);
    RealNum = line.real;
}

void GoodsLine::takeLot(const EnteredLot& lot)
{
    takeRowValues(lot);
    RealNum = lot.ticked ? lot.real : 0;
}

std::int32_t GoodsLine::writeSavedLots(const EnteredLine& line)
{
    for (const EnteredLot& lot : line.lots) {
        takeLot(lot);
        if (!numbered(lot.lotNo)) {
            AddNullLotNo(true);
            if (Update(4) != 1) return records::kFailed;
            continue;
        }
        if (AddNew(false) != 1) return records::kFailed;
        Status = kSavedStatus;
        if (Update(3) != 1) return records::kFailed;
    }
    return 1;
}

std::int32_t GoodsLine::writeSavedRow(const EnteredLine& line)
{
    Status = kSavedStatus;
    const std::int32_t held = UpdateRow({.lotNo = line.lotNo,
                                         .status = platform::vb::Trim(line.status),
                                         .quantity = false,
                                         .period = false,
                                         .mixNo = false});
    if (held != 1) return held;
    return Update(1);
}

}  // namespace goodslines
