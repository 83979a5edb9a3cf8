// Image objects drawn onto a label bitmap and a printer page: positions in
// dots at several head densities, the anchor corner of each rotation, the
// four fits, zoom, and the failures.
#include "bmp_files.h"
#include "draw/bitmap.h"
#include "platform/gdi/picture.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace gdi = platform::gdi;
using bitmap_test::Picture;
using platform::testing::TempDir;

constexpr std::uint32_t B = 0x000000, W = 0xFFFFFF;

// w x h, black where x < w / 2 and y < h / 2 (its top-left quarter),
// white elsewhere, so that a turn or a mirror shows.
Picture quarterPicture(int w, int h)
{
    Picture p{w, h, 24, {}, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.pixels.push_back(x < w / 2 && y < h / 2 ? B : W);
    return p;
}

ImageObjectRec record(std::int16_t x, std::int16_t y, std::int16_t fw, std::int16_t fh, std::uint32_t flags = 0,
                      std::uint16_t rotation = 0)
{
    ImageObjectRec r{};
    r.flags = flags;
    r.x = x;
    r.y = y;
    r.frameWidth = fw;
    r.frameHeight = fh;
    r.rotation = rotation;
    return r;
}

class Drawing : public ::testing::Test {
protected:
    Drawing()
    {
        draw::bitmap::frame() = {};
        draw::bitmap::frame().zoom = 1.0;
    }
    ~Drawing() override
    {
        if (label) {
            gdi::selectObject(dc, old);
            gdi::deleteObject(label);
        }
        if (dc) gdi::deleteDC(dc);
        draw::bitmap::frame() = {};
    }
    // A white label bitmap of the screen's kind (the display road).
    void labelOf(int w, int h)
    {
        dc = gdi::createCompatibleDC(gdi::getScreenDC());
        label = gdi::createCompatibleBitmap(gdi::getScreenDC(), w, h);
        old = gdi::selectObject(dc, label);
        gdi::patBlt(dc, 0, 0, w, h, gdi::WHITENESS);
    }
    void printerOf(int w, int h, double dpm)
    {
        gdi::PrinterSpec spec;
        spec.widthDots = w;
        spec.heightDots = h;
        spec.dotsPerMm = dpm;
        spec.bitsPerPixel = 24;
        dc = gdi::createPrinterDC(spec);
    }
    Picture drawn() const { return bitmap_test::bitmapPixels(label ? label : gdi::printerPage(dc)); }
    gdi::HBITMAP surface() const { return label ? label : gdi::printerPage(dc); }
    std::string write(const char* name, const Picture& p)
    {
        bitmap_test::writeBytes(dir / name, bitmap_test::bmpFile(p));
        return (dir / name).string();
    }
    // The black box of the drawing: left, top, right, bottom (outside).
    static gdi::Rect blackBox(const Picture& p)
    {
        gdi::Rect r{p.width, p.height, -1, -1};
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.at(x, y) != W) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r;
    }
    void setDensity(double dotsPerMm) { draw::bitmap::frame().dotsPerMm = dotsPerMm; }

    TempDir dir;
    platform::ui::ScriptedResponder boxes;
    gdi::HDC dc = nullptr;
    gdi::HBITMAP label = nullptr, old = nullptr;
};

struct PlaceCase {
    const char* name;
    double dotsPerMm;
    std::uint16_t rotation;
    std::int16_t x, y;            // 0.1 mm
    gdi::Rect box;                // black quarter of a 20 x 10 picture, dots
    std::int16_t xDots, yDots;    // the record's position afterwards
    std::int16_t drawnW, drawnH;  // written back
};
WMS_CASE_PRINTS_NAME(PlaceCase)

const PlaceCase kPlaces[] = {
    // 10 mm at 8 dots/mm is 80 dots; the picture is 20 x 10 at its own size.
    {"dpm8", 8, 0, 100, 50, {80, 40, 90, 45}, 80, 40, 20, 10},
    {"dpm12", 12, 0, 100, 50, {120, 60, 130, 65}, 120, 60, 20, 10},
    {"dpm24", 24, 0, 100, 50, {240, 120, 250, 125}, 240, 120, 20, 10},
    // 1.5 mm at 8 dots/mm: 12 dots.
    {"rounded_position", 8, 0, 15, 3, {12, 2, 22, 7}, 12, 2, 20, 10},
    // Turned counter-clockwise the picture is 10 x 20 and hangs above the
    // anchor (bottom-left); its black quarter is now its bottom-left.
    {"rotation1_anchor_bottom_left", 8, 1, 100, 400, {80, 310, 85, 320}, 80, 320, 10, -20},
    {"rotation2_anchor_bottom_right", 8, 2, 400, 400, {310, 315, 320, 320}, 320, 320, -20, -10},
    {"rotation3_anchor_top_right", 8, 3, 400, 100, {315, 80, 320, 90}, 320, 80, -10, 20},
};

