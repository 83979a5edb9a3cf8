// A format of the format library's test builder taken through the command
// table: opened, copied, pasted, aligned, moved, undone and saved; the file
// then equals the builder's file of what the steps made, reopens unchanged,
// and the engine prints it to the raster output, where zbarimg and
// ZXingReader read its symbols.
#include "designer_env.h"

#include "platform/text.h"
#include "raster_print.h"
#include "symbol_testing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace designer::testing {
namespace {

constexpr std::uint16_t kEdge = 1000;  // a label of 100 x 100 mm
constexpr int kDots = kEdge * 12 / 10, kRowBytes = kDots / 8, kRasterHeader = 50;
const std::string kText = "LOT 4711", kCode = "WMS-0042", kQr = "https://example.invalid/qr";

// The drawn size that the painters would have written back, in 0.1 mm.
void drawnSize(Object& o, std::int16_t width, std::int16_t height)
{
    put16(o.record, kRecWidth, static_cast<std::uint16_t>(width));
    put16(o.record, kRecHeight, static_cast<std::uint16_t>(height));
}

// A fixed text of 12 points in the Gothic face.
Object textAt(std::int16_t x, std::int16_t y)
{
    Object o = smallest(labelformat::kKindText);
    o.record = labelformat::testing::textRecord({.flags = 0x200,
                                                 .x = x,
                                                 .y = y,
                                                 .face = platform::text::cp932("ＭＳ ゴシック"),
                                                 .length = static_cast<std::uint16_t>(kText.size())}) +
               kText + '\0';
    o.dataLength = static_cast<std::uint16_t>(kText.size());
    drawnSize(o, 300, 50);
    return o;
}

// A fixed Code 128 of 0.375 mm modules and 10 mm bars, with an empty
// control text behind its data.
Object code128At(std::int16_t x, std::int16_t y)
{
    Object o = smallest(labelformat::kKindBarcode);
    o.record = labelformat::testing::placed(64, x, y) + kCode + '\0' + '\0';
    o.record[16] = 8;
    put16(o.record, 18, 25);
    put16(o.record, 20, 375);
    put16(o.record, 22, 100);
    put16(o.record, 24, static_cast<std::uint16_t>(kCode.size()));
    put16(o.record, 32, static_cast<std::uint16_t>(64 + kCode.size() + 1));
    o.dataLength = static_cast<std::uint16_t>(kCode.size());
    drawnSize(o, 500, 100);
    return o;
}

// A fixed QR Code of 0.5 mm cells.
Object qrAt(std::int16_t x, std::int16_t y)
{
    Object o = smallest(labelformat::kKindQrCode);
    o.record = labelformat::testing::placed(64, x, y) + kQr + '\0';
    put16(o.record, 20, 500);
    put16(o.record, 24, static_cast<std::uint16_t>(kQr.size()));
    o.record[33] = 1;
    o.dataLength = static_cast<std::uint16_t>(kQr.size());
    drawnSize(o, 150, 150);
    return o;
}

labelformat::testing::Spec fixtureWith(std::vector<Object> objects)
{
    Spec spec;
    spec.objects = std::move(objects);
    spec.sheetWidth = spec.sheetHeight = kEdge;
    spec.printerType = 170;
    return spec;
}

// The fixture's text, Code 128 and QR Code low on the label, so that the
// copies pasted at the top corner lie apart from them.
Spec fixture()
{
    return fixtureWith({textAt(100, 600), code128At(100, 700), qrAt(750, 300)});
}

// The fixture taken through the command table: the text and the Code 128
// copied and pasted at the visible corner, the pair's right edges aligned,
// moved to the front and the move undone; then saved as a new file.
fs::path editAndSave(DesignerEnv& env)
{
    env.open(fixture(), "fixture.fmt");
    EXPECT_EQ(env.doc().count(), 3u);
    env.w().zoom = 1.0;
    env.w().scrollX = 0;
    env.w().scrollY = 0;

    SetCurrentObjectFnV(env.w(), 0);
    SelectRowFnV(env.w(), 1);
    env.frame.FmtCommandFnV(2042);
    env.frame.FmtCommandFnV(2043);
    EXPECT_EQ(env.doc().count(), 5u);
    env.shapesFromRecords();
    env.frame.FmtCommandFnV(2117);
    env.host.moveTargets.push_back(0);
    env.frame.FmtCommandFnV(2044);
    EXPECT_TRUE(env.w().selected(0) && env.w().selected(1) && !env.w().selected(2));
    env.frame.FmtCommandFnV(2036);

    const fs::path saved = env.dir / "saved.fmt";
    env.host.saveNames.push_back(saved);
    env.frame.FmtCommandFnV(2025);
    return saved;
}

TEST(EndToEnd, CopyPasteAlignMoveUndoSaveGivesTheBuiltFile)
{
    DesignerEnv env;
    const fs::path saved = editAndSave(env);
    // The pasted pair keeps its distance (text 100 mm above the code) from
    // the top corner; the text's right edge then meets the code's.
    const Spec expected =
        fixtureWith({textAt(100, 600), code128At(100, 700), qrAt(750, 300), textAt(200, 0), code128At(0, 100)});
    const std::string bytes = platform::testing::readFile(saved);
    EXPECT_EQ(bytes, labelformat::testing::build(expected));

    DesignerEnv again;
    again.host.openNames.push_back(saved);
    again.frame.FmtCommandFnV(2023);
    ASSERT_EQ(again.doc().count(), 5u);
    const fs::path resaved = again.dir / "resaved.fmt";
    again.host.saveNames.push_back(resaved);
    again.frame.FmtCommandFnV(2025);
    EXPECT_EQ(platform::testing::readFile(resaved), bytes);
}

// A part of the label (0.1 mm) from the raster of type 170 as a grey map
// on a white margin, for the readers: each symbol is read alone, since the
// two copies of one Code 128 on a page trip ZXingReader's de-duplication.
struct Part {
    const char* name;
    int x0, y0, x1, y1;
};
std::string writePgm(const std::string& raster, const Part& part, const fs::path& folder)
{
    constexpr int margin = 40;
    const int x0 = part.x0 * 12 / 10, y0 = part.y0 * 12 / 10, x1 = std::min(kDots, part.x1 * 12 / 10),
              y1 = std::min(kDots, part.y1 * 12 / 10);
    const int width = x1 - x0 + 2 * margin, height = y1 - y0 + 2 * margin;
    std::string pixels(static_cast<std::size_t>(width) * height, '\xFF');
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto byte = static_cast<unsigned char>(raster[kRasterHeader + y * kRowBytes + x / 8]);
            if (!(byte & (0x80 >> (x % 8))))
                pixels[static_cast<std::size_t>(y - y0 + margin) * width + x - x0 + margin] = 0;
        }
    const fs::path path = folder / (std::string(part.name) + ".pgm");
    std::ofstream(path, std::ios::binary) << "P5\n" << width << ' ' << height << "\n255\n" << pixels;
    return path.string();
}

