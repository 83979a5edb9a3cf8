// The item search by keypad pattern (0009), a slip's progress (0052) and a
// destination's (0054), through RunCommand on SQLite and PostgreSQL with
// requests laid out by the terminal simulator; the search over many codes
// against a regular-expression oracle in Python.
#include "command_run.h"
#include "commands/commands.h"
#include "databases.h"
#include "python_answers.h"
#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "platform/oracle.h"
#include "terminalserver/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace terminalserver {
namespace {

using platform::testing::Dialect;
using testing_run::errors;
using testing_run::frame;
using Rows = std::vector<std::vector<std::string>>;
using Codes = std::vector<std::string>;

template <class Param>
class InquiryDatabase : public testing_db::OnBothDatabasesOf<Param> {
protected:
    void SetUp() override
    {
        testing_db::OnBothDatabasesOf<Param>::SetUp();
        if (this->HasFatalFailure() || this->IsSkipped()) return;
        session = std::make_unique<platform::testing::TestDatabase::Session>(*this->db);
        for (int n : {1, 2, 5}) data.warehouses[std::size_t(n)] = {"倉庫", "11", "1", "1", "1", "0", "2", true};
        slot.number = 3;
        slot.warehouseList = "01,02";
    }
    void exec(const std::string& sql) { session->exec(sql); }
    Rows query(const std::string& sql) { return platform::testing::oracleQuery(this->root, *this->db, sql); }
    CommandRun run(const char* code, const std::string& fields, char own = 'h')
    {
        const RequestFrame request(sim::request(3, code, fields, own));
        return RunCommand(request, data, configured ? &slot : nullptr, clock, this->connection.get());
    }
    void addItems(const Codes& codes, const char* stockNo = "01")
    {
        for (std::size_t from = 0; from < codes.size(); from += 1000) {
            std::string sql = "INSERT INTO t_item (code, type, stock_no) VALUES ";
            for (std::size_t i = from; i < std::min(codes.size(), from + 1000); ++i)
                sql += std::string(i == from ? "" : ", ") + "('" + codes[i] + "', 'T', '" + stockNo + "')";
            exec(sql);
        }
    }

    std::unique_ptr<platform::testing::TestDatabase::Session> session;
    ServerData data;
    TerminalSlot slot;
    bool configured = true;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 30, 15)};
};

// The search's answer: the count text and the codes, without their blanks.
struct Found {
    std::string count;
    Codes codes;
    friend bool operator==(const Found&, const Found&) = default;
};
void PrintTo(const Found& f, std::ostream* os)
{
    *os << f.count << ":";
    for (const std::string& c : f.codes) *os << " [" << c << "]";
}
Found foundIn(const CommandRun& r)
{
    const sim::Reply reply{r.reply};
    const std::string d = reply.data();
    if (reply.code() != "0020" || d.size() < 5 || d.back() != '\n') return {"reply " + reply.code(), {}};
    Found f{d.substr(2, 2), {}};
    for (std::size_t at = 4; at + 16 < d.size(); at += 16) {
        std::string code = d.substr(at, 16);
        f.codes.push_back(code.erase(code.find_last_not_of(' ') + 1));
    }
    return f;
}
Found sorted(Found f)
{
    std::sort(f.codes.begin(), f.codes.end());
    return f;
}

// ---- The item search (0009) --------------------------------------------------

class ItemSearch : public InquiryDatabase<Dialect> {};

