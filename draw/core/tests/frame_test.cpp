/*
 * Checks stored lengths converted to dots, the zoom, the offsets of repeat copies, the shared
 * blit, the error code and the range of resource bitmaps. The settings live in one static object
 * that outlasts a test, so tests that convert, zoom or blit first set density and zoom through
 * setUp. The offset tests take their step as an argument and need no settings. The blit tests run
 * the whole chain from pitch through density and zoom to pixels.
 */
#include "draw_fixture.h"

#include "platform/test_cases.h"

namespace draw_test {
namespace {

struct DotCase {
    const char* name;
    std::uint16_t density;  // dots per 10 mm
    std::int16_t value;
    std::uint8_t decimals;
    std::int16_t dots;
};
WMS_CASE_PRINTS_NAME(DotCase)

class UnitToDot : public ::testing::TestWithParam<DotCase> {};

TEST_P(UnitToDot, RoundsHalvesAwayFromZero)
{
    const DotCase& c = GetParam();
    setUp(c.density);
    EXPECT_EQ(yvdrw::unitToDot(c.value, c.decimals), c.dots);
}

// Half a dot is added away from zero, then the sum is truncated: -3 at 240 gives -0.3 x 24 - 0.5 =
// -7.7, so -7. A density of 0 leaves only the 0.5, which truncates to 0.
INSTANTIATE_TEST_SUITE_P(Densities, UnitToDot,
                         ::testing::Values(DotCase{"at8_15", 80, 15, 1, 12}, DotCase{"at8_minus15", 80, -15, 1, -12},
                                           DotCase{"at8_3", 80, 3, 1, 2}, DotCase{"at12_5", 120, 5, 1, 6},
                                           DotCase{"at12_1", 120, 1, 1, 1}, DotCase{"at24_1", 240, 1, 1, 2},
                                           DotCase{"at24_minus3", 240, -3, 1, -7},
                                           DotCase{"hundredths_at8", 80, 125, 2, 10},
                                           DotCase{"hundredths_at12_negative", 120, -125, 2, -15},
                                           DotCase{"density_unset", 0, 100, 1, 0},
                                           // 1927 mm at 24 dots/mm is 46248 dots: beyond 16 bits
                                           DotCase{"beyond_16_bits", 240, 19270, 1, 32767},
                                           DotCase{"beyond_16_bits_negative", 240, -19270, 1, -32768}),
                         platform::testing::CaseName{});

TEST(Zoom, HalvesWithTruncation)
{
    setUp(80, 0.5);
    EXPECT_EQ(yvdrw::zoomed(7), 3);
    EXPECT_EQ(yvdrw::zoomedWidth(1), 1);  // 0.5 + 0.5 = 1
    SetDispRateFnV(0.4);
    EXPECT_EQ(yvdrw::zoomedWidth(1), 1);  // 0.9 truncates to 0 and is raised to 1
    SetDispRateFnV(4.0);
    EXPECT_EQ(yvdrw::zoomed(30000), 32767);  // beyond 16 bits: the range's end
    EXPECT_EQ(yvdrw::zoomed(-30000), -32768);
}

struct RepeatCase {
    const char* name;
    double step;
    std::uint16_t direction;
    int copy;
    Point offset;
};
WMS_CASE_PRINTS_NAME(RepeatCase)

class RepeatOffsets : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatOffsets, StepTruncatedPerCopy)
{
    const RepeatCase& c = GetParam();
    EXPECT_EQ(yvdrw::repeatOffset(c.copy, c.step, c.direction), c.offset);
}

// The product is truncated, not the step: 2 x 10.6 = 21.2 gives 21, where whole steps would give
// 20. A step of -8 becomes 65528 as an unsigned distance and reads back as -8.
INSTANTIATE_TEST_SUITE_P(Directions, RepeatOffsets,
                         ::testing::Values(RepeatCase{"right", 80, 1, 1, {80, 0}},
                                           RepeatCase{"up", 80, 2, 2, {0, -160}},
                                           RepeatCase{"left", 80, 3, 1, {-80, 0}},
                                           RepeatCase{"down_for_0", 80, 0, 1, {0, 80}},
                                           RepeatCase{"down_for_7", 80, 7, 1, {0, 80}},
                                           RepeatCase{"fraction_accumulates", 10.6, 1, 2, {21, 0}},
                                           RepeatCase{"negative_pitch_wraps_16_bits", -8, 1, 1, {-8, 0}}),
                         platform::testing::CaseName{});

TEST(RepeatOffsets, WholeStepOfCirclesAndPolygons)
{
    EXPECT_EQ(yvdrw::wholeStepOffset(2, 10, 1), (Point{20, 0}));
    EXPECT_EQ(yvdrw::wholeStepOffset(2, 10, 2), (Point{0, -20}));
}

class Blit : public ::testing::Test {
protected:
    // The source is black because the blit combines by AND, which can only darken the target.
    Blit() : target(20, 200), source(2, 2) { patBlt(source.dc, 0, 0, 2, 2, BLACKNESS); }
    int blit(int kind, std::uint16_t count, std::int16_t pitch, std::uint16_t direction)
    {
        // BltUserFnBL ignores the SRCCOPY argument. With null bits and info, only kinds 1 and 2
        // can draw here.
        return BltUserFnBL(target.dc, 5, 180, 2, 2, source.dc, 0, 0, 2, 2, SRCCOPY, kind, count, pitch, direction, 0, 0,
                           nullptr, nullptr, 0);
    }
    Canvas target;
    Canvas source;
};

// Pitch 100 is 10 mm, 80 dots at this density, so upward copies from y 180 land at 100 and 20.
// Copies start at i = 1, which leaves the place itself untouched: two copies of 4 pixels make 8.
TEST_F(Blit, CopiesOnlyTheRepeats)
{
    setUp(80);
    EXPECT_EQ(blit(1, 3, 100, 2), 1);
    EXPECT_FALSE(target.black(5, 180));
    EXPECT_TRUE(target.black(5, 100));
    EXPECT_TRUE(target.black(6, 21));
    EXPECT_EQ(target.count(rgb(0, 0, 0)), 8);
}

TEST_F(Blit, WithoutRepeatOneBlitAtThePlace)
{
    setUp(80);
    for (std::uint16_t count : {0, 1}) {
        // AND cannot lighten a pixel, so without this the blit of count 0 would hide a missing one
        // of count 1.
        patBlt(target.dc, 0, 0, 20, 200, WHITENESS);
        EXPECT_EQ(blit(2, count, 100, 2), 1);
        EXPECT_EQ(target.bounds(), (Rect{5, 180, 7, 182}));
    }
}

TEST_F(Blit, CombinesByAnd)
{
    setUp(80);
    patBlt(source.dc, 0, 0, 2, 2, WHITENESS);
    patBlt(target.dc, 0, 0, 20, 200, BLACKNESS);
    EXPECT_EQ(blit(1, 0, 0, 0), 1);
    EXPECT_TRUE(target.black(5, 180));  // white source pixels leave the target as it is
}

// The kind is checked only when there are repeats. Below a count of 2 the result is 1 even though
// nothing was drawn.
TEST_F(Blit, UnknownKindWithRepeatsDrawsNothing)
{
    setUp(80);
    EXPECT_EQ(blit(4, 3, 100, 2), 0);
    EXPECT_EQ(blit(4, 1, 100, 2), 1);
    EXPECT_EQ(target.count(rgb(0, 0, 0)), 0);
}

// setUp resets density, zoom and repeats but not the error code, and a drawing that succeeds
// leaves it too, so 40004 says nothing about the latest call.
TEST(ErrorCode, IsNeverCleared)
{
    yvdrw::setError(40004);
    setUp(80);
    Canvas canvas(100, 100);
    TextObjectRec rec = textRecord();
    EXPECT_EQ(DrawStringFnSW(canvas.dc, &rec, "AB", 1, 0), 0);
    EXPECT_EQ(GetErrorCodeFnUW(), 40004);
}

TEST(Resources, PatternNumbersOfBothSets)
{
    using namespace yvdrw;
    EXPECT_NE(GetResInstance(), nullptr);
    // The display set starts at 2562, since its pattern 0 has no bitmap.
    for (int n : {2532, 2533, 2537, 2537 + 23, 2562, 2561 + 23, 19577 + 24, 19577 + 31}) {
        HBITMAP b = loadResourceBitmap(std::uint16_t(n));
        EXPECT_NE(b, nullptr) << n;
        deleteObject(b);
    }
    for (int n : {2561, 2561 + 24, 19577 + 23, 19577 + 32, 1})
        EXPECT_EQ(loadResourceBitmap(std::uint16_t(n)), nullptr) << n;
    BitmapDesc d;
    HBITMAP strip = loadResourceBitmap(kPatternStripColoured);
    getBitmap(strip, &d);
    EXPECT_EQ(d.width, 64);
    EXPECT_EQ(d.height, 64 * 24);
    deleteObject(strip);
}

}  // namespace
}  // namespace draw_test
