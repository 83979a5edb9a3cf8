// A product's materials issued at the terminal (0042) and the charge check
// of a mixing order (0048, 0049), through RunCommand on SQLite and
// PostgreSQL with requests laid out by the terminal simulator: the replies
// byte for byte, and the tables afterwards as an independent client reads
// them.
#include "command_run.h"
#include "databases.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/statement_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
using testing_run::errors;
using testing_run::frame;
using Rows = std::vector<std::vector<std::string>>;

// Warehouse 01 (the terminal's) and 07 (not); the day is 2026-12-28.
template <class Param>
class ProductionDatabase : public testing_db::OnBothDatabasesOf<Param> {
protected:
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<Param>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        session = std::make_unique<platform::testing::TestDatabase::Session>(*this->db);
        data.warehouses[1] = {"倉庫一", "11", "1", "1", "1", "2", "2", true};
        data.warehouses[7] = {"倉庫七", "11", "1", "1", "1", "2", "2", true};
        slot.number = 3;
        slot.warehouseList = "01";
    }
    void exec(const std::string& sql) { session->exec(sql); }
    Rows query(const std::string& sql) { return platform::testing::oracleQuery(this->root, *this->db, sql); }
    CommandRun run(const char* code, const std::string& fields, char own = 'h')
    {
        const RequestFrame request(sim::request(3, code, fields, own));
        return RunCommand(request, data, configured ? &slot : nullptr, clock, this->connection.get());
    }

    std::unique_ptr<platform::testing::TestDatabase::Session> session;
    ServerData data;
    TerminalSlot slot;
    bool configured = true;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

// ---- Product urgent goods-out (0042) ---------------------------------------

// Stock of every material, so the first line comes with its lot.
const char* const kStock =
    "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
    "('01', 'C1', 'M1', 'A', 'L1', 50), ('01', 'C2', 'M2', 'A', 'L2', 50), ('01', 'C3', 'M3', 'A', 'L3', 50)";

// Product PROD: material M1 (2 each), semi-finished S1 (1.5 each) made of
// M2 (2 each) and semi-finished S2 (1 each) made of M3 (0.5 each); M9 lies
// in warehouse 07 only. Line reply 1042 shows the line's index and order.
const char* const kRecipe =
    "INSERT INTO t_relation (parent_cd, sub_cd, relation_flg, num, order_flg) VALUES "
    "('PROD', 'M1', '2', 2, 1), ('PROD', 'S1', '1', 1.5, 2), ('S1', 'M2', '4', 2, 1), ('S1', 'S2', '3', 1, 2), "
    "('S2', 'M3', '5', 0.5, 1), ('PROD', 'M9', '2', 1, 3), ('LONGPRODUCT1', 'M1', '2', 1, 1), "
    "('LONGPRODUCT2', 'M2', '2', 1, 1), ('LOOP', 'M1', '2', 1, 1), ('LOOP', 'L2', '1', 1, 2), "
    "('L2', 'LOOP', '1', 1, 1)";
const char* const kItems =
    "INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('M1', 'A', '材料一', '01', 'C1'), "
    "('M2', 'A', '材料二', '01', 'C2'), ('M3', 'A', '材料三', '01', 'C3'), ('M9', 'A', '材料九', '07', 'C9')";

struct ProductAsk {
    sim::ProductOutFields fields;
    // What the reply shows: "1042 <order> <index> <item>", "1069 120" or
    // "1032 <count> <orders...>".
    std::string shown;
};
struct ProductCase {
    std::string name;
    std::vector<const char*> seed;
    std::vector<ProductAsk> asks;
    std::string log;
    // t_product afterwards: orderno, indexno, product_code, denotenum, status.
    Rows products;
    // t_output afterwards: orderno, indexno, item_code, denotenum x 1000,
    // status, typeflag, operateid, procflag.
    Rows lines;
    bool configured = true;
};
WMS_CASE_PRINTS_NAME(ProductCase)

std::string shownOf(const CommandRun& r)
{
    const sim::Reply reply{r.reply};
    const std::string d = reply.data();
    if (reply.code() == "1069") return "1069 " + d.substr(2, 3);
    if (reply.code() == "1032") {
        std::string s = "1032 " + d.substr(2, 2);
        for (std::size_t at = 4; at + 16 <= d.size(); at += 16) {
            std::string o = d.substr(at, 16);
            s += " " + o.erase(o.find_last_not_of(' ') + 1);
        }
        return s;
    }
    const std::optional<sim::LineShown> line = sim::readLine(reply);
    if (reply.code() != "1042" || !line) return "reply " + reply.code();
    return "1042 " + line->orderNo + " " + std::to_string(line->index) + " " + line->itemCode;
}

