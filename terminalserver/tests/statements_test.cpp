// The statement layer and the record readers on a real database, SQLite and
// PostgreSQL: rows written by plain SQL of the test, read back through the
// readers inside a command's transaction.
#include "platform/testing.h"
#include "platform/text.h"
#include "terminalserver/dispatch.h"
#include "terminalserver/readers.h"
#include "terminalserver/replies.h"

#include <gtest/gtest.h>

namespace terminalserver {

// Quantities in failure messages as millionths.
void PrintTo(const Quantity& q, std::ostream* os)
{
    *os << q.micros << " millionths";
}

namespace {

using platform::testing::Dialect;
using platform::testing::TestDatabase;
namespace odbc = dbbridge::odbc;

// A frame with no fields, so L is 0004 for the code alone. The STX is a literal of its own because
// \x02 followed by 03 would be read as one hex number.
std::string frame(std::string_view code)
{
    return std::string("\x02") + "03h0004" + std::string(code) + "\x03";
}

// One command's context on the test's connection.
struct Command {
    explicit Command(odbc::Connection* db)
        : context{request, reply, data, nullptr, platform::makeLocalTime(2026, 12, 27, 12, 0), "20261227", 0,
                  db,      {},    {},   false}
    {
    }
    // "1099/302" for ErrorReply 0/302; the code alone for any other reply.
    std::string answer() const
    {
        // A reply shorter than head and code means that none was built.
        std::string_view w = reply.wire();
        if (w.size() < 12) return "";
        std::string code(w.substr(8, 4));
        // The error number stands at bytes 19-21 of the frame, that is at offset 7 of the data,
        // after two bytes of terminal data and the five-digit field.
        return code == "1099" ? code + "/" + std::string(w.substr(19, 3)) : code;
    }
    bool logged(std::string_view text) const
    {
        // Only lines tagged ER count; the same text under another tag does not.
        for (const TraceLine& l : context.trace)
            if (l.tag == "ER" && l.text.find(text) != std::string::npos) return true;
        return false;
    }

    RequestFrame request{frame("0001")};
    ReplyFrame reply{request.bytes(), 2};
    ServerData data;
    // Declared last because it is built from the three members above, which must exist by then.
    // What a handler writes to the context's reply is read back through answer(), so the parts
    // have to stay together.
    CommandContext context;
};

class TerminalStatements : public testing::TestWithParam<Dialect> {
protected:
    void SetUp() override
    {
        TEST_DATABASE_OR_SKIP(db, GetParam(), root);
        std::string error;
        // The code under test works on this connection, while the tests write and inspect rows
        // through db.
        connection = odbc::Connection::open({db->dsn(), "", "", {}}, &error);
        ASSERT_TRUE(connection) << error;
    }

    // Runs work as a command does: one transaction, rolled back when a
    // statement failed.
    template <class F>
    std::unique_ptr<Command> command(F&& work)
    {
        // Held by pointer and returned after the transaction has ended, so that a test can look at
        // the reply, the trace and the outcome.
        auto c = std::make_unique<Command>(connection.get());
        connection->transaction([&](odbc::Connection&) {
            work(c->context);
            // The outcome is read after the work has run; it decides between commit and rollback.
            return c->context.outcome;
        });
        return c;
    }

    // Members go in reverse order: the connection closes first, then the database goes, then the
    // folder. Keep this order when adding members.
    platform::testing::TempRoot root;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<odbc::Connection> connection;
};

Quantity q(const char* text)
{
    // Dereferenced unchecked, so the text must be a valid quantity.
    return *Quantity::parse(text);
}

// The goods-in line query of the handlers, in the record's column order.
constexpr const char* kLineQuery =
    "SELECT i.class_code, i.dept_code, i.type, i.name, i.qm740, i.weight, i.price, i.tare, i.caseunit_code, "
    "i.unit_code, i.content, i.memo1, i.memo2, i.memo3, i.memo4, i.memo5, r.name, c.name, d.name, s.name, u.name, "
    "p.name, p.person, p.postno, p.address, p.tel, p.fax, l.cell_no, l.orderdate, l.indexno, l.stock_no, "
    "l.item_code, l.orderno, l.supply_code, l.denotenum, l.realnum, l.reason_code, l.lotno, l.groupno, l.memo1, "
    "l.memo2, l.memo3, l.memo4, l.period, i.scaleno FROM t_input l "
    "LEFT JOIN t_stock s ON s.stockno = l.stock_no "
    "LEFT JOIN t_item i ON i.code = l.item_code AND i.type = l.item_type "
    "LEFT JOIN t_reason r ON r.code = l.reason_code LEFT JOIN t_supply p ON p.code = l.supply_code "
    "LEFT JOIN t_unit u ON u.code = i.unit_code LEFT JOIN t_class c ON c.code = i.class_code "
    "LEFT JOIN t_dept d ON d.code = i.dept_code WHERE l.orderno = ? AND l.indexno = ?";

// Thirty kanji: 60 CP932 bytes, more than any name field keeps.
std::string longName(std::string_view lead = "")
{
    std::string s(lead);
    // Each kanji takes three bytes in UTF-8 but two in CP932. Expected values are therefore cut in
    // steps of three, while the limits count in twos.
    for (int i = 0; i < 30; ++i) s += "品";
    return s;
}

// The reader goes by the place of a column, not its name. The item's quantities all differ (120.5,
// 12, 0.125 and 0.5), so two read in each other's place would show.
TEST_P(TerminalStatements, ALineWithItsNamesInTheRecordsColumnOrder)
{
    db->exec(
        "INSERT INTO t_item (code, type, name, class_code, dept_code, price, caseunit_code, unit_code, content, "
        "weight, tare, scaleno, memo1, memo2, qm740) VALUES ('P1', 'T1', '" +
        longName("A") + "', 'C1', 'D1', 120.5, '03', '01', 12, 0.125, 0.5, '2', 'm1', NULL, 'QM')");
    db->exec("INSERT INTO t_class (code, name) VALUES ('C1', '部品類')");
    db->exec("INSERT INTO t_dept (code, name) VALUES ('D1', '製造部')");
    db->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'kg')");
    db->exec("INSERT INTO t_stock (stockno, name) VALUES ('01', '第一倉庫')");
    db->exec("INSERT INTO t_reason (code, name) VALUES ('1001', '通常入庫')");
    // The address and the fax are left out and so are NULL; the record must show an empty text for
    // the address.
    db->exec(
        "INSERT INTO t_supply (code, name, person, postno, tel) VALUES ('S1', '仕入先一', '山田', '1000001', "
        "'03-1234')");
    // The negative quantity shows that the sign survives, and memo4 is NULL beside a filled memo1.
    db->exec(
        "INSERT INTO t_input (orderno, indexno, orderdate, supply_code, lotno, period, item_code, item_type, "
        "stock_no, cell_no, denotenum, realnum, reason_code, groupno, memo1, memo4) VALUES ('O1', 3, "
        "'2026-12-01 08:30:00', 'S1', 'LOT-1', '20270101', 'P1', 'T1', '01', 'A-01-01', 12.345, -1.5, "
        "'1001', 'G1', 'put1', NULL)");

