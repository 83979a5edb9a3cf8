// The recipe tree of the recipe screen without its widget: the items at the
// top of the tree (cls_StockClass), the node keys that carry a line's
// values, the texts, images and tags of the nodes, the walks over a node
// collection that mirror a changed or deleted line, and the build of the
// whole tree a level at a time.
#pragma once

#include "warehouse/products/products.h"
#include "warehouse/records/record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace products {

// The items the tree shows at its top: products of t_goods or
// semi-products of t_semigoods.
enum class TopItems : std::int16_t { Products = 0, SemiProducts = 1 };

// The class item that stands for every class in the class combo box.
inline const std::string kAllClasses(20, '-');

// The top of the recipe tree and the product class list.
class cls_StockClass : public records::RecordBase {
public:
    // The class code of a search and, while the tree loads, the code of the
    // top-level item whose recipe is read.
    std::string m_GroupNo;
    std::string m_Verno;  // read by nothing

    cls_StockClass();

    // Code, model, name, class code, standard quantity and unit name of
    // the products or semi-products of classCode (any class for
    // kAllClasses), codes not below startCode when one is given, at most
    // count rows when count is a number; by code. The row count, or -1.
    std::int32_t GetTvwData1(const std::string& classCode, const std::string& startCode, const std::string& count,
                             TopItems kind);
    // The distinct product class codes, or "code:name" texts.
    std::int32_t GetAllGroup(bool withverno);
};

// One row of GetTvwData1, trimmed.
struct RecipeTopRow {
    std::string code;
    std::string model;
    std::string name;
    std::string classCode;
    double stdValue = 0;
    std::string unitName;
};
RecipeTopRow RecipeTopRowOf(const std::string& resultLine);

// One row of GetSonNode, trimmed.
struct RecipeLineRow {
    std::string parentCode;
    std::string parentType;
    std::string subCode;
    std::string subType;
    std::int16_t linkKind = 0;
    std::string order;
    double num = 0;
    std::string classCode;
    std::string itemName;
    std::string partName;
    std::string semiName;
    std::string modeFlg;
    std::string memo;
    std::string unitName;
    std::string indexNo;
};
RecipeLineRow RecipeLineRowOf(const std::string& resultLine);
// A semi-product line shows the semi-product's name and no class code; any
// other line the part's name and class code.
std::string DisplayNameOf(const RecipeLineRow& row);
std::string ClassCodeOf(const RecipeLineRow& row);

// The field prefix of every node key.
inline constexpr const char* kRecipeKeyPrefix = "stock";

// A line node's key: 13 tab-separated fields, field 10 the index of the
// parent node in the node collection.
std::string RecipeNodeKey(const RecipeLineRow& line, int parentIndex);
// A top-level node's key: 7 fields, "0000" standing for the parent.
std::string RecipeNodeKey(const RecipeTopRow& top, int position, TopItems kind);

// Field readers of a node key: the trimmed field, empty when the key has
// fewer fields.
std::string KeyParentCode(const std::string& key);
std::string KeyParentType(const std::string& key);
std::string KeySubCode(const std::string& key);
std::string KeySubType(const std::string& key);
std::string KeyOrderFlag(const std::string& key);
std::string KeyLinkKind(const std::string& key);
std::string KeyClassCode(const std::string& key);
std::string KeyItemName(const std::string& key);
std::string KeyDisplayName(const std::string& key);
std::string KeyUnitName(const std::string& key);
std::string KeyIndexNo(const std::string& key);

// The key with field n (from 1) replaced by value.
std::string WithKeyField(const std::string& key, int n, const std::string& value);

// The trimmed text before the first "*", or the whole trimmed text.
std::string NameBeforeStar(const std::string& text);

// Texts, images and tags of the nodes.
std::string RecipeTopNodeText(const RecipeTopRow& top);
std::int16_t RecipeTopNodeImage(TopItems kind);
std::string RecipeLineNodeText(const std::string& classCode, const std::string& subCode,
                               const std::string& displayName, double quantity, const std::string& unitName);
