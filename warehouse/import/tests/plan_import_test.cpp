// The production order import on both databases, over a host file in
// CP932 made from its UTF-8 fixture: t_product as the databases' own
// clients read it, the error log word for word, the counters and the
// backup rule (kept only when an order was added).
#include "warehouse/import/plan_import.h"

#include "import_fixture.h"
#include "platform/oracle.h"

namespace hostimport {
namespace {

namespace fs = std::filesystem;
using importtest::hostFile;
using importtest::Texts;
using platform::testing::readFile;
using platform::testing::writeFile;
using records::testing::Dialect;
using Rows = std::vector<Texts>;

const char* const kPlanSettings = R"([SYSTEM]
SKIPSET=1
[CSV_COL]
INT_PRODUCT_COL=1,2,3,4,5,6,7
[SET]
SENDSET16=0
)";

class PlanImportTest : public importtest::ImportDbTest {
protected:
    void SetUp() override
    {
        importtest::ImportDbTest::SetUp();
        if (!db_) return;
        db_->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'S', '成形品'), ('G2', 'S', '部材')");
        // Only G1 gets a relation row; G2 is a known product without one. The expected orders rest
        // on this: batch weight 2 for G1 and 1 for G2.
        db_->exec(
            "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, "
            "num, max_num, min_num) VALUES ('G1', '', 'R300', '', '5', 1, '0', '', 2000, 2200, 1800)");
        writeSettings(std::string(kPlanSettings) + "[PATH]\nPRODUCT=" + file("plan.csv") + "\n");
    }
    // The casts give both databases' clients the same text for a whole number, but they hide
    // fractions: 2.7 would read 3 on PostgreSQL and 2 on SQLite.
    Rows orders() const
    {
        return platform::testing::oracleQuery(
            root_, *db_,
            "SELECT orderno, indexno, product_code, CAST(denotenum AS integer), CAST(batchweight AS integer), status, "
            "coalesce(memo1, '') FROM t_product ORDER BY orderno");
    }
    PlanImport import_;
};

TEST_P(PlanImportTest, OrdersAreAddedWithTheirBatchWeightAndEveryRefusalLogged)
{
    const std::string bytes = hostFile("product_plan.csv", true);
    writeFile(host_ / "plan.csv", bytes);
    Texts shown;
    import_.setCountsDisplay([&](const ImportCounts& c) {
        shown.push_back(std::to_string(c.errors) + "/" + std::to_string(c.added));
    });
    ASSERT_TRUE(import_.ProductGuideGet());
    EXPECT_EQ(boxTexts(), Texts{});
    EXPECT_EQ(orders(), (Rows{{"202602030001", "1", "G2", "0", "1", "0", ""}, {"O1", "1", "G1", "10", "2", "0", "初回"}}));
    // A repeated order number is refused (#0002, #0007), where a partner's code would be updated.
    // An entry with two messages is still one error, so the six entries match the 6 of the
    // counter. The negative quantity -5 gets the same wording as a field that is too long.
    EXPECT_EQ(errorLog("ErrMsgProduct.Log"),
              (Texts{
                  "[#0002]伝票番号[O1]が既に存在しています！",
                  "[#0005]製品コード[GX]は製品マスタデータベースにありません！",
                  "[#0006]指示数[-5]の長さはオーバーしました！；"
                  "備考1[備備備備備備備備備備備備備備備備備備備備備備備備備x]の長さはオーバーしました！；",
                  "[#0007]伝票番号[O1]が既に存在しています！",
                  "[#0008]伝票番号[O12345678901234567]の長さはオーバーしました！；予定日[2026/02/10/xx]の長さはオーバーしました！；",
                  "[#0009]データ項目の数は一致していません！",
              }));
    EXPECT_EQ(shown.back(), "6/2");
    // Two orders were added, so the file is moved to its backup name.
    EXPECT_FALSE(fs::exists(host_ / "plan.csv"));
    EXPECT_EQ(readFile(host_ / "03plan.csv"), bytes);
}

// The title line is skipped and O2 names the product GX, which t_goods lacks, so no order is
// added. The run still returns true: refused lines do not make it fail, they only leave the file
// in its place.
TEST_P(PlanImportTest, FileWithoutAnAddedOrderStaysWhereItIs)
{
    const std::string bytes = platform::text::cp932("伝票番号\r\nO2,GX,,1,,,\r\n");
    writeFile(host_ / "plan.csv", bytes);
    ASSERT_TRUE(import_.ProductGuideGet());
    EXPECT_EQ(count("t_product"), "0");
    EXPECT_EQ(readFile(host_ / "plan.csv"), bytes);
    EXPECT_FALSE(fs::exists(host_ / "03plan.csv"));
    // With the file gone the run returns false, and it does so without a message box.
    fs::remove(host_ / "plan.csv");
    EXPECT_FALSE(import_.ProductGuideGet());
    EXPECT_EQ(boxTexts(), Texts{});
}

INSTANTIATE_TEST_SUITE_P(Dialects, PlanImportTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace hostimport
