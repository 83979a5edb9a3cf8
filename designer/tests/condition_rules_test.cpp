// The print-condition dialog's enabling by type class and the couplings of
// its option controls, as functions of the controls' states: a table of
// printer types, starting states and clicks with the states they give.
#include "condition_rules.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

#include <vector>

namespace designer::condition {
namespace {

// What one control must look like at the end. Both states are compared, so a control that is
// greyed but still checked counts as a difference.
struct Expect {
    int id;
    bool enabled, checked;
};

// One row of the table: how the dialog comes to the type, what is checked by then, what is
// clicked, and what must result.
struct RuleCase {
    const char* name;
    std::uint16_t type;
    bool changeOfPrinter;           // a switch to the type, else the dialog's start
    std::vector<int> checkedFirst;  // as the condition's option bits show them
    std::vector<int> clicks;        // check boxes toggle, radios are chosen
    std::vector<Expect> expect;
    // Whether the printer offers number A, and whether it offers B and C. The rows for card 4 show
    // the effect: {true, false} keeps kOverride2 disabled after cutting is switched on, and
    // {false, true} does the same to kOverride1. Rows that leave it out offer both.
    Offers offers = {true, true};
};
WMS_CASE_PRINTS_NAME(RuleCase)

const RuleCase kRules[] = {
    {"Scsi0StartWithoutCutting",
     0,
     false,
     {},
     {},
     {{kPrinterNo, false, false},
      {kBit1Clear, false, false},
      {kPeel, false, false},
      {kBit7, false, false},
      {kCutNum, false, false},
      {kOverride2, false, false}}},
    {"Scsi0StartCuttingOffersSensorAndPeel",
     0,
     false,
     {kBit2},
     {},
     {{kBit1Clear, true, false}, {kBit1Set, true, false}, {kPeel, true, false}, {kBit5, true, false}}},
    {"RzLan15RibbonSaveClearedAndNumberOffered",
     15,
     false,
     {kBit6},
     {},
     {{kBit6, false, false}, {kPrinterNo, true, false}}},
    {"Port3CutEveryAndBackFeedOff",
     3,
     true,
     {kBit5, kBit0Set},
     {},
     {{kBit5, false, false}, {kBit0Set, false, false}, {kBit0Clear, true, true}, {kPrinterNo, false, false}}},
    {"Port6OffersBackFeed", 6, true, {}, {}, {{kBit0Set, true, false}, {kBit6, false, false}}},
    // Its class takes rewinding too, but the option dependencies give it
    // back to every type below 128.
    {"Qkd14HasNoPeelCutEveryOrRibbonSave",
     14,
     false,
     {kBit2},
     {},
     {{kBit3, true, false},
      {kPeel, false, false},
      {kBit5, false, false},
      {kBit6, false, false},
      {kPrinterNo, true, false}}},
    {"Postek17BackFeedFixed",
     17,
     false,
     {kBit0Clear},
     {},
     {{kBit0Set, false, true}, {kBit0Clear, false, false}, {kBit2, false, false}, {kPeel, false, false}}},
    {"Queue128OnlyItsSettings",
     128,
     true,
     {},
     {},
     {{kSettings, true, false},
      {kBit2, false, false},
      {kSpeed, false, false},
      {kCutNum, false, false},
      {kBit5, false, false}}},
    {"Queue140CuttingAndSensor",
     140,
     true,
     {kBit2},
     {},
     {{kBit2, true, true},
      {kBit5, true, false},
      {kBit1Set, true, false},
      {kSpeed, false, false},
      {kSettings, false, false},
      {kCutNum, false, false}}},
    {"PlugIn266CallbackEnablesTheRest",
     266,
     false,
     {kBit2},
     {},
     {{kPrinterNo, false, false}, {kPeel, false, false}, {kBit3, true, false}, {kBit5, true, false}}},
    {"Card4PeelTakesCutEveryAndRewind",
     4,
     false,
     {kBit2},
     {kPeel},
     {{kPeel, true, true}, {kBit5, false, false}, {kBit3, false, false}}},
    {"Card4CutEveryAndLastCutForceNoForcedFeed",
     4,
     false,
     {kBit5, kBit7, kBits89None},
     {},
     {{kBit7, true, true},
      {kBits89None, true, true},
      {kBit8, false, false},
      {kBit9, false, false},
      {kPeel, false, false},
      {kBit3, false, false}}},
    {"Card4LastCutOnlyWithNoForcedFeed", 4, false, {kBit5, kBit8}, {}, {{kBit7, false, false}, {kBit8, true, true}}},
    {"Scsi1RewindInnerCutterForcesNone",
     1,
     false,
     {kBit2, kBit3, kBit10Set, kBit9},
     {},
     {{kBit10Set, true, true},
      {kBits89None, true, true},
      {kBit9, false, false},
      {kBit5, false, false},
      {kPeel, false, false}}},
    {"Scsi1RewindOuterCutterLeavesForcedFeed",
     1,
     false,
     {kBit2, kBit3, kBit10Clear, kBit9},
     {},
     {{kBit10Clear, true, true}, {kBit9, true, true}, {kBit8, true, false}}},
    {"RzLan15RewindKeepsCutEvery", 15, false, {kBit2, kBit3, kBit5}, {}, {{kBit5, true, true}, {kBit3, true, true}}},
    {"Scsi0BackFeedOffTakesRibbonSave",
     0,
     false,
     {kBit0Set, kBit6},
     {kBit0Clear},
     {{kBit6, false, false}, {kBit0Clear, true, true}, {kBit0Set, true, false}}},
    {"Scsi0BackFeedOnGivesRibbonSaveBack", 0, false, {kBit0Clear}, {kBit0Set}, {{kBit6, true, false}}},
    {"Card7BackFeedOnLeavesRibbonSaveOff", 7, false, {kBit0Clear}, {kBit0Set}, {{kBit6, false, false}}},
    {"Card4CutOffTakesSensorPeelAndRewind",
     4,
     false,
     {kBit2, kPeel},
     {kBit2},
     {{kBit1Clear, false, false},
      {kBit1Set, false, false},
      {kPeel, false, false},
      {kBit3, false, false},
      {kBit5, true, false},
      {kOverride2, false, false}}},
    {"Card4CutOnOffersNumbersBAndC",
     4,
     false,
     {kBit1Clear},
     {kBit2},
     {{kBit1Clear, true, true}, {kOverride2, true, false}, {kOverride3, true, false}}},
    {"Card4CutOnWithoutNumbersBAndC", 4, false, {kBit1Clear}, {kBit2}, {{kOverride2, false, false}}, {true, false}},
    {"Card4CutEveryOffLastCutAndCountGo",
     4,
     false,
     {kBit5, kBit7, kBits89None},
     {kBit5},
     {{kBit7, false, false}, {kCutNum, false, false}, {kOverride1, false, false}, {kBit8, true, false}}},
    {"Card4CutEveryOnOffersCountAndNumberA",
     4,
     false,
     {kBits89None},
     {kBit5},
     {{kCutNum, true, false}, {kOverride1, true, false}, {kBit7, true, false}}},
    {"Card4CutEveryOnWithoutNumberA", 4, false, {kBits89None}, {kBit5}, {{kOverride1, false, false}}, {false, true}},
};

// Tells the two kinds of click apart: a radio button stays chosen when clicked again, while a
// check box changes over.
bool isRadio(int id)
{
    return id == kBit0Clear || id == kBit0Set || id == kBit1Clear || id == kBit1Set || id == kBits89None ||
           id == kBit8 || id == kBit9 || id == kBit10Clear || id == kBit10Set;
}

class Rules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rules, StatesAfterStartSwitchAndClicks)
{
    const RuleCase& c = GetParam();
    ControlStates s;
    // These states go in before the rules run, because the rules may take them back. Type 15
    // starts with kBit6 checked and must end with it cleared and disabled.
    for (int id : c.checkedFirst) s[id].checked = true;
    // A switch of printer is one call, whereas the start of the dialog needs the enabling by class
    // first and the couplings after it. Both paths then share the update of the option
    // dependencies below.
    if (c.changeOfPrinter) {
        changeOfPrinter(s, c.type);
    } else {
        enableByClass(s, c.type);
        startCouplings(s, c.type, c.offers);
    }
    UpdateCondOptionsFnV(s, c.type, c.offers);
    for (int id : c.clicks) {
        // The clicked control gets its new state before the rules hear of it, as the command
        // handler reads the state after the click. In Card4CutOffTakesSensorPeelAndRewind kBit2
        // starts checked, becomes unchecked here, and optionCommand and the update then have to
        // take peel and sensor away. Nothing here clears the other radio buttons of a group:
        // Scsi0BackFeedOffTakesRibbonSave expects kBit0Set to go off through the rules.
        s[id].checked = isRadio(id) ? true : !s[id].checked;
        optionCommand(s, id, c.type, c.offers);
        // The dependencies are worked out again just for controls that updatesOptions names, so a
        // control missing from that function shows up as a wrong final state.
        if (updatesOptions(id)) UpdateCondOptionsFnV(s, c.type, c.offers);
    }
    // Controls a row does not list are not compared, so a new coupling needs its own entry to be
    // covered.
    for (const Expect& e : c.expect) {
        EXPECT_EQ(s.enabled(e.id), e.enabled) << "enabled " << e.id;
        EXPECT_EQ(s.checked(e.id), e.checked) << "checked " << e.id;
    }
}

INSTANTIATE_TEST_SUITE_P(Condition, Rules, ::testing::ValuesIn(kRules), platform::testing::CaseName{});

// Checks the class functions at the edges of their ranges: 128 and 255 belong to the Windows
// drivers, while 127 and 256 lie just outside.
TEST(Condition, TypeClassesCoverTheirRanges)
{
    EXPECT_TRUE(isWindowsDriverType(128));
    EXPECT_TRUE(isWindowsDriverType(255));
    EXPECT_FALSE(isWindowsDriverType(256));
    EXPECT_FALSE(isWindowsDriverType(127));
    for (std::uint16_t t : {4, 7, 8, 10, 12, 13}) EXPECT_TRUE(isCutCardType(t)) << t;
    // The cut card types are not one unbroken range: 5 and 11 lie between members of the class,
    // and 14 and 15 follow right behind its last one.
    for (std::uint16_t t : {5, 11, 14, 15}) EXPECT_FALSE(isCutCardType(t)) << t;
}

}  // namespace
}  // namespace designer::condition
