/*
 * Runs the commands' read statements and turns their rows into records. Column tables pair each
 * position of a SELECT with a field of the record; readFirst and readList walk such a table for a
 * row that detail::RunQuery delivers, and the public readers choose the table and often the
 * statement too. Small look-ups go through DoSelectSQL and its bindings instead. The statement for
 * a goods-in or goods-out line is also put together here, from a LineChoice. Position is the only
 * link between a statement and its table, so the two must change together.
 */
#include "terminalserver/readers.h"

#include "statement_run.h"

#include <array>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// One column of a record's query: where its value goes and, for text, how
// many CP932 bytes the record keeps. Exactly one of the three is set.
template <class R>
struct RecordColumn {
    // Stays 0 for numbers and integers; a text column must have a width above 0.
    std::uint16_t width = 0;
    // A function that returns the field's address also reaches nested fields and array elements
    // such as r.item.memo[0], which a single pointer to member cannot name. A lambda without
    // captures converts to it, even in a constant expression.
    std::string* (*text)(R&) = nullptr;
    Quantity* (*number)(R&) = nullptr;
    std::int64_t* (*integer)(R&) = nullptr;
};

// Callers write the record type out, as in text<L>(...): it cannot be deduced from a lambda, which
// becomes a function pointer only once R is known.
template <class R>
constexpr RecordColumn<R> text(std::uint16_t width, std::string* (*field)(R&))
{
    return {width, field, nullptr, nullptr};
}
template <class R>
constexpr RecordColumn<R> number(Quantity* (*field)(R&))
{
    return {0, nullptr, field, nullptr};
}
template <class R>
constexpr RecordColumn<R> integer(std::int64_t* (*field)(R&))
{
    return {0, nullptr, nullptr, field};
}

// Run by the static_asserts below, so a bad table stops the build. Each comparison counts 0 or 1
// and the sum must be 1. This also catches a table with too few entries: std::array fills the rest
// with empty columns, whose sum is 0. It cannot see whether the order fits the SELECT.
template <class R, std::size_t N>
constexpr bool eachColumnHasOneField(const std::array<RecordColumn<R>, N>& columns)
{
    for (const RecordColumn<R>& c : columns)
        if ((c.text != nullptr) + (c.number != nullptr) + (c.integer != nullptr) != 1 || (c.text && c.width == 0))
            return false;
    return true;
}

// Reads the statement's current row. Fields that no column names are not touched, so they keep
// what record held before.
template <class R, std::size_t N>
void readRecord(const odbc::Statement& s, const std::array<RecordColumn<R>, N>& columns, R& record)
{
    for (std::size_t i = 0; i < N; ++i) {
        const RecordColumn<R>& c = columns[i];
        // Result columns count from 1, the table from 0.
        const int column = int(i + 1);
        // The last branch calls integer without a test; that holds because eachColumnHasOneField
        // has proved that one of the three is set.
        if (c.text)
            *c.text(record) = detail::ReadText(s, column, c.width);
        else if (c.number)
            *c.number(record) = detail::ReadNumber(s, column);
        else
            *c.integer(record) = detail::ReadInteger(s, column);
    }
}

// The first row into record: kReadRow, kReadNoRow (record unchanged) or
// kReadFailed.
template <class R, std::size_t N>
int readFirst(CommandContext& c, const Sql& sql, const std::array<RecordColumn<R>, N>& columns, R& record)
{
    // RunQuery succeeds with or without a row, so this flag is what tells kReadRow from
    // kReadNoRow.
    bool found = false;
    if (!detail::RunQuery(c, sql, N, [&](const odbc::Statement& s) {
            // Read into a copy: a row that fails halfway leaves the record.
            R row = record;
            // The copy starts from the caller's record and not from an empty one, so that fields
            // outside the column table survive the move back.
            readRecord(s, columns, row);
            record = std::move(row);
            found = true;
            return false;
        }))
        return kReadFailed;
    return found ? kReadRow : kReadNoRow;
}

