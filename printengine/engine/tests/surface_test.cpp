// The drawing surface: its size while printing and in a turned preview, its
// reuse, its colours, the rows in a file of the private folder, and 40003.
#include "engine_fixture.h"

#include "platform/test_cases.h"
#include "surface.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace printengine::testing {
namespace {

namespace gdi = platform::gdi;

// Drives the drawing surface through the engine's global state and looks at the bitmap, its rows
// and its dots. The tests set the density, printer type and flags first, then make the surface
// with SetDrawSizeFnV or CreateDrawSurfaceFnV, and fill it with PaintSheetBackgroundFnSW. Bit
// 0x40000000 of FmtKindFlagDW means printing; without it, bits 10-11 of SysFlagDW turn the
// preview. Since a surface outlives the call that made it, the fixture frees it before and after
// each test. The last tests need no surface: they pass record copies to RotateObjForDisplayFnV and
// compare the fields.
class SurfaceTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // An equal request keeps an existing surface, so one left from earlier would be reused
        // instead of made anew.
        FreeDrawSurfaceFnV();
        // Sizes in tenths of a mm become dots as size * density / 100: 500 gives 600 dots.
        state().printData.density = 120;  // 12 dots per mm
    }
    void TearDown() override
    {
        FreeDrawSurfaceFnV();
        // Some tests set this limit to 0, which would otherwise put the surfaces of later tests
        // into files too.
        setMappedSurfaceFrom(kMappedSurfaceFrom);
        EngineTest::TearDown();
    }
    static gdi::HBITMAP bitmap() { return static_cast<gdi::HBITMAP>(state().hLabelBmp); }
    static gdi::BitmapDesc desc()
    {
        gdi::BitmapDesc d;
        // A failed check does not stop the test here; the caller then compares a default
        // description.
        EXPECT_TRUE(gdi::getBitmap(bitmap(), &d));
        return d;
    }
};

struct SizeCase {
    const char* name;
    // In dots and before rounding; the test writes them straight into the surface's state, past
    // the scaling and the printer limit of SetDrawSizeFnV.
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
    // 1001 goes up to 1008, which is 63 * 16. Turned once or three times, the sides change places
    // and the new width of 600 stays, although it is no multiple of 16.
    EXPECT_EQ(desc().width, c.width);
    EXPECT_EQ(desc().height, c.height);
    EXPECT_EQ(desc().bitsPixel, 1u);
    EXPECT_TRUE(desc().dibSection);
    // Drawing through the device context reaches these rows only while the bitmap is selected in
    // it.
    EXPECT_EQ(gdi::currentBitmap(static_cast<gdi::HDC>(state().hDrawDC)), bitmap());
}

INSTANTIATE_TEST_SUITE_P(Engine, SurfaceSizes, ::testing::ValuesIn(kSizes), platform::testing::CaseName{});

TEST_F(SurfaceTest, SizeInTenthsOfMmIsLimitedToThePrinter)
{
    state().printData.largestWidth = 800;  // 80 mm
    SetDrawSizeFnV(1000, 500);             // 100 x 50 mm
    // 1000 tenths are cut to the printer's 800, and 800 * 120 / 100 = 960. The length of 500 is
    // not limited and gives 600.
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
    // A black dot on the white sheet serves as a mark: the equal handle alone would not show that
    // the picture was kept.
    gdi::setPixel(static_cast<gdi::HDC>(state().hDrawDC), 3, 4, gdi::rgb(0, 0, 0));
    SetDrawSizeFnV(500, 300);
    EXPECT_EQ(bitmap(), first);
    EXPECT_EQ(gdi::getPixel(static_cast<gdi::HDC>(state().hDrawDC), 3, 4), gdi::rgb(0, 0, 0));
    // Another printer type makes a new one, even of the same size.
    state().printData.type = 259;
    SetDrawSizeFnV(500, 300);
    // 500 tenths give 600 dots, rounded up to 608.
    EXPECT_EQ(desc().width, 608);
    EXPECT_EQ(gdi::getPixel(static_cast<gdi::HDC>(state().hDrawDC), 3, 4), gdi::rgb(0, 0, 0));  // fresh: all colour 0
}

