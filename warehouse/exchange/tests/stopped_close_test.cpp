// A daily close stopped dead at each of its steps and run again: a child
// process runs the result send of goods-in (parts, and goods with no line
// today) and goods-out, the history copy and the clean-up, and kills itself (SIGKILL) at the n-th step of the
// send or between the close's steps; the program then runs the whole close
// again. However far the stopped close came, the host holds every finished
// result once, the history holds every finished line once and the open
// lines stay. To a local send file in append mode and over FTP, on both
// databases.
#include "exchange_fixture.h"
#include "goods_line_close.h"
#include "platform/testing.h"
#include "record_fixture.h"
#include "warehouse/exchange/day_close.h"
#include "warehouse/exchange/export.h"
#include "warehouse/exchange/ftp_paths.h"
#include "warehouse/exchange/layouts.h"
#include "warehouse/frame/database.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;
using namespace exchange::testing;
using frame::testing::Dialect;
using platform::testing::readFile;

// The day: finished lines of both sides, each its own order, and an open
// line of each that the close keeps.
void fillDay(platform::testing::TestDatabase& db)
{
    for (const char* table :
         {"t_history", "t_input", "t_input_detail", "t_output", "t_output_detail", "t_input_tmp", "t_input_detail_tmp",
          "t_output_tmp", "t_output_detail_tmp", "t_input_snapshot", "t_output_snapshot"})
        db.exec(std::string("DELETE FROM ") + table);
    const std::string head =
        " (orderno, indexno, typeflag, item_code, item_type, lotno, cell_no, denotenum, realnum, status, orderdate, "
        "stock_no, realdate, ";
    for (const auto& [lines, partner, prefix, finished] :
         {std::tuple{"t_input", "supply_code", "R", 3}, std::tuple{"t_output", "dest_code", "S", 2}}) {
        for (int i = 1; i <= finished + 1; ++i) {
            const bool open = i > finished;
            db.exec(std::string("INSERT INTO ") + lines + head + partner + ") VALUES ('" + prefix + std::to_string(i) +
                    "', 1, '0', 'P1', 'A', '', '010101', 5, " + (open ? "0, '0'" : std::to_string(i) + ", '3'") +
                    ", '2026-02-01 00:00:00', '01', '2026-02-02 15:30:00', 'C1')");
        }
    }
}

// The host's records of the finished lines, each once.
const std::vector<std::string> kAtTheHost = {"R1,P1,1.00", "R2,P1,2.00", "R3,P1,3.00", "S1,P1,1.00", "S2,P1,2.00"};

using Road = bool;  // true: over FTP
using StoppedParam = std::tuple<Dialect, Road>;

