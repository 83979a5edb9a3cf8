// The work-history search on both databases: a table of criteria against
// the rows each must give, the columns of a lot row taken from its line
// row, and the pages of a long result.
#include "warehouse/closing/history.h"

#include "record_fixture.h"
#include "result_rows.h"

#include <string>
#include <vector>

namespace closing {
namespace {

using records::testing::Dialect;

// Warehouses of parts (01), semi-finished (02) and finished goods (03).
// Line O1 (goods-in from supplier V1) has its line row with lot LA, reason
// R1 and a memo, a lot row leaving reason and memo empty and a lot row
// with its own. O2 is goods-out to destination D1, O3 a stocktaking row,
// O4 a mixing row in the semi-finished warehouse, O5 a goods-in of the
// semi-finished S1 and O6 a goods-in of supplier D1 (a code both lists
// hold). O7 lies the day after the range, O8 the day before.
const char* const kHistoryData[] = {
    "INSERT INTO t_stock (stockno, name, flag1) VALUES ('01', '部品', '0'), ('02', '半製品', '1'), ('03', '製品', '2')",
    "INSERT INTO t_item (code, type, name, trackflag) VALUES ('P1', 'T', '部品一', '1'), ('S1', 'T', '部品名S', '0')",
    "INSERT INTO t_semigoods (code, symbol, name) VALUES ('S1', '', '半製品一'), ('P1', '', '半製品P')",
    "INSERT INTO t_goods (code, symbol, name) VALUES ('G1', '', '製品一')",
    "INSERT INTO t_reason (code, name) VALUES ('R1', '理由一'), ('R2', '理由二')",
    "INSERT INTO t_person (id, name) VALUES ('u1', '山田'), ('u2', '佐藤')",
    "INSERT INTO t_dest (code, name) VALUES ('D1', '届け先一')",
    "INSERT INTO t_supply (code, name) VALUES ('V1', '仕入一'), ('D1', '仕入D')",
};

struct Row {
    const char* orderno;
    int subindex;
    const char* kind;
    const char* realdate;
    const char* item;
    const char* stock;
    const char* lot;  // "NULL" for none
    const char* reason;
    const char* partner;
    const char* goods;
    const char* goodsLot;
    const char* op;
    const char* memo1;
};
const Row kRows[] = {
    {"O1", 0, "1", "2026-02-01 08:00:00", "P1", "01", "LA", "R1", "V1", "", "", "u1", "行メモ"},
    {"O1", 1, "1", "2026-02-01 08:00:00", "P1", "01", "LA1", "", "V1", "", "", "u1", ""},
    {"O1", 2, "1", "2026-02-01 08:00:00", "P1", "01", "LB", "R2", "V1", "", "", "u1", "自分"},
    {"O2", 0, "2", "2026-02-02 09:00:00", "P1", "01", "LC", "R2", "D1", "", "", "u2", ""},
    {"O2", 1, "2", "2026-02-02 09:00:00", "P1", "01", "NULL", "", "D1", "", "", "u2", ""},
    {"O3", 1, "3", "2026-02-02 10:00:00", "P1", "01", "LA", "R1", "", "", "", "u1", ""},
    {"O4", 1, "4", "2026-02-03 23:59:00", "P1", "02", "LM", "", "", "G1", "GL1", "u1", ""},
    {"O5", 1, "1", "2026-02-03 11:00:00", "S1", "02", "LS", "", "V1", "", "", "u2", ""},
    {"O6", 1, "1", "2026-02-03 12:00:00", "P1", "03", "LD", "", "D1", "", "", "u2", ""},
    {"O7", 1, "1", "2026-02-04 00:00:00", "P1", "01", "LA", "R1", "V1", "", "", "u1", ""},
    {"O8", 1, "1", "2026-01-31 23:59:59", "P1", "01", "LA", "R1", "V1", "", "", "u1", ""},
};

std::string q(const std::string& s)
{
    return s == "NULL" ? s : "'" + s + "'";
}

std::string insertOf(const Row& r)
{
    return std::string(
               "INSERT INTO t_history (orderno, indexno, subindex, datadate, sag_ku, typeflag, realdate, "
               "item_code, item_type, stock_no, lotno, realnum, denotenum, reason_code, sup_dest_code, "
               "goods_code, goods_lotno, operateid, memo1, memo2, memo3, memo4) VALUES (") +
           q(r.orderno) + ", 1, " + std::to_string(r.subindex) + ", '2026-02-05 17:30:12', " + q(r.kind) + ", '0', " +
           q(r.realdate) + ", " + q(r.item) + ", 'T', " + q(r.stock) + ", " + q(r.lot) + ", 12.5, 10, " + q(r.reason) +
           ", " + q(r.partner) + ", " + q(r.goods) + ", " + q(r.goodsLot) + ", " + q(r.op) + ", " + q(r.memo1) +
           ", '', '', '')";
}

// The history above in a fresh database of the parameter's dialect.
template <class Param>
class HistoryDb : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        if (!this->db_) return;
        for (const char* sql : kHistoryData) this->db_->exec(sql);
        for (const Row& r : kRows) this->db_->exec(insertOf(r));
    }
    std::vector<std::vector<std::string>> rows() const { return testing::resultRows(this->resultLines()); }
};
using History = HistoryDb<Dialect>;

