/*
 * Reads and writes the part rows of t_item, keyed by code and type, with the statements kept as
 * constants at the top. A caller fills the public fields and then calls a method; lists go to the
 * result file, with the number of rows as return value. An add passes through prepareAdd and the
 * checks of addChecked into one transaction, while HoldNew collects many new parts for
 * WriteHeldParts to insert together. Update and updateAsGiven share updateColumns and differ in
 * what an empty field means. The cell searches first read the warehouse's location and mixing
 * flags and choose their condition on t_total from them.
 */
#include "warehouse/parts/item.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <functional>

namespace parts {
namespace {

using Texts = std::initializer_list<std::string>;

// The highest digits-only value, as text without leading zeros; a number of
// more than nine digits is no 32-bit proposal and is passed by. Text
// compares as number once the lengths are equal.
const frame::DialectSql kHighestQm740{
    "SELECT ltrim(qm740,'0') FROM t_item WHERE qm740 ~ '^[0-9]+$' AND length(ltrim(qm740,'0')) <= 9 "
    "ORDER BY length(ltrim(qm740,'0')) DESC, ltrim(qm740,'0') DESC LIMIT 1",
    "SELECT ltrim(qm740,'0') FROM t_item WHERE qm740 <> '' AND qm740 NOT GLOB '*[^0-9]*' "
    "AND length(ltrim(qm740,'0')) <= 9 ORDER BY length(ltrim(qm740,'0')) DESC, ltrim(qm740,'0') DESC LIMIT 1"};
// The same search over the codes, but on active rows alone, so a part marked deleted does not
// raise the proposal. With the codes "0099", "100" and "A7" the result is "100": "A7" is no
// number, and three digits beat two.
const frame::DialectSql kHighestCode{
    "SELECT ltrim(code,'0') FROM t_item WHERE deleteflag = '0' AND code ~ '^[0-9]+$' "
    "AND length(ltrim(code,'0')) <= 9 ORDER BY length(ltrim(code,'0')) DESC, ltrim(code,'0') DESC LIMIT 1",
    "SELECT ltrim(code,'0') FROM t_item WHERE deleteflag = '0' AND code <> '' AND code NOT GLOB '*[^0-9]*' "
    "AND length(ltrim(code,'0')) <= 9 ORDER BY length(ltrim(code,'0')) DESC, ltrim(code,'0') DESC LIMIT 1"};

// The warehouse an add falls back on when none is given: the lowest number among those with flag1
// '0'.
constexpr const char* kFirstPartsStock = "SELECT stockno FROM t_stock WHERE flag1 = '0' ORDER BY stockno LIMIT 1";
// Tells three cases apart in one read: no row, an active part ('0') and a part marked deleted
// ('1').
constexpr const char* kPartRow = "SELECT deleteflag FROM t_item WHERE code = ? AND type = ?";
// The code check of an add, leaving out the marked row the add replaces.
constexpr const char* kCodeElsewhere =
    "SELECT code FROM t_item WHERE code = ? AND NOT (type = ? AND deleteflag = '1') "
    "UNION SELECT code FROM t_goods WHERE code = ? UNION SELECT code FROM t_semigoods WHERE code = ? LIMIT 1";
constexpr const char* kDeleteRow = "DELETE FROM t_item WHERE code = ? AND type = ?";
// caseunit_code stands before unit_code here, the reverse of the order in texts and updateColumns.
// insertValues has to follow this list, since the values are bound by position alone.
constexpr const char* kInsertHead =
    "INSERT INTO t_item (code,type,name,class_code,dept_code,price,caseunit_code,unit_code,content,weight,tare,"
    "scaleno,length,height,width,supply_code,checkflag,memo1,memo2,memo3,memo4,memo5,trackflag,qm740,baseline,"
    "deleteflag,stock_no,period,cellno) VALUES ";
// One marker for each of the 29 columns above. A full statement of 30 held parts therefore binds
// 870 values.
constexpr const char* kInsertRow = "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Held parts a statement, within the markers both databases take.
constexpr std::size_t kHeldPartsPerStatement = 30;
// Every code a new part may not take, with the key of every part.
constexpr const char* kAllCodes =
    "SELECT code, type, 0 FROM t_item UNION ALL SELECT code, '', 1 FROM t_goods "
    "UNION ALL SELECT code, '', 1 FROM t_semigoods";
// Takes the part's name off its cells but leaves their quantities and dates, which the update in
// kDeleteCascade resets too.
constexpr const char* kClearCellsOfPart =
    "UPDATE t_total SET item_code = '',item_type = '' WHERE item_code = ? AND item_type = ?";
// Everything that refers to the part (its code and type), in the order it
// goes: another type of the same code is another part and keeps its rows.
constexpr std::array<const char*, 9> kDeleteCascade = {
    "DELETE FROM t_item WHERE code = ? AND type = ?",
    "DELETE FROM t_detail WHERE item_code = ? AND item_type = ?",
    "DELETE FROM t_input WHERE item_code = ? AND item_type = ?",
    "DELETE FROM t_input_detail WHERE item_code = ? AND item_type = ?",
    "DELETE FROM t_output WHERE item_code = ? AND item_type = ?",
    "DELETE FROM t_output_detail WHERE item_code = ? AND item_type = ?",
    "DELETE FROM t_check WHERE item_code = ? AND item_type = ?",
    "UPDATE t_total SET item_code = '',item_type = '',realnum = 0,oldnum = 0,calnum = 0,innum = 0,outnum = 0,"
    "firstindate = NULL,lastindate = NULL,lastoutdate = NULL,checkdate = NULL,updatedate = NULL,memo1 = '',"
    "memo2 = '',memo3 = '',memo4 = '',usage = '0' WHERE item_code = ? AND item_type = ?",
    "DELETE FROM t_item_image WHERE code = ? AND type = ?",
};
constexpr const char* kRules = "SELECT cellflag,mixflag FROM t_stock WHERE stockno = ?";
constexpr const char* kMixRule = "SELECT mixflag FROM t_stock WHERE stockno = ?";
constexpr const char* kAtLocation =
    "SELECT code FROM t_item WHERE code = ? AND type = ? AND stock_no = ? AND cellno = ?";
constexpr const char* kBlankAtLocation =
    "SELECT code FROM t_item WHERE code = '' AND type = '' AND stock_no = ? AND cellno = ?";
constexpr const char* kStockRow = "SELECT stockno,maxbank,maxbay,maxlevel,maxmix FROM t_stock WHERE stockno = ?";
// Detail rows whose quantity is 0 do not count as stock; a negative quantity does.
constexpr const char* kHoldsStock =
    "SELECT item_code FROM t_detail WHERE item_code = ? AND item_type = ? AND realnum <> 0 LIMIT 1";
// Parts are compared by code alone, here and in the next two statements: a part of the same code
// and another type is not counted as a different one.
constexpr const char* kOtherPartsAssigned =
    "SELECT count(*) FROM t_item WHERE stock_no = ? AND cellno = ? AND code <> ?";
constexpr const char* kOtherItemsStored =
    "SELECT count(*) FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code <> ?";
// Both halves take warehouse, cell and code, so the caller binds these three values twice.
constexpr const char* kOthersInCell =
    "SELECT code FROM t_item WHERE stock_no = ? AND cellno = ? AND code <> ? "
    "UNION SELECT item_code FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code <> ? LIMIT 1";
constexpr const char* kQm740Used = "SELECT code FROM t_item WHERE qm740 = ? LIMIT 1";
// Leaves out the row of the given code and type, so that a stored part can keep its own number
// when it is changed.
constexpr const char* kQm740UsedByOthers =
    "SELECT code FROM t_item WHERE qm740 = ? AND NOT (code = ? AND type = ?) LIMIT 1";
constexpr const char* kSupplyKnown = "SELECT code FROM t_supply WHERE code = ?";
constexpr const char* kAddSupply = "INSERT INTO t_supply (code) VALUES (?)";
constexpr const char* kLocation = "SELECT stock_no,cellno,1 AS mixno FROM t_item WHERE code = ? AND type = ?";
constexpr const char* kRowCount = "SELECT count(*) FROM t_item WHERE code = ? AND type = ?";
constexpr const char* kStockRows = "SELECT item_code FROM t_detail WHERE item_code = ? AND item_type = ?";

// Cell conditions on t_total t of the warehouse.
constexpr const char* kNoPartNoStock =
    " AND NOT EXISTS (SELECT 1 FROM t_item i WHERE i.stock_no = t.stock_no AND i.cellno = t.cellno)"
    " AND NOT EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno)";
// Cells that are empty or hold nothing but this code, whether as assigned part or as stock. Both
// markers take the code.
constexpr const char* kNoOtherPartOrItem =
    " AND NOT EXISTS (SELECT 1 FROM t_item i WHERE i.stock_no = t.stock_no AND i.cellno = t.cellno AND i.code <> ?)"
    " AND NOT EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno"
    " AND d.item_code <> ?)";
// Cells with neither part nor stock, and also the cells this part is already assigned to, even
// when stock lies there. Without the second half a part's present cell would vanish from its own
// list. The markers take code and type.
constexpr const char* kFreeOrThisPart =
    " AND ((NOT EXISTS (SELECT 1 FROM t_item i WHERE i.stock_no = t.stock_no AND i.cellno = t.cellno)"
    " AND NOT EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno))"
    " OR EXISTS (SELECT 1 FROM t_item i WHERE i.stock_no = t.stock_no AND i.cellno = t.cellno AND i.code = ?"
    " AND i.type = ?))";

// Which cells a move may go to, by location kind and mixing rule.
struct DestRule {
    int cellFlag, mixFlag;
    const char* condition;  // nullptr: every cell of the warehouse
    // True when the condition holds markers; GetDestCell then binds the code twice, once for the
    // parts and once for the stock.
    bool bindsCode;
};
// One row for each pair of location flag 0 or 1 and mixing flag 0 to 2. In a warehouse with the
// flags 0 and 0, for example, a cell must have no part and no stock, while with 0 and 2 it may
// already hold the same code.
constexpr std::array<DestRule, 6> kDestRules = {{
    {1, 1, nullptr, false},
    {1, 0, kNoOtherPartOrItem, true},
    {1, 2, nullptr, false},
    {0, 1, nullptr, false},
    {0, 0, kNoPartNoStock, false},
    {0, 2, kNoOtherPartOrItem, true},
}};

// The index is the SortCode of the list methods, so the order of the entries matters. They may
// name columns of t_item alone: GetDatListPage uses them in a subquery that has no joins.
constexpr std::array<const char*, 6> kSortOrders = {"i.code,i.type",
                                                    "i.type,i.code",
                                                    "i.class_code,i.code,i.type",
                                                    "i.dept_code,i.code,i.type",
                                                    "i.stock_no,i.cellno,i.code,i.type",
                                                    "i.supply_code,i.code,i.type"};

// The list's columns, which the screens address by number.
std::string listColumns()
{
    // The 38 columns must agree with kListColumns, and a column put in between shifts the numbers
    // of those after it. Left joins keep a part whose class, department, unit or supplier code is
    // unknown, with the name missing. t_unit is joined twice, for the unit and the case unit. The
    // text ends inside its WHERE clause, so that callers can append filters beginning with AND.
    return "SELECT i.code,i.type,i.name,c.name AS classname,i.checkflag,d.name AS deptname,u.name AS unitname,"
           "cu.name AS caseunitname," +
           frame::forms().numberText("i.price", 2) + " AS price," + frame::forms().numberText("i.content", 2) +
           " AS content," + frame::forms().numberText("i.weight", 3) + " AS weight," +
           frame::forms().numberText("i.tare", 3) + " AS tare,i.scaleno,s.name AS supplyname," +
           frame::forms().numberText("i.length", 2) + " AS length," + frame::forms().numberText("i.height", 2) +
           " AS height," + frame::forms().numberText("i.width", 2) +
           " AS width,i.memo1,i.memo2,i.class_code,i.checkflag AS checkcode,i.dept_code,i.unit_code,"
           "i.caseunit_code,i.supply_code,i.memo3,i.memo4,i.memo5,i.trackflag,i.trackflag AS trackcode,i.qm740,"
           "i.stock_no,i.cellno,1 AS mixno," +
           frame::forms().numberText("i.baseline", 0) +
           " AS baseline,'' AS standbystock,'' AS standbycell,i.period FROM t_item i "
           "LEFT JOIN t_class c ON c.code = i.class_code LEFT JOIN t_dept d ON d.code = i.dept_code "
           "LEFT JOIN t_unit u ON u.code = i.unit_code LEFT JOIN t_unit cu ON cu.code = i.caseunit_code "
           "LEFT JOIN t_supply s ON s.code = i.supply_code WHERE i.deleteflag = '0'";
}

// Accepts an optional sign, digits and, unless whole is set, one decimal point. "-1.5", ".5" and
// "5." pass; "1e3", "1,000" and a text with a space are refused.
bool isDecimal(const std::string& t, bool whole)
{
    std::size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digits = true;
        } else if (t[i] == '.' && !point && !whole) {
            point = true;
        } else {
            return false;
        }
    }
    // An empty text, a lone sign or a lone point gets through the loop without a digit and is
    // refused here.
    return digits;
}

