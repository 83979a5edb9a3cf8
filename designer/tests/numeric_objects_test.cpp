// The numeric kinds' records and rules: each kind made through the edit
// protocol with a scripted dialog, its record compared with the bytes a
// Python struct script builds from the text working copy, the format saved
// and read back through the format library's reader; the expression check
// and the data lengths from tables of cases.
#include "designer/numeric_objects.h"
#include "designer/text_object.h"
#include "designer_env.h"
#include "fixed_objects.h"
#include "labelformat/kinds.h"
#include "platform/test_cases.h"
#include "python_struct.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace designer::testing {
namespace {

namespace lf = labelformat;

// What every kind's script starts with: no characters per line, no
// stretching, the number of characters at 66.
std::string textPart(int length)
{
    return "struct.pack_into('<H', out, 64, 0)\n"
           "struct.pack_into('<I', out, 0, struct.unpack_from('<I', out, 0)[0] & ~2)\n"
           "struct.pack_into('<H', out, 66, " +
           std::to_string(length) + ")\n";
}

struct KindCase {
    const char* name;
    std::uint8_t kind;
    std::function<void(EditSession&)> dialog;  // what OK left in the session
    std::string script;                        // the record from the text working copy
    std::uint16_t kindSource, entryFlags, dataLength;
    std::vector<std::uint16_t> refs = {};  // what the kind table finds in the record
};
WMS_CASE_PRINTS_NAME(KindCase)

const KindCase kKinds[] = {
    {.name = "CounterThreeOfTenCharacters",
     .kind = lf::kKindCounter,
     .dialog =
         [](EditSession& s) {
             s.edit.flags |= 3;
             setTextU16(s.working, kTextLength, 10);
         },
     .script = textPart(10),
     .kindSource = 0x87,
     .entryFlags = 0xC3,
     .dataLength = 10},
    {.name = "ComputeExpression",
     .kind = lf::kKindCompute,
     .dialog =
         [](EditSession& s) {
             setTextU8(s.working, kCalcExprMode, 1);
             setTextU8(s.working, kNumDecimals, 2);
             setTextU8(s.working, kCalcSources, static_cast<std::uint8_t>(s.working[kCalcSources] | kFirstIsObject));
             setTextU16(s.working, kCalcObject1, 1);
             setCalcConstant(s.working, kCalcConst2, 2.5);
             setCalcExpression(s.working, "#1*2");
         },
     .script = textPart(9) + "struct.pack_into('<I', out, 0, 0)\n"
                             "out[68:71] = bytes([6, 2, 0]); out[71] |= 1; out[73] = 1; out[74] = 1\n"
                             "out += struct.pack('<HHdd', 1, 0, 0.0, 2.5) + b'#1*2'.ljust(250, b'\\0')",
     .kindSource = 0x48,
     .entryFlags = 0xC0,
     .dataLength = 9,
     .refs = {1}},
    {.name = "ComputeTwoOperandsDropsTheTypedExpression",
     .kind = lf::kKindCompute,
     .dialog =
         [](EditSession& s) {
             setTextU32(s.working, kTextFlags, 3u << kCalcOperatorShift);
             setTextU8(s.working, kCalcSources, kFirstIsObject | kSecondIsObject);
             setTextU16(s.working, kCalcObject1, 1);
             setTextU16(s.working, kCalcObject2, 1);
             setTextU8(s.working, kNumRounding, 2);
             setCalcExpression(s.working, "#1+1");
         },
     .script = textPart(6) + "struct.pack_into('<I', out, 0, 3 << 13)\n"
                             "out[68:71] = bytes([6, 0, 2]); out[71] = 3; out[73] = 0; out[74] = 0\n"
                             "out += struct.pack('<HHdd', 1, 1, 0.0, 0.0)",
     .kindSource = 0x48,
     .entryFlags = 0xC0,
     .dataLength = 6,
     .refs = {1, 1}},
    {.name = "DecrementFromAnObjectByAConstant",
     .kind = lf::kKindIncrement,
     .dialog =
         [](EditSession& s) {
             setTextU32(s.working, kTextFlags, textU32(s.working, kTextFlags) | kIncDecrement);
             setTextU8(s.working, kCalcSources, kFirstIsObject);
             setTextU16(s.working, kIncStartObject, 1);
             setTextU32(s.working, kIncStepConst, static_cast<std::uint32_t>(-2));
         },
     .script = textPart(8) + "struct.pack_into('<I', out, 0, struct.unpack_from('<I', out, 0)[0] | 0x8000)\n"
                             "out[71] = 1\n"
                             "out += struct.pack('<HHii', 1, 0, 0, -2)",
     .kindSource = 0x49,
     .entryFlags = 0xC0,
     .dataLength = 8,
     .refs = {1}},
    {.name = "TotalOfFiveAndOneDecimal",
     .kind = lf::kKindTotal,
     .dialog =
         [](EditSession& s) {
             setTextU8(s.working, kNumIntDigits, 5);
             setTextU8(s.working, kNumDecimals, 1);
             setTextU8(s.working, kNumRounding, 1);
             setTextU16(s.working, kTotalObject, 1);
         },
     .script = textPart(7) + "out[68:71] = bytes([5, 1, 1])\nout += struct.pack('<H', 1)",
     .kindSource = 0x4A,
     .entryFlags = 0xC0,
     .dataLength = 7,
     .refs = {1}},
    {.name = "PrintNumberLinked",
     .kind = lf::kKindPrintNumber,
     .dialog =
         [](EditSession& s) {
             s.edit.flags |= kNumberOption;
             setTextU8(s.working, kLinkFlag, 1);
             setTextU16(s.working, kLinkObject, 1);
         },
     .script = textPart(4) + "out[68] = 1\nstruct.pack_into('<H', out, 69, 1)",
     .kindSource = 0x8B,
     .entryFlags = 0xC1,
     .dataLength = 4,
     .refs = {1}},
    {.name = "UnitNumberUnlinkedKeepsNoObject",
     .kind = lf::kKindUnitNumber,
     .dialog = [](EditSession& s) { setTextU16(s.working, kLinkObject, 1); },
     .script = textPart(4) + "out[68] = 0\nstruct.pack_into('<H', out, 69, 0)",
     .kindSource = 0x8C,
     .entryFlags = 0xC0,
     .dataLength = 4},
};

class NumericRecord : public ::testing::TestWithParam<KindCase> {};

TEST_P(NumericRecord, WrittenFieldByFieldAndReadBack)
{
    const KindCase& c = GetParam();
    DesignerEnv env;
    env.openObjects({text(0, 0)});
    const std::string textCopy = env.frame.edit().workingCopy(lf::kKindText).substr(0, kTextRecordSize);
    env.dialogs.answer = [&](const EditKind& k, EditSession& s) {
        EXPECT_EQ(k.kind, c.kind);
        c.dialog(s);
        return DialogResult::Ok;
    };
    env.frame.FmtCommandFnV(2450 + c.kind);
    ASSERT_EQ(env.doc().count(), 2u);
    const std::string expected = pythonStruct(textCopy, c.script);
    EXPECT_EQ(std::string(env.doc().record(1).bytes()), expected);
    const lf::FmtObjectEntry& e = env.doc().entries()[1];
    EXPECT_EQ(e.kindSource, c.kindSource);
    EXPECT_EQ(e.flags, c.entryFlags);
    EXPECT_EQ(e.dataLength, c.dataLength);
    EXPECT_TRUE(env.doc().changed());

    // The saved file reads back with the record whole and its references
    // where the kind table looks for them.
    const fs::path saved = env.dir.path() / "numeric.fmt";
    ASSERT_EQ(env.doc().SaveFormatFileFnSW(saved), 0);
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const lf::ReadResult read = lf::readFormat(bytes);
    ASSERT_EQ(read.fault, lf::Fault::None);
    ASSERT_EQ(read.file.entries.size(), 2u);
    const lf::FmtObjectEntry& back = read.file.entries[1];
    EXPECT_EQ(back.kindSource, c.kindSource);
    EXPECT_EQ(read.file.data.substr(back.recordOffset, back.recordSize), expected);
    EXPECT_TRUE(lf::recordSizeFits(back, read.file.data));
    std::vector<std::uint16_t> refs;
    for (std::uint32_t at : lf::referenceOffsets(back, read.file.data)) refs.push_back(get16(read.file.data, at));
    EXPECT_EQ(refs, c.refs);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NumericRecord, ::testing::ValuesIn(kKinds), platform::testing::CaseName{});

// An existing computed value opens with its expression, and saved in
// two-operand mode loses it with the 250 bytes.
TEST(ComputeObject, EditedIntoTwoOperandsShrinksTo148Bytes)
{
    DesignerEnv env;
    env.openObjects({text(0, 0)});
    env.dialogs.answer = [](const EditKind&, EditSession& s) {
        setTextU8(s.working, kCalcExprMode, 1);
        setCalcExpression(s.working, "#1-1");
        return DialogResult::Ok;
    };
    env.frame.FmtCommandFnV(2458);
    ASSERT_EQ(env.doc().record(1).size(), kCalcRecordWithExpression);
    std::string shown;
    env.dialogs.answer = [&](const EditKind&, EditSession& s) {
        shown = calcExpression(s.working);
        setTextU8(s.working, kCalcExprMode, 0);
        return DialogResult::Ok;
    };
    env.frame.edit().EditObjectFnV(1, 0);
    EXPECT_EQ(shown, "#1-1");
    EXPECT_EQ(env.doc().record(1).size(), kCalcRecord);
    EXPECT_EQ(env.doc().record(1).u8(kCalcExprStored), 0);
}

struct ExpressionCase {
    const char* name;
    const char* expression;
    std::uint16_t message;
    std::string extra;
    std::string tested = {};
};
WMS_CASE_PRINTS_NAME(ExpressionCase)

// A format of twelve objects.
const ExpressionCase kExpressions[] = {
    {"Empty", "", 40280, ""},
    {"HashLast", "#1+#", 40280, "#1+#"},
    {"HashBeforeALetter", "#a", 40280, "#a"},
    {"ObjectZero", "#0+1", 40117, "0"},
    {"CountPlusOne", "#13", 40117, "13"},
    {"LastObject", "#12", 0, "", "0.12"},
    {"ElevenDigits", "#12345678901", 40117, "1234567890"},
    {"PowerNotEvaluated", "2^3", 40280, "2^3"},
    {"ComparisonNotEvaluated", "#1<#2", 40280, "#1<#2"},
    {"AbsoluteBarsNotEvaluated", "|#1|", 40280, "|#1|"},
    {"ZeroDivisor", "1/0", 40280, "1/0"},
    {"ReferencesNeverZero", "#1/#2", 0, "", "0.1/0.2"},
    {"TestedAsDecimals", "#3*(#12-1.5)", 0, "", "0.3*(0.12-1.5)"},
};

class ExpressionRule : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionRule, RefusedWithItsMessage)
{
    const ExpressionCase& c = GetParam();
    const ExpressionCheck check = CheckExpressionFnST(c.expression, 12);
    EXPECT_EQ(check.message, c.message);
    EXPECT_EQ(check.extra, c.extra);
    if (c.message == 0) {
        EXPECT_EQ(check.tested, c.tested);
    }
}

