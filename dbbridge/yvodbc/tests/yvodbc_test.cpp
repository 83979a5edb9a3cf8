// The exported bridge against real databases of both dialects: output types
// as a table of queries, bound parameters, CP932 at the interface, slots,
// the failure texts and a database that is down.
#include "bridge_fixture.h"
#include "silent_server.h"

#include "platform/test_cases.h"
#include "platform/text.h"
#include "result_layout.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <array>
#include <barrier>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace yvodbc::testing {
namespace {

using namespace std::string_literals;
using platform::testing::readFile;

// Calls the exported Yv functions against real SQLite and PostgreSQL databases and checks what was
// stored through db_, apart from the bridge. BridgeTest fills the table probe and opens a slot;
// exec runs a statement there and gets its result in a buffer or in a file named by the same
// argument. A failing call returns -1, leaves a text that lastError hands out once, and raises a
// warning that WarningRecorder collects. Slots, timeouts and the warning handler outlive a test,
// so the tests without a fixture set back what they changed and those that connect end with
// disconnectAll.
ResultHeader decodeHeaderForTest(const unsigned char* b)
{
    return decodeHeader(b);
}

// A column record read back from a buffer.
class ColumnRecordView {
public:
    // p must point at a whole 40-byte record; the fields are decoded here once.
    explicit ColumnRecordView(const unsigned char* p) : r_(decodeColumn(p)) {}
    std::string name() const { return r_.name; }
    int width() const { return r_.width; }
    int offset() const { return r_.offset; }

private:
    ColumnRecord r_;
};

// Nine bytes: three characters of two bytes and three half-width kana of one. The padding count in
// the cases below relies on this length.
const std::string kCp932Japanese = "\x93\xFA\x96\x7B\x8C\xEA\xB1\xB2\xB3";  // 日本語ｱｲｳ

// A template, so that one set-up serves tests with a plain Dialect and those with a tuple of
// dialect and case. The base depends on Param, hence the using-declarations for its members.
template <class Param>
class BridgeTest : public DialectTest<Param> {
protected:
    using DialectTest<Param>::db_;
    using DialectTest<Param>::root_;
    void SetUp() override
    {
        DialectTest<Param>::SetUp();
        // Without a database there is nothing to fill or connect to.
        if (!db_) return;
        db_->exec(
            "CREATE TABLE probe (code varchar(8), qty numeric(10,2), n integer, memo varchar(1200), stamp timestamp)");
        // N holds NULL in every column but code, D a value in each, J text that is shorter in
        // CP932 than in UTF-8, L a memo beyond the 999 bytes read per value. Later tests count on
        // exactly these four rows.
        db_->exec("INSERT INTO probe VALUES ('N', NULL, NULL, NULL, NULL)");
        db_->exec("INSERT INTO probe VALUES ('D', 12.25, 42, 'x', '2026-01-31 10:20:30')");
        db_->exec("INSERT INTO probe VALUES ('J', 0, 1, '日本語ｱｲｳ', NULL)");
        db_->exec("INSERT INTO probe VALUES ('L', 0, 2, '" + std::string(1200, 'x') + "', NULL)");
        slot_ = YvConnectOdbc(db_->dsn().c_str(), "", "");
        // A fatal failure here keeps the test body from running on a slot of -1.
        ASSERT_GE(slot_, 0) << lastError();
    }

    // output is the buffer for buffer types and the file name for file types; "0" asks for no
    // result. A null pointer in params binds NULL. The default size must be the real length of the
    // buffer passed, which is why the tests allocate 15000 bytes.
    std::int32_t exec(const std::string& sql, const std::vector<const char*>& params, char* output, int type,
                      int size = 15000)
    {
        return YvExecSqlCommand(slot_, sql.c_str(), static_cast<std::int32_t>(params.size()), params.data(), output,
                                type, size);
    }

    std::string path(const char* name) const { return (root_.tmp() / name).string(); }