// Takes off spaces alone; tabs and double-byte spaces stay. A text of nothing but spaces becomes
// empty.
std::string trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// "0#": a single digit gains a leading zero; other texts stay.
std::string twoDigits(const std::string& s)
{
    return s.size() == 1 && s[0] >= '0' && s[0] <= '9' ? "0" + s : s;
}

// The statements let at most nine digits through, so the highest result is 999999999 + 1, which
// still fits 32 bits. Empty text means that no number was found, or only zeros, which ltrim has
// removed; both give 1.
std::int32_t nextNumber(const std::string& highest)
{
    if (highest.empty()) return 1;
    return static_cast<std::int32_t>(std::strtol(highest.c_str(), nullptr, 10) + 1);
}

}  // namespace

std::string PartsListStatement()
{
    return listColumns() + " ORDER BY " + kSortOrders[0];
}

Cls_Item::Cls_Item() : records::RecordBase("Cls_Item") {}

std::int32_t Cls_Item::GetMaxQM740No()
{
    return guarded("GetMaxQM740No", [&] { return nextNumber(firstField(frame::sqlText(kHighestQm740), {})); });
}

std::int32_t Cls_Item::GetDatList(bool, const std::string& tP, const std::string& Clscode, const std::string& Icode1,
                                  const std::string& Icode2, const std::string& Iname, const std::string& DepCode,
                                  const std::string& SupCode, std::int16_t SortCode)
{
    return guarded("GetDatList", [&] {
        // SortCode is used as an index into kSortOrders, so it is checked before the statement is
        // put together.
        if (SortCode < 0 || SortCode >= static_cast<int>(kSortOrders.size())) return -1;
        const records::Filters f = listFilters({tP, Clscode, Icode1, Icode2, Iname, DepCode, SupCode});
        return toResultFile(listColumns() + f.sql + " ORDER BY " + kSortOrders[SortCode], f.params);
    });
}

