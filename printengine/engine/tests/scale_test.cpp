// Scale objects' serial ports on a socat terminal pair: the settings word
// decoded and applied (read back with tcgetattr), the four ports mapped to
// their devices, two objects on one port sharing one descriptor for the
// length of a run, and a port that fails costing the job no label.
#include "job_fixture.h"

#include "platform/serial/tests/pty_pair.h"
#include "platform/test_cases.h"
#include "scale.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace printengine::testing {
namespace {

using platform::serial::Parity;
using platform::serial::StopBits;
using platform::serial::testing::pendingBytes;
using platform::serial::testing::PtyPair;
using platform::serial::testing::readBack;

lt::Object scaleObject(std::uint16_t settings)
{
    // The settings word at offset 70 of the record is the only part of the object that the tests
    // vary.
    lt::Object o = object(19, 0x20, 8);
    lt::put16(o.record, 70, settings);
    return o;
}

// Descriptors of this process open on the device.
int descriptorsOn(const std::string& device)
{
    // Counts by the link targets under /proc/self/fd, so descriptors the test itself holds on the
    // device are counted as well.
    int n = 0;
    for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code, an entry that can't be read counts as no match instead of throwing.
        std::error_code ec;
        if (std::filesystem::read_symlink(link.path(), ec) == device) ++n;
    }
    return n;
}

bool anySlotOpen()
{
    for (const auto& slot : state().scalePorts.ports)
        if (slot.isOpen()) return true;
    return false;
}

// ---- The settings word ------------------------------------------------------

struct WordCase {
    const char* name;
    // Two bits to a field from the lowest up: port, baud (4800, 9600, 19200, 38400), data bits
    // counting down from 8, stop bits (1, 1.5, 2) and parity (none, odd, even). 0x001A is binary
    // 01 10 10, so port index 2, 19200 baud and 7 data bits. Bits 10 and up are ignored.
    std::uint16_t settings;
    unsigned port;
    unsigned baud;
    unsigned dataBits;
    StopBits stops;
    Parity parity;
};
WMS_CASE_PRINTS_NAME(WordCase)

const WordCase kWordCases[] = {
    {"com2_9600_8n1", 0x0005, 1, 9600, 8, StopBits::One, Parity::None},
    {"com1_4800_8n1", 0x0000, 0, 4800, 8, StopBits::One, Parity::None},
    {"com3_19200_7n1", 0x001A, 2, 19200, 7, StopBits::One, Parity::None},
    {"com4_38400_6n1", 0x002F, 3, 38400, 6, StopBits::One, Parity::None},
    {"five_bits_one_and_a_half_stops", 0x0070, 0, 4800, 5, StopBits::OneAndHalf, Parity::None},
    {"two_stops_odd", 0x0180, 0, 4800, 8, StopBits::Two, Parity::Odd},
    {"even_parity", 0x0204, 0, 9600, 8, StopBits::One, Parity::Even},
    {"bits_above_nine_ignored", 0xFC05, 1, 9600, 8, StopBits::One, Parity::None},
};

class ScaleWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(ScaleWord, Decodes)
{
    const WordCase& c = GetParam();
    std::string why;
    const auto s = decodeScaleLine(c.settings, why);
    // Stops here when decoding fails, since s is dereferenced below; why then holds the reason.
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->port, c.port);
    EXPECT_EQ(s->line.baud, c.baud);
    EXPECT_EQ(s->line.dataBits, c.dataBits);
    EXPECT_EQ(s->line.stopBits, c.stops);
    EXPECT_EQ(s->line.parity, c.parity);
}

INSTANTIATE_TEST_SUITE_P(Scale, ScaleWord, ::testing::ValuesIn(kWordCases), platform::testing::CaseName());

// ---- Opening a port ---------------------------------------------------------

class ScaleTest : public JobTest {
protected:
    // Every port on the second terminal of the pair, unless said otherwise.
    void mapPorts(const std::string& com1)
    {
        // COM2 to COM4 share one device, so a test can read the line back from the same terminal
        // whichever port was opened. Which port it was shows only in the slots.
        const std::string rest = pty.second();
        ini("[Serial Port]\r\nCOM1=" + com1 + "\r\nCOM2=" + rest + "\r\nCOM3=" + rest + "\r\nCOM4=" + rest + "\r\n");
    }
    void SetUp() override
    {
        JobTest::SetUp();
        mapPorts(pty.second());
    }
    bool noBox() const { return boxes.shown().empty(); }
    bool onlyPortFailed() const { return boxes.shown().size() == 1 && showed(0, kMsgScalePortFailed); }