const sim::ProductOutFields kMakeThree{"PROD", "U1", '0', 3};
const std::string kBase = "HT1228PROD";
const Rows kThreeProds{{"HT1228PROD01", "1", "M1", "6000", "1", "2", "U1", "1"},
                       {"HT1228PROD01", "2", "M2", "9000", "0", "2", "U1", "1"},
                       {"HT1228PROD01", "3", "M3", "2250", "0", "2", "U1", "1"}};

const std::vector<ProductCase> kProductCases{
    // The recipe's materials three levels deep, in recipe order, of the
    // terminal's warehouses; the first is handed out at once.
    {"ThreeLevelsOfRecipeAndTheFirstLineHandedOut",
     {},
     {{kMakeThree, "1042 HT1228PROD01 1 M1"}},
     "",
     {{kBase, "1", "PROD", "3", "1"}},
     kThreeProds},
    {"TwoCreatesOfOneDayGetIndexesOneAndTwo",
     {},
     {{kMakeThree, "1042 HT1228PROD01 1 M1"}, {{"PROD", "U2", '0', 1}, "1042 HT1228PROD02 1 M1"}},
     "",
     {{kBase, "1", "PROD", "3", "1"}, {kBase, "2", "PROD", "1", "1"}},
     {kThreeProds[0], kThreeProds[1], kThreeProds[2], {"HT1228PROD02", "1", "M1", "2000", "1", "2", "U2", "1"},
      {"HT1228PROD02", "2", "M2", "3000", "0", "2", "U2", "1"},
      {"HT1228PROD02", "3", "M3", "750", "0", "2", "U2", "1"}}},
    // Only eight characters of the code enter the numbers: two such
    // products share the day's base number.
    {"LongCodesShareTheBaseNumber",
     {},
     {{{"LONGPRODUCT1", "U1", '0', 1}, "1042 HT1228LONGPROD01 1 M1"},
      {{"LONGPRODUCT2", "U1", '0', 1}, "1042 HT1228LONGPROD02 1 M2"}},
     "",
     {{"HT1228LONGPROD", "1", "LONGPRODUCT1", "1", "1"}, {"HT1228LONGPROD", "2", "LONGPRODUCT2", "1", "1"}},
     {{"HT1228LONGPROD01", "1", "M1", "1000", "1", "2", "U1", "1"},
      {"HT1228LONGPROD02", "1", "M2", "1000", "1", "2", "U1", "1"}}},
    // The operator id stands where 0032 keeps its warehouse and inspection
    // flag; the hand-out does not read it: warehouse 0, ordinary work.
    {"AnOperatorIdOfDigitsIsNoWarehouseNorInspection",
     {},
     {{{"PROD", "071x", '0', 1}, "1042 HT1228PROD01 1 M1"}},
     "",
     {{kBase, "1", "PROD", "1", "1"}},
     {{"HT1228PROD01", "1", "M1", "2000", "1", "2", "071x", "1"},
      {"HT1228PROD01", "2", "M2", "3000", "0", "2", "071x", "1"},
      {"HT1228PROD01", "3", "M3", "750", "0", "2", "071x", "1"}}},
    {"NoProductsMakeLinesOfNothing",
     {},
     {{{"PROD", "U1", '0', 0}, "1042 HT1228PROD01 1 M1"}},
     "",
     {{kBase, "1", "PROD", "0", "1"}},
     {{"HT1228PROD01", "1", "M1", "0", "1", "2", "U1", "1"},
      {"HT1228PROD01", "2", "M2", "0", "0", "2", "U1", "1"},
      {"HT1228PROD01", "3", "M3", "0", "0", "2", "U1", "1"}}},
    // The hundredth would write "99" again and merge two orders.
    {"TheHundredthOfADayIsRefused",
     {"INSERT INTO t_product (orderno, indexno, product_code, status) VALUES ('HT1228PROD', 99, 'PROD', '1')"},
     {{kMakeThree, "1069 120"}},
     "製品緊急出庫実績受信、本日の製品緊急出庫が99件を超えました。",
     {{kBase, "99", "PROD", "NULL", "1"}},
     {}},
    // A recipe leading back to its product leaves neither the order nor
    // the line before the loop.
    {"ARecipeLeadingBackLeavesNothing",
     {},
     {{{"LOOP", "U1", '0', 1}, "1069 120"}},
     "レシピが循環しています: LOOP → L2 → LOOP | 製品緊急出庫実績受信、出庫指示作成失敗。",
     {},
     {}},
    // No material of the recipe lies where the terminal works: no order
    // without a line, and the log says why.
    {"NoMaterialInTheTerminalsWarehousesLeavesNothing",
     {"INSERT INTO t_relation (parent_cd, sub_cd, relation_flg, num, order_flg) VALUES ('OUTSIDE', 'M9', '2', 1, 1)"},
     {{{"OUTSIDE", "U1", '0', 1}, "1069 120"}},
     "製品緊急出庫実績受信、端末の倉庫に出庫する原料がありません。",
     {},
     {}},
    {"TheListOfTheDaysOpenOrders",
     {"INSERT INTO t_output (stock_no, orderno, indexno, item_code, status, typeflag) VALUES "
      "('01', 'HT1228PROD02', 1, 'M1', '0', '2'), ('01', 'HT1228PROD02', 2, 'M1', '0', '2'), "
      "('01', 'HT1228PROD01', 1, 'M1', '0', '2'), ('01', 'HT1228PROD03', 1, 'M1', '3', '2'), "
      "('07', 'HT1228PROD04', 1, 'M1', '0', '2'), ('01', 'HT1227PROD01', 1, 'M1', '0', '2'), "
      "('01', 'HT1228PROD05', 1, 'M1', '0', '0')"},
     {{{"PROD", "U1", '1', 0}, "1032 02 HT1228PROD01 HT1228PROD02"}},
     "",
     {},
     {{"HT1227PROD01", "1", "M1", "0", "0", "2", "", "0"},
      {"HT1228PROD01", "1", "M1", "0", "0", "2", "", "0"},
      {"HT1228PROD02", "1", "M1", "0", "0", "2", "", "0"},
      {"HT1228PROD02", "2", "M1", "0", "0", "2", "", "0"},
      {"HT1228PROD03", "1", "M1", "0", "3", "2", "", "0"},
      {"HT1228PROD04", "1", "M1", "0", "0", "2", "", "0"},
      {"HT1228PROD05", "1", "M1", "0", "0", "0", "", "0"}}},
    {"NoOpenOrderListsNone", {}, {{{"PROD", "U1", '9', 0}, "1032 -1"}}, "", {}, {}},
    {"NoProductCode", {}, {{{"", "U1", '0', 1}, "1069 120"}}, "製品緊急出庫実績受信、製品コードなし。", {}, {}},
    {"ANegativeCount", {}, {{{"PROD", "U1", '0', -1}, "1069 120"}}, "製品緊急出庫実績受信、製品数が不正です。", {}, {}},
    {"ATerminalNotConfigured",
     {},
     {{kMakeThree, "1069 120"}},
     "製品緊急出庫実績受信、HT機械号設定エラー",
     {},
     {},
     false},
};

