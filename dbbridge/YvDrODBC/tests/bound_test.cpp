// Bound statements and quoted names on both databases, read back by the
// databases' own clients: values arrive as they were given (quotes, kana,
// no trailing blanks, NULL and numbers typed), a group commits together or
// not at all, and a key never becomes SQL.
#include "drodbc_fixture.h"

#include "platform/oracle.h"

namespace yvdrodbc::testing {
namespace {

using namespace std::string_literals;
using platform::testing::oracleQuery;
using platform::testing::readFile;
using platform::testing::writeFile;

// Wraps a text as a bound value with the number and NULL flags off. Callers here pass literals or
// the c_str() of a named string that outlives the call, since a temporary's pointer would dangle.
YvSqlValue text(const char* s)
{
    return {s, 0, 0};
}

// Gives each test a fresh t_bound and one open slot. Statements go in through the bridge by run(),
// and oracle() reads the result back through the database's own client, so an error in the bridge
// cannot hide itself.
class Bound : public DrOdbcTest {
protected:
    void SetUp() override
    {
        DrOdbcTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so without
        // this check the lines below would go on to use a database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        db_->exec("CREATE TABLE t_bound (code varchar(30), name varchar(20), qty integer, price numeric(8,2))");
        slot_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
        ASSERT_GE(slot_, 0) << lastError();
    }
    std::vector<std::vector<std::string>> oracle(const std::string& sql) const { return oracleQuery(root_, *db_, sql); }
    // Runs the statements as one group on the fixture's slot. Without a path no result file is
    // named; with one, mode 0 writes a text table and mode 1 fills fixed-width rows.
    int run(const std::vector<YvSqlStatement>& statements, const char* path = nullptr, int mode = 0) const
    {
        return YvExecSqlBound(slot_, statements.data(), static_cast<int>(statements.size()), path, mode);
    }
    // Stays -1 until SetUp has connected.
    int slot_ = -1;
};

// One value into its column of a fresh row; what the client then reads
// there (UTF-8), or a refusal.
struct ValueCase {
    // Also the value bound into the code column, by which the row is found again. Names must
    // therefore be unique and fit varchar(30).
    const char* name;
    const char* column;
    std::string value;  // UTF-8; converted to CP932 for the call
    int isNumber, isNull;
    const char* stored;  // nullptr: refused with -1, no row
};

// The client shows NULL as the text "NULL". NullText carries "x" with the flag set, so the flag
// must win over the text; NullNumber and EmptyNumberRefused both carry an empty text and differ in
// the flag alone.
const ValueCase kValueCases[] = {
    {"Quote", "name", "O'Brien", 0, 0, "O'Brien"},
    {"FullWidthKana", "name", "品名テスト", 0, 0, "品名テスト"},
    {"HalfWidthKana", "name", "ｺｰﾄﾞ", 0, 0, "ｺｰﾄﾞ"},
    {"TrailingBlanksGo", "name", "ab   ", 0, 0, "ab"},
    {"LeadingBlanksStay", "name", "  ab", 0, 0, "  ab"},
    {"BlanksOnlyStayOneBlank", "name", "    ", 0, 0, " "},
    {"EmptyText", "name", "", 0, 0, ""},
    {"NullText", "name", "x", 0, 1, "NULL"},
    {"Integer", "qty", "12", 1, 0, "12"},
    {"RightAlignedInteger", "qty", "     7  ", 1, 0, "7"},
    {"SignedInteger", "qty", "-40", 1, 0, "-40"},
    {"PlusSign", "qty", "+5", 1, 0, "5"},
    {"NullNumber", "qty", "", 1, 1, "NULL"},
    {"Decimal", "price", "12.25", 1, 0, "12.25"},
    {"EmptyNumberRefused", "qty", "", 1, 0, nullptr},
    {"TwoPointsRefused", "price", "1.2.3", 1, 0, nullptr},
    {"ExponentRefused", "price", "1e3", 1, 0, nullptr},
    {"SignAloneRefused", "qty", "-", 1, 0, nullptr},
    {"LetterRefused", "qty", "12a", 1, 0, nullptr},
    {"SqlRefused", "qty", "1); drop table t_bound; --", 1, 0, nullptr},
};

class BoundValues : public Bound {};

// All cases share one table within one test, so an ASSERT that fails ends the remaining cases too,
// while an EXPECT lets them run.
TEST_P(BoundValues, ArriveAsGiven)
{
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(c.name);
        const std::string value = cp932(c.value);
        const YvSqlValue values[] = {text(c.name), {value.c_str(), c.isNumber, c.isNull}};
        // A marker can stand for a value but not for a column name, so the column is spliced in
        // from the case table.
        const std::string sql = "INSERT INTO t_bound (code, "s + c.column + ") VALUES (?, ?)";
        const int result = run({{sql.c_str(), 2, values}});
        const auto rows = oracle("SELECT "s + c.column + " FROM t_bound WHERE code = '" + c.name + "'");
        // Values and statements are counted from 1 in the message: the case name is value 1, the
        // refused number value 2. The missing row shows that the INSERT had no effect.
        if (!c.stored) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(lastError(), "Value 2 of statement 1 is not a plain number!");
            EXPECT_TRUE(rows.empty());
            continue;
        }
        ASSERT_EQ(result, 0) << lastError();
        // Must hold before rows[0] is touched below.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][0], c.stored);
    }
}

