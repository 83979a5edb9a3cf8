// The result applier on both databases and both sides: a result completes
// its line where it stands (quantity replaced, status "2", the record's
// non-empty texts), another cell or a finished line is refused with
// nothing written, and a line the order lacks is inserted as a result line.
#include "warehouse/exchange/fact_get.h"

#include "platform/test_cases.h"
#include "record_fixture.h"
#include "warehouse/users/person.h"

namespace exchange {
namespace {

using namespace records::testing;
using Texts = std::vector<std::string>;

struct ApplyCase {
    std::string name;
    std::string existingStatus;  // empty: no line before
    std::string orderNo, index, cell;
    bool emptyTexts;  // the record's partner, reason and remarks empty
    int times;        // applications of the same record
    std::int32_t result;
    // The side's rows by index: "index|lot|partner|realnum|status|typeflag|
    // memo1|reason|cell|operator".
    Texts rows;
};
WMS_CASE_PRINTS_NAME(ApplyCase)

const ApplyCase kApplyCases[] = {
    {"CompletesTheLineWhereItStands", "0", "O1", "1", "C0", false, 1, 1, {"1|L1|P9|7|2|0|m1|R9|C0|u1"}},
    {"EmptyTextsKeepTheLines", "1", "O1", "1", "C0", true, 1, 1, {"1|L1|OLD|7|2|0|old|R0|C0|u1"}},
    {"TwiceReplacesTheQuantity", "0", "O1", "1", "C0", false, 2, 1, {"1|L1|P9|7|2|0|m1|R9|C0|u1"}},
    {"AnotherCellIsRefused", "0", "O1", "1", "C9", false, 1, -1, {"1|L1|OLD|3|0|0|old|R0|C0|op"}},
    {"AFinishedLineIsNotReopened", "3", "O1", "1", "C0", false, 1, -1, {"1|L1|OLD|3|3|0|old|R0|C0|op"}},
    {"ALineTheOrderLacksIsInserted",
     "0",
     "O1",
     "2",
     "C0",
     false,
     1,
     1,
     {"1|L1|OLD|3|0|0|old|R0|C0|op", "2|L1|P9|7|2|0|m1|R9|C0|u1"}},
    {"ANewLineTakesEmptyTextsAsTheyAre", "", "O1", "1", "C0", true, 1, 1, {"1|L1||7|2|0|||C0|u1"}},
    {"AnOrderOfSpacesWritesNothing", "", "   ", "1", "C0", false, 1, -1, {}},
};

using Side = bool;  // true: goods-out
class FactGet : public RecordDbTest<std::tuple<Dialect, ApplyCase, Side>> {
protected:
    const ApplyCase& row() const { return std::get<1>(GetParam()); }
    bool goodsOut() const { return std::get<2>(GetParam()); }
    std::string table() const { return goodsOut() ? "t_output" : "t_input"; }
    std::string partner() const { return goodsOut() ? "dest_code" : "supply_code"; }
};

TEST_P(FactGet, AppliesTheResult)
{
    const ApplyCase& c = row();
    users::loginUser().id = "u1";
    if (!c.existingStatus.empty())
        db_->exec("INSERT INTO " + table() + " (orderno, indexno, " + partner() +
                  ", lotno, item_code, item_type, stock_no, cell_no, denotenum, realnum, memo1, reason_code, status, "
                  "typeflag, procflag, operateid) VALUES ('O1', 1, 'OLD', 'L1', 'P1', 'T1', '01', 'C0', 3, 3, 'old', "
                  "'R0', '" +
                  c.existingStatus + "', '0', '0', 'op')");
    Cls_FactGet f;
    std::int32_t result = 0;
    for (int i = 0; i < c.times; ++i) {
        f.OrderNo = c.orderNo;
        f.Index = c.index;
        f.LotNo = "L1";
        f.TypeFlag = "0";
        f.OrderDate = "2026/02/03";
        f.Item_Code = "P1";
        f.Item_Type = "T1";
        f.Stock_No = "01";
        f.Cell_No = c.cell;
        f.RealNum = "7";
        f.ProcFlag = "1";
        (goodsOut() ? f.Dest_Code : f.Supply_Code) = c.emptyTexts ? "" : "P9";
        f.Reason_Code = c.emptyTexts ? "" : "R9";
        f.memo1 = c.emptyTexts ? "" : "m1";
        result = f.AddNew(goodsOut());
    }
    EXPECT_EQ(result, c.result);
    Texts rows;
    for (const auto& r : db_->query("SELECT indexno, lotno, " + partner() +
                                    ", CAST(CAST(realnum AS integer) AS varchar(12)), status, typeflag, memo1, "
                                    "reason_code, cell_no, operateid FROM " +
                                    table() + " ORDER BY indexno")) {
        std::string line;
        for (std::size_t i = 0; i < r.size(); ++i) line += (i ? "|" : "") + r[i];
        rows.push_back(line);
    }
    EXPECT_EQ(rows, c.rows);
    // No stock is booked by a result.
    EXPECT_EQ(count("t_detail"), "0");
    EXPECT_EQ(count("t_total"), "0");
}

std::vector<std::tuple<Dialect, ApplyCase, Side>> applyCases()
{
    std::vector<std::tuple<Dialect, ApplyCase, Side>> out;
    for (const Dialect d : {Dialect::SQLite, Dialect::PostgreSQL})
        for (const ApplyCase& c : kApplyCases)
            for (const Side s : {false, true}) out.emplace_back(d, c, s);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Results, FactGet, ::testing::ValuesIn(applyCases()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Dialect::PostgreSQL ? "PostgreSQL_"
                                                                                                : "SQLite_") +
                                    std::get<1>(info.param).name + (std::get<2>(info.param) ? "_Out" : "_In");
                         });

}  // namespace
}  // namespace exchange
