// 50 terminals and two office workstations booking the same 20 lots on
// PostgreSQL for a minute (bench_mixed_load [seconds [terminals]]), once
// with the office as it connects and once with the office at SERIALIZABLE:
// the commands and operations done, the office's tries run again, its
// failures and boxes, and whether stock and lots held what was booked. Run
// where the tests run (WMS_TEST_PG_DSN names the server's data source).
// Every terminal and workstation is a thread of its own, on as many cores as
// the machine gives them, beside PostgreSQL's server. No speed goal: it counts
// what was done and fails when stock or lots do not hold what was booked.
#include "mixed_load.h"

#include "platform/clock.h"
#include "warehouse/frame/program.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 60;
    const long terminals = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 50;
    int status = 0;
    for (const bool serializable : {false, true}) {
        platform::testing::TempRoot root;
        platform::FixedClock clock{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
        frame::Program& program = frame::program();
        program = frame::Program{};
        program.paths = frame::RootPaths::fromProgramFolder(root.exe());
        program.clock = &clock;
        std::string reason;
        auto db = platform::testing::TestDatabase::postgres(root, &reason);
        if (!db) {
            std::fprintf(stderr, "bench_mixed_load: no PostgreSQL server: %s\n", reason.c_str());
            return 2;
        }
        mixedload::Plan plan{.terminals = int(terminals),
                             .workstations = 2,
                             .duration = std::chrono::seconds(seconds),
                             .seed = 76,
                             .serializableOffice = serializable};
        std::vector<std::string> imbalances;
        try {
            const mixedload::Figures f = mixedload::Run(*db, root, plan, imbalances);
            std::printf("office %s: %.1f s, %d terminals: %d line results (%.0f/s), %d refused\n",
                        serializable ? "SERIALIZABLE" : "as it connects", f.seconds, plan.terminals, f.terminalCommands,
                        f.terminalCommands / f.seconds, f.terminalRefusals);
            for (const auto& [kind, n] : f.officeDone) {
                const auto failed = f.officeFailed.find(kind);
                std::printf("  office %-20s %6d done, %d failed\n", kind.c_str(), n,
                            failed == f.officeFailed.end() ? 0 : failed->second);
            }
            std::printf("  office tries run again %d, boxes %d, stock and lots %s\n", f.retries, f.boxes,
                        imbalances.empty() ? "held what was booked" : "DID NOT HOLD");
            for (const std::string& i : imbalances) std::printf("    %s\n", i.c_str());
            for (const std::string& t : f.failures) std::printf("    box: %s\n", t.c_str());
            if (!imbalances.empty()) status = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench_mixed_load: %s\n", e.what());
            return 1;
        }
    }
    return status;
}
