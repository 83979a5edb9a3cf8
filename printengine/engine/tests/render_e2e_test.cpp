// A whole label end to end: a format packed by hand with texts, a Code 128,
// a QR Code, a DataMatrix, a PDF417, a box and an embedded image, loaded,
// filled with head data, composed and drawn, then written by the raster
// output of type 170 to memory and to a file, with the label turned by
// each quarter turn; once composed and drawn here and handed to the raster
// output, once asked of the job run with YvGetDELImage. The raster must
// carry the right header and size, and zbarimg and ZXingReader must read
// every symbol as its composed value.
#include "compose_fixture.h"
#include "dispatch.h"
#include "draw/symbols.h"
#include "label_objects.h"
#include "render.h"
#include "support.h"
#include "surface.h"
#include "symbol_testing.h"
#include "zxing_reads.h"

#include "platform/test_cases.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;

constexpr int kEdge = 1500;  // 150 x 150 mm
constexpr std::uint16_t kDensity = 80;
constexpr int kDots = kEdge * kDensity / 100, kRowBytes = kDots / 8, kHeader = 50;

const std::string kLot = "LOT-4711", kPallet = "PALLET-0042", kMatrix = "BIN 07-3-A1",
                  kStack = "LOT A1 2024-05-01 QTY 12";

// Rows of the label before it is turned; the inputs in table order are
// the lot text, the Code 128, the QR Code, the DataMatrix and the PDF417.
std::vector<lt::Object> upright()
{
    return {textObject(kFixed, 80, 60, 11, "WAREHOUSE A"),
            textObject(kKeyedIn, 80, 160, 12, "LOT"),
            barcodeObject(8, 80, 300, 12),
            symbolObject(20, 80, 700, 16),
            symbolObject(26, 400, 700, 16),
            symbolObject(21, 80, 1000, 30),
            boxObject(700, 700, 300, 300),
            embeddedImage(1100, 300)};
}

struct Spot {
    int x, y;  // dots of the turned label
};

// Where a point of the upright label lies after the turns, in dots.
Spot turned(int x, int y, int turns)
{
    for (int i = 0; i < turns; ++i) std::tie(x, y) = std::pair(y, kEdge - x);
    return {x * kDensity / 100, y * kDensity / 100};
}

