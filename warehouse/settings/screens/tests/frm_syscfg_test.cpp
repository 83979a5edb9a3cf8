// The system-parameter screen offscreen on both databases: its pages, the
// mark after opening and after edits, the clean-up step lock, the interval
// key filter, the path chooser, the save and its refusals, and the way out.
#include "warehouse/settings/frm_syscfg.h"

#include "platform/ini.h"
#include "platform/ui/prompt.h"
#include "platform/ui/units.h"
#include "record_fixture.h"
#include "screen_fixture.h"
#include "stores_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <filesystem>
#include <map>

#include <sys/inotify.h>
#include <unistd.h>

namespace settings {
namespace {

using platform::ui::Button;
using records::testing::Dialect;

// Every key the screen compares present and as the screen shows it, so
// that the screen opens unmarked.
std::string settledFile()
{
    // Builds the file section by section from the catalogue, so a setting added there is covered
    // without a change here, provided its missing value is one the screen shows unaltered.
    std::string text;
    std::map<std::string, std::string> sections;
    std::vector<std::string> order;
    for (const Setting& s : Catalogue()) {
        // Rows that are Kept or HeldOnly are left out of the file.
        if (s.held == Held::Kept || s.kind == Kind::HeldOnly) continue;
        std::string value = s.missing;
        // An interval, a time and the two item names get fixed values that the tests rely on: 5 is
        // the number retyped as 05, and 品番 and ロットNo turn up inside list choices.
        if (s.kind == Kind::Interval) value = "5";
        if (s.kind == Kind::Time) value = "23:30";
        if (s.key == "ITEMCODE") value = "品番";
        if (s.key == "TXT_LOTNO") value = "ロットNo";
        if (s.key.rfind("HX7K_", 0) == 0) continue;  // in the table, read as 0 when missing
        // Section names are brought to one case so that rows spelling the same section differently
        // share one heading.
        const std::string section = platform::text::upperAscii(s.section);
        // This test must come before the next line, whose operator[] creates the entry and would
        // make the section look already listed.
        if (!sections.count(section)) order.push_back(section);
        sections[section] += s.key + "=" + value + "\r\n";
    }
    // The loop has already put PATH into the order; a section added just here would not be
    // written. The value gives the hidden send path something that a save could lose.
    sections["PATH"] += "SODESIGNATION=/send/so.csv\r\n";
    for (const std::string& s : order) text += "[" + s + "]\r\n" + sections[s];
    return text;
}

// Starts each test from a settled file and two known warehouses, so that a mark or a message seen
// later comes from the test's own edits.
class SysCfgScreen : public kit::testing::ScreenFixture<Frm_SysCfg, records::testing::RecordDbTest<Dialect>> {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Without a database there is nowhere to put the stock rows, so the rest of the
        // preparation is skipped.
        if (!db_) return;
        // Warehouses 01 and 02 exist and no other is added here, which is why the tests can save
        // "1,2" and have "1,9" refused.
        db_->exec(stores::testing::stockRow("01", "0", "0", "1", "0"));
        db_->exec(stores::testing::stockRow("02", "0", "0", "1", "0"));
        writeSettings(settledFile());
    }
    QComboBox* combo(const char* name) const { return control<QComboBox>(name); }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    // The option must match the whole text, full-width colon included. If it doesn't, findText()
    // gives -1 and the list is left with no choice instead of the test stopping here.
    void choose(const char* name, const char* option)
    {
        QComboBox* c = combo(name);
        c->setCurrentIndex(c->findText(QString::fromUtf8(option)));
    }
    // setText() sends no key events, so it goes past the key filter of the interval boxes; tests
    // of that filter click keys instead.
    void type(const char* name, const char* text) { edit(name)->setText(QString::fromUtf8(text)); }
    bool marked() const { return enabled("SCmd_Confirm"); }
    std::string stored(const char* section, const char* key) const
    {
        return platform::text::utf8(
            platform::ini::readString(frame::program().paths.settingsFile, section, key, "<none>"));
    }
    void pressKey(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : screen_.get(), key);
    }
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : boxes_.shown()) texts.push_back(b.text);
        return texts;
    }
};

