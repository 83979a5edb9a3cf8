// Node keys of the recipe tree, the texts of its nodes, the node collection
// in memory and the walks that mirror a changed, deleted or copied line in
// every node that shows it.
#include "warehouse/products/recipe_tree.h"

#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace products {
namespace {

// Field n (from 1) of a tab-separated text, trimmed; empty past the last.
std::string fieldOf(std::string_view text, int n)
{
    // For "A", "B" and "C" joined by tabs and n = 2, start moves to 2, the tab after B is found at
    // 3, and "B" is returned. Empty fields count too, so the later ones keep their numbers.
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t tab = text.find('\t', start);
        if (tab == std::string_view::npos) return {};
        start = tab + 1;
    }
    const std::size_t end = text.find('\t', start);
    return platform::vb::Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string joined(std::initializer_list<std::string_view> fields)
{
    std::string key;
    // A flag rather than a test for an empty key, so that an empty first field still gets its tab
    // and the fields behind it do not move up.
    bool first = true;
    for (std::string_view f : fields) {
        if (!first) key += '\t';
        key += f;
        first = false;
    }
    return key;
}

bool isSemiProductKind(std::int16_t linkKind)
{
    return linkKind == 1 || linkKind == 3;
}

// Text without a number gives 0, which is also the kind of a product at the top.
std::int16_t kindOf(const std::string& text)
{
    return static_cast<std::int16_t>(std::atoi(text.c_str()));
}

// The key without its last field.
std::string_view withoutLastField(std::string_view key)
{
    const std::size_t tab = key.rfind('\t');
    return tab == std::string_view::npos ? std::string_view{} : key.substr(0, tab);
}

// A line node: it has a parent node of the class the line hangs below, and
// fields 2 to 5 of the line.
bool showsLine(const RecipeNodes& tree, int index, const std::string& parentCode, const std::string& parentType,
               const std::string& subCode, const std::string& subType, std::int16_t linkKind)
{
    // Top nodes have parent 0 and never match. The kind is used for the parent's class alone: 3
    // and 4 both ask for a parent of class 2. The codes are compared whole, with any dummy part,
    // so pass them as stored.
    const int up = tree.parent(index);
    if (up == 0 || tree.image(up) != ParentImageOfLinkKind(linkKind)) return false;
    const std::string key = tree.key(index);
    return KeySubCode(key) == subCode && KeyParentCode(key) == parentCode && KeyParentType(key) == parentType &&
           KeySubType(key) == subType;
}

}  // namespace

RecipeTopRow RecipeTopRowOf(const std::string& resultLine)
{
    return {.code = fieldOf(resultLine, 1),
            .model = fieldOf(resultLine, 2),
            .name = fieldOf(resultLine, 3),
            .classCode = fieldOf(resultLine, 4),
            .stdValue = values::ToDoubleOrZero(fieldOf(resultLine, 5)),
            .unitName = fieldOf(resultLine, 6)};
}

// Columns are taken by position, so the select list behind the line and these numbers must change
// together. Missing columns give empty texts, and 0 for the kind and the quantity.
RecipeLineRow RecipeLineRowOf(const std::string& resultLine)
{
    return {.parentCode = fieldOf(resultLine, 1),
            .parentType = fieldOf(resultLine, 2),
            .subCode = fieldOf(resultLine, 3),
            .subType = fieldOf(resultLine, 4),
            .linkKind = kindOf(fieldOf(resultLine, 5)),
            .order = fieldOf(resultLine, 6),
            .num = values::ToDoubleOrZero(fieldOf(resultLine, 7)),
            .classCode = fieldOf(resultLine, 8),
            .itemName = fieldOf(resultLine, 9),
            .partName = fieldOf(resultLine, 10),
            .semiName = fieldOf(resultLine, 11),
            .modeFlg = fieldOf(resultLine, 12),
            .memo = fieldOf(resultLine, 13),
            .unitName = fieldOf(resultLine, 14),
            .indexNo = fieldOf(resultLine, 15)};
}