class StoppedClose : public records::testing::RecordDbTest<StoppedParam> {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        if (!db_) return;
        db_->exec("INSERT INTO t_item (code, type, name, deleteflag) VALUES ('P1', 'A', '部品一', '0')");
        std::string where;
        if (ftp()) {
            FTP_TEST_OR_SKIP(server);
            ftp_.make(*server, "stopped-close");
            where = ftp_.login();
        }
        // The goods of goods-in share the parts' send file and have no line
        // today.
        std::string layouts, columns;
        for (const auto& [mode, key] :
             {std::pair{3, "INFACT_COL"}, std::pair{23, "INGFACT_COL"}, std::pair{4, "OUTFACT_COL"}}) {
            layouts +=
                FormatKey(*ExchangeKindOfMode(mode)) + "=0\n" + std::to_string(mode) + "SETDATA=" + captions() + "\n";
            columns += std::string(key) + "=1,8,14\n";
        }
        writeSettings(root_,
                      "[SYSTEM]\nNUMPRECISION=2\nFACTFROMIODETAIL=0\n[FACTGETSET]\nMETHODOUT=2\nOIWRMODE=0\n"
                      "OIGWRMODE=0\nOOWRMODE=0\n[PATH]\nIOPERATE=" +
                          hostPath("in.txt") + "\nOIGPATH=" + hostPath("in.txt") + "\nOOPERATE=" + hostPath("out.txt") +
                          "\n[SET]\n" + layouts + "[CSV_COL]\n" + columns + where);
    }
    void TearDown() override
    {
        WatchSendSteps(nullptr);
        RecordDbTest::TearDown();
    }

    bool ftp() const { return std::get<1>(GetParam()); }
    static std::string captions()
    {
        std::string out;
        for (int i = 1; i <= 30; ++i) out += (i > 1 ? ",項目" : "項目") + std::to_string(i);
        return out;
    }
    std::string hostPath(const std::string& name) const
    {
        return ftp() ? ftp_.location(name) : (root_.dat() / name).string();
    }
    fs::path hostFolder() const { return ftp() ? ftp_.onServer("") : root_.dat(); }

    // The close as the daily-close screen runs it for the goods lines,
    // on records of its own; between after each step.
    static void closeTheDay(const std::function<void()>& between)
    {
        CloseGoodsLines({{1, "INFACT_COL"}, {4, "INGFACT_COL"}, {2, "OUTFACT_COL"}}, between);
    }

    // Runs the close in a child that stops dead at step n; false when it
    // ran to its end without reaching step n.
    bool stoppedAt(int n) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            // A connection of its own: the parent's session stays the parent's.
            frame::program().DbConnection = frame::OpenDb(db_->dsn(), "", "");
            stopAt = n;
            WatchSendSteps(&passSendStep);
            closeTheDay(passStep);
            ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the close at step " << n << " ended " << status;
        return false;
    }

    // Every line of every file the host was given: the send files, and the
    // ones kept under their stamped names; a staged file is not yet the
    // host's.
    std::vector<std::string> atTheHost() const
    {
        std::vector<std::string> lines;
        for (const fs::directory_entry& e : fs::directory_iterator(hostFolder())) {
            const std::string name = e.path().filename().string();
            if (!e.is_regular_file() || name.ends_with(".sending")) continue;
            if (!name.starts_with("in.txt") && !name.starts_with("out.txt")) continue;
            std::istringstream in(readFile(e.path()));
            for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    void emptyTheHost() const
    {
        for (const fs::directory_entry& e : fs::directory_iterator(hostFolder()))
            if (e.path().filename().string().starts_with("in.txt") ||
                e.path().filename().string().starts_with("out.txt"))
                fs::remove(e.path());
    }
    std::vector<std::string> rows(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& r : db_->query(sql)) out.push_back(r[0]);
        std::sort(out.begin(), out.end());
        return out;
    }

    FtpFolder ftp_;
};

TEST_P(StoppedClose, LeavesEachResultAtTheHostOnce)
{
    int steps = 0;
    for (int n = 1; n < 40; ++n) {
        fillDay(*db_);
        emptyTheHost();
        const bool stopped = stoppedAt(n);
        closeTheDay([] {});
        EXPECT_EQ(atTheHost(), kAtTheHost) << "stopped at step " << n;
        EXPECT_EQ(rows("SELECT orderno FROM t_history"), (std::vector<std::string>{"R1", "R2", "R3", "S1", "S2"}))
            << "stopped at step " << n;
        EXPECT_EQ(rows("SELECT orderno FROM t_input UNION ALL SELECT orderno FROM t_output"),
                  (std::vector<std::string>{"R4", "S3"}))
            << "stopped at step " << n;
        if (!stopped) break;
        steps = n;
    }
    // Four steps in each of the two sends with rows, one after each step of
    // the close.
    EXPECT_EQ(steps, 13);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, StoppedClose,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::Values(false, true)),
                         [](const ::testing::TestParamInfo<StoppedParam>& info) {
                             return std::string(std::get<0>(info.param) == Dialect::PostgreSQL ? "PostgreSQL"
                                                                                               : "SQLite") +
                                    (std::get<1>(info.param) ? "_OverFtp" : "_ToALocalFile");
                         });

}  // namespace
}  // namespace exchange
