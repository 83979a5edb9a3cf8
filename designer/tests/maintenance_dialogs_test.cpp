// The maintenance dialogs on the offscreen platform over the engine's
// parameter set: OK writes what the fields hold, a bad field keeps the
// dialog open, Cancel drops the changes of every dialog below, the access
// codes guard the way in, the test print marks the flag word around the
// print, and the special dialog's four switches.
#include "maintenance_dialogs.h"
#include "designer_env.h"
#include "dialog_table.h"
#include "printer_settings_dialog.h"

#include "common/yvlib.h"
#include "designer/access_codes.h"
#include "designer/maintenance_params.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "printengine/builtin.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <sstream>

namespace designer::testing {
namespace {

namespace ui = platform::ui;
namespace pe = printengine;
using namespace designer::condition;
namespace app = designer::app;

// Position n holds n * 3, so that every field can be told apart.
std::string numberedList()
{
    // The text has the form the settings file keeps under a type's key: 109 numbers, "3 6 9 ...
    // 327", 399 characters with the blanks between them. Positions count from 1, but the words of
    // a split list count from 0, so position 22 is words[21] and starts as 66. The engine's
    // portParams is read by position itself, so the same value is at(22).
    std::string text;
    for (int n = 1; n <= 109; ++n) text += (n > 1 ? " " : "") + std::to_string(n * 3);
    return text;
}

// The caption of a page's field.
std::string captionOf(std::span<const ParamRow> rows, int id)
{
    // An id without a row gives an empty string instead of failing here. A caller that searches a
    // message for the caption then looks for empty brackets, and the test fails there.
    const auto row = std::find_if(rows.begin(), rows.end(), [id](const ParamRow& r) { return r.id == id; });
    return row == rows.end() ? std::string() : paramCaption(*row);
}

// What the test does to one dialog. A default Step plays nothing and presses OK, so a dialog that
// needs no special treatment needs no entry in the script.
struct Step {
    std::function<void(QDialog&)> play;
    int press = app::kIdOk;  // then, when the dialog is still open
};

// The settings file, seams and records that a maintenance test runs on. The members depend on
// their order: ini is made from dir, and seams from messages. The callbacks set in the constructor
// capture this, so an environment must stay where it was built and must not be copied or moved
// while its seams are in use.
struct MaintenanceEnv {
    platform::testing::TempDir dir;
    std::string ini = (dir / "MARQUILL.INI").string();
    RecordingMessages messages;
    std::map<std::string, Step> script;  // by dialog name
    std::vector<std::string> shown;
    std::vector<std::string> codesTyped;
    // Read at the moment a code is asked for, so a test can change it between two calls. It
    // answers for every code but the high-level one.
    std::string typedCode = "314";
    MaintenanceSeams seams{.messages = messages};
    AccessGate::Clock::time_point now{std::chrono::hours(1)};  // stands still
    // The two copies are taken by the member initialisers, before the constructor's body and
    // before the test touches the engine. Moving them after a call that loads parameters would
    // make the destructor restore the wrong set.
    const pe::PortPrinterParams engineBefore = pe::builtInState().portParams;
    const PrintCondition conditionBefore = pe::builtInState().condition;

    // Two codes are set here, for maintenance and for the high level. The one for the QKD printers
    // is left out on purpose of the test that expects a refusal without it; a test that needs it
    // calls setAccessCode itself after building the environment.
    explicit MaintenanceEnv(const std::string& file)
    {
        platform::testing::writeFile(ini, file);
        useIniIn(dir.path());
        EXPECT_TRUE(setAccessCode(AccessCode::Maintenance, "314"));
        EXPECT_TRUE(setAccessCode(AccessCode::HighLevel, "271"));
        // The key is noted before the answer is given, so codesTyped counts each time a code was
        // asked for, also when the answer turns out to be wrong. An attempt that is turned down
        // without asking leaves no entry.
        seams.askCode = [this](QWidget*, AccessCode which) -> std::optional<std::string> {
            codesTyped.push_back(accessKey(which));
            return which == AccessCode::HighLevel ? std::string("271") : typedCode;
        };
        seams.now = [this] { return now; };
        // Takes the place of the modal loop. It runs the step of the dialog at hand and always
        // returns, so no test waits for a user. A click in play may open another dialog, which
        // enters this function again and finishes before the click returns; shown therefore lists
        // the dialogs from the outermost inwards.
        seams.exec = [this](QDialog& d) {
            const std::string name = d.objectName().toStdString();
            shown.push_back(name);
            // QDialog gives 0 for rejected and 1 for accepted, so -1 can stand for "nobody has
            // closed it yet". If play closes the dialog, the result is no longer -1 and press is
            // skipped. If OK is refused, the result stays -1, the name goes to stillOpen and the
            // dialog is rejected.
            d.setResult(-1);
            const Step step = script.count(name) ? script.at(name) : Step{};
            if (step.play) step.play(d);
            if (d.result() == -1) click(d, step.press);
            if (d.result() == -1) {
                stillOpen.push_back(name);
                d.reject();
            }
            return d.result();
        };
    }
    // The engine's set is the process's: the next test finds it as it was.
    ~MaintenanceEnv()
    {
        pe::builtInState().portParams = engineBefore;
        pe::builtInState().condition = conditionBefore;
    }
    // The id must belong to a button of this dialog, as the cast result is used directly. The
    // click is handled before the call returns, so the next line can check its effect. Qt ignores
    // a click on a disabled button, which lets a test try a switch that should not respond.
    static void click(QDialog& d, int id) { qobject_cast<QAbstractButton*>(ui::dialogItem(&d, id))->click(); }
    // Splits the stored list at white space, so index 0 is position 1. A key that is absent gives
    // an empty vector; for that reason the tests check the size first or use at(), which throws
    // instead of reading past the end.
    std::vector<std::string> stored(const char* key)
    {
        char buffer[2048] = {};
        GetPrivateProfileString("Maintenance", key, "", buffer, sizeof buffer, ini.c_str());
        std::istringstream in(buffer);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    }
    // Returns the value as it stands in the file. A key that is absent and one with an empty value
    // both come back as "", so a comparison with "" shows that no value was written.
    std::string setting(const char* section, const char* key)
    {
        char buffer[2048] = {};
        GetPrivateProfileString(section, key, "", buffer, sizeof buffer, ini.c_str());
        return buffer;
    }
    std::vector<std::string> stillOpen;  // dialogs a refusal kept open
};

// Type 4 with number 2 works on the key RZ7_2. The test changes an ordinary field, a very large
// number and a single bit, and then looks at the file and at the engine's set, since OK has to
// reach both.
TEST(MaintenanceDialog, OkWritesTheFieldsUnderTheTypesKey)
{
    MaintenanceEnv env("[Maintenance]\r\nRZ7_2=" + numberedList() + "\r\n");
    std::optional<std::string> first;
    std::optional<bool> offsetOpen;
    env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) {
        first = ui::itemText(&d, 20101);
        offsetOpen = ui::itemEnabled(&d, kIdMaintOffset);
        ui::setItemText(&d, 20101, "77");
        // The number is above 2147483647, the largest signed 32-bit value, but fits in 32 unsigned
        // bits. Position 17 must be written back as typed, so a detour through a signed number
        // would show up as a negative word in the file.
        ui::setItemText(&d, 20113, "4000000000");
        ui::checkItem(&d, 20108, true);  // bit 0 of position 22 (66: bit 1 set, bit 0 clear)
        d.show();
        EXPECT_TRUE(d.grab().save(QString::fromStdString(screenshotPath("DIALOG_MAINTENANCE").string())));
    };
    EXPECT_TRUE(MaintenanceDialogFnV(nullptr, 4, 2, env.seams));
    EXPECT_EQ(env.shown, std::vector<std::string>{"DIALOG_MAINTENANCE"});
    EXPECT_EQ(env.codesTyped, std::vector<std::string>{accessKey(AccessCode::Maintenance)});
    EXPECT_EQ(first, std::optional<std::string>{"3"});
    EXPECT_EQ(offsetOpen, std::optional<bool>{false}) << "a card's offset is set in the printer settings";
    const std::vector<std::string> words = env.stored("RZ7_2");
    ASSERT_EQ(words.size(), 109u);
    EXPECT_EQ(words[0], "77");
    // Position 2 was not touched and keeps 2 * 3 = 6, which shows that OK rewrites the whole list
    // without disturbing the fields beside the changed ones.
    EXPECT_EQ(words[1], "6");
    EXPECT_EQ(words[16], "4000000000");
    // 66 is 64 + 2. Ticking the box adds bit 0 and gives 67, and the other bits of the word have
    // to survive because other settings share it.
    EXPECT_EQ(words[21], "67");
    EXPECT_EQ(pe::builtInState().portParams.at(1), 77) << "the engine's set is changed in place";
}

TEST(MaintenanceDialog, TheOffsetAndTheSignedFieldKeepTheirSign)
{
    MaintenanceEnv env("[Maintenance]\r\nRZ53=" + numberedList() + "\r\n");
    std::optional<bool> signedShown;
    env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) {
        signedShown = ui::itemShown(&d, 21014);
        ui::setComboSelection(&d, kIdMaintOffset, 3);  // -8 + 3
        ui::setItemText(&d, 21014, "-7");
    };
    EXPECT_TRUE(MaintenanceDialogFnV(nullptr, 3, 1, env.seams));
    const std::vector<std::string> words = env.stored("RZ53");
    ASSERT_EQ(words.size(), 109u);
    // For type 3 the first entry of the offset list stands for -8, so entry 3 is -5, kept in
    // position 95. Position 105 takes the typed -7. Both have to appear with their minus sign,
    // unlike position 17 in the test above.
    EXPECT_EQ(words[94], "-5");
    EXPECT_EQ(words[104], "-7");
    EXPECT_EQ(signedShown, std::optional<bool>{true});
}

