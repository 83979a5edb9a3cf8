// The serial layer on a socat pseudo-terminal pair: line settings read
// back with tcgetattr through a descriptor of the test's own, exclusive
// opening, refusals, and input thrown away.
#include "pty_pair.h"

#include "platform/serial.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

#include <gtest/gtest.h>

#include <string>

namespace platform::serial {
namespace {

using testing::PtyPair;
using testing::readBack;

// Each test gets its own socat pair, so line settings, locks and unread bytes cannot pass from one
// test to the next. A Port declared in a test body closes before the fixture stops socat.
class SerialTest : public ::testing::Test {
protected:
    PtyPair pty;
    // A call that succeeds leaves the old text here, so a message means something only right after
    // a refused call.
    std::string why;
};

// ---- Line settings ----------------------------------------------------------

struct LineCase {
    const char* name;
    LineSettings line;
    // The termios code (B9600), not the number of bauds, as cfgetispeed gives it back.
    speed_t speed;
    tcflag_t size;
    tcflag_t parity;  // PARENB, PARODD
    // True for one and a half stop bits too, which termios can only send as two.
    bool twoStops;
};
WMS_CASE_PRINTS_NAME(LineCase)

const LineCase kLineCases[] = {
    {"b4800_8n1", {4800, 8, Parity::None, StopBits::One}, B4800, CS8, 0, false},
    {"b9600_8n1", {9600, 8, Parity::None, StopBits::One}, B9600, CS8, 0, false},
    {"b19200_7e1", {19200, 7, Parity::Even, StopBits::One}, B19200, CS7, PARENB, false},
    {"b38400_6o2", {38400, 6, Parity::Odd, StopBits::Two}, B38400, CS6, PARENB | PARODD, true},
    {"one_and_a_half_stops_sent_as_two", {9600, 5, Parity::None, StopBits::OneAndHalf}, B9600, CS5, 0, true},
};

// Each case runs through both tests below: first on the computed attributes alone, then through an
// opened device.
class LineSettingsRead : public SerialTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineSettingsRead, AttributesForTheLine)
{
    const LineCase& c = GetParam();
    // Starting from all zeros, a bit found set below was set by lineAttributes itself.
    termios t{};
    ASSERT_TRUE(lineAttributes(c.line, t, why)) << why;
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    // PARENB turns parity on and PARODD makes it odd, so 6o2 expects both bits, 7e1 only PARENB
    // and 8n1 neither.
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parity);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
    // Parity errors are checked only where the line has parity.
    EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parity != 0);
}

// A pseudo-terminal keeps speed, stop bits, odd parity and the input flags
// as set, but its driver holds every line at eight bits without parity:
// those two are checked above, on what the layer asks for.
TEST_P(LineSettingsRead, BackByTcgetattr)
{
    const LineCase& c = GetParam();
    Port port;
    ASSERT_TRUE(port.open(pty.second(), why)) << why;
    ASSERT_TRUE(port.configure(c.line, why)) << why;
    // The port is still open and exclusive here, so this second open needs a process TIOCEXCL lets
    // through, such as root; for another, readBack throws. The flock is no obstacle, as readBack
    // asks for none.
    const termios t = readBack(pty.second());
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & PARODD, c.parity & PARODD);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStops);
    EXPECT_EQ((t.c_iflag & INPCK) != 0, c.parity != 0);
}

INSTANTIATE_TEST_SUITE_P(Serial, LineSettingsRead, ::testing::ValuesIn(kLineCases), platform::testing::CaseName());

TEST_F(SerialTest, LineIsRawWithXonXoffOnInputOnly)
{
    Port port;
    ASSERT_TRUE(port.open(pty.second(), why)) << why;
    ASSERT_TRUE(port.configure({}, why)) << why;
    const termios t = readBack(pty.second());
    // With ICANON off a read does not wait for a line end, and with ISIG off no incoming control
    // byte raises a signal.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // IXON must be off, or the incoming bytes 0x04 and 0x00 would act as flow control instead of
    // reaching the reader.
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | PARMRK | IXON), 0u);
    EXPECT_NE(t.c_iflag & IXOFF, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t{CREAD | CLOCAL});
    EXPECT_EQ(t.c_cc[VSTART], 0x04);
    EXPECT_EQ(t.c_cc[VSTOP], 0x00);
    EXPECT_EQ(t.c_cc[VEOF], 0x03);
    // Zero here with ten tenths in VTIME makes a read return at the first byte, or with nothing
    // after one second.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 10);
}

struct RefusedCase {
    const char* name;
    LineSettings line;
    const char* why;
};
WMS_CASE_PRINTS_NAME(RefusedCase)

const RefusedCase kRefusedCases[] = {
    {"speed_without_a_termios_code", {9601, 8, Parity::None, StopBits::One}, "no such line speed: 9601"},
    {"four_data_bits", {9600, 4, Parity::None, StopBits::One}, "data bits must be 5 to 8, not 4"},
    {"nine_data_bits", {9600, 9, Parity::None, StopBits::One}, "data bits must be 5 to 8, not 9"},
};

