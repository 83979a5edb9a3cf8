// Composition on formats packed by hand: referred and combined values, the
// zero fill, return data, the separator escapes of GS1-128 and the
// accessors every composer reads through.
#include "compose_fixture.h"

#include "composed_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace printengine::testing {
namespace {

// In this code page each kana takes two bytes, which lets the cases below cut a text in the middle
// of a character.
std::string sjis(const std::string& utf8)
{
    return platform::text::cp932(utf8);
}

// With the end of the range at 0 no row is visited. Composing still reports success and leaves the
// stored value alone.
TEST_F(ComposeTest, AnEmptyRangeComposesNothing)
{
    load({input(4)});
    set(0, "AB");
    state().format.end = 0;
    EXPECT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(0), "AB");
}

// ---- Referred values -----------------------------------------------------

struct ReferCase {
    // The target is object 2 of the format and refers to object 1, which holds referred. Seeding
    // before shows whether a mode writes, clears or leaves the target.
    const char* name;
    lt::Object target;
    std::string referred;
    std::string before;  // the target's value before composing
    std::string expected;
};

class ReferModes : public ComposeTest, public ::testing::WithParamInterface<ReferCase> {};

TEST_P(ReferModes, GiveTheSpecifiedPart)
{
    const ReferCase& c = GetParam();
    // Objects are numbered from 1 in references but rows count from 0, so the target, object 2, is
    // row 1.
    load({input(12), c.target});
    set(0, c.referred);
    // Written straight into the value buffer, with its closing NUL, so that the old content is in
    // place without going through the setter.
    std::memcpy(objectValue(1), c.before.c_str(), c.before.size() + 1);
    // A barcode keeps its data text apart from its composed value, so the old content has to be
    // put in both places.
    if (c.target.kindSource == lt::ks(2, 0x40)) std::memcpy(GetObjDataFnPCH(1), c.before.c_str(), c.before.size() + 1);
    EXPECT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(1), c.expected);
}

// The data length is 4, but one place is kept for the check digit added when drawing. The right
// part of 123456 is therefore 456 and not 3456.
lt::Object checkDigitBarcode(int mode)
{
    lt::Object o = refer(1, mode, 4, 2);
    lt::put32(o.record, 0, 1);  // the drawing adds the check digit
    lt::put16(o.record, 24, 4);
    o.record[16] = 1;
    return o;
}

// Modes 0 and 1 take the start, 2 the right end, 3 from a position counted from 1. Three bytes
// from the right of あいう would begin inside い, so only う is taken. Position 2 lies inside あ, so the
// text starts at い. A position past the end clears the value, but an unknown mode leaves it.
INSTANTIATE_TEST_SUITE_P(
    Composition, ReferModes,
    ::testing::Values(ReferCase{"Whole", refer(1, 0, 4), "ABCDEF", "", "ABCD"},
                      ReferCase{"WholeShort", refer(1, 1, 4), "AB", "", "AB"},
                      ReferCase{"RightPart", refer(1, 2, 4), "ABCDEF", "", "CDEF"},
                      ReferCase{"RightPartOfAShortText", refer(1, 2, 4), "AB", "", "AB"},
                      ReferCase{"RightPartLeavesRoomForTheCheckDigit", checkDigitBarcode(2), "123456", "", "456"},
                      ReferCase{"RightPartNeverSplitsAPair", refer(1, 2, 3), sjis("あいう"), "", sjis("う")},
                      ReferCase{"FromPosition", refer(1, 3, 8, 1, 3), "ABCDEF", "", "CDEF"},
                      ReferCase{"PositionZeroIsOne", refer(1, 3, 8, 1, 0), "ABCDEF", "", "ABCDEF"},
                      ReferCase{"PositionInsideAPairStartsAtTheNext", refer(1, 3, 8, 1, 2), sjis("あいう"), "",
                                sjis("いう")},
                      ReferCase{"PositionBeyondTheText", refer(1, 3, 8, 1, 8), "ABCDEF", "OLD", ""},
                      ReferCase{"OtherModesLeaveTheValue", refer(1, 5, 8), "ABCDEF", "OLD", "OLD"},
                      ReferCase{"BarcodeThroughItsDataText", refer(1, 0, 6, 2), "12345678", "", "123456"}),
    [](const auto& info) { return std::string(info.param.name); });