TEST(MaintenanceDialog, AFieldThatIsNoNumberKeepsTheDialogOpenAndStoresNothing)
{
    const std::string list = numberedList();
    MaintenanceEnv env("[Maintenance]\r\nRZ53=" + list + "\r\n");
    // The good value goes into a field before the bad one. If fields were stored one by one while
    // being read, position 1 would already be 55 when 20102 is refused; finding 3 there shows that
    // the fields are checked before anything is stored.
    env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) {
        ui::setItemText(&d, 20101, "55");
        ui::setItemText(&d, 20102, "12a");
        env.click(d, app::kIdOk);
        EXPECT_EQ(d.result(), -1) << "refused, still open";
        // Inside the lambda a failing ASSERT leaves only the lambda. The dialog is then closed by
        // the step's press, and the test goes on with the checks below.
        ASSERT_EQ(env.messages.extras.size(), 1u);
        const std::string message = platform::text::utf8(env.messages.extras[0]);
        EXPECT_NE(message.find("「" + captionOf(maintenanceRows(), 20102) + "」"), std::string::npos) << message;
        EXPECT_EQ(message.find("No."), std::string::npos) << "named by its caption: " << message;
        EXPECT_EQ(pe::builtInState().portParams.at(1), 3) << "nothing stored before the refusal";
    };
    // Without this, exec would press OK again on the open dialog, the field would be refused a
    // second time and errors would hold two entries instead of one.
    env.script["DIALOG_MAINTENANCE"].press = app::kIdCancel;
    EXPECT_FALSE(MaintenanceDialogFnV(nullptr, 3, 1, env.seams));
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{0});
    EXPECT_EQ(env.setting("Maintenance", "RZ53"), list);
}

// Through the high-level code into the torque dialog; the maintenance
// dialog's button decides.
struct TorqueCase {
    const char* name;
    int press;
    // What the file holds in position 18 afterwards, and also the engine's value once converted.
    // 54 is the untouched 18 * 3.
    const char* position18;
};
WMS_CASE_PRINTS_NAME(TorqueCase)
class TorqueChanges : public ::testing::TestWithParam<TorqueCase> {};
TEST_P(TorqueChanges, LastOnlyWhenTheMaintenanceDialogIsConfirmed)
{
    const TorqueCase& c = GetParam();
    MaintenanceEnv env("[Maintenance]\r\nRZ7_1=" + numberedList() + "\r\n");
    // The dialogs nest: this click returns only after the high-level and the torque dialog have
    // both been confirmed by their default OK. Only then is c.press applied to the maintenance
    // dialog, so in the Cancel case the 999 has already been accepted two levels down and still
    // has to be dropped.
    env.script["DIALOG_MAINTENANCE"] = {[&](QDialog& d) { env.click(d, kIdMaintHighLevel); }, c.press};
    // The button that leads one level deeper has the same id in the maintenance and in the
    // high-level dialog. Which dialog it opens depends on where it is pressed.
    env.script["DIALOG_HIGHLEVEL"].play = [&](QDialog& d) { env.click(d, kIdMaintHighLevel); };
    env.script["DIALOG_TORQUE"].play = [&](QDialog& d) { ui::setItemText(&d, 20201, "999"); };
    EXPECT_EQ(MaintenanceDialogFnV(nullptr, 4, 1, env.seams), c.press == app::kIdOk);
    EXPECT_EQ(env.shown, (std::vector<std::string>{"DIALOG_MAINTENANCE", "DIALOG_HIGHLEVEL", "DIALOG_TORQUE"}));
    EXPECT_EQ(env.codesTyped,
              (std::vector<std::string>{accessKey(AccessCode::Maintenance), accessKey(AccessCode::HighLevel)}));
    EXPECT_EQ(env.stored("RZ7_1").at(17), c.position18);
    EXPECT_EQ(pe::builtInState().portParams.at(18), std::atoi(c.position18));
}
const TorqueCase kTorqueCases[] = {{"OkKeepsThem", app::kIdOk, "999"}, {"CancelDropsThem", app::kIdCancel, "54"}};
INSTANTIATE_TEST_SUITE_P(MaintenanceDialog, TorqueChanges, ::testing::ValuesIn(kTorqueCases),
                         platform::testing::CaseName{});

// The print condition's number B, when it sets one, follows the sensor
// position of its channel: position 6 with option bit 1, else position 5,
// kept + 1. Cancel gives it back.
struct NumberBCase {
    const char* name;
    // numberB is the condition's number before the dialog opens, where 0 means that none is set.
    // Of option, bit 1 (value 2) picks the channel.
    std::uint16_t numberB, option;
    int press;
    std::uint16_t after;
};
WMS_CASE_PRINTS_NAME(NumberBCase)
class NumberB : public ::testing::TestWithParam<NumberBCase> {};
TEST_P(NumberB, FollowsTheSensorPositionOfItsChannel)
{
    const NumberBCase& c = GetParam();
    MaintenanceEnv env("[Maintenance]\r\nRZ7_ZE_1=" + numberedList() + "\r\n");
    // These are set after the environment has taken its copy of the condition, so the destructor
    // puts the engine's own values back.
    pe::builtInState().condition.override2 = c.numberB;
    pe::builtInState().condition.option = c.option;
    // The feed button stores the fields before it feeds, so the engine has taken new values by the
    // time the last button is pressed. That gives the Cancel case something to undo: with option
    // 0x2 and 600 in position 6, OK ends at 601, while Cancel has to end at the original 801.
    env.script["DIALOG_MAINTENANCE"] = {[&](QDialog& d) {
                                            ui::setItemText(&d, 20103, "500");  // position 5
                                            ui::setItemText(&d, 20104, "600");  // position 6
                                            env.click(d, kIdMaintFeed);         // stores first
                                        },
                                        c.press};
    // Stands in for the paper feed, so that the button goes through its storing step without any
    // printer.
    env.seams.feed = [] {};
    MaintenanceDialogFnV(nullptr, 15, 1, env.seams);
    EXPECT_EQ(pe::builtInState().condition.override2, c.after);
    EXPECT_EQ(pe::builtInState().condition.option, c.option);
}
// 500 + 1 = 501 without the bit and 600 + 1 = 601 with it. The third row shows that a condition
// that sets no number is left at 0 and is not given one by the dialog.
const NumberBCase kNumberBCases[] = {
    {"ChannelATakesPosition5", 801, 0x0, app::kIdOk, 501},
    {"ChannelBTakesPosition6", 801, 0x2, app::kIdOk, 601},
    {"NotSetStaysNotSet", 0, 0x2, app::kIdOk, 0},
    {"CancelGivesItBack", 801, 0x2, app::kIdCancel, 801},
};
INSTANTIATE_TEST_SUITE_P(MaintenanceDialog, NumberB, ::testing::ValuesIn(kNumberBCases), platform::testing::CaseName{});

