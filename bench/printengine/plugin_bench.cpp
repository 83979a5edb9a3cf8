// The printer work of every format change: release the bound plug-in, find
// and bind the one of another type among eight plug-in files (the wanted
// one last in name order), then load its printer data and the maintenance
// values. Goal: under 5 ms.
// One core: the benchmark's one thread.
#include "common/internal.h"
#include "internal.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace printengine;

struct Folder {
    fs::path root;
    Folder()
    {
        root = fs::temp_directory_path() / ("plugin-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "Exe");
        const fs::path built = TEST_PLUGIN_DIR;
        for (int i = 1; i <= 7; ++i)
            fs::copy_file(built / (i % 2 ? "libYVPRTEST259A.so" : "libyvprtest259b.so"),
                          root / "Exe" / ("libYVPR0" + std::to_string(i) + ".so"),
                          fs::copy_options::overwrite_existing);
        fs::copy_file(built / "libYVPRTEST268.so", root / "Exe" / "libYVPR08.so", fs::copy_options::overwrite_existing);
        std::ofstream ini(root / "MARQUILL.INI", std::ios::binary);
        ini << "[Printer Data]\r\nPara259=70 200\r\n[Maintenance]\r\nRZ7_1=";
        for (int p = 1; p <= 109; ++p) ini << p << ' ';
        ini << "\r\n";
    }
    ~Folder() { fs::remove_all(root); }
};

void BM_FormatChangeToAnotherPlugInType(benchmark::State& bench)
{
    Folder folder;
    yvlib::setSettingsPath((folder.root / "MARQUILL.INI").string());
    setPlugInFolder(folder.root / "Exe");
    // 268 lies in the last of the eight files: every other one is loaded,
    // asked for its models and released on the way. 259 is in the first.
    const auto type = static_cast<std::uint16_t>(bench.range(0));
    for (auto _ : bench) {
        EngineState& s = state();
        FreePrinterPlugInFnBL(&s.plugIn);
        if (!FindPrinterPlugInFnBL(type, &s.plugIn)) bench.SkipWithError("plug-in not found");
        s.printData = YvPrPrintData{};
        s.printData.type = type;
        s.printData.printerNo = 1;
        LoadPrinterDataFnV(&s.printData);
        LoadMaintenanceParamFnV(4, 1);
        benchmark::DoNotOptimize(s.portParams.at(109));
    }
    FreePrinterPlugInFnBL(&state().plugIn);
    setPlugInFolder({});
}
BENCHMARK(BM_FormatChangeToAnotherPlugInType)->Arg(268)->Arg(259)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
