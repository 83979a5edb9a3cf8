// Mixing instruction lines: the lines the import and the expansion write,
// their changes and deletions, and the lists of the mixing screens.
#include "warehouse/production/combination.h"

#include "row_statements.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"
#include "wmscore/stockrows/stock_rows.h"

#include <algorithm>
#include <tuple>

namespace production {
namespace {

// Does two jobs: it names the table whose column widths are checked, and it is the first part of
// an order's lock key. NextLineNo and AddNew have to pass the same value, or they would no longer
// exclude each other when numbering one order.
constexpr const char* kTable = "t_combination";
// The lock key of the management numbers: no order's, whose keys are the
// table's name.
constexpr const char* kManageIdLock = "t_combination.manageid";

// A line is finished from status '2' on; a missing status reads as '0'.
constexpr const char* kUnfinished = "COALESCE(status, '0') < '2'";

}  // namespace

Cls_Combination::Cls_Combination() : RecordBase("Cls_Combination"), commonFile_(resultFile_) {}

Cls_Combination::~Cls_Combination()
{
    // A run left open still holds the cycle lock on the server, and endRun gives it up. The run's
    // copied rows are not deleted here; a first run a day or more later clears them by their key.
    endRun();
}

std::int32_t Cls_Combination::nextIndexNo(const std::string& orderNo) const
{
    const std::string highest = firstField("SELECT max(indexno) FROM t_combination WHERE designationid = ?", {orderNo});
    return static_cast<std::int32_t>(values::ToLongOrZero(highest)) + 1;
}

// Answers 0 when the lock statement fails, since a usable line number starts at 1. Nothing is
// reserved in the table: a second call before the line is inserted gives the same number again, so
// a caller with several lines counts on from the first answer.
std::int32_t Cls_Combination::NextLineNo(const std::string& orderNo)
{
    // The expansion's transaction holds the order against a second writer
    // until it ends, so that the number read stays free.
    if (const auto lock = stockrows::lockOrder(frame::dialect(), kTable, orderNo))
        if (!execute(lock->text, lock->params)) return 0;
    return nextIndexNo(orderNo);
}

std::int64_t Cls_Combination::NextManageId()
{
    // The numbering is held against a second writer until the caller's
    // transaction ends, so that two expansions at once never share a
    // number (on the file database the write claim holds it).
    if (const auto lock = stockrows::lockOrder(frame::dialect(), kManageIdLock, ""))
        if (!execute(lock->text, lock->params)) return -1;
    // One row always, read from the index's end.
    const std::string next = firstField("SELECT COALESCE(max(manageid) + 1, 0) FROM t_combination", {});
    // On an empty table the first number is 0, and with 41 as the highest it is 42. As 0 is a real
    // number here, failure needs its own value, -1. COALESCE leaves no empty result, so an empty
    // text means that the read failed.
    return next.empty() ? -1 : values::ToLongOrZero(next);
}

// Opens no transaction of its own: when a later statement fails, the rows of the earlier ones stay
// unless the caller rolls back. An empty list writes nothing and answers true.
bool Cls_Combination::Insert(const std::vector<MixingLine>& lines)
{
    // All lines are checked before the first insert, so a text too long in the last line is found
    // while nothing is written yet.
    for (const MixingLine& l : lines)
        if (!fits("Insert", kTable,
                  {{"designationid", l.designationid},
                   {"artcd", l.artcd},
                   {"artname", l.artname},
                   {"artbatch", l.artbatch},
                   {"artbatch2", l.artbatch2},
                   {"stockcd", l.stockcd},
                   {"stockname", l.stockname},
                   {"stockunit", l.stockunit},
                   {"comment", l.comment},
                   {"macid", l.macid},
                   {"workno", l.workno}}))
            return false;
    // The batches of a material line share all but their lot, figures and
    // numbers: those are bound once a statement, the rest once a batch.
    const auto shared = [](const MixingLine& l) {
        // Has to name each field that is bound once from the group's first line below. A field
        // bound there but missing here would silently give the first line's value to the whole
        // group.
        return std::tie(l.maketime, l.artcd, l.artname, l.stockcd, l.stockname, l.tare, l.manageid, l.designationid,
                        l.orderflg, l.workstatus, l.comment, l.stockunit, l.macid, l.totalnum, l.artbatch2,
                        l.precedenceway, l.measureway, l.workno);
    };
    // Only neighbouring lines are joined, so the caller's order decides the number of statements.
    // Three materials of four batches each, listed material by material, take three statements if
    // the row limit allows four; listed batch by batch they take twelve, with the same rows
    // written.
    for (std::size_t from = 0; from < lines.size();) {
        std::size_t to = from + 1;
        while (to < lines.size() && to - from < kRowsPerStatement && shared(lines[to]) == shared(lines[from])) ++to;
        const MixingLine& m = lines[from];
        // These 18 values follow the order of the question marks in the SELECT list below. weight1
        // has no value here because the statement sets it to a literal 0.
        frame::SqlParams params = {frame::SqlValue::timestamp(frame::BoundDateTime(m.maketime)),
                                   m.artcd,
                                   m.artname,
                                   m.stockcd,
                                   m.stockname,
                                   decimalValue(m.tare),
                                   frame::SqlValue::integer(m.manageid),
                                   m.designationid,
                                   frame::SqlValue::integer(m.orderflg),
                                   frame::SqlValue::integer(m.workstatus),
                                   m.comment,
                                   m.stockunit,
                                   m.macid,
                                   frame::SqlValue::integer(m.totalnum),
                                   m.artbatch2,
                                   frame::SqlValue::integer(m.precedenceway),
                                   frame::SqlValue::integer(m.measureway),
                                   m.workno};
        // column1 to column6 are the names a VALUES list gives its own columns. The casts are
        // needed because bare parameters in such a list carry no column type. Ten batches bind 18
        // + 10 * 6 = 78 values instead of 240.
        std::string sql =
            "INSERT INTO t_combination (maketime, artcd, artname, stockcd, stockname, weight1, tare, manageid, "
            "designationid, orderflg, workstatus, comment, stockunit, macid, totalnum, artbatch2, precedenceway, "
            "measureway, workno, artbatch, designation, maximum, minimum, indexno, currentnum) SELECT ?, ?, ?, ?, ?, "
            "0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, b.column1, CAST(b.column2 AS numeric), CAST(b.column3 AS "
            "numeric), CAST(b.column4 AS numeric), CAST(b.column5 AS integer), CAST(b.column6 AS integer) FROM "
            "(VALUES ";
        for (std::size_t i = from; i < to; ++i) {
            const MixingLine& l = lines[i];
            sql += i == from ? "(?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
            params.insert(params.end(),
                          {l.artbatch, decimalValue(l.designation), decimalValue(l.maximum), decimalValue(l.minimum),
                           frame::SqlValue::integer(l.indexno), frame::SqlValue::integer(l.currentnum)});
        }
        if (!execute(sql + ") AS b", params)) return false;
        from = to;
    }
    return true;
}

bool Cls_Combination::HasOrder(const std::string& orderNo)
{
    return anyRow("SELECT 1 FROM t_combination WHERE designationid = ?", {orderNo}) == 1;
}

// A code may be kept under several types; the sort makes the lowest type's name win, the same
// choice the export makes for the unit code.
std::string Cls_Combination::ItemName(const std::string& code)
{
    return firstField("SELECT name FROM t_item WHERE code = ? ORDER BY type", {code});
}

// Starts from an empty KnownOrder, so the lock, the line number and the product are read anew for
// this one line and nothing is kept for the next call.
std::int32_t Cls_Combination::AddNew()
{
    KnownOrder nothing;
    return AddNew(nothing);
}

namespace {

// The columns of an imported line: the line carries its batch as totalnum
// from the start; the product's other lines of the order are given it once.
constexpr const char* kAddedLines =
    "INSERT INTO t_combination (maketime, artcd, artname, stockcd, stockname, weight1, artbatch, designation, "
    "maximum, minimum, tare, manageid, designationid, orderflg, weightstatus, comment, stockunit, macid, indexno, "
    "currentnum, totalnum, artbatch2, precedenceway, measureway, destno) VALUES ";
// The 19 question marks stand in the order in which addedValues lists its values; the literals
// fill weight1, manageid, weightstatus, comment, macid and precedenceway. A change of columns has
// to be made in the column list, here and in addedValues together.
constexpr const char* kAddedLine = "(?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, ?, 0, '', ?, '00', ?, ?, ?, ?, 0, ?, ?)";
constexpr const char* kProductTotals = "UPDATE t_combination SET totalnum = ? WHERE designationid = ? AND artcd = ?";

}  // namespace

// To be called after numberLine, which fills in the material and product names when they are
// empty; earlier, the widths of the looked-up names would go unchecked.
std::vector<records::ColumnText> Cls_Combination::addedTexts() const
{
    return {{"designationid", OrderNo}, {"artbatch2", OrderNoOut},   {"artcd", GoodsCode},
            {"artname", GoodsName},     {"artbatch", GoodsLotno},    {"stockcd", Item_Code},
            {"stockname", Item_Name},   {"stockunit", ItemUnitCode}, {"destno", Dest_Code}};
}

// The line's number, product and batch from what known holds (reading
// what it lacks only when read is true); nullopt where only a read could
// tell or the line would be refused.
std::optional<std::int64_t> Cls_Combination::numberLine(KnownOrder& known, bool read)
{
    const std::int32_t n = known.nextIndex;
    // The line number is stored in the 16-bit IIndex, where 32768 would no longer fit.
    if (n > 32767) {
        if (!read) return std::nullopt;
        throw records::RecordFault("配合指示の行番号が上限を超えました: " + OrderNo);
    }
    if (!read && (!known.goods || (Item_Name.empty() && !known.itemNameRead) || n == 1)) return std::nullopt;
    IIndex = static_cast<std::int16_t>(n);
    OrderFlag = n;
    // itemNameRead tells a name that was looked up and found empty from one that was not looked
    // up, so the same missing material is not read again.
    if (Item_Name.empty() && !known.itemNameRead) Item_Name = ItemName(Item_Code);
    // The row is kept without its product code, so known must not carry it over to a line of
    // another product. A product that is not found leaves an empty row that still counts as read;
    // the scale mode then becomes "0".
    if (!known.goods) known.goods = firstRow("SELECT name, scale_mode FROM t_goods WHERE code = ?", {GoodsCode});
    ScaleMode = frame::NthField(*known.goods, 2, "\t");
    if (ScaleMode.empty()) ScaleMode = "0";
    if (GoodsName.empty()) GoodsName = frame::NthField(*known.goods, 1, "\t");
    if (OrderFlag == 1) {
        const std::string highest =
            firstField("SELECT max(currentnum) FROM t_combination WHERE designationid = ?", {OrderNo});
        CurrentNum = std::to_string(values::ToLongOrZero(highest) + 1);
    }
    const std::int64_t batch = values::ToLongOrZero(CurrentNum);
    // A CurrentNum that is empty or no number reads as 0 and is refused here as well.
    if (batch < 1 || batch > 999) {
        if (!read) return std::nullopt;
        throw records::RecordFault("配合指示のバッチ番号が不正です: " + CurrentNum);
    }
    return batch;
}

frame::SqlParams Cls_Combination::addedValues(std::int64_t batch) const
{
    // One quantity fills designation, maximum and minimum, so an imported line has no tolerance
    // band. Likewise OrderFlag goes to both orderflg and indexno, and the batch to both currentnum
    // and totalnum.
    const frame::SqlValue quantity = decimalValue(DenoteNum);
    return {frame::SqlValue::timestamp(frame::BoundDateTime(OrderDate)),
            GoodsCode,
            GoodsName,
            Item_Code,
            Item_Name,
            GoodsLotno,
            quantity,
            quantity,
            quantity,
            decimalValue(GoodsTare),
            OrderNo,
            frame::SqlValue::integer(OrderFlag),
            ItemUnitCode,
            frame::SqlValue::integer(OrderFlag),
            frame::SqlValue::integer(batch),
            frame::SqlValue::integer(batch),
            OrderNoOut,
            frame::SqlValue::integer(values::ToLongOrZero(ScaleMode)),
            Dest_Code};
}

// Answers 1 or kFailed. Using one KnownOrder over several calls relies on an outer transaction:
// the lock lasts only as long as the transaction, and known.nextIndex is not read again once
// known.locked is set.
std::int32_t Cls_Combination::AddNew(KnownOrder& known)
{
    return guarded("AddNew", [&]() -> std::int32_t {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if (!known.locked) {
            if (const auto lock = stockrows::lockOrder(frame::dialect(), kTable, OrderNo))
                if (!execute(lock->text, lock->params)) return records::kFailed;
            known.nextIndex = nextIndexNo(OrderNo);
        }
        // With read true numberLine throws wherever it would otherwise answer nullopt, so there is
        // a value to take here.
        const std::int64_t batch = *numberLine(known, true);
        const std::vector<records::ColumnText> texts = addedTexts();
        for (const records::ColumnText& t : texts)
            if (!fits("AddNew", kTable, {t})) return records::kFailed;
        if (!execute(std::string(kAddedLines) + kAddedLine, addedValues(batch))) return records::kFailed;
        if (!known.totalsSet && !execute(kProductTotals, {frame::SqlValue::integer(batch), OrderNo, GoodsCode}))
            return records::kFailed;
        if (!scope.Commit()) return records::kFailed;
        // known moves on only after the commit. After a failure the next call gets the same number
        // again, and if the order was not locked before, it locks and reads afresh.
        known.locked = true;
        known.nextIndex = OrderFlag + 1;
        known.totalsSet = true;
        return 1;
    });
}

// Prepares a line without touching the database; false means that it was not taken and has to go
// through AddNew. With nextIndex 4 the line is held as 4 and nextIndex becomes 5 while the table
// still ends at 3, so WriteHeldLines has to run before anything reads the order's numbers from the
// table.
bool Cls_Combination::HoldNew(KnownOrder& known)
{
    // Without the lock nextIndex has not been read, so an order's first line has to go through
    // AddNew.
    if (!known.locked) return false;
    try {
        const std::optional<std::int64_t> batch = numberLine(known, false);
        if (!batch) return false;
        for (const records::ColumnText& t : addedTexts())
            if (static_cast<std::size_t>(values::ByteLength(t.value)) > records::ColumnBytes(kTable, t.column))
                return false;
        heldLines_.push_back(addedValues(*batch));
        if (!known.totalsSet) heldTotals_.push_back({frame::SqlValue::integer(*batch), OrderNo, GoodsCode});
    } catch (const std::exception&) {
        return false;  // a date that is no date: the direct write refuses it
    }
    known.nextIndex = OrderFlag + 1;
    known.totalsSet = true;
    return true;
}

bool Cls_Combination::WriteHeldLines()
{
    // The lists are emptied before the write, so a failed write does not leave rows behind to be
    // written again with the next ones. The clearing after the move matters too: a moved-from
    // vector is not guaranteed to be empty.
    std::vector<frame::SqlParams> rows = std::move(heldLines_);
    std::vector<frame::SqlParams> totals = std::move(heldTotals_);
    DropHeldLines();
    return guardedAs("WriteHeldLines", false, [&] {
        // A total is held only along with a line, so without rows there are no totals to write
        // either.
        if (rows.empty()) return true;
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        constexpr frame::RowStatements kRows{.head = kAddedLines, .row = kAddedLine, .perStatement = kRowsPerStatement};
        bool written = writeRows(kRows, rows);
        // After the first failure the remaining updates are skipped, and leaving the scope without
        // its commit takes back the inserted rows too.
        for (const frame::SqlParams& t : totals) written = written && execute(kProductTotals, t);
        return written && scope.Commit();
    });
}

// A KnownOrder that has counted unwritten lines is ahead of the table once they are dropped: its
// next number leaves a gap, and its totalsSet may stand for an update that was not made. It should
// not be used further.
void Cls_Combination::DropHeldLines()
{
    heldLines_.clear();
    heldTotals_.clear();
}

namespace {

// The status codes a line may be set to from the instruction screen: a
// line sent to the terminals back to open, one under inspection to issued.
constexpr std::string_view kSettableStatuses = "0134";

// The condition on the loaded status, when one is given.
std::string loadedCondition(const std::string& loaded, std::vector<frame::SqlValue>& params)
{
    // The value goes to the end of params, so this condition has to be the last one in the
    // statement. A line whose status changed after loading no longer matches, and the caller sees
    // 0 rows instead of overwriting the change.
    if (loaded.empty()) return {};
    params.emplace_back(loaded);
    return " AND COALESCE(status, '0') = ?";
}

}  // namespace

// Answers 1 when the line was changed, 0 when it is gone or its status is no longer the loaded
// one, and kFailed on an error. An empty Status changes the quantity alone.
std::int32_t Cls_Combination::Update()
{
    return guarded("Update", [&]() -> std::int32_t {
        // The length is tested first because only the first character is looked up: "01" would
        // otherwise pass as "0". "2" is refused, as lines are not set to finished from here.
        if (!Status.empty() && (Status.size() != 1 || kSettableStatuses.find(Status[0]) == std::string_view::npos))
            throw records::RecordFault("配合指示の状態が不正です: " + Status);
        // The values are added in the order of the statement's question marks. With Status "0" and
        // LoadedStatus "1" they are the quantity, "0", the order, the line number and "1".
        std::vector<frame::SqlValue> params{decimalValue(DenoteNum)};
        if (!Status.empty()) params.emplace_back(Status);
        params.emplace_back(OrderNo);
        params.push_back(frame::SqlValue::integer(IIndex));
        const std::string sql = std::string("UPDATE t_combination SET designation = ?") +
                                (Status.empty() ? "" : ", status = ?") + " WHERE designationid = ? AND indexno = ?";
        const std::int32_t n = changed(sql + loadedCondition(LoadedStatus, params), params);
        if (n < 0) {
            frame::ErrorBox(records::kUpdateFailedBox);
            return records::kFailed;
        }
        return n > 0 ? 1 : 0;
    });
}

std::int32_t Cls_Combination::Delete()
{
    return guarded("Delete", [&]() -> std::int32_t {
        std::vector<frame::SqlValue> params{OrderNo, frame::SqlValue::integer(IIndex)};
        // A line whose typeflag is not '0' stays and gives 0, the same answer as a line that is
        // gone or has moved on since loading.
        const std::string sql = "DELETE FROM t_combination WHERE designationid = ? AND indexno = ? AND typeflag = '0'";
        const std::int32_t n = changed(sql + loadedCondition(LoadedStatus, params), params);
        if (n < 0) {
            frame::ErrorBox(records::kDeleteFailedBox);
            return records::kFailed;
        }
        return n > 0 ? 1 : 0;
    });
}

// Success is 0 here, not 1 as in Delete, and an order without lines succeeds as well. Both tables
// are emptied in one transaction, so results cannot remain without their lines.
std::int32_t Cls_Combination::DeleteOrd()
{
    return guarded("DeleteOrd", [&]() -> std::int32_t {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if (!execute("DELETE FROM t_combination_detail WHERE designationid = ?", {OrderNo})) return records::kFailed;
        if (!execute("DELETE FROM t_combination WHERE designationid = ?", {OrderNo})) return records::kFailed;
        return scope.Commit() ? 0 : records::kFailed;
    });
}

std::int32_t Cls_Combination::DeleteUnstartedOrd()
{
    return guarded("DeleteUnstartedOrd", [&]() -> std::int32_t {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        // Counted before the delete, to be compared with the number of rows deleted. Of five lines
        // with one started, four are deleted, 4 differs from 5, and the order stays whole with the
        // answer 0. An order without lines compares 0 with 0 and answers 1.
        const std::string lines = firstField("SELECT count(*) FROM t_combination WHERE designationid = ?", {OrderNo});
        const std::int32_t open =
            changed("DELETE FROM t_combination WHERE designationid = ? AND COALESCE(status, '0') = '0'", {OrderNo});
        if (open < 0 || lines.empty()) return records::kFailed;
        // Leaving the scope without its commit rolls the delete back.
        if (open != values::ToLongOrZero(lines)) return 0;
        if (!execute("DELETE FROM t_combination_detail WHERE designationid = ?", {OrderNo})) return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

// A line answering 0 is skipped and the others are still saved; any answer but 0 and 1 undoes them
// all. Answers 1, 0, 1 commit the first and third line and give result 0, stoppedAt 1 and taken
// {1}. If the third fails instead, stoppedAt is 2 and taken is empty.
Cls_Combination::LinesWritten Cls_Combination::SaveLinesPastTaken(const std::vector<LineWrite>& lines)
{
    LinesWritten saved;
    frame::TransactionScope scope(connection_, frame::Claim::Write);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::int32_t result = lines[i]();
        // A write can answer 1 or 0 after a statement of its own failed;
        // the scope knows.
        if (!scope.ok()) result = records::kFailed;
        if (result == 0) {
            saved.taken.push_back(i);
            continue;
        }
        if (result != 1) return {.result = result, .stoppedAt = i, .taken = {}};  // the scope rolls back
    }
    // stoppedAt equal to the number of lines points past the last one: the commit failed, not a
    // line.
    if (!scope.Commit()) return {.result = records::kFailed, .stoppedAt = lines.size(), .taken = {}};
    if (!saved.taken.empty()) {
        saved.result = 0;
        saved.stoppedAt = saved.taken.front();
    }
    return saved;
}

// True when no line has left status '0', which includes an order that has no lines.
bool Cls_Combination::CheckOrdStatus()
{
    return guardedAs<bool>("CheckOrdStatus", false, [&] {
        const std::int32_t found = toResultFile(
            "SELECT designationid FROM t_combination WHERE designationid = ? AND COALESCE(status, '0') <> '0'",
            {OrderNo});
        if (found < 0) throw records::RecordFault("配合指示の状態を読めません: " + OrderNo);
        return found == 0;
    });
}

std::string Cls_Combination::GetOrdDate()
{
    return guardedText("GetOrdDate", [&] {
        return firstField("SELECT " + frame::forms().dayText("maketime") +
                              " FROM t_combination WHERE designationid = ? ORDER BY indexno",
                          {OrderNo});
    });
}

std::string Cls_Combination::GetBatchNum()
{
    return guardedText("GetBatchNum", [&]() -> std::string {
        // One row per product, of which the lowest code is used. Lines of 60, 40 and 100 with a
        // standard value of 100 make 200 / 100 = 2 batches. The inner join gives no row for a
        // product missing from t_goods, and the answer is then "0".
        const std::string row = firstRow(
            "SELECT c.artcd, g.std_value, sum(c.designation) FROM t_combination c JOIN t_goods g ON g.code = "
            "c.artcd WHERE c.designationid = ? GROUP BY c.artcd, g.std_value ORDER BY c.artcd",
            {OrderNo});
        const double std = values::ToDoubleOrZero(frame::NthField(row, 2, "\t"));
        // A missing or zero standard value would otherwise be divided by.
        if (row.empty() || std == 0) return "0";
        return values::FormatQty(values::ToDoubleOrZero(frame::NthField(row, 3, "\t")) / std, 1, values::kGoodsQty);
    });
}

// Not wrapped in guarded like the lists: a failed read throws to the caller, so it cannot pass for
// an order that is not in the output.
bool Cls_Combination::IsOrderNoExistInOutput(const std::string& orderNo)
{
    const std::int32_t found = anyRow("SELECT 1 FROM t_output WHERE orderno = ? AND procflag = '1'", {orderNo});
    if (found < 0) throw records::RecordFault("出庫指示を読めません: " + orderNo);
    return found == 1;
}

// A code kept in both tables counts as t_semigoods; one found in neither gives an empty text,
// which GetSheetBatches refuses.
std::string Cls_Combination::GetTable(const std::string& strItemCode)
{
    const std::int32_t goods = toResultFile("SELECT code FROM t_goods WHERE code = ?", {strItemCode});
    const std::int32_t semi = toResultFile("SELECT code FROM t_semigoods WHERE code = ?", {strItemCode});
    if (semi > 0) return "t_semigoods";
    return goods > 0 ? "t_goods" : "";
}

std::int32_t Cls_Combination::GetODayNumRepo(const std::string&, bool MoniterFlg, bool)
{
    return guarded("GetODayNumRepo", [&]() -> std::int32_t {
        if (!MoniterFlg) return 0;
        const auto forms = frame::forms();
        // The order numbers are compared as text, so "A10" lies before "A9" in the range.
        records::Filters where;
        where.add(StartOrderNo, "designationid >= ?");
        where.add(EndOrderNo, "designationid <= ?");
        // The opposite of kUnfinished, so the two counts add up to the line count. Four lines,
        // three of them finished and one of those weighed 9.5 for 10, give 4 lines, 3 finished, 1
        // unfinished and 1 short.
        const std::string finished = "SUM(CASE WHEN COALESCE(status, '0') >= '2' THEN 1 ELSE 0 END)";
        return toResultFile(
            "SELECT designationid, '0', '0', count(*), " + finished + ", SUM(CASE WHEN " + kUnfinished +
                " THEN 1 ELSE 0 END), SUM(CASE WHEN COALESCE(status, '0') >= '2' AND weight1 < designation THEN 1 "
                "ELSE 0 END), " +
                forms.percentText(finished) + ", '', '' FROM t_combination WHERE 1 = 1" + where.sql +
                " GROUP BY designationid ORDER BY designationid",
            where.params);
    });
}

// DISTINCT works on the pair, so an order whose lines carry different times is listed once for
// each time.
std::int32_t Cls_Combination::GetDj(const std::string&)
{
    return guarded("GetDj", [&] {
        return toResultFile(
            "SELECT DISTINCT designationid, maketime FROM t_combination ORDER BY maketime, designationid");
    });
}

namespace {

// The filters the results inquiry puts on its result rows (alias d, the
// operator p).
records::Filters resultFilters(const Cls_Combination& c, bool byOrder = true)
{
    const auto forms = frame::forms();
    records::Filters f;
    // Left out for GetLotDataOfOrders, which names its orders in a list of its own. The statement
    // using these filters has to join t_person as p, and with a name given, results without a
    // known operator drop out.
    if (byOrder) f.add(c.OrderNo, forms.contains("d.designationid"));
    f.addDay(c.SearchDate, forms.dayAtLeast("d.maketime"));
    f.addDay(c.SearchDate2, forms.dayAtMost("d.maketime"));
    f.add(c.Item_Code, forms.contains("d.stockcd"));
    f.add(c.GoodsCode, forms.contains("d.artcd"));
    f.add(c.GoodsLotno, forms.contains("d.artbatch"));
    f.add(c.LotNo, forms.contains("d.stockbatch"));
    f.add(c.UserName, forms.contains("p.name"));
    return f;
}

}  // namespace

std::int32_t Cls_Combination::GetDatList(bool OpFlg)
{
    return guarded("GetDatList", [&]() -> std::int32_t {
        const auto forms = frame::forms();
        if (OpFlg)
            return toResultFile(
                "SELECT c.currentnum, c.artcd, c.artname, c.artbatch, c.stockcd, '' AS blank1, "
                "c.stockname, c.stockbatch, " +
                    forms.dayText("c.maketime") +
                    " AS maketime, c.designation, c.weight1, p.name, c.status, '' AS blank2, c.workno, "
                    "c.indexno, c.workflg FROM t_combination c LEFT JOIN t_person p ON p.id = c.workno "
                    "WHERE c.designationid = ? ORDER BY c.currentnum, c.orderflg, c.indexno",
                {OrderNo});
        // The fields after the batch are blanks that bring this list to the 17 columns of the one
        // above, so both have the same width. Only this list uses the search filters; the other
        // takes the order alone.
        const records::Filters f = resultFilters(*this);
        return toResultFile(
            "SELECT DISTINCT '+', d.designationid, d.artcd, d.artname, d.artbatch, '', '', '', '', '', '', '', '', '', "
            "'', '', '' FROM t_combination_detail d LEFT JOIN t_person p ON p.id = d.workno WHERE 1 = 1" +
                f.sql + " ORDER BY d.designationid, d.artcd, d.artname, d.artbatch",
            f.params);
    });
}

std::int32_t Cls_Combination::GetLotData()
{
    return guarded("GetLotData", [&] {
        records::Filters f = resultFilters(*this);
        // The exact conditions are put in front of the filters, so their values have to go to the
        // front of the parameters as well, in the same order.
        f.sql = " AND d.artcd = ? AND d.designationid = ? AND d.artbatch = ?" + f.sql;
        f.params.insert(f.params.begin(), {GoodsCode, OrderNo, GoodsLotno});
        return toResultFile(
            "SELECT d.stockcd, d.stockname, d.stockbatch, d.designation, d.weight1, d.manageid, d.workflg, '', "
            "d.maketime, p.name, COALESCE(d.pic2b, 0) FROM t_combination_detail d LEFT JOIN t_person p ON p.id = "
            "d.workno WHERE 1 = 1" +
                f.sql + " ORDER BY d.orderflg, d.indexno, d.subindexno",
            f.params);
    });
}

std::int32_t Cls_Combination::GetLabelList(const std::string& orderNo)
{
    return guarded("GetLabelList", [&] {
        const auto forms = frame::forms();
        records::Filters where;
        where.add(orderNo, "c.designationid = ?");
        // One row per batch, counting just its open lines. maketime is part of the grouping, so a
        // batch whose lines differ in time gives several rows. The standard value comes from
        // t_goods, or from t_semigoods where the first has none.
        return toResultFile(
            "SELECT count(*), c.designationid, c.destno, d.name, " + forms.dayText("c.maketime") +
                ", c.currentnum, c.totalnum, max(c.artname), max(c.artbatch), " +
                forms.numberText("max(coalesce(g.std_value, s.std_value))", 3) +
                " FROM t_combination c LEFT JOIN t_dest d ON d.code = c.destno LEFT JOIN t_goods g ON g.code = "
                "c.artcd LEFT JOIN t_semigoods s ON s.code = c.artcd WHERE COALESCE(c.status, '0') = '0'" +
                where.sql +
                " GROUP BY c.designationid, c.destno, d.name, c.maketime, c.currentnum, c.totalnum ORDER BY "
                "c.designationid, c.currentnum",
            where.params);
    });
}

std::int32_t Cls_Combination::GetSheetBatches(const std::string& productTable)
{
    // The table's name goes into the statement: only these two.
    if (productTable != "t_goods" && productTable != "t_semigoods") return records::kFailed;
    return guarded("GetSheetBatches", [&] {
        const auto forms = frame::forms();
        // The lines of a batch agree in these columns, so DISTINCT folds them into one row. A
        // batch stays listed as long as one of its lines is open.
        return toResultFile(
            "SELECT DISTINCT c.designationid, " + forms.dayText("c.maketime") +
                ", k.name, c.artcd, g.symbol, g.name, " + forms.numberText("g.std_value", 3) + ", u.name, " +
                forms.numberText("g.tare", 3) + ", g.memo1, g.scale_mode, " + forms.numberText("p.denotenum", 3) +
                ", c.artbatch, c.currentnum FROM t_combination c LEFT JOIN " + productTable +
                " g ON g.code = c.artcd LEFT JOIN " + productTable +
                "_class k ON k.code = g.class_code LEFT JOIN t_unit u ON u.code = g.unit_code LEFT JOIN t_product p "
                "ON p.orderno = c.designationid WHERE c.designationid = ? AND COALESCE(c.status, '0') = '0' ORDER BY "
                "c.designationid, c.artbatch, c.currentnum",
            {OrderNo});
    });
}

std::int32_t Cls_Combination::GetLotDataOfOrders(const std::vector<std::string>& orderNos)
{
    return guarded("GetLotDataOfOrders", [&] {
        const records::Filters f = resultFilters(*this, false);
        std::string in;
        frame::SqlParams params;
        for (const std::string& o : orderNos) {
            in += in.empty() ? "?" : ", ?";
            params.push_back(o);
        }
        // An empty list would make "IN ()", which PostgreSQL rejects. In the statement the orders
        // come before the filters, so their values are bound first: three orders give "?, ?, ?"
        // and then the filter values.
        if (in.empty()) return 0;
        params.insert(params.end(), f.params.begin(), f.params.end());
        return toResultFile(
            "SELECT d.designationid, d.artcd, d.artbatch, d.stockcd, d.stockname, d.stockbatch, d.designation, "
            "d.weight1, d.manageid, d.workflg, '', d.maketime, p.name, COALESCE(d.pic2b, 0) FROM "
            "t_combination_detail d LEFT JOIN t_person p ON p.id = d.workno WHERE d.designationid IN (" +
                in + ")" + f.sql +
                " ORDER BY d.designationid, d.artcd, d.artbatch, d.orderflg, d.indexno, d.subindexno",
            params);
    });
}

std::int32_t Cls_Combination::GetPrintList()
{
    return guarded("GetPrintList", [&] {
        // The left joins keep a line whose unit or relation row is missing. A CurrentNum that is
        // no number reads as 0, while AddNew numbers batches from 1.
        return toResultFile(
            "SELECT c.stockcd, c.stockname, c.designation, c.artflg, u.name, c.comment, r.num FROM t_combination c "
            "LEFT JOIN t_unit u ON u.code = c.stockunit LEFT JOIN t_relation r ON r.parent_cd = c.artcd AND "
            "r.order_flg = c.orderflg WHERE c.designationid = ? AND c.currentnum = ? ORDER BY c.currentnum, "
            "c.orderflg",
            {OrderNo, frame::SqlValue::integer(values::ToLongOrZero(CurrentNum))});
    });
}

}  // namespace production
