// The changes of stored recipe lines that the tree's commands make: the
// delete cascade, the renumbering of a drop and the paste of a copied
// recipe, each in one transaction, so that a failure half-way leaves no
// half-deleted recipe, no duplicate orders and no half a copy.
#include "warehouse/products/recipe_tree.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace products {
namespace {

using ItemKey = std::pair<std::vector<std::int16_t>, std::string>;

// Sets the six members that name one stored line; quantity, order and the other members of r keep
// what they held.
void addressTo(Cls_Relation& r, const RecipeLineAddress& a)
{
    r.PCode = a.parentCode;
    r.PType = a.parentType;
    r.CCode = a.subCode;
    r.CType = a.subType;
    r.Relat = a.linkKind;
    r.iindexno = a.indexNo;
}

// The index number arrives as text; an empty one becomes 0.
RecipeLineAddress addressOf(const RecipeLineRow& row)
{
    return {.parentCode = row.parentCode,
            .parentType = row.parentType,
            .subCode = row.subCode,
            .subType = row.subType,
            .linkKind = row.linkKind,
            .indexNo = static_cast<std::int32_t>(std::atol(row.indexNo.c_str()))};
}

// Deletes a line together with the recipes below it: deleteLine calls deleteSub for the item's own
// recipe, which calls deleteLine for the lines in it. One r serves the whole descent, so its
// address is whatever the last call set.
struct Cascade {
    Cls_Relation r;
    // The items whose recipes are being deleted at this moment. The child kinds stand for the
    // item's class: kinds 1 and 3 both give {3, 4}, so a semi-product is recognised below a
    // product and below another semi-product alike.
    std::set<ItemKey> onPath;
    // Turns false when a listing fails. The database side is asked separately through the scope in
    // DeleteRecipeLine.
    bool ok = true;

    // The recipe of code goes, line by line, each line's own recipe first
    // when no other parent uses its item.
    void deleteSub(const std::string& code, const std::string& type, std::int16_t linkKind)
    {
        // No value means the listing failed, an empty list that the item has no recipe; just the
        // first stops the cascade.
        const auto rows = StoredChildLines(code, type, linkKind);
        if (!rows) {
            ok = false;
            return;
        }
        for (const RecipeLineRow& row : *rows) {
            deleteLine(addressOf(row));
            if (!ok) return;
        }
    }

    void deleteLine(const RecipeLineAddress& line)
    {
        addressTo(r, line);
        const ItemKey item{ChildLinkKinds(line.linkKind), line.subCode};
        // The path test ends a recipe that leads back to itself. If S1 holds S2 and S2 holds S1,
        // the inner line to S1 is deleted as a line, but S1 is not opened a second time.
        if (!r.CanFoundCCode() && !onPath.count(item)) {
            onPath.insert(item);
            deleteSub(line.subCode, line.subType, line.linkKind);
            onPath.erase(item);
            if (!ok) return;
            // The calls below have left r on another line. Without setting the address again,
            // Delete would work on that one.
            addressTo(r, line);
        }
        r.Delete(false);
    }
};

}  // namespace

std::optional<std::vector<RecipeLineRow>> StoredChildLines(const std::string& code, const std::string& type,
                                                           std::int16_t linkKind)
{
    Cls_Relation r;
    r.PCode = code;
    r.PType = type;
    r.Relat = linkKind;
    // Read whole before anything else runs: every listing writes the one
    // result file. A file made anew is flushed at its close.
    const std::string& file = frame::program().paths.queryResultFile;
    std::error_code gone;
    // The overload with an error code does not throw when there is no file to remove.
    std::filesystem::remove(file, gone);
    if (r.GetSonNode(false) < 0) return std::nullopt;
    std::vector<RecipeLineRow> rows;
    for (const std::string& l : frame::QueryResultLines(file)) rows.push_back(RecipeLineRowOf(l));
    return rows;
}

// Reads the address back from a node's key. It needs the key of a line: a top node's key ends at
// field 7, and its index number would read as 0.
RecipeLineAddress RecipeLineAddressOf(const std::string& key)
{
    return {.parentCode = KeyParentCode(key),
            .parentType = KeyParentType(key),
            .subCode = KeySubCode(key),
            .subType = KeySubType(key),
            .linkKind = static_cast<std::int16_t>(std::atoi(KeyLinkKind(key).c_str())),
            .indexNo = static_cast<std::int32_t>(std::atol(KeyIndexNo(key).c_str()))};
}

bool DeleteRecipeLine(const RecipeLineAddress& line)
{
    const std::int32_t db = frame::program().DbConnection;
    const bool done = frame::RetryConflicts(db, [&] {
        frame::TransactionScope scope(db, frame::Claim::Write);
        // Built inside the body, so that a repeated try starts with an empty path and ok set.
        Cascade c;
        // The line's parent counts as open from the start. For kinds 3 and 5, where parent and
        // child are of one class, this key is the very one a line leading back to the parent would
        // have.
        c.onPath.insert({ChildLinkKinds(line.linkKind), line.parentCode});
        c.deleteLine(line);
        return c.ok && scope.ok() && scope.Commit();
    });
    if (!done) frame::ErrorBox(records::kDeleteFailedBox);
    return done;
}

