#include "warehouse/goodsin/item_labels.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/label_handoff.h"

namespace goodsin {

namespace {

// The label query's columns in the peer's order, the text ones freed of
// line breaks and tabs by the database (bound characters), so that every
// row stays one line of the result file.
struct LabelColumn {
    const char* expr;
    bool text;
};
// clang-format off
constexpr LabelColumn kLabelColumns[] = {
    {"i.class_code", true}, {"i.dept_code", true}, {"i.type", true}, {"i.name", true}, {"i.qm740", true},
    {"i.weight", false}, {"i.price", false}, {"i.tare", false}, {"i.content", false},
    {"i.memo1", true}, {"i.memo2", true}, {"i.memo3", true}, {"i.memo4", true}, {"i.memo5", true},
    {"r.name", true}, {"c.name", true}, {"d.name", true}, {"s.name", true}, {"u.name", true},
    {"p.name", true}, {"p.person", true}, {"p.postno", true}, {"p.address", true}, {"p.tel", true}, {"p.fax", true},
    {"t.realnum", false}, {"t.innum", false}, {"t.outnum", false},
    {"t.firstindate", false}, {"t.lastindate", false}, {"t.lastoutdate", false}, {"t.checkdate", false},
    {"t.calnum", false}, {"t.memo1", true}, {"t.memo2", true}, {"t.memo3", true}, {"t.memo4", true},
    {"a.cell_no", true}, {"a.orderdate", false}, {"a.indexno", false}, {"a.stock_no", true},
    {"a.item_code", true}, {"a.orderno", true}, {"a.supply_code", true}, {"a.denotenum", false},
    {"a.realnum", false}, {"a.reason_code", true}, {"a.lotno", true}, {"a.groupno", true},
    {"a.memo1", true}, {"a.memo2", true}, {"a.memo3", true}, {"a.memo4", true}, {"i.scaleno", true},
};
// clang-format on

// The location text tanano8: warehouse, then the cell's first, middle and
// last two characters.
const frame::DialectSql kLocation{
    "a.stock_no || '-' || left(a.cell_no, 2) || '-' || substr(a.cell_no, 3, 2) || '-' || right(a.cell_no, 2)",
    "a.stock_no || '-' || substr(a.cell_no, 1, 2) || '-' || substr(a.cell_no, 3, 2) || '-' || substr(a.cell_no, -2)",
};

// The stock row of the line's cell and mixed-load slot: a cell of several
// slots gives one label per line all the same.
constexpr const char* kLabelFrom =
    " FROM t_input a LEFT JOIN t_stock s ON a.stock_no = s.stockno "
    "LEFT JOIN t_total t ON t.item_code = a.item_code AND t.item_type = a.item_type AND t.stock_no = a.stock_no "
    "AND t.cellno = a.cell_no AND t.mixno = a.mix_no "
    "LEFT JOIN t_item i ON i.code = a.item_code AND i.type = a.item_type "
    "LEFT JOIN t_reason r ON r.code = a.reason_code LEFT JOIN t_supply p ON p.code = a.supply_code "
    "LEFT JOIN t_unit u ON u.code = i.unit_code LEFT JOIN t_class c ON c.code = i.class_code "
    "LEFT JOIN t_dept d ON d.code = i.dept_code "
    "WHERE a.orderno = ? AND a.status = '0' ORDER BY a.indexno, a.lotno, i.code";

}  // namespace

ItemLabelRows::ItemLabelRows() : RecordBase("Cls_Input") {}

std::optional<std::vector<std::string>> ItemLabelRows::Lines(const std::string& orderNo) const
{
    using Lines = std::optional<std::vector<std::string>>;
    return guardedAs<Lines>("LabelQuery", std::nullopt, [&]() -> Lines {
        std::string sql = "SELECT ";
        frame::SqlParams params;
        for (const LabelColumn& c : kLabelColumns) {
            if (c.text) {
                sql += "replace(replace(replace(" + std::string(c.expr) + ", ?, ' '), ?, ' '), ?, ' '), ";
                for (const char* breakChar : {"\r", "\n", "\t"}) params.push_back(std::string(breakChar));
            } else {
                sql += std::string(c.expr) + ", ";
            }
        }
        sql += frame::sqlText(kLocation);
        sql += kLabelFrom;
        params.push_back(orderNo);
        if (toResultFile(sql, params) < 0) return std::nullopt;
        std::vector<std::string> lines;
        for (const std::string& row : frame::QueryResultLines(frame::program().paths.queryResultFile)) {
            std::string line;
            std::size_t from = 0;
            for (;;) {
                const std::size_t tab = row.find('\t', from);
                line += goodslines::HandoffValue(row.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
                if (tab == std::string::npos) break;
                line += ',';
                from = tab + 1;
            }
            // Only the peer's own lines begin with its mark.
            if (line.rfind("_@", 0) == 0) line.replace(1, 1, "＠");
            lines.push_back(line + ",1");
        }
        return lines;
    });
}

}  // namespace goodsin
