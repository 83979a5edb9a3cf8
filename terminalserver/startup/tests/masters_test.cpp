// The master tables from a real database, SQLite and PostgreSQL.
#include "terminalserver/masters.h"

#include "../../tests/databases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

namespace terminalserver {
namespace {

// Runs the start-up loaders for the warehouse and partner tables against a live test database and
// compares the entries they fill with inserted values or with rows read back by a separate query.
// The tests on this fixture prepare the tables through db and only then hand *connection to the
// loader. The other tests here deal with opening a connection: the step at which it stops and the
// text made from that step.
class StartupMasters : public testing_db::OnBothDatabases {};

TEST_P(StartupMasters, WarehousesByNumberWithoutRowZero)
{
    db->exec(
        "INSERT INTO t_stock (stockno, name, callout, inmode, outmode, cellflag, fifoflag, mixflag) VALUES "
        "('00', 'none', '11', '1', '1', '1', '1', '1'), ('07', '第七倉庫', '12', '1', '0', '1', '0', NULL)");
    std::vector<WarehouseEntry> w;
    std::string error;
    ASSERT_TRUE(LoadWarehouses(*connection, w, &error)) << error;
    // The vector is indexed by warehouse number, so two rows still give 100 entries, 0 to 99. It
    // is an ASSERT because w[7] below would read past the end of a shorter vector.
    ASSERT_EQ(w.size(), 100u);
    // Row '00' was inserted with a full set of values, yet its entry stays not present: number
    // zero is skipped even when the table has it.
    EXPECT_FALSE(w[0].present);
    ASSERT_TRUE(w[7].present);
    EXPECT_EQ(w[7].name, "第七倉庫");
    EXPECT_EQ(w[7].callout, "12");
    EXPECT_EQ(w[7].mixflag, "");  // NULL
}

// Every column of the warehouse table against an independent query.
TEST_P(StartupMasters, WarehousesCarryEveryColumnOfTheirRow)
{
    db->exec(
        "INSERT INTO t_stock (stockno, name, type, maxbank, maxbay, maxlevel, maxmix, weightunit, length, height, "
        "width, maxweight, callout, inmode, outmode, cellflag, fifoflag, mixflag) VALUES "
        "('07', '第七倉庫', '2', 12, 34, 5, 3, 'K', 120.5, 80.25, 60, 1500.75, '12', '1', '0', '1', '0', '1'), "
        "('08', 'Nulls', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
        "NULL)");
    std::vector<WarehouseEntry> w;
    std::string error;
    ASSERT_TRUE(LoadWarehouses(*connection, w, &error)) << error;
    auto rows = db->query(
        "SELECT stockno, name, type, maxbank, maxbay, maxlevel, maxmix, weightunit, length, height, width, maxweight, "
        "callout, inmode, outmode, cellflag, fifoflag, mixflag FROM t_stock ORDER BY stockno");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        // The key is text with a leading zero: "07" becomes 7 and picks w[7].
        const WarehouseEntry& e = w[std::size_t(std::stoi(row[0]))];
        ASSERT_TRUE(e.present);
        // The NULLs of row '08' are expected as empty texts here and count as 0; stoll would throw
        // on an empty text.
        auto number = [](const std::string& v) { return v.empty() ? 0 : std::stoll(v); };
        // Comparing as Quantity instead of as text keeps the check independent of how many decimal
        // places a database writes.
        auto amount = [](const std::string& v) { return v.empty() ? Quantity{} : *Quantity::parse(v); };
        EXPECT_EQ(e.name, row[1]);
        EXPECT_EQ(e.rack.type, row[2]);
        EXPECT_EQ(e.rack.maxbank, number(row[3]));
        EXPECT_EQ(e.rack.maxbay, number(row[4]));
        EXPECT_EQ(e.rack.maxlevel, number(row[5]));
        EXPECT_EQ(e.rack.maxmix, number(row[6]));
        EXPECT_EQ(e.rack.weightunit, row[7]);
        EXPECT_EQ(e.rack.length, amount(row[8]));
        EXPECT_EQ(e.rack.height, amount(row[9]));
        EXPECT_EQ(e.rack.width, amount(row[10]));
        EXPECT_EQ(e.rack.maxweight, amount(row[11]));
        EXPECT_EQ(e.callout, row[12]);
        EXPECT_EQ(e.inmode, row[13]);
        EXPECT_EQ(e.outmode, row[14]);
        EXPECT_EQ(e.cellflag, row[15]);
        EXPECT_EQ(e.fifoflag, row[16]);
        EXPECT_EQ(e.mixflag, row[17]);
    }
    EXPECT_EQ(w[7].rack.maxweight, *Quantity::parse("1500.75"));  // the query's texts are numbers at all
}

TEST_P(StartupMasters, AMissingTableIsAFailureWithTheDriversText)
{
    // With the table gone the SELECT itself is refused, which is a different path from a table
    // without rows.
    db->exec("DROP TABLE t_stock");
    std::vector<WarehouseEntry> w;
    std::string error;
    EXPECT_FALSE(LoadWarehouses(*connection, w, &error));
    // The statement as it stands, then the driver's text.
    EXPECT_EQ(error.rfind("SELECT stockno, name, type, maxbank", 0), 0u) << error;
    EXPECT_GT(error.size(), error.find(" : ") + 3) << error;
}

// name becomes the suffix of the generated test, so it must be unique and plain letters or digits,
// as GoogleTest demands.
struct OpenCase {
    const char* name;
    dbbridge::odbc::Connection::Step step;
    std::string_view text;
};

class OpenFailures : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenFailures, NameTheirStep)
{
    EXPECT_EQ(OpenFailureText(GetParam().step), GetParam().text);
}