std::string DisplayNameOf(const RecipeLineRow& row)
{
    return isSemiProductKind(row.linkKind) ? row.semiName : row.partName;
}

// Semi-products have no class code here, so field 8 of their key is empty and their node text
// begins with the blank that follows the class.
std::string ClassCodeOf(const RecipeLineRow& row)
{
    return isSemiProductKind(row.linkKind) ? std::string() : row.classCode;
}

// Builds the 13 fields that the Key functions below read by number; a new field in the middle
// would shift them. The parent's index in field 10 keeps the keys apart when the same line is
// shown below several nodes, as the node list refuses a key twice.
std::string RecipeNodeKey(const RecipeLineRow& line, int parentIndex)
{
    const std::string kind = std::to_string(line.linkKind);
    const std::string parent = std::to_string(parentIndex);
    return joined({kRecipeKeyPrefix, line.parentCode, line.parentType, line.subCode, line.subType, line.order, kind,
                   ClassCodeOf(line), line.itemName, parent, DisplayNameOf(line), line.unitName, line.indexNo});
}

// A top node has the first seven fields alone, with "0000" for the parent, and its position in
// field 6. Field 7 is "0" or "1", which ImageOfLinkKind turns into classes 1 and 2, the same as
// RecipeTopNodeImage gives.
std::string RecipeNodeKey(const RecipeTopRow& top, int position, TopItems kind)
{
    const std::string at = std::to_string(position);
    return joined(
        {kRecipeKeyPrefix, "0000", "0000", top.code, top.model, at, kind == TopItems::Products ? "0" : "1"});
}

// The numbers here follow the order of fields in RecipeNodeKey. Results are trimmed, and a field
// the key does not have reads as empty.
std::string KeyParentCode(const std::string& key) { return fieldOf(key, 2); }
std::string KeyParentType(const std::string& key) { return fieldOf(key, 3); }
std::string KeySubCode(const std::string& key) { return fieldOf(key, 4); }
std::string KeySubType(const std::string& key) { return fieldOf(key, 5); }
std::string KeyOrderFlag(const std::string& key) { return fieldOf(key, 6); }
std::string KeyLinkKind(const std::string& key) { return fieldOf(key, 7); }
std::string KeyClassCode(const std::string& key) { return fieldOf(key, 8); }
std::string KeyItemName(const std::string& key) { return fieldOf(key, 9); }
std::string KeyDisplayName(const std::string& key) { return fieldOf(key, 11); }
std::string KeyUnitName(const std::string& key) { return fieldOf(key, 12); }
std::string KeyIndexNo(const std::string& key) { return fieldOf(key, 13); }

// Replaces field n and keeps the rest: "a", "b", "c" with n = 2 and "X" becomes "a", "X", "c". A
// key with fewer fields comes back unchanged. The value must not contain a tab, and the node
// itself changes when the result is given to setKey.
std::string WithKeyField(const std::string& key, int n, const std::string& value)
{
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t tab = key.find('\t', start);
        if (tab == std::string::npos) return key;
        start = tab + 1;
    }
    const std::size_t end = key.find('\t', start);
    return key.substr(0, start) + value + (end == std::string::npos ? std::string() : key.substr(end));
}

// "Bolt *M8" gives "Bolt"; a text without a star is kept whole, apart from the trimming.
std::string NameBeforeStar(const std::string& text)
{
    return platform::vb::Trim(std::string_view(text).substr(0, text.find('*')));
}

std::string RecipeTopNodeText(const RecipeTopRow& top)
{
    return top.code + "(" + top.name + ")[" + values::FormatQty(top.stdValue, 1, values::kGoodsQty) + top.unitName +
           "]";
}

std::int16_t RecipeTopNodeImage(TopItems kind)
{
    return kind == TopItems::Products ? 1 : 2;
}