// Refusal is decided on the structures alone, so these cases need no terminal pair. Four and nine
// data bits lie just outside the range that indexes the four character sizes; 9601 shows that a
// speed must match exactly and is not rounded to 9600.
class LineRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(LineRefused, LeavesTheAttributesAlone)
{
    const RefusedCase& c = GetParam();
    termios before{};
    // A non-zero start makes a stray change visible: clearing the size bits or adding CLOCAL
    // before the refusal would alter this value.
    before.c_cflag = CS8 | CREAD;
    termios t = before;
    std::string why;
    EXPECT_FALSE(lineAttributes(c.line, t, why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(t.c_cflag, before.c_cflag);
}

INSTANTIATE_TEST_SUITE_P(Serial, LineRefused, ::testing::ValuesIn(kRefusedCases), platform::testing::CaseName());

// ---- Opening ----------------------------------------------------------------

// The device's exclusive flag as a plain opener sees it.
bool exclusive(const std::string& device)
{
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Only root gets past the flag to read it.
    if (fd < 0) return errno == EBUSY;
    int flag = -1;
    // EXPECT, not ASSERT: ASSERT returns without a value, which a bool function cannot do, and the
    // descriptor must still be closed.
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &flag), 0);
    ::close(fd);
    return flag == 1;
}

TEST_F(SerialTest, OpenSetsTheDeviceExclusiveAndCloseFreesIt)
{
    Port port;
    ASSERT_TRUE(port.open(pty.second(), why)) << why;
    EXPECT_TRUE(exclusive(pty.second()));
    port.close();
    EXPECT_FALSE(exclusive(pty.second()));
}

TEST_F(SerialTest, SecondOpenerIsRefusedUntilTheFirstCloses)
{
    Port first, second;
    ASSERT_TRUE(first.open(pty.second(), why)) << why;
    EXPECT_FALSE(second.open(pty.second(), why));
    // This text comes from the flock step, reached once the open has got past TIOCEXCL. The lock
    // belongs to the open file, not the process, so two ports in one process conflict as two
    // programs would.
    EXPECT_EQ(why, pty.second() + ": in use by another program");
    EXPECT_FALSE(second.isOpen());
    first.close();
    EXPECT_TRUE(second.open(pty.second(), why)) << why;
}

TEST_F(SerialTest, DescriptorStaysOutOfChildPrograms)
{
    Port port;
    ASSERT_TRUE(port.open(pty.second(), why)) << why;
    EXPECT_NE(::fcntl(port.descriptor(), F_GETFD) & FD_CLOEXEC, 0);
    // O_NONBLOCK serves only the opening; left on, a read with nothing waiting would fail at once
    // instead of waiting its second.
    EXPECT_EQ(::fcntl(port.descriptor(), F_GETFL) & O_NONBLOCK, 0);
}

TEST_F(SerialTest, MissingDeviceAndPlainFileAreRefused)
{
    const platform::testing::TempDir dir;
    platform::testing::writeFile(dir / "plain", "x");
    Port port;
    EXPECT_FALSE(port.open((dir / "missing").string(), why));
    EXPECT_EQ(why, (dir / "missing").string() + ": No such file or directory");
    // A plain file opens without trouble and is turned away by isatty, while the missing one
    // already fails in the open call.
    EXPECT_FALSE(port.open((dir / "plain").string(), why));
    EXPECT_EQ(why, (dir / "plain").string() + ": not a serial port");
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.configure({}, why));
}

TEST_F(SerialTest, MovedPortKeepsItsOneDescriptor)
{
    Port a;
    ASSERT_TRUE(a.open(pty.second(), why)) << why;
    const int fd = a.descriptor();
    Port b = std::move(a);
    // The source must give up its descriptor, or its destructor would close the one b now holds.
    EXPECT_FALSE(a.isOpen());
    EXPECT_EQ(b.descriptor(), fd);
    // Move assignment closes what b holds before taking over the empty port's -1.
    b = Port{};
    EXPECT_FALSE(b.isOpen());
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // closed with its last owner
}

// ---- Input ------------------------------------------------------------------

TEST_F(SerialTest, DiscardInputThrowsAwayWhatArrived)
{
    Port port;
    ASSERT_TRUE(port.open(pty.second(), why)) << why;
    ASSERT_TRUE(port.configure({}, why)) << why;
    const int sender = ::open(pty.first().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(sender, 0);
    ASSERT_EQ(::write(sender, "+0012.5kg\r\n", 11), 11);
    // socat passes the bytes on in its own time, so the test waits up to ten seconds for the first
    // to arrive.
    pollfd p{port.descriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 10000), 1) << "the bytes never reached the other end";
    // More than zero rather than 11, since poll wakes as soon as something can be read.
    EXPECT_GT(testing::pendingBytes(port.descriptor()), 0);
    port.discardInput();
    EXPECT_EQ(testing::pendingBytes(port.descriptor()), 0);
    ::close(sender);
}

}  // namespace
}  // namespace platform::serial
