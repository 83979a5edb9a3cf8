// Stock moved between cells (0061), a full box (0018) and the plain answer
// (0019), through RunCommand on SQLite and PostgreSQL with requests laid
// out by the terminal simulator; the box list's file as the worker makes
// it after the commit.
#include "command_run.h"
#include "databases.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "platform/ini.h"
#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/statement_faults.h"
#include "terminalserver/workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace terminalserver {
namespace {

namespace fs = std::filesystem;
using platform::testing::Dialect;
using testing_run::errors;
using testing_run::frame;
using Rows = std::vector<std::vector<std::string>>;

// Warehouses 01 and 02 keep free locations alike, 03 and 04 fixed ones
// alike, 05 is as 01 but mixes lots, 06 as 01 but of another rack type.
// P1/A lot L1 lies in 01 C1 (10) and in 03 F1 (5); P1's default place is
// 03 F1. Quantities travel with two decimals.
template <class Param>
class MoveDatabase : public testing_db::OnBothDatabasesOf<Param> {
protected:
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<Param>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        session = std::make_unique<platform::testing::TestDatabase::Session>(*this->db);
        const WarehouseEntry free{"自由", "11", "1", "1", "1", "0", "2", true};
        const WarehouseEntry fixed{"固定", "11", "1", "1", "0", "0", "2", true};
        data.warehouses[1] = data.warehouses[2] = free;
        data.warehouses[3] = data.warehouses[4] = fixed;
        data.warehouses[5] = free;
        data.warehouses[5].mixflag = "1";
        data.warehouses[6] = free;
        data.warehouses[6].rack.type = "2";
        slot.number = 3;
        exec(
            "INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'C1', '00'), ('01', 'C2', '00'), "
            "('02', 'D1', '00'), ('03', 'F1', '00'), ('04', 'G1', '00'), ('05', 'E1', '00'), ('06', 'H1', '00')");
        exec("INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P1', 'A', '部品一', '03', 'F1')");
        exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, period) VALUES "
            "('01', 'C1', 'P1', 'A', 'L1', 10, '20270101'), ('03', 'F1', 'P1', 'A', 'L1', 5, '20270101')");
    }
    void exec(const std::string& sql) { session->exec(sql); }
    Rows query(const std::string& sql) { return platform::testing::oracleQuery(this->root, *this->db, sql); }
    CommandRun run(const char* code, const std::string& fields, char own = 'h')
    {
        const RequestFrame request(sim::request(3, code, fields, own));
        return RunCommand(request, data, configured ? &slot : nullptr, clock, this->connection.get());
    }
    Rows stock()
    {
        return query(
            "SELECT stock_no, cellno, lotno, CAST(round(realnum * 100) AS INTEGER) FROM t_detail "
            "ORDER BY stock_no, cellno, lotno");
    }
    Rows itemPlace() { return query("SELECT stock_no, cellno FROM t_item WHERE code = 'P1'"); }

    std::unique_ptr<platform::testing::TestDatabase::Session> session;
    ServerData data;
    TerminalSlot slot;
    bool configured = true;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

std::string resultData(int code)
{
    char d[8];
    std::snprintf(d, sizeof d, "03%03d01", code);
    return d + std::string(19, ' ');
}

sim::MoveFields moveOf(const char* from, const char* fromCell, const char* to, const char* toCell, long quantity)
{
    return {"P1", "A", from, fromCell, to, toCell, "L1", "20270101", quantity};
}

struct MoveCase {
    std::string name;
    sim::MoveFields move;
    int result;
    Rows stock;      // stock_no, cellno, lotno, realnum x 100 afterwards
    Rows itemPlace;  // P1's default warehouse and cell afterwards
    std::string log = "";
    bool configured = true;
};
WMS_CASE_PRINTS_NAME(MoveCase)

const Rows kStockBefore{{"01", "C1", "L1", "1000"}, {"03", "F1", "L1", "500"}};
const Rows kPlaceBefore{{"03", "F1"}};