// The place in the list becomes the order number: three lines get 1, 2 and 3. Lines of the same
// parent that are not passed keep their old number, so pass them all.
bool RenumberRecipeLines(const std::vector<RecipeLineAddress>& lines)
{
    const std::int32_t db = frame::program().DbConnection;
    const bool done = frame::RetryConflicts(db, [&] {
        frame::TransactionScope scope(db, frame::Claim::Write);
        const std::string sql =
            "UPDATE t_relation SET order_flg = ? WHERE parent_cd = ? AND parent_tp = ? AND sub_cd = ? AND sub_tp = ? "
            "AND relation_flg = ? AND indexno = ?";
        // Counted inside the body, so that a repeated try begins at 1 again.
        std::int32_t order = 0;
        for (const RecipeLineAddress& a : lines) {
            const frame::SqlParams p = {frame::SqlValue::integer(++order), a.parentCode, a.parentType, a.subCode,
                                        a.subType, std::to_string(a.linkKind), frame::SqlValue::integer(a.indexNo)};
            // Leaving here skips Commit, so no part of the new order stands. A line that is no
            // longer stored changes zero rows, which is no failure; its number is simply left out.
            if (frame::RunSqlCounted(db, sql, p) < 0) return false;
        }
        return scope.ok() && scope.Commit();
    });
    if (!done) frame::ErrorBox(records::kUpdateFailedBox);
    return done;
}

RecipePaste PasteRecipeLines(const std::string& parentCode, const std::string& parentType,
                             std::int16_t parentLinkKind, std::int16_t firstOrder,
                             const std::vector<RecipePasteLine>& lines,
                             const std::vector<RecipeLineAddress>& present)
{
    const std::int32_t db = frame::program().DbConnection;
    Cls_Relation r;
    std::vector<RecipePastedLine> stored;
    const std::function<bool(const std::string&, const std::string&, std::int16_t, std::int16_t,
                             const std::vector<RecipePasteLine>&, std::vector<RecipePastedLine>&)>
        paste = [&](const std::string& pc, const std::string& pt, std::int16_t parentKind, std::int16_t order,
                    const std::vector<RecipePasteLine>& level, std::vector<RecipePastedLine>& into) {
            std::set<std::tuple<std::string, std::int16_t, std::string>> taken;
            // Comparing addresses tells the outermost level from the nested ones: the lines
            // already present belong to the parent pasted into, not to the recipes below it.
            if (&level == &lines)
                for (const RecipeLineAddress& a : present)
                    taken.emplace(RealCode(a.subCode), ImageOfLinkKind(a.linkKind), a.subType);
            for (const RecipePasteLine& c : level) {
                // An item the parent holds already in the same class and
                // type is not pasted again.
                if (!taken.emplace(RealCode(c.subCode), ImageOfLinkKind(c.linkKind), c.subType).second) continue;
                r.PCode = pc;
                r.PType = pt;
                r.CCode = RealCode(c.subCode);
                r.CType = c.subType;
                // The copied kind is turned into the one of the same class that fits the new
                // parent. A semi-product copied with kind 1 and pasted below a parent of kind 1
                // gets 3, from {3, 4}. Below a part the choice is just 5, so it gets -1 and the
                // whole paste fails.
                r.Relat = SameClassLinkKind(ChildLinkKinds(parentKind), c.linkKind);
                r.Order = order;
                r.Num = c.num;
                r.MaxNum = 0;
                r.MinNum = 0;
                r.ModeFlg.clear();
                r.memo1.clear();
                if (r.Relat < 0 || r.AddNewDummy(false, false) != 1) return false;
                std::string found;
                // Reads back the index number of the line just added as the highest for this
                // parent and code, within the same transaction. The caller needs it to address the
                // new line.
                if (frame::RunSql(db, "SELECT max(indexno) FROM t_relation WHERE parent_cd = ? AND sub_cd = ?",
                                  {r.PCode, r.CCode}, found, frame::kPlainBuffer) < 0)
                    return false;
                RecipePastedLine line;
                line.source = c.source;
                line.row = {.parentCode = pc,
                            .parentType = pt,
                            .subCode = r.CCode,
                            .subType = c.subType,
                            .linkKind = r.Relat,
                            .order = std::to_string(order),
                            .num = c.num,
                            .classCode = "",
                            .itemName = "",
                            .partName = "",
                            .semiName = "",
                            .modeFlg = "",
                            .memo = "",
                            .unitName = "",
                            .indexNo = frame::NthField(found, 1, "\t")};
                if (line.row.indexNo.empty()) return false;
                const std::int16_t kind = r.Relat;
                // The code is passed from line.row, not from r: pc is a reference, and the level
                // below overwrites r.CCode. For the same reason line is moved into the result
                // after this call, not before.
                if (!paste(line.row.subCode, c.subType, kind, 1, c.children, line.children)) return false;
                into.push_back(std::move(line));
                // Skipped lines do not come here, so they leave no gap: from firstOrder 4, three
                // lines with the second one skipped get 4 and 5.
                ++order;
            }
            return true;
        };
    const bool done = frame::RetryConflicts(db, [&] {
        // A try that failed may have left lines here; without clearing, they would be returned
        // along with those of the next try.
        stored.clear();
        frame::TransactionScope scope(db, frame::Claim::Write);
        return paste(parentCode, parentType, parentLinkKind, firstOrder, lines, stored) && scope.ok() &&
               scope.Commit();
    });
    if (!done) {
        frame::ErrorBox(records::kAddFailedBox);
        return {.ok = false, .lines = {}};
    }
    return {.ok = true, .lines = std::move(stored)};
}

}  // namespace products
