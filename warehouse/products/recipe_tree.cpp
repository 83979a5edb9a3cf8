// The items at the top of the recipe tree and the build of the whole tree:
// every stored line of a level read in one listing, the nodes then made in
// memory depth first, as a build that asked for each node's lines alone
// would make them.
#include "warehouse/products/recipe_tree.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace products {
namespace {

constexpr const char* kPlace = "cls_StockClass";

// The table of each kind of top-level item: no table name comes from input.
constexpr const char* kTopTables[] = {"t_goods", "t_semigoods"};

// The items of one listing: few statements for a wide level, few enough
// bound values for every database.
constexpr std::size_t kParentsPerListing = 1000;

// At most nine digits, so the largest value, 999999999, fits an int and std::stoi cannot throw.
// Empty text, signs and spaces fail the test.
bool isWholeNumber(const std::string& text)
{
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
}

// An item's lines depend on the link kinds its own line allows below it.
using ItemKey = std::pair<std::vector<std::int16_t>, std::string>;

// Link kinds that allow the same kinds below them give equal keys, so an item met through either
// is read only once.
ItemKey keyOf(const std::string& code, std::int16_t linkKind)
{
    return {ChildLinkKinds(linkKind), code};
}

// Used in two phases: readLevels fills lines from the database, then addLines walks them in memory
// without changing the map, which keeps its iterators valid through the recursion. The tree is
// held by reference and must outlive the builder.
struct TreeBuilder {
    explicit TreeBuilder(RecipeNodes& t) : tree(t) {}
    RecipeNodes& tree;
    Cls_Relation relation;
    std::map<ItemKey, std::vector<RecipeLineRow>> lines;
    // Holds the same items as path, but for lookup by key; path keeps their order for the cycle
    // message. Both must be pushed and popped together.
    std::set<ItemKey> onPath;
    std::vector<std::string> path;
    std::vector<std::string> cycles;
    bool failed = false;

    // Reads the lines of every item the roots lead to, level by level.
    void readLevels(const std::vector<std::pair<std::string, std::int16_t>>& roots)
    {
        // Kept across all levels. Because an item is asked for only once, the reading ends even
        // when the stored recipes form a cycle.
        std::set<ItemKey> asked;
        // The next level's codes, grouped by the kinds allowed below them. Each group also keeps
        // one link kind to list with; whichever came last will do, since all kinds of a group
        // share the same key.
        std::map<std::vector<std::int16_t>, std::pair<std::int16_t, std::vector<std::string>>> level;
        const auto ask = [&](const std::string& code, std::int16_t kind) {
            ItemKey key = keyOf(code, kind);
            if (!asked.insert(key).second) return;
            auto& group = level[key.first];
            group.first = kind;
            group.second.push_back(code);
        };
        for (const auto& [code, kind] : roots) ask(code, kind);
        const std::string& file = frame::program().paths.queryResultFile;
        while (!level.empty()) {
            // Children are collected here first, because asking for them at once would change the
            // level map while it is being looped over.
            std::vector<std::pair<std::string, std::int16_t>> met;
            for (const auto& [kinds, group] : level) {
                relation.Relat = group.first;
                // A group of 2500 codes is listed as 1000, 1000 and 500.
                for (std::size_t at = 0; at < group.second.size(); at += kParentsPerListing) {
                    const auto begin = group.second.begin() + static_cast<std::ptrdiff_t>(at);
                    const std::vector<std::string> chunk(
                        begin, begin + static_cast<std::ptrdiff_t>(std::min(kParentsPerListing, group.second.size() - at)));
                    std::error_code gone;
                    // Every listing uses the same file, so the rows of the one before are cleared
                    // away first. The error_code form keeps a missing file from throwing.
                    std::filesystem::remove(file, gone);
                    if (relation.listSonNodesOf(chunk) < 0) {
                        failed = true;
                        return;
                    }
                    // Gives each listed item an entry, so an item without lines is recorded as
                    // read with an empty list.
                    for (const std::string& code : chunk) lines[keyOf(code, group.first)];
                    for (const std::string& line : frame::QueryResultLines(file)) {
                        RecipeLineRow row = RecipeLineRowOf(line);
                        // Must come before the row is moved into lines, which may leave its
                        // strings empty.
                        met.emplace_back(row.subCode, row.linkKind);
                        lines[keyOf(row.parentCode, group.first)].push_back(std::move(row));
                    }
                }
            }
            level.clear();
            for (const auto& [code, kind] : met) ask(code, kind);
        }
    }

