// Printer types, printer data from [Printer Data], the port printers'
// tuning values from [Maintenance], names, the offered list and colour.
#include "engine_fixture.h"

#include "platform/test_cases.h"

#include <cstdint>
#include <cstring>

namespace printengine::testing {
namespace {

// One row is a settings text, the type and printer number asked for, and the record expected back.
// A Type entry reads as port in hex, flags, then address and printer in one number: 513 is 2 * 256
// + 1, so address 1 on printer 2. A zero upper byte, as in 13, leaves printer 1.
struct DataCase {
    const char* name;
    const char* ini;
    std::uint16_t type;
    std::uint8_t printerNo;
    YvPrPrintData expected;  // everything but the flags' bit 0 (always set: a Windows NT-family system)
};
WMS_CASE_PRINTS_NAME(DataCase)

// type, port, density, lowest, highest, width, length, flags, address, printer, extra
constexpr YvPrPrintData data(std::uint16_t type, std::uint16_t port, std::uint16_t density, std::uint16_t lowest,
                             std::uint16_t highest, std::uint16_t width, std::uint16_t length, std::uint16_t flags,
                             std::uint8_t address, std::uint8_t printerNo, std::uint16_t extra)
{
    return {type, port, density, lowest, highest, width, length, flags, address, printerNo, extra};
}

class PrinterData : public EngineTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(PrinterData, IsLoadedFromTheSettings)
{
    ini(GetParam().ini);
    // Only the type and the printer number go in; the other fields start at zero, so what is
    // compared was filled by the loader.
    YvPrPrintData d{};
    d.type = GetParam().type;
    d.printerNo = GetParam().printerNo;
    LoadPrinterDataFnV(&d);
    const YvPrPrintData& e = GetParam().expected;
    EXPECT_EQ(d.type, e.type);
    EXPECT_EQ(d.port, e.port);
    EXPECT_EQ(d.density, e.density);
    EXPECT_EQ(d.lowestSpeed, e.lowestSpeed);
    EXPECT_EQ(d.highestSpeed, e.highestSpeed);
    EXPECT_EQ(d.largestWidth, e.largestWidth);
    EXPECT_EQ(d.largestLength, e.largestLength);
    // Bit 0 is masked out because the expected rows leave it off.
    EXPECT_EQ(d.flags & ~1u, e.flags);
    EXPECT_EQ(d.address, e.address);
    EXPECT_EQ(d.printerNo, e.printerNo);
    EXPECT_EQ(d.extra, e.extra);
    // Built-in types, those below 128, also hand their extra value to the engine state, where the
    // port printers' tuning reads and restores it.
    if (d.type < 128) {
        EXPECT_EQ(state().extraValue, e.extra);
    }
}

// Para entries run lowest speed, highest speed, length, density, width, and what is missing or
// malformed keeps the type's default: "80 x 90" sets only the lowest speed. Flags are cut to
// fourteen bits, so 65534 becomes 0x3FFE, and type 1 takes its address from three bits, so 13
// becomes 5. ParaEx is raised to at least 1100 for types 7 and 10 and capped at 7 in the other
// rows. Type 170 skips zero values, and type 128 ignores its Para entry.
INSTANTIATE_TEST_SUITE_P(
    Engine, PrinterData,
    ::testing::Values(
        DataCase{"parallel_port_address_and_number", "[Printer Data]\r\nType3=378 0 513\r\n", 3, 1,
                 data(3, 0x378, 80, 10, 1000, 800, 5000, 0, 1, 2, 7)},
        DataCase{"flags_keep_low_fourteen_bits", "[Printer Data]\r\nType4=300 65534\r\n", 4, 1,
                 data(4, 0x300, 120, 10, 1000, 1280, 5000, 0x3FFE, 0, 1, 7)},
        DataCase{"scsi_target_low_three_bits", "[Printer Data]\r\nType1=0 0 13\r\n", 1, 1,
                 data(1, 0, 120, 10, 1000, 1280, 5000, 0, 5, 1, 7)},
        DataCase{"para_values_present_replace", "[Printer Data]\r\nPara4=70 200\r\n", 4, 1,
                 data(4, 0, 120, 70, 200, 1280, 5000, 0, 0, 1, 7)},
        DataCase{"para_all_five", "[Printer Data]\r\nPara12=20 300 6000 240 1100\r\n", 12, 1,
                 data(12, 0, 240, 20, 300, 1100, 6000, 0, 0, 1, 7)},
        DataCase{"extra_of_rz7_400_at_least_1100", "[Printer Data]\r\nParaEx7=1000\r\n", 7, 1,
                 data(7, 0, 160, 10, 1000, 1020, 5000, 0, 0, 1, 1100)},
        DataCase{"extra_of_rz7_400_above_1100", "[Printer Data]\r\nParaEx10=1500\r\n", 10, 1,
                 data(10, 0, 160, 10, 1000, 1020, 5000, 0, 0, 1, 1500)},
        DataCase{"extra_missing_for_rz7_400", "", 7, 1, data(7, 0, 160, 10, 1000, 1020, 5000, 0, 0, 1, 1100)},
        DataCase{"extra_below_seven_kept", "[Printer Data]\r\nParaEx4=3\r\n", 4, 1,
                 data(4, 0, 120, 10, 1000, 1280, 5000, 0, 0, 1, 3)},
        DataCase{"extra_above_seven_is_seven", "[Printer Data]\r\nParaEx4=12\r\n", 4, 1,
                 data(4, 0, 120, 10, 1000, 1280, 5000, 0, 0, 1, 7)},
        DataCase{"postek_limits", "", 17, 1, data(17, 0, 80, 10, 102, 1080, 10160, 0, 0, 1, 7)},
        DataCase{"malformed_entries_read_what_converts",
                 "[Printer Data]\r\nType4=zz 5\r\nPara4=80 x 90\r\nParaEx4=-\r\n", 4, 1,
                 data(4, 0, 120, 80, 1000, 1280, 5000, 0, 0, 1, 7)},
        DataCase{"windows_model_without_para", "", 150, 1, data(150, 0, 80, 0, 0, 1000, 4200, 0, 0, 1, 7)},
        DataCase{"windows_model_with_para", "[Printer Data]\r\nPara142=5 50 3000\r\n", 142, 1,
                 data(142, 0, 120, 5, 50, 1040, 3000, 0, 0, 1, 7)},
        DataCase{"windows_model_without_defaults", "", 160, 1, data(160, 0, 0, 0, 0, 0, 4200, 0, 0, 1, 7)},
        DataCase{"raster_takes_positive_para_values", "[Printer Data]\r\nPara170=0 0 3000\r\n", 170, 1,
                 data(170, 0, 120, 10, 1000, 4200, 3000, 0, 0, 1, 7)},
        DataCase{"any_windows_printer", "[Printer Data]\r\nPara128=1 2 3\r\n", 128, 1,
                 data(128, 0, 120, 10, 1000, 4200, 4200, 0, 0, 1, 7)},
        DataCase{"plug_in_type_without_plug_in", "", 259, 3, data(259, 0, 120, 10, 1000, 4200, 4200, 0, 0, 3, 7)}),
    platform::testing::CaseName{});

// Type 50 lies in the built-in range but has no table row, so the loader shows a message and
// carries on with a replacement type.
TEST_F(EngineTest, UnknownBuiltInTypeIsReplacedAfterAMessage)
{
    YvPrPrintData d{};
    d.type = 50;
    LoadPrinterDataFnV(&d);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kMsgBadBuiltInType));
    // The replacement depends on the key language: 14 for US English (1033) and simplified Chinese
    // (2052), otherwise 15. Asking for the language here keeps the test valid in each of them.
    const std::int32_t lang = GetKeyLangFnLG();
    EXPECT_EQ(d.type, (lang == 1033 || lang == 2052) ? 14 : 15);
    EXPECT_EQ(d.density, 120) << "the replacement's defaults, not none";
}