// Adds a condition for each filter that is given. The parameters gather in the order of these
// calls, which is also the order of the markers in the text, so a statement must take both as they
// are.
records::Filters Cls_Item::listFilters(const ListFilters& l) const
{
    records::Filters f;
    f.add(l.tP, frame::forms().contains("i.type"));
    f.add(l.Clscode, "i.class_code = ?");
    f.add(l.Icode1, "i.code >= ?");
    f.add(l.Icode2, "i.code <= ?");
    f.add(l.Iname, frame::forms().contains("i.name"));
    f.add(l.DepCode, "i.dept_code = ?");
    f.add(l.SupCode, "i.supply_code = ?");
    return f;
}

std::int32_t Cls_Item::GetDatListPage(const ListFilters& filters, std::int16_t SortCode, std::int32_t page,
                                      std::int32_t pageRows, std::int32_t& allRows)
{
    // A refused page or sort code leaves 0 here, a failed count -1; once the count is known it
    // stays, even when reading the page fails.
    allRows = 0;
    return guarded("GetDatList", [&]() -> std::int32_t {
        if (SortCode < 0 || SortCode >= static_cast<int>(kSortOrders.size()) || page < 1 || pageRows < 1) return -1;
        allRows = CountDatList(filters);
        if (allRows < 0) return -1;
        // The page's keys first, in the list's order, from the part table
        // alone (its key index serves the code orders); only those parts
        // are joined to their names.
        records::Filters f = listFilters(filters);
        // The filters stand only in the inner query, so their values are bound once, followed by
        // limit and offset. The order is repeated outside because IN says nothing about the order
        // of the rows it lets through.
        const std::string sql =
            listColumns() + " AND (i.code,i.type) IN (SELECT i.code,i.type FROM t_item i WHERE i.deleteflag = '0'" +
            f.sql + " ORDER BY " + kSortOrders[SortCode] + " LIMIT ? OFFSET ?) ORDER BY " + kSortOrders[SortCode];
        f.params.push_back(frame::SqlValue::integer(pageRows));
        // Page 3 with 50 rows a page skips 100 rows and shows rows 101 to 150. The product is
        // taken in 64 bits: page 50000 with 50000 rows would skip 2499950000, more than 32 bits
        // hold.
        f.params.push_back(frame::SqlValue::integer(static_cast<std::int64_t>(page - 1) * pageRows));
        return toResultFile(sql, f.params);
    });
}

