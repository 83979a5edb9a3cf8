// The host's print-condition dialog on the Windows printer, offscreen: the
// callback fills the printer list from a CUPS server of the test's own
// (the default-printer entry first, then the default queue, then the
// others as the server lists them), shows the
// condition's values disabled, and OK keeps the chosen queue in the
// format; the plug-in button opens the queue's options, which OK alone
// keeps, for this user only.
#include "fixture.h"

#include "platform/spool/spool.h"
#include "platform/test_cases.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

namespace wincmn::testing {
namespace {

namespace ui = platform::ui;

// The messages the callback is sent. With kCommand, the command word holds the control's id in its
// low 16 bits and the notification above them, so (1 << 16) | 20714 is notification 1 of the
// printer choice.
constexpr std::uint32_t kOpening = 0x110, kCommand = 0x111;
constexpr int kPrinterList = 20719, kPrinterNumbers = 20505, kOptionsButton = 20715, kPrinterChoice = 20714;

// The host's record.
struct HostRecord {
    // The callback receives this record as a plain void pointer, so the order and types of the
    // members must match what the plug-in reads; the compiler cannot check it.
    std::uint32_t phase;
    std::uint32_t result;
    std::uint8_t* fmtHeader;
    PrintCondition* condition;
};

// The host's dialog: its controls by id, as the condition dialog has them.
class HostDialog : public QWidget {
public:
    // Builds the controls without any values, so whatever a test reads from them later was put
    // there by the callback or by the test itself. The layout takes ownership of the widgets added
    // to it.
    HostDialog()
    {
        auto* layout = new QVBoxLayout(this);
        const auto add = [&](QWidget* w, int id) {
            ui::setControlId(w, id);
            layout->addWidget(w);
        };
        for (int id : {kPrinterList, kPrinterNumbers, kPrinterChoice}) add(new QComboBox, id);
        add(new QLabel("printer"), 21120);
        for (int id : {20701, 20702, 20703, 20107, 20117, 20118, 20731, 20732, 20739}) add(new QLineEdit, id);
        for (int id : {20704, 20705, 20706, 20707, 20708, 20713}) add(new QCheckBox, id);
        // Each radio group on a panel of its own, as the dialog groups them.
        for (const std::vector<int>& group :
             std::vector<std::vector<int>>{{20709, 20710}, {20711, 20712}, {20716, 20717, 20718}, {20525, 20526}}) {
            // Radio buttons exclude each other within one parent. On a common parent, checking
            // 20711 would clear 20709, and the option bits could not be shown side by side.
            auto* panel = new QWidget;
            auto* row = new QVBoxLayout(panel);
            for (int id : group) {
                auto* radio = new QRadioButton;
                ui::setControlId(radio, id);
                row->addWidget(radio);
            }
            layout->addWidget(panel);
        }
        add(new QPushButton("driver"), kOptionsButton);
    }
    QComboBox* list() const
    {
        // The lookup takes a non-const widget; the cast lets the const readers below use it
        // without changing the dialog.
        return qobject_cast<QComboBox*>(ui::dialogItem(const_cast<HostDialog*>(this), kPrinterList));
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < list()->count(); ++i) out.push_back(list()->itemText(i).toStdString());
        return out;
    }
    // A control that is missing reads as unchecked here and as disabled in enabled, so a false
    // answer alone does not prove that the control exists. text gives "?" instead, which keeps a
    // missing control apart from an empty one.
    bool checked(int id) const { return ui::itemChecked(const_cast<HostDialog*>(this), id).value_or(false); }
    bool enabled(int id) const { return ui::itemEnabled(const_cast<HostDialog*>(this), id).value_or(false); }
    std::string text(int id) const { return ui::itemText(const_cast<HostDialog*>(this), id).value_or("?"); }
};

// The watchers of a test that did not see their dialog go with the test.
QObject* g_watchers = nullptr;

// Polls every 5 ms for a visible top-level window of that name and runs the action on it once. It
// must be set up before the call that opens the dialog: that call blocks in exec, and the timer
// fires from within the dialog's own event loop.
void whenShown(const QString& name, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer(g_watchers);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible()) {
                // Stopped before the action, which may itself run an event loop and would
                // otherwise be started again by the next tick. The deletion is deferred because
                // the running lambda belongs to the timer's connection.
                timer->stop();
                timer->deleteLater();
                action(w);
                return;
            }
    });
    timer->start();
}