// For a type without a row only the speed limits are set, to 10 and 1000; density and width keep
// what the caller had. The same record then becomes type 18, whose row overwrites the density of
// 33 with 120.
TEST_F(EngineTest, DefaultsLeaveUnknownTypesAlone)
{
    YvPrPrintData d{};
    d.type = 300;
    d.density = 33;
    d.largestWidth = 44;
    SetDefaultPrintDataFnPV(&d);
    EXPECT_EQ(d.density, 33);
    EXPECT_EQ(d.largestWidth, 44);
    EXPECT_EQ(d.lowestSpeed, 10);
    EXPECT_EQ(d.highestSpeed, 1000);
    d.type = 18;
    SetDefaultPrintDataFnPV(&d);
    EXPECT_EQ(d.highestSpeed, 76);
    EXPECT_EQ(d.largestLength, 10160);
    EXPECT_EQ(d.density, 120);
}

// [Maintenance] lists: what a list leaves out keeps its value, and the four
// late positions get their own defaults.
class Maintenance : public EngineTest {
protected:
    // Positions count from 1 to kPortParamCount. Filling them with a value that no list or default
    // uses, -77, lets a test tell "left alone" from "written".
    void fill(std::int32_t value)
    {
        for (int p = 1; p <= kPortParamCount; ++p) state().portParams.at(p) = value;
    }
    std::int32_t at(int p) const { return state().portParams.at(p); }
};