std::int32_t Cls_Item::CountDatList(const ListFilters& filters)
{
    return guarded("GetDatList", [&]() -> std::int32_t {
        const records::Filters f = listFilters(filters);
        const std::string n = firstField("SELECT count(*) FROM t_item i WHERE i.deleteflag = '0'" + f.sql, f.params);
        // A count query that runs gives a row even for an empty table, so empty text means that it
        // failed.
        if (n.empty()) return -1;
        return static_cast<std::int32_t>(std::strtol(n.c_str(), nullptr, 10));
    });
}

std::int32_t Cls_Item::InitCBData(std::int32_t ComBoxName)
{
    return guarded("InitCBData", [&] {
        const values::CodeListStatement* list = values::CodeListOfComboIndex(ComBoxName);
        if (!list) return -1;
        // Some code lists belong to one warehouse; for these StockNo must be set before the call.
        return toResultFile(frame::sqlText(list->sql),
                            list->bindsStock ? frame::SqlParams{StockNo} : frame::SqlParams{});
    });
}

// Period and baseLine must be whole numbers, the other seven may have decimals: "1.5" passes as a
// price and is refused as a period. The texts are checked as they stand, without trimming. With
// skipEmpty, blank fields are passed over, just as updateColumns leaves them out of its statement.
bool Cls_Item::numbersAreNumbers(bool skipEmpty, bool quiet) const
{
    const std::array<std::pair<const std::string*, bool>, 9> numbers = {{{&Price, false},
                                                                         {&Content, false},
                                                                         {&Weight, false},
                                                                         {&Tare, false},
                                                                         {&Length, false},
                                                                         {&Height, false},
                                                                         {&Width, false},
                                                                         {&Period, true},
                                                                         {&baseLine, true}}};
    for (const auto& [value, whole] : numbers) {
        if (skipEmpty && trimmed(*value).empty()) continue;
        if (!isDecimal(*value, whole)) {
            if (quiet) return false;
            frame::LogLine(frame::kLogError, "【Cls_Item】数値ではありません: [" + *value + "]");
            return false;
        }
    }
    return true;
}

bool Cls_Item::textsFit(const char* operation) const
{
    // The columns are handed over one at a time, so the check ends at the first text that is too
    // wide.
    for (const records::ColumnText& t : texts())
        if (!fits(operation, "t_item", {t})) return false;
    return true;
}

// The same width check for HoldNew, which has to refuse without a message because the caller can
// still turn to AddNew. Widths are compared in bytes, not characters.
bool Cls_Item::textsFitQuietly() const
{
    for (const records::ColumnText& t : texts())
        if (static_cast<std::size_t>(values::ByteLength(t.value)) > records::ColumnBytes("t_item", t.column))
            return false;
    return true;
}