INSTANTIATE_TEST_SUITE_P(Compute, ExpressionRule, ::testing::ValuesIn(kExpressions), platform::testing::CaseName{});

TEST(DigitsLength, TheDecimalPointCountsWithDecimals)
{
    EXPECT_EQ(DigitsLengthFnUW(6, 2), 9);
    EXPECT_EQ(DigitsLengthFnUW(6, 0), 6);
    EXPECT_EQ(DigitsLengthFnUW(0, 1), 2);
}

// One linked print number per format: the link belongs to the object that
// holds it.
TEST(NumberLink, AnotherLinkedObjectOfTheKindTakesIt)
{
    Object linked = smallest(lf::kKindPrintNumber);
    linked.record[kLinkFlag] = 1;
    put16(linked.record, kLinkObject, 1);
    Object unit = smallest(lf::kKindUnitNumber);
    unit.record[kLinkFlag] = 1;
    DesignerEnv env;
    env.openObjects({text(0, 0), linked, smallest(lf::kKindPrintNumber), unit});
    EXPECT_TRUE(OtherLinkedFnBL(env.doc(), lf::kKindPrintNumber, 2));
    EXPECT_FALSE(OtherLinkedFnBL(env.doc(), lf::kKindPrintNumber, 1));
    EXPECT_TRUE(OtherLinkedFnBL(env.doc(), lf::kKindPrintNumber, lf::kMaxObjects));
    EXPECT_FALSE(OtherLinkedFnBL(env.doc(), lf::kKindUnitNumber, 3));
}

}  // namespace
}  // namespace designer::testing
