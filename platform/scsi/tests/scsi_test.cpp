// SCSI command blocks byte by byte, the simulated printer target's answers
// (good, check condition with sense, busy), and the SG_IO target refusing
// what is no generic SCSI device.
#include "platform/scsi.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::scsi {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(CommandBlocks, SixByteGroupLayouts)
{
    EXPECT_EQ(testUnitReady(), (Bytes{0x00, 0, 0, 0, 0, 0}));
    EXPECT_EQ(inquiry(36), (Bytes{0x12, 0, 0, 0, 36, 0}));
    EXPECT_EQ(requestSense(18), (Bytes{0x03, 0, 0, 0, 18, 0}));
    // The transfer length is 24 bits, most significant byte first.
    EXPECT_EQ(print(0x012345), (Bytes{0x0A, 0, 0x01, 0x23, 0x45, 0}));
    EXPECT_EQ(print(0x1000000), (Bytes{0x0A, 0, 0, 0, 0, 0}));
}

class Simulated : public ::testing::Test {
protected:
    Result run(Bytes cdb, Direction direction, Bytes& data)
    {
        return target.execute(Command{.cdb = std::move(cdb), .direction = direction, .data = data});
    }
    SimulatedTarget target{"MAKER", "LABEL PRINTER 1"};
};

TEST_F(Simulated, InquiryNamesAPrinter)
{
    Bytes data(36);
    const Result r = run(inquiry(36), Direction::FromDevice, data);
    ASSERT_TRUE(r.good());
    EXPECT_EQ(r.transferred, 36u);
    EXPECT_EQ(data[0] & 0x1F, 0x02);  // printer
    EXPECT_EQ(std::string(data.begin() + 8, data.begin() + 16), "MAKER   ");
    EXPECT_EQ(std::string(data.begin() + 16, data.begin() + 32), "LABEL PRINTER 1 ");
}

TEST_F(Simulated, ShortAllocationTakesOnlyWhatFits)
{
    Bytes data(36, 0xEE);
    const Result r = run(inquiry(5), Direction::FromDevice, data);
    ASSERT_TRUE(r.good());
    EXPECT_EQ(r.transferred, 5u);
    EXPECT_EQ(data[5], 0xEE);
}

TEST_F(Simulated, NotReadyGivesSenseThatRequestSenseRepeatsOnce)
{
    Bytes none;
    target.setNotReady(0x3A);  // medium not present: out of labels
    Result r = run(testUnitReady(), Direction::None, none);
    EXPECT_TRUE(r.delivered);
    EXPECT_EQ(r.status, kStatusCheckCondition);
    EXPECT_EQ(r.senseKey(), 0x02);
    EXPECT_EQ(r.asc(), 0x3A);
    Bytes sense(18);
    r = run(requestSense(18), Direction::FromDevice, sense);
    ASSERT_TRUE(r.good());
    EXPECT_EQ(sense[2] & 0x0F, 0x02);
    EXPECT_EQ(sense[12], 0x3A);
    r = run(requestSense(18), Direction::FromDevice, sense);
    EXPECT_EQ(sense[2] & 0x0F, 0x00);  // taken once, then no sense
    target.setReady();
    EXPECT_TRUE(run(testUnitReady(), Direction::None, none).good());
}

TEST_F(Simulated, PrintKeepsTheDataAndRefusesWhenNotReady)
{
    Bytes job = {'L', 'A', 'B', 'E', 'L'};
    ASSERT_TRUE(run(print(5), Direction::ToDevice, job).good());
    Bytes more = {'!', '?'};
    ASSERT_TRUE(run(print(1), Direction::ToDevice, more).good());  // only the count given
    EXPECT_EQ(target.printed(), (Bytes{'L', 'A', 'B', 'E', 'L', '!'}));
    target.setNotReady(0x04);
    EXPECT_EQ(run(print(5), Direction::ToDevice, job).status, kStatusCheckCondition);
    EXPECT_EQ(target.printed().size(), 6u);
}

TEST_F(Simulated, BusyAndUnknownCommands)
{
    Bytes none;
    target.setBusy(true);
    EXPECT_EQ(run(testUnitReady(), Direction::None, none).status, kStatusBusy);
    target.setBusy(false);
    const Result r = run(Bytes{0xC7, 0, 0, 0, 0, 0}, Direction::None, none);
    EXPECT_EQ(r.status, kStatusCheckCondition);
    EXPECT_EQ(r.senseKey(), 0x05);
    EXPECT_EQ(r.asc(), 0x20);
    EXPECT_FALSE(run(Bytes{}, Direction::None, none).delivered);
}

TEST(SgTarget, RefusesWhatIsNoGenericScsiDevice)
{
    SgTarget target;
    std::string why;
    EXPECT_FALSE(target.open("/dev/null", why));
    EXPECT_NE(why.find("not a generic SCSI device"), std::string::npos) << why;
    EXPECT_FALSE(target.open("/nonexistent/sg9", why));
    EXPECT_NE(why.find("/nonexistent/sg9"), std::string::npos) << why;
    Bytes none;
    const Result r = target.execute(Command{.cdb = testUnitReady(), .direction = Direction::None, .data = none});
    EXPECT_FALSE(r.delivered);
    EXPECT_FALSE(r.why.empty());
}

}  // namespace
}  // namespace platform::scsi
