// The USB printer channel over a pseudo-terminal standing in for the
// device node (both carry bytes both ways and can refuse more), and the
// simulated printer the port roads' tests use.
#include "platform/usb/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace platform::usb {
namespace {

using namespace std::chrono_literals;

// A view without a copy: the string has to outlive its use. A temporary in the argument of a call
// lasts until that call is done.
std::span<const std::uint8_t> bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The master side stays with the test; the device path is the slave's.
class PseudoDevice {
public:
    // The master is non-blocking so that drain can poll it. Its slave can be opened only after the
    // grant and unlock below.
    PseudoDevice() : master_(::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        ::grantpt(master_);
        ::unlockpt(master_);
        path_ = ::ptsname(master_);
        // Raw, so that the bytes pass unchanged as through a printer port.
        const int slave = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
        // A terminal's usual settings would echo input and turn "\r" into "\n", and the "OK\r"
        // answer would not arrive as sent.
        termios t{};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
        ::close(slave);
    }
    ~PseudoDevice() { ::close(master_); }
    const std::string& path() const { return path_; }
    // Collects what the printer side wrote. It waits about 200 ms for the first byte, in steps of
    // 1 ms, and once it has some it stops at the first read that finds nothing more.
    std::string drain()
    {
        std::string got;
        char buffer[4096];
        for (int tries = 0; tries < 200; ++tries) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                got.append(buffer, static_cast<std::size_t>(n));
                tries = 0;
                continue;
            }
            if (!got.empty()) break;
            ::usleep(1000);
        }
        return got;
    }
    void send(const std::string& s) { ASSERT_EQ(::write(master_, s.data(), s.size()), static_cast<ssize_t>(s.size())); }

private:
    int master_;
    std::string path_;
};

TEST(UsbPrinter, BytesGoBothWays)
{
    PseudoDevice device;
    UsbPrinter printer;
    ASSERT_TRUE(printer.open(device.path()).ok());
    // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
    // and the "A" of "A label" is one.
    ASSERT_TRUE(printer
                    .write(bytes("\x1b"
                                 "A label\x1bZ"),
                           1s)
                    .ok());
    EXPECT_EQ(device.drain(),
              "\x1b"
              "A label\x1bZ");
    device.send("OK\r");
    std::vector<std::uint8_t> answer(16);
    const IoResult r = printer.read(answer, 1s);
    ASSERT_TRUE(r.ok()) << r.why;
    // Only the first r.bytes of the 16 are the answer; the rest of the buffer is still zero.
    EXPECT_EQ(std::string(answer.begin(), answer.begin() + static_cast<long>(r.bytes)), "OK\r");
}

TEST(UsbPrinter, ReadTimesOutWhenThePrinterIsSilent)
{
    PseudoDevice device;
    UsbPrinter printer;
    ASSERT_TRUE(printer.open(device.path()).ok());
    std::vector<std::uint8_t> answer(16);
    EXPECT_EQ(printer.read(answer, 100ms).status, IoStatus::TimedOut);
}

// Nobody reads the master here, so the terminal's buffer fills and write has to wait until its
// deadline.
TEST(UsbPrinter, WriteTimesOutWhenTheDeviceTakesNoMore)
{
    PseudoDevice device;
    UsbPrinter printer;
    ASSERT_TRUE(printer.open(device.path()).ok());
    // 8 MiB, far more than the terminal buffers, so the job cannot finish. The checks below want a
    // part of it taken, neither nothing nor all.
    const std::string job(8 << 20, 'x');
    const IoResult r = printer.write(bytes(job), 200ms);
    EXPECT_EQ(r.status, IoStatus::TimedOut);
    EXPECT_GT(r.bytes, 0u);
    EXPECT_LT(r.bytes, job.size());
}

// Works within one process because flock locks belong to the open file, not to the process: the
// second open is a rival of the first. Closing the first releases the device.
TEST(UsbPrinter, SecondOpenerIsRefusedWhileAJobHoldsTheDevice)
{
    PseudoDevice device;
    UsbPrinter first;
    UsbPrinter second;
    ASSERT_TRUE(first.open(device.path()).ok());
    const IoResult r = second.open(device.path());
    EXPECT_EQ(r.status, IoStatus::Failed);
    EXPECT_NE(r.why.find("in use"), std::string::npos) << r.why;
    first.close();
    EXPECT_TRUE(second.open(device.path()).ok());
}

TEST(UsbPrinter, MissingDeviceAndNonPrinterSayWhy)
{
    UsbPrinter printer;
    const IoResult r = printer.open("/nonexistent/usb/lp9");
    EXPECT_EQ(r.status, IoStatus::Failed);
    // The message has to name the device that could not be opened.
    EXPECT_NE(r.why.find("/nonexistent/usb/lp9"), std::string::npos);
    PseudoDevice device;
    ASSERT_TRUE(printer.open(device.path()).ok());
    EXPECT_FALSE(printer.status().has_value());  // a terminal has no printer status
    std::vector<std::uint8_t> answer(4);
    printer.close();
    // A closed printer gives Failed, not Closed: Closed is kept for a device that went away during
    // use.
    EXPECT_EQ(printer.write(bytes("x"), 10ms).status, IoStatus::Failed);
    EXPECT_EQ(printer.read(answer, 10ms).status, IoStatus::Failed);
}

TEST(PortStatus, BitsReadAsTheParallelPortLines)
{
    struct Row {
        std::uint8_t raw;
        bool paperOut, selected, error;
    };
    // 0x18 is 0x10 (selected) plus 0x08 (no error), and 0x38 adds 0x20 for paper out. 0x10 alone
    // reads as an error because the 0x08 line is low.
    for (const Row row : {Row{0x18, false, true, false}, Row{0x38, true, true, false}, Row{0x10, false, true, true},
                          Row{0x08, false, false, false}}) {
        const PortStatus s{.raw = row.raw};
        EXPECT_EQ(s.paperOut(), row.paperOut) << int(row.raw);
        EXPECT_EQ(s.selected(), row.selected) << int(row.raw);
        EXPECT_EQ(s.error(), row.error) << int(row.raw);
    }
}

// The steps build on each other: the received bytes add up over the whole test, and the room set
// by stallAfter counts from that call, not from the first byte.
TEST(SimulatedUsbPrinter, AnswersStallsAndUnplugs)
{
    SimulatedUsbPrinter printer;
    printer.answer("\x05", "\x06");
    std::vector<std::uint8_t> answer(4);
    // A reply is queued only by a write that ends with its request, so there is nothing to read
    // yet.
    EXPECT_EQ(printer.read(answer, 10ms).status, IoStatus::TimedOut);
    // The request need not stand alone; it is enough that the bytes end with it.
    ASSERT_TRUE(printer.write(bytes("job\x05"), 10ms).ok());
    IoResult r = printer.read(answer, 10ms);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.bytes, 1u);
    EXPECT_EQ(answer[0], 0x06);
    printer.stallAfter(3);
    // Three of six bytes fit, and the job sent earlier does not count against the room.
    r = printer.write(bytes("abcdef"), 10ms);
    EXPECT_EQ(r.status, IoStatus::TimedOut);
    EXPECT_EQ(r.bytes, 3u);
    EXPECT_EQ(printer.received(),
              "job\x05"
              "abc");
    // Unplugging wins over the stall: the write now gives Closed, not TimedOut.
    printer.unplug();
    EXPECT_EQ(printer.write(bytes("x"), 10ms).status, IoStatus::Closed);
    EXPECT_EQ(printer.read(answer, 10ms).status, IoStatus::Closed);
}

}  // namespace
}  // namespace platform::usb