// Object 9 doesn't exist in a table of two. The value is emptied so that the old text can't be
// printed as if it were current.
TEST_F(ComposeTest, AReferenceOutsideTheTableShows40117AndClearsTheValue)
{
    load({refer(9, 0, 4), input(4)});
    std::memcpy(objectValue(0), "OLD", 4);
    EXPECT_EQ(ComposeLabelDataFnSW(1), -1);
    EXPECT_EQ(value(0), "");
    EXPECT_EQ(boxesShown(), 1u);
    // The next label starts with a clear mark.
    const labelformat::FmtObjectEntry& e = state().format.file.entries[0];
    // Offset 128 is the end of a text's fixed part, where the number of the referred object is
    // stored. Changing it in the loaded data repairs the reference without loading the format
    // again.
    labelformat::Record(state().format.file.data, e.recordOffset, e.recordSize).setU16(128, 2);
    set(1, "OK");
    EXPECT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(0), "OK");
}

TEST_F(ComposeTest, EarlierObjectsPassTheirNewValueOnLaterOnesTheirOld)
{
    // 1 refers to 2 (composed after it), 2 to the input 3, 4 to 2.
    load({refer(2, 0, 4), refer(3, 0, 4), input(4), refer(2, 0, 4)});
    // Rows are composed in table order. Row 0 reads row 1 while it still holds OLD, row 1 then
    // takes NEW from the input, and row 3 reads row 1 after that change.
    std::memcpy(objectValue(1), "OLD", 4);
    set(2, "NEW");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(0), "OLD");
    EXPECT_EQ(value(1), "NEW");
    EXPECT_EQ(value(3), "NEW");
}

// ---- The zero fill of the number kinds -----------------------------------

struct FillCase {
    const char* name;
    int kind;
    std::uint32_t style;  // leading flags
    std::string text;
    std::string expected;
};

class ZeroFill : public ComposeTest, public ::testing::WithParamInterface<FillCase> {};

// The fill happens when the value is set: nothing is composed between set() and the check. Reading
// all six bytes makes NUL padding visible.
TEST_P(ZeroFill, OfSixCharacters)
{
    const FillCase& c = GetParam();
    lt::Object o = object(c.kind, 0x20, 6);
    lt::put32(o.record, 0, c.style);
    load({o});
    set(0, c.text);
    EXPECT_EQ(bytes(0), c.expected);
}

