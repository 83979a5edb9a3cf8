/*
 * Holds the main menu, the toolbar and its popups as constant tables, and answers lookups on them.
 * A toolbar item leads to a menu entry either directly by name or through a popup, whose numbered
 * choice popupTarget turns into an entry by comparing captions. The tables therefore depend on
 * each other's exact strings, and a renamed caption or entry has to be changed on both sides. The
 * tables live as long as the program, so the spans and pointers handed out stay valid. The
 * remaining functions decide gates and build the tab and window captions.
 */
#include "warehouse/mainwindow/menu_table.h"

#include "warehouse/users/person.h"

#include <array>

namespace mainwindow {
namespace {

// A row names no parent: its depth and its place in the table are what tie it to the heading above
// it, so moving a row can move it to another submenu.
constexpr MenuEntry sub(const char* name, const char* caption, int depth, Gate gate = Gate::Always, int icon = -1)
{
    return {.name = name, .caption = caption, .depth = depth, .action = Action::Submenu, .gate = gate, .icon = icon};
}
constexpr MenuEntry sep(const char* name, int depth)
{
    return {.name = name, .caption = "-", .depth = depth, .action = Action::Separator};
}
constexpr MenuEntry act(const char* name, const char* caption, int depth, Action action, int icon = -1)
{
    return {.name = name, .caption = caption, .depth = depth, .action = action, .icon = icon};
}
constexpr MenuEntry scr(const char* name, const char* caption, int depth, const char* form, int icon = -1)
{
    return {.name = name, .caption = caption, .depth = depth, .action = Action::Screen, .form = form, .icon = icon};
}
// One form serves several rows, and the mode number alone does not tell them apart: mode 1 occurs
// with Frm_ProductGrid, Frm_GoodsClassGrid and Frm_Set, and mode 25 with both Frm_IOSwitch and
// Frm_Set. Form, mode and family belong together. A tab other than Caption needs a tabText, since
// tabTextOf builds a string from it without a null test.
constexpr MenuEntry moded(const char* name, const char* caption, int depth, const char* form, std::int16_t mode,
                          ModeFamily family, TabText tab = TabText::Caption, const char* tabText = nullptr,
                          int icon = -1)
{
    return {.name = name,
            .caption = caption,
            .depth = depth,
            .action = Action::ModedScreen,
            .form = form,
            .mode = mode,
            .family = family,
            .tab = tab,
            .tabText = tabText,
            .icon = icon};
}
// Depth is fixed at 2, for rows inside a nested submenu; the Frm_Set rows at depth 1 call moded
// directly.
constexpr MenuEntry set(const char* name, const char* caption, std::int16_t mode, TabText tab = TabText::Caption,
                        const char* tabText = nullptr)
{
    return moded(name, caption, 2, "Frm_Set", mode, ModeFamily::Menu, tab, tabText);
}
constexpr MenuEntry io(const char* name, const char* caption, int depth, std::int16_t mode, TabText tab,
                       const char* tabText)
{
    return moded(name, caption, depth, "Frm_IOSwitch", mode, ModeFamily::Menu, tab, tabText);
}
constexpr auto F = TabText::Fixed;
constexpr auto W = TabText::ItemWordAndFixed;

// Captions other than the separators' start with exactly four characters, such as "(&A)", which
// withoutAccessKey cuts off by count. A new row with a longer or missing prefix would get a wrong
// tab text and would not be found by its caption.
const MenuEntry kEntries[] = {
    sub("Menu_Sys", "(&1)システム", 0),
    act("Menu_ChgUser", "(&A)ユーザー切替", 1, Action::ChangeUser, 0),
    sep("line1", 1),
    act("Menu_Exit", "(&B)終了", 1, Action::Exit, 1),

    sub("Menu_Product", "(&2)生産管理", 0),
    scr("Menu_PPlan", "(&A)生産指示作成", 1, "Frm_PPlan"),
    scr("Menu_Combination_Modify", "(&B)配合指示作成", 1, "Frm_HPlan"),
    scr("Menu_Combination", "(&C)配合実績照会", 1, "Frm_HSearch"),
    scr("Menu_HMoniter", "(&D)配合作業進捗モニター", 1, "Frm_HMoniter"),
    sep("line15", 1),
    scr("Menu_Tree", "(&E)レシピデータ管理", 1, "Frm_RelationGrid"),
    sep("line14", 1),
    io("Menu_GetCsv", "(&F)生産指示受信", 1, 20, F, "生産指示データ受信"),

    sub("Menu_BaseMng", "(&3)マスタ管理", 0, Gate::Administrator),
    scr("Menu_Unit", "(&A)単位マスタ管理", 1, "Frm_UnitGrid", 2),
    scr("Menu_Class", "(&B)部品分類マスタ管理", 1, "Frm_ClassGrid", 3),
    scr("Menu_Dept", "(&C)部品部門マスタ管理", 1, "Frm_DeptGrid", 3),
    scr("Menu_Supply", "(&D)仕入先マスタ管理", 1, "Frm_SupplyGrid", 4),
    scr("Menu_Dest", "(&E)出庫先マスタ管理", 1, "Frm_DestGrid", 4),
    scr("Menu_Reason", "(&F)作業理由マスタ管理", 1, "Frm_ReasonGrid", 5),
    scr("menu_Item", "(&G)部品マスタ管理", 1, "Frm_ItemGrid", 6),
    moded("menu_ProductM", "(&H)製品マスタ管理", 1, "Frm_ProductGrid", 1, ModeFamily::ProductGrid, TabText::Caption,
          nullptr, 10),
    moded("menu_SemiProductM", "(&I)半製品マスタ管理", 1, "Frm_ProductGrid", 2, ModeFamily::ProductGrid,
          TabText::Caption, nullptr, 11),
    moded("Menu_GoodsClass", "(&J)製品分類マスタ管理", 1, "Frm_GoodsClassGrid", 1, ModeFamily::ClassGrid),
    moded("Menu_SemiGoodsClass", "(&K)半製品分類マスタ管理", 1, "Frm_GoodsClassGrid", 2, ModeFamily::ClassGrid),
    sep("line10", 1),
    io("menu_ItemGetData", "(&L)マスタデータ受信", 1, 12, F, "マスタデータ受信"),

    sub("Menu_AdvMng", "(&4)入出庫管理", 0),
    sub("Menu_Input", "(&A)入庫管理", 1, Gate::Always, 7),
    scr("Menu_IDesignation", "(&A)入庫指示作成", 2, "Frm_IPlan"),
    scr("Menu_IOperate", "(&B)入庫実績登録", 2, "Frm_IFact"),
    scr("Menu_IUrgency", "(&C)緊急入庫実績登録", 2, "Frm_IPlanFact"),
    scr("Menu_IInquiry", "(&D)入庫実績照会", 2, "Frm_ISearch"),
    sep("line3", 1),
    sub("Menu_Output", "(&B)出庫管理", 1, Gate::Always, 8),
    scr("Menu_ODesignation", "(&A)出庫指示作成", 2, "Frm_OPlan"),
    scr("Menu_OOperate", "(&B)出庫実績登録", 2, "Frm_OFact"),
    scr("Menu_OUrgency", "(&C)緊急出庫実績登録", 2, "Frm_OPlanFact"),
    scr("Menu_OInquiry", "(&D)出庫実績照会", 2, "Frm_OSearch"),
    scr("Menu_OLack", "(&E)不足・欠品リスト", 2, "Frm_LFact"),
    scr("Menu_Allowance", "(&F)引当リスト", 2, "Frm_Allowance"),
    scr("Menu_OMng", "(&G)出荷仕分検品管理", 2, "Frm_OMng"),
    sep("line4", 1),
    io("Menu_IOSwitch", "(&C)部品入出庫指示受信", 1, 13, W, "入出庫指示受信"),
    io("Menu_GIOSwitch", "(&D)製品入出庫指示受信", 1, 25, F, "製品入出庫指示受信"),
    scr("Menu_IMoniter", "(&E)入庫作業進捗モニター", 1, "Frm_IMoniter"),
    scr("Menu_OMoniter", "(&F)出庫作業進捗モニター", 1, "Frm_OMoniter"),

    sub("Menu_CheckMng", "(&5)在庫管理", 0),
    sub("Menu_Check", "(&A)棚卸管理", 1),
    scr("Menu_CDesignation", "(&A)棚卸指示作成", 2, "Frm_CheckPlan1"),
    scr("Menu_COperate", "(&B)棚卸実績登録", 2, "Frm_CheckFact1"),
    scr("Menu_CInquiry", "(&C)棚卸実績照会", 2, "Frm_CSearch"),
    scr("Menu_Diff", "(&D)棚卸差異リスト", 2, "Frm_Diff"),
    scr("Menu_StackMove", "(&B)棚移動", 1, "Frm_CellMove"),
    sep("line5", 1),
    scr("Menu_Inquiry", "(&C)在庫照会と訂正", 1, "Frm_InStock"),
    io("Menu_TotalGetData", "(&D)在庫データ受信", 1, 15, F, "在庫データ受信"),

    sub("Menu_Update", "(&6)日次処理", 0),
    scr("Menu_Process", "(&A)日次処理", 1, "Frm_DayProcess"),
    scr("Menu_IDayPrint", "(&B)入庫作業日報発行", 1, "Frm_IDayRepo"),
    scr("Menu_ODayPrint", "(&C)出庫作業日報発行", 1, "Frm_ODayRepo"),
    scr("Menu_History", "(&D)作業履歴照会", 1, "Frm_HistoryIndex"),

    sub("Menu_Monthly1", "(&7)月次処理", 0, Gate::EditionKav),
    scr("Menu_Monthly", "(&A)月次処理", 1, "Frm_Monthly"),
    scr("Menu_Zaikosu_Report", "(&B)使用量在庫量報告", 1, "Frm_ZaikoSu_Report"),
    scr("Menu_CaseTotal", "(&C)入出庫箱数集計", 1, "Frm_CaseTotal"),

    sub("Menu_Config", "(&8)システム設定", 0, Gate::Administrator),
    scr("Menu_Stock", "(&A)倉庫マスタ管理", 1, "Frm_StockGrid"),
    scr("Menu_Cell", "(&B)棚番マスタ管理", 1, "Frm_CellGrid"),
    scr("Menu_Person", "(&C)担当者マスタ管理", 1, "Frm_UserGrid"),
    sep("line6", 1),
    scr("Menu_SysConfig", "(&D)システムパラメータ設定", 1, "Frm_SysCfg"),
    sep("line7", 1),
    sub("Menu_InConfig", "(&E)入出庫指示データ受信設定", 1),
    set("Menu_IGuideGet", "(&A)部品入庫指示受信設定", 1, W, "入庫指示受信設定"),
    set("Menu_OGuideGet", "(&B)部品出庫指示受信設定", 2, W, "出庫指示受信設定"),
    set("Menu_GIGuideGet", "(&C)製品入庫指示受信設定", 21, F, "製品入庫指示受信設定"),
    set("Menu_GOGuideGet", "(&D)製品出庫指示受信設定", 22, F, "製品出庫指示受信設定"),
    sep("line11", 1),
    sub("Menu_OutConfig", "(&F)入出庫実績データ送信設定", 1),
    set("Menu_IFactSend", "(&A)部品入庫実績送信設定", 3, W, "入庫実績送信設定"),
    set("Menu_OFactSend", "(&B)部品出庫実績送信設定", 4, W, "出庫実績送信設定"),
    set("Menu_GIFactSend", "(&C)製品入庫実績送信設定", 23, F, "製品入庫実績送信設定"),
    set("Menu_GOFactSend", "(&D)製品出庫実績送信設定", 24, F, "製品出庫実績送信設定"),
    sep("line12", 1),
    sub("Menu_StockConfig", "(&G)在庫データ送受信設定", 1),
    set("Menu_StockGet", "(&A)在庫データ受信設定", 5, F, "在庫データ受信設定"),
    set("Menu_StockSend", "(&B)在庫データ送信設定", 6, F, "在庫データ送信設定"),
    sep("line8", 1),
    moded("Menu_GoodsSet", "(&H)製品データ受信設定", 1, "Frm_Set", 17, ModeFamily::Menu),
    moded("menu_ItemGet", "(&I)部品データ受信設定", 1, "Frm_Set", 7, ModeFamily::Menu, F, "部品データ受信設定"),
    moded("Menu_RelationSet", "(&J)レシピデータ受信設定", 1, "Frm_Set", 18, ModeFamily::Menu),
    moded("Menu_Dest1", "(&K)出庫先データ受信設定", 1, "Frm_Set", 14, ModeFamily::Menu),
    moded("Menu_Supply1", "(&L)仕入先データ受信設定", 1, "Frm_Set", 15, ModeFamily::Menu),
    sep("line99", 1),
    moded("Menu_ProduceSet", "(&M)生産指示データ受信設定", 1, "Frm_Set", 16, ModeFamily::Menu),
    moded("Menu_CombiSet", "(&N)配合指示データ受信設定", 1, "Frm_Set", 19, ModeFamily::Menu),
    moded("Menu_CombiOutSet", "(&O)配合実績データ送信設定", 1, "Frm_Set", 25, ModeFamily::Menu),
    sep("line9", 1),
    act("Menu_Backup", "(&P)ﾃﾞｰﾀﾍﾞｰｽのﾊﾞｯｸｱｯﾌﾟ", 1, Action::Backup),
    act("Menu_Restore", "(&Q)ﾃﾞｰﾀﾍﾞｰｽの復元", 1, Action::Restore),

    sub("Menu_Help", "(&9)ヘルプ", 0),
    {.name = "Menu_ShowHelp", .caption = "(&A)ヘルプ表示", .depth = 1, .action = Action::None, .gate = Gate::Never},
    sep("line13", 1),
    act("Menu_about", "(&B)バージョン情報", 1, Action::About, 9),
};

// Each row gives either a popup key from kPopups or an entry name from kEntries and leaves the
// other null. The first row repeats the Administrator gate because menu_Item sets none itself: in
// the menu it is the heading Menu_BaseMng that carries it, and the toolbar goes past that heading.
const ToolbarItem kToolbar[] = {
    {1, false, "管理", true, 0, nullptr, "menu_Item", Gate::Administrator},
    {3, true, "生産管理", false, 1, "PPAdmin", nullptr, Gate::Always},
    {5, true, "入庫管理", false, 2, "InAdmin", nullptr, Gate::Always},
    {7, true, "出庫管理", false, 3, "ExAdmin", nullptr, Gate::Always},
    {9, true, "棚卸管理", false, 4, "PdAdmin", nullptr, Gate::Always},
    {11, false, "在庫照会", false, 5, nullptr, "Menu_Inquiry", Gate::Always},
    {13, false, "終了", false, 6, nullptr, "Menu_Exit", Gate::Always},
};

// The first string of a popup row must equal the caption of a screen entry without its access key,
// and the row's position, counted from 1, is the number popupTarget receives.
const PopupItem kInAdmin[] = {
    {"入庫指示作成", "RKZS"},
    {"入庫実績登録", "RKSJ"},
    {"緊急入庫実績登録", "RKSJSEARCH"},
    {"入庫実績照会", "RKSJSEARCH"},
};
// popupTarget ties positions 5 and 6 to fixed entries, so the last two rows here cannot be
// reordered alone.
const PopupItem kExAdmin[] = {
    {"出庫指示作成", "RKZS"},       {"出庫実績登録", "RKSJ"},           {"緊急出庫実績登録", "CKSJSEARCH"},
    {"出庫実績照会", "CKSJSEARCH"}, {"不足・欠品リスト", "CKSJSEARCH"}, {"引当リスト", "CKSJSEARCH"},
};
const PopupItem kPdAdmin[] = {
    {"棚卸指示作成", "PDZS"},
    {"棚卸実績登録", "PDSJ"},
    {"棚卸実績照会", "PDSJSEARCH"},
    {"棚卸差異リスト", "PDSJSEARCH"},
};
const PopupItem kPPAdmin[] = {
    {"生産指示作成", "PDZS"},
    {"配合指示作成", "PDSJ"},
    {"配合実績照会", "PDSJSEARCH"},
    {"製品構成管理", "PDSJ"},
};
const Popup kPopups[] = {
    {"InAdmin", kInAdmin},
    {"ExAdmin", kExAdmin},
    {"PdAdmin", kPdAdmin},
    {"PPAdmin", kPPAdmin},
};

// Characters of a UTF-8 text from the n-th (0-based) on.
std::string fromCharacter(std::string_view text, std::size_t n)
{
    std::size_t i = 0;
    // Each round skips one lead byte and the continuation bytes (10xxxxxx) after it, so a
    // character is not cut in half: "入庫" with n = 1 skips three bytes and leaves "庫". A text
    // shorter than n leaves i at its size and gives an empty string.
    for (; i < text.size() && n > 0; --n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return std::string(text.substr(i));
}

}  // namespace

std::span<const MenuEntry> menuEntries()
{
    return kEntries;
}

// The comparison is case-sensitive, and the table mixes both spellings: "menu_Item" is found,
// "Menu_Item" is not.
const MenuEntry* findMenuEntry(std::string_view name)
{
    for (const MenuEntry& e : kEntries)
        if (name == e.name) return &e;
    return nullptr;
}

// Headings are left out because some share their caption with a screen below them: "月次処理" is both
// the heading Menu_Monthly1 and its child Menu_Monthly, and without the action test the heading,
// standing first, would be returned.
const MenuEntry* findMenuEntryByCaption(std::string_view caption)
{
    for (const MenuEntry& e : kEntries)
        if ((e.action == Action::Screen || e.action == Action::ModedScreen) && withoutAccessKey(e.caption) == caption)
            return &e;
    return nullptr;
}

bool gateOpen(Gate gate, std::string_view level, std::string_view editionKey)
{
    switch (gate) {
        case Gate::Always:
            return true;
        case Gate::Administrator:
            return users::IsAdministrator(level);
        case Gate::EditionKav:
            return editionKey == "KAV";
        case Gate::Never:
            return false;
    }
    // A value outside the enumeration counts as closed.
    return false;
}

std::string withoutAccessKey(std::string_view caption)
{
    // The four characters are the two parentheses, the ampersand and the key; a separator's "-" is
    // shorter and becomes empty.
    return fromCharacter(caption, 4);
}

std::string tabTextOf(const MenuEntry& e, std::string_view itemWord, std::string_view currentCaption)
{
    switch (e.tab) {
        case TabText::Caption:
            // The text comes from the caption passed in, not from e.caption, and it must still
            // carry its access key or four real characters are lost.
            return withoutAccessKey(currentCaption);
        case TabText::Fixed:
            return e.tabText;
        case TabText::ItemWordAndFixed:
            // For Menu_IOSwitch the item word "部品" gives "部品入出庫指示受信".
            return std::string(itemWord) + e.tabText;
    }
    return {};
}

std::span<const ToolbarItem> toolbarItems()
{
    return kToolbar;
}

std::span<const Popup> popups()
{
    return kPopups;
}

const Popup* findPopup(std::string_view key)
{
    for (const Popup& p : kPopups)
        if (key == p.key) return &p;
    return nullptr;
}

const MenuEntry* popupTarget(const Popup& popup, int number)
{
    // After this test number - 1 is a valid index, and numbers 5 and 6 get through only for a
    // popup that has that many rows, which here is ExAdmin.
    if (number < 1 || static_cast<std::size_t>(number) > popup.items.size()) return nullptr;
    if (number == 5) return findMenuEntry("Menu_OLack");
    if (number == 6) return findMenuEntry("Menu_Allowance");
    const std::string_view caption = popup.items[number - 1].caption;
    // No menu entry bears this caption; the recipe screen it opens stands in the menu as
    // "レシピデータ管理", so the search below would give null.
    if (caption == "製品構成管理") return findMenuEntry("Menu_Tree");
    // Choice 3 of InAdmin is "緊急入庫実績登録", which leads to Menu_IUrgency and its form Frm_IPlanFact.
    return findMenuEntryByCaption(caption);
}

std::string captionWithEdition(std::string_view editionKey)
{
    std::string caption(kBaseCaption);
    if (editionKey.empty()) return caption;
    // The base caption has to end in a one-byte ")": it is taken off here and put back after the
    // key, so "Name (V)" with "KAV" becomes "Name (V KAV)".
    caption.pop_back();
    return caption + " " + std::string(editionKey) + ")";
}

// Works on a plain caption and on one that already shows a user, so it can be applied again at a
// user change: "A (B)" with "7" gives "A (B)--[ユーザー：7]", and that with "8" gives "A
// (B)--[ユーザー：8]". The first full-width colon is taken as the one before the id, so the rest of the
// caption must hold none.
std::string captionWithUser(std::string_view caption, std::string_view userId)
{
    static constexpr std::string_view kColon = "：";
    const std::string id(userId);
    if (std::size_t colon = caption.find(kColon); colon != std::string_view::npos)
        return std::string(caption.substr(0, colon + kColon.size())) + id + "]";
    std::string base(caption);
    // A bracket without the colon is a suffix in another shape; cutting after the first ")" drops
    // it before the user part is added.
    const std::size_t paren = caption.find(')');
    if (caption.find('[') != std::string_view::npos && paren != std::string_view::npos)
        base = std::string(caption.substr(0, paren + 1));
    return base + "--[ユーザー：" + id + "]";
}

}  // namespace mainwindow