// Rows into list, at most limit of them: 1 or kReadFailed.
template <class R, std::size_t N>
int readList(CommandContext& c, const Sql& sql, const std::array<RecordColumn<R>, N>& columns, std::vector<R>& list,
             std::size_t limit)
{
    // Cleared first and again after a failure, so a caller never sees rows of an earlier call or
    // half a list.
    list.clear();
    if (!detail::RunQuery(c, sql, N, [&](const odbc::Statement& s) {
            R row{};
            readRecord(s, columns, row);
            list.push_back(std::move(row));
            // Tested after the row is stored: with a limit of 3 the third row ends the reading.
            // Rows beyond the limit are dropped without a sign, and an empty result also returns
            // kReadRow, so callers must look at the list's size.
            return list.size() < limit;
        })) {
        list.clear();
        return kReadFailed;
    }
    return kReadRow;
}

using L = LineRecord;
// Follows kLineSelectHead, the party's code column and kLineSelectTail, 45 columns in all; the
// party's code is column 34, right after orderno. The two memo groups differ: item.memo comes from
// the item's row, putMemo from the line's own.
constexpr std::array<RecordColumn<L>, kLineColumns> kLineColumnsOrder{{
    text<L>(4, [](L& r) { return &r.item.classCode; }), text<L>(4, [](L& r) { return &r.item.deptCode; }),
    text<L>(32, [](L& r) { return &r.itemType; }),      text<L>(50, [](L& r) { return &r.itemName; }),
    text<L>(16, [](L& r) { return &r.item.qm740; }),    number<L>([](L& r) { return &r.weight; }),
    number<L>([](L& r) { return &r.item.price; }),      number<L>([](L& r) { return &r.item.tare; }),
    text<L>(4, [](L& r) { return &r.caseUnitCode; }),   text<L>(4, [](L& r) { return &r.unitCode; }),
    number<L>([](L& r) { return &r.content; }),         text<L>(32, [](L& r) { return &r.item.memo[0]; }),
    text<L>(16, [](L& r) { return &r.item.memo[1]; }),  text<L>(16, [](L& r) { return &r.item.memo[2]; }),
    text<L>(16, [](L& r) { return &r.item.memo[3]; }),  text<L>(16, [](L& r) { return &r.item.memo[4]; }),
    text<L>(20, [](L& r) { return &r.reasonName; }),    text<L>(20, [](L& r) { return &r.item.className; }),
    text<L>(20, [](L& r) { return &r.item.deptName; }), text<L>(20, [](L& r) { return &r.stockName; }),
    text<L>(10, [](L& r) { return &r.unitName; }),      text<L>(40, [](L& r) { return &r.party.name; }),
    text<L>(12, [](L& r) { return &r.party.person; }),  text<L>(7, [](L& r) { return &r.party.postno; }),
    text<L>(50, [](L& r) { return &r.party.address; }), text<L>(12, [](L& r) { return &r.party.tel; }),
    text<L>(12, [](L& r) { return &r.party.fax; }),     text<L>(10, [](L& r) { return &r.cellNo; }),
    text<L>(23, [](L& r) { return &r.orderdate; }),     integer<L>([](L& r) { return &r.indexno; }),
    text<L>(2, [](L& r) { return &r.stockNo; }),        text<L>(32, [](L& r) { return &r.itemCode; }),
    text<L>(16, [](L& r) { return &r.orderno; }),       text<L>(8, [](L& r) { return &r.party.code; }),
    number<L>([](L& r) { return &r.denotenum; }),       number<L>([](L& r) { return &r.realnum; }),
    text<L>(4, [](L& r) { return &r.reasonCode; }),     text<L>(16, [](L& r) { return &r.lotno; }),
    text<L>(16, [](L& r) { return &r.groupno; }),       text<L>(32, [](L& r) { return &r.putMemo[0]; }),
    text<L>(16, [](L& r) { return &r.putMemo[1]; }),    text<L>(16, [](L& r) { return &r.putMemo[2]; }),
    text<L>(16, [](L& r) { return &r.putMemo[3]; }),    text<L>(16, [](L& r) { return &r.period; }),
    text<L>(1, [](L& r) { return &r.scaleNo; }),
}};
static_assert(eachColumnHasOneField(kLineColumnsOrder));

