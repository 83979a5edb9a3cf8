// Allocation runs over many generated items against a query of the
// server's own: with the demand of an item summed up in order and its stock
// summed up in picking order, each demand line's grant from a stock row is
// the overlap of the two running intervals, and what lies beyond the item's
// stock is short. Quantities carry three decimals, so that only exact sums
// agree.
#include "allocation_fixture.h"

#include "platform/oracle.h"

#include <algorithm>
#include <random>

namespace goodsout {
namespace {

using namespace goodsout::testing;

constexpr int kItems = 200;

// Picking order of each line's stock (a running sum over the stock rows of
// the item that hold stock) and of its demand (over the order lines).
const char* const kRunningSums =
    "WITH p AS (SELECT i.code, i.type, trim(s.fifoflag) AS f FROM t_item i JOIN t_stock s ON s.stockno = "
    "i.stock_no), "
    "st AS (SELECT d.item_code, d.item_type, d.stock_no, d.cellno, d.lotno, d.realnum, sum(d.realnum) OVER (PARTITION "
    "BY d.item_code, d.item_type ORDER BY CASE p.f WHEN '0' THEN extract(epoch FROM d.firstindate) WHEN '1' THEN "
    "-extract(epoch FROM d.firstindate) ELSE 0 END, CASE WHEN p.f = '2' THEN d.cellno ELSE '' END, d.stock_no, "
    "d.cellno, d.lotno ROWS UNBOUNDED PRECEDING) AS hi FROM t_detail d JOIN p ON p.code = d.item_code AND p.type = "
    "d.item_type WHERE d.realnum > 0), "
    "tot AS (SELECT item_code, item_type, sum(realnum) AS total FROM st GROUP BY item_code, item_type), "
    "dm AS (SELECT x.orderno, x.indexno, x.item_code, x.item_type, x.need, sum(x.need) OVER (PARTITION BY "
    "x.item_code, x.item_type ORDER BY x.orderno, x.indexno ROWS UNBOUNDED PRECEDING) AS hi FROM {demand} x JOIN p "
    "ON p.code = x.item_code AND p.type = x.item_type) "
    "SELECT dm.orderno, {line}, st.stock_no, st.cellno, st.lotno, least(dm.hi, st.hi) - greatest(dm.hi - dm.need, "
    "st.hi - st.realnum) FROM dm JOIN st ON st.item_code = dm.item_code AND st.item_type = dm.item_type WHERE "
    "least(dm.hi, st.hi) > greatest(dm.hi - dm.need, st.hi - st.realnum) "
    "UNION ALL SELECT dm.orderno, {line}, '', '', '', dm.hi - greatest(dm.hi - dm.need, coalesce(tot.total, 0)) "
    "FROM dm LEFT JOIN tot ON tot.item_code = dm.item_code AND tot.item_type = dm.item_type WHERE dm.hi > "
    "coalesce(tot.total, 0) ORDER BY 1, 2, 3, 4, 5";

class AllocationOracle : public AllocationTest<Dialect> {
protected:
    void SetUp() override
    {
        AllocationTest<Dialect>::SetUp();
        if (!db_) return;
        setDecimals(3);
        warehouse("03", "1", "0");
        warehouse("04", "2", "0");
    }
    // Items I000 to I199 in the four warehouses' picking orders, each with
    // up to five stock rows anywhere (some received the same day) and one
    // to three order lines, one per order, of needs that often exceed the
    // stock.
    void generate(bool caseLines)
    {
        std::mt19937 random(20260203);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        std::string parts, rows, demand;
        for (int n = 0; n < kItems; ++n) {
            char code[8];
            std::snprintf(code, sizeof code, "I%03d", n);
            const std::string home = "0" + std::to_string(1 + n % 4);
            parts += std::string(parts.empty() ? "" : ", ") + "('" + code + "', 'A', '" + home + "')";
            const int stockRows = pick(0, 5);
            for (int r = 0; r < stockRows; ++r) {
                const std::string qty = std::to_string(pick(0, 20)) + "." + std::to_string(pick(0, 999));
                rows += std::string(rows.empty() ? "" : ", ") + "('0" + std::to_string(pick(1, 4)) + "', 'C" +
                        std::to_string(pick(1, 3)) + "', '" + code + "', 'A', 'L" + std::to_string(r) + "', " + qty +
                        ", '2026-01-" + std::to_string(10 + pick(0, 3)) + " 08:00:00')";
            }
            const int lines = pick(1, 3);
            for (int l = 0; l < lines; ++l) {
                const std::string order = "O" + std::to_string(pick(100, 199));
                if (demand.find("('" + order + "', " + std::to_string(n + 1) + ",") != std::string::npos) continue;
                const std::string need = std::to_string(pick(1, 30)) + "." + std::to_string(pick(0, 999));
                demand += std::string(demand.empty() ? "" : ", ") + "('" + order + "', " + std::to_string(n + 1) +
                          ", '" + code + "', 'A', " + need + ")";
            }
        }
        db_->exec("INSERT INTO t_item (code, type, stock_no) VALUES " + parts);
        db_->exec("INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES " +
                  rows);
        if (caseLines)
            db_->exec("INSERT INTO t_output (orderno, indexno, item_code, item_type, denotenum) VALUES " + demand);
        else
            db_->exec(
                "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum) SELECT o, i, "
                "0, c, t, n FROM (VALUES " +
                demand + ") v(o, i, c, t, n)");
        // t_lack's order lines are sub-number 0 and open; t_output's lines
        // open, planned and worked on the PC, as their columns' defaults.
    }
    std::vector<std::string> oracle(const std::string& demand, const std::string& line) const
    {
        std::string sql = kRunningSums;
        sql.replace(sql.find("{demand}"), 8, demand);
        for (std::size_t at; (at = sql.find("{line}")) != std::string::npos;) sql.replace(at, 6, line);
        std::vector<std::string> out;
        for (const auto& r : platform::testing::oracleQuery(root_, *db_, sql))
            out.push_back(r.at(0) + " " + r.at(1) + " " + r.at(2) + "/" + r.at(3) + "/" + r.at(4) + " " +
                          numberOf(r.at(5)));
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> written(const std::string& sql) const
    {
        std::vector<std::string> out;
        for (const auto& r : db_->query(sql))
            out.push_back(r[0] + " " + r[1] + " " + r[2] + "/" + r[3] + "/" + r[4] + " " + numberOf(r[5]));
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_P(AllocationOracle, ShortageAllocationGrantsTheOverlapOfDemandAndStock)
{
    generate(false);
    const auto expected = oracle("(SELECT orderno, indexno, item_code, item_type, denotenum AS need FROM t_lack)",
                                 "CAST(dm.indexno AS text)");
    ASSERT_GT(expected.size(), static_cast<std::size_t>(kItems));
    const std::string stockBefore = one("SELECT sum(realnum) FROM t_detail");
    EXPECT_GT(allocate(kShortageAllocation), kItems);
    EXPECT_EQ(written("SELECT orderno, indexno, stock_no, cell_no, lotno, denotenum FROM t_lack WHERE subindexno > 0 "
                      "ORDER BY 1, 2, 3, 4, 5"),
              expected);
    EXPECT_EQ(one("SELECT sum(realnum) FROM t_detail"), stockBefore);
    EXPECT_EQ(one("SELECT count(*) FROM t_lack WHERE subindexno = 0 AND status <> '2'"), "0");
}

TEST_P(AllocationOracle, CaseAllocationWithoutCaseQuantityGivesTheSameLines)
{
    generate(true);
    // One line per item and order: the item names the line.
    const auto expected =
        oracle("(SELECT orderno, indexno, item_code, item_type, denotenum AS need FROM t_output)", "dm.item_code");
    ASSERT_GT(expected.size(), static_cast<std::size_t>(kItems));
    const std::string stockBefore = one("SELECT sum(realnum) FROM t_detail");
    EXPECT_GT(allocate(kCaseAllocation), kItems);
    EXPECT_EQ(one("SELECT sum(realnum) FROM t_detail"), stockBefore);
    EXPECT_EQ(written("SELECT orderno, item_code, stock_no, cell_no, lotno, denotenum FROM t_output ORDER BY 1, 2, 3, "
                      "4, 5"),
              expected);
    // Without case quantities no case is opened: '5' marks exactly the
    // lines without a location.
    EXPECT_EQ(one("SELECT count(*) FROM t_output WHERE procflag <> '1' OR status <> CASE WHEN stock_no = '' AND "
                  "cell_no = '' THEN '5' ELSE '0' END"),
              "0");
}

INSTANTIATE_TEST_SUITE_P(Server, AllocationOracle, ::testing::Values(Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace goodsout
