// The whole recipe of an item, depth first, one listing of real children
// per item, each line's quantity carried down from its parent. A line that
// leads back to an item on its own path (an imported recipe may hold one)
// stops the walk instead of expanding without end.
#include "warehouse/products/products.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <cstdlib>
#include <filesystem>
#include <set>

namespace products {
namespace {

struct Walker {
    Cls_Relation relation;
    RecipeWalk walk;
    std::vector<std::string> path;  // the codes from the walked item down
    std::set<std::string> onPath;

    void stop(std::string message)
    {
        walk.ok = false;
        walk.message = std::move(message);
        frame::LogLine(frame::kLogError, "【WalkRealRecipe】" + walk.message);
        frame::ErrorBox(walk.message);
    }

    // Expands code's lines; false once the walk stopped.
    bool expand(const std::string& code, std::int16_t linkKind, double quantity)
    {
        relation.PCode = code;
        relation.Relat = linkKind;
        // A result file cut to nothing and written again is flushed to the
        // disk at its close (the file system guards against a lost rewrite);
        // one made anew is not, and a walk writes it once per item.
        std::error_code gone;
        std::filesystem::remove(frame::program().paths.queryResultFile, gone);
        if (relation.GetRealSonNode(false) < 0) {
            stop("レシピ「" + code + "」の構成を読めませんでした。データベースを確認してください。");
            return false;
        }
        // The listing's file is rewritten by the next level: read it first.
        std::vector<RecipeStep> lines;
        for (const std::string& line : frame::QueryResultLines(frame::program().paths.queryResultFile)) {
            const auto field = [&](int n) { return frame::NthField(line, n, "\t"); };
            RecipeStep s;
            s.depth = static_cast<int>(path.size());
            s.parent = field(1);
            s.child = field(3);
            s.childType = field(4);
            s.linkKind = static_cast<std::int16_t>(std::atoi(field(5).c_str()));
            s.num = std::strtod(field(7).c_str(), nullptr);
            s.quantity = s.num * quantity;
            s.weight = field(12);
            s.tare = field(13);
            lines.push_back(std::move(s));
        }
        for (RecipeStep& s : lines) {
            if (onPath.count(s.child)) {
                std::string codes;
                for (const std::string& c : path) codes += c + " → ";
                stop("レシピが循環しています（" + codes + s.child + "）。この構成を直してから展開してください。");
                return false;
            }
            const std::string child = s.child;
            const std::int16_t kind = s.linkKind;
            const double childQuantity = s.quantity;
            walk.steps.push_back(std::move(s));
            path.push_back(child);
            onPath.insert(child);
            const bool ok = expand(child, kind, childQuantity);
            onPath.erase(child);
            path.pop_back();
            if (!ok) return false;
        }
        return true;
    }
};

}  // namespace

RecipeWalk WalkRealRecipe(const std::string& code, std::int16_t linkKind, double quantity)
{
    Walker w;
    w.path.push_back(code);
    w.onPath.insert(code);
    w.expand(code, linkKind, quantity);
    return std::move(w.walk);
}

}  // namespace products
