// Look-ups in DBS tables linked to a database, on SQLite and PostgreSQL,
// with the databases' own clients as the oracle: keys arrive as values
// (quotes, kana, no trailing blanks), a key never becomes SQL, the rows
// found land in a private copy while the named file stays as it was, and
// the table's log-in goes nowhere but the bridge.
#include "compose_fixture.h"
#include "dbs_fixture.h"

#include "dbbridge/YvDrODBC.h"
#include "dbs_access.h"
#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "side_files.h"
#include "state.h"

#include <cstring>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;
using platform::testing::Dialect;
using platform::testing::readFile;
using platform::text::cp932;
using platform::text::utf8;

// gtest appends this to the test's name, where it accepts letters, digits and underscores.
std::string dialectName(const ::testing::TestParamInfo<Dialect>& info)
{
    return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

// The table in the database; rows in UTF-8.
const char* const kItems[][3] = {
    {"A-1", "Bolt", "12"},       {"O'Brien", "Quoted code", "7"},
    {"ab", "Two letters", "3"},  {"ｺｰﾄﾞ", "半角カナのコード", "5"},
    {"品番", "品名テスト", "9"}, {"A-2", "Second", "12"},
};

// Runs each test against one database that holds kItems and a linked items.dbs whose single row is
// "stale". That code is not in the database, so an answer taken from the file's own row would not
// match what the client finds.
class LinkedTest : public ComposeTest, public ::testing::WithParamInterface<Dialect> {
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        if (GetParam() == Dialect::PostgreSQL) {
            // The macro supplies pg, or may end the set-up here with db still empty. gtest calls
            // TearDown even then, so TearDown must not use db.
            PG_TEST_OR_SKIP(pg, root);
            db = std::move(pg);
        } else {
            db = platform::testing::TestDatabase::sqlite(root);
        }
        // The column names have to match the database names that linkedTable gives its columns,
        // since the look-up builds its query from those.
        db->exec("CREATE TABLE items (code varchar(20), name varchar(40), qty integer)");
        for (const auto& row : kItems)
            db->exec(std::string("INSERT INTO items VALUES (") + literal(row[0]) + ", " + literal(row[1]) + ", " +
                     row[2] + ")");
        std::strcpy(state().FmtNamePUB, (dir / "label.fmt").c_str());
        // Has to come after db is set, because the header takes its data source from db.
        linkedTable(1);
    }
    void TearDown() override
    {
        // Closes the bridge's connection while the database still exists; db and root go later,
        // when the fixture is destroyed.
        YvDisconnectOdbc();
        ComposeTest::TearDown();
    }
    // A literal for the oracle's and the set-up's own statements.
    static std::string literal(const std::string& s)
    {
        std::string out = "'";
        // Doubles each quote, so O'Brien becomes 'O''Brien'. The code under test does not use
        // this.
        for (char c : s) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    }
    // Writes items.dbs anew, so a test may call it again to change the key column, counted from 1,
    // or the log-in.
    void linkedTable(std::uint16_t keyColumn, const char* user = "", const char* password = "")
    {
        makeDbs(table(), DbsSpec{.columns = {{"code", 20, 0, "code"},
                                             {"name", 40, dbs::kColumnDoubleByte, "name"},
                                             {"qty", 11, dbs::kColumnNumeric, "qty"}},
                                 .rows = {{"stale", "row", "1"}},
                                 .keyColumn = keyColumn,
                                 .header = [&](dbs::DbsHeader& h) {
                                     // The look-up flag, the data source and the columns' database
                                     // names together make the table linked. Without one of them
                                     // the search would go to the stale row.
                                     h.linkFlags = dbs::kLinkLookup;
                                     dbs::setField(h.dataSource, dbs::kDataSourceField, db->dsn());
                                     dbs::setField(h.user, dbs::kUserField, user);
                                     dbs::setField(h.password, dbs::kPasswordField, password);
                                     h.setTableName("items");
                                 }});
    }
    fs::path table() const { return dir / "items.dbs"; }
    // What the client finds, in CP932.
    std::vector<std::string> oracle(const std::string& sql) const
    {
        // Takes the first column of each row, so a query should select one value. The text is
        // turned into CP932 because the look-ups deliver CP932.
        std::vector<std::string> out;
        for (const auto& row : platform::testing::oracleQuery(root, *db, sql)) out.push_back(cp932(row.at(0)));
        return out;
    }

    // Declared before db, so it is destroyed after it and the database does not lose its folder
    // while it is in use.
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db;
};

// One key (the header's key column) through a look-up by path.
struct KeyCase {
    const char* name;
    std::string key;    // UTF-8
    std::string where;  // the oracle's condition; empty: nothing is found
};
WMS_CASE_PRINTS_NAME(KeyCase)