std::int16_t RecipeLineNodeImage(std::int16_t linkKind);
double RecipeLineNodeTag(double num);

// The nodes of a recipe tree, numbered from 1 in the order they were added
// and numbered again after a removal. Keys are unique.
class RecipeNodes {
public:
    virtual ~RecipeNodes() = default;
    virtual int count() const = 0;
    // 0 when there is no node of that key.
    virtual int find(const std::string& key) const = 0;
    virtual std::string key(int index) const = 0;
    virtual std::string text(int index) const = 0;
    virtual std::int16_t image(int index) const = 0;
    virtual double tag(int index) const = 0;
    // 0 for a top-level node.
    virtual int parent(int index) const = 0;
    virtual std::vector<int> children(int index) const = 0;
    // Adds the node as the last child of parent (0: at the top); its index,
    // or 0 when the key is taken (nothing is added).
    virtual int add(int parent, const std::string& key, const std::string& text, std::int16_t image, double tag) = 0;
    virtual void setText(int index, const std::string& text) = 0;
    virtual void setTag(int index, double tag) = 0;
    // False when another node holds the key (nothing changes).
    virtual bool setKey(int index, const std::string& key) = 0;
    // Removes the node with its subtree.
    virtual void remove(int index) = 0;
    // Gives the node's parent its children in this order (each index one
    // of its children).
    virtual void reorderChildren(int parent, const std::vector<int>& children) = 0;
    virtual void clear() = 0;
};

