// A format printed by the engine to an RZ74 or the RZ53RSE V2 printer: the
// engine's plug-in road loads the build serving the format's printer type,
// the build sends the label to the test's printer over TCP on loopback,
// and the label the printer rebuilds carries a Code 128 with the global
// counter and a QR Code with the format's counter, as zbarimg and
// ZXingReader read them (each symbol cut out for the reader).
#include "batch_fixture.h"
#include "decode.h"
#include "draw/symbols.h"
#include "simulator.h"

#include "printengine/protocols/rz53/settings.h"
#include "printengine/protocols/rz74/params.h"

#include "platform/test_cases.h"

#include <filesystem>
#include <string>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;
namespace proto = printengine::protocols::rz74;
namespace rz53 = printengine::protocols::rz53;
using rz74::testing::decoded;
using rz74::testing::Simulator;

struct Build {
    const char* name;  // the library
    std::uint16_t type;
    const proto::HeadModel& (*head)();
    rz74::testing::Model model;
    const char* section;
    // The port's keys of the settings file for the printer's address.
    std::string (*keys)(const proto::HeadModel& head, std::uint32_t address);
};

std::string rz74Keys(const proto::HeadModel& head, std::uint32_t address, const char* cutter)
{
    proto::PortSettings settings = proto::RzDefaultPortSettings(head);
    settings.address = address;
    return "RZ00=" + proto::settingsText(head, settings) + "\r\nCUTDIST00=" + cutter + "\r\n";
}
void PrintTo(const Build& b, std::ostream* os)
{
    *os << b.name;
}

const Build kBuilds[] = {
    {"YVPRRZ74S", 259, proto::head12, rz74::testing::Model::Rz74, "RZ74SE Info",
     [](const proto::HeadModel& h, std::uint32_t a) { return rz74Keys(h, a, "1#220#415"); }},
    {"YVPRRZ74S24", 268, proto::head24, rz74::testing::Model::Rz74, "RZ74S24 Info",
     [](const proto::HeadModel& h, std::uint32_t a) { return rz74Keys(h, a, "1#440#830"); }},
    {"YVPRRZ53RSEV2", 258, rz53::imageHead, rz74::testing::Model::Rz53, "RZ53RSeV2 Info",
     [](const proto::HeadModel&, std::uint32_t a) {
         return "RZ00=" + rz53::settingsText(a, rz53::RzDefaultPortSettings()) + "\r\n";
     }},
};

constexpr int kFirstGlobal = 1, kFirstFormat = 5001;
// The Code 128 stands above this line of the label (0.1 mm), the QR Code below.
constexpr int kSymbolsSplit = 230;

lt::Object showing(lt::Object o, std::uint16_t source)
{
    o.kindSource = lt::ks(o.kindSource & 0x1F, 0x40);
    lt::put16(o.record, 64, source);
    lt::put16(o.record, 66, 1);
    return o;
}

class EngineToRzPrinter : public BatchTest, public ::testing::WithParamInterface<Build> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        BatchTest::SetUp();
        const Build& b = GetParam();
        // The RZ74 build alone serves its type here.
        fs::remove(folder / "libYVPRTEST259A.so");
        fs::copy_file(fs::path(WMS_RZ74_PLUGIN_DIR) / ("lib" + std::string(b.name) + ".so"),
                      folder / ("lib" + std::string(b.name) + ".so"));
        const proto::HeadModel& head = b.head();
        printer.change([&](rz74::testing::PrinterState& s) {
            s.model = b.model;
            s.header = std::string(head.header);
            s.headWidth = head.headWidth;
            s.rowsPerBlock = head.rowsPerBlock;
        });
        const std::uint32_t address = rz74::testing::ownLoopbackAddress();
        ASSERT_TRUE(printer.listenTcp(address)) << proto::addressText(address);
        printer.start();
        // Head protection off: its dots fall at random phases.
        ini("[Maintenance]\r\nRZ7_SW_TUNE=0 0 0\r\n[System Data]\r\nUSETCP=1\r\n[Global Counter]\r\nCounter1=" +
            std::to_string(kFirstGlobal) + " 1 1 999999\r\n[" + b.section + "]\r\n" + b.keys(head, address));
        lt::Spec spec;
        spec.objects = {named("ITEM", 6), counter(0, 6), counter(2, 6), showing(barcodeObject(8, 60, 40, 6, 250), 2),
                        showing(symbolObject(20, 100, 250, 6), 3)};
        spec.sheetWidth = 600;
        spec.sheetHeight = 500;
        spec.printerType = b.type;
        spec.counter1 = kFirstFormat;
        platform::testing::writeFile(formatPath(), lt::build(spec));
        ASSERT_EQ(YvSetFmtDbs(formatPath().string().c_str(), 0), 0);
        printTo(b.type);
        state().printData.density = head.scale * 10 / 10;
    }
    void TearDown() override
    {
        printer.stop();
        BatchTest::TearDown();
    }
    int dotsOf(int tenthsMm) const { return proto::RzScale(tenthsMm, GetParam().head().scale); }

    Simulator printer;
};

TEST_P(EngineToRzPrinter, AFormatsSymbolsArriveReadable)
{
    ASSERT_EQ(YvSetPrintData("I1", -1), 0);
    ASSERT_EQ(YvPrintLabel(), 0);
    ASSERT_EQ(printer.labelsPrinted(), 1);
    const proto::LabelImage label = printer.label();
    EXPECT_EQ(label.height, dotsOf(500));
    const int split = dotsOf(kSymbolsSplit);
    const std::string global = "000001", format = "005001";
    const struct {
        const char* symbol;
        int from, to;
        const std::string& value;
        const std::string& other;
    } places[] = {{"Code128", 0, split, global, format}, {"QRCode", split, -1, format, global}};
    for (const auto& p : places) {
        SCOPED_TRACE(p.symbol);
        const std::string zbar = decoded("zbarimg", label, dir.path(), p.from, p.to);
        EXPECT_NE(zbar.find(p.value + "\n"), std::string::npos) << zbar;
        EXPECT_EQ(zbar.find(p.other), std::string::npos) << "each symbol read alone: " << zbar;
        const std::string zxing = decoded("ZXingReader", label, dir.path(), p.from, p.to, p.symbol);
        EXPECT_NE(zxing.find("Text:       \"" + p.value + "\""), std::string::npos) << zxing;
        EXPECT_NE(zxing.find(p.symbol), std::string::npos) << zxing;
    }
}

INSTANTIATE_TEST_SUITE_P(Rz, EngineToRzPrinter, ::testing::ValuesIn(kBuilds), platform::testing::CaseName());

}  // namespace
}  // namespace printengine::testing
