// The five boxes with their titles, icons and default buttons, the failure
// report's texts, LogLine and the day restart of timer.log.
#include "frame_fixture.h"

#include "log/tasklog.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>

namespace frame {
namespace {

using platform::ui::Button;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::ScriptedResponder;
using namespace frame::testing;

// One row pairs a call with the box it must show. The call is stored and not made in the table,
// because it may run only once the test has its responder in place.
struct BoxCase {
    std::string name;
    std::function<void()> show;
    std::string title;
    std::string text;
    Icon icon;
    Buttons buttons;
    Button defaultButton;
};
WMS_CASE_PRINTS_NAME(BoxCase)

class Boxes : public ::testing::TestWithParam<BoxCase> {};

// The recorder is there for the ReportFailure row, which also logs; the other fields are compared
// with the single box shown.
TEST_P(Boxes, HaveTheirTitleIconAndDefault)
{
    const BoxCase& c = GetParam();
    LogRecorder log;
    ScriptedResponder responder;
    // Queues one answer that names no button. The two confirm rows then expect No and Cancel, the
    // same buttons they list as defaults.
    responder.then(std::nullopt);
    c.show();
    ASSERT_EQ(responder.shown().size(), 1u);
    const auto& r = responder.shown()[0];
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.icon, c.icon);
    EXPECT_EQ(r.buttons, c.buttons);
    EXPECT_EQ(r.defaultButton, c.defaultButton);
    // One box used the one queued answer; a box beyond the script would count here.
    EXPECT_EQ(responder.unexpected(), 0);
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores. The confirm rows check the returned answer inside their own call.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Boxes,
    ::testing::Values(
        BoxCase{"ErrorAlone", [] { ErrorBox("失敗"); }, "【VUZOZIZⅡ】エラー・メッセージ", "失敗", Icon::Critical,
                Buttons::Ok, Button::Ok},
        BoxCase{"ErrorWithDetailAfterAnEmptyLine", [] { ErrorBox("失敗", "/site/Tmp/x.txt"); },
                "【VUZOZIZⅡ】エラー・メッセージ", "失敗\n\n/site/Tmp/x.txt", Icon::Critical, Buttons::Ok, Button::Ok},
        BoxCase{"Warning", [] { WarningBox("注意"); }, "【VUZOZIZⅡ】警告メッセージ", "注意", Icon::Exclamation,
                Buttons::Ok, Button::Ok},
        BoxCase{"Info", [] { InfoBox("完了"); }, "【VUZOZIZⅡ】報告メッセージ", "完了", Icon::Information, Buttons::Ok,
                Button::Ok},
        BoxCase{"ConfirmDefaultsToNo", [] { EXPECT_FALSE(ConfirmBox("よろしいですか？")); },
                "【VUZOZIZⅡ】確認メッセージ", "よろしいですか？", Icon::Question, Buttons::YesNo, Button::No},
        BoxCase{"Confirm3DefaultsToCancel", [] { EXPECT_EQ(ConfirmBox3("保存しますか？"), Button::Cancel); },
                "【VUZOZIZⅡ】確認メッセージ", "保存しますか？", Icon::Question, Buttons::YesNoCancel, Button::Cancel},
        BoxCase{"ReportFailureShowsTheNumberedText", [] { ReportFailure(-2147217900, "Cls_Item", "接続エラー", true); },
                "【Cls_Item】エラー・メッセージ", "[No.-2147217900]接続エラー", Icon::Critical, Buttons::Ok,
                Button::Ok}),
    platform::testing::CaseName{});

TEST(Confirm, AnswersAsPressed)
{
    ScriptedResponder responder;
    // Answers are used up in the order queued: the first two go to ConfirmBox, the last two to
    // ConfirmBox3.
    responder.then(Button::Yes).then(Button::No).then(Button::Yes).thenClose();
    EXPECT_TRUE(ConfirmBox("a"));
    EXPECT_FALSE(ConfirmBox("b"));
    EXPECT_EQ(ConfirmBox3("c"), Button::Yes);
    EXPECT_EQ(ConfirmBox3("d"), Button::Cancel);  // closed
    EXPECT_EQ(responder.unexpected(), 0);
}

// The log line carries the source name in front, as in 【X】[No.-5]d, while the box has it in the
// title and starts its text with the number.
TEST(ReportFailure, LogsAlwaysAndShowsOnlyWhenAsked)
{
    LogRecorder log;
    ScriptedResponder responder;
    ReportFailure(13, "PallexoII", "型が一致しません。", false);
    EXPECT_TRUE(responder.shown().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].category, "ER");
    EXPECT_EQ(log.lines[0].text, "【PallexoII】[No.13]型が一致しません。");
    responder.then(std::nullopt);
    ReportFailure(-5, "X", "d", true);
    // The recorder keeps the earlier line, so this one is at index 1; at() throws if it was not
    // logged.
    EXPECT_EQ(log.lines.at(1).text, "【X】[No.-5]d");
    EXPECT_EQ(responder.shown().size(), 1u);
}

