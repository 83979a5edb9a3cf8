// The skeleton of the grid screens: paging, the control table, the date
// picker, the function keys, the unsaved-corrections question and the
// progress dialog of long runs.
#include "warehouse/kit/grid_screen.h"
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace kit {
namespace {

using platform::ui::Button;

struct PageCase {
    std::string name;
    std::int64_t rows;
    std::int64_t typed;
    int pages;
    std::string page, total;
};
WMS_CASE_PRINTS_NAME(PageCase)

class Paging : public ::testing::TestWithParam<PageCase> {};

TEST_P(Paging, CountsAndClamps)
{
    const PageCase& c = GetParam();
    const int pages = paging::PageCount(c.rows);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(paging::PageText(paging::ClampPage(c.typed, pages)), c.page);
    EXPECT_EQ(paging::TotalPageText(pages), c.total);
}

INSTANTIATE_TEST_SUITE_P(Kit, Paging,
                         ::testing::Values(PageCase{"ThreePagesSecond", 2500, 2, 3, "002", "/003"},
                                           PageCase{"NineBecomesThree", 2500, 9, 3, "003", "/003"},
                                           PageCase{"ZeroBecomesOne", 2500, 0, 3, "001", "/003"},
                                           PageCase{"MinusFiveBecomesOne", 2500, -5, 3, "001", "/003"},
                                           PageCase{"ExactlyOnePage", 1000, 1, 1, "001", "/001"},
                                           PageCase{"OneRowMore", 1001, 2, 2, "002", "/002"},
                                           PageCase{"NoRowsPageZero", 0, 1, 0, "000", "/000"},
                                           PageCase{"FailedListingPageZero", -1, 4, 0, "000", "/000"}),
                         platform::testing::CaseName{});

const ControlSpec kTable[] = {
    {ControlKind::Panel, "ItemCon", "", {0, 0, 6000, 3000}},
    {ControlKind::Label, "Label1", "倉庫番号：", {120, 120, 1200, 255}, {}, 0, "ItemCon", Qt::AlignRight},
    {ControlKind::TextBox, "edt_Lot1", "", {1400, 120, 1800, 300}, {"ＭＳ ゴシック", 11.25}, 16, "ItemCon"},
    {ControlKind::CheckBox, "Check1", "", {120, 600, 300, 255}, {}, 0, "ItemCon"},
    {ControlKind::ListCombo, "cmbSort", "", {1400, 600, 1800, 300}, {}, 0, "ItemCon"},
    {ControlKind::DateBox, "DTP_Date2", "", {1400, 1000, 1800, 300}, {}, 0, "ItemCon"},
    {ControlKind::Button, "SearchBTN", "検索(F3)", {3400, 120, 1200, 400}},
};

// The control is off for the whole run and on after it, however the run
// ends.
TEST(OffWhileRunningTest, KeepsTheControlOffForTheRun)
{
    testing::KitEnv env;
    QPushButton button;
    bool offDuring = false;
    const auto run = [&](bool early) {
        OffWhileRunning off(button);
        offDuring = !button.isEnabled();
        if (early) return;
        button.setText("ran");
    };
    for (bool early : {true, false}) {
        run(early);
        EXPECT_TRUE(offDuring) << (early ? "early return" : "whole run");
        EXPECT_TRUE(button.isEnabled()) << (early ? "early return" : "whole run");
    }
}

TEST(ControlTable, BuildsEveryRowFoundByName)
{
    testing::KitEnv env;
    QWidget window;
    BuildControls(window, kTable);
    auto* panel = Control<QFrame>(window, "ItemCon");
    ASSERT_NE(panel, nullptr);
    auto* label = Control<QLabel>(window, "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "倉庫番号：");
    EXPECT_EQ(label->parentWidget(), panel);
    EXPECT_EQ(label->geometry(), QRect(8, 8, 80, 17)) << "twips become pixels, 15 to one";
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    auto* lot = Control<QLineEdit>(window, "edt_Lot1");
    ASSERT_NE(lot, nullptr);
    EXPECT_EQ(lot->maxLength(), 16);
    EXPECT_DOUBLE_EQ(lot->font().pointSizeF(), 11.25);
    EXPECT_NE(Control<QCheckBox>(window, "Check1"), nullptr);
    EXPECT_FALSE(Control<QComboBox>(window, "cmbSort")->isEditable());
    EXPECT_NE(Control<DatePicker>(window, "DTP_Date2"), nullptr);
    EXPECT_EQ(Control<QPushButton>(window, "SearchBTN")->parentWidget(), &window);
    EXPECT_EQ(Control<QPushButton>(window, "Label1"), nullptr) << "a name of another kind finds nothing";
}

TEST(DatePickerTest, GivesItsDateOnlyWhileTicked)
{
    testing::KitEnv env;
    DatePicker picker;
    EXPECT_EQ(picker.date(), QDate(2026, 2, 3)) << "today by the program's clock";
    EXPECT_EQ(picker.text(), "");
    EXPECT_FALSE(picker.dateBox()->isEnabled());
    picker.setChecked(true);
    EXPECT_EQ(picker.text(), "2026-02-03");
    picker.setDate(QDate(2025, 12, 31));
    EXPECT_EQ(picker.text(), "2025-12-31");
    picker.setChecked(false);
    EXPECT_EQ(picker.text(), "");
}

const ControlSpec kSaveButton[] = {
    {.kind = ControlKind::Button, .name = "Scmd_Save", .caption = "保存(F1)", .rect = {0, 0, 1200, 400}},
};

class Screen : public GridScreen {
public:
    explicit Screen(const ScreenContext& c) : GridScreen("Frm_Test", "試験", c)
    {
        buildControls(kSaveButton);
        save = &control<QPushButton>("Scmd_Save");
        setFunctionKeys({{1, "Scmd_Save", [this] { ++saves; }}, {12, nullptr, [this] { ++closes; }}});
    }
    using GridScreen::runFunctionKey;
    using GridScreen::setUnsavedGuard;
    QPushButton* save;
    int saves = 0, closes = 0;
};

// A key's button is looked up in the screen's table as the screen is made:
// a misspelt name, or a button made beside the table, fails there and not
// when a user presses the key.
TEST(GridScreenTest, AKeyForAButtonOutsideTheTableFailsWhenTheScreenIsMade)
{
    testing::KitEnv env;
    struct KeyScreen : GridScreen {
        KeyScreen(const char* key, bool handMade) : GridScreen("Frm_Test", "試験", {})
        {
            buildControls(kSaveButton);
            if (handMade) (new QPushButton(this))->setObjectName(key);
            setFunctionKeys({{1, key, [] {}}});
        }
    };
    EXPECT_NO_THROW(KeyScreen("Scmd_Save", false));
    EXPECT_THROW(KeyScreen("Scmd_Sav", false), std::logic_error);
    EXPECT_THROW(KeyScreen("Scmd_Print", true), std::logic_error);
}

TEST(GridScreenTest, FunctionKeysRunOnlyWhileTheirButtonIsEnabled)
{
    testing::KitEnv env;
    Screen s({});
    s.show();
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(s.saves, 1);
    s.save->setEnabled(false);
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(s.saves, 1);
    QTest::keyClick(&s, Qt::Key_F12);
    EXPECT_EQ(s.closes, 1);
    EXPECT_FALSE(s.runFunctionKey(5)) << "a key not in the table goes on to the control";
}

struct UnsavedCase {
    std::string name;
    bool enabled;
    std::optional<Button> answer;
    bool saveResult;
    bool goesOn;
    int saves;
};
WMS_CASE_PRINTS_NAME(UnsavedCase)

class Unsaved : public ::testing::TestWithParam<UnsavedCase> {};

TEST_P(Unsaved, AsksOnlyWithCorrections)
{
    const UnsavedCase& c = GetParam();
    testing::KitEnv env;
    Screen s({});
    s.save->setEnabled(c.enabled);
    if (c.answer) env.boxes.then(*c.answer);
    int saves = 0;
    EXPECT_EQ(s.settleUnsaved(*s.save,
                              [&] {
                                  ++saves;
                                  return c.saveResult;
                              }),
              c.goesOn);
    EXPECT_EQ(saves, c.saves);
    ASSERT_EQ(env.boxes.shown().size(), c.answer ? 1u : 0u);
    if (c.answer) {
        EXPECT_EQ(env.boxes.shown()[0].text, kUnsavedQuestion);
    }
    EXPECT_EQ(env.boxes.unexpected(), 0);
}

// A mode box just ticked: while the question is asked and the corrections
// are saved, the box shows the mode they were made in; the screen staying
// keeps that mode, going on the new one, and the box says nothing of it.
TEST_P(Unsaved, AModeBoxShowsTheOldModeWhileItsCorrectionsAreSettled)
{
    const UnsavedCase& c = GetParam();
    testing::KitEnv env;
    Screen s({});
    QCheckBox box(&s);
    box.setChecked(true);
    int toggles = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&] { ++toggles; });
    s.save->setEnabled(c.enabled);
    if (c.answer) env.boxes.then(*c.answer);
    std::vector<bool> savedIn;
    EXPECT_EQ(s.settleUnsavedBefore(box, *s.save,
                                    [&] {
                                        savedIn.push_back(box.isChecked());
                                        return c.saveResult;
                                    }),
              c.goesOn);
    EXPECT_EQ(savedIn, std::vector<bool>(static_cast<std::size_t>(c.saves), false)) << "saved in the old mode";
    EXPECT_EQ(box.isChecked(), c.goesOn);
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(env.boxes.shown().size(), c.answer ? 1u : 0u);
    EXPECT_EQ(env.boxes.unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kit, Unsaved,
                         ::testing::Values(UnsavedCase{"NothingToSave", false, std::nullopt, true, true, 0},
                                           UnsavedCase{"YesSaves", true, Button::Yes, true, true, 1},
                                           UnsavedCase{"YesButSaveFailedStays", true, Button::Yes, false, false, 1},
                                           UnsavedCase{"NoDrops", true, Button::No, true, true, 0},
                                           UnsavedCase{"CancelStays", true, Button::Cancel, true, false, 0}),
                         platform::testing::CaseName{});

// The screen as the main window holds it: a maximised child window, closed
// by its close box. With corrections every answer of the question is kept
// to, as on the screen's own exit button.
struct CloseBoxCase {
    std::string name;
    bool corrections;
    std::optional<Button> answer;
    bool saveResult;
    bool closed;
    int saves;
};
WMS_CASE_PRINTS_NAME(CloseBoxCase)

class CloseBox : public ::testing::TestWithParam<CloseBoxCase> {};

TEST_P(CloseBox, AsksAsTheExitButtonDoes)
{
    const CloseBoxCase& c = GetParam();
    testing::KitEnv env;
    QMdiArea area;
    auto* s = new Screen({});
    int saves = 0;
    s->setUnsavedGuard(s->save, [&] {
        ++saves;
        return c.saveResult;
    });
    s->save->setEnabled(c.corrections);
    QMdiSubWindow* child = area.addSubWindow(s);
    child->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QMdiSubWindow> alive = child;
    area.show();
    child->showMaximized();
    if (c.answer) env.boxes.then(*c.answer);
    child->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(alive.isNull(), c.closed);
    EXPECT_EQ(saves, c.saves);
    ASSERT_EQ(env.boxes.shown().size(), c.answer ? 1u : 0u);
    if (c.answer) {
        EXPECT_EQ(env.boxes.shown()[0].text, kUnsavedQuestion);
    }
    EXPECT_EQ(env.boxes.unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kit, CloseBox,
                         ::testing::Values(CloseBoxCase{"NothingToSaveCloses", false, std::nullopt, true, true, 0},
                                           CloseBoxCase{"YesSavesAndCloses", true, Button::Yes, true, true, 1},
                                           CloseBoxCase{"YesButSaveFailedStays", true, Button::Yes, false, false, 1},
                                           CloseBoxCase{"NoDropsAndCloses", true, Button::No, true, true, 0},
                                           CloseBoxCase{"CancelStays", true, Button::Cancel, true, false, 0}),
                         platform::testing::CaseName{});

TEST(ProgressRunTest, ShownUnlessDebug)
{
    testing::KitEnv env;
    {
        ProgressRun run(nullptr);
        EXPECT_TRUE(run.shown());
        run.step(1, 3);
    }
    env.setSettings("[SYSTEM]\nDEBUG=1\n");
    ProgressRun quiet(nullptr);
    EXPECT_FALSE(quiet.shown());
}

TEST(GridScreenTest, ClosingKeepsTheColumnWidths)
{
    testing::KitEnv env;
    Screen s({});
    platform::ui::FlexGrid grid(&s);
    grid.setCols(3);
    grid.setColWidth(1, 1500);
    struct Expose : Screen {
        using GridScreen::setGrid;
    };
    static_cast<Expose&>(s).setGrid(&grid);
    s.close();
    EXPECT_NE(env.settingsText().find("Frm_Test="), std::string::npos);
    EXPECT_NE(env.settingsText().find(",1500,"), std::string::npos);
}

}  // namespace
}  // namespace kit