// A dummy code is shown as its real code: class "01", code "P7" and name "Bolt*x" give "01
// P7(Bolt)[", then the quantity, the unit and "]".
std::string RecipeLineNodeText(const std::string& classCode, const std::string& subCode,
                               const std::string& displayName, double quantity, const std::string& unitName)
{
    return classCode + " " + RealCode(subCode) + "(" + NameBeforeStar(displayName) + ")[" +
           values::FormatQty(quantity, 1, values::kGoodsQty) + unitName + "]";
}

// Gives the same classes as ImageOfLinkKind for kinds 0 to 5; for other kinds it gives 1 where
// that one gives 4.
std::int16_t RecipeLineNodeImage(std::int16_t linkKind)
{
    switch (linkKind) {
        case 2:
        case 4:
        case 5:
            return 3;
        case 1:
        case 3:
            return 2;
        default:
            return 1;
    }
}

double RecipeLineNodeTag(double num)
{
    return values::RoundQty(num, values::kGoodsQty);
}

// ---------------------------------------------------------------------------
// The node collection in memory: nodes by a fixed id, their indexes the
// order of adding, counted again after a removal.

struct RecipeNodeList::Impl {
    // Parent and children are held as ids, not indexes, so a removal elsewhere in the tree does
    // not touch these links.
    struct Node {
        std::string key;
        std::string text;
        std::int16_t image = 0;
        double tag = 0;
        long parent = 0;
        std::vector<long> children;
    };
    std::unordered_map<long, Node> nodes;
    std::vector<long> order;                 // ids by index - 1
    std::unordered_map<long, int> indexOf;   // id -> index
    // Has one entry for each node, so add and setKey must refuse a key that is taken, and a change
    // of key has to be made here as well as in the node.
    std::unordered_map<std::string, long> byKey;
    // Starts at 1 so that 0 can mean "no parent". An id is not given out again after a removal,
    // until clear starts anew.
    long next = 1;

    // Throws for an index outside the list; the public methods ask valid first and answer with an
    // empty or zero value instead.
    Node& at(int index) { return nodes.at(order.at(static_cast<std::size_t>(index - 1))); }
    const Node& at(int index) const { return nodes.at(order.at(static_cast<std::size_t>(index - 1))); }
    bool valid(int index) const { return index >= 1 && index <= static_cast<int>(order.size()); }

    // Collects a node and everything below it, the node itself first.
    void gather(long id, std::vector<long>& into) const
    {
        into.push_back(id);
        for (long c : nodes.at(id).children) gather(c, into);
    }
};

RecipeNodeList::RecipeNodeList() : impl_(std::make_unique<Impl>()) {}
RecipeNodeList::~RecipeNodeList() = default;

int RecipeNodeList::count() const { return static_cast<int>(impl_->order.size()); }

// Returns 0 for an unknown key; indexes begin at 1, so 0 is never a node.
int RecipeNodeList::find(const std::string& key) const
{
    const auto it = impl_->byKey.find(key);
    return it == impl_->byKey.end() ? 0 : impl_->indexOf.at(it->second);
}

std::string RecipeNodeList::key(int index) const { return impl_->valid(index) ? impl_->at(index).key : std::string(); }
std::string RecipeNodeList::text(int index) const { return impl_->valid(index) ? impl_->at(index).text : std::string(); }
std::int16_t RecipeNodeList::image(int index) const { return impl_->valid(index) ? impl_->at(index).image : 0; }
double RecipeNodeList::tag(int index) const { return impl_->valid(index) ? impl_->at(index).tag : 0; }

int RecipeNodeList::parent(int index) const
{
    if (!impl_->valid(index)) return 0;
    const long up = impl_->at(index).parent;
    return up ? impl_->indexOf.at(up) : 0;
}

std::vector<int> RecipeNodeList::children(int index) const
{
    std::vector<int> result;
    if (!impl_->valid(index)) return result;
    for (long c : impl_->at(index).children) result.push_back(impl_->indexOf.at(c));
    return result;
}

