// The start of urgent entries through RunCommand on SQLite and PostgreSQL:
// the day's order number, the index each kind's counter in KSB.ini issues
// (as an INI reader reads the file afterwards), and the answers without one.
#include "command_run.h"
#include "databases.h"
#include "sim/terminal_sim.h"

#include "platform/ini.h"
#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "terminalserver/dispatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
using testing_run::errors;
using Rows = std::vector<std::vector<std::string>>;

// Part P1 of warehouse 01 with stock in C1, part P2 without stock, the
// finished good G1; the day is 2026-12-28.
template <class Param>
class UrgentDatabase : public testing_db::OnBothDatabasesOf<Param> {
protected:
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<Param>::SetUp();
        // A return from the base SetUp does not end this one, so a skipped or failed set-up must
        // stop here, before the database is used.
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        // The rows are written and seeded through this session, while the commands run on the
        // fixture's own connection.
        session = std::make_unique<platform::testing::TestDatabase::Session>(*this->db);
        data.warehouses[1] = {"倉庫一", "01", "1", "1", "0", "2", "2", true};
        // Only the path is set: no file exists until a case writes one or a command issues an
        // index, so a test starts without counters.
        data.settingsFile = (this->root.path() / "KSB.ini").string();
        // The same number that ask() puts into its request frames.
        slot.number = 3;
        // P2 is a known item but gets no t_detail row below, which separates "no lot" (121) from
        // "unknown item" (120).
        exec(
            "INSERT INTO t_item (code, type, name, stock_no, cellno) VALUES ('P1', 'A', '部品一', '01', 'C1'), "
            "('P2', 'A', '部品二', '01', 'C2')");
        exec("INSERT INTO t_goods (code, symbol, name, class_code) VALUES ('G1', 'g', '製品一', 'K1')");
        exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES "
            "('01', 'C1', 'P1', 'A', 'L1', 5, '2026-12-01 00:00:00')");
    }
    void exec(const std::string& sql) { session->exec(sql); }
    // Sends one urgent request through RunCommand: two blanks, the item code filled with blanks to
    // 16 characters, then the kind. An empty item thus arrives as 16 blanks. With configured false
    // the command gets no slot at all.
    CommandRun ask(char kind, const std::string& item, char own = 'h')
    {
        std::string code = item;
        code.resize(16, ' ');
        const RequestFrame request(sim::request(3, "0021", "  " + code + kind, own));
        return RunCommand(request, data, configured ? &slot : nullptr, clock, this->connection.get());
    }
    std::string ini(const char* section, const char* key)
    {
        return platform::ini::Document::load(data.settingsFile).value(section, key, "<none>");
    }

    std::unique_ptr<platform::testing::TestDatabase::Session> session;
    ServerData data;
    TerminalSlot slot;
    bool configured = true;
    // Fixed, so that the day in the order numbers is always 20261228, as kToday expects.
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

// What reply 1061 shows: the item, the order number and the line index;
// or the NoDataReply reason.
struct Shown {
    std::string item{}, order{};
    // The defaults matter to the comparison: an expected {.noData = 121} matches only if item,
    // order, index and lot were all left unset.
    long index = -1;
    int noData = 0;
    std::string lot{};
    friend bool operator==(const Shown&, const Shown&) = default;
};
// GoogleTest finds this by its argument's type and prints a mismatch as, for example,
// P1/HT20261228/2/0/L1.
void PrintTo(const Shown& s, std::ostream* os)
{
    *os << s.item << "/" << s.order << "/" << s.index << "/" << s.noData << "/" << s.lot;
}
// Reads the reply's data at fixed offsets. A 1069 gives its reason from the three characters after
// the first two: "03120" gives 120. Any other code, or a 1061 too short for the last field,
// becomes "reply " and its code, which matches no expected answer and names itself in the failure.
Shown shown(const CommandRun& r)
{
    const sim::Reply reply{r.reply};
    const std::string d = reply.data();
    auto text = [&](std::size_t at, std::size_t width) {
        std::string t = d.substr(at, width);
        // For a field of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0: the
        // whole text is erased and the result is empty.
        return t.erase(t.find_last_not_of(' ') + 1);
    };
    if (reply.code() == "1069") return {.noData = std::stoi(d.substr(2, 3))};
    if (reply.code() != "1061" || d.size() < 260) return {.item = "reply " + reply.code()};
    return {text(0, 16), text(195, 16), std::stol(d.substr(211, 8)), 0, text(235, 16)};
}

