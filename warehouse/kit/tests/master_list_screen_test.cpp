// The master skeleton from one spec row over the unit master, on both
// databases: the list read from the table, a unit added and changed in the
// edit dialog, units deleted with the in-use rows kept, and a name one
// CP932 byte wider than its column refused while it is typed.
#include "record_fixture.h"
#include "screen_fixture.h"

#include "master_dialog_steps.h"
#include "platform/oracle.h"
#include "platform/ui/message.h"
#include "warehouse/kit/code_name_dialog.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/master_list_screen.h"
#include "warehouse/masters/masters.h"
#include "warehouse/masters/screens/record_port.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace kit {
namespace {

using platform::ui::Button;
using records::testing::Dialect;
using Texts = std::vector<std::string>;

// A port around a fresh unit object for each call. The property names Code and Name given here are
// the ones the spec's dialog fields ask for, so a name changed here must change there too. The
// last argument hands the use check on to the object's DelCheck.
std::unique_ptr<MasterRecordPort> unitRecord()
{
    using Port = masters::screens::RecordPort<masters::Cls_Unit>;
    return std::make_unique<Port>(std::make_unique<masters::Cls_Unit>(),
                                  std::vector<Port::Property>{{"Code", &masters::CodeNameFields::Code, "code"},
                                                              {"Name", &masters::CodeNameFields::Name, "name"}},
                                  [](masters::Cls_Unit& u) { return u.DelCheck(); });
}

// The row a unit list is: two columns, a use check, a two-field dialog.
const MasterSpec& unitSpec()
{
    // Built once and shared by the lists that use it; the reference handed out stays valid until
    // the program ends. The editor tests work on a changed copy.
    static const MasterSpec spec{
        .form = "Frm_TestUnitGrid",
        .caption = "【単位】管理",
        .record = unitRecord,
        .columns = {{"単位コード", platform::ui::CellAlign::Center, 2},
                    {"単位名称", platform::ui::CellAlign::Left, 30}},
        .deleteCheck = true,
        .dialog = {.form = "Frm_TestUnit",
                   .caption = "【単位】登録・修正",
                   .fields = {{.box = "edt_Code",
                               .label = "単位コード：",
                               .property = "Code",
                               .column = 1,
                               .filter = KeyFilter::Numeric,
                               .onSave = CodeCheck::Number,
                               .required = true,
                               .key = true},
                              {.box = "edt_UnitName",
                               .label = "単位名称：",
                               .property = "Name",
                               .column = 2,
                               .trim = true,
                               .required = true}}},
    };
    return spec;
}

// Each character typed as a key press carrying its text, as an input
// method hands over a Japanese character.
void typeText(QLineEdit& box, const QString& text)
{
    // The key code is 0, so the event's text is what tells the box which character was typed.
    // sendEvent delivers at once, so the box already holds its result when this returns. A
    // character outside the BMP would arrive as two halves.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
    }
}

class UnitList : public MasterListScreen {
public:
    // Fixes the spec, so that a context is enough to build the list.
    explicit UnitList(const ScreenContext& context) : MasterListScreen(unitSpec(), context) {}
};

class MasterList : public testing::ScreenFixture<UnitList, records::testing::RecordDbTest<Dialect>> {
protected:
    // Runs command, which opens the modal dialog, and steps on the dialog
    // while it is open; the dialog is closed after the steps.
    void inDialog(const std::function<void()>& command, const std::function<void(kit::CodeNameDialog&)>& steps)
    {
        kit::testing::InModalDialog(*screen_, command, steps);
    }
    std::vector<std::vector<std::string>> stored() const
    {
        // Reads the table itself rather than the grid, so a test can tell what is stored from what
        // is shown. The ORDER BY makes the result comparable row by row.
        return platform::testing::oracleQuery(root_, *db_, "SELECT code, name FROM t_unit ORDER BY code");
    }
    bool enabled(const char* name) const { return control<QPushButton>(name)->isEnabled(); }
};

TEST_P(MasterList, ListsTheTableInCodeOrderWithRunningNumbers)
{
    // Codes sort as text, not as numbers: 03, 10, 9. Column 0 counts the rows shown and has no
    // counterpart in the table.
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('9', '九'), ('10', '十'), ('03', '個')");
    open();
    EXPECT_EQ(grid().textMatrix(0, 1), "単位コード");
    EXPECT_EQ(column(0), (Texts{"1", "2", "3"}));
    EXPECT_EQ(column(1), (Texts{"03", "10", "9"}));
    EXPECT_EQ(column(2), (Texts{"個", "十", "九"}));
    EXPECT_TRUE(enabled("SCmd_Modify"));
    EXPECT_EQ(Control<QPushButton>(*screen_, "SCmd_Print"), nullptr) << "a spec without a format has no Print";
}

