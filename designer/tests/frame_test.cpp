/*
 * Sends command ids, execute strings and save questions to a designer frame and checks what
 * arrives at the other end: the document, the scripted host and the message boxes. The command
 * table, formatArgument and executePath are checked directly, without a frame. The other tests
 * take the frame of a DesignerEnv, and the save prompts build a second one beside it. Answers and
 * file names are scripted in advance, so they have to be in place before the command that asks for
 * them.
 */
#include "common/yvlib.h"
#include "designer_env.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"

#include <gtest/gtest.h>

#include <chrono>

#include <map>

namespace designer::testing {
namespace {

TEST(CommandTable, EveryIdOnceAndEveryToolButton)
{
    // A row covers the ids from first to last inclusive. Counting them in a map shows an overlap
    // between rows as a count of 2 and lets single ids be looked up afterwards.
    std::map<int, int> seen;
    for (const CommandRow& row : commandTable()) {
        // Fatal, since a reversed range would give the inner loop no ids to look at and pass
        // unnoticed there.
        ASSERT_LE(row.first, row.last) << row.caption;
        for (int id = row.first; id <= row.last; ++id) {
            EXPECT_TRUE((id >= 2002 && id <= 2481) || (id >= 2801 && id <= 2884) || (id >= 3030 && id <= 3049)) << id;
            ++seen[id];
        }
        EXPECT_NE(row.action, nullptr);
    }
    for (const auto& [id, count] : seen) EXPECT_EQ(count, 1) << id;
    for (int id = 3030; id <= 3049; ++id) EXPECT_TRUE(seen.count(id)) << id;
    for (int id : {2022, 2023, 2024, 2025, 2029, 2036, 2037, 2041, 2042, 2043, 2044, 2105, 2108, 2109,
                   2111, 2822, 2112, 2121, 2122, 2123, 2170, 2176, 2858, 2859, 2451, 2478, 2481})
        EXPECT_TRUE(seen.count(id)) << id;
    // This id and 2479 lie inside the permitted 2002 to 2481, so the range check alone would let
    // them through; they must have no row.
    EXPECT_FALSE(seen.count(2473));
    EXPECT_FALSE(seen.count(2479));
}

// The save prompts as the user meets them: the question in words and the
// format it is about, from the message catalogue through the common
// library's boxes.
TEST(SavePrompts, AskInWordsAndNameTheFormat)
{
    DesignerEnv env;
    labelformat::FormatMessages boxesOfTheLibrary;
    // env.frame reports to env's recording messages. This frame gets the library's FormatMessages
    // instead, so that its questions reach the scripted boxes as text, while conditions, host and
    // dialogs are shared with env.
    Frame frame{boxesOfTheLibrary, env.conditions, env.host, env.dialogs};
    platform::ui::ScriptedResponder boxes;
    const fs::path saved = env.dir / "label.fmt";
    env.host.saveNames.push_back(saved);
    frame.FmtCommandFnV(2025);
    ASSERT_TRUE(fs::exists(saved));
    ASSERT_TRUE(boxes.shown().empty()) << "a new file is not asked about";
    frame.document().SetChangedFnV(true);
    boxes.then(platform::ui::Button::Cancel);
    frame.FmtCommandFnV(2022);
    EXPECT_TRUE(frame.document().changed()) << "Cancel keeps the work";
    // The file from the first save exists by now, so offering the same name again brings up the
    // overwrite question, answered with No.
    env.host.saveNames.push_back(saved);
    boxes.then(platform::ui::Button::No);
    frame.FmtCommandFnV(2025);
    const std::string path = saved.string();
    struct Asked {
        const char* question;
        platform::ui::Buttons buttons;
    };
    const Asked asked[] = {{"フォーマットが変更されています。変更を保存しますか？", platform::ui::Buttons::YesNoCancel},
                           {"同じ名前のファイルが既にあります。上書きしますか？", platform::ui::Buttons::YesNo}};
    ASSERT_EQ(boxes.shown().size(), std::size(asked));
    for (std::size_t i = 0; i < std::size(asked); ++i) {
        EXPECT_EQ(boxes.shown()[i].text, std::string(asked[i].question) + "\n\n" + path);
        EXPECT_EQ(boxes.shown()[i].buttons, asked[i].buttons);
    }
    EXPECT_EQ(boxes.unexpected(), 0);
}

// A file dialog without a file of its own starts in the folder last used,
// not in the program's.
TEST(FileDialogs, StartInTheFolderLastUsed)
{
    DesignerEnv env;
    fs::create_directory(env.dir / "formats");
    env.openObjects({}, "formats/label.fmt");
    ASSERT_EQ(env.doc().path(), env.dir / "formats" / "label.fmt");
    env.frame.FmtCommandFnV(2022);
    ASSERT_TRUE(env.doc().path().empty());
    // Drops what the steps so far have recorded, so that the list holds just the proposals of the
    // two cancelled commands.
    env.host.proposed.clear();
    env.frame.FmtCommandFnV(2025);  // cancelled
    env.frame.FmtCommandFnV(2023);  // cancelled: it starts at the newest recent format
    EXPECT_EQ(env.host.proposed,
              (std::vector<fs::path>{env.dir / "formats", env.dir / "formats" / "label.fmt"}));
}

// Four ids go in and two come out: 2080 and 2132 are reported to the host as later work, while the
// disabled 2101 and 2500, which is outside the table's ranges, leave no trace in the host's list
// or the document.
TEST(CommandTable, LaterWorkSaysSoAndUnknownIdsDoNothing)
{
    DesignerEnv env;
    env.frame.FmtCommandFnV(2080);
    env.frame.FmtCommandFnV(2132);
    env.frame.FmtCommandFnV(2101);  // disabled at start
    env.frame.FmtCommandFnV(2500);
    EXPECT_EQ(env.host.later, (std::vector<int>{2080, 2132}));
    EXPECT_EQ(env.doc().count(), 0u);
}

// The area selection starts on the canvas from its command and from the
// tool button that repeats it.
TEST(CommandTable, AreaSelectionFromItsCommandAndToolButton)
{
    // Both ids must reach the same host call, hence the count of 2. An empty later list shows that
    // neither is answered as work still to come.
    DesignerEnv env;
    env.frame.FmtCommandFnV(2110);
    env.frame.FmtCommandFnV(3048);
    EXPECT_EQ(env.host.areaSelections, 2);
    EXPECT_TRUE(env.host.later.empty());
}

struct ArgumentCase {
    const char* name;
    const char* argument;
    bool opens;
};
WMS_CASE_PRINTS_NAME(ArgumentCase)

class StartArgument : public ::testing::TestWithParam<ArgumentCase> {};

// The last three characters decide, and no dot is needed: "fmt" opens, while "mt" and the empty
// argument are too short to match.
TEST_P(StartArgument, EndsInFmtAnyCase)
{
    EXPECT_EQ(formatArgument(GetParam().argument).has_value(), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, StartArgument,
    ::testing::Values(ArgumentCase{"Lower", "/a/label.fmt", true}, ArgumentCase{"Upper", "LABEL.FMT", true},
                      ArgumentCase{"Mixed", "x.FmT", true}, ArgumentCase{"ThreeCharacters", "fmt", true},
                      ArgumentCase{"TwoCharacters", "mt", false}, ArgumentCase{"OtherExtension", "label.txt", false},
                      ArgumentCase{"Empty", "", false}),
    platform::testing::CaseName());

// Five characters are cut off whatever they are, so "[OPN]" and "xxxxx" do as well as "Open ".
// Text of five characters or fewer has no path left and gives an empty string.
TEST(Execute, PathFromTheSixthCharacter)
{
    EXPECT_EQ(executePath("[OPN]/tmp/a.fmt"), "/tmp/a.fmt");
    EXPECT_EQ(executePath("xxxxx/b.fmt"), "/b.fmt");
    EXPECT_EQ(executePath("Open "), "");
    EXPECT_EQ(executePath("abc"), "");
}

// The open format is named in capitals, FIRST.FMT for first.fmt, and the document must stay as it
// is. The second file holds 2 objects against 1, so the last check shows that its contents were
// read and not just its path noted.
TEST(Execute, OpensAnotherPathButNotTheOwnOne)
{
    DesignerEnv env;
    Spec a, b;
    a.objects.push_back(box(0, 0, 10, 10));
    b.objects.push_back(box(0, 0, 10, 10));
    b.objects.push_back(box(20, 0, 10, 10));
    env.open(a, "first.fmt");
    platform::testing::writeFile(env.dir / "second.fmt", labelformat::testing::build(b));
    std::string own = (env.dir / "FIRST.FMT").string();
    own.replace(0, env.dir.path().string().size(), env.dir.path().string());
    env.frame.execute("Open " + own);
    EXPECT_EQ(env.doc().path(), env.dir / "first.fmt");
    env.frame.execute("Open " + (env.dir / "second.fmt").string());
    EXPECT_EQ(env.doc().path(), env.dir / "second.fmt");
    EXPECT_EQ(env.doc().count(), 2u);
}

// answer is the number of the message box button: 6 for Yes, 7 for No, 2 for Cancel. result is 0
// when the caller may go on and -1 when it must stop. withPath tells a format opened from disk
// from a new one, for which a file name has to be supplied.
struct SaveCase {
    const char* name;
    bool changed;
    int answer;
    bool withPath;
    int result;
    bool saved;
};
WMS_CASE_PRINTS_NAME(SaveCase)

class SaveIfChanged : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveIfChanged, AnswersDecide)
{
    const SaveCase& c = GetParam();
    DesignerEnv env;
    Spec spec;
    spec.objects.push_back(box(0, 0, 10, 10));
    if (c.withPath) env.open(spec, "kept.fmt");
    const fs::path target = c.withPath ? env.dir / "kept.fmt" : env.dir / "new.fmt";
    // An hour back, so that a save within the file system's time step
    // still shows as a change.
    if (fs::exists(target)) fs::last_write_time(target, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto before = fs::exists(target) ? fs::last_write_time(target) : fs::file_time_type{};
    if (!c.withPath) env.host.saveNames.push_back(target);
    env.doc().SetChangedFnV(c.changed);
    env.messages.answers = {c.answer};
    EXPECT_EQ(env.frame.SaveIfChangedFnSW(0), c.result);
    // Existence proves a save for the new file alone. The opened one was on disk before, so there
    // the write time has to differ from the one set back an hour.
    EXPECT_EQ(fs::exists(target) && (!c.withPath || fs::last_write_time(target) != before), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveIfChanged,
                         ::testing::Values(SaveCase{"Unchanged", false, 6, true, 0, false},
                                           SaveCase{"CancelStops", true, 2, true, -1, false},
                                           SaveCase{"NoGoesOn", true, 7, true, 0, false},
                                           SaveCase{"YesSaves", true, 6, true, 0, true},
                                           SaveCase{"YesAsksANameFirst", true, 6, false, 0, true}),
                         platform::testing::CaseName());

TEST(Tools, StartedByTheirCommandLine)
{
    DesignerEnv env;
    // The entry has to be written before the command looks it up. The command line must reach the
    // host as one string with its quotes intact.
    WritePrivateProfileString("Tool Path", "Img", "/opt/tools/image-tool --open 'a b'", MQLGetIniFileName());
    env.frame.FmtCommandFnV(2011);
    env.frame.FmtCommandFnV(2010);  // nothing set: nothing starts
    EXPECT_EQ(env.host.tools, std::vector<std::string>{"/opt/tools/image-tool --open 'a b'"});
}

TEST(InsertMode, TogglesAndChecks)
{
    DesignerEnv env;
    EXPECT_FALSE(env.frame.checked(2108));
    // 3047 is sent but 2108 is asked for its check mark: the tool button and the command share the
    // document's insert mode.
    env.frame.FmtCommandFnV(3047);
    EXPECT_TRUE(env.doc().insertMode());
    EXPECT_TRUE(env.frame.checked(2108));
}

}  // namespace
}  // namespace designer::testing
