// Filling a list screen's grid from the query result file: 1 000, 20 000
// and 100 000 lines of six fields, with a number format and a code table.
// No goal of its own: it shows what the grid's fill weighs in the screens of
// bench_kit_screens (goal under 150 ms each). One core: the user-interface
// thread, offscreen.
#include "platform/testing.h"
#include "platform/text.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/grid.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <cstdlib>

namespace {

void writeResult(const std::string& path, int lines)
{
    std::string text = "code\tname\tqty\tunit\tflag\tmemo\n";
    for (int i = 1; i <= lines; ++i)
        text += "P" + std::to_string(100000 + i) + "\t部品名称" + std::to_string(i) + "\t" + std::to_string(i % 977) +
                ".25\t個\t" + std::to_string(i % 2) + "\tmemo text " + std::to_string(i) + "\r\n";
    platform::testing::writeFile(path, platform::text::cp932(text));
}

void BM_FillGrid(benchmark::State& state)
{
    platform::testing::TempRoot root;
    frame::program().paths = frame::RootPaths::fromProgramFolder(root.exe());
    const int lines = static_cast<int>(state.range(0));
    writeResult(frame::program().paths.queryResultFile, lines);
    kit::FlexGrid grid;
    kit::ApplyGridStyle(grid);
    std::vector<values::CHashArray> tables(1);
    tables[0].ImportElement(5, "0：しない,1：する");
    const std::vector<kit::GridNumberFormat> formats{{3, 2}};
    for (auto _ : state) {
        kit::GridFillActive = true;
        kit::FillGridFromResult(grid, 6, tables, lines, formats, 0);
        benchmark::DoNotOptimize(grid.rows());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_FillGrid)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