const std::vector<MoveCase> kMoves{
    {"TwoCellsOfOneWarehouse",
     moveOf("01", "C1", "01", "C2", 300),
     0,
     {{"01", "C1", "L1", "700"}, {"01", "C2", "L1", "300"}, {"03", "F1", "L1", "500"}},
     kPlaceBefore},
    {"AllOfTheCellLeavesNoRow", moveOf("01", "C1", "02", "D1", 1000), 0,
     {{"02", "D1", "L1", "1000"}, {"03", "F1", "L1", "500"}}, kPlaceBefore},
    // The item's default place follows a move out of a fixed location.
    {"FixedToFixedMovesTheDefaultPlace", moveOf("03", "F1", "04", "G1", 200), 0,
     {{"01", "C1", "L1", "1000"}, {"03", "F1", "L1", "300"}, {"04", "G1", "L1", "200"}}, {{"04", "G1"}}},
    {"FixedToFreeDiffer", moveOf("03", "F1", "01", "C2", 200), 130, kStockBefore, kPlaceBefore},
    {"MixingRulesDiffer", moveOf("01", "C1", "05", "E1", 200), 130, kStockBefore, kPlaceBefore},
    {"RackTypesDiffer", moveOf("01", "C1", "06", "H1", 200), 130, kStockBefore, kPlaceBefore},
    // A warehouse field outside the table is never looked up in it.
    {"AWarehouseOfMinusOne", moveOf("-1", "C1", "01", "C2", 200), 130, kStockBefore, kPlaceBefore},
    {"AWarehouseOfMinusOneToo", moveOf("01", "C1", "-1", "C2", 200), 130, kStockBefore, kPlaceBefore},
    // As a goods-out lot of missing stock books, the source goes below 0.
    {"MoreThanTheSourceHolds",
     moveOf("01", "C1", "01", "C2", 1500),
     0,
     {{"01", "C1", "L1", "-500"}, {"01", "C2", "L1", "1500"}, {"03", "F1", "L1", "500"}},
     kPlaceBefore},
    {"AnUnknownDestinationCell", moveOf("01", "C1", "01", "C9", 300), 111, kStockBefore, kPlaceBefore,
     "ロット実績受信、棚番不存在。"},
    // The source fails after the destination took the quantity: the
    // destination keeps nothing of it.
    {"AnUnknownSourceCellLeavesTheDestinationAsItWas", moveOf("01", "C9", "01", "C2", 300), 111, kStockBefore,
     kPlaceBefore, "ロット実績受信、棚番不存在。"},
    {"ATerminalNotConfigured", moveOf("01", "C1", "01", "C2", 300), 100, kStockBefore, kPlaceBefore,
     "移動実績受信、HT機械号設定エラー", false},
    // The quantity is unsigned: a minus would move the stock backwards.
    {"ASignedQuantityIsRefused", moveOf("01", "C1", "01", "C2", -500), 108, kStockBefore, kPlaceBefore,
     "移動実績受信、数量が不正です: -00500"},
};

class Moves : public MoveDatabase<std::tuple<Dialect, MoveCase>> {
protected:
    const MoveCase& param() const { return std::get<1>(GetParam()); }
};

TEST_P(Moves, MoveTheLotOrNothing)
{
    configured = param().configured;
    const CommandRun r = run("0061", sim::moveFields(param().move));
    EXPECT_EQ(r.reply, frame("1055", resultData(param().result)));
    EXPECT_EQ(sim::check(sim::Reply{r.reply}), "");
    EXPECT_EQ(errors(r), param().log);
    EXPECT_EQ(stock(), param().stock);
    EXPECT_EQ(itemPlace(), param().itemPlace);
}
ON_BOTH_DATABASES_WITH(Moves, kMoves);

class MoveFaults : public MoveDatabase<Dialect> {};

// Whichever statement of a fixed-location move fails, nothing moves.
TEST_P(MoveFaults, AFailingStatementLeavesStockAndItemAsTheyWere)
{
    CommandRun last;
    int struck = 0;
    for (int n = 1; n <= 30; ++n) {
        SCOPED_TRACE(n);
        PlantStatementFault({n, StatementFault::Refused});
        const CommandRun r = run("0061", sim::moveFields(moveOf("03", "F1", "04", "G1", 200)), char('A' + n));
        const bool hit = StatementFaultStruck();
        ClearStatementFault();
        if (!hit) {
            EXPECT_EQ(r.reply, frame("1055", resultData(0), char('A' + n)));
            break;
        }
        ++struck;
        last = r;
        EXPECT_TRUE(r.failed);
        // A failed read of the cell check answers the failed statement
        // itself, any other step its result code.
        const sim::Reply reply{r.reply};
        EXPECT_TRUE(reply.code() == "1099" || reply.data().substr(2, 3) != "000") << r.reply;
        EXPECT_EQ(stock(), kStockBefore);
        EXPECT_EQ(itemPlace(), kPlaceBefore);
    }
    EXPECT_GT(struck, 4) << "both adjustments and the default place each failed once";
    // The default place is written last; its failure answers 131.
    EXPECT_EQ(sim::Reply{last.reply}.data().substr(2, 3), "131");
    EXPECT_NE(errors(last).find("移動実績受信、マスタ更新失敗。"), std::string::npos) << errors(last);
    EXPECT_EQ(stock(), (Rows{{"01", "C1", "L1", "1000"}, {"03", "F1", "L1", "300"}, {"04", "G1", "L1", "200"}}));
    EXPECT_EQ(itemPlace(), (Rows{{"04", "G1"}}));
}
ON_BOTH_DATABASES(MoveFaults);