    // Hangs the stored lines of code (by linkKind) below node parent.
    void addLines(const std::string& code, std::int16_t linkKind, int parent)
    {
        const auto read = lines.find(keyOf(code, linkKind));
        if (read == lines.end()) return;
        const std::string parentKey = tree.key(parent);
        for (const RecipeLineRow& line : read->second) {
            // The listing was made for a group of items, so each line is checked against this very
            // node: its parent code must match the code in the node's key, and its link kind must
            // suit the node's image.
            if (line.parentCode != KeySubCode(parentKey) ||
                !LinkKindFitsImage(tree.image(parent), line.linkKind, false))
                continue;
            const double tag = RecipeLineNodeTag(line.num);
            const int node = tree.add(parent, RecipeNodeKey(line, parent),
                                      RecipeLineNodeText(ClassCodeOf(line), line.subCode, DisplayNameOf(line), tag,
                                                         line.unitName),
                                      RecipeLineNodeImage(line.linkKind), tag);
            // A result of 0 means there is no node to hang anything on, so the branch ends here.
            if (node == 0) continue;
            const ItemKey child = keyOf(line.subCode, line.linkKind);
            // The repeated item already has its node but is not expanded again. With A and B on
            // the path, a line back to A is recorded as "A → B → A", and the build goes on with
            // the next line.
            if (onPath.count(child)) {
                std::string codes;
                for (const std::string& c : path) codes += c + " → ";
                cycles.push_back(codes + line.subCode);
                continue;
            }
            // The item is on the path only while its own lines are added. Taking it off afterwards
            // lets the same part appear again under a sibling without counting as a cycle.
            onPath.insert(child);
            path.push_back(line.subCode);
            addLines(line.subCode, line.linkKind, node);
            path.pop_back();
            onPath.erase(child);
        }
    }
};

}  // namespace

cls_StockClass::cls_StockClass() : records::RecordBase(kPlace) {}

std::int32_t cls_StockClass::GetTvwData1(const std::string& classCode, const std::string& startCode,
                                         const std::string& count, TopItems kind)
{
    return guarded("GetTvwData1", [&] {
        const int at = static_cast<int>(kind);
        // Keeps the index inside kTopTables; a further item kind needs a table there and a wider
        // check here.
        if (at < 0 || at > 1) return -1;
        // Values are bound in the order their question marks enter the text: class, start code,
        // limit. A new condition must add both at the same point.
        frame::SqlParams p;
        std::string sql = std::string("SELECT g.code, g.symbol, g.name, g.class_code, g.std_value, u.name FROM ") +
                          kTopTables[at] + " g LEFT JOIN t_unit u ON u.code = g.unit_code WHERE 1 = 1";
        if (classCode != kAllClasses) {
            sql += " AND g.class_code = ?";
            p.push_back(classCode);
        }
        if (!startCode.empty()) {
            sql += " AND g.code >= ?";
            p.push_back(startCode);
        }
        // By code, so that a start code and a count show the items that
        // follow it; a count that is no number (all) sets no limit.
        sql += " ORDER BY g.code, g.symbol";
        if (isWholeNumber(count)) {
            sql += " LIMIT ?";
            p.push_back(frame::SqlValue::integer(std::stoi(count)));
        }
        return toResultFile(sql, p);
    });
}

std::int32_t cls_StockClass::GetAllGroup(bool withverno)
{
    return guarded("GetAllGroup", [&] {
        // Without coalesce a class that has no name would turn the whole "code:name" text into
        // NULL.
        return toResultFile(withverno ? "SELECT DISTINCT code || ':' || coalesce(name, '') FROM t_goods_class ORDER BY 1"
                                      : "SELECT DISTINCT code FROM t_goods_class ORDER BY 1");
    });
}

namespace {

// Every recipe line, or those of one parent, with the parent's product and
// the child's part as the CSV and the print show them.
std::optional<std::vector<std::string>> recipeRows(const std::string& where, const frame::SqlParams& params)
{
    std::string file = frame::program().paths.queryResultFile;
    std::error_code gone;
    std::filesystem::remove(file, gone);
    // The left joins keep a line whose product, part or unit has no record. The twelve columns and
    // their order are what RecipeCsvLine counts on, with the codes in columns 1 and 5. The where
    // text goes into the statement as it is, so values belong in params.
    const std::int32_t n = frame::RunSql(
        frame::program().DbConnection,
        "SELECT a.parent_cd, b.name, b.std_value, d.name, a.sub_cd, c.name, a.num, e.name, a.order_flg, a.max_num, "
        "a.min_num, a.memo1 FROM t_relation a LEFT JOIN t_goods b ON b.code = a.parent_cd LEFT JOIN t_item c ON "
        "c.code = a.sub_cd LEFT JOIN t_unit d ON d.code = b.unit_code LEFT JOIN t_unit e ON e.code = c.unit_code" +
            where + " ORDER BY a.parent_cd, a.order_flg",
        params, file, frame::kResultFile);
    // A failed statement gives no value, while a query that finds nothing is left to give an empty
    // list.
    if (n < 0) return std::nullopt;
    return frame::QueryResultLines(file);
}

}  // namespace

