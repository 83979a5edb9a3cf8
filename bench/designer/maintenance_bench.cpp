// The printer maintenance's confirm on a full parameter set: the 109 values
// shown through the maintenance and RZ53RS rows, taken back and written to
// the settings file under the card printer's key with "ParaEx%d" (goal: under
// 20 ms for the dialog's open and confirm). One core, no display.
#include "designer/maintenance_params.h"
#include "platform/testing.h"

#include <benchmark/benchmark.h>

namespace {

using namespace designer;

void BM_MaintenanceShownAndStored(benchmark::State& state)
{
    platform::testing::TempDir dir;
    const std::string ini = (dir / "MARQUILL.INI").string();
    platform::testing::writeFile(ini, "[Printer Data]\r\nParaEx4=3 RZ74\r\n[Maintenance]\r\nRZ7_1=0\r\n");
    MaintenanceParams p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint32_t>(i * 1000 + 7);
    for (auto _ : state) {
        for (const auto rows : {maintenanceRows(), rz53RsRows()}) {
            const ParamTexts shown = shownParams(rows, p);
            if (storeParams(rows, shown, p) != 0) state.SkipWithError("a shown value was not taken back");
        }
        if (!SaveMaintenanceParamFnV(p, 4, 1, ini)) state.SkipWithError("the settings file was not written");
    }
    state.counters["values"] = static_cast<double>(p.size());
}
BENCHMARK(BM_MaintenanceShownAndStored)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