void click(QWidget* dialog, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(ui::dialogItem(dialog, id));
    // A fatal assertion leaves only this helper; the test that called it goes on, with the failure
    // recorded.
    ASSERT_NE(b, nullptr) << "no button " << id;
    b->click();
}

// Gives each test an empty ini file, a home directory of its own and no reachable print server. A
// test that needs queues starts the server itself; the others see a machine without any.
class ConditionDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_watchers = new QObject;
        writeIni("");
        // Comes first so that the queues of the machine running the tests cannot show up in the
        // list. HOME also moves to the temporary directory, which is where lpoptions later looks
        // for the user's file.
        st::useNoServer(dir.path());
        ::setenv("HOME", dir.path().c_str(), 1);
        // Values that differ from each other, so that one shown in the wrong control is noticed.
        // The opening test expects them back as 3, 120, 45 and 2.
        condition.type = 266;
        condition.printerNo = 3;
        condition.speed = 120;
        condition.contrast = 45;
        condition.cutNum = 2;
    }
    void TearDown() override
    {
        // Deletes the timers still waiting as its children, so a watcher whose dialog never came
        // cannot act on a dialog of the next test.
        delete g_watchers;
        g_watchers = nullptr;
    }
    // False makes NEED_SERVER skip the test. A missing cupsd is only a skip, but a server that is
    // there and does not start also records a failure, so that case is not passed over quietly.
    bool serverStarted()
    {
        if (!st::missingPrograms({"cupsd"}).empty()) return false;
        std::string why;
        // Office is started first and is the default queue. Dock comes before Annex here but after
        // it in the expected lists, which shows that the list does not simply follow this order.
        server = st::CupsServer::start(
            dir / "cups",
            {{"Office", "Laser upstairs"}, {"Dock", "Labels at the dock"}, {"Annex", "Labels in the annex"}}, &why);
        EXPECT_TRUE(server) << why;
        if (server) st::useServer(server->socket());
        return server != nullptr;
    }
    std::int32_t call(std::uint32_t phase, std::uint32_t message, std::uint32_t command)
    {
        // Filled anew for each call with result 0, so a result of 1 afterwards was set by that
        // call. The format header and the condition are passed by pointer and keep their changes
        // from one call to the next.
        record = {phase, 0, job.header.data(), &condition};
        return plugin.e.YvPrCondDlgCB(&host, message, command, 0, &record);
    }
    std::int32_t open() { return call(1, kOpening, 0); }
    std::int32_t ok() { return call(0, kCommand, 1); }

    // Members are destroyed in reverse order, so the server, declared last, is gone before the
    // directory that holds its files is removed.
    platform::testing::TempDir dir;
    PlugIn plugin;
    ui::ScriptedResponder boxes;
    HostDialog host;
    Job job{400, 200, ""};
    PrintCondition condition{};
    HostRecord record{};
    std::unique_ptr<st::CupsServer> server;
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test body.
#define NEED_SERVER() \
    if (!serverStarted()) GTEST_SKIP() << st::missingPrograms({"cupsd"})

const std::string kDefaultEntry = "(通常使うプリンタ)";

// Chooses Dock, the last entry, so the selection cannot be right by chance. The queue list and the
// options button must be enabled while the controls that only show the condition are disabled.
TEST_F(ConditionDialog, OpeningListsTheDefaultEntryThenTheDefaultQueueFirst)
{
    NEED_SERVER();
    job.setPrinter("Dock");
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(record.result, 1u);
    EXPECT_EQ(host.entries(), (std::vector<std::string>{kDefaultEntry, "Office", "Annex", "Dock"}));
    EXPECT_EQ(host.list()->currentText().toStdString(), "Dock") << "the format's queue";
    EXPECT_TRUE(host.enabled(kPrinterList));
    EXPECT_TRUE(host.enabled(kOptionsButton));
    for (int id : {kPrinterNumbers, 20701, 20702, 20703, 20704, 20708, 20713, 20107, 20118, 20739, 20525, 20526})
        EXPECT_FALSE(host.enabled(id)) << id;
    const auto* numbers = qobject_cast<QComboBox*>(ui::dialogItem(&host, kPrinterNumbers));
    ASSERT_EQ(numbers->count(), 8);
    EXPECT_EQ(numbers->currentText().toStdString(), "3");
    EXPECT_EQ(host.text(20701), "120");
    EXPECT_EQ(host.text(20702), "45");
    EXPECT_EQ(host.text(20703), "2");
    EXPECT_EQ(host.text(20731), "600");
    EXPECT_EQ(host.text(20732), "");
    EXPECT_EQ(host.text(20107), "600") << "no kept value: the default";
    EXPECT_EQ(host.text(20118), "312");
    // The condition keeps no override at all here (0), so 20118 and 20117 show their defaults too,
    // as 20107 does.
    EXPECT_EQ(host.text(20117), "312");
    EXPECT_TRUE(boxes.shown().empty());
}

