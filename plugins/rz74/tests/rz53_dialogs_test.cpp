// The RZ53RSE V2 build's dialogs on the offscreen platform against the
// test's printer: the print-condition callback in a stand-in of the host's
// dialog (which options go together, the checks before the host may
// close), and the printer settings, maintenance, high-level, address,
// test and motor dialogs with boxes and prompts answered by script.
#include "dialog_driver.h"
#include "fixture.h"
#include "host_dialog.h"
#include "platform/ini.h"

#include "printengine/protocols/rz53/params.h"
#include "printengine/protocols/rz53/settings.h"

#include "platform/gdi/gdi.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QThread>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace rz74::testing {
namespace {

namespace ui = platform::ui;
namespace rz53 = printengine::protocols::rz53;
using platform::testing::CaseName;

// A command word has the control's id in its low 16 bits and the notification above them. 20714
// with this bit is a new choice in the printer list, while 20714 alone must be left to the host.
constexpr std::uint32_t kSelectionChanged = 1u << 16;

// One call of the condition callback. The id lists name only the controls a case is about, so a
// control in none of them is not checked.
struct CallbackCase {
    const char* name;
    std::vector<int> checked;  // before the call
    char forcedIssue;          // parameter 46
    std::uint32_t message, phase, command;
    // Expected twice, as the callback's return value and in the record's result.
    std::int32_t returned;
    std::vector<int> enabledAfter, disabledAfter, checkedAfter, uncheckedAfter;
};

class Rz53Host : public ::testing::Test {
protected:
    void SetUp() override { plugin = std::make_unique<PlugIn>(rz53Build()); }
    void writeSettings(char forcedIssue, std::uint32_t address)
    {
        // The defaults with one parameter changed, the digit character turned into its number. The
        // text written holds this one section, so a test calls it before the callback that needs
        // the settings.
        rz53::Rz53Settings s = rz53::RzDefaultPortSettings();
        s.setParam(46, forcedIssue - '0');
        plugin->writeIni("[RZ53RSeV2 Info]\nRZ00=" + rz53::settingsText(address, s) + "\n");
    }
    std::unique_ptr<PlugIn> plugin;
    Job job{400, 300};
    ui::ScriptedResponder boxes;
};
// Takes the plain fixture and the parameter interface together, so that the same Rz53Host also
// serves the TEST_F cases.
class Rz53Condition : public Rz53Host, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(Rz53Condition, KeepsTheOptionsThatGoTogether)
{
    const CallbackCase& c = GetParam();
    writeSettings(c.forcedIssue, plugin->address);
    {
        // The host's dialog opened first, as it always does: the port's
        // settings are read then.
        HostConditionDialog opened;
        // This dialog is gone at the end of the block. The call under test gets a fresh one, so
        // nothing the opening changed in the controls can be mistaken for its effect.
        HostRecord record{1, 0, job.header.data(), &job.condition};
        plugin->e.YvPrCondDlgCB(&opened.widget, kOpening, 0, 0, &record);
    }
    HostConditionDialog host;
    // Set before the call, since the callback is told of a click after the control has changed.
    for (int id : c.checked) ui::checkItem(&host.widget, id, true);
    HostRecord record{c.phase, 0, job.header.data(), &job.condition};
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, c.message, c.command, 0, &record), c.returned);
    EXPECT_EQ(record.result, std::uint32_t(c.returned));
    // The item functions return an optional, so a control that is not there fails both the true
    // and the false comparisons.
    for (int id : c.enabledAfter) EXPECT_EQ(ui::itemEnabled(&host.widget, id), true) << id;
    for (int id : c.disabledAfter) EXPECT_EQ(ui::itemEnabled(&host.widget, id), false) << id;
    for (int id : c.checkedAfter) EXPECT_EQ(ui::itemChecked(&host.widget, id), true) << id;
    for (int id : c.uncheckedAfter) EXPECT_EQ(ui::itemChecked(&host.widget, id), false) << id;
    EXPECT_TRUE(boxes.shown().empty());
}