TEST_F(Maintenance, ShortListKeepsTheRest)
{
    std::string list;
    for (int i = 1; i <= 50; ++i) list += std::to_string(1000 + i) + " ";
    // The key is made from the type's family and the printer number, so type 4 on printer 2 reads
    // RZ7_2.
    ini("[Maintenance]\r\nRZ7_2=" + list + "\r\n");
    fill(-77);
    LoadMaintenanceParamFnV(4, 2);
    EXPECT_EQ(at(1), 1001);
    EXPECT_EQ(at(50), 1050);
    // These samples lie beyond the fifty listed values and around the late positions 103, 104, 105
    // and 108, which get defaults even when the list ends long before them.
    for (int p : {51, 102, 106, 107, 109}) EXPECT_EQ(at(p), -77) << p;
    EXPECT_EQ(at(103), 6000);
    EXPECT_EQ(at(104), 10);
    EXPECT_EQ(at(105), -5);
    EXPECT_EQ(at(108), 81);
}

TEST_F(Maintenance, MissingKeyWritesTheGroupDefaults)
{
    fill(-77);
    // Writing the group defaults also sets the extra value, to 7 for this family, so the loader
    // has to put the earlier 3 back afterwards.
    state().extraValue = 3;
    LoadMaintenanceParamFnV(4, 1);
    EXPECT_EQ(at(1), 60);
    EXPECT_EQ(at(9), 473);
    EXPECT_EQ(at(22), 1);
    EXPECT_EQ(at(90), -77) << "left unwritten by the group";
    EXPECT_EQ(at(93), -77) << "never written by the defaults";
    EXPECT_EQ(at(109), 75);
    EXPECT_EQ(state().extraValue, 3u) << "restored for every type but 5 and 11";
}

TEST_F(Maintenance, Rz8TakesItsExtraValueFromPosition93)
{
    std::string list;
    // Each value equals its position except the 93rd, so a list read one place off would show at
    // once.
    for (int i = 1; i <= 109; ++i) list += std::to_string(i == 93 ? 9 : i) + " ";
    ini("[Maintenance]\r\nRZ8_1=" + list + "\r\n");
    fill(-77);
    LoadMaintenanceParamFnV(11, 1);
    // Position 93 is diverted for type 11: its 9 becomes the extra value, and the slot itself
    // keeps the -77. Position 108 holds the listed 108 and not the default 81, as the list reaches
    // that far.
    EXPECT_EQ(state().extraValue, 9u);
    EXPECT_EQ(at(93), -77);
    EXPECT_EQ(at(92), 92);
    EXPECT_EQ(at(108), 108);

    state().extraValue = 5;
    LoadMaintenanceParamFnV(4, 7);  // no RZ7_7: the group's defaults, extra restored
    EXPECT_EQ(state().extraValue, 5u);
}

