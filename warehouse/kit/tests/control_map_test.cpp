// The control map a screen's table builds: names checked when the screen
// is built, start states, anchors, handler tables and their function keys,
// and the query result file read as rows.
#include "kit_fixture.h"
#include "platform/test_cases.h"
#include "platform/ui/units.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/record_on_use.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {
namespace {

// Rows are built from top to bottom, so BtnContainer stands before the two buttons that name it as
// their parent. Positions and sizes are in twips, 15 to the pixel: the bar's 6000 by 600 becomes
// 400 by 40 pixels. The rows differ on purpose in start state, key and anchor, and Scmd_Save and
// SCmd_Exit are spelt with a different second letter, which lets the tests below check that names
// are matched exactly.
const ControlSpec kRows[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 6000, 600}, .anchor = {.right = true}},
    {.kind = ControlKind::Button,
     .name = "Scmd_Save",
     .caption = "保存(F1)",
     .rect = {60, 60, 1200, 480},
     .parent = "BtnContainer",
     .key = 1,
     .start = StartState::Disabled},
    {.kind = ControlKind::Button,
     .name = "SCmd_Exit",
     .caption = "終了(F12)",
     .rect = {1320, 60, 1200, 480},
     .parent = "BtnContainer",
     .key = 12},
    {.kind = ControlKind::TextBox, .name = "txt_Name", .rect = {60, 660, 1500, 330}, .start = StartState::ReadOnly},
    {.kind = ControlKind::TextBox, .name = "txt_Code", .rect = {1620, 660, 1500, 330}, .start = StartState::Hidden},
    {.kind = ControlKind::CheckBox, .name = "Check1", .rect = {3180, 660, 300, 300}},
    {.kind = ControlKind::Grid,
     .name = "vsFG",
     .rect = {60, 1200, 3000, 3000},
     .anchor = {.right = true, .down = true, .rightGap = 60, .bottomGap = -90}},
};

TEST(ControlMapTest, GivesEachControlByNameAndKind)
{
    // Declared before the window, and so destroyed after it: the widgets are gone before the
    // environment they were built in.
    testing::KitEnv env;
    QWidget window;
    window.setObjectName("Frm_Test");
    const ControlMap map = BuildControls(window, kRows);
    EXPECT_EQ(map.get<QPushButton>("Scmd_Save").text(), "保存(F1)");
    // The addresses are compared, so a second frame of the same name would not do: the button has
    // to sit inside the very panel its row names.
    EXPECT_EQ(map.get<QPushButton>("Scmd_Save").parentWidget(), &map.get<QFrame>("BtnContainer"));
    EXPECT_EQ(&map.get<QWidget>("vsFG"), Control<QWidget>(window, "vsFG")) << "the same widget the name finds";
    // find answers an unknown name with null, where get throws a logic_error. Code that may meet a
    // missing control has to use find and test the pointer.
    EXPECT_EQ(map.find("nothing"), nullptr);
    EXPECT_EQ(map.spec("SCmd_Exit")->key, 12);
}

// Typed members bound where they are declared: each the widget of its
// row, a list of them in the order named, and a struct naming a control
// the table lacks or of another kind fails as it is made.
struct Bound : ControlBindings {
    // The initialisers of the members run after the base ControlBindings has taken the map, which
    // is why get can already look names up here. They run in the order of declaration, and the
    // first that fails throws out of the construction, so a half-bound struct never comes into
    // being.
    QPushButton& save = get<QPushButton>("Scmd_Save");
    QLineEdit& name = get<QLineEdit>("txt_Name");
    std::vector<QWidget*> both = getEach<QWidget>({"txt_Code", "Check1"});
};
// Differs from the table's Scmd_Save in the case of two letters and nothing else.
struct BoundMisspelt : ControlBindings {
    QPushButton& save = get<QPushButton>("SCmd_save");
};
// The name is in the table, but its row is a TextBox, which is built as a QLineEdit, so asking for
// a QPushButton has to fail.
struct BoundWrongKind : ControlBindings {
    QPushButton& name = get<QPushButton>("txt_Name");
};
// The first name is right and the second is not: one bad name is enough to refuse the whole list.
struct BoundListMisspelt : ControlBindings {
    std::vector<QWidget*> both = getEach<QWidget>({"txt_Code", "Check2"});
};

