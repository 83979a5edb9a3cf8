// Port I/O back ends: the simulated ranges, ppdev through its ioctl seam
// (answered by a simulated printer, with the parallel driver on top), and
// a card's sysfs resource files on a fake tree, whose scan lspci confirms
// when it is installed.
#include "platform/device/ports.h"
#include "platform/device/fake_sysfs.h"
#include "platform/device/simulated_hardware.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace platform::device {
namespace {

TEST(SimulatedPorts, ReachOnlyTheirRangesAndAnswerTheClaimAsSet)
{
    SimulatedPorts ports;
    auto ecp = std::make_shared<testing::SimulatedEcpPort>();
    // The second number is a length: 0x403 ports from 0x378 end at 0x77A, which is 0x378 + 0x402.
    // A byte there is covered, while a word would also need 0x77B.
    ports.attach(0x378, 0x403, ecp);
    EXPECT_TRUE(ports.covers(0x378 + 0x402, Width::Byte));
    EXPECT_FALSE(ports.covers(0x378 + 0x402, Width::Word));
    EXPECT_FALSE(ports.covers(0x377, Width::Byte));
    // A read outside the ranges gives all ones in the width asked for, as from a bus where nothing
    // answers.
    EXPECT_EQ(ports.in(0x80, Width::Word), 0xFFFFu);
    ports.out8(0x80, 1);
    // The stray read and the stray write count one each; asking covers() about a foreign port
    // counts nothing.
    EXPECT_EQ(ports.strayAccesses(), 2);
    EXPECT_EQ(ports.claim(std::chrono::milliseconds(1000)), Claim::Taken);
    ports.setClaimAnswer(Claim::Refused);
    EXPECT_EQ(ports.claim(std::chrono::milliseconds(1000)), Claim::Refused);
}

// The ppdev calls as the kernel answers them, from a simulated printer.
struct PpdevSeam {
    std::shared_ptr<testing::SimulatedParallelPrinter> printer = std::make_shared<testing::SimulatedParallelPrinter>();
    std::vector<unsigned long> requests;
    bool refuseClaim = false;
    int operator()(int, unsigned long request, void* argument)
    {
        // Each request is noted before it is answered, so refused and unknown ones appear in the
        // list as well.
        requests.push_back(request);
        // The cast is made for every request, but the pointer is followed only in the cases that
        // carry a byte. Claim and release leave it alone.
        auto* byte = static_cast<unsigned char*>(argument);
        switch (request) {
            case PPCLAIM:
                return refuseClaim ? -1 : 0;
            case PPRELEASE:
                printer->released();
                return 0;
            case PPRDATA:
                *byte = static_cast<unsigned char>(printer->read(0, Width::Byte));
                return 0;
            case PPRSTATUS:
                *byte = static_cast<unsigned char>(printer->read(1, Width::Byte));
                return 0;
            case PPRCONTROL:
                *byte = static_cast<unsigned char>(printer->read(2, Width::Byte));
                return 0;
            case PPWDATA:
                printer->write(0, Width::Byte, *byte);
                return 0;
            case PPWCONTROL:
                printer->write(2, Width::Byte, *byte);
                return 0;
            // A request the test does not expect fails, as an ioctl does, instead of passing
            // unnoticed.
            default:
                return -1;
        }
    }
};

TEST(PpdevPort, MapsTheThreeRegistersToPpdevCalls)
{
    platform::testing::TempDir dir;
    // An empty plain file is enough as the node: it only has to open, since the seam answers the
    // requests.
    std::ofstream(dir / "parport0") << "";
    auto seam = std::make_shared<PpdevSeam>();
    // The lambda shares the seam through its pointer. Handing over the seam itself would store a
    // copy, and the test could then neither read the requests nor change refuseClaim later.
    PpdevPort port(0x378, [seam](int fd, unsigned long r, void* a) { return (*seam)(fd, r, a); });
    std::string why;
    ASSERT_TRUE(port.open(dir / "parport0", why)) << why;
    EXPECT_EQ(port.claim(std::chrono::milliseconds(1000)), Claim::Taken);
    port.out8(0x378, 0x5A);
    port.out8(0x37A, 0x04);
    // This write makes no request at all, which is why the expected list below goes straight from
    // PPWCONTROL to PPRCONTROL.
    port.out8(0x379, 0xFF);  // the status register takes no writes
    EXPECT_EQ(port.in8(0x37A), 0x04);
    EXPECT_EQ(port.in8(0x378), 0x5A);
    // With base 0x378 the port has data at 0x378, status at 0x379 and control at 0x37A, each one
    // byte wide. A word is refused even where two registers lie side by side.
    EXPECT_FALSE(port.covers(0x37B, Width::Byte));
    EXPECT_FALSE(port.covers(0x378, Width::Word));
    port.release();
    // The whole list is compared, so an extra request, a missing one or a changed order fails the
    // test.
    const std::vector<unsigned long> want = {PPCLAIM, PPWDATA, PPWCONTROL, PPRCONTROL, PPRDATA, PPRELEASE};
    EXPECT_EQ(seam->requests, want);
    seam->refuseClaim = true;
    EXPECT_EQ(port.claim(std::chrono::milliseconds(1000)), Claim::Refused);
}

TEST(PpdevPort, ANodeThatCannotBeOpenedSaysWhy)
{
    // The real ioctl can be used here because the open fails before there is a descriptor to send
    // a request to.
    PpdevPort port(0x378, systemIoctl());
    std::string why;
    EXPECT_FALSE(port.open("/nonexistent/parport9", why));
    EXPECT_NE(why.find("/nonexistent/parport9"), std::string::npos);
}

// Returns what the command prints on standard output. Nothing printed and a pipe that could not be
// started both give an empty string, so the caller cannot tell them apart.
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char b[256];
        while (std::fgets(b, sizeof b, p)) out += b;
        ::pclose(p);
    }
    return out;
}

