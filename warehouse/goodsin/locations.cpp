// Which cells may take a received item, by the rules of its warehouse: the
// location mode (cellflag '0' fixed, '1' free) and the mixing rule (mixflag
// '0' none, '1' allowed, '2' by lot of the same part). Each combination is
// one row of a table, for parts warehouses and for goods warehouses, so that
// a rule is stated once and every list applies it the same way.
#include "warehouse/goodsin/input.h"

#include "warehouse/frame/program.h"

#include <array>

namespace goodsin {
namespace {

// Where the offered cells come from.
enum class Source {
    DefaultWarehouse,  // the cells of the item's default warehouse
    LineWarehouse,     // the cells of the line's warehouse StockNo
    OwnCell,           // the part's own cell in the master
    OwnCellOfLot,      // the own cell, while the part has no stock of another lot only
};
// Which cells of the source are offered, by what they hold.
enum class Occupancy { Any, Empty, EmptyOrSameItem, EmptyOrSameCode };

struct CellRule {
    std::int16_t cellflag;
    std::int16_t mixflag;
    Source source;
    Occupancy occupancy;
    bool distinct;  // the free warehouse without mixing lists its mix slots as they are
    int limit;
};

constexpr std::array<CellRule, 6> kPartsRules{{
    {1, 1, Source::DefaultWarehouse, Occupancy::Any, true, 999},
    {1, 2, Source::LineWarehouse, Occupancy::EmptyOrSameItem, true, 999},
    {1, 0, Source::DefaultWarehouse, Occupancy::Empty, false, 999},
    {0, 0, Source::OwnCellOfLot, Occupancy::Any, true, 1},
    {0, 1, Source::OwnCell, Occupancy::Any, true, 999},
    {0, 2, Source::OwnCell, Occupancy::Any, true, 999},
}};
constexpr std::array<CellRule, 6> kGoodsRules{{
    {1, 1, Source::LineWarehouse, Occupancy::Any, true, 999},
    {1, 2, Source::LineWarehouse, Occupancy::EmptyOrSameCode, true, 999},
    {1, 0, Source::LineWarehouse, Occupancy::Empty, true, 999},
    {0, 0, Source::LineWarehouse, Occupancy::EmptyOrSameCode, true, 999},
    {0, 1, Source::LineWarehouse, Occupancy::Any, true, 999},
    {0, 2, Source::LineWarehouse, Occupancy::Any, true, 999},
}};

const CellRule* ruleFor(const std::array<CellRule, 6>& rules, const LocationRules& r)
{
    for (const CellRule& c : rules)
        if (c.cellflag == r.cellflag && c.mixflag == r.mixflag) return &c;
    return nullptr;
}

// The rules of the part's default warehouse when it holds parts; its
// warehouse and own cell with them.
constexpr const char* kPartRules =
    "SELECT s.cellflag, s.mixflag, s.flag1, i.stock_no, i.cellno FROM t_item i JOIN t_stock s "
    "ON s.stockno = i.stock_no WHERE i.code = ? AND i.type = ? AND s.flag1 = '0'";
// The same of the part's code, for the instruction screens' proposal.
constexpr const char* kCodeRules =
    "SELECT s.cellflag, s.mixflag, s.flag1, i.stock_no, i.cellno FROM t_item i JOIN t_stock s "
    "ON s.stockno = i.stock_no WHERE i.code = ? ORDER BY i.type LIMIT 1";
// The cells of the line's own rows in warehouse StockNo, with their lots.
constexpr const char* kLineCells =
    "SELECT cell_no, lotno FROM t_input WHERE item_code = ? AND item_type = ? AND orderno = ? AND "
    "indexno = ? AND cell_no IN (SELECT cellno FROM t_total WHERE stock_no = ?)";
constexpr const char* kOwnLocation = "SELECT 1 FROM t_item WHERE code = ? AND type = ? AND stock_no = ? AND cellno = ?";
// The default warehouse of an item by the master a screen names: a part's
// own, else one warehouse of that kind of goods. Lists come in warehouse
// order, so that the first is the same on both databases.
struct DefaultWarehouse {
    const char* tableName;
    const char* sql;
};
constexpr std::array<DefaultWarehouse, 4> kDefaultWarehouses{{
    {"t_item", "SELECT DISTINCT stock_no FROM t_item WHERE code = ? AND type = ?"},
    {"t_goods", "SELECT stockno FROM t_stock WHERE flag1 = '2' ORDER BY stockno LIMIT 1"},
    {"t_semigoods", "SELECT stockno FROM t_stock WHERE flag1 = '1' ORDER BY stockno LIMIT 1"},
    {"other", "SELECT stockno FROM t_stock WHERE flag1 IN ('1', '2') ORDER BY stockno LIMIT 1"},
}};
// The warehouses like warehouse StockNo: for parts by the same location,
// picking and mixing rules (whatever goods they hold), for goods by the
// same kind of goods.
constexpr const char* kLikeForParts =
    "SELECT DISTINCT s.stockno FROM t_stock s JOIN t_stock w ON w.stockno = ? WHERE "
    "COALESCE(s.cellflag, '') = COALESCE(w.cellflag, '') AND COALESCE(s.fifoflag, '') = COALESCE(w.fifoflag, '') "
    "AND COALESCE(s.mixflag, '') = COALESCE(w.mixflag, '') ORDER BY s.stockno";
constexpr const char* kLikeForGoods =
    "SELECT DISTINCT s.stockno FROM t_stock s JOIN t_stock w ON w.stockno = ? WHERE "
    "COALESCE(s.flag1, '') = COALESCE(w.flag1, '') ORDER BY s.stockno";
// The rules of a part's default warehouse, whatever goods it holds.
constexpr const char* kCheckRules =
    "SELECT s.cellflag, s.mixflag, s.flag1, i.stock_no, i.cellno FROM t_item i JOIN t_stock s "
    "ON s.stockno = i.stock_no WHERE i.code = ? AND i.type = ?";
// The rules of the line's warehouse when it holds goods.
constexpr const char* kGoodsRulesOf =
    "SELECT cellflag, mixflag, flag1 FROM t_stock WHERE stockno = ? AND flag1 IN ('1', '2')";

constexpr const char* kStockAtCell = "SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno";

// How a list finds the part's own cell and stock: by code and type, or
// (the cell proposal of the instruction screens) by code alone.
enum class PartKey { CodeAndType, Code };

// The select of one rule's cells as column cellno, and its values. The
// cells of the default warehouse are those of the line's warehouse once
// the line names one: a cell is saved against the line's warehouse, so a
// cell of another one would record goods where they are not.
std::string cellsOf(const CellRule& rule, PartKey key, const std::string& defaultStock, const Cls_Input& in,
                    frame::SqlParams& p)
{
    if (rule.source == Source::OwnCell || rule.source == Source::OwnCellOfLot) {
        const bool typed = key == PartKey::CodeAndType;
        const std::string same = typed ? "d.item_code = i.code AND d.item_type = i.type" : "d.item_code = i.code";
        std::string sql =
            std::string("SELECT i.cellno FROM t_item i WHERE i.code = ?") + (typed ? " AND i.type = ?" : "");
        p.push_back(in.Item_Code);
        if (typed) p.push_back(in.Item_Type);
        if (rule.source == Source::OwnCellOfLot) {
            sql += " AND (NOT EXISTS (SELECT 1 FROM t_detail d WHERE " + same +
                   ") OR EXISTS (SELECT 1 FROM t_detail d WHERE " + same + " AND d.lotno = ?))";
            p.push_back(in.LotNo);
        }
        return sql;
    }
    std::string sql = "SELECT t.cellno FROM t_total t WHERE t.stock_no = ?";
    p.push_back(rule.source == Source::DefaultWarehouse && in.StockNo.empty() ? defaultStock : in.StockNo);
    const std::string empty = std::string("NOT EXISTS (") + kStockAtCell + ")";
    switch (rule.occupancy) {
        case Occupancy::Any:
            break;
        case Occupancy::Empty:
            sql += " AND " + empty;
            break;
        case Occupancy::EmptyOrSameItem:
            sql += " AND (" + empty + " OR EXISTS (" + kStockAtCell + " AND d.item_code = ? AND d.item_type = ?))";
            p.insert(p.end(), {in.Item_Code, in.Item_Type});
            break;
        case Occupancy::EmptyOrSameCode:
            sql += " AND (" + empty + " OR EXISTS (" + kStockAtCell + " AND d.item_code = ?))";
            p.push_back(in.Item_Code);
            break;
    }
    return sql;
}

// The cells of a comma-separated list, each bound.
std::vector<std::string> cellsListed(const std::string& celllist)
{
    std::vector<std::string> cells;
    std::size_t from = 0;
    while (from < celllist.size()) {
        std::size_t to = celllist.find(',', from);
        if (to == std::string::npos) to = celllist.size();
        std::string c = celllist.substr(from, to - from);
        const std::size_t b = c.find_first_not_of(' ');
        if (b != std::string::npos) cells.push_back(c.substr(b, c.find_last_not_of(' ') - b + 1));
        from = to + 1;
    }
    return cells;
}

// The cells that remain after the list's own filters, as one statement.
// pattern: a LIKE pattern the cells must match, or empty.
std::string cellSelect(const CellRule& rule, PartKey key, const std::string& defaultStock, const Cls_Input& in,
                       const std::string& pattern, const std::string& celllist, int limit, frame::SqlParams& p,
                       const std::string* onlyCell = nullptr)
{
    std::string sql = std::string("SELECT ") + (rule.distinct ? "DISTINCT " : "") + "cellno FROM (" +
                      cellsOf(rule, key, defaultStock, in, p) + ") c WHERE cellno IS NOT NULL";
    if (key == PartKey::CodeAndType) sql += " AND cellno <> ''";
    if (!pattern.empty()) {
        sql += " AND cellno LIKE ? ESCAPE '\\'";
        p.push_back(pattern);
    }
    if (onlyCell) {
        sql += " AND cellno = ?";
        p.push_back(*onlyCell);
    }
    const std::vector<std::string> left = cellsListed(celllist);
    if (!left.empty()) {
        sql += " AND cellno NOT IN (?";
        for (std::size_t i = 1; i < left.size(); ++i) sql += ", ?";
        sql += ")";
        p.insert(p.end(), left.begin(), left.end());
    }
    // In cell order, so that the first proposal is the same cell on both
    // databases.
    return sql + " ORDER BY cellno LIMIT " + std::to_string(limit);
}

}  // namespace

LocationRules Cls_Input::rulesFrom(const std::string& row, std::string* defaultStock) const
{
    LocationRules r;
    r.cellflag = wholeNumber(frame::NthField(row, 1, "\t"));
    r.mixflag = wholeNumber(frame::NthField(row, 2, "\t"));
    r.goods = frame::NthField(row, 3, "\t") != "0";
    if (defaultStock) *defaultStock = frame::NthField(row, 4, "\t");
    return r;
}

LocationChoice Cls_Input::GetCellnoEx(const std::string& CellNo, const std::string& celllist)
{
    LocationChoice choice;
    choice.count = guardedAs<std::int32_t>("GetCellnoEx", 0, [&]() -> std::int32_t {
        std::string defaultStock;
        std::string row = firstRow(kPartRules, {Item_Code, Item_Type});
        if (row.empty()) row = firstRow(kGoodsRulesOf, {StockNo});
        if (row.empty()) return 0;
        const LocationRules rules = rulesFrom(row, &defaultStock);
        choice.rules = rules;
        const CellRule* rule = ruleFor(rules.goods ? kGoodsRules : kPartsRules, rules);
        if (!rule) return 0;
        frame::SqlParams p;
        const std::string sql = cellSelect(*rule, PartKey::CodeAndType, defaultStock, *this,
                                           rules.goods || CellNo.empty() ? std::string() : likeEscaped(CellNo) + "%",
                                           celllist, rule->limit, p);
        return toResultFile(sql, p);
    });
    return choice;
}

LocationChoice Cls_Input::GetDoubleCellno(bool GetFirst, bool GetDefault, const std::string& celllist)
{
    LocationChoice choice;
    choice.count = guardedAs<std::int32_t>("GetDoubleCellno", 0, [&]() -> std::int32_t {
        if (GetDefault) {
            choice.text = bufferText(kLineCells, {Item_Code, Item_Type, OrderNo, line(), StockNo});
            if (!choice.text.empty()) return 0;
        }
        // Only parts have a default location.
        if (GetTargetTable() != goodslines::Master::Item) return 0;
        std::string defaultStock;
        const std::string row = firstRow(kCodeRules, {Item_Code});
        if (row.empty()) return 0;
        const LocationRules rules = rulesFrom(row, &defaultStock);
        choice.rules = rules;
        CellRule rule;
        if (const CellRule* r = ruleFor(kPartsRules, rules))
            rule = *r;
        else
            return 0;
        // The proposal lists each cell once, up to 100; GetFirst asks for
        // one, and for the own cells as they are.
        rule.distinct = true;
        const bool ownCells = rule.source == Source::OwnCell || rule.source == Source::OwnCellOfLot;
        const int limit = ownCells ? rule.limit : GetFirst ? 1 : 100;
        frame::SqlParams p;
        const std::string sql = cellSelect(rule, PartKey::Code, defaultStock, *this, {}, celllist, limit, p);
        if (GetFirst) {
            choice.text = bufferText(sql, p);
            return 0;
        }
        return toResultFile(sql, p);
    });
    return choice;
}

std::string Cls_Input::GetMixNobyStockCell()
{
    return guardedText("GetMixNobyStockCell", [&] {
        return anyRow(kOwnLocation, {Item_Code, Item_Type, StockNo, CellNo}) == 1 ? std::string("1") : std::string();
    });
}

LocationChoice Cls_Input::GetDoubleStockNo(bool GetFirst, const std::string& TableName)
{
    LocationChoice choice;
    choice.count = guardedAs<std::int32_t>("GetDoubleStockNo", 0, [&]() -> std::int32_t {
        const DefaultWarehouse* d = nullptr;
        for (const DefaultWarehouse& w : kDefaultWarehouses)
            if (TableName == w.tableName) d = &w;
        if (!d) throw records::RecordFault("マスタ名が不正です: " + TableName);
        const bool parts = d == &kDefaultWarehouses[0];
        if (StockNo.empty()) {
            const std::string first = parts ? firstField(d->sql, {Item_Code, Item_Type}) : firstField(d->sql, {});
            if (first.empty()) return 0;
            StockNo = first;
        }
        const char* like = parts ? kLikeForParts : kLikeForGoods;
        if (GetFirst) {
            choice.text = bufferText(like, {StockNo});
            return 0;
        }
        return toResultFile(like, {StockNo});
    });
    return choice;
}

std::int32_t Cls_Input::CheckCellNo(LocationRules* rulesRead)
{
    return guardedAs<std::int32_t>("CheckCellNo", 0, [&]() -> std::int32_t {
        const std::string row = firstRow(kCheckRules, {Item_Code, Item_Type});
        if (row.empty()) throw records::RecordFault("部品の既定倉庫がありません: " + Item_Code);
        std::string defaultStock;
        const LocationRules rules = rulesFrom(row, &defaultStock);
        if (rulesRead) *rulesRead = rules;
        const CellRule* rule = ruleFor(kPartsRules, rules);
        if (!rule) return 0;
        // The cell must be one the cell lists would offer for the line's
        // warehouse; a rule bound to the part's default location holds
        // only there.
        if (rule->source != Source::LineWarehouse && StockNo != defaultStock) return 0;
        // The cell once, however many mix slots of it the rule's list holds
        // (a free warehouse without mixing lists every slot of a cell).
        CellRule once = *rule;
        once.distinct = true;
        frame::SqlParams p;
        const std::string sql = cellSelect(once, PartKey::CodeAndType, defaultStock, *this, {}, {}, 2, p, &CellNo);
        return toResultFile(sql, p) == 1 ? 1 : 0;
    });
}

}  // namespace goodsin