using Step = dbbridge::odbc::Connection::Step;
INSTANTIATE_TEST_SUITE_P(Steps, OpenFailures,
                         testing::Values(OpenCase{"Environment", Step::Environment, "DB接続失敗：ENV取得失敗"},
                                         OpenCase{"OdbcVersion", Step::OdbcVersion, "DB接続失敗：ATTR設定失敗"},
                                         OpenCase{"Handle", Step::ConnectionHandle, "DB接続失敗：DBC取得失敗"},
                                         OpenCase{"Connect", Step::Connect, "DB接続失敗：接続エラー"},
                                         OpenCase{"Transactions", Step::Transactions,
                                                  "DB接続失敗：トランザクション設定失敗"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A data source that is down fails at the connect step, whose text the
// attempt logs.
TEST(StartupOpen, ADataSourceThatIsDownFailsAtConnect)
{
    platform::testing::TempRoot root;
    auto db = platform::testing::TestDatabase::sqlite(root);
    platform::testing::addDownPostgresDsn((root.ini() / "odbc.ini").string(), "Down");
    std::string error;
    // Starts at a step whose text differs from the expected one, so the last check passes only if
    // open has written the step where it stopped.
    Step step = Step::Environment;
    EXPECT_FALSE(dbbridge::odbc::Connection::open({"Down", "u", "p", {2, 2}}, &error, &step));
    EXPECT_EQ(OpenFailureText(step), "DB接続失敗：接続エラー");
}

TEST_P(StartupMasters, PartnersAsTheDatabaseReturnsThemUpToTwoHundred)
{
    db->exec("INSERT INTO t_dest (code, name) VALUES ('D1  ', '出庫先一'), ('D2', NULL)");
    // One statement: the test database opens a session per statement.
    std::string suppliersSql = "INSERT INTO t_supply (code, name) VALUES ";
    // Gives the codes S1000 to S1249 in one VALUES list; only the first tuple goes without a
    // leading comma.
    for (int i = 0; i < 250; ++i) suppliersSql += (i ? ", ('S" : "('S") + std::to_string(1000 + i) + "', 'Name')";
    db->exec(suppliersSql);
    std::vector<CodeName> suppliers, destinations;
    std::string error;
    ASSERT_TRUE(LoadSuppliers(*connection, suppliers, &error)) << error;
    ASSERT_TRUE(LoadDestinations(*connection, destinations, &error)) << error;
    // 50 of the 250 rows are left out, and the loader still reports success: a full list is no
    // failure.
    EXPECT_EQ(suppliers.size(), kPartnerEntries);
    // The first 200 the database gives, by an independent query.
    auto rows = db->query("SELECT code FROM t_supply");
    // Neither side may be sorted alone: the query has no ORDER BY, and the comparison goes
    // position by position.
    for (std::size_t i = 0; i < suppliers.size(); ++i) EXPECT_EQ(suppliers[i].code, rows[i][0]);
    ASSERT_EQ(destinations.size(), 2u);
    EXPECT_EQ(destinations[0].code, "D1");  // trailing blanks cut
    EXPECT_EQ(destinations[0].name, "出庫先一");
    EXPECT_EQ(destinations[1].name, "");  // NULL
}

// Supplies the database parameter; without it the TEST_P bodies on this fixture would have nothing
// to run with.
ON_BOTH_DATABASES(StartupMasters);

}  // namespace
}  // namespace terminalserver
