// The sub-label's dialog on the offscreen platform: the sub-format chosen
// through the browse button lists its first ten inputs of mode 0, OK asks
// about rows without an object, refuses an empty path, and the members
// follow; a stored size that differs from the sub-format's marks the format
// changed on opening.
#include "designer/structure_objects.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "fixed_objects.h"
#include "platform/test_cases.h"
#include "structure_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

const Step kOk{Act::Press, kIdOk};

// Twelve inputs of mode 0 behind one of mode 1, and three return data.
fs::path writeSubFormat(const fs::path& dir)
{
    Spec spec;
    spec.sheetWidth = 400;
    spec.sheetHeight = 250;
    spec.objects.push_back(inputObject(1, "keyed"));
    for (int i = 0; i < 12; ++i) spec.objects.push_back(inputObject(0, "in" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) spec.objects.push_back(smallest(lf::kKindReturnData));
    const fs::path path = dir / "sub.fmt";
    platform::testing::writeFile(path, labelformat::testing::build(spec));
    return path;
}

TEST(SubLabelDialog, ChosenSubFormatListsTenInputsAndGivesMembers)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({3}));
    const fs::path sub = writeSubFormat(env.dir.path());
    env.runner.files = {sub.string()};
    env.runner.scripts["DIALOG_SUBLABEL"] = {{{Act::Press, app::kIdSubBrowse},
                                              {Act::Text, app::kIdSubObjectFirst, "1"},
                                              {Act::Press, app::kIdSubTurnFirst + 1},
                                              kOk}};
    env.runner.shown = [&](QDialog& d) {
        if (d.objectName() != "DIALOG_SUBLABEL") return;
        EXPECT_FALSE(ui::itemEnabled(&d, kIdOk).value_or(true));  // nothing loaded yet
    };
    env.messages.answers = {6};
    env.frame.FmtCommandFnV(2450 + lf::kKindSubLabel);
    EXPECT_EQ(env.messages.asked, std::vector<std::uint16_t>{50017});
    ASSERT_EQ(env.doc().count(), 5u);
    const std::string rec = env.record(1);
    EXPECT_EQ(textU16(rec, kSubWidth), 400);
    EXPECT_EQ(textU16(rec, kSubHeight), 250);
    EXPECT_EQ(textU16(rec, kSubTurn), 1);
    EXPECT_EQ(textU16(rec, kSubInputCount), 10);
    EXPECT_EQ(textU16(rec, kSubInputs), 1);
    EXPECT_EQ(rec.substr(kSubPath, sub.string().size()), sub.string());
    for (std::size_t row = 2; row < 5; ++row) EXPECT_EQ(env.doc().entries()[row].kindSource, 0x9E);
}

TEST(SubLabelDialog, RowsShowThePromptsOfTheFirstTen)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({3}));
    env.runner.files = {writeSubFormat(env.dir.path()).string()};
    std::vector<std::string> prompts;
    std::vector<bool> enabled;
    // The browse pressed by hand, the rows read before the script cancels.
    env.runner.shown = [&](QDialog& d) {
        qobject_cast<QAbstractButton*>(ui::dialogItem(&d, app::kIdSubBrowse))->click();
        for (int i = 0; i < 10; ++i) {
            prompts.push_back(ui::itemText(&d, app::kIdSubPromptFirst + i).value_or("?"));
            enabled.push_back(ui::itemEnabled(&d, app::kIdSubObjectFirst + i).value_or(false));
        }
        enabled.push_back(ui::itemEnabled(&d, kIdOk).value_or(false));
    };
    env.frame.FmtCommandFnV(2450 + lf::kKindSubLabel);
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i) expected.push_back("in" + std::to_string(i));
    EXPECT_EQ(prompts, expected);
    EXPECT_EQ(enabled, std::vector<bool>(11, true));
    EXPECT_EQ(env.doc().count(), 1u);  // cancelled
}

TEST(SubLabelDialog, EmptyPathRefused40101)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({3}));
    env.runner.files = {writeSubFormat(env.dir.path()).string()};
    env.runner.scripts["DIALOG_SUBLABEL"] = {{{Act::Press, app::kIdSubBrowse}, {Act::Text, app::kIdSubPath, ""}, kOk}};
    env.frame.FmtCommandFnV(2450 + lf::kKindSubLabel);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40101});
    EXPECT_EQ(env.doc().count(), 1u);
}

