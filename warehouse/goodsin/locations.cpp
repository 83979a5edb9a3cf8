// Which cells may take a received item, by the rules of its warehouse: the
// location mode (cellflag '0' fixed, '1' free) and the mixing rule (mixflag
// '0' none, '1' allowed, '2' by lot of the same part). Each combination is
// one row of a table, for parts warehouses and for goods warehouses, so that
// a rule is stated once and every list applies it the same way.
#include "warehouse/goodsin/input.h"

#include "warehouse/frame/program.h"
#include "warehouse/stores/stock.h"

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
// The rules of the line's warehouse when it holds goods.
constexpr const char* kGoodsRulesOf =
    "SELECT cellflag, mixflag, flag1 FROM t_stock WHERE stockno = ? AND flag1 IN ('1', '2')";

constexpr const char* kStockAtCell = "SELECT 1 FROM t_detail d WHERE d.stock_no = t.stock_no AND d.cellno = t.cellno";

// The select of one rule's cells as column cellno, and its values.
std::string cellsOf(const CellRule& rule, const std::string& defaultStock, const Cls_Input& in, frame::SqlParams& p)
{
    if (rule.source == Source::OwnCell || rule.source == Source::OwnCellOfLot) {
        std::string sql = "SELECT i.cellno FROM t_item i WHERE i.code = ? AND i.type = ?";
        p.insert(p.end(), {in.Item_Code, in.Item_Type});
        if (rule.source == Source::OwnCellOfLot) {
            sql +=
                " AND (NOT EXISTS (SELECT 1 FROM t_detail d WHERE d.item_code = i.code AND d.item_type = i.type) "
                "OR EXISTS (SELECT 1 FROM t_detail d WHERE d.item_code = i.code AND d.item_type = i.type AND "
                "d.lotno = ?))";
            p.push_back(in.LotNo);
        }
        return sql;
    }
    std::string sql = "SELECT t.cellno FROM t_total t WHERE t.stock_no = ?";
    p.push_back(rule.source == Source::DefaultWarehouse ? defaultStock : in.StockNo);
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

}  // namespace

LocationRules Cls_Input::rulesFrom(const std::string& row, std::string* defaultStock) const
{
    LocationRules r;
    r.cellflag = wholeNumber(frame::NthField(row, 1, "\t"));
    r.mixflag = wholeNumber(frame::NthField(row, 2, "\t"));
    r.goods = frame::NthField(row, 3, "\t") != "0";
    if (defaultStock) *defaultStock = frame::NthField(row, 4, "\t");
    // The screens read the rules of the warehouse last examined here.
    stores::CurMixFlag = r.mixflag;
    stores::CurCellFlag = r.cellflag;
    return r;
}

CellChoice Cls_Input::GetCellnoEx(const std::string& CellNo, const std::string& celllist)
{
    CellChoice choice;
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
        std::string sql = std::string("SELECT ") + (rule->distinct ? "DISTINCT " : "") + "cellno FROM (" +
                          cellsOf(*rule, defaultStock, *this, p) + ") c WHERE cellno <> ''";
        if (!rules.goods && !CellNo.empty()) {
            sql += " AND cellno LIKE ? ESCAPE '\\'";
            p.push_back(likeEscaped(CellNo) + "%");
        }
        const std::vector<std::string> left = cellsListed(celllist);
        if (!left.empty()) {
            sql += " AND cellno NOT IN (?";
            for (std::size_t i = 1; i < left.size(); ++i) sql += ", ?";
            sql += ")";
            p.insert(p.end(), left.begin(), left.end());
        }
        return toResultFile(sql + " LIMIT " + std::to_string(rule->limit), p);
    });
    return choice;
}

}  // namespace goodsin