struct Ask {
    // In the cases '1' counts in DCINSETTING, '2' in DCOUTSETTING and '3' in DCCHECKSETTING; '9'
    // writes none of them.
    char kind;
    const char* item;
    Shown answer;
};
struct Counter {
    const char* section;
    const char* order;  // "<none>": not written
    const char* index;
};
struct UrgentCase {
    std::string name;
    std::string iniBefore;
    std::vector<const char*> seed;
    std::vector<Ask> asks;
    std::vector<Counter> counters;
    // The errors of all the case's asks, joined in order.
    std::string log = "";
    // The day takes the place of the first %s only: "N%d%s%s" gives N%d20261228%s, the rest
    // standing as text.
    std::string orderHead = "HT%s";
};
WMS_CASE_PRINTS_NAME(UrgentCase)

constexpr const char* kToday = "HT20261228";

// The next index is one above the larger of the counter and the highest index stored under today's
// order: counter 0 with a stored 5 gives 6, counter 8 with a stored 3 gives 9. A counter of
// another day does not count: 7 from the 27th with a stored 4 gives 5.
const std::vector<UrgentCase> kCases{
    {"FirstGoodsInOfTheDay",
     "",
     {},
     {{'1', "P1", {"P1", kToday, 1, 0, ""}}},
     {{"DCINSETTING", kToday, "1"}, {"DCOUTSETTING", "<none>", "<none>"}}},
    {"SecondOfTheDayEvenWithoutLotRows",
     "",
     {},
     {{'1', "P1", {"P1", kToday, 1, 0, ""}}, {'1', "P1", {"P1", kToday, 2, 0, ""}}},
     {{"DCINSETTING", kToday, "2"}}},
    {"KindsCountApartUnderOneOrder",
     "",
     {},
     {{'1', "P1", {"P1", kToday, 1, 0, ""}},
      {'2', "P1", {"P1", kToday, 1, 0, "L1"}},
      {'3', "P1", {"P1", kToday, 1, 0, "L1"}},
      {'2', "P1", {"P1", kToday, 2, 0, "L1"}}},
     {{"DCINSETTING", kToday, "1"}, {"DCOUTSETTING", kToday, "2"}, {"DCCHECKSETTING", kToday, "1"}}},
    {"ACounterEditedDownStartsAboveTheDatabase",
     "[DCCHECKSETTING]\r\nENORDER=HT20261228\r\nENINDEX=0\r\n",
     {"INSERT INTO t_check (orderno, indexno, stock_no, status) VALUES ('HT20261228', 5, '01', '3')"},
     {{'3', "P1", {"P1", kToday, 6, 0, "L1"}}},
     {{"DCCHECKSETTING", kToday, "6"}}},
    {"ACounterAboveTheDatabaseGoesOn",
     "[DCOUTSETTING]\r\nENORDER=HT20261228\r\nENINDEX=8\r\n",
     {"INSERT INTO t_output_detail (stock_no, orderno, indexno, subindex) VALUES ('01', 'HT20261228', 3, 1)"},
     {{'2', "P1", {"P1", kToday, 9, 0, "L1"}}},
     {{"DCOUTSETTING", kToday, "9"}}},
    {"ANewDayStartsAtOne",
     "[DCINSETTING]\r\nENORDER=HT20261227\r\nENINDEX=7\r\n",
     {"INSERT INTO t_input_detail (stock_no, orderno, indexno, subindex) VALUES ('01', 'HT20261227', 7, 1)"},
     {{'1', "P1", {"P1", kToday, 1, 0, ""}}},
     {{"DCINSETTING", kToday, "1"}}},
    {"TheIndexUnderTheOrderTakenOverWhenTheCounterIsOld",
     "[DCINSETTING]\r\nENORDER=HT20261227\r\nENINDEX=7\r\n",
     {"INSERT INTO t_input_detail (stock_no, orderno, indexno, subindex) VALUES ('01', 'HT20261228', 4, 1)"},
     {{'1', "P1", {"P1", kToday, 5, 0, ""}}},
     {{"DCINSETTING", kToday, "5"}}},
    // Its validity days are looked up among the parts, where it is not.
    {"AnItemOnlyAmongTheFinishedGoods",
     "",
     {},
     {{'1', "G1", {"G1", kToday, 1, 0, ""}}},
     {{"DCINSETTING", kToday, "1"}},
     "マスタ存在しません。"},
    {"GoodsOutWithoutStockSkipsTheIndex",
     "",
     {},
     {{'2', "P2", {.noData = 121}}, {'2', "P1", {"P1", kToday, 2, 0, "L1"}}},
     {{"DCOUTSETTING", kToday, "2"}},
     "ロット情報なし。"},
    {"AnotherKindShowsTheHighestCountUnchanged",
     "",
     {"INSERT INTO t_check (orderno, indexno, stock_no, status) VALUES ('HT20261228', 5, '01', '3')"},
     {{'9', "P1", {"P1", kToday, 5, 0, "L1"}}},
     {{"DCINSETTING", "<none>", "<none>"},
      {"DCOUTSETTING", "<none>", "<none>"},
      {"DCCHECKSETTING", "<none>", "<none>"}}},
    {"AnUnknownItem",
     "",
     {},
     {{'1', "P9", {.noData = 120}}},
     {{"DCINSETTING", "<none>", "<none>"}},
     "アイテム取得失敗"},
    {"NoItemCode", "", {}, {{'1', "", {.noData = 120}}}, {{"DCINSETTING", "<none>", "<none>"}}, "アイテムコードなし"},
    {"ThePatternIsText",
     "",
     {},
     {{'1', "P1", {"P1", "N%d20261228%s", 1, 0, ""}}},
     {{"DCINSETTING", "N%d20261228%s", "1"}},
     "",
     "N%d%s%s"},
};