    WarningRecorder warnings_;
    std::int32_t slot_ = -1;
};

struct QueryCase {
    std::string name;
    std::string sql;
    int type;
    std::int32_t rows;
    std::string expected;  // file bytes, or the buffer's text
};
WMS_CASE_PRINTS_NAME(QueryCase)

class OutputOfQueries : public BridgeTest<std::tuple<Dialect, QueryCase>> {
public:
    // A function, so that both instantiations below take the same table.
    static const std::vector<QueryCase>& cases();
};

// Widths as the drivers report them: varchar(8) 8, numeric(10,2) 10 + 7,
// integer 10 + 1.
const std::vector<QueryCase>& OutputOfQueries::cases()
{
    // Built at the first call and kept. DecimalIs17WideAndIntegerIs11 pads "12.25" with 12 blanks
    // and "42" with 9; the Japanese memo fills 9 of its 1200 positions and leaves 1191 blanks; the
    // long memo of 1200 letters comes out as 999.
    static const std::vector<QueryCase> c = {
        {"NullIsEmptyInTheResultFile", "SELECT code, n FROM probe WHERE code = 'N'", 3, 1, "code\tn\r\nN\t\r\n"},
        {"NullIsBlanksInTheFixedFile", "SELECT code, n FROM probe WHERE code = 'N'", 0, 1,
         "code\tn\r\nN       \t           \r\n"},
        {"NullIsEmptyInThePlainBuffer", "SELECT n, code FROM probe WHERE code = 'N'", 4, 1, "\tN"},
        {"DecimalIs17WideAndIntegerIs11", "SELECT qty, n FROM probe WHERE code = 'D'", 1, 1,
         "12.25            \t42         "},
        {"JapaneseTextIsCp932", "SELECT code, memo FROM probe WHERE code = 'J'", 4, 1, "J\t" + kCp932Japanese},
        {"JapaneseTextCutAtItsWidthWithoutHalfCharacters", "SELECT memo FROM probe WHERE code = 'J'", 0, 1,
         "memo\r\n" + kCp932Japanese + std::string(1200 - 9, ' ') + "\r\n"},
        {"LongValueIsReadUpTo999Bytes", "SELECT memo FROM probe WHERE code = 'L'", 3, 1,
         "memo\r\n" + std::string(999, 'x') + "\r\n"},
        {"RowsInOrderWithLineFeedsBetween", "SELECT code FROM probe ORDER BY code", 4, 4, "D\nJ\nL\nN"},
        {"ZeroRowsLeaveTheNamesLine", "SELECT code, n FROM probe WHERE code = 'none'", 3, 0, "code\tn\r\n"},
        {"ZeroRowsLeaveTheBufferEmpty", "SELECT code, n FROM probe WHERE code = 'none'", 4, 0, ""},
    };
    return c;
}

TEST_P(OutputOfQueries, MatchTheLayout)
{
    const QueryCase& c = std::get<1>(GetParam());
    // Types 1 and 4 are the buffer types among the cases; the others write a file.
    if (c.type == 1 || c.type == 4) {
        // Filled with a byte that is no NUL, so the string ends where the bridge ended it.
        std::string buffer(15000, '\x7F');
        EXPECT_EQ(exec(c.sql, {}, buffer.data(), c.type), c.rows) << lastError();
        EXPECT_EQ(std::string(buffer.c_str()), c.expected);
    } else {
        std::string file = path("out.txt");
        EXPECT_EQ(exec(c.sql, {}, file.data(), c.type), c.rows) << lastError();
        EXPECT_EQ(readFile(file), c.expected);
    }
    // A result without rows is no failure, so the zero-row cases must raise no warning either.
    EXPECT_TRUE(warnings_.shown.empty());
}

// The name leaves out the dialect; the prefix of the instantiation carries it.
std::string queryCaseName(const ::testing::TestParamInfo<std::tuple<Dialect, QueryCase>>& info)
{
    return std::get<1>(info.param).name;
}
// One instantiation per dialect: a single one over both would give each case name twice, and
// GoogleTest refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(SQLite, OutputOfQueries,
                         ::testing::Combine(::testing::Values(Dialect::SQLite),
                                            ::testing::ValuesIn(OutputOfQueries::cases())),
                         queryCaseName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, OutputOfQueries,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL),
                                            ::testing::ValuesIn(OutputOfQueries::cases())),
                         queryCaseName);

using Bridge = BridgeTest<Dialect>;

