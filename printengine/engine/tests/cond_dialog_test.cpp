// The condition dialog's routines on a test dialog that carries the item
// ids, driven on the offscreen platform: laying out the item groups,
// filling in a condition, typing speeds and overrides, ticking boxes and
// reading them back; refusals are answered through the scripted responder.
#include "engine_fixture.h"
#include "later_steps.h"

#include "platform/test_cases.h"
#include "platform/ui/dialog_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <memory>

namespace printengine::testing {
namespace {

using namespace cond_item;
namespace ui = platform::ui;

// The designer's dialog as far as the routines know it.
class TestDialog : public QDialog {
public:
    // Gives each item its control id, by which the tests and the routines address it. The starting
    // height of 900 is far above what the layouts should leave, so a resize that does not happen
    // is noticed.
    TestDialog()
    {
        resize(400, 900);
        for (int id : {kSpeed, kContrast, kCutNum, kOverride1, kOverride2, kOverride3}) add<QLineEdit>(id);
        for (int id : {kDefault1, kDefault2, kDefault3, kWinPrinterLabel}) add<QLabel>(id);
        for (int id : {kBit2, kBit3, kPeel, kBit5, kBit6, kBit7}) add<QCheckBox>(id);
        // Each radio group in a parent of its own, as a dialog's groups are.
        for (auto [first, last] : {std::pair{kBit0Clear, kBit0Set}, std::pair{kBit1Clear, kBit1Set},
                                   std::pair{kBits89None, kBit9}, std::pair{kBit10Clear, kBit10Set}}) {
            auto* box = new QWidget(this);
            box->setGeometry(0, 0, 10, 10);
            // Radio buttons under one parent exclude each other, so checking one clears its
            // neighbours. The loop relies on the ids of a group being consecutive, with kBit8
            // between kBits89None and kBit9.
            for (int id = first; id <= last; ++id) ui::setControlId(new QRadioButton(box), id);
        }
        printers = add<QComboBox>(kPrinter);
        numbers = add<QComboBox>(kPrinterNo);
        // Index n stands for printer number n + 1, so choosing index 2 must be read back as 3.
        for (int n = 1; n <= 8; ++n) numbers->addItem(QString::number(n));
        windows = add<QComboBox>(kWinPrinter);
        windows->addItem("Office printer");
        add<QLabel>(kGroupAnchor)->setGeometry(10, 200, 300, 5);
        // The groups lie at their template places, below the anchor.
        const std::vector<std::vector<int>> groups = {{20735, 20737, 20733, 20736, 20734, 20739, 20740}, {}, {21119}};
        int y = 300;
        for (const auto& ids : groups) {
            for (int id : ids) add<QLabel>(id)->setGeometry(10, y += 20, 100, 16);
            y += 100;
        }
        for (int id = 21101; id <= 21118; ++id) add<QLabel>(id)->setGeometry(10, y += 20, 100, 16);
        // These fixed places replace the running ones for the items that the layout test measures.
        // 20735 lies at 400 and override 1 at 420, so moving the group up to the anchor at 200 has
        // to take override 1 to 220.
        dialogItem(20735)->setGeometry(10, 400, 100, 16);
        dialogItem(21101)->setGeometry(10, 600, 100, 16);
        dialogItem(21119)->setGeometry(10, 700, 100, 16);
        dialogItem(kOverride1)->setGeometry(120, 420, 60, 16);
        dialogItem(kWinPrinterLabel)->setGeometry(10, 720, 60, 16);
        dialogItem(kWinPrinter)->setGeometry(80, 720, 200, 16);
        // In Qt a child widget is visible only while its dialog is shown, and simulated clicks and
        // keys are meant for visible widgets.
        show();
    }
    QWidget* dialogItem(int id) { return ui::dialogItem(this, id); }
    // Sends key events as a user would, so the edit's signals and input limits take part. Clearing
    // first keeps the new text from being added to the old; an empty text just leaves the field
    // empty. The id has to belong to a line edit, as the cast gives null for other widgets.
    void type(int id, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(dialogItem(id));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // A click toggles a check box, hence it is sent only when the state differs. Radio buttons can
    // only be switched on this way: clicking the checked one of a group leaves it checked.
    void tick(int id, bool on)
    {
        auto* box = qobject_cast<QAbstractButton*>(dialogItem(id));
        // On the indicator: a box without a caption takes clicks only there.
        if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    // A missing item reads as false here and in the next two; text() answers ? for it, so that it
    // cannot pass for an empty field.
    bool shown(int id) { return ui::itemShown(this, id).value_or(false); }
    bool enabled(int id) { return ui::itemEnabled(this, id).value_or(false); }
    bool checked(int id) { return ui::itemChecked(this, id).value_or(false); }
    std::string text(int id) { return ui::itemText(this, id).value_or("?"); }

    // The combos belong to the dialog as their parent, so these pointers are good only while it
    // lives.
    QComboBox* printers;
    QComboBox* numbers;
    QComboBox* windows;

private:
    template <typename W>
    W* add(int id)
    {
        auto* w = new W(this);
        w->setGeometry(0, 0, 80, 16);
        ui::setControlId(w, id);
        return w;
    }
};

// The dialog's own rules are checked on a model without a contrast limit;
// the models' limits have tests of their own, and one case here shows the
// engine's limit at work.
class NoContrastLimit final : public ContrastLimit {
public:
    // No value means no upper limit, so a contrast of 100 passes at any speed.
    std::optional<std::uint16_t> highest(std::uint16_t, std::uint16_t, std::uint16_t) override { return std::nullopt; }
};

class CondDialog : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        setContrastLimit(&noLimit);
        dialog = std::make_unique<TestDialog>();
        // The combo's built-in types, each keyed by its item number + 1.
        const std::uint16_t types[] = {1, 3, 4, 9, 12, 15, 128};
        // Items count from 0 but keys from 1: type 1 is item 0 with key 1, type 128 is item 6 with
        // key 7. The item's text is the type number, by which choose() finds it.
        for (std::uint16_t i = 0; i < std::size(types); ++i) {
            dialog->printers->addItem(QString::number(types[i]));
            SetBuiltInTypeKeyFnV(types[i], static_cast<std::uint16_t>(i + 1));
        }
        printer(120, 10, 200);
        // Gives each parameter a value of its own, so that a default read from the wrong one is
        // noticed. The numbering starts at 1.
        for (int p = 1; p <= kPortParamCount; ++p) state().portParams.at(p) = p * 10;
        // The model defaults of the print positions, within their ranges.
        state().portParams.at(kParamPosition5) = 1010;
        state().portParams.at(kParamPosition6) = 1011;
        state().portParams.at(kParamPosition9) = 473;
    }
    void printer(std::uint16_t density, std::uint16_t lowest, std::uint16_t highest)
    {
        state().printData.density = density;
        state().printData.lowestSpeed = lowest;
        state().printData.highestSpeed = highest;
    }
    // A type that is not in the list, such as 16, leaves the selection as it was.
    void choose(std::uint16_t type)
    {
        for (int i = 0; i < dialog->printers->count(); ++i)
            if (dialog->printers->itemText(i) == QString::number(type)) dialog->printers->setCurrentIndex(i);
    }
    // Fills the dialog with a condition of the type and reads it back.
    std::int16_t fillAndRead(const PrintCondition& c, const std::function<void()>& edit, PrintCondition& out)
    {
        // The type is chosen first so that combo and condition agree when the items are filled.
        // Reading starts from a copy of c and changes it in place. The 1 after the name keeps the
        // printer from being prepared again; the tests that pass 0 there reach the device.
        choose(c.type);
        SetCondDialogOptionsFnV(dialog.get(), &c, nullptr);
        edit();
        out = c;
        return ReadCondDialogFnSW(dialog.get(), &out, name, 1, 0, -1, nullptr);
    }
    static PrintCondition condition(std::uint16_t type, std::uint16_t speed, std::uint16_t option)
    {
        // The overrides stay 0, which stands for the model's default.
        PrintCondition c{};
        c.type = type;
        c.speed = speed;
        c.contrast = 50;
        c.cutNum = 1;
        c.printerNo = 1;
        c.option = option;
        return c;
    }