// Keys looked up with a marker: the same rows the spliced literal (quotes
// doubled) finds through YvExecSqlCommand, in the same text table.
struct KeyCase {
    const char* name;
    std::string key;  // UTF-8
    // Both the result expected of the call and the number of rows in the file.
    int rows;
};

const KeyCase kKeyCases[] = {
    {"Quote", "O'Brien", 1},          {"Kana", "ｶﾅ品", 1},  {"TrailingBlanks", "A01      ", 1},
    {"Injection", "x' or '1'='1", 0}, {"Missing", "zz", 0},
};

TEST_P(BoundValues, KeysFindTheirRowsOnly)
{
    // O'Brien and ｶﾅ品 are found by name and A01 by code, so the one SELECT with two conditions
    // serves all the keys.
    db_->exec(
        "INSERT INTO t_bound (code, name, qty) VALUES ('A01', 'O''Brien', 1), ('B02', 'ｶﾅ品', 2), "
        "('C03', 'plain', 3)");
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        const std::string key = cp932(c.key);
        // The statement has two markers, and each takes its own value, so the key is given twice.
        const YvSqlValue values[] = {text(key.c_str()), text(key.c_str())};
        const std::string out = file("bound.txt"), literal = file("literal.txt");
        const char* sql = "SELECT code, qty FROM t_bound WHERE name = ? OR code = ? ORDER BY code";
        ASSERT_EQ(run({{sql, 2, values}}, out.c_str(), 0), c.rows) << lastError();
        // Bound text loses its trailing blanks, so the literal must lose them too: in "A01      "
        // the last other character is at 2, which leaves 3 bytes. For a key of blanks alone npos +
        // 1 wraps to 0 and leaves an empty text.
        std::string doubled = key.substr(0, key.find_last_not_of(' ') + 1);
        // Steps over both quotes after each insertion; a step of one would find the same quote
        // again and never end. O'Brien has its quote at 1, becomes O''Brien, and the search goes
        // on at 3. Searching by bytes cannot split a character, as second bytes in CP932 start at
        // 0x40, above the quote.
        for (std::size_t at = 0; (at = doubled.find('\'', at)) != std::string::npos; at += 2) doubled.insert(at, "'");
        const std::string spliced =
            "SELECT code, qty FROM t_bound WHERE name = '" + doubled + "' OR code = '" + doubled + "' ORDER BY code";
        ASSERT_EQ(YvExecSqlCommand(slot_, spliced.c_str(), literal.c_str(), 0, 0), c.rows) << lastError();
        EXPECT_EQ(readFile(out), readFile(literal));
    }
    EXPECT_EQ(oracle("SELECT count(*) FROM t_bound")[0][0], "3");
}

