// A format printed by the engine on printer type 266: the engine's plug-in
// road loads the Windows-printer plug-in, which opens a document on the
// test's IPP Everywhere printer (ippeveprinter, in the test program's own
// network namespace) and has the engine draw each page. The printer tells
// the job's copies, paper and orientation (ipptool); the document it kept
// has the label's pages and size (pdfinfo), and its page, rendered by
// pdftoppm, carries a Code 128 and a QR Code that zbarimg and ZXingReader
// read. The format's copies are the printer's copies of that one page.
#include "job_fixture.h"
#include "label_objects.h"

#include "dispatch.h"
#include "render.h"

#include "draw/symbols.h"
#include "platform/spool/test_printers.h"
#include "platform/test_cases.h"

#include "platform/gdi/tests/pdf_pages.h"

#include <cstdlib>
#include <cstring>

namespace printengine::testing {
namespace {

namespace st = platform::spool::testing;

#define NEED_PROGRAMS(...) \
    if (const std::string missing = st::missingPrograms({__VA_ARGS__}); !missing.empty()) GTEST_SKIP() << missing

constexpr std::uint16_t kWidth = 600, kLength = 400;  // 60 x 40 mm
constexpr std::uint32_t kLandscape = 0x200;
const std::string kLot = "LOT-4711", kPallet = "PALLET-0042";

struct EngineCase {
    const char* name;
    std::uint16_t copiesLess1;  // the engine's copy count less one
    bool landscape;
    std::uint16_t paperChoice;
    const char* copies;  // the job asks the printer for
    const char* orientation;
    const char* media;  // a standard paper, or "" for the label's own
    int pageWidthMm, pageHeightMm;
};
WMS_CASE_PRINTS_NAME(EngineCase)

const EngineCase kCases[] = {
    {"one_label", 0, false, 0, "1", "portrait", "", 60, 40},
    {"three_copies", 2, false, 0, "3", "portrait", "", 60, 40},
    {"landscape", 0, true, 0, "1", "landscape", "", 60, 40},
    {"two_on_a5", 1, false, 5, "2", "portrait", "iso_a5_148x210mm", 148, 210},
};

class EngineToWindowsPrinter : public JobTest, public ::testing::WithParamInterface<EngineCase> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void SetUp() override
    {
        JobTest::SetUp();
        st::useNoServer(dir.path());
        fs::copy_file(fs::path(WMS_PLUGIN_DIR) / "libYVPRWINCMN.so", folder / "libYVPRWINCMN.so");
        // As the engine's load installs it.
        setDrawLabelCallback(&DrawLabelCallback);
    }
    void TearDown() override
    {
        setDrawLabelCallback(nullptr);
        JobTest::TearDown();
    }
    // The format with its Code 128 and QR Code, naming the printer,
    // selected on type 266 and its printer prepared.
    void loadFor(const std::string& printer, const EngineCase& c)
    {
        lt::Spec spec;
        spec.objects = {barcodeObject(8, 60, 40, 12, 250), symbolObject(20, 60, 220, 16)};
        spec.sheetWidth = kWidth;
        spec.sheetHeight = kLength;
        spec.printerType = 266;
        std::string bytes = lt::build(spec);
        lt::put32(bytes, 28, c.landscape ? kLandscape : 0);
        lt::put16(bytes, 956, c.paperChoice);
        lt::put16(bytes, 880, c.copiesLess1);  // the format's copies after the first
        bytes.replace(888, printer.size(), printer);
        platform::testing::writeFile(dir / "label.fmt", bytes);
        ASSERT_EQ(YvSetFmtDbs((dir / "label.fmt").string().c_str(), 0), 0);
        printTo(266);
        ASSERT_EQ(InitPrintDeviceFnSW(state().printData), 1) << "the plug-in's own answer for a printer made ready";
    }
    // What both readers find on the page, the symbols read each alone.
    static std::string read(const char* reader, const fs::path& png, const char* format)
    {
        const std::string command =
            std::string(reader) == "zbarimg"
                ? "zbarimg -q --nodbus '" + png.string() + "'"
                // (This ZXingReader aborts on the downscaled
                // passes of a page with a tall Code 128.)
                : "ZXingReader -1 -noscale -format " + std::string(format) + " '" + png.string() + "'";
        return pdf_pages::run(command + " 2>&1");
    }
};

TEST_P(EngineToWindowsPrinter, TheFormatsLabelReachesTheQueueReadable)
{
    NEED_PROGRAMS("ippeveprinter", "ipptool", "dbus-daemon", "pdfinfo", "pdftoppm", "zbarimg", "ZXingReader");
    const EngineCase& c = GetParam();
    std::string why;
    auto printer = st::IppPrinter::start(dir / "printer", {}, &why);
    ASSERT_TRUE(printer) << why;
    loadFor(printer->uri(), c);
    EXPECT_EQ(state().printData.type, 266);
    EXPECT_EQ(state().printData.density, 100) << "the printer's 254 dpi";
    ASSERT_EQ(YvSetPrintData(("\"" + kLot + "\",\"" + kPallet + "\"").c_str(), 1), 0);
    EXPECT_EQ(YvPrintLabel(), 0);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;

    const auto jobs = printer->jobs({"copies", "media", "media-col", "orientation-requested", "job-name"});
    ASSERT_EQ(jobs.size(), 1u) << "one document, one job";
    const auto& a = jobs[0].attributes;
    EXPECT_EQ(a.at("copies"), c.copies) << "the label's copies, made by the printer";
    EXPECT_EQ(a.at("orientation-requested"), c.orientation);
    EXPECT_EQ(a.at("job-name"), (dir / "label.fmt").string()) << "named after the format";
    if (*c.media)
        EXPECT_EQ(a.at("media"), c.media);
    else
        EXPECT_NE(a.at("media-col").find("x-dimension=6000 y-dimension=4000"), std::string::npos) << a.at("media-col");

    const auto kept = printer->documents();
    ASSERT_EQ(kept.size(), 1u);
    const auto info = pdf_pages::info(kept[0]);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pages, 1);
    constexpr double kHalfPointMm = 25.4 / 72 / 2 + 1e-6;
    EXPECT_NEAR(pdf_pages::mmOf(info->widthPt), c.pageWidthMm, kHalfPointMm);
    EXPECT_NEAR(pdf_pages::mmOf(info->heightPt), c.pageHeightMm, kHalfPointMm);

    const fs::path stem = dir / "page";
    pdf_pages::run("pdftoppm -r 400 -png -f 1 -l 1 '" + kept[0].string() + "' '" + stem.string() + "' 2>&1");
    fs::path png;
    for (const auto& f : fs::directory_iterator(dir.path()))
        if (f.path().filename().string().rfind("page-", 0) == 0) png = f.path();
    ASSERT_FALSE(png.empty()) << "pdftoppm wrote no page";
    const std::string zbar = read("zbarimg", png, "");
    EXPECT_NE(zbar.find("CODE-128:" + kLot), std::string::npos) << zbar;
    EXPECT_NE(zbar.find("QR-Code:" + kPallet), std::string::npos) << zbar;
    EXPECT_NE(read("ZXingReader", png, "Code128").find(kLot), std::string::npos);
    EXPECT_NE(read("ZXingReader", png, "QRCode").find(kPallet), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Wincmn, EngineToWindowsPrinter, ::testing::ValuesIn(kCases), platform::testing::CaseName());

}  // namespace
}  // namespace printengine::testing