struct Case {
    const char* name;
    void (*set)(Cls_History&);
    std::vector<std::string> rows;  // orderno/lot, oldest first
};
const Case kCases[] = {
    {"DatesOnlyGiveLotRows", [](Cls_History&) {}, {"O1/LA1", "O1/LB", "O2/", "O3/LA", "O5/LS", "O6/LD", "O4/LM"}},
    {"Kind", [](Cls_History& h) { h.Sag_ku = "2"; }, {"O2/"}},
    {"ItemCode", [](Cls_History& h) { h.ItemCode = "S"; }, {"O5/LS"}},
    {"ItemType", [](Cls_History& h) { h.itemtype = "X"; }, {}},
    // The parts master's name, whatever column 6 shows.
    {"ItemNameOfThePartsMaster", [](Cls_History& h) { h.ItemName = "部品名S"; }, {"O5/LS"}},
    {"GoodsCodeForMixing", [](Cls_History& h) { h.GoodsCode = "G"; }, {"O4/LM"}},
    {"GoodsNameForMixing", [](Cls_History& h) { h.GoodsName = "製品一"; }, {"O4/LM"}},
    {"GoodsLotForMixing", [](Cls_History& h) { h.GoodsLotno = "GL"; }, {"O4/LM"}},
    {"GoodsFiltersIgnoredForKinds1To3",
     [](Cls_History& h) {
         h.Sag_ku = "1";
         h.GoodsCode = "G";
         h.GoodsName = "x";
         h.GoodsLotno = "x";
     },
     {"O1/LA1", "O1/LB", "O5/LS", "O6/LD"}},
    {"DestinationAfterTilde", [](Cls_History& h) { h.Saki = "~D1"; }, {"O2/"}},
    {"SupplierCodeLeavesGoodsOutOut", [](Cls_History& h) { h.Saki = "D1"; }, {"O6/LD"}},
    {"Supplier", [](Cls_History& h) { h.Saki = "V1"; }, {"O1/LA1", "O1/LB", "O5/LS"}},
    {"Operator", [](Cls_History& h) { h.Operator = "佐藤"; }, {"O2/", "O5/LS", "O6/LD"}},
    // The lot row's own reason, or its line row's where it has none.
    {"ReasonOnTheLineRow", [](Cls_History& h) { h.ReasonCode = "R1"; }, {"O1/LA1", "O1/LB", "O3/LA"}},
    {"ReasonOnTheLotRow", [](Cls_History& h) { h.ReasonCode = "R2"; }, {"O1/LB", "O2/"}},
    // A lot filter lists line rows too; an empty lot never matches.
    {"LotTakesLineRows", [](Cls_History& h) { h.LotNo = "LA"; }, {"O1/LA", "O1/LA1", "O3/LA"}},
    {"LotLeavesEmptyLotsOut",
     [](Cls_History& h) { h.LotNo = "L"; },
     {"O1/LA", "O1/LA1", "O1/LB", "O2/LC", "O3/LA", "O5/LS", "O6/LD", "O4/LM"}},
    // Wildcards are text like any other.
    {"PercentIsText", [](Cls_History& h) { h.ItemCode = "%"; }, {}},
};

using HistoryCases = HistoryDb<std::tuple<Dialect, Case>>;

