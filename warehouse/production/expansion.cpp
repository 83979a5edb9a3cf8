// The expansion of an open production order by its recipe: per material
// line its per-batch figures, one mixing line per batch and the goods-out
// demand of the material, merged as [FACTGETSET] CIPMODE says. A material
// made of other materials (its own recipe, walked by WalkRealRecipe) is
// expanded into them: they inherit the batches, unit, scale and position of
// the line they hang from, so that each gets its mixing lines and demand.
#include "warehouse/production/produce.h"

#include "row_statements.h"

#include "warehouse/frame/program.h"
#include "warehouse/products/products.h"
#include "wmscore/stockrows/stock_rows.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace production {

namespace {

// How the demand of one expansion is gathered into goods-out lines.
enum class Merge { PerOrder = 0, PerRun = 1, PerBatch = 2, None = 3 };

Merge mergeMode()
{
    const std::int16_t mode = frame::program().settings.int16("FACTGETSET", "CIPMODE");
    return mode >= 0 && mode <= 2 ? static_cast<Merge>(mode) : Merge::None;
}

// Link kinds of the lines that are materials: they make demand and mixing.
bool isMaterial(const std::string& kind)
{
    return kind == "2" || kind == "4" || kind == "5";
}

double number(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::int16_t smallOr1(const std::string& text)
{
    return text.empty() ? std::int16_t{1} : static_cast<std::int16_t>(std::atoi(text.c_str()));
}

// One recipe line being expanded (the per-batch figures of its material).
struct ExpansionLine {
    std::string orderNo;
    std::string code, type, stockNo, cellNo;
    double target = 0, maximum = 0, minimum = 0;
    std::int32_t wholeBatches = 0;  // N
    double batches = 0;             // B
    std::string kind;
    double tare = 0;
    std::string product, productBatch, productName, materialName;
    std::int16_t position = 1, workMode = 1;
    std::string comment, unit, scale, scaleMode;
};

// The columns of the line query, in its order.
enum Col {
    cIndex = 1,
    cProduct,
    cBatch,
    cBatchWeight,
    cQuantity,
    cProductName,
    cStd,
    cScaleMode,
    cCode,
    cType,
    cStock,
    cCell,
    cNum,
    cMax,
    cMin,
    cKind,
    cTare,
    cName,
    cMode,
    cPosition,
    cMemo,
    cUnit,
    cScale
};

std::string batchCode(const std::string& code, std::int32_t n, std::int32_t wholeBatches)
{
    if (wholeBatches < 2) return code;
    if (!code.empty() && code.back() == '-') return code + (n < 10 ? "0" : "") + std::to_string(n);
    return code + "-" + std::to_string(n);
}

}  // namespace

// The work of one Export call, inside its transaction.
class Expansion {
public:
    Expansion(Cls_produce& order, const std::string& date)
        : o_(order), date_(frame::SqlValue::timestamp(frame::BoundDateTime(date))), merge_(mergeMode())
    {
    }

    // Expands one line of the product's recipe and what it is made of, by
    // the walk of its material; false when the walk stopped (its message
    // shown).
    bool expandTop(ExpansionLine line, const products::RecipeWalk& walk)
    {
        if (!walk.ok) return false;
        if (expandNode(line, walk.steps, 0, walk.steps.size(), 1) && isMaterial(line.kind)) ownLine(line);
        return true;
    }

    const frame::SqlValue& date() const { return date_; }

private:
    // line's sub-lines are steps [begin, end) at depth and below; true when
    // it had any (and they were expanded).
    bool expandNode(ExpansionLine& line, const std::vector<products::RecipeStep>& steps, std::size_t begin,
                    std::size_t end, int depth)
    {
        if (begin == end) {
            if (isMaterial(line.kind)) writeMaterial(line);
            return false;
        }
        for (std::size_t i = begin; i < end; ++i) {
            if (steps[i].depth != depth) continue;
            std::size_t next = i + 1;
            while (next < end && steps[next].depth > depth) ++next;
            ExpansionLine sub = line;
            sub.code = steps[i].child;
            sub.type = steps[i].childType;
            sub.kind = std::to_string(steps[i].linkKind);
            sub.tare = number(steps[i].tare);
            sub.target = number(values::FormatQty(steps[i].num, 1, values::kGoodsQty)) * line.target;
            if (expandNode(sub, steps, i + 1, next, depth + 1) && isMaterial(sub.kind)) ownLine(sub);
        }
        return true;
    }