    LineRecord line;
    line.totalStock = q("9");  // the handler's, untouched
    int r = 0;
    // The values follow the order of the question marks, and the index is passed as text like the
    // order number.
    auto c = command([&](CommandContext& ctx) { r = ReadLineRecord(ctx, {kLineQuery, {"O1", "3"}}, line); });
    ASSERT_EQ(r, kReadRow);
    EXPECT_TRUE(c->context.outcome.ok);
    EXPECT_EQ(line.item.classCode, "C1");
    EXPECT_EQ(line.item.deptCode, "D1");
    EXPECT_EQ(line.itemType, "T1");
    // 50 bytes: "A" and 24 kanji (49), as the 25th would not fit whole.
    EXPECT_EQ(line.itemName, longName("A").substr(0, 1 + 24 * 3));
    // The limit counts CP932 bytes although the record holds UTF-8: 1 + 24 * 2 = 49 here, against
    // 1 + 24 * 3 = 73 in the string itself.
    EXPECT_EQ(platform::testing::iconvProgram("UTF-8", "CP932", line.itemName).size(), 49u);
    EXPECT_EQ(line.item.qm740, "QM");
    EXPECT_EQ(line.weight, q("0.125"));
    EXPECT_EQ(line.item.price, q("120.5"));
    EXPECT_EQ(line.item.tare, q("0.5"));
    EXPECT_EQ(line.caseUnitCode, "03");
    EXPECT_EQ(line.unitCode, "01");
    EXPECT_EQ(line.content, q("12"));
    EXPECT_EQ(line.item.memo[0], "m1");
    EXPECT_EQ(line.item.memo[1], "");  // NULL
    EXPECT_EQ(line.reasonName, "通常入庫");
    EXPECT_EQ(line.item.className, "部品類");
    EXPECT_EQ(line.item.deptName, "製造部");
    EXPECT_EQ(line.stockName, "第一倉庫");
    EXPECT_EQ(line.unitName, "kg");
    EXPECT_EQ(line.party.name, "仕入先一");
    EXPECT_EQ(line.party.person, "山田");
    EXPECT_EQ(line.party.postno, "1000001");
    EXPECT_EQ(line.party.address, "");
    EXPECT_EQ(line.party.tel, "03-1234");
    EXPECT_EQ(line.cellNo, "A-01-01");
    // Compared up to the seconds only, leaving aside whatever the database may add after them.
    EXPECT_EQ(line.orderdate.substr(0, 19), "2026-12-01 08:30:00");
    EXPECT_EQ(line.indexno, 3);
    EXPECT_EQ(line.stockNo, "01");
    EXPECT_EQ(line.itemCode, "P1");
    EXPECT_EQ(line.orderno, "O1");
    EXPECT_EQ(line.party.code, "S1");
    EXPECT_EQ(line.denotenum, q("12.345"));
    EXPECT_EQ(line.realnum, q("-1.5"));
    EXPECT_EQ(line.reasonCode, "1001");
    EXPECT_EQ(line.lotno, "LOT-1");
    EXPECT_EQ(line.groupno, "G1");
    EXPECT_EQ(line.putMemo[0], "put1");
    EXPECT_EQ(line.putMemo[3], "");
    EXPECT_EQ(line.period, "20270101");
    EXPECT_EQ(line.scaleNo, "2");
    EXPECT_EQ(line.totalStock, q("9"));
}

TEST_P(TerminalStatements, ALineWhoseItemIsOnlyAProductTakesTheProductsName)
{
    // G1 has no row in t_item but one in each product table, with the symbols X and Y. The line's
    // item type is X, and the name expected is the one from t_goods.
    db->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('G1', 'X', '完成品')");
    db->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('G1', 'Y', '半製品')");
    db->exec("INSERT INTO t_input (orderno, indexno, item_code, item_type) VALUES ('O2', 1, 'G1', 'X')");
    LineRecord line;
    int r = 0;
    command([&](CommandContext& ctx) { r = ReadLineRecord(ctx, {kLineQuery, {"O2", "1"}}, line); });
    ASSERT_EQ(r, kReadRow);
    EXPECT_EQ(line.itemName, "完成品");
    EXPECT_EQ(line.weight, Quantity{});  // no t_item row: NULL reads as 0
}

// Finding nothing is an answer, not a failure: the outcome stays ok, no line is logged, and the
// caller's record is not cleared.
TEST_P(TerminalStatements, NoLineLeavesTheRecordAsItWas)
{
    LineRecord line;
    line.itemName = "kept";
    int r = 0;
    auto c = command([&](CommandContext& ctx) { r = ReadLineRecord(ctx, {kLineQuery, {"none", "1"}}, line); });
    EXPECT_EQ(r, kReadNoRow);
    EXPECT_EQ(line.itemName, "kept");
    EXPECT_TRUE(c->context.outcome.ok);
    EXPECT_TRUE(c->context.trace.empty());
}

TEST_P(TerminalStatements, AStocktakingLineWithItsBookStock)
{
    db->exec("INSERT INTO t_item (code, type, name, scaleno, price) VALUES ('P1', 'T1', '部品', '1', 3.25)");
    // The counted 7.5 and the stock's 8.25 are both called realnum in their tables. Different
    // values show that each reaches its own field.
    db->exec(
        "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, realnum) "
        "VALUES ('K1', 2, 'P1', 'T1', '01', 'C-1', 'L1', 7.5)");
    db->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES ('01', 'C-1', "
        "'P1', 'T1', 'L1', 8.25)");
    // A query must fill each place the reader expects, even when it has no value for it. Here the
    // join on 1 = 0 never finds a reason, so its name is NULL, and a plain NULL stands for the
    // reason code, which must read as an empty text.
    const char* query =
        "SELECT i.scaleno, i.class_code, i.dept_code, i.type, i.name, i.qm740, i.weight, i.price, i.tare, "
        "i.content, i.memo1, i.memo2, i.memo3, i.memo4, i.memo5, r.name, k.cell_no, k.indexno, k.stock_no, "
        "k.item_code, k.orderno, k.realnum, NULL, k.lotno, d.realnum FROM t_check k "
        "LEFT JOIN t_item i ON i.code = k.item_code AND i.type = k.item_type LEFT JOIN t_reason r ON 1 = 0 "
        "LEFT JOIN t_detail d ON d.item_code = k.item_code AND d.item_type = k.item_type AND d.stock_no = "
        "k.stock_no AND d.cellno = k.cell_no AND d.lotno = k.lotno WHERE k.orderno = ?";
    CheckLineRecord line;
    int r = 0;
    command([&](CommandContext& ctx) { r = ReadCheckLineRecord(ctx, {query, {"K1"}}, line); });
    ASSERT_EQ(r, kReadRow);
    EXPECT_EQ(line.scaleNo, "1");
    EXPECT_EQ(line.itemName, "部品");
    EXPECT_EQ(line.item.price, q("3.25"));
    EXPECT_EQ(line.cellNo, "C-1");
    EXPECT_EQ(line.indexno, 2);
    EXPECT_EQ(line.realnum, q("7.5"));
    EXPECT_EQ(line.reasonCode, "");
    EXPECT_EQ(line.lotno, "L1");
    EXPECT_EQ(line.bookStock, q("8.25"));
}

TEST_P(TerminalStatements, AnItemWithItsSupplierAndNames)
{
    db->exec(
        "INSERT INTO t_item (code, type, name, price, tare, length, supply_code, trackflag, stock_no, cellno, "
        "unit_code) VALUES ('P9', 'T', 'ねじ', 1.5, 0.25, 10.75, 'S1', '1', '02', 'B-2', '01')");
    db->exec("INSERT INTO t_supply (code, name, fax) VALUES ('S1', '仕入先', '03-9')");
    db->exec("INSERT INTO t_unit (code, name) VALUES ('01', '個')");
    db->exec("INSERT INTO t_stock (stockno, name) VALUES ('02', '" + longName() + "')");
    const char* query =
        "SELECT i.code, i.type, i.name, i.class_code, i.dept_code, i.price, i.caseunit_code, i.unit_code, "
        "i.content, i.weight, i.tare, i.scaleno, i.length, i.height, i.width, i.supply_code, i.checkflag, "
        "i.memo1, i.memo2, i.memo3, i.memo4, i.memo5, i.trackflag, i.deleteflag, i.qm740, i.cellno, i.stock_no, "
        "c.name, d.name, u.name, s.name, p.name, p.person, p.postno, p.address, p.tel, p.fax FROM t_item i "
        "LEFT JOIN t_stock s ON s.stockno = i.stock_no LEFT JOIN t_supply p ON p.code = i.supply_code "
        "LEFT JOIN t_unit u ON u.code = i.unit_code LEFT JOIN t_class c ON c.code = i.class_code "
        "LEFT JOIN t_dept d ON d.code = i.dept_code WHERE i.code = ? AND i.stock_no IN (?, ?)";
    ItemRecord item;
    int r = 0;
    // Three values for three marks, in their order: the item code first, then the two warehouses
    // of the IN list. The item's own warehouse is 02, so the last value is the one that matches.
    command([&](CommandContext& ctx) { r = ReadItemRecord(ctx, {query, {"P9", "01", "02"}}, item); });
    ASSERT_EQ(r, kReadRow);
    EXPECT_EQ(item.name, "ねじ");
    EXPECT_EQ(item.price, q("1.5"));
    // The one price column fills two fields, the record's own and the one in the part shared with
    // the line records.
    EXPECT_EQ(item.item.price, q("1.5"));
    EXPECT_EQ(item.item.tare, q("0.25"));
    EXPECT_EQ(item.length, q("10.75"));
    EXPECT_EQ(item.supplier.code, "S1");
    EXPECT_EQ(item.supplier.fax, "03-9");
    EXPECT_EQ(item.trackflag, "1");
    EXPECT_EQ(item.cellNo, "B-2");
    EXPECT_EQ(item.unitName, "個");
    // The name has 60 bytes in CP932 and the field keeps ten: five kanji, which are 15 bytes of
    // UTF-8.
    EXPECT_EQ(item.stockName, longName().substr(0, 5 * 3));  // ten bytes
}

TEST_P(TerminalStatements, AProductWithItsClass)
{
    db->exec("INSERT INTO t_goods (code, symbol, name, class_code, memo1) VALUES ('G1', 'SYM', '製品', 'K1', 'm')");
    // The class name comes in through this row, found by the product's class code K1.
    db->exec("INSERT INTO t_goods_class (code, name) VALUES ('K1', '製品分類')");
    ProductRecord p;
    int r = 0;
    command([&](CommandContext& ctx) {
        r = ReadProductRecord(ctx,
                              {"SELECT g.code, g.symbol, g.name, g.class_code, k.name, g.memo1 FROM t_goods g "
                               "LEFT JOIN t_goods_class k ON k.code = g.class_code WHERE g.code = ?",
                               {"G1"}},
                              p);
    });
    ASSERT_EQ(r, kReadRow);
    EXPECT_EQ(p.symbol, "SYM");
    EXPECT_EQ(p.className, "製品分類");
    EXPECT_EQ(p.memo1, "m");
}

// Twelve stock rows of one item; the lists keep the first ten.
TEST_P(TerminalStatements, LotsInTheirQueriesColumnOrders)
{
    std::string rows =
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, period, realnum, "
        "firstindate) VALUES ";
    // Row i has cell Ci, lot L(10 + i) and quantity i.5. Row 3 is thus C3, L13 and 3.5. The
    // remainder keeps the day to one digit after the 0: row 8 falls on the 9th and row 9 on the
    // 1st again.
    for (int i = 0; i < 12; ++i)
        rows += (i ? ", " : "") + std::string("('01', 'C") + std::to_string(i) + "', 'P', 'T', 'L" +
                std::to_string(10 + i) + "', '2027', " + std::to_string(i) + ".5, '2026-11-0" +
                std::to_string(1 + i % 9) + " 10:00:00')";
    db->exec(rows);
    // The second row has neither cell nor period, to show that values of the first row do not
    // linger in it.
    db->exec(
        "INSERT INTO t_input_detail (orderno, indexno, subindex, cell_no, lotno, period, realnum) VALUES "
        "('O1', 1, 1, 'C1', 'L1', '2027', 2.125), ('O1', 1, 2, NULL, 'L2', NULL, 3)");
    std::vector<LotRow> stock;
    std::vector<DetailLotRow> detail;
    LotRow first;
    DetailLotRow second;
    CellContentRow cell;
    int results[5] = {};
    command([&](CommandContext& ctx) {
        results[0] = ReadStockLots(ctx,
                                   {"SELECT cellno, lotno, period, realnum, firstindate FROM t_detail WHERE "
                                    "item_code = ? ORDER BY lotno",
                                    {"P"}},
                                   stock);
        // Two rows lie above 10, those with 10.5 and 11.5. The reader for one row takes the first,
        // so the ORDER BY decides which it is.
        results[1] = ReadLotRow(ctx,
                                {"SELECT cellno, lotno, period, realnum, firstindate FROM t_detail WHERE "
                                 "realnum > ? ORDER BY realnum",
                                 {QuantityParameter(q("10"))}},
                                first);
        results[2] = ReadDetailLots(ctx,
                                    {"SELECT cell_no, lotno, realnum, subindex, period FROM t_input_detail WHERE "
                                     "orderno = ? ORDER BY subindex",
                                     {"O1"}},
                                    detail);
        // This query starts with the quantity, where the list query above has it third. Each
        // reader has a column order of its own, and a query cannot be passed from one to the
        // other.
        results[3] = ReadDetailLotRow(ctx,
                                      {"SELECT realnum, cell_no, lotno, subindex, period FROM t_input_detail "
                                       "WHERE orderno = ? AND subindex = ?",
                                       {"O1", "2"}},
                                      second);
        results[4] = ReadCellContent(
            ctx, {"SELECT realnum, item_code, item_type, lotno FROM t_detail WHERE cellno = ?", {"C3"}}, cell);
    });
    // Each of the five calls must answer 1, whether it reads a list or a single row.
    EXPECT_EQ(std::vector<int>(results, results + 5), (std::vector<int>{1, 1, 1, 1, 1}));
    ASSERT_EQ(stock.size(), kLotListRows);
    EXPECT_EQ(stock[0].cellNo, "C0");
    EXPECT_EQ(stock[9].lotNo, "L19");
    EXPECT_EQ(stock[9].quantity, q("9.5"));
    EXPECT_EQ(stock[1].firstInDate.substr(0, 19), "2026-11-02 10:00:00");
    EXPECT_EQ(first.lotNo, "L20");
    EXPECT_EQ(first.quantity, q("10.5"));
    ASSERT_EQ(detail.size(), 2u);
    EXPECT_EQ(detail[0].quantity, q("2.125"));
    EXPECT_EQ(detail[0].subindex, 1);
    EXPECT_EQ(detail[1].cellNo, "");  // NULL, not the row before's
    EXPECT_EQ(detail[1].period, "");
    EXPECT_EQ(second.quantity, q("3"));
    EXPECT_EQ(second.lotNo, "L2");
    EXPECT_EQ(second.subindex, 2);
    EXPECT_EQ(cell.quantity, q("3.5"));
    // The lot number is the last of the three text columns after the quantity.
    EXPECT_EQ(cell.third, "L13");
}

struct CodeListCase {
    const char* name;
    int rows;
    // The number of codes read, 0 for none, or -1 when there are more than fit.
    int result;
    // How many codes the list holds afterwards; with sixty rows it still holds the first 59 beside
    // the -1.
    std::size_t kept;
};

TEST_P(TerminalStatements, FiftyNineCodesAtMost)
{
    const CodeListCase cases[] = {{"None", 0, 0, 0}, {"FiftyNine", 59, 59, 59}, {"Sixty", 60, -1, 59}};
    for (const CodeListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the rows of the case before must go first.
        db->exec("DELETE FROM t_input");
        if (c.rows) {
            std::string sql = "INSERT INTO t_input (orderno, indexno) VALUES ";
            // Numbers from 100 on all have three digits, so the order by text is also the order by
            // number and O100 comes first.
            for (int i = 0; i < c.rows; ++i) sql += (i ? ", ('O" : "('O") + std::to_string(100 + i) + "', 1)";
            db->exec(sql);
        }
        std::vector<std::string> codes;
        // A value that no case expects, so a result that was never set is noticed.
        int r = 99;
        command([&](CommandContext& ctx) {
            r = ReadCodeList(ctx, {"SELECT orderno FROM t_input WHERE indexno = ? ORDER BY orderno", {"1"}}, codes);
        });
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(codes.size(), c.kept);
        if (!codes.empty()) {
            EXPECT_EQ(codes.front(), "O100");
        }
    }
}

TEST_P(TerminalStatements, OneValueQueriesWithAndWithoutARow)
{
    db->exec(
        "INSERT INTO t_input (orderno, indexno, realnum, status, lotno) VALUES ('O1', 1, 2.5, '3', "
        "'長いロット番号'), ('O1', 2, 1.25, '0', '')");
    // Every target starts with a known value, to tell "set to nothing" from "left alone" when no
    // row is found.
    std::string text = "old", shortText = "xy", emptyText = "old", keptShort = "xy";
    std::int64_t count = 7, none = 7;
    Quantity sum, noSum = q("4");
    CountPair pair, keptPair{5, 6};
    std::vector<int> r;
    auto c = command([&](CommandContext& ctx) {
        const std::string where = " FROM t_input WHERE orderno = ?";
        // The last argument is one more than the CP932 bytes kept: 7 keeps six, which are three
        // characters of two bytes.
        r.push_back(QueryText(ctx, {"SELECT lotno" + where + " AND indexno = 1", {"O1"}}, text, 7));
        r.push_back(QueryShortText(ctx, {"SELECT lotno" + where + " AND indexno = 1", {"O1"}}, shortText));
        r.push_back(QueryText(ctx, {"SELECT lotno" + where, {"none"}}, emptyText, 7));
        r.push_back(QueryShortText(ctx, {"SELECT lotno" + where, {"none"}}, keptShort));
        r.push_back(QueryLong(ctx, {"SELECT count(*)" + where, {"O1"}}, count));
        r.push_back(QueryLong(ctx, {"SELECT indexno" + where, {"none"}}, none));
        r.push_back(QueryFloat(ctx, {"SELECT sum(realnum)" + where, {"O1"}}, sum));
        r.push_back(QueryFloat(ctx, {"SELECT realnum" + where, {"none"}}, noSum));
        // The two columns fill the pair in their order: two rows in all, one of them with status
        // 3.
        r.push_back(QueryLongPair(
            ctx, {"SELECT count(*), sum(CASE WHEN status = '3' THEN 1 ELSE 0 END)" + where, {"O1"}}, pair));
        r.push_back(QueryLongPair(ctx, {"SELECT indexno, indexno" + where, {"none"}}, keptPair));
    });
    // Calls with a row answer 1 and those without answer 2. The code is needed because the value
    // alone does not tell them apart: a count of 0 and no row both leave 0.
    EXPECT_EQ(r, (std::vector<int>{1, 1, 2, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(text, "長いロ");   // six CP932 bytes
    EXPECT_EQ(shortText, "長");  // two
    EXPECT_EQ(emptyText, "");    // no row empties the text
    EXPECT_EQ(keptShort, "xy");  // ... but not the short one
    EXPECT_EQ(count, 2);
    // No row sets the number to 0, although it was 7. The quantity below behaves alike, while the
    // pair keeps what it had.
    EXPECT_EQ(none, 0);
    EXPECT_EQ(sum, q("3.75"));
    EXPECT_EQ(noSum, Quantity{});
    EXPECT_EQ(pair.first, 2);
    EXPECT_EQ(pair.second, 1);
    EXPECT_EQ(keptPair.first, 5);  // no row leaves the pair
    EXPECT_EQ(keptPair.second, 6);
    EXPECT_TRUE(c->context.trace.empty());
}

TEST_P(TerminalStatements, TheListsOfReasonsUnitsAndPersons)
{
    // The first code has trailing blanks, which the loader removes; the second row has no name and
    // no flag, which must come out as empty texts.
    db->exec("INSERT INTO t_reason (code, name, updateflag) VALUES ('10  ', '入庫', '1'), ('2', NULL, NULL)");
    db->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg')");
    std::string persons = "INSERT INTO t_person (id, name, password, userlevel) VALUES ";
    // Twenty-seven persons, U10 to U36. The list must come out with exactly kPersonRows entries.
    for (int i = 0; i < 27; ++i) persons += (i ? ", ('U" : "('U") + std::to_string(10 + i) + "', '担当', 'pw', '1')";
    db->exec(persons);
    std::vector<ReasonEntry> reasons;
    std::vector<UnitEntry> units;
    std::vector<PersonEntry> people;
    std::vector<int> r;
    command([&](CommandContext& ctx) {
        r = {LoadReasons(ctx, reasons), LoadUnits(ctx, units), LoadPersons(ctx, people)};
    });
    EXPECT_EQ(r, (std::vector<int>{1, 1, 1}));
    // The expected rows come from a plain select without an order, and the loaded list is compared
    // with it place by place.
    auto expectedReasons = db->query("SELECT code, name, updateflag FROM t_reason");
    ASSERT_EQ(reasons.size(), expectedReasons.size());
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        EXPECT_EQ(reasons[i].code, std::string(TrimRightSpaces(expectedReasons[i][0])));
        EXPECT_EQ(reasons[i].name, expectedReasons[i][1]);
        EXPECT_EQ(reasons[i].updateflag, expectedReasons[i][2]);
    }
    EXPECT_EQ(units.size(), 2u);
    ASSERT_EQ(people.size(), kPersonRows);
    EXPECT_EQ(people[0].password, "pw");
    EXPECT_EQ(people[0].name, "担当");
}

TEST_P(TerminalStatements, TerminalSettingsOverTheirDefaults)
{
    struct Case {
        const char* name;
        // Null stands for an empty table. A row of another section must be passed over, and a
        // value that is NULL or no number leaves the default in force.
        const char* rows;  // t_sysconfig rows, or nothing
        std::int64_t track, login, maxPrint;
    } cases[] = {
        {"NoRows", nullptr, 0, 1, 100},
        {"AllThree", "('SYSTEM', 'TRACK', '1'), ('SYSTEM', 'LOGIN', '0'), ('SYSTEM', 'MAXPRTNUM', '250')", 1, 0, 250},
        {"OtherSection", "('OTHER', 'TRACK', '1')", 0, 1, 100},
        {"NoNumber", "('SYSTEM', 'MAXPRTNUM', 'many'), ('SYSTEM', 'LOGIN', NULL)", 0, 1, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec("DELETE FROM t_sysconfig");
        if (c.rows) db->exec(std::string("INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ") + c.rows);
        TerminalSettings s;
        // None of the expected values is 9, so a 9 left over would show that the reader had not
        // written the setting.
        s.track = 9;
        s.login = 9;
        s.maxPrint = 9;
        int r = -1;
        command([&](CommandContext& ctx) { r = ReadTerminalSysConfig(ctx, s); });
        // The answer is 0 in each case, with or without rows, so a caller cannot learn from it
        // whether a setting was found.
        EXPECT_EQ(r, 0);
        EXPECT_EQ(s.track, c.track);
        EXPECT_EQ(s.login, c.login);
        EXPECT_EQ(s.maxPrint, c.maxPrint);
    }
}

TEST_P(TerminalStatements, BasicItemFieldsFromTheGoodsTables)
{
    db->exec("INSERT INTO t_goods (code, symbol, name, class_code, memo1) VALUES ('G1', 'S', '完成品', 'K', 'm')");
    db->exec("INSERT INTO t_semigoods (code, symbol, name) VALUES ('H1', 'S', '半製品')");
    ItemRecord goods, semi, missing;
    // Marks to tell what the reader leaves alone: a field it does not fill when the item is found,
    // and the name when the item is not found.
    goods.cellNo = "kept";
    missing.name = "kept";
    std::vector<int> r;
    auto c = command([&](CommandContext& ctx) {
        r = {ReadItemBasic(ctx, goods, ItemTable::Goods, "G1"), ReadItemBasic(ctx, semi, ItemTable::SemiGoods, "H1"),
             ReadItemBasic(ctx, missing, ItemTable::Goods, "H1")};
    });
    // H1 is a code of t_semigoods only. Asked for in t_goods it gives 0, as the reader looks in
    // the named table and does not try the other.
    EXPECT_EQ(r, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(goods.name, "完成品");
    EXPECT_EQ(goods.item.classCode, "K");
    EXPECT_EQ(goods.item.memo[0], "m");
    EXPECT_EQ(goods.cellNo, "kept");
    EXPECT_EQ(semi.name, "半製品");
    EXPECT_EQ(missing.name, "kept");
    EXPECT_TRUE(c->context.outcome.ok);  // not found is no failure
}

// A value from a request is a bound parameter, never part of the text.
TEST_P(TerminalStatements, AnItemNameLookupTakesTheCodeAsAValue)
{
    // P2 has a name of blanks only, which counts as no name: the lookup goes on and takes the one
    // from t_goods.
    db->exec("INSERT INTO t_item (code, type, name) VALUES ('P1', 'T', '部品'), ('P2', 'T', '  ')");
    db->exec("INSERT INTO t_goods (code, symbol, name) VALUES ('P2', 'S', '製品')");
    // The third code would match every row if it became part of the statement. As a bound value it
    // is compared whole, finds nothing and leaves the name empty.
    struct Case {
        const char* code;
        int result;
        const char* name;
    } cases[] = {{"P1", 1, "部品"}, {"P2", 1, "製品"}, {"' OR '1'='1", 0, ""}, {"none", 0, ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        std::string name;
        int r = -1;
        command([&](CommandContext& ctx) { r = LookupItemName(ctx, k.code, name, 51); });
        EXPECT_EQ(r, k.result);
        EXPECT_EQ(name, k.name);
    }
}

TEST_P(TerminalStatements, AChangeThatMeetsNoRowIsDone)
{
    int r = 0;
    auto c = command([&](CommandContext& ctx) {
        r = DoExecSQL(ctx, {"UPDATE t_input SET status = ? WHERE orderno = ?", {"3", "none"}});
    });
    // The 1 says that the statement ran, not that a row changed. A handler that must know whether
    // the row was there has to ask separately.
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(c->context.outcome.ok);
}

// Quantities go to the database as numbers, compared and subtracted
// exactly.
TEST_P(TerminalStatements, QuantitiesAreBoundAsNumbers)
{
    // The lots differ by a thousandth. The condition must take 12.345 as equal to its bound and
    // leave 12.344 alone; the change then gives 12.345 - 0.005 = 12.34.
    db->exec(
        "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum) VALUES "
        "('01', 'C', 'P', 'T', 'L1', 12.345), ('01', 'C', 'P', 'T', 'L2', 12.344)");
    int r = 0;
    auto c = command([&](CommandContext& ctx) {
        r = DoExecSQL(ctx, {"UPDATE t_detail SET realnum = realnum - ? WHERE realnum >= ?",
                            {QuantityParameter(q("0.005")), QuantityParameter(q("12.345"))}});
    });
    ASSERT_EQ(r, 1) << (c->context.trace.empty() ? "" : c->context.trace[0].text);
    // Rounded as every writer rounds: a file database holds binary floats.
    auto rows = db->query("SELECT lotno FROM t_detail WHERE round(realnum, 3) = 12.34");
    // Only L1 may be found: L2 still has 12.344, which does not round to 12.34 at three places.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"L1"}}));
}

TEST(QuantityParameters, ExactDecimalText)
{
    struct Case {
        const char* quantity;
        const char* text;
    } cases[] = {{"12.345", "12.345"}, {"-1.5", "-1.5"}, {"0", "0"}, {"7", "7"}, {"0.000001", "0.000001"}};
    for (const Case& c : cases) {
        odbc::Parameter p = QuantityParameter(*Quantity::parse(c.quantity));
        // The kind matters as well as the text: it marks the value as a number, so that the
        // database does not compare it as characters.
        EXPECT_EQ(p.kind, odbc::Parameter::Kind::Decimal);
        // The value is optional; a missing one shows as <null> in the message in place of an
        // exception.
        EXPECT_EQ(p.value.value_or("<null>"), c.text);
    }
}

TEST(BlankTexts, BlanksAndTabsOnly)
{
    EXPECT_TRUE(IsBlankText(""));
    EXPECT_TRUE(IsBlankText(" \t "));
    EXPECT_FALSE(IsBlankText(" a"));
    // A line feed is not counted as blank; only spaces and tabs are.
    EXPECT_FALSE(IsBlankText("\n"));
    EXPECT_FALSE(IsBlankText("　"));  // an ideographic space is a character
}

// A statement that fails: the "ER" line with the text and the values, the
// reply the failure gives, and nothing of the command kept.
struct FailureCase {
    const char* name;
    std::string sql;
    odbc::Parameters params;
    // In the form that Command::answer gives, the code and the error number.
    const char* answer;
};

class TerminalStatementFailures : public TerminalStatements {};

TEST_P(TerminalStatementFailures, AreLoggedAnsweredAndRolledBack)
{
    // The first and third statements give 302: the table is missing, or "1,5" is no decimal
    // number. The second runs, but returns one column where the lot reader needs five, which gives
    // 303.
    const FailureCase cases[] = {
        {"Refused", "SELECT name FROM t_missing WHERE code = ?", {"P1"}, "1099/302"},
        {"TooFewColumns", "SELECT code FROM t_unit WHERE code = ?", {"P1"}, "1099/303"},
        {"NoDecimal", "SELECT code FROM t_unit WHERE code = ?", {odbc::Parameter::decimal("1,5")}, "1099/302"},
    };
    for (const FailureCase& f : cases) {
        SCOPED_TRACE(f.name);
        db->exec("DELETE FROM t_unit");
        int written = 0, read = -1;
        LotRow lot;
        auto c = command([&](CommandContext& ctx) {
            // A change that succeeds before the failing read, so that the rollback has something
            // to undo.
            written = DoExecSQL(ctx, {"INSERT INTO t_unit (code, name) VALUES (?, ?)", {"09", "箱"}});
            read = ReadLotRow(ctx, {f.sql, f.params}, lot);
        });
        // Still 1: the insert itself succeeded and was undone only later, at the end of the
        // transaction.
        EXPECT_EQ(written, 1);
        EXPECT_EQ(read, kReadFailed);
        EXPECT_EQ(c->answer(), f.answer);
        EXPECT_FALSE(c->context.outcome.ok);
        // One line for two statements: the insert that succeeded adds nothing to the trace.
        ASSERT_EQ(c->context.trace.size(), 1u);
        EXPECT_EQ(c->context.trace[0].tag, "ER");
        EXPECT_NE(c->context.trace[0].text.find(f.sql), std::string::npos) << c->context.trace[0].text;
        EXPECT_TRUE(db->query("SELECT code FROM t_unit").empty()) << "the insert before the failure stayed";
    }
}

TEST_P(TerminalStatementFailures, TheLineNamesTheValues)
{
    auto c = command([&](CommandContext& ctx) {
        // One value of each sort. In the logged line a text stands in quotes with its inner quote
        // unchanged, a missing value as NULL, a quantity bare and a secret text as asterisks.
        DoExecSQL(ctx, {"UPDATE t_missing SET a = ? WHERE b = ? AND c = ? AND d = ?",
                        {"ab'c", std::nullopt, QuantityParameter(q("-2.5")), odbc::Parameter::secretText("pw1")}});
    });
    EXPECT_EQ(c->answer(), "1099/302");
    ASSERT_EQ(c->context.trace.size(), 1u);
    EXPECT_TRUE(c->logged("UPDATE t_missing SET a = ? WHERE b = ? AND c = ? AND d = ? [値: 'ab'c', NULL, -2.5, ****]"))
        << c->context.trace[0].text;
    // The whole line is searched, so the secret must not turn up outside the list of values
    // either.
    EXPECT_EQ(c->context.trace[0].text.find("pw1"), std::string::npos);
}

TEST_P(TerminalStatementFailures, WithoutAConnectionNoStatementCanBeHad)
{
    // Built directly and not through command(), as there is no connection to run a transaction on.
    Command c(nullptr);
    std::int64_t n = 5;
    EXPECT_EQ(QueryLong(c.context, {"SELECT 1", {}}, n), kReadFailed);
    // A failure leaves the number alone, unlike a query without a row, which sets it to 0. Callers
    // must look at the result before using the value.
    EXPECT_EQ(n, 5);
    EXPECT_EQ(c.answer(), "1099/301");
    EXPECT_TRUE(c.logged("DB接続失敗：STMT取得に失敗"));
    EXPECT_FALSE(c.context.outcome.ok);
}

// The select helper reports to the debug output only, but what the
// command did is rolled back all the same.
TEST_P(TerminalStatementFailures, TheSelectHelperFailsTheCommandWithoutAReply)
{
    db->exec("DELETE FROM t_unit");
    std::array<ColumnBinding, 1> b;
    SetColumnBinding(b[0], ColumnKind::Text, 10);
    int r = 0;
    auto c = command([&](CommandContext& ctx) {
        DoExecSQL(ctx, {"INSERT INTO t_unit (code, name) VALUES (?, ?)", {"09", "箱"}});
        // The insert before this has succeeded; the -1 is all the handler gets to see of the
        // failure.
        r = DoSelectSQL(ctx, {"SELECT name FROM t_missing", {}}, b);
    });
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(c->context.trace.empty());
    EXPECT_EQ(c->answer(), "");  // the reply is the handler's
    // The failure is recorded in the context even though the handler has no reply to show for it.
    EXPECT_TRUE(c->context.unansweredFailure);
    EXPECT_TRUE(db->query("SELECT code FROM t_unit").empty());
}

TEST_P(TerminalStatements, TheSelectHelperReadsRowAfterRowThroughItsHolder)
{
    db->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', NULL), ('03', 'Kg')");
    std::array<ColumnBinding, 2> b;
    SetColumnBinding(b[0], ColumnKind::Integer);
    // The width here is the number of bytes kept, so Kg becomes K. In QueryText the number given
    // is one more than what is kept.
    SetColumnBinding(b[1], ColumnKind::Text, 1);
    std::vector<std::string> seen;
    command([&](CommandContext& ctx) {
        // Holds the running statement between the calls, so that each call gives the next row and
        // not the first again.
        SelectHolder holder;
        const Sql sql{"SELECT code, name FROM t_unit WHERE code > ? ORDER BY code", {"00"}};
        // Zero means a row was read into the bindings, and anything else ends the loop. Code 01 is
        // text in the table but arrives as the integer 1.
        while (DoSelectSQL(ctx, sql, b, &holder) == 0)
            seen.push_back(std::to_string(b[0].integer) + ":" + b[1].text + (b[1].isNull ? "(null)" : ""));
        EXPECT_TRUE(holder) << "the caller releases the held statement";
        // The end of the rows does not empty the holder; it is released here before the next
        // select starts.
        holder.reset();
        // More bindings than columns: nothing is read.
        std::array<ColumnBinding, 3> three;
        EXPECT_EQ(DoSelectSQL(ctx, sql, three), -1);
    });
    // The middle row shows that a NULL clears the text: the g of the row before must not remain.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:g", "2:(null)", "3:K"}));
}

// Handlers as the command table will hold them: through RunCommand, a
// failed statement answers with its reply, its "ER" line comes back to be
// logged, and nothing of the command stays.
void insertThenReadAMissingTable(CommandContext& c)
{
    DoExecSQL(c, {"INSERT INTO t_unit (code, name) VALUES (?, ?)", {"09", "箱"}});
    std::int64_t n = 0;
    // Returns without building a reply, as the reader has already put the error reply in place.
    if (QueryLong(c, {"SELECT count(*) FROM t_missing WHERE code = ?", {"09"}}, n) != kReadRow) return;
    BuildTimeReply(c.reply, c.now);
}

// The time reply this handler builds must not reach the terminal: the command failed, so
// RunCommand is expected to answer 1099/302 in its place.
void insertThenSelectAMissingTableAndAnswerAnyway(CommandContext& c)
{
    DoExecSQL(c, {"INSERT INTO t_unit (code, name) VALUES (?, ?)", {"09", "箱"}});
    std::array<ColumnBinding, 1> b;
    SetColumnBinding(b[0], ColumnKind::Integer);
    DoSelectSQL(c, {"SELECT count(*) FROM t_missing", {}}, b);
    BuildTimeReply(c.reply, c.now);  // as if nothing had failed
}

void insertAndAnswer(CommandContext& c)
{
    // Answers only when the insert ran; the time reply has the code 1096.
    if (DoExecSQL(c, {"INSERT INTO t_unit (code, name) VALUES (?, ?)", {"09", "箱"}})) BuildTimeReply(c.reply, c.now);
}

struct RunCase {
    const char* name;
    CommandHandler handler;
    const char* answer;
    // Whether the inserted row is still there after the command; a kept row also means that the
    // run did not fail.
    bool kept;
    // Whether the failure leaves its line in the trace. It does for the reader and not for the
    // select helper, though both give the same answer.
    bool logged;
};

class TerminalCommands : public TerminalStatements {};

TEST_P(TerminalCommands, AFailedStatementGivesItsReplyAndKeepsNothing)
{
    const RunCase cases[] = {
        {"ReaderFails", &insertThenReadAMissingTable, "1099/302", false, true},
        {"SelectHelperFails", &insertThenSelectAMissingTableAndAnswerAnyway, "1099/302", false, false},
        {"AllRun", &insertAndAnswer, "1096", true, false},
    };
    for (const RunCase& k : cases) {
        SCOPED_TRACE(k.name);
        db->exec("DELETE FROM t_unit");
        // A table of one entry, so the code 0022 in the frame leads to the handler of the case at
        // hand.
        const CommandEntry table[] = {{"0022", "ReasonListRequest", "", Effect::Reads, k.handler}};
        RequestFrame request(frame("0022"));
        ServerData data;
        platform::FixedClock clock{platform::makeLocalTime(2026, 12, 27, 12, 0)};
        // Unlike command() in the fixture, this runs the whole path: finding the handler, the
        // transaction, the reply and the trace handed back.
        CommandRun run = RunCommand(request, data, nullptr, clock, connection.get(), table);
        ASSERT_GE(run.reply.size(), 12u);
        std::string code = run.reply.substr(8, 4);
        // The same form as Command::answer, here cut from the finished frame, whose size was
        // checked just before.
        EXPECT_EQ(code == "1099" ? code + "/" + run.reply.substr(19, 3) : code, k.answer);
        EXPECT_EQ(run.failed, !k.kept);
        // Read after RunCommand has returned, so it shows what the transaction left behind.
        EXPECT_EQ(db->query("SELECT code FROM t_unit").size(), k.kept ? 1u : 0u);
        ASSERT_EQ(run.trace.size(), k.logged ? 1u : 0u);
        if (k.logged) {
            // The line carries the end of the statement and its value, which proves that it
            // belongs to the failed read and not to the insert.
            EXPECT_NE(run.trace[0].text.find("t_missing WHERE code = ? [値: '09']"), std::string::npos);
        }
    }
}

const auto kDialects = testing::Values(Dialect::SQLite, Dialect::PostgreSQL);
// Googletest allows only letters, digits and underscores in these names, so a new dialect needs
// one of that kind.
std::string dialectName(const testing::TestParamInfo<Dialect>& info)
{
    return info.param == Dialect::SQLite ? "SQLite" : "PostgreSQL";
}
// Each suite needs an instantiation of its own. The derived fixtures inherit the set-up but not
// the tests, so leaving one out would leave its tests without a database to run on.
INSTANTIATE_TEST_SUITE_P(Dialects, TerminalStatements, kDialects, dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, TerminalStatementFailures, kDialects, dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, TerminalCommands, kDialects, dialectName);

}  // namespace
}  // namespace terminalserver