// A box of the turned label in dots, from two corners of the upright one.
struct Box {
    int x0, y0, x1, y1;
};
Box turnedBox(int x0, int y0, int x1, int y1, int turns)
{
    const Spot a = turned(x0, y0, turns), b = turned(x1, y1, turns);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Each symbol as ZXingReader calls it, and the share of the upright label
// (0.1 mm) it is read from when the whole page will not do: there the
// reader's Code 128 search trips over the PDF417 rows and aborts.
struct SymbolPlace {
    std::string format, text;
    bool alone;
    int x0, y0, x1, y1;
};
const SymbolPlace kSymbols[] = {
    {"Code128", kLot, true, 40, 260, 620, 500},
    {"QRCode", kPallet, false, 0, 0, 0, 0},
    {"DataMatrix", kMatrix, false, 0, 0, 0, 0},
    {"PDF417", kStack, false, 0, 0, 0, 0},
};

struct Output {
    const char* name;
    std::int32_t mode;  // 1 a file, 2 memory
    bool job;           // through the job run's YvGetDELImage, else the raster output alone
};

struct E2eCase {
    Output output;
    int turns;
    std::string name;
    friend void PrintTo(const E2eCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<E2eCase> everyCase()
{
    std::vector<E2eCase> all;
    for (const Output o : {Output{"memory", 2, false}, Output{"file", 1, false}, Output{"job_memory", 2, true},
                           Output{"job_file", 1, true}})
        for (int turns = 0; turns < 4; ++turns)
            all.push_back({o, turns, std::string(o.name) + "_turn" + std::to_string(turns)});
    return all;
}

class LabelEndToEnd : public ComposeTest, public ::testing::WithParamInterface<E2eCase> {
protected:
    static void SetUpTestSuite()
    {
        // The symbol maker lies beside the drawing library.
        ASSERT_EQ(LoadQRMakerDLL(), 1);
    }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void TearDown() override
    {
        FreeDrawSurfaceFnV();
        ComposeTest::TearDown();
    }

    // The raster of type 170 for the label turned by turns: composed and
    // drawn here and handed to the raster output, or asked of the job run
    // as a caller asks for the image of a label.
    std::string print(int turns, const Output& output)
    {
        const std::int32_t mode = output.mode;
        std::vector<lt::Object> objects = upright();
        for (auto& o : objects)
            for (int i = 0; i < turns; ++i) turnQuarter(o, kEdge);
        lt::Spec spec;
        spec.objects = objects;
        spec.sheetWidth = spec.sheetHeight = kEdge;
        spec.images = {lt::bmp(48, 48, 0)};
        spec.printerType = kRasterType;
        load(objects, spec);
        state().printData.largestWidth = state().printData.largestLength = 0;
        state().printData.type = kRasterType;
        state().printData.density = kDensity;
        state().FmtKindFlagDW |= kPrintPassBit;
        EXPECT_EQ(YvSetPrintHeadData((kLot + "," + kLot + "," + kPallet + "," + kMatrix + "," + kStack).c_str()), 1);
        if (output.job) return printedByTheJob(mode);
        SetDrawSizeFnV(kEdge, kEdge);
        EXPECT_EQ(ComposeAndDrawFnSW(1, 0), 0);
        EXPECT_EQ(value(1), kLot);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
        const auto label = static_cast<gdi::HBITMAP>(state().hLabelBmp);
        if (mode == 1) {
            const std::string path = (dir / "label.del").string();
            state().DelImgReq = {1, const_cast<char*>(path.c_str()), 0};
            EXPECT_EQ(RasterOutputFnSW(1, label), 0);
            return platform::testing::readFile(dir / "label.del");
        }
        std::string out(kHeader + kDots * kRowBytes + 16, '\0');
        state().DelImgReq = {2, out.data(), static_cast<std::int32_t>(out.size())};
        EXPECT_EQ(RasterOutputFnSW(1, label), 0);
        out.resize(static_cast<std::size_t>(state().DelImgReq.size));
        return out;
    }

    std::string printedByTheJob(std::int32_t mode)
    {
        std::int32_t size = 0;
        if (mode == 1) {
            std::string path = (dir / "label.del").string();
            EXPECT_EQ(YvGetDELImage(1, path.data(), &size), 0);
            EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
            return platform::testing::readFile(dir / "label.del");
        }
        EXPECT_EQ(YvGetDELImage(2, nullptr, &size), -1) << "only asking for the size";
        std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
        EXPECT_EQ(YvGetDELImage(2, out.data(), &size), 0);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
        out.resize(static_cast<std::size_t>(std::max(size, 0)));
        return out;
    }

    static bool ink(const std::string& raster, Spot s)
    {
        const unsigned char byte = static_cast<unsigned char>(raster[kHeader + s.y * kRowBytes + s.x / 8]);
        return !(byte & (0x80 >> (s.x % 8)));
    }
    static int inkAround(const std::string& raster, Spot s, int reach)
    {
        int n = 0;
        for (int y = std::max(0, s.y - reach); y < std::min(kDots, s.y + reach); ++y)
            for (int x = std::max(0, s.x - reach); x < std::min(kDots, s.x + reach); ++x) n += ink(raster, {x, y});
        return n;
    }

    // The rows inside the box as a grey map on a white margin, for the
    // readers.
    std::string writePgm(const std::string& raster, const Box& box, const std::string& part)
    {
        constexpr int margin = 40;
        const int width = box.x1 - box.x0 + 2 * margin, height = box.y1 - box.y0 + 2 * margin;
        std::string pixels(static_cast<std::size_t>(width) * height, '\xFF');
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                if (ink(raster, {x, y}))
                    pixels[static_cast<std::size_t>(y - box.y0 + margin) * width + x - box.x0 + margin] = 0;
        const std::string path = (dir / (GetParam().name + "_" + part + ".pgm")).string();
        std::ofstream(path, std::ios::binary) << "P5\n" << width << ' ' << height << "\n255\n" << pixels;
        return path;
    }
};

TEST_P(LabelEndToEnd, EverySymbolReadsAsItsComposedValue)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    const int turns = GetParam().turns;
    const std::string raster = print(turns, GetParam().output);
    ASSERT_EQ(raster.size(), std::size_t(kHeader + kDots * kRowBytes));
    EXPECT_EQ(raster.substr(0, 17), "10001200012000150");
    EXPECT_EQ(raster.substr(17, kHeader - 17), std::string(kHeader - 17, '\0'));

    const std::string page = writePgm(raster, {0, 0, kDots, kDots}, "page");
    for (const SymbolPlace& p : kSymbols) {
        const std::string pgm = p.alone ? writePgm(raster, turnedBox(p.x0, p.y0, p.x1, p.y1, turns), p.format) : page;
        EXPECT_EQ(zxingAs(p.format, pgm), std::vector<std::string>{p.text}) << pgm;
    }
    // zbar reads neither DataMatrix nor (reliably) PDF417: the page holds
    // the other two once.
    std::set<std::pair<std::string, std::string>> byZbar;
    for (const auto& r : cubemark::testing::zbar(page)) byZbar.insert({r.format, r.text});
    const std::set<std::pair<std::string, std::string>> linearAndQr{{"CODE-128", kLot}, {"QR-Code", kPallet}};
    EXPECT_EQ(byZbar, linearAndQr) << page;

    // The texts, the box and the image where the turned label puts them.
    EXPECT_GT(inkAround(raster, turned(80, 60, turns), 200), 50);
    EXPECT_GT(inkAround(raster, turned(80, 160, turns), 200), 50);
    const Spot centre = turned(850, 850, turns);
    EXPECT_FALSE(ink(raster, centre));
    EXPECT_GT(inkAround(raster, centre, 125), 4 * 230 * 4);
    EXPECT_GE(inkAround(raster, turned(1100, 300, turns), 60), 48 * 48);
}

INSTANTIATE_TEST_SUITE_P(Render, LabelEndToEnd, ::testing::ValuesIn(everyCase()), platform::testing::CaseName{});

// ---- Symbols off the label -------------------------------------------------------

// A 2-D symbol of a 100 x 100 mm label at 10 dots per mm, its module in
// micrometres and, for QR Code, its version (0 the smallest that holds
// the data). A symbol that runs past an edge of the label is refused as
// one that cannot be made: no label, the symbol's message once.
struct OffLabelCase {
    const char* name;
    int kind;
    int x, y;  // 0.1 mm
    std::uint16_t rotation;
    int module;
    std::uint8_t version;
    bool fits;
};
WMS_CASE_PRINTS_NAME(OffLabelCase)

constexpr int kRoomEdge = 1000;
// A QR Code of version 1 has 21 modules: 105 dots of 0.5 mm modules.
constexpr int kSmallQr = 105;

const OffLabelCase kOffLabel[] = {
    {"qr_version_40_from_72_mm_past_the_right_and_bottom", 20, 720, 720, 0, 2550, 40, false},
    {"qr_version_40_at_the_origin_past_the_right_and_bottom", 20, 0, 0, 0, 1000, 40, false},
    {"qr_past_the_bottom_only", 20, 0, kRoomEdge - kSmallQr + 10, 0, 500, 1, false},
    {"qr_turned_half_past_the_left_and_top", 20, kSmallQr - 10, kSmallQr, 2, 500, 1, false},
    {"qr_in_the_far_corner_fits", 20, kRoomEdge - kSmallQr, kRoomEdge - kSmallQr, 0, 500, 1, true},
    {"qr_turned_half_into_the_near_corner_fits", 20, kSmallQr, kSmallQr, 2, 500, 1, true},
    {"pdf417_past_the_right", 21, 900, 100, 0, 500, 0, false},
    {"datamatrix_past_the_bottom", 26, 100, 980, 0, 500, 0, false},
};

class SymbolOffTheLabel : public ComposeTest, public ::testing::WithParamInterface<OffLabelCase> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadQRMakerDLL(), 1); }
    static void TearDownTestSuite() { UnLoadQRMakerDLL(); }
    void TearDown() override
    {
        FreeDrawSurfaceFnV();
        ComposeTest::TearDown();
    }
};