class UrgentEntries : public UrgentDatabase<std::tuple<Dialect, UrgentCase>> {};

TEST_P(UrgentEntries, IssueEachIndexOnceUnderTheDaysOrder)
{
    const UrgentCase& c = std::get<1>(GetParam());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first ask.
    if (!c.iniBefore.empty()) std::ofstream(data.settingsFile) << c.iniBefore;
    for (const char* sql : c.seed) exec(sql);
    data.orderHead = c.orderHead;
    std::string log;
    // A new character for each ask, so that two asks for the same kind and item still differ as
    // frames.
    char own = 'a';
    for (const Ask& a : c.asks) {
        const CommandRun r = ask(a.kind, a.item, own++);
        EXPECT_EQ(sim::check(sim::Reply{r.reply}), "") << r.reply;
        EXPECT_EQ(shown(r), a.answer) << a.kind << " " << a.item;
        // Holds for the 1069 answers too: having no data to show is not a failed command.
        EXPECT_FALSE(r.failed);
        log += errors(r);
    }
    EXPECT_EQ(log, c.log);
    // Read after the last ask, so these are the counters' final values.
    for (const Counter& k : c.counters) {
        EXPECT_EQ(ini(k.section, "ENORDER"), k.order) << k.section;
        EXPECT_EQ(ini(k.section, "ENINDEX"), k.index) << k.section;
    }
}
ON_BOTH_DATABASES_WITH(UrgentEntries, kCases);

class UrgentRefusals : public UrgentDatabase<Dialect> {};

TEST_P(UrgentRefusals, ATerminalNotConfiguredGetsNoData)
{
    configured = false;
    const CommandRun r = ask('1', "P1");
    EXPECT_EQ(r.reply, testing_run::frame("1069", "03120" + std::string(21, ' ')));
    EXPECT_EQ(errors(r), "アイテム請求受信、HT機械号設定エラー");
    // The refusal comes before any index is issued.
    EXPECT_EQ(ini("DCINSETTING", "ENINDEX"), "<none>");
}

TEST_P(UrgentRefusals, ACounterThatCannotBeWrittenGivesNoIndex)
{
    // A folder where the file should be: nothing can be written.
    std::filesystem::create_directory(data.settingsFile);
    const CommandRun r = ask('1', "P1");
    EXPECT_EQ(shown(r), Shown{.noData = 121});
    EXPECT_NE(errors(r).find("DCINSETTING"), std::string::npos) << errors(r);
}

// Twenty terminals starting urgent goods-in entries at once, each on a
// connection of its own as the pool's workers: twenty indexes, each once.
TEST_P(UrgentRefusals, ManyAtOnceGetDistinctIndexes)
{
    if (db->dialect() != Dialect::PostgreSQL) GTEST_SKIP() << "one writer at a time on the file database";
    constexpr int kTerminals = 20;
    // A thread that cannot connect leaves its -1 here, which the check for a smallest index of 1
    // then catches. Each thread writes only its own element, so no lock is needed.
    std::vector<long> indexes(kTerminals, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < kTerminals; ++t)
        threads.emplace_back([&, t] {
            std::string error;
            auto conn = dbbridge::odbc::Connection::open({db->dsn(), "", "", {}}, &error);
            if (!conn || !conn->isolate(dbbridge::odbc::Isolation::ReadCommitted, &error)) return;
            TerminalSlot own;
            own.number = t + 1;
            const RequestFrame request(sim::request(t + 1, "0021", "  P1              1"));
            indexes[std::size_t(t)] = shown(RunCommand(request, data, &own, clock, conn.get())).index;
        });
    for (std::thread& t : threads) t.join();
    const std::set<long> distinct(indexes.begin(), indexes.end());
    // Twenty different values with 1 as the smallest and 20 as the largest can only be 1 to 20,
    // with no gap and no repeat.
    EXPECT_EQ(distinct.size(), std::size_t(kTerminals));
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), kTerminals);
    EXPECT_EQ(ini("DCINSETTING", "ENINDEX"), std::to_string(kTerminals));
}
ON_BOTH_DATABASES(UrgentRefusals);

}  // namespace
}  // namespace terminalserver