std::array<records::ColumnText, 19> Cls_Item::texts() const
{
    // The numeric fields and the period are missing here because numbersAreNumbers checks them. A
    // new text column has to be added here as well as to the insert and the update, or its width
    // goes unchecked.
    return {{{"code", Code},
             {"type", itemtype},
             {"name", Name},
             {"class_code", Class_Code},
             {"dept_code", Dept_Code},
             {"unit_code", Unit_Code},
             {"caseunit_code", CaseUnit_Code},
             {"scaleno", Scaleno},
             {"supply_code", Supply_Code},
             {"checkflag", CheckFlag},
             {"memo1", memo1},
             {"memo2", Memo2},
             {"memo3", Memo3},
             {"memo4", Memo4},
             {"memo5", Memo5},
             {"trackflag", TrackFlag},
             {"qm740", QM740},
             {"stock_no", StockNo},
             {"cellno", CellNo}}};
}

std::int32_t Cls_Item::AddNew(bool, bool)
{
    addRefusal_ = AddRefusal::Failed;  // stays so when the add fails on the way
    const std::int32_t rc = guarded("AddNew", [&] { return addChecked(); });
    // addChecked has already set the cause of a refusal; a result of 1 alone clears it.
    if (rc == 1) addRefusal_ = AddRefusal::None;
    return rc;
}

// Sets cause and result together, so that each check in addChecked can refuse with one return.
std::int32_t Cls_Item::refuseAdd(AddRefusal why, std::int32_t result)
{
    addRefusal_ = why;
    return result;
}

// Every check comes before anything is written, so that a refused add
// leaves a row marked deleted where it was; the removal of that row and the
// insert then stand or fall together.
void Cls_Item::prepareAdd()
{
    // The two units have different defaults, "01" and "02". A single digit is padded, "5" to "05",
    // while "12" or "A" stays as it is.
    Unit_Code = Unit_Code.empty() ? "01" : twoDigits(Unit_Code);
    CaseUnit_Code = CaseUnit_Code.empty() ? "02" : twoDigits(CaseUnit_Code);
    // Turns the host file's delete code into the mark the table stores: "2" becomes "1", and
    // anything else becomes "0".
    DeleteFlag = DeleteFlag == "2" ? "1" : "0";
    // Only a truly empty number becomes 0. One made of spaces stays and is then refused by
    // numbersAreNumbers.
    for (std::string* n : {&Price, &Period, &Content, &Weight, &Tare, &Length, &Height, &Width, &baseLine})
        if (n->empty()) *n = "0";
    // Formatted before the warehouse is looked up, so that "1" finds "01".
    StockNo = twoDigits(StockNo);
}

// The values in the column order of kInsertHead. AddNew and the held parts both use it, so a
// single part and a batch store the same row.
frame::SqlParams Cls_Item::insertValues() const
{
    return {Code,  itemtype, Name,      Class_Code, Dept_Code, Price,       CaseUnit_Code, Unit_Code, Content, Weight,
            Tare,  Scaleno,  Length,    Height,     Width,     Supply_Code, CheckFlag,     memo1,     Memo2,   Memo3,
            Memo4, Memo5,    TrackFlag, QM740,      baseLine,  DeleteFlag,  StockNo,       Period,    CellNo};
}

std::int32_t Cls_Item::addChecked()
{
    // Must come before prepareAdd, which pads a warehouse number but does not supply one. When
    // there is no parts warehouse either, the number stays empty and goes on to the warehouse
    // check.
    if (trimmed(StockNo).empty()) StockNo = trimmed(firstField(kFirstPartsStock, {}));
    prepareAdd();

    const std::string existing = firstRow(kPartRow, {Code, itemtype});
    const bool replacesMarked = existing == "1";
    // Comes before the code check, which would find the same active row and answer -2, as if
    // another part had the code.
    if (!existing.empty() && !replacesMarked) return refuseAdd(AddRefusal::PartExists, -1);
    // A look-up that fails counts as an unknown warehouse.
    if (warehouseExists(StockNo) != 1) return refuseAdd(AddRefusal::UnknownWarehouse, -1);
    // Anything but a clear "no row" refuses the add, a failed look-up included. A row marked
    // deleted is passed over only when its type is the same; under another type it still keeps the
    // code taken.
    if (anyRow(kCodeElsewhere, {Code, itemtype, Code, Code}) != 0) return refuseAdd(AddRefusal::CodeUsedElsewhere, -2);
    if (!numbersAreNumbers(false)) return refuseAdd(AddRefusal::NotANumber, -1);
    if (!textsFit("AddNew")) return refuseAdd(AddRefusal::TooWide, -1);
    addRefusal_ = AddRefusal::Failed;

    frame::TransactionScope scope(connection_);
    if (replacesMarked) execute(kDeleteRow, {Code, itemtype});
    execute(std::string(kInsertHead) + kInsertRow, insertValues());
    // The result comes from the commit, so 1 is returned only once the new row is really stored.
    return scope.Commit() ? 1 : -1;
}

