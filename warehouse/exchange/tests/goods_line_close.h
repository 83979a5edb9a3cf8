// What the tests that stop a close dead share: the goods lines' close as
// the daily close runs it, on records of its own, and a stop (SIGKILL) at
// the n-th step a process passes.
#pragma once

#include "warehouse/exchange/day_close.h"
#include "warehouse/exchange/export.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"

#include <csignal>
#include <functional>
#include <utility>
#include <vector>

namespace exchange::testing {

// The result send of each kind (its number and column key), then, when
// every kind was delivered, the history copy and the clean-up of the goods
// lines; between() after each of them.
inline void CloseGoodsLines(const std::vector<std::pair<std::int16_t, const char*>>& kinds,
                            const std::function<void()>& between)
{
    goodsin::Cls_Input input;
    goodsout::Cls_Output output;
    stock::Cls_Total total;
    NoMixingResultsYet mixingResults;
    ResultSources results{input, output, total, mixingResults};
    NoMixingCloseYet mixing;
    NoStocktakingLinesYet stocktaking;
    DayCloseSources sources{input, output, mixing, stocktaking};
    bool delivered = true;
    for (const auto& [kind, key] : kinds) {
        delivered = ExportDelivered(ExportResults(kind, "CSV_COL", key, results)) && delivered;
        between();
    }
    if (!delivered) return;
    const DayCloseRecord history = DayCloseHistory(false, 1, sources);
    between();
    DayCloseCleanup(false, 1, sources, history);
    between();
}

// The step at which the process stops dead (0: none), and the steps it
// has passed.
inline int stopAt = 0;
inline int passed = 0;
inline void passStep()
{
    if (++passed == stopAt) ::raise(SIGKILL);
}
inline void passSendStep(std::int16_t, SendStep)
{
    passStep();
}

}  // namespace exchange::testing
