#include "warehouse/stores/cell.h"

#include "cell_rows.h"

#include "platform/vb.h"
#include "warehouse/frame/messages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_set>

namespace stores {
namespace {

using records::kAddFailedBox;
using records::kDeleteFailedBox;
using records::kExistsBox;
using records::kUpdateFailedBox;

constexpr const char* kRules = "SELECT cellflag,mixflag,fifoflag,flag1 FROM t_stock WHERE stockno = ?";
constexpr const char* kDimensions = "SELECT type,maxbank,maxbay,maxlevel,maxmix FROM t_stock WHERE stockno = ?";
constexpr const char* kInsertCell =
    "INSERT INTO t_total (stock_no,cellno,item_code,item_type,mixno,realnum,innum,outnum,oldnum,calnum,"
    "firstindate,lastindate,lastoutdate,checkdate,updatedate,memo1,memo2,memo3,memo4,usage) "
    "VALUES (?,?,'','','1',0,0,0,0,0,NULL,NULL,NULL,NULL,NULL,'','','','','0')";
constexpr const char* kCellNumbers = "SELECT DISTINCT cellno FROM t_total WHERE stock_no = ?";
constexpr const char* kStocks = "SELECT stockno,name FROM t_stock ORDER BY stockno";
constexpr const char* kDeleteEmptyRows = "DELETE FROM t_total WHERE stock_no = ? AND cellno = ? AND item_code = ''";
constexpr const char* kStockInRange =
    "SELECT cellno FROM t_detail WHERE stock_no = ? AND cellno >= ? AND cellno <= ? AND item_code <> '' LIMIT 1";
constexpr const char* kSetMemo = "UPDATE t_total SET memo1 = ? WHERE stock_no = ? AND cellno = ?";
constexpr const char* kHasEmptyRow =
    "SELECT cellno FROM t_total WHERE stock_no = ? AND cellno = ? AND item_code = '' LIMIT 1";
// The open lines of goods-in, goods-out and stocktaking at a cell.
constexpr std::array<const char*, 3> kOpenMixNo = {
    "SELECT max(mix_no) FROM t_input WHERE stock_no = ? AND cell_no = ? AND status < '3'",
    "SELECT max(mix_no) FROM t_output WHERE stock_no = ? AND cell_no = ? AND status < '3'",
    "SELECT max(mix_no) FROM t_check WHERE stock_no = ? AND cell_no = ? AND status < '3'"};

// The master of a warehouse's goods kind and its type column.
struct GoodsMaster {
    char kind;
    const char* table;
    const char* typeColumn;
};
constexpr std::array<GoodsMaster, 3> kGoodsMasters = {
    {{'0', "t_item", "type"}, {'1', "t_semigoods", "symbol"}, {'2', "t_goods", "symbol"}}};

const GoodsMaster& goodsMasterOf(const std::string& kind)
{
    for (const GoodsMaster& m : kGoodsMasters)
        if (kind.size() == 1 && kind[0] == m.kind) return m;
    throw records::RecordFault("倉庫の品目区分が正しくありません: [" + kind + "]");
}

}  // namespace

Cls_Cell::Cls_Cell() : records::RecordBase("Cls_Cell") {}

std::int32_t Cls_Cell::GetDatList()
{
    return guarded("GetDatList", [&] {
        const std::string rules = firstRow(kRules, {StockNo});
        if (rules.empty()) return 0;
        const GoodsMaster& m = goodsMasterOf(frame::NthField(rules, 4, "\t"));
        std::string sql = std::string("SELECT DISTINCT t.cellno,1 AS mixno,t.stock_no,1 AS mixcount,d.item_code,") +
                          "d.item_type,m.name,t.memo1 FROM t_total t LEFT JOIN t_detail d ON d.stock_no = t.stock_no "
                          "AND d.cellno = t.cellno LEFT JOIN " +
                          m.table + " m ON m.code = d.item_code AND m." + m.typeColumn + " = d.item_type WHERE 1 = 1";
        records::Filters f;
        f.add(StockNo, "t.stock_no = ?");
        f.add(SearchCell1, "t.cellno >= ?");
        f.add(SearchCell2, "t.cellno <= ?");
        f.add(SearchCode, frame::forms().contains("m.code"));
        f.add(SearchType, frame::forms().contains(std::string("m.") + m.typeColumn));
        return toResultFile(sql + f.sql + " ORDER BY t.cellno,d.item_code,d.item_type", f.params);
    });
}

std::int32_t Cls_Cell::GetDatList3(const std::string& cellNo)
{
    return guarded("GetDatList3", [&] {
        if (cellNo.size() < 6 || cellNo[5] < '0' || cellNo[5] > '9')
            throw records::RecordFault("棚番の6桁目が数字ではありません: [" + cellNo + "]");
        const int slot = cellNo[5] - '0';
        if (slot == 1) return 1;
        const std::string previous = cellNo.substr(0, 5) + std::to_string(slot - 1);
        return cellExists(StockNo, previous) == 1 ? 1 : -1;
    });
}

std::int32_t Cls_Cell::GetDatList2()
{
    return guarded("GetDatList2", [&] { return toFixedFile(kDimensions, {StockNo}); });
}

std::int32_t Cls_Cell::AddData(std::int16_t bank, std::int16_t bay, std::int16_t level, std::int16_t slot)
{
    return guarded("AddData", [&] {
        // Each part has its fixed digits; a wider number would shift the others.
        if (bank < 0 || bank > 99 || level < 0 || level > 99 || bay < 0 || bay > 9 || slot < 0 || slot > 9) return -1;
        char cell[8];
        std::snprintf(cell, sizeof cell, "%02d%02d%d%d", bank, level, bay, slot);
        return AddCell(cell);
    });
}

std::int32_t Cls_Cell::AddCell(const std::string& cellNo)
{
    return guarded("AddCell", [&] {
        const std::int32_t existing = cellExists(StockNo, cellNo);
        if (existing == 1) return -1;
        // A cell of an unknown warehouse would stand outside every list.
        if (existing < 0 || !fits("AddCell", "t_total", {{"cellno", cellNo}}) || warehouseExists(StockNo) != 1 ||
            !execute(kInsertCell, {StockNo, cellNo})) {
            frame::ErrorBox(kAddFailedBox);
            return -1;
        }
        return 1;
    });
}

std::int32_t Cls_Cell::Exists()
{
    return guarded("Exists", [&] { return cellExists(StockNo, CellNo); });
}

std::int32_t Cls_Cell::InitCBData()
{
    return guarded("InitCBData", [&] { return toResultFile(kStocks); });
}

std::int32_t Cls_Cell::Delete2()
{
    return guarded("Delete2", [&] {
        if (!execute(kDeleteEmptyRows, {StockNo, CellNo})) {
            frame::ErrorBox(kDeleteFailedBox);
            return -1;
        }
        return 1;
    });
}

std::int32_t Cls_Cell::DelCheck2()
{
    return guarded("DelCheck2", [&] {
        return anyRow(kStockInRange, {StockNo, SearchCell1, SearchCell2}) == 0 ? 1 : -1;
    });
}

std::int32_t Cls_Cell::Update()
{
    return guarded("Update", [&] {
        if (!fits("Update", "t_total", {{"memo1", Memo}})) return -1;
        return execute(kSetMemo, {Memo, StockNo, CellNo}) ? 1 : -1;
    });
}

std::int32_t Cls_Cell::DelCheck3()
{
    return guarded("DelCheck3", [&] { return anyRow(kHasEmptyRow, {StockNo, CellNo}) == 1 ? -1 : 1; });
}

std::string Cls_Cell::MaxNoCheck()
{
    return guardedText("MaxNoCheck", [&] {
        std::string highest;
        for (const char* sql : kOpenMixNo) highest = std::max(highest, firstField(sql, {StockNo, CellNo}));
        return highest;
    });
}

std::optional<ShelfLimits> Cls_Cell::GetShelfLimits()
{
    std::optional<ShelfLimits> limits;
    guarded("GetShelfLimits", [&] {
        const std::string row = firstRow(kDimensions, {StockNo});
        if (row.empty()) return 0;
        const auto number = [&row](int n) {
            return static_cast<int>(platform::vb::Val(frame::NthField(row, n, "\t")));
        };
        limits = ShelfLimits{.type = frame::NthField(row, 1, "\t"),
                             .maxBank = number(2),
                             .maxBay = number(3),
                             .maxLevel = number(4),
                             .maxMix = number(5)};
        return 1;
    });
    return limits;
}

std::int32_t Cls_Cell::StoreFlatShelfRange(const FlatShelfPlan& plan, std::vector<std::string>* stored,
                                           const CellProgress& progress)
{
    if (!plan.refusal.empty()) return 0;
    return storeCells("StoreFlatShelfRange", plan.cells, stored, progress);
}

std::int32_t Cls_Cell::StoreOrdinaryShelfRange(const std::vector<std::string>& numbers,
                                               std::vector<std::string>* stored, const CellProgress& progress)
{
    return storeCells("StoreOrdinaryShelfRange", numbers, stored, progress);
}

std::int32_t Cls_Cell::storeCells(const char* operation, const std::vector<std::string>& numbers,
                                  std::vector<std::string>* stored, const CellProgress& progress)
{
    std::vector<std::string> added;
    const std::int32_t result = guarded(operation, [&] {
        // A range stands whole or not at all: a run that fails midway would
        // leave the user guessing which cells exist.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if (warehouseExists(StockNo) != 1) return -1;
        if (toResultFile(kCellNumbers, {StockNo}) < 0) return -1;
        std::unordered_set<std::string> existing;
        for (const std::string& line : frame::QueryResultLines(resultFile_)) existing.insert(platform::vb::Trim(line));
        std::vector<std::string> missing;
        for (const std::string& n : numbers) {
            if (!existing.insert(n).second) continue;
            if (!fits(operation, "t_total", {{"cellno", n}})) return -1;
            missing.push_back(n);
        }
        const std::string fullGroup = detail::InsertCells(detail::kCellsPerStatement);
        const long total = static_cast<long>(missing.size());
        for (std::size_t first = 0; first < missing.size(); first += detail::kCellsPerStatement) {
            const std::size_t rows = std::min(detail::kCellsPerStatement, missing.size() - first);
            frame::SqlParams values;
            for (std::size_t i = first; i < first + rows; ++i) values.insert(values.end(), {StockNo, missing[i]});
            if (!execute(rows == detail::kCellsPerStatement ? fullGroup : detail::InsertCells(rows), values)) return -1;
            if (progress)
                for (std::size_t i = first + 1; i <= first + rows; ++i)
                    if (i % 100 == 0 || static_cast<long>(i) == total) progress(static_cast<long>(i), total);
        }
        if (!scope.Commit()) return -1;
        added = std::move(missing);
        return static_cast<std::int32_t>(added.size());
    });
    if (result < 0) {
        frame::ErrorBox(kAddFailedBox);
        return -1;
    }
    if (stored) *stored = std::move(added);
    return result;
}

}  // namespace stores