// Appends the node, so its index is the new count. Returns 0 and changes nothing when the key is
// taken or the parent does not exist; parent 0 makes a top node.
int RecipeNodeList::add(int parent, const std::string& key, const std::string& text, std::int16_t image, double tag)
{
    if (impl_->byKey.count(key) || (parent != 0 && !impl_->valid(parent))) return 0;
    const long id = impl_->next++;
    // The index is turned into the id at once, as the index may change later and the id does not.
    const long up = parent ? impl_->order[static_cast<std::size_t>(parent - 1)] : 0;
    impl_->nodes[id] = {.key = key, .text = text, .image = image, .tag = tag, .parent = up, .children = {}};
    if (up) impl_->nodes[up].children.push_back(id);
    impl_->order.push_back(id);
    impl_->indexOf[id] = count();
    impl_->byKey[key] = id;
    return count();
}

void RecipeNodeList::setText(int index, const std::string& text)
{
    if (impl_->valid(index)) impl_->at(index).text = text;
}

void RecipeNodeList::setTag(int index, double tag)
{
    if (impl_->valid(index)) impl_->at(index).tag = tag;
}

bool RecipeNodeList::setKey(int index, const std::string& key)
{
    if (!impl_->valid(index)) return false;
    Impl::Node& node = impl_->at(index);
    // A node may be given the key it already has; without this line its own entry in byKey would
    // count as a duplicate.
    if (node.key == key) return true;
    if (impl_->byKey.count(key)) return false;
    const long id = impl_->order[static_cast<std::size_t>(index - 1)];
    // The old entry has to go while node.key still holds the old text.
    impl_->byKey.erase(node.key);
    impl_->byKey[key] = id;
    node.key = key;
    return true;
}

// Takes the node with everything below it and closes the gap in the numbering: if node 2 of five
// goes with its child 3, the old 4 and 5 become 2 and 3. Indexes a caller kept from before may
// then point at other nodes.
void RecipeNodeList::remove(int index)
{
    if (!impl_->valid(index)) return;
    const long id = impl_->order[static_cast<std::size_t>(index - 1)];
    std::vector<long> gone;
    // Collected before anything is erased, since the walk needs the nodes' child lists.
    impl_->gather(id, gone);
    if (const long up = impl_->nodes.at(id).parent) {
        auto& siblings = impl_->nodes.at(up).children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), id));
    }
    for (long g : gone) {
        impl_->byKey.erase(impl_->nodes.at(g).key);
        impl_->nodes.erase(g);
        impl_->indexOf.erase(g);
    }
    // What is left of order keeps its sequence, and the loop after it counts the indexes again
    // from 1.
    std::erase_if(impl_->order, [&](long o) { return !impl_->nodes.count(o); });
    for (std::size_t i = 0; i < impl_->order.size(); ++i) impl_->indexOf[impl_->order[i]] = static_cast<int>(i + 1);
}

// Changes the sequence in the parent's child list; the nodes' indexes stay as they are.
void RecipeNodeList::reorderChildren(int parent, const std::vector<int>& children)
{
    if (!impl_->valid(parent)) return;
    auto& mine = impl_->at(parent).children;
    std::vector<long> ids;
    for (int c : children)
        if (impl_->valid(c)) ids.push_back(impl_->order[static_cast<std::size_t>(c - 1)]);
    // Sorted copies show whether both lists name the same children. If one is missing, doubled or
    // belongs to another parent, the old order stays: with children a, b and c, a call with c and
    // a changes nothing.
    std::vector<long> a = ids, b = mine;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a == b) mine = ids;
}

// Indexes and ids from before mean nothing afterwards, as both begin at 1 again.
void RecipeNodeList::clear() { *impl_ = Impl{}; }

// ---------------------------------------------------------------------------