TEST_P(SymbolOffTheLabel, IsRefusedAsASymbolThatCannotBeMade)
{
    const OffLabelCase& c = GetParam();
    lt::Object symbol = symbolObject(c.kind, c.x, c.y, 16);
    lt::put16(symbol.record, 12, c.rotation);
    lt::put16(symbol.record, 20, static_cast<std::uint16_t>(c.module));
    symbol.record[36] = static_cast<char>(c.version);
    lt::Spec spec;
    spec.sheetWidth = spec.sheetHeight = kRoomEdge;
    spec.printerType = kRasterType;
    load({symbol}, spec);
    state().printData.largestWidth = state().printData.largestLength = 0;
    state().printData.type = kRasterType;
    state().printData.density = 100;
    ASSERT_EQ(YvSetPrintHeadData(kPallet.c_str()), 1);
    std::string path = (dir / "label.del").string();
    path.resize(260, '\0');
    std::int32_t size = 260;
    if (c.fits) {
        EXPECT_EQ(YvGetDELImage(1, path.data(), &size), 0);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
        EXPECT_EQ(size, kHeader + (kRoomEdge / 10) * (kRoomEdge / 10) * kRoomEdge / 8 / 10);
        return;
    }
    EXPECT_EQ(YvGetDELImage(1, path.data(), &size), -1);
    EXPECT_FALSE(std::filesystem::exists(dir / "label.del")) << "no label was made";
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, draw::symbols::kErrorSymbol)) << boxes.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Render, SymbolOffTheLabel, ::testing::ValuesIn(kOffLabel), platform::testing::CaseName{});

}  // namespace
}  // namespace printengine::testing