constexpr const char* kProducts =
    "SELECT orderno, indexno, product_code, CAST(denotenum AS INTEGER), status FROM t_product ORDER BY orderno, "
    "indexno";
constexpr const char* kLines =
    "SELECT orderno, indexno, item_code, CAST(round(denotenum * 1000) AS INTEGER), status, typeflag, operateid, "
    "procflag FROM t_output ORDER BY orderno, indexno";

class ProductOrders : public ProductionDatabase<std::tuple<Dialect, ProductCase>> {
protected:
    const ProductCase& param() const { return std::get<1>(GetParam()); }
};

TEST_P(ProductOrders, RecordTheOrderExpandItAndHandOutItsFirstLine)
{
    exec(kRecipe);
    exec(kItems);
    exec(kStock);
    for (const char* sql : param().seed) exec(sql);
    configured = param().configured;
    std::string log;
    char own = 'a';
    for (const ProductAsk& a : param().asks) {
        const CommandRun r = run("0042", sim::productOutFields(a.fields), own++);
        EXPECT_EQ(sim::check(sim::Reply{r.reply}), "") << r.reply;
        EXPECT_EQ(shownOf(r), a.shown);
        // The new order is the terminal's goods-out slip from now on.
        if (a.shown.starts_with("1042 ")) {
            EXPECT_EQ(slot.outOrder, a.shown.substr(5, a.shown.find(' ', 5) - 5));
        }
        log += (log.empty() || errors(r).empty() ? "" : " | ") + errors(r);
    }
    EXPECT_EQ(log, param().log);
    EXPECT_EQ(query(kProducts), param().products);
    EXPECT_EQ(query(kLines), param().lines);
}
ON_BOTH_DATABASES_WITH(ProductOrders, kProductCases);

class ProductOrderFaults : public ProductionDatabase<Dialect> {};