void CopyNodeChildren(RecipeNodes& tree, int source, int target)
{
    // A node copied onto itself would end with the children it has, so nothing is done.
    if (source < 1 || target < 1 || source > tree.count() || target > tree.count() || source == target) return;
    // The source's subtree is read before the target's children go, since
    // the removal numbers the nodes again (and may take the source along).
    struct Copy {
        std::string key;
        std::string text;
        std::int16_t image;
        double tag;
        std::vector<Copy> children;
    };
    const std::function<std::vector<Copy>(int)> read = [&](int node) {
        std::vector<Copy> copies;
        for (int c : tree.children(node))
            copies.push_back({tree.key(c), tree.text(c), tree.image(c), tree.tag(c), read(c)});
        return copies;
    };
    const std::vector<Copy> copies = read(source);
    // The key is remembered because the target's index may no longer hold after the removals; it
    // is looked up again by key before writing.
    const std::string targetKey = tree.key(target);
    for (const std::vector<int> old = tree.children(target); int c : std::vector<int>(old.rbegin(), old.rend()))
        tree.remove(c);
    const std::function<void(const std::vector<Copy>&, int)> write = [&](const std::vector<Copy>& level, int under) {
        for (const Copy& c : level) {
            const std::string key = std::string(withoutLastField(c.key)) + '\t' + std::to_string(under);
            // When the tree refuses a node, add returns 0 and the nodes below it are left out too.
            if (const int added = tree.add(under, key, c.text, c.image, c.tag)) write(c.children, added);
        }
    };
    write(copies, tree.find(targetKey));
}

void RemoveLineNodes(RecipeNodes& tree, const std::string& parentCode, const std::string& parentType,
                     const std::string& subCode, const std::string& subType, std::int16_t linkKind)
{
    // The index moves on just when nothing was removed: after a removal the next node may stand at
    // i, and stepping on would miss it. For the same reason the count is asked again in each pass.
    for (int i = 1; i <= tree.count();) {
        if (showsLine(tree, i, parentCode, parentType, subCode, subType, linkKind))
            tree.remove(i);
        else
            ++i;
    }
}

// Brings tag and text of the nodes showing one stored line up to date. Keys are not touched, so
// the names inside them stay as they were until setKey is called.
void RefreshLineNodes(RecipeNodes& tree, const std::string& parentCode, const std::string& parentType,
                      const std::string& subCode, const std::string& subType, std::int16_t linkKind, double quantity,
                      const std::string& displayName, const std::string& unitName, std::int32_t indexNo)
{
    const std::string index = std::to_string(indexNo);
    // The count can be taken once, as the loop neither adds nor removes nodes.
    const int n = tree.count();
    for (int i = 1; i <= n; ++i) {
        if (!showsLine(tree, i, parentCode, parentType, subCode, subType, linkKind)) continue;
        const std::string key = tree.key(i);
        // Two lines may have the same parent, item and types; the index number tells them apart.
        // It is compared as text, so the key must hold it without leading zeros.
        if (KeyIndexNo(key) != index) continue;
        tree.setTag(i, quantity);
        tree.setText(i, RecipeLineNodeText(KeyClassCode(key), subCode, displayName, quantity, unitName));
    }
}

// Tells whether the item stands at the node itself or above it, in which case putting it below
// would make a recipe contain itself. The dummy part is cut from the keys but not from code, so
// pass the real code. Class and type must match too: a part with the same code as a semi-product
// above it is no loop.
bool IsOnAncestorPath(const RecipeNodes& tree, int node, const std::string& code, const std::string& type,
                      std::int16_t linkKind)
{
    const std::int16_t image = ImageOfLinkKind(linkKind);
    // The walk ends above a top node, whose parent is 0; a node outside the tree gives false at
    // once.
    for (int at = node; at >= 1 && at <= tree.count(); at = tree.parent(at)) {
        const std::string key = tree.key(at);
        if (tree.image(at) == image && KeySubType(key) == type && RealCode(KeySubCode(key)) == code) return true;
    }
    return false;
}

}  // namespace products