const KeyCase kKeyCases[] = {
    {"Plain", "A-1", "code = 'A-1'"},
    {"Quote", "O'Brien", "code = 'O''Brien'"},
    {"TrailingBlanksNotSent", "ab   ", "code = 'ab'"},
    {"HalfWidthKana", "ｺｰﾄﾞ", "code = 'ｺｰﾄﾞ'"},
    {"Kanji", "品番", "code = '品番'"},
    {"InjectionFindsNothing", "x' or '1'='1", ""},
    {"Unknown", "A-9", ""},
};

class LinkedOneKey : public LinkedTest {};

TEST_P(LinkedOneKey, AsTheDatabaseAnswers)
{
    const std::string before = readFile(table());
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        // Look-ups take their keys in CP932, while the cases are written in UTF-8 for the
        // database's client.
        const int result = LookupDbsValueFnB(table().c_str(), "name", cp932(c.key).c_str(), buffer, sizeof buffer);
        if (c.where.empty()) {
            EXPECT_EQ(result, 0);
            continue;
        }
        ASSERT_EQ(result, 1);
        const std::vector<std::string> expected = oracle("SELECT name FROM items WHERE " + c.where);
        // With several rows the order would be up to the database, and comparing the first would
        // prove nothing.
        ASSERT_EQ(expected.size(), 1u);
        EXPECT_EQ(std::string(buffer), expected[0]);
    }
    EXPECT_EQ(readFile(table()), before) << "the named file is never rewritten";
    EXPECT_EQ(boxesShown(), 0u);
}

TEST_P(LinkedOneKey, TheRowsLandInAPrivateCopy)
{
    DbsHandle file = DbsFile::open(table(), dbs::OpenOptions{});
    ASSERT_TRUE(file);
    // Kept for comparison alone. The search replaces the file behind the handle, so this pointer
    // may no longer be valid afterwards and must not be followed.
    const DbsFile* named = file.get();
    // Row 0, because the copy holds just the rows the database returned and "A-1" matches one. The
    // handle then refers to that copy.
    ASSERT_EQ(FindDbsRecordFnSL(file, "A-1", -1), 0);
    ASSERT_NE(file.get(), named);
    EXPECT_EQ(file->path().parent_path(), privateTempFolder());
    EXPECT_EQ(file->header().rowCount, 1u);
    EXPECT_EQ(file->header().fileSize, file->header().expectedSize());
    char qty[12];
    // The result is the column's width of 11 and not the 2 digits of the value. With the
    // terminator the buffer needs 12 bytes.
    ASSERT_EQ(file->readField(0, 2, qty, sizeof qty), 11);
    EXPECT_STREQ(qty, "12");
    EXPECT_EQ(IsLinkedDbsFnB(file.get()), 0) << "the copy is a table of its own";
}

TEST_P(LinkedOneKey, ANumericKeyMustBeAPlainNumber)
{
    // Makes "qty" the key column. The key 7 belongs to one row, whereas 12 would match two.
    linkedTable(3);
    char buffer[64];
    ASSERT_EQ(LookupDbsValueFnB(table().c_str(), "code", "7", buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), oracle("SELECT code FROM items WHERE qty = 7").at(0));
    // Without the table a query would fail with the bridge's error: a key
    // that is no number sends none.
    db->exec("DROP TABLE items");
    // No box may follow. A query sent to the dropped table would bring up the bridge's error, so
    // silence shows that the key was refused before any SQL.
    EXPECT_EQ(LookupDbsValueFnB(table().c_str(), "code", "12a", buffer, sizeof buffer), 0);
    EXPECT_EQ(LookupDbsValueFnB(table().c_str(), "code", "1 or 1=1", buffer, sizeof buffer), 0);
    EXPECT_EQ(boxesShown(), 0u);
}

