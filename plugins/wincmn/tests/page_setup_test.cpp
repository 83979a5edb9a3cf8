// The page of a label's format: the head density a queue's resolution
// gives, the paper by the format's choice and "SetLabelSize", and the
// header members read and written where stored formats keep them.
#include "page_setup.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace wincmn::testing {
namespace {

namespace spool = platform::spool;

struct DensityCase {
    const char* name;
    int dpi;
    std::uint16_t density;  // dots per 10 mm
};
WMS_CASE_PRINTS_NAME(DensityCase)

const DensityCase kDensities[] = {
    {"dpi_600", 600, 236},
    {"dpi_300", 300, 118},
    {"dpi_203", 203, 80},
    {"dpi_254_is_ten_dots_a_mm", 254, 100},
    {"dpi_1200", 1200, 472},
    {"unknown_counts_as_600", 0, 236},
    {"nonsense_counts_as_600", -300, 236},
};

class Density : public ::testing::TestWithParam<DensityCase> {};

TEST_P(Density, IsTheResolutionInDotsPerTenMillimetres)
{
    EXPECT_EQ(headDensity(GetParam().dpi), GetParam().density);
}

INSTANTIATE_TEST_SUITE_P(Page, Density, ::testing::ValuesIn(kDensities), platform::testing::CaseName());

constexpr std::uint32_t kLandscape = 1u << 9;

FormatFields label(std::uint16_t width, std::uint16_t length, std::uint16_t choice = 0, std::uint32_t flags = 0)
{
    FormatFields f;
    f.flags = flags;
    f.width = width;
    f.length = length;
    f.paperChoice = choice;
    return f;
}

struct PaperCase {
    const char* name;
    std::uint16_t choice;
    bool landscape;
    bool setLabelSize;
    double widthMm, heightMm;  // the page drawn on; 0 none
    const char* media;         // a standard paper, or "" for one of its own
    std::int32_t mediaWidth, mediaLength;
};
WMS_CASE_PRINTS_NAME(PaperCase)

// A label of 40 x 20 mm on a queue whose own paper is Letter.
const PaperCase kPapers[] = {
    {"choice_0_is_the_label", 0, false, false, 40, 20, "", 4000, 2000},
    {"choice_0_turned_keeps_the_labels_page", 0, true, false, 40, 20, "", 4000, 2000},
    {"a3", 1, false, false, 297, 420, "iso_a3_297x420mm", 0, 0},
    {"b4", 2, false, false, 257, 364, "jis_b4_257x364mm", 0, 0},
    {"a4", 3, false, false, 210, 297, "iso_a4_210x297mm", 0, 0},
    {"a4_in_the_labels_landscape", 3, true, false, 297, 210, "iso_a4_210x297mm", 0, 0},
    {"b5", 4, false, false, 182, 257, "jis_b5_182x257mm", 0, 0},
    {"a5", 5, false, false, 148, 210, "iso_a5_148x210mm", 0, 0},
    {"a4_with_set_label_size_is_the_label", 3, false, true, 40, 20, "", 4000, 2000},
    {"a5_turned_with_set_label_size_is_the_label", 5, true, true, 40, 20, "", 4000, 2000},
    {"choice_6_keeps_the_queues_paper", 6, false, false, 215.9, 279.4, "", 0, 0},
};

class Paper : public ::testing::TestWithParam<PaperCase> {};

TEST_P(Paper, FollowsTheChoiceAndSetLabelSize)
{
    const PaperCase& c = GetParam();
    const FormatFields f = label(400, 200, c.choice, c.landscape ? kLandscape : 0);
    const auto page = pageSetup(f, c.setLabelSize, 21590, 27940);
    ASSERT_TRUE(page);
    EXPECT_DOUBLE_EQ(page->widthMm, c.widthMm);
    EXPECT_DOUBLE_EQ(page->heightMm, c.heightMm);
    EXPECT_EQ(page->mediaName, c.media);
    EXPECT_EQ(page->mediaWidth, c.mediaWidth);
    EXPECT_EQ(page->mediaLength, c.mediaLength);
    EXPECT_EQ(page->orientation, c.landscape ? spool::Orientation::Landscape : spool::Orientation::Portrait);
}

INSTANTIATE_TEST_SUITE_P(Page, Paper, ::testing::ValuesIn(kPapers), platform::testing::CaseName());

TEST(Page, NoPaperForALabelWithoutSizeOrAQueueWithoutOne)
{
    EXPECT_FALSE(pageSetup(label(0, 200), false, 21000, 29700));
    EXPECT_FALSE(pageSetup(label(400, 0), true, 21000, 29700));
    EXPECT_FALSE(pageSetup(label(400, 200, 9), false, 0, 0));
    EXPECT_TRUE(pageSetup(label(0, 0, 3), false, 0, 0)) << "a standard paper needs no label size";
}

TEST(Page, HeaderMembersAtTheirOffsets)
{
    std::vector<std::uint8_t> h(1024, 0xEE);
    const std::uint32_t flags = kLandscape | 1u;
    const std::uint16_t width = 1234, length = 567, choice = 4;
    std::memcpy(&h[28], &flags, 4);
    std::memcpy(&h[36], &width, 2);
    std::memcpy(&h[38], &length, 2);
    std::memcpy(&h[956], &choice, 2);
    const char name[] = "Dock_4";
    std::memcpy(&h[888], name, sizeof name);
    const FormatFields f = formatFields(h.data());
    EXPECT_EQ(f.flags, flags);
    EXPECT_EQ(f.width, width);
    EXPECT_EQ(f.length, length);
    EXPECT_EQ(f.paperChoice, choice);
    EXPECT_EQ(f.printerName, "Dock_4");

    // A name that fills all 64 bytes is read to its end; written, it is cut
    // to 63 and a NUL, and nothing beyond the field changes.
    std::memset(&h[888], 'Q', 64);
    EXPECT_EQ(formatFields(h.data()).printerName, std::string(64, 'Q'));
    setPrinterName(h.data(), std::string(80, 'R'));
    EXPECT_EQ(formatFields(h.data()).printerName, std::string(63, 'R'));
    EXPECT_EQ(h[888 + 63], 0);
    EXPECT_EQ(h[887], 0xEE);
    EXPECT_EQ(h[888 + 64], 0xEE);
    setPrinterName(h.data(), "");
    EXPECT_EQ(formatFields(h.data()).printerName, "");
    EXPECT_EQ(formatFields(nullptr).printerName, "");
}

}  // namespace
}  // namespace wincmn::testing