TEST(ControlMapTest, BindsTypedMembersWhereTheyAreDeclared)
{
    testing::KitEnv env;
    QWidget window;
    window.setObjectName("Frm_Test");
    const ControlMap map = BuildControls(window, kRows);
    // The inner braces hand the map to the base, the outer ones make the struct and let its member
    // initialisers run. The references point at widgets that belong to the window, so a bound
    // struct must not be used after its window is gone.
    const Bound c{{map}};
    EXPECT_EQ(&c.save, Control<QPushButton>(window, "Scmd_Save"));
    EXPECT_TRUE(c.name.isReadOnly()) << "the row's own widget, as built";
    // Pointers are compared in sequence, which checks both that these are the window's own widgets
    // and that the list keeps the order of the names rather than some order of its own.
    EXPECT_EQ(c.both,
              (std::vector<QWidget*>{Control<QWidget>(window, "txt_Code"), Control<QWidget>(window, "Check1")}));
    EXPECT_THROW(BoundMisspelt{{map}}, std::logic_error);
    EXPECT_THROW(BoundWrongKind{{map}}, std::logic_error);
    EXPECT_THROW(BoundListMisspelt{{map}}, std::logic_error);
}

// control is the name asked for and said is the piece of the message that has to come back. They
// are kept apart because a wrong kind is reported by the two widget classes, not by a missing
// name.
struct WrongName {
    std::string name;
    std::string control;
    std::string said;
};
WMS_CASE_PRINTS_NAME(WrongName)

class MisspeltControl : public ::testing::TestWithParam<WrongName> {};

TEST_P(MisspeltControl, FailsWithTheNameAndTheForm)
{
    testing::KitEnv env;
    QWidget window;
    // The window's object name is what the message gives as the form, so it has to be set before
    // the table is built and the look-up fails.
    window.setObjectName("Frm_Test");
    const ControlMap map = BuildControls(window, kRows);
    try {
        map.get<QPushButton>(GetParam().control);
        // FAIL leaves the test at once. Without it a get that accepted the wrong name would pass
        // unnoticed, since the checks stand in the catch block.
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        const std::string what = e.what();
        // Form and control are looked for separately, so the wording between them may change
        // without breaking this test.
        EXPECT_NE(what.find("Frm_Test"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().said), std::string::npos) << what;
    }
}

// The first two names are missing from the table, one by case alone and one altogether. The third
// exists but is asked for as a button, and its message has to give the class found and the class
// wanted.
INSTANTIATE_TEST_SUITE_P(Kit, MisspeltControl,
                         ::testing::Values(WrongName{"CaseDiffers", "SCmd_save", "no control named SCmd_save"},
                                           WrongName{"NotInTheTable", "SCmd_Del", "no control named SCmd_Del"},
                                           WrongName{"AnotherKind", "txt_Name", "is a QLineEdit, not a QPushButton"}),
                         platform::testing::CaseName{});

TEST(ControlMapTest, RefusesATableWhoseParentIsNoEarlierPanel)
{
    testing::KitEnv env;
    // The panel is in the table, but a row too late: when the button is built there is no
    // BtnContainer yet to put it in. Moving a panel below its children in a real table fails in
    // the same way.
    const ControlSpec late[] = {
        {.kind = ControlKind::Button, .name = "Scmd_Save", .parent = "BtnContainer"},
        {.kind = ControlKind::Panel, .name = "BtnContainer"},
    };
    // A name is the key by which handlers and typed members reach a control, so two rows may not
    // share one.
    const ControlSpec twice[] = {
        {.kind = ControlKind::Button, .name = "Scmd_Save"},
        {.kind = ControlKind::Button, .name = "Scmd_Save"},
    };
    // One window for each faulty table, so that nothing left behind by the first failed build can
    // be the reason the second one throws.
    QWidget a, b;
    EXPECT_THROW(BuildControls(a, late), std::logic_error);
    EXPECT_THROW(BuildControls(b, twice), std::logic_error);
}