    PtyPair pty;
};

struct OpenCase {
    const char* name;
    std::uint16_t settings;
    unsigned port;
    speed_t speed;
    // termios has one flag for more than one stop bit, so one and a half is expected as two.
    bool twoStops;
    bool odd;
};
WMS_CASE_PRINTS_NAME(OpenCase)

const OpenCase kOpenCases[] = {
    {"com2_at_9600_one_stop", 0x0005, 1, B9600, false, false},
    {"com3_has_a_slot", 0x000A, 2, B19200, false, false},
    {"com4_has_a_slot", 0x000F, 3, B38400, false, false},
    {"one_and_a_half_stops_sent_as_two", 0x0040, 0, B4800, true, false},
    {"two_stops_odd_parity", 0x0184, 0, B9600, true, true},
};

class ScaleOpen : public ScaleTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ScaleOpen, SetsTheLineOfTheObjectsPort)
{
    const OpenCase& c = GetParam();
    load({scaleObject(c.settings)});
    EXPECT_EQ(OpenScalePortFnSW(0), 0);
    // Looks at all the slots, so a port opened beside the wanted one fails the test too.
    for (unsigned p = 0; p < kScalePortCount; ++p) EXPECT_EQ(state().scalePorts.ports[p].isOpen(), p == c.port) << p;
    // The line settings belong to the terminal and not to a descriptor, so they can be read back
    // apart from the slot that set them.
    const termios t = readBack(pty.second());
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
    EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
    EXPECT_TRUE(noBox());
    CloseScalePortFnV(c.port);
    EXPECT_EQ(descriptorsOn(pty.second()), 0);
}

INSTANTIATE_TEST_SUITE_P(Scale, ScaleOpen, ::testing::ValuesIn(kOpenCases), platform::testing::CaseName());

struct FailCase {
    const char* name;
    std::uint16_t settings;
    // The other rows fail on the settings word, with the working device still mapped: a 3 in the
    // stop bits (0x00C4) or in the parity (0x0304) stands for nothing.
    bool missingDevice;
    std::string detail;  // after the port name; {dev} stands for the missing path
};
WMS_CASE_PRINTS_NAME(FailCase)

const FailCase kFailCases[] = {
    {"missing_device", 0x0004, true, "COM1 {dev}: No such file or directory"},
    {"stop_bits_3_name_no_line", 0x00C4, false, "COM1 line settings 0x00C4 name no stop bits"},
    {"parity_3_names_no_line", 0x0304, false, "COM1 line settings 0x0304 name no parity"},
};

class ScaleFails : public ScaleTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(ScaleFails, Shows40049AndLeavesTheSlotClosed)
{
    const FailCase& c = GetParam();
    const std::string missing = (dir / "no-such-tty").string();
    // Has to come before the port is opened, which looks up the device in the settings.
    if (c.missingDevice) mapPorts(missing);
    load({scaleObject(c.settings)});
    EXPECT_EQ(OpenScalePortFnSW(0), -1);
    EXPECT_FALSE(anySlotOpen());
    // Ends the test unless there is exactly one box, which the text check below relies on.
    ASSERT_TRUE(onlyPortFailed());
    std::string detail = c.detail;
    if (const auto at = detail.find("{dev}"); at != std::string::npos) detail.replace(at, 5, missing);
    EXPECT_EQ(boxes.shown()[0].text, message(kMsgScalePortFailed) + "\n" + detail);
}

INSTANTIATE_TEST_SUITE_P(Scale, ScaleFails, ::testing::ValuesIn(kFailCases), platform::testing::CaseName());

TEST_F(ScaleTest, PortsMapToTheirSettingOrTheFirstFourSerialDevices)
{
    // Only COM3 is set. The others fall back to the ttyS device of their index, so COM1, index 0,
    // becomes ttyS0.
    ini("[Serial Port]\r\nCOM3=/dev/ttyUSB0\r\n");
    EXPECT_EQ(scaleDevice(0), "/dev/ttyS0");
    EXPECT_EQ(scaleDevice(1), "/dev/ttyS1");
    EXPECT_EQ(scaleDevice(2), "/dev/ttyUSB0");
    EXPECT_EQ(scaleDevice(3), "/dev/ttyS3");
}

