// The device registry by name, and the simulated parallel port's status
// register, busy stall, paper out and reset.
#include "platform/device.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::device {
namespace {

using namespace std::chrono_literals;

// The span only points into the string, so the string has to outlive its use. A literal passed in
// a call is safe for that call, since the temporary lives until the full expression ends.
std::span<const std::uint8_t> bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A failed or empty answer comes back as 0 after the expectation is recorded, so the caller's own
// comparison still runs.
std::uint8_t statusOf(Device& d)
{
    const ControlResult r = d.control(kGetStatus, {});
    EXPECT_TRUE(r.ok) << r.why;
    return r.out.empty() ? 0 : r.out[0];
}

TEST(Registry, OpensByNameAndNamesWhatIsMissing)
{
    Registry registry;
    ASSERT_TRUE(registry.add("LPT1", [] { return std::make_unique<SimulatedParallelPort>(); }));
    EXPECT_FALSE(registry.add("LPT1", [] { return std::make_unique<SimulatedParallelPort>(); }));
    // Adding succeeds although this factory yields null; the failure shows only when the name is
    // opened.
    ASSERT_TRUE(registry.add("BROKEN", [] { return std::unique_ptr<Device>(); }));
    // The names come back sorted: BROKEN was added last and stands first.
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"BROKEN", "LPT1"}));
    std::string why;
    EXPECT_NE(registry.open("LPT1", why), nullptr);
    EXPECT_EQ(registry.open("LPT2", why), nullptr);
    EXPECT_EQ(why, "device LPT2: no such device");
    EXPECT_EQ(registry.open("BROKEN", why), nullptr);
    EXPECT_EQ(why, "device BROKEN: cannot be opened");
}

TEST(SimulatedParallelPort, StatusRegisterFollowsThePrinter)
{
    struct Row {
        const char* name;
        bool paperOut;
        bool busy;
        std::uint8_t status;
    };
    // Busy is active low in bit 0x80, so 0x98 becomes 0x18 when busy. Paper out sets 0x20 and
    // clears 0x08, which turns 0x98 into 0xB0.
    for (const Row row :
         {Row{"ready", false, false, 0x98}, Row{"paper_out", true, false, 0xB0}, Row{"busy", false, true, 0x18}}) {
        SimulatedParallelPort port;
        port.setPaperOut(row.paperOut);
        // A limit of 0 makes the printer busy before its first byte.
        if (row.busy) port.busyAfter(0);
        EXPECT_EQ(statusOf(port), row.status) << row.name;
    }
}

TEST(SimulatedParallelPort, BusyPrinterStallsTheWriteUntilReset)
{
    SimulatedParallelPort port;
    port.busyAfter(3);
    // Three of the six bytes fit under the limit; the rest wait until the 10 ms run out, and the
    // result still reports the 3 taken.
    IoResult r = port.write(bytes("ABCDEF"), 10ms);
    EXPECT_EQ(r.status, IoStatus::TimedOut);
    EXPECT_EQ(r.bytes, 3u);
    EXPECT_EQ(statusOf(port) & 0x80, 0);  // busy
    ASSERT_TRUE(port.control(kReset, {}).ok);
    EXPECT_EQ(port.resets(), 1);
    // Only the unsent tail goes out again. The full text afterwards shows that reset lifts the
    // stall and keeps the bytes already received.
    r = port.write(bytes("DEF"), 10ms);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(port.received(), "ABCDEF");
}

TEST(SimulatedParallelPort, PaperOutRefusesAndUnknownCodesSayWhich)
{
    SimulatedParallelPort port;
    port.setPaperOut(true);
    const IoResult r = port.write(bytes("x"), 10ms);
    EXPECT_EQ(r.status, IoStatus::Failed);
    EXPECT_NE(r.why.find("out of paper"), std::string::npos);
    EXPECT_TRUE(port.received().empty());
    const ControlResult c = port.control(99, {});
    EXPECT_FALSE(c.ok);
    EXPECT_NE(c.why.find("99"), std::string::npos);
}

}  // namespace
}  // namespace platform::device