TEST_P(SysCfgScreen, OpensOnItsSecondPageWithEveryControlAndUnmarked)
{
    open();
    auto* tabs = control<QTabWidget>("STab");
    ASSERT_EQ(tabs->count(), 13);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(10).toStdString(), "HT端末設定");
    EXPECT_FALSE(marked());
    // isHidden() tells whether the control itself was hidden. isVisible() would be false for
    // controls on the pages behind the current one as well.
    for (const char* shown : {"edt_Timer", "edt_GIOperate", "edt_GOOperate", "cmd_Path(7)", "cmd_Path(11)"})
        EXPECT_FALSE(control(shown)->isHidden()) << shown;
    for (const char* hidden : {"Cmb_InSet", "Cmb_OutSet", "Cmb_bakstock", "Cmb_bakcell", "edt_SIDesignation",
                               "edt_SODesignation", "cmd_Path(8)", "cmd_Path(9)"})
        EXPECT_TRUE(control(hidden)->isHidden()) << hidden;
    // The file does hold /send/so.csv for this key, so the empty box is not the result of a
    // missing value.
    EXPECT_EQ(edit("edt_SODesignation")->text(), "") << "never filled";
    EXPECT_EQ(combo("Cmb_DPItem(3)")->currentText().toStdString(), "1：処理しない");
    EXPECT_EQ(control<QTimeEdit>("Dtp_DayProcTime")->time(), QTime(23, 30));
    // The choice is put together from the stored names: ITEMCODE gives 品番 and TXT_LOTNO gives
    // ロットNo.
    EXPECT_EQ(combo("cmb_ruhe")->itemText(2).toStdString(), "2：品番+ロットNo照合");
}

TEST_P(SysCfgScreen, MarkFollowsTheWholeScreenAfterEachEdit)
{
    open();
    type("edt_IDesignation", "/in/plan.csv");
    EXPECT_TRUE(marked());
    // Putting the old text back clears the mark, because the check compares values with the held
    // ones and does not remember that an edit took place.
    type("edt_IDesignation", "");
    EXPECT_FALSE(marked());
    // Intervals are compared as numbers, so 05 equals the held 5.
    type("edt_WatchTimer", "05");
    EXPECT_FALSE(marked()) << "the same number";
    type("edt_WatchTimer", "6");
    EXPECT_TRUE(marked());
    type("edt_WatchTimer", "5");
    control<QCheckBox>("Chk_FACT_Method")->setChecked(true);
    EXPECT_TRUE(marked());
    control<QCheckBox>("Chk_FACT_Method")->setChecked(false);
    EXPECT_FALSE(marked());
    // Typing into an editable list raises no check; a choice does.
    combo("cmb_ruhe")->setEditText("1");
    EXPECT_FALSE(marked());
    choose("cmb_ruhe", "1：品番照合");
    EXPECT_TRUE(marked());
}

TEST_P(SysCfgScreen, CleanUpStepFollowsHistoryAndSendSteps)
{
    open();
    QComboBox* six = combo("Cmb_DPItem(6)");
    // Turning the history step on moves the clean-up step to index 0 and locks it there.
    choose("Cmb_DPItem(1)", "0：処理する");
    EXPECT_EQ(six->currentIndex(), 0);
    EXPECT_FALSE(six->isEnabled());
    EXPECT_TRUE(marked());
    choose("Cmb_DPItem(1)", "1：処理しない");
    EXPECT_TRUE(six->isEnabled());
    EXPECT_EQ(six->currentIndex(), 0) << "keeps the forced choice";
    // Step 1 is back at its held value, so what keeps the mark is step 6, still at the forced 0
    // where 1 is held.
    EXPECT_TRUE(marked());
    choose("Cmb_DPItem(6)", "1：処理しない");
    EXPECT_FALSE(marked());
    // A pending path holds the lock back.
    type("edt_IOperate", "/out/result.csv");
    // Step 5 locks the clean-up step just as step 1 does, but not while edt_IOperate differs from
    // its held value.
    choose("Cmb_DPItem(5)", "0：処理する");
    EXPECT_TRUE(six->isEnabled());
    EXPECT_EQ(six->currentIndex(), 1);
    // Clearing the path runs the whole check again, which now applies the lock that step 5 asked
    // for earlier.
    type("edt_IOperate", "");
    EXPECT_FALSE(six->isEnabled());
    EXPECT_EQ(six->currentIndex(), 0);
}

TEST_P(SysCfgScreen, IntervalBoxesTakeDigitsOnly)
{
    open();
    // The box's page has to be the current one, since a widget on a hidden page cannot take the
    // focus.
    control<QTabWidget>("STab")->setCurrentIndex(0);
    QLineEdit* box = edit("edt_WatchTimer");
    box->setFocus();
    // With the held 5 selected, the first digit replaces it instead of joining it.
    box->selectAll();
    QTest::keyClicks(box, "1");
    QTest::keyClick(box, Qt::Key_Period);
    QTest::keyClicks(box, "a");
    EXPECT_EQ(box->text().toStdString(), "1");
    // One message for the period and one for the letter; both keys leave the text alone.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"半角数字を入力してください。", "半角数字を入力してください。"}));
    QTest::keyClicks(box, "234");
    // The 1 is followed by 2 and 3, and the 4 no longer fits.
    EXPECT_EQ(box->text().toStdString(), "123") << "three digits at most";
}