TEST_P(BoundValues, FixedRowsIntoThePreparedFile)
{
    db_->exec("INSERT INTO t_bound (code, name, qty) VALUES ('A01', '表示', 1), ('A02', 'x', 2)");
    const std::string rows = file("rows.bin");
    // Two widths of two bytes each, low byte first: 3 and 6. The s suffix keeps the zero bytes, at
    // the first of which a plain literal would end.
    writeFile(rows, "\x03\0\x06\0"s + std::string(12, 'Z'));
    const std::string key = cp932("表示");
    // The text finds A01 by its name and the number finds A02 by its qty, so one statement mixes
    // both kinds of value.
    const YvSqlValue values[] = {text(key.c_str()), {"2", 1, 0}};
    ASSERT_EQ(
        run({{"SELECT code, name FROM t_bound WHERE name = ? OR qty = ? ORDER BY code", 2, values}}, rows.c_str(), 1),
        2)
        << lastError();
    // Four bytes of count, then two rows of 3 + 6 bytes, short values filled with zeros. That
    // makes 22 bytes, so the 16 bytes prepared are all overwritten and the file grows.
    EXPECT_EQ(readFile(rows), "\x02\0\0\0"s + "A01" + key + "\0\0"s + "A02" + "x\0\0\0\0\0"s);
}

// The first statement is valid by itself, so an empty table afterwards proves that it was undone
// when the second one failed.
TEST_P(BoundValues, AFailingStatementRollsTheGroupBack)
{
    const YvSqlValue first[] = {text("G1"), {"1", 1, 0}};
    const YvSqlValue second[] = {{"2", 1, 0}};
    ASSERT_EQ(run({{"INSERT INTO t_bound (code, qty) VALUES (?, ?)", 2, first},
                   {"UPDATE no_such_table SET n = ?", 1, second}}),
              -1);
    EXPECT_NE(lastError(), "");
    EXPECT_EQ(oracle("SELECT count(*) FROM t_bound")[0][0], "0");

    // Both land together, and the slot commits each plain statement again
    // afterwards.
    ASSERT_EQ(run({{"INSERT INTO t_bound (code, qty) VALUES (?, ?)", 2, first},
                   {"UPDATE t_bound SET qty = qty + ? WHERE code = 'G1'", 1, second}}),
              0)
        << lastError();
    // The insert gives 1 and the update adds 2, which also shows that the second statement sees
    // the row of the first.
    EXPECT_EQ(oracle("SELECT code, qty FROM t_bound"), (std::vector<std::vector<std::string>>{{"G1", "3"}}));
    ASSERT_EQ(YvExecSqlCommand(slot_, "INSERT INTO t_bound (code) VALUES ('G2')", nullptr, 0, 0), 0) << lastError();
    // A row left in an open transaction would be invisible to this separate client, and the count
    // would stay at 1.
    EXPECT_EQ(oracle("SELECT count(*) FROM t_bound")[0][0], "2");
}

// Blanks around a number are accepted, but not one inside it, as in "1 2". The bad value sits in
// the second statement, so the empty table shows that the values of the whole group are checked
// before the first statement runs.
TEST_P(BoundValues, ARefusedNumberSendsNothing)
{
    const std::string out = file("never.txt");
    const YvSqlValue first[] = {text("N1")};
    const YvSqlValue second[] = {{"1 2", 1, 0}};
    EXPECT_EQ(run({{"INSERT INTO t_bound (code) VALUES (?)", 1, first}, {"SELECT ? FROM t_bound", 1, second}},
                  out.c_str(), 0),
              -1);
    EXPECT_EQ(lastError(), "Value 1 of statement 2 is not a plain number!");
    EXPECT_FALSE(std::filesystem::exists(out));  // refused before even the result file
    EXPECT_EQ(oracle("SELECT count(*) FROM t_bound")[0][0], "0");
}

TEST_P(BoundValues, CallsWithoutStatementsOrSlot)
{
    EXPECT_EQ(YvExecSqlBound(slot_, nullptr, 1, nullptr, 0), -1);
    EXPECT_EQ(lastError(), "No statement was given!");
    const YvSqlStatement empty[] = {{"", 0, nullptr}};
    EXPECT_EQ(YvExecSqlBound(slot_, empty, 1, nullptr, 0), -1);
    EXPECT_EQ(lastError(), "Statement 1 is empty!");
    // Announces two values but passes no array; a null array is accepted only together with a
    // count of 0, as in the next call.
    const YvSqlStatement noValues[] = {{"SELECT 1", 2, nullptr}};
    EXPECT_EQ(YvExecSqlBound(slot_, noValues, 1, nullptr, 0), -1);
    EXPECT_EQ(lastError(), "Statement 1 has no values!");
    const YvSqlStatement one[] = {{"SELECT 1", 0, nullptr}};
    EXPECT_EQ(YvExecSqlBound(4, one, 1, nullptr, 0), -1);
    EXPECT_EQ(lastError(), "The given handle is not exist!");
}