struct Symbol {
    Part part;
    std::string zbarFormat, zxingFormat, text;
};

TEST(EndToEnd, SavedFormatPrintsToTheRasterAndItsSymbolsRead)
{
    ASSERT_EQ(cubemark::testing::missingReaders(), "");
    DesignerEnv env;
    const fs::path saved = editAndSave(env);

    const std::string raster = printedRaster(saved);
    ASSERT_EQ(raster.size(), std::size_t(kRasterHeader + kDots * kRowBytes));

    const Symbol symbols[] = {
        {{"pasted_code128", 0, 80, 650, 230}, "CODE-128", "Code128", kCode},
        {{"code128", 80, 680, 750, 830}, "CODE-128", "Code128", kCode},
        {{"qr", 730, 280, 1000, 520}, "QR-Code", "QRCode", kQr},
    };
    for (const Symbol& s : symbols) {
        const std::string pgm = writePgm(raster, s.part, env.dir.path());
        std::vector<std::pair<std::string, std::string>> byZbar, byZxing;
        for (const auto& r : cubemark::testing::zbar(pgm)) byZbar.emplace_back(r.format, r.text);
        for (const auto& r : cubemark::testing::zxing(pgm)) byZxing.emplace_back(r.format, r.text);
        EXPECT_EQ(byZbar, (std::vector<std::pair<std::string, std::string>>{{s.zbarFormat, s.text}})) << s.part.name;
        EXPECT_EQ(byZxing, (std::vector<std::pair<std::string, std::string>>{{s.zxingFormat, s.text}})) << s.part.name;
    }
}

}  // namespace
}  // namespace designer::testing