class Places : public Drawing, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(Places, AtTheAnchorInDots)
{
    const PlaceCase& c = GetParam();
    labelOf(400, 400);
    setDensity(c.dotsPerMm);
    const std::string path = write("q.bmp", quarterPicture(20, 10));
    ImageObjectRec r = record(c.x, c.y, 0, 0, 0, c.rotation);
    ASSERT_EQ(DrawImageFnSW(dc, &r, path.c_str(), 0), 0);
    EXPECT_EQ(blackBox(drawn()), c.box);
    EXPECT_EQ(r.x, c.xDots);
    EXPECT_EQ(r.y, c.yDots);
    EXPECT_EQ(r.drawnWidth, c.drawnW);
    EXPECT_EQ(r.drawnHeight, c.drawnH);
}

INSTANTIATE_TEST_SUITE_P(DrawImageFnSW, Places, ::testing::ValuesIn(kPlaces), platform::testing::CaseName{});

struct FitCase {
    const char* name;
    int width, height;  // of the picture file
    std::uint32_t flags;
    std::uint16_t rotation;
    std::int16_t frameW, frameH;  // 0.1 mm at 10 dots per mm: dots
    gdi::Rect box;
    const char* reference;
};
WMS_CASE_PRINTS_NAME(FitCase)

const FitCase kFits[] = {
    // 200 x 100 into a 100 x 100 frame keeping proportions: 100 x 50 at the
    // frame's top, its black quarter 50 x 25.
    {"proportional_top", 200, 100, kImageFitProportional, 0, 100, 100, {10, 10, 60, 35}, "fit_proportional.png"},
    // Turned, the 100 x 200 file is 200 x 100 and goes to the frame's bottom
    // (anchor bottom-left at 10, 110); its black quarter is bottom-left.
    {"proportional_rotation1_bottom",
     100,
     200,
     kImageFitProportional,
     1,
     100,
     100,
     {10, 85, 60, 110},
     "fit_proportional_rot1.png"},
    {"stretch", 20, 10, kImageFitStretch, 0, 80, 60, {10, 10, 50, 40}, "fit_stretch.png"},
    // Tiles of 20 x 10 in a 50 x 25 frame: black quarters at 10, 30, 50
    // across and 10, 20, 30 down, the last ones cut by the frame.
    {"tile", 20, 10, kImageFitTile, 0, 50, 25, {10, 10, 60, 35}, "fit_tile.png"},
    // Natural size in a smaller frame: the frame's part of the picture.
    {"natural_cut", 20, 10, kImageFitNatural, 0, 8, 4, {10, 10, 18, 14}, nullptr},
    {"invert", 20, 10, kImageInvert, 0, 0, 0, {10, 10, 30, 20}, "fit_invert.png"},
};

class Fits : public Drawing, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fits, FillTheFrame)
{
    const FitCase& c = GetParam();
    labelOf(120, 120);
    setDensity(10);
    const std::string path = write("p.bmp", quarterPicture(c.width, c.height));
    const std::int16_t anchorY = c.rotation == 1 ? 110 : 10;
    ImageObjectRec r = record(10, anchorY, c.frameW, c.frameH, c.flags, c.rotation);
    ASSERT_EQ(DrawImageFnSW(dc, &r, path.c_str(), 0), 0);
    EXPECT_EQ(blackBox(drawn()), c.box);
    if (c.reference) {
        const auto diff = gdi::compareWithReference(surface(), bitmap_test::fixture(c.reference).string(), {});
        EXPECT_TRUE(diff.within) << diff.message;
    }
}

INSTANTIATE_TEST_SUITE_P(DrawImageFnSW, Fits, ::testing::ValuesIn(kFits), platform::testing::CaseName{});

TEST_F(Drawing, TileRepeatsTheWholePicture)
{
    labelOf(120, 120);
    setDensity(10);
    ImageObjectRec r = record(10, 10, 50, 25, kImageFitTile);
    ASSERT_EQ(DrawImageFnSW(dc, &r, write("p.bmp", quarterPicture(20, 10)).c_str(), 0), 0);
    const Picture p = drawn();
    for (int tx : {10, 30, 50})
        for (int ty : {10, 20, 30}) {
            EXPECT_EQ(p.at(tx, ty), B) << tx << "," << ty;
            if (tx + 10 < 60 && ty + 5 < 35) {
                EXPECT_EQ(p.at(tx + 10, ty + 5), W) << tx << "," << ty;
            }
        }
    EXPECT_EQ(p.at(60, 10), W);  // right of the frame
    EXPECT_EQ(p.at(10, 35), W);  // below it
}

// On a printer at zoom 1 one image pixel covers density / 12 dots.
struct PrinterCase {
    const char* name;
    double dotsPerMm;
    std::uint16_t rotation;
    gdi::Rect box;
};
WMS_CASE_PRINTS_NAME(PrinterCase)

const PrinterCase kPrinter[] = {
    // 12 x 12 picture, black top-left quarter, frame 40 x 40 mm... in dots
    // 400 x 400 at 10 mm anchor: enlarged twice at 24 dots/mm.
    {"dpm24_twice", 24, 0, {240, 240, 252, 252}},
    {"dpm12_as_is", 12, 0, {120, 120, 126, 126}},
    // Two thirds at 8 dots/mm: 12 pixels become 8 dots, the quarter 4.
    {"dpm8_two_thirds", 8, 0, {80, 80, 84, 84}},
};