INSTANTIATE_TEST_SUITE_P(Dialects, BoundValues, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

struct NameCase {
    const char* name;
    std::string given;   // UTF-8
    const char* quoted;  // UTF-8; nullptr: refused
};

// PostgreSQL folds unquoted names to lower case, so quoting ItemCode would make it another name;
// it stays bare. Its names hold at most 63 bytes and longer ones are cut, hence the last two cases
// on either side of that limit.
const NameCase kNameCases[] = {
    {"PlainStaysAsItIs", "item_code", "item_code"},
    {"MixedCaseStaysForFolding", "ItemCode", "ItemCode"},
    {"JapaneseQuoted", "品名", "\"品名\""},
    {"BlankQuoted", "unit price", "\"unit price\""},
    {"DigitFirstQuoted", "1st", "\"1st\""},
    {"Empty", "", nullptr},
    {"Quote", "a\"b", nullptr},
    {"Backtick", "a`b", nullptr},
    {"ControlCharacter", "a\tb", nullptr},
    {"SixtyThreeBytes", std::string(63, 'n'), "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"},
    {"SixtyFourBytes", std::string(64, 'n'), nullptr},
};

class QuotedNames : public Bound {};

TEST_P(QuotedNames, QuoteOrRefuse)
{
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so that a refusal must be seen to empty the buffer.
        char out[80] = "junk";
        const int result = YvQuoteSqlName(slot_, cp932(c.given).c_str(), out, sizeof out);
        if (!c.quoted) {
            // A refusal is 0 and success 1 here, unlike the -1 of the statement calls.
            EXPECT_EQ(result, 0);
            EXPECT_STREQ(out, "");
            continue;
        }
        ASSERT_EQ(result, 1) << lastError();
        EXPECT_EQ(out, cp932(c.quoted));
    }
}

// The quoted names work in a statement on the database itself.
TEST_P(QuotedNames, QuotedNamesRunInStatements)
{
    db_->exec("CREATE TABLE \"表 2\" (\"品名\" varchar(10), code varchar(4))");
    char table[64], column[64], code[64];
    ASSERT_EQ(YvQuoteSqlName(slot_, cp932("表 2").c_str(), table, sizeof table), 1);
    ASSERT_EQ(YvQuoteSqlName(slot_, cp932("品名").c_str(), column, sizeof column), 1);
    // Comes back unquoted and still reaches the column created as code, because both databases
    // ignore the case of a bare name.
    ASSERT_EQ(YvQuoteSqlName(slot_, "CODE", code, sizeof code), 1);
    // The second byte of this character in CP932 is 0x5C, a backslash, which must arrive as part
    // of the text.
    const std::string value = cp932("ソ");
    const YvSqlValue values[] = {text(value.c_str()), text("k1")};
    const std::string sql = "INSERT INTO "s + table + " (" + column + ", " + code + ") VALUES (?, ?)";
    ASSERT_EQ(run({{sql.c_str(), 2, values}}), 0) << lastError();
    EXPECT_EQ(oracle("SELECT \"品名\", code FROM \"表 2\""), (std::vector<std::vector<std::string>>{{"ソ", "k1"}}));
}

TEST_P(QuotedNames, SmallBufferOrNoSlot)
{
    // The quoted name needs 7 bytes: 4 for the two characters, 2 quotes and the final zero. Even
    // the plain "code" below needs 5, yet that call reports the handle, so the slot is checked
    // before the size.
    char out[4];
    EXPECT_EQ(YvQuoteSqlName(slot_, cp932("品名").c_str(), out, sizeof out), 0);
    EXPECT_EQ(lastError(), "Buffer overflow!");
    EXPECT_EQ(YvQuoteSqlName(4, "code", out, sizeof out), 0);
    EXPECT_EQ(lastError(), "The given handle is not exist!");
}

INSTANTIATE_TEST_SUITE_P(Dialects, QuotedNames, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace yvdrodbc::testing
