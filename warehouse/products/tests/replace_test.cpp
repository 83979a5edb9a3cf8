// Goods version replacements on both databases: the insert and its refusal,
// the range listing against the database's own client, the goods that
// stand for a group and version, and the one-unit stock moves with their
// lower bound, the stock row and its cell row kept in step.
#include "warehouse/products/products.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "record_fixture.h"

namespace products {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

// The texts are compared whole, so they must match the program's messages character for character.
constexpr const char* kExistsBox = "データが既に存在しています。確認してください。";
constexpr const char* kShortBox = "在庫が足りないため出庫できません。倉庫・棚・ロットを確認してください。";

class ReplaceTest : public RecordDbTest<Dialect> {
protected:
    // Builds a replacement of OLD by NEW. The order number and the line index form the key; the
    // index is passed as text so that a test can also give one that is no number.
    Cls_Replace at(const std::string& order, const std::string& index)
    {
        Cls_Replace r;
        r.OrderNo = order;
        r.IndexNo = index;
        r.Group_no = "G1";
        r.ver_no = "V1";
        r.SrcGoods = "OLD";
        r.destgoods = "NEW";
        return r;
    }
    // Takes complete value lists, whose order must follow the columns named here.
    void rows(const std::string& values)
    {
        db_->exec("INSERT INTO t_replace (orderno, indexno, group_no, ver_no, srcgoods, destgoods, status) VALUES " +
                  values);
    }
    // Stock of goods in warehouse 01, cell A1, in the stock row and the cell row.
    void stock(const std::string& goods, const std::string& qty)
    {
        db_->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES ('01', 'A1', '" +
            goods + "', 'M', 'L1', " + qty + ")");
        // The running number gives each cell row a mixno of its own, as the tests put several
        // goods into the same cell.
        db_->exec("INSERT INTO t_total (stock_no, cellno, mixno, item_code, item_type, realnum) VALUES ('01', 'A1', '" +
                  std::to_string(++slots_) + "', '" + goods + "', 'M', " + qty + ")");
    }
    // Names the same warehouse, cell, lot and type that stock() writes, so that the moves find
    // those rows.
    static void inCell(Cls_Replace& r)
    {
        r.StockNo = "01";
        r.CellNo = "A1";
        r.LotNo = "L1";
        r.SrcType = "M";
        r.DestType = "M";
    }
    // "detail|cell" quantities of the goods.
    std::string held(const std::string& goods) const
    {
        // A quantity that is not a number is shown as "none", which keeps a missing row apart from
        // one that holds 0.
        const auto n = [](double v) { return std::isnan(v) ? std::string("none") : std::to_string(int(v)); };
        return n(qty("SELECT realnum FROM t_detail WHERE item_code = '" + goods + "'")) + "|" +
               n(qty("SELECT realnum FROM t_total WHERE item_code = '" + goods + "'"));
    }
    int slots_ = 0;
};

TEST_P(ReplaceTest, AddNewStoresTheStatusOfItsFlagAndRefusesAnExistingPair)
{
    auto first = at("20260101", "1");
    EXPECT_EQ(first.AddNew(0), 1);
    auto second = at("20260101", "2");
    // A flag other than 0 is stored as status 1, not as the number given.
    EXPECT_EQ(second.AddNew(5), 1);
    EXPECT_EQ(one("SELECT status FROM t_replace WHERE indexno = 1"), "0");
    EXPECT_EQ(one("SELECT status FROM t_replace WHERE indexno = 2"), "1");

    auto again = at("20260101", "1");
    again.SrcGoods = "OTHER";
    // The pair of order and line already exists, so nothing is written: the row keeps its old
    // goods and its status 0.
    EXPECT_EQ(again.AddNew(1), -1);
    EXPECT_EQ(boxTexts(), Texts{kExistsBox});
    EXPECT_EQ(one("SELECT srcgoods || status FROM t_replace WHERE indexno = 1"), "OLD0");
    EXPECT_EQ(count("t_replace"), "2");

    auto badLine = at("20260101", "x1");
    // A line index that is no number gives 0 rather than the -1 of an existing pair, and adds no
    // row.
    EXPECT_EQ(badLine.AddNew(1), 0);
    EXPECT_EQ(count("t_replace"), "2");
}

TEST_P(ReplaceTest, StatusChangesAddressOneRowAndDeleteRemovesIt)
{
    // Two rows of one order that differ only in the line, so a change that ignored the line index
    // would show in the first.
    rows("('A', 1, 'G1', 'V1', 'S', 'D', '0'), ('A', 2, 'G1', 'V1', 'S', 'D', '0')");
    auto r = at("A", "2");
    r.Group_no = "G9";
    EXPECT_EQ(r.Update(), 1);
    EXPECT_EQ(r.DoLess(), 1);
    // Group and status are read joined: G9 from the update, then 2 from DoLess. For the untouched
    // first row the same reading gives G1 and 0.
    EXPECT_EQ(one("SELECT group_no || status FROM t_replace WHERE indexno = 2"), "G92");
    EXPECT_EQ(r.Built(), 1);
    EXPECT_EQ(r.DoOver(), "");
    EXPECT_EQ(one("SELECT status FROM t_replace WHERE indexno = 2"), "3");
    EXPECT_EQ(r.DoRoll(), "");
    EXPECT_EQ(one("SELECT status FROM t_replace WHERE indexno = 2"), "4");
    EXPECT_EQ(one("SELECT group_no || status FROM t_replace WHERE indexno = 1"), "G10");
    EXPECT_EQ(r.Delete(), 1);
    EXPECT_EQ(count("t_replace"), "1");

    auto missing = at("B", "1");
    // A row that does not exist is no error here: the result is the same empty text as on success,
    // and no row changes.
    EXPECT_EQ(missing.DoOver(), "");
    EXPECT_EQ(count("t_replace WHERE status = '3'"), "0");
    EXPECT_TRUE(boxTexts().empty());
}

TEST_P(ReplaceTest, RangeListingEqualsTheClientsRows)
{
    rows(
        "('20260101', 1, 'G1', 'V1', 'a', 'd1', '1'), ('20260101', 2, 'G1', 'V1', 'b', 'd2', '0'), "
        "('20260102', 10, 'G2', 'V1', 'c', 'x%y', '3'), ('20260102', 9, 'G2', 'V2', 'c', 'xzy', '4'), "
        "('20260103', 1, 'G1', 'V1', 'e', 'd3', '2'), ('20260104', 1, 'G1', 'V1', 'f', 'd4', '1')");
    struct Case {
        std::string group, version, dest, where;
    };
    // The last column is the same filter written for the client. A percent sign typed as the goods
    // must be matched as a plain character: it finds x%y but not xzy, which a wildcard would let
    // through.
    const Case cases[] = {
        {"", "", "", "1 = 1"},
        {"G2", "", "", "group_no LIKE '%G2%'"},
        {"", "V2", "", "ver_no = 'V2'"},
        {"", "", "%", "destgoods = 'x%y'"},
    };
    Cls_Replace r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const std::int32_t n = r.GetDatList2("20260101", "20260103", c.group, c.version, c.dest);
        const auto expected = platform::testing::oracleQuery(
            root_, *db_,
            "SELECT orderno, group_no, ver_no, srcgoods, destgoods, status, indexno FROM t_replace WHERE orderno "
            "BETWEEN '20260101' AND '20260103' AND status IN ('1', '3', '4') AND " +
                c.where + " ORDER BY orderno, indexno");
        Texts want;
        for (const auto& row : expected) {
            std::string line;
            // The tab is added once the line has content, which works because the first field, the
            // order number, is never empty in these rows.
            for (const auto& f : row) line += (line.empty() ? "" : "\t") + f;
            want.push_back(line);
        }
        EXPECT_EQ(n, static_cast<std::int32_t>(want.size()));
        EXPECT_EQ(resultLines(), want);
    }
    r.OrderNo = "20260102";
    EXPECT_EQ(r.GetDatList(), 2);
    EXPECT_EQ(resultLines(), (Texts{"G2\tV2\tc\txzy\t4\t9", "G2\tV1\tc\tx%y\t3\t10"}));
}

