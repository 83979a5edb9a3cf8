// Finished and semi-finished products (t_goods, t_semigoods) and the recipe
// lines that say what an item is made of (t_relation), with the link-kind
// rules of the recipe tree and the one walk of a whole recipe that
// production and the recipe screen share.
#pragma once

#include "warehouse/records/record.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace products {

// One finished or semi-finished product and the list filter of its screen;
// TableName ("t_goods" or "t_semigoods") chooses the table.
class Cls_ProductM : public records::RecordBase {
public:
    std::string Code;
    std::string Name;
    bool ItemExist = false;  // declared for the dialogs; no operation sets it
    std::string memo1;
    std::string symbol;
    std::string Clscode;
    std::string BgnCode;
    std::string EndCode;
    std::string PartName;
    std::string ClassCode;
    std::string UnitCode;
    double Std_Value = 0;
    double Tare_Value = 0;
    std::string Scale_Mode;
    std::string PicPath;  // kept for the product import; no operation reads it
    std::string TableName;
    std::string StockNo;
    std::string CellNo;

    Cls_ProductM();

    // "warehouse TAB cell TAB 1" of product Code, empty when none.
    std::string GetStandbyStockAndCellNo(const std::string& unused = {});
    // The first cell GetStockInfo offers for StockNo, empty when none.
    std::string GetFirstRow();
    std::int32_t GetDatList();
    // A combo's code list (0 classes, 1 units, 2-4 warehouses, 5 default
    // cells taken in StockNo) into the result file: the row count.
    std::int32_t InitCBData(std::int16_t list = 0);
    // 1 inserted, -1 refused with a box, -2 failed in import mode, -3 the
    // code is taken.
    std::int32_t AddNew(bool bthmode = false);
    std::int32_t Update();
    // The product and its pictures (code and model) go together.
    std::int32_t Delete();
    // The host import's write of product Code: -3 with nothing deleted
    // when a part or the other product table holds the code; else the rows
    // of that code and its pictures (code and model) go and AddNew adds the
    // product in import mode, all in one transaction, so that a refused
    // insert keeps the old product. AddNew's results.
    std::int32_t ReplaceImported();
    // 1 when nothing refers to product Code, -1 when something does.
    std::int32_t DelCheck();
    std::int32_t GetStockInfo();

private:
    std::string table() const;
};

// Link kinds (t_relation.relation_flg), node classes and item kinds of the
// recipe tree.
std::vector<std::int16_t> ChildLinkKinds(std::int16_t linkKind);
std::vector<std::int16_t> ChildLinkKindsOfImage(std::int16_t nodeClass);
std::int16_t ImageOfLinkKind(std::int16_t linkKind);
std::int16_t ParentImageOfLinkKind(std::int16_t linkKind);
std::int16_t LinkKindForNewChild(std::int16_t parentClass, std::int16_t itemKind);
std::int16_t SameClassLinkKind(const std::vector<std::int16_t>& linkKinds, std::int16_t linkKind);
bool LinkKindFitsImage(std::int16_t nodeClass, std::int16_t linkKind, bool own);

// The separator of a dummy code: real code, separator, occurrence index.
inline constexpr char kDummySeparator = '\b';
// The text before the first separator, or the whole text.
std::string RealCode(const std::string& code);
// SQL reading the real code and the dummy index of a code column, in the
// program's dialect; column is one of our own column names.
std::string RealCodeExpr(const std::string& column);
std::string DummyIndxExpMaker(const std::string& column);

// One recipe line and the operations on t_relation.
class Cls_Relation : public records::RecordBase {
public:
    std::string PCode;
    std::string PType;
    std::string CCode;
    std::string CType;
    std::string CName;  // carried for the caller, never stored
    std::int16_t Order = 0;
    std::int16_t Relat = 0;
    double Num = 0;
    double MaxNum = 0;
    double MinNum = 0;
    std::string memo1;
    std::string ModeFlg;
    std::int16_t Imgindx = 0;
    std::int32_t iindexno = 0;

    Cls_Relation();

    // 1 inserted, -1 such a line exists, -2 the insert failed.
    std::int32_t AddNew(bool showMsg, bool allowduplic);
    // CCode's next occurrence: its dummy index taken and the line inserted
    // in one transaction that holds the recipe lines, so that two
    // workstations never take the same index. CCode becomes the dummy code
    // when the line is inserted; AddNew's results.
    std::int32_t AddNewDummy(bool showMsg, bool allowduplic);
    std::int32_t Delete(bool ifShowErr);
    std::int32_t Update(bool orderflg_only);
    bool CanFoundCCode();
    bool FoundSameRealCode();
    std::int32_t GetSonNode(bool Method);
    std::int32_t GetRealSonNode(bool Method);
    // GetRealSonNode's rows (by Relat) for several parents in one listing,
    // ordered by parent code and then as GetRealSonNode orders them: a
    // whole level of a walk in one statement. The row count, or -1.
    std::int32_t listRealChildrenOf(const std::vector<std::string>& parents);
    // GetSonNode's rows (by Relat) for several parents in one listing,
    // ordered by parent code and then by indexno. The row count, or -1.
    std::int32_t listSonNodesOf(const std::vector<std::string>& parents);
    std::int32_t GetSonNodeFromOtherTree(bool Method);
    bool CanFoundDataWithP();
    std::int32_t GetLargestDummyIndx();
    std::string DummyIndxExpMaker(const std::string& column) const { return products::DummyIndxExpMaker(column); }
    std::string GetMaxMinWithP();
    std::string GetUnitName();
    void DelAllData();

private:
    enum class Listing { Tree, Real, OtherTree };
    std::int32_t listChildren(const char* operation, Listing listing, bool Method,
                              const std::vector<std::string>& parents);
    frame::SqlParams address() const;
};

