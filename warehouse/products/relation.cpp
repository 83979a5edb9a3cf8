// Recipe lines of t_relation: a line addressed by parent, child, link kind
// and indexno; the children of a parent as the tree and production list
// them; the dummy index of an item's next occurrence.
#include "warehouse/products/products.h"

#include "warehouse/frame/messages.h"

#include <string_view>

namespace products {
namespace {

using frame::SqlParams;
using frame::SqlValue;

constexpr const char* kPlace = "Cls_Relation";

// The link kinds of a group, as the queries that look across recipes
// compare them: semi-product lines, part lines, the top.
std::vector<std::string> groupOf(std::int16_t linkKind)
{
    switch (linkKind) {
        case 1:
        case 3:
            return {"1", "3"};
        case 2:
        case 4:
        case 5:
            return {"2", "4", "5"};
        default:
            return {"0"};
    }
}

// " IN (?, ...)" for the values, which join params.
std::string inList(const std::vector<std::string>& values, SqlParams& params)
{
    std::string sql = " IN (";
    for (std::size_t i = 0; i < values.size(); ++i) {
        sql += i ? ", ?" : "?";
        params.push_back(values[i]);
    }
    return sql + ")";
}

SqlValue kindValue(std::int16_t kind)
{
    return std::to_string(kind);
}

constexpr std::string_view kAddress =
    " WHERE parent_cd = ? AND parent_tp = ? AND sub_cd = ? AND sub_tp = ? AND relation_flg = ? AND indexno = ?";

// The first part row of the child code, as the tree shows its class and name.
#define FIRST_ITEM(column) "(SELECT f." column " FROM t_item f WHERE f.code = a.sub_cd ORDER BY f.type LIMIT 1)"

// The tree names a child stored under a dummy code by its real code's item:
// its class, names and unit, and a semi-product occurrence is listed while
// its real code is a known semi-product. Production reads the stored code.
std::string treeColumns(const std::string& child)
{
    return ", (SELECT f.class_code FROM t_item f WHERE f.code = " + child +
           " ORDER BY f.type LIMIT 1) AS item_class, (SELECT f.name FROM t_item f WHERE f.code = " + child +
           " ORDER BY f.type LIMIT 1), b.name, (SELECT s.name FROM t_semigoods s WHERE s.code = " + child +
           " ORDER BY s.symbol LIMIT 1), a.mode_flg, a.memo1, u.name AS unit_name, a.indexno";
}

// The code holds the separator and only digits after it (at most nine,
// so that the index reads as a whole number on both databases).
constexpr frame::DialectSql kDigitsAfterSeparator = {
    "strpos(sub_cd, chr(8)) > 0 AND right(sub_cd, length(sub_cd) - strpos(sub_cd, chr(8))) ~ '^[0-9]{1,9}$'",
    "instr(sub_cd, char(8)) > 0 AND length(sub_cd) - instr(sub_cd, char(8)) BETWEEN 1 AND 9 AND "
    "substr(sub_cd, instr(sub_cd, char(8)) + 1) NOT GLOB '*[^0-9]*'"};

}  // namespace

Cls_Relation::Cls_Relation() : records::RecordBase(kPlace) {}

SqlParams Cls_Relation::address() const
{
    return {PCode, PType, CCode, CType, kindValue(Relat), SqlValue::integer(iindexno)};
}

std::int32_t Cls_Relation::AddNew(bool showMsg, bool allowduplic)
{
    return guardedAs<std::int32_t>("AddNew", 0, [&]() -> std::int32_t {
        const auto refused = [&](std::int32_t result, const char* box) {
            if (showMsg) frame::ErrorBox(box);
            return result;
        };
        if (!allowduplic) {
            const std::int32_t found = anyRow(
                "SELECT indexno FROM t_relation WHERE parent_cd = ? AND parent_tp = ? AND sub_cd = ? AND sub_tp = ? "
                "AND relation_flg = ?",
                {PCode, PType, CCode, CType, kindValue(Relat)});
            if (found > 0) return refused(-1, records::kExistsBox);
            if (found < 0) return refused(-2, records::kAddFailedBox);
        }
        const std::string kind = std::to_string(Relat);
        if (!fits("AddNew", "t_relation",
                  {{"parent_cd", PCode},
                   {"parent_tp", PType},
                   {"sub_cd", CCode},
                   {"sub_tp", CType},
                   {"relation_flg", kind},
                   {"mode_flg", ModeFlg},
                   {"memo1", memo1}}))
            return refused(-2, records::kAddFailedBox);
        const bool inserted = execute(
            "INSERT INTO t_relation (parent_cd, parent_tp, sub_cd, sub_tp, relation_flg, order_flg, mode_flg, memo1, "
            "num, max_num, min_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {PCode, PType, CCode, CType, kind, SqlValue::integer(Order), ModeFlg, memo1, decimalValue(Num),
             decimalValue(MaxNum), decimalValue(MinNum)});
        return inserted ? 1 : refused(-2, records::kAddFailedBox);
    });
}

