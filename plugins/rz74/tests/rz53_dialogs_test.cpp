// The RZ53RSE V2 build's print-condition callback on the offscreen
// platform, in a stand-in of the host's dialog: which options go together
// (no cutter, peeling and the outer take-up apart, the forced-issue radios
// only with the port's leave) and the checks before the host may close.
#include "fixture.h"
#include "host_dialog.h"

#include "printengine/protocols/rz53/params.h"
#include "printengine/protocols/rz53/settings.h"

#include "platform/ui/dialog_items.h"
#include "platform/ui/message.h"

#include <vector>

namespace rz74::testing {
namespace {

namespace ui = platform::ui;
namespace rz53 = printengine::protocols::rz53;
using platform::testing::CaseName;

constexpr std::uint32_t kSelectionChanged = 1u << 16;

struct CallbackCase {
    const char* name;
    std::vector<int> checked;  // before the call
    char forcedIssue;          // parameter 46
    std::uint32_t message, phase, command;
    std::int32_t returned;
    std::vector<int> enabledAfter, disabledAfter, checkedAfter, uncheckedAfter;
};

class Rz53Host : public ::testing::Test {
protected:
    void SetUp() override { plugin = std::make_unique<PlugIn>(rz53Build()); }
    void writeSettings(char forcedIssue, std::uint32_t address)
    {
        rz53::Rz53Settings s = rz53::RzDefaultPortSettings();
        s.setParam(46, forcedIssue - '0');
        plugin->writeIni("[RZ53RSeV2 Info]\nRZ00=" + rz53::settingsText(address, s) + "\n");
    }
    std::unique_ptr<PlugIn> plugin;
    Job job{400, 300};
    ui::ScriptedResponder boxes;
};
class Rz53Condition : public Rz53Host, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(Rz53Condition, KeepsTheOptionsThatGoTogether)
{
    const CallbackCase& c = GetParam();
    writeSettings(c.forcedIssue, plugin->address);
    {
        // The host's dialog opened first, as it always does: the port's
        // settings are read then.
        HostConditionDialog opened;
        HostRecord record{1, 0, job.header.data(), &job.condition};
        plugin->e.YvPrCondDlgCB(&opened.widget, kOpening, 0, 0, &record);
    }
    HostConditionDialog host;
    for (int id : c.checked) ui::checkItem(&host.widget, id, true);
    HostRecord record{c.phase, 0, job.header.data(), &job.condition};
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, c.message, c.command, 0, &record), c.returned);
    EXPECT_EQ(record.result, std::uint32_t(c.returned));
    for (int id : c.enabledAfter) EXPECT_EQ(ui::itemEnabled(&host.widget, id), true) << id;
    for (int id : c.disabledAfter) EXPECT_EQ(ui::itemEnabled(&host.widget, id), false) << id;
    for (int id : c.checkedAfter) EXPECT_EQ(ui::itemChecked(&host.widget, id), true) << id;
    for (int id : c.uncheckedAfter) EXPECT_EQ(ui::itemChecked(&host.widget, id), false) << id;
    EXPECT_TRUE(boxes.shown().empty());
}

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
    job.condition.override1 = 465;
    HostRecord record{1, 0, job.header.data(), &job.condition};
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, kCommand, 20715, 0, &record), 1);
    EXPECT_EQ(ui::itemText(&host.widget, 20107), "464");
}

// OK in the host's dialog: what keeps it open, with the box it shows.
struct ClosingCase {
    const char* name;
    bool address;
    bool peel;
    std::uint16_t speed;
    const char* model;  // the printer's header
    std::int32_t returned;
    const char* shown;  // part of the box's text; null: no box
};
class Rz53Closing : public Rz53Host, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(Rz53Closing, LetsTheHostCloseOnlyForThisPrinter)
{
    const ClosingCase& c = GetParam();
    writeSettings('0', c.address ? plugin->address : 0);
    plugin->printer.change([&](PrinterState& s) { s.header = c.model; });
    if (c.shown) boxes.then(ui::Button::Ok);
    HostConditionDialog host;
    ui::checkItem(&host.widget, 20704, true);
    ui::checkItem(&host.widget, 20706, c.peel);
    job.condition.speed = c.speed;
    HostRecord record{0, 0, job.header.data(), &job.condition};
    EXPECT_EQ(plugin->e.YvPrCondDlgCB(&host.widget, kCommand, 1, 0, &record), c.returned);
    EXPECT_EQ(record.result, std::uint32_t(c.returned));
    if (!c.shown) {
        EXPECT_TRUE(boxes.shown().empty());
        return;
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find(c.shown), std::string::npos) << boxes.shown()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Rz53, Rz53Closing,
                         ::testing::Values(ClosingCase{"ThisPrinter", true, false, 150, "53200", 0, nullptr},
                                           ClosingCase{"PeelingAt100", true, true, 100, "53200", 0, nullptr},
                                           ClosingCase{"PeelingFaster", true, true, 101, "53200", 1, "70～100mm/s"},
                                           ClosingCase{"NoAddress", false, false, 100, "53200", 1,
                                                       "IP アドレスを設定してください！"},
                                           ClosingCase{"AnRz74", true, false, 100, "74200", 1, "RZ74S"}),
                         CaseName());

}  // namespace
}  // namespace rz74::testing