    void must(bool ok, const char* what) const
    {
        if (!ok) throw records::RecordFault(std::string("展開中に書き込めませんでした（") + what + "）。");
    }

    // The goods-out lines of an order as this expansion leaves them: the
    // highest line number and the open line of each material, read once
    // under the order's lock (held until the transaction ends).
    struct OutputOrder {
        bool read = false;
        std::int32_t highest = 0;
        std::map<std::pair<std::string, std::string>, std::int32_t> open;  // code, type -> line
    };

    OutputOrder& outputOrder(const std::string& orderNo)
    {
        OutputOrder& out = orders_[orderNo];
        if (out.read) return out;
        if (const auto lock = stockrows::lockOrder(frame::dialect(), "t_output", orderNo))
            must(o_.execute(lock->text, lock->params), "出庫指示のロック");
        const std::string highest = o_.firstField("SELECT max(indexno) FROM t_output WHERE orderno = ?", {orderNo});
        out.highest = std::max(out.highest, static_cast<std::int32_t>(values::ToDoubleOrZero(highest)));
        // A line is open while it is unfinished and its order-line row not
        // yet allocated.
        const std::int32_t found = o_.toResultFile(
            "SELECT o.item_code, o.item_type, min(o.indexno) FROM t_output o JOIN t_lack k ON k.orderno = o.orderno "
            "AND k.indexno = o.indexno AND k.subindexno = 0 AND k.status = '0' WHERE o.orderno = ? AND o.status = "
            "'0' GROUP BY o.item_code, o.item_type",
            {orderNo});
        if (found < 0) throw records::RecordFault("出庫指示を読めませんでした: " + orderNo);
        for (const std::string& row : frame::QueryResultLines(o_.resultFile_))
            out.open[{frame::NthField(row, 1, "\t"), frame::NthField(row, 2, "\t")}] =
                static_cast<std::int32_t>(values::ToLongOrZero(frame::NthField(row, 3, "\t")));
        out.read = true;
        return out;
    }

    // A goods-out line written at the end, with its order-line row when
    // lack is set.
    void addOutput(const ExpansionLine& l, const std::string& orderNo, std::int32_t lineNo, double quantity, bool lack)
    {
        OutputOrder& out = orders_[orderNo];
        out.highest = std::max(out.highest, lineNo);
        written_[{orderNo, lineNo}] = added_.size();
        added_.push_back({orderNo, lineNo, l.code, l.type, l.stockNo, l.cellNo, quantity, lack});
    }

    // A material made of others is itself issued at its target, without a
    // shortage row of its own.
    void ownLine(const ExpansionLine& l)
    {
        OutputOrder& out = outputOrder(l.orderNo);
        addOutput(l, l.orderNo, out.highest + 1, l.target, false);
    }

    // The merged demand of a material: added to the open line of the
    // goods-out order that has the material and whose order-line row is not
    // yet allocated, else a new line with its order-line row.
    void mergedDemand(const ExpansionLine& l)
    {
        const double q = values::RoundQty(l.target * l.batches, values::kGoodsQty);
        const std::string& orderNo = o_.OutPutOrderNo;
        OutputOrder& out = outputOrder(orderNo);
        const auto open = out.open.find({l.code, l.type});
        if (open == out.open.end()) {
            out.open[{l.code, l.type}] = out.highest + 1;
            addOutput(l, orderNo, out.highest + 1, q, true);
            return;
        }
        const auto own = written_.find({orderNo, open->second});
        double& quantity = own != written_.end() ? added_[own->second].quantity : raised_[{orderNo, open->second}];
        quantity = values::RoundQty(quantity + q, values::kGoodsQty);
    }

public:
    // Writes the mixing lines gathered, a statement of many lines at a time.
    void writeMixing()
    {
        if (!batches_.empty()) must(mixing().Insert(batches_), "配合指示");
    }