TEST_F(SurfaceTest, ColourZeroIsBlackUntilTheFirstLabelClearsItWhite)
{
    SetDrawSizeFnV(100, 100);
    const std::vector<gdi::RgbQuad> colors = gdi::bitmapColors(bitmap());
    ASSERT_EQ(colors.size(), 2u);
    // The parts cannot be negative, so a sum of 0 means black, and 3 * 255 below means white.
    EXPECT_EQ(colors[0].red + colors[0].green + colors[0].blue, 0);
    EXPECT_EQ(colors[1].red + colors[1].green + colors[1].blue, 3 * 255);
    const auto* rows = static_cast<const std::uint8_t*>(drawSurface().bits);
    // 100 tenths give 120 dots, rounded up to a width of 128: 16 bytes a row without padding,
    // times 120 rows, makes 1920 bytes.
    const std::size_t bytes = gdi::dibRowBytes(desc().width, 1) * std::size_t(desc().height);
    EXPECT_TRUE(std::all_of(rows, rows + bytes, [](std::uint8_t b) { return b == 0; }));
    ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
    // The same pointer is read again: painting fills the rows in place and sets each bit to colour
    // 1.
    EXPECT_TRUE(std::all_of(rows, rows + bytes, [](std::uint8_t b) { return b == 0xFF; }));
}

TEST_F(SurfaceTest, AColourPrinterGetsTheScreensDepth)
{
    state().printData.type = 271;
    SetDrawSizeFnV(100, 100);
    EXPECT_EQ(desc().bitsPixel, 32u);
    ini("[System Data]\r\nColorFlag=1\r\n");  // colour switched off
    // The type changes along with the setting, which also keeps the equal size from reusing the
    // 32-bit surface.
    state().printData.type = 128;
    SetDrawSizeFnV(100, 100);
    EXPECT_EQ(desc().bitsPixel, 1u);
}

// The rows of a mapped surface show in the process's maps as a file of the
// private folder, unlinked so that nothing is left behind.
bool mappedFromPrivateFolder()
{
    std::ifstream maps("/proc/self/maps");
    const std::string folder = std::string(GetTempPathFnPUB()) + "/Buf";
    // Both texts must stand on one line. Linux adds "(deleted)" to a mapping whose file has lost
    // its name but is still in use.
    for (std::string line; std::getline(maps, line);)
        if (line.find(folder) != std::string::npos && line.find("(deleted)") != std::string::npos) return true;
    return false;
}

TEST_F(SurfaceTest, LargeSurfacesKeepTheirRowsInAFileOfThePrivateFolder)
{
    // With a limit of 0 the size no longer matters, so a modest surface takes the mapped road too.
    setMappedSurfaceFrom(0);
    SetDrawSizeFnV(1000, 1500);
    ASSERT_NE(bitmap(), nullptr);
    EXPECT_TRUE(drawSurface().mapped);
    EXPECT_TRUE(mappedFromPrivateFolder());
    ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
    // Drawing and reading back through the device context shows that the mapped rows can be
    // written and not only read.
    gdi::setPixel(static_cast<gdi::HDC>(state().hDrawDC), 0, 0, gdi::rgb(0, 0, 0));
    EXPECT_EQ(gdi::getPixel(static_cast<gdi::HDC>(state().hDrawDC), 0, 0), gdi::rgb(0, 0, 0));
    for (const auto& entry : std::filesystem::directory_iterator(GetTempPathFnPUB()))
        EXPECT_NE(entry.path().filename().string().rfind("Buf", 0), 0u) << entry.path();
    FreeDrawSurfaceFnV();
    // The file has no name any more, so its space is held by the mapping alone and freeing the
    // surface must end that.
    EXPECT_FALSE(mappedFromPrivateFolder());
}