// ---- Around a run -----------------------------------------------------------

TEST_F(ScaleTest, TwoObjectsOnCom1ShareOneDescriptorUntilTheRunEnds)
{
    // Both words name port 0 but differ in the line: 0x0004 is 9600 baud with one stop bit, 0x0048
    // is 19200 with one and a half. The readings below therefore tell which object was opened
    // last.
    load({scaleObject(0x0004), input(4), scaleObject(0x0048)});
    openScalePorts();
    EXPECT_EQ(descriptorsOn(pty.second()), 1);
    EXPECT_TRUE(state().scalePorts.ports[0].isOpen());
    // The later object's line holds: each object opened in table order.
    const termios t = readBack(pty.second());
    EXPECT_EQ(cfgetospeed(&t), B19200);
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    closeScalePorts();
    EXPECT_EQ(descriptorsOn(pty.second()), 0);
    EXPECT_FALSE(anySlotOpen());
}

TEST_F(ScaleTest, RunStartThrowsAwayWhatTheScaleSentBefore)
{
    load({scaleObject(0x0004)});
    // A second descriptor on the scale's own terminal, to see its input queue from outside.
    // O_NOCTTY keeps the terminal from becoming the process's controlling one.
    const int watcher = ::open(pty.second().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    const int sender = ::open(pty.first().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(sender, 0);
    ASSERT_EQ(::write(sender, "ST,+001.25kg\r\n", 14), 14);
    pollfd p{watcher, POLLIN, 0};
    // Waits up to 10 seconds for the bytes to arrive. Without this, finding nothing pending after
    // the open could just mean that they were still on their way.
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the bytes never reached the port";
    openScalePorts();
    // The queue is shared by the descriptors on the terminal, so 0 here means that opening the
    // port threw the bytes away.
    EXPECT_EQ(pendingBytes(watcher), 0);
    closeScalePorts();
    ::close(sender);
    ::close(watcher);
}

TEST_F(ScaleTest, JobPrintsWithTheScalePortsOpenedAndClosed)
{
    load({scaleObject(0x0004), input(4), scaleObject(0x0048)});
    state().PrintNumSL = 1;
    EXPECT_EQ(MainPrintProcFnUL(), 1u);
    EXPECT_EQ(sentCopies(), std::vector<int>{1});
    EXPECT_TRUE(noBox());
    // The job has to close the ports itself; the test makes no call to closeScalePorts.
    EXPECT_FALSE(anySlotOpen());
    EXPECT_EQ(descriptorsOn(pty.second()), 0);
    // The run set the line: the second object's settings are the device's.
    const termios t = readBack(pty.second());
    // 19200 comes from the second scale object (0x0048). The ports are closed by now, but the pair
    // keeps the terminal and its settings alive.
    EXPECT_EQ(cfgetospeed(&t), B19200);
}

TEST_F(ScaleTest, MissingDeviceShows40049AndTheJobStillPrints)
{
    mapPorts((dir / "no-such-tty").string());
    load({scaleObject(0x0004), input(4)});
    state().PrintNumSL = 1;
    // Same result as with a working port: the failure is shown in one box and does not stop the
    // run.
    EXPECT_EQ(MainPrintProcFnUL(), 1u);
    EXPECT_EQ(sentCopies(), std::vector<int>{1});
    EXPECT_TRUE(onlyPortFailed());
    EXPECT_FALSE(anySlotOpen());
}

TEST_F(ScaleTest, FormatWithoutScaleObjectsTouchesNoPort)
{
    // Every port on a device that fails, so that any attempt would show.
    const std::string missing = (dir / "no-such-tty").string();
    ini("[Serial Port]\r\nCOM1=" + missing + "\r\nCOM2=" + missing + "\r\nCOM3=" + missing + "\r\nCOM4=" + missing +
        "\r\n");
    // The input object alone, so with no box shown the devices above were not tried.
    load({input(4)});
    state().PrintNumSL = 1;
    EXPECT_EQ(MainPrintProcFnUL(), 1u);
    EXPECT_EQ(sentCopies(), std::vector<int>{1});
    EXPECT_TRUE(noBox());
    EXPECT_FALSE(anySlotOpen());
}

}  // namespace
}  // namespace printengine::testing