// A leading sign or yen mark stays in front and the zeros go behind it: -12 in six places becomes
// -00012. Blanks are dropped before filling, so the result is the same as for 12. The backslash is
// the yen mark's byte in the Japanese code page. Style 0x4 and the text kind keep the value as
// typed.
INSTANTIATE_TEST_SUITE_P(
    Composition, ZeroFill,
    ::testing::Values(FillCase{"Negative", 7, 0, "-12", "-00012"}, FillCase{"Positive", 7, 0, "12", "000012"},
                      FillCase{"Empty", 7, 0, "", "000000"}, FillCase{"BlanksDropped", 10, 0, " 12 ", "000012"},
                      FillCase{"Plus", 9, 0, "+5", "+00005"}, FillCase{"Yen", 11, 0, "\\7", "\\00007"},
                      FillCase{"TooLongKeepsItsStart", 12, 0, "1234567", "123456"},
                      FillCase{"NumberStyleKeepsTheText", 7, 0x4, "12", std::string("12\0\0\0\0", 6)},
                      FillCase{"TextIsNotFilled", 1, 0, "12", std::string("12\0\0\0\0", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Five-item combinations ----------------------------------------------

struct CombineCase {
    const char* name;
    lt::Object combined;
    std::string expected;  // all data-length bytes
};

class FiveItems : public ComposeTest, public ::testing::WithParamInterface<CombineCase> {};

// Setting the values already cuts or leaves them short: item 1 is AB in a width of 3, item 2 keeps
// CDEF, and item 3 is H in a width of 2.
TEST_P(FiveItems, Combine)
{
    // Items 1-3 of widths 3, 4 and 2.
    load({input(3), input(4), input(2), GetParam().combined});
    set(0, "AB");
    set(1, "CDEFG");
    set(2, "H");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(bytes(3), GetParam().expected);
}

// Padded items are blank-filled to their own width, so AB and CDEF give AB, a blank, then CDEF.
// What is left of the target is filled with blanks when all items are padded, and with NULs once
// one is unpadded. Numbers 0 and 99 name no object and add nothing, not even blanks.
INSTANTIATE_TEST_SUITE_P(
    Composition, FiveItems,
    ::testing::Values(CombineCase{"PaddedToTheItemsLengthsBlankFilled", combine({1, 2, 3}, 0, 12), "AB CDEFH    "},
                      CombineCase{"OneUnpaddedNulFilled", combine({1, 3}, 0x2, 8), std::string("AB H\0\0\0\0", 8)},
                      CombineCase{"InvalidItemsSkipped", combine({0, 1, 99, 3}, 0, 6), "AB H  "},
                      CombineCase{"CutAtTheDataLength", combine({1, 2, 3}, 0, 5), "AB CD"},
                      CombineCase{"FiveItems", combine({3, 3, 3, 3, 3}, 0x1F, 6), std::string("HHHHH\0", 6)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- GS1-128 combinations and the separator escapes ----------------------

// Zint's own GS1 checks (identifiers, lengths, check digits) accept the
// composed value.
bool zintAcceptsGs1(const std::string& value, const std::filesystem::path& dir)
{
    const auto file = dir / "gs1.txt";
    // The temporary stream closes at the end of this statement, so the whole value is on disk
    // before zint reads it.
    std::ofstream(file) << value;
    // Symbology 16 is GS1-128, and the parentheses option makes zint read (01) as an identifier.
    // The dump goes to standard output and is thrown away, since only the exit status matters.
    // Without zint installed the result is false.
    const std::string command = "zint -b 16 --gs1 --gs1parens --dump -i '" + file.string() + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The map has one 0 for each character of the value and a ^ where a separator belongs. The
// unpadded item is the last one, and nothing follows it that would need separating.
TEST_F(ComposeTest, Gs1PaddedThenUnpaddedItemGivesAMapWithoutSeparators)
{
    load({input(14), input(10), gs1Combine({1, 2}, 0x2, 40, "01^10^")});
    set(0, "09501101530003");
    set(1, "ABC123");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    const std::string composed = value(2);
    EXPECT_EQ(composed, "(01)09501101530003(10)ABC123");
    EXPECT_EQ(gs1Map(2), std::string(composed.size(), '0'));
    EXPECT_TRUE(zintAcceptsGs1(composed, dir.path()));
}

TEST_F(ComposeTest, Gs1UnpaddedItemInTheMiddleGetsASeparatorEscape)
{
    load({input(14), input(10), input(6), gs1Combine({1, 2, 3}, 0x2, 48, "01^10^11^")});
    set(0, "09501101530003");
    set(1, "LOT7");
    set(2, "261231");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    const std::string composed = value(3);
    EXPECT_EQ(composed, "(01)09501101530003(10)LOT7(11)261231");
    // The first two items take 4 + 14 and 4 + 4 characters, 26 in all. The ^ marks the end of the
    // unpadded LOT7, and the date with its identifier fills the last 10 places.
    EXPECT_EQ(gs1Map(3), std::string(26, '0') + "^" + std::string(10, '0'));
    EXPECT_TRUE(zintAcceptsGs1(composed, dir.path()));

    unsigned char record[64] = {};
    std::string data = composed;
    InsertFnc1FnV(record, data, gs1Map(3));
    EXPECT_EQ(data, "(01)09501101530003(10)LOT7^1(11)261231");
    // Bytes 24 and 25 hold the data length, low byte first. The value has 36 characters and the
    // escape ^1 adds 2.
    EXPECT_EQ(record[24] | (record[25] << 8), 38);
}

// Uncut, the value would have 28 characters. At 24 the second item keeps only AB. The separator
// after the first item is marked in the map but takes no room in the value, so the map is one
// longer than the value.
TEST_F(ComposeTest, Gs1CutAtTheDataLengthLosesTheTrailingSeparator)
{
    load({input(14), input(10), gs1Combine({1, 2}, 0x3, 24, "01^10^")});
    set(0, "09501101530003");
    set(1, "ABC123");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(2), "(01)09501101530003(10)AB");
    EXPECT_EQ(gs1Map(2), std::string(18, '0') + "^" + std::string(6, '0'));
}

// Object 5 takes object 4 as its only item with an empty identifier, so no parentheses are added.
// Its map must come from object 4, as the value alone doesn't show where the separator was.
TEST_F(ComposeTest, Gs1ItemThatIsAGs1BarcodeBringsItsOwnMap)
{
    load({input(14), input(10), input(6), gs1Combine({1, 2, 3}, 0x2, 48, "01^10^11^"), gs1Combine({4}, 0x1, 48, "^")});
    set(0, "09501101530003");
    set(1, "LOT7");
    set(2, "261231");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(4), "(01)09501101530003(10)LOT7(11)261231");
    EXPECT_EQ(gs1Map(4), gs1Map(3));
}

// The map steers the walk: each 0 copies a character and ^ inserts ^1. The map 00^00 covers four
// characters, so EF is dropped and the length becomes 4 + 2 = 6.
TEST(InsertFnc1, WalksDataAndMapTogether)
{
    unsigned char record[64] = {};
    std::string data = "ABCDEF";
    InsertFnc1FnV(record, data, "");
    EXPECT_EQ(data, "ABCDEF");  // no map: nothing happens
    InsertFnc1FnV(record, data, "00^00");
    EXPECT_EQ(data, "AB^1CD");  // the data ends behind the last position reached
    EXPECT_EQ(record[24], 6);
}

// ---- The 24 items of a 2-D symbol ----------------------------------------

TEST_F(ComposeTest, TwentyFourItemsWithTheirSeparators)
{
    std::vector<lt::Object> objects{input(2), input(3)};
    std::vector<SymbolItem> items;
    // Mode 0x24 is 0x20 for unpadded plus separator 4, the comma. The items alternate between
    // objects 1 and 2, so the result is A,BC, twelve times, with a comma after the last item too.
    for (int k = 0; k < 24; ++k) items.push_back({static_cast<std::uint16_t>(1 + k % 2), 0x24});  // unpadded, comma
    objects.push_back(symbolCombine(items, 200));
    load(objects);
    set(0, "A");
    set(1, "BC");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    std::string expected;
    for (int k = 0; k < 12; ++k) expected += "A,BC,";
    EXPECT_EQ(value(2), expected);
}

// mode is used for both items, and width is the data length of the symbol, which cuts or pads the
// result.
struct SeparatorCase {
    const char* name;
    std::uint8_t mode;
    std::uint16_t width;
    std::string expected;
};

class SymbolSeparators : public ComposeTest, public ::testing::WithParamInterface<SeparatorCase> {};

// The same input of width 2 is used twice, so each result shows the separator between two items
// and after the last.
TEST_P(SymbolSeparators, FollowEachItem)
{
    const SeparatorCase& c = GetParam();
    load({input(2), symbolCombine({{1, c.mode}, {1, c.mode}}, c.width)});
    set(0, "X");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(bytes(1), c.expected);
}

// Padded items give X and a blank, and the rest is blank-filled. Unpadded ones leave NULs behind
// them. The cut goes by bytes, so at a length of 5 the second CR LF loses its LF.
INSTANTIATE_TEST_SUITE_P(Composition, SymbolSeparators,
                         ::testing::Values(SeparatorCase{"PaddedNone", 0x00, 6, "X X   "},
                                           SeparatorCase{"Space", 0x21, 5, std::string("X X \0", 5)},
                                           SeparatorCase{"CrLf", 0x22, 6, "X\r\nX\r\n"},
                                           SeparatorCase{"CrLfAsFarAsItFits", 0x22, 5, "X\r\nX\r"},
                                           SeparatorCase{"Tab", 0x23, 4, "X\tX\t"},
                                           SeparatorCase{"RecordSeparator", 0x25, 4, "X\x1EX\x1E"},
                                           SeparatorCase{"GroupSeparator", 0x26, 4, "X\x1DX\x1D"},
                                           SeparatorCase{"EndOfTransmission", 0x27, 4, "X\x04X\x04"},
                                           SeparatorCase{"CutInTheSecondItem", 0x00, 3, "X X"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComposeTest, ASymbolWithARecordOf74BytesCombinesFiveItems)
{
    lt::Object qr = combine({1, 1}, 0x3, 8, 20);
    // Behind the 64 fixed bytes only 10 remain, room for five 16-bit numbers but not for the mode
    // bytes at 112. The flags then say which items are unpadded, as in a five-item combination.
    qr.record.resize(74, '\0');
    load({input(2), qr});
    set(0, "Q");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(1), "QQ");
}

// ---- Return data ---------------------------------------------------------

lt::Object named(int kind, const std::string& name, int source, std::uint16_t width)
{
    lt::Object o = object(kind, source, width, 0);
    // The 33-byte record: an object number, then the name in 31 bytes.
    o.record = std::string(2, '\0') + name;
    // Fills the name up to its 31 bytes with NULs, which also end it. A name of 31 characters or
    // more would have no NUL behind it.
    o.record.resize(33, '\0');
    return o;
}

// Kind 29 supplies a value under a name and kind 30 asks for it. Two suppliers share LOT and the
// first in the table wins, cut to the four bytes of the asking object.
TEST_F(ComposeTest, ReturnDataTakesTheFirstSourceOfItsName)
{
    load({named(29, "LOT", 0x20, 6), named(29, "LOT", 0x20, 6), named(30, "LOT", 0x00, 4), named(30, "NONE", 0x00, 4)});
    set(0, "FIRST1");
    set(1, "SECOND");
    std::memcpy(objectValue(3), "OLD", 4);
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(2), "FIRS");
    // No object supplies NONE. The old value stays and composing the whole label still succeeds,
    // while asking for that row alone returns -1.
    EXPECT_EQ(value(3), "OLD");
    EXPECT_EQ(ComposeReturnDataFnSW(3), -1);
    // The caller asks the same way.
    char buffer[16] = {};
    EXPECT_EQ(YvGetReturnData("LOT", buffer), 0);
    EXPECT_STREQ(buffer, "FIRST1");
    // Names are compared whole, so the beginning of a name finds nothing.
    EXPECT_EQ(YvGetReturnData("LO", buffer), -1);
}

// ---- Barcode data step and accessors -------------------------------------

TEST_F(ComposeTest, ABarcodesComposedValueBecomesItsDrawnValue)
{
    // The value passes from the input to the barcode's composed value and from there to the text
    // that is drawn, so both must be read to check the last step.
    lt::Object code = refer(1, 0, 8, 2);
    code.record[16] = 8;  // Code 128
    lt::put16(code.record, 24, 8);
    load({input(8), code});
    set(0, "ABC123");
    ASSERT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(value(1), "ABC123");
    EXPECT_EQ(std::string(GetObjDataFnPCH(1)), "ABC123");
}

// The place of a property depends on the kind. The charset is byte 89 in a text and byte 143 in
// kind 15, and a barcode reports 0. The parameters begin 192 bytes into the record of kind 15 and
// 2 bytes into that of kind 22.
TEST_F(ComposeTest, AccessorsReadTheKindsPlaces)
{
    lt::Object text = input(700);
    text.record[89] = static_cast<char>(128);
    lt::Object line = object(15, 0x00, 4);
    line.record[143] = 1;
    lt::Object code = object(2, 0x20, 10);
    lt::put16(code.record, 24, 7);
    load({text, line, code, object(5, 0x20, 12), object(22, 0x80, 0)});
    const std::uint32_t at = state().format.file.entries[1].recordOffset;
    EXPECT_EQ(GetObjCharsetFnUB(0), 128);
    EXPECT_EQ(GetObjCharsetFnUB(1), 1);
    EXPECT_EQ(GetObjCharsetFnUB(2), 0);
    EXPECT_EQ(GetObjParamOffsetFnSL(1), static_cast<std::int32_t>(at + 192));
    EXPECT_EQ(GetObjParamOffsetFnSL(4), static_cast<std::int32_t>(state().format.file.entries[4].recordOffset + 2));
    // Row 9 is outside the table of five: the offset answers -1 and the length 0.
    EXPECT_EQ(GetObjParamOffsetFnSL(9), -1);
    EXPECT_EQ(GetObjParamFnPV(1), reinterpret_cast<const unsigned char*>(state().format.file.data.data()) + at + 192);
    // The declared length is not used as it is: a text of 700 is held to 600, the barcode takes
    // the 7 from its own record instead of 10, and kind 5 answers 5 for 12.
    EXPECT_EQ(GetObjDataLenFnUW(0), 600);
    EXPECT_EQ(GetObjDataLenFnUW(2), 7);
    EXPECT_EQ(GetObjDataLenFnUW(3), 5);
    EXPECT_EQ(GetObjDataLenFnUW(9), 0);
}

TEST_F(ComposeTest, ClearingEmptiesTheWholeValue)
{
    load({input(4)});
    set(0, "ABCD");
    ClearObjDataFnV(0);
    // Five bytes are the data length of 4 and the closing NUL. Emptying the first byte alone would
    // leave BCD behind it.
    EXPECT_EQ(std::string(objectValue(0), 5), std::string(5, '\0'));
}

}  // namespace
}  // namespace printengine::testing

namespace printengine::testing {
namespace {

// Records that end at their fixed part read their kind parts as zeros:
// references name no object, identifiers are missing, nothing reads past.
// A record that ends at its fixed part holds no data-source part: the
// format is refused at load, naming the object, before any composer could
// read one from whatever follows it.
TEST_F(ComposeTest, RecordsEndingAtTheirFixedPartAreRefusedAtLoad)
{
    lt::Object text = refer(1, 0, 4);
    // 128 and 64 bytes are the fixed parts of the two kinds, so the cut removes exactly the
    // numbers of the referred objects.
    text.record.resize(128);
    lt::Object symbol = symbolCombine({{1, 0x20}}, 6);
    symbol.record.resize(64);
    for (const lt::Object& cut : {text, symbol}) {
        lt::Spec spec;
        spec.objects = {input(4), cut};
        platform::testing::writeFile(formatPath(), lt::build(spec));
        EXPECT_EQ(YvSetFmtDbs(formatPath().string().c_str(), 0), -1);
    }
    ASSERT_EQ(boxesShown(), 2u);
    EXPECT_TRUE(showed(0, 40017));
    // The input is object 1 and the cut record object 2, so the message has to name the second.
    EXPECT_NE(boxes.shown()[1].text.find("(object 2)"), std::string::npos) << boxes.shown()[1].text;
}

TEST_F(ComposeTest, IdentifiersPlacedBeyondTheRecordAreNotRead)
{
    lt::Object code = gs1Combine({1}, 0x1, 8, "01^");
    // Offset 32 says where the identifiers start, normally byte 80 of this record. 0xFFF0 is far
    // past its end, so they count as missing: composing succeeds and the map stays empty.
    lt::put16(code.record, 32, 0xFFF0);  // the identifiers beyond the record
    load({input(4), code});
    EXPECT_EQ(ComposeLabelDataFnSW(1), 0);
    EXPECT_EQ(gs1Map(1), "");
}

}  // namespace
}  // namespace printengine::testing
