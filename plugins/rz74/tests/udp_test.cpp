// The LAN builds over UDP: the plug-in and the test's printer each bind
// the printer's ports, which they can only do on two hosts, so the test
// makes them: a user and network namespace of its own for the plug-in and
// a second network namespace for the printer, joined by a veth pair with
// addresses that exist only inside them.
#include "fixture.h"

#include "platform/gdi/gdi.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <thread>

namespace rz74::testing {
namespace {

namespace gdi = platform::gdi;
namespace proto = printengine::protocols::rz74;

// 10.74.0.2, the printer's end of the veth pair; the plug-in's end is
// 10.74.0.1. Both exist only inside the namespaces.
constexpr std::uint32_t kPrinterSide = (10u << 24) | (74u << 16) | 2u;

bool writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    return bool(out.flush());
}

// Root of a new user namespace with its own network namespace.
bool enterNamespaces()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    return writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The whole print in the child process; what went wrong, or empty.
std::string printOverUdp(const BuildRow& build)
{
    if (!enterNamespaces()) return "no user and network namespace here";
    if (!run("ip link set lo up")) return "lo";
    // The printer's thread moves to a network namespace of its own and
    // makes its sockets there; they stay there whichever thread serves them.
    Simulator printer;
    printer.change([&](PrinterState& s) {
        s.header = build.wide ? "7F200" : "74200";
        s.headWidth = build.wide ? 2688 : 1536;
        s.rowsPerBlock = build.wide ? 2 : 5;
    });
    std::mutex m;
    std::condition_variable cv;
    int stage = 0;
    pid_t tid = 0;
    bool bound = false;
    std::thread side([&] {
        const bool moved = ::unshare(CLONE_NEWNET) == 0;
        {
            std::unique_lock held(m);
            tid = moved ? pid_t(::syscall(SYS_gettid)) : -1;
            stage = 1;
            cv.notify_all();
            cv.wait(held, [&] { return stage == 2; });
        }
        bound = moved && printer.listenUdp(kPrinterSide);
        std::lock_guard held(m);
        stage = 3;
        cv.notify_all();
    });
    std::unique_lock held(m);
    cv.wait(held, [&] { return stage == 1; });
    const std::string there =
        "nsenter --net=/proc/" + std::to_string(::getpid()) + "/task/" + std::to_string(tid) + "/ns/net ";
    const bool linked = tid > 0 && run("ip link add v0 type veth peer name v1 netns " + std::to_string(tid)) &&
                        run("ip addr add 10.74.0.1/24 dev v0") && run("ip link set v0 up") &&
                        run(there + "ip addr add 10.74.0.2/24 dev v1") && run(there + "ip link set v1 up") &&
                        run(there + "ip link set lo up");
    stage = 2;
    cv.notify_all();
    cv.wait(held, [&] { return stage == 3; });
    held.unlock();
    side.join();
    if (!linked) return "the veth pair could not be made";
    if (!bound) return "the printer could not bind its ports";
    printer.start();

    PlugIn plugin(build);
    proto::PortSettings s = proto::RzDefaultPortSettings(plugin.head());
    s.address = kPrinterSide;
    plugin.writeIni("[Maintenance]\nRZ7_SW_TUNE=0 0 0\n[System Data]\nUSETCP=0\n[" + std::string(build.section) +
                    "]\nRZ00=" + proto::settingsText(plugin.head(), s) + "\n");
    Job job(400, 300);
    if (plugin.e.YvPrInitPrinter(1, &job.info) != 0)
        return "init: " + std::to_string(plugin.e.YvPrGetPrintError(1, nullptr, 0));
    const int scale = build.wide ? 2 : 1;
    const int width = 480 * scale, rows = 360 * scale;
    const std::size_t rowBytes = gdi::bitmapRowBytes(width, 1);
    std::vector<std::uint8_t> bits(rowBytes * std::size_t(rows), 0xFF);
    for (int y = 10; y < rows; y += 7) bits[std::size_t(y) * rowBytes + std::size_t(y % int(rowBytes))] = 0x0F;
    gdi::HBITMAP b = gdi::createBitmap(width, rows, 1, 1, bits.data());
    const std::int32_t sent = plugin.e.YvPrPrintOneLabel(1, 1, b, &job.info);
    gdi::deleteObject(b);
    if (sent != 0) return "print: " + std::to_string(plugin.e.YvPrGetPrintError(1, nullptr, 0));
    std::int32_t remaining = 0;
    int result = 0;
    for (int i = 0; i < 50 && (result == 0 || result == 2); ++i)
        result = plugin.e.YvPrIsPrintFinished(1, &remaining, 0, 0);
    if (result != 1)
        return "finish: " + std::to_string(result) + " " + std::to_string(plugin.e.YvPrGetPrintError(1, nullptr, 0));
    if (printer.label().bits != bits) return "the printer rebuilt another label";
    return {};
}

class Udp : public ::testing::TestWithParam<BuildRow> {};

TEST_P(Udp, ALabelGoesOverDatagramsBetweenTwoNamespaces)
{
    if (GetParam().usb) GTEST_SKIP() << "the USB builds have no network transport";
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        const std::string why = printOverUdp(GetParam());
        [[maybe_unused]] const auto n = ::write(pipe[1], why.data(), why.size());
        ::_exit(why.empty() ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string why;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) why.append(buffer, std::size_t(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (why == "no user and network namespace here") GTEST_SKIP() << why;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << why;
}

INSTANTIATE_TEST_SUITE_P(Rz74, Udp, ::testing::ValuesIn(builds()), platform::testing::CaseName());

}  // namespace
}  // namespace rz74::testing