// Every caption stands beside a field that shows, and once: the signed
// field of the RZ53 types is hidden for the others with its caption, and
// of position 19's two torque fields only the type's own shows.
TEST(MaintenanceDialog, EveryShownCaptionHasItsFieldAndStandsOnce)
{
    // The types stand for three kinds of page. The file holds a list for each of them, and every
    // round gets its own environment, so no value or fault is carried from one type to the next.
    for (const std::uint16_t type : {3, 4, 9}) {
        SCOPED_TRACE(type);
        MaintenanceEnv env("[Maintenance]\r\nRZ53=" + numberedList() + "\r\nRZ53R=" + numberedList() +
                           "\r\nRZ7_1=" + numberedList() + "\r\n");
        std::vector<std::string> faults;
        // Runs once in each dialog. The counts in seen are local, so a caption may appear again in
        // another dialog and counts as a fault only when it stands twice in the same one. Faults
        // are gathered as text and compared at the end, so that one failure lists them all.
        const auto look = [&](QDialog& d) {
            std::map<std::string, int> seen;
            for (QLabel* caption : d.findChildren<QLabel*>()) {
                const int id = caption->property(ui::kControlIdProperty).toInt();
                // isHidden tells whether a widget was hidden explicitly. isVisible would not do
                // here, because it is false for every child of a dialog that has not been shown.
                if (caption->isHidden() || id < 100000) continue;  // the fields' captions alone
                const std::string text = caption->text().toStdString();
                if (++seen[text] > 1) faults.push_back(d.objectName().toStdString() + " twice " + text);
                // A caption's id is the id of its field plus 100000: the caption 120101 belongs to
                // the field 20101. Labels below that range are headings or other text without a
                // field.
                const int field = id - 100000;
                if (ui::itemShown(&d, field) != std::optional<bool>{true})
                    faults.push_back(d.objectName().toStdString() + " no field " + text);
            }
        };
        env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) {
            // The page is looked at before the button is clicked, since the click runs the deeper
            // dialogs to their end.
            look(d);
            env.click(d, kIdMaintHighLevel);
        };
        env.script["DIALOG_HIGHLEVEL"].play = [&](QDialog& d) {
            look(d);
            env.click(d, kIdMaintHighLevel);
        };
        env.script["DIALOG_TORQUE"].play = look;
        MaintenanceDialogFnV(nullptr, type, 1, env.seams);
        EXPECT_EQ(faults, std::vector<std::string>{});
    }
}

// Every page of every kind of type: the captions say what the fields set
// (no bare position, which the tooltip gives), each shows whole within its
// control, and every control lies inside the dialog. The RZ53RS page
// opens for type 9 only.
TEST(MaintenanceDialog, EveryCaptionSaysWhatItSetsAndShowsWholeInsideTheDialog)
{
    // Matches a caption that gives just its position, such as "No. 19" or "No.19". The same form
    // is required in the tooltips further down, where the position belongs.
    const QRegularExpression bare(QStringLiteral("No\\.\\s*\\d"));
    for (const std::uint16_t type : {3, 4, 5, 7, 9, 12}) {
        SCOPED_TRACE(type);
        MaintenanceEnv env("[Maintenance]\r\nRZ53=" + numberedList() + "\r\nRZ53R=" + numberedList() +
                           "\r\nRZ7_1=" + numberedList() + "\r\nRZ8_1=" + numberedList() +
                           "\r\nRZ7_400_1=" + numberedList() + "\r\nRZ7_600_1=" + numberedList() + "\r\n");
        std::vector<std::string> faults, looked;
        // Notes the page and then collects its faults. The list in looked is compared with the
        // expected pages, so a dialog that failed to open cannot pass merely because it had no
        // faults to report.
        const auto look = [&](QDialog& d) {
            const std::string page = d.objectName().toStdString();
            looked.push_back(page);
            if (type == 9) {  // a picture of each page to look at
                d.show();
                EXPECT_TRUE(d.grab().save(QString::fromStdString(screenshotPath(page + "_9").string())));
            }
            // The width is added to the text so that a "cut" fault tells how much room the control
            // had.
            const auto fault = [&](const QWidget* w, const char* what, const QString& text) {
                faults.push_back(page + " " + what + " " + text.toStdString() + " " +
                                 std::to_string(w->geometry().width()));
            };
            // Only direct children are taken, because geometry() is relative to the parent. For a
            // widget nested deeper the comparison with the dialog's rectangle would mix two
            // coordinate systems.
            for (const QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isHidden()) continue;
                if (!d.rect().contains(w->geometry())) fault(w, "outside", w->objectName());
            }
            for (const QLabel* l : d.findChildren<QLabel*>()) {
                if (l->isHidden()) continue;
                if (bare.match(l->text()).hasMatch()) fault(l, "bare", l->text());
                // Measures the text in the label's own font. A label that is narrower than its
                // text would show it cut off at the edge without any other sign.
                if (l->fontMetrics().horizontalAdvance(l->text()) > l->width()) fault(l, "cut", l->text());
                // Only labels that stand for a field have a position to name, so headings and
                // units are left out of the tooltip check.
                if (l->property(ui::kControlIdProperty).toInt() >= 100000 && !l->toolTip().startsWith("No."))
                    fault(l, "no position in the tooltip", l->text());
            }
            for (const QCheckBox* c : d.findChildren<QCheckBox*>()) {
                if (c->isHidden()) continue;
                if (bare.match(c->text()).hasMatch()) fault(c, "bare", c->text());
                // The size hint of a check box covers the box and the gap as well as the text, so
                // it is the right width to compare; the text alone would come out too small.
                if (c->sizeHint().width() > c->width()) fault(c, "cut", c->text());
                if (!c->toolTip().startsWith("No.")) fault(c, "no position in the tooltip", c->text());
            }
        };
        env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) {
            look(d);
            // Pressed for every type, although only type 9 has a page behind it. The comparison of
            // looked with pages shows that for the other types nothing opens.
            env.click(d, kIdMaintRz53Rs);
            env.click(d, kIdMaintHighLevel);
        };
        env.script["DIALOG_RZ53RS"].play = look;
        env.script["DIALOG_HIGHLEVEL"].play = [&](QDialog& d) {
            look(d);
            env.click(d, kIdMaintHighLevel);
        };
        env.script["DIALOG_TORQUE"].play = look;
        MaintenanceDialogFnV(nullptr, type, 1, env.seams);
        std::vector<std::string> pages{"DIALOG_MAINTENANCE", "DIALOG_HIGHLEVEL", "DIALOG_TORQUE"};
        // The RZ53RS button is pressed before the high-level one, so its page comes second,
        // directly after the maintenance dialog.
        if (type == 9) pages.insert(pages.begin() + 1, "DIALOG_RZ53RS");
        EXPECT_EQ(looked, pages);
        EXPECT_EQ(faults, std::vector<std::string>{});
    }
}