    // setContrastLimit gets this object's address, so it has to live as long as that limit is in
    // use.
    NoContrastLimit noLimit;
    std::unique_ptr<TestDialog> dialog;
    char name[64] = {};
};

TEST_F(CondDialog, GroupsAreLaidOutUnderTheAnchor)
{
    struct Row {
        std::uint16_t type;
        int first;  // the shown group's first item; 0: none
    };
    // The rows run on one dialog, so each layout also has to hide the group that the row before it
    // showed. Type 3 has no group at all.
    for (const Row& r : {Row{4, 20735}, Row{16, 21101}, Row{128, 21119}, Row{3, 0}}) {
        PrintCondition c = condition(r.type, 100, 0);
        ASSERT_EQ(LayoutCondDialogFnSL(dialog.get(), r.type, &c, nullptr), 1) << r.type;
        for (int id : {20735, 21101, 21119}) EXPECT_EQ(dialog->shown(id), id == r.first) << r.type << " " << id;
        if (r.first) {
            const QRect first = *ui::itemRect(dialog.get(), r.first);
            EXPECT_EQ(first.top(), 200) << "moved to the anchor's top";
            // QRect::bottom() is the last row inside the item, so the + 1 gives its edge: 16 high
            // from 200, it ends at 216, and the dialog at 246.
            EXPECT_EQ(dialog->height(), first.bottom() + 1 + 30);
        } else {
            EXPECT_EQ(dialog->height(), 200) << "to the anchor's top edge";
        }
    }
    // The group's items keep their order and distance when moved.
    LayoutCondDialogFnSL(dialog.get(), 4, nullptr, nullptr);
    // This layout finds the group already at 200 and must not shift it again: override 1 went from
    // 420 to 220 and stays there.
    EXPECT_EQ(ui::itemRect(dialog.get(), kOverride1)->top(), 220);
    EXPECT_EQ(ShowWinPrinterItemsFnBL(dialog.get(), 4), 0);
    EXPECT_FALSE(dialog->shown(kWinPrinter));
    EXPECT_EQ(ShowWinPrinterItemsFnBL(dialog.get(), 128), 1);
    EXPECT_TRUE(dialog->shown(kWinPrinter));
}

TEST_F(CondDialog, WithoutAnAnchorNothingMoves)
{
    // Deleting a child widget takes it out of its parent, so the dialog does not delete it a
    // second time.
    delete dialog->dialogItem(kGroupAnchor);
    EXPECT_EQ(ShowCondItemGroupFnBL(dialog.get(), 0), 0);
}

TEST_F(CondDialog, ConditionIsShownAndReadBack)
{
    PrintCondition c = condition(4, 150, 0x0A4);  // bits 2, 5 and 7
    c.cutNum = 2;
    // Overrides are stored one above the number shown, which keeps 0 free for the model's default:
    // 475 shows as 474, and the 500 typed below is stored as 501.
    c.override1 = 475;
    choose(4);
    SetCondDialogOptionsFnV(dialog.get(), &c, nullptr);
    EXPECT_EQ(dialog->text(kSpeed), "150");
    EXPECT_EQ(dialog->text(kCutNum), "2");
    EXPECT_EQ(dialog->text(kOverride1), "474");
    EXPECT_EQ(dialog->text(kDefault1), "473") << "position 9";
    EXPECT_EQ(dialog->text(kDefault2), "") << "overrides 2 and 3 do not apply to type 4";
    EXPECT_FALSE(dialog->enabled(kOverride2));
    EXPECT_TRUE(dialog->checked(kBit2));
    EXPECT_TRUE(dialog->checked(kBit5));
    EXPECT_TRUE(dialog->checked(kBit7));
    EXPECT_FALSE(dialog->enabled(kPeel)) << "no peeling with a cut";
    EXPECT_TRUE(dialog->checked(kBits89None));
    EXPECT_TRUE(dialog->checked(kBit0Clear));
    EXPECT_FALSE(dialog->enabled(kBit6)) << "bit 6 needs bit 0";

    dialog->type(kSpeed, "120");
    dialog->type(kContrast, "140");
    dialog->type(kOverride1, "500");
    // Bit 3 adds 0x008 and bit 10 adds 0x400 to the 0x0A4 that the condition came with, which
    // makes the 0x4AC expected below.
    dialog->tick(kBit3, true);
    dialog->tick(kBit10Set, true);
    dialog->numbers->setCurrentIndex(2);
    PrintCondition out = c;
    ASSERT_EQ(ReadCondDialogFnSW(dialog.get(), &out, name, 1, 0, -1, nullptr), 1);
    EXPECT_EQ(out.type, 4);
    EXPECT_EQ(out.printerNo, 3);
    EXPECT_EQ(out.speed, 120);
    EXPECT_EQ(out.contrast, 100) << "cut to 100";
    EXPECT_EQ(out.override1, 501);
    EXPECT_EQ(out.option, 0x4AC);  // bits 2, 3, 5, 7 and 10
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(CondDialog, EmptyOverrideMeansTheModelsDefault)
{
    PrintCondition out;
    ASSERT_EQ(fillAndRead(
                  condition(15, 100, 0x4),
                  [&] {
                      dialog->type(kOverride1, "");
                      dialog->type(kOverride2, "0");
                      dialog->type(kOverride3, "");
                  },
                  out),
              1);
    EXPECT_EQ(out.override1, 0);
    EXPECT_EQ(out.override2, 1) << "0 is stored as 1";
    EXPECT_EQ(out.override3, 0);
    // Filling in the result again shows that the two cases stay apart: a stored 0 brings up the
    // default 473, a stored 1 the typed 0.
    SetCondDialogOptionsFnV(dialog.get(), &out, nullptr);
    EXPECT_EQ(dialog->text(kOverride1), "473") << "the model default, position 9";
    EXPECT_EQ(dialog->text(kOverride2), "0");
}

struct RefusalCase {
    const char* name;
    std::uint16_t type;
    // Both go into the printer data before the dialog is filled; the lowest speed is 50 in each
    // case.
    std::uint16_t density, highest;
    std::uint16_t option;
    int item;
    const char* typed;
    std::int16_t result;
    std::uint16_t message;  // 0: none
};
// Override 1 is open only with a cut (option bit 5), overrides 2 and 3 only
// with bit 2.
WMS_CASE_PRINTS_NAME(RefusalCase)

class Refusals : public CondDialog, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, AreAnsweredThroughTheResponder)
{
    const RefusalCase& r = GetParam();
    printer(r.density, 50, r.highest);
    // Queued for the accepted cases as well, which show no box and leave the answer unused.
    boxes.then(platform::ui::Button::Ok);
    PrintCondition out;
    EXPECT_EQ(fillAndRead(
                  condition(r.type, 100, r.option), [&] { dialog->type(r.item, r.typed); }, out),
              r.result);
    if (r.message) {
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(showed(0, r.message)) << boxes.shown()[0].text;
    } else {
        // The text after << is evaluated only when the check fails, so shown()[0] is not touched
        // while the list is empty.
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
    }
}

// Several limits depend on more than the printer's highest speed. Type 9 with bit 0 stops at 120
// although the printer data allow 200, and without bit 0 it accepts 150 although they say 130;
// type 3 refuses 151 even at 300. The overrides depend on the density: 1201 is refused for
// override 1 at 120, while 2400 passes at 240 and 2401 does not. For override 2, 500 passes at 120
// and is refused at 240 with a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Engine, Refusals,
    ::testing::Values(RefusalCase{"speed_too_high", 4, 120, 200, 0x4, kSpeed, "201", 0, kMsgSpeedTooHigh},
                      RefusalCase{"speed_too_low", 4, 120, 200, 0x4, kSpeed, "49", 0, kMsgSpeedTooLow},
                      RefusalCase{"rz53r_fast_head", 9, 80, 200, 0x5, kSpeed, "120", 1, 0},
                      RefusalCase{"rz53r_fast_head_too_fast", 9, 80, 200, 0x5, kSpeed, "121", 0, kMsgSpeedTooHigh},
                      RefusalCase{"rz53r_slow_head_counts_150", 9, 80, 130, 0x4, kSpeed, "150", 1, 0},
                      RefusalCase{"rz53_at_most_150", 3, 80, 300, 0x4, kSpeed, "151", 0, kMsgSpeedTooHigh},
                      RefusalCase{"override1_out_of_range", 4, 120, 200, 0x24, kOverride1, "1201", 0, kMsgOverride1},
                      RefusalCase{"override1_not_a_number", 4, 120, 200, 0x24, kOverride1, "12a", 0, kMsgOverride1},
                      RefusalCase{"override1_fine_head", 12, 240, 200, 0x24, kOverride1, "2400", 1, 0},
                      RefusalCase{"override1_fine_head_out", 12, 240, 200, 0x24, kOverride1, "2401", 0,
                                  kMsgOverride1At24},
                      RefusalCase{"override2_accepted", 1, 120, 200, 0x4, kOverride2, "500", 1, 0},
                      RefusalCase{"override2_fine_head", 15, 240, 200, 0x4, kOverride2, "500", 0, kMsgOverride2At24},
                      RefusalCase{"override2_below_range", 15, 120, 200, 0x4, kOverride2, "399", 0, kMsgOverride2},
                      RefusalCase{"override3_above_range", 15, 120, 200, 0x4, kOverride3, "1601", 0, kMsgOverride3}),
    platform::testing::CaseName{});

// Option 0x14 is bits 2 and 4, the latter being peeling. It lowers the limit to 100, so 101 is
// refused although the printer data allow 200.
TEST_F(CondDialog, PeelingAboveHundredIsRefusedOnScsiAndLan)
{
    printer(120, 10, 200);
    boxes.then(platform::ui::Button::Ok);
    PrintCondition out;
    EXPECT_EQ(fillAndRead(
                  condition(15, 100, 0x14), [&] { dialog->type(kSpeed, "101"); }, out),
              0);
    EXPECT_TRUE(showed(0, kMsgSpeedTooHigh));
}

TEST_F(CondDialog, WindowsPrinterTakesItsNameAndTheRadios)
{
    choose(128);
    dialog->windows->setCurrentIndex(0);
    dialog->tick(kBit9, true);
    // The radios replace bits 8 and 9 instead of adding to them: the condition comes with 0x100
    // and must leave with 0x200.
    PrintCondition out = condition(128, 100, 0x100);
    // Fills the buffer without a terminator, so that the checks on the name and its last byte hold
    // only if reading writes the end itself.
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(ReadCondDialogFnSW(dialog.get(), &out, name, 1, 0, -1, nullptr), 1);
    EXPECT_EQ(out.type, 128);
    EXPECT_EQ(out.option, 0x200);
    EXPECT_STREQ(name, "Office printer");
    EXPECT_EQ(name[63], '\0');
    // With no printer selected the whole buffer has to be cleared, not just its first byte.
    dialog->windows->setCurrentIndex(-1);
    ReadCondDialogFnSW(dialog.get(), &out, name, 1, 0, -1, nullptr);
    EXPECT_EQ(std::string(name, 64), std::string(64, '\0'));
}

// Bit 8 in 0x1A4 asks for its own radio, but with the cut (bit 5) and bit 7 set, type 4 gets the
// first radio instead and the other two are closed.
TEST_F(CondDialog, CardPrinterWithCutAndBit7ForcesTheFirstRadio)
{
    PrintCondition out;
    ASSERT_EQ(fillAndRead(
                  condition(4, 100, 0x1A4), [&] {}, out),
              1);  // bits 2, 5, 7, 8
    EXPECT_TRUE(dialog->checked(kBits89None));
    EXPECT_FALSE(dialog->enabled(kBit8));
    EXPECT_FALSE(dialog->enabled(kBit9));
}

TEST_F(CondDialog, PreparingThePrinterAgainGoesToTheDevice)
{
    // The current printer's road answers for its device: a QKD printer
    // without an address in the settings cannot be opened.
    state().printData.type = 16;
    choose(4);
    // The condition is for type 4 while the current printer is type 16, and it is the current one
    // whose device gets opened. The failure shows its box, yet the result stays 1: the condition
    // is accepted even if the printer cannot be prepared.
    PrintCondition c = condition(4, 100, 0x4);
    SetCondDialogOptionsFnV(dialog.get(), &c, nullptr);
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(ReadCondDialogFnSW(dialog.get(), &c, name, 0, 0, -1, nullptr), 1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40334)) << boxes.shown()[0].text;
}