using C = CheckLineRecord;
// Not interchangeable with kLineColumnsOrder: scaleNo is the first column here and the last one
// there, and bookStock exists only here.
constexpr std::array<RecordColumn<C>, kCheckLineColumns> kCheckLineColumnsOrder{{
    text<C>(1, [](C& r) { return &r.scaleNo; }),       text<C>(4, [](C& r) { return &r.item.classCode; }),
    text<C>(4, [](C& r) { return &r.item.deptCode; }), text<C>(32, [](C& r) { return &r.itemType; }),
    text<C>(50, [](C& r) { return &r.itemName; }),     text<C>(16, [](C& r) { return &r.item.qm740; }),
    number<C>([](C& r) { return &r.weight; }),         number<C>([](C& r) { return &r.item.price; }),
    number<C>([](C& r) { return &r.item.tare; }),      number<C>([](C& r) { return &r.content; }),
    text<C>(32, [](C& r) { return &r.item.memo[0]; }), text<C>(16, [](C& r) { return &r.item.memo[1]; }),
    text<C>(16, [](C& r) { return &r.item.memo[2]; }), text<C>(16, [](C& r) { return &r.item.memo[3]; }),
    text<C>(16, [](C& r) { return &r.item.memo[4]; }), text<C>(20, [](C& r) { return &r.reasonName; }),
    text<C>(10, [](C& r) { return &r.cellNo; }),       integer<C>([](C& r) { return &r.indexno; }),
    text<C>(2, [](C& r) { return &r.stockNo; }),       text<C>(32, [](C& r) { return &r.itemCode; }),
    text<C>(16, [](C& r) { return &r.orderno; }),      number<C>([](C& r) { return &r.realnum; }),
    text<C>(4, [](C& r) { return &r.reasonCode; }),    text<C>(16, [](C& r) { return &r.lotno; }),
    number<C>([](C& r) { return &r.bookStock; }),
}};
static_assert(eachColumnHasOneField(kCheckLineColumnsOrder));

using I = ItemRecord;
// Price and tare go to the record's own fields here; ReadItemRecord copies them into the nested
// item afterwards.
constexpr std::array<RecordColumn<I>, kItemColumns> kItemColumnsOrder{{
    text<I>(32, [](I& r) { return &r.code; }),
    text<I>(16, [](I& r) { return &r.type; }),
    text<I>(50, [](I& r) { return &r.name; }),
    text<I>(4, [](I& r) { return &r.item.classCode; }),
    text<I>(4, [](I& r) { return &r.item.deptCode; }),
    number<I>([](I& r) { return &r.price; }),
    text<I>(4, [](I& r) { return &r.caseUnitCode; }),
    text<I>(4, [](I& r) { return &r.unitCode; }),
    number<I>([](I& r) { return &r.content; }),
    number<I>([](I& r) { return &r.weight; }),
    number<I>([](I& r) { return &r.tare; }),
    text<I>(1, [](I& r) { return &r.scaleNo; }),
    number<I>([](I& r) { return &r.length; }),
    number<I>([](I& r) { return &r.height; }),
    number<I>([](I& r) { return &r.width; }),
    text<I>(8, [](I& r) { return &r.supplier.code; }),
    text<I>(1, [](I& r) { return &r.checkflag; }),
    text<I>(32, [](I& r) { return &r.item.memo[0]; }),
    text<I>(16, [](I& r) { return &r.item.memo[1]; }),
    text<I>(16, [](I& r) { return &r.item.memo[2]; }),
    text<I>(16, [](I& r) { return &r.item.memo[3]; }),
    text<I>(16, [](I& r) { return &r.item.memo[4]; }),
    text<I>(1, [](I& r) { return &r.trackflag; }),
    text<I>(1, [](I& r) { return &r.deleteflag; }),
    text<I>(16, [](I& r) { return &r.item.qm740; }),
    text<I>(10, [](I& r) { return &r.cellNo; }),
    text<I>(2, [](I& r) { return &r.stockNo; }),
    text<I>(20, [](I& r) { return &r.item.className; }),
    text<I>(20, [](I& r) { return &r.item.deptName; }),
    text<I>(20, [](I& r) { return &r.unitName; }),
    text<I>(10, [](I& r) { return &r.stockName; }),
    text<I>(40, [](I& r) { return &r.supplier.name; }),
    text<I>(12, [](I& r) { return &r.supplier.person; }),
    text<I>(7, [](I& r) { return &r.supplier.postno; }),
    text<I>(50, [](I& r) { return &r.supplier.address; }),
    text<I>(12, [](I& r) { return &r.supplier.tel; }),
    text<I>(12, [](I& r) { return &r.supplier.fax; }),
}};
static_assert(eachColumnHasOneField(kItemColumnsOrder));