class Printer : public Drawing, public ::testing::WithParamInterface<PrinterCase> {};

TEST_P(Printer, NaturalSizeByTheDensity)
{
    const PrinterCase& c = GetParam();
    printerOf(1200, 1200, c.dotsPerMm);
    setDensity(c.dotsPerMm);
    ImageObjectRec r = record(100, 100, 400, 400, kImageFitNatural, c.rotation);
    ASSERT_EQ(DrawImageFnSW(dc, &r, write("p.bmp", quarterPicture(12, 12)).c_str(), 0), 0);
    EXPECT_EQ(blackBox(drawn()), c.box);
}

INSTANTIATE_TEST_SUITE_P(DrawImageFnSW, Printer, ::testing::ValuesIn(kPrinter), platform::testing::CaseName{});

TEST_F(Drawing, ZoomScalesPositionsAndSizes)
{
    labelOf(200, 200);
    setDensity(10);
    draw::bitmap::frame().zoom = 0.5;
    ImageObjectRec r = record(41, 20, 0, 0);
    ASSERT_EQ(DrawImageFnSW(dc, &r, write("p.bmp", quarterPicture(40, 20)).c_str(), 0), 0);
    // 41 dots at zoom 0.5 truncate to 20; the 40 x 20 picture to 20 x 10.
    EXPECT_EQ(blackBox(drawn()), (gdi::Rect{20, 10, 30, 15}));
    EXPECT_EQ(r.drawnWidth, 40);  // the record keeps dots of zoom 1
}

TEST_F(Drawing, RepeatedCopiesOnly)
{
    labelOf(200, 100);
    setDensity(8);
    draw::bitmap::frame().rep = {3, 100, 1, 0};  // 10 mm to the right: 80 dots
    ImageObjectRec r = record(0, 0, 0, 0);
    ASSERT_EQ(DrawImageFnSW(dc, &r, write("p.bmp", quarterPicture(20, 10)).c_str(), 0), 0);
    const Picture p = drawn();
    EXPECT_EQ(p.at(0, 0), W);  // the object's own place is the caller's
    EXPECT_EQ(p.at(80, 0), B);
    EXPECT_EQ(p.at(160, 0), B);
}

TEST_F(Drawing, BlackAndWhiteGreysAndHandles)
{
    labelOf(100, 100);
    setDensity(10);
    // A GIF goes to black and white through its colour bitmap.
    const std::string gif = std::string(IMAGING_GIF_DATA) + "/depth1.gif";
    ImageObjectRec r = record(0, 0, 0, 0, kImageBlackAndWhite);
    ASSERT_EQ(DrawImageFnSW(dc, &r, gif.c_str(), 1), 0);
    EXPECT_GT(r.drawnWidth, 0);
    for (std::uint32_t v : drawn().pixels) ASSERT_TRUE(v == W || v == 0x808080) << std::hex << v;

    // A bitmap handed over behind 0xFF is drawn as it is and deleted.
    gdi::HBITMAP handle = gdi::createBitmap(4, 4, 1, 1, nullptr);
    char source[1 + sizeof handle];
    source[0] = char(0xFF);
    std::memcpy(source + 1, &handle, sizeof handle);
    gdi::patBlt(dc, 0, 0, 100, 100, gdi::WHITENESS);
    r = record(50, 50, 0, 0);
    ASSERT_EQ(DrawImageFnSW(dc, &r, source, 0), 0);
    EXPECT_EQ(blackBox(drawn()), (gdi::Rect{50, 50, 54, 54}));
}

TEST_F(Drawing, FailuresLeaveTheirCode)
{
    labelOf(50, 50);
    setDensity(8);
    ImageObjectRec r = record(0, 0, 0, 0);
    EXPECT_EQ(DrawImageFnSW(dc, &r, (dir / "none.bmp").c_str(), 0), -1);
    EXPECT_EQ(draw::bitmap::frame().lastError, 40004);
    // The code stays after a drawing that works.
    r = record(0, 0, 0, 0);
    ASSERT_EQ(DrawImageFnSW(dc, &r, write("p.bmp", quarterPicture(4, 4)).c_str(), 0), 0);
    EXPECT_EQ(draw::bitmap::frame().lastError, 40004);

    bitmap_test::writeBytes(dir / "a.png", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'});
    EXPECT_EQ(DrawImageFnSW(dc, &r, (dir / "a.png").c_str(), 0), -1);
    EXPECT_EQ(draw::bitmap::frame().lastError, 40005);
    bitmap_test::writeBytes(dir / "bad.gif", {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x2C});
    EXPECT_EQ(DrawImageFnSW(dc, &r, (dir / "bad.gif").c_str(), 0), -1);
    EXPECT_EQ(draw::bitmap::frame().lastError, 40176);
    EXPECT_EQ(DrawImageFnSW(dc, &r, nullptr, 0), -1);
}

}  // namespace
