/*
 * Checks how the port settings are stored as text keys and read back. A map stands in for the
 * store: saveSettings writes into it through a callback, and loadSettings reads it through the
 * function made by readerOf. The printer type and index select the prefix of the keys, and the
 * table of cases shows what a missing, partial or zero value does to each setting. The driver
 * names by type and protocol come last.
 */
#include "printengine/protocols/qkd/settings.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace printengine::protocols::qkd {
namespace {

using Keys = std::map<std::string, std::string>;

// The reader keeps a reference to keys, so the map must outlive it. A missing key reads as an
// empty string, which loadSettings therefore cannot tell from a key stored empty.
ReadKey readerOf(const Keys& keys)
{
    return [&keys](const std::string& key) {
        const auto it = keys.find(key);
        return it == keys.end() ? std::string() : it->second;
    };
}

TEST(QkdSettingsKeys, AreWrittenInTheirExactForms)
{
    QkdPortSettings s;
    s.protocol = protocol::Lpt;
    s.printerPort = 0x0BB8;
    s.printerAddress = 0x7F000002;
    s.localPort = 0x3CC3;
    s.localAddress = 0x7F000001;
    s.subnetMask = 0xFF000000;
    s.udpOptions = udpopt::Search | udpopt::Found;  // the found mark is the context's, never stored
    s.identity = "Line 3";
    s.ecpPort = 0x378;
    // All five values differ, so a swapped order would show in the stored text.
    s.timeouts = {10000, 9000, 8000, 700, 2000};
    s.usbPrinterName = "QKD3100 Printer USB";
    s.lptPrinterName = "Dock LPT";
    s.lptMode = 1;
    Keys written;
    saveSettings(s, 0, 16, [&](const std::string& k, const std::string& v) { written[k] = v; });
    // Comparing the whole map also catches a key too many. Ports, addresses and the UDP3 values
    // are hexadecimal with leading zeros, so 10000 is stored as 00002710, while the protocol, the
    // TIMEOUTS and the LPT mode are decimal.
    EXPECT_EQ(written, (Keys{{"QKD3100_00_PROTO", "17"},
                             {"QKD3100_00_UDP1", "0bb8 7f000002"},
                             {"QKD3100_00_UDP2", "3cc3 7f000001 ff000000"},
                             {"QKD3100_00_UDP3", "00002710 00002710 00000001"},
                             {"QKD3100_00_UDP_ID", "Line 3"},
                             {"QKD3100_00_ECP", "0378"},
                             {"QKD3100_00_TIMEOUTS", "10000, 9000, 8000, 700, 2000"},
                             {"QKD3100_00_USBPrinterName", "QKD3100 Printer USB"},
                             {"QKD3100_00_LPTPrinterName", "Dock LPT"},
                             {"QKD3100_00_LPTMode", "1"}}));

    QkdPortSettings back;
    // Loading leaves the mask alone when its field does not parse. Clearing it first makes sure
    // that the value compared below was read from the third field of UDP2.
    back.subnetMask = 0;
    loadSettings(back, 0, 16, readerOf(written));
    EXPECT_EQ(back.protocol, s.protocol);
    EXPECT_EQ(back.printerPort, s.printerPort);
    EXPECT_EQ(back.printerAddress, s.printerAddress);
    EXPECT_EQ(back.localPort, s.localPort);
    EXPECT_EQ(back.localAddress, s.localAddress);
    EXPECT_EQ(back.subnetMask, s.subnetMask);
    // Only the search mark comes back, since the found mark was dropped on saving.
    EXPECT_EQ(back.udpOptions, udpopt::Search);
    EXPECT_EQ(back.identity, s.identity);
    EXPECT_EQ(back.ecpPort, s.ecpPort);
    EXPECT_EQ(back.timeouts, s.timeouts);
    EXPECT_EQ(back.usbPrinterName, s.usbPrinterName);
    EXPECT_EQ(back.lptPrinterName, s.lptPrinterName);
    EXPECT_EQ(back.lptMode, s.lptMode);
}

TEST(QkdSettingsKeys, OtherPrinterTypesReadAndWriteNothing)
{
    QkdPortSettings s;
    s.identity = "kept";
    bool touched = false;
    // The reader answers \"1\" to any key, so a read would be noticed through the flag. Type 13
    // must return before the first key is asked for, and before anything is reset to its default.
    loadSettings(s, 0, 13, [&](const std::string&) {
        touched = true;
        return std::string("1");
    });
    saveSettings(s, 0, 13, [&](const std::string&, const std::string&) { touched = true; });
    EXPECT_FALSE(touched);
    EXPECT_EQ(s.identity, "kept");
    EXPECT_EQ(keyName("QKD3000", 4, "PROTO"), "QKD3000_04_PROTO");
}

struct ReadCase {
    const char* name;
    Keys keys;  // keys of printer 2 of a QKD3000
    QkdPortSettings expected;
};
WMS_CASE_PRINTS_NAME(ReadCase)

QkdPortSettings defaults()
{
    QkdPortSettings s;
    s.usbPrinterName = "QKD3000 Printer USB";
    s.lptPrinterName = "QKD3000 Printer LPT";
    s.subnetMask = 0x12345678;  // the mask keeps what it held unless its field parses
    return s;
}
template <class F>
QkdPortSettings defaultsWith(F change)
{
    // Each case starts from a fresh copy of the defaults and names only the settings that its keys
    // change, so an unwanted change to any other setting shows up too.
    QkdPortSettings s = defaults();
    change(s);
    return s;
}

class QkdSettingsReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(QkdSettingsReading, FollowsEachKeysRule)
{
    const ReadCase& c = GetParam();
    QkdPortSettings s;
    s.subnetMask = 0x12345678;
    // The protocol and identity start with stale values to prove that loading puts the defaults
    // back when a key is missing. The mask set above is the exception and is expected to survive.
    s.protocol = 99;
    s.identity = "stale";
    loadSettings(s, 1, 14, readerOf(c.keys));
    const QkdPortSettings& e = c.expected;
    // The settings are compared one by one, so a failure names the setting that differs.
    EXPECT_EQ(s.protocol, e.protocol);
    EXPECT_EQ(s.printerPort, e.printerPort);
    EXPECT_EQ(s.printerAddress, e.printerAddress);
    EXPECT_EQ(s.localPort, e.localPort);
    EXPECT_EQ(s.localAddress, e.localAddress);
    EXPECT_EQ(s.subnetMask, e.subnetMask);
    EXPECT_EQ(s.receiveTimeout1, e.receiveTimeout1);
    EXPECT_EQ(s.receiveTimeout2, e.receiveTimeout2);
    EXPECT_EQ(s.udpOptions, e.udpOptions);
    EXPECT_EQ(s.identity, e.identity);
    EXPECT_EQ(s.ecpPort, e.ecpPort);
    EXPECT_EQ(s.timeouts, e.timeouts);
    EXPECT_EQ(s.usbPrinterName, e.usbPrinterName);
    EXPECT_EQ(s.lptPrinterName, e.lptPrinterName);
    EXPECT_EQ(s.lptMode, e.lptMode);
}

// Zero in a timeout field means keep the default, in UDP3 as in TIMEOUTS. TIMEOUTS counts only
// with all five values, so a list of four changes nothing, not even the first four. A key is found
// only when both its printer name and its index match: index 1 reads QKD3000_01 and neither
// QKD3000_00 nor QKD3100_01.
INSTANTIATE_TEST_SUITE_P(
    Cases, QkdSettingsReading,
    ::testing::Values(ReadCase{"NoKeys", {}, defaults()},
                      ReadCase{"Udp3ZeroTimeoutsKeepDefaults",
                               {{"QKD3000_01_UDP3", "0 0 3"}},
                               defaultsWith([](QkdPortSettings& s) { s.udpOptions = 3; })},
                      ReadCase{"Udp1PortOnly", {{"QKD3000_01_UDP1", "bb9 zz"}}, defaultsWith([](QkdPortSettings& s) {
                                   // The fields of a key are taken one at a time: bb9 is a
                                   // hexadecimal port and is kept, although zz after it is no
                                   // address.
                                   s.printerPort = 0xBB9;
                               })},
                      ReadCase{"Udp2ThirdFieldSetsTheMask",
                               {{"QKD3000_01_UDP2", "1000 7f000001 ffffff00"}},
                               defaultsWith([](QkdPortSettings& s) {
                                   s.localPort = 0x1000;
                                   s.localAddress = 0x7F000001;
                                   s.subnetMask = 0xFFFFFF00;
                               })},
                      ReadCase{"FourTimeoutsAreIgnored", {{"QKD3000_01_TIMEOUTS", "1, 2, 3, 4"}}, defaults()},
                      ReadCase{"OnlyTheFourthTimeoutChanges",
                               {{"QKD3000_01_TIMEOUTS", "0, 0, 0, 900, 0"}},
                               defaultsWith([](QkdPortSettings& s) { s.timeouts[3] = 900; })},
                      ReadCase{"IdentityKeeps63Characters",
                               {{"QKD3000_01_UDP_ID", std::string(70, 'n')}},
                               defaultsWith([](QkdPortSettings& s) { s.identity = std::string(63, 'n'); })},
                      ReadCase{"ProtocolAndNames",
                               {{"QKD3000_01_PROTO", "32"},
                                {"QKD3000_01_USBPrinterName", "Dock"},
                                {"QKD3000_01_ECP", "278"},
                                {"QKD3000_01_LPTMode", "2"}},
                               defaultsWith([](QkdPortSettings& s) {
                                   // PROTO is decimal, so \"32\" is 32, but ECP is hexadecimal, so
                                   // \"278\" is 0x278.
                                   s.protocol = 32;
                                   s.usbPrinterName = "Dock";
                                   s.ecpPort = 0x278;
                                   s.lptMode = 2;
                               })},
                      ReadCase{
                          "OtherIndexIsNotRead", {{"QKD3000_00_PROTO", "17"}, {"QKD3100_01_PROTO", "17"}}, defaults()}),
    platform::testing::CaseName{});

// USB and LPT add a suffix to the printer's name and UDP uses the name alone. ECP has no driver
// name and gives an empty string.
TEST(QkdDriverNames, ByTypeAndProtocol)
{
    EXPECT_EQ(QKD3K_GetDriverName(14, protocol::Usb), "QKD3000 Printer USB");
    EXPECT_EQ(QKD3K_GetDriverName(16, protocol::Usb), "QKD3100 Printer USB");
    EXPECT_EQ(QKD3K_GetDriverName(16, protocol::Lpt), "QKD3100 Printer LPT");
    EXPECT_EQ(QKD3K_GetDriverName(14, protocol::Udp), "QKD3000 Printer");
    EXPECT_EQ(QKD3K_GetDriverName(14, protocol::Ecp), "");
    EXPECT_TRUE(knownProtocol(17));
    EXPECT_FALSE(knownProtocol(18));
}

}  // namespace
}  // namespace printengine::protocols::qkd