TEST_P(Bridge, ValuesAreBoundNeverSpliced)
{
    // Spliced into the statement, the quote would end the literal and the rest would run as a
    // DELETE.
    const char* hostile = "O'Brien'); DELETE FROM probe; --";
    char none[] = "0";
    ASSERT_EQ(exec("INSERT INTO probe (code, memo) VALUES (?, ?)", {"Q", hostile}, none, 0), 0) << lastError();
    auto rows = db_->query("SELECT memo FROM probe WHERE code = 'Q'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], hostile);
    // The four rows of the set-up and the new one; a DELETE that ran would leave none.
    EXPECT_EQ(db_->query("SELECT count(*) FROM probe")[0][0], "5");
}

TEST_P(Bridge, NullParameterBindsNull)
{
    char none[] = "0";
    ASSERT_EQ(exec("INSERT INTO probe (code, memo) VALUES (?, ?)", {"Z", nullptr}, none, 0), 0) << lastError();
    // IS NULL tells a bound NULL from an empty string, which a plain read might not.
    EXPECT_EQ(db_->query("SELECT count(*) FROM probe WHERE code = 'Z' AND memo IS NULL")[0][0], "1");
}

// Every value is bound as a character parameter; both servers take its type
// from where the marker stands, so number and date columns compare and
// take text values.
TEST_P(Bridge, TextParametersMeetNumberAndDateColumns)
{
    std::string buffer(15000, '\0');
    // Row D alone meets all three conditions: 42, 12.25 and a stamp of 31 January, before 1
    // February. A comparison with a NULL is not true, so row N drops out.
    EXPECT_EQ(exec("SELECT code FROM probe WHERE n = ? AND qty = ? AND stamp < ?",
                   {"42", "12.25", "2026-02-01 00:00:00"}, buffer.data(), 4),
              1)
        << lastError();
    EXPECT_EQ(std::string(buffer.c_str()), "D");
    char none[] = "0";
    // A statement without a result returns 0, not the number of rows it changed.
    ASSERT_EQ(exec("UPDATE probe SET n = ?, qty = ?, stamp = ? WHERE code = ?",
                   {"7", "1.5", "2025-03-04 05:06:07", "N"}, none, 0),
              0)
        << lastError();
    auto rows = db_->query("SELECT n, stamp FROM probe WHERE code = 'N'");
    EXPECT_EQ(rows.at(0).at(0), "7");
    EXPECT_EQ(rows.at(0).at(1), "2025-03-04 05:06:07");
}

// Values with their kinds where nothing around the marker tells the server
// a type: one statement text on both databases, without casts; the file
// database keeps a bound time as the text it was given.
struct TypedCase {
    std::string name;
    std::string sql;  // changes the row 'N'
    // One kind per value, at the same index. A null pointer stands for NULL and still has its
    // kind.
    std::vector<const char*> values;
    std::vector<std::int32_t> kinds;
    std::string column;    // read back from the row 'N'
    std::string expected;  // as the test database reads it
};
WMS_CASE_PRINTS_NAME(TypedCase)

class TypedParameters : public BridgeTest<std::tuple<Dialect, TypedCase>> {
public:
    static const std::vector<TypedCase>& cases();
};

const std::vector<TypedCase>& TypedParameters::cases()
{
    // Decimals are read back times 100 as an integer, because the databases may print the same
    // decimal differently: 1.5 gives 150, and 0.25 x 3 = 0.75 gives 75.
    static const std::vector<TypedCase> c = {
        {"DecimalAloneInCoalesceKeepsItsFraction",
         "UPDATE probe SET qty = coalesce(?, 0) WHERE code = 'N'",
         {"1.5"},
         {kDecimalValue},
         "CAST(qty * 100 AS integer)",
         "150"},
        {"DecimalTimesANumber",
         "UPDATE probe SET qty = ? * 3 WHERE code = 'N'",
         {"0.25"},
         {kDecimalValue},
         "CAST(qty * 100 AS integer)",
         "75"},
        {"IntegerInArithmetic", "UPDATE probe SET n = ? + 1 WHERE code = 'N'", {"-8"}, {kIntegerValue}, "n", "-7"},
        {"IntegerInCoalesce",
         "UPDATE probe SET n = coalesce(?, 5) WHERE code = 'N'",
         {"12"},
         {kIntegerValue},
         "n",
         "12"},
        {"NullIntegerInCoalesceGivesTheOther",
         "UPDATE probe SET n = coalesce(?, 5) WHERE code = 'N'",
         {nullptr},
         {kIntegerValue},
         "n",
         "5"},
        {"TimestampStoredAsGiven",
         "UPDATE probe SET stamp = ? WHERE code = 'N'",
         {"2025-03-04 05:06:07"},
         {kTimestampValue},
         "stamp",
         "2025-03-04 05:06:07"},
        {"TimestampInCoalesce",
         "UPDATE probe SET stamp = coalesce(?, stamp) WHERE code = 'N'",
         {"2024-12-31 23:59:58"},
         {kTimestampValue},
         "stamp",
         "2024-12-31 23:59:58"},
        {"TextBesideTheKinds",
         "UPDATE probe SET memo = ?, n = ? WHERE code = 'N'",
         {"7", "7"},
         {kTextValue, kIntegerValue},
         "memo || '/' || CAST(n AS varchar(8))",
         "7/7"},
    };
    return c;
}

TEST_P(TypedParameters, BindWithoutCasts)
{
    const TypedCase& c = std::get<1>(GetParam());
    // The call takes one count for both arrays, so a kind missing from a case would be read past
    // the end.
    ASSERT_EQ(c.values.size(), c.kinds.size());
    char none[] = "0";
    ASSERT_EQ(YvExecSqlTyped(slot_, c.sql.c_str(), static_cast<std::int32_t>(c.values.size()), c.values.data(),
                             c.kinds.data(), none, 0, 0),
              0)
        << lastError();
    EXPECT_EQ(db_->query("SELECT " + c.column + " FROM probe WHERE code = 'N'").at(0).at(0), c.expected);
    EXPECT_TRUE(warnings_.shown.empty());
}

// Names the case alone, so this suite too is instantiated once per dialect.
std::string typedCaseName(const ::testing::TestParamInfo<std::tuple<Dialect, TypedCase>>& info)
{
    return std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(SQLite, TypedParameters,
                         ::testing::Combine(::testing::Values(Dialect::SQLite),
                                            ::testing::ValuesIn(TypedParameters::cases())),
                         typedCaseName);
INSTANTIATE_TEST_SUITE_P(PostgreSQL, TypedParameters,
                         ::testing::Combine(::testing::Values(Dialect::PostgreSQL),
                                            ::testing::ValuesIn(TypedParameters::cases())),
                         typedCaseName);

// A value that is no number of its kind fails the statement with a text
// naming it, and the row stays as it was.
TEST_P(Bridge, TypedValueThatIsNoNumberIsRefused)
{
    // Starts with digits: a conversion that stops at the first letter would accept it as 12.
    const std::vector<const char*> values{"12abc"};
    // Each kind is passed as an array of one.
    for (std::int32_t kind : {kIntegerValue, kDecimalValue}) {
        char none[] = "0";
        EXPECT_EQ(YvExecSqlTyped(slot_, "UPDATE probe SET n = ? WHERE code = 'D'", 1, values.data(), &kind, none, 0, 0),
                  -1);
        // Reading the text also empties it, so the second round cannot pass on the first one's
        // text.
        EXPECT_NE(lastError().find("12abc"), std::string::npos);
    }
    EXPECT_EQ(db_->query("SELECT n FROM probe WHERE code = 'D'").at(0).at(0), "42");
}

// Bytes go in and out as they are: every byte value, NUL and the CP932
// lead bytes included, never converted; a value larger than the caller's
// buffer says so and a NULL reads as no bytes.
TEST_P(Bridge, BinaryValuesKeepEveryByte)
{
    // The two databases name their binary type differently.
    db_->exec(std::string("CREATE TABLE pic (code varchar(8), data ") +
              (db_->dialect() == Dialect::PostgreSQL ? "bytea" : "blob") + ")");
    std::string bytes;
    // 7 and 256 have no common factor, so each run of 256 bytes holds every byte value once: 0, 7,
    // 14 and so on, wrapping past 255.
    for (int i = 0; i < 3 * 2384; ++i) bytes += static_cast<char>(i * 7 % 256);
    const char* values[] = {"P", bytes.data()};
    const std::int32_t kinds[] = {kTextValue, kBytesValue};
    // The length counts for the bytes value. The 0 beside the text does not shorten it: the row is
    // found below under "P".
    const std::int32_t lengths[] = {0, static_cast<std::int32_t>(bytes.size())};
    char none[] = "0";
    ASSERT_EQ(YvExecSqlBinary(slot_, "INSERT INTO pic VALUES (?, ?)", 2, values, kinds, lengths, none, 0, 0), 0)
        << lastError();
    // Counted by the database itself, so a value cut at its first NUL on the way in shows here,
    // apart from the way back.
    EXPECT_EQ(db_->query("SELECT length(data) FROM pic").at(0).at(0), std::to_string(bytes.size()));

    const char* key[] = {"P"};
    std::string back(bytes.size(), '\0');
    // The return value is the length of the value in bytes, since NULs inside it rule out a string
    // end.
    EXPECT_EQ(YvGetBinary(slot_, "SELECT data FROM pic WHERE code = ?", 1, key, nullptr, 1, back.data(),
                          static_cast<std::int32_t>(back.size())),
              static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(back, bytes);
    char small[16];
    // The value has 7152 bytes and the buffer 16: the result is 17, one more than the size, and
    // the first 16 bytes are delivered all the same.
    EXPECT_EQ(YvGetBinary(slot_, "SELECT data FROM pic WHERE code = ?", 1, key, nullptr, 1, small, sizeof small),
              static_cast<std::int32_t>(sizeof small + 1));
    EXPECT_EQ(std::string(small, sizeof small), bytes.substr(0, sizeof small));

    // The null pointer decides: NULL is stored although lengths still gives 7152 for this
    // position.
    const char* nothing[] = {"N", nullptr};
    ASSERT_EQ(YvExecSqlBinary(slot_, "INSERT INTO pic VALUES (?, ?)", 2, nothing, kinds, lengths, none, 0, 0), 0);
    const char* keyN[] = {"N"};
    const char* keyX[] = {"X"};
    // A NULL and a missing row both give 0, so a caller cannot tell them apart by this result.
    EXPECT_EQ(YvGetBinary(slot_, "SELECT data FROM pic WHERE code = ?", 1, keyN, nullptr, 1, small, sizeof small), 0);
    EXPECT_EQ(YvGetBinary(slot_, "SELECT data FROM pic WHERE code = ?", 1, keyX, nullptr, 1, small, sizeof small), 0);
    // Checked here, before the calls that are meant to fail.
    EXPECT_TRUE(warnings_.shown.empty());

    // Bytes without their length are refused, not read up to a NUL.
    EXPECT_EQ(YvExecSqlTyped(slot_, "INSERT INTO pic VALUES (?, ?)", 2, values, kinds, none, 0, 0), -1);
    // The same holds for the call that takes lengths when the array itself is null.
    EXPECT_EQ(YvExecSqlBinary(slot_, "INSERT INTO pic VALUES (?, ?)", 2, values, kinds, nullptr, none, 0, 0), -1);
    // The rows P and N; neither refused insert added one.
    EXPECT_EQ(db_->query("SELECT count(*) FROM pic").at(0).at(0), "2");
}

// 0x5C as a second byte (ソ, 表), vendor characters (①, 髙, 﨑) and a
// half-width kana, in and out as CP932; the database holds UTF-8.
TEST_P(Bridge, Cp932AtTheInterfaceUtf8InTheDatabase)
{
    // Five characters of two bytes and one kana of one byte. 0x5C alone is the backslash, so code
    // that looks at single bytes would break ソ and 表.
    const std::string cp932 = "\x87\x40\xFB\xFC\xFA\xB1\x83\x5C\x95\x5C\xB1";
    char none[] = "0";
    ASSERT_EQ(exec("INSERT INTO probe (code, memo) VALUES (?, ?)", {"K", cp932.c_str()}, none, 0), 0) << lastError();
    EXPECT_EQ(db_->query("SELECT memo FROM probe WHERE code = 'K'").at(0).at(0), "①髙﨑ソ表ｱ");
    std::string buffer(15000, '\0');
    // The same bytes serve as parameter and as expected result, so both directions are converted
    // in one call.
    ASSERT_EQ(exec("SELECT memo FROM probe WHERE memo = ?", {cp932.c_str()}, buffer.data(), 4), 1) << lastError();
    EXPECT_EQ(std::string(buffer.c_str()), cp932);
}

// The result file converts its rows in large pieces: every row must come
// out as it would alone, across the pieces, with characters that have no
// CP932 form ('?') and values cut at 999 bytes. The expected file is the
// iconv program's conversion of the same text.
TEST_P(Bridge, ResultFileRowsAreConvertedAsOneByOne)
{
    db_->exec("CREATE TABLE many (n integer, memo varchar(4000))");
    std::string insert = "INSERT INTO many VALUES ", expected = "n\tmemo\r\n";
    std::string kana;
    for (int i = 0; i < 1000; ++i) kana += "ｱ";
    for (int i = 0; i < 8000; ++i) {
        std::string memo = "品名" + std::to_string(i), shown = memo;
        // Tested first, so a row such as 3500, which 7 divides as well, gets the long value.
        if (i % 500 == 0) {
            memo = kana;  // 3000 bytes of UTF-8, 1000 of CP932: cut to 999
            // A half-width kana has 3 bytes in UTF-8 and 1 in CP932, so 2997 bytes here become the
            // 999 that are kept.
            shown = kana.substr(0, 3 * 999);
        } else if (i % 7 == 0) {
            memo = "\xF0\x9F\x98\x80x";  // an emoji, which CP932 lacks
            // One '?' for the whole character, not one for each of its four bytes.
            shown = "?x";
        }
        // One INSERT carries all 8000 rows; a comma goes before each row but the first.
        insert += (i ? ",(" : "(") + std::to_string(i) + ",'" + memo + "')";
        expected += std::to_string(i) + "\t" + shown + "\r\n";
    }
    db_->exec(insert);
    std::string file = path("many.txt");
    ASSERT_EQ(exec("SELECT n, memo FROM many ORDER BY n", {}, file.data(), 3), 8000) << lastError();
    // expected already has '?' in place of the emoji, so iconv meets no character that CP932
    // lacks.
    const std::string cp932 = platform::testing::iconvProgram("UTF-8", "CP932", expected);
    // Guards the test itself: a smaller file would not reach the border between two pieces.
    ASSERT_GT(cp932.size(), 64u * 1024);  // more than one piece
    EXPECT_EQ(readFile(file), cp932);
}

// A result file is written over in place: a short result after a long one
// leaves nothing of the long one behind, whatever the output type.
TEST_P(Bridge, AShortResultOverALongOneLeavesNoOldBytes)
{
    std::string file = path("reused.txt");
    std::string fresh = path("fresh.txt");
    // Far longer than the results below, so old bytes left behind would show at the end of the
    // file.
    platform::testing::writeFile(file, std::string(100000, 'x'));
    for (const int type : {0, 2, 3, 5, 7}) {
        ASSERT_EQ(exec("SELECT code, qty FROM probe WHERE code = 'D'", {}, file.data(), type), 1) << lastError();
        // Removed so that the file to compare with is written from nothing.
        std::filesystem::remove(fresh);
        ASSERT_EQ(exec("SELECT code, qty FROM probe WHERE code = 'D'", {}, fresh.data(), type), 1) << lastError();
        EXPECT_EQ(readFile(file), readFile(fresh)) << "type " << type;
        // Puts a longer result of four rows into the file, so that the next type again starts over
        // old content.
        ASSERT_GT(exec("SELECT code, qty FROM probe", {}, file.data(), type), 1) << lastError();
    }
    // The shortest case: no rows, so just the line of names may remain.
    ASSERT_EQ(exec("SELECT code FROM probe WHERE code = 'none'", {}, file.data(), 3), 0) << lastError();
    std::filesystem::remove(fresh);
    ASSERT_EQ(exec("SELECT code FROM probe WHERE code = 'none'", {}, fresh.data(), 3), 0) << lastError();
    EXPECT_EQ(readFile(file), readFile(fresh));
}

TEST_P(Bridge, ExecuteOnlyRunsASelectAndDeliversNothing)
{
    char none[] = "0";
    // The query has four rows, but 0 comes back because no result is delivered.
    EXPECT_EQ(exec("SELECT code FROM probe", {}, none, 3), 0);
    EXPECT_FALSE(std::filesystem::exists(root_.tmp() / "0"));
    // A null output pointer means the same as "0", even with a file type given.
    EXPECT_EQ(YvExecSqlCommand(slot_, "SELECT code FROM probe", 0, nullptr, nullptr, 3, 0), 0);
}

TEST_P(Bridge, RefusedStatementGivesTheDriversTextOnceAndAnEmptyFile)
{
    std::string file = path("out.txt");
    // Old content, so that an empty file afterwards shows it was cleared although the statement
    // failed.
    platform::testing::writeFile(file, "old");
    EXPECT_EQ(exec("SELECT missing FROM nowhere", {}, file.data(), 3), -1);
    EXPECT_EQ(readFile(file), "");
    ASSERT_EQ(warnings_.shown.size(), 1u);
    EXPECT_EQ(warnings_.shown[0].title, "SQLコマンド実行エラー");
    // Kept in a variable because lastError gives the text once; the second call below finds it
    // empty.
    std::string text = lastError();
    EXPECT_NE(text.find("nowhere"), std::string::npos) << text;
    // The bridge hands the text out in CP932 and the recorder holds UTF-8, hence the conversion
    // before comparing.
    EXPECT_EQ(platform::text::utf8(text), warnings_.shown[0].text);
    EXPECT_EQ(lastError(), "");
    // The session is still usable after the refusal.
    std::string buffer(15000, '\0');
    EXPECT_EQ(exec("SELECT count(*) FROM probe", {}, buffer.data(), 4), 1);
}

TEST_P(Bridge, FullBufferFailsAndKeepsTheWholeFields)
{
    char none[] = "0";
    // 2000 rows of 10 bytes and a separator: more than 15000.
    for (int i = 0; i < 2000; ++i) {
        // The codes all have seven digits, so each row takes 7 + 1 + 3 bytes and a line end, 12 in
        // all and 24000 for the result.
        std::string code = std::to_string(1000000 + i);
        ASSERT_EQ(exec("INSERT INTO probe (code, memo) VALUES (?, 'abc')", {code.c_str()}, none, 0), 0);
    }
    std::string buffer(15000, '\x7F');
    EXPECT_EQ(exec("SELECT code, memo FROM probe WHERE memo = 'abc' ORDER BY code", {}, buffer.data(), 4), -1);
    std::string text(buffer.c_str());
    // One of the 15000 bytes is left for the NUL.
    EXPECT_LE(text.size(), 14999u);
    // 1250 rows of 12 bytes, less the line end after the last, make 14999, so the text stops right
    // behind a memo and the next code no longer fits.
    EXPECT_EQ(text.substr(text.size() - 4), "\tabc");
    EXPECT_EQ(platform::text::utf8(lastError()), "引数で渡されたﾊﾞｯﾌｧｰがいっぱいになりました！");
}

TEST_P(Bridge, FileThatCannotBeCreatedNamesThePath)
{
    // The directory does not exist, and the bridge is not expected to create it.
    std::string file = (root_.path() / "missing" / "out.txt").string();
    EXPECT_EQ(exec("SELECT code FROM probe", {}, file.data(), 3), -1);
    EXPECT_EQ(platform::text::utf8(lastError()), "ﾌｧｲﾙ<<" + file + ">>をｸﾘｴｰﾄ又はｵｰﾌﾟﾝできません！");
}

TEST_P(Bridge, UnknownConnectionNumbersAreRefused)
{
    char none[] = "0";
    // -1 and 10 lie outside the slots 0 to 9; slot_ + 1 is a valid number with no connection
    // behind it.
    for (std::int32_t bad : {-1, 10, slot_ + 1}) {
        EXPECT_EQ(YvExecSqlCommand(bad, "SELECT 1", 0, nullptr, none, 0, 0), -1) << bad;
        EXPECT_EQ(platform::text::utf8(lastError()), "存在しないﾃﾞｰﾀｿｰｽのﾊﾝﾄﾞﾙが渡されました！");
    }
    EXPECT_EQ(YvDisconnectOdbc(10), -1);
}

TEST_P(Bridge, TenSlotsThenTooManyAndTheFreedSlotComesBack)
{
    std::vector<std::int32_t> slots = {slot_};
    // Starts at 1 because the set-up already holds one slot, which must be number 0 for the list
    // below to match.
    for (int i = 1; i < kSlotCount; ++i) slots.push_back(YvConnectOdbc(db_->dsn().c_str(), "", ""));
    EXPECT_EQ(slots, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(YvConnectOdbc(db_->dsn().c_str(), "", ""), -1);
    EXPECT_EQ(platform::text::utf8(lastError()), "接続されているﾃﾞｰﾀｿｰｽの数が多すぎました！");
    EXPECT_EQ(YvDisconnectOdbc(3), 0);
    // The one free slot is taken again under its old number, while the other nine stay as they
    // were.
    EXPECT_EQ(YvConnectOdbc(db_->dsn().c_str(), "", ""), 3);
}

// A program may call the bridge from two threads: neither takes a slot
// the other holds, and each reads the failure of its own last call.
TEST_P(Bridge, TwoThreadsTakeTheirOwnSlotsAndReadTheirOwnFailures)
{
    WarningRecorder quiet;
    // The threads just collect; the checks follow after the joins, when nothing writes to these
    // arrays any more.
    std::array<std::vector<std::int32_t>, 2> slots;
    std::array<std::string, 2> errors;
    // Neither thread reads its text before both calls have failed. A text shared by the threads
    // would by then hold one failure for both, and one of the checks below would find the wrong
    // table name.
    std::barrier bothFailed(2);
    auto work = [&](int t) {
        // Four connections per thread and the one from the set-up make nine, within the ten slots.
        for (int i = 0; i < 4; ++i) slots[t].push_back(YvConnectOdbc(db_->dsn().c_str(), "", ""));
        std::string bad = "SELECT * FROM missing_table_" + std::to_string(t);
        char none[] = "0";
        YvExecSqlCommand(slots[t].front(), bad.c_str(), 0, nullptr, none, 0, 0);
        bothFailed.arrive_and_wait();  // the other thread's failure came later or earlier
        // Must run on the thread whose call failed, since the text belongs to the calling thread.
        errors[t] = lastError();
    };
    std::thread first(work, 0), second(work, 1);
    first.join();
    second.join();
    std::set<std::int32_t> taken = {slot_};
    for (const auto& list : slots) taken.insert(list.begin(), list.end());
    // 1 + 4 + 4: a slot handed out twice would make the set smaller.
    EXPECT_EQ(taken.size(), 9u);
    // A failed connection would be in the set as -1 and could hide in the count.
    EXPECT_EQ(taken.count(-1), 0u);
    for (int t = 0; t < 2; ++t) {
        EXPECT_NE(errors[t].find("missing_table_" + std::to_string(t)), std::string::npos) << errors[t];
        EXPECT_EQ(errors[t].find("missing_table_" + std::to_string(1 - t)), std::string::npos) << errors[t];
    }
}

TEST_P(Bridge, TableAndColumnLists)
{
    std::string buffer(15000, '\0');
    std::int32_t tables = YvGetTableList(slot_, buffer.data(), 1, 15000);
    EXPECT_GE(tables, 2);
    // A line end at both sides lets the search match whole names, the first and last included, and
    // not a part of a longer one.
    std::string names = "\n" + std::string(buffer.c_str()) + "\n";
    EXPECT_NE(names.find("\nprobe\n"), std::string::npos) << names;
    EXPECT_NE(names.find("\nt_sysconfig\n"), std::string::npos) << names;

    // Catalog widths come without the additions of the width rule.
    ASSERT_EQ(YvGetColumnList(slot_, "probe", buffer.data(), 1, 15000), 5) << lastError();
    const unsigned char* b = reinterpret_cast<const unsigned char*>(buffer.data());
    ResultHeader h = decodeHeaderForTest(b);
    EXPECT_EQ(h.columnCount, 5);
    EXPECT_EQ(h.rowCount, 0u);
    // The records follow the 12-byte header at steps of 40: 12, 52 and 92.
    ColumnRecordView code(b + 12), qty(b + 52), n(b + 92);
    EXPECT_EQ(code.name(), "code");
    EXPECT_EQ(code.width(), 8);
    EXPECT_EQ(code.offset(), 0);
    EXPECT_EQ(qty.name(), "qty");
    EXPECT_EQ(qty.offset(), 8);
    // An offset is the sum of the widths before it, so it is checked against the reported width of
    // qty, which differs between the drivers.
    EXPECT_EQ(n.offset(), 8 + qty.width());
    // The SQLite driver's catalog gives the scale of numeric(10,2) as its
    // size; PostgreSQL gives the precision.
    if (GetParam() == Dialect::PostgreSQL) {
        EXPECT_EQ(qty.width(), 10);
    }
    // Room for the header and four records, 172 bytes, while the table has five columns: the call
    // fails.
    EXPECT_EQ(YvGetColumnList(slot_, "probe", buffer.data(), 1, 12 + 40 * 4), -1);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Bridge, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

TEST(Warnings, HandlerThatThrowsLeavesTheFailureResult)
{
    // Throws an int, so a catch of std::exception alone would let it through the exported call.
    YvSetWarningHandler([](const char*, const char*, void*) { throw 7; }, nullptr);
    const std::int32_t rc = YvDisconnectOdbc(3);
    // Taken out before the checks, since the handler stays set for later calls of the whole
    // process.
    YvSetWarningHandler(nullptr, nullptr);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(platform::text::utf8(lastError()), "存在しないﾃﾞｰﾀｿｰｽのﾊﾝﾄﾞﾙが渡されました！");
}

// A server that accepts and never answers: the login gives up after the
// login timeout with the driver's text, shown once.
TEST(Timeouts, LoginToAServerThatNeverAnswersFails)
{
    platform::testing::TempRoot root;
    const std::string ini = (root.ini() / "odbc.ini").string();
    dbbridge::testing::SilentServer server;
    // Writes the data source into the ini file, which the driver manager finds through ODBCINI;
    // both must happen before the connect.
    server.addDsn(ini, "frozen");
    ::setenv("ODBCINI", ini.c_str(), 1);
    WarningRecorder warnings;
    YvSetOdbcTimeouts(1, 1);
    const std::int32_t slot = YvConnectOdbc("frozen", "wms", "secret");
    // Set back before the first check, so that no later connection takes over the short limits.
    YvSetOdbcTimeouts(0, 0);
    EXPECT_EQ(slot, -1);
    const std::string text = platform::text::utf8(lastError());
    EXPECT_NE(text.find("timeout expired"), std::string::npos) << text;
    EXPECT_EQ(warnings.shown.size(), 1u);
    disconnectAll();
}

// A statement the server does not finish in time fails as any refused one,
// and the connection goes on.
TEST(Timeouts, StatementBeyondTheQueryTimeoutFails)
{
    platform::testing::TempRoot root;
    PG_TEST_OR_SKIP(db, root);
    WarningRecorder warnings;
    // The first value limits the login, the second the statements; just the second is set here.
    YvSetOdbcTimeouts(0, 1);
    const std::int32_t slot = YvConnectOdbc(db->dsn().c_str(), "", "");
    // The slot keeps the limit it was opened with: the statement below still times out after this
    // reset.
    YvSetOdbcTimeouts(0, 0);
    ASSERT_GE(slot, 0) << lastError();
    char buffer[64] = {0};
    EXPECT_EQ(YvExecSqlCommand(slot, "SELECT pg_sleep(60)", 0, nullptr, buffer, kPlainBuffer, sizeof buffer), -1);
    const std::string text = platform::text::utf8(lastError());
    EXPECT_NE(text.find("statement timeout"), std::string::npos) << text;
    EXPECT_EQ(warnings.shown.size(), 1u);
    // The same slot answers again, so the timeout ended the statement and not the connection.
    EXPECT_EQ(YvExecSqlCommand(slot, "SELECT 1", 0, nullptr, buffer, kPlainBuffer, sizeof buffer), 1) << lastError();
    disconnectAll();
}

TEST(Connect, UnknownDataSourceFailsWithTheDriverManagersText)
{
    WarningRecorder warnings;
    platform::testing::TempRoot root;
    auto db = platform::testing::TestDatabase::sqlite(root);
    EXPECT_EQ(YvConnectOdbc("no_such_dsn", "", ""), -1);
    EXPECT_NE(lastError(), "");
    EXPECT_EQ(warnings.shown.size(), 1u);
    // The failed attempt left its slot free.
    std::int32_t slot = YvConnectOdbc(db->dsn().c_str(), "", "");
    // Slot 0 proves two things: the failed attempt holds no slot, and no earlier test left one
    // open.
    EXPECT_EQ(slot, 0);
    disconnectAll();
}

// A server that is down: a loopback port with nothing listening.
TEST(Connect, DatabaseThatIsDownGivesAClearErrorAndNoSlot)
{
    platform::testing::TempRoot root;
    const std::string ini = (root.ini() / "odbc.ini").string();
    const int port = platform::testing::addDownPostgresDsn(ini, "down");
    ::setenv("ODBCINI", ini.c_str(), 1);
    WarningRecorder warnings;
    EXPECT_EQ(YvConnectOdbc("down", "wms", "secret"), -1);
    std::string text = platform::text::utf8(lastError());
    // The text names the port, so it tells which server could not be reached.
    EXPECT_NE(text.find(std::to_string(port)), std::string::npos) << text;
    EXPECT_EQ(warnings.shown.size(), 1u);
    // The text may be shown to a user, so the password must not be in it.
    EXPECT_EQ(text.find("secret"), std::string::npos);
    disconnectAll();
}

TEST(Connect, WrongPasswordFailsOnceAndLeavesTheSlotFree)
{
    platform::testing::TempRoot root;
    PG_TEST_OR_SKIP(db, root);
    const char* user = std::getenv("PGUSER");
    WarningRecorder warnings;
    // PGUSER may be unset, in which case getenv returns null and an empty user is passed instead.
    EXPECT_EQ(YvConnectOdbc(db->dsn().c_str(), user ? user : "", "certainly-wrong"), -1);
    EXPECT_EQ(warnings.shown.size(), 1u);
    EXPECT_NE(lastError(), "");
    // An empty user and password connect to the same source, so the refusal came from the password
    // given above; slot 0 was not used up.
    EXPECT_EQ(YvConnectOdbc(db->dsn().c_str(), "", ""), 0);
    disconnectAll();
}

}  // namespace
}  // namespace yvodbc::testing