// The recorder's sink returns 0 too, so the result alone proves nothing; the empty list shows that
// the sink was not called.
TEST(LogLine, EmptyTextWritesNothing)
{
    LogRecorder log;
    EXPECT_EQ(LogLine("ER", ""), 0);
    EXPECT_EQ(LogLine("INFO", ""), 0);
    EXPECT_TRUE(log.lines.empty());
}

// Uses no LogRecorder, because its sink would catch the line before it reached the task log's
// files.
TEST(LogLine, ReachesTheTaskLogInCp932)
{
    platform::testing::TempDir dir;
    ::setenv("PALLEXO2LOG_ROOT", dir.path().c_str(), 1);
    ASSERT_EQ(LogLine("ER", "接続できません"), 0);
    // Joins every file below the folder, so the test does not depend on how the log names or nests
    // them.
    std::string found;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
        if (e.is_regular_file()) found += platform::testing::readFile(e.path());
    // The category is padded with blanks to eight characters, ER plus six, and the text follows
    // directly as CP932 bytes.
    EXPECT_NE(found.find("ER      " + platform::text::cp932("接続できません")), std::string::npos) << found;
}

// resetProgram stores the address of clock_ in the program, so clock_.set moves the time that
// TimerLog writes.
class TimerLogFile : public ::testing::Test {
protected:
    void SetUp() override { resetProgram(root_, clock_); }
    std::string file() const { return platform::testing::readFile(root_.tmp() / "timer.log"); }
    platform::testing::TempRoot root_;
    // Single-digit hour, minute and second show the zero padding: 8:05:09 must be written as
    // 08:05:09.
    platform::FixedClock clock_{platform::makeLocalTime(2026, 12, 19, 8, 5, 9)};
};

TEST_F(TimerLogFile, KeepsTheEntriesOfOneDay)
{
    TimerLog("NY000123.001 印刷");
    clock_.set(platform::makeLocalTime(2026, 12, 19, 23, 59, 59));
    TimerLog("second");
    EXPECT_EQ(file(), platform::text::cp932("2026-12-19 08:05:09:NY000123.001 印刷\r\n2026-12-19 23:59:59:second\r\n"));

    // Only two seconds after the last entry, but on a new date: the calendar day decides, not the
    // time passed, and the first entry of the day replaces the old contents.
    clock_.set(platform::makeLocalTime(2026, 12, 20, 0, 0, 1));
    TimerLog("next day");
    EXPECT_EQ(file(), "2026-12-20 00:00:01:next day\r\n");
}

// Text of blanks alone counts as empty, and the file is not even created.
TEST_F(TimerLogFile, BlankTextWritesNothing)
{
    TimerLog("   ");
    TimerLog("");
    EXPECT_FALSE(std::filesystem::exists(root_.tmp() / "timer.log"));
}

}  // namespace
}  // namespace frame