using P = ProductRecord;
constexpr std::array<RecordColumn<P>, 6> kProductColumns{{
    text<P>(16, [](P& r) { return &r.code; }),
    text<P>(32, [](P& r) { return &r.symbol; }),
    text<P>(50, [](P& r) { return &r.name; }),
    text<P>(4, [](P& r) { return &r.classCode; }),
    text<P>(40, [](P& r) { return &r.className; }),
    text<P>(32, [](P& r) { return &r.memo1; }),
}};
static_assert(eachColumnHasOneField(kProductColumns));

// The stock-lot queries select cellno, lotno, period, realnum, firstindate.
constexpr std::array<RecordColumn<LotRow>, 5> kStockLotColumns{{
    text<LotRow>(10, [](LotRow& r) { return &r.cellNo; }),
    text<LotRow>(16, [](LotRow& r) { return &r.lotNo; }),
    text<LotRow>(16, [](LotRow& r) { return &r.period; }),
    number<LotRow>([](LotRow& r) { return &r.quantity; }),
    text<LotRow>(24, [](LotRow& r) { return &r.firstInDate; }),
}};
static_assert(eachColumnHasOneField(kStockLotColumns));

// A line's lot rows come in two orders: the list's and the single row's.
using D = DetailLotRow;
constexpr std::array<RecordColumn<D>, 5> kDetailLotListColumns{{
    text<D>(10, [](D& r) { return &r.cellNo; }),
    text<D>(16, [](D& r) { return &r.lotNo; }),
    number<D>([](D& r) { return &r.quantity; }),
    integer<D>([](D& r) { return &r.subindex; }),
    text<D>(16, [](D& r) { return &r.period; }),
}};
static_assert(eachColumnHasOneField(kDetailLotListColumns));
// Quantity comes first here, cellNo in the list's order. A statement written for the other table
// would have a cell number read as a quantity.
constexpr std::array<RecordColumn<D>, 5> kDetailLotRowColumns{{
    number<D>([](D& r) { return &r.quantity; }),
    text<D>(10, [](D& r) { return &r.cellNo; }),
    text<D>(16, [](D& r) { return &r.lotNo; }),
    integer<D>([](D& r) { return &r.subindex; }),
    text<D>(16, [](D& r) { return &r.period; }),
}};
static_assert(eachColumnHasOneField(kDetailLotRowColumns));

using Cell = CellContentRow;
constexpr std::array<RecordColumn<Cell>, 4> kCellContentColumns{{
    number<Cell>([](Cell& r) { return &r.quantity; }),
    text<Cell>(16, [](Cell& r) { return &r.itemCode; }),
    text<Cell>(32, [](Cell& r) { return &r.itemType; }),
    text<Cell>(16, [](Cell& r) { return &r.third; }),
}};
static_assert(eachColumnHasOneField(kCellContentColumns));

// This table and the next two follow the column order of kReasonsSql, kUnitsSql and kPersonsSql.
constexpr std::array<RecordColumn<ReasonEntry>, 3> kReasonColumns{{
    text<ReasonEntry>(4, [](ReasonEntry& r) { return &r.code; }),
    text<ReasonEntry>(20, [](ReasonEntry& r) { return &r.name; }),
    text<ReasonEntry>(1, [](ReasonEntry& r) { return &r.updateflag; }),
}};
constexpr std::array<RecordColumn<UnitEntry>, 2> kUnitColumns{{
    text<UnitEntry>(4, [](UnitEntry& r) { return &r.code; }),
    text<UnitEntry>(10, [](UnitEntry& r) { return &r.name; }),
}};
constexpr std::array<RecordColumn<PersonEntry>, 4> kPersonColumns{{
    text<PersonEntry>(16, [](PersonEntry& r) { return &r.id; }),
    text<PersonEntry>(12, [](PersonEntry& r) { return &r.name; }),
    text<PersonEntry>(10, [](PersonEntry& r) { return &r.password; }),
    text<PersonEntry>(1, [](PersonEntry& r) { return &r.level; }),
}};
static_assert(eachColumnHasOneField(kReasonColumns) && eachColumnHasOneField(kUnitColumns) &&
              eachColumnHasOneField(kPersonColumns));