TEST_F(CondDialog, TheModelsContrastLimitRefusesTooHighAContrast)
{
    // Null puts the engine's own limit back in place of noLimit. With it a contrast of 100 is too
    // high for type 4 at speed 100.
    setContrastLimit(nullptr);
    PrintCondition out;
    EXPECT_EQ(fillAndRead(
                  condition(4, 100, 0x4), [&] { dialog->type(kContrast, "100"); }, out),
              0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kMsgContrastTooHigh)) << boxes.shown()[0].text;
}

TEST_F(CondDialog, DialogFitsToAnItem)
{
    dialog->setGeometry(100, 100, 400, 900);
    // The first call takes the height to the anchor's bottom edge, 200 + 5 = 205, the second takes
    // the width to its left edge, 10. An unknown id gives 0.
    ASSERT_EQ(FitDialogToItemFnBL(dialog.get(), kGroupAnchor, 1, 0, 0), 1);
    EXPECT_EQ(dialog->height(), 205);
    ASSERT_EQ(FitDialogToItemFnBL(dialog.get(), kGroupAnchor, 0, 1, 0), 1);
    EXPECT_EQ(dialog->width(), 10);
    EXPECT_EQ(FitDialogToItemFnBL(dialog.get(), 99999, 0, 0, 0), 0);
}

}  // namespace
}  // namespace printengine::testing