TEST_P(ItemSearch, MatchesEachPositionByItsKey)
{
    addItems({"2X", "AX", "BQ", "cz", "DX", "0A", " 0B", "A2", "AB", "Aa", "AD", "A", "1-2", "@7", ".Z", "2 3", "A E",
              "A3"});
    addItems({"CX"}, "05");  // outside the terminal's warehouses
    struct Case {
        const char* name;
        std::string pattern;
        Found found;
        std::string log = "";
        bool configured = true;
    };
    const Case cases[] = {
        {"ADigitStandsForItsKey", "2",
         {"12", {"2 3", "2X", "A", "A E", "A2", "A3", "AB", "AD", "AX", "Aa", "BQ", "cz"}}},
        {"ALetterStandsForItself", "A2", {"03", {"A2", "AB", "Aa"}}},
        {"ZeroStandsForZeroAndBlank", "0", {"02", {" 0B", "0A"}}},
        {"OneStandsForItsMarks", "1", {"03", {".Z", "1-2", "@7"}}},
        {"AnInnerBlankIsACharacter", "2 3", {"02", {"2 3", "A E"}}},
        {"ShorterCodesNeverMatch", "22", {"03", {"A2", "AB", "Aa"}}},
        {"NothingMatches", "99", {"00", {}}},
        {"BlanksOnlyAreNoPattern", "   ", {"00", {}}, "検索要求受信、入力データなし"},
        {"ATerminalNotConfigured", "2", {"00", {}}, "検索要求受信、HT機械号設定エラー", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configured = c.configured;
        const CommandRun r = run("0009", sim::searchFields(c.pattern));
        EXPECT_EQ(sim::check(sim::Reply{r.reply}), "") << r.reply;
        EXPECT_EQ(sorted(foundIn(r)), sorted(c.found));
        EXPECT_EQ(errors(r), c.log);
    }
}

TEST_P(ItemSearch, FiftyNineComeWholeSixtyAreTooMany)
{
    Codes codes;
    for (int i = 0; i < 59; ++i) codes.push_back("W" + std::to_string(1000 + i));
    addItems(codes);
    const CommandRun whole = run("0009", sim::searchFields("9"));
    const Found f = foundIn(whole);
    EXPECT_EQ(f.count, "59");
    EXPECT_EQ(f.codes, codes) << "in code order";
    EXPECT_EQ(whole.reply.size(), 13 + 4 + 16 * 59 + 1);
    addItems({"X0"});
    EXPECT_EQ(run("0009", sim::searchFields("9")).reply, frame("0020", "03" "-1\n"));
}

// Many codes against the keypad table as a regular expression: each
// pattern finds what the expression finds at the start of the codes of the
// terminal's warehouses, in the database's code order.
const char* const kKeypadOracle = R"(import re, sys
keys = ['0 ', '1./@-_', '2ABCabc', '3DEFdef', '4GHIghi', '5JKLjkl', '6MNOmno', '7PQRSpqrs', '8TUVtuv', '9WXYZwxyz']
codes, patterns = [], []
for line in sys.stdin:
    kind, text = line.rstrip('\n').split('\t', 1)
    (codes if kind == 'C' else patterns).append(text)
for p in patterns:
    rx = re.compile(''.join('[' + re.escape(keys[int(c)]) + ']' if c.isdigit() else re.escape(c) for c in p))
    found = [c for c in codes if rx.match(c)]
    print('-1' if len(found) >= 60 else '|'.join(sorted(found)))
)";