TEST(SubLabelDialog, AStoredSizeOtherThanTheSubFormatsMarksTheFormatChanged)
{
    ObjectDialogEnv env;
    const fs::path sub = writeSubFormat(env.dir.path());
    Object label = smallest(lf::kKindSubLabel);
    label.kindSource = 0x98;
    put16(label.record, kSubWidth, 100);
    put16(label.record, kSubHeight, 250);
    label.record.replace(kSubPath, sub.string().size(), sub.string());
    Spec spec = textsOfLengths({3});
    spec.objects.push_back(label);
    env.open(spec);
    ASSERT_FALSE(env.doc().changed());
    int width = 0;
    env.runner.shown = [&](QDialog& d) { width = app::itemMm(&d, app::kIdSubWidth, 0, 9999); };
    env.frame.edit().EditObjectFnV(1, 0);  // the dialog cancelled at once
    EXPECT_EQ(width, 400);
    EXPECT_TRUE(env.doc().changed());
    EXPECT_EQ(env.doc().count(), 2u);
}

// A format holding one sub-label that names `target`.
void writeFormatNaming(const fs::path& path, const fs::path& target)
{
    Object label = smallest(lf::kKindSubLabel);
    label.kindSource = 0x98;
    label.record.replace(kSubPath, target.string().size(), target.string());
    Spec spec = textsOfLengths({3});
    spec.objects.push_back(label);
    platform::testing::writeFile(path, labelformat::testing::build(spec));
}

struct CycleCase {
    const char* name;
    const char* chosen;                                    // the file typed into the dialog
    std::vector<std::pair<const char*, const char*>> chain;  // file, the file its sub-label names
    const char* closing;                                   // the path the refusal names; empty: stored
};
WMS_CASE_PRINTS_NAME(CycleCase)

const CycleCase kCycles[] = {
    {"ItsOwnFormat", "label.fmt", {}, "label.fmt"},
    {"BackThroughAnother", "a.fmt", {{"a.fmt", "label.fmt"}}, "label.fmt"},
    {"ACircleOfTwoOthers", "a.fmt", {{"a.fmt", "b.fmt"}, {"b.fmt", "a.fmt"}}, "a.fmt"},
    {"AChainThatEnds", "a.fmt", {{"a.fmt", "b.fmt"}, {"b.fmt", "sub.fmt"}}, ""},
};

class SubLabelCycle : public ::testing::TestWithParam<CycleCase> {};

// A sub-format that would read itself again is refused with the path
// that closes the circle; the dialog stays open and nothing is stored.
TEST_P(SubLabelCycle, RefusedWithThePathThatClosesIt)
{
    const CycleCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(textsOfLengths({3}));
    writeSubFormat(env.dir.path());
    for (const auto& [file, names] : c.chain) writeFormatNaming(env.dir / file, env.dir / names);
    const fs::path chosen = env.dir / c.chosen;
    env.runner.files = {chosen.string()};
    env.runner.scripts["DIALOG_SUBLABEL"] = {{{Act::Press, app::kIdSubBrowse}, kOk}};
    env.messages.answers = {6, 6};
    const std::string data = env.doc().data();
    env.frame.FmtCommandFnV(2450 + lf::kKindSubLabel);
    if (*c.closing == '\0') {
        EXPECT_EQ(std::count(env.messages.errors.begin(), env.messages.errors.end(), 0), 0);
        EXPECT_EQ(env.doc().count(), 2u) << "the sub-label stored";
        return;
    }
    ASSERT_FALSE(env.messages.errors.empty());
    EXPECT_EQ(env.messages.errors.front(), 0);
    EXPECT_NE(env.messages.extras.front().find((env.dir / c.closing).string()), std::string::npos)
        << env.messages.extras.front();
    EXPECT_EQ(env.doc().count(), 1u);
    EXPECT_EQ(env.doc().data(), data);
}

INSTANTIATE_TEST_SUITE_P(SubLabel, SubLabelCycle, ::testing::ValuesIn(kCycles), platform::testing::CaseName{});

}  // namespace
}  // namespace designer::testing
