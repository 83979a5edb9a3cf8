// The daily close's step table and records: the run order against the
// switch numbers, the load captions per switch value, the print records
// field by field and the 35-byte stocktaking line, its widths counted by
// the independent converter.
#include "warehouse/closing/day_close_steps.h"

#include "exchange_fixture.h"
#include "frame_fixture.h"
#include "platform/test_cases.h"

namespace closing {
namespace {

using exchange::testing::cp932Bytes;

// Gives each test a fresh root, a fixed clock and the settings that the heads and switches below
// are read from.
class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program is reset onto this root first, and the settings are then written into it.
        frame::testing::resetProgram(root_, clock_);
        // Switches 1 to 4 cover "0", "1", another text and an empty value. There is no 9DPITEM
        // line, which makes switch 9 the missing one.
        exchange::testing::writeSettings(root_,
                                         "[MEMOSET]\n1INPUTMEMO=入1\n2INPUTMEMO=入2\n3INPUTMEMO=入3\n4INPUTMEMO=入4\n"
                                         "1OUTPUTMEMO=出1\n2OUTPUTMEMO=出2\n3OUTPUTMEMO=出3\n4OUTPUTMEMO=出4\n"
                                         "[DAYPROCESS]\n1DPITEM=0\n2DPITEM=1\n3DPITEM=2\n4DPITEM=\n");
    }
    platform::testing::TempRoot root_;
    platform::FixedClock clock_{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
};

TEST_F(Records, TheRunOrderIsNotTheSwitchOrder)
{
    // The table's own order is the order of the run, so the numbers are collected unsorted.
    std::vector<int> switches;
    for (const DayCloseStep& s : DayCloseStepTable) switches.push_back(s.switchNo);
    EXPECT_EQ(switches, (std::vector<int>{2, 8, 3, 9, 10, 5, 4, 1, 6, 7}));
    // Every switch once: the history (1) after the sends (5, 4), the
    // clean-up (6) after the history.
    std::vector<int> sorted = switches;
    // Comparing the sorted copy with 1 to 10 shows up a number that is lost or used twice,
    // whatever the run order.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

struct SwitchCase {
    std::string name;
    int switchNo;
    // The text StepSwitch returns, which can differ from the file: empty and missing values both
    // come back as "1".
    std::string held;
    const char* caption;
    bool runs;
};
WMS_CASE_PRINTS_NAME(SwitchCase)
const SwitchCase kSwitches[] = {
    {"ZeroRuns", 1, "0", kStepNotRun, true},
    {"OneIsSwitchedOff", 2, "1", kStepSwitchedOff, false},
    {"AnyOtherTextStaysNotRun", 3, "2", kStepNotRun, false},
    {"EmptyReadsAsOne", 4, "1", kStepSwitchedOff, false},
    {"MissingReadsAsOne", 9, "1", kStepSwitchedOff, false},
};
// Records already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class Switches : public Records, public ::testing::WithParamInterface<SwitchCase> {};
TEST_P(Switches, ChooseTheStepAndItsLoadCaption)
{
    const SwitchCase& c = GetParam();
    EXPECT_EQ(StepSwitch(c.switchNo), c.held);
    // The captions are C strings, so STREQ compares their text where EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(LoadCaption(StepSwitch(c.switchNo)), c.caption);
    // Just "0" runs a step. A value such as "2" keeps the not-run caption and yet is not chosen,
    // so the caption alone does not tell whether a step will run.
    EXPECT_EQ(StepChosen(StepSwitch(c.switchNo)), c.runs);
}
INSTANTIATE_TEST_SUITE_P(Values, Switches, ::testing::ValuesIn(kSwitches), platform::testing::CaseName());

struct RecordCase {
    std::string name;
    // A function and not a finished string: the table is built before SetUp writes the settings,
    // so the record may be made only inside the test body.
    std::function<std::string()> make;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(RecordCase)
const RecordCase kRecords[] = {
    {"GoodsInPlannedHead", [] { return DayReportHeadRecord(Side::GoodsIn, false); },
     R"("入1","入2","入3","入4","","","予約")"},
    {"GoodsOutUrgentHead", [] { return DayReportHeadRecord(Side::GoodsOut, true); },
     R"("出1","出2","出3","出4","","","","緊急")"},
    // An odd count of characters that are not all single-byte gets a blank.
    {"DataFieldsPadded", [] { return DayReportDataRecord("R1\tP1\t部品\t3\r\n"); }, R"("R1","P1","部品","3")"},
    {"OddDoubleByteFieldGetsABlank", [] { return DayReportDataRecord("部\tA"); }, R"("部 ","A")"},
    {"GoodsInProgressHead", [] { return ProgressListHead(Side::GoodsIn); }, R"("","")"},
    {"GoodsOutProgressHead", [] { return ProgressListHead(Side::GoodsOut); }, R"("","","")"},
    {"ProgressRowSixColumns", [] { return ProgressListRecord("A\t3\t2\t1\t0\t66%\textra"); },
     R"("A","3","2","1","0","66%")"},
    {"LackRowTenFields",
     [] { return LackListRecord("\t2026-02-02 00:00:00\tS1\t2026-02-02\tP1\tA\t部品\t倉庫\t01\t部品\t010101"); },
     R"("","2026/02/02","S1","2026-02-02","P1","A：部品","倉庫","01","部品","010101")"},
    {"LackRowOfAnEmptyDateStaysEmpty", [] { return LackListRecord("\t\tS1\t\tP1\tA\tN\tW\t01\tK\tC"); },
     R"("","","S1","","P1","A：N ","W","01","K","C")"},
};
class PrintRecords : public Records, public ::testing::WithParamInterface<RecordCase> {};
TEST_P(PrintRecords, AreTheirFieldsInOrder)
{
    // Tabs split the row and a line end is dropped; a progress row's seventh column is left out.
    // In a lack row the code and name join around a full-width colon: "A：N" has three characters,
    // not all single-byte, and gets a blank, while "A：部品" has four and gets none.
    EXPECT_EQ(GetParam().make(), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Records, PrintRecords, ::testing::ValuesIn(kRecords), platform::testing::CaseName());

struct DiffCase {
    std::string name;
    // Code, quantity, operator and date, separated by tabs.
    std::string row;
    std::string expected;  // UTF-8; empty: refused
};
WMS_CASE_PRINTS_NAME(DiffCase)
const DiffCase kDiffLines[] = {
    {"PlainLine", "P1\t12\top\t2026-02-02 15:30:00", "P1              000000012op20260202"},
    {"CodeCutToSixteenBytes", "ABCDEFGHIJKLMNOPQR\t1\tx\t2026/02/02", "ABCDEFGHIJKLMNOP000000001x 20260202"},
    {"DoubleByteCrossingTheLimitBecomesABlank", "部品部品部品部品部\t1\tab\t2026-02-02",
     "部品部品部品部品000000001ab20260202"},
    {"OddDoubleByteAtTheLimit", "A部品部品部品部品\t1\tab\t2026-02-02", "A部品部品部品部 000000001ab20260202"},
    {"FractionRounded", "P1\t2.6\top\t2026-02-02", "P1              000000003op20260202"},
    {"OperatorCutToTwoBytes", "P1\t5\toperator\t2026-02-02", "P1              000000005op20260202"},
    {"TooWideIsRefused", "P1\t1234567890\top\t2026-02-02", ""},
    {"NoNumberIsRefused", "P1\tabc\top\t2026-02-02", ""},
};
class DiffLines : public Records, public ::testing::WithParamInterface<DiffCase> {};
TEST_P(DiffLines, AreThirtyFiveBytes)
{
    std::string refusal;
    const std::optional<std::string> line = DiffListLine(GetParam().row, refusal);
    // A refused row gives no line but a message that names the part, so the user can find it. Ten
    // digits do not fit the nine of the quantity field, and "abc" is no number.
    if (GetParam().expected.empty()) {
        EXPECT_FALSE(line);
        EXPECT_NE(refusal.find("P1"), std::string::npos) << refusal;
        return;
    }
    ASSERT_TRUE(line) << refusal;
    EXPECT_EQ(platform::text::utf8(*line), GetParam().expected);
    // 35 bytes are 16 of code, 9 of quantity, 2 of operator and 8 of date, counted in CP932, where
    // a kanji takes two. "A部品部品部品部品" needs 17, so the last kanji goes whole and a blank fills the
    // 16th byte.
    EXPECT_EQ(cp932Bytes(platform::text::utf8(*line)), 35u);
}
INSTANTIATE_TEST_SUITE_P(Lines, DiffLines, ::testing::ValuesIn(kDiffLines), platform::testing::CaseName());

}  // namespace
}  // namespace closing