namespace printengine::testing {
namespace {

// A plug-in's model in the printer combo: its group, its print-position
// items, its contrast limit and the printer preparation go through the
// plug-in's entries.
class PlugInCondDialog : public CondDialog {
protected:
    // The order matters: the library has to lie in the folder, and the folder and the variable
    // naming the call log have to be set, before the plug-in is looked up and starts to write its
    // calls.
    void SetUp() override
    {
        CondDialog::SetUp();
        std::filesystem::create_directories(dir / "Exe");
        std::filesystem::copy_file(std::filesystem::path(TEST_PLUGIN_DIR) / "libYVPRTEST268.so",
                                   dir / "Exe" / "libYVPRTEST268.so");
        setPlugInFolder(dir / "Exe");
        ::setenv("YVPR_TEST_CALLS", (dir / "calls.txt").c_str(), 1);
        ASSERT_EQ(FindPrinterPlugInFnBL(268, &plugIn), 1);
        dialog->printers->addItem("268");
        // After the item is added, the count equals its index + 1: behind the seven built-in types
        // it is item 7 with key 8.
        plugIn.models[0].comboKey = static_cast<std::uint32_t>(dialog->printers->count());  // item + 1
        dialog->printers->setCurrentIndex(dialog->printers->count() - 1);
    }
    void TearDown() override
    {
        // The plug-in is released before the base class tears down the surroundings it was loaded
        // in, and while its call log is still named.
        FreePrinterPlugInFnBL(&plugIn);
        ::unsetenv("YVPR_TEST_CALLS");
        CondDialog::TearDown();
    }
    std::string calls() const { return platform::testing::readFile(dir / "calls.txt"); }
    PrinterPlugIn plugIn;
};

TEST_F(PlugInCondDialog, PlugInChoosesGroupItemsAndLimits)
{
    PrintCondition c{};
    ASSERT_EQ(GetDefaultCondFnSL(268, 2, &plugIn, &c), 1);
    state().condition = c;  // as a format of this printer makes it current
    ASSERT_EQ(LayoutCondDialogFnSL(dialog.get(), 268, &c, &plugIn), 1);
    EXPECT_TRUE(dialog->shown(20735)) << "the plug-in answers group 0";
    SetCondDialogOptionsFnV(dialog.get(), &c, &plugIn);
    // Type 4 leaves this field empty; here the plug-in opens it, and it shows the value that SetUp
    // gave position 5.
    EXPECT_EQ(dialog->text(kDefault2), "1010") << "the plug-in offers overrides 2 and 3";
    EXPECT_EQ(dialog->text(kContrast), "70");

    // The plug-in's limit at 150 mm/s is 50: its own default of 70 is refused.
    boxes.then(platform::ui::Button::Ok);
    dialog->numbers->setCurrentIndex(1);
    PrintCondition out = c;
    // A refusal does not mean that out is untouched: type and printer number are checked after the
    // result 0, the number being that of index 1, so 2.
    EXPECT_EQ(ReadCondDialogFnSW(dialog.get(), &out, name, 1, 1, -1, &plugIn), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kMsgContrastTooHigh));
    EXPECT_EQ(out.type, 268);
    EXPECT_EQ(out.printerNo, 2);

    // Exactly the plug-in's limit, which is still accepted.
    dialog->type(kContrast, "50");
    // Preparing opens the port of the current printer data, not the one read from the dialog, so
    // the number has to be set here for the log to name port 2. The 0 passed after the name asks
    // for that preparation.
    state().printData.printerNo = 2;
    EXPECT_EQ(ReadCondDialogFnSW(dialog.get(), &out, name, 0, 1, -1, &plugIn), 1);
    EXPECT_EQ(out.contrast, 50);
    // Preparing the printer again opened the port of the current printer
    // data, with the dialog as the port's window only for the call.
    EXPECT_NE(calls().find("268 window 2\n268 open 2"), std::string::npos) << calls();
    EXPECT_EQ(plugIn.entries.YvPrIoControl(2, 15, nullptr, nullptr), 0u);
}

}  // namespace
}  // namespace printengine::testing
