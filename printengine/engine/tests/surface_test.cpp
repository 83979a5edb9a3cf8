// The drawing surface: its size while printing and in a turned preview, its
// reuse, its colours, the rows in a file of the private folder, and 40003.
#include "engine_fixture.h"

#include "platform/test_cases.h"
#include "surface.h"

#include <filesystem>
#include <fstream>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;

class SurfaceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FreeDrawSurfaceFnV();
        state().printData.density = 120;  // 12 dots per mm
    }
    void TearDown() override
    {
        FreeDrawSurfaceFnV();
        setMappedSurfaceFrom(kMappedSurfaceFrom);
        EngineTest::TearDown();
    }
    static gdi::HBITMAP bitmap() { return static_cast<gdi::HBITMAP>(state().hLabelBmp); }
    static gdi::BitmapDesc desc()
    {
        gdi::BitmapDesc d;
        EXPECT_TRUE(gdi::getBitmap(bitmap(), &d));
        return d;
    }
};

struct SizeCase {
    const char* name;
    std::int32_t dotWidth, dotLength;
    std::uint32_t sysFlags;  // bits 10-11: the preview's quarter turns
    bool printPass;
    std::int32_t width, height;
};
WMS_CASE_PRINTS_NAME(SizeCase)

const SizeCase kSizes[] = {
    {"printing_rounds_up_to_16", 1001, 600, 0, true, 1008, 600},
    {"a_multiple_of_16_stays", 1008, 600, 0, true, 1008, 600},
    {"preview_unturned_is_rounded_too", 1001, 600, 0, false, 1008, 600},
    {"preview_turned_once_lies_on_its_side", 1001, 600, 1u << 10, false, 600, 1001},
    {"preview_turned_three_times", 1001, 600, 3u << 10, false, 600, 1001},
    {"preview_turned_twice_is_upright", 1001, 600, 2u << 10, false, 1008, 600},
    {"printing_ignores_the_preview_turn", 1001, 600, 1u << 10, true, 1008, 600},
};

class SurfaceSizes : public SurfaceTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SurfaceSizes, ByPassAndTurn)
{
    const SizeCase& c = GetParam();
    state().SysFlagDW = c.sysFlags;
    if (c.printPass) state().FmtKindFlagDW |= 0x40000000u;
    drawSurface().dotWidth = c.dotWidth;
    drawSurface().dotLength = c.dotLength;
    CreateDrawSurfaceFnV();
    ASSERT_NE(bitmap(), nullptr);
    EXPECT_EQ(desc().width, c.width);
    EXPECT_EQ(desc().height, c.height);
    EXPECT_EQ(desc().bitsPixel, 1u);
    EXPECT_TRUE(desc().dibSection);
    EXPECT_EQ(gdi::currentBitmap(static_cast<gdi::HDC>(state().hDrawDC)), bitmap());
}

INSTANTIATE_TEST_SUITE_P(Engine, SurfaceSizes, ::testing::ValuesIn(kSizes), platform::testing::CaseName{});

TEST_F(SurfaceTest, SizeInTenthsOfMmIsLimitedToThePrinter)
{
    state().printData.largestWidth = 800;  // 80 mm
    SetDrawSizeFnV(1000, 500);             // 100 x 50 mm
    EXPECT_EQ(drawSurface().dotWidth, 960);
    EXPECT_EQ(drawSurface().dotLength, 600);
    EXPECT_EQ(desc().width, 960);
    SetDrawSizeFnV(0, 500);  // nothing asked: nothing changes
    EXPECT_EQ(drawSurface().dotWidth, 960);
}