    // Writes the demand gathered: the new lines and their order-line rows a
    // statement of many rows at a time, then what is added to lines that
    // were there, one statement per table and order.
    void writeDemand()
    {
        const auto run = [&](const std::string& sql, const frame::SqlParams& params) {
            return o_.execute(sql, params);
        };
        must(
            frame::RunRowStatements(
                {.head = "INSERT INTO t_output (orderno, groupno, indexno, orderdate, dest_code, lotno, period, "
                         "item_code, item_type, stock_no, cell_no, mix_no, denotenum, reason_code, memo1, memo2, "
                         "memo3, memo4, realnum, realdate, procflag, status, typeflag, operateid) VALUES ",
                 .row = "(?, '', ?, ?, '', '', '', ?, ?, ?, ?, '1', ?, '', '', '', '', '', 0, NULL, '1', '0', '0', '')",
                 .perStatement = kRowsPerStatement},
                added_.size(), {}, [&](std::size_t i, frame::SqlParams& params) { bindDemand(added_[i], params); },
                run),
            "t_output");
        std::vector<const DemandRow*> lacks;
        for (const DemandRow& row : added_)
            if (row.lack) lacks.push_back(&row);
        must(
            frame::RunRowStatements(
                {.head = "INSERT INTO t_lack (orderno, indexno, subindexno, orderdate, item_code, "
                         "item_type, stock_no, cell_no, denotenum, status) VALUES ",
                 .row = "(?, ?, 0, ?, ?, ?, ?, ?, ?, '0')",
                 .perStatement = kRowsPerStatement},
                lacks.size(), {}, [&](std::size_t i, frame::SqlParams& params) { bindDemand(*lacks[i], params); }, run),
            "t_lack");
        for (auto from = raised_.begin(); from != raised_.end();) {
            auto to = from;
            std::string cases, lines;
            frame::SqlParams params, at;
            for (std::size_t n = 0;
                 to != raised_.end() && to->first.first == from->first.first && n < kRowsPerStatement; ++to, ++n) {
                cases += " WHEN ? THEN ?";
                lines += n == 0 ? "?" : ", ?";
                params.insert(params.end(),
                              {frame::SqlValue::integer(to->first.second), Cls_produce::decimalValue(to->second)});
                at.push_back(frame::SqlValue::integer(to->first.second));
            }
            params.push_back(from->first.first);
            params.insert(params.end(), at.begin(), at.end());
            const std::string set = " SET denotenum = denotenum + CASE indexno" + cases +
                                    " END WHERE orderno = ? AND indexno IN (" + lines + ") AND ";
            must(o_.execute("UPDATE t_output" + set + "status = '0'", params), "t_output");
            must(o_.execute("UPDATE t_lack" + set + "subindexno = 0", params), "t_lack");
            from = to;
        }
    }

private:
    MixingLines& mixing() const
    {
        if (!o_.mixing_) throw records::RecordFault("配合指示の書き込み先がありません。");
        return *o_.mixing_;
    }