// The longest list the maintenance dialogs write: 109 values of ten digits,
// the signed positions at their most negative, about 1 200 characters in
// all, read whole to its last value.
TEST_F(Maintenance, LongestListIsReadWhole)
{
    std::string list;
    // Every position gets its own value, so a shifted or cut list cannot pass. The largest,
    // 2000000109, still fits in 32 bits, and the four signed positions add a minus sign to their
    // ten digits.
    const auto value = [](int p) -> std::int32_t {
        const bool signedOne = p == 95 || p == 98 || p == 99 || p == 105;
        return signedOne ? INT32_MIN + p : 2000000000 + p;
    };
    for (int p = 1; p <= kPortParamCount; ++p) list += (p > 1 ? " " : "") + std::to_string(value(p));
    // The sum is 109 * 10 digits, 108 blanks and 4 minus signs, 1202 characters in all; the check
    // keeps the list from becoming too short to prove anything.
    ASSERT_GT(list.size(), 1190u);
    ini("[Maintenance]\r\nRZ7_1=" + list + "\r\n");
    fill(-77);
    LoadMaintenanceParamFnV(4, 1);
    // Position 93 is skipped for this type as well, although its value stands in the list.
    for (int p = 1; p <= kPortParamCount; ++p) EXPECT_EQ(at(p), p == kParamExtraOfRz8 ? -77 : value(p)) << p;
}

TEST_F(Maintenance, MalformedListStopsAtTheFirstNonNumber)
{
    ini("[Maintenance]\r\nRZ53=1 2 x 4\r\n");
    fill(-77);
    // Reading stops at the "x", so the 4 behind it is not taken for position 3 or 4. The late
    // defaults are still applied, as position 103 shows.
    LoadMaintenanceParamFnV(3, 1);
    EXPECT_EQ(at(1), 1);
    EXPECT_EQ(at(2), 2);
    EXPECT_EQ(at(3), -77);
    EXPECT_EQ(at(4), -77);
    EXPECT_EQ(at(103), 6000);
}

struct GroupCase {
    const char* name;
    std::uint16_t type;
    std::int32_t first, ninth, last;  // positions 1, 9 and 109
    std::uint32_t extra;
    int unwritten;  // a position the group leaves alone
};
WMS_CASE_PRINTS_NAME(GroupCase)

class GroupDefaults : public Maintenance, public ::testing::WithParamInterface<GroupCase> {};

// Each group lists 109 positions: a miscounted list would shift position 109.
TEST_P(GroupDefaults, FillTheirPositions)
{
    // The fill comes first so that the positions a group leaves out can be recognised afterwards.
    fill(-77);
    SetPrinterTypeParamFnV(GetParam().type);
    EXPECT_EQ(at(1), GetParam().first);
    EXPECT_EQ(at(9), GetParam().ninth);
    EXPECT_EQ(at(109), GetParam().last);
    EXPECT_EQ(at(93), -77);
    EXPECT_EQ(at(GetParam().unwritten), -77);
    // Called directly, the group function leaves its own extra value in the state, 1100 for
    // rz7_400 and 7 for the others; restoring the earlier one is up to LoadMaintenanceParamFnV.
    EXPECT_EQ(state().extraValue, GetParam().extra);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, GroupDefaults,
    ::testing::Values(GroupCase{"rz7", 15, 60, 473, 75, 7, 96}, GroupCase{"rz53", 3, 60, 600, 40, 7, 85},
                      GroupCase{"rz8", 5, 50, 496, 40, 7, 84}, GroupCase{"rz7_400", 10, 60, 631, 75, 1100, 90},
                      GroupCase{"rz53r", 9, 60, 600, 40, 7, 103}, GroupCase{"rz7_600", 13, 60, 1012, 75, 7, 102}),
    platform::testing::CaseName{});

