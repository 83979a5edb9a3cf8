// A 100 x 150 mm label with a Code 128 and a QR Code drawn by the drawing
// library goes through each road to its simulated printer: RZ53S at 8 dots
// per mm, YVRZPCI at 12, and the SCSI relay that the engine binds from its
// folder over the SG_IO seam. Each printer rebuilds what it received into a
// picture, which zbarimg and ZXingReader must read back.
#include "bus_relay.h"
#include "draw/barcode_draw.h"
#include "draw/symbols.h"
#include "draw/yvdrw.h"
#include "drivers/rz53s.h"
#include "drivers/yvrzpci.h"
#include "later_steps.h"
#include "platform/device/fake_sysfs.h"
#include "platform/device/simulated_hardware.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/picture.h"
#include "platform/scsi/simulated_bus.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace dev = platform::device;
namespace gdi = platform::gdi;
using dev::testing::Picture;

// The texts differ, so a reading can be traced to its symbol. They feed both the drawing and the
// expected readings.
const std::string kLot = "LOT-4711", kPallet = "PALLET-0042";

// Stores the low byte first: 375 is 0x0177 and becomes 77 01. The caller must leave two bytes free
// at the offset.
void put16(std::uint8_t* r, std::size_t at, int v)
{
    r[at] = static_cast<std::uint8_t>(v);
    r[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The label bitmap as the engine hands it to a road: rows padded to 32
// bits, 0 = a dot.
struct Label {
    int width = 0, height = 0;
    // Distance between rows in bytes, which can exceed what a printer's row needs: 1200 dots are
    // 150 bytes, padded here to 152. Copies therefore step by stride on this side and by the
    // printer's row length on the other.
    std::size_t stride = 0;
    std::vector<std::uint8_t> rows;
};

// Draws both symbols into a one-bit bitmap and returns a copy of its bits, so nothing of the
// drawing context outlives the call. At 8 dots per mm the label is 800 by 1200 dots.
Label drawLabel(int dotsPerMm)
{
    const int w = 100 * dotsPerMm, h = 150 * dotsPerMm;
    // These settings take no drawing context and so hold for the library as a whole. They are made
    // again on each call because the tests draw at different scales; 8 dots per mm is passed as
    // 80.
    SetHeadDpmFnV(static_cast<std::uint16_t>(dotsPerMm * 10));
    SetDispRateFnV(1.0);
    RepParaSetFnV(0, 0, 0, 0);
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP bitmap = gdi::createBitmap(w, h, 1, 1, nullptr);
    gdi::HBITMAP old = gdi::selectObject(dc, bitmap);
    // The bitmap is created without initial bits. Filling it white makes the undrawn dots 1, which
    // means no dot.
    gdi::patBlt(dc, 0, 0, w, h, gdi::WHITENESS);
    // Both records start zeroed, so the fields not set below are 0.
    std::array<std::uint8_t, 64> code{}, qr{};
    put16(code.data(), 4, 100);  // 10 mm
    put16(code.data(), 6, 200);  // 20 mm
    code[16] = 8;                // Code 128
    put16(code.data(), 18, 25);
    put16(code.data(), 20, 375);  // module, micrometres
    put16(code.data(), 22, 150);  // bar height, 0.1 mm
    // The record carries the text's length apart from the text itself, so the two have to match.
    put16(code.data(), 24, static_cast<int>(kLot.size()));
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_EQ(DrawBarcodeFnSW(dc, code.data(), kLot.c_str(), ""), 0);
    put16(qr.data(), 4, 500);
    put16(qr.data(), 6, 900);
    put16(qr.data(), 20, 500);
    put16(qr.data(), 24, static_cast<int>(kPallet.size()));
    qr[33] = 1;
    qr[17] = 3;
    EXPECT_EQ(DrawQrCodeFnSW(dc, qr.data(), kPallet.c_str()), 0);
    // The bitmap is taken out of the context before the context goes, since GDI doesn't delete a
    // bitmap that is still selected. It is deleted itself after its bits have been copied.
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    Label l;
    l.width = w;
    l.height = h;
    l.stride = gdi::bitmapRowBytes(w, 1);
    l.rows.resize(l.stride * static_cast<std::size_t>(h));
    EXPECT_EQ(gdi::getBitmapBits(bitmap, static_cast<long>(l.rows.size()), l.rows.data()), long(l.rows.size()));
    gdi::deleteObject(bitmap);
    return l;
}

// Returns what the command printed. The exit status is dropped, and a command that can't be
// started gives an empty string, so callers see a failure as missing output.
std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        // Longer lines arrive in several pieces and are joined again by the append.
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
        ::pclose(p);
    }
    return out;
}