// The checked boxes are the state after the click: 20704 is listed when cut after was just
// switched on and left out when it was switched off. Take the opening with 20704, 20705, 20706 and
// 20717 checked. The take-up 20705 drives out the peel option 20706, radios 20717 and 20718 are
// disabled and the choice falls back to 20716. With parameter 46 at 1 the two radios stay
// available and 20716 is not forced.
INSTANTIATE_TEST_SUITE_P(
    Rz53, Rz53Condition,
    ::testing::Values(
        // The opening takes away what this printer lacks and is not reported as handled.
        CallbackCase{"OpeningHasNoCutter",
                     {20707, 20713, 20704},
                     '0',
                     kOpening,
                     1,
                     0,
                     0,
                     {20701, 20702, 20704, 20705, 20706, 20709, 20710, 20505, 20715, 20711, 20712, 20717, 20718},
                     {20707, 20708, 20713, 20703, 20525, 20526},
                     {},
                     {20707, 20713}},
        CallbackCase{
            "OpeningWithoutCutAfterHasNoPeel", {}, '0', kOpening, 1, 0, 0, {20705}, {20706, 20711, 20712}, {}, {}},
        CallbackCase{"OpeningWithTheTakeUpHoldsToNone",
                     {20704, 20705, 20706, 20717},
                     '0',
                     kOpening,
                     1,
                     0,
                     0,
                     {},
                     {20706, 20717, 20718, 20525, 20526},
                     {20716},
                     {20706, 20717}},
        CallbackCase{"OpeningWithTheTakeUpAndForcedIssue",
                     {20704, 20705},
                     '1',
                     kOpening,
                     1,
                     0,
                     0,
                     {20717, 20718},
                     {20706},
                     {},
                     {20716}},
        CallbackCase{"CutAfterOnOffersPeelAndTheSensors",
                     {20704, 20711},
                     '0',
                     kCommand,
                     0,
                     20704,
                     1,
                     {20705, 20706, 20711, 20712, 20118},
                     {20117},
                     {},
                     {}},
        CallbackCase{
            "CutAfterOffTakesPeel", {20706}, '0', kCommand, 0, 20704, 1, {20705}, {20706, 20711, 20712}, {}, {20706}},
        CallbackCase{
            "TakeUpOnExcludesPeel", {20704, 20705}, '0', kCommand, 0, 20705, 1, {}, {20706, 20717, 20718}, {20716}, {}},
        CallbackCase{
            "TakeUpOnWithForcedIssue", {20704, 20705}, '1', kCommand, 0, 20705, 1, {20717, 20718}, {20706}, {}, {}},
        CallbackCase{
            "TakeUpOffOffersPeelAgain", {20704}, '0', kCommand, 0, 20705, 1, {20706, 20717, 20718}, {}, {}, {}},
        CallbackCase{"PeelExcludesTheTakeUp", {20704, 20706}, '0', kCommand, 0, 20706, 1, {}, {20705}, {}, {}},
        CallbackCase{"PeelOffOffersTheTakeUp", {20704}, '0', kCommand, 0, 20706, 1, {20705}, {}, {}, {}},
        CallbackCase{"APrinterChangeHoldsTheTakeUpToNone",
                     {20704, 20705, 20718},
                     '0',
                     kCommand,
                     1,
                     20714 | kSelectionChanged,
                     1,
                     {20711, 20712},
                     {20706, 20717, 20718, 20703, 20525},
                     {20716},
                     {20706, 20718}},
        CallbackCase{"APrinterListKeystrokeIsTheHosts", {}, '0', kCommand, 1, 20714, 0, {}, {}, {}, {}},
        CallbackCase{"OtherControlsAreTheHosts", {}, '0', kCommand, 0, 20505, 0, {}, {}, {}, {}}),
    CaseName());

TEST_F(Rz53Host, TheDriverButtonShowsTheCutPositionLessOne)
{
    writeSettings('0', plugin->address);
    HostConditionDialog host;
    // The record holds 465 and control 20107 has to read 464. The call returns 1, as the button is
    // handled by the plug-in and not left to the host.
    job.condition.override1 = 465;
    HostRecord record{1, 0, job.header.data(), &job.condition};
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, kCommand, 20715, 0, &record), 1);
    EXPECT_EQ(ui::itemText(&host.widget, 20107), "464");
}

// OK in the host's dialog: what keeps it open, with the box it shows.
struct ClosingCase {
    const char* name;
    // False writes the address 0 into the port's settings, which counts as no address.
    bool address;
    bool peel;
    std::uint16_t speed;
    const char* model;  // the printer's header
    // 0 lets the host close its dialog, 1 keeps it open. A case that returns 1 also has a text in
    // shown.
    std::int32_t returned;
    const char* shown;  // part of the box's text; null: no box
};
class Rz53Closing : public Rz53Host, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(Rz53Closing, LetsTheHostCloseOnlyForThisPrinter)
{
    const ClosingCase& c = GetParam();
    writeSettings('0', c.address ? plugin->address : 0);
    plugin->printer.change([&](PrinterState& s) { s.header = c.model; });
    // An answer is scripted only where a box is expected; the other cases check that none came up.
    if (c.shown) boxes.then(ui::Button::Ok);
    HostConditionDialog host;
    ui::checkItem(&host.widget, 20704, true);
    // Peel goes with cut after, so 20704 is checked first in all cases and 20706 by the case.
    ui::checkItem(&host.widget, 20706, c.peel);
    job.condition.speed = c.speed;
    HostRecord record{0, 0, job.header.data(), &job.condition};
    // Command 1 is the OK button of the host's dialog.
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, kCommand, 1, 0, &record), c.returned);
    EXPECT_EQ(record.result, std::uint32_t(c.returned));
    if (!c.shown) {
        EXPECT_TRUE(boxes.shown().empty());
        return;
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find(c.shown), std::string::npos) << boxes.shown()[0].text;
}

// The speed limit applies to peeling only: 150 passes without it, while with it 100 is the last
// value accepted and 101 is refused. The address and the answering model are checked without
// peeling, so that each refusal has a single cause.
INSTANTIATE_TEST_SUITE_P(Rz53, Rz53Closing,
                         ::testing::Values(ClosingCase{"ThisPrinter", true, false, 150, "53200", 0, nullptr},
                                           ClosingCase{"PeelingAt100", true, true, 100, "53200", 0, nullptr},
                                           ClosingCase{"PeelingFaster", true, true, 101, "53200", 1, "70～100mm/s"},
                                           ClosingCase{"NoAddress", false, false, 100, "53200", 1,
                                                       "IP アドレスを設定してください！"},
                                           ClosingCase{"AnRz74", true, false, 100, "74200", 1, "RZ74S"}),
                         CaseName());

// The plug-in, the job and the scripted boxes and prompts come from DialogRun. The handlers given
// to whenShown run while the plug-in's own dialog call is still going on, so they have to be in
// place before that call.
class Rz53Dialogs : public ::testing::Test, public DialogRun {
protected:
    void SetUp() override { start(rz53Build(), "DIALOG_RZ53RSE"); }
    void TearDown() override { finish(); }
    // The port's settings as the settings file holds them now.
    rz53::ReadSettings stored() const
    {
        // Reads the file anew on each call. The value starts five characters after the key and
        // ends at the line's end. If the last line has no line break the length becomes huge and
        // substr cuts it at the end of the text. Without the key the result is a default record.
        const std::string ini = plugin->readIni();
        const std::size_t at = ini.find("RZ00=");
        if (at == std::string::npos) return {};
        return rz53::readSettings(ini.substr(at + 5, ini.find('\n', at) - at - 5));
    }
};