// The maintenance dialog's refusals and its failure to write speak
// Japanese and say what to do.
struct RefusalCase {
    const char* name;
    std::uint16_t type;
    // Brings about the refusal. The copies case is refused by its own click on the test print; the
    // other two only prepare the fault, and the OK that exec presses afterwards runs into it.
    std::function<void(MaintenanceEnv&, QDialog&)> play;
    const char* says;  // UTF-8
};
WMS_CASE_PRINTS_NAME(RefusalCase)
class MaintenanceRefusals : public ::testing::TestWithParam<RefusalCase> {};
TEST_P(MaintenanceRefusals, SpeakJapaneseAndSayWhatToDo)
{
    const RefusalCase& c = GetParam();
    MaintenanceEnv env("[Maintenance]\r\nRZ7_1=" + numberedList() + "\r\nRZ7_400_1=" + numberedList() + "\r\n");
    env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) { c.play(env, d); };
    MaintenanceDialogFnV(nullptr, c.type, 1, env.seams);
    ASSERT_FALSE(env.messages.extras.empty());
    // The last message is the one to check. Texts are handed over in the code page of the message
    // boxes and are converted to UTF-8 before they are compared with says.
    const std::string message = platform::text::utf8(env.messages.extras.back());
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    // Two Latin words in a row, such as "not found", give away an English sentence. A single name
    // like RZ7_1 or MARQUILL.INI does not match, so file and setting names may still appear in a
    // Japanese text.
    EXPECT_FALSE(
        QString::fromStdString(message).contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,} [A-Za-z]{2,}"))))
        << message;
}
const RefusalCase kRefusalCases[] = {
    {"CopiesOutOfRange", 4,
     [](MaintenanceEnv& env, QDialog& d) {
         ui::setItemText(&d, kIdMaintCopies, "0");
         env.click(d, kIdMaintTestPrint);
     },
     "印字枚数は 1 から 9999 の範囲で"},
    {"HeadResistanceNoNumber", 7,
     [](MaintenanceEnv&, QDialog& d) {
         // The text is set in the edit line without choosing an entry from the list, which is how
         // a value that is no number can get into this field.
         qobject_cast<QComboBox*>(ui::dialogItem(&d, kIdMaintHeadResistance))->setEditText("abc");
     },
     "ヘッド抵抗値は 0 から 65535 の整数"},
    {"SettingsFileNotWritable", 4,
     [](MaintenanceEnv& env, QDialog&) {
         // This happens in play, after the dialog has loaded its values, so only the writing
         // fails. The file has to be removed first, because a directory cannot be created where a
         // file of that name stands.
         std::filesystem::remove(env.ini);
         std::filesystem::create_directory(env.ini);  // nothing can write it now
     },
     "に書き込めませんでした。ファイルに書き込めるか確認してください。"},
};
INSTANTIATE_TEST_SUITE_P(MaintenanceDialog, MaintenanceRefusals, ::testing::ValuesIn(kRefusalCases),
                         platform::testing::CaseName{});

TEST(MaintenanceDialog, TheTorqueDialogOfType9TakesPosition19FromItsOwnField)
{
    MaintenanceEnv env("[Maintenance]\r\nRZ53R=" + numberedList() + "\r\n");
    std::optional<bool> common, own;
    env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) { env.click(d, kIdMaintHighLevel); };
    env.script["DIALOG_HIGHLEVEL"].play = [&](QDialog& d) { env.click(d, kIdMaintHighLevel); };
    // Both fields lead to position 19, but for type 9 the common one is disabled. Different values
    // are put into both, so the result tells them apart: 55 is the type's own field, 11 would mean
    // the common one was stored, and 57 (19 * 3) that neither was.
    env.script["DIALOG_TORQUE"].play = [&](QDialog& d) {
        common = ui::itemEnabled(&d, 20247);
        own = ui::itemEnabled(&d, 20249);
        ui::setItemText(&d, 20247, "11");
        ui::setItemText(&d, 20249, "55");
    };
    EXPECT_TRUE(MaintenanceDialogFnV(nullptr, 9, 1, env.seams));
    EXPECT_EQ(common, std::optional<bool>{false});
    EXPECT_EQ(own, std::optional<bool>{true});
    EXPECT_EQ(env.stored("RZ53R").at(18), "55");
}

TEST(MaintenanceDialog, TheAccessCodeGuardsTheWayIn)
{
    // The environment's clock does not move, so a wait that starts in this test never runs out.
    // The right code is refused here for that reason alone.
    MaintenanceEnv env("[Maintenance]\r\nRZ53=" + numberedList() + "\r\n");
    // No code for the QKD printers is set: the message names the setting.
    EXPECT_FALSE(MaintenanceDialogFnV(nullptr, 14, 1, env.seams));
    ASSERT_EQ(env.messages.extras.size(), 1u);
    EXPECT_NE(env.messages.extras[0].find(accessKey(AccessCode::Qkd)), std::string::npos) << env.messages.extras[0];
    EXPECT_TRUE(env.codesTyped.empty()) << "nothing is asked for a code that is not set";
    // A wrong code, then at once the right one: the wait refuses it unchecked.
    env.typedCode = "999";
    EXPECT_FALSE(MaintenanceDialogFnV(nullptr, 3, 1, env.seams));
    env.typedCode = "314";
    EXPECT_FALSE(MaintenanceDialogFnV(nullptr, 3, 1, env.seams));
    EXPECT_TRUE(env.shown.empty());
    // Two attempts were made for type 3, one with the wrong and one with the right code, but the
    // code was asked for just once. The wait outlives the call that started it and is checked
    // before the question.
    EXPECT_EQ(env.codesTyped.size(), 1u) << "within the wait the code is not even asked";
    ASSERT_EQ(env.messages.extras.size(), 3u);
    // In Japanese, as the boxes take it: how to set the code, then the wait.
    const std::vector<std::string> said{"YvAccessCode で", "暗証番号が違います。次の入力まで", "お待ちください。"};
    // One message for each of the three calls, in the order of the calls. The expected part is
    // converted to the boxes' code page, because extras holds the bytes as they were passed.
    for (std::size_t i = 0; i < said.size(); ++i)
        EXPECT_NE(env.messages.extras[i].find(platform::text::cp932(said[i])), std::string::npos)
            << platform::text::utf8(env.messages.extras[i]);
}

TEST(MaintenanceDialog, ATestPrintMarksTheFlagWordAroundThePrint)
{
    MaintenanceEnv env("[Maintenance]\r\nRZ53=" + numberedList() + "\r\n");  // position 22: 66, bit 1 set
    std::vector<std::pair<int, std::int32_t>> prints;
    // Reads the flag word at the moment of printing. Afterwards it would be too late, since the
    // word is put back as soon as the print returns.
    env.seams.print = [&](int copies) { prints.emplace_back(copies, pe::builtInState().portParams.at(22)); };
    env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) {
        ui::checkItem(&d, 20108, true);
        ui::setItemText(&d, kIdMaintCopies, "0");
        env.click(d, kIdMaintTestPrint);  // refused: no copies
        ui::setItemText(&d, kIdMaintCopies, "3");
        env.click(d, kIdMaintTestPrint);
    };
    EXPECT_TRUE(MaintenanceDialogFnV(nullptr, 3, 1, env.seams));
    // One entry, although the button was pressed twice: zero copies never reach the printer. The
    // word is 66 with bit 0 from the check box and bit 1 for the print, together 67.
    EXPECT_EQ(prints, (std::vector<std::pair<int, std::int32_t>>{{3, 66 | 1 | 2}}));
    EXPECT_EQ(env.stored("RZ53").at(21), "67");
    // Bit 1 was already set in the list, so putting the word back must restore it and not just
    // clear the bit: clearing would leave 65 instead of 67.
    EXPECT_EQ(pe::builtInState().portParams.at(22), 67) << "the test flag is taken back after the print";
}