// What each reader finds in the picture: (symbology, text) pairs.
std::set<std::pair<std::string, std::string>> read(const Picture& p, const std::filesystem::path& dir,
                                                   const std::string& name)
{
    const auto pbm = dir / (name + ".pbm"), png = dir / (name + ".png");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before convert opens it.
    std::ofstream(pbm, std::ios::binary) << p.pbm();
    run("convert " + pbm.string() + " " + png.string() + " 2>&1");
    // A set, so a symbol reported twice counts once and the order of the readers' output doesn't
    // matter.
    std::set<std::pair<std::string, std::string>> found;
    // Each line is split at its first colon: CODE-128:LOT-4711 becomes the pair "zbar CODE-128"
    // and "LOT-4711".
    std::istringstream zbar(run("zbarimg -q " + png.string() + " 2>/dev/null"));
    for (std::string line; std::getline(zbar, line);)
        if (const auto colon = line.find(':'); colon != std::string::npos)
            found.emplace("zbar " + line.substr(0, colon), line.substr(colon + 1));
    // One format at a time, the Code 128 from its own share of the label
    // (70 x 40 mm from 10 mm down): on the
    // whole label this ZXingReader finds it along many lines and aborts
    // when it merges them.
    const auto top = dir / (name + "-top.png");
    // Scaled from the width, which stands for 100 mm: 800 dots give a crop of 560 by 320 starting
    // 80 dots down. The +repage drops the crop's offset from the new picture.
    run("convert " + png.string() + " -crop " + std::to_string(p.width * 7 / 10) + "x" +
        std::to_string(p.width * 4 / 10) + "+0+" + std::to_string(p.width / 10) + " +repage " + top.string() + " 2>&1");
    for (const auto& [format, file] : {std::pair{"Code128", top}, std::pair{"QRCode", png}}) {
        std::istringstream zxing(
            run("ZXingReader -format " + std::string(format) + " " + file.string() + " 2>/dev/null"));
        for (std::string line; std::getline(zxing, line);) {
            // The text lies between the first and the last quote. Equal positions mean one quote
            // or none, and such a line is passed over.
            const auto open = line.find('"'), close = line.rfind('"');
            if (line.rfind("Text:", 0) == 0 && open != close)
                found.emplace("zxing " + std::string(format), line.substr(open + 1, close - open - 1));
        }
    }
    return found;
}

// Compared for equality, so an extra or wrong reading fails the test just as a missing one does.
const std::set<std::pair<std::string, std::string>> kExpected = {
    {"zbar CODE-128", kLot}, {"zbar QR-Code", kPallet}, {"zxing Code128", kLot}, {"zxing QRCode", kPallet}};

// Holds the QR library loaded for the whole suite, as drawLabel needs it in each test, and checks
// for the outside programs before each test. A missing program is a failure and not a skip.
class LabelThroughEachDriver : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        for (const char* tool : {"zbarimg", "ZXingReader", "convert"})
            ASSERT_FALSE(run(std::string("command -v ") + tool).empty()) << tool << " is not installed";
    }
    // The picture the drawing made, as the printers should rebuild it.
    static Picture expected(const Label& l)
    {
        Picture p;
        p.width = static_cast<std::uint32_t>(l.width);
        p.height = static_cast<std::uint32_t>(l.height);
        // The bitmap has 0 for a dot and the picture has 1, so the bytes are inverted. Reading by
        // stride and writing by rowBytes drops the padding.
        p.bits.assign(p.rowBytes() * p.height, 0);
        for (std::uint32_t y = 0; y < p.height; ++y)
            for (std::size_t i = 0; i < p.rowBytes(); ++i)
                p.bits[y * p.rowBytes() + i] = static_cast<std::uint8_t>(~l.rows[y * l.stride + i]);
        return p;
    }
    platform::testing::TempDir dir;
};