    void writeMaterial(ExpansionLine l)
    {
        if (merge_ == Merge::PerOrder || merge_ == Merge::PerRun) mergedDemand(l);
        if (l.unit.empty()) l.unit = "01";
        if (l.wholeBatches < 1) return;
        // The product's recipe must still be readable before its batches
        // are written.
        if (recipesRead_.insert(l.product).second &&
            o_.firstRow("SELECT count(*) FROM t_relation WHERE parent_cd = ?", {l.product}).empty())
            throw records::RecordFault("レシピの行数を読めません: " + l.product);
        // One management number per material line, the ones after the first
        // in turn: the numbering is held from the first number on.
        if (nextManageId_ < 0) {
            nextManageId_ = mixing().NextManageId();
            must(nextManageId_ >= 0, "manageid");
        }
        const std::int64_t manageId = nextManageId_++;
        const int scaleMode = std::atoi(l.scaleMode.c_str());
        const double target = l.target;
        // The order is held from its first number on, so that the batches
        // take the numbers that follow it.
        auto next = nextLineNo_.find(l.orderNo);
        if (next == nextLineNo_.end()) {
            const std::int32_t first = mixing().NextLineNo(l.orderNo);
            must(first > 0, "配合指示の行番号");
            next = nextLineNo_.emplace(l.orderNo, first).first;
        }
        const std::int32_t firstLineNo = next->second;
        next->second += l.wholeBatches;
        for (std::int32_t n = 1; n <= l.wholeBatches; ++n) {
            const double rest = l.batches - (n - 1);
            const double fraction = rest >= 1 ? 1 : rest;
            const std::int32_t lineNo = firstLineNo + n - 1;
            const auto round = [&](double v) { return values::RoundQty(fraction * v, values::kGoodsQty); };
            batches_.push_back({.maketime = date_.value.value_or(""),
                                .artcd = l.product,
                                .artname = l.productName,
                                .stockcd = l.code,
                                .stockname = l.materialName,
                                .artbatch = batchCode(l.productBatch, n, l.wholeBatches),
                                .designation = round(target),
                                .maximum = round(l.maximum),
                                .minimum = round(l.minimum),
                                .tare = l.tare,
                                .manageid = manageId,
                                .designationid = l.orderNo,
                                .orderflg = l.position,
                                .workstatus = l.workMode,
                                .comment = l.comment,
                                .stockunit = values::ZeroPadCode(l.unit, 2),
                                .macid = values::ZeroPadCode(l.scale, 2),
                                .indexno = lineNo,
                                .currentnum = n,
                                .totalnum = l.wholeBatches,
                                .artbatch2 = o_.OutPutOrderNo,
                                .precedenceway = static_cast<std::int16_t>(scaleMode > 1 ? 1 : 0),
                                .measureway = static_cast<std::int16_t>(scaleMode % 2),
                                .workno = o_.UserId});
            if (merge_ == Merge::PerBatch) {
                addOutput(l, l.orderNo, lineNo, fraction * target, true);
            }
        }
    }

    // A goods-out line this expansion adds.
    struct DemandRow {
        std::string orderNo;
        std::int32_t lineNo;
        std::string code, type, stockNo, cellNo;
        double quantity;
        bool lack;
    };

    void bindDemand(const DemandRow& row, frame::SqlParams& params) const
    {
        params.insert(params.end(), {row.orderNo, frame::SqlValue::integer(row.lineNo), date_, row.code, row.type,
                                     row.stockNo, row.cellNo, Cls_produce::decimalValue(row.quantity)});
    }