TEST_F(Maintenance, TypesWithoutGroupWriteNothing)
{
    // For these types the call must be a complete no-op, the extra value included.
    for (std::uint16_t type : {0, 2, 14, 16, 259}) {
        fill(-77);
        state().extraValue = 4;
        SetPrinterTypeParamFnV(type);
        EXPECT_EQ(at(1), -77) << type;
        EXPECT_EQ(state().extraValue, 4u) << type;
    }
}

struct OptionCase {
    const char* name;
    std::uint16_t type;
    std::uint16_t before, after;
};
WMS_CASE_PRINTS_NAME(OptionCase)

class OptionBits : public Maintenance, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionBits, AreNormalised)
{
    state().condition.option = GetParam().before;
    LoadMaintenanceParamFnV(GetParam().type, 1);
    EXPECT_EQ(state().condition.option, GetParam().after);
}

// Bit 4 (0x10) stays only with bit 2 set and bit 3 clear, so 0x1C drops to 0xC. For type 4, bits 3
// and 10 together clear bits 8 and 9: 0x708 becomes 0x408. For type 6, bits 5 and 7 do the same:
// 0x3A0 becomes 0xA0. Types 3 and 14 keep the same patterns whole.
INSTANTIATE_TEST_SUITE_P(Engine, OptionBits,
                         ::testing::Values(OptionCase{"peel_needs_bit_2", 4, 0x10, 0x0},
                                           OptionCase{"peel_with_bit_2", 4, 0x14, 0x14},
                                           OptionCase{"peel_not_with_bit_3", 4, 0x1C, 0xC},
                                           OptionCase{"bits_3_and_10_clear_8_and_9", 4, 0x708, 0x408},
                                           OptionCase{"bits_3_and_10_other_type", 3, 0x708, 0x708},
                                           OptionCase{"bits_5_and_7_clear_8_and_9", 6, 0x3A0, 0xA0},
                                           OptionCase{"bits_5_and_7_kept_for_qkd", 14, 0x3A0, 0x3A0}),
                         platform::testing::CaseName{});

TEST_F(EngineTest, TypeNames)
{
    char name[64] = "untouched";
    // The failing calls come before any successful one, so the buffer's first text shows that a
    // type without a name writes nothing.
    EXPECT_EQ(GetPrinterTypeNameFnB(161, name, sizeof name), 0);
    EXPECT_EQ(GetPrinterTypeNameFnB(999, name, sizeof name), 0);
    EXPECT_STREQ(name, "untouched");
    for (std::uint16_t type = 0; type <= 13; ++type) {
        ASSERT_EQ(GetPrinterTypeNameFnB(type, name, sizeof name), 1) << type;
        // The names of types 0 to 13 are the messages 4420 to 4433 in order. The buffer is
        // converted to UTF-8 before the comparison.
        EXPECT_EQ(platform::text::utf8(name), message(static_cast<std::uint16_t>(4420 + type))) << type;
        EXPECT_FALSE(message(static_cast<std::uint16_t>(4420 + type)).empty()) << type;
    }
    char windows[64];
    GetPrinterTypeNameFnB(128, name, sizeof name);
    GetPrinterTypeNameFnB(266, windows, sizeof windows);
    EXPECT_STREQ(name, windows);
    for (std::uint16_t type : {14, 15, 16, 17, 18, 130, 170, 258, 259, 265, 268, 269})
        EXPECT_EQ(GetPrinterTypeNameFnB(type, name, sizeof name), 1) << type;
}

TEST_F(EngineTest, OfferedTypes)
{
    // Type 18 is withheld when the key language is Japanese (1041); the other types in this list
    // are offered in any language. A plug-in number such as 259 or 500 counts as offered without a
    // plug-in being loaded.
    for (std::uint16_t type : {0, 18, 128, 130, 131, 140, 142, 150, 152, 160, 170, 257, 259, 500})
        EXPECT_EQ(IsPrinterTypeOfferedFnB(type), GetKeyLangFnLG() == 1041 && type == 18 ? 0 : 1) << type;
    for (std::uint16_t type : {19, 127, 129, 132, 139, 143, 149, 153, 159, 161, 169, 171, 256})
        EXPECT_EQ(IsPrinterTypeOfferedFnB(type), 0) << type;
}

