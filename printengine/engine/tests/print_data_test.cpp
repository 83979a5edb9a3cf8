// Head, foot and slot records on formats packed by hand, and the spool
// file of a format with repeat slots.
#include "loaded_format_fixture.h"

#include "format_load.h"
#include "labelformat/tests/fmt_builder.h"
#include "platform/testing.h"
#include "print_data.h"
#include "printengine/yvbprdll.h"
#include "value_pool.h"

namespace printengine::testing {
namespace {

namespace lt = labelformat::testing;

lt::Object box()
{
    lt::Object o;
    o.kindSource = lt::ks(3, 0x80);
    o.flags = 0x80;
    o.record = lt::placed(12);
    return o;
}

lt::Object repeat(std::uint16_t first, std::uint16_t last, std::uint16_t count)
{
    lt::Object o;
    o.kindSource = lt::ks(28, 0x80);
    o.record = lt::placed(14);
    lt::put16(o.record, 2, first);
    lt::put16(o.record, 4, last);
    lt::put16(o.record, 6, 10);
    lt::put16(o.record, 8, count);
    return o;
}

class PrintDataTest : public LoadedFormatTest {
protected:
    static std::string value(std::size_t row) { return GetObjDataFnPCH(row); }
};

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
    printNumber.record = lt::placed(72);
    load({input(4), input(4), input(4), printNumber});
    EXPECT_EQ(HasPrintNoFnB(), 0);  // byte 68 clear: present, not counting
    EXPECT_EQ(YvSetPrintHeadData("A"), 1);
    EXPECT_EQ(value(1), "1");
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
    EXPECT_EQ(YvSetPrintFootData("F1,F2"), 1);
    EXPECT_EQ(value(3), "F1");
    EXPECT_EQ(value(4), "F2");
    EXPECT_EQ(value(2), "");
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
    EXPECT_EQ(platform::testing::readFile(state().SpoolNamePUB), "65535\r\nA1\r\n0\r\nB22,x\r\n");
    EXPECT_EQ(state().ItemCounterSL, 2);
    EXPECT_EQ(state().SpoolMaxLenUL, 5u);
    EXPECT_TRUE(traced("SetPrintData2File--Data:A1     MethodUW:65535"));
}

TEST_F(PrintDataTest, RecordsWithoutSlotsWaitForTheBatchFile)
{
    load({input(4)});
    EXPECT_EQ(YvSetPrintData("A", 0), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kMsgNotAvailable));
    EXPECT_NE(boxes.shown()[0].text.find("YvSetPrintDataEX"), std::string::npos);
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
    EXPECT_EQ(ApplyRepeatRecordFnSW("g,h", 1), 1);
    EXPECT_EQ(value(1), "g");
    EXPECT_EQ(value(3), "");
    EXPECT_EQ(value(6), "");
    EXPECT_EQ(state().ItemNumUW, 1);
}

}  // namespace
}  // namespace printengine::testing