TEST(MaintenanceDialog, TheModelDefaultsAreTakenOnlyAfterYes)
{
    MaintenanceEnv env("[Maintenance]\r\nRZ53=" + numberedList() + "\r\n");
    // Loads the model's own values into the engine to learn what position 1 should become. The
    // dialog then loads the stored list over them, which is why the field starts at 3 again.
    pe::SetPrinterTypeParamFnV(3);
    const std::string modelFirst = std::to_string(pe::builtInState().portParams.at(1));
    // If the model's value happened to be 3 as well, the test could not tell the defaults from the
    // stored list, so it stops here.
    ASSERT_NE(modelFirst, "3");
    std::vector<std::optional<std::string>> firsts;
    // The replies to the two questions in turn, in the numbers Windows uses for message boxes: 7
    // is No and 6 is Yes. After the first the field still shows 3, after the second the model's
    // value.
    env.messages.answers = {7, 6};
    env.script["DIALOG_MAINTENANCE"].play = [&](QDialog& d) {
        env.click(d, kIdMaintDefaults);
        firsts.push_back(ui::itemText(&d, 20101));
        env.click(d, kIdMaintDefaults);
        firsts.push_back(ui::itemText(&d, 20101));
    };
    env.script["DIALOG_MAINTENANCE"].press = app::kIdCancel;
    EXPECT_FALSE(MaintenanceDialogFnV(nullptr, 3, 1, env.seams));
    EXPECT_EQ(firsts, (std::vector<std::optional<std::string>>{"3", modelFirst}));
    EXPECT_EQ(env.messages.asked, (std::vector<std::uint16_t>{50023, 50023}));
    EXPECT_EQ(pe::builtInState().portParams.at(1), 3) << "Cancel loads the stored values again";
}

TEST(MaintenanceDialog, TheSpecialSwitchesAreWrittenWithTheReturnSwitchTurnedAround)
{
    MaintenanceEnv env("[System Data]\r\nDORETURN=0\r\n");
    std::map<int, std::optional<bool>> before;
    env.script["DIALOG_SPECIAL"].play = [&](QDialog& d) {
        // Read before anything is changed, so this records how the dialog fills its boxes. Only
        // DORETURN is in the file; the other three show the values used when their entries are
        // absent.
        for (const int id : {kIdSpecialShowError, kIdSpecialResume, kIdSpecialStopPerPiece, kIdSpecialDoReturn})
            before[id] = ui::itemChecked(&d, id);
        ui::checkItem(&d, kIdSpecialDoReturn, false);
        ui::checkItem(&d, kIdSpecialResume, true);
    };
    EXPECT_TRUE(SpecialDialogFnV(nullptr, env.seams));
    EXPECT_EQ(before, (std::map<int, std::optional<bool>>{{kIdSpecialShowError, true},
                                                          {kIdSpecialResume, false},
                                                          {kIdSpecialStopPerPiece, false},
                                                          {kIdSpecialDoReturn, true}}));
    // The box for this one was left alone and had no entry in the file. It is written all the
    // same, so OK stores every switch and not just those that were changed.
    EXPECT_EQ(env.setting("BackPrinting", "ShowError"), "1");
    EXPECT_EQ(env.setting("BackPrinting", "ResumePrint"), "1");
    EXPECT_EQ(env.setting("Print Condition", "StopPerPiece"), "0");
    // The file holds the opposite of the box: 0 was shown as ticked, and unticking it writes 1. A
    // change that drops the reversal on one side only would flip the setting each time the dialog
    // is confirmed.
    EXPECT_EQ(env.setting("System Data", "DORETURN"), "1");
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40417});
}

TEST(MaintenanceDialog, OpensFromThePrinterSettingsWithTheTypeWritten)
{
    MaintenanceEnv env("[Printer Data]\r\nType3=0x0378 1 0\r\n[Maintenance]\r\nRZ53=" + numberedList() + "\r\n");
    labelformat::FmtHeader header;
    header.sheetWidth = 1000;
    header.sheetHeight = 600;
    SettingsSeams settings{.messages = env.messages, .ini = env.ini};
    // The button on the settings page opens the maintenance dialog through these seams, so it runs
    // under env.exec with a default step and is confirmed, while the page itself runs under the
    // exec below.
    settings.maintenance = &env.seams;
    settings.exec = [&](QDialog& d) {
        ui::setItemText(&d, kIdSettingsPort, "03BC");
        env.click(d, kIdSettingsMaintenance);
        env.click(d, app::kIdCancel);
        return d.result();
    };
    EXPECT_FALSE(PrinterSettingsDialogFnBL(nullptr, 3, header, settings));
    EXPECT_EQ(env.shown, std::vector<std::string>{"DIALOG_MAINTENANCE"});
    // The page was left with Cancel and returned false, yet the type is in the file, because it is
    // written when the maintenance dialog is opened and Cancel does not take it back.
    EXPECT_EQ(env.setting("Print Condition", "PrinterType"), "3");
}

// The card page over a chain the test gives: the printers answering.
struct CardPage {
    // Must stay the first member: settings is made from its messages and its file name, and the
    // constructor's lambdas refer to this object. Like the environment, a page must therefore not
    // be copied or moved.
    MaintenanceEnv env;
    labelformat::FmtHeader header;
    SettingsSeams settings{.messages = env.messages, .ini = env.ini};
    // No value means that the card does not answer at all. A list holds the numbers of the
    // printers that do, so {1, 3} is a chain with a gap at 2.
    std::optional<std::vector<int>> answering;
    std::vector<std::string> opened;
    CardPage(const std::string& file, std::optional<std::vector<int>> chain) : env(file), answering(std::move(chain))
    {
        header.sheetWidth = 1000;
        header.sheetHeight = 600;
        settings.maintenance = &env.seams;
        settings.openPrinter = [this](std::uint16_t type, std::uint16_t) {
            opened.push_back(std::to_string(type));
            return true;
        };
        settings.scanChain = [this] { return answering; };
        // The engine's condition decides which printer the page is for. The change goes away with
        // env, whose destructor restores the whole condition.
        pe::builtInState().condition.printerNo = 1;
    }
    // Runs the page with play on it, then OK (and Cancel when still open).
    bool run(std::uint16_t type, const std::function<void(QDialog&)>& play)
    {
        // Set anew for every run, because it refers to play, which lives only as long as the call.
        // Here OK is always tried once, so a refusal leaves exactly one message, and the page is
        // then left through its own Cancel button.
        settings.exec = [&](QDialog& d) {
            env.shown.push_back(d.objectName().toStdString());
            d.setResult(-1);
            play(d);
            if (d.result() == -1) env.click(d, app::kIdOk);
            if (d.result() == -1) {
                env.stillOpen.push_back(d.objectName().toStdString());
                env.click(d, app::kIdCancel);
            }
            return d.result();
        };
        return PrinterSettingsDialogFnBL(nullptr, type, header, settings);
    }
};

// With printers 1 and 3 in the chain, the fields are filled without gaps while the file keeps one
// place per printer. The stored 5 6 7 therefore shows as 5 and 7, and the second field has to find
// its way back to the third place.
TEST(CardSettings, PrintersOneAndThreeGetTheirLengthsAndTheOffsetGoesToTheParameters)
{
    CardPage page("[Printer Data]\r\nType4=0xE000 0 0\r\nLength=5 6 7 0 0 0 0 0\r\n[Maintenance]\r\nRZ7_1=" +
                      numberedList() + "\r\n",
                  std::vector<int>{1, 3});
    std::optional<std::string> chain, first, second;
    std::vector<std::optional<bool>> lengthShown;
    std::optional<bool> captionShown;
    EXPECT_TRUE(page.run(4, [&](QDialog& d) {
        captionShown = ui::itemShown(&d, kIdSettingsLengthsCaption);
        chain = ui::itemText(&d, kIdSettingsChain);
        first = ui::itemText(&d, kIdSettingsFirstLength);
        second = ui::itemText(&d, kIdSettingsFirstLength + 1);
        // The eight length fields have consecutive ids. Only as many are shown as printers
        // answered.
        for (int id = kIdSettingsFirstLength; id < kIdSettingsFirstLength + 8; ++id)
            lengthShown.push_back(ui::itemShown(&d, id));
        ui::setItemText(&d, kIdSettingsFirstLength + 1, "9");
        ui::setComboSelection(&d, kIdMaintOffset, 11);  // -16 + 11
    }));
    EXPECT_EQ(page.env.shown, std::vector<std::string>{"DIALOG_ISA"});
    EXPECT_EQ(page.opened, std::vector<std::string>{"4"});
    EXPECT_EQ(chain, std::optional<std::string>{"PC->RZ1->RZ3"});
    EXPECT_EQ(first, std::optional<std::string>{"5"});
    EXPECT_EQ(second, std::optional<std::string>{"7"}) << "printer 3's length in the second field";
    EXPECT_EQ(lengthShown, (std::vector<std::optional<bool>>{true, true, false, false, false, false, false, false}));
    EXPECT_EQ(captionShown, std::optional<bool>{true});
    // The 9 typed into the second field lands in place 3. Printer 2 did not answer, so its old 6
    // is replaced by 0 and not kept.
    EXPECT_EQ(page.env.setting("Printer Data", "Length"), "5 0 9 0 0 0 0 0");
    // For type 4 the offset list starts at -16, so entry 11 is -5. It goes to position 95 of the
    // maintenance list and not into the card's own settings.
    EXPECT_EQ(page.env.stored("RZ7_1").at(94), "-5");
    EXPECT_EQ(page.env.setting("Printer Data", "Type4"), "0xE000 1 0");
    EXPECT_TRUE(page.env.messages.errors.empty());
}