std::optional<Cls_Item::KnownCodes> Cls_Item::ReadKnownCodes()
{
    std::optional<KnownCodes> known;
    guarded("ReadKnownCodes", [&] {
        // Returns before known is filled, so the caller gets nothing instead of an empty set that
        // would make every code look free.
        if (toResultFile(kAllCodes, {}) < 0) return -1;
        known.emplace();
        for (const std::string& line : frame::QueryResultLines(resultFile_)) {
            const std::string code = trimmed(frame::NthField(line, 1, "\t"));
            // Each code goes into codes, whichever table it comes from. The third column is 0 for
            // parts, and only those also enter parts with their type: a product G1 is found in
            // codes but has no pair. Parts marked deleted are included.
            known->codes.insert(code);
            if (trimmed(frame::NthField(line, 3, "\t")) == "0")
                known->parts.emplace(code, trimmed(frame::NthField(line, 2, "\t")));
        }
        return 1;
    });
    return known;
}

bool Cls_Item::HoldNew()
{
    // An empty warehouse needs the look-up that addChecked makes, so such a part is left to
    // AddNew.
    if (trimmed(StockNo).empty()) return false;
    prepareAdd();
    // Stands in for the last two checks of addChecked. The existing part, the warehouse and the
    // code are not looked up here; the caller has to know them, for example from ReadKnownCodes.
    if (!numbersAreNumbers(false, true) || !textsFitQuietly()) return false;
    held_.push_back(insertValues());
    return true;
}

bool Cls_Item::WriteHeldParts()
{
    // The rows are taken out before anything can fail, so a failed write leaves none behind for
    // the next batch. The clear is needed because a vector that was moved from has no guaranteed
    // content.
    std::vector<frame::SqlParams> rows = std::move(held_);
    held_.clear();
    return guardedAs("WriteHeldParts", false, [&] {
        frame::TransactionScope scope(connection_);
        constexpr frame::RowStatements kRows{
            .head = kInsertHead, .row = kInsertRow, .perStatement = kHeldPartsPerStatement};
        // The commit is reached only when all the statements of the batch were written.
        return writeRows(kRows, rows) && scope.Commit();
    });
}

void Cls_Item::DropHeldParts()
{
    held_.clear();
}

std::int32_t Cls_Item::Update()
{
    return guarded("Update", [&] {
        // Only in the ZORE edition does the host's delete code delete the part. In the others the
        // row is changed like any other, and the flag itself is not written.
        if (frame::program().EditionKey == "ZORE" && DeleteFlag == "2") return deleteInZore();
        return updateColumns(true);
    });
}

std::int32_t Cls_Item::updateAsGiven()
{
    return guarded("Update", [&] { return updateColumns(false); });
}

// Narrower than Delete: the part's row goes and its cells are released, while stock, input and
// output rows and pictures stay.
std::int32_t Cls_Item::deleteInZore()
{
    frame::TransactionScope scope(connection_);
    execute(kDeleteRow, {Code, itemtype});
    execute(kClearCellsOfPart, {Code, itemtype});
    return scope.Commit() ? 1 : -1;
}

// With skipEmpty a field left empty keeps its column (the host file leaves
// out what it does not change); without, every field is written as given
// and an empty number as 0. The default location is always written, so
// that empty properties clear it.
std::int32_t Cls_Item::updateColumns(bool skipEmpty)
{
    if (!skipEmpty)
        for (std::string* n : {&Price, &Period, &Content, &Weight, &Tare, &Length, &Height, &Width, &baseLine})
            if (trimmed(*n).empty()) *n = "0";
    if (!numbersAreNumbers(skipEmpty) || !textsFit("Update")) return -1;
    // Code and type are missing because they are the key, the location because it is written in
    // each case, and the deleted mark because a change leaves it alone.
    const std::array<std::pair<const char*, const std::string*>, 24> columns = {{
        {"name", &Name},           {"class_code", &Class_Code},
        {"dept_code", &Dept_Code}, {"price", &Price},
        {"unit_code", &Unit_Code}, {"caseunit_code", &CaseUnit_Code},
        {"content", &Content},     {"weight", &Weight},
        {"tare", &Tare},           {"scaleno", &Scaleno},
        {"length", &Length},       {"height", &Height},
        {"width", &Width},         {"supply_code", &Supply_Code},
        {"checkflag", &CheckFlag}, {"trackflag", &TrackFlag},
        {"memo1", &memo1},         {"memo2", &Memo2},
        {"memo3", &Memo3},         {"memo4", &Memo4},
        {"memo5", &Memo5},         {"qm740", &QM740},
        {"period", &Period},       {"baseline", &baseLine},
    }};
    std::string sets;
    frame::SqlParams values;
    for (const auto& [column, value] : columns) {
        if (skipEmpty && trimmed(*value).empty()) continue;
        // Each entry ends in a comma because the location always follows. The statement therefore
        // stays valid when no other field is given.
        sets += std::string(column) + " = ?,";
        values.push_back(*value);
    }
    // The values must follow the markers: the chosen columns first, then the location, and the key
    // for the WHERE clause last.
    values.insert(values.end(), {StockNo, CellNo, Code, itemtype});
    const std::string sql = "UPDATE t_item SET " + sets + "stock_no = ?,cellno = ? WHERE code = ? AND type = ?";
    // The import's change asks whether the statement ran, not whether it met a row.
    if (skipEmpty) return execute(sql, values) ? 1 : -1;
    // The dialog's part may have been deleted meanwhile: a change that
    // meets no row stored nothing and says so.
    return changed(sql, values) > 0 ? 1 : -1;
}

