// At zoom 100 % the canvas's label image is the label the engine prints:
// a format of fixed texts, a Code 128, a QR Code, a box and a line drawn
// by the designer's painters and printed by the engine to the raster
// output (type 170) agree dot for dot. A difference picture is kept
// beside the test when they do not.
#include "canvas_testing.h"
#include "designer/canvas.h"
#include "designer_env.h"
#include "draw/symbols.h"
#include "platform/text.h"
#include "raster_print.h"

#include <gtest/gtest.h>

#include <fstream>

namespace designer::testing {
namespace {

namespace gdi = platform::gdi;
constexpr std::uint16_t kEdge = 800;  // 80 x 80 mm
constexpr int kDensity = 120, kDots = kEdge * kDensity / 100, kRowBytes = kDots / 8;

Object fixedText(std::int16_t x, std::int16_t y, const std::string& text)
{
    Object o = smallest(labelformat::kKindText);
    o.record = labelformat::testing::textRecord({.flags = 0x200,
                                                 .x = x,
                                                 .y = y,
                                                 .face = platform::text::cp932("ＭＳ ゴシック"),
                                                 .size = 140,
                                                 .length = static_cast<std::uint16_t>(text.size())}) +
               text + '\0';
    o.dataLength = static_cast<std::uint16_t>(text.size());
    return o;
}

Object fixedCode128(std::int16_t x, std::int16_t y, const std::string& text)
{
    Object o = smallest(labelformat::kKindBarcode);
    o.record = labelformat::testing::placed(64, x, y) + text + '\0' + '\0';
    o.record[16] = 8;
    put16(o.record, 18, 25);
    put16(o.record, 20, 375);
    put16(o.record, 22, 100);
    put16(o.record, 24, static_cast<std::uint16_t>(text.size()));
    put16(o.record, 32, static_cast<std::uint16_t>(64 + text.size() + 1));
    o.dataLength = static_cast<std::uint16_t>(text.size());
    return o;
}

Object fixedQr(std::int16_t x, std::int16_t y, const std::string& text)
{
    Object o = smallest(labelformat::kKindQrCode);
    o.record = labelformat::testing::placed(64, x, y) + text + '\0';
    put16(o.record, 20, 500);
    put16(o.record, 24, static_cast<std::uint16_t>(text.size()));
    o.record[33] = 1;
    o.dataLength = static_cast<std::uint16_t>(text.size());
    return o;
}

Object shape(std::uint8_t kind, std::uint32_t type, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h)
{
    return shapeObject(kind, type, x, y, w, h, 5, true);
}

TEST(CanvasAndEngine, TheImageAtFullZoomIsThePrintedLabel)
{
    LoadQRMakerDLL();
    DesignerEnv env;
    Spec spec;
    spec.sheetWidth = spec.sheetHeight = kEdge;
    spec.printerType = 170;
    spec.objects = {fixedText(50, 50, "LOT 4711"), fixedCode128(50, 200, "WMS-0042"), fixedQr(500, 400, "PALLET-7"),
                    shape(labelformat::kKindBox, 1, 40, 600, 300, 150),
                    shape(labelformat::kKindLine, 2, 400, 700, 350, 0)};
    env.open(spec, "fixture.fmt");
    env.w().density = kDensity;
    env.w().labelSizeFromSheet();
    env.w().zoom = 1.0;
    env.w().colourOutput = false;
    Canvas canvas(env.w(), &env.messages);
    canvas.folder = env.dir.path();
    ASSERT_TRUE(canvas.redraw());
    ASSERT_TRUE(env.messages.errors.empty());
    const std::string raster = printedRaster(env.dir / "fixture.fmt");
    ASSERT_EQ(raster.size(), std::size_t(kRasterHeader + kDots * kRowBytes));

    // Kept where ctest runs when they differ.
    const fs::path kept = fs::current_path() / "canvas_engine_difference.pgm";
    const RasterComparison c = compareWithRaster(
        raster, kDots, [&](int x, int y) { return gdi::getPixel(canvas.image().dc(), x, y) == gdi::rgb(0, 0, 0); },
        kept);
    EXPECT_GT(c.printed, 1000) << "the engine printed the objects";
    EXPECT_EQ(c.differing, 0) << "dots differ; difference picture " << kept;
}

}  // namespace
}  // namespace designer::testing