TEST_F(EngineTest, TypeListSkipsBlanksRepeatsAndTypesNotOffered)
{
    // The blank before the first 3, the second 3, the empty entry and type 19, which is not
    // offered, all drop out, leaving 3, 128 and 266 in their written order.
    ini("[System Data]\r\nPrinterTypeList= 3,3,,128,19,266\r\n");
    std::uint16_t list[kMostOfferedTypes];
    ASSERT_EQ(LoadPrinterTypeListFnSW(list), 3);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[1], 128);
    EXPECT_EQ(list[2], 266);
}

TEST_F(EngineTest, TypeListStopsAtTheArraysEnd)
{
    std::string many;
    // Eighty valid ids from 300 on are more than the array may take. The extra element behind it
    // holds a marker that a write past the limit would destroy.
    for (int id = 300; id < 300 + 80; ++id) many += std::to_string(id) + ",";
    ini("[System Data]\r\nPrinterTypeList=" + many + "\r\n");
    std::uint16_t list[kMostOfferedTypes + 1];
    list[kMostOfferedTypes] = 0xBEEF;
    EXPECT_EQ(LoadPrinterTypeListFnSW(list), kMostOfferedTypes);
    EXPECT_EQ(list[kMostOfferedTypes - 1], 300 + kMostOfferedTypes - 1);
    EXPECT_EQ(list[kMostOfferedTypes], 0xBEEF);
}

TEST_F(EngineTest, TypeListDefaultsToTheLanguagesList)
{
    std::uint16_t list[kMostOfferedTypes];
    const std::uint16_t n = LoadPrinterTypeListFnSW(list);
    EXPECT_GT(n, 0);
    // A missing key falls back to a built-in list, which has to pass the same offered test as a
    // configured one.
    for (std::uint16_t i = 0; i < n; ++i) EXPECT_EQ(IsPrinterTypeOfferedFnB(list[i]), 1);
}

TEST_F(EngineTest, ColourOutput)
{
    EXPECT_EQ(IsColorOutputFnB(128), 1);
    EXPECT_EQ(IsColorOutputFnB(271), 1);
    EXPECT_EQ(IsColorOutputFnB(266), 0);
    // ColorFlag overrides what the type says: 1 turns colour off even for 128, and 2 turns it on
    // even for type 3.
    ini("[System Data]\r\nColorFlag=1\r\n");
    EXPECT_EQ(IsColorOutputFnB(128), 0);
    ini("[System Data]\r\nColorFlag=2\r\n");
    EXPECT_EQ(IsColorOutputFnB(3), 1);
}

TEST_F(EngineTest, DataObjectKinds)
{
    std::string holding;
    // The kind sits in the low five bits. Setting bits 5 and 6 on every value proves that they are
    // masked off before the kind is judged.
    for (std::uint16_t kind = 0; kind < 32; ++kind)
        if (IsDataObjectKindFnB(static_cast<std::uint16_t>(kind | 0x60))) holding += std::to_string(kind) + " ";
    EXPECT_EQ(holding, "1 4 5 7 8 9 10 11 12 13 19 ");
}

TEST_F(EngineTest, TableRowsAreSortedAndNamedWhereOffered)
{
    // The counter is wider than 16 bits because a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (std::uint32_t id = 0; id <= 0xFFFF; ++id) {
        const PrinterType* row = findPrinterType(static_cast<std::uint16_t>(id));
        if (!row) continue;
        EXPECT_EQ(row->id, id);
        // Types 17 and 18 may lack a name message in their rows, though GetPrinterTypeNameFnB
        // still returns a name for both.
        if (IsPrinterTypeOfferedFnB(row->id) && row->id != 17 && row->id != 18) {
            EXPECT_NE(row->nameText, 0) << id;
        }
    }
}

}  // namespace
}  // namespace printengine::testing
