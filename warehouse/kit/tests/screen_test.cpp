// Captions with the plant's field words, input filters and the window
// helpers of the kit.
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "platform/ui/prompt.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/values/captions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>

namespace kit {
namespace {

// ORDERNO is present but empty, which is a setting of its own: the word is taken out of the
// caption instead of being kept.
const std::string kMemo =
    "[MEMOSET]\nITEMCODE=品番\nITEMNAME=品目\nTXT_SUP=取引先\nTXT_DEST=納品先\nITEMMEMO2=色\nORDERNO=\n";

struct CaptionCase {
    std::string name;
    std::string caption, expected;
};
WMS_CASE_PRINTS_NAME(CaptionCase)

class Captions : public ::testing::TestWithParam<CaptionCase> {
protected:
    // A member, so the settings in kMemo are in place before the test body asks for a caption, and
    // each case gets a fresh environment.
    testing::KitEnv env{kMemo};
};

TEST_P(Captions, ConfiguredWords)
{
    EXPECT_EQ(values::UserFieldCaption(GetParam().caption), GetParam().expected);
}

// The search ends with the first word that is found: "部品コード・部品名称" has its 部品コード replaced and its
// 部品名称 left alone. That one word is replaced wherever it stands, so both halves of "部品名/部品名"
// change. For the item name only 部品 is exchanged, which is why 名 and 名称 survive, while 部品備考2 goes
// as a whole.
INSTANTIATE_TEST_SUITE_P(
    Memoset, Captions,
    ::testing::Values(CaptionCase{"Code", "部品コード：", "品番："},
                      CaptionCase{"OnlyTheFirstWordFound", "部品コード・部品名称", "品番・部品名称"},
                      CaptionCase{"EveryOccurrence", "部品名/部品名", "品目名/品目名"},
                      CaptionCase{"NameKeepsItsSuffix", "部品名称", "品目名称"},
                      CaptionCase{"ManagementTitle", "【部品】管理", "【品目】管理"},
                      CaptionCase{"Supplier", "仕入先コード", "取引先コード"}, CaptionCase{"Memo", "部品備考2", "色"},
                      CaptionCase{"EmptySettingRemovesTheWord", "伝票番号：", "："},
                      CaptionCase{"NoWord", "数量", "数量"}),
    platform::testing::CaseName{});

// A new installation names every field with the word the screens are
// drawn with: no caption loses its word to a key make-install left out.
class FreshInstallCaptions : public ::testing::TestWithParam<CaptionCase> {
protected:
    // Runs once for the whole suite: the script is slow beside a caption lookup, and the cases
    // only read the folder it makes.
    static void SetUpTestSuite()
    {
        dir_ = new platform::testing::TempDir;
        // The quotes keep a path with spaces in one piece. Only standard output is dropped, so the
        // script's error text still reaches the test's output.
        const std::string cmd = (platform::testing::sourceDir() / "scripts" / "make-install").string() + " '" +
                                (dir_->path() / "site").string() + "' > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        // Cleared so that no deleted folder stays reachable through the static pointer.
        dir_ = nullptr;
    }
    void SetUp() override
    {
        testing::Unconnected quiet;
        // env is built before SetUp runs, so this load comes second and the installed KSB.ini is
        // what the captions are read from.
        frame::program().settings.load((dir_->path() / "site" / "Ini" / "KSB.ini").string());
    }
    testing::KitEnv env;
    static platform::testing::TempDir* dir_;
};
platform::testing::TempDir* FreshInstallCaptions::dir_ = nullptr;

TEST_P(FreshInstallCaptions, KeepTheirWords)
{
    EXPECT_EQ(values::UserFieldCaption(GetParam().caption), GetParam().expected);
}

// Caption and expected text are equal on purpose. A key written with an empty value would show
// here as a lost word, as "伝票番号：" turns into "：" in the cases above.
INSTANTIATE_TEST_SUITE_P(
    MakeInstall, FreshInstallCaptions,
    ::testing::Values(CaptionCase{"OrderNumber", "伝票番号：", "伝票番号："},
                      CaptionCase{"ItemCode", "部品コード：", "部品コード："},
                      CaptionCase{"ItemType", "部品型式", "部品型式"}, CaptionCase{"ItemName", "部品名称", "部品名称"},
                      CaptionCase{"GroupNumber", "グループ番号", "グループ番号"},
                      CaptionCase{"Period", "有効期限", "有効期限"}, CaptionCase{"Lot", "ロットNo：", "ロットNo："},
                      CaptionCase{"Supplier", "仕入先", "仕入先"}, CaptionCase{"Destination", "出庫先", "出庫先"},
                      CaptionCase{"InputMemo4", "入庫指示備考4", "入庫指示備考4"},
                      CaptionCase{"OutputMemo1", "出庫指示備考1", "出庫指示備考1"},
                      CaptionCase{"ItemMemo5", "部品備考5", "部品備考5"}),
    platform::testing::CaseName{});

TEST(FormLayoutTest, CaptionsAndMenus)
{
    testing::KitEnv env(kMemo);
    QWidget window;
    window.setObjectName("Frm_ItemGrid");
    window.setWindowTitle("部品名称一覧");
    window.resize(800, 600);
    auto* label = new QLabel("部品コード", &window);
    auto* check = new QCheckBox("仕入先指定", &window);
    auto* panel = new QGroupBox("出庫先", &window);
    auto* button = new QPushButton("部品コード", &window);
    // The text "x" must vanish: the menu's caption is chosen by its object name and then gets the
    // configured word, here 取引先.
    auto* menu = new QAction("x", &window);
    menu->setObjectName("Menu_Supply");
    auto* cells = new QComboBox(&window);
    cells->resize(50, cells->height());
    FormLayout(window);
    // Added after FormLayout has run, so the list's width has to follow later items and not just
    // those present at layout time. The box itself is only 50 wide.
    cells->addItem("010203040506");
    EXPECT_GT(cells->view()->minimumWidth(), QFontMetrics(cells->view()->font()).horizontalAdvance("010203040506"))
        << "a list drops down as wide as its longest item";
    EXPECT_EQ(label->text(), QString("品番"));
    EXPECT_EQ(check->text(), QString("取引先指定"));
    EXPECT_EQ(panel->title(), QString("納品先"));
    EXPECT_EQ(button->text(), QString("部品コード"));  // buttons keep theirs
    EXPECT_EQ(menu->text(), QString("(&D)取引先マスタ管理"));
    EXPECT_EQ(window.windowTitle(), QString("品目名称一覧"));
    QWidget main;
    // The same title text that is translated on a label stays as it is here, because a window of
    // this name is left out of the title's translation.
    main.setObjectName("Frm_sys");
    main.setWindowTitle("部品コード");
    FormLayout(main);
    EXPECT_EQ(main.windowTitle(), QString("部品コード"));
}

// One key press: box is the text already there, selected the part of it the key would replace. The
// expected value is the key itself when it passes and 0 when it is dropped.
struct FilterCase {
    std::string name;
    int ch;
    bool decimals, warn;
    std::string box, selected;
    int expected;
    std::string warning;  // empty: no box
};
WMS_CASE_PRINTS_NAME(FilterCase)

class Numeric : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Numeric, Filter)
{
    testing::KitEnv env;
    const FilterCase& c = GetParam();
    EXPECT_EQ(NumericKeyFilter(c.ch, c.decimals, c.warn, c.box, c.selected), c.expected);
    if (c.warning.empty()) {
        EXPECT_TRUE(env.boxes.shown().empty());
    } else {
        ASSERT_EQ(env.boxes.shown().size(), 1u);
        EXPECT_EQ(env.boxes.shown()[0].text, c.warning);
    }
}

// A second point is judged by what would remain. In "1.2" with nothing selected it is refused, and
// its box appears even with warn false. With ".2" selected the old point is about to go, so the
// new one passes. Other refused keys show their box only when warn is true.
INSTANTIATE_TEST_SUITE_P(
    Keys, Numeric,
    ::testing::Values(FilterCase{"Digit", '7', false, true, "", "", '7', ""},
                      FilterCase{"Backspace", 8, false, true, "1", "", 8, ""},
                      FilterCase{"FirstPoint", '.', true, true, "12", "", '.', ""},
                      FilterCase{"SecondPointWarnsAlways", '.', true, false, "1.2", "", 0,
                                 "正しい数字を入力してください。"},
                      FilterCase{"PointOverSelectedPoint", '.', true, true, "1.2", ".2", '.', ""},
                      FilterCase{"PointWithoutDecimals", '.', false, true, "", "", 0, "半角数字を入力してください。"},
                      FilterCase{"MinusDropped", '-', true, true, "", "", 0, "半角数字を入力してください。"},
                      FilterCase{"LetterDroppedSilently", 'a', true, false, "", "", 0, ""}),
    platform::testing::CaseName{});

TEST(CodeFilters, MarksPassOnlyTheExtendedFilter)
{
    testing::KitEnv env;
    EXPECT_EQ(CodeKeyFilter('a', true), 'a');
    EXPECT_EQ(CodeKeyFilter('Z', true), 'Z');
    EXPECT_EQ(CodeKeyFilter('-', false), 0);
    // Checked before the next call, so that the single box counted below can only come from the
    // refusal with warnings on.
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_EQ(CodeKeyFilter('-', true), 0);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, "特殊な記号が含まれています。");
    EXPECT_EQ(CodeKeyFilterEx('-', true), '-');
    EXPECT_EQ(CodeKeyFilterEx('.', true), '.');
    EXPECT_EQ(CodeKeyFilterEx('/', false), 0);
    EXPECT_EQ(CodeKeyFilter(0x3042, false), 0);  // a kana
}

