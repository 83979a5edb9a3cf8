// The object list's row texts from records packed by the format library's
// test builder, compared byte for byte; the selection the list gives the
// canvas; the jump commands' targets.
#include "designer/object_list.h"
#include "designer/arrange.h"
#include "designer_env.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace designer::testing {
namespace {

using labelformat::testing::ks;
using labelformat::testing::put32;
using labelformat::testing::putText;
using platform::text::cp932;

void putDouble(std::string& b, std::size_t at, double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    put32(b, at, static_cast<std::uint32_t>(bits));
    put32(b, at + 4, static_cast<std::uint32_t>(bits >> 32));
}

// An object of kind and source whose record is size bytes, with fields
// set by the case.
Object make(int kind, int source, std::uint16_t flags, std::size_t size,
            const std::function<void(std::string&)>& fields = {}, std::uint16_t dataLength = 0)
{
    Object o;
    o.kindSource = ks(kind, source);
    o.flags = flags;
    o.dataLength = dataLength;
    o.record.assign(size, '\0');
    if (fields) fields(o.record);
    return o;
}

// Ahead of the described object: plain texts, so that its row is not 0.
Object filler()
{
    return make(1, 0x00, 0x80, 130, [](std::string& r) { r[128] = 'F'; });
}

struct DescribeCase {
    const char* name;
    std::vector<Object> objects;
    int row = 0;                            // the described row
    std::string kind, source, description;  // UTF-8 here, CP932 compared
    std::uint32_t printed = 1, icon = kIconPrintedJapanese;
    std::int16_t insertedRow = -1;
    DescribeSettings settings = {};
};
void PrintTo(const DescribeCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string repeated(char c, std::size_t n)
{
    return std::string(n, c);
}

Object textOf(int source, std::uint16_t flags, const std::string& bytes)
{
    return make(1, source, flags, 128 + bytes.size() + 1, [&](std::string& r) { putText(r, 128, bytes); });
}

Object shape(int kind, std::uint32_t shapeFlags, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
             std::int16_t at16, std::int16_t at18, std::size_t size = 64)
{
    return make(kind, 0x00, 0x80, size, [=](std::string& r) {
        put32(r, 0, shapeFlags);
        put16(r, 4, static_cast<std::uint16_t>(x));
        put16(r, 6, static_cast<std::uint16_t>(y));
        put16(r, 8, static_cast<std::uint16_t>(w));
        put16(r, 10, static_cast<std::uint16_t>(h));
        put16(r, 16, static_cast<std::uint16_t>(at16));
        put16(r, 18, static_cast<std::uint16_t>(at18));
    });
}

Object compute(std::uint32_t flags, std::uint8_t form, std::uint16_t a, std::uint16_t b, double x, double y)
{
    return make(8, 0x40, 0x80, 148, [=](std::string& r) {
        put32(r, 0, flags);
        r[71] = static_cast<char>(form);
        put16(r, 128, a);
        put16(r, 130, b);
        putDouble(r, 132, x);
        putDouble(r, 140, y);
    });
}

Object increment(std::uint32_t flags, std::uint8_t form, std::uint16_t a, std::uint16_t b, std::int32_t x,
                 std::int32_t y)
{
    return make(9, 0x40, 0x80, 140, [=](std::string& r) {
        put32(r, 0, flags);
        r[71] = static_cast<char>(form);
        put16(r, 128, a);
        put16(r, 130, b);
        put32(r, 132, static_cast<std::uint32_t>(x));
        put32(r, 136, static_cast<std::uint32_t>(y));
    });
}

// A conditional reference: operands 3 and 4 or 1.5 and 2 or "AB" and
// "CD", objects 5 and 6 for true and false.
Object conditional(std::uint16_t flags)
{
    return make(25, 0x40, flags, 32, [](std::string& r) {
        put16(r, 0, 3);
        put16(r, 2, 4);
        put16(r, 4, 5);
        put16(r, 6, 6);
        putDouble(r, 8, 1.5);
        putDouble(r, 16, 2.0);
        putText(r, 24, "AB");
        putText(r, 27, "CD");
    });
}

Object itemJump(std::uint16_t word, std::uint16_t target)
{
    return make(22, 0x80, 0, 32, [=](std::string& r) {
        put16(r, 0, word);
        put16(r, 2, target);
        put16(r, 4, 1);
        put16(r, 6, 2);
        putDouble(r, 8, 0.25);
        putDouble(r, 16, 4.0);
        putText(r, 24, "X");
        putText(r, 26, "Y");
    });
}

Object combined(int kind, std::size_t size, std::size_t numbers)
{
    const std::size_t at = kind == 2 || kind >= 20 ? 64 : 128;
    return make(kind, 0x60, 0x80, size, [=](std::string& r) {
        for (std::size_t i = 0; i < numbers; ++i) put16(r, at + 2 * i, static_cast<std::uint16_t>(i + 1));
    });
}

Object scale(std::uint8_t type, std::uint8_t model, std::uint32_t flags, const std::string& tail)
{
    return make(19, 0x80, 0x80, 129 + tail.size(), [=](std::string& r) {
        put32(r, 0, flags);
        r[68] = static_cast<char>(type);
        r[69] = static_cast<char>(model);
        putText(r, 128, tail);
    });
}

// A function object of the group the entry flags give, on object 2.
Object function(std::uint16_t flags, char code)
{
    return make(16, 0x40, flags, 6, [=](std::string& r) {
        put16(r, 0, 2);
        r[2] = code;
    });
}

Object splitCell(std::uint16_t mode)
{
    // 92 bytes, then two target numbers and two 88-byte cells.
    return make(27, 0x20, static_cast<std::uint16_t>(0x80 | mode), 92 + 2 * 90, [](std::string& r) {
        put16(r, 4, 2);
        putText(r, 28, cp932("入力"));
        put16(r, 92, 1);
        put16(r, 94, 3);
    });
}

Object repeat(std::uint16_t first, std::uint16_t last)
{
    return make(28, 0x40, 0, 14, [=](std::string& r) {
        put16(r, 2, first);
        put16(r, 4, last);
        put16(r, 8, 2);
    });
}

std::string numbers(int count, int stored)
{
    std::string s = "(No.";
    for (int i = 1; i <= count; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "%03d", i <= stored ? i : 0);
        s += (i > 1 ? "+" : "") + std::string(n);
    }
    return s + ")";
}

// Kind and source names as the list shows them.
const char *kText = "文字列", *kFixed = "固定", *kInput = "入力", *kRefer = "参照", *kNone = "なし";

std::vector<DescribeCase> describeCases()
{
    const std::string a300 = repeated('A', 300);
    // A double-byte character whose second byte would be byte 259.
    const std::string straddling = repeated('A', 257) + cp932("あ") + repeated('B', 41);
    std::vector<DescribeCase> c = {
        {.name = "FixedText300BytesCut", .objects = {textOf(0, 0x80, a300)}, .kind = kText, .source = kFixed,
         .description = "(" + repeated('A', 258) + "..."},
        {.name = "FixedText260BytesWhole", .objects = {textOf(0, 0x80, repeated('C', 260))}, .kind = kText,
         .source = kFixed, .description = "(" + repeated('C', 260) + ")"},
        {.name = "CutDropsALeadByte", .objects = {textOf(0, 0x80, straddling)}, .kind = kText, .source = kFixed,
         .description = "(" + repeated('A', 257) + "..."},
        {.name = "NotPrintedText", .objects = {textOf(0, 0x00, "x")}, .kind = kText, .source = kFixed,
         .description = "(x)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "EnglishIcon", .objects = {textOf(0, 0x80, "x")}, .kind = kText, .source = kFixed,
         .description = "(x)", .icon = kIconPrinted, .settings = {.uiLanguage = 1033}},
        {.name = "FixedBarcode",
         .objects = {make(2, 0x00, 0x80, 70, [](std::string& r) { putText(r, 64, "12345"); })},
         .kind = "バーコード", .source = kFixed, .description = "(12345)"},
        {.name = "Box", .objects = {shape(3, 1, 100, 200, 300, -50, 0, 0)}, .kind = "矩形", .source = kFixed,
         .description = "(10.0,20.0)-(40.0,15.0)"},
        {.name = "StraightLine", .objects = {shape(15, 0, 5, 5, 100, 0, 0, 0, 192)}, .kind = "直線",
         .source = kFixed, .description = "(0.5,0.5)-(10.5,0.5)"},
        {.name = "LineDrawnAsBox", .objects = {shape(15, 1, 5, 5, 100, 20, 0, 0, 192)}, .kind = "罫線",
         .source = kFixed, .description = "(0.5,0.5)-(10.5,2.5)"},
        {.name = "Circle", .objects = {shape(17, 0, 10, 20, 30, 30, 450, 900, 192)}, .kind = "円", .source = kFixed,
         .description = "(1.0,2.0)-(4.0,5.0),45.0度-90.0度"},
        {.name = "Polygon", .objects = {shape(18, 0, 10, 20, 30, 40, 5, 0, 84)}, .kind = "多角形", .source = kFixed,
         .description = "5点,(1.0,2.0)-(4.0,6.0)"},
        {.name = "KeyedInDb1", .objects = {textOf(0x20, 0x81, cp932("品名"))}, .kind = kText, .source = kInput,
         .description = "(DB1, 品名)"},
        {.name = "KeyedInUnnamedMode", .objects = {textOf(0x20, 0x85, cp932("品名"))}, .kind = kText,
         .source = kInput, .description = "(品名)"},
        {.name = "ReferredText",
         .objects = {filler(), filler(), make(1, 0x40, 0x82, 132, [](std::string& r) { put16(r, 128, 2); })},
         .row = 2, .kind = kText, .source = kRefer, .description = "(No.002,後方)"},
        {.name = "ComputeExpression",
         .objects = {make(8, 0x40, 0x80, 148 + 250,
                          [](std::string& r) {
                              r[74] = 1;
                              putText(r, 148, "[1]+[2]");
                          })},
         .kind = "計算", .source = kRefer, .description = "[1]+[2]"},
        {.name = "ComputeTwoReals", .objects = {compute(0, 0, 1, 2, 1.5, 2.0)}, .kind = "計算", .source = kRefer,
         .description = "(1.500000+2.000000)"},
        {.name = "ComputeObjectTimesReal", .objects = {compute(2u << 13, 1, 7, 2, 1.5, 2.5)}, .kind = "計算",
         .source = kRefer, .description = "(No.007*2.500000)"},
        {.name = "ComputeRealOverObject", .objects = {compute(3u << 13, 2, 7, 9, 0.5, 2.5)}, .kind = "計算",
         .source = kRefer, .description = "(0.500000/No.009)"},
        {.name = "ComputeTwoObjectsPower", .objects = {compute(5u << 13, 3, 7, 9, 0, 0)}, .kind = "計算",
         .source = kRefer, .description = "(No.007^No.009)"},
        {.name = "ComputeUnknownForm", .objects = {compute(0, 4, 7, 9, 0, 0)}, .kind = "計算", .source = kRefer,
         .description = ""},
        {.name = "IncrementNumbers", .objects = {increment(0, 0, 0, 0, 10, 3)}, .kind = "増減", .source = kRefer,
         .description = "(10+3)"},
        {.name = "DecrementByObject", .objects = {increment(0x8000, 2, 0, 12, -5, 0)}, .kind = "増減",
         .source = kRefer, .description = "(-5-No.012)"},
        {.name = "IncrementObjectByObject", .objects = {increment(0, 3, 4, 12, 0, 0)}, .kind = "増減",
         .source = kRefer, .description = "(No.004+No.012)"},
        {.name = "CalloutTwoKeys",
         .objects = {make(
             13, 0x40, 0x80, 234,
             [](std::string& r) {
                 r[70] = 2;
                 put16(r, 128, 3);
                 put16(r, 130, 4);
                 putText(r, 138, "PRICE");
                 putText(r, 170, "CODE");
                 putText(r, 202, "LOT");
             },
             8)},
         .kind = "呼出", .source = kRefer, .description = "(PRICE,8B,CODE=No.003,LOT=No.004)"},
        {.name = "History",
         .objects = {make(
             14, 0x40, 0, 40,
             [](std::string& r) {
                 put16(r, 0, 4);
                 putText(r, 2, "LOT");
             },
             8)},
         .kind = "履歴", .source = kRefer, .description = "(No.004,LOT,8B)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "FunctionTextGroup",
         .objects = {function(0x0700, 3)},
         .kind = "関数", .source = kRefer, .description = "(No.002,前ゼロ削除)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "FunctionNumericGroup",
         .objects = {function(0x0001, 3)},
         .kind = "関数", .source = kRefer, .description = "(No.002,16進→10進)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "FunctionCheckGroup",
         .objects = {function(0x0002, 1)},
         .kind = "関数", .source = kRefer, .description = "(No.002,モジュラス10/ウェイト3)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "ConditionalNumericTwoConstants", .objects = {conditional(0x02 | 0x04)}, .kind = "条件参照",
         .source = kRefer, .description = "([1.500000=2.000000]?No.005:No.006)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "ConditionalNumericObjectFirst", .objects = {conditional(0x01 | 0x02 | 0x08)}, .kind = "条件参照",
         .source = kRefer, .description = "([No.003<>2.000000]?No.005:No.006)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "ConditionalNumericObjectSecond", .objects = {conditional(0x40 | 0x02 | 0x18)}, .kind = "条件参照",
         .source = kRefer, .description = "([1.500000>No.004]?No.005:No.006)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "ConditionalNumericTwoObjects", .objects = {conditional(0x41 | 0x02 | 0x0C)}, .kind = "条件参照",
         .source = kRefer, .description = "([No.003<=No.004]?No.005:No.006)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "ConditionalTextTwoConstants", .objects = {conditional(0x04)}, .kind = "条件参照", .source = kRefer,
         .description = "([\"AB\"=\"CD\"]?No.005:No.006)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "ConditionalTextObjectFirst", .objects = {conditional(0x01 | 0x10)}, .kind = "条件参照",
         .source = kRefer, .description = "([No.003>=\"CD\"]?No.005:No.006)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "ConditionalTextObjectSecond", .objects = {conditional(0x40 | 0x14)}, .kind = "条件参照",
         .source = kRefer, .description = "([\"AB\"<No.004]?No.005:No.006)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "ConditionalTextTwoObjects", .objects = {conditional(0x41 | 0x04)}, .kind = "条件参照",
         .source = kRefer, .description = "([No.003=No.004]?No.005:No.006)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "RepeatRangeShownAfterItself", .objects = {filler(), filler(), repeat(5, 7)}, .row = 2,
         .kind = "繰返し", .source = kRefer, .description = "(No.004-No.006)", .printed = 0,
         .icon = kIconNotPrinted},
        {.name = "RepeatRangeReversedKeepsFirst", .objects = {filler(), repeat(5, 3)}, .row = 1, .kind = "繰返し",
         .source = kRefer, .description = "(No.003-No.003)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "ReferredTotal", .objects = {make(10, 0x40, 0x80, 130, [](std::string& r) { put16(r, 128, 9); })},
         .kind = "合計", .source = kRefer, .description = "(No.009)"},
        {.name = "CombinedBarcode", .objects = {combined(2, 74, 5)}, .kind = "バーコード", .source = "結合",
         .description = numbers(5, 5)},
        {.name = "CombinedQrCode24", .objects = {combined(20, 136, 24)}, .kind = "QRコード", .source = "結合",
         .description = numbers(24, 24)},
        {.name = "CombinedQrCodeOldFive", .objects = {combined(20, 74, 5)}, .kind = "QRコード", .source = "結合",
         .description = numbers(24, 5)},
        {.name = "CounterSecond", .objects = {make(7, 0x80, 0x81, 128)}, .kind = "カウンタ", .source = kNone,
         .description = "(カウンタ2)"},
        {.name = "PrintNumberLinked",
         .objects = {make(11, 0x80, 0x80, 128,
                          [](std::string& r) {
                              r[68] = 1;
                              put16(r, 69, 12);
                          })},
         .kind = "発行番号", .source = kNone, .description = "(No.012)"},
        {.name = "UnitNumberUnlinked",
         .objects = {make(12, 0x80, 0x80, 128, [](std::string& r) { put16(r, 69, 12); })}, .kind = "単位番号",
         .source = kNone, .description = ""},
        {.name = "ScaleModel", .objects = {scale(1, 2, 0, "")}, .kind = "計量", .source = "計量器",
         .description = "(シリアル計量器 (形式1),機種 3)"},
        {.name = "ScaleModelOfType4NamesItsCharacterType", .objects = {scale(4, 16, 0, "")}, .kind = "計量",
         .source = "計量器", .description = "(機種で文字種別が決まる計量器 (形式4),機種 17 (全角))"},
        {.name = "ScaleSecondReadingWithText", .objects = {scale(6, 0, 0x4000, "ABC")}, .kind = "計量",
         .source = "計量器2", .description = "(第2方式でも読める計量器 (形式6),機種 1 <- ABC)"},
        {.name = "ScaleType7EnglishReadsType6", .objects = {scale(7, 1, 0, "ABC")}, .kind = "計量",
         .source = "計量器", .description = "(シリアル計量器 (形式7),機種 2 -> ABC)", .settings = {.keyLanguage = 1033}},
        {.name = "ScaleType7Japanese", .objects = {scale(7, 1, 0, "ABC")}, .kind = "計量", .source = "計量器",
         .description = "(シリアル計量器 (形式7),機種 2)"},
        {.name = "ScaleTypeBeyondTheTable", .objects = {scale(12, 1, 0, "")}, .kind = "計量", .source = "計量器",
         .description = "(,)"},
        {.name = "ItemJumpTarget1500ShownAs999", .objects = {itemJump(1, 1500)}, .kind = "ジャンプ",
         .source = kNone, .description = "(常に->No.999)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "ItemJumpNumericTwoObjects", .objects = {itemJump(0x0302 | (1 << 2), 10)}, .kind = "ジャンプ",
         .source = kNone, .description = "(No.001=No.002->No.010)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "ItemJumpNumericTwoConstants", .objects = {itemJump(0x0002 | (5 << 2), 10)}, .kind = "ジャンプ",
         .source = kNone, .description = "(0.250000<4.000000->No.010)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "ItemJumpTextObjectFirst", .objects = {itemJump(0x0100 | (2 << 2), 10)}, .kind = "ジャンプ",
         .source = kNone, .description = "(No.001<>\"Y\"->No.010)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "ItemJumpTextTwoConstants", .objects = {itemJump(1 << 2, 10)}, .kind = "ジャンプ", .source = kNone,
         .description = "(\"X\"=\"Y\"->No.010)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "SubLabel", .objects = {make(24, 0x80, 0x80, 304, [](std::string& r) { putText(r, 40, "sub.fmt"); })},
         .kind = "サブラベル", .source = kNone, .description = "(sub.fmt)"},
        {.name = "SubLabelMember",
         .objects = {make(30, 0x80, 0, 40, [](std::string& r) { putText(r, 2, "NAME"); }, 6)}, .kind = "部品",
         .source = kNone, .description = "(NAME,6B)", .printed = 0, .icon = kIconNotPrinted},
        {.name = "SplitCellKeyed", .objects = {splitCell(0)}, .kind = "分割セル", .source = kInput,
         .description = "(KEY, 入力, 001 | 003)"},
        {.name = "SplitCellUnnamedMode", .objects = {splitCell(7)}, .kind = "分割セル", .source = kInput,
         .description = "(入力, 001 | 003)"},
        {.name = "InsertedLabelWithFile",
         .objects = {filler(), make(31, 0x80, 0, 12, [](std::string& r) { putText(r, 2, "ins.fmt"); })}, .row = 1,
         .kind = "挿入ラベル", .source = "", .description = "(ファイル,ins.fmt)", .printed = 0,
         .icon = kIconInsertedLabel, .insertedRow = 1},
        {.name = "InsertedLabelWithoutFile", .objects = {filler(), make(31, 0x80, 0, 3)}, .row = 1,
         .kind = "挿入ラベル", .source = "", .description = "(ファイルなし)", .printed = 0,
         .icon = kIconInsertedLabel, .insertedRow = 1},
    };
    return c;
}

class DescribeTable : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeTable, RowTextsByteForByte)
{
    const DescribeCase& c = GetParam();
    DesignerEnv env;
    env.openObjects(c.objects);
    ASSERT_EQ(env.doc().count(), c.objects.size()) << "the fixture did not load";
    env.doc().header().insertedLabelRow = c.insertedRow;
    const std::string before = env.doc().data();
    ObjectListRow row;
    DescribeObjectFnV(env.doc(), c.row, row, c.settings);
    char number[16];
    std::snprintf(number, sizeof number, "%03d", c.row + 1);
    EXPECT_EQ(row.number, number);
    EXPECT_EQ(row.kind, cp932(c.kind));
    EXPECT_EQ(row.source, cp932(c.source));
    EXPECT_EQ(row.description, cp932(c.description));
    EXPECT_EQ(row.printed, c.printed);
    EXPECT_EQ(row.icon, c.icon);
    // Describing leaves the format as it was, corrected values and all.
    EXPECT_EQ(env.doc().data(), before);
    EXPECT_FALSE(env.doc().changed());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DescribeTable, ::testing::ValuesIn(describeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// An embedded image is listed by the file it came from, not by the
// private copy the opening took it out into.
TEST(DescribeSpecialRows, AnEmbeddedImageIsNamedByItsSource)
{
    DesignerEnv env;
    env.open(labelformat::testing::everyKind());
    const std::vector<std::size_t> rows = labelformat::embeddedImageRows(env.doc().entries(), env.doc().data());
    ASSERT_FALSE(rows.empty());
    ObjectListRow row;
    DescribeObjectFnV(env.doc(), static_cast<int>(rows[0]), row);
    EXPECT_EQ(row.description, "(C:\\Labels\\logo.bmp)");
}

TEST(DescribeSpecialRows, NoneFinalAndBeyond)
{
    DesignerEnv env;
    env.openObjects({filler(), filler(), filler()});
    ObjectListRow none, final, beyond;
    DescribeObjectFnV(env.doc(), -1, none);
    DescribeObjectFnV(env.doc(), 3, final);
    DescribeObjectFnV(env.doc(), 4, beyond);
    EXPECT_EQ(none, (ObjectListRow{.printed = 0,
                                   .icon = kIconNotPrinted,
                                   .number = "000",
                                   .kind = "****",
                                   .source = "****",
                                   .description = cp932("(オブジェクトなし)")}));
    EXPECT_EQ(final, (ObjectListRow{.printed = 0,
                                    .icon = kIconNotPrinted,
                                    .number = "***",
                                    .kind = "****",
                                    .source = "****",
                                    .description = "**********"}));
    EXPECT_EQ(beyond, ObjectListRow{});
    // Mode 1: the objects, then the final row; any other: the none row first.
    const auto listed = objectListRows(env.doc(), 1);
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].number, "001");
    EXPECT_EQ(listed[3], final);
    const auto dialog = objectListRows(env.doc(), 0);
    ASSERT_EQ(dialog.size(), 4u);
    EXPECT_EQ(dialog[0], none);
    EXPECT_EQ(dialog[3].number, "003");
}