struct ChainCase {
    const char* name;
    const char* typed;  // into the first field
    std::vector<std::uint16_t> messages;
    // Whether OK was refused. A message alone does not decide that, as a warning also leaves one
    // behind and lets the page close.
    bool stays;
    const char* written;
};
WMS_CASE_PRINTS_NAME(ChainCase)
class ChainLengths : public ::testing::TestWithParam<ChainCase> {};
TEST_P(ChainLengths, AreCheckedBeforeTheyAreWritten)
{
    const ChainCase& c = GetParam();
    CardPage page("[Printer Data]\r\nType5=0xE000 0 0\r\nLength=4 0 0 0 0 0 0 0\r\n", std::vector<int>{1});
    // The return value is not needed, since stillOpen already tells a refusal from a page that
    // closed.
    page.run(5, [&](QDialog& d) { ui::setItemText(&d, kIdSettingsFirstLength, c.typed); });
    EXPECT_EQ(page.env.messages.errors, c.messages);
    EXPECT_EQ(page.env.stillOpen.size(), c.stays ? 1u : 0u);
    EXPECT_EQ(page.env.setting("Printer Data", "Length"), c.written);
}
// A lone printer with length 0 is an error: the page stays and the stored 4 is kept. 26 brings a
// warning but is written as typed. 12 passes without a message.
const ChainCase kChainCases[] = {
    {"NoneAtLeastOneStays", "0", {40035}, true, "4 0 0 0 0 0 0 0"},
    {"LongerThan25IsOnlyWarned", "26", {40033}, false, "26 0 0 0 0 0 0 0"},
    {"WithinTheRange", "12", {}, false, "12 0 0 0 0 0 0 0"},
};
INSTANTIATE_TEST_SUITE_P(CardSettings, ChainLengths, ::testing::ValuesIn(kChainCases), platform::testing::CaseName{});

TEST(CardSettings, ACardThatDoesNotAnswerShowsSoAndKeepsTheLengths)
{
    // The chain is given as no value, so the scan itself fails, which is not the same as an empty
    // chain. OK still has to succeed, and the stored lengths must not be overwritten with zeros
    // just because their fields are hidden.
    CardPage page("[Printer Data]\r\nType11=0xE000 0 0\r\nLength=4 0 0 0 0 0 0 0\r\n", std::nullopt);
    std::optional<bool> sensor, port, offset, firstShown, captionShown;
    std::optional<std::string> chain;
    EXPECT_TRUE(page.run(11, [&](QDialog& d) {
        captionShown = ui::itemShown(&d, kIdSettingsLengthsCaption);
        sensor = ui::itemEnabled(&d, kIdSettingsSensor);
        port = ui::itemEnabled(&d, kIdSettingsPort);
        offset = ui::itemEnabled(&d, kIdMaintOffset);
        firstShown = ui::itemShown(&d, kIdSettingsFirstLength);
        chain = ui::itemText(&d, kIdSettingsChain);
    }));
    EXPECT_EQ(sensor, std::optional<bool>{false});
    EXPECT_EQ(port, std::optional<bool>{false}) << "a PCI card's port is found on the bus";
    EXPECT_EQ(offset, std::optional<bool>{false}) << "type 11 keeps no offset here";
    EXPECT_EQ(firstShown, std::optional<bool>{false});
    EXPECT_EQ(captionShown, std::optional<bool>{false}) << "no length caption without its fields";
    // Only checks that the page says something in place of a chain; the wording is free to change.
    EXPECT_FALSE(chain.value_or("").empty());
    EXPECT_EQ(page.env.setting("Printer Data", "Length"), "4 0 0 0 0 0 0 0");
}

// The network printer's page over its settings of printer 1: port 10000,
// 127.0.0.1, status speed 180, window 20, UDP.
constexpr const char* kLanFile = "[RZ72Ze Info]\r\nRZLan01=0101100007F000001180002001\r\n";

TEST(NetworkSettings, ShowTheLinkAndThePrintersVersionAndKeepWhatOkTakes)
{
    CardPage page(kLanFile, std::nullopt);
    std::vector<int> asked;
    page.settings.networkVersion = [&](int printer) -> std::optional<std::string> {
        asked.push_back(printer);
        // Longer than the page shows, so that the limit of 99 characters comes into play.
        return std::string(120, 'v');
    };
    std::map<int, std::optional<std::string>> shown;
    std::optional<bool> udp, windowOpen;
    EXPECT_TRUE(page.run(15, [&](QDialog& d) {
        for (const int id : {kIdLanPort, kIdLanAddress, kIdLanStatusSpeed, kIdLanWindow})
            shown[id] = ui::itemText(&d, id);
        udp = ui::itemChecked(&d, kIdLanUdp);
        EXPECT_EQ(ui::itemText(&d, kIdLanVersion).value_or("").size(), 99u) << "at most 99 characters";
        ui::setItemText(&d, kIdLanPort, "9100");
        ui::setItemText(&d, kIdLanAddress, "192.168.1.20");
        ui::setItemText(&d, kIdLanStatusSpeed, "75");
        // Switching to TCP takes effect on the page at once, so the window field can be checked on
        // the next line, before OK.
        page.env.click(d, kIdLanTcp);
        windowOpen = ui::itemEnabled(&d, kIdLanWindow);
    }));
    EXPECT_EQ(page.env.shown, std::vector<std::string>{"DIALOG_RZ72ZE"});
    EXPECT_EQ(asked, std::vector<int>{1});
    EXPECT_EQ(
        shown,
        (std::map<int, std::optional<std::string>>{
            {kIdLanPort, "10000"}, {kIdLanAddress, "127.0.0.1"}, {kIdLanStatusSpeed, "180"}, {kIdLanWindow, "20"}}));
    EXPECT_EQ(udp, std::optional<bool>{true});
    EXPECT_EQ(windowOpen, std::optional<bool>{false}) << "only UDP acknowledges frames";
    const pe::NetworkLinkSettings link = pe::loadNetworkLinkSettings(1);
    EXPECT_EQ(link.port, 9100);
    EXPECT_EQ(link.address, 0xC0A80114u);
    EXPECT_EQ(link.statusSpeed, 75);
    // The window field was disabled by the change to TCP, but its old 20 is still stored and not
    // lost, so it is there when UDP is chosen again.
    EXPECT_EQ(link.ackWindow, 20);
    EXPECT_FALSE(link.udp);
    EXPECT_TRUE(page.env.messages.errors.empty());
}