TEST_F(LabelThroughEachDriver, Rz53sAtEightDotsPerMm)
{
    const Label l = drawLabel(8);
    dev::IoManager io;
    dev::SimulatedPorts ports;
    auto printer = std::make_shared<dev::testing::SimulatedParallelPrinter>();
    ports.attach(0x378, 3, printer);
    drivers::rz53s::Driver driver(
        io, {drivers::rz53s::PortSlot{.deviceFound = true, .controller = 0x378, .span = 3, .io = &ports}});
    ASSERT_EQ(driver.DriverEntry(), dev::kStatusSuccess);
    dev::NtStatus s = 0;
    auto h = io.open("\\\\.\\RZ53S1", s);
    ASSERT_TRUE(h);
    const std::uint8_t zero[2] = {};
    ASSERT_EQ(h->control(drivers::rz53s::kDelayCount, zero, {}).status, 0u);
    // Without raster mode the write below would be sent as raw bytes, header included.
    ASSERT_EQ(h->control(drivers::rz53s::kStartRaster, {}, {}).status, 0u);
    // 800 dots give 50 words or 100 bytes, so the whole write is 8 + 100 * 1200 = 120008 bytes.
    // The rows keep the bitmap's 0 for a dot.
    const std::size_t b = (static_cast<std::size_t>(l.width) + 15) / 16 * 2;
    std::vector<std::uint8_t> raster(8 + b * static_cast<std::size_t>(l.height));
    dev::put32(raster, 0, static_cast<std::uint32_t>(l.width));
    dev::put32(raster, 4, static_cast<std::uint32_t>(l.height));
    for (int y = 0; y < l.height; ++y)
        std::memcpy(raster.data() + 8 + std::size_t(y) * b, l.rows.data() + std::size_t(y) * l.stride, b);
    printer->expectLabel(static_cast<std::uint32_t>(l.width), static_cast<std::uint32_t>(l.height));
    const dev::Completion got = h->write(raster);
    ASSERT_EQ(got.status, dev::kStatusSuccess);
    EXPECT_EQ(got.information, raster.size());
    ASSERT_EQ(printer->labels().size(), 1u);
    // An exact match is possible because 800 is a multiple of 16, so the driver's edge mask clears
    // nothing.
    EXPECT_EQ(printer->labels()[0].bits, expected(l).bits);
    EXPECT_EQ(read(printer->labels()[0], dir.path(), "rz53s"), kExpected);
}

TEST_F(LabelThroughEachDriver, YvRzPciAtTwelveDotsPerMm)
{
    const Label l = drawLabel(12);
    platform::testing::TempDir sysfs;
    // The driver looks for its card below sysfsRoot, so the function must be in place before
    // DriverEntry. The ranges given here start at the two bases where the simulated cards are
    // attached.
    dev::testing::addPciFunction(sysfs.path(), "0000:05:02.0", 0x136C, 0x0001, 0xD001, 0xD101,
                                 {{0xD000, 0xD03F, 0x101}, {0xD100, 0xD11F, 0x101}});
    dev::IoManager io;
    dev::SimulatedPorts ports;
    auto card = std::make_shared<dev::testing::SimulatedCard>();
    ports.attach(0xD100, 16, card);
    ports.attach(0xD000, 0x40, std::make_shared<dev::testing::SimulatedCard>());
    drivers::yvrzpci::Driver driver(io, {.sysfsRoot = sysfs.path(), .ports = &ports, .ecpPorts = {}});
    ASSERT_EQ(driver.DriverEntry(), dev::kStatusSuccess);
    dev::NtStatus s = 0;
    auto h = io.open("\\\\.\\YVRZPCI", s);
    ASSERT_TRUE(h);
    // 1200 dots give 150 bytes against a stride of 152, so the rows can't be copied in one block.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(l.width + 15) / 16 * 2;
    std::vector<std::uint8_t> raster(std::size_t(rowBytes) * static_cast<std::size_t>(l.height)), row(rowBytes);
    for (int y = 0; y < l.height; ++y)
        std::memcpy(raster.data() + std::size_t(y) * rowBytes, l.rows.data() + std::size_t(y) * l.stride, rowBytes);
    // Height and row length share one word: 1800 << 16 | 150 is 0x07080096, so both must stay
    // below 65536. The request holds plain pointers, and both buffers have to live until the
    // control call returns.
    const drivers::yvrzpci::DumRasterRequest q{raster.data(), row.data(),
                                               static_cast<std::uint32_t>(l.height) << 16 | rowBytes, 0};
    card->expectLabel(static_cast<std::uint32_t>(l.width), static_cast<std::uint32_t>(l.height));
    ASSERT_EQ(
        h->control(drivers::yvrzpci::kPrintOneLabel, std::span(reinterpret_cast<const std::uint8_t*>(&q), sizeof q), {})
            .status,
        0u);
    ASSERT_EQ(card->labels().size(), 1u);
    EXPECT_EQ(card->labels()[0].bits, expected(l).bits);
    EXPECT_EQ(read(card->labels()[0], dir.path(), "yvrzpci"), kExpected);
}

