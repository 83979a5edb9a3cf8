// The SG_IO back end over a fake sysfs tree, its ioctl calls answered by a
// simulated bus that decodes each request; and a real generic node when
// the environment names one.
#include "platform/scsi/transport.h"
#include "platform/scsi/simulated_bus.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform::scsi {
namespace {

using testing::Answer;
using testing::SgOnBus;
using testing::SimulatedBus;

TEST(SgTransport, FindsTheNodesAndTheirAdapters)
{
    platform::testing::TempDir dir;
    SimulatedBus bus;
    bus.addTarget(0, 3);
    bus.addTarget(2, 1, 0x00);
    bus.addTarget(2, 5);
    SgOnBus seam(bus, dir.path());
    const std::vector<SgNode> nodes = findSgNodes(hostAccess());
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].host, 0u);
    EXPECT_EQ(nodes[0].target, 3u);
    EXPECT_EQ(nodes[2].target, 5u);
    SgTransport sg(hostAccess());
    EXPECT_EQ(sg.adapters(), (std::vector<std::uint8_t>{0, 2}));
}

TEST(SgTransport, CarriesTheCommandBothWaysAndItsSense)
{
    platform::testing::TempDir dir;
    SimulatedBus bus;
    auto& printer = bus.addTarget(1, 4);
    SgOnBus seam(bus, dir.path());
    SgTransport sg(hostAccess());
    const std::vector<std::uint8_t> cdb = inquiry(32);
    std::vector<std::uint8_t> data(32);
    Exchange x{.adapter = 1, .target = 4, .cdb = cdb, .direction = Direction::FromDevice, .data = data};
    sg.execute(x);
    EXPECT_EQ(x.error, 0);
    EXPECT_EQ(x.hostStatus, kHostOk);
    EXPECT_EQ(data[0], 0x02);

    printer.answer(Answer::CheckCondition, 0x02, 0x3A);
    const std::vector<std::uint8_t> tur = testUnitReady();
    Exchange y{.adapter = 1, .target = 4, .cdb = tur, .direction = Direction::None, .data = {}};
    sg.execute(y);
    EXPECT_EQ(y.targetStatus, kStatusCheckCondition);
    EXPECT_EQ(y.sense[2], 0x02);
    EXPECT_EQ(y.sense[3], 0x3A);

    Exchange z{.adapter = 1, .target = 6, .cdb = tur, .direction = Direction::None, .data = {}};
    sg.execute(z);
    EXPECT_EQ(z.hostStatus, kHostNoConnect) << "no node at that target";
    Exchange w{.adapter = 7, .target = 4, .cdb = tur, .direction = Direction::None, .data = {}};
    sg.execute(w);
    EXPECT_EQ(w.error, ENODEV);
    EXPECT_TRUE(seam.mismatches().empty());
    EXPECT_EQ(seam.calls(), 2);
}

TEST(SgTransport, AWrongDirectionIsSeenByTheTargetsDecoder)
{
    platform::testing::TempDir dir;
    SimulatedBus bus;
    bus.addTarget(0, 0);
    SgOnBus seam(bus, dir.path());
    SgTransport sg(hostAccess());
    const std::vector<std::uint8_t> cdb = inquiry(8);
    std::vector<std::uint8_t> data(8);
    Exchange x{.adapter = 0, .target = 0, .cdb = cdb, .direction = Direction::ToDevice, .data = data};
    sg.execute(x);
    EXPECT_EQ(seam.mismatches().size(), 1u);
}

TEST(SgTransport, ARealNodeWhenTheEnvironmentNamesOne)
{
    const char* node = std::getenv("WMS_SCSI_SG_NODE");
    if (!node || !*node)
        GTEST_SKIP() << "no real SCSI generic node: set WMS_SCSI_SG_NODE=/dev/sgN (host:channel:target:lun from sysfs)";
    SgTarget target;
    std::string why;
    ASSERT_TRUE(target.open(node, why)) << why;
    std::vector<std::uint8_t> data(36);
    const Result r = target.execute(Command{.cdb = inquiry(36), .direction = Direction::FromDevice, .data = data});
    EXPECT_TRUE(r.delivered) << r.why;
}

}  // namespace
}  // namespace platform::scsi