TEST_P(MasterList, AddsTwoUnitsInARowAndKeepsThemWhenClosed)
{
    open();
    EXPECT_FALSE(enabled("SCmd_Modify"));
    EXPECT_TRUE(SchedulerTimers().enabled());
    // The click does not return before the dialog closes, so the steps are handed in beforehand
    // and run inside it. The checks after this call see the list with the dialog gone.
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](CodeNameDialog& d) {
                 EXPECT_FALSE(SchedulerTimers().enabled()) << "no automatic job while a record is edited";
                 EXPECT_EQ(d.mode(), EditMode::Add);
                 EXPECT_FALSE(d.control<QPushButton>("SCmd_Before").isEnabled());
                 QTest::keyClicks(&d.box("Code"), "1a5");  // the letter is filtered out
                 // The Name field has trim set, so the blanks on both sides go and 箱 alone is
                 // stored.
                 d.box("Name").setText("  箱  ");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::Saved);
                 EXPECT_TRUE(d.box("Code").text().isEmpty()) << "ready for the next unit";
                 d.box("Code").setText("16");
                 d.box("Name").setText("袋");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::Saved);
             });
    EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{{"15", "箱"}, {"16", "袋"}}));
    EXPECT_EQ(column(1), (Texts{"15", "16"})) << "the trailing new row went with the dialog";
    EXPECT_EQ(column(2), (Texts{"箱", "袋"}));
    // Row 0 is the heading, so row 2 is the unit added last.
    EXPECT_EQ(grid().row(), 2);
    EXPECT_TRUE(SchedulerTimers().enabled());
    EXPECT_TRUE(enabled("SCmd_Modify"));
    EXPECT_TRUE(enabled("SCmd_Del"));
}

TEST_P(MasterList, ChangesANameAndRefusesAUnitRemovedMeanwhile)
{
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('05', '箱')");
    open();
    // Row 2 is unit 05, the second in code order.
    grid().setRow(2);
    inDialog([&] { screen_->SCmd_Modify_Click(); },
             [&](CodeNameDialog& d) {
                 EXPECT_FALSE(d.box("Code").isEnabled()) << "a stored code is not changed";
                 // Nothing differs from the stored unit yet, so there is nothing to confirm; the
                 // new name below switches the button on.
                 EXPECT_FALSE(d.control<QPushButton>("SCmd_Confirm").isEnabled());
                 d.box("Name").setText("ケース");
                 EXPECT_TRUE(d.control<QPushButton>("SCmd_Confirm").isEnabled());
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::Saved);
                 // Another program deletes the unit shown: the change is
                 // not reported as saved.
                 db_->exec("DELETE FROM t_unit WHERE code = '05'");
                 // The name is changed once more so that there is something to save, and the
                 // update then finds no row with code 05. Confirm stays on after the refusal.
                 d.box("Name").setText("空");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::RecordRefused);
                 EXPECT_TRUE(d.control<QPushButton>("SCmd_Confirm").isEnabled());
             });
    // The grid keeps ケース, the last name that was saved, although its row is gone from the table;
    // the refused 空 reaches neither.
    EXPECT_EQ(column(2), (Texts{"g", "ケース"}));
    EXPECT_EQ(boxTexts(), Texts{kRecordGone});
    EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{{"01", "g"}}));
}

TEST_P(MasterList, DeletesTheSelectionBottomUpAndKeepsTheUnitsInUse)
{
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg'), ('03', '個'), ('04', '箱')");
    db_->exec("INSERT INTO t_item (code, type, unit_code) VALUES ('P1', '', '02'), ('P2', '', '04')");
    open();
    // Rows 2 to 4 end up selected. Units 02 and 04 are used by an item and 03 is free, so one unit
    // goes and the message counts the 2 that stay.
    for (int r = 1; r <= 4; ++r) grid().setSelected(r, true);
    grid().setSelected(1, false);
    // The boxes open inside the click, so their answers are queued before it and in the order the
    // boxes appear: Yes to the question, Ok to the in-use message.
    boxes_.then(Button::Yes).then(Button::Ok);
    screen_->SCmd_Del_Click();
    EXPECT_EQ(boxTexts(), (Texts{"指定したデータを削除します、よろしいですか？", InUseMessage(2)}));
    EXPECT_EQ(InUseMessage(2), "他の部分に使われているので、2削除できません。");
    EXPECT_EQ(column(1), (Texts{"01", "02", "04"}));
    // The running numbers close up after the delete: 04 moves from number 4 to 3.
    EXPECT_EQ(column(0), (Texts{"1", "2", "3"}));
    EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{{"01", "g"}, {"02", "Kg"}, {"04", "箱"}}));
}