TEST_P(ReplaceTest, LatestGoodsComeFromTheLatestRowInEffectOrRolledBack)
{
    struct Case {
        const char* name;
        std::string values;
        std::string goods;
    };
    // Only statuses 3 and 4 count, and the latest such row decides. Status 3 gives its new goods,
    // status 4 its old ones. In the third case C is later than B but has status 1, and Z is of
    // another version, so B's d2 is the answer.
    const Case cases[] = {
        {"OnlyUncountedRows",
         "('B', 1, 'G1', 'V1', 's', 'd', '0'), ('C', 1, 'G1', 'V1', 's', 'd', '1'), "
         "('D', 1, 'G1', 'V1', 's', 'd', '2')",
         ""},
        {"RolledBackGivesTheOldGoods", "('A', 1, 'G1', 'V1', 's1', 'd1', '3'), ('B', 1, 'G1', 'V1', 's2', 'd2', '4')",
         "s2"},
        {"InEffectGivesTheNewGoods",
         "('A', 1, 'G1', 'V1', 's1', 'd1', '4'), ('B', 1, 'G1', 'V1', 's2', 'd2', '3'), "
         "('C', 1, 'G1', 'V1', 's3', 'd3', '1'), ('Z', 1, 'G1', 'V2', 's4', 'd4', '3')",
         "d2"},
        // 10 above 9 as numbers, below as texts.
        {"TieBrokenByTheLineNumber", "('A', 9, 'G1', 'V1', 's9', 'd9', '3'), ('A', 10, 'G1', 'V1', 's10', 'd10', '4')",
         "s10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so the rows of the case before must go first.
        db_->exec("DELETE FROM t_replace");
        rows(c.values);
        Cls_Replace r;
        r.Group_no = "G1";
        r.ver_no = "V1";
        EXPECT_EQ(r.GetLatestData(), c.goods);
    }
    Cls_Replace r;
    r.Group_no = "G1";
    r.destgoods = "d10";
    EXPECT_EQ(r.GetVerNo(), "True");
    r.destgoods = "nothing";
    EXPECT_EQ(r.GetVerNo(), "");
}

TEST_P(ReplaceTest, MovesBookOneUnitInTheNamedRowAndItsCellAndNeverBelowZero)
{
    stock("OLD", "2");
    stock("ELSEWHERE", "5");
    db_->exec("UPDATE t_detail SET stock_no = '02' WHERE item_code = 'ELSEWHERE'");
    db_->exec("UPDATE t_total SET stock_no = '02' WHERE item_code = 'ELSEWHERE'");
    auto r = at("A", "1");
    inCell(r);
    EXPECT_EQ(r.OutputGoods(), 1);
    EXPECT_EQ(held("OLD"), "1|1");
    EXPECT_EQ(held("ELSEWHERE"), "5|5");
    EXPECT_EQ(r.OutputGoods(), 1);
    EXPECT_EQ(held("OLD"), "0|0");
    // With 0 left the move is refused with -1 and a box, and neither row goes below zero.
    EXPECT_EQ(r.OutputGoods(), -1);
    EXPECT_EQ(held("OLD"), "0|0");
    EXPECT_EQ(boxTexts(), Texts{kShortBox});

    // New goods get their stock row; nothing to move changes nothing.
    EXPECT_EQ(r.InputGoods(), 1);
    // The stock row is created on demand, but no cell row is, hence "none" in the second place.
    EXPECT_EQ(held("NEW"), "1|none");
    r.SrcGoods.clear();
    r.destgoods.clear();
    // Goods without a code are nothing to move: the result is 0, apart from both success and
    // refusal.
    EXPECT_EQ(r.OutputGoods(), 0);
    EXPECT_EQ(r.InputGoods(), 0);
    EXPECT_EQ(held("NEW"), "1|none");
}

TEST_P(ReplaceTest, StatusAndItsMoveStandOrFallTogether)
{
    rows("('A', 1, 'G1', 'V1', 'OLD', 'NEW', '1')");
    stock("OLD", "1");
    // NEW starts with rows holding 0, so the unit that arrives can be seen in the cell row as
    // well.
    stock("NEW", "0");
    auto r = at("A", "1");
    inCell(r);
    EXPECT_EQ(r.DoOver(true), "");
    EXPECT_EQ(one("SELECT status FROM t_replace"), "3");
    EXPECT_EQ(held("OLD"), "0|0");
    EXPECT_EQ(held("NEW"), "1|1");

    // Rolling back moves the unit the other way, from NEW to OLD, and sets status 4.
    EXPECT_EQ(r.DoRoll(true), "");
    EXPECT_EQ(one("SELECT status FROM t_replace"), "4");
    EXPECT_EQ(held("OLD") + " " + held("NEW"), "1|1 0|0");

    // The old goods gone meanwhile: neither the status nor the stock moves.
    db_->exec("UPDATE t_detail SET realnum = 0 WHERE item_code = 'OLD'");
    // The shortage comes back as the returned text. Just the stock row was emptied, so the cell
    // row still shows 1 afterwards: the whole step is undone, not merely the part that failed.
    EXPECT_EQ(r.DoOver(true), kShortBox);
    EXPECT_EQ(one("SELECT status FROM t_replace"), "4");
    EXPECT_EQ(held("OLD") + " " + held("NEW"), "0|1 0|0");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ReplaceTest, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace products
