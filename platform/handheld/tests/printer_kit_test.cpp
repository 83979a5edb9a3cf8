#include "platform/handheld/printer_kit.h"
#include "platform/testing.h"
#include "printer_peer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
namespace handheld = platform::handheld;
using handheld::testing::PrinterPeer;
using platform::testing::TempDir;

namespace {

class PrinterKit : public ::testing::Test {
protected:
    void TearDown() override
    {
        handheld::fhtPrClose(nullptr);
        handheld::setPrinterTransport({});
        handheld::setRfkillPath({});
    }
    // Sends the bytes through the kit; the kit's error code, 0 when sent.
    static int send(const std::string& bytes, unsigned* written = nullptr)
    {
        int error = -2;
        const int ok = handheld::fhtPrPrint(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), 1,
                                            written, 0, &error);
        EXPECT_EQ(ok != 0, error == 0);
        return error;
    }
};

TEST_F(PrinterKit, AddressesAreSixHexPairs)
{
    const std::array<std::uint8_t, 6> expected = {0x00, 0x80, 0x9F, 0x12, 0x34, 0xAB};
    EXPECT_EQ(handheld::bluetoothAddress("00809F1234AB"), expected);
    EXPECT_EQ(handheld::bluetoothAddress("00809f1234ab"), expected);
    EXPECT_EQ(handheld::bluetoothAddress("00:80:9F:12:34:AB"), expected);
    for (const char* bad : {"", "00809F1234A", "00809F1234ABC", "00809G1234AB", "00-80-9F-12-34-AB", "00:80:9F:12:34:A ",
                            " 00809F1234A"})
        EXPECT_FALSE(handheld::bluetoothAddress(bad)) << bad;
}

TEST_F(PrinterKit, PageBytesArriveWholeAndTheStatusIsRead)
{
    PrinterPeer peer;
    handheld::setPrinterTransport(peer.transport());
    int error = -2;
    ASSERT_TRUE(handheld::fhtPrOpen(0, "00809F123456", &error));
    EXPECT_EQ(error, 0);
    // Larger than a socket buffer, with every byte value, so that a short
    // send or a lost chunk shows.
    std::string page;
    for (int i = 0; i < 300000; ++i) page.push_back(static_cast<char>(i * 7 % 251));
    unsigned written = 0;
    EXPECT_EQ(send(page, &written), 0);
    EXPECT_EQ(written, page.size());
    std::uint8_t status = 0;
    ASSERT_TRUE(handheld::fhtPrSense(&status, &error));
    EXPECT_EQ(status, PrinterPeer::kStatus);
    EXPECT_EQ(send("AB"), 0);
    ASSERT_TRUE(handheld::fhtPrClose(&error));
    const std::string request(handheld::kSenseRequest.begin(), handheld::kSenseRequest.end());
    EXPECT_EQ(peer.finished(), std::vector<std::string>{page + request + "AB"});
    EXPECT_EQ(peer.addresses(), std::vector<std::string>{"00809F123456"});
    // A closed printer takes nothing.
    EXPECT_EQ(send("x"), ENOTCONN);
    EXPECT_FALSE(handheld::fhtPrSense(&status, &error));
    EXPECT_EQ(error, ENOTCONN);
}

TEST_F(PrinterKit, APeerThatClosesMidSendFailsTheSend)
{
    PrinterPeer peer(1000);
    handheld::setPrinterTransport(peer.transport());
    ASSERT_TRUE(handheld::fhtPrOpen(0, "00809F123456", nullptr));
    const std::string page(2'000'000, 'P');
    unsigned written = 0;
    const int error = send(page, &written);
    EXPECT_TRUE(error == EPIPE || error == ECONNRESET) << error;
    EXPECT_LT(written, page.size());
    EXPECT_EQ(peer.finished(), std::vector<std::string>{std::string(1000, 'P')});
    // The status of a printer that went away is no status either.
    std::uint8_t status = 0;
    int senseError = 0;
    EXPECT_FALSE(handheld::fhtPrSense(&status, &senseError));
    EXPECT_NE(senseError, 0);
}

TEST_F(PrinterKit, OpenWithoutAnAdapterOrAddressFailsCleanly)
{
    int error = 0;
    // A bad address is refused before any socket.
    EXPECT_EQ(handheld::rfcommConnect("not an address", error), -1);
    EXPECT_EQ(error, EINVAL);
    EXPECT_FALSE(handheld::fhtPrOpen(0, "", &error));
    EXPECT_EQ(error, EINVAL);
    // Only Bluetooth is there to open.
    EXPECT_FALSE(handheld::fhtPrOpen(1, "00809F123456", &error));
    EXPECT_EQ(error, handheld::kPrNotAvailable);
    if (fs::exists("/sys/class/bluetooth") && !fs::is_empty("/sys/class/bluetooth"))
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    error = 0;
    EXPECT_FALSE(handheld::fhtPrOpen(0, "00809F123456", &error));
    EXPECT_NE(error, 0);
    EXPECT_EQ(send("x"), ENOTCONN);
}

TEST_F(PrinterKit, PowerSwitchesEveryBluetoothRadioThroughRfkill)
{
    TempDir dir;
    const fs::path rfkill = dir.path() / "rfkill";
    std::ofstream(rfkill).close();
    handheld::setRfkillPath(rfkill);
    const auto written = [&] {
        std::ifstream in(rfkill, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // index 0, type Bluetooth, change all, soft block off / on, hard 0.
    EXPECT_EQ(handheld::fhtUpow(handheld::kPowerOn), 0);
    EXPECT_EQ(written(), std::string("\0\0\0\0\x02\x03\x00\x00", 8));
    EXPECT_EQ(handheld::fhtUpow(handheld::kPowerOff), 0);
    EXPECT_EQ(written(), std::string("\0\0\0\0\x02\x03\x01\x00", 8));
    EXPECT_EQ(handheld::fhtUpow(7), EINVAL);
    // No switch on the machine: no radio to switch.
    handheld::setRfkillPath(dir.path() / "missing");
    EXPECT_EQ(handheld::fhtUpow(handheld::kPowerOn), 0);
    // A switch that cannot be written fails with its code.
    handheld::setRfkillPath(dir.path());
    EXPECT_NE(handheld::fhtUpow(handheld::kPowerOn), 0);
}

TEST_F(PrinterKit, IrdaIsNotAvailable)
{
    std::string address = "kept";
    int error = 0;
    EXPECT_FALSE(handheld::fhtPrFind(1, 1, &address, &error));
    EXPECT_EQ(error, handheld::kPrNotAvailable);
    EXPECT_EQ(address, "kept");
}

}  // namespace
