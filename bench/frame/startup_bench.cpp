// Start-up to the painted login screen. Measures the warehouse program
// PallexoII as installed (scripts/make-install --build on a fresh root: its
// SQLite database, odbc.ini and settings file, the build's Exe folder), from
// the spawn of its process to the first paint of its login Frm_start, beside
// the anchor: a plain Qt dialog program with a login's controls, shown and
// painted. The two start in turns in the same run, many turns, each a new
// process; both run on one core (the benchmark pins itself and its children
// to the core it started on) whatever the machine has, and the counters
// give the machine's core count. A probe preloaded into both says when the
// first window has painted and names it; the exit is not timed.
// Goal: the login within 1.5x of the plain dialog's time, i.e. the plain
// dialog's time over ours ("ratio") at least 0.67.
#include "platform/ini.h"
#include "platform/testing.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGoalRatio = 1 / 1.5;
constexpr int kPaintedFd = 3;

// An installation as a site gets it.
struct Installation {
    platform::testing::TempDir dir;
    fs::path root = dir / "site";
    bool ok = false;
    Installation()
    {
        const fs::path build = platform::testing::buildExeDir().parent_path();
        const std::string cmd = (platform::testing::sourceDir() / "scripts" / "make-install").string() + " '" +
                                root.string() + "' --build '" + build.string() +
                                "' --admin-password bench1 > /dev/null";
        ok = std::system(cmd.c_str()) == 0;
        // An installation's settings were written long before a start:
        // until the file system's clock has moved on from the write, each
        // read of a key reads the file again.
        std::this_thread::sleep_for(std::chrono::seconds(platform::ini::kSettledSeconds + 1));
    }
};

struct Painted {
    Clock::duration took{-1};  // negative: it ended without painting
    std::string window;        // the class of the window that painted first
};

// Runs the program with the probe until it says it has painted.
Painted untilPainted(const std::string& program)
{
    Painted p;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return p;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], kPaintedFd);
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (rc == 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    const Clock::duration took = Clock::now() - start;
    ::close(out[0]);
    int status = 0;
    if (rc == 0) ::waitpid(pid, &status, 0);
    if (c == '\n') {
        p.took = took;
        p.window = line;
    }
    return p;
}

void StartupToPaintedLoginBesidePlainDialog(benchmark::State& state)
{
    static Installation install;
    if (!install.ok) {
        state.SkipWithError("scripts/make-install failed");
        return;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LD_PRELOAD", WMS_PAINT_PROBE, 1);
    ::setenv("BENCH_PAINTED_FD", std::to_string(kPaintedFd).c_str(), 1);
    const std::string ours = (install.root / "Exe" / "PallexoII").string();
    const std::string anchor =
        (platform::testing::buildExeDir().parent_path() / "bench" / "bench_plain_dialog").string();
    Clock::duration oursTime{}, anchorTime{};
    for (auto _ : state) {
        const Painted a = untilPainted(ours), b = untilPainted(anchor);
        if (a.window != "mainwindow::Frm_start" || b.window != "QDialog") {
            const std::string why = a.window != "mainwindow::Frm_start"
                                        ? "the warehouse program did not paint its login first (" + a.window + ")"
                                        : "the plain dialog did not paint";
            state.SkipWithError(why.c_str());
            return;
        }
        oursTime += a.took;
        anchorTime += b.took;
        state.SetIterationTime(std::chrono::duration<double>(a.took).count());
    }
    const double n = double(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / n;
    const double anchorMs = std::chrono::duration<double, std::milli>(anchorTime).count() / n;
    state.counters["ms ours"] = oursMs;
    state.counters["ms plain dialog"] = anchorMs;
    // The anchor's time over ours: 1.0 is as fast as the plain dialog.
    state.counters["ratio"] = anchorMs / oursMs;
    state.counters["goal ratio"] = kGoalRatio;
    state.counters["cores"] = std::thread::hardware_concurrency();
    state.SetLabel(anchorMs / oursMs >= kGoalRatio ? "meets the goal" : "below the goal");
}
BENCHMARK(StartupToPaintedLoginBesidePlainDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv)
{
    // One core for the benchmark and the programs it starts, so that
    // neither side gets more processors than the other.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    ::sched_setaffinity(0, sizeof one, &one);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
