// The warehouse and cell questions of the record base, on both databases.
#include "platform/test_cases.h"
#include "record_fixture.h"
#include "warehouse/records/record.h"

namespace records {
namespace {

using testing::Dialect;

// The protected questions, asked as a record class asks them.
class Asker : public RecordBase {
public:
    Asker() : RecordBase("Asker") {}
    using RecordBase::cellExists;
    using RecordBase::warehouseExists;
};

struct ExistsCase {
    std::string name;
    std::string stock, cell;  // an empty cell asks for the warehouse only
    std::int32_t expected;
};
WMS_CASE_PRINTS_NAME(ExistsCase)

class WarehouseAndCellLookups : public testing::RecordDbTest<std::tuple<Dialect, ExistsCase>> {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        if (!db_) return;
        db_->exec("INSERT INTO t_stock (stockno, name, type) VALUES ('01', 'a', '2'), ('02', 'b', '2')");
        // An empty slot makes a cell as much as an occupied one.
        db_->exec(
            "INSERT INTO t_total (stock_no, cellno, mixno, item_code) VALUES ('01', 'A01', '1', 'P1'), "
            "('01', 'A02', '1', '')");
    }
    std::int32_t ask(const ExistsCase& c) const
    {
        Asker a;
        return c.cell.empty() ? a.warehouseExists(c.stock) : a.cellExists(c.stock, c.cell);
    }
};

TEST_P(WarehouseAndCellLookups, AnswerWhetherTheWarehouseOrCellExists)
{
    const ExistsCase& c = std::get<1>(GetParam());
    EXPECT_EQ(ask(c), c.expected);
    EXPECT_TRUE(boxes_.shown().empty());
}

// A look-up that cannot run is told apart from a "no".
TEST_P(WarehouseAndCellLookups, AFailedLookUpIsNotANo)
{
    const ExistsCase& c = std::get<1>(GetParam());
    db_->exec(c.cell.empty() ? "DROP TABLE t_stock" : "DROP TABLE t_total");
    EXPECT_EQ(ask(c), -1);
}

const ExistsCase kExistsCases[] = {
    {"WarehouseThatExists", "01", "", 1},       {"WarehouseWithoutCells", "02", "", 1},
    {"NoSuchWarehouse", "99", "", 0},           {"WarehouseNumberIsNotAPrefix", "0", "", 0},
    {"OccupiedCell", "01", "A01", 1},           {"EmptyCell", "01", "A02", 1},
    {"CellOfAnotherWarehouse", "02", "A01", 0}, {"NoSuchCell", "01", "A03", 0},
};
INSTANTIATE_TEST_SUITE_P(Dialects, WarehouseAndCellLookups, testing::onBothDatabases(kExistsCases), testing::DialectCaseName{});

}  // namespace
}  // namespace records
