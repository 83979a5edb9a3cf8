// What the benchmarks of a result confirmation share: each iteration a new
// order prepared off the clock, confirmed on it, and its lot rows counted
// off the clock again.
#pragma once

#include "warehouse/goodslines/goods_line.h"
#include "warehouse_db.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench_db {

// prepare(number) writes what the order needs before its confirm and gives
// back the confirm itself; lots is the table of the lot rows the confirm
// writes, lotsPerOrder how many of them make it whole.
inline void timeConfirms(benchmark::State& state, Fixture& f, const std::string& prefix, const std::string& lots,
                         int lotsPerOrder,
                         const std::function<std::function<goodslines::ResultsOutcome()>(const std::string&)>& prepare)
{
    static int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string number = prefix + std::to_string(order++);
        const auto confirm = prepare(number);
        state.ResumeTiming();
        const goodslines::ResultsOutcome outcome = confirm();
        state.PauseTiming();
        const std::string written =
            f.db->query("SELECT count(*) FROM " + lots + " WHERE orderno = '" + number + "'").at(0).at(0);
        if (outcome.ended != goodslines::ResultsOutcome::Ended::Written || written != std::to_string(lotsPerOrder)) {
            state.SkipWithError(("the confirm stopped at " + outcome.lineName + outcome.refusal + ", " + written +
                                 " lots recorded")
                                    .c_str());
            break;
        }
        state.ResumeTiming();
    }
}

}  // namespace bench_db