// Number 11 lies outside the eight the list offers; the callback must show 1 and also write 1 back
// into the condition.
TEST_F(ConditionDialog, AFormatWithoutPrinterChoosesTheDefaultEntryAndANumberOutsideTheRangeBecomesOne)
{
    NEED_SERVER();
    condition.printerNo = 11;
    condition.override1 = 101;  // kept as value + 1
    condition.override2 = 51;
    // A kept zero: 1 means the value 0, while a member of 0 means that nothing is kept. The
    // control must show "0" and not its default of 312.
    condition.override3 = 1;
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(host.list()->currentIndex(), 0);
    EXPECT_EQ(condition.printerNo, 1);
    EXPECT_EQ(qobject_cast<QComboBox*>(ui::dialogItem(&host, kPrinterNumbers))->currentText().toStdString(), "1");
    EXPECT_EQ(host.text(20107), "100");
    EXPECT_EQ(host.text(20118), "50");
    EXPECT_EQ(host.text(20117), "0");
}

// The option bits as the disabled controls show them.
struct BitsCase {
    const char* name;
    // The bits are not independent. 0x001C (bits 2, 3 and 4) checks 20704 and 20706 but not 20705,
    // as bit 4 wins over bit 3; 0x0030 (bits 4 and 5) checks only 20707 of the boxes, as bit 4
    // counts only together with bit 2; of bits 8 and 9 together, 8 wins.
    std::uint16_t option;
    std::vector<int> checked;  // of the boxes and radios
};
WMS_CASE_PRINTS_NAME(BitsCase)

const BitsCase kBits[] = {
    {"none", 0, {20709, 20711, 20716, 20525}},
    {"bit_0_1_10", 0x403, {20710, 20712, 20716, 20526}},
    {"cut_and_rewind", 0x000C, {20704, 20705, 20709, 20711, 20716, 20525}},
    {"peel_only_after_cut_and_it_clears_rewind", 0x001C, {20704, 20706, 20709, 20711, 20716, 20525}},
    {"peel_without_cut_shows_bit_5", 0x0030, {20707, 20709, 20711, 20716, 20525}},
    {"bits_6_7", 0x00C0, {20708, 20713, 20709, 20711, 20716, 20525}},
    {"bit_8_before_bit_9", 0x0300, {20709, 20711, 20717, 20525}},
    {"bit_9", 0x0200, {20709, 20711, 20718, 20525}},
};

// Runs the fixture once per row of kBits, each time with a fresh dialog, so no check mark is
// carried over from the row before.
class OptionBits : public ConditionDialog, public ::testing::WithParamInterface<BitsCase> {};