// ---- The full box (0018) and the plain answer (0019) -----------------------

class BoxNotices : public MoveDatabase<Dialect> {
protected:
    std::vector<std::string> made()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(root.ini()))
            if (e.path().filename().string().starts_with("MP")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A notice as the worker serves it: the command, then its files.
    std::vector<std::pair<std::string, std::string>> notice(long box, const std::string& dest, char own = 'h')
    {
        const CommandRun r = run("0018", sim::boxFullFields(box, dest), own);
        EXPECT_EQ(r.reply, frame("1056", "03" + std::string(24, ' '), own));
        EXPECT_FALSE(r.failed);
        std::vector<std::pair<std::string, std::string>> log;
        for (const TraceLine& l : r.trace) log.emplace_back(l.tag, l.text);
        WriteTriggerFiles({root.ini(), settings}, r.triggerFiles,
                          [&](std::string_view tag, std::string_view text) { log.emplace_back(tag, text); });
        return log;
    }
    std::string settings = (root.ini() / "KSB.ini").string();
};

TEST_P(BoxNotices, AFileForTheBoxOnlyWhileMplistIsOn)
{
    // Missing and 0: no file.
    EXPECT_TRUE(notice(7, "D1").empty());
    ASSERT_TRUE(platform::ini::writeString(settings, "SYSTEM", "MPLIST", "0"));
    EXPECT_TRUE(notice(7, "D1", 'a').empty());
    EXPECT_TRUE(made().empty());
    ASSERT_TRUE(platform::ini::writeString(settings, "SYSTEM", "MPLIST", "1"));
    const auto log = notice(7, "D1", 'b');
    const std::string path = (root.ini() / "MPD1.007").string();
    EXPECT_EQ(log, (std::vector<std::pair<std::string, std::string>>{{"FP", "通常満杯受信、ファイルの作成成功"},
                                                                     {"FP", path}}));
    // Two notices of one box before it is served: one file.
    notice(7, "D1", 'c');
    notice(123, "D1", 'd');
    EXPECT_EQ(made(), (std::vector<std::string>{"MPD1.007", "MPD1.0123"}));
}

TEST_P(BoxNotices, ADestinationThatIsNoPlainNameGetsNoFile)
{
    ASSERT_TRUE(platform::ini::writeString(settings, "SYSTEM", "MPLIST", "1"));
    for (const char* dest : {"../x", "a/b", ".."}) {
        SCOPED_TRACE(dest);
        const auto log = notice(1, dest);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], (std::pair<std::string, std::string>{"ER", std::string("通常満杯受信、ファイル名が不正です: ") + dest}));
    }
    EXPECT_TRUE(made().empty());
    EXPECT_FALSE(fs::exists(root.ini().parent_path() / "MPx.001"));
}

TEST_P(BoxNotices, AFileThatCannotBeMadeIsLoggedAndStillAnswered)
{
    ASSERT_TRUE(platform::ini::writeString(settings, "SYSTEM", "MPLIST", "2"));
    fs::create_directory(root.ini() / "MPD1.001");  // a folder where the file should be
    const auto log = notice(1, "D1");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], (std::pair<std::string, std::string>{"ER", "通常満杯受信、ファイルの作成失敗"}));
    EXPECT_EQ(log[1].first, "ER");
    EXPECT_NE(log[1].second.find((root.ini() / "MPD1.001").string()), std::string::npos);
}

TEST_P(BoxNotices, ATerminalNotConfiguredIsAnsweredWithoutAFile)
{
    ASSERT_TRUE(platform::ini::writeString(settings, "SYSTEM", "MPLIST", "1"));
    configured = false;
    const auto log = notice(7, "D1");
    EXPECT_EQ(log, (std::vector<std::pair<std::string, std::string>>{{"ER", "通常満杯受信、HT機械号設定エラー"}}));
    EXPECT_TRUE(made().empty());
}

TEST_P(BoxNotices, TheAcknowledgementReadsNothing)
{
    for (bool c : {true, false}) {
        configured = c;
        EXPECT_EQ(run("0019", std::string(40, 'x')).reply, frame("1056", "03" + std::string(24, ' ')));
    }
}
ON_BOTH_DATABASES(BoxNotices);

}  // namespace
}  // namespace terminalserver
