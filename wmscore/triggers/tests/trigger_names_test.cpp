/*
 * Checks the naming rules of trigger files from both ends: names the writers form are held against
 * literal texts, and literal names are read back into kind, code and extension. The last test
 * makes real files in a temporary folder. The literals tie the two ends together, so a changed
 * naming rule has to be changed in the forming and the reading tests alike.
 */
#include "wmscore/triggers/trigger_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using triggers::Kind;

struct NameCase {
    // Becomes part of the test's name through the lambda below, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    // Already computed when the case list is built; the test body only compares. nullopt means
    // that the writer refused the code.
    std::optional<std::string> made;
    std::optional<std::string> expected;
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, AreFormedAsTheReaderExpects)
{
    EXPECT_EQ(GetParam().made, GetParam().expected);
}

// The refusals come by different ways: an order of blanks is empty once its trailing spaces are
// gone, "../A1" would leave the folder, and BoxList is no line kind however good the order number.
// "0012" is read as the number 12 and so gives "012", while "A12" is no number and stays.
INSTANTIATE_TEST_SUITE_P(
    Triggers, Names,
    ::testing::Values(
        NameCase{"InResult", triggers::lineTriggerName(Kind::InResultLabel, "A123", 7), "NYA123.007"},
        NameCase{"TrailingSpacesLeaveTheOrder", triggers::lineTriggerName(Kind::OutResultLabel, "A123  ", 12),
                 "SHA123.012"},
        NameCase{"UrgentLines", triggers::lineTriggerName(Kind::UrgentOutResultLabel, "U1", 1), "ESU1.001"},
        NameCase{"UrgentIn", triggers::lineTriggerName(Kind::UrgentInResultLabel, "U1", 999), "ENU1.999"},
        NameCase{"IndexAbove999", triggers::lineTriggerName(Kind::InResultLabel, "A1", 1000), "NYA1.1000"},
        NameCase{"OrderLeavingTheFolder", triggers::lineTriggerName(Kind::InResultLabel, "../A1", 1), std::nullopt},
        NameCase{"OrderWithSeparator", triggers::lineTriggerName(Kind::InResultLabel, "A/1", 1), std::nullopt},
        NameCase{"EmptyOrder", triggers::lineTriggerName(Kind::InResultLabel, "   ", 1), std::nullopt},
        NameCase{"BoxListIsNoLineKind", triggers::lineTriggerName(Kind::BoxList, "A1", 1), std::nullopt},
        NameCase{"BoxFull", triggers::boxFullName("D01", 3), "MPD01.003"},
        NameCase{"BoxFullTwoDigits", triggers::boxFullName("D01", 42), "MPD01.042"},
        NameCase{"BoxFullBadCode", triggers::boxFullName("a\\b", 1), std::nullopt},
        NameCase{"ContainerOne", triggers::containerLabelName("1"), "MP001.199"},
        NameCase{"ContainerTwenty", triggers::containerLabelName("20"), "MP020.199"},
        NameCase{"ContainerThreeHundred", triggers::containerLabelName("300"), "MP300.199"},
        NameCase{"ContainerLeadingZeros", triggers::containerLabelName("0012"), "MP012.199"},
        NameCase{"ContainerLetters", triggers::containerLabelName("A12"), "MPA12.199"},
        NameCase{"ContainerUp", triggers::containerLabelName("../x"), std::nullopt},
        NameCase{"ContainerHidden", triggers::containerLabelName(".x"), std::nullopt},
        NameCase{"ContainerControl", triggers::containerLabelName("A\n1"), std::nullopt},
        NameCase{"ContainerEmpty", triggers::containerLabelName(""), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerNames, ReadBackWhatTheWritersWrite)
{
    auto line = triggers::parseTriggerName("NYA123.007");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->kind, Kind::InResultLabel);
    EXPECT_EQ(line->code, "A123");
    EXPECT_EQ(triggers::lineIndexOf(line->extension), 7);
    EXPECT_EQ(triggers::lineIndexOf("1000"), 1000);
    // Not all digits, so only the first three characters count: "012" gives 12, where "1000" above
    // was read whole.
    EXPECT_EQ(triggers::lineIndexOf("012x"), 12);
    EXPECT_EQ(triggers::lineIndexOf("abc"), std::nullopt);

    // The reader takes the prefix in small letters too, though the writers use capitals.
    auto box = triggers::parseTriggerName("mpD01.003");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->kind, Kind::BoxList);
    EXPECT_EQ(box->code, "D01");
    EXPECT_EQ(triggers::boxOf(box->extension), "003");
    EXPECT_FALSE(triggers::asksForLabels(box->extension));

    auto container = triggers::parseTriggerName("MP001.199");
    ASSERT_TRUE(container);
    // The leading 1 only asks for labels; boxOf puts a 0 in its place, so "199" names box "099".
    EXPECT_EQ(triggers::boxOf(container->extension), "099");
    EXPECT_TRUE(triggers::asksForLabels(container->extension));

    // An unknown prefix, a name without a dot and one too short for a prefix are all turned away.
    EXPECT_FALSE(triggers::parseTriggerName("XX1.001"));
    EXPECT_FALSE(triggers::parseTriggerName("NYA123"));
    EXPECT_FALSE(triggers::parseTriggerName("N"));
}

TEST(TriggerFiles, AreMadeEmptyAndAnew)
{
    auto folder = std::filesystem::path(::testing::TempDir()) / "triggers_test_ini";
    // Clears what an earlier run that broke off may have left.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream, so the old text is on disk before the file is made
        // anew and cannot be flushed into it afterwards.
        std::ofstream old(folder / "MP001.199");
        old << "left over";
    }
    triggers::Created made = triggers::createTriggerFile(folder, "MP001.199");
    EXPECT_TRUE(made.ok) << made.error;
    EXPECT_EQ(made.path, folder / "MP001.199");
    EXPECT_EQ(std::filesystem::file_size(made.path), 0u);

    triggers::Created refused = triggers::createTriggerFile(folder, "../MP001.199");
    EXPECT_FALSE(refused.ok);
    // The name would have landed one level up, so the check looks there.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "MP001.199"));

    // A missing folder is not created on demand; the failure comes back in the result together
    // with its reason.
    triggers::Created missing = triggers::createTriggerFile(folder / "nowhere", "MP001.199");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    std::filesystem::remove_all(folder);
}

}  // namespace