// The polling interval of the result-file import takes a fraction of a
// minute; letters and a sign are still refused.
TEST_P(SysCfgScreen, ThePollingIntervalTakesAFraction)
{
    open();
    control<QTabWidget>("STab")->setCurrentIndex(0);
    QLineEdit* box = edit("edt_Timer");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "0");
    QTest::keyClick(box, Qt::Key_Period);
    // The 5 is taken, while the letter and the sign are refused with a message each, which makes
    // the two texts below.
    QTest::keyClicks(box, "5a-");
    EXPECT_EQ(box->text().toStdString(), "0.5");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"半角数字を入力してください。", "半角数字を入力してください。"}));
    EXPECT_TRUE(marked());
}

// The close time takes the digits a clerk types over it, hour and minute.
TEST_P(SysCfgScreen, TheCloseTimeTakesTypedDigits)
{
    open();
    control<QTabWidget>("STab")->setCurrentIndex(3);
    auto* time = control<QTimeEdit>("Dtp_DayProcTime");
    // Clicked into its hour, as a clerk does, then typed.
    auto* text = time->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    // Four pixels from the left edge lies in the hour, the part that the typed digits must fill
    // first.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    QApplication::processEvents();
    // The first two digits fill the hour and the editor moves on to the minute by itself: 07, then
    // 15.
    QTest::keyClicks(QApplication::focusWidget(), "0715");
    EXPECT_EQ(time->time(), QTime(7, 15));
    EXPECT_TRUE(marked());
}

// A list is as wide as its choices, not the window; each send mode stands
// beside the content it belongs to, so the two 送信方式 say which side.
TEST_P(SysCfgScreen, ListsKeepTheirWidthAndEachSendModeStandsBesideItsContent)
{
    open();
    auto* tabs = control<QTabWidget>("STab");
    tabs->setCurrentIndex(0);
    // Lets the layout of the new page settle, so that the widths read below are the final ones.
    QApplication::processEvents();
    const int page = tabs->currentWidget()->width();
    for (const char* name : {"Cmb_IiPMode", "Cmb_OinMode", "cmb_Watch", "Cmb_OinWrMode"})
        EXPECT_LT(combo(name)->width(), page / 3) << name;
    EXPECT_LT(edit("edt_WatchTimer")->width(), page / 3);
    EXPECT_GT(edit("edt_IDesignation")->width(), page / 2) << "a path keeps the room it needs";
    for (const auto& [content, mode] : {std::pair{"Cmb_OinMode", "Cmb_OinWrMode"}, {"Cmb_OOutMode", "Cmb_OoutWrMode"}}) {
        QWidget* c = combo(content);
        QWidget* m = combo(mode);
        // Positions are mapped to the screen because pos() is relative to the parent, and the two
        // lists need not share one.
        const QPoint cAt = c->mapTo(screen_.get(), QPoint(0, 0)), mAt = m->mapTo(screen_.get(), QPoint(0, 0));
        EXPECT_EQ(mAt.y(), cAt.y()) << mode << " on the row of " << content;
        EXPECT_GT(mAt.x(), cAt.x() + c->width()) << mode << " to the right of " << content;
    }
}

TEST_P(SysCfgScreen, EnteringABoxSelectsItsTextButNotTheBackupFolder)
{
    open();
    control<QTabWidget>("STab")->setCurrentIndex(3);
    type("Txt_BackPath", "/srv/backup/");
    QLineEdit* backup = edit("Txt_BackPath");
    backup->setCursorPosition(2);
    // QLineEdit selects its text by itself when entered by Tab, not on a plain setFocus(), so a
    // selection seen here would come from the screen's own handling.
    backup->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(backup->selectedText().toStdString(), "");
    EXPECT_EQ(backup->palette().color(QPalette::Base), platform::ui::toQColor(platform::ui::kFocusColor));
    // Changing the page and entering another box takes the focus from the backup folder, whose
    // colour must then be the normal one again.
    control<QTabWidget>("STab")->setCurrentIndex(8);
    type("edt_ItemName", "部品");
    edit("edt_ItemName")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(edit("edt_ItemName")->selectedText().toStdString(), "部品");
    EXPECT_NE(backup->palette().color(QPalette::Base), platform::ui::toQColor(platform::ui::kFocusColor));
}

