// Head, foot and slot records on formats packed by hand, and the spool
// file of a format with repeat slots.
#include "loaded_format_fixture.h"
#include "repeat_fixture.h"

#include "dbbridge/dbs.h"
#include "format_load.h"
#include "labelformat/tests/fmt_builder.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "print_data.h"
#include "printengine/yvbprdll.h"
#include "value_pool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;

// Takes no value from a record: in the head test it sits at row 1, and A,B land in rows 0 and 2.
lt::Object box()
{
    lt::Object o;
    o.kindSource = lt::ks(3, 0x80);
    o.flags = 0x80;
    o.record = lt::placed(64);
    return o;
}

// first and last number the block's objects from 1, while value() counts rows from 0: repeat(2, 3,
// 3) covers rows 1 and 2 and gives them three slots.
lt::Object repeat(std::uint16_t first, std::uint16_t last, std::uint16_t count)
{
    return repeatObject(first, last, count);
}

class PrintDataTest : public LoadedFormatTest {
protected:
    static std::string value(std::size_t row) { return GetObjDataFnPCH(row); }
};

// A missing value is normally empty, as row 3 is after A,B. The second input is the quantity
// target here, so the record A alone leaves 1 in row 2. An unclosed quote makes the call answer
// -1.
TEST_F(PrintDataTest, HeadRecordsFillTheInputObjectsByTheSplittersRules)
{
    load({input(4), box(), input(4), input(4)});
    EXPECT_EQ(YvSetPrintHeadData("A,B"), 1);
    EXPECT_EQ(value(0), "A");
    EXPECT_EQ(value(2), "B");
    EXPECT_EQ(value(3), "");
    EXPECT_EQ(YvSetPrintHeadData("A"), 1);
    EXPECT_EQ(value(2), "1");  // the quantity target's default
    EXPECT_EQ(YvSetPrintHeadData("\"A"), -1);
}

TEST_F(PrintDataTest, ActivePrintNumberMakesTheMissingQuantityZero)
{
    lt::Object printNumber = box();
    printNumber.kindSource = lt::ks(11, 0x80);
    // 128 and not the 64 of box(), because byte 68 of this record is written below.
    printNumber.record = lt::placed(128);
    load({input(4), input(4), input(4), printNumber});
    EXPECT_EQ(HasPrintNoFnB(), 0);  // byte 68 clear: present, not counting
    EXPECT_EQ(YvSetPrintHeadData("A"), 1);
    EXPECT_EQ(value(1), "1");
    // An active number, and not its mere presence, changes the default: the same record A now
    // leaves quantity 0 instead of 1. The byte is set in the loaded data, so no reload is needed.
    state().format.file.data[state().format.file.entries[3].recordOffset + 68] = 1;
    EXPECT_EQ(HasPrintNoFnB(), 1);
    EXPECT_EQ(HasUnitNoFnB(), 0);
    EXPECT_EQ(YvSetPrintHeadData("A"), 1);
    EXPECT_EQ(value(1), "0");
}

TEST_F(PrintDataTest, HeadAndFootOfAFormatWithSlots)
{
    // Head input, repeat object, block of one input (3 slots), foot input.
    load({input(4), repeat(3, 3, 3), input(4), input(5), input(6)});
    EXPECT_EQ(YvSetPrintHeadData("H1"), 1);
    EXPECT_EQ(value(0), "H1");
    // The foot inputs keep rows 3 and 4, their places in the format, though the block has three
    // slots. Neither the head nor the foot record touches the block's input in row 2.
    EXPECT_EQ(YvSetPrintFootData("F1,F2"), 1);
    EXPECT_EQ(value(3), "F1");
    EXPECT_EQ(value(4), "F2");
    EXPECT_EQ(value(2), "");
}