constexpr std::size_t kCodeWidth = 16;
// A buffer size that counts a terminator: LookupItemName keeps one byte less, 50, which is the
// width itemName has in kLineColumnsOrder.
constexpr std::size_t kItemNameBuffer = 51;

// The statements this layer owns. No order is asked for the lists: they
// come as the database returns them.
constexpr const char* kReasonsSql = "SELECT code, name, updateflag FROM t_reason";
constexpr const char* kUnitsSql = "SELECT code, name FROM t_unit";
constexpr const char* kPersonsSql = "SELECT id, name, password, userlevel FROM t_person";
// Parts first, then finished, then semi-finished goods: one row for a code
// found in more than one.
constexpr const char* kItemNameSql =
    "SELECT name FROM ("
    "SELECT 1 AS source, code, name FROM t_item UNION ALL "
    "SELECT 2, code, name FROM t_goods UNION ALL "
    "SELECT 3, code, name FROM t_semigoods) names "
    "WHERE code = ? AND name IS NOT NULL AND TRIM(name) <> '' ORDER BY source LIMIT 1";
// The goods tables hold no unit, warehouse or cell: those fields keep theirs.
constexpr const char* kGoodsBasicSql = "SELECT code, name, class_code, memo1 FROM t_goods WHERE code = ?";
constexpr const char* kSemiGoodsBasicSql = "SELECT code, name, class_code, memo1 FROM t_semigoods WHERE code = ?";
constexpr const char* kSysConfigSql = "SELECT key_value FROM t_sysconfig WHERE section_id = ? AND key_id = ?";

// One text serves both dialects, so the statements above must keep to SQL that SQLite and
// PostgreSQL both accept, such as LIMIT 1.
constexpr DialectSql kReasons = same(kReasonsSql);
constexpr DialectSql kUnits = same(kUnitsSql);
constexpr DialectSql kPersons = same(kPersonsSql);
// Rows with a null or blank name are passed over, so a code whose name in t_item is blank still
// gets the one from t_goods. ORDER BY source then lets the lowest table number win.
constexpr DialectSql kItemName = same(kItemNameSql);
constexpr DialectSql kGoodsBasic = same(kGoodsBasicSql);
constexpr DialectSql kSemiGoodsBasic = same(kSemiGoodsBasicSql);
constexpr DialectSql kSysConfig = same(kSysConfigSql);

}  // namespace

// The item is joined on code and type together, so a line whose type has no match in t_item comes
// without a name. The name is then looked up by the code alone.
int ReadLineRecord(CommandContext& c, const Sql& sql, LineRecord& line)
{
    int r = readFirst(c, sql, kLineColumnsOrder, line);
    if (r == kReadRow && IsBlankText(line.itemName)) {
        std::string name;
        // When the look-up finds nothing the name stays blank and the line still counts as read: r
        // is the result of the line's own query.
        if (LookupItemName(c, line.itemCode, name, kItemNameBuffer) == 1) line.itemName = name;
    }
    return r;
}

// A blank item name stays blank here; there is no second look-up as in ReadLineRecord.
int ReadCheckLineRecord(CommandContext& c, const Sql& sql, CheckLineRecord& line)
{
    return readFirst(c, sql, kCheckLineColumnsOrder, line);
}

// The copy is made only after a row was read, so without one both pairs of price and tare stay as
// the caller had them.
int ReadItemRecord(CommandContext& c, const Sql& sql, ItemRecord& item)
{
    int r = readFirst(c, sql, kItemColumnsOrder, item);
    if (r == kReadRow) {
        // The send lists read the item's price and tare from its fields.
        item.item.price = item.price;
        item.item.tare = item.tare;
    }
    return r;
}