TEST(AttachedFilter, DropsWhatTheFilterRefuses)
{
    testing::KitEnv env;
    QLineEdit box;
    // The filter reads the box anew at each key, so it judges the text the earlier keys left. Of
    // "1a2.3.4-" the letter and the minus go silently, the first point passes, and the second is
    // refused with a box because "12.3" already has one, which leaves "12.34".
    AttachKeyFilter(box, [&](int c) { return NumericKeyFilter(c, true, false, box.text().toStdString(), ""); });
    QTest::keyClicks(&box, "1a2.3.4-");
    EXPECT_EQ(box.text(), QString("12.34"));
    EXPECT_EQ(env.boxes.shown().size(), 1u);  // the second point
}

TEST(OpenFile, FiltersAndTitleReachThePrompt)
{
    QWidget owner;
    platform::ui::ScriptedPrompts prompts;
    // Answers are used up in order: a path with stray blanks, which must come back trimmed, then a
    // cancel, which must come back as an empty string.
    prompts.then("  /r/Dat/in.csv ").then(std::nullopt);
    using namespace std::string_literals;
    // The filter has null characters inside it, so it needs the s suffix; as a plain literal it
    // would end at the first one.
    EXPECT_EQ(ChooseOpenFile(&owner, "/r/Dat", "CSV File (*.CSV)\0*.CSV\0"s, ""), "/r/Dat/in.csv");
    EXPECT_EQ(ChooseOpenFile(nullptr, "/r", "", "取込"), "");
    ASSERT_EQ(prompts.shown().size(), 2u);
    const platform::ui::PromptRequest& r = prompts.shown()[0];
    EXPECT_EQ(r.kind, platform::ui::PromptKind::OpenFile);
    EXPECT_EQ(r.title, "Open File");
    // Each description is followed by its pattern in brackets, and an entry for all files is added
    // at the end.
    EXPECT_EQ(r.filter, "CSV File (*.CSV) (*.CSV);;All Files (*.*) (*)");
    EXPECT_EQ(r.initial, "/r/Dat");
    EXPECT_EQ(r.parent, &owner);
    EXPECT_EQ(prompts.shown()[1].title, "取込");
    EXPECT_EQ(prompts.unexpected(), 0);
}

// With nobody to ask (the offscreen platform of the tests, an unattended
// run) the dialog never opens: the choice is cancelled.
TEST(OpenFile, NobodyToAskCancels)
{
    EXPECT_EQ(ChooseOpenFile(nullptr, "/r", "", "取込"), "");
}

TEST(Modal, CentredWithItsTag)
{
    QDialog d;
    d.resize(300, 200);
    // The timer fires only once an event loop runs, which is how accept() reaches the dialog while
    // it is open. Without it nothing would close the dialog and the test would hang.
    QTimer::singleShot(0, &d, [&] { d.accept(); });
    EXPECT_EQ(ShowModalCentered(d), QDialog::Accepted);
    EXPECT_EQ(d.property("Tag").toString(), QString("-1"));
}

}  // namespace
}  // namespace kit
