// The master tables from a real database, SQLite and PostgreSQL.
#include "terminalserver/masters.h"

#include "../../tests/databases.h"

#include <platform/testing.h>

#include <gtest/gtest.h>

namespace terminalserver {
namespace {

class StartupMasters : public testing_db::OnBothDatabases {};

TEST_P(StartupMasters, WarehousesByNumberWithoutRowZero)
{
    db->exec(
        "INSERT INTO t_stock (stockno, name, callout, inmode, outmode, cellflag, fifoflag, mixflag) VALUES "
        "('00', 'none', '11', '1', '1', '1', '1', '1'), ('07', '第七倉庫', '12', '1', '0', '1', '0', NULL)");
    std::vector<WarehouseEntry> w;
    std::string error;
    ASSERT_TRUE(LoadWarehouses(*connection, w, &error)) << error;
    ASSERT_EQ(w.size(), 100u);
    EXPECT_FALSE(w[0].present);
    ASSERT_TRUE(w[7].present);
    EXPECT_EQ(w[7].name, "第七倉庫");
    EXPECT_EQ(w[7].callout, "12");
    EXPECT_EQ(w[7].mixflag, "");  // NULL
}

TEST_P(StartupMasters, AMissingTableIsAFailureWithTheDriversText)
{
    db->exec("DROP TABLE t_stock");
    std::vector<WarehouseEntry> w;
    std::string error;
    EXPECT_FALSE(LoadWarehouses(*connection, w, &error));
    EXPECT_FALSE(error.empty());
}

TEST_P(StartupMasters, PartnersAsTheDatabaseReturnsThemUpToTwoHundred)
{
    db->exec("INSERT INTO t_dest (code, name) VALUES ('D1  ', '出庫先一'), ('D2', NULL)");
    // One statement: the test database opens a session per statement.
    std::string suppliersSql = "INSERT INTO t_supply (code, name) VALUES ";
    for (int i = 0; i < 250; ++i) suppliersSql += (i ? ", ('S" : "('S") + std::to_string(1000 + i) + "', 'Name')";
    db->exec(suppliersSql);
    std::vector<CodeName> suppliers, destinations;
    std::string error;
    ASSERT_TRUE(LoadSuppliers(*connection, suppliers, &error)) << error;
    ASSERT_TRUE(LoadDestinations(*connection, destinations, &error)) << error;
    EXPECT_EQ(suppliers.size(), kPartnerEntries);
    // The first 200 the database gives, by an independent query.
    auto rows = db->query("SELECT code FROM t_supply");
    for (std::size_t i = 0; i < suppliers.size(); ++i) EXPECT_EQ(suppliers[i].code, rows[i][0]);
    ASSERT_EQ(destinations.size(), 2u);
    EXPECT_EQ(destinations[0].code, "D1");  // trailing blanks cut
    EXPECT_EQ(destinations[0].name, "出庫先一");
    EXPECT_EQ(destinations[1].name, "");  // NULL
}

ON_BOTH_DATABASES(StartupMasters);

}  // namespace
}  // namespace terminalserver
