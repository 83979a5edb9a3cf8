// Start-up to the painted login screen: the warehouse program's start (a
// process, its libraries, the settings, the database and its housekeeping,
// the login painted) beside a plain Qt dialog program shown and painted
// (the anchor), in turns in the same run, both on the one core this
// benchmark runs on. Each turn is timed from the spawn to the byte the
// program writes once its window has painted; its exit is not timed.
// Goal: the login painted within 1.5 times the plain dialog's time.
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
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An installation as scripts/make-install lays it out: the build's
// libraries in Exe, the settings in Ini, a SQLite database in Dat.
struct Installation {
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db = platform::testing::TestDatabase::sqlite(root);
    Installation()
    {
        for (const auto& f : fs::directory_iterator(platform::testing::buildExeDir()))
            if (f.path().extension() == ".so") fs::copy_file(f.path(), root.exe() / f.path().filename());
        platform::testing::writeFile(root.ini() / "KSB.ini", "[DataSource]\r\nDSN=" + db->dsn() +
                                                                 "\r\nUID=\r\nPWD=\r\nDBTYPE=0\r\nFLINIDB=0\r\n"
                                                                 "[SYSTEM]\r\nKEEPTIME=1\r\nPRODUCEKEEPTIME=1\r\n");
        // An installation's settings were written long before a start:
        // until the file system's clock has moved on from the write, each
        // read of a key reads the file again.
        std::this_thread::sleep_for(std::chrono::seconds(platform::ini::kSettledSeconds + 1));
    }
};

// Runs the program until it says it has painted; the time to that, or a
// negative one when it ended without painting.
Clock::duration untilPainted(const std::vector<std::string>& args)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return Clock::duration(-1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char byte = 0;
    const bool painted = rc == 0 && ::read(out[0], &byte, 1) == 1;
    const Clock::duration took = Clock::now() - start;
    ::close(out[0]);
    int status = 0;
    if (rc == 0) ::waitpid(pid, &status, 0);
    return painted ? took : Clock::duration(-1);
}

void StartupToPaintedLoginBesidePlainDialog(benchmark::State& state)
{
    static Installation install;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string bin = fs::path(platform::testing::buildExeDir()).parent_path() / "bench";
    const std::vector<std::string> ours{bin + "/bench_startup_probe", install.root.exe().string()};
    const std::vector<std::string> anchor{bin + "/bench_plain_dialog"};
    Clock::duration oursTime{}, anchorTime{};
    for (auto _ : state) {
        const Clock::duration a = untilPainted(ours), b = untilPainted(anchor);
        if (a.count() < 0 || b.count() < 0) {
            state.SkipWithError(a.count() < 0 ? "the warehouse program did not paint its login"
                                              : "the plain dialog did not paint");
            return;
        }
        oursTime += a;
        anchorTime += b;
        state.SetIterationTime(std::chrono::duration<double>(a).count());
    }
    const double n = double(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(oursTime).count() / n;
    const double anchorMs = std::chrono::duration<double, std::milli>(anchorTime).count() / n;
    state.counters["ms ours"] = oursMs;
    state.counters["ms plain dialog"] = anchorMs;
    // The anchor's time over ours: 1.0 is as fast as the plain dialog.
    state.counters["ratio"] = anchorMs / oursMs;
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
