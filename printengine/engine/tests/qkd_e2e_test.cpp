// A 100 x 150 mm label with a Code 128 and a QR Code printed by
// YvPrintLabel on the QKD3000 and QKD3100 over UDP to the test's printer:
// the image the printer rebuilt reads back with zbarimg and ZXingReader; a
// changed text sends only the changed bands, an identical label only the
// print command, and a printer that lost its job buffer gets the whole
// image again.
#include "label_reads.h"
#include "qkd_fixture.h"
#include "symbol_testing.h"

#include "draw/symbols.h"

namespace printengine::testing {
namespace {

constexpr std::uint16_t kWidth = 1000, kLength = 1500;
const std::string kLot = "LOT-4711", kPallet = "PALLET-0042";

// The printer's image (rows from the bottom, a set bit a dot) as the
// readers take it: rows from the top, a set bit white.
std::vector<std::uint8_t> asDrawn(const sim::Printed& p)
{
    std::vector<std::uint8_t> out(p.image.size());
    for (std::size_t r = 0; r < p.rows; ++r)
        for (std::size_t i = 0; i < p.bytesPerRow; ++i)
            out[r * p.bytesPerRow + i] = static_cast<std::uint8_t>(~p.image[(p.rows - 1 - r) * p.bytesPerRow + i]);
    return out;
}

class QkdPrintedOverUdp : public QkdTest, public ::testing::WithParamInterface<QkdType> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        QkdTest::SetUp();
        if (!startPrinter(GetParam())) GTEST_SKIP() << qkdFarSide().why();
        ini(udpSettings(GetParam()));
        lt::Spec spec;
        spec.sheetWidth = kWidth;
        spec.sheetHeight = kLength;
        spec.printerType = GetParam().type;
        load({textObject(kKeyedIn, 80, 60, 12, "LOT"), barcodeObject(8, 80, 300, 12), symbolObject(20, 80, 700, 16)},
             spec);
        EngineState& s = state();
        s.printData.type = GetParam().type;
        s.printData.printerNo = 1;
        s.printData.density = static_cast<std::uint16_t>(GetParam().dotsPerMm * 10);
        s.printData.largestWidth = s.printData.largestLength = 0;
        s.condition.printerNo = 1;
        s.condition.type = GetParam().type;
        s.condition.speed = 100;
        ASSERT_EQ(QKD3000InitPrinterFnSW(GetParam().type, 1), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    }
    int printWith(const std::string& text)
    {
        EXPECT_EQ(YvSetPrintHeadData((text + "," + kLot + "," + kPallet).c_str()), 1);
        return YvPrintLabel();
    }
    void expectReads(const sim::Printed& p, const std::string& name)
    {
        const std::vector<std::uint8_t> bits = asDrawn(p);
        expectLabelReads({bits, p.bytesPerRow, p.rows}, dir.path(), std::string(GetParam().name) + "_" + name, kLot,
                         kPallet, GetParam().dotsPerMm);
    }
    void expectClean()
    {
        for (const sim::Seen& s : printer->seen()) EXPECT_TRUE(s.checkOk) << s.type << " " << s.command;
        EXPECT_TRUE(printer->faults().empty()) << printer->faults().front();
    }
    static bool whole(const sim::Printed& p)
    {
        return p.regions.size() == 1 && p.regions[0].x == 0 && p.regions[0].y == 0 && p.regions[0].rows == p.rows &&
               p.regions[0].bytesPerRow == p.bytesPerRow;
    }
};

TEST_P(QkdPrintedOverUdp, ReadsBackAsComposed)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    ASSERT_EQ(printWith("LOT 1"), 0);
    const auto prints = printer->prints();
    ASSERT_EQ(prints.size(), 1u);
    EXPECT_EQ(prints[0].how, "EP");
    EXPECT_EQ(prints[0].copies, 1);
    EXPECT_EQ(prints[0].bytesPerRow * 8, std::size_t(100 * GetParam().dotsPerMm));
    EXPECT_EQ(prints[0].rows, std::size_t(150 * GetParam().dotsPerMm));
    EXPECT_TRUE(whole(prints[0]));
    expectReads(prints[0], "first");
    expectClean();
}

TEST_P(QkdPrintedOverUdp, AChangedTextSendsOnlyItsBands)
{
    ASSERT_EQ(printWith("LOT 1"), 0);
    ASSERT_EQ(printWith("LOT 2"), 0);
    const auto prints = printer->prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[1].how, "EP");
    ASSERT_FALSE(prints[1].regions.empty());
    std::size_t rowsSent = 0;
    for (const sim::Region& r : prints[1].regions) rowsSent += r.rows;
    EXPECT_LT(rowsSent, prints[1].rows / 4);  // the text line, not the symbols
    EXPECT_NE(prints[1].image, prints[0].image);
    expectReads(prints[1], "bands");
    expectClean();
}

TEST_P(QkdPrintedOverUdp, AnIdenticalLabelIsOnlyPrintedAgain)
{
    ASSERT_EQ(printWith("LOT 1"), 0);
    ASSERT_EQ(printWith("LOT 1"), 0);
    const auto prints = printer->prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[1].how, "PR");
    EXPECT_EQ(prints[1].copies, 1);
    EXPECT_EQ(prints[1].image, prints[0].image);
    expectClean();
}

TEST_P(QkdPrintedOverUdp, APrinterWithANewJobBufferGetsTheWholeImage)
{
    ASSERT_EQ(printWith("LOT 1"), 0);
    printer->change([](sim::Script& s) { s.keepBuffer = false; });
    ASSERT_EQ(printWith("LOT 1"), 0);
    const auto prints = printer->prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[1].how, "EP");
    EXPECT_TRUE(whole(prints[1]));
    expectReads(prints[1], "again");
    expectClean();
}

INSTANTIATE_TEST_SUITE_P(Types, QkdPrintedOverUdp, ::testing::ValuesIn(kQkdTypes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace printengine::testing
