// The result screens' command skeleton on both databases: the lines a
// walk reads, a check that refuses before anything is written, a writing
// pass that stands or falls whole, no second command while one runs, and
// the one box each outcome shows.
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

// Grid rows 1 to 6; the marked ones are lines, each writing one reason row
// and answering what its case says.
struct WalkCase {
    std::string name;
    std::set<int> marked;
    std::vector<std::int32_t> answers;  // per line read
    int refusedLine;                    // -1: the check lets every line pass
    ResultCommand::Ended ended;
    LinesOutcome outcome;
    std::size_t stoppedAt;
    std::string stored;  // the reason rows that stand afterwards
    int writes;          // write hooks run
};
WMS_CASE_PRINTS_NAME(WalkCase)

constexpr auto kWritten = ResultCommand::Ended::Written;
const WalkCase kWalks[] = {
    {"EveryLineWritten", {1, 3, 4}, {1, 1, 1}, -1, kWritten, LinesOutcome::Saved, 3, "1,3,4,", 3},
    {"NoLineMarkedWritesNothing", {}, {}, -1, kWritten, LinesOutcome::Saved, 0, "", 0},
    {"ALineTakenMeanwhileUndoesTheOnesBefore", {1, 3, 4}, {1, 0, 1}, -1, kWritten, LinesOutcome::Taken, 1, "", 2},
    {"AFailedLineUndoesTheOnesBefore", {2, 5, 6}, {1, 1, -1}, -1, kWritten, LinesOutcome::Failed, 2, "", 3},
    // The write answers done, but its statement was refused.
    {"ARefusedStatementFailsTheLine", {1, 2}, {1, 99}, -1, kWritten, LinesOutcome::Failed, 1, "", 2},
    {"ARefusalOfTheCheckWritesNothing",
     {1, 3, 4},
     {1, 1, 1},
     1,
     ResultCommand::Ended::Refused,
     LinesOutcome::Saved,
     0,
     "",
     0},
};

class ResultWalks : public records::testing::RecordDbTest<std::tuple<Dialect, WalkCase>> {};

TEST_P(ResultWalks, StandOrFallWhole)
{
    const WalkCase& c = std::get<1>(GetParam());
    QWidget owner;
    ResultCommand command(owner, [] { return 7; });
    std::vector<int> lines;
    int writes = 0;
    const auto write = [&](std::size_t i) -> std::int32_t {
        ++writes;
        const std::string code = std::to_string(lines[i]);
        // 99: the first line's code again, which the key refuses.
        const std::string stored = c.answers[i] == 99 ? std::to_string(lines[0]) : code;
        if (c.answers[i] == 99) boxes_.then(std::nullopt);
        frame::RunSql(frame::program().DbConnection, "INSERT INTO t_reason (code, name) VALUES (?, 'x')", {stored}, "0",
                      0);
        return c.answers[i] == 99 ? 1 : c.answers[i];
    };
    if (c.refusedLine >= 0) boxes_.then(Button::Ok);
    ResultCommand::Run run;
    const bool ran = command.exclusive([&] {
        run = command.run(frame::program().DbConnection,
                          {.read =
                               [&](int row) {
                                   // While a walk runs, neither another
                                   // command nor another walk starts.
                                   if (row == 1) {
                                       EXPECT_FALSE(command.exclusive([] { ADD_FAILURE() << "a second command ran"; }));
                                       EXPECT_EQ(command.run(frame::program().DbConnection, {}).ended,
                                                 ResultCommand::Ended::Busy);
                                   }
                                   if (!c.marked.count(row)) return false;
                                   lines.push_back(row);
                                   return true;
                               },
                           .check = [&](std::size_t i) -> std::string {
                               return static_cast<int>(i) == c.refusedLine ? "No." + std::to_string(lines[i]) : "";
                           },
                           .write = write});
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(run.ended, c.ended);
    EXPECT_EQ(run.outcome, c.outcome);
    EXPECT_EQ(run.lines, c.marked.size());
    EXPECT_EQ(run.rows, std::vector<int>(c.marked.begin(), c.marked.end()));
    EXPECT_EQ(run.stoppedAt, c.stoppedAt);
    EXPECT_EQ(writes, c.writes);
    std::string stored;
    for (const auto& r : db_->query("SELECT code FROM t_reason ORDER BY code")) stored += r[0] + ",";
    EXPECT_EQ(stored, c.stored);
    if (c.refusedLine >= 0) {
        ASSERT_FALSE(boxes_.shown().empty());
        EXPECT_EQ(boxes_.shown().back().text, "No." + std::to_string(lines[static_cast<std::size_t>(c.refusedLine)]));
    }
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