TEST_P(OptionBits, AreShownDisabled)
{
    NEED_SERVER();
    condition.option = GetParam().option;
    ASSERT_EQ(open(), 1);
    for (int id :
         {20704, 20705, 20706, 20707, 20708, 20713, 20709, 20710, 20711, 20712, 20716, 20717, 20718, 20525, 20526}) {
        const auto& on = GetParam().checked;
        // Compares both ways: a control in the row's list must be on and any other in this loop
        // off, so a stray check mark fails as well as a missing one.
        EXPECT_EQ(host.checked(id), std::find(on.begin(), on.end(), id) != on.end()) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(ConditionDialog, OptionBits, ::testing::ValuesIn(kBits), platform::testing::CaseName());

// Three choices in turn, each followed by OK, with the name read back from the header bytes:
// another queue, the default entry, and no entry at all.
TEST_F(ConditionDialog, OkKeepsTheChosenQueueAndTheDefaultEntryKeepsNone)
{
    NEED_SERVER();
    job.setPrinter("Dock");
    ASSERT_EQ(open(), 1);
    host.list()->setCurrentIndex(host.list()->findText("Annex"));
    EXPECT_EQ(ok(), 0) << "the host goes on with its own OK";
    EXPECT_EQ(job.printer(), "Annex");
    host.list()->setCurrentIndex(0);
    EXPECT_EQ(ok(), 0);
    EXPECT_EQ(job.printer(), "") << "the default printer";
    host.list()->setCurrentIndex(-1);
    // The step before left the name empty. Setting Dock again makes sure the empty name at the end
    // comes from this OK and is not left over.
    job.setPrinter("Dock");
    EXPECT_EQ(ok(), 0);
    EXPECT_EQ(job.printer(), "") << "nothing chosen";
}

// Sends the printer choice without an opening message before it, so the list and the enabled
// states come from this command alone.
TEST_F(ConditionDialog, ChoosingThisPrinterRefillsTheListAndShowsIt)
{
    NEED_SERVER();
    // Hides the label and empties and disables the list first; otherwise the checks below would
    // also pass if the callback did nothing.
    ui::showItem(&host, 21120, false);
    host.list()->clear();
    ui::enableItem(&host, kPrinterList, false);
    EXPECT_EQ(call(1, kCommand, (1u << 16) | kPrinterChoice), 1);
    EXPECT_EQ(host.entries(), (std::vector<std::string>{kDefaultEntry, "Office", "Annex", "Dock"}));
    EXPECT_EQ(host.list()->currentIndex(), 0);
    EXPECT_TRUE(host.enabled(kPrinterList));
    EXPECT_TRUE(ui::itemShown(&host, 21120).value_or(false));
    EXPECT_FALSE(host.enabled(20117));
    // The same control with 0 in the high 16 bits: the id alone does not make the command one to
    // handle.
    EXPECT_EQ(call(1, kCommand, kPrinterChoice), 0) << "another notification of the choice is not handled";
    EXPECT_EQ(call(0, 0x0200, 0), 0) << "other messages are not handled";
}

// Uses the fixture's state without a server. The opening still counts as handled (1), and exactly
// one message box tells the user why even the default entry is absent.
TEST_F(ConditionDialog, WithoutAnyQueueTheListStaysEmptyWith40272)
{
    // The answer has to be waiting before the call, since the box is raised inside it.
    boxes.then(ui::Button::Ok);
    EXPECT_EQ(open(), 1);
    EXPECT_TRUE(host.entries().empty());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("プリンタの一覧を取得できません"), std::string::npos) << boxes.shown()[0].text;
}

// ---- the queue's options -----------------------------------------------------

class QueueOptions : public ConditionDialog {
protected:
    // These tests talk to one printer process directly and need no print server, so the programs
    // they depend on differ from those of serverStarted.
    bool printerStarted()
    {
        if (!st::missingPrograms({"ippeveprinter", "dbus-daemon"}).empty()) return false;
        printer = startPrinter(dir / "printer");
        return printer != nullptr;
    }
    // The test printer as the chosen entry.
    void choosePrinter()
    {
        host.list()->clear();
        // The entry's data, not its text, names the queue. It holds the printer's URI here, so the
        // options dialog reaches the test printer although no server lists it.
        host.list()->addItem("printer", QString::fromStdString(printer->uri()));
        host.list()->setCurrentIndex(0);
    }
    std::string lpoptions() const
    {
        // The file lies under the HOME set in SetUp. A file that does not exist reads as empty, so
        // "" means that nothing has been kept for this user.
        const fs::path file = dir / ".cups" / "lpoptions";
        return fs::exists(file) ? platform::testing::readFile(file) : std::string();
    }
    std::unique_ptr<st::IppPrinter> printer;
};

#define NEED_PRINTER() \
    if (!printerStarted()) GTEST_SKIP() << st::missingPrograms({"ippeveprinter", "dbus-daemon"})

// Opens the dialog three times on one printer: Cancel after a change, OK with the change, and OK
// again with another value. What one round stored is what the next must show.
TEST_F(QueueOptions, OkKeepsTheChoicesForThisUserAndCancelNothing)
{
    NEED_PRINTER();
    choosePrinter();
    std::vector<std::string> offered;
    std::string shown;
    whenShown("DIALOG_PRINTER_OPTIONS", [&](QWidget* d) {
        auto* media = qobject_cast<QComboBox*>(ui::dialogItem(d, 3001));
        ASSERT_NE(media, nullptr) << "the paper is offered";
        for (int i = 0; i < media->count(); ++i) offered.push_back(media->itemText(i).toStdString());
        shown = media->currentText().toStdString();
        // Changed before Cancel on purpose: without a change, an empty file would not show that
        // Cancel discards the choice.
        media->setCurrentText("iso_a5_148x210mm");
        click(d, 2);
    });
    EXPECT_EQ(call(1, kCommand, kOptionsButton), 0);
    EXPECT_EQ(offered, (std::vector<std::string>{"iso_a4_210x297mm", "iso_a5_148x210mm", "custom_min_10x10mm",
                                                 "custom_max_300x1000mm"}));
    EXPECT_EQ(shown, "iso_a4_210x297mm") << "the printer's default";
    EXPECT_EQ(lpoptions(), "") << "Cancel keeps nothing";

    whenShown("DIALOG_PRINTER_OPTIONS", [](QWidget* d) {
        qobject_cast<QComboBox*>(ui::dialogItem(d, 3001))->setCurrentText("iso_a5_148x210mm");
        click(d, 1);
    });
    EXPECT_EQ(call(1, kCommand, kOptionsButton), 0);
    const std::string kept = lpoptions();
    EXPECT_NE(kept.find("media=iso_a5_148x210mm"), std::string::npos) << kept;
    // rfind from position 0 matches only at the start of the text. Together with the single line
    // break counted below, it proves that the file holds one line, for this queue.
    EXPECT_EQ(kept.rfind("Dest ", 0), 0u) << kept;
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 1) << kept;

    // Shown again with what this user keeps; a second OK replaces the line.
    whenShown("DIALOG_PRINTER_OPTIONS", [&](QWidget* d) {
        shown = qobject_cast<QComboBox*>(ui::dialogItem(d, 3001))->currentText().toStdString();
        qobject_cast<QComboBox*>(ui::dialogItem(d, 3001))->setCurrentText("iso_a4_210x297mm");
        click(d, 1);
    });
    EXPECT_EQ(call(1, kCommand, kOptionsButton), 0);
    EXPECT_EQ(shown, "iso_a5_148x210mm");
    const std::string again = lpoptions();
    EXPECT_NE(again.find("media=iso_a4_210x297mm"), std::string::npos) << again;
    // Still one line after the second OK: the queue's line was replaced, not added to.
    EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), 1) << again;
}