struct ScanCase {
    std::string name;
    std::vector<std::pair<std::string, std::uint16_t>> functions;  // address, device id (vendor 0x136C)
    std::string found;                                             // address of the card, empty: none
};
WMS_CASE_PRINTS_NAME(ScanCase)
class PciScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PciScan, FindsTheFirstCardByBusDeviceAndFunction)
{
    const ScanCase& c = GetParam();
    platform::testing::TempDir root;
    std::filesystem::create_directories(root / "bus" / "pci" / "devices");
    for (const auto& [address, id] : c.functions)
        testing::addPciFunction(root.path(), address, 0x136C, id, 0xE101, 0xE001, {{0xE100, 0xE13F, 0x101}});
    const auto f = findPciFunction(root.path(), 0x136C, 0x0001);
    // Finding a card must agree with the case expecting one. The case without a card ends after
    // this check, before the result is followed.
    ASSERT_EQ(f.has_value(), !c.found.empty());
    if (!f) return;
    EXPECT_EQ(f->dir.filename(), c.found);
    EXPECT_EQ(f->config.size(), 64u);
    ASSERT_EQ(f->resources.size(), 13u);
    EXPECT_TRUE(f->resources[0].io());
    unsigned bus = 0, device = 0, function = 0;
    // The address parts are hexadecimal, so 1f is device 31.
    std::sscanf(c.found.c_str(), "0000:%x:%x.%x", &bus, &device, &function);
    EXPECT_EQ(f->bus, bus);
    // The device fills the low five bits and the function the three above, as the shift binds
    // before the or. For 02:05.3 that is 5 | 3 << 5 = 101, and for 02:1f.7 it is 255.
    EXPECT_EQ(f->slot, device | function << 5);
    // The oracle: lspci reading the same tree.
    if (run("command -v lspci").empty()) GTEST_SKIP() << "lspci is not installed (scripts/deps installs pciutils)";
    // The -D option prints the domain too, so a line starts with the full address in the same form
    // as in the case. Where two cards match, only the first one listed is compared.
    const std::string listed = run("lspci -A linux-sysfs -O sysfs.path=" + (root / "bus" / "pci").string() +
                                   " -D -n -d 136c:0001 2>/dev/null");
    EXPECT_EQ(listed.substr(0, c.found.size()), c.found) << listed;
}

