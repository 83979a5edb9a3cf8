// A 100 x 150 mm label at 12 dots per mm with a Code 128 and a QR Code,
// printed by YvPrintLabel on a network printer (type 15) over TCP and UDP:
// the printer's image, written as PBM and PGM, must read back with zbarimg
// and ZXingReader as the composed values; the next job (a new connection
// after its ready test) sends its label whole again, and a lossy UDP link
// still prints the label whole. (Bands and identical labels within one
// connection: rz_lan_test.)
#include "compose_fixture.h"
#include "label_objects.h"
#include "label_reads.h"
#include "link_clock_fixture.h"
#include "rz_lan.h"
#include "rz_lan_printer.h"
#include "symbol_testing.h"

#include "draw/symbols.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace printengine::testing {
namespace {

constexpr std::uint16_t kWidth = 1000, kLength = 1500, kDensity = 120;
const std::string kLot = "LOT-4711", kPallet = "PALLET-0042";

struct Link {
    const char* name;
    bool udp;
    std::uint32_t lostPacket;  // 0: none
};

class PrintedOverTheLink : public ComposeTest, public ::testing::WithParamInterface<Link> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        ComposeTest::SetUp();
        RZL_ExitLan(RZL_GetDefaultLan());
        RZL_ForgetKeptImage();
    }
    void TearDown() override
    {
        RZL_ExitLan(RZL_GetDefaultLan());
        RZL_ForgetKeptImage();
        FreeDrawSurfaceFnV();
        ComposeTest::TearDown();
    }
    void loadOn(std::uint16_t port, bool udp)
    {
        char text[40];
        std::snprintf(text, sizeof text, "%02d%02d%05d%08X%03d%04d%02d", 1, 1, port, 0x7F000001u, 180, 20, udp ? 1 : 0);
        ini(std::string("[RZ72Ze Info]\r\nRZLan01=") + text + "\r\n");
        lt::Spec spec;
        spec.sheetWidth = kWidth;
        spec.sheetHeight = kLength;
        spec.printerType = 15;
        load({textObject(kKeyedIn, 80, 60, 12, "LOT"), barcodeObject(8, 80, 300, 12), symbolObject(20, 80, 700, 16)},
             spec);
        EngineState& s = state();
        s.printData.type = 15;
        s.printData.printerNo = 1;
        s.printData.density = kDensity;
        s.printData.largestWidth = s.printData.largestLength = 0;
        s.condition.printerNo = 1;
        RZL_LoadLinkSettings(1);
        ASSERT_EQ(RZL_OpenPrinterFnSW(RZL_GetDefaultLan()), 0);
    }
    int printWith(const std::string& text)
    {
        EXPECT_EQ(YvSetPrintHeadData((text + "," + kLot + "," + kPallet).c_str()), 1);
        return YvPrintLabel();
    }
    void expectReads(const PrintedLabel& l, const std::string& name)
    {
        expectLabelReads({l.bits, l.bytesPerRow, l.rows}, dir.path(), name, kLot, kPallet);
    }
    RecordingClock clock;
};

TEST_P(PrintedOverTheLink, ReadsBackAsComposed)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    RzLanPrinter printer(GetParam().udp);
    if (GetParam().lostPacket) printer.script(GetParam().lostPacket, {Fault::Drop});
    loadOn(printer.port(), GetParam().udp);
    ASSERT_EQ(printWith("LOT 1"), 0);
    ASSERT_EQ(printer.labels().size(), 1u);
    const PrintedLabel first = printer.labels()[0];
    EXPECT_EQ(first.bytesPerRow * 8, 1200u);
    EXPECT_EQ(first.rows, 1800u);
    EXPECT_FALSE(first.asBands);
    expectReads(first, std::string(GetParam().name) + "_first");
    if (GetParam().lostPacket) {
        EXPECT_GE(printer.resendRequests(), 1);
        return;
    }

    // The next job's ready test connects anew: the printer's image is not
    // taken as held, and the label goes whole again.
    ASSERT_EQ(printWith("LOT 2"), 0);
    ASSERT_EQ(printer.labels().size(), 2u);
    EXPECT_FALSE(printer.labels()[1].asBands);
    EXPECT_NE(printer.labels()[1].bits, first.bits);
    expectReads(printer.labels()[1], std::string(GetParam().name) + "_second");
    EXPECT_TRUE(printer.malformed().empty()) << printer.malformed().front();
}

INSTANTIATE_TEST_SUITE_P(Links, PrintedOverTheLink,
                         ::testing::Values(Link{"tcp", false, 0}, Link{"udp", true, 0}, Link{"udpLossy", true, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace printengine::testing
