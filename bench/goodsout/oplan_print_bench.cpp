// The goods-out instruction screen's prints through the recording stand-in
// engine: the instruction list of a 5 000-line order, read, built and
// handed over as one job (goal: under 500 ms); the case-label run over
// 1 000 open lines of one order in the case-sort warehouse, each labelled
// and shipped in whole cases (its line and its stock row in one
// transaction) right after its label (goal: under 5 s).
// Runs on the offscreen platform; PostgreSQL when the environment names a
// server. No progress window ([SYSTEM] DEBUG), so that the work is what
// counts. One core: the user-interface thread, offscreen.
#include "goal.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/goodsout/frm_oplan.h"
#include "warehouse/kit/controls.h"
#include "warehouse_db.h"

#include <QApplication>
#include <QComboBox>
#include <filesystem>
#include <fstream>

namespace {

using namespace bench_db;
using goodsout::Frm_OPlan;

constexpr int kLines = 1000;
constexpr double kGoalMs = 5000;
constexpr int kListed = 5000;
constexpr double kListGoalMs = 500;

// The engine's calls since it was last emptied.
std::string engineCalls(bool empty)
{
    using Calls = const char* (*)();
    using Reset = void (*)();
    auto* calls = reinterpret_cast<Calls>(frame::printEngine().entry("YvRecordingCalls"));
    std::string text = calls ? calls() : "";
    if (auto* reset = reinterpret_cast<Reset>(frame::printEngine().entry("YvRecordingReset")); reset && empty) reset();
    return text;
}

void fill(TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, fifoflag, outmode) VALUES ('02', "
        "'ケース倉庫', '2', '1', '1', '0', '0', '2')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, trackflag, deleteflag, content) VALUES "
        "('C000001', '', 'case part', '02', 'B1', '0', '0', 12)");
    db.exec("INSERT INTO t_dest (code, name, address) VALUES ('D1', 'dest', 'address')");
    // The listed order lies in a loose-pick warehouse, which the case-label
    // run leaves alone.
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, fifoflag, outmode) VALUES ('01', "
        "'部品倉庫', '2', '1', '1', '0', '0', '0')");
    db.exec(bench_db::numbers(kListed) +
            "INSERT INTO t_output (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, denotenum, "
            "status, procflag, typeflag, lotno, dest_code) SELECT 'B-LIST', i, '2026-02-01 00:00:00', 'C000001', '', "
            "'01', 'B1', 5, '0', '1', '0', '', 'D1' FROM n");
    db.exec(
        "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, realnum) VALUES ('02', 'B1', "
        "'1', 'C000001', '', '', 100000000)");
}

std::unique_ptr<Frm_OPlan> openScreen(Fixture& f)
{
    const std::filesystem::path rft = f.root.rft();
    std::filesystem::create_directories(rft);
    for (const char* name : {"slip.fmt", "case.fmt", "list.fmt"}) std::ofstream(rft / name) << "format";
    // Loaded once for the program's run: a loaded library is never written over.
    if (!frame::printEngine().canPrint()) {
        std::filesystem::copy_file(RECORDING_ENGINE, f.root.exe() / frame::PrintEngine::kLibraryName,
                                   std::filesystem::copy_options::skip_existing);
        frame::printEngine().open(f.root.exe());
    }
    platform::testing::writeFile(frame::program().paths.settingsFile,
                                 platform::text::cp932("[SYSTEM]\r\nNUMPRECISION=3\r\nDEBUG=1\r\n[Format]\r\n"
                                                       "DenpyoLabelRZ=slip.fmt\r\nItemCaseRZ=case.fmt\r\n"
                                                       "OutputRequestList=list.fmt\r\n"));
    frame::program().settings.load(frame::program().paths.settingsFile);
    auto screen = std::make_unique<Frm_OPlan>(kit::ScreenContext{});
    screen->show();
    QApplication::processEvents();
    return screen;
}

void caseLabelRun(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    auto screen = openScreen(*f);
    if (!frame::printEngine().canPrint()) state.SkipWithError("the recording engine did not load");
    bench_goal::Stopwatch watch;
    static int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string number = "B-CASE-" + std::to_string(order++);
        f->db->exec(bench_db::numbers(kLines) +
                    "INSERT INTO t_output (orderno, indexno, orderdate, item_code, item_type, stock_no, cell_no, "
                    "denotenum, status, procflag, typeflag, lotno, dest_code) SELECT '" +
                    number +
                    "', i, '2026-02-01 00:00:00', 'C000001', '', '02', 'B1', 25, '0', '1', '0', '', 'D1' FROM n");
        engineCalls(true);
        state.ResumeTiming();
        watch.time([&] { screen->PrintCaseLabel(false); });
        state.PauseTiming();
        const std::string shipped =
            f->db->query("SELECT count(*) FROM t_output WHERE orderno = '" + number + "' AND status = '3'")[0][0];
        if (shipped != std::to_string(kLines)) {
            state.SkipWithError("not every line was shipped");
            break;
        }
        state.ResumeTiming();
    }
    watch.report(state, kGoalMs);
    state.SetItemsProcessed(state.iterations() * kLines);
}

// The list of the loaded order: its lines read, every record built and
// passed, one job.
void instructionList(benchmark::State& state, Dialect d)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    auto screen = openScreen(*f);
    // The list takes the order as the order box shows it.
    kit::Control<QComboBox>(*screen, "cmb_DJ")->setEditText("B-LIST");
    screen->LoadOrder("B-LIST");
    platform::ui::ScriptedResponder boxes;
    bench_goal::Stopwatch watch;
    for (auto _ : state) {
        state.PauseTiming();
        boxes.then(platform::ui::Button::Yes);
        engineCalls(true);
        state.ResumeTiming();
        watch.time([&] { screen->SCmd_Print_Click(); });
        state.PauseTiming();
        const std::string calls = engineCalls(true);
        if (calls.find("YvPrintLabel") == std::string::npos) {
            state.SkipWithError("the list was not printed");
            break;
        }
        state.ResumeTiming();
    }
    watch.report(state, kListGoalMs);
    state.SetItemsProcessed(state.iterations() * kListed);
}

const bool registered =
    onBothDatabases("OPlanCaseLabels", &caseLabelRun) && onBothDatabases("OPlanInstructionList", &instructionList);

}  // namespace