// A caption clicks its check box while the box is enabled; a caption that
// names no button of the table, or a row that is no label, fails the build.
TEST(ControlMapTest, ACaptionClicksItsBoxWhileTheBoxIsEnabled)
{
    testing::KitEnv env;
    const ControlSpec rows[] = {
        {.kind = ControlKind::CheckBox, .name = "Check1", .rect = {0, 0, 300, 300}},
        {.kind = ControlKind::Label,
         .name = "Label14",
         .caption = "在庫がゼロ",
         .rect = {300, 0, 1500, 300},
         .clicks = "Check1"},
        {.kind = ControlKind::Label, .name = "Label1", .caption = "倉庫", .rect = {300, 300, 1500, 300}},
    };
    QWidget window;
    const ControlMap map = BuildControls(window, rows);
    window.show();
    auto& box = map.get<QCheckBox>("Check1");
    QTest::mouseClick(&map.get<QLabel>("Label14"), Qt::LeftButton);
    EXPECT_TRUE(box.isChecked());
    // The box is ticked at this point, so a click wrongly passed on by the plain label would show
    // as a box turned off.
    QTest::mouseClick(&map.get<QLabel>("Label1"), Qt::LeftButton);
    EXPECT_TRUE(box.isChecked()) << "a plain label clicks nothing";
    QTest::mouseClick(&map.get<QLabel>("Label14"), Qt::LeftButton);
    EXPECT_FALSE(box.isChecked());
    // Disabled while unticked: if the caption still reached the box, the next click would tick it.
    box.setEnabled(false);
    QTest::mouseClick(&map.get<QLabel>("Label14"), Qt::LeftButton);
    EXPECT_FALSE(box.isChecked()) << "a disabled box stays as it is";

    // Three ways to get clicks wrong: a name no row has, a name whose row is a text box and cannot
    // be clicked, and clicks set on a row that is itself a button. Each is refused as the window
    // is built, before a user could click a dead caption.
    const ControlSpec misspelt[] = {
        {.kind = ControlKind::CheckBox, .name = "Check1"},
        {.kind = ControlKind::Label, .name = "Label14", .clicks = "Check2"},
    };
    const ControlSpec noButton[] = {
        {.kind = ControlKind::TextBox, .name = "txt_Name"},
        {.kind = ControlKind::Label, .name = "Label14", .clicks = "txt_Name"},
    };
    const ControlSpec noLabel[] = {
        {.kind = ControlKind::CheckBox, .name = "Check1"},
        {.kind = ControlKind::Button, .name = "Scmd_Save", .clicks = "Check1"},
    };
    QWidget a, b, c;
    EXPECT_THROW(BuildControls(a, misspelt), std::logic_error);
    EXPECT_THROW(BuildControls(b, noButton), std::logic_error);
    EXPECT_THROW(BuildControls(c, noLabel), std::logic_error);
}

TEST(ControlMapTest, StartsEachControlInItsRowsState)
{
    testing::KitEnv env;
    QWidget window;
    const ControlMap map = BuildControls(window, kRows);
    // Qt reports a child as visible only when its window is shown too. Without this line txt_Code
    // would count as hidden whatever its row says, and the check on Check1 would fail.
    window.show();
    EXPECT_FALSE(map.get<QPushButton>("Scmd_Save").isEnabled());
    EXPECT_TRUE(map.get<QPushButton>("SCmd_Exit").isEnabled());
    EXPECT_TRUE(map.get<QLineEdit>("txt_Name").isReadOnly());
    // Read-only is not disabled: the box refuses typing but stays enabled, so its text can still
    // be selected and copied.
    EXPECT_TRUE(map.get<QLineEdit>("txt_Name").isEnabled());
    EXPECT_FALSE(map.get<QLineEdit>("txt_Code").isVisible());
    EXPECT_TRUE(map.get<QCheckBox>("Check1").isVisible());
}