TEST_F(SurfaceTest, AFailedSurfaceLeavesNoneAndSays40003)
{
    // Set directly, because SetDrawSizeFnV would work out its own dot sizes.
    drawSurface().dotWidth = 70000;  // wider than any bitmap the layer makes
    drawSurface().dotLength = 10;
    CreateDrawSurfaceFnV();
    // Both handles must be empty after a failure, so that later calls can tell there is no
    // surface; painting then returns -1.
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
    // Without the folder the file for the rows cannot be created, however small the surface is.
    std::filesystem::remove_all(folder);
    SetDrawSizeFnV(100, 100);
    // Put back before the checks, with access for the owner alone, since later code in the same
    // process still uses this folder.
    std::filesystem::create_directory(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    EXPECT_EQ(bitmap(), nullptr);
    EXPECT_TRUE(showed(0, 40003));
}

// A 2 x 2 sheet 200 x 100 dots with gaps of 10: labels 95 x 45. The
// preview hatches the positions used so far; which cell stays free tells
// the fill order.
struct SheetCase {
    const char* name;
    std::uint32_t formatFlags;  // fill order in bits 2-3
    unsigned turns;
    // How many positions of the sheet are already used, counted in fill order.
    std::uint16_t used;
    int freeCell;  // 0 top left, 1 top right, 2 bottom left, 3 bottom right of the picture; -1 all used
};
WMS_CASE_PRINTS_NAME(SheetCase)

const SheetCase kSheets[] = {
    {"three_from_the_top_left", 0x0, 0, 3, 3},
    {"three_right_to_left_from_the_top", 0x4, 0, 3, 2},
    {"three_from_the_bottom_right", 0xC, 0, 3, 0},
    {"turned_once_fills_by_columns_from_the_bottom_left", 0x0, 1, 3, 1},
    {"all_four", 0x0, 0, 4, -1},
};

class SheetPreviews : public SurfaceTest, public ::testing::WithParamInterface<SheetCase> {
protected:
    // One black dot is enough, since a hatch leaves white between its lines. The right and bottom
    // edges are not included.
    bool hatched(const gdi::Rect& r) const
    {
        for (std::int32_t y = r.top; y < r.bottom; ++y)
            for (std::int32_t x = r.left; x < r.right; ++x)
                if (gdi::getPixel(static_cast<gdi::HDC>(state().hDrawDC), x, y) == gdi::rgb(0, 0, 0)) return true;
        return false;
    }
};

TEST_P(SheetPreviews, HatchTheUsedPositions)
{
    const SheetCase& c = GetParam();
    state().printData.density = 100;  // one dot per 0.1 mm
    labelformat::FmtHeader& h = state().format.file.header;
    h.sheetWidth = 200;
    h.sheetHeight = 100;
    h.rows = h.columns = 2;
    h.columnGap = h.rowGap = 10;
    h.formatFlags = c.formatFlags;
    state().SysFlagDW = c.turns << 10;
    state().SheetCountUW = c.used;
    SetDrawSizeFnV(200, 100);
    ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
    const bool turned = c.turns % 2 == 1;
    // A label is (200 - 10) / 2 = 95 wide and (100 - 10) / 2 = 45 long, and the second one starts
    // a gap further on, at 105 and 55. An odd number of turns swaps both pairs.
    const std::int32_t w = turned ? 45 : 95, l = turned ? 95 : 45, across = turned ? 55 : 105, down = turned ? 105 : 55;
    // Each cell is taken two dots inside its label, so marks along the edges do not count as
    // hatching.
    const gdi::Rect cells[4] = {{2, 2, w - 2, l - 2},
                                {across + 2, 2, across + w - 2, l - 2},
                                {2, down + 2, w - 2, down + l - 2},
                                {across + 2, down + 2, across + w - 2, down + l - 2}};
    // With 0xC the fill runs 3, 2, 1 and leaves cell 0 free. Turned once, it runs 2, 0, 3 and
    // leaves cell 1. A freeCell of -1 equals no index, so all four must be hatched.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hatched(cells[i]), i != c.freeCell) << "cell " << i;
    // The dotted line in the middle of the gap between the columns.
    const std::int32_t gapX = turned ? 50 : 100;
    // A strip one dot wide over the whole height: the gap runs from 95 to 105, or from 45 to 55
    // when turned, so its middle is 100 or 50.
    EXPECT_TRUE(hatched({gapX, 0, gapX + 1, turned ? 200 : 100}));
}

INSTANTIATE_TEST_SUITE_P(Engine, SheetPreviews, ::testing::ValuesIn(kSheets), platform::testing::CaseName{});

TEST_F(SurfaceTest, PrintingShowsNoSheetMarks)
{
    state().printData.density = 100;
    labelformat::FmtHeader& h = state().format.file.header;
    h.sheetWidth = 256;  // whole 32-bit words: no row padding to leave out
    h.sheetHeight = 100;
    h.rows = h.columns = 2;
    state().SheetCountUW = 3;
    // Set before the surface is made and painted. The used positions and the 2 x 2 sheet would
    // otherwise give hatching and gap lines.
    state().FmtKindFlagDW |= 0x40000000u;
    SetDrawSizeFnV(256, 100);
    ASSERT_EQ(PaintSheetBackgroundFnSW(), 0);
    const auto* rows = static_cast<const std::uint8_t*>(drawSurface().bits);
    const std::size_t bytes = gdi::dibRowBytes(desc().width, 1) * std::size_t(desc().height);
    // A single black dot from a mark would clear a bit and make its byte differ from 0xFF.
    EXPECT_TRUE(std::all_of(rows, rows + bytes, [](std::uint8_t b) { return b == 0xFF; }));
}

// A record copy's fields as the painters hand them: position, extent,
// angles and the rotation word of its kind. A label 1000 wide, 500 long.
struct TurnCase {
    const char* name;
    std::uint16_t kind;
    unsigned turns;
    // Offsets 4 and 6 hold the place, 8 and 10 the extent, 16 and 18 the angles. The rotation word
    // is at 46 for kind 1 and at 12 for kinds 2 and 20.
    std::vector<std::pair<std::size_t, std::int16_t>> before, after;  // (offset, value)
};
WMS_CASE_PRINTS_NAME(TurnCase)

const TurnCase kTurns[] = {
    {"text_once", 1, 1, {{4, 100}, {6, 50}, {46, 3}}, {{4, 50}, {6, 900}, {46, 0}}},
    {"text_twice_mirrors_the_place", 1, 2, {{4, 100}, {6, 50}, {46, 1}}, {{4, 900}, {6, 450}, {46, 3}}},
    {"barcode_once", 2, 1, {{4, 100}, {6, 50}, {12, 1}}, {{4, 50}, {6, 900}, {12, 2}}},
    {"qr_code_three_times", 20, 3, {{4, 100}, {6, 50}, {12, 0}}, {{4, 450}, {6, 100}, {12, 3}}},
    {"image_once_swaps_its_extent",
     6,
     1,
     {{4, 100}, {6, 50}, {8, 200}, {10, 80}, {20, 0}},
     {{4, 50}, {6, 900}, {8, 80}, {10, 200}, {20, 1}}},
    {"box_once", 3, 1, {{4, 100}, {6, 50}, {8, 200}, {10, 80}}, {{4, 50}, {6, 900}, {8, 80}, {10, -200}}},
    {"box_keeps_its_corner_radius", 3, 1, {{16, 30}, {18, 0}}, {{16, 30}, {18, 0}}},
    {"circle_arc_keeps_its_sweep", 17, 1, {{16, 900}, {18, 1800}}, {{16, 0}, {18, 900}}},
    {"circle_backwards_sweep_stays_above_0", 17, 1, {{16, 900}, {18, 300}}, {{16, 3600}, {18, 3000}}},
    {"line_past_a_whole_turn", 15, 1, {{16, 1000}, {18, 1200}}, {{16, 100}, {18, 300}}},
    {"table_is_left_alone", 14, 1, {{4, 100}, {6, 50}}, {{4, 100}, {6, 50}}},
};

class DisplayTurns : public SurfaceTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(DisplayTurns, MoveAndTurnTheRecordCopy)
{
    const TurnCase& c = GetParam();
    state().format.file.header.sheetWidth = 1000;
    state().format.file.header.sheetHeight = 500;
    state().SysFlagDW = c.turns << 10;
    std::string bytes(128, '\0');
    labelformat::Record record(bytes, 0, 128);
    for (auto [at, v] : c.before) record.setI16(at, v);
    // One turn takes (x, y) to (y, 1000 - x), so (100, 50) becomes (50, 900); two give (900, 450)
    // and three (450, 100). The rotation word grows by the turns modulo 4: 3 and one turn give 0.
    // Angles are in tenths of a degree and lose 900 a turn: 900 and 300 become 0 and -600, and
    // both then gain 3600, which keeps their difference.
    RotateObjForDisplayFnV(c.kind, record);
    for (auto [at, v] : c.after) EXPECT_EQ(record.i16(at), v) << "offset " << at;
    // Printing draws every object where the format puts it.
    state().FmtKindFlagDW |= 0x40000000u;
    // The copy is already turned and the turn bits are still set, so only the print flag can keep
    // the second call from changing it again.
    const std::string printed = bytes;
    RotateObjForDisplayFnV(c.kind, record);
    EXPECT_EQ(bytes, printed);
}

INSTANTIATE_TEST_SUITE_P(Engine, DisplayTurns, ::testing::ValuesIn(kTurns), platform::testing::CaseName{});

TEST_F(SurfaceTest, APolygonTurnsItsVerticesNotItsRecord)
{
    // The height is not needed, since a single turn uses the width alone.
    state().format.file.header.sheetWidth = 1000;
    state().SysFlagDW = 1u << 10;
    std::string bytes(64, '\0');
    labelformat::Record record(bytes, 0, 64);
    // An arbitrary value to show that the record's own position is left alone when vertices are
    // passed.
    record.setI16(4, 7);
    // Pairs of x and y: (300, 60) becomes (60, 1000 - 300), which is (60, 700).
    std::vector<std::int16_t> vertices{100, 50, 300, 60};
    RotateObjForDisplayFnV(18, record, vertices);
    EXPECT_EQ(vertices, (std::vector<std::int16_t>{50, 900, 60, 700}));
    EXPECT_EQ(record.i16(4), 7);
}

}  // namespace
}  // namespace printengine::testing