// A node collection in memory.
class RecipeNodeList : public RecipeNodes {
public:
    RecipeNodeList();
    ~RecipeNodeList() override;
    int count() const override;
    int find(const std::string& key) const override;
    std::string key(int index) const override;
    std::string text(int index) const override;
    std::int16_t image(int index) const override;
    double tag(int index) const override;
    int parent(int index) const override;
    std::vector<int> children(int index) const override;
    int add(int parent, const std::string& key, const std::string& text, std::int16_t image, double tag) override;
    void setText(int index, const std::string& text) override;
    void setTag(int index, double tag) override;
    bool setKey(int index, const std::string& key) override;
    void remove(int index) override;
    void reorderChildren(int parent, const std::vector<int>& children) override;
    void clear() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Replaces the target's children by copies of the source's, level after
// level; a copied key ends in the index of its new parent node.
void CopyNodeChildren(RecipeNodes& tree, int source, int target);
// Removes every node that shows the line (a node below a node of the
// line's parent class, fields 2 to 5 the line's).
void RemoveLineNodes(RecipeNodes& tree, const std::string& parentCode, const std::string& parentType,
                     const std::string& subCode, const std::string& subType, std::int16_t linkKind);
// Gives every node of the line the new quantity as tag and text.
void RefreshLineNodes(RecipeNodes& tree, const std::string& parentCode, const std::string& parentType,
                      const std::string& subCode, const std::string& subType, std::int16_t linkKind, double quantity,
                      const std::string& displayName, const std::string& unitName, std::int32_t indexNo);
// True when node or one of its ancestors stands for the real code and type
// as the child class of linkKind.
bool IsOnAncestorPath(const RecipeNodes& tree, int node, const std::string& code, const std::string& type,
                      std::int16_t linkKind);

// How a build went: ok false (the message names the codes, shown and
// logged) when a line led back to an ancestor, which is then not descended
// into, or when a listing failed.
struct RecipeTreeBuild {
    bool ok = true;
    std::string message;
};

// Called with (done, total) while the top-level items are built, about
// twenty times whatever their number.
using RecipeBuildProgress = std::function<void(int done, int total)>;

// Adds the top-level nodes of the rows and below each its whole stored
// recipe, depth first in GetSonNode's order. The lines are read a level at
// a time (one listing for every item of a level), then the nodes are made
// in memory.
RecipeTreeBuild BuildRecipeTree(RecipeNodes& tree, const std::vector<RecipeTopRow>& tops, TopItems kind,
                                const RecipeBuildProgress& progress = {});

// ---------------------------------------------------------------------------
// Changes of the stored recipe lines that the tree's commands make, each in
// one transaction: a failure leaves t_relation as it was.

// The stored lines below code, by the child kinds of linkKind, as
// GetSonNode lists them; none when the listing failed.
std::optional<std::vector<RecipeLineRow>> StoredChildLines(const std::string& code, const std::string& type,
                                                           std::int16_t linkKind);

// One stored line as a line node's key addresses it.
struct RecipeLineAddress {
    std::string parentCode;
    std::string parentType;
    std::string subCode;
    std::string subType;
    std::int16_t linkKind = 0;
    std::int32_t indexNo = 0;
};
RecipeLineAddress RecipeLineAddressOf(const std::string& key);

// Deletes the line and, when no line of another parent uses its item in the
// same class of link kinds, the item's recipe with it, level after level
// (a line leading back to an item on its own path is not followed). True
// when done (also when the line was stored no longer); false with
// "データ削除中エラーが発生しました！" shown when a statement failed.
bool DeleteRecipeLine(const RecipeLineAddress& line);

// Gives the lines the orders 1 to n in the order given. False with
// "データ修正中エラーが発生しました！" shown when an update failed.
bool RenumberRecipeLines(const std::vector<RecipeLineAddress>& lines);

// A line to paste, with the lines to paste below it.
struct RecipePasteLine {
    std::string subCode;  // a real or a dummy code; its real code is stored
    std::string subType;
    std::int16_t linkKind = 0;  // the copied line's kind
    double num = 0;
    std::vector<RecipePasteLine> children;
    std::string source;  // what the caller knows the copy by, handed back
};

// A pasted line as stored, with the lines stored below it.
struct RecipePastedLine {
    RecipeLineRow row;  // parent, child (the new dummy code), kind, order, num, indexNo
    std::vector<RecipePastedLine> children;
    std::string source;  // the pasted line's
};

struct RecipePaste {
    bool ok = true;
    std::vector<RecipePastedLine> lines;
};

// Stores copies of lines below parentCode and parentType (a node of
// parentLinkKind), orders from firstOrder, every copy under a dummy code of
// its own (the index taken under the recipe lock), its kind the one of the
// parent's child kinds in the class of the copied kind, limits 0, no work
// form or memo; then the copies of each line's children below it. A line
// whose real code, class and type the parent holds already (present, or a
// line pasted before it) is skipped and takes no order. All or
// nothing: ok false with "データ追加中エラーが発生しました！" shown when a
// line could not be stored.
RecipePaste PasteRecipeLines(const std::string& parentCode, const std::string& parentType,
                             std::int16_t parentLinkKind, std::int16_t firstOrder,
                             const std::vector<RecipePasteLine>& lines,
                             const std::vector<RecipeLineAddress>& present = {});

// ---------------------------------------------------------------------------
// The CSV file of all recipes.

// The header line of the file.
inline constexpr const char* kRecipeCsvHeader =
    "製品コード,製品名,標準量,単位,原料コード,原料名,数量,単位,順番,最大値,最小値,コメント";

// Every recipe line by parent and order, as result-file lines of twelve
// tab-separated values: parent code, product name, standard quantity,
// unit, child code, part name, quantity, unit, order, upper and lower
// limit, memo. None when the query failed.
std::optional<std::vector<std::string>> RecipeCsvRows();
// The same rows of the one recipe of parentCode and parentType.
std::optional<std::vector<std::string>> RecipePrintRows(const std::string& parentCode, const std::string& parentType);
// One row as a CSV line: the codes as their real codes, a value quoted
// (quotes doubled) only when it holds a comma, a quote, CR or LF.
std::string RecipeCsvLine(const std::string& resultLine);

// The steps of the progress of rows items: 1 below 20 rows, else rows / 20
// rounded half to even.
int RecipeProgressStep(int rows);

}  // namespace products