// A row's font and style sheet are the control's own.
TEST(ControlMapTest, GivesAControlItsFontAndStyle)
{
    testing::KitEnv env;
    // The second row sets neither font nor style, and shows that the first row's bold 11 points
    // and grey stay with the first label and do not reach its neighbour.
    const ControlSpec rows[] = {
        {.kind = ControlKind::Label,
         .name = "lbl_Sum",
         .rect = {60, 60, 1000, 300},
         .font = {.points = 11, .bold = true},
         .style = "color: gray;"},
        {.kind = ControlKind::Label, .name = "lbl_Plain", .rect = {60, 450, 1000, 300}},
    };
    QWidget window;
    const ControlMap map = BuildControls(window, rows);
    const QLabel& sum = map.get<QLabel>("lbl_Sum");
    EXPECT_TRUE(sum.font().bold());
    EXPECT_DOUBLE_EQ(sum.font().pointSizeF(), 11);
    EXPECT_EQ(sum.styleSheet(), QString("color: gray;"));
    const QLabel& plain = map.get<QLabel>("lbl_Plain");
    EXPECT_FALSE(plain.font().bold());
    EXPECT_TRUE(plain.styleSheet().isEmpty());
}

// A filter read into its record: entries and lists trimmed, a date box
// as its date while ticked and empty while not.
TEST(ControlMapTest, ReadsAFiltersControlsIntoTheRecord)
{
    testing::KitEnv env;
    const ControlSpec rows[] = {
        {.kind = ControlKind::TextBox, .name = "edt_From", .rect = {60, 60, 1000, 330}},
        {.kind = ControlKind::ListCombo, .name = "cmb_Kind", .rect = {60, 450, 1000, 330}},
        {.kind = ControlKind::DateBox, .name = "DTP_From", .rect = {60, 840, 1800, 330}},
    };
    // The starting texts are there to be checked: day must lose "untouched", which proves that an
    // unticked date box writes an empty text instead of skipping the field, and other has no entry
    // in the table below and must keep "kept".
    struct Filter {
        std::string from, kind, day = "untouched", other = "kept";
    };
    // Each entry pairs a control's name with the member that takes its text. The member pointer is
    // checked by the compiler, the name only when the record is read.
    const ControlField<Filter> fields[] = {
        {"edt_From", &Filter::from}, {"cmb_Kind", &Filter::kind}, {"DTP_From", &Filter::day}};
    QWidget window;
    const ControlMap map = BuildControls(window, rows);
    map.get<QLineEdit>("edt_From").setText("  A-01 ");
    // The first item added to an empty combo box becomes the current one, so the first read finds
    // \" 2：製品 \" without a selection being made. The blanks around it are to be trimmed.
    map.get<QComboBox>("cmb_Kind").addItems({" 2：製品 ", "0：部品"});
    auto& day = map.get<DatePicker>("DTP_From");
    // Setting a date does not tick the box: the first read below still gives an empty day, and
    // ticking it later brings out this same date.
    day.setDate(QDate(2026, 3, 9));
    Filter f;
    ControlsToRecord<Filter>(map, fields, f);
    EXPECT_EQ(f.from, "A-01");
    EXPECT_EQ(f.kind, "2：製品");
    EXPECT_EQ(f.day, "") << "an unticked date box is no filter";
    EXPECT_EQ(f.other, "kept");
    day.setChecked(true);
    map.get<QComboBox>("cmb_Kind").setCurrentIndex(1);
    // Read again into the same record, so values from the first read have to be overwritten. March
    // 9 comes out as 2026-03-09, month and day padded to two digits.
    ControlsToRecord<Filter>(map, fields, f);
    EXPECT_EQ(f.day, "2026-03-09");
    EXPECT_EQ(f.kind, "0：部品");
    // A misspelt name throws at the moment the controls are read and is not passed over, so a
    // filter cannot quietly lose one of its conditions.
    const ControlField<Filter> misspelt[] = {{"edt_Frm", &Filter::from}};
    EXPECT_THROW(ControlsToRecord<Filter>(map, misspelt, f), std::logic_error);
}