std::int32_t Cls_Relation::AddNewDummy(bool showMsg, bool allowduplic)
{
    return guardedAs<std::int32_t>("AddNewDummy", 0, [&]() -> std::int32_t {
        const std::string given = CCode;
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        // SQLite's claim already holds every writer off; the server holds
        // off the other writers of the recipe lines until the commit, so
        // that the index read below is still the largest when it is used.
        const frame::DialectSql lock = frame::serverOnly("LOCK TABLE t_relation IN EXCLUSIVE MODE");
        const std::string lockSql = frame::sqlText(lock);
        if (!lockSql.empty()) execute(lockSql, {});
        const std::int32_t index = scope.ok() ? GetLargestDummyIndx() : 1;
        CCode = RealCode(given) + kDummySeparator + std::to_string(index);
        const std::int32_t added = scope.ok() ? AddNew(showMsg, allowduplic) : -2;
        if (added == 1 && scope.Commit()) return 1;
        CCode = given;
        if (added == 1) {
            if (showMsg) frame::ErrorBox(records::kAddFailedBox);
            return -2;
        }
        return added;
    });
}

std::int32_t Cls_Relation::Delete(bool ifShowErr)
{
    return guardedAs<std::int32_t>("Delete", 0, [&]() -> std::int32_t {
        if (anyRow("SELECT indexno FROM t_relation" + std::string(kAddress), address()) <= 0) {
            if (ifShowErr) frame::ErrorBox(records::kDeleteFailedBox);
            return -1;
        }
        execute("DELETE FROM t_relation" + std::string(kAddress), address());
        return 1;
    });
}

std::int32_t Cls_Relation::Update(bool orderflg_only)
{
    return guardedAs<std::int32_t>("Update", 0, [&]() -> std::int32_t {
        SqlParams p;
        std::string sql;
        if (orderflg_only) {
            sql = "UPDATE t_relation SET order_flg = ?";
            p = {SqlValue::integer(Order)};
        } else {
            sql = "UPDATE t_relation SET num = ?, max_num = ?, min_num = ?, mode_flg = ?, memo1 = ?";
            p = {decimalValue(Num), decimalValue(MaxNum), decimalValue(MinNum), ModeFlg, memo1};
        }
        const SqlParams a = address();
        p.insert(p.end(), a.begin(), a.end());
        const bool ok = (orderflg_only || fits("Update", "t_relation", {{"mode_flg", ModeFlg}, {"memo1", memo1}})) &&
                        execute(sql + std::string(kAddress), p);
        if (ok) return 1;
        frame::ErrorBox(records::kUpdateFailedBox);
        return -1;
    });
}

bool Cls_Relation::CanFoundCCode()
{
    return guardedAs<bool>("CanFoundCCode", false, [&] {
        SqlParams p = {CCode, CType, PCode, PType};
        const std::string sql =
            "SELECT indexno FROM t_relation WHERE sub_cd = ? AND sub_tp = ? AND (parent_cd <> ? OR parent_tp <> ?) "
            "AND relation_flg" +
            inList(groupOf(Relat), p);
        return anyRow(sql, p) > 0;
    });
}

bool Cls_Relation::FoundSameRealCode()
{
    return guardedAs<bool>("FoundSameRealCode", false, [&] {
        SqlParams p = {CCode, CType, PCode, PType};
        const std::string sql = "SELECT indexno FROM t_relation WHERE " + RealCodeExpr("sub_cd") +
                                " = ? AND sub_tp = ? AND parent_cd = ? AND parent_tp = ? AND relation_flg" +
                                inList(groupOf(Relat), p);
        return anyRow(sql, p) > 0;
    });
}

