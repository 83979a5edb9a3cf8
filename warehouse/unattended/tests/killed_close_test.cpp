// The automatic close killed after each of its steps and the program
// started again after the close's minute, on both databases: a child
// process runs the scheduler's close (the result send of goods-in and
// goods-out, the history copy and the clean-up) with the close date kept
// in t_sysconfig and kills itself (SIGKILL) after the n-th step; the
// restarted program's first tick at 23:05 must see the day unclosed and
// run the close again, which finishes it: every finished result at the
// host once, every finished line in the history once, the open lines
// kept, and the day closed.
#include "exchange_fixture.h"
#include "goods_line_close.h"
#include "platform/testing.h"
#include "record_fixture.h"
#include "warehouse/exchange/export.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/frame/database.h"
#include "warehouse/unattended/scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace unattended {
namespace {

using frame::testing::Dialect;
using platform::testing::readFile;

// The close of the goods lines as the unattended close runs it, with
// between() after each step.
struct GoodsLineClose : JobWork {
    std::function<void()> between = [] {};
    int closes = 0;
    void run(Job job) override
    {
        if (job != Job::DayClose) return;
        ++closes;
        exchange::testing::CloseGoodsLines({{1, "INFACT_COL"}, {2, "OUTFACT_COL"}}, between);
    }
};

SchedulerSettings closeAtEleven()
{
    return {.autoProc = "1",
            .dayProcTime = "23:00:00",
            .watch = "0",
            .watchTimer = "1",
            .factWatch = "0",
            .factWatchTimer = "1",
            .factWatchCombi = "0",
            .factWatchTimerCombi = "1"};
}

class KilledClose : public records::testing::RecordDbTest<Dialect> {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        if (!db_) return;
        db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
        std::string captions;
        for (int i = 1; i <= 30; ++i) captions += (i > 1 ? ",項目" : "項目") + std::to_string(i);
        std::string layouts;
        for (int mode : {3, 4})
            layouts += exchange::FormatKey(*exchange::ExchangeKindOfMode(mode)) + "=0\n" + std::to_string(mode) +
                       "SETDATA=" + captions + "\n";
        exchange::testing::writeSettings(
            root_,
            "[SYSTEM]\nNUMPRECISION=2\nFACTFROMIODETAIL=0\n[FACTGETSET]\nMETHODOUT=2\nOIWRMODE=0\n"
            "OOWRMODE=0\n[PATH]\nIOPERATE=" +
                (root_.dat() / "in.txt").string() + "\nOOPERATE=" + (root_.dat() / "out.txt").string() + "\n[SET]\n" +
                layouts + "[CSV_COL]\nINFACT_COL=1,8,14\nOUTFACT_COL=1,8,14\n");
    }
    void TearDown() override
    {
        exchange::WatchSendSteps(nullptr);
        RecordDbTest::TearDown();
    }
    // Finished lines of both sides and an open one of each; no close yet.
    void fillDay() const
    {
        for (const char* table :
             {"t_history", "t_input", "t_input_detail", "t_output", "t_output_detail", "t_input_tmp",
              "t_input_detail_tmp", "t_output_tmp", "t_output_detail_tmp", "t_input_snapshot", "t_output_snapshot"})
            db_->exec(std::string("DELETE FROM ") + table);
        db_->exec("DELETE FROM t_sysconfig WHERE key_id = 'HX7K_AUTOCLOSEDATE'");
        const std::string head =
            " (orderno, indexno, typeflag, item_code, item_type, lotno, cell_no, denotenum, realnum, status, "
            "orderdate, stock_no, realdate, ";
        for (const auto& [lines, partner, prefix] :
             {std::tuple{"t_input", "supply_code", "R"}, std::tuple{"t_output", "dest_code", "S"}})
            for (int i = 1; i <= 3; ++i)
                db_->exec(std::string("INSERT INTO ") + lines + head + partner + ") VALUES ('" + prefix +
                          std::to_string(i) + "', 1, '0', 'P1', 'A', '', '010101', 5, " +
                          (i == 3 ? "0, '0'" : std::to_string(i) + ", '3'") +
                          ", '2026-12-01 00:00:00', '01', '2026-12-01 15:30:00', 'C1')");
        for (const char* file : {"in.txt", "out.txt"}) std::filesystem::remove(root_.dat() / file);
    }
    // The program's close at 23:00 in a child killed after step n; false
    // when the close ended before it.
    bool killedAfter(int n) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            frame::program().DbConnection = frame::OpenDb(db_->dsn(), "", "");
            exchange::testing::stopAt = n;
            exchange::WatchSendSteps(&exchange::testing::passSendStep);
            platform::FixedClock clock{platform::makeLocalTime(2026, 12, 1, 23, 0, 0)};
            GoodsLineClose work;
            work.between = exchange::testing::passStep;
            TableCloseDates dates;
            Scheduler scheduler{clock, closeAtEleven, work, dates, [](const std::string&, const std::string&) {}};
            scheduler.dayTick();
            ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the close after step " << n << " ended " << status;
        return false;
    }
    std::vector<std::string> column(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& r : db_->query(sql)) out.push_back(r[0]);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> atTheHost() const
    {
        std::vector<std::string> lines;
        for (const char* file : {"in.txt", "out.txt"}) {
            std::istringstream in(readFile(root_.dat() / file));
            for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
};

TEST_P(KilledClose, AfterAnyStepTheRestartAfterItsMinuteFinishesTheDay)
{
    int steps = 0;
    for (int n = 1; n < 30; ++n) {
        SCOPED_TRACE("killed after step " + std::to_string(n));
        fillDay();
        const bool killed = killedAfter(n);
        // The program started again at 23:05: the missed-close rule sees
        // whether the day closed.
        platform::FixedClock clock{platform::makeLocalTime(2026, 12, 1, 23, 5, 0)};
        GoodsLineClose work;
        TableCloseDates dates;
        std::vector<std::string> log;
        Scheduler scheduler{clock, closeAtEleven, work, dates,
                            [&](const std::string& c, const std::string& t) { log.push_back(c + " " + t); }};
        scheduler.dayTick();
        EXPECT_EQ(work.closes, killed ? 1 : 0) << "the close runs again only after a kill";
        EXPECT_EQ(atTheHost(), (std::vector<std::string>{"R1,P1,1.00", "R2,P1,2.00", "S1,P1,1.00", "S2,P1,2.00"}));
        EXPECT_EQ(column("SELECT orderno FROM t_history"), (std::vector<std::string>{"R1", "R2", "S1", "S2"}));
        EXPECT_EQ(column("SELECT orderno FROM t_input UNION ALL SELECT orderno FROM t_output"),
                  (std::vector<std::string>{"R3", "S3"}));
        EXPECT_EQ(dates.lastCloseDate(), "2026/12/01");
        if (!killed) break;
        steps = n;
    }
    // Four steps in each of the two sends, one after each of the close's
    // four steps.
    EXPECT_EQ(steps, 12);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, KilledClose, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         [](const ::testing::TestParamInfo<Dialect>& info) {
                             return std::string(info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite");
                         });

}  // namespace
}  // namespace unattended