// The smallest screen with a handler table. Its handlers do nothing but count, and the two using
// declarations make the base's control and runFunctionKey callable from the tests.
class Screen : public GridScreen {
public:
    explicit Screen(std::span<const Handler<Screen>> handlers) : GridScreen("Frm_Test", "試験", {})
    {
        // The order matters: handlers are bound by control name, so the controls have to exist
        // first. A name that cannot be bound throws from here, and the screen is never completed.
        buildControls(kRows);
        bindHandlers(handlers);
    }
    void save() { ++saves; }
    // Returns bool while save and check return nothing: a handler table takes both sorts.
    bool exit()
    {
        ++exits;
        return true;
    }
    void check() { ++checks; }
    using GridScreen::control;
    using GridScreen::runFunctionKey;
    int saves = 0, exits = 0, checks = 0;
};

// Function keys are not named here. They come from the key in the control's row, so F1 reaches
// save through Scmd_Save, and Check1, whose row has no key, is reached by a click alone.
const Handler<Screen> kHandlers[] = {
    {"Scmd_Save", &Screen::save},
    {"SCmd_Exit", &Screen::exit},
    {"Check1", &Screen::check},
};

TEST(HandlerTable, ClicksAndKeysRunTheHandlerWhileTheButtonIsEnabled)
{
    testing::KitEnv env;
    Screen s(kHandlers);
    s.resize(600, 400);
    s.show();
    // The key goes to the screen and not to the button, yet it follows the button's state: while
    // Scmd_Save is disabled F1 runs nothing.
    QTest::keyClick(&s, Qt::Key_F1);
    EXPECT_EQ(s.saves, 0) << "the save button starts disabled";
    s.control<QPushButton>("Scmd_Save").setEnabled(true);
    QTest::keyClick(&s, Qt::Key_F1);
    s.control<QPushButton>("Scmd_Save").click();
    // One run from the key and one from the click; a handler connected twice would give more.
    EXPECT_EQ(s.saves, 2);
    QTest::keyClick(&s, Qt::Key_F12);
    EXPECT_EQ(s.exits, 1);
    s.control<QCheckBox>("Check1").click();
    EXPECT_EQ(s.checks, 1);
    // The return value tells the caller whether the key belonged to a row. 2 is the number of the
    // key, as in the row's key field.
    EXPECT_FALSE(s.runFunctionKey(2)) << "no row has F2";
    // The bound names come back in the order of the handler table.
    EXPECT_EQ(s.boundNames(), (std::vector<std::string>{"Scmd_Save", "SCmd_Exit", "Check1"}));
}

TEST(HandlerTable, AMisspeltHandlerNameFailsWhenTheScreenIsBuilt)
{
    testing::KitEnv env;
    // The first entry is right, so the throw can only come from the second, where an l stands for
    // the i of SCmd_Exit.
    const Handler<Screen> misspelt[] = {{"Scmd_Save", &Screen::save}, {"SCmd_Exlt", &Screen::exit}};
    // txt_Name is a control of the table, but a text box has no click to bind a handler to.
    const Handler<Screen> noButton[] = {{"txt_Name", &Screen::save}};
    EXPECT_THROW(Screen{misspelt}, std::logic_error);
    EXPECT_THROW(Screen{noButton}, std::logic_error);
}