std::int32_t Cls_Relation::listChildren(const char* operation, Listing listing, bool Method,
                                        const std::vector<std::string>& parents)
{
    return guardedAs<std::int32_t>(operation, 0, [&] {
        static constexpr const char* kColumns[] = {
            // Tree: treeColumns
            "",
            // Real
            ", " FIRST_ITEM("class_code") " AS item_class, " FIRST_ITEM("name") ", b.name, (SELECT s.name FROM "
            "t_semigoods s WHERE s.code = a.sub_cd ORDER BY s.symbol LIMIT 1), b.weight, b.tare",
            // OtherTree
            ", " FIRST_ITEM("class_code") " AS item_class, " FIRST_ITEM("name") ", b.name",
        };
        const bool tree = listing == Listing::Tree;
        const std::string child = tree ? RealCodeExpr("a.sub_cd") : std::string("a.sub_cd");
        SqlParams p;
        const std::string parentTest = parents.size() == 1 ? " = ?" : inList(parents, p);
        if (parents.size() == 1) p.push_back(parents.front());
        std::string tests;
        for (std::int16_t kind : Method ? ChildLinkKindsOfImage(Imgindx) : ChildLinkKinds(Relat)) {
            if (!tests.empty()) tests += " OR ";
            p.push_back(kindValue(kind));
            // A semi-product line is listed only while its child is a
            // known semi-product.
            tests += listing != Listing::OtherTree && (kind == 1 || kind == 3)
                         ? "(a.relation_flg = ? AND EXISTS (SELECT 1 FROM t_semigoods s WHERE s.code = " + child + "))"
                         : std::string("a.relation_flg = ?");
        }
        const std::string sql =
            "SELECT a.parent_cd, a.parent_tp, a.sub_cd, a.sub_tp, a.relation_flg, a.order_flg, a.num" +
            (tree ? treeColumns(child) : std::string(kColumns[static_cast<int>(listing)])) +
            " FROM t_relation a LEFT JOIN t_item b ON b.code = " + child +
            " LEFT JOIN t_unit u ON u.code = b.unit_code WHERE a.parent_cd" +
            parentTest + " AND (" + tests + ")" + (listing == Listing::Real ? " AND a.num > 0" : "") +
            // The tree lists a parent's lines in their order, so that an
            // order given by dragging stands when the tree is built again.
            (parents.size() == 1 ? "" : " ORDER BY a.parent_cd, ") + (parents.size() == 1 ? " ORDER BY " : "") +
            (tree ? "a.order_flg, a.indexno" : "a.indexno");
        return toResultFile(sql, p);
    });
}

std::int32_t Cls_Relation::GetSonNode(bool Method)
{
    return listChildren("GetSonNode", Listing::Tree, Method, {PCode});
}

std::int32_t Cls_Relation::GetRealSonNode(bool Method)
{
    return listChildren("GetRealSonNode", Listing::Real, Method, {PCode});
}

std::int32_t Cls_Relation::listRealChildrenOf(const std::vector<std::string>& parents)
{
    if (parents.empty()) return 0;
    return listChildren("GetRealSonNode", Listing::Real, false, parents);
}

std::int32_t Cls_Relation::listSonNodesOf(const std::vector<std::string>& parents)
{
    if (parents.empty()) return 0;
    return listChildren("GetSonNode", Listing::Tree, false, parents);
}

std::int32_t Cls_Relation::GetSonNodeFromOtherTree(bool Method)
{
    return listChildren("GetSonNodeFromOtherTree", Listing::OtherTree, Method, {PCode});
}

bool Cls_Relation::CanFoundDataWithP()
{
    return guardedAs<bool>("CanFoundDataWithP", false, [&] {
        return anyRow(
                   "SELECT indexno FROM t_relation WHERE parent_cd = ? AND parent_tp = ? AND sub_cd = ? AND "
                   "relation_flg = ?",
                   {PCode, PType, CCode, kindValue(Relat)}) > 0;
    });
}

std::int32_t Cls_Relation::GetLargestDummyIndx()
{
    return guardedAs<std::int32_t>("GetLargestDummyIndx", 1, [&]() -> std::int32_t {
        // Only dummy codes count: a plain code read as a number would take
        // part as an index and hand out an occurrence twice, and a code
        // whose index is no number would fail the whole query (and the
        // answer 1 would be handed out again).
        SqlParams p = {RealCode(CCode), CType};
        const std::string sql = "SELECT max(" + DummyIndxExpMaker("sub_cd") + ") FROM t_relation WHERE " +
                                RealCodeExpr("sub_cd") + " = ? AND sub_tp = ? AND " +
                                frame::sqlText(kDigitsAfterSeparator) + " AND relation_flg" + inList(groupOf(Relat), p);
        std::string rows;
        if (frame::RunSql(connection_, sql, p, rows, frame::kPlainBuffer) < 0) return 1;
        const std::string largest = frame::NthField(rows, 1, "\t");
        return largest.empty() ? 1 : static_cast<std::int32_t>(std::stol(largest)) + 1;
    });
}

std::string Cls_Relation::GetMaxMinWithP()
{
    return guardedText("GetMaxMinWithP", [&] {
        return firstRow(
            "SELECT max_num, min_num, mode_flg, memo1 FROM t_relation WHERE parent_cd = ? AND "
            "parent_tp = ? AND sub_cd = ? AND relation_flg = ? AND indexno = ?",
            {PCode, PType, CCode, kindValue(Relat), SqlValue::integer(iindexno)});
    });
}

std::string Cls_Relation::GetUnitName()
{
    return guardedText("GetUnitName", [&] {
        return firstField(
            "SELECT u.name FROM t_item i JOIN t_unit u ON u.code = i.unit_code WHERE i.code = ? "
            "ORDER BY i.type",
            {CCode});
    });
}

void Cls_Relation::DelAllData()
{
    guardedAs<bool>("DelAllData", false, [&] { return execute("DELETE FROM t_relation", {}); });
}

}  // namespace products
