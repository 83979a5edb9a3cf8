// Counters, increments, totals, print and unit numbers by the examples of
// their rules, and the counters of a job whose dispatch fails: the numbers
// go on without a gap or a repeat, in MARQUILL.INI and in the format file.
#include "compose_fixture.h"

#include "counters.h"
#include "platform/ini.h"
#include "platform/test_cases.h"
#include "render.h"

#include <cstring>
#include <functional>

namespace printengine::testing {
namespace {

lt::Object counter(int slot, std::uint16_t width = 1)
{
    lt::Object o = object(7, 0x80, width);
    o.flags = static_cast<std::uint16_t>(0x80 | slot);
    return o;
}

// An item jump that always goes to object number target.
lt::Object jumpTo(std::uint16_t target)
{
    lt::Object o = object(22, 0x80, 0, 24);
    lt::put16(o.record, 0, 1);
    lt::put16(o.record, 2, target);
    return o;
}

class CounterTest : public ComposeTest {
protected:
    std::string globalCounter(const char* key) const
    {
        return platform::ini::readString((dir / "MARQUILL.INI").string(), "Global Counter", key);
    }
    // A composition whose values are printed (or only shown).
    std::string compose(std::size_t row, int first = 1, bool printed = true)
    {
        if (printed)
            state().FmtKindFlagDW |= kPrintPassBit;
        else
            state().FmtKindFlagDW &= ~kPrintPassBit;
        EXPECT_EQ(ComposeLabelDataFnSW(first), 0);
        state().FmtKindFlagDW &= ~kPrintPassBit;
        return value(row);
    }
};

// ---- Counter slots ------------------------------------------------------

struct CounterCase {
    const char* name;
    std::string before;  // Counter1
    std::string shown;
    std::string after;
};

class GlobalCounterSteps : public CounterTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(GlobalCounterSteps, AndWraps)
{
    ini("[Global Counter]\r\nCounter1=" + GetParam().before + "\r\n");
    load({counter(0, 2)});
    EXPECT_EQ(compose(0), GetParam().shown);
    EXPECT_EQ(globalCounter("Counter1"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Counters, GlobalCounterSteps,
                         ::testing::Values(CounterCase{"AtItsMaximum", "9 1 1 9", "09", "1 1 1 9"},
                                           CounterCase{"Steps", "3 2 1 9", "03", "5 2 1 9"},
                                           CounterCase{"DownAtItsMinimum", "1 -1 1 9", "01", "9 -1 1 9"},
                                           CounterCase{"ShortTextKeepsTheOtherFields", "7", "07", "0 0 0 0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterTest, TheEngineReadsTheGlobalCountersWhenItLoads)
{
    ini("[Global Counter]\r\nCounter1=5 2 1 9\r\nCounter2=-3 -1 -10 0\r\n");
    ReadEngineSettingsFnV();
    const CounterSlot first = state().counters.slot(0), second = state().counters.slot(1);
    EXPECT_EQ((std::vector<std::int32_t>{first.value, first.step, first.minimum, first.maximum}),
              (std::vector<std::int32_t>{5, 2, 1, 9}));
    EXPECT_EQ((std::vector<std::int32_t>{second.value, second.step, second.minimum, second.maximum}),
              (std::vector<std::int32_t>{-3, -1, -10, 0}));
}

TEST_F(CounterTest, APreviewShowsTheNextNumberAndTakesNone)
{
    ini("[Global Counter]\r\nCounter2=4 1 1 99\r\n");
    load({counter(1)});
    EXPECT_EQ(compose(0, 1, false), "4");
    EXPECT_EQ(compose(0, 1, false), "4");
    EXPECT_EQ(globalCounter("Counter2"), "4 1 1 99");
}

TEST_F(CounterTest, OneNumberPerSetMovesOncePerSet)
{
    ini("[Global Counter]\r\nCounter1=5 1 1 99\r\n");
    load({counter(0)});
    state().CondFlagDW |= 0x4000;
    EXPECT_EQ(compose(0, 1), "5");
    EXPECT_EQ(compose(0, 0), "5");
    EXPECT_EQ(compose(0, 0), "5");
    EXPECT_EQ(globalCounter("Counter1"), "6 1 1 99");
}

TEST_F(CounterTest, FormatCountersAndEmptyLinkSlots)
{
    lt::Spec spec;
    spec.counter1 = 41;
    spec.counter2 = 7;
    load({counter(2, 3), counter(3, 3), counter(4, 3), counter(9, 3)}, spec);
    std::memcpy(objectValue(3), "OLD", 4);
    compose(0);
    EXPECT_EQ(value(0), "041");
    EXPECT_EQ(value(1), "007");
    EXPECT_EQ(value(2), "000");  // no database link has a current record
    EXPECT_EQ(value(3), "OLD");  // no such slot
    EXPECT_EQ(state().format.file.header.counterValues[0], 42);
}

// ---- A job whose dispatch fails -----------------------------------------

class FailingJob : public CounterTest {
protected:
    // The job run of one label per set: compose for printing, send, and put
    // the counters back when nothing was printed. The counters of the format
    // are saved when the job ends, as the job run does.
    std::vector<std::string> run(int labels, const std::function<bool(int)>& sends)
    {
        std::vector<std::string> printed;
        for (int n = 0; n < labels; ++n) {
            const std::string global = compose(0);
            const std::string label = global + "/" + value(1);
            if (!sends(n)) {
                RestoreCountersFnV();
                break;
            }
            printed.push_back(label);
        }
        EXPECT_EQ(SaveFormatCountersFnSW(), 0);
        return printed;
    }
    std::int32_t formatCounterInFile(std::size_t k) const
    {
        const std::string bytes = platform::testing::readFile(formatPath());
        return static_cast<std::int32_t>(lt::get32(bytes, 40 + 4 * k));
    }
};

TEST_F(FailingJob, CountersGoOnWithoutAGapOrARepeat)
{
    ini("[Global Counter]\r\nCounter1=1 1 1 9999\r\n");
    lt::Spec spec;
    spec.counter1 = 101;
    spec.counter2 = 55;
    load({counter(0, 4), counter(2, 4)}, spec);
    EXPECT_EQ(run(5, [](int n) { return n < 2; }), (std::vector<std::string>{"0001/0101", "0002/0102"}));
    EXPECT_EQ(globalCounter("Counter1"), "3 1 1 9999");
    EXPECT_EQ(formatCounterInFile(0), 103);
    EXPECT_EQ(formatCounterInFile(1), 55);  // the second counter was not touched

    // The next job, with the format loaded afresh from its file.
    ASSERT_EQ(YvSetFmtDbs(formatPath().string().c_str(), 0), 0);
    EXPECT_EQ(run(3, [](int) { return true; }), (std::vector<std::string>{"0003/0103", "0004/0104", "0005/0105"}));
    EXPECT_EQ(globalCounter("Counter1"), "6 1 1 9999");
    EXPECT_EQ(formatCounterInFile(0), 106);
}

// A label not sent gives its global number back, but only while the
// settings file still holds the number after it: a number another program
// took meanwhile is never handed out twice.
struct GiveBackCase {
    const char* name;
    std::string meanwhile;  // Counter1 written by another program after the take, empty: none
    std::string after;
};
WMS_CASE_PRINTS_NAME(GiveBackCase)

class GlobalGiveBack : public FailingJob, public ::testing::WithParamInterface<GiveBackCase> {};

TEST_P(GlobalGiveBack, OnlyTheNumberThisLabelTook)
{
    ini("[Global Counter]\r\nCounter1=7 1 1 99\r\n");
    load({counter(0, 2)});
    EXPECT_EQ(compose(0), "07");
    EXPECT_EQ(globalCounter("Counter1"), "8 1 1 99");
    if (!GetParam().meanwhile.empty())
        platform::ini::writeString((dir / "MARQUILL.INI").string(), "Global Counter", "Counter1", GetParam().meanwhile);
    RestoreCountersFnV();
    EXPECT_EQ(globalCounter("Counter1"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Counters, GlobalGiveBack,
                         ::testing::Values(GiveBackCase{"untouched_goes_back", "", "7 1 1 99"},
                                           GiveBackCase{"taken_by_another_stays", "9 1 1 99", "9 1 1 99"}),
                         platform::testing::CaseName{});

// Slots 2 and 3 are read again from the format file: what another program
// printed of the format since it was loaded here counts.
TEST_F(FailingJob, FormatCountersAreReadAgainFromTheFile)
{
    lt::Spec spec;
    spec.counter1 = 101;
    load({counter(2, 4)}, spec);
    std::string bytes = platform::testing::readFile(formatPath());
    lt::put32(bytes, 40, 150);
    platform::testing::writeFile(formatPath(), bytes);
    EXPECT_EQ(ReloadFormatCountersFnSW(), 0);
    EXPECT_EQ(compose(0), "0150");
    EXPECT_EQ(SaveFormatCountersFnSW(), 0);
    EXPECT_EQ(formatCounterInFile(0), 151);
    std::filesystem::remove(formatPath());
    EXPECT_EQ(ReloadFormatCountersFnSW(), -1);
}

TEST_F(FailingJob, AFormatFileThatCannotBeWrittenIsReported)
{
    load({counter(2), counter(2)});
    compose(0);
    std::filesystem::remove(formatPath());
    std::filesystem::create_directory(formatPath());
    EXPECT_EQ(SaveFormatCountersFnSW(), -1);
    EXPECT_EQ(boxesShown(), 1u);
}

// ---- Item jumps in the walk, counted by a counter ------------------------

TEST_F(CounterTest, AJumpBackIsFollowedFiftyTimesInARow)
{
    ini("[Global Counter]\r\nCounter1=0 1 0 9999\r\n");
    load({counter(0, 4), jumpTo(1)});
    EXPECT_EQ(compose(0), "0050");
    EXPECT_EQ(globalCounter("Counter1"), "51 1 0 9999");
}

TEST_F(CounterTest, AJumpToItselfAsTheFirstObject)
{
    ini("[Global Counter]\r\nCounter1=0 1 0 9999\r\n");
    load({jumpTo(1), counter(0, 4)});
    EXPECT_EQ(compose(1), "0000");
    EXPECT_EQ(globalCounter("Counter1"), "1 1 0 9999");
}

TEST_F(CounterTest, TwoJumpsSendingTheWalkToEachOtherEnd)
{
    ini("[Global Counter]\r\nCounter1=0 1 0 9999\r\n");
    load({counter(0, 4), jumpTo(3), jumpTo(2), counter(0, 4)});
    EXPECT_EQ(compose(3), "0001");
    EXPECT_EQ(value(0), "0000");
}

// ---- Increments ---------------------------------------------------------

lt::Object increment(std::int32_t start, std::int32_t step, bool down = false)
{
    lt::Object o = object(9, 0x80, 4);
    lt::put32(o.record, 0, down ? 0x8000 : 0);
    lt::put32(o.record, 128 + 4, static_cast<std::uint32_t>(start));
    lt::put32(o.record, 128 + 8, static_cast<std::uint32_t>(step));
    return o;
}

TEST_F(CounterTest, IncrementsRestartOnEverySetAndMoveWhenPrinted)
{
    load({increment(10, 5), increment(10, 3, true)});
    EXPECT_EQ(compose(0, 1), "0010");
    EXPECT_EQ(compose(0, 0), "0015");
    EXPECT_EQ(value(1), "0007");
    EXPECT_EQ(compose(0, 0, false), "0015");  // a preview moves nothing
    EXPECT_EQ(compose(0, 1), "0010");
}

TEST_F(CounterTest, IncrementFromObjectsAndTheStartOfTheNextPass)
{
    lt::Object inc = increment(0, 0);
    inc.record[71] = 0x3;
    lt::put16(inc.record, 128, 1);
    lt::put16(inc.record, 130, 2);
    load({input(4), input(4), inc, increment(10, 5)});
    set(0, "20");
    set(1, "4");
    EXPECT_EQ(compose(2, 1), "0020");
    EXPECT_EQ(compose(2, 0), "0024");
    set(1, "");
    EXPECT_EQ(compose(2, 1), "");  // an empty step object clears the value
    EXPECT_EQ(StepIncDecFnSL(0), 15);
    EXPECT_EQ(StepIncDecFnSL(0), 20);
    EXPECT_EQ(compose(3, 1), "0020");
    EXPECT_EQ(StepIncDecFnSL(1), 10);
}

// ---- Totals -------------------------------------------------------------

lt::Object total(std::uint16_t source, std::uint8_t decimals, std::uint8_t mode, std::uint16_t width)
{
    lt::Object o = object(10, 0x80, width);
    lt::put32(o.record, 0, 0x4);  // a number style: shown as printed
    o.record[69] = static_cast<char>(decimals);
    o.record[70] = static_cast<char>(mode);
    lt::put16(o.record, 128, source);
    return o;
}

lt::Object printNumber(std::uint16_t linked = 0, bool units = false)
{
    lt::Object o = object(11, 0x80, 4, 80);
    o.flags = static_cast<std::uint16_t>(0x80 | (units ? 1 : 0));
    lt::put32(o.record, 0, 0x4);
    o.record[68] = linked ? 1 : 0;
    lt::put16(o.record, 69, linked);
    return o;
}

TEST_F(CounterTest, TotalsCountPrintedLabelsOfAPrintNumberSource)
{
    load({printNumber(), total(1, 0, 0, 4), total(1, 2, 0, 6)});
    state().CondFlagDW |= 0x1;
    for (int n = 0; n < 4; ++n) compose(1);
    EXPECT_EQ(value(1), "4");
    EXPECT_EQ(value(2), "4.00");
}

TEST_F(CounterTest, TotalsRoundAsTheyGo)
{
    load({input(6), total(1, 1, 0, 4), total(1, 0, 0, 1)});
    state().CondFlagDW |= 0x1;
    set(0, "0.25");
    EXPECT_EQ(compose(1), "0.3");
    set(0, "0.2");
    EXPECT_EQ(compose(1), "0.5");
    set(0, "12");
    EXPECT_EQ(compose(2), "#");  // 12 is longer than its object
    EXPECT_EQ(ResetTotalsFnSW(), 0);
    EXPECT_EQ(value(1), "0.0");
}

TEST_F(CounterTest, ClearingTotalsBetweenLabelsTakesNoNumber)
{
    ini("[Global Counter]\r\nCounter1=5 1 1 99\r\n");
    load({input(6), counter(0, 2), total(1, 0, 0, 4)});
    state().CondFlagDW |= 0x1;
    set(0, "3");
    EXPECT_EQ(compose(1), "05");
    EXPECT_EQ(value(2), "3");
    // Between the labels of a job, as after a run of inserted labels.
    state().FmtKindFlagDW |= kPrintPassBit;
    EXPECT_EQ(ResetTotalsFnSW(), 0);
    EXPECT_NE(state().FmtKindFlagDW & kPrintPassBit, 0u) << "the print pass goes on";
    state().FmtKindFlagDW &= ~kPrintPassBit;
    EXPECT_EQ(value(2), "0") << "the sum starts again";
    EXPECT_EQ(globalCounter("Counter1"), "6 1 1 99") << "only the printed label took a number";
    EXPECT_EQ(compose(1), "06");
}

TEST_F(CounterTest, TotalsOffLeaveTheValue)
{
    load({input(6), total(1, 0, 0, 4)});
    set(0, "3");
    std::memcpy(objectValue(1), "OLD", 4);
    EXPECT_EQ(compose(1), "OLD");
}

// ---- Print and unit numbers ---------------------------------------------

TEST_F(CounterTest, PrintNumberShowsUnitsAndSpooledItemPages)
{
    load({input(4), printNumber(1, true)});
    set(0, "25");
    state().UnitNumUL = 10;
    EXPECT_EQ(compose(1), "3");
    EXPECT_EQ(state().PrintNumSL, 25);

    lt::Object rep = object(28, 0x80, 0, 0);
    rep.record.resize(14, '\0');
    lt::put16(rep.record, 2, 2);  // over the box
    lt::put16(rep.record, 4, 2);
    lt::put16(rep.record, 6, 10);
    lt::put16(rep.record, 8, 3);
    load({printNumber(), object(3, 0x80, 0, 0), rep});
    state().ItemCounterSL = 7;
    EXPECT_EQ(compose(0), "3");
}

struct UnitCase {
    const char* name;
    double percent;
    std::vector<std::string> shown;
};

class UnitNumbers : public CounterTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitNumbers, CountAQuantityDown)
{
    lt::Object unit = object(12, 0x80, 4, 80);
    unit.flags = 0x81;
    lt::put32(unit.record, 0, 0x4);
    unit.record[68] = 1;
    lt::put16(unit.record, 69, 1);
    load({input(4), unit});
    set(0, "10");
    state().PrintNumSL = 25;
    state().UnitPercentDB = GetParam().percent;
    std::vector<std::string> shown;
    for (std::size_t n = 0; n < GetParam().shown.size(); ++n) shown.push_back(compose(1, n == 0 ? 1 : 0));
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(state().UnitNumUL, 10u);
}

INSTANTIATE_TEST_SUITE_P(Counters, UnitNumbers,
                         ::testing::Values(UnitCase{"LastUnitTakesTheRest", 60, {"10", "15"}},
                                           UnitCase{"RestNotGreater", 50, {"10", "10", "5"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CounterTest, UnitNumberOfAnEmptyOrHugeLinkIsOne)
{
    lt::Object unit = object(12, 0x80, 9, 80);
    lt::put32(unit.record, 0, 0x4);
    unit.record[68] = 1;
    lt::put16(unit.record, 69, 1);
    load({input(9), unit});
    set(0, "16777216");
    EXPECT_EQ(compose(1, 1, false), "1");
    state().UnitNumUL = 0;
    set(0, "16777215");
    EXPECT_EQ(compose(1, 1, false), "16777215");
}

}  // namespace
}  // namespace printengine::testing