// A screen as the warehouse screens are written: its controls bound once,
// as typed members, from the table it was built from, and its handlers
// using the members.
class TypedScreen : public GridScreen {
public:
    // buildControls runs in the initialiser list, once the base is constructed, and its map goes
    // straight into c_. The rows are a parameter so that a test can hand in a spoilt table.
    explicit TypedScreen(std::span<const ControlSpec> rows)
        : GridScreen("Frm_Typed", "試験", {}), c_(buildControls(rows))
    {
        // The lambda reaches the text box through c_, without a look-up by name at the time of the
        // click. Passing this as the context ends the connection when the screen is destroyed.
        connect(&c_.save, &QPushButton::clicked, this, [this] { c_.name.setText("saved"); });
    }
    // References have to be bound at construction, so a missing or wrong control throws here and
    // cannot be left as a null pointer for a handler to meet later.
    struct Controls {
        explicit Controls(const ControlMap& m) : save(m.get<QPushButton>("Scmd_Save")), name(m.get<QLineEdit>("txt_Name"))
        {
        }
        QPushButton& save;
        QLineEdit& name;
    };
    Controls c_;
};

TEST(TypedControls, AHandlerReachesItsControlsThroughTheMembers)
{
    testing::KitEnv env;
    TypedScreen s(kRows);
    // The row starts the button disabled, and click on a disabled button does nothing. The text
    // box may stay read-only, as that stops typing but not setText.
    s.c_.save.setEnabled(true);
    s.c_.save.click();
    EXPECT_EQ(Control<QLineEdit>(s, "txt_Name")->text(), "saved");
}

// A table that lacks a member's control, or holds it as another kind,
// fails when the screen is built (where the every-screen test builds
// it), not when a user first clicks the handler that uses it.
TEST(TypedControls, AWrongNameInTheTableFailsWhenTheScreenIsBuilt)
{
    testing::KitEnv env;
    // The first case renames the row, so the name asked for is missing. The second keeps the name
    // and changes the kind, so it is found as a check box where a QLineEdit is wanted.
    const std::pair<const char*, ControlKind> cases[] = {{"txt_Nmae", ControlKind::TextBox},
                                                          {"txt_Name", ControlKind::CheckBox}};
    for (const auto& [name, kind] : cases) {
        std::vector<ControlSpec> rows(std::begin(kRows), std::end(kRows));
        for (ControlSpec& r : rows)
            if (std::string_view(r.name) == "txt_Name") {
                r.name = name;
                r.kind = kind;
            }
        try {
            TypedScreen s(rows);
            ADD_FAILURE() << name << ": the screen was built";
        } catch (const std::logic_error& e) {
            // In both cases the message has to give the name the code asked for, txt_Name, and not
            // the table's txt_Nmae.
            EXPECT_NE(std::string(e.what()).find("txt_Name"), std::string::npos) << e.what();
        }
    }
}

TEST(Anchors, KeepTheGapsToTheParentsEdgesAsTheWindowResizes)
{
    testing::KitEnv env;
    // No handlers are needed here: an empty table binds nothing, and the controls are built all
    // the same.
    Screen s({});
    s.resize(600, 400);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    // The size it has, a larger one and a smaller one, since an anchor has to pull its edge back
    // in as well as push it out.
    for (const QSize size : {QSize(600, 400), QSize(900, 700), QSize(300, 200)}) {
        s.resize(size);
        // Lets pending resize events be handled before the positions are read.
        QApplication::processEvents();
        EXPECT_EQ(s.control<QFrame>("BtnContainer").width(), size.width());
        EXPECT_EQ(s.control<QFrame>("BtnContainer").height(), 40) << "not anchored down";
        const QRect grid = s.control<QWidget>("vsFG").geometry();
        // 60 and 1200 twips are 4 and 80 pixels. The anchors move the far edges only, so this
        // corner is the same at all three sizes.
        EXPECT_EQ(grid.topLeft(), QPoint(4, 80)) << "an anchor keeps the place";
        // QRect::right is the last pixel inside, one less than the edge, hence the + 1, and bottom
        // works alike. In a window of 600 by 400 the grid's edges are at 596 and 406; the negative
        // bottom gap puts the lower one outside the window.
        EXPECT_EQ(grid.right() + 1, size.width() - 4) << "60 twips short of the right edge";
        EXPECT_EQ(grid.bottom() + 1, size.height() + 6) << "90 twips past the bottom edge";
        EXPECT_EQ(s.control<QPushButton>("Scmd_Save").width(), 80) << "an unanchored control keeps its size";
    }
}

