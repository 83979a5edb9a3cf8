/*
 * Checks the font lists against references made outside them: a settings file written by the test
 * and the families that fontconfig reports. The table cases load eight recent faces, add one, and
 * compare the list in memory and again after a second object has loaded the saved file. The other
 * tests load the installed fonts afresh each time and check vertical names, character sets and the
 * order of the face box. Both fixtures call useIniIn with a temporary folder before a list is
 * used.
 */
#include "designer/fonts.h"
#include "designer_env.h"
#include "fc_list.h"
#include "platform/test_cases.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace designer::testing {
namespace {

using Mru = std::array<std::string, 8>;

// All eight slots are compared. Slots that a row leaves out are empty strings, so {"A", "B"} has
// six free ones.
struct MruCase {
    const char* name;
    Mru before;
    std::string added;
    Mru after;
};
WMS_CASE_PRINTS_NAME(MruCase)

class RecentFaces : public ::testing::TestWithParam<MruCase> {
protected:
    void SetUp() override { useIniIn(dir.path()); }
    platform::testing::TempDir dir;
};

// The list goes through the settings file before and after the change.
TEST_P(RecentFaces, AddMovesToTheTopAndSurvivesTheSettingsFile)
{
    const MruCase& c = GetParam();
    const std::string ini = (dir / "fonts.ini").string();
    {
        // The section and key names are spelled out here, so loading is checked against the file
        // format and not merely against what SaveFontMruFnV writes. Keys count from Font1.
        FILE* f = std::fopen(ini.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("[MRU Font List]\n", f);
        for (std::size_t i = 0; i < c.before.size(); ++i) std::fprintf(f, "Font%zu=%s\n", i + 1, c.before[i].c_str());
        std::fclose(f);
    }
    FontLists lists;
    lists.LoadFontMruFnV(ini);
    ASSERT_EQ(lists.recent(), c.before);
    lists.AddFontMruFnV(c.added);
    EXPECT_EQ(lists.recent(), c.after);
    EXPECT_EQ(lists.GetDefaultFaceFnPUB(), c.after[0]);
    ASSERT_TRUE(lists.SaveFontMruFnV(ini));
    // A fresh object has nothing in memory that could hide a failed save.
    FontLists again;
    again.LoadFontMruFnV(ini);
    EXPECT_EQ(again.recent(), c.after);
}

const Mru kEight{"A", "B", "C", "D", "E", "F", "G", "H"};

// Only the slots above the face's old place shift: with "C" third, A and B move down one and D to
// H stay. A new face shifts all eight, and H drops out.
INSTANTIATE_TEST_SUITE_P(
    Mru, RecentFaces,
    ::testing::Values(MruCase{"ThirdMovesUpFirstTwoShift", kEight, "C", {"C", "A", "B", "D", "E", "F", "G", "H"}},
                      MruCase{"NewFacePushesTheEighthOut", kEight, "Z", {"Z", "A", "B", "C", "D", "E", "F", "G"}},
                      MruCase{"TopStaysTop", kEight, "A", kEight},
                      MruCase{"AtSignDropped", kEight, "@E", {"E", "A", "B", "C", "D", "F", "G", "H"}},
                      MruCase{"SeparatorIgnored", kEight, kFaceSeparator, kEight},
                      MruCase{"IntoFreeSlots", {"A", "B"}, "C", {"C", "A", "B"}}),
    platform::testing::CaseName());

// The families fontconfig lists, as formats spell them.
std::set<std::string> fcListFirstNames(const char* pattern)
{
    // Converted to code page 932, in which the lists hold their names; otherwise Japanese names
    // would not compare equal.
    std::set<std::string> names;
    for (const std::string& n : platform::gdi::testing::fcListFirstNames(pattern))
        names.insert(platform::text::cp932(n));
    return names;
}

class InstalledFontLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        useIniIn(dir.path());
        lists.LoadFontListsFnV();
    }
    platform::testing::TempDir dir;
    FontLists lists;
};

TEST_F(InstalledFontLists, VerticalFacesAreTheJapaneseFamilies)
{
    std::set<std::string> expected;
    for (const std::string& f : fcListFirstNames(":lang=ja:scalable=True")) expected.insert("@" + f);
    // Without a Japanese font both sets could be empty and the comparison would prove nothing.
    ASSERT_FALSE(expected.empty()) << "no Japanese font installed";
    EXPECT_EQ(std::set<std::string>(lists.vertical().begin(), lists.vertical().end()), expected);
}

TEST_F(InstalledFontLists, VerticalFaceOnlyWhereInstalledAndCharsets)
{
    const std::string japanese = *fcListFirstNames(":lang=ja:scalable=True").begin();
    std::string face = japanese;
    // The face is changed in place, hence the separate copy to compare with.
    lists.GetVerticalFaceFnV(face);
    EXPECT_EQ(face, "@" + japanese);
    EXPECT_EQ(lists.GetFaceCharsetFnUB(japanese), 128);
    EXPECT_EQ(lists.GetFaceCharsetFnUB(face), 128);

    // A face a format names but no font provides keeps its name.
    std::string stored = platform::text::cp932("ＭＳ ゴシック");
    const std::string kept = stored;
    lists.GetVerticalFaceFnV(stored);
    EXPECT_EQ(stored, kept);
    EXPECT_EQ(lists.GetFaceCharsetFnUB(stored), 1);
}

TEST_F(InstalledFontLists, FaceBoxReadsRecentSeparatorAll)
{
    lists.AddFontMruFnV("IPAGothic");
    lists.AddFontMruFnV("DejaVu Sans");
    const std::vector<std::string> box = lists.faceBox();
    // Guards the fixed indexes below: two recent faces and the separator precede the full list.
    // Unused recent slots must not appear, or the separator would not be at index 2.
    ASSERT_GE(box.size(), 3 + lists.faces().size());
    EXPECT_EQ(box[0], "DejaVu Sans");
    EXPECT_EQ(box[1], "IPAGothic");
    EXPECT_EQ(box[2], kFaceSeparator);
    EXPECT_EQ(std::vector<std::string>(box.begin() + 3, box.end()), lists.faces());
}

}  // namespace
}  // namespace designer::testing