// The day's list reply, byte for byte.
TEST_P(ProductOrderFaults, TheListReplyByteForByte)
{
    exec("INSERT INTO t_output (stock_no, orderno, indexno, item_code, status, typeflag) VALUES "
         "('01', 'HT1228PROD01', 1, 'M1', '0', '2')");
    const CommandRun r = run("0042", sim::productOutFields({"PROD", "U1", '1', 0}));
    EXPECT_EQ(r.reply, frame("1032", "03" "01" "HT1228PROD01    " "\n"));
}

// Whichever statement fails, the command answers 120 and leaves the
// tables as they were.
TEST_P(ProductOrderFaults, AFailingStatementLeavesEveryTableAsItWas)
{
    exec(kRecipe);
    exec(kItems);
    const Rows products = query(kProducts), lines = query(kLines);
    int struck = 0;
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        PlantStatementFault({n, StatementFault::Refused});
        const CommandRun r = run("0042", sim::productOutFields(kMakeThree), char('A' + n % 26));
        const bool hit = StatementFaultStruck();
        ClearStatementFault();
        if (!hit) break;
        ++struck;
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(query(kProducts), products);
        EXPECT_EQ(query(kLines), lines);
    }
    EXPECT_GT(struck, 8) << "the order, the expansion and the hand-out each failed once";
}
ON_BOTH_DATABASES(ProductOrderFaults);

// ---- Mixing checks (0048, 0049) --------------------------------------------

// Designation D1 of product A1: materials X, Y, Z in four batches, five
// rows charged (batch 1 whole, X of batch 2 and 3); its results carry the
// same flags, one of them NULL (not yet checked).
class MixingChecks : public ProductionDatabase<Dialect> {
protected:
    void SetUp() override
    {
        ProductionDatabase::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        std::string rows, results;
        int index = 0;
        for (int batch = 1; batch <= 4; ++batch)
            for (const char* m : {"X", "Y", "Z"}) {
                const bool charged = batch == 1 || (std::string(m) == "X" && batch <= 3);
                const std::string i = std::to_string(++index), b = std::to_string(batch);
                rows += std::string(rows.empty() ? "" : ", ") + "('D1', " + i + ", " + b + ", 'A1', '製品一', '" + m +
                        "', " + (charged ? "1" : "0") + ")";
                results += std::string(results.empty() ? "" : ", ") + "('D1', " + i + ", 1, " + b + ", '" + m + "', " +
                           (charged ? "1" : (index == 12 ? "NULL" : "0")) + ")";
                // Row 12 is not yet checked on either side.
                if (index == 12) rows.replace(rows.rfind(", 0)"), 4, ", NULL)");
            }
        exec("INSERT INTO t_combination (designationid, indexno, currentnum, artcd, artname, stockcd, pic2b) VALUES " +
             rows);
        exec("INSERT INTO t_combination_detail (designationid, indexno, subindexno, currentnum, stockcd, pic2b) "
             "VALUES " +
             results);
    }
    Rows flags()
    {
        return query(
            "SELECT c.indexno, c.pic2b, d.pic2b FROM t_combination c JOIN t_combination_detail d ON "
            "d.designationid = c.designationid AND d.indexno = c.indexno ORDER BY c.indexno");
    }
};