TEST(Anchors, ABarStretchesToTheWindowButNeverBelowItsLeastWidth)
{
    testing::KitEnv env;
    const ControlSpec rows[] = {
        {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 6000, 600}, .anchor = kBarAnchor}};
    QWidget window;
    const ControlMap map = BuildControls(window, rows);
    const int least = platform::ui::pixelsFromTwips(kMinBarTwips);
    // Half the least width, exactly that width and 300 pixels more: the bar stays at the least
    // width for the first two and follows the window for the third.
    for (const int width : {least / 2, least, least + 300}) {
        window.resize(width, 400);
        // The window is never shown, and Qt holds back the resize event of a hidden widget, so the
        // anchors are laid out by hand after each resize.
        map.layoutAnchors();
        EXPECT_EQ(map.get<QFrame>("BtnContainer").width(), std::max(width, least)) << "window " << width;
    }
}

TEST(ResultRowsTest, ReadsTheResultFileAsRowsOfFields)
{
    testing::KitEnv env;
    // Fields are parted by tabs, and the first line holds the headings and is no row: three lines
    // give two rows. The first row ends in a tab and so has an empty third field, while the second
    // stops after two.
    env.writeResult("code\tname\n A1 \t部品一\t\nB2\t部品二\n");
    const ResultRows rows;
    ASSERT_EQ(rows.size(), 2u);
    // Fields count from 1, rows from 0.
    EXPECT_EQ(rows[0].field(1), "A1") << "fields come trimmed";
    EXPECT_EQ(rows[0].field(2), "部品一");
    EXPECT_EQ(rows[0].field(3), "");
    EXPECT_EQ(rows[1].field(9), "") << "past the last field";
    std::vector<std::string> codes;
    for (const ResultRow row : rows) codes.push_back(row.field(1));
    EXPECT_EQ(codes, (std::vector<std::string>{"A1", "B2"}));
    // The argument is the count a look-up returned. The file still holds two rows here, so an
    // empty result shows that a count of zero or less keeps it from being read.
    EXPECT_TRUE(ResultRows(0).empty()) << "a look-up that found nothing reads no file";
    EXPECT_TRUE(ResultRows(-1).empty()) << "nor does one that failed";
}

TEST(ResultRowsTest, ReadsAFieldOfAOneLineAnswer)
{
    // Works on a plain string, with no result file. The two tabs in a row make field 3 empty but
    // still counted, which is why the 9 is field 4 and not 3.
    const std::string answer = "S1\t A-01 \t\t9";
    EXPECT_EQ(FieldOf(answer, 1), "S1");
    EXPECT_EQ(FieldOf(answer, 2), "A-01") << "fields come trimmed, as the rows' do";
    EXPECT_EQ(FieldOf(answer, 3), "") << "an empty field between two others";
    EXPECT_EQ(FieldOf(answer, 4), "9");
    EXPECT_EQ(FieldOf(answer, 5), "") << "past the last field";
    EXPECT_EQ(FieldOf("", 1), "") << "a look-up that answered nothing";
}

TEST(ResultRowsTest, TheFirstRowsFieldOnlyWhenTheLookUpFoundRows)
{
    testing::KitEnv env;
    // The second row has the same code but another type, so a read from the wrong row would show
    // as T2.
    env.writeResult("code\ttype\nP1\t T1 \nP1\tT2\n");
    // The count comes first and the field second; the field is read only if the count is above
    // zero.
    EXPECT_EQ(FirstResultField(2, 2), "T1");
    EXPECT_EQ(FirstResultField(1, 1), "P1");
    EXPECT_EQ(FirstResultField(2, 3), "") << "past the last field";
    EXPECT_EQ(FirstResultField(0, 1), "") << "found nothing: the file is an earlier look-up's";
    EXPECT_EQ(FirstResultField(-1, 1), "") << "failed";
    // Headings without rows: the count promises a row, the file has none, and the answer is empty
    // instead of a read past the end.
    env.writeResult("code\ttype\n");
    EXPECT_EQ(FirstResultField(1, 1), "") << "a count the file does not hold";
}