TEST_F(PrintDataTest, TheTraceGivesRecordsLengthsAndTheSlotsSplitting)
{
    load({input(4), repeat(3, 3, 3), input(4), input(5), input(6)});
    ASSERT_EQ(YvSetPrintHeadData("Sato"), 1);
    ASSERT_EQ(YvSetPrintFootData("Ueda"), 1);
    ApplyRepeatRecordFnSW("Kato", 1);
    // Runs after all three calls, so it covers what they traced. The head record Sato may show up
    // there as 4 bytes but not as text.
    for (const auto& line : trace) {
        EXPECT_EQ(line.find("Sato"), std::string::npos) << line;
        EXPECT_EQ(line.find("Ueda"), std::string::npos) << line;
    }
    EXPECT_TRUE(traced("[IF] YvSetPrintHeadData--(4 bytes)"));
    EXPECT_TRUE(traced("[SPR] NumLocUW=0   NumLenUW=8   UnitLocUW=0   UnitLenUW=6"));
}

TEST_F(PrintDataTest, FootOfAFormatWithoutSlotsAnswersNone)
{
    load({input(4)});
    EXPECT_EQ(YvSetPrintFootData("X"), kNoFootPart);
}

TEST_F(PrintDataTest, RecordsOfAFormatWithSlotsAreSpooledWithTheirMethod)
{
    load({repeat(2, 2, 3), input(4)});
    EXPECT_EQ(YvSetPrintData("A1", -1), 0);
    EXPECT_EQ(YvSetPrintData("B22,x", 0), 0);
    ASSERT_NE(state().SpoolNamePUB[0], '\0');
    // Two lines per record, the method and then the unsplit data. Method -1 is written as an
    // unsigned 16-bit number, 65535.
    EXPECT_EQ(platform::testing::readFile(state().SpoolNamePUB), "65535\r\nA1\r\n0\r\nB22,x\r\n");
    EXPECT_EQ(state().ItemCounterSL, 2);
    EXPECT_EQ(state().SpoolMaxLenUL, 5u);
    // The trace names the record by its length alone.
    EXPECT_TRUE(traced("SetPrintData2File--Data:(2 bytes)     MethodUW:65535"));
    EXPECT_TRUE(traced("YvSetPrintData--0--(5 bytes)"));
    EXPECT_FALSE(traced("B22"));
}