int ReadProductRecord(CommandContext& c, const Sql& sql, ProductRecord& product)
{
    return readFirst(c, sql, kProductColumns, product);
}

int ReadLotRow(CommandContext& c, const Sql& sql, LotRow& lot)
{
    return readFirst(c, sql, kStockLotColumns, lot);
}

// Expects a statement with quantity as its first column, unlike ReadDetailLots.
int ReadDetailLotRow(CommandContext& c, const Sql& sql, DetailLotRow& lot)
{
    return readFirst(c, sql, kDetailLotRowColumns, lot);
}

int ReadCellContent(CommandContext& c, const Sql& sql, CellContentRow& cell)
{
    return readFirst(c, sql, kCellContentColumns, cell);
}

// Holds at most kLotListRows lots; the result does not tell whether there were more.
int ReadStockLots(CommandContext& c, const Sql& sql, std::vector<LotRow>& lots)
{
    return readList(c, sql, kStockLotColumns, lots, kLotListRows);
}

int ReadDetailLots(CommandContext& c, const Sql& sql, std::vector<DetailLotRow>& lots)
{
    return readList(c, sql, kDetailLotListColumns, lots, kLotListRows);
}

// Returns the number of codes, or -1 when there are more than kCodeListRows; codes then holds the
// first kCodeListRows of them. A failure returns kReadFailed, which is 0 and so equals the count
// of an empty result; AnswersFailure tells the two apart.
int ReadCodeList(CommandContext& c, const Sql& sql, std::vector<std::string>& codes)
{
    codes.clear();
    bool tooMany = false;
    if (!detail::RunQuery(c, sql, 1, [&](const odbc::Statement& s) {
            // Tested before the code is stored, unlike in readList, so that a list that is just
            // full differs from one that overflows. With a limit of 3, three rows return 3; only a
            // fourth row sets tooMany.
            if (codes.size() == kCodeListRows) {
                tooMany = true;
                return false;
            }
            codes.push_back(detail::ReadText(s, 1, kCodeWidth));
            return true;
        }))
        return kReadFailed;
    return tooMany ? -1 : int(codes.size());
}

int LoadReasons(CommandContext& c, std::vector<ReasonEntry>& reasons)
{
    int r = readList(c, MakeSql(c, kReasons), kReasonColumns, reasons, kReasonRows);
    // Without its trailing spaces a code padded to four characters, "01  ", equals a plain "01".
    // After a failure the list is empty and the loop does nothing.
    for (ReasonEntry& e : reasons) e.code = std::string(TrimRightSpaces(e.code));
    return r;
}

// The codes keep any trailing spaces here, unlike those of LoadReasons.
int LoadUnits(CommandContext& c, std::vector<UnitEntry>& units)
{
    return readList(c, MakeSql(c, kUnits), kUnitColumns, units, kUnitRows);
}

int LoadPersons(CommandContext& c, std::vector<PersonEntry>& persons)
{
    return readList(c, MakeSql(c, kPersons), kPersonColumns, persons, kPersonRows);
}

// Returns 1 with a row and 0 for both no row and a failure, since DoSelectSQL answers -1 to
// either; a failure still fails the command. Any table other than Goods is read as semi-finished
// goods.
int ReadItemBasic(CommandContext& c, ItemRecord& item, ItemTable table, std::string_view code)
{
    std::array<ColumnBinding, 4> b;
    // The widths, 32, 50, 4 and 32, are those of the same fields in kItemColumnsOrder, so a record
    // keeps the same lengths whichever reader filled it.
    SetColumnBinding(b[0], ColumnKind::Text, 32);
    SetColumnBinding(b[1], ColumnKind::Text, 50);
    SetColumnBinding(b[2], ColumnKind::Text, 4);
    SetColumnBinding(b[3], ColumnKind::Text, 32);
    const DialectSql& text = table == ItemTable::Goods ? kGoodsBasic : kSemiGoodsBasic;
    if (DoSelectSQL(c, MakeSql(c, text, {std::string(code)}), b) != 0) return 0;
    // Assigned only once the row is there: after a 0 the item is unchanged.
    item.code = b[0].text;
    item.name = b[1].text;
    item.item.classCode = b[2].text;
    item.item.memo[0] = b[3].text;
    return 1;
}