// A record that counts how many of it were made.
struct CountedRecord {
    static inline int made = 0;
    // Counts default construction only; a copy would leave made as it was.
    CountedRecord() { ++made; }
    int value = 0;
};

TEST(RecordOnUseTest, MakesTheRecordAtItsFirstUseAndKeepsIt)
{
    // The counter is static and outlives a test, so it is set back before anything is counted.
    CountedRecord::made = 0;
    {
        RecordOnUse<CountedRecord> record;
        EXPECT_FALSE(record.made());
        EXPECT_EQ(CountedRecord::made, 0) << "nothing made before a use";
        // The arrow is the first use and makes the record; both forms of access afterwards, arrow
        // or star, lead to that same one.
        record->value = 7;
        EXPECT_TRUE(record.made());
        EXPECT_EQ((*record).value, 7) << "the same record at the next use";
        CountedRecord& again = *record;
        // Equal addresses, not just equal values: a fresh copy handed out at each use would lose
        // what was written to it.
        EXPECT_EQ(&again, &*record);
        EXPECT_EQ(CountedRecord::made, 1);
    }
    RecordOnUse<CountedRecord> unused;
    EXPECT_EQ(CountedRecord::made, 1) << "a record never used is never made";
}

TEST(WidgetTextTest, ReadsEntryAndComboBoxes)
{
    testing::KitEnv env;
    QLineEdit box(" 在庫 ");
    QComboBox list;
    list.addItems({"A:一", "B:二"});
    // The second item is chosen so that the check below cannot pass by reading the item a new list
    // starts with.
    list.setCurrentIndex(1);
    QLabel label("ラベル");
    // WidgetText gives the text as typed, with its blanks, and TrimmedText takes them off. Which
    // one is called decides whether blanks count.
    EXPECT_EQ(WidgetText(&box), " 在庫 ");
    EXPECT_EQ(TrimmedText(&box), "在庫");
    EXPECT_EQ(WidgetText(&list), "B:二");
    EXPECT_EQ(WidgetText(&label), "") << "a label is no entry";
    EXPECT_EQ(qs("倉庫").toStdString(), "倉庫");
}

// The day a stored date or time begins with, whichever separator it was
// written with; a text that begins with no whole date gives none.
struct StoredDayCase {
    std::string name;
    std::string text;
    QDate day;
};
WMS_CASE_PRINTS_NAME(StoredDayCase)

class StoredDays : public ::testing::TestWithParam<StoredDayCase> {};

TEST_P(StoredDays, TakeTheDayTheTextBeginsWith)
{
    EXPECT_EQ(StoredDay(GetParam().text), GetParam().day);
}

// Month and day need two digits and a separator: 2026/3/5 and 20260315 give no date, and neither
// does February 29 of 2025, which is no leap year. The blanks around a date are passed over, and
// so is a time after it. QDate() is the null date, which compares equal to another null date.
INSTANTIATE_TEST_SUITE_P(Texts, StoredDays,
                         ::testing::Values(StoredDayCase{"DatabaseTime", "2026-03-15 13:45:00", QDate(2026, 3, 15)},
                                           StoredDayCase{"Slashes", "2026/03/15", QDate(2026, 3, 15)},
                                           StoredDayCase{"SlashesAndTime", "2026/12/31 00:00:00", QDate(2026, 12, 31)},
                                           StoredDayCase{"Blanks", "  2026-03-15  ", QDate(2026, 3, 15)},
                                           StoredDayCase{"Empty", "", QDate()}, StoredDayCase{"Marker", "*", QDate()},
                                           StoredDayCase{"ShortDay", "2026/3/5", QDate()},
                                           StoredDayCase{"NoSuchDay", "2025-02-29", QDate()},
                                           StoredDayCase{"EightDigits", "20260315", QDate()}),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace kit
