// The inquiry listing and the stock send on both databases, against the
// stock the test sums up itself.
#include "stock_fixture.h"

#include <cstdlib>
#include <functional>
#include <set>

namespace stock {
namespace {

using namespace stock::testing;
using Fill = std::function<void(Cls_Total&)>;

// Parts P1 (two types), P2 (rows that cancel out), P3 (no rows) and B;
// finished goods G1 and B; semi-finished goods H1.
const std::vector<std::string> kFixture = {
    "INSERT INTO t_supply (code,name) VALUES ('S1','Sup')",
    partRow("P1", "T", "01", "010111"),
    partRow("P1", "U", "01", "010111"),
    partRow("P2", "T", "01", "010112"),
    partRow("P3", "T", "01", "010113"),
    partRow("B", "X", "01", "010114"),
    "UPDATE t_item SET supply_code = 'S1' WHERE code = 'P1'",
    "INSERT INTO t_goods (code,symbol,name,memo1) VALUES ('G1','S','製品G1','g'),('B','X','製品B','')",
    "INSERT INTO t_semigoods (code,symbol,name,memo1) VALUES ('H1','S','半製品H1','h')",
    detailRow("01", "010111", "P1", "T", "L1", "3"),
    detailRow("01", "010112", "P1", "T", "L2", "8"),
    detailRow("02", "A1", "P1", "T", "L3", "2.5"),
    detailRow("01", "010111", "P1", "U", "L1", "1"),
    detailRow("01", "010112", "P2", "T", "L1", "2"),
    detailRow("02", "A2", "P2", "T", "L2", "-2"),
    detailRow("03", "010101", "G1", "S", "G", "0.001"),
    detailRow("02", "A3", "H1", "S", "H", "4"),
    detailRow("01", "010114", "B", "X", "B", "5"),
};

// "code/type quantity kind" of every listed line.
std::set<std::string> listed(const std::vector<std::string>& lines)
{
    // A set drops the order and folds equal lines into one, so checks of order or length read the
    // raw lines. Fields count from 1: the line starting "+", B, X with 5 in its sixth and 製品 in
    // its tenth field becomes "B/X 5 製品".
    std::set<std::string> out;
    for (const std::string& l : lines)
        out.insert(frame::NthField(l, 2, "\t") + "/" + frame::NthField(l, 3, "\t") + " " + frame::NthField(l, 6, "\t") +
                   " " + frame::NthField(l, 10, "\t"));
    return out;
}

// Loads the shared stock afresh for each test and runs the listing through total_, whose filters
// stay as the test last set them from one list() call to the next.
class Listing : public StockTest<Dialect> {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // The base set-up can end without a database. Returning from it does not end this
        // override, so the null check has to be made here before db_ is used.
        if (!db_) return;
        for (const std::string& r : kFixture) db_->exec(r);
    }
    std::vector<std::string> list(std::int16_t sort = 0)
    {
        // Both arguments are passed by reference and so need variables; the tests look only at the
        // return value, kept in result_, and at the lines.
        std::int16_t op = 0;
        std::int32_t type = 0;
        result_ = total_.GetDatListInstock(op, type, sort);
        return resultLines();
    }
    // What the listing must show without filters: every item whose rows do
    // not add up to zero, once per master that names it.
    std::set<std::string> ownAggregate() const
    {
        std::set<std::string> out;
        const char* masters[][3] = {
            {"t_item", "type", "部品"}, {"t_goods", "symbol", "製品"}, {"t_semigoods", "symbol", "半製品"}};
        for (const auto& m : masters) {
            // Joining on code and type together keeps P1/T apart from P1/U: its rows 3, 8 and 2.5
            // give 13.5, while a join on the code alone would count each row once per type. One
            // query per master yields B/X twice, as 部品 and as 製品.
            for (const auto& r : db_->query(std::string("SELECT d.item_code,d.item_type,sum(d.realnum) FROM t_detail d "
                                                        "JOIN ") +
                                            m[0] + " m ON m.code = d.item_code AND m." + m[1] +
                                            " = d.item_type GROUP BY d.item_code,d.item_type")) {
                const double sum = std::strtod(r[2].c_str(), nullptr);
                // The sum is a double, so zero is tested with a margin. It must stay below 0.001,
                // the whole stock of G1, while P2's 2 and -2 fall within it and drop out.
                if (std::abs(sum) < 0.0005) continue;
                char qty[32];
                // %g writes no trailing zeros, giving "13.5", "5" and "0.001", the form the
                // listing's quantity field has to match.
                std::snprintf(qty, sizeof qty, "%g", sum);
                out.insert(r[0] + "/" + r[1] + " " + qty + " " + m[2]);
            }
        }
        return out;
    }
    std::int32_t result_ = 0;
};

TEST_P(Listing, WithoutFiltersEqualsTheTestsOwnSums)
{
    const std::vector<std::string> lines = list();
    EXPECT_EQ(listed(lines), ownAggregate());
    EXPECT_EQ(result_, static_cast<std::int32_t>(lines.size()));
    EXPECT_EQ(lines[0], "+\tB\tX\t製品B\t0\t5\t0\t\t\t製品\t\t\t\t\t\t\t\t\t0\t1\t\t");
    // The seventh field is the fifth times the sixth: 10 times 5 makes 50 here, and 0 times 5
    // makes 0 for the finished goods line above. The two B/X lines also pin the order between
    // lines of equal code and type.
    EXPECT_EQ(lines[1], "+\tB\tX\t名B\t10\t5\t50\t01\t\t部品\t\t\t\t\t\t\t\t\t5\t1\t\t");
    EXPECT_EQ(listed(lines).count("P1/T 13.5 部品"), 1u);  // not doubled by P1's other type
    EXPECT_EQ(listed(lines).count("B/X 5 製品"), 1u);      // in both masters: listed twice
}

TEST_P(Listing, SortsByTypeAndRefusesAnUnknownSort)
{
    const std::vector<std::string> lines = list(1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(frame::NthField(lines.front(), 3, "\t"), "S");
    EXPECT_EQ(frame::NthField(lines.back(), 3, "\t"), "X");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // refused call. Finding it unchanged afterwards proves that an unknown sort returns -1 without
    // touching the earlier result.
    std::ofstream(frame::program().paths.queryResultFile) << "kept\n";
    std::int16_t op = 0;
    std::int32_t type = 0;
    EXPECT_EQ(total_.GetDatListInstock(op, type, 3), -1);
    EXPECT_EQ(resultBytes(), "kept\n");
}

TEST_P(Listing, ZeroStockListingShowsThePartsWithoutStock)
{
    // This mode turns the selection round: P2, whose rows cancel out, and P3, which has no rows,
    // are listed, and every item with stock is left out.
    total_.Check1 = "1";
    const std::vector<std::string> lines = list();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "P2\tP2\tT\t名P2\t10\t0\t0\t01\t平置\t部品\t010112\t\t\t\t\t\t\t\t5\t1\t\t");
    EXPECT_EQ(lines[1], "\tP3\tT\t名P3\t10\t0\t0\t01\t平置\t部品\t010113\t\t\t\t\t\t\t\t5\t1\t\t");
}

// Pages of two rows, read one by one, make up the whole listing in its
// order, in either mode and each sort, each carrying the listing's count.
TEST_P(Listing, PagesReadAloneMakeUpTheWholeListing)
{
    for (const char* mode : {"0", "1"}) {
        total_.Check1 = mode;
        for (std::int16_t sort = 0; sort < 3; ++sort) {
            SCOPED_TRACE(std::string("mode ") + mode + " sort " + std::to_string(sort));
            // The whole listing is copied out before paging starts, because the pages are read
            // back through the same resultLines().
            const std::vector<std::string> whole = list(sort);
            ASSERT_FALSE(whole.empty());
            EXPECT_EQ(total_.CountDatListInstock(), static_cast<std::int32_t>(whole.size()));
            std::vector<std::string> paged;
            for (std::int32_t page = 1;; ++page) {
                // Starting from -1 makes a call that leaves the count unset fail the comparison
                // below.
                std::int32_t all = -1;
                const std::int32_t n = total_.GetDatListInstockPage(sort, page, 2, all);
                if (n == 0) {
                    // The first empty page follows the last filled one: six lines fill three
                    // pages, so (6 + 1) / 2 + 1 = 4; two lines fill one, so 3 / 2 + 1 = 2.
                    EXPECT_EQ(page, static_cast<std::int32_t>(whole.size() + 1) / 2 + 1) << "empty past the end";
                    break;
                }
                // The loop ends only on 0, so an error value has to stop the test here or the
                // paging would go on without end.
                ASSERT_GT(n, 0);
                ASSERT_LE(n, 2);
                EXPECT_EQ(all, static_cast<std::int32_t>(whole.size()));
                for (const std::string& line : resultLines()) {
                    // A page line is the listing's line plus one last field, the total count.
                    // Cutting at the last tab removes just that field and keeps the empty fields
                    // before it, so the rest can be compared byte for byte.
                    const std::size_t tab = line.rfind('\t');
                    EXPECT_EQ(line.substr(tab + 1), std::to_string(whole.size()));
                    paged.push_back(line.substr(0, tab));
                }
            }
            EXPECT_EQ(paged, whole);
        }
    }
    std::int32_t all = 0;
    EXPECT_EQ(total_.GetDatListInstockPage(3, 1, 2, all), -1) << "an unknown sort";
    EXPECT_EQ(total_.GetDatListInstockPage(0, 0, 2, all), -1) << "no page 0";
}

TEST_P(Listing, NoConnectionIsNoListing)
{
    // Set before the object below is constructed, so that it never sees a connection; the
    // fixture's own total_ is not used here.
    frame::program().DbConnection = -1;
    Cls_Total unconnected;
    std::int16_t op = 0;
    std::int32_t type = 0;
    EXPECT_LE(unconnected.GetDatListInstock(op, type, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Listing, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

// One row of the filter table. The members with defaults come last, so a row can leave out dates
// and edition.
struct FilterCase {
    const char* name;
    Fill fill;
    std::set<std::string> lines;
    std::vector<std::string> dates = {};  // set on some rows first
    const char* edition = "";
};

// Dates of P1/T's lots L1 (3) and L2 (8).
std::string p1Lot(const std::string& lot, const std::string& set)
{
    // The set text goes into the statement as it stands and may assign any column. The type
    // condition matters because P1/U has a lot L1 too, which must keep its values.
    return "UPDATE t_detail SET " + set + " WHERE item_code = 'P1' AND item_type = 'T' AND lotno = '" + lot + "'";
}

const FilterCase kFilters[] = {
    {"LotRangeNarrowsTheSum",
     [](Cls_Total& t) {
         // Both ends count: P1/T gives 3 + 8 = 11 without L3's 2.5. P2's two lots lie inside the
         // range and still cancel out.
         t.lot1 = "L1";
         t.lot2 = "L2";
     },
     {"P1/T 11 部品", "P1/U 1 部品"}},
    {"BelowBaseStockRowByRow",
     [](Cls_Total& t) { t.Check2 = "1"; },
     {"P1/T 5.5 部品", "P1/U 1 部品", "G1/S 0.001 製品", "B/X 5 製品", "H1/S 4 半製品"}},
    {"KindByDefaultOrHoldingWarehouse", [](Cls_Total& t) { t.StockType = "2"; }, {"G1/S 0.001 製品"}},
    {"Warehouse", [](Cls_Total& t) { t.Stock_No = "02"; }, {"P1/T 2.5 部品", "H1/S 4 半製品"}},
    {"CodeRange",
     [](Cls_Total& t) {
         // The bounds compare as text, so "G" lies before G1 and "H9" after H1, while B and the P
         // codes fall outside.
         t.MatCode = "G";
         t.MatCode2 = "H9";
     },
     {"G1/S 0.001 製品", "H1/S 4 半製品"}},
    {"NameContains", [](Cls_Total& t) { t.MatName = "P1"; }, {"P1/T 13.5 部品", "P1/U 1 部品"}},
    {"TypeContains", [](Cls_Total& t) { t.MatType = "U"; }, {"P1/U 1 部品", "G1/S 0.001 製品", "B/X 5 製品"}},
    {"ExpiredBeforeThePeriodDay",
     [](Cls_Total& t) { t.Period = "20260203"; },
     {"P1/T 3 部品"},
     {p1Lot("L1", "period = '20260202'"), p1Lot("L2", "period = '20260203'"), p1Lot("L3", "period = ''")}},
    {"PraxExpiringWithinAWeek",
     [](Cls_Total& t) { t.Period = "x"; },
     {"P1/T 8 部品"},
     {p1Lot("L1", "period = '20260211'"), p1Lot("L2", "period = '20260210'")},
     "PRAX"},
    {"LastGoodsOutOnOrBeforeTheDay",
     [](Cls_Total& t) { t.lastoutdate = "2026-02-02"; },
     {"P1/T 3 部品"},
     {p1Lot("L1", "lastoutdate = '2026-02-02 23:00:00'"), p1Lot("L2", "lastoutdate = '2026-02-03 00:00:00'")}},
    {"FirstInFromOnPartsOnly",
     [](Cls_Total& t) { t.FirstInDate = "2026-01-15"; },
     {"P1/T 8 部品", "G1/S 0.001 製品", "B/X 5 製品", "H1/S 4 半製品"},
     {p1Lot("L1", "firstindate = '2026-01-14 23:59:00'"), p1Lot("L2", "firstindate = '2026-01-15 00:00:00'")}},
};

class ListingFilters : public StockTest<std::tuple<Dialect, FilterCase>> {
protected:
    // The case's stock and filters, then its whole listing in the sort.
    const FilterCase& prepare()
    {
        const FilterCase& c = std::get<1>(GetParam());
        for (const std::string& r : kFixture) db_->exec(r);
        // These are updates of fixture rows, so they must run after the inserts.
        for (const std::string& r : c.dates) db_->exec(r);
        frame::program().EditionKey = c.edition;
        c.fill(total_);
        return c;
    }
    std::vector<std::string> whole(std::int16_t sort)
    {
        std::int16_t op = 0;
        std::int32_t type = 0;
        total_.GetDatListInstock(op, type, sort);
        return resultLines();
    }
};

TEST_P(ListingFilters, ListTheirLines)
{
    const FilterCase& c = prepare();
    EXPECT_EQ(listed(whole(0)), c.lines);
}

// A page picks its items under the same filters as the whole listing: the
// pages of one line, read in turn, are its lines in its order, and the count
// is its length.
TEST_P(ListingFilters, PagesHoldTheWholeListingsLines)
{
    prepare();
    for (std::int16_t sort = 0; sort < 3; ++sort) {
        SCOPED_TRACE("sort " + std::to_string(sort));
        const std::vector<std::string> lines = whole(sort);
        EXPECT_EQ(total_.CountDatListInstock(), static_cast<std::int32_t>(lines.size()));
        std::vector<std::string> paged;
        std::int32_t all = -1;
        // With one line per page, any return other than 1 ends the loop, be it 0 past the end or
        // an error; an early stop shows up as a paged list that is too short.
        for (std::int32_t page = 1; total_.GetDatListInstockPage(sort, page, 1, all) == 1; ++page) {
            EXPECT_EQ(all, static_cast<std::int32_t>(lines.size()));
            const std::string line = resultLines().at(0);
            paged.push_back(line.substr(0, line.rfind('\t')));
        }
        EXPECT_EQ(paged, lines);
    }
}

STOCK_CASES_ON_BOTH(ListingFilters, kFilters);

// The stock send: every stock row, its part's fields where there is one,
// the same bytes from both databases.
TEST(StockSend, SameBytesFromBothDatabases)
{
    BOTH_DATABASES_OR_SKIP(dbs);
    dbs.exec("INSERT INTO t_dept (code,name) VALUES ('D1','部門')");
    dbs.exec(partRow("P1", "T", "01", "010111"));
    dbs.exec("UPDATE t_item SET dept_code = 'D1', memo5 = 'm5' WHERE code = 'P1'");
    // The extra columns and the value lists below must stay in the same order: period, updatedate,
    // firstindate, memo1.
    const std::string dated = ",period,updatedate,firstindate,memo1";
    dbs.exec(detailRow("01", "010111", "P1", "T", "L1", "0.001", dated, ",'20260301','2026-02-03 09:00:00',NULL,'a'"));
    dbs.exec(
        detailRow("02", "A1", "P1", "T", "L2", "2.5", dated, ",'','2026-01-31 23:59:59','2025-12-01 00:00:00',NULL"));
    // No t_item row has this code, so the row tests that stock without a part is still sent, with
    // the part's fields empty.
    dbs.exec(detailRow("02", "A1", "GONE", "", "", "7"));
    // A new object for each run keeps any state of the first database's send out of the second.
    const auto send = [] {
        Cls_Total t;
        std::int16_t lotnoE = 0;
        EXPECT_EQ(t.GetDataForExport(lotnoE), 3);
    };
    const std::string lite = resultFileOn(*dbs.lite, send);
    EXPECT_EQ(resultFileOn(*dbs.pg, send), lite);
    const std::vector<std::string> lines = frame::QueryResultLines(frame::program().paths.queryResultFile);
    ASSERT_EQ(lines.size(), 3u);
    // GONE was inserted last and comes first, so the order does not follow insertion, nor the
    // warehouse, as 02 stands before 01.
    EXPECT_EQ(lines[0], "02\tA1\tGONE\t\t\t\t7\t\t\t\t\t\t\t\t\t\t\t\t\t\t");
    EXPECT_EQ(lines[1], "01\t010111\tP1\tT\tL1\t20260301\t0.001\t20260203\t\ta\t\t\t\t名P1\tD1\t部門\t\t\t\t\tm5");
    // Times are cut off, not rounded: 2026-01-31 23:59:59 is sent as 20260131. A NULL and an empty
    // text both come out as an empty field.
    EXPECT_EQ(lines[2], "02\tA1\tP1\tT\tL2\t\t2.5\t20260131\t20251201\t\t\t\t\t名P1\tD1\t部門\t\t\t\t\tm5");
}

}  // namespace
}  // namespace stock