// Starts from a file that already holds the line of another queue. That line must survive
// unchanged and in first place, with the printer's own line after it.
TEST_F(QueueOptions, OtherQueuesLinesAndOptionsStay)
{
    NEED_PRINTER();
    fs::create_directories(dir / ".cups");
    platform::testing::writeFile(dir / ".cups" / "lpoptions", "Default Office sides=two-sided-long-edge\n");
    choosePrinter();
    // OK without touching a box. The paper is stored all the same, as the dialog saves every
    // option it shows, which is why the A4 default is found in the file below.
    whenShown("DIALOG_PRINTER_OPTIONS", [](QWidget* d) { click(d, 1); });
    EXPECT_EQ(call(1, kCommand, kOptionsButton), 0);
    const std::string kept = lpoptions();
    EXPECT_EQ(kept.rfind("Default Office sides=two-sided-long-edge\n", 0), 0u) << kept;
    // The line break in the search text shows that the new entry begins a line of its own after
    // the existing one.
    EXPECT_NE(kept.find("\nDest "), std::string::npos) << kept;
    EXPECT_NE(kept.find("media=iso_a4_210x297mm"), std::string::npos) << kept;
}

// The address points at a loopback port on which nothing listens, so opening the queue fails
// before a dialog is built. The user sees one message box, and the callback still returns 0, as it
// does after Cancel or OK.
TEST_F(QueueOptions, APrinterThatDoesNotAnswerShows40131AndKeepsNothing)
{
    host.list()->addItem(
        "gone", QString::fromStdString("ipp://127.0.0.1:" + std::to_string(platform::testing::unusedLoopbackPort()) +
                                       "/ipp/print"));
    host.list()->setCurrentIndex(0);
    boxes.then(ui::Button::Ok);
    EXPECT_EQ(call(1, kCommand, kOptionsButton), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("プリンタに接続できませんでした"), std::string::npos) << boxes.shown()[0].text;
    EXPECT_EQ(lpoptions(), "");
}

}  // namespace
}  // namespace wincmn::testing