TEST_P(MixingChecks, TheDesignationsProductAndProgress)
{
    struct Case {
        const char* name;
        bool configured;
        std::string designation;
        std::string reply;  // the data after the terminal number
        std::string log;
    };
    const std::string sp8(8, ' ');
    const Case cases[] = {
        {"TwelveRowsFiveChargedThreeABatch", true, "D1",
         "D1" + std::string(14, ' ') + "A1" + std::string(14, ' ') + "\x90\xbb\x95\x69\x88\xea" + std::string(42, ' ') +
             "000012000005000003" + sp8,
         ""},
        {"AnUnknownDesignationComesBackBlank", true, "D9", std::string(80, ' ') + "000000000000000000" + sp8,
         "総投入行数取得失敗"},
        {"NoDesignation", true, "", std::string(80, ' ') + "000000000000000000" + sp8, ""},
        {"ATerminalNotConfigured", false, "D1", std::string(80, ' ') + "000000000000000000" + sp8,
         "配合検品要求受信、HT機械号設定エラー"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configured = c.configured;
        const CommandRun r = run("0048", sim::mixFields(c.designation));
        EXPECT_EQ(sim::check(sim::Reply{r.reply}), "") << r.reply;
        EXPECT_EQ(r.reply, frame("1058", c.reply));
        EXPECT_EQ(errors(r), c.log);
    }
}

TEST_P(MixingChecks, AMaterialIsChargedOnceInItsBatch)
{
    struct Case {
        const char* name;
        bool configured;
        sim::ChargeFields fields;
        int result;
        std::string log;
    };
    const Case cases[] = {
        {"YOfBatchTwo", true, {"D1", 2, "Y"}, 0, ""},
        {"YOfBatchTwoAgain", true, {"D1", 2, "Y"}, 2, "投入原料取得失敗"},
        {"AResultNotYetChecked", true, {"D1", 4, "Z"}, 0, ""},
        {"NotInThatBatch", true, {"D1", 5, "X"}, 2, "投入原料取得失敗"},
        {"ABatchOfBlanksIsNone", true, {"D1", 0, "Y", "        "}, 2, "投入原料取得失敗"},
        {"ATerminalNotConfigured", false, {"D1", 3, "Y"}, 2, "投入検品要求受信、HT機械号設定エラー"},
    };
    char own = 'a';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configured = c.configured;
        const CommandRun r = run("0049", sim::chargeFields(c.fields), own++);
        EXPECT_EQ(r.reply, frame("1059", (c.result ? "02" : "00") + std::string(8, ' '), char(own - 1)));
        EXPECT_EQ(errors(r), c.log);
    }
    const Rows after = flags();
    ASSERT_EQ(after.size(), 12u);
    // Rows 5 (Y of batch 2) and 12 (Z of batch 4) are charged now, lines
    // and results alike; row 6 (Z of batch 2) is not.
    EXPECT_EQ(after[4], (Rows::value_type{"5", "1", "1"}));
    EXPECT_EQ(after[11], (Rows::value_type{"12", "1", "1"}));
    EXPECT_EQ(after[5], (Rows::value_type{"6", "0", "0"}));
    EXPECT_EQ(query("SELECT count(*) FROM t_combination WHERE pic2b = 1"), (Rows{{"7"}}));
}

// A failed second update takes the first back: the material stays to be
// charged, lines and results alike, and answers 3.
TEST_P(MixingChecks, AFailedMarkTakesBothBack)
{
    const Rows before = flags();
    for (const auto& [at, log] : {std::pair{2, "投入検品要求受信、データ1更新失敗。"},
                                  std::pair{3, "投入検品要求受信、データ2更新失敗。"}}) {
        PlantStatementFault({at, StatementFault::Refused});
        const CommandRun r = run("0049", sim::chargeFields({"D1", 2, "Y"}), char('a' + at));
        EXPECT_TRUE(StatementFaultStruck());
        ClearStatementFault();
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.reply, frame("1059", "03" + std::string(8, ' '), char('a' + at)));
        EXPECT_NE(errors(r).find(log), std::string::npos) << errors(r);
        EXPECT_EQ(flags(), before);
    }
}

// Two terminals scanning the same material of a batch at once, each on a
// connection of its own: one is told 0, the other 2.
TEST_P(MixingChecks, TwoTerminalsAtOnceGetZeroAndTwo)
{
    if (db->dialect() != Dialect::PostgreSQL) GTEST_SKIP() << "one writer at a time on the file database";
    for (auto isolation : {dbbridge::odbc::Isolation::ReadCommitted, dbbridge::odbc::Isolation::Serializable}) {
        exec("UPDATE t_combination SET pic2b = 0 WHERE indexno = 9");
        exec("UPDATE t_combination_detail SET pic2b = 0 WHERE indexno = 9");
        std::vector<std::string> results(2);
        std::vector<std::thread> threads;
        for (int t = 0; t < 2; ++t)
            threads.emplace_back([&, t] {
                std::string error;
                auto conn = dbbridge::odbc::Connection::open({db->dsn(), "", "", {}}, &error);
                if (!conn || !conn->isolate(isolation, &error)) return;
                TerminalSlot own;
                own.number = t + 1;
                const RequestFrame request(sim::request(t + 1, "0049", sim::chargeFields({"D1", 3, "Z"})));
                results[std::size_t(t)] = sim::Reply{RunCommand(request, data, &own, clock, conn.get()).reply}.data();
            });
        for (std::thread& t : threads) t.join();
        std::sort(results.begin(), results.end());
        EXPECT_EQ(results, (std::vector<std::string>{"00" + std::string(8, ' '), "02" + std::string(8, ' ')}));
        EXPECT_EQ(query("SELECT c.pic2b, d.pic2b FROM t_combination c JOIN t_combination_detail d ON "
                        "d.indexno = c.indexno WHERE c.indexno = 9"),
                  (Rows{{"1", "1"}}));
    }
}
ON_BOTH_DATABASES(MixingChecks);

}  // namespace
}  // namespace terminalserver
