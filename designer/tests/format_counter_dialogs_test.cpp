// The format counters, grid and print-method dialogs through the
// designer's commands on the offscreen platform: what OK stores in the
// header or the grid, the counters' refusals storing nothing, the limits of
// the grid, and the print method's controls of a new format.
#include "dialog_script.h"
#include "format_dialogs.h"
#include "platform/test_cases.h"

#include <gtest/gtest.h>

namespace designer::testing {
namespace {

using app::kIdCancel;
using app::kIdOk;

// The overrides run the real dialogs without a parent window on this struct's runner, so a script
// queued in runner.scripts under the dialog's name plays the user. The counters dialog sends its
// refusals to the messages member here, which is separate from the one CountersEnv hands to the
// frame, so a check for a refusal has to read host.messages.
struct CountersHost : ScriptedHost {
    ScriptedRunner runner;
    RecordingMessages messages;
    // Lent to the grid dialog next to the grid settings and read back after OK. It starts at 1,
    // the value a refused step of 0 has to leave in place.
    int moveStep = 1;
    bool countersDialog(labelformat::FmtHeader& h) override
    {
        return app::runCountersDialog(nullptr, runner, messages, h);
    }
    bool printMethodDialog(labelformat::FmtHeader& h) override { return app::runPrintMethodDialog(nullptr, runner, h); }
    bool gridDialog(GridSettings& grid) override { return app::runGridDialog(nullptr, runner, grid, moveStep); }
};

// Member order matters: frame is built from messages, conditions, host and dialogs, so these have
// to be declared before it and outlive it. The constructor body sets the ini folder before
// frame.start, so the frame starts with that setting in place.
struct CountersEnv {
    platform::testing::TempDir dir;
    RecordingMessages messages;
    FakeConditions conditions;
    CountersHost host;
    ScriptedDialogs dialogs;
    Frame frame{messages, conditions, host, dialogs};
    CountersEnv()
    {
        useIniIn(dir.path());
        frame.start(std::nullopt);
    }
    labelformat::FmtHeader& header() { return frame.document().header(); }
};

// The number goes in as decimal text with its sign, so -3 is typed as "-3".
Step type(int id, int value)
{
    return {Act::Text, id, std::to_string(value)};
}
const Step kOk{Act::Press, kIdOk}, kCancel{Act::Press, kIdCancel};
// which counts from 0 and shifts the four control ids by a whole stride: counter(1, -3, -1, -10,
// 0) types into the second counter's value, step, minimum and maximum. No closing press is
// included, so each case joins its own.
Script counter(int which, int value, int step, int least, int most)
{
    const int at = which * app::kCounterIdStride;
    return {type(app::kIdCounterValue + at, value), type(app::kIdCounterStep + at, step),
            type(app::kIdCounterMinimum + at, least), type(app::kIdCounterMaximum + at, most)};
}
Script joined(Script a, const Script& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// errors lists the refusals in the order raised. stored decides which half of the test runs: with
// false the header must be untouched, with true it is compared with the fixed numbers of
// BothStored, so a second stored case would need expectations of its own.
struct CounterCase {
    const char* name;
    Script script;
    std::vector<std::uint16_t> errors;
    bool stored;
};
WMS_CASE_PRINTS_NAME(CounterCase)

const CounterCase kCounterCases[] = {
    {"BothStored", joined(joined(counter(0, 5, 1, 1, 99), counter(1, -3, -1, -10, 0)), {kOk}), {}, true},
    // A refusal of counter 2 keeps counter 1's typed values out of the
    // header too: Cancel then leaves the format as it was.
    {"SecondMaximumBelowMinimum40023",
     joined(joined(counter(0, 5, 1, 1, 99), counter(1, 0, 1, 5, 4)), {kOk, kCancel}),
     {40023},
     false},
    {"FirstValueAboveMaximum40024", joined(counter(0, 100, 1, 1, 99), {kOk, kCancel}), {40024}, false},
    {"ValueBelowMinimum40024", joined(counter(1, -11, -1, -10, 0), {kOk, kCancel}), {40024}, false},
};

class FormatCountersDialog : public ::testing::TestWithParam<CounterCase> {};

// A refused OK leaves the dialog open, which is why the scripts of those cases go on with Cancel.
TEST_P(FormatCountersDialog, StoresBothOrNeither)
{
    const CounterCase& c = GetParam();
    CountersEnv env;
    // The whole encoded header is kept, so a stray change outside the counter fields would show as
    // well.
    const std::string before = labelformat::encodeHeader(env.header());
    env.host.runner.scripts["DIALOG_FMTCNT"] = {c.script};
    env.frame.FmtCommandFnV(2853);  // the second id of the counters command
    EXPECT_EQ(env.host.runner.run, std::vector<std::string>{"DIALOG_FMTCNT"});
    EXPECT_EQ(env.host.messages.errors, c.errors);
    EXPECT_EQ(env.frame.document().changed(), c.stored);
    if (!c.stored) {
        EXPECT_EQ(labelformat::encodeHeader(env.header()), before);
        return;
    }
    const labelformat::FmtHeader& h = env.header();
    EXPECT_EQ(h.counterValues[0], 5);
    EXPECT_EQ(h.counterSteps[0], 1);
    EXPECT_EQ(h.counterMinimums[0], 1);
    EXPECT_EQ(h.counterMaximums[0], 99);
    EXPECT_EQ(h.counterValues[1], -3);
    EXPECT_EQ(h.counterSteps[1], -1);
    EXPECT_EQ(h.counterMinimums[1], -10);
    EXPECT_EQ(h.counterMaximums[1], 0);
}

INSTANTIATE_TEST_SUITE_P(Counters, FormatCountersDialog, ::testing::ValuesIn(kCounterCases),
                         platform::testing::CaseName{});

TEST(FormatCountersDialog, OptionsAreFormatFlagsFourAndFive)
{
    CountersEnv env;
    // Flag 0x10 starts set and 0x20 clear, and each option is pressed once, so the two trade
    // places: 0x11 becomes 0x21. Bit 0x1 belongs to neither option and has to come through OK
    // unchanged.
    env.header().formatFlags = 0x10 | 0x1;
    env.host.runner.scripts["DIALOG_FMTCNT"] = {
        {{Act::Press, app::kIdCounterOption}, {Act::Press, app::kIdCounterOption + app::kCounterIdStride}, kOk}};
    env.frame.FmtCommandFnV(2004);
    EXPECT_EQ(env.header().formatFlags, 0x20u | 0x1u);
}

// x, y and step are typed, shown and snapping are pressed, and the last three fields are what must
// be found afterwards. For a refused number the expectation is the old value.
struct GridCase {
    const char* name;
    int x, y, step;
    bool shown, snapping;
    std::uint16_t pitchX, pitchY;
    int moveStep;
};
WMS_CASE_PRINTS_NAME(GridCase)

// The grid starts at pitches 10, move step 1, nothing shown.
const GridCase kGridCases[] = {
    {"PitchesAndStepTaken", 25, 100, 5, true, true, 25, 100, 5},
    {"ZeroAndTooLargeKeepTheOld", 0, 101, 0, false, true, 10, 10, 1},
    {"LeastTaken", 1, 1, 100, true, false, 1, 1, 100},
};

class GridDialog : public ::testing::TestWithParam<GridCase> {};

// Numbers out of range are dropped quietly while the rest of the dialog is stored: with 0, 101 and
// 0 typed, the pitches stay 10 and 10 and the step 1, yet snapping is still taken.
TEST_P(GridDialog, PitchesWithinLimitsOnly)
{
    const GridCase& c = GetParam();
    CountersEnv env;
    // The defaults leave both check boxes off, so one press below switches a box on.
    env.frame.workspace().grid = {};
    Script script{type(app::kIdGridX, c.x), type(app::kIdGridY, c.y), type(app::kIdGridMoveStep, c.step)};
    if (c.shown) script.push_back({Act::Press, app::kIdGridShown});
    if (c.snapping) script.push_back({Act::Press, app::kIdGridSnapping});
    script.push_back(kOk);
    env.host.runner.scripts["DIALOG_GRID"] = {script};
    env.frame.FmtCommandFnV(2129);
    const GridSettings& g = env.frame.workspace().grid;
    EXPECT_EQ(g.pitchX, c.pitchX);
    EXPECT_EQ(g.pitchY, c.pitchY);
    EXPECT_EQ(g.flags, (c.shown ? 1 : 0) | (c.snapping ? 2 : 0));
    EXPECT_EQ(env.host.moveStep, c.moveStep);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridDialog, ::testing::ValuesIn(kGridCases), platform::testing::CaseName{});

// A new format's method 0x2034 shows bits 0x4, 0x10, 0x20 and 0x2000 set;
// OK rebuilds the table's bits from the controls and keeps the others.
TEST(PrintMethodDialog, NewFormatBitsShownAndRebuilt)
{
    CountersEnv env;
    ASSERT_EQ(env.header().printMethodFlags, 0x2034u);
    env.header().printMethodFlags |= 0x40000000;  // outside the table
    // A row of the table owns two consecutive control ids, so row 3 starts at kIdMethodFirst + 6,
    // and id(bit) + 1 is the row's second control. A bit that is not in the table gives 0.
    const auto id = [](std::uint32_t bit) {
        const auto bits = printMethodBits();
        for (std::size_t i = 0; i < bits.size(); ++i)
            if (bits[i].bit == bit) return app::kIdMethodFirst + 2 * static_cast<int>(i);
        return 0;
    };
    std::vector<std::uint32_t> shownSet;
    // The hook sees the dialog before the script has pressed anything, so it collects the bits as
    // loaded from the header. It walks the table, hence the expected 0x20, 0x2000, 0x10, 0x4 is in
    // table order and not in numeric order.
    env.host.runner.shown = [&](QDialog& d) {
        for (const MethodBit& b : printMethodBits())
            if (ui::itemChecked(&d, id(b.bit)).value_or(false)) shownSet.push_back(b.bit);
    };
    // Starting from 0x2034, the presses take out 0x10, through its row's second control, and 0x4,
    // and they add 0x4000 and 0x800. The untouched 0x20 and 0x2000 stay, and 0x40000000 is carried
    // over from the old flags.
    env.host.runner.scripts["DIALOG_FMT_METHOD"] = {{{Act::Press, id(0x10) + 1},
                                                     {Act::Press, id(0x4000)},
                                                     {Act::Press, id(0x800)},
                                                     {Act::Press, id(0x4)},
                                                     type(app::kIdMethodCopies, 2),
                                                     type(app::kIdMethodInserted, 3),
                                                     kOk}};
    env.frame.FmtCommandFnV(2003);
    EXPECT_EQ(shownSet, (std::vector<std::uint32_t>{0x20, 0x2000, 0x10, 0x4}));
    EXPECT_EQ(env.header().printMethodFlags, 0x40000000u | 0x4000 | 0x20 | 0x2000 | 0x800);
    EXPECT_EQ(env.header().printMethodNumber1, 2);
    EXPECT_EQ(env.header().printMethodNumber2, 3);
    EXPECT_TRUE(env.frame.document().changed());
}

}  // namespace
}  // namespace designer::testing
