// The designer's font lists: built from families given by the test (limits,
// order, raster families) and from the installed fonts, checked against
// fontconfig's own command-line lister.
#include "platform/gdi/font_lists.h"
#include "fc_list.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace platform::gdi {
namespace {

// Checks how font families become the sorted face list and the list of vertical faces, whose names
// start with "@". The first tests pass made-up families, by default scalable with charset 0, to
// buildFaceLists and compare whole lists, so order counts. The later ones take the installed
// families and use the output of fc-list as the reference, which needs that command and at least
// one scalable font on the machine.
InstalledFamily family(std::string name, std::vector<std::uint8_t> charsets = {0}, bool scalable = true)
{
    return {.name = std::move(name), .scalable = scalable, .charsets = std::move(charsets)};
}

struct ListCase {
    const char* name;
    std::vector<InstalledFamily> families;
    std::vector<std::string> faces;
    std::vector<std::string> vertical;
};
WMS_CASE_PRINTS_NAME(ListCase)

class FaceListsFrom : public ::testing::TestWithParam<ListCase> {};

TEST_P(FaceListsFrom, SortsFiltersAndMarksVerticalFaces)
{
    const ListCase& c = GetParam();
    const FaceLists lists = buildFaceLists(c.families);
    EXPECT_EQ(lists.faces, c.faces);
    EXPECT_EQ(lists.vertical, c.vertical);
}

// "beta" precedes "Beta" because the two are equal without case and keep their given order.
// Charset 128 alone earns a vertical face, so 134 gets none, and a raster family appears in
// neither list.
INSTANTIATE_TEST_SUITE_P(
    Families, FaceListsFrom,
    ::testing::Values(ListCase{"SortedWithoutCase",
                               {family("beta"), family("Alpha"), family("gamma"), family("Beta")},
                               {"Alpha", "beta", "Beta", "gamma"},
                               {}},
                      ListCase{"RasterLeftOut", {family("Fixed", {0}, false), family("Sans")}, {"Sans"}, {}},
                      ListCase{"VerticalForJapaneseOnly",
                               {family("IPAGothic", {0, 128}), family("Latin"), family("GB Song", {134})},
                               {"GB Song", "IPAGothic", "Latin"},
                               {"@IPAGothic"}},
                      ListCase{"RasterJapaneseHasNoVerticalFace", {family("Bitmap JP", {128}, false)}, {}, {}}),
    platform::testing::CaseName());

// With 1001 families, F0000 to F1000, the face list must stop at F0999 and the vertical list at
// @F0499.
TEST(FaceListLimits, TheThousandFirstFaceAndTheFiveHundredFirstVerticalAreLeftOut)
{
    std::vector<InstalledFamily> families;
    for (int i = 0; i < 1001; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d", i);
        // Charset 128 gives every family a vertical face too, so one input reaches both limits.
        // The zero-padded numbers sort as text in the order they are made.
        families.push_back(family(name, {128}));
    }
    const FaceLists lists = buildFaceLists(families);
    ASSERT_EQ(lists.faces.size(), kMostFaces);
    ASSERT_EQ(lists.vertical.size(), kMostVerticalFaces);
    EXPECT_EQ(lists.faces.back(), "F0999");
    EXPECT_EQ(lists.vertical.back(), "@F0499");
}

struct CharsetCase {
    const char* name;
    std::vector<std::uint8_t> charsets;
    std::uint8_t expected;
};
WMS_CASE_PRINTS_NAME(CharsetCase)
class FaceCharset : public ::testing::TestWithParam<CharsetCase> {};
// The place in the list decides between two double-byte sets: {0, 136, 128} gives 136. Without one
// the first entry is returned, 204 for {204, 0}, and an empty list gives 1.
TEST_P(FaceCharset, PrefersTheFirstDoubleByteSet)
{
    EXPECT_EQ(faceCharset(GetParam().charsets), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Sets, FaceCharset,
                         ::testing::Values(CharsetCase{"JapaneseAfterWestern", {0, 204, 128}, 128},
                                           CharsetCase{"Big5BeforeJapanese", {0, 136, 128}, 136},
                                           CharsetCase{"HangulIsNotPreferred", {129, 0}, 129},
                                           CharsetCase{"FirstWhenSingleByte", {204, 0}, 204},
                                           CharsetCase{"DefaultWhenNone", {}, 1}),
                         platform::testing::CaseName());

TEST(InstalledFaces, MatchFontconfigsLists)
{
    const FaceLists lists = buildFaceLists(installedFamilies());
    const std::set<std::string> scalable = testing::fcListFirstNames(":scalable=True");
    // fcListFirstNames returns an empty set when the command cannot be run, so this stops the test
    // before comparing against nothing.
    ASSERT_FALSE(scalable.empty()) << "fc-list lists no fonts";
    // Sets ignore order, which is why sorting is checked separately below. Equality needs no more
    // than kMostFaces scalable families installed, since the face list is cut there and the
    // reference is not.
    EXPECT_EQ(std::set<std::string>(lists.faces.begin(), lists.faces.end()), scalable);
    std::set<std::string> vertical;
    for (const std::string& v : testing::fcListFirstNames(":lang=ja:scalable=True")) vertical.insert("@" + v);
    EXPECT_EQ(std::set<std::string>(lists.vertical.begin(), lists.vertical.end()), vertical);
    EXPECT_TRUE(std::is_sorted(lists.faces.begin(), lists.faces.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
}

TEST(InstalledFaces, JapaneseFamiliesOfferShiftJis)
{
    // This pattern does not ask for scalable fonts, so raster families are compared as well.
    const std::set<std::string> japanese = testing::fcListFirstNames(":lang=ja");
    for (const InstalledFamily& f : installedFamilies()) {
        const bool hasJapanese = std::find(f.charsets.begin(), f.charsets.end(), kShiftJisCharset) != f.charsets.end();
        // Works in both directions: a family with the charset must be listed as Japanese, and a
        // listed one must have the charset.
        EXPECT_EQ(hasJapanese, japanese.count(f.name) == 1) << f.name;
        if (hasJapanese) {
            // faceCharset takes the first double-byte set, so this expects no other such set ahead
            // of Shift-JIS in the family's list.
            EXPECT_EQ(faceCharset(f.charsets), kShiftJisCharset) << f.name;
        }
    }
}

TEST(CharsetScripts, NamesOfTheSetsAndNothingForOthers)
{
    EXPECT_EQ(charsetScript(128), "Japanese");
    EXPECT_EQ(charsetScript(0), "Western");
    // A charset without a script name gives an empty string rather than falling back to "Western".
    EXPECT_EQ(charsetScript(2), "");
}

}  // namespace
}  // namespace platform::gdi