TEST_F(Rz53Dialogs, SetupNeedsAFormat)
{
    // A job of size 0 x 0 stands for no open format.
    Job none(0, 0);
    boxes.then(ui::Button::Ok);
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &none.info), 0);
    EXPECT_TRUE(hasText(boxes, "フォーマットを開いていないので、プリンタ設定に入れません！"));
    // The box has told the user already, so no error may be left over for the next caller.
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 0u) << "the error is reset";
}

TEST_F(Rz53Dialogs, TheSettingsDialogShowsThePrinterAndTakesTheTypedAddress)
{
    boxes.then(ui::Button::Ok);  // the refusal of no address
    whenShown("DIALOG_RZ53RSE", [](QWidget* d) {
        EXPECT_EQ(ui::itemText(d, 6308), "8");
        EXPECT_EQ(ui::itemText(d, 6309), "80");
        EXPECT_EQ(ui::itemText(d, 6310), "500");
        EXPECT_EQ(ui::itemText(d, 6311), "70");
        EXPECT_EQ(ui::itemText(d, 6312), "150");
        // The first OK is refused with the scripted box and the dialog must stay open. The second
        // one, with a usable address, closes it and lets YvPrPrinterSetup return 1.
        ui::setItemText(d, 6101, "0.0.0.0");
        click(d, 1);
        EXPECT_TRUE(d->isVisible()) << "refused, the dialog stays";
        ui::setItemText(d, 6101, "127.0.0.9");
        click(d, 1);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    EXPECT_TRUE(hasText(boxes, "IP アドレスを設定してください！"));
    const std::string ini = plugin->readIni();
    EXPECT_NE(ini.find("RZ00=7F000009#1#015#002#003#0365#"), std::string::npos) << ini;
}

TEST_F(Rz53Dialogs, AWrongMaintenanceCodeOpensNothing)
{
    prompts.then(std::string("000"));
    bool opened = false;
    // Not expected to run. If the maintenance dialog does open, the handler notes it and closes
    // it, so that the test fails instead of waiting for ever.
    whenShown("DIALOG_MAINTENANCE", [&opened](QWidget* m) {
        opened = true;
        click(m, 2);
    });
    whenShown("DIALOG_RZ53RSE", [](QWidget* d) {
        click(d, 6306);
        click(d, 2);
    });
    // Setup still returns 1: the wrong code bars only the maintenance dialog, and the settings
    // dialog goes on until it is closed.
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    EXPECT_FALSE(opened);
}

// A maintenance field typed and saved with OK: refused with the range box
// naming it, or stored in its width.
struct FieldCase {
    const char* name;
    int id;
    const char* typed;
    // Goes with stored, which is the parameter's text with its padding. Both are looked at only
    // for an accepted value.
    int param;          // -1: not stored
    const char* shown;  // part of the range box; null: accepted
    const char* stored;
};
class Rz53MaintenanceFields : public Rz53Dialogs, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(Rz53MaintenanceFields, AreCheckedByTheirRangeAndStoredInTheirWidth)
{
    const FieldCase& c = GetParam();
    if (c.shown) boxes.then(ui::Button::Ok);
    bool closed = false;
    throughMaintenance([&](QWidget* m) {
        ui::setItemText(m, c.id, c.typed);
        click(m, 1);
        // The dialog stays visible when OK is refused, so its visibility right after the click
        // tells the two outcomes apart.
        closed = !m->isVisible();
    });
    EXPECT_EQ(closed, c.shown == nullptr);
    if (c.shown) {
        EXPECT_TRUE(hasText(boxes, c.shown)) << (boxes.shown().empty() ? "no box" : boxes.shown()[0].text);
        // A refused value ends here, as nothing was saved that could be compared.
        return;
    }
    const rz53::ReadSettings s = stored();
    EXPECT_EQ(s.settings.param(c.param), c.stored);
    EXPECT_EQ(s.settings.param(49), "0640") << "the head width goes back as it came";
    EXPECT_EQ(s.settings.param(10), "0") << "the option digit is saved as 0";
}

// The cases sit on both sides of the limits: 999 and 1000, -40 and -41, 239 below the lowest gap
// distance and 1600 as the highest. A typed -7 is stored as -07, padded between the sign and the
// digit to three characters. Text such as 7x is refused with the same kind of box as a number out
// of range.
INSTANTIATE_TEST_SUITE_P(Rz53, Rz53MaintenanceFields,
                         ::testing::Values(FieldCase{"FrontCutterOf1000", 6707, "1000", -1,
                                                     "パラメータ「ｶｯﾀｰから印字位置までの距離」は、0～999", ""},
                                           FieldCase{"FrontCutterOf999", 6707, "999", 7, nullptr, "999"},
                                           FieldCase{"GapSensorBelow240", 6703, "239", -1,
                                                     "ｷﾞｬｯﾌﾟｾﾝｻｰから印字位置までの距離」は、240～1600", ""},
                                           FieldCase{"GapSensorOf1600", 6703, "1600", 4, nullptr, "1600"},
                                           FieldCase{"PeelSensorNotANumber", 6702, "7x", -1, "剥離ｾﾝｻｰ", ""},
                                           FieldCase{"DensityRateOfMinus40", 6924, "-40", 9, nullptr, "-40"},
                                           FieldCase{"DensityRateOfMinus41", 6924, "-41", -1,
                                                     "濃度温度変化率(25℃未満・熱転写)：", ""},
                                           FieldCase{"DirectThermalRate", 6925, "-7", 47, nullptr, "-07"},
                                           FieldCase{"HistoryT1OutOfRange", 6709, "100", -1, "履歴制御T1", ""}),
                         CaseName());

TEST_F(Rz53Dialogs, TheAdjustmentListsRunFromMinus16To16)
{
    throughMaintenance([](QWidget* m) {
        auto* x = qobject_cast<QComboBox*>(ui::dialogItem(m, 6801));
        auto* y = qobject_cast<QComboBox*>(ui::dialogItem(m, 6803));
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        // From -16 to 16 makes 33 entries, with 0 at index 16. Index 0 is therefore -16 and index
        // 32 is 16, which the two choices below rely on.
        ASSERT_EQ(x->count(), 33);
        EXPECT_EQ(x->itemText(0).toStdString(), "-16");
        EXPECT_EQ(x->itemText(32).toStdString(), "16");
        EXPECT_EQ(x->currentText().toStdString(), "0");
        EXPECT_EQ(ui::itemText(m, 6777), "80") << "the head width in mm";
        x->setCurrentIndex(0);
        y->setCurrentIndex(32);
        click(m, 1);
    });
    const rz53::ReadSettings s = stored();
    EXPECT_EQ(s.settings.x, -16);
    EXPECT_EQ(s.settings.y, 16);
    // Both adjustments take three characters in the file, the sign counting as one: -16 stays as
    // it is and 16 becomes 016.
    EXPECT_NE(plugin->readIni().find("#-16#016"), std::string::npos) << plugin->readIni();
}

TEST_F(Rz53Dialogs, TheHistoryValuesFollowTheirCheckBox)
{
    throughMaintenance([](QWidget* m) {
        EXPECT_EQ(ui::itemEnabled(m, 6709), true);
        ui::checkItem(m, 6708, false);
        for (int id : {6709, 6710, 6711}) EXPECT_EQ(ui::itemEnabled(m, id), false) << id;
        // Out of range, but not checked while the history control is off.
        ui::setItemText(m, 6709, "100");
        click(m, 1);
        EXPECT_FALSE(m->isVisible());
    });
    const rz53::ReadSettings s = stored();
    EXPECT_EQ(s.settings.param(0), "0");
    // The old value stays. The 100 typed into the disabled field is neither refused nor stored.
    EXPECT_EQ(s.settings.param(1), "015");
}

TEST_F(Rz53Dialogs, HighLevelValuesAreSavedByTheMaintenanceDialog)
{
    boxes.then(ui::Button::Ok);  // the range box
    throughMaintenance(
        [](QWidget* m) {
            // Registered from inside the maintenance handler and before the click on 6774 that
            // opens the high-level dialog.
            whenShown("DIALOG_HIGHLEVEL", [](QWidget* h) {
                EXPECT_EQ(ui::itemText(h, 6770), "70");
                ui::setItemText(h, 6770, "91");
                click(h, 1);
                // 91 is one above the limit, so OK must leave the dialog open. The same dialog
                // then accepts 90.
                EXPECT_TRUE(h->isVisible());
                ui::setItemText(h, 6770, "90");
                ui::setItemText(h, 6911, "-99");
                ui::checkItem(h, 6090, true);
                click(h, 1);
            });
            click(m, 6774);
            // The high-level OK does not yet write the file; this OK saves both dialogs' values.
            // The stored texts show the widths: -99 becomes -099 and the check box 6090 becomes a
            // 1.
            click(m, 1);
        },
        {"527"});
    EXPECT_TRUE(hasText(boxes, "ｷﾞｬｯﾌﾟ/ﾏｰｸ測定時の速度」は、40～90"));
    const rz53::ReadSettings s = stored();
    EXPECT_EQ(s.settings.param(38), "90");
    EXPECT_EQ(s.settings.param(18), "-099");
    EXPECT_EQ(s.settings.param(46), "1");
    EXPECT_EQ(s.settings.param(30), "00");
    EXPECT_EQ(s.settings.param(36), "00");
}

TEST_F(Rz53Dialogs, TheHighLevelDialogShowsAndClearsTheBodyDistance)
{
    // The printer counts millimetres and the dialog shows kilometres with six decimals, so
    // 12345678 reads 12.345678.
    plugin->printer.change([](PrinterState& s) { s.bodyMm = 12345678; });
    boxes.then(ui::Button::Yes);
    std::string before, after;
    throughMaintenance(
        [&](QWidget* m) {
            whenShown("DIALOG_HIGHLEVEL", [&](QWidget* h) {
                before = ui::itemText(h, 6607).value_or("");
                click(h, 6015);
                // Read again in the same dialog, so the field has to be refreshed by the clearing
                // itself. The counter in the printer is checked separately at the end.
                after = ui::itemText(h, 6607).value_or("");
                click(h, 2);
            });
            click(m, 6774);
        },
        {"527"});
    EXPECT_EQ(before, "12.345678");
    EXPECT_EQ(after, "0");
    EXPECT_TRUE(hasText(boxes, "プリンターの本体走行距離をクリアしてもよろしいですか？"));
    EXPECT_EQ(plugin->printer.state().bodyMm, 0);
}

TEST_F(Rz53Dialogs, TheFactoryDefaultsComeBackAndTheWarningDistanceIs30km)
{
    boxes.then(ui::Button::Yes);
    throughMaintenance([](QWidget* m) {
        ui::setItemText(m, 6707, "500");
        // The typed 500 makes the change visible: 6707 has to go back to 165 at once, without OK.
        // The same click also reaches the printer, with a single LRS and a warning distance of 30.
        click(m, 6794);
        EXPECT_EQ(ui::itemText(m, 6707), "165");
    });
    EXPECT_EQ(plugin->printer.state().warningKm, 30);
    EXPECT_EQ(count("LRS"), 1);
}

TEST_F(Rz53Dialogs, TheAddressDialogReadsAndSetsThePrintersAddress)
{
    boxes.then(ui::Button::Ok);  // the address changed
    throughMaintenance([](QWidget* m) {
        whenShown("DIALOG_RZ53RSE_IP", [](QWidget* a) {
            EXPECT_EQ(ui::itemText(a, 6218), "00A0B0C0D0E0");
            EXPECT_EQ(ui::itemText(a, 6202), "10.74.0.2");
            EXPECT_EQ(ui::itemText(a, 6203), "255.255.255.0");
            ui::setItemText(a, 6202, "127.0.0.7");
            click(a, 1);
        });
        click(m, 6219);
    });
    // One address in two forms: the printer takes three decimal digits for each part,
    // 127000000007, while the port's settings keep the number 0x7F000007. Both have to change, or
    // the plug-in would go on talking to the old address.
    EXPECT_EQ(plugin->printer.state().ip, "127000000007");
    EXPECT_TRUE(hasText(boxes, "アドレスが変更されました。"));
    EXPECT_EQ(stored().address, 0x7F000007u);
}

TEST_F(Rz53Dialogs, TheTestsSendTheirRequestsAndTheMotorsToggle)
{
    throughMaintenance([this](QWidget* m) {
        whenShown("DIALOG_RZ53RSE_TEST", [this](QWidget* t) {
            click(t, 6215);
            click(t, 6216);
            // In place before the click on 6014 of the tests dialog, which opens the motor dialog.
            // The motor dialog uses the id 6014 too, for its second motor button.
            whenShown("DIALOG_MOTO_TEST", [this](QWidget* motors) {
                EXPECT_EQ(ui::itemText(motors, 6013), "内部巻取りﾓｰﾀｰ回転・開始");
                click(motors, 6013);
                EXPECT_EQ(ui::itemText(motors, 6013), "内部巻取りﾓｰﾀｰ回転・終了");
                click(motors, 6014);
                EXPECT_EQ(ui::itemText(motors, 6014), "外部巻取りﾓｰﾀｰ回転・終了");
                click(motors, 6013);
                EXPECT_EQ(ui::itemText(motors, 6013), "内部巻取りﾓｰﾀｰ回転・開始");
                // From here the printer refuses the request. The caption must stay at the stop
                // wording, since it shows what the motor does and not what was asked for.
                plugin->printer.change([](PrinterState& s) { s.motorRefused = true; });
                click(motors, 6014);
                EXPECT_EQ(ui::itemText(motors, 6014), "外部巻取りﾓｰﾀｰ回転・終了") << "a refusal changes nothing";
                click(motors, 2);
            });
            click(t, 6014);
            click(t, 2);
        });
        click(m, 6200);
    });
    EXPECT_EQ(count("BZS"), 1);
    EXPECT_EQ(count("LES"), 1);
    EXPECT_EQ(count("MIS"), 1);
    EXPECT_EQ(count("MES"), 1);
    // The first digit is the motor and the second 1 for start or 0 for stop. The clicks give first
    // motor on, second on, first off, and the refused stop of the second, which is recorded as
    // well because it was sent.
    const std::vector<std::string> runs = {"01", "11", "00", "10"};
    EXPECT_EQ(plugin->printer.state().motorRuns, runs);
}

TEST_F(Rz53Dialogs, TheSensorDialogShowsAndStepsTheSensorInUse)
{
    whenShown("DIALOG_RZ53RSE", [](QWidget* d) {
        whenShown("DIALOG_SENSOR", [](QWidget* s) {
            EXPECT_EQ(ui::itemText(s, 6705), "10");
            EXPECT_EQ(ui::itemText(s, 6706), "20");
            EXPECT_EQ(ui::itemText(s, 6703), "12");
            EXPECT_EQ(ui::itemText(s, 6601), "45");
            EXPECT_EQ(ui::itemText(s, 6704), "34");
            EXPECT_EQ(ui::itemText(s, 6506), "67");
            EXPECT_EQ(ui::itemChecked(s, 6505), true) << "automatic gap detection";
            for (int id : {6502, 6503}) EXPECT_EQ(ui::itemEnabled(s, id), false) << "no steps in automatic mode";
            for (int id : {6704, 6506, 6507, 6508, 6509, 6510})
                EXPECT_EQ(ui::itemEnabled(s, id), false) << "the mark sensor is not in use: " << id;
            // Switches the automatic detection off, which makes the step buttons available.
            click(s, 6504);
            EXPECT_EQ(ui::itemEnabled(s, 6502), true) << "manual: steps";
            click(s, 6502);
            EXPECT_EQ(ui::itemText(s, 6703), "13");
            click(s, 2);
        });
        click(d, 6003);
        click(d, 2);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    // The exact order of the requests matters. After the switch to manual the third character
    // turns from 0 to 1. The step is sent as a + behind the 12, and the request after it carries
    // 13 with the + gone, so one click must not step twice.
    const std::vector<std::string> taken = {"0000000000", "1001200340", "1011200340", "0000000000",
                                            "1011200340", "10112+0340", "0000000000", "1011300340"};
    EXPECT_EQ(plugin->printer.state().gmsTaken, taken);
}

// The memory-card test of the tests dialog, by card.
struct CardCase {
    const char* name;
    // The index in the list 6206, which the printer has to receive unchanged as the card's number.
    int card;
    const char* label;  // 6211
    const char* checked;
    const char* checkedUnit;
    bool refused;
};
class Rz53Cards : public Rz53Dialogs, public ::testing::WithParamInterface<CardCase> {};

TEST_P(Rz53Cards, ShowTheCardsCapacitiesScaled)
{
    const CardCase& c = GetParam();
    if (c.refused) boxes.then(ui::Button::Ok);
    std::map<int, std::string> shown;
    throughMaintenance([&](QWidget* m) {
        whenShown("DIALOG_RZ53RSE_TEST", [&](QWidget* t) {
            auto* cards = qobject_cast<QComboBox*>(ui::dialogItem(t, 6206));
            ASSERT_NE(cards, nullptr);
            ASSERT_EQ(cards->count(), 3);
            cards->setCurrentIndex(c.card);
            click(t, 6214);
            // Copied while the dialog is still open, as the checks run after it is gone.
            for (int id : {6211, 6207, 6208, 6209, 6212, 6210, 6213}) shown[id] = ui::itemText(t, id).value_or("");
            click(t, 2);
        });
        click(m, 6200);
    });
    EXPECT_EQ(plugin->printer.state().cardsTested, std::vector<int>{c.card});
    EXPECT_EQ(shown[6211], c.label);
    EXPECT_EQ(hasText(boxes, "カードのテスト中エラーが発生しました！"), c.refused);
    // After a refusal there are no capacities to compare; only the label of the card's kind and
    // the box have been checked.
    if (c.refused) return;
    EXPECT_EQ(shown[6208], "3");
    EXPECT_EQ(shown[6209], "8");
    EXPECT_EQ(shown[6212], "MB");
    EXPECT_EQ(shown[6210], c.checked);
    EXPECT_EQ(shown[6213], c.checkedUnit);
}

// The unit depends on the size: one checked capacity is shown as 8 MB and another as 3 KB. The
// built-in memory has a label of its own, and the two cards share the other one.
INSTANTIATE_TEST_SUITE_P(Rz53, Rz53Cards,
                         ::testing::Values(CardCase{"BuiltIn", 0, "ﾒﾓﾘﾁｪｯｸ正常容量：", "8", "MB", false},
                                           CardCase{"CardOne", 1, "残容量：", "3", "KB", false},
                                           CardCase{"CardTwoFails", 2, "残容量：", "", "", true}),
                         CaseName());

// The test-print dialog, from the tests dialog: its fields as chosen.
struct TestPrintCase {
    const char* name;
    std::vector<int> clicks;  // radios chosen
    const char* count;
    bool stop;     // 中止 pressed while it runs
    bool refused;  // the printer refuses the test
    bool countOffered;
    // Seven characters, three choices of one digit each and the count in four. A choice is the
    // radio's distance from the first of its group, which are 6075, 6082 and 6086. Clicking 6078
    // and 6084 with a count of 12 gives 3, 2, 0 and 0012, so 3200012.
    const char* sent;
};
class Rz53TestPrint : public Rz53Dialogs, public ::testing::WithParamInterface<TestPrintCase> {};

TEST_P(Rz53TestPrint, SendsTheChoicesAndRunsUntilDoneOrStopped)
{
    const TestPrintCase& c = GetParam();
    if (c.refused) {
        plugin->printer.setReplyByte("PTS", 16, '1');
        boxes.then(ui::Button::Ok);
    }
    bool enabledAfter = false, countEnabled = true;
    throughMaintenance([&](QWidget* m) {
        whenShown("DIALOG_RZ53RSE_TEST", [&](QWidget* t) {
            whenShown("DIALOG_RSE_TESTPRT", [&](QWidget* print) {
                // The first radio of each group is chosen at the start, which is why the case
                // without clicks sends 000 as its choices.
                EXPECT_EQ(ui::itemChecked(print, 6075), true);
                EXPECT_EQ(ui::itemChecked(print, 6082), true);
                EXPECT_EQ(ui::itemChecked(print, 6086), true);
                for (int id : c.clicks) click(print, id);
                // Read after the choices, because they decide whether the count is offered.
                countEnabled = ui::itemEnabled(print, 6089).value_or(false);
                ui::setItemText(print, 6089, c.count);
                // Set up before OK is clicked, as that click returns only once the test has ended.
                // The dialog is the timer's context, so the timer does not fire on a dialog that
                // is already gone.
                if (c.stop) QTimer::singleShot(300, print, [print] { click(print, 6096); });
                click(print, 1);
                enabledAfter = ui::itemEnabled(print, 1).value_or(false);
                click(print, 2);
            });
            click(t, 6021);
            click(t, 2);
        });
        click(m, 6200);
    });
    std::vector<std::string> pts;
    for (const auto& r : plugin->printer.requests())
        if (r.letters == "PTS") pts.push_back(r.fields);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0], c.sent);
    // PSP may go out only for the stop. A test that ends by itself or is refused must not send
    // one.
    EXPECT_EQ(count("PSP"), c.stop ? 1 : 0);
    EXPECT_TRUE(enabledAfter) << "OK is back once the test ends";
    EXPECT_EQ(countEnabled, c.countOffered) << "the count is for the normal form alone";
    EXPECT_EQ(hasText(boxes, "プリンターテストプリントする時にエラーが発生しました！"), c.refused);
}

INSTANTIATE_TEST_SUITE_P(
    Rz53, Rz53TestPrint,
    ::testing::Values(TestPrintCase{"Standard", {}, "1", false, false, true, "0000001"},
                      TestPrintCase{
                          "ThickLinesInTheMiddleTwelveTimes", {6078, 6084}, "12", false, false, true, "3200012"},
                      TestPrintCase{"BPatternOnTheRight", {6081, 6085}, "9999", false, false, true, "6309999"},
                      TestPrintCase{"EveryTwoSecondsUntilStopped", {6088}, "1", true, false, false, "0020001"},
                      TestPrintCase{"Refused", {}, "1", false, true, true, "0000001"}),
    CaseName());

TEST_F(Rz53Dialogs, TheMaintenancePrintOfTheJobsLabelWaitsUntilItIsOut)
{
    const std::size_t rowBytes = platform::gdi::bitmapRowBytes(320, 1);
    std::vector<std::uint8_t> bits(rowBytes * 240, 0xFF);
    // White rows with ink in every seventh byte. A row of 320 dots has 40 bytes, which is not a
    // multiple of 7, so the pattern shifts from row to row and a lost or swapped neighbouring row
    // shows up in the comparison.
    for (std::size_t i = 0; i < bits.size(); i += 7) bits[i] = 0x0F;
    platform::gdi::HBITMAP label = platform::gdi::createBitmap(320, 240, 1, 1, bits.data());
    // The job only borrows the bitmap, so the test keeps it until the dialogs have closed and then
    // deletes it.
    job.info.labelBitmap = label;
    boxes.then(ui::Button::Ok);  // the count refused
    bool waited = false;
    throughMaintenance([&](QWidget* m) {
        ui::setItemText(m, 6009, "0");
        // A count of 0 is refused with the box and prints nothing, so the single label counted
        // below belongs to the second click.
        click(m, 6012);
        EXPECT_TRUE(hasText(boxes, "パラメータ「発行枚数」は、1～9999"));
        ui::setItemText(m, 6009, "2");
        ui::setItemText(m, 6707, "200");
        // The handler only notes the dialog and does not click anything, so it has to close by
        // itself when the label is out.
        whenShown("DIALOG_WAIT_FINISH", [&waited](QWidget*) { waited = true; });
        click(m, 6012);
    });
    platform::gdi::deleteObject(label);
    EXPECT_TRUE(waited);
    EXPECT_EQ(plugin->printer.labelsPrinted(), 1);
    // Two copies are one label sent with a count of 2, not two labels sent.
    EXPECT_EQ(plugin->printer.copies(), 2);
    EXPECT_TRUE(plugin->printer.label().bits == bits);
    EXPECT_EQ(stored().settings.param(7), "200") << "saved before the print";
    EXPECT_EQ(boxes.shown().size(), 1u) << "no error after the label";
}

TEST_F(Rz53Dialogs, TheAccessCodesCanBeChangedAndAreKeptHashed)
{
    // Reads the file on every call, so the same lambda gives the value before and after the
    // change.
    const auto storedCode = [this] { return keyValue(plugin->readIni(), "MaintenanceCode"); };
    const std::string before = storedCode();
    // Two boxes are expected: the confirmation of the change and, later, the refusal of the old
    // code.
    boxes.then(ui::Button::Ok).then(ui::Button::Ok);
    throughMaintenance([](QWidget* m) {
        whenShown("DIALOG_RZ74_CODES", [](QWidget* c) {
            ui::setItemText(c, 6933, "731");
            ui::setItemText(c, 6934, "246");
            ui::setItemText(c, 6935, "246");
            click(c, 1);
        });
        click(m, 6930);
    });
    EXPECT_TRUE(hasText(boxes, "アクセスコードを変更しました。"));
    EXPECT_NE(storedCode(), before) << plugin->readIni();
    EXPECT_NE(storedCode().find('$'), std::string::npos) << "salt and hash";
    EXPECT_EQ(plugin->readIni().find("=246"), std::string::npos) << "never in the clear";
    bool opened = false;
    prompts.then(std::string("731"));
    whenShown("DIALOG_RZ53RSE", [&opened](QWidget* d) {
        // As in the wrong-code test, the dialog is closed if it should open after all, so that the
        // run ends and the flag tells.
        whenShown("DIALOG_MAINTENANCE", [&opened](QWidget* m) {
            opened = true;
            click(m, 2);
        });
        click(d, 6306);
        click(d, 2);
    });
    EXPECT_EQ(plugin->e.YvPrPrinterSetup(nullptr, 1, &job.info), 1);
    EXPECT_FALSE(opened) << "the old code opens nothing any more";
    EXPECT_TRUE(hasText(boxes, "アクセスコードが違います。"));
}

TEST_F(Rz53Dialogs, TheWaitDialogWithoutAJobWaitsToBeClosed)
{
    // Checked before the call, as calling a null entry would end the whole test program.
    ASSERT_NE(plugin->waitJobEnd, nullptr) << "exported as YvPrWaitJobEnd";
    whenShown("DIALOG_WAIT_FINISH", [](QWidget* w) {
        EXPECT_EQ(ui::itemEnabled(w, 2), true);
        click(w, 2);
    });
    // With no job to wait for the dialog cannot finish by itself, so its close button has to be
    // enabled from the start. The call returns 1 after that click.
    EXPECT_EQ(plugin->waitJobEnd(nullptr, 0, nullptr), 1);
}

// The program upgrade of the maintenance dialog: the file in 512-byte
// blocks, or the printer's refusal.
struct FirmwareCase {
    const char* name;
    std::size_t size;
    int installResult;  // INR
    // 0 when the printer refuses the install mode: no block and no closing INE may follow.
    int blocks;         // IDS sent
    const char* shown;
};
class Rz53Firmware : public Rz53Dialogs, public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(Rz53Firmware, GoesInBlocksAfterTheQuestion)
{
    const FirmwareCase& c = GetParam();
    const std::filesystem::path file = plugin->root / "rz53.bin";
    std::string bytes(c.size, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 13 + 1);
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the dialog opens it.
    std::ofstream(file, std::ios::binary) << bytes;
    plugin->printer.change([&](PrinterState& s) { s.installResult = c.installResult; });
    boxes.then(ui::Button::Yes).then(ui::Button::Ok);
    throughMaintenance([&](QWidget* m) {
        // The path is queued once the maintenance dialog is open, right before the click that asks
        // for it.
        prompts.then(file.string());
        click(m, 6220);
    });
    EXPECT_TRUE(hasText(boxes, "RZ-53RSeをこのファイルでバージョンアップして宜しいですか。"));
    EXPECT_TRUE(hasText(boxes, c.shown)) << (boxes.shown().size() > 1 ? boxes.shown()[1].text : "no second box");
    EXPECT_EQ(count("IDS"), c.blocks);
    EXPECT_EQ(count("INE"), c.blocks ? 1 : 0);
    if (c.blocks) {
        std::string expected = bytes;
        // The last block is filled up with zero bytes: 700 bytes go as two blocks of 512, so 324
        // zeros follow the file's 700.
        expected.resize(std::size_t(c.blocks) * 512, '\0');
        EXPECT_EQ(plugin->printer.firmware(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Rz53, Rz53Firmware,
                         ::testing::Values(FirmwareCase{"TwoBlocks", 700, 0, 2, "更新データの転送が終了しました。"},
                                           FirmwareCase{"NotInInstallMode", 700, 903, 0,
                                                        "プログラムインストールできません。"}),
                         CaseName());

// The status dialog: the printer's odometers against the distance kept
// (whole millimetres), the warning distance, and the status every tick.
struct OdometerCase {
    const char* name;
    int warningKm;
    // labelMm is compared with the warning distance, and bodyMm with storedMm, the distance kept
    // in the settings file.
    std::int64_t labelMm, bodyMm, storedMm;
    std::vector<ui::Button> answers;  // boxes in order
    // Says whether the warning box is expected. The answers have to match it, as each box takes
    // one of them.
    bool warned;
    std::int64_t storedAfter, printerAfter;
    const char* shownBody;  // 6607
};
class Rz53Odometer : public Rz53Dialogs, public ::testing::WithParamInterface<OdometerCase> {};

void waitForText(QWidget* d, int id)
{
    // Runs the event loop so that the dialog's timer can tick, and returns at the first text.
    // After 400 rounds, about two to four seconds, it gives up without a message and the caller's
    // comparison fails.
    for (int i = 0; i < 400 && ui::itemText(d, id).value_or("").empty(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(5);
    }
}

TEST_P(Rz53Odometer, AsksBeforeAShorterDistanceIsKeptOrWritten)
{
    const OdometerCase& c = GetParam();
    plugin->printer.change([&](PrinterState& s) {
        s.warningKm = c.warningKm;
        s.labelMm = c.labelMm;
        s.bodyMm = c.bodyMm;
    });
    // The printer's own key, whatever section the file ends with.
    ASSERT_TRUE(platform::ini::writeString((plugin->root / "Ini" / "MARQUILL.INI").string(), plugin->build.section,
                                           "PRTDIST00", std::to_string(c.storedMm)));
    for (ui::Button b : c.answers) boxes.then(b);
    std::string shown;
    throughMaintenance([&](QWidget* m) {
        whenShown("DIALOG_DISPLAY", [&](QWidget* s) {
            // Read before the wait, as the distance has to be there when the dialog opens, while
            // the status fields fill with the first tick.
            shown = ui::itemText(s, 6607).value_or("");
            waitForText(s, 6603);
            EXPECT_EQ(ui::itemText(s, 6603), " 25.3");
            EXPECT_EQ(ui::itemText(s, 6614), " 21.0");
            EXPECT_EQ(ui::itemText(s, 6604), "777～800") << "rank 3";
            EXPECT_EQ(ui::itemText(s, 6605), "閉");
            EXPECT_EQ(ui::itemText(s, 6602), "0.95");
            EXPECT_EQ(ui::itemText(s, 6617), "2.02");
            EXPECT_EQ(ui::itemText(s, 6618), "不定位置");
            click(s, 2);
        });
        click(m, 6720);
    });
    EXPECT_EQ(shown, c.shownBody);
    EXPECT_EQ(hasText(boxes, "ヘッド切れ警告距離に達しました！"), c.warned);
    EXPECT_EQ(boxes.pending(), 0u) << "every box expected came";
    // The line break is part of the search, so a longer number that begins with the same digits
    // does not match.
    EXPECT_NE(plugin->readIni().find("PRTDIST00=" + std::to_string(c.storedAfter) + "\n"), std::string::npos)
        << plugin->readIni();
    EXPECT_EQ(plugin->printer.state().bodyMm, c.printerAfter);
}

using ui::Button;
// The label distance has to pass the warning: exactly 5 km, 5000000 mm, is quiet and one metre
// more warns. A printer ahead of the file is taken over without a question. When it is behind,
// 1000000 against 2000001, Yes writes the kept value to the printer. No leads to a second
// question, where Yes takes the shorter value into the file and No leaves both as they are, with
// the kept one shown.
INSTANTIATE_TEST_SUITE_P(
    Rz53, Rz53Odometer,
    ::testing::Values(
        OdometerCase{"LabelAtTheWarning", 5, 5000000, 7000000, 6000000, {}, false, 7000000, 7000000, "7.000000"},
        OdometerCase{
            "LabelPastTheWarning", 5, 5001000, 7000000, 6000000, {Button::Ok}, true, 7000000, 7000000, "7.000000"},
        OdometerCase{"ShorterWrittenBack", 30, 0, 1000000, 2000001, {Button::Yes}, false, 2000001, 2000001, "2.000001"},
        OdometerCase{
            "ShorterKept", 30, 0, 1000000, 2000001, {Button::No, Button::Yes}, false, 1000000, 1000000, "1.000000"},
        OdometerCase{
            "ShorterNeither", 30, 0, 1000000, 2000001, {Button::No, Button::No}, false, 2000001, 1000000, "2.000001"}),
    CaseName());

TEST_F(Rz53Dialogs, TheWarningDistanceIsHeldTo1To250)
{
    // Values outside are moved to the nearest limit and not refused: 0 and an empty field become
    // 1, 300 becomes 250, and 42 goes through unchanged.
    for (const auto& [typed, sent] :
         {std::pair{"0", 1}, std::pair{"", 1}, std::pair{"300", 250}, std::pair{"42", 42}}) {
        SCOPED_TRACE(typed);
        throughMaintenance([&](QWidget* m) {
            whenShown("DIALOG_DISPLAY", [&](QWidget* s) {
                ui::setItemText(s, 6601, typed);
                // 6620 sends the distance to the printer, and the dialog is then closed with 2.
                // Each round opens the dialogs anew, and the result is read from the printer's
                // state.
                click(s, 6620);
                click(s, 2);
            });
            click(m, 6720);
        });
        EXPECT_EQ(plugin->printer.state().warningKm, sent);
    }
}

}  // namespace
}  // namespace rz74::testing