// Size counts a terminator, as for QueryText. Unlike there, name keeps its old text when no row
// comes, so a caller must check for 1.
int LookupItemName(CommandContext& c, std::string_view code, std::string& name, std::size_t size)
{
    std::array<ColumnBinding, 1> b;
    // Without the test a size of 0 would wrap around to the largest std::size_t and lift the
    // limit.
    SetColumnBinding(b[0], ColumnKind::Text, size ? size - 1 : 0);
    if (DoSelectSQL(c, MakeSql(c, kItemName, {std::string(code)}), b) != 0) return 0;
    name = b[0].text;
    return 1;
}

// Returns 0 whatever happens, so the result says nothing about success; each setting has a usable
// value afterwards.
int ReadTerminalSysConfig(CommandContext& c, TerminalSettings& settings)
{
    // The defaults go in before any query, because a key that is missing, unreadable or no number
    // is simply skipped below. With no rows at all the terminal gets track 0, login 1 and maxPrint
    // 100.
    settings.track = 0;
    settings.login = 1;
    settings.maxPrint = 100;
    struct Key {
        const char* id;
        // The pointer to member lets one loop fill all three settings; a further setting needs its
        // default above and a row in kKeys.
        std::int64_t TerminalSettings::*member;
    };
    static constexpr std::array<Key, 3> kKeys{{
        {"TRACK", &TerminalSettings::track},
        {"LOGIN", &TerminalSettings::login},
        {"MAXPRTNUM", &TerminalSettings::maxPrint},
    }};
    constexpr std::size_t kValueWidth = 32;
    for (const Key& k : kKeys) {
        std::array<ColumnBinding, 1> b;
        SetColumnBinding(b[0], ColumnKind::Text, kValueWidth);
        // A missing key and a failed read both move on to the next key, but a failed read also
        // fails the command, whatever the later keys bring.
        if (DoSelectSQL(c, MakeSql(c, kSysConfig, {std::string("SYSTEM"), std::string(k.id)}), b) != 0) continue;
        // For MAXPRTNUM the text "50" sets maxPrint to 50, while "abc" leaves it at 100 and writes
        // a debug line.
        if (std::optional<std::int64_t> n = detail::IntegerOf(b[0].text))
            settings.*k.member = *n;
        else
            DebugTrace(std::string("ReadTerminalSysConfig: ") + k.id + " is no number: \"" + b[0].text + "\"\n");
    }
    return 0;
}