TEST_F(SurfaceTest, AnEqualRequestKeepsTheSurfaceAndItsPicture)
{
    SetDrawSizeFnV(500, 300);
    gdi::HBITMAP first = bitmap();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
    gdi::setPixel(static_cast<gdi::HDC>(state().hDrawDC), 3, 4, gdi::rgb(0, 0, 0));
    SetDrawSizeFnV(500, 300);
    EXPECT_EQ(bitmap(), first);
    EXPECT_EQ(gdi::getPixel(static_cast<gdi::HDC>(state().hDrawDC), 3, 4), gdi::rgb(0, 0, 0));
    // Another printer type makes a new one, even of the same size.
    state().printData.type = 259;
    SetDrawSizeFnV(500, 300);
    EXPECT_EQ(desc().width, 608);
    EXPECT_EQ(gdi::getPixel(static_cast<gdi::HDC>(state().hDrawDC), 3, 4), gdi::rgb(0, 0, 0));  // fresh: all colour 0
}

TEST_F(SurfaceTest, ColourZeroIsBlackUntilTheFirstLabelClearsItWhite)
{
    SetDrawSizeFnV(100, 100);
    const std::vector<gdi::RgbQuad> colors = gdi::bitmapColors(bitmap());
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0].red + colors[0].green + colors[0].blue, 0);
    EXPECT_EQ(colors[1].red + colors[1].green + colors[1].blue, 3 * 255);
    const auto* rows = static_cast<const std::uint8_t*>(drawSurface().bits);
    const std::size_t bytes = gdi::dibRowBytes(desc().width, 1) * std::size_t(desc().height);
    EXPECT_TRUE(std::all_of(rows, rows + bytes, [](std::uint8_t b) { return b == 0; }));
    ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
    EXPECT_TRUE(std::all_of(rows, rows + bytes, [](std::uint8_t b) { return b == 0xFF; }));
}

// The rows of a mapped surface show in the process's maps as a file of the
// private folder, unlinked so that nothing is left behind.
bool mappedFromPrivateFolder()
{
    std::ifstream maps("/proc/self/maps");
    const std::string folder = std::string(GetTempPathFnPUB()) + "/Buf";
    for (std::string line; std::getline(maps, line);)
        if (line.find(folder) != std::string::npos && line.find("(deleted)") != std::string::npos) return true;
    return false;
}

TEST_F(SurfaceTest, LargeSurfacesKeepTheirRowsInAFileOfThePrivateFolder)
{
    setMappedSurfaceFrom(0);
    SetDrawSizeFnV(1000, 1500);
    ASSERT_NE(bitmap(), nullptr);
    EXPECT_TRUE(drawSurface().mapped);
    EXPECT_TRUE(mappedFromPrivateFolder());
    ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
    gdi::setPixel(static_cast<gdi::HDC>(state().hDrawDC), 0, 0, gdi::rgb(0, 0, 0));
    EXPECT_EQ(gdi::getPixel(static_cast<gdi::HDC>(state().hDrawDC), 0, 0), gdi::rgb(0, 0, 0));
    for (const auto& entry : std::filesystem::directory_iterator(GetTempPathFnPUB()))
        EXPECT_NE(entry.path().filename().string().rfind("Buf", 0), 0u) << entry.path();
    FreeDrawSurfaceFnV();
    EXPECT_FALSE(mappedFromPrivateFolder());
}

TEST_F(SurfaceTest, AFailedSurfaceLeavesNoneAndSays40003)
{
    drawSurface().dotWidth = 70000;  // wider than any bitmap the layer makes
    drawSurface().dotLength = 10;
    CreateDrawSurfaceFnV();
    EXPECT_EQ(state().hDrawDC, nullptr);
    EXPECT_EQ(bitmap(), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40003));
    EXPECT_EQ(PaintSheetBackgroundFnSW(), -1);
}

TEST_F(SurfaceTest, NoPrivateFolderForTheRowsSays40003)
{
    setMappedSurfaceFrom(0);
    const std::filesystem::path folder = GetTempPathFnPUB();
    std::filesystem::remove_all(folder);
    SetDrawSizeFnV(100, 100);
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(bitmap(), nullptr);
    EXPECT_TRUE(showed(0, 40003));
}

}  // namespace
}  // namespace printengine::testing