    Cls_produce& o_;
    frame::SqlValue date_;
    Merge merge_;
    std::set<std::string> recipesRead_;
    std::int64_t nextManageId_ = -1;
    std::map<std::string, std::int32_t> nextLineNo_;  // order -> its next mixing line
    std::vector<MixingLine> batches_;
    std::map<std::string, OutputOrder> orders_;
    std::vector<DemandRow> added_;
    std::map<std::pair<std::string, std::int32_t>, std::size_t> written_;  // order, line -> added_
    std::map<std::pair<std::string, std::int32_t>, double> raised_;        // order, line -> added quantity
};

std::int32_t Cls_produce::Export(const std::string& orderNo, const std::string& orderDate)
{
    const std::string before = OutPutOrderNo;
    const std::int32_t result = guardedAs<std::int32_t>("Export", 0, [&]() -> std::int32_t {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if (const auto lock = stockrows::lockOrder(frame::dialect(), "t_product", orderNo))
            if (!execute(lock->text, lock->params)) return 0;
        const frame::SqlValue day = frame::SqlValue::timestamp(frame::BoundDateTime(orderDate));
        const std::int32_t rows = toResultFile(
            "SELECT p.indexno, p.product_code, p.lotno, p.batchweight, p.denotenum, g.name, g.std_value, "
            "g.scale_mode, i.code, i.type, i.stock_no, i.cellno, r.num, r.max_num, r.min_num, r.relation_flg, "
            "i.tare, i.name, r.mode_flg, r.order_flg, r.memo1, i.unit_code, i.scaleno "
            "FROM t_product p JOIN " +
                table() +
                " g ON g.code = p.product_code JOIN t_relation r ON r.parent_cd = p.product_code "
                "JOIN t_item i ON i.code = r.sub_cd "
                "WHERE p.orderno = ? AND p.orderdate = ? AND p.status = '0' AND r.num > 0 "
                "ORDER BY p.indexno, r.order_flg, i.code, i.type",
            {orderNo, day});
        if (rows < 0) throw records::RecordFault("生産指示を読めませんでした: " + orderNo);
        if (rows == 0) return 0;
        const std::vector<std::string> found = frame::QueryResultLines(resultFile_);

        const double smallest = std::pow(0.1, frame::program().settings.numPrecision() + 1);
        std::map<std::string, double> weights;  // F by product
        std::vector<ExpansionLine> lines;
        std::set<std::string> orderLines;
        for (const std::string& row : found) {
            const auto field = [&](int n) { return frame::NthField(row, n, "\t"); };
            const std::string product = field(cProduct);
            if (!weights.count(product)) weights[product] = recipeWeight(product);
            const double f = weights[product];
            const double batchWeight = number(field(cBatchWeight));
            const double std = number(field(cStd));
            // A line that cannot be divided into batches refuses the whole
            // order: nothing is written.
            if (f == 0 || batchWeight == 0 || std == 0) return 0;
            const double ratio = batchWeight * 1000 / f;
            ExpansionLine l;
            l.orderNo = orderNo;
            l.code = field(cCode);
            l.type = field(cType);
            l.stockNo = field(cStock);
            l.cellNo = field(cCell);
            l.target = number(field(cNum)) * ratio;
            l.maximum = number(field(cMax)) * ratio;
            l.minimum = number(field(cMin)) * ratio;
            l.batches = number(field(cQuantity)) * f / (batchWeight * 1000 * std);
            l.wholeBatches = static_cast<std::int32_t>(std::nearbyint(l.batches + 0.5 - smallest));
            l.kind = field(cKind);
            l.tare = number(field(cTare));
            l.product = product;
            l.productBatch = field(cBatch);
            l.productName = field(cProductName);
            l.materialName = field(cName);
            l.position = smallOr1(field(cPosition));
            l.workMode = smallOr1(field(cMode));
            l.comment = field(cMemo);
            l.unit = field(cUnit);
            l.scale = field(cScale);
            l.scaleMode = field(cScaleMode).empty() ? "0" : field(cScaleMode);
            lines.push_back(std::move(l));
            orderLines.insert(field(cIndex));
        }
        if (mergeMode() != Merge::PerRun || OutPutOrderNo.empty()) OutPutOrderNo = orderNo;

        // The instruction date is the object's; the order's own date stands in
        // for an object given none.
        Expansion expansion(*this, OrderDate.empty() ? orderDate : OrderDate);
        // The materials' own recipes are read together.
        std::vector<std::pair<std::string, std::int16_t>> materials;
        for (const ExpansionLine& l : lines)
            materials.emplace_back(l.code, static_cast<std::int16_t>(std::atoi(l.kind.c_str())));
        const std::vector<products::RecipeWalk> walks = products::WalkRealRecipes(materials);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (i >= walks.size() || !expansion.expandTop(lines[i], walks[i])) return 0;
        expansion.writeMixing();
        expansion.writeDemand();
        // Expanded lines are closed with their demand, so that a second run
        // finds nothing open.
        for (const std::string& line : orderLines)
            if (!execute("UPDATE t_product SET status = '1' WHERE orderno = ? AND indexno = ?",
                         {orderNo, frame::SqlValue::integer(line)}))
                return 0;
        return scope.Commit() ? 1 : 0;
    });
    if (result != 1) OutPutOrderNo = before;
    return result;
}

}  // namespace production
