// The result screens' command skeleton: the lines a walk reads before the
// record writes them, the check's messages and refusal, the record's
// answer passed on, no second command while one runs, and the one box each
// outcome shows.
#include "record_fixture.h"

#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "warehouse/kit/result_command.h"

#include <QWidget>
#include <set>

namespace kit {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
using records::testing::DialectCaseName;
using records::testing::onBothDatabases;

// Grid rows 1 to 6; the marked ones are lines, which the write hook
// answers for as its case says.
struct WalkCase {
    std::string name;
    std::set<int> marked;
    ResultCommand::Written written;  // the record's answer
    std::vector<std::string> notes;  // the check's messages that let lines pass
    ResultCommand::Ended ended;
    LinesOutcome outcome;
    std::size_t stoppedAt;
    std::string failedLine;
    std::vector<std::string> boxes;  // every box shown, in order
};
WMS_CASE_PRINTS_NAME(WalkCase)

constexpr auto kWritten = ResultCommand::Ended::Written;
constexpr auto kRefused = ResultCommand::Ended::Refused;
const WalkCase kWalks[] = {
    {"EveryLineWritten", {1, 3, 4}, {}, {}, kWritten, LinesOutcome::Saved, 0, "", {}},
    {"NoLineMarkedReadsNone", {}, {}, {}, kWritten, LinesOutcome::Saved, 0, "", {}},
    {"ATakenLineIsNamed",
     {1, 3, 4},
     {.ended = kWritten, .outcome = LinesOutcome::Taken, .stoppedAt = 1, .lineName = "No.2 P1", .refusal = ""},
     {},
     kWritten,
     LinesOutcome::Taken,
     1,
     "No.2 P1",
     {}},
    {"AFailedLineIsNamed",
     {2, 5, 6},
     {.ended = kWritten, .outcome = LinesOutcome::Failed, .stoppedAt = 2, .lineName = "No.3 P2", .refusal = ""},
     {},
     kWritten,
     LinesOutcome::Failed,
     2,
     "No.3 P2",
     {}},
    // The check's messages come while it runs, its refusal once the
    // window is gone.
    {"ARefusalIsShownAndNothingSettled",
     {1, 3, 4},
     {.ended = kRefused, .outcome = LinesOutcome::Saved, .stoppedAt = 1, .lineName = "No.2 P1", .refusal = "棚なし"},
     {"注意1", "注意2"},
     kRefused,
     LinesOutcome::Saved,
     0,
     "",
     {"注意1", "注意2", "棚なし"}},
};

class ResultWalks : public records::testing::RecordDbTest<std::tuple<Dialect, WalkCase>> {};

TEST_P(ResultWalks, ReadEveryLineFirstAndReportTheRecordsAnswer)
{
    const WalkCase& c = std::get<1>(GetParam());
    QWidget owner;
    ResultCommand command(owner, [] { return 7; });
    std::vector<int> read;
    std::size_t readWhenWritten = 0;
    int writes = 0;
    for (std::size_t i = 0; i < c.boxes.size(); ++i) boxes_.then(Button::Ok);
    ResultCommand::Run run;
    const bool ran = command.exclusive([&] {
        run = command.run({.read =
                               [&](int row) {
                                   // While a walk runs, neither another
                                   // command nor another walk starts.
                                   if (row == 1) {
                                       EXPECT_FALSE(command.exclusive([] { ADD_FAILURE() << "a second command ran"; }));
                                       EXPECT_EQ(command.run({}).ended, ResultCommand::Ended::Busy);
                                   }
                                   if (!c.marked.count(row)) return false;
                                   read.push_back(row);
                                   return true;
                               },
                           .write =
                               [&](ResultCommand::Progress& progress) {
                                   ++writes;
                                   readWhenWritten = read.size();
                                   for (std::size_t i = 0; i < read.size(); ++i) progress.checked(i);
                                   for (const std::string& note : c.notes) progress.note(note);
                                   if (c.written.ended == kRefused) {
                                       EXPECT_EQ(boxes_.shown().size(), c.notes.size()) << "the refusal came too early";
                                       return c.written;
                                   }
                                   progress.writing();
                                   for (std::size_t i = 0; i < read.size(); ++i) progress.written(i);
                                   return c.written;
                               }});
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(readWhenWritten, c.marked.size()) << "every line is read before the record writes";
    EXPECT_EQ(run.ended, c.ended);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_EQ(run.lines, c.marked.size());
    EXPECT_EQ(run.rows, std::vector<int>(c.marked.begin(), c.marked.end()));
    EXPECT_EQ(run.stoppedAt, c.stoppedAt);
    EXPECT_EQ(run.failedLine, c.failedLine);
    std::vector<std::string> shown;
    for (const auto& b : boxes_.shown()) shown.push_back(b.text);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_FALSE(command.busy());
}

INSTANTIATE_TEST_SUITE_P(Dialects, ResultWalks, onBothDatabases(kWalks), DialectCaseName());

// One box per outcome that is not Saved, naming the line; the screen reads
// its lines again only after a taken line.
struct SettleCase {
    std::string name;
    LinesOutcome outcome;
    bool settled;
    std::string box;  // text + "|" + detail as shown
    bool reloaded;
};
WMS_CASE_PRINTS_NAME(SettleCase)
const SettleCase kSettles[] = {
    {"SavedShowsNothing", LinesOutcome::Saved, true, "", false},
    {"FailedNamesTheLine", LinesOutcome::Failed, false, "失敗", false},
    {"TakenNamesTheLineAndReads", LinesOutcome::Taken, false, "取られた", true},
};
class Settles : public records::testing::RecordDbTest<std::tuple<Dialect, SettleCase>> {};

TEST_P(Settles, ShowOneBoxAndReloadOnlyATakenLine)
{
    const SettleCase& c = std::get<1>(GetParam());
    bool reloaded = false;
    if (!c.box.empty()) boxes_.then(Button::Ok);
    EXPECT_EQ(SettleOutcome(c.outcome, "No.3 P1", {.failed = "失敗", .taken = "取られた", .takenTail = "（後）"},
                            [&] { reloaded = true; }),
              c.settled);
    EXPECT_EQ(reloaded, c.reloaded);
    ASSERT_EQ(boxes_.shown().size(), c.box.empty() ? 0u : 1u);
    if (c.box.empty()) return;
    EXPECT_EQ(boxes_.shown()[0].text.substr(0, c.box.size()), c.box);
    const std::string detail = c.outcome == LinesOutcome::Taken ? "No.3 P1（後）" : "No.3 P1";
    EXPECT_NE(boxes_.shown()[0].text.find(detail), std::string::npos) << boxes_.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Dialects, Settles, onBothDatabases(kSettles), DialectCaseName());

}  // namespace
}  // namespace kit