namespace {

// The line query's columns in kLineColumnsOrder; the party (supplier or
// destination) is p, its code column the line's.
constexpr const char* kLineSelectHead =
    "SELECT i.class_code, i.dept_code, i.type, i.name, i.qm740, i.weight, i.price, i.tare, i.caseunit_code, "
    "i.unit_code, i.content, i.memo1, i.memo2, i.memo3, i.memo4, i.memo5, r.name, c.name, d.name, s.name, u.name, "
    "p.name, p.person, p.postno, p.address, p.tel, p.fax, l.cell_no, l.orderdate, l.indexno, l.stock_no, "
    "l.item_code, l.orderno, ";
// Starts with a comma because the party's code column is put in just before it, and ends in FROM,
// ready for the table's name.
constexpr const char* kLineSelectTail =
    ", l.denotenum, l.realnum, l.reason_code, l.lotno, l.groupno, l.memo1, l.memo2, l.memo3, l.memo4, l.period, "
    "i.scaleno FROM ";
// Starts with the alias l for the table named just before it. The joins are LEFT JOINs so that a
// line without a matching stock, item or reason is still found.
constexpr const char* kLineJoins =
    " l LEFT JOIN t_stock s ON s.stockno = l.stock_no "
    "LEFT JOIN t_item i ON i.code = l.item_code AND i.type = l.item_type "
    "LEFT JOIN t_reason r ON r.code = l.reason_code ";
// These joins use i, so they must come after the join of t_item. The text ends in an open IN,
// which the list of statuses has to follow directly.
constexpr const char* kLineNameJoins =
    "LEFT JOIN t_unit u ON u.code = i.unit_code LEFT JOIN t_class c ON c.code = i.class_code "
    "LEFT JOIN t_dept d ON d.code = i.dept_code "
    "WHERE l.orderno = ? AND l.procflag = '1' AND l.status IN ";

// What differs between the two sides. Both party joins use the alias p, so the p columns of
// kLineSelectHead fit either one.
struct LineTables {
    const char *lines, *partyColumn, *partyJoin;
};
constexpr LineTables kInLines{"t_input", "l.supply_code", "LEFT JOIN t_supply p ON p.code = l.supply_code "};
constexpr LineTables kOutLines{"t_output", "l.dest_code", "LEFT JOIN t_dest p ON p.code = l.dest_code "};

// Indexed by the value of LineChoice's order, so the entries must stay in the sequence of that
// enumeration. All but the last put the highest status first; the last ignores the status.
constexpr std::array<const char*, 6> kLineOrders{
    " ORDER BY l.status DESC, l.indexno, l.cell_no, l.item_code LIMIT 1",
    " ORDER BY l.status DESC, l.item_code, l.indexno, l.cell_no LIMIT 1",
    " ORDER BY l.status DESC, l.cell_no, l.indexno, l.item_code LIMIT 1",
    " ORDER BY l.status DESC, l.indexno LIMIT 1",
    " ORDER BY l.status DESC, l.indexno DESC, l.cell_no, l.item_code LIMIT 1",
    " ORDER BY l.indexno, l.cell_no, l.item_code LIMIT 1",
};

// An item with stock is one with a row of any warehouse whose quantity is
// not 0.
constexpr const char* kWithoutStock =
    " AND NOT EXISTS (SELECT 1 FROM t_detail k WHERE k.item_code = l.item_code AND k.realnum <> 0)";

// Markers are matched to values by position, so each condition must push its value in the same
// order as its text. Order number A1, two statuses, one warehouse and a bound below 7 give "IN (?,
// ?) AND l.stock_no IN (?) AND l.indexno < ?" after the order number's marker, with five values in
// that sequence.
Sql lineQuery(const LineChoice& choice)
{
    const LineTables& t = choice.side == LineSide::GoodsIn ? kInLines : kOutLines;
    Sql sql{std::string(kLineSelectHead) + t.partyColumn + kLineSelectTail + t.lines + kLineJoins + t.partyJoin +
                kLineNameJoins,
            {choice.orderNo}};
    // An empty list of statuses or warehouses still makes a valid statement, but one that finds no
    // line, as its single NULL matches nothing.
    AppendInList(sql, choice.statuses);
    sql.text += " AND l.stock_no IN ";
    AppendInList(sql, choice.stockNos);
    // The comparison is strict, so the line with the bound's own indexno is left out. The bound
    // only filters; which of the remaining lines is returned depends on the order chosen below.
    if (choice.bound) {
        sql.text += choice.bound->below ? " AND l.indexno < ?" : " AND l.indexno > ?";
        sql.params.push_back(dbbridge::odbc::Parameter::integer(choice.bound->indexno));
    }
    // When the choice sets no item, neither text nor value is added, which keeps markers and
    // values equal in number. A code that is set but empty is still compared.
    if (choice.itemCode) {
        sql.text += " AND l.item_code = ?";
        sql.params.emplace_back(*choice.itemCode);
    }
    if (choice.destCode) {
        sql.text += " AND l.dest_code = ?";
        sql.params.emplace_back(*choice.destCode);
    }
    // Has no marker and so binds nothing. It must stand before the ORDER BY, which closes the
    // statement.
    if (choice.withoutStock) sql.text += kWithoutStock;
    sql.text += kLineOrders[std::size_t(choice.order)];
    return sql;
}

}  // namespace

// Goes through the other overload, so a blank item name is looked up here too.
int ReadLineRecord(CommandContext& c, const LineChoice& choice, LineRecord& line)
{
    // One text for both databases: LIMIT, NOT EXISTS and the joins mean the
    // same in each.
    return ReadLineRecord(c, lineQuery(choice), line);
}

}  // namespace terminalserver