// The cards are created in the order given, and lowest_bus_wins puts bus 0a first on purpose: the
// scan must order by address and not by creation. The second case has the right vendor with
// another device id ahead of the match, which must be passed over.
const ScanCase kScans[] = {
    {"one_card", {{"0000:03:00.0", 0x0001}}, "0000:03:00.0"},
    {"another_device_of_the_maker_first", {{"0000:01:00.0", 0x0002}, {"0000:02:05.3", 0x0001}}, "0000:02:05.3"},
    {"lowest_bus_wins", {{"0000:0a:00.0", 0x0001}, {"0000:02:1f.7", 0x0001}}, "0000:02:1f.7"},
    {"none", {{"0000:01:00.0", 0x0002}}, ""},
};
INSTANTIATE_TEST_SUITE_P(Sysfs, PciScan, ::testing::ValuesIn(kScans), platform::testing::CaseName{});

TEST(PciResourcePorts, ReachTheIoRangesThroughTheirFilesAndNothingElse)
{
    platform::testing::TempDir root;
    // Flag 0x100 marks an I/O range and 0x200 a memory range, so the first two can be reached as
    // ports and the third cannot. The ranges are numbered as listed, which makes 0xE000 to 0xE01F
    // resource1.
    const auto dir =
        testing::addPciFunction(root.path(), "0000:03:00.0", 0x136C, 0x0001, 0xE101, 0xE001,
                                {{0xE100, 0xE13F, 0x101}, {0xE000, 0xE01F, 0x101}, {0xF000, 0xF0FF, 0x200}});
    const auto f = findPciFunction(root.path(), 0x136C, 0x0001);
    ASSERT_TRUE(f);
    PciResourcePorts ports;
    std::string why;
    ASSERT_TRUE(ports.open(*f, why)) << why;
    ports.out(0xE004, Width::Dword, 0x11223344);
    ports.out16(0xE100, 0xBEEF);
    // The dword was stored low byte first as 44 33 22 11, so a word read at the same port gives
    // 0x3344.
    EXPECT_EQ(ports.in(0xE004, Width::Word), 0x3344u);
    EXPECT_EQ(ports.in(0xE100, Width::Word), 0xBEEFu);
    // Four bytes from 0xE01C end exactly on the last port, 0xE01F. Starting one higher would run
    // past the range, so the access is refused as a whole.
    EXPECT_TRUE(ports.covers(0xE01C, Width::Dword));
    EXPECT_FALSE(ports.covers(0xE01D, Width::Dword));
    EXPECT_FALSE(ports.covers(0xF000, Width::Byte)) << "a memory range is not port I/O";
    EXPECT_EQ(ports.in(0x3F8, Width::Byte), 0xFFu);
    // Reading the file directly shows that the writes reached it while the ports are still open.
    // Port 0xE004 is offset 4, and the size must still be 0x20, the length of the range.
    std::ifstream file(dir / "resource1", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    ASSERT_EQ(bytes.size(), 0x20u);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[4]), 0x44);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[7]), 0x11);
}

TEST(PciResourcePorts, AFileWithoutAccessSaysWhatToGrant)
{
    platform::testing::TempDir root;
    const auto dir =
        testing::addPciFunction(root.path(), "0000:03:00.0", 0x136C, 0x0001, 0xE101, 0xE001, {{0xE100, 0xE13F, 0x101}});
    // Only the resource file goes; the function's other files stay, so the scan still finds it and
    // its result can be followed below. The failure then comes from opening the range.
    std::filesystem::remove(dir / "resource0");
    PciResourcePorts ports;
    std::string why;
    EXPECT_FALSE(ports.open(*findPciFunction(root.path(), 0x136C, 0x0001), why));
    EXPECT_NE(why.find("resource0"), std::string::npos);
}

}  // namespace
}  // namespace platform::device