TEST_P(ItemSearch, FiftyThousandCodesAsTheKeypadExpressionFindsThem)
{
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .-_/@";
    std::set<std::string> unique;
    std::uint32_t seed = 89;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xffffff; };
    while (unique.size() < 50000) {
        std::string code;
        const std::size_t length = 2 + next() % 7;
        for (std::size_t i = 0; i < length; ++i) code += alphabet[next() % alphabet.size()];
        unique.insert(code);
    }
    const Codes codes(unique.begin(), unique.end());
    addItems(codes);
    const Codes patterns{"234", "7 1", "0A9", "5555", "1x2", "88", "Zz", "9", "31", "44 4", "62_"};
    std::vector<std::string> input;
    for (const std::string& c : codes) input.push_back("C\t" + c);
    for (const std::string& p : patterns) input.push_back("P\t" + p);
    const std::vector<std::string> expected = frame::testing::pythonAnswers(kKeypadOracle, input);
    ASSERT_EQ(expected.size(), patterns.size()) << (expected.empty() ? "no python3" : expected.front());
    int tooMany = 0, some = 0;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        SCOPED_TRACE(patterns[i]);
        const Found f = foundIn(run("0009", sim::searchFields(patterns[i])));
        if (expected[i] == "-1") {
            ++tooMany;
            EXPECT_EQ(f, (Found{"-1", {}}));
            continue;
        }
        Codes want;
        for (std::size_t from = 0; !expected[i].empty() && from <= expected[i].size();) {
            std::size_t to = expected[i].find('|', from);
            if (to == std::string::npos) to = expected[i].size();
            want.push_back(expected[i].substr(from, to - from));
            from = to + 1;
        }
        some += !want.empty();
        char count[4];
        std::snprintf(count, sizeof count, "%02zu", want.size());
        EXPECT_EQ(sorted(f), (Found{count, want}));
    }
    EXPECT_GT(tooMany, 0);
    EXPECT_GT(some, 3);
}
// The statement with its values written into its text, as the test
// database runs it.
std::string inlinedText(const Sql& sql)
{
    std::string inlined;
    std::size_t value = 0;
    for (char ch : sql.text) {
        if (ch != '?') {
            inlined += ch;
            continue;
        }
        EXPECT_LT(value, sql.params.size());
        if (value >= sql.params.size()) return inlined;
        std::string text = sql.params[value++].value.value_or("");
        for (std::size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
            text.insert(at, 1, '\'');
        inlined += "'" + text + "'";
    }
    EXPECT_EQ(value, sql.params.size());
    return inlined;
}

// The search reads the codes its first characters allow through the code
// index, never the whole index: walked code by code, 50 000 codes cost
// the file database's one writer 150 ms a search, and a floor of
// terminals searching lost its answers to time-outs. The file database
// plans without statistics, so its plan is the statement's own; the
// server's planner chooses by the table's statistics.
TEST_P(ItemSearch, ReadsTheCodeIndexByRangesNotWhole)
{
    if (GetParam() != Dialect::SQLite) GTEST_SKIP() << "the server plans by the table's statistics";
    addItems({"2A1", "2B2", "C3", "ZZ"});
    for (const char* pattern : {"234", "64M", "9", "1-1", "K7Q"}) {
        SCOPED_TRACE(pattern);
        const std::string inlined = inlinedText(KeypadQuery(pattern, {"01", "02"}));
        std::string plan;
        for (const std::vector<std::string>& row : this->db->query("EXPLAIN QUERY PLAN " + inlined))
            plan += row.back() + "\n";
        EXPECT_NE(plan.find("SEARCH t_item USING INDEX"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN t_item"), std::string::npos) << plan;
    }
}

// A pattern whose first character is none of the keypad's reads no range:
// it is tested position by position over every code.
TEST_P(ItemSearch, APatternBeginningBeyondTheKeypadTestsEachCode)
{
    addItems({"あA1", "あB", "あa", "いA", "A", "あ"});
    const Rows found = this->db->query(inlinedText(KeypadQuery("あ2", {"01"})));
    EXPECT_EQ(found, (Rows{{"あA1"}, {"あB"}, {"あa"}}));
}

ON_BOTH_DATABASES(ItemSearch);

// Every pattern of a warehouse list runs as one of the list's few texts,
// whatever its length, keys and ranges: a connection plans each once.
TEST(ItemSearchShapes, EveryPatternOfAListRunsAsOneOfItsTexts)
{
    const std::vector<std::string> lists[] = {{}, {"01"}, {"01", "02", "05"}, {"01", "02", "03", "04", "05"}};
    // One key to four, 3 to 49 ranges; letters of one range; the widest
    // pattern; marks.
    const char* const patterns[] = {"2",   "23",   "234", "2345", "64M", "7777", "A",   "AB",
                                    "K7Q", "1-1",  "0",   "9",    "99Z",  "0X5",  "77",  "2222222222222222", "ABCDEFGHIJKLMNOP"};
    for (const std::vector<std::string>& list : lists) {
        SCOPED_TRACE(list.size());
        std::set<std::string> shapes;
        for (const Sql& sql : KeypadQueryShapes(list)) {
            shapes.insert(sql.text);
            EXPECT_EQ(std::count(sql.text.begin(), sql.text.end(), '?'), std::ptrdiff_t(sql.params.size()));
        }
        EXPECT_EQ(shapes.size(), 12u);
        for (const char* pattern : patterns) {
            SCOPED_TRACE(pattern);
            const Sql sql = KeypadQuery(pattern, list);
            EXPECT_EQ(shapes.count(sql.text), 1u) << sql.text;
        }
    }
    // Patterns of one to four ranges share their text up to four keys.
    EXPECT_EQ(KeypadQuery("A", {"01"}).text, KeypadQuery("ABCD", {"01"}).text);
    EXPECT_NE(KeypadQuery("A", {"01"}).text, KeypadQuery("ABCDE", {"01"}).text);
    EXPECT_EQ(KeypadQuery("A", {"01"}).text, KeypadQuery("9", {"01"}).text);
    EXPECT_NE(KeypadQuery("A", {"01"}).text, KeypadQuery("99", {"01"}).text);
    // Lists of three and four warehouses share their texts, those of one
    // and of five do not.
    EXPECT_EQ(KeypadQuery("2", {"01", "02", "03"}).text, KeypadQuery("2", {"01", "02", "03", "04"}).text);
    EXPECT_NE(KeypadQuery("2", {"01"}).text, KeypadQuery("2", {"01", "02"}).text);
    EXPECT_NE(KeypadQuery("2", {"01", "02", "03", "04"}).text, KeypadQuery("2", {"1", "2", "3", "4", "5"}).text);
    // Beyond the keypad no range is read, in one text up to four keys.
    EXPECT_EQ(KeypadQuery("あ", {"01"}).text, KeypadQuery("あ234", {"01"}).text);
    EXPECT_EQ(KeypadQuery("あ", {"01"}).text.find("code >= ?"), std::string::npos);
}

// ---- Slip progress (0052) ----------------------------------------------------

// Warehouses 01, 02 and 05 are loaded; the terminal works in 01 and 02.
// Slip S1 of each side: in 01 an untouched line and a finished one, in 02
// an inspected one, in 05 an untouched one; S2 has no untouched line.
// Goods-out S1 also goes to D1 (one line shipped, one inspected) and D2
// (nothing shipped).
class SlipInfo : public InquiryDatabase<Dialect> {
protected:
    void SetUp() override
    {
        InquiryDatabase::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        for (const char* table : {"t_input", "t_output"})
            exec(std::string("INSERT INTO ") + table +
                 " (orderno, indexno, stock_no, item_code, status, procflag) VALUES "
                 "('S1', 1, '01', 'P', '0', '1'), ('S1', 2, '01', 'P', '3', '1'), ('S1', 3, '02', 'P', '5', '1'), "
                 "('S1', 4, '05', 'P', '0', '1'), ('S2', 1, '01', 'P', '1', '1'), ('S2', 2, '01', 'P', '3', '1')");
        exec(
            "INSERT INTO t_output (orderno, indexno, stock_no, item_code, status, procflag, dest_code) VALUES "
            "('S3', 1, '01', 'P', '3', '1', 'D1'), ('S3', 2, '02', 'P', '5', '1', 'D1'), "
            "('S3', 3, '01', 'P', '0', '1', 'D1'), ('S3', 4, '05', 'P', '5', '1', 'D1'), "
            "('S3', 5, '01', 'P', '5', '1', 'D2')");
    }
};

std::string pairs(std::initializer_list<std::pair<int, int>> counts)
{
    std::string s;
    char d[16];
    for (const auto& [a, b] : counts) {
        std::snprintf(d, sizeof d, "%06d%06d", a, b);
        s += d;
    }
    return s;
}

TEST_P(SlipInfo, TheSlipInTotalAndByWarehouse)
{
    const std::string sp24(24, ' '), sp12(12, ' ');
    struct Case {
        const char* name;
        std::string order, dest;
        char kind;
        std::string reply;
        std::string log = "";
        bool configured = true;
    };
    const Case cases[] = {
        {"GoodsIn", "S1", "", '1', frame("1072", "03" + pairs({{3, 2}, {2, 1}, {1, 1}, {0, 0}}) + sp12)},
        {"GoodsOut", "S1", "", '2', frame("1072", "03" + pairs({{3, 2}, {2, 1}, {1, 1}, {0, 0}}) + sp12)},
        {"GoodsInWithoutAnUntouchedLine", "S2", "", '1', frame("1049", "03" + sp24), "指示なし"},
        {"GoodsOutWithoutAnUntouchedLine", "S2", "", '2', frame("1048", "03" + sp24), "指示なし"},
        {"ADestinationOfTheSlip", "S3", "D1", '4', frame("1072", "03" + pairs({{3, 1}}) + sp12)},
        {"ADestinationWithNothingShipped", "S3", "D2", '4', frame("1048", "03" + sp24), "指示なし"},
        {"AnotherKindAsksForNothing", "S1", "", '3', frame("1072", "03" + sp12)},
        {"ATerminalNotConfigured", "S1", "", '1', frame("1069", "03120" + std::string(21, ' ')),
         "伝票情報要求受信、HT機械号設定エラー", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configured = c.configured;
        const CommandRun r = run("0052", sim::slipInfoFields(c.order, c.dest, c.kind));
        EXPECT_EQ(sim::check(sim::Reply{r.reply}), "") << r.reply;
        EXPECT_EQ(r.reply, c.reply);
        EXPECT_EQ(errors(r), c.log);
    }
}

// Every warehouse loaded: the pairs that do not fit are left out and
// counted as cut, the frame stays whole.
TEST_P(SlipInfo, MoreWarehousesThanTheReplyHolds)
{
    for (std::size_t n = 1; n < 100; ++n) data.warehouses[n] = data.warehouses[1];
    const CommandRun r = run("0052", sim::slipInfoFields("S1", "", '1'));
    EXPECT_EQ(sim::check(sim::Reply{r.reply}), "") << r.reply;
    const std::string d = sim::Reply{r.reply}.data();
    ASSERT_EQ((d.size() - 2 - 12) % 12, 0u);
    const std::size_t sent = (d.size() - 14) / 12;
    EXPECT_EQ(sent + r.cut, 100u) << "the slip and 99 warehouses";
    EXPECT_GT(r.cut, 0u);
    EXPECT_EQ(d.substr(2, 36), pairs({{3, 2}, {2, 1}, {1, 1}}));
}
ON_BOTH_DATABASES(SlipInfo);

// ---- Destination progress (0054) ----------------------------------------------

// D1's planned slips: A saved and inspected throughout, B with a line out,
// C urgent (not planned), E in a warehouse outside the terminal's.
class DestinationProgress : public InquiryDatabase<Dialect> {};

TEST_P(DestinationProgress, PlannedSlipsAndThoseComplete)
{
    exec(
        "INSERT INTO t_output (orderno, indexno, stock_no, item_code, status, procflag, typeflag, dest_code) VALUES "
        "('A', 1, '01', 'P', '2', '1', '0', 'D1'), ('A', 2, '02', 'P', '5', '1', '0', 'D1'), "
        "('B', 1, '01', 'P', '5', '1', '0', 'D1'), ('B', 2, '01', 'P', '1', '1', '0', 'D1'), "
        "('C', 1, '01', 'P', '0', '1', '2', 'D1'), ('E', 1, '05', 'P', '0', '1', '0', 'D1'), "
        "('F', 1, '01', 'P', '0', '0', '0', 'D1'), ('G', 1, '01', 'P', '5', '1', '0', 'D2')");
    struct Case {
        const char* name;
        std::string dest;
        std::string reply;
        std::string log = "";
        bool configured = true;
    };
    const std::string sp12(12, ' ');
    const Case cases[] = {
        {"TwoPlannedOneComplete", "D1", frame("1074", "03" "000002" "000001" + sp12)},
        {"AllComplete", "D2", frame("1074", "03" "000001" "000001" + sp12)},
        {"NoPlannedSlips", "D9", frame("1074", "03" "000000" "000000" + sp12)},
        {"ATerminalNotConfigured", "D1", frame("1069", "03120" + std::string(21, ' ')),
         "出庫先情報要求受信、HT機械号設定エラー", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        configured = c.configured;
        const CommandRun r = run("0054", sim::destinationFields(c.dest));
        EXPECT_EQ(r.reply, c.reply);
        EXPECT_EQ(errors(r), c.log);
    }
}
ON_BOTH_DATABASES(DestinationProgress);

}  // namespace
}  // namespace terminalserver
