// The result send of a large day: 100 000 finished goods-in lines exported
// in the fixed format to a local send file, and to the loopback FTP server
// (goal: under 5 s each, on each database). PostgreSQL runs when the test
// environment names a server, the FTP send when it names the FTP server
// (scripts/test's variables; scripts/lib/run-tests starts both).
// One core for the benchmark's thread (SQLite inside it; PostgreSQL's server
// works beside it).
#include "../support/warehouse_db.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "warehouse/exchange/export.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace bench_db;

constexpr int kLines = 100000;

void fill(TestDatabase& db)
{
    db.exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
    db.exec(
        "INSERT INTO t_input (orderno, indexno, item_code, item_type, lotno, stock_no, cell_no, denotenum, "
        "realnum, status, typeflag, supply_code, orderdate, realdate) " +
        numbers(kLines) +
        "SELECT 'O' || CAST(i / 10 AS varchar(10)), i % 10 + 1, 'P1', 'A', 'L' || CAST(i AS varchar(10)), '01', "
        "'010101', 4, 3.5, '3', '0', 'S1', '2026-02-01 00:00:00', '2026-02-02 15:00:00' FROM n");
    if (db.dialect() == Dialect::PostgreSQL) db.exec("ANALYZE");
}

void writeSettings(const Fixture& f, const std::string& path, const std::string& ftpLogin)
{
    std::string captions;
    for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
    const std::string text = "[SYSTEM]\r\nNUMPRECISION=2\r\nFACTFROMIODETAIL=0\r\n" + ftpLogin +
                             "[FACTGETSET]\r\nMETHODOUT=2\r\nOIWRMODE=1\r\n[PATH]\r\nIOPERATE=" + path +
                             "\r\n[SET]\r\nSENDSET1=1\r\n3SETDATA=" + captions +
                             "\r\n[CSV_COL]\r\nINFACT_COL=1,3,8,6,13,14,15,19\r\nSBYTE1=10,4,8,12,8,8,20,8\r\n";
    std::ofstream(f.root.ini() / "KSB.ini", std::ios::binary) << platform::text::cp932(text);
    frame::program().settings.load(frame::program().paths.settingsFile);
}

void exportTo(benchmark::State& state, Dialect d, bool overFtp)
{
    Fixture* f = fixtureOrSkip(state, d, fill);
    if (!f) return;
    std::string login, path = (f->root.dat() / "IOPERATE.txt").string();
    std::filesystem::path remoteFolder;
    if (overFtp) {
        std::string reason;
        const auto server = platform::testing::testFtpServer(&reason);
        if (!server) {
            state.SkipWithError(("no FTP server: " + reason).c_str());
            return;
        }
        const std::string folder = "bench-exchange-" + std::to_string(std::random_device{}());
        remoteFolder = server->root / folder;
        std::filesystem::create_directories(remoteFolder);
        login = "[FTPSET]\r\nIP=" + server->host + "\r\nACCOUNT=" + server->user + "\r\nPASSWORD=" + server->password +
                "\r\nPORT=" + std::to_string(server->port) + "\r\n";
        path = "ftp://" + server->host + "/" + folder + "/IOPERATE.txt";
    }
    writeSettings(*f, path, login);
    platform::ui::ScriptedResponder boxes;
    goodsin::Cls_Input input;
    goodsout::Cls_Output output;
    stock::Cls_Total total;
    exchange::NoMixingResultsYet mixing;
    exchange::ResultSources sources{input, output, total, mixing};
    const exchange::ExportOutcome wanted = overFtp ? exchange::ExportOutcome::Sent : exchange::ExportOutcome::Written;
    for (auto _ : state) {
        if (exchange::ExportResults(1, "CSV_COL", "INFACT_COL", sources) != wanted) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    // Every line went into the send file (the work file over FTP).
    std::ifstream sent(overFtp ? exchange::SendWorkFile(1) : path, std::ios::binary);
    long lines = 0;
    for (std::string line; std::getline(sent, line);) ++lines;
    if (lines != kLines) state.SkipWithError(("the send file has " + std::to_string(lines) + " lines").c_str());
    std::error_code ec;
    if (!remoteFolder.empty()) std::filesystem::remove_all(remoteFolder, ec);
    state.counters["rows"] = kLines;
    state.counters["goal_ms"] = 5000;
}

[[maybe_unused]] const bool kLocal = onBothDatabases("ExportResultsToLocalFile", exportTo, false);
[[maybe_unused]] const bool kFtp = onBothDatabases("ExportResultsToFtpServer", exportTo, true);

}  // namespace

BENCHMARK_MAIN();
