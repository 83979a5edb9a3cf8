// The menu, toolbar and popup tables: captions, actions and gating, the
// retitling by the configured words, tab texts and the window caption.
#include "warehouse/mainwindow/menu_table.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <set>

namespace mainwindow {
namespace {

// form is a string, not a pointer as in MenuEntry, so that it compares by content; "" stands for
// an entry without a form.
struct EntryCase {
    std::string name;
    std::string caption;
    Action action;
    std::string form;
    int mode;
};
WMS_CASE_PRINTS_NAME(EntryCase)

class Entries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(Entries, HaveTheirCaptionAndAction)
{
    const EntryCase& c = GetParam();
    const MenuEntry* e = findMenuEntry(c.name);
    // Stops here on an unknown name, because the lines below dereference the entry.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->caption, c.caption);
    EXPECT_EQ(e->action, c.action);
    // A null form is turned into "" first, since a null pointer must not be compared as a string.
    EXPECT_EQ(e->form ? e->form : "", c.form);
    EXPECT_EQ(e->mode, c.mode);
}

// A sample of the table, not all of it. Several entries open the same form and differ only by
// mode: Frm_IOSwitch appears with 20, 15 and 25. A mode has meaning only together with its form,
// as 25 also occurs with Frm_Set.
const EntryCase kEntries[] = {
    {"Menu_ChgUser", "(&A)ユーザー切替", Action::ChangeUser, "", 0},
    {"Menu_Exit", "(&B)終了", Action::Exit, "", 0},
    {"Menu_Tree", "(&E)レシピデータ管理", Action::Screen, "Frm_RelationGrid", 0},
    {"Menu_GetCsv", "(&F)生産指示受信", Action::ModedScreen, "Frm_IOSwitch", 20},
    {"menu_SemiProductM", "(&I)半製品マスタ管理", Action::ModedScreen, "Frm_ProductGrid", 2},
    {"Menu_SemiGoodsClass", "(&K)半製品分類マスタ管理", Action::ModedScreen, "Frm_GoodsClassGrid", 2},
    {"Menu_OLack", "(&E)不足・欠品リスト", Action::Screen, "Frm_LFact", 0},
    {"Menu_TotalGetData", "(&D)在庫データ受信", Action::ModedScreen, "Frm_IOSwitch", 15},
    {"Menu_Supply1", "(&L)仕入先データ受信設定", Action::ModedScreen, "Frm_Set", 15},
    {"Menu_CombiOutSet", "(&O)配合実績データ送信設定", Action::ModedScreen, "Frm_Set", 25},
    {"Menu_GIOSwitch", "(&D)製品入出庫指示受信", Action::ModedScreen, "Frm_IOSwitch", 25},
    {"Menu_Person", "(&C)担当者マスタ管理", Action::Screen, "Frm_UserGrid", 0},
    {"Menu_Backup", "(&P)ﾃﾞｰﾀﾍﾞｰｽのﾊﾞｯｸｱｯﾌﾟ", Action::Backup, "", 0},
    {"Menu_Restore", "(&Q)ﾃﾞｰﾀﾍﾞｰｽの復元", Action::Restore, "", 0},
    {"Menu_ShowHelp", "(&A)ヘルプ表示", Action::None, "", 0},
    {"Menu_about", "(&B)バージョン情報", Action::About, "", 0},
};
INSTANTIATE_TEST_SUITE_P(Menu, Entries, ::testing::ValuesIn(kEntries), platform::testing::CaseName{});

// The menu is a flat list in which depth alone gives the nesting, so the order of entries matters:
// an entry belongs to the nearest submenu above it that is one level higher.
TEST(MenuTable, NamesAreUniqueAndEveryEntryHasItsMenu)
{
    std::set<std::string> names;
    // Holds the depth of the submenu that is open at this point. Starting at -1 forces the first
    // entry to depth 0.
    int depth = -1;
    int topLevel = 0;
    for (const MenuEntry& e : menuEntries()) {
        EXPECT_TRUE(names.insert(e.name).second) << e.name;
        EXPECT_LE(e.depth, depth + 1) << e.name << " has no menu above it";
        // A submenu at depth 0 allows depth 1 next. A plain entry at depth 1 sets this back to 0,
        // so another entry at depth 1 may follow, but one at depth 2 fails, having no submenu to
        // hang from.
        depth = e.action == Action::Submenu ? e.depth : e.depth - 1;
        if (e.depth == 0) {
            ++topLevel;
            EXPECT_EQ(e.action, Action::Submenu) << e.name;
        }
        if (e.action == Action::Screen || e.action == Action::ModedScreen) {
            EXPECT_NE(e.form, nullptr) << e.name;
        }
        // An entry with a mode must also name the family the mode belongs to.
        if (e.action == Action::ModedScreen) {
            EXPECT_NE(e.family, ModeFamily::None) << e.name;
        }
    }
    EXPECT_EQ(topLevel, 9);
    // The set drops duplicates, so this counts distinct names. Adding or removing an entry means
    // changing this number, and for a top-level menu the 9 above as well.
    EXPECT_EQ(names.size(), 105u);
}

struct GateCase {
    std::string name;
    Gate gate;
    std::string level, edition;
    bool open;
};
WMS_CASE_PRINTS_NAME(GateCase)

class Gates : public ::testing::TestWithParam<GateCase> {};

TEST_P(Gates, FollowLevelAndEdition)
{
    const GateCase& c = GetParam();
    EXPECT_EQ(gateOpen(c.gate, c.level, c.edition), c.open);
}

// Of the levels tried, only "0" opens the Administrator gate; empty and unknown ones stay shut.
// The edition gate ignores the level: "1" with KAV passes, while "0" with YQ does not. Never stays
// shut even when both would fit.
const GateCase kGates[] = {
    {"AdministratorOpensMasters", Gate::Administrator, "0", "", true},
    {"GeneralUserDoesNot", Gate::Administrator, "1", "", false},
    {"EmptyLevelIsNoAdministrator", Gate::Administrator, "", "", false},
    {"UnknownLevelIsNoAdministrator", Gate::Administrator, "7", "", false},
    {"KavOpensMonthly", Gate::EditionKav, "1", "KAV", true},
    {"OtherEditionDoesNot", Gate::EditionKav, "0", "YQ", false},
    {"AlwaysForAnyone", Gate::Always, "", "", true},
    {"NeverForAdministrators", Gate::Never, "0", "KAV", false},
};
INSTANTIATE_TEST_SUITE_P(Menu, Gates, ::testing::ValuesIn(kGates), platform::testing::CaseName{});

TEST(MenuTable, GatesOfTheSubmenus)
{
    EXPECT_EQ(findMenuEntry("Menu_BaseMng")->gate, Gate::Administrator);
    EXPECT_EQ(findMenuEntry("Menu_Config")->gate, Gate::Administrator);
    EXPECT_EQ(findMenuEntry("Menu_Monthly1")->gate, Gate::EditionKav);
    EXPECT_EQ(findMenuEntry("Menu_Unit")->gate, Gate::Always);
}

TEST(MenuTable, TabTexts)
{
    // Passes the entry's own caption, as for a menu that was not retitled. The entry is
    // dereferenced at once, so the name must be in the table.
    auto tab = [](const char* name, const char* itemWord) {
        const MenuEntry& e = *findMenuEntry(name);
        return tabTextOf(e, itemWord, e.caption);
    };
    // The item word goes in front of the text once the access key is cut off; an empty word adds
    // nothing.
    EXPECT_EQ(tab("Menu_IGuideGet", "品目"), "品目入庫指示受信設定");
    EXPECT_EQ(tab("Menu_IGuideGet", ""), "入庫指示受信設定");
    EXPECT_EQ(tab("Menu_IOSwitch", "部品"), "部品入出庫指示受信");
    // Whether the word is used depends on the entry: these three are given one and keep their
    // plain text.
    EXPECT_EQ(tab("Menu_TotalGetData", "部品"), "在庫データ受信");
    EXPECT_EQ(tab("Menu_CombiOutSet", "部品"), "配合実績データ送信設定");
    EXPECT_EQ(tab("menu_ProductM", "部品"), "製品マスタ管理");
    // A retitled entry gives the caption it has now.
    EXPECT_EQ(tabTextOf(*findMenuEntry("Menu_Supply1"), "", "(&L)取引先データ受信設定"), "取引先データ受信設定");
    EXPECT_EQ(withoutAccessKey("(&A)ユーザー切替"), "ユーザー切替");
}

TEST(MenuTable, PopupItemsRunTheMenuEntryOfTheirCaption)
{
    auto target = [](const char* popup, int n) {
        const MenuEntry* e = popupTarget(*findPopup(popup), n);
        return std::string(e ? e->name : "<none>");
    };
    // Items count from 1: 0 has no target, nor has a number past the end, such as 5 for InAdmin.
    EXPECT_EQ(target("InAdmin", 1), "Menu_IDesignation");
    EXPECT_EQ(target("InAdmin", 4), "Menu_IInquiry");
    EXPECT_EQ(target("ExAdmin", 3), "Menu_OUrgency");
    EXPECT_EQ(target("ExAdmin", 5), "Menu_OLack");
    EXPECT_EQ(target("ExAdmin", 6), "Menu_Allowance");
    EXPECT_EQ(target("PdAdmin", 2), "Menu_COperate");
    EXPECT_EQ(target("PPAdmin", 4), "Menu_Tree");
    EXPECT_EQ(target("PPAdmin", 1), "Menu_PPlan");
    EXPECT_EQ(target("InAdmin", 5), "<none>");
    EXPECT_EQ(target("PPAdmin", 0), "<none>");
}

TEST(MenuTable, ToolbarItems)
{
    ASSERT_EQ(toolbarItems().size(), 7u);
    int image = 0;
    for (const ToolbarItem& t : toolbarItems()) {
        EXPECT_EQ(t.number % 2, 1);
        // Images must run 0 to 6 in the order of the items, so moving an item means renumbering.
        EXPECT_EQ(t.image, image++);
        // A drop-down button needs an existing popup, any other button an existing menu entry in
        // runs. Only the field that fits the kind of button is checked.
        if (t.dropDown) {
            EXPECT_NE(findPopup(t.popup), nullptr) << t.caption;
        }
        if (!t.dropDown) {
            EXPECT_NE(findMenuEntry(t.runs), nullptr) << t.caption;
        }
    }
    EXPECT_EQ(toolbarItems()[0].gate, Gate::Administrator);
}

struct CaptionCase {
    std::string name;
    std::string caption, user, expected;
};
WMS_CASE_PRINTS_NAME(CaptionCase)

class Captions : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(Captions, GetTheUserPart)
{
    const CaptionCase& c = GetParam();
    EXPECT_EQ(captionWithUser(c.caption, c.user), c.expected);
}

// A user part already there is replaced, not added to, so the call can be repeated after every
// change of user: with "u1", "--[ユーザー：admin]" becomes "--[ユーザー：u1]" and the edition before it
// stays. The last case shows that a bracket part without the label is replaced too.
const CaptionCase kCaptions[] = {
    {"FirstTime", "【VUZOZIZⅡ】 (Ver.2.1-27)", "admin", "【VUZOZIZⅡ】 (Ver.2.1-27)--[ユーザー：admin]"},
    {"SameUserAgain", "【VUZOZIZⅡ】 (Ver.2.1-27)--[ユーザー：admin]", "admin",
     "【VUZOZIZⅡ】 (Ver.2.1-27)--[ユーザー：admin]"},
    {"ChangedUser", "【VUZOZIZⅡ】 (Ver.2.1-27 KAV)--[ユーザー：admin]", "u1",
     "【VUZOZIZⅡ】 (Ver.2.1-27 KAV)--[ユーザー：u1]"},
    {"BracketWithoutColon", "【VUZOZIZⅡ】 (Ver.2.1-27)--[x]", "u1", "【VUZOZIZⅡ】 (Ver.2.1-27)--[ユーザー：u1]"},
};
INSTANTIATE_TEST_SUITE_P(Window, Captions, ::testing::ValuesIn(kCaptions), platform::testing::CaseName{});

TEST(MenuTable, EditionKeyStandsBeforeTheClosingParenthesis)
{
    // With no edition there is no stray blank before the parenthesis; "KAV" brings its own
    // separating blank.
    EXPECT_EQ(captionWithEdition(""), "【VUZOZIZⅡ】 (Ver.2.1-27)");
    EXPECT_EQ(captionWithEdition("KAV"), "【VUZOZIZⅡ】 (Ver.2.1-27 KAV)");
}

}  // namespace
}  // namespace mainwindow