// The engine's relay step binds libBusrelay.so from the engine's folder
// and reaches the simulated printer over the SG_IO seam.
TEST_F(LabelThroughEachDriver, ScsiRelayBoundByTheEngine)
{
    const Label l = drawLabel(8);
    platform::scsi::testing::SimulatedBus bus;
    auto& target = bus.addTarget(0, 5, 0x02);
    // Stands between the relay and the bus, so it has to exist before the relay is initialised.
    platform::scsi::testing::SgOnBus seam(bus, dir.path());
    // Must come before the relay is first asked for, as its library is bound from this folder.
    printengine::setBusRelayFolder(BUSRELAY_FOLDER);
    printengine::ScsiRelay* step = &printengine::busRelay();
    // Repeated calls give the same object, so the initialisation through step also counts for the
    // later calls of busRelay().
    ASSERT_EQ(step, &printengine::busRelay());
    ASSERT_TRUE(step->InitScsiDllFnB());
    ScsiConfigBlock config{};
    config.flags = 1;
    config.address = 5;
    ASSERT_EQ(printengine::busRelay().W95InitScsiFnUB(config), 0);
    EXPECT_EQ(config.address, 0x05);

    // Wraps one transfer in a six-byte command with the length in bytes 3 and 4, high byte first:
    // 60000 is 0xEA60 and becomes EA 60. The length must fit 16 bits here and in dataLength.
    auto send = [&](std::uint8_t opcode, std::uint8_t* data, std::size_t n) {
        const std::uint8_t cdb[6] = {opcode, 0, 0, static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n), 0};
        ScsiCommandBlock c{};
        c.target = 5;
        c.cdbLength = 6;
        c.cdb = cdb;
        c.dataLength = static_cast<std::uint16_t>(n);
        c.data = data;
        const std::uint8_t status = printengine::busRelay().W95ExecScsiCmdFnUB(c);
        EXPECT_EQ(c.targetStatus, 0);
        return status;
    };
    std::uint8_t header[8];
    dev::put32(header, 0, static_cast<std::uint32_t>(l.width));
    dev::put32(header, 4, static_cast<std::uint32_t>(l.height));
    ASSERT_EQ(send(0x04, header, 8), 0);
    // This road takes 1 for a dot, so the inverted picture is sent and not the bitmap's own rows.
    const Picture want = expected(l);
    std::vector<std::uint8_t> rows = want.bits;
    // The 120000 bytes go out in two transfers of 60000, below the 16-bit limit. The last one is
    // cut to what remains.
    for (std::size_t at = 0; at < rows.size(); at += 60000)
        ASSERT_EQ(send(0x09, rows.data() + at, std::min<std::size_t>(60000, rows.size() - at)), 0);
    step->UnInitScsiDllFnB();
    // The message is built when the check fails, and then the list has a first entry.
    EXPECT_TRUE(seam.mismatches().empty()) << seam.mismatches().front();
    ASSERT_EQ(target.labels().size(), 1u);
    EXPECT_EQ(target.labels()[0].bits, want.bits);
    EXPECT_EQ(read(target.labels()[0], dir.path(), "scsi"), kExpected);
}

}  // namespace