TEST_P(MasterList, TypingPastTheColumnsByteWidthIsRefused)
{
    open();
    inDialog([&] { screen_->SCmd_Add_Click(); },
             [&](CodeNameDialog& d) {
                 // t_unit.name holds 20 CP932 bytes: ten double-byte
                 // characters, and not one single-byte character more.
                 typeText(d.box("Name"), "一二三四五六七八九十a");
                 // Ten characters of two bytes fill the 20 bytes; the a would be the 21st and is
                 // dropped.
                 EXPECT_EQ(d.box("Name").text().toStdString(), "一二三四五六七八九十");
                 // The code takes two characters, so the 3 is dropped while it is typed and the
                 // save sees 12.
                 QTest::keyClicks(&d.box("Code"), "123");
                 EXPECT_EQ(d.box("Code").text().toStdString(), "12");
                 EXPECT_EQ(d.SCmd_Confirm_Click(), CodeNameDialog::SaveOutcome::Saved);
             });
    EXPECT_EQ(stored(), (std::vector<std::vector<std::string>>{{"12", "一二三四五六七八九十"}}));
}

// A screen with a dialog of its own: the list sets the step commands the
// factory hands it, whatever they are called, and refuses a factory that
// leaves one out instead of reaching into the dialog.
struct EditorSeen {
    // Written while the dialog is open and read by the test after it has closed.
    bool before = false, next = false;
};
struct EditorCase {
    const char* name;
    bool withNext;
};

MasterSpec editorSpec(bool withNext, EditorSeen& seen)
{
    // A copy, so the shared spec keeps its own dialog. The factory below holds seen by reference,
    // so seen must live as long as the spec and the lists built from it can open an editor.
    MasterSpec spec = unitSpec();
    spec.rules.editor = [withNext, &seen](MasterListScreen&, EditMode) {
        auto dialog = std::make_unique<QDialog>();
        // Both buttons are children of the dialog, which deletes them; the raw pointers handed out
        // in MasterEditor are valid as long as the dialog lives.
        auto* before = new QPushButton("前へ", dialog.get());
        auto* next = new QPushButton("次へ", dialog.get());
        QDialog* shown = dialog.get();
        // Fires from the dialog's own event loop, when the list has already set the buttons. With
        // shown as its context the timer is dropped if the dialog is destroyed before it fires.
        QTimer::singleShot(0, shown, [&seen, before, next, shown] {
            seen = {before->isEnabled(), next->isEnabled()};
            // Ends the modal run; without it the click that opened the dialog would not return.
            shown->reject();
        });
        return MasterEditor{std::move(dialog), before, withNext ? next : nullptr};
    };
    return spec;
}

class EditorList : public MasterListScreen {
public:
    EditorList(const MasterSpec& spec, const ScreenContext& context) : MasterListScreen(spec, context) {}
};

TEST_P(MasterList, AnEditorGetsTheStepCommandsItsFactoryHands)
{
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g'), ('02', 'Kg')");
    // Declared before spec and list, so it is destroyed after both.
    EditorSeen seen;
    const MasterSpec spec = editorSpec(true, seen);
    EditorList list(spec, ScreenContext{});
    list.show();
    QApplication::processEvents();
    list.vsFG().setRow(2);
    list.SCmd_Modify_Click();
    EXPECT_TRUE(seen.before) << "row 2 has a row before it";
    EXPECT_TRUE(seen.next) << "Next goes on to adding";
    list.vsFG().setRow(1);
    list.SCmd_Modify_Click();
    EXPECT_FALSE(seen.before);
    list.SCmd_Add_Click();
    EXPECT_TRUE(seen.before) << "the new row follows two stored ones";
    EXPECT_FALSE(seen.next) << "nothing follows a new row";
}

TEST_P(MasterList, AnEditorWithoutAStepCommandIsRefusedNotDereferenced)
{
    db_->exec("INSERT INTO t_unit (code, name) VALUES ('01', 'g')");
    EditorSeen seen;
    const MasterSpec spec = editorSpec(false, seen);
    EditorList list(spec, ScreenContext{});
    list.show();
    QApplication::processEvents();
    list.vsFG().setRow(1);
    // The missing button is noticed when the editor is opened, not when the list is built from the
    // spec, so the steps above pass.
    EXPECT_THROW(list.SCmd_Modify_Click(), std::logic_error);
}

INSTANTIATE_TEST_SUITE_P(Dialects, MasterList, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace kit
