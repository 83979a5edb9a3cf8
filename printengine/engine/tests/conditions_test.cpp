// Print conditions in the settings file and the defaults per printer type.
#include "engine_fixture.h"

#include "platform/test_cases.h"

#include <cstring>

namespace printengine::testing {
namespace {

TEST_F(EngineTest, ConditionWithoutSettingsHasTheDefaults)
{
    PrintCondition c{};
    c.override1 = c.override2 = c.override3 = 9;
    LoadPrintCondFnPV(&c);
    EXPECT_EQ(c.type, 1);
    EXPECT_EQ(c.printerNo, 1);
    EXPECT_EQ(c.speed, 100);
    EXPECT_EQ(c.contrast, 30);
    EXPECT_EQ(c.cutNum, 1);
    EXPECT_EQ(c.option, 0);
    EXPECT_EQ(c.headDpm, 0);
    EXPECT_EQ(c.override1, 0);
    EXPECT_EQ(c.override2, 0);
    EXPECT_EQ(c.override3, 9) << "left as it was";
}

TEST_F(EngineTest, StoredAnyWindowsPrinterIsThePlugInType)
{
    ini("[Print Condition]\r\nPrinterType=128\r\n");
    PrintCondition c{};
    EXPECT_EQ(LoadPrintCondFnPV(&c)->type, 266);
}

TEST_F(EngineTest, MalformedConditionValuesReadAsNumbersDo)
{
    ini("[Print Condition]\r\nPrinterType=4x\r\nSpeed=abc\r\nContrast= 45 \r\nOption=\r\n");
    PrintCondition c{};
    LoadPrintCondFnPV(&c);
    EXPECT_EQ(c.type, 4);
    EXPECT_EQ(c.speed, 0);
    EXPECT_EQ(c.contrast, 45);
    EXPECT_EQ(c.option, 0) << "an empty value is the default";
}

TEST_F(EngineTest, QkdConditionKeepsItsOptionByte)
{
    PrintCondition c{};
    c.type = 14;
    c.printerNo = 2;
    c.speed = 120;
    c.headDpm = 0x21;
    c.slip = 6;
    SavePrintCondFnV(&c);
    const std::string saved = platform::testing::readFile(dir / "MARQUILL.INI");
    EXPECT_NE(saved.find("HeadDpm=33"), std::string::npos);
    EXPECT_NE(saved.find("QkdOption=33"), std::string::npos);
    EXPECT_NE(saved.find("QkdSlip=6"), std::string::npos);
    EXPECT_EQ(saved.find("override"), std::string::npos);
    PrintCondition back{};
    LoadPrintCondFnPV(&back);
    EXPECT_EQ(back.type, 14);
    EXPECT_EQ(back.printerNo, 2);
    EXPECT_EQ(back.headDpm, 0x21);
    EXPECT_EQ(back.slip, 6);
}

TEST_F(EngineTest, QkdDefaultsApplyOnlyToQkdTypes)
{
    ini("[Print Condition]\r\nPrinterType=16\r\nHeadDpm=5\r\n");
    PrintCondition c{};
    LoadPrintCondFnPV(&c);
    EXPECT_EQ(c.headDpm, 32);
    EXPECT_EQ(c.slip, 4);
    ini("[Print Condition]\r\nPrinterType=4\r\nHeadDpm=5\r\nQkdOption=7\r\n");
    PrintCondition d{};
    LoadPrintCondFnPV(&d);
    EXPECT_EQ(d.headDpm, 5);
    EXPECT_EQ(d.slip, 0);
}

struct DefaultCase {
    const char* name;
    std::uint16_t type;
    std::uint16_t speed, contrast, option;
    std::uint8_t slip;
    std::uint16_t override1, override23;
};
WMS_CASE_PRINTS_NAME(DefaultCase)

class DefaultCondition : public EngineTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultCondition, PerType)
{
    PrintCondition c{};
    std::memset(&c, 0xAB, sizeof c);
    ASSERT_EQ(GetDefaultCondFnSL(GetParam().type, 3, nullptr, &c), 1);
    EXPECT_EQ(c.type, GetParam().type);
    EXPECT_EQ(c.printerNo, 3);
    EXPECT_EQ(c.speed, GetParam().speed);
    EXPECT_EQ(c.contrast, GetParam().contrast);
    EXPECT_EQ(c.option, GetParam().option);
    EXPECT_EQ(c.slip, GetParam().slip);
    EXPECT_EQ(c.override1, GetParam().override1);
    EXPECT_EQ(c.override2, GetParam().override23);
    EXPECT_EQ(c.override3, GetParam().override23);
    EXPECT_EQ(c.cutNum, 0);
    EXPECT_EQ(c.headDpm, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, DefaultCondition,
    ::testing::Values(DefaultCase{"scsi_8_dots", 0, 100, 50, 4, 0, 0, 0}, DefaultCase{"rz53r", 9, 100, 50, 4, 0, 0, 0},
                      DefaultCase{"wide", 11, 150, 60, 4, 0, 0, 0}, DefaultCase{"qkd", 16, 120, 50, 4, 4, 0, 0},
                      DefaultCase{"rz7", 4, 150, 60, 4, 0, 474, 1011},
                      DefaultCase{"rz7_400_as_rz7", 7, 150, 60, 4, 0, 474, 1011},
                      DefaultCase{"postek", 17, 50, 50, 0, 0, 0, 0}, DefaultCase{"type_100", 100, 50, 50, 0, 0, 0, 0},
                      DefaultCase{"windows_printer", 130, 50, 50, 0, 0, 0, 0}),
    platform::testing::CaseName{});

TEST_F(EngineTest, PlugInTypeWithoutPlugInHasNoDefault)
{
    PrintCondition c{};
    c.speed = 7;
    EXPECT_EQ(GetDefaultCondFnSL(259, 1, nullptr, &c), 0);
    PrinterPlugIn unbound;
    EXPECT_EQ(GetDefaultCondFnSL(259, 1, &unbound, &c), 0);
    EXPECT_EQ(c.speed, 7);
}

TEST_F(EngineTest, OptionConflictIsWarnedForItsTypes)
{
    state().condition.option = 0x408;
    WarnOptionConflictFnV(nullptr, 3);
    EXPECT_TRUE(boxes.shown().empty());
    WarnOptionConflictFnV(nullptr, 15);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kMsgOptionConflict));
    EXPECT_EQ(IsCondOptionBit10FnBL(), 1);
}

TEST_F(EngineTest, ConditionPointersFillSlotsThreeAndFour)
{
    int marker;
    void* slots[6] = {&marker, &marker, nullptr, nullptr, &marker, &marker};
    GetCondPointersFnPV(slots);
    EXPECT_EQ(slots[2], state().fmtHeader.data());
    EXPECT_EQ(slots[3], &state().condition);
    EXPECT_EQ(slots[0], &marker);
    EXPECT_EQ(slots[4], &marker);
}

}  // namespace
}  // namespace printengine::testing