TEST_P(SysCfgScreen, ConfirmSavesEveryKeyAndClearsTheMark)
{
    open();
    EXPECT_EQ(stored("PATH", "IDESIGNATION"), "");
    pressKey(Qt::Key_F5);  // nothing pending: nothing happens
    EXPECT_TRUE(boxes_.shown().empty());
    // Three of these entries are rewritten by the save: "1,2" becomes "01,02", the empty interval
    // becomes 1, and the backup folder gains a closing slash.
    type("txt_TitleMachine03", "1,2");
    type("edt_FactWatchTimer", "");
    type("Txt_BackPath", "/srv/backup");
    choose("Cmb_Precision2", "3：3位");
    ASSERT_TRUE(marked());
    pressKey(Qt::Key_F5);
    EXPECT_TRUE(boxes_.shown().empty());
    EXPECT_FALSE(marked());
    // The boxes take over the saved form. If they kept the typed text, screen and held values
    // could differ and the mark would come back.
    EXPECT_EQ(edit("txt_TitleMachine03")->text().toStdString(), "01,02");
    EXPECT_EQ(edit("edt_FactWatchTimer")->text().toStdString(), "1");
    EXPECT_EQ(stored("TitleMachine", "TitleMachine03"), "01,02");
    EXPECT_EQ(stored("SYSTEM", "FACTWATCHTIMER"), "1");
    EXPECT_EQ(stored("PATH", "BACKUP"), "/srv/backup/");
    EXPECT_EQ(stored("PATH", "SODESIGNATION"), "/send/so.csv") << "the hidden send path is kept";
    EXPECT_EQ(frame::program().settings.goodsNumPrecision(), 3) << "the program uses the new value at once";
}

// A save is one write of KSB.ini: the whole file made beside itself and
// renamed into place once, so that a program reading it meanwhile sees the
// settings before the save or after it, never half of them.
TEST_P(SysCfgScreen, ASaveOfSeveralSectionsReplacesTheFileOnce)
{
    open();
    type("txt_TitleMachine03", "1,2");
    type("edt_FactWatchTimer", "7");
    type("Txt_BackPath", "/srv/backup");
    choose("Cmb_Precision2", "3：3位");
    ASSERT_TRUE(marked());
    const std::filesystem::path file = frame::program().paths.settingsFile;
    // Non-blocking, so that the read loop below ends once the queue is empty instead of waiting
    // for another event.
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // The folder is watched, not the file: a rename puts a different file under the name, and a
    // watch on the old one would not report it. It has to be in place before the save starts.
    ASSERT_GE(inotify_add_watch(watch, file.parent_path().c_str(), IN_MODIFY | IN_MOVED_TO), 0);
    pressKey(Qt::Key_F5);
    std::map<std::string, std::vector<std::uint32_t>> events;
    // The records are read in place as inotify_event, so the buffer needs that type's alignment.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            // Records vary in length: a fixed header, then len bytes of name padded with zeros.
            // Stepping by the header alone would land inside the name.
            const auto* e = reinterpret_cast<const inotify_event*>(at);
            if (e->len) events[e->name].push_back(e->mask);
            at += sizeof(inotify_event) + e->len;
        }
    close(watch);
    EXPECT_TRUE(boxes_.shown().empty());
    // Exactly one event may carry the file's name. Writing in place would add IN_MODIFY, and a
    // rename per section would give several IN_MOVED_TO. Writes to the file made beside it are
    // listed under that file's own name.
    EXPECT_EQ(events[file.filename().string()], std::vector<std::uint32_t>{IN_MOVED_TO})
        << "renamed into place once, never written where it lies";
    EXPECT_EQ(stored("TitleMachine", "TitleMachine03"), "01,02");
    EXPECT_EQ(stored("SYSTEM", "FACTWATCHTIMER"), "7");
    EXPECT_EQ(stored("PATH", "BACKUP"), "/srv/backup/");
    EXPECT_EQ(stored("PATH", "SODESIGNATION"), "/send/so.csv") << "the rest of the file is kept";
}