// One line met by the recipe walk: its depth below the walked item (1 for
// the item's own lines), the line's fields and the quantity of the child
// for the walked quantity (num times the parent's quantity).
struct RecipeStep {
    int depth = 0;
    std::string parent;
    std::string child;
    std::string childType;
    std::int16_t linkKind = 0;
    double num = 0;
    double quantity = 0;
    std::string weight;
    std::string tare;
};

// What a walk met, in depth-first order; ok false (message naming the
// codes, shown and logged) when a line led back to one of its ancestors or
// a listing failed, the steps then being those met before.
struct RecipeWalk {
    bool ok = true;
    std::vector<RecipeStep> steps;
    std::string message;
};

// Expands item code (hanging by linkKind) depth first, quantity times each
// line's num. The lines are read a level at a time (GetRealSonNode's rows
// for all the level's items at once), then walked.
RecipeWalk WalkRealRecipe(const std::string& code, std::int16_t linkKind, double quantity = 1);
// The walks of several items (code, link kind), their lines read together
// a level at a time; in the items' order, ending with the first walk that
// stopped.
std::vector<RecipeWalk> WalkRealRecipes(const std::vector<std::pair<std::string, std::int16_t>>& items,
                                        double quantity = 1);

// Goods version replacements of t_replace: under an order number and a
// line index, the goods of a group and version taken out (SrcGoods) and put
// in (destgoods), with a status ("0" entered, "1" built, "2" dropped, "3"
// in effect, "4" rolled back).
class Cls_Replace : public records::RecordBase {
public:
    std::string OrderNo;
    std::string IndexNo;  // a whole number
    std::string Group_no;
    std::string ver_no;
    std::string SrcGoods;
    std::string destgoods;
    // Carried for the caller; no operation reads them.
    std::string SrcSemiGoods;
    std::string DesSemiGoods;
    std::string LefSemiGoods;
    std::string SrcSemiNum;
    std::string DesSemiNum;
    // The one stock row a move books: warehouse, cell and lot, with the
    // models of the goods taken out and put in.
    std::string StockNo;
    std::string CellNo;
    std::string LotNo;
    std::string SrcType;
    std::string DestType;

    Cls_Replace();

    // The rows of OrderNo by indexno: the count, or -1.
    std::int32_t GetDatList();
    // Rows of orders DateTime..DateTime2 with status 1, 3 or 4 whose group,
    // version and new goods contain the texts (empty: any).
    std::int32_t GetDatList2(const std::string& DateTime, const std::string& DateTime2, const std::string& group,
                             const std::string& version, const std::string& dest);
    // Status "0" for flag 0, else "1"; -1 with a box when the pair exists or
    // the insert failed. The test and the insert are one transaction.
    std::int32_t AddNew(std::int16_t flag);
    std::int32_t Update();
    std::int32_t DoLess();
    std::int32_t Built();
    std::int32_t Delete();
    // The goods that stand for Group_no and ver_no now: the new goods of
    // the latest replacement in effect or the old goods of the latest one
    // rolled back; empty when none.
    std::string GetLatestData();
    // Status "3" (in effect) or "4" (rolled back); with moveStock the old
    // goods go out of the stock row and the new ones in (rolled back: the
    // other way round) in the same transaction. Empty when done, else what
    // refused it (also shown).
    std::string DoOver(bool moveStock = false);
    std::string DoRoll(bool moveStock = false);
    // "True" when a row of Group_no has destgoods as its new goods.
    std::string GetVerNo();
    // One unit of SrcGoods out of / destgoods into the stock row named by
    // StockNo, CellNo and LotNo (and its cell row), refused below zero:
    // 1 moved, 0 no goods to move, -1 refused or failed (a box shown).
    std::int32_t OutputGoods();
    std::int32_t InputGoods();

private:
    std::int32_t setStatus(const char* operation, const char* status);
    std::string statusWithMove(const char* operation, const char* status, bool moveStock, bool forward);
    std::int32_t move(const std::string& goods, const std::string& type, int units);
    frame::SqlParams key() const;
};

}  // namespace products