struct LanCase {
    const char* name;
    int field;
    const char* typed;
    std::uint16_t message;
};
WMS_CASE_PRINTS_NAME(LanCase)
class NetworkRefusals : public ::testing::TestWithParam<LanCase> {};
TEST_P(NetworkRefusals, KeepThePageOpenAndWriteNothing)
{
    const LanCase& c = GetParam();
    CardPage page(kLanFile, std::nullopt);
    // A printer that tells no version. The page must open all the same, since its settings do not
    // depend on the answer.
    page.settings.networkVersion = [](int) { return std::optional<std::string>{}; };
    EXPECT_FALSE(page.run(15, [&](QDialog& d) { ui::setItemText(&d, c.field, c.typed); }));
    EXPECT_EQ(page.env.messages.errors, std::vector<std::uint16_t>{c.message});
    EXPECT_EQ(page.env.stillOpen.size(), 1u);
    EXPECT_EQ(page.env.setting("RZ72Ze Info", "RZLan01"), "0101100007F000001180002001");
}
// The numbers lie just outside their limits: 0 and 65536 for the port, 49 and 201 for the status
// speed, 0 and 100 for the window. Both kinds of bad address, with a part left out and with all
// parts zero, share the port's message.
const LanCase kLanCases[] = {
    {"PortZero", kIdLanPort, "0", 40360},
    {"PortTooHigh", kIdLanPort, "65536", 40360},
    {"AddressIncomplete", kIdLanAddress, "192.168.1", 40360},
    {"AddressNone", kIdLanAddress, "0.0.0.0", 40360},
    {"StatusSpeedBelow50", kIdLanStatusSpeed, "49", 40369},
    {"StatusSpeedAbove200", kIdLanStatusSpeed, "201", 40369},
    {"WindowOfHundredIsBeyondTheLink", kIdLanWindow, "100", 40370},
    {"WindowZero", kIdLanWindow, "0", 40370},
};
INSTANTIATE_TEST_SUITE_P(NetworkSettings, NetworkRefusals, ::testing::ValuesIn(kLanCases),
                         platform::testing::CaseName{});

// The QKD3100's page of printer 1 on UDP: printer port 3000 at 10.75.0.2.
constexpr const char* kQkdFile =
    "[Printer Data]\r\nQKD3100_00_PROTO=0\r\nQKD3100_00_UDP1=0bb8 0a4b0002\r\n"
    "QKD3100_00_UDP2=3cc3 0a4b0001 ffffff00\r\n";
constexpr int kIdQkdPrinterPort = 20803;  // the page's own item

struct QkdCase {
    const char* name;
    const char* port;
    bool stored;
    // The file keeps port and address in hexadecimal while the page shows the port in decimal:
    // 0bb8 is 3000 and 0fa0 is 4000.
    const char* written;  // QKD3100_00_UDP1 afterwards
};
WMS_CASE_PRINTS_NAME(QkdCase)
class QkdSettings : public ::testing::TestWithParam<QkdCase> {};
TEST_P(QkdSettings, OkStoresAValidPageAndAnInvalidOneWritesNothing)
{
    const QkdCase& c = GetParam();
    // Collects the message boxes this page opens itself. They do not pass through env.messages, so
    // a refusal is counted here. It has to exist before the page runs.
    ui::ScriptedResponder boxes;
    CardPage page(kQkdFile, std::nullopt);
    std::optional<std::string> shownPort;
    EXPECT_EQ(page.run(16,
                       [&](QDialog& d) {
                           shownPort = ui::itemText(&d, kIdQkdPrinterPort);
                           ui::setItemText(&d, kIdQkdPrinterPort, c.port);
                       }),
              c.stored);
    EXPECT_EQ(page.env.shown, std::vector<std::string>{"DIALOG_QKD3000"});
    EXPECT_EQ(shownPort, std::optional<std::string>{"3000"});
    EXPECT_EQ(page.env.stillOpen.size(), c.stored ? 0u : 1u);
    EXPECT_EQ(boxes.shown().size(), c.stored ? 0u : 1u) << "the page says why it refuses";
    EXPECT_EQ(page.env.setting("Printer Data", "QKD3100_00_UDP1"), c.written);
}
const QkdCase kQkdCases[] = {
    {"ValidPortIsStored", "4000", true, "0fa0 0a4b0002"},
    {"PortZeroKeepsThePageOpen", "0", false, "0bb8 0a4b0002"},
};
INSTANTIATE_TEST_SUITE_P(QkdSettings, QkdSettings, ::testing::ValuesIn(kQkdCases), platform::testing::CaseName{});

// The maintenance button of the QKD page opens the printer's configuration
// behind the five-digit code, on a link of the settings the page shows;
// nothing is stored for it. A page that refuses its settings opens nothing.
struct QkdConfigCase {
    const char* name;
    const char* port;
    bool opened;
};
WMS_CASE_PRINTS_NAME(QkdConfigCase)
class QkdConfiguration : public ::testing::TestWithParam<QkdConfigCase> {};
TEST_P(QkdConfiguration, OpensOnTheLinkThePageShows)
{
    const QkdConfigCase& c = GetParam();
    ui::ScriptedResponder boxes;
    CardPage page(kQkdFile, std::nullopt);
    // Comes after the page is built, because the environment in it sets up the settings file
    // first.
    ASSERT_TRUE(setAccessCode(AccessCode::Qkd, "40721"));
    page.env.typedCode = "40721";
    std::vector<pe::QkdLinkTarget> links;
    // Only the values of the link are kept. The pointer belongs to the caller, so what it points
    // to is read during the call and not afterwards.
    page.env.seams.qkdConfig = [&](QWidget*, pe::QkdContext* link) {
        links.push_back(pe::qkdLinkTarget(*link));
        return 1;
    };
    int closed = 0;
    std::optional<int> closedBeforeShown;
    page.settings.closeQkdLink = [&] { ++closed; };
    page.run(16, [&](QDialog& d) {
        // Taken as the first step on the page. The count is already 1 here, so the closing
        // happened before the dialog came up and not when its button was pressed.
        closedBeforeShown = closed;
        ui::setItemText(&d, kIdQkdPrinterPort, c.port);
        page.env.click(d, kIdSettingsMaintenance);
        // Play closes the page itself, so run does not press OK. This keeps the check below
        // meaningful that opening the configuration stores nothing.
        page.env.click(d, app::kIdCancel);
    });
    EXPECT_EQ(closedBeforeShown, std::optional<int>{1}) << "the engine's link is closed before the page opens";
    ASSERT_EQ(links.size(), c.opened ? 1u : 0u);
    // A page with bad settings is turned down before the code is asked for, so in that case
    // nothing was typed.
    EXPECT_EQ(page.env.codesTyped.size(), c.opened ? 1u : 0u);
    if (c.opened) {
        EXPECT_EQ(page.env.codesTyped[0], accessKey(AccessCode::Qkd));
        EXPECT_EQ(links[0].type, 16);
        // Printer number 1 is index 0 in the link.
        EXPECT_EQ(links[0].printerIndex, 0);
        EXPECT_EQ(links[0].printerPort, 4000) << "the port typed on the page, not the stored one";
        EXPECT_EQ(links[0].printerAddress, 0x0A4B0002u);
    }
    EXPECT_EQ(boxes.shown().size(), c.opened ? 0u : 1u) << "the page says why it refuses";
    EXPECT_EQ(page.env.setting("Printer Data", "QKD3100_00_UDP1"), "0bb8 0a4b0002");
    // Unlike the maintenance dialog of the other types, this way in leaves the printer type
    // unwritten.
    EXPECT_EQ(page.env.setting("Print Condition", "PrinterType"), "");
}
const QkdConfigCase kQkdConfigCases[] = {
    {"ValidPage", "4000", true},
    {"RefusedPage", "0", false},
};
INSTANTIATE_TEST_SUITE_P(QkdSettings, QkdConfiguration, ::testing::ValuesIn(kQkdConfigCases),
                         platform::testing::CaseName{});

TEST(MaintenanceDialog, TheQkdConfigurationNeedsTheLinkOfItsPage)
{
    MaintenanceEnv env("");
    ASSERT_TRUE(setAccessCode(AccessCode::Qkd, "40721"));
    int opened = 0;
    // Counts its calls. The code is set and typed correctly here, so a count of 0 can only come
    // from the missing link, and the message has to send the user to the settings page.
    env.seams.qkdConfig = [&](QWidget*, pe::QkdContext*) { return ++opened; };
    env.typedCode = "40721";
    EXPECT_FALSE(MaintenanceDialogFnV(nullptr, 14, 1, env.seams));
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(env.messages.extras.size(), 1u);
    EXPECT_NE(env.messages.extras[0].find(platform::text::cp932("設定ページ")), std::string::npos)
        << platform::text::utf8(env.messages.extras[0]);
}