// Each statement of the cascade takes code and type as its two values, so a new one has to keep to
// that. The loop stops at the first failure, and since nothing is committed then, the statements
// before it are undone.
std::int32_t Cls_Item::Delete()
{
    return guarded("Delete", [&] {
        frame::TransactionScope scope(connection_);
        for (const char* sql : kDeleteCascade)
            if (!execute(sql, {Code, itemtype})) break;
        if (scope.ok() && scope.Commit()) return 1;
        frame::ErrorBox(records::kDeleteFailedBox);
        return -1;
    });
}

// False when the warehouse has no row; the cell searches then answer 0 without running a query.
bool Cls_Item::rulesOf(Rules& rules)
{
    const std::string row = firstRow(kRules, {StockNo});
    if (row.empty()) return false;
    rules.cellFlag = wholeNumber(frame::NthField(row, 1, "\t"));
    rules.mixFlag = wholeNumber(frame::NthField(row, 2, "\t"));
    return true;
}

// The values have to follow the markers from left to right: warehouse, then those of the
// condition, then the cell to leave out. With first, the sorted list is cut to its lowest cell.
std::int32_t Cls_Item::candidateCells(const std::string& condition, const frame::SqlParams& params, bool excludePresent,
                                      bool first)
{
    std::string sql = "SELECT DISTINCT t.cellno FROM t_total t WHERE t.stock_no = ?" + condition;
    frame::SqlParams values{StockNo};
    values.insert(values.end(), params.begin(), params.end());
    if (excludePresent) {
        sql += " AND t.cellno <> ?";
        values.push_back(CellNo);
    }
    return toResultFile(sql + " ORDER BY t.cellno" + (first ? " LIMIT 1" : ""), values);
}

std::int32_t Cls_Item::GetStockInfo(bool, bool first)
{
    return guarded("GetStockInfo", [&] {
        Rules r{};
        // Cells are offered only by a warehouse with location flag 0; a free-location one has none
        // for a part to keep.
        if (!rulesOf(r) || r.cellFlag != 0) return 0;
        // With mixing flag 1 a cell may be shared, so each cell of the warehouse is a candidate,
        // occupied or not.
        if (r.mixFlag == 1) return candidateCells("", {}, false, first);
        if (r.mixFlag == 0 || r.mixFlag == 2) return candidateCells(kFreeOrThisPart, {Code, itemtype}, false, first);
        return 0;
    });
}

std::int32_t Cls_Item::GetDestCell(bool diffstockno, bool first)
{
    return guarded("GetDestCell", [&] {
        Rules r{};
        if (!rulesOf(r)) return 0;
        // At most one rule matches. A pair of flags outside the table offers no cell and leaves
        // the result file as it was.
        for (const DestRule& d : kDestRules) {
            if (d.cellFlag != r.cellFlag || d.mixFlag != r.mixFlag) continue;
            // Within a free-location warehouse the stock's own cell is no destination.
            const bool excludePresent = r.cellFlag == 1 && !diffstockno;
            return candidateCells(d.condition ? d.condition : "",
                                  d.bindsCode ? frame::SqlParams{Code, Code} : frame::SqlParams{}, excludePresent,
                                  first);
        }
        return 0;
    });
}

std::string Cls_Item::GetMixNo(bool OPFLAG)
{
    return guardedText("GetMixNo", [&] {
        // With OPFLAG the question is whether a row with blank code and type stands at the
        // location, otherwise whether this very part does. A failed look-up also answers "0".
        const std::int32_t found = OPFLAG ? anyRow(kBlankAtLocation, {StockNo, CellNo})
                                          : anyRow(kAtLocation, {Code, itemtype, StockNo, CellNo});
        return std::string(found == 1 ? "1" : "0");
    });
}

std::string Cls_Item::GetStockNo()
{
    return guardedText("GetStockNo", [&] { return firstRow(kStockRow, {StockNo}); });
}

std::int32_t Cls_Item::ChkCell(std::int16_t)
{
    // A failed read counts as stock: the part stays and its locations locked.
    return guarded("ChkCell", [&] { return anyRow(kHoldsStock, {Code, itemtype}) == 0 ? -1 : 1; });
}

std::int32_t Cls_Item::IsCellOccupied(std::int16_t mixflg)
{
    return guarded("IsCellOccupied", [&] {
        // Where mixing is allowed, other parts in the cell do not occupy it.
        if (mixflg != 0 && mixflg != 2) return 0;
        const std::string parts = firstField(kOtherPartsAssigned, {StockNo, CellNo, Code});
        const std::int32_t assigned = parts.empty() ? 0 : std::atoi(parts.c_str());
        // The stock is asked only when no other part is assigned, so the two counts are never
        // added: two other parts and three stock rows of other codes give 2.
        if (assigned > 0) return assigned;
        const std::string items = firstField(kOtherItemsStored, {StockNo, CellNo, Code});
        return items.empty() ? 0 : std::atoi(items.c_str());
    });
}

