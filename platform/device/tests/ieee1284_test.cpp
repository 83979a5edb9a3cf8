// The parallel port's IEEE 1284 modes through the ppdev seam, a port
// answered by the test, and the ports listed by their device IDs from a
// /proc tree made by the test.
#include "platform/device/ieee1284.h"

#include "platform/test_cases.h"
#include "platform/testing.h"

#include <sys/ioctl.h>

#include <linux/parport.h>
#include <linux/ppdev.h>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace platform::device {
namespace {

// The port driver's side: which modes it grants, and what it was asked.
struct FakePort {
    std::vector<int> refused;
    std::vector<std::pair<unsigned long, int>> calls;
    // The returned function holds a pointer to this object, so the FakePort must outlive the
    // channel that calls it. The tests declare the port before the channel for that reason.
    IoctlSeam seam()
    {
        return [this](int, unsigned long request, void* argument) {
            // Only these two requests are read as pointing to an int mode. Any other request is
            // recorded with -1 and its argument is left untouched.
            const int mode = (request == PPNEGOT || request == PPSETMODE) ? *static_cast<int*>(argument) : -1;
            calls.emplace_back(request, mode);
            // The call is recorded before it is refused, so a refused mode still shows up in
            // negotiated(). Modes are refused at negotiation only; every other request succeeds.
            if (request == PPNEGOT && std::find(refused.begin(), refused.end(), mode) != refused.end()) return -1;
            return 0;
        };
    }
    // Keeps the PPNEGOT calls in the order they came and drops the rest, such as the claim and
    // PPSETMODE.
    std::vector<int> negotiated() const
    {
        std::vector<int> out;
        for (const auto& [r, m] : calls)
            if (r == PPNEGOT) out.push_back(m);
        return out;
    }
};

struct ModeCase {
    const char* name;
    ModeMasks wanted;
    std::vector<int> refused;
    bool granted;
    std::vector<int> negotiated;
};
WMS_CASE_PRINTS_NAME(ModeCase)

class ParallelModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ParallelModes, AreNegotiatedReadModeFirst)
{
    const ModeCase& c = GetParam();
    FakePort port{.refused = c.refused, .calls = {}};
    ParallelChannel channel(port.seam());
    std::string why;
    // The channel needs a node that really opens, and /dev/null serves; the requests themselves
    // are answered by the seam.
    ASSERT_TRUE(channel.open("/dev/null", why)) << why;
    EXPECT_EQ(channel.negotiate(c.wanted).has_value(), c.granted);
    EXPECT_EQ(port.negotiated(), c.negotiated);
}

// Each case lists the read mode first, then the write mode. A pair of zeros ends up as nibble and
// compatibility. When byte mode is refused the write mode is not tried, so one call is seen, and
// the unknown mask 8 fails before any negotiation, so none is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParallelModes,
    ::testing::Values(
        ModeCase{"Slow",
                 {ieee1284::Nibble, ieee1284::Compatibility},
                 {},
                 true,
                 {IEEE1284_MODE_NIBBLE, IEEE1284_MODE_COMPAT}},
        ModeCase{"Standard",
                 {ieee1284::Byte, ieee1284::Compatibility},
                 {},
                 true,
                 {IEEE1284_MODE_BYTE, IEEE1284_MODE_COMPAT}},
        ModeCase{
            "Fast", {ieee1284::EcpHardware, ieee1284::EcpHardware}, {}, true, {IEEE1284_MODE_ECP, IEEE1284_MODE_ECP}},
        ModeCase{"NoneMeansThePortsOwn", {0, 0}, {}, true, {IEEE1284_MODE_NIBBLE, IEEE1284_MODE_COMPAT}},
        ModeCase{"ByteRefused",
                 {ieee1284::Byte, ieee1284::Compatibility},
                 {IEEE1284_MODE_BYTE},
                 false,
                 {IEEE1284_MODE_BYTE}},
        ModeCase{"UnknownMask", {8, ieee1284::Compatibility}, {}, false, {}}),
    platform::testing::CaseName{});

TEST(ParallelChannelIo, ReadsInTheReadModeAndWritesOnInTheWriteMode)
{
    FakePort port;
    ParallelChannel channel(port.seam());
    std::string why;
    ASSERT_TRUE(channel.open("/dev/zero", why)) << why;
    ASSERT_TRUE(channel.negotiate({ieee1284::Byte, ieee1284::Compatibility}));
    // Opening and negotiating have already made calls; clearing them leaves only what the read
    // itself asks for.
    port.calls.clear();
    // The buffer starts as ones so that the zeros read from /dev/zero can be told from bytes left
    // untouched.
    std::uint8_t buffer[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    const IoResult r = channel.read(buffer, std::chrono::milliseconds(100));
    ASSERT_TRUE(r.ok()) << r.why;
    EXPECT_EQ(r.bytes, 8u);
    EXPECT_EQ(buffer[3], 0);
    // The read negotiates byte mode for itself and then goes back to compatibility, so a write
    // that follows finds the port in its write mode.
    EXPECT_EQ(port.negotiated(), (std::vector<int>{IEEE1284_MODE_BYTE, IEEE1284_MODE_COMPAT}));
}

TEST(ParallelChannelIo, AClaimRefusedIsAnError)
{
    // Everything but the claim succeeds, so the failure of open can come only from PPCLAIM. The
    // write afterwards shows that a channel whose open failed reports an error too.
    ParallelChannel channel([](int, unsigned long request, void*) { return request == PPCLAIM ? -1 : 0; });
    std::string why;
    EXPECT_FALSE(channel.open("/dev/null", why));
    EXPECT_NE(why.find("in use"), std::string::npos) << why;
    EXPECT_FALSE(channel.write(std::vector<std::uint8_t>{1}, std::chrono::milliseconds(10)).ok());
}

TEST(ParallelPortIds, AreTheAutoprobesOfEachPort)
{
    platform::testing::TempDir dir;
    // An empty probe makes the port's directory without an autoprobe file, which differs from a
    // file that is empty.
    const auto port = [&](const std::string& name, const std::string& probe) {
        const auto p = dir.path() / "sys" / "dev" / "parport" / name;
        std::filesystem::create_directories(p);
        if (!probe.empty()) std::ofstream(p / "autoprobe") << probe;
    };
    port("parport1", "CLASS:PRINTER;\nMODEL:QKD3000;\nMANUFACTURER:QKD;\n");
    port("parport0", "");  // nothing attached
    // This entry has an autoprobe file and is still left out, because its name is not that of a
    // port.
    port("default", "x");
    const auto ports = parallelPortIds(dir.path(), "/dev");
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].node, "/dev/parport1");
    // The probe's line breaks are gone and its fields are joined into one string, in the order
    // they were written.
    EXPECT_EQ(ports[0].deviceId, "CLASS:PRINTER;MODEL:QKD3000;MANUFACTURER:QKD;");
}

}  // namespace
}  // namespace platform::device