TEST(DescribeSpecialRows, RepeatShownAfterDeletingObjectsInFront)
{
    DesignerEnv env;
    env.openObjects({filler(), filler(), filler(), repeat(5, 6), filler(), filler()});
    SetCurrentObjectFnV(env.w(), 0);
    SelectRowFnV(env.w(), 1);
    DeleteSelectedFnV(env.w());
    ASSERT_EQ(env.doc().count(), 4u);
    // The range starts right after the repeat object again, its length
    // kept from the numbers the deletion left in the record.
    const std::size_t at = env.doc().entries()[1].recordOffset;
    const int first = get16(env.doc().data(), at + 2), last = get16(env.doc().data(), at + 4);
    ObjectListRow row;
    DescribeObjectFnV(env.doc(), 1, row);
    char expected[32];
    std::snprintf(expected, sizeof expected, "(No.003-No.%03d)", std::max(3, 3 + last - first));
    EXPECT_EQ(row.description, expected);
    EXPECT_EQ(get16(env.doc().data(), at + 2), first);
}

TEST(DescribeSpecialRows, LongDescriptionsStopAt263Bytes)
{
    DesignerEnv env;
    // A keyed-in prompt of 300 double-byte bytes: "(KEY, " then the prompt,
    // cut on a character boundary.
    std::string prompt;
    for (int i = 0; i < 150; ++i) prompt += cp932("あ");
    env.openObjects({textOf(0x20, 0x80, prompt)});
    ObjectListRow row;
    DescribeObjectFnV(env.doc(), 0, row);
    EXPECT_EQ(row.description.size(), 262u);  // 6 + 128 characters: the 129th would end at 264
    EXPECT_EQ(row.description.substr(0, 6), "(KEY, ");
    EXPECT_EQ(platform::text::cutBytes(row.description, 263), row.description);
}

}  // namespace
}  // namespace designer::testing