// A printer that answers from the test's values and logs what it was sent.
struct FakePrinter {
    // The first four come back on the display as parts of 256: 128 is 50, 64 is 25, 256 is 100,
    // and 32 is 12 with the half dropped. Of the later ones, 250 shows as 25.0 and 0x23 as 2.3.
    std::array<std::int16_t, 8> words{128, 64, 256, 32, 0x3, 3, 250, 0x23};
    bool answers = true, paramsTaken = true;
    int gain = 17;
    std::vector<std::string> log;
    // Puts this printer behind the seams. The callbacks refer to this object and read its fields
    // when they are called, so a test can let it stop answering in the middle of a dialog, and it
    // has to outlive every dialog that uses the seams.
    void attach(MaintenanceSeams& seams)
    {
        PrinterProbe& p = seams.printer;
        p.open = [this](std::uint16_t type, std::uint16_t) { return note("open " + std::to_string(type)), true; };
        p.statusWords = [this]() -> std::optional<std::array<std::int16_t, 8>> {
            if (!answers) return std::nullopt;
            return words;
        };
        p.distance = [] { return std::optional<std::uint32_t>{2'500'000}; };
        p.temperature = [] { return std::optional<int>{315}; };
        p.sensorGain = [this] { return std::optional<int>{gain}; };
        p.command = [this](std::uint8_t c) { return note("command " + std::to_string(c)), 0; };
        p.sendParams = [this] { return note("params"), paramsTaken ? 0 : -1; };
        // Only notes the pause and does not sleep, so the order and length of the waits can be
        // checked without the test taking that long.
        p.wait = [this](int ms) { note("wait " + std::to_string(ms)); };
    }
    void note(const std::string& what) { log.push_back(what); }
};

TEST(DisplayDialog, ShowsTheStatusWordsAndSwitchesEveryOutputOffWhenClosed)
{
    MaintenanceEnv env("[Maintenance]\r\nRZ7_1=" + numberedList() + "\r\n");
    FakePrinter printer;
    printer.attach(env.seams);
    std::map<int, std::optional<std::string>> shown;
    env.script["DIALOG_MAINTENANCE"] = {[&](QDialog& d) { env.click(d, kIdMaintDisplay); }, app::kIdCancel};
    env.script["DIALOG_DISPLAY"] = {
        [&](QDialog& d) {
            for (const int id : {20101, 20102, 20103, 20104, 20011, 20012, 20013, 20014, 20015, 20016, 20024})
                shown[id] = ui::itemText(&d, id);
            // Drops what opening the dialog sent, so that the log below starts with the first
            // click.
            printer.log.clear();
            env.click(d, kIdDisplayOutput1);
            env.click(d, 20021);
            env.click(d, kIdDisplayOutput1);
            env.click(d, 20022);
        },
        app::kIdCancel};
    EXPECT_FALSE(MaintenanceDialogFnV(nullptr, 4, 1, env.seams));
    EXPECT_EQ(env.shown, (std::vector<std::string>{"DIALOG_MAINTENANCE", "DIALOG_DISPLAY"}));
    const std::map<int, std::optional<std::string>> expected = {
        {20101, "12"},   {20102, "100"},       {20103, "50"}, {20104, "25"}, {20011, "2.500000"}, {20012, "2.3"},
        {20013, "25.0"}, {20014, "1456-1501"}, {20015, "上"}, {20016, "ON"}, {20024, "31.5"},
    };
    EXPECT_EQ(shown, expected);
    // Switching an output sends the parameters first and the command after them. The last ten
    // entries come from closing: five commands, each followed by a pause of 100. They are sent
    // whatever is switched on, as 113 had already gone out with the second click on output 1.
    EXPECT_EQ(printer.log, (std::vector<std::string>{"params", "command 81", "params", "command 69", "params",
                                                     "command 113", "command 72", "command 113", "wait 100",
                                                     "command 114", "wait 100", "command 109", "wait 100",
                                                     "command 110", "wait 100", "command 101", "wait 100"}));
}

TEST(DisplayDialog, APrinterThatStopsAnsweringClosesItAtTheNextTick)
{
    MaintenanceEnv env("");
    FakePrinter printer;
    printer.attach(env.seams);
    printer.words[5] = 9;  // beyond the table: the last range
    std::optional<std::string> range, fourth;
    std::vector<bool> ticks;
    env.script["DIALOG_DISPLAY"].play = [&](QDialog& d) {
        range = ui::itemText(&d, kIdDisplayResistance);
        fourth = ui::itemText(&d, 20101);
        // The tick is called by hand in place of the timer, so the test decides when the printer
        // is asked. It gives false once the printer no longer answers.
        ticks.push_back(displayTick(d));
        printer.paramsTaken = false;
        env.click(d, kIdDisplayOutput1);  // the parameters were refused: nothing switched
        printer.answers = false;
        // Cleared directly before the failing tick, so the ten entries counted below are those of
        // the closing alone: five commands and their five waits.
        printer.log.clear();
        ticks.push_back(displayTick(d));
    };
    DisplayDialogFnV(nullptr, 3, env.seams);
    EXPECT_EQ(ticks, (std::vector<bool>{true, false}));
    EXPECT_EQ(range, std::optional<std::string>{"873-897"});
    EXPECT_EQ(fourth, std::optional<std::string>{""}) << "type 3 has no fourth word";
    EXPECT_TRUE(env.stillOpen.empty()) << "the failed tick closed the dialog";
    EXPECT_EQ(printer.log.size(), 10u) << "closing switches the five outputs off";
}

TEST(SensorDialog, SwitchesTheChannelInTheFlagWordAndWritesItWhenClosed)
{
    std::string list = numberedList();
    MaintenanceEnv env("[Maintenance]\r\nRZ7_1=" + list + "\r\n");
    // The sensor dialog is opened directly here, without the maintenance dialog that would have
    // loaded the list, so the engine's set is filled first. It is loaded before position 22 is
    // changed, or the load would overwrite the change.
    pe::LoadMaintenanceParamFnV(4, 1);
    pe::builtInState().portParams.at(22) = 0x4;  // channel A in use
    pe::builtInState().condition.option = 0;
    FakePrinter printer;
    printer.attach(env.seams);
    std::optional<std::string> gainA, gainB;
    std::optional<bool> channelA, channelBOpen;
    env.script["DIALOG_SENSOR"].play = [&](QDialog& d) {
        gainA = ui::itemText(&d, 19810);
        gainB = ui::itemText(&d, 19805);
        channelA = ui::itemChecked(&d, 19803);
        channelBOpen = ui::itemEnabled(&d, 19806);
        // The clicks that follow are to account for the whole log: one sending of the parameters
        // and a single command. The click on 19802 must add no command, because the channel is off
        // by then.
        printer.log.clear();
        env.click(d, 19804);  // channel A off
        env.click(d, 19802);  // not while off
        env.click(d, 19801);
        EXPECT_TRUE(sensorTick(d));
    };
    SensorDialogFnV(nullptr, 4, 1, env.seams);
    EXPECT_EQ(gainA, std::optional<std::string>{"17"});
    EXPECT_EQ(gainB, std::optional<std::string>{""});
    EXPECT_EQ(channelA, std::optional<bool>{true});
    EXPECT_EQ(channelBOpen, std::optional<bool>{false});
    EXPECT_EQ(printer.log, (std::vector<std::string>{"params", "wait 10", "wait 10", "command 71", "wait 10"}));
    // Switching channel A off takes bit 2 out of the word, and 4 becomes 0. The file still held 66
    // in this position, so the value written is the engine's and not a change to the stored one.
    // Position 1 keeps its 3.
    EXPECT_EQ(env.stored("RZ7_1").at(21), "0") << "the flag word is written when the dialog closes";
    EXPECT_EQ(env.stored("RZ7_1").at(0), "3");
}

}  // namespace
}  // namespace designer::testing
