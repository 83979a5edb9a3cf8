// The whole recipe of an item (or of several, read together), depth first, each line's quantity carried
// down from its parent. The lines are read a level at a time, every item of
// a level in one listing, and then walked in memory: one statement per item
// cost more than the walk itself. A line that leads back to an item on its
// own path (an imported recipe may hold one) stops the walk instead of
// expanding without end.
#include "warehouse/products/products.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace products {
namespace {

// The items of one listing: enough to make few statements of a wide level,
// few enough for every database's limit on bound values.
constexpr std::size_t kParentsPerListing = 1000;

// An item's lines depend on the link kinds its own line allows below it.
using ItemKey = std::pair<std::vector<std::int16_t>, std::string>;

ItemKey keyOf(const std::string& code, std::int16_t linkKind)
{
    return {ChildLinkKinds(linkKind), code};
}

RecipeStep stepOf(const std::string& line)
{
    const auto field = [&](int n) { return frame::NthField(line, n, "\t"); };
    RecipeStep s;
    s.parent = field(1);
    s.child = field(3);
    s.childType = field(4);
    s.linkKind = static_cast<std::int16_t>(std::atoi(field(5).c_str()));
    s.num = std::strtod(field(7).c_str(), nullptr);
    s.weight = field(12);
    s.tare = field(13);
    return s;
}

struct Walker {
    Cls_Relation relation;
    RecipeWalk walk;
    std::map<ItemKey, std::vector<RecipeStep>> lines;  // the items read, with their lines
    std::vector<std::string> path;                     // the codes from the walked item down
    std::set<std::string> onPath;

    void stop(std::string message)
    {
        walk.ok = false;
        walk.message = std::move(message);
        frame::LogLine(frame::kLogError, "【WalkRealRecipe】" + walk.message);
        frame::ErrorBox(walk.message);
    }

    // Lines of the items of one link-kind group, a listing per chunk; false
    // when a listing failed (its items stay unread).
    bool readGroup(std::int16_t linkKind, const std::vector<std::string>& codes,
                   std::vector<std::pair<std::string, std::int16_t>>& met)
    {
        const std::string& file = frame::program().paths.queryResultFile;
        relation.Relat = linkKind;
        for (std::size_t at = 0; at < codes.size(); at += kParentsPerListing) {
            const std::vector<std::string> chunk(
                codes.begin() + static_cast<std::ptrdiff_t>(at),
                codes.begin() + static_cast<std::ptrdiff_t>(std::min(codes.size(), at + kParentsPerListing)));
            // A result file cut to nothing and written again is flushed to
            // the disk at its close (the file system guards against a lost
            // rewrite); one made anew is not.
            std::error_code gone;
            std::filesystem::remove(file, gone);
            if (relation.listRealChildrenOf(chunk) < 0) return false;
            for (const std::string& code : chunk) lines[keyOf(code, linkKind)];
            for (const std::string& line : frame::QueryResultLines(file)) {
                RecipeStep s = stepOf(line);
                met.emplace_back(s.child, s.linkKind);
                lines[keyOf(s.parent, linkKind)].push_back(std::move(s));
            }
        }
        return true;
    }

    // Reads the lines of every item the walks of roots can meet, level by
    // level; an item met twice is read once. Stops at the first listing
    // that fails.
    void readLevels(const std::vector<std::pair<std::string, std::int16_t>>& roots)
    {
        std::set<ItemKey> asked;
        std::map<std::vector<std::int16_t>, std::pair<std::int16_t, std::vector<std::string>>> level;
        for (const auto& [code, linkKind] : roots) {
            const ItemKey key = keyOf(code, linkKind);
            if (!asked.insert(key).second) continue;
            auto& group = level[key.first];
            group.first = linkKind;
            group.second.push_back(code);
        }
        while (!level.empty()) {
            std::vector<std::pair<std::string, std::int16_t>> met;  // child, link kind
            for (const auto& [kinds, group] : level)
                if (!readGroup(group.first, group.second, met)) return;
            level.clear();
            for (const auto& [child, kind] : met) {
                const ItemKey key = keyOf(child, kind);
                if (!asked.insert(key).second) continue;
                // Any kind of the group lists the same lines.
                auto& group = level[key.first];
                group.first = kind;
                group.second.push_back(child);
            }
        }
    }

    // Expands code's lines; false once the walk stopped.
    bool expand(const std::string& code, std::int16_t linkKind, double quantity)
    {
        const auto read = lines.find(keyOf(code, linkKind));
        if (read == lines.end()) {
            stop("レシピ「" + code + "」の構成を読めませんでした。データベースを確認してください。");
            return false;
        }
        for (const RecipeStep& line : read->second) {
            if (onPath.count(line.child)) {
                std::string codes;
                for (const std::string& c : path) codes += c + " → ";
                stop("レシピが循環しています（" + codes + line.child + "）。この構成を直してから展開してください。");
                return false;
            }
            RecipeStep s = line;
            s.depth = static_cast<int>(path.size());
            s.quantity = s.num * quantity;
            walk.steps.push_back(s);
            path.push_back(s.child);
            onPath.insert(s.child);
            const bool ok = expand(s.child, s.linkKind, s.quantity);
            onPath.erase(s.child);
            path.pop_back();
            if (!ok) return false;
        }
        return true;
    }
};

}  // namespace

std::vector<RecipeWalk> WalkRealRecipes(const std::vector<std::pair<std::string, std::int16_t>>& items,
                                        double quantity)
{
    Walker w;
    w.readLevels(items);
    std::vector<RecipeWalk> walks;
    for (const auto& [code, linkKind] : items) {
        w.walk = RecipeWalk{};
        w.path = {code};
        w.onPath = {code};
        w.expand(code, linkKind, quantity);
        walks.push_back(std::move(w.walk));
        if (!walks.back().ok) break;
    }
    return walks;
}

RecipeWalk WalkRealRecipe(const std::string& code, std::int16_t linkKind, double quantity)
{
    return std::move(WalkRealRecipes({{code, linkKind}}, quantity).front());
}

}  // namespace products