std::optional<std::vector<std::string>> RecipeCsvRows()
{
    return recipeRows("", {});
}

std::optional<std::vector<std::string>> RecipePrintRows(const std::string& parentCode, const std::string& parentType)
{
    return recipeRows(" WHERE a.parent_cd = ? AND a.parent_tp = ?", {parentCode, parentType});
}

std::string RecipeCsvLine(const std::string& resultLine)
{
    constexpr int kFields = 12;
    std::string line;
    for (int n = 1; n <= kFields; ++n) {
        std::string v = frame::NthField(resultLine, n, "\t");
        // A dummy code's separator is no character of a text file.
        if (n == 1 || n == 5) v = RealCode(v);
        // A field with a comma, quote or line break is put in quotes and its own quotes are
        // doubled: 5" pipe becomes "5"" pipe". This runs after RealCode, so it judges the text
        // actually written.
        if (v.find_first_of(",\"\r\n") != std::string::npos) {
            std::string quoted = "\"";
            for (char ch : v) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            v = quoted + "\"";
        }
        if (n > 1) line += ',';
        line += v;
    }
    return line;
}

int RecipeProgressStep(int rows)
{
    // About twenty reports for a long list, and never a step of 0, which the caller uses as a
    // divisor. 100 rows give 5; 50 rows give 2.5, which the default rounding mode takes to the
    // even 2.
    return rows < 20 ? 1 : static_cast<int>(std::nearbyint(rows / 20.0));
}

RecipeTreeBuild BuildRecipeTree(RecipeNodes& tree, const std::vector<RecipeTopRow>& tops, TopItems kind,
                                const RecipeBuildProgress& progress)
{
    const std::int16_t linkKind = kind == TopItems::Products ? 0 : 1;
    const int rows = static_cast<int>(tops.size());
    TreeBuilder b(tree);
    std::vector<std::pair<std::string, std::int16_t>> roots;
    for (const RecipeTopRow& top : tops) roots.emplace_back(top.code, linkKind);
    b.readLevels(roots);
    RecipeTreeBuild result;
    // Clearing ok skips the loop below, so a partly read recipe adds no nodes at all.
    if (b.failed) {
        result.ok = false;
        result.message = "レシピの構成を読めませんでした。データベースを確認してから、もう一度検索してください。";
    }
    const int step = RecipeProgressStep(rows);
    if (progress && rows > 0) progress(1, rows);
    for (int i = 1; i <= rows && result.ok; ++i) {
        const RecipeTopRow& top = tops[static_cast<std::size_t>(i - 1)];
        const int node = tree.add(0, RecipeNodeKey(top, i, kind), RecipeTopNodeText(top), RecipeTopNodeImage(kind), 0);
        if (node != 0) {
            const ItemKey self = keyOf(top.code, linkKind);
            // The path starts afresh for each top item and includes the item itself, so a line
            // leading back to the top is caught as a cycle too.
            b.onPath = {self};
            b.path = {top.code};
            b.addLines(top.code, linkKind, node);
        }
        // With 100 rows the step is 5 and rows 4, 9, 14 and so on are reported; with a step of 1
        // the remainder is always 0 and every row is.
        if (progress && i % step == step - 1) progress(i, rows);
    }
    // Unlike a failed read, a cycle leaves the finished nodes in the tree; the result is still
    // marked not ok, and one message lists all the cycles found.
    if (!b.cycles.empty()) {
        result.ok = false;
        std::string codes;
        for (const std::string& c : b.cycles) codes += (codes.empty() ? "" : "、") + c;
        result.message = "レシピが循環しています（" + codes + "）。循環する行の下は表示していません。この構成を直してください。";
    }
    if (!result.ok) {
        frame::LogLine(frame::kLogError, "【BuildRecipeTree】" + result.message);
        frame::ErrorBox(result.message);
    }
    return result;
}

}  // namespace products
