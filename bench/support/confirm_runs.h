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

// The lot numbers of the urgent benchmarks: "L<line>-<lot>".
inline std::string urgentLotName(int line, int lot)
{
    return "L" + std::to_string(line) + "-" + std::to_string(lot);
}

// A new urgent order of part P1 (lot-kept) in the free-location warehouse
// 02: lines lot-managed lines with the partner, each with lotsPerLine ticked
// lots of 2 in cells C1, C2, ...
inline goodslines::EnteredResults urgentOrder(const std::string& number, const std::string& partner, int lines,
                                             int lotsPerLine)
{
    goodslines::EnteredResults results{.orderNo = number, .realDate = "2026-02-03 09:00:00", .lines = {}};
    for (int i = 1; i <= lines; ++i) {
        goodslines::EnteredLine line{.no = std::to_string(i),
                                     .itemCode = "P1",
                                     .itemType = "A",
                                     .partner = partner,
                                     .orderDate = "2026-02-03 09:00:00",
                                     .stockNo = "02",
                                     .cellNo = "A1",
                                     .tracked = true,
                                     .lotRows = true};
        for (int k = 1; k <= lotsPerLine; ++k)
            line.lots.push_back({.lotNo = urgentLotName(i, k),
                                 .ticked = true,
                                 .real = 2,
                                 .period = "20991231",
                                 .stockNo = "02",
                                 .cellNo = "C" + std::to_string(k)});
        results.lines.push_back(std::move(line));
    }
    return results;
}

}  // namespace bench_db