// With the history step off, what deletes finished work (the clean-up
// step, a result watch) still copies it to the history first: a save that
// leaves them so tells the clerk, and a save with the history step on, or
// with nothing that deletes, does not.
TEST_P(SysCfgScreen, ASaveThatDeletesWithTheHistoryStepOffSaysTheHistoryIsKept)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> choices;
        bool said;
    };
    const Case cases[] = {
        {"CleanUpOn", {{"Cmb_DPItem(6)", "0：処理する"}}, true},
        {"ResultWatchOn", {{"cmb_FactWatch", "1"}}, true},
        {"HistoryOnToo", {{"Cmb_DPItem(1)", "0：処理する"}, {"Cmb_DPItem(6)", "0：処理する"}}, false},
        {"NothingDeletes", {{"cmb_Skip", "1"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has saved its choices, so the file is put back and the screen opened
        // anew.
        writeSettings(settledFile());
        open();
        for (const auto& [name, option] : c.choices) {
            QComboBox* box = combo(name);
            // The options here are partly bare numbers such as "1", so the start of the text is
            // matched, and the check below stops a miss from clearing the list.
            const int at = box->findText(QString::fromUtf8(option), Qt::MatchStartsWith);
            ASSERT_GE(at, 0) << option;
            // In HistoryOnToo the first choice has already forced step 6 to 0, so the second
            // changes nothing.
            box->setCurrentIndex(at);
        }
        ASSERT_TRUE(marked());
        // Boxes add up over all the cases of this test; the count taken here lets the check look
        // just at what this save showed.
        const std::size_t before = shownTexts().size();
        if (c.said) boxes_.then(Button::Ok);
        pressKey(Qt::Key_F5);
        const std::vector<std::string> texts = shownTexts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()),
                  c.said ? std::vector<std::string>{kHistoryKeptOnDelete} : std::vector<std::string>{});
        EXPECT_FALSE(marked()) << "saved";
    }
}

TEST_P(SysCfgScreen, UnknownWarehouseRefusesTheSaveAndKeepsTheText)
{
    open();
    // The whole file is kept for comparison, so that a partial save before the refusal would show
    // as well.
    const std::string before = platform::testing::readFile(frame::program().paths.settingsFile);
    type("txt_TitleMachine07", "1,9");
    boxes_.then(Button::Ok);
    QTest::mouseClick(control<QPushButton>("SCmd_Confirm"), Qt::LeftButton);
    ASSERT_EQ(boxes_.shown().size(), 1u);
    // The message quotes the list as typed; the padded form "01,09" appears neither here nor in
    // the box.
    EXPECT_EQ(boxes_.shown()[0].text, "設定した号機を利用できません。\n7号機：1,9\n倉庫番号を確かめてください。");
    EXPECT_EQ(edit("txt_TitleMachine07")->text().toStdString(), "1,9");
    EXPECT_TRUE(marked());
    // The screen opened on page 1 and no test step changed it, so the refusal itself brought up
    // the page of the rejected box.
    EXPECT_EQ(control<QTabWidget>("STab")->currentIndex(), 10);
    EXPECT_EQ(platform::testing::readFile(frame::program().paths.settingsFile), before);
}

TEST_P(SysCfgScreen, PathChooserFillsItsBox)
{
    open();
    platform::ui::ScriptedPrompts prompts;
    // The first prompt is cancelled, which must leave box and mark as they were; the second
    // returns a path.
    prompts.then(std::nullopt).then(std::string("/host/in.csv"));
    QTest::mouseClick(control<QPushButton>("cmd_Path(14)"), Qt::LeftButton);
    EXPECT_EQ(edit("edt_product")->text().toStdString(), "");
    EXPECT_FALSE(marked());
    QTest::mouseClick(control<QPushButton>("cmd_Path(14)"), Qt::LeftButton);
    EXPECT_EQ(edit("edt_product")->text().toStdString(), "/host/in.csv");
    EXPECT_TRUE(marked());
}

TEST_P(SysCfgScreen, LeavingWithChangesAsksFirst)
{
    open();
    type("edt_ItemName", "品目");
    boxes_.then(Button::No);
    pressKey(Qt::Key_F12);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"変更のデータが保存されていません。保存しますか？"}));
    EXPECT_FALSE(screen_->isVisible());
    // The screen is gone and the key still has its old empty value, so No means leaving without a
    // save, not staying.
    EXPECT_EQ(stored("MEMOSET", "ITEMNAME"), "");
    open();
    type("edt_ItemName", "品目");
    boxes_.then(Button::Yes);
    // Closing the window asks the same question as F12; here Yes stores the text before the screen
    // goes.
    screen_->close();  // the close box
    EXPECT_EQ(stored("MEMOSET", "ITEMNAME"), "品目");
    EXPECT_FALSE(screen_->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Dialects, SysCfgScreen, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         records::testing::dialectName);

}  // namespace
}  // namespace settings
