// The repeat-range and inserted-label dialogs on the offscreen platform,
// driven by control id: what OK stores, OK held off without a pitch or a
// count, each refusal with its message and nothing stored, and the
// inserted label's counting object set only through its chooser.
#include "designer/frame.h"
#include "designer/structure_objects.h"
#include "designer/text_object.h"
#include "dialog_script.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "structure_dialogs.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

namespace lf = labelformat;
using app::kIdOk;

const Step kOk{Act::Press, kIdOk};

struct RepeatDialogCase {
    const char* name;
    Script script;
    std::vector<std::uint16_t> errors;
    bool written;
};
WMS_CASE_PRINTS_NAME(RepeatDialogCase)

const RepeatDialogCase kRepeatCases[] = {
    {"Written",
     {type(app::kIdRepeatFirst, "1"),
      type(app::kIdRepeatPitch, "1.5"),
      type(app::kIdRepeatCount, "4"),
      {Act::Press, app::kIdRepeatDirectionFirst + 2},
      kOk},
     {},
     true},
    {"CountZeroKeepsOkOff", {type(app::kIdRepeatPitch, "1.5"), type(app::kIdRepeatCount, "0"), kOk}, {}, false},
    {"LastBelowFirst40910",
     {type(app::kIdRepeatFirst, "3"), type(app::kIdRepeatLast, "2"), type(app::kIdRepeatPitch, "2"),
      type(app::kIdRepeatCount, "2"), kOk},
     {40910},
     false},
    {"FirstZero50017",
     {type(app::kIdRepeatFirst, "0"), type(app::kIdRepeatPitch, "2"), type(app::kIdRepeatCount, "2"), kOk},
     {50017},
     false},
    // Two objects and the new range: 4 lies past the table.
    {"LastPastTheTable",
     {type(app::kIdRepeatFirst, "1"), type(app::kIdRepeatLast, "4"), type(app::kIdRepeatPitch, "2"),
      type(app::kIdRepeatCount, "2"), kOk},
     {0},
     false},
};

class RepeatDialog : public ::testing::TestWithParam<RepeatDialogCase> {};

TEST_P(RepeatDialog, StoresOnlyAWholeRange)
{
    const RepeatDialogCase& c = GetParam();
    ObjectDialogEnv env;
    env.open(textsOfLengths({3, 4}));
    const std::string data = env.doc().data();
    std::optional<bool> okEnabled;
    env.runner.shown = [&](QDialog& d) { okEnabled = ui::itemEnabled(&d, kIdOk); };
    env.runner.scripts["DIALOG_REPTIM"] = {c.script};
    env.frame.FmtCommandFnV(2450 + lf::kKindRepeat);
    EXPECT_EQ(okEnabled, std::optional<bool>{false});  // a new range starts without pitch and count
    EXPECT_EQ(env.messages.errors, c.errors);
    // A refusal without a numbered message shows the designer's own text,
    // the object count put in.
    std::string own = uiText(kTextRepeatPastTable, interfaceLanguage());
    own.replace(own.find("%d"), 2, "3");
    for (std::size_t i = 0; i < c.errors.size(); ++i)
        if (c.errors[i] == 0) {
            EXPECT_EQ(platform::text::utf8(env.messages.extras[i]), own);
        }
    if (!c.written) {
        EXPECT_EQ(env.doc().count(), 2u);
        EXPECT_EQ(env.doc().data(), data);
        return;
    }
    ASSERT_EQ(env.doc().count(), 3u);
    EXPECT_EQ(env.doc().entries()[2].kindSource, 0x5C);
    const std::string rec = env.record(2);
    EXPECT_EQ(textU16(rec, kRepeatFirst), 1);
    EXPECT_EQ(textU16(rec, kRepeatLast), 3);
    EXPECT_EQ(textU16(rec, kRepeatPitch), 15);
    EXPECT_EQ(textU16(rec, kRepeatCount), 4);
    EXPECT_EQ(rec[kRepeatDirection], 2);
}

INSTANTIATE_TEST_SUITE_P(Repeat, RepeatDialog, ::testing::ValuesIn(kRepeatCases), platform::testing::CaseName{});

// OK follows the pitch and the count as they are typed.
TEST(RepeatDialogOk, EnabledWhilePitchAndCountAreAboveZero)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({3}));
    std::vector<bool> states;
    env.runner.shown = [&](QDialog& d) {
        states.push_back(ui::itemEnabled(&d, kIdOk).value_or(true));
        ui::setItemText(&d, app::kIdRepeatPitch, "1");
        states.push_back(ui::itemEnabled(&d, kIdOk).value_or(true));
        ui::setItemText(&d, app::kIdRepeatCount, "2");
        states.push_back(ui::itemEnabled(&d, kIdOk).value_or(false));
        ui::setItemText(&d, app::kIdRepeatPitch, "0");
        states.push_back(ui::itemEnabled(&d, kIdOk).value_or(true));
    };
    env.frame.FmtCommandFnV(2450 + lf::kKindRepeat);
    EXPECT_EQ(states, (std::vector<bool>{false, false, true, false}));
}

TEST(InsertedLabelDialog, PathModeAndCounterThroughTheChooser)
{
    ObjectDialogEnv env;
    env.open(textsOfLengths({3}));
    env.runner.scripts["DIALOG_INSERTLABEL"] = {{type(app::kIdInsertedCounter, "9"),
                                                 type(app::kIdInsertedPath, "extra.fmt"),
                                                 {Act::Press, app::kIdInsertedPick},
                                                 {Act::Press, app::kIdInsertedModeFirst + 3},
                                                 kOk}};
    env.runner.scripts["DIALOG_REFER1"] = {{type(app::kIdReferObject, "1"), kOk}};
    env.frame.FmtCommandFnV(2481);
    ASSERT_EQ(env.doc().count(), 2u);
    const lf::FmtObjectEntry& e = env.doc().entries()[1];
    EXPECT_EQ(e.kindSource, 0x9F);
    EXPECT_EQ(e.option, 3);
    EXPECT_EQ(env.record(1), std::string("\x01\x00", 2) + "extra.fmt" + '\0');
    EXPECT_EQ(env.doc().header().insertedLabelRow, 1);

    env.runner.run.clear();
    env.frame.FmtCommandFnV(2481);
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40022});
    EXPECT_TRUE(env.runner.run.empty());
    EXPECT_EQ(env.doc().count(), 2u);
}

}  // namespace
}  // namespace designer::testing