std::int32_t Cls_Item::ChkQm740()
{
    return guarded("ChkQm740", [&] {
        // Parts without a device number would otherwise all be found to share the blank one.
        if (trimmed(QM740).empty()) return 1;
        return anyRow(kQm740Used, {QM740}) == 1 ? -1 : 1;
    });
}

std::int32_t Cls_Item::ChkQm740OfOthers()
{
    return guarded("ChkQm740OfOthers", [&] {
        if (trimmed(QM740).empty()) return 1;
        return anyRow(kQm740UsedByOthers, {QM740, Code, itemtype}) == 1 ? -1 : 1;
    });
}

std::string Cls_Item::GetFirstRow()
{
    return guardedText("GetFirstRow", [&] {
        // With 0 there may have been no query at all, and the result file could still hold an
        // earlier list, so it is not read.
        if (GetStockInfo(false, true) == 0) return std::string();
        const auto lines = frame::QueryResultLines(resultFile_);
        return lines.empty() ? std::string() : frame::NthField(lines[0], 1, "\t");
    });
}

std::int32_t Cls_Item::CheckCellNo()
{
    return guarded("CheckCellNo", [&] {
        if (warehouseExists(StockNo) != 1) return 0;
        // A warehouse that allows mixing takes the part in any cell, so the other contents need
        // not be looked up.
        if (firstField(kMixRule, {StockNo}) == "1") return 1;
        // The cell is accepted only when the look-up ran and found nothing; a failed one gives 0,
        // like an occupied cell.
        return anyRow(kOthersInCell, {StockNo, CellNo, Code, StockNo, CellNo, Code}) == 0 ? 1 : 0;
    });
}

void Cls_Item::AddToSupply()
{
    guarded("AddToSupply", [&] {
        // A supplier code too wide for its table is left out here before any insert is tried.
        if (trimmed(Supply_Code).empty() || !fits("AddToSupply", "t_supply", {{"code", Supply_Code}})) return 0;
        // Covers a known supplier and a failed look-up alike: a row is added only when the code is
        // surely missing.
        if (anyRow(kSupplyKnown, {Supply_Code}) != 0) return 0;
        return execute(kAddSupply, {Supply_Code}) ? 1 : -1;
    });
}

std::string Cls_Item::GetStandbyStockAndCellNo(std::int16_t)
{
    return guardedText("GetStandbyStockAndCellNo", [&] { return firstRow(kLocation, {Code, itemtype}); });
}

std::int32_t Cls_Item::atoChck()
{
    // Takes the program's present connection in place of the one the object has held so far.
    connection_ = frame::program().DbConnection;
    return guarded("atoChck", [&] { return nextNumber(firstField(frame::sqlText(kHighestCode), {})); });
}

std::int32_t Cls_Item::GetSimpleList1(const std::string& cd, const std::string& cd1, const std::string& cd2)
{
    return guarded("GetSimpleList1", [&] {
        // "0" lists the products and "1" the semi-finished products, with three columns; any other
        // value lists the parts, with department and warehouse as well.
        const bool goods = cd == "0" || cd == "1";
        std::string sql = goods ? std::string("SELECT code,name,class_code FROM ") +
                                      (cd == "0" ? "t_goods" : "t_semigoods") + " i WHERE 1 = 1"
                                : "SELECT i.code,i.name,i.class_code,i.dept_code,d.name AS deptname,i.stock_no "
                                  "FROM t_item i LEFT JOIN t_dept d ON d.code = i.dept_code "
                                  "WHERE coalesce(i.deleteflag,'0') <> '1'";
        // Ten hyphens stand for every class or department.
        auto chosen = [](const std::string& v) { return v == "----------" ? std::string() : v; };
        records::Filters f;
        f.add(chosen(cd1), "i.class_code = ?");
        // Products have no department column in this list, so cd2 has no effect on them.
        if (!goods) f.add(chosen(cd2), "i.dept_code = ?");
        f.add(Code, "i.code = ?");
        f.add(Name, frame::forms().contains("i.name"));
        sql += f.sql;
        if (goods) return toResultFile(sql + " ORDER BY i.code,i.symbol", f.params);
        // Without a part type the list is meant to be empty. The impossible condition still runs
        // the query, so the result file is replaced instead of keeping an earlier list.
        if (itemtype.empty()) sql += " AND 1 = 0";
        return toResultFile(sql + " ORDER BY i.code,i.type,i.name", f.params);
    });
}

std::int32_t Cls_Item::IsItemExist()
{
    const std::int32_t n = guarded("IsItemExist", [&] {
        const std::string count = firstField(kRowCount, {Code, itemtype});
        return count.empty() ? 0 : std::atoi(count.c_str());
    });
    // Callers get a plain count: a failure looks like a part that is not there.
    return n < 0 ? 0 : n;
}

std::int32_t Cls_Item::IsItemNew()
{
    // The answer is the number of stock rows of the part, also listed in the result file: 0 when
    // it has none, and rows with quantity 0 count too.
    return guarded("IsItemNew", [&] { return toResultFile(kStockRows, {Code, itemtype}); });
}

}  // namespace parts
