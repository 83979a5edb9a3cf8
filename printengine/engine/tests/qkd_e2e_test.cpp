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
#include "link_seams.h"

#include <vector>

namespace printengine::testing {
namespace {

class QkdPrintedOverUdp : public QkdTest, public ::testing::WithParamInterface<QkdType> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        QkdTest::SetUp();
        if (!startPrinter(GetParam())) GTEST_SKIP() << qkdFarSide().why();
        ini(udpSettings(GetParam()));
        loadEndToEndLabel(GetParam());
        ASSERT_EQ(QKD3000InitPrinterFnSW(GetParam().type, 1), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    }
    void expectReads(const sim::Printed& p, const std::string& name)
    {
        const std::vector<std::uint8_t> bits = asDrawn(p);
        expectLabelReads({bits, p.bytesPerRow, p.rows}, dir.path(), std::string(GetParam().name) + "_" + name, kQkdLot,
                         kQkdPallet, GetParam().dotsPerMm);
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
    EXPECT_LT(rowsSent(prints[1]), prints[1].rows / 4);  // the text line, not the symbols
    EXPECT_NE(prints[1].image, prints[0].image);
    expectReads(prints[1], "bands");
    expectClean();
}

// The remaining counts the road gives the print window, in order.
std::vector<int>& roadCounts()
{
    static std::vector<int> counts;
    return counts;
}

// The road counts the label's copies in the print window (unless the
// condition keeps its count out of it), then shows what the printer still
// has to print once it holds the label.
TEST_P(QkdPrintedOverUdp, TheWindowShowsTheRemainingCopies)
{
    struct Row {
        const char* name;
        std::uint16_t option;
        const char* text;
        std::vector<int> shown;
    };
    const LinkUi engines = linkUi();
    LinkUi recording = engines;
    recording.showRemaining = [](std::uint16_t count, bool store) {
        EXPECT_TRUE(store);
        roadCounts().push_back(count);
    };
    setLinkUi(recording);
    printer->change([](sim::Script& s) { s.printedAtImageEnd = 1; });
    for (const Row& row : {Row{"Counted", 0x00, "LOT 1", {3, 2}}, Row{"KeptOut", 0x10, "LOT 2", {2}}}) {
        SCOPED_TRACE(row.name);
        state().CopyNumUW = 2;
        state().condition.option = row.option;
        roadCounts().clear();
        EXPECT_EQ(printWith(row.text), 0);
        EXPECT_EQ(roadCounts(), row.shown);
    }
    setLinkUi(engines);
    const auto prints = printer->prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[1].copies, 3);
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