TEST_P(LinkedOneKey, ADroppedTableShowsTheBridgesError)
{
    const std::string before = readFile(table());
    db->exec("DROP TABLE items");
    char buffer[64];
    EXPECT_EQ(LookupDbsValueFnB(table().c_str(), "name", "A-1", buffer, sizeof buffer), 0);
    ASSERT_EQ(boxesShown(), 1u);
    // The wording differs between the databases, so the check asks just for the table's name.
    EXPECT_NE(boxes.shown()[0].text.find("items"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(readFile(table()), before);
}

TEST_P(LinkedOneKey, AColumnNameThatCannotBeAnIdentifierSendsNothing)
{
    makeDbs(table(), DbsSpec{.columns = {{"code", 20, 0, "code"}, {"name", 40, 0, "name; drop table items"}},
                             .header = [&](dbs::DbsHeader& h) {
                                 h.linkFlags = dbs::kLinkLookup;
                                 dbs::setField(h.dataSource, dbs::kDataSourceField, db->dsn());
                                 h.setTableName("items");
                             }});
    char buffer[64];
    EXPECT_EQ(LookupDbsValueFnB(table().c_str(), "name", "A-1", buffer, sizeof buffer), 0);
    // All six rows are still there, so the text in the column name was not run. Had the table been
    // dropped, the count itself would fail.
    EXPECT_EQ(oracle("SELECT count(*) FROM items").at(0), "6");
}

INSTANTIATE_TEST_SUITE_P(Databases, LinkedOneKey, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// The table's log-in reaches the bridge only: not the copy, not the trace.
class LinkedLogIn : public LinkedTest {};

TEST_P(LinkedLogIn, StaysWithTheBridge)
{
    linkedTable(1, "labeluser", "s3cret-pw");
    DbsHandle file = DbsFile::open(table(), dbs::OpenOptions{});
    ASSERT_TRUE(file);
    ASSERT_EQ(FindDbsRecordFnSL(file, "A-1", -1), 0);
    // After the search the handle holds the private copy, so these are the copy's fields and not
    // those of the named file.
    EXPECT_EQ(dbs::fieldText(file->header().user, dbs::kUserField), "");
    EXPECT_EQ(dbs::fieldText(file->header().password, dbs::kPasswordField), "");
    for (const std::string& line : trace) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// The SQLite driver takes the DSN's file whatever log-in it is given.
INSTANTIATE_TEST_SUITE_P(Databases, LinkedLogIn, ::testing::Values(Dialect::SQLite), dialectName);

// Several keys: a callout over the linked table.
class LinkedCallout : public LinkedTest {
protected:
    void loadCallout()
    {
        lt::Object c = object(13, 0x00, 40, 41 + 260 + 64);
        c.record[70] = 2;
        lt::put16(c.record, 128, 1);
        lt::put16(c.record, 130, 2);
        lt::putText(c.record, 128 + 10, "name");
        lt::putText(c.record, 128 + 41, table().string());
        // The last 64 bytes of the record hold the names of the two key columns, 32 bytes each, in
        // the order of the keys.
        lt::putText(c.record, c.record.size() - 64, "code");
        lt::putText(c.record, c.record.size() - 32, "qty");
        // The order gives the numbers used in lookUp: object 0 is the code, 1 the quantity and 2
        // the callout. The inputs are as wide as the table's columns, 20 and 11.
        load({input(20), input(11), c});
    }
    std::string lookUp(const std::string& code, const std::string& qty)
    {
        set(0, cp932(code));
        set(1, qty);
        ComposeLabelDataFnSW(1);
        return value(2);
    }
};

TEST_P(LinkedCallout, TwoKeysAsTheDatabaseAnswers)
{
    loadCallout();
    const std::string before = readFile(table());
    // "A-1" and "A-2" both have the quantity 12, so a look-up that used the second key alone could
    // bring back the wrong name.
    EXPECT_EQ(lookUp("A-2", "12"), oracle("SELECT name FROM items WHERE code = 'A-2' AND qty = 12").at(0));
    EXPECT_EQ(lookUp("O'Brien", "7"), oracle("SELECT name FROM items WHERE code = 'O''Brien' AND qty = 7").at(0));
    // The blanks after the code are not sent, as with a single key; the client is asked for the
    // code without them.
    EXPECT_EQ(lookUp("ｺｰﾄﾞ  ", "5"), oracle("SELECT name FROM items WHERE code = 'ｺｰﾄﾞ' AND qty = 5").at(0));
    EXPECT_EQ(boxesShown(), 0u);
    EXPECT_EQ(lookUp("x' or '1'='1", "12"), "");
    EXPECT_EQ(boxesShown(), 1u) << "no row: 40105";
    EXPECT_EQ(readFile(table()), before);
}

TEST_P(LinkedCallout, ANumericKeyThatIsNoNumberFindsNothing)
{
    loadCallout();
    EXPECT_EQ(lookUp("A-1", "12; drop"), "");
    EXPECT_EQ(oracle("SELECT count(*) FROM items").at(0), "6");
}

TEST_P(LinkedCallout, ADroppedTable)
{
    loadCallout();
    db->exec("DROP TABLE items");
    EXPECT_EQ(lookUp("A-1", "12"), "");
    // The bridge's error, then the callout's own.
    ASSERT_EQ(boxesShown(), 2u);
    // The callout's message counts objects from 1, so object 2 is No.3.
    EXPECT_NE(boxes.shown()[1].text.find("No.3"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Databases, LinkedCallout, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace printengine::testing