TEST_P(HistoryCases, GiveTheirRowsOldestFirst)
{
    const Case& c = std::get<1>(GetParam());
    Cls_History h;
    h.Datadate1 = "2026-02-01";
    h.Datadate2 = "2026/02/03";
    c.set(h);
    const std::int32_t n = h.GetDatList();
    std::vector<std::string> got;
    for (const auto& r : rows()) got.push_back(r.at(13) + "/" + r.at(6));  // orderno and lot
    EXPECT_EQ(got, c.rows);
    EXPECT_EQ(n, static_cast<std::int32_t>(c.rows.size()));
    EXPECT_EQ(h.GetDatCount(), n);
}
INSTANTIATE_TEST_SUITE_P(Closing, HistoryCases, records::testing::onBothDatabases(kCases),
                         frame::testing::dialectAndCaseName);

TEST_P(History, ALotRowShowsItsLineRowsReasonAndMemos)
{
    Cls_History h;
    h.Datadate1 = "2026-02-01";
    h.Datadate2 = "2026-02-03";
    h.ItemCode = "P1";
    h.Sag_ku = "1";
    ASSERT_EQ(h.GetDatList(), 3);
    const auto all = rows();
    const bool server = db_->dialect() == Dialect::PostgreSQL;
    // O1's first lot row: reason and memo of its line row.
    EXPECT_EQ(all[0], (std::vector<std::string>{server ? "2026-02-05 17:30" : "2026-02-05",
                                                server ? "2026-02-01 08:00" : "2026-02-01",
                                                "入庫",
                                                "P1",
                                                "T",
                                                "部品一",
                                                "LA1",
                                                "12.5",
                                                "10",
                                                "2.5",
                                                "0",
                                                "予約",
                                                "理由一",
                                                "O1",
                                                "仕入一",
                                                "",
                                                "",
                                                "",
                                                "山田",
                                                "行メモ",
                                                "",
                                                "",
                                                "",
                                                "1",
                                                "1",
                                                "1"}));
    // Its second keeps its own.
    EXPECT_EQ(all[1][12], "理由二");
    EXPECT_EQ(all[1][19], "自分");
    // A goods-in in the finished-goods warehouse names the finished goods
    // (none here), the partner by the supplier list.
    EXPECT_EQ(all[2][5], "");
    EXPECT_EQ(all[2][14], "仕入D");

    h.Sag_ku = "";
    h.ItemCode = "";
    h.Saki = "~D1";
    ASSERT_EQ(h.GetDatList(), 1);
    EXPECT_EQ(rows()[0][14], "届け先一");  // goods-out: the destination
    h.Saki = "";
    h.ItemCode = "S1";
    ASSERT_EQ(h.GetDatList(), 1);
    EXPECT_EQ(rows()[0][5], "半製品一");  // the semi-finished warehouse's goods
    h.ItemCode = "";
    h.Sag_ku = "4";
    ASSERT_EQ(h.GetDatList(), 1);
    EXPECT_EQ(rows()[0][5], "部品一");  // mixing: the parts master whatever the warehouse
    EXPECT_EQ(rows()[0][16], "製品一");
}

TEST_P(History, PagesAreReadOneAtATime)
{
    db_->exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500) "
        "INSERT INTO t_history (orderno, indexno, subindex, sag_ku, typeflag, realdate, item_code, item_type, lotno, "
        "realnum, denotenum) SELECT 'B', i, 1, '1', '0', '2026-02-10 10:00:00', 'P1', 'T', 'X', i, 0 FROM n");
    Cls_History h;
    h.Datadate1 = "2026-02-10";
    h.Datadate2 = "2026-02-10";
    EXPECT_EQ(h.GetDatCount(), 2500);
    EXPECT_EQ(h.GetDatPage(3), 500);
    const auto third = rows();
    ASSERT_EQ(third.size(), 500u);
    EXPECT_EQ(third.front()[7], "2001");
    EXPECT_EQ(third.back()[7], "2500");
    EXPECT_EQ(h.GetDatPage(1), 1000);
    EXPECT_EQ(rows()[999][7], "1000");
    EXPECT_EQ(h.GetDatPage(4), 0);
}

TEST_P(History, ADayThatIsNoDateIsReported)
{
    Cls_History h;
    h.Datadate1 = "2026-02-30";
    h.Datadate2 = "2026-02-03";
    EXPECT_EQ(h.GetDatList(), records::kFailed);
    ASSERT_EQ(boxTexts().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Closing, History, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

}  // namespace
}  // namespace closing