TEST_F(PrintDataTest, RecordsWithoutSlotsBecomeRowsOfTheBatchFile)
{
    load({input(4)});
    EXPECT_EQ(YvSetPrintData("A", -1), 0);
    EXPECT_EQ(YvSetPrintData("B", 0), 0);
    EXPECT_TRUE(traced("YvSetPrintDataEX--Data:(1 bytes)     MethodUW:65535"));
    // Without slots both records end up as rows of label.bt#. Rows count from 0, so value(1, 0) is
    // the second record.
    const auto reader = dbbridge::dbs::DbsReader::open(dir / "label.bt#", nullptr);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->header().rowCount, 2u);
    EXPECT_EQ(reader->value(1, 0), "B");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintDataTest, SlotRecordsFillOneSlotEachAndMethodOneStartsAgain)
{
    // The repeat object before its block of two inputs, 3 slots: slot rows
    // 1-2, 3-4, 5-6.
    load({repeat(2, 3, 3), input(3), input(3)});
    EXPECT_EQ(ApplyRepeatRecordFnSW("a,b", 1), 1);
    EXPECT_EQ(ApplyRepeatRecordFnSW("c,d", 0), 1);
    EXPECT_EQ(ApplyRepeatRecordFnSW("e,f", 0), 1);
    const char* expected[] = {"a", "b", "c", "d", "e", "f"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(value(1 + i), expected[i]) << i;
    EXPECT_EQ(state().ItemNumUW, 3);
    // Method 1 empties all three slots and starts again at the first, so c to f are gone and
    // ItemNumUW, the last slot filled, falls from 3 to 1.
    EXPECT_EQ(ApplyRepeatRecordFnSW("g,h", 1), 1);
    EXPECT_EQ(value(1), "g");
    EXPECT_EQ(value(3), "");
    EXPECT_EQ(value(6), "");
    EXPECT_EQ(state().ItemNumUW, 1);
}

// Counts the trace lines that contain the text, where traced() tells just whether one does; the
// tests need to know how many full labels were printed.
int countTraced(const std::vector<std::string>& trace, const std::string& line)
{
    return static_cast<int>(std::count_if(trace.begin(), trace.end(),
                                          [&](const std::string& t) { return t.find(line) != std::string::npos; }));
}

TEST_F(PrintDataTest, HistoryRecordsFillTheNextSlotAtFullWidths)
{
    // Three slots of two inputs, 3 bytes wide: rows 1-2, 3-4, 5-6.
    load({repeat(2, 3, 3), input(3), input(3)});
    // History records have no separators and are cut by input width: six bytes make 3 and 3. The
    // answer is 2 for a short record as well.
    EXPECT_EQ(YvSetPrintHstRepData("aaabbb", 0), 2);
    EXPECT_EQ(value(1), "aaa");
    EXPECT_EQ(value(2), "bbb");
    EXPECT_EQ(YvSetPrintHstRepData("cc", 0), 2);  // short: the rest stays empty
    EXPECT_EQ(value(3), "cc");
    EXPECT_EQ(value(4), "");
    // A value never keeps the first half of a double-byte character.
    EXPECT_EQ(YvSetPrintHstRepData(("ab" + platform::text::cp932("漢") + "d").c_str(), 0), 2);
    EXPECT_EQ(value(5), "ab");
    EXPECT_EQ(state().ItemNumUW, 3);
    EXPECT_TRUE(boxes.shown().empty());
    // The label is full: it is printed before slot 1 takes the record.
    EXPECT_EQ(YvSetPrintHstRepData("eeefff", 0), 2);
    EXPECT_EQ(countTraced(trace, "PrintLabel Full"), 1);
    EXPECT_EQ(value(1), "eee");
    EXPECT_EQ(state().ItemNumUW, 1);
}

TEST_F(PrintDataTest, HistoryRecordsWithoutSlotsFillNothing)
{
    load({input(4)});
    EXPECT_EQ(YvSetPrintHstRepData("abcd", 0), 0);
    EXPECT_EQ(value(0), "");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(PrintDataTest, SpooledRecordsReplayIntoTheSlotsInTheirOrder)
{
    // Three slots of one input: seven records make two full labels and one
    // with one filled slot.
    load({repeat(2, 2, 3), input(4)});
    const char* records[] = {"r1", "r2", "r3", "r4", "r5", "r6", "r7"};
    for (std::size_t i = 0; i < 7; ++i) ASSERT_EQ(YvSetPrintData(records[i], i == 0 ? -1 : 0), 0);
    // Copied now because the replay clears the name as well as deleting the file.
    const std::string spool = state().SpoolNamePUB;
    // Each full label's job runs before the next record takes slot 1, and
    // empties the slots it printed.
    EXPECT_EQ(ReplaySpoolFnSW(), 7);
    // r4 and r7 each find three filled slots and so cause a print first: 7 records are 2 x 3 + 1,
    // and r7 is left alone in slot 1.
    EXPECT_EQ(countTraced(trace, "PrintLabel Full"), 2);
    EXPECT_EQ(state().ItemNumUW, 1);
    EXPECT_EQ(value(1), "r7");
    EXPECT_EQ(value(2), "");
    EXPECT_EQ(value(3), "");
    EXPECT_EQ(state().SpoolNamePUB[0], '\0');
    EXPECT_FALSE(std::filesystem::exists(spool));
}

TEST_F(PrintDataTest, AnIncompletePairEndsTheReplay)
{
    load({repeat(2, 2, 3), input(4)});
    ASSERT_EQ(YvSetPrintData("r1", -1), 0);
    {
        FILE* f = std::fopen(state().SpoolNamePUB, "ab");
        ASSERT_NE(f, nullptr);
        // One full pair, then a method line without data, where the replay stops with 2 records
        // counted. Closing the file puts the text on disk before the replay reads it.
        std::fputs("0\r\nr2\r\n0\r\n", f);
        std::fclose(f);
    }
    EXPECT_EQ(ReplaySpoolFnSW(), 2);
    EXPECT_EQ(value(1), "r1");
    EXPECT_EQ(value(2), "r2");
    EXPECT_EQ(value(3), "");
}

}  // namespace
}  // namespace printengine::testing
