// The font dialog's sample as the drawing library draws it: in every turn
// and with both text renderers the ink lies centred in the window, and the
// marks of the whole text (bold, frame) add ink.
#include "designer/font_preview.h"
#include "designer_env.h"
#include "platform/test_cases.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using labelformat::testing::textRecord;

constexpr int kW = 600, kH = 600;
// Half a glyph cell of 12 points at 8 dots per millimetre.
constexpr double kSlack = 17;

struct Ink {
    int count = 0, left = kW, top = kH, right = -1, bottom = -1;
};
Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

struct PreviewCase {
    const char* name;
    std::uint16_t turn;
    std::uint32_t formatFlags;
};
WMS_CASE_PRINTS_NAME(PreviewCase)

class FontPreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(FontPreview, SampleIsCentredInEveryTurn)
{
    const PreviewCase& c = GetParam();
    DesignerEnv env;  // the settings file of the common library's sample texts
    const std::string working = textRecord({.face = "IPAGothic", .size = 120, .rotation = c.turn, .charset = 128});
    const QImage image = PaintFontPreviewFnV(working, kW, kH, c.formatFlags, 80);
    ASSERT_EQ(image.size(), QSize(kW, kH));
    const Ink ink = inkOf(image);
    ASSERT_GT(ink.count, 100) << "nothing drawn";
    EXPECT_NEAR((ink.left + ink.right) / 2.0, kW / 2.0, kSlack);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, kH / 2.0, kSlack);
    const bool across = c.turn % 2 == 0;
    EXPECT_EQ(ink.right - ink.left > ink.bottom - ink.top, across) << "a sample of several characters is long";
}

INSTANTIATE_TEST_SUITE_P(Turns, FontPreview,
                         ::testing::Values(PreviewCase{"Upright", 0, 0}, PreviewCase{"Quarter", 1, 0},
                                           PreviewCase{"Half", 2, 0}, PreviewCase{"ThreeQuarters", 3, 0},
                                           PreviewCase{"ThirdRendererUpright", 0, 0x10000}),
                         platform::testing::CaseName());

TEST(FontPreviewMarks, BoldAndFrameAddInk)
{
    DesignerEnv env;
    const auto drawn = [](std::uint32_t flags) {
        return inkOf(PaintFontPreviewFnV(textRecord({.flags = flags, .face = "IPAGothic", .charset = 128}), kW, kH, 0,
                                         80))
            .count;
    };
    const int plain = drawn(0);
    EXPECT_GT(drawn(0x80), plain);     // bold
    EXPECT_GT(drawn(0x40000), plain);  // character frames
    // Alignment bits do not move the sample out of the middle.
    const Ink aligned = inkOf(PaintFontPreviewFnV(
        textRecord({.flags = 12, .face = "IPAGothic", .charsPerLine = 2, .charset = 128}), kW, kH, 0, 80));
    EXPECT_NEAR((aligned.left + aligned.right) / 2.0, kW / 2.0, kSlack);
}

}  // namespace
}  // namespace designer::testing
