// The file layout against fixtures packed by the test builder from the
// layout tables: field offsets, write-read-write, the header checks and
// the validation of every entry, the combine-flag upgrade in memory.
#include "fmt_builder.h"
#include "labelformat/fmt.h"
#include "labelformat/kinds.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace labelformat {
namespace {

using namespace labelformat::testing;

TEST(FormatKinds, FixedPartsAsTheKindTableGivesThem)
{
    // The five kind bits hold 0 to 31, so the loop covers the whole table. With 0x60 added, kind 1
    // becomes 0x61 and must still give 128: the function has to drop the source bits before it
    // looks up the size.
    for (std::uint16_t kind = 0; kind < 32; ++kind) {
        EXPECT_EQ(GetFixedPartSizeFnUW(kind), kFixedPart[kind]) << kind;
        // The argument may carry the source bits.
        EXPECT_EQ(GetFixedPartSizeFnUW(static_cast<std::uint16_t>(kind | 0x60)), kFixedPart[kind]) << kind;
    }
}

TEST(FormatFile, EmptyFormatIsItsHeaderAlone)
{
    std::string bytes = build(Spec{});
    ASSERT_EQ(bytes.size(), 1024u);
    ReadResult r = readFormat(bytes);
    ASSERT_EQ(r.fault, Fault::None);
    EXPECT_EQ(r.file.header.totalSize, 1024u);
    EXPECT_EQ(r.file.header.dataSize, 0u);
    EXPECT_TRUE(r.file.entries.empty());
    EXPECT_EQ(writeFormat(r.file), bytes);
}

TEST(FormatFile, WriteReadWriteGivesTheFixturesBytes)
{
    std::string bytes = build(everyKind());
    ReadResult r = readFormat(bytes);
    ASSERT_EQ(r.fault, Fault::None);
    // The byte comparison below depends on this. An upgrade sets the layout marker to 0xFF and may
    // change combine flags, so the written file would no longer equal the fixture.
    EXPECT_FALSE(r.upgraded);
    // Kinds 1 to 31 without 23 give 30 objects, and the second embedded image makes 31.
    ASSERT_EQ(r.file.entries.size(), 31u);
    ASSERT_EQ(r.file.images.size(), 2u);
    EXPECT_EQ(r.file.images[0], bmp(4, 3, 10));
    EXPECT_EQ(r.file.images[1], bmp(2, 2, 200));
    std::string again = writeFormat(r.file);
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(writeFormat(readFormat(again).file), bytes);
}

TEST(FormatFile, HeaderFieldsAtTheirOffsets)
{
    Spec s = everyKind();
    s.counter1 = -7;
    s.counter2 = 123456;
    s.optionValue = 474;
    ReadResult r = readFormat(build(s));
    ASSERT_EQ(r.fault, Fault::None);
    const FmtHeader& h = r.file.header;
    EXPECT_EQ(h.sheetWidth, 1000);
    EXPECT_EQ(h.sheetHeight, 500);
    EXPECT_EQ(h.counterValues[0], -7);
    // Above the maximum of 9999 that the builder writes for this counter: the reader hands the
    // value on without clamping it.
    EXPECT_EQ(h.counterValues[1], 123456);
    EXPECT_EQ(h.counterMaximums[1], 9999);
    EXPECT_EQ(h.insertedLabelRow, 29);  // the inserted label's row
    EXPECT_EQ(h.condition.printerType, 1);
    EXPECT_EQ(h.condition.speed, 100);
    EXPECT_EQ(h.condition.printerNumber, 1);
    EXPECT_EQ(h.condition.headDensity, 80);
    EXPECT_EQ(h.condition.optionValue, 474);
    EXPECT_EQ(h.printMethodFlags, 0x2034u);
    EXPECT_EQ(h.printMethodNumber2, 1);
    EXPECT_EQ(h.zoom, 100);
    EXPECT_STREQ(h.printerName, "Label printer");
    // The objects stand in the order of their kinds from 1, so the image, kind 6, is entry 5. Its
    // record is the 32-byte fixed part and a path field of 145 bytes.
    const FmtObjectEntry& image = r.file.entries[5];
    EXPECT_EQ(image.kind(), kKindImage);
    EXPECT_EQ(image.recordSize, 32 + 145);
}

TEST(FormatFile, LinkCredentialsFollowTheTextsOwnNul)
{
    // A link field holds the text, its NUL, the user, and the password 20 bytes behind the start
    // of the user. For the 14 characters of "[Source] Table" the user starts at byte 15 of the
    // field and the password at byte 35, so both move with the length of the text.
    ReadResult r = readFormat(build(everyKind()));
    ASSERT_EQ(r.fault, Fault::None);
    DatabaseLink odbc = decodeLink(r.file.header.links[0]);
    EXPECT_EQ(odbc.text, "[Source] Table");
    EXPECT_EQ(odbc.user, "user1");
    EXPECT_EQ(odbc.password, "pw1");
    EXPECT_EQ(decodeLink(r.file.header.links[1]).text, "C:\\Dat\\ITEM.DBS");
    EXPECT_EQ(decodeLink(r.file.header.links[1]).user, "user2");
    EXPECT_EQ(decodeLink(r.file.header.links[2]).password, "pw3");
    // Encoding puts them back where they were.
    unsigned char field[kLinkBytes];
    ASSERT_TRUE(encodeLink(odbc, field));
    // The array starts uninitialised and is compared as a whole, so encodeLink must also clear the
    // bytes around the three strings, which the fixture holds as zeros.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), kLinkBytes),
              std::string(reinterpret_cast<const char*>(r.file.header.links[0]), kLinkBytes));
}

// A damage done to a good file, and the message that refuses it.
struct CaseDamage {
    const char* name;
    // Works in place on a freshly built fixture and may shorten or replace it. It is a plain
    // function pointer, so the lambdas in the table cannot capture anything.
    void (*damage)(std::string&);
    Fault fault;
    std::uint16_t message;
};
WMS_CASE_PRINTS_NAME(CaseDamage)

void setDataSize(std::string& b, std::uint32_t size)
{
    // Sizes that add up, so that only the data-size limit speaks.
    std::uint32_t table = 16u * get16(b, 2);
    put32(b, 32, size);
    // For the fixture's 31 entries and 131073 bytes of data this is 1024 + 496 + 131073 = 132593.
    put32(b, 4, 1024 + table + size);
}

// Fault::Short is expected where an otherwise good file is cut, even inside the header; contents
// that contradict each other, or a wrong signature, give Fault::NotFormat, as the five bytes of
// "hello" do. The three record cases change entry 0, whose offset lies at 1024 + 8 and whose size
// lies at 1024 + 6. It is a text with a fixed part of 128 bytes, so a size of 100 is too small.
// The case image_length_cut leaves two of the four bytes that give the first image's length.
const CaseDamage kDamages[] = {
    {"signature", [](std::string& b) { b[0] = 'G'; }, Fault::NotFormat, 40017},
    {"version_1", [](std::string& b) { b[1] = '1'; }, Fault::Version1, 40285},
    {"version_2", [](std::string& b) { b[1] = '2'; }, Fault::Version2, 40294},
    {"version_4", [](std::string& b) { b[1] = '4'; }, Fault::NotFormat, 40017},
    {"total_size", [](std::string& b) { put32(b, 4, get32(b, 4) + 1); }, Fault::NotFormat, 40017},
    {"data_size_131073", [](std::string& b) { setDataSize(b, 131073); }, Fault::DataTooLarge, 40013},
    {"count_65535",
     [](std::string& b) {
         // The total is recomputed for the new count, so that the sizes in the header still agree
         // and the mismatch of the total is not what refuses the file.
         put16(b, 2, 65535);
         put32(b, 4, 1024 + 16u * 65535 + get32(b, 32));
     },
     Fault::NotFormat, 40017},
    {"count_1000",
     [](std::string& b) {
         put16(b, 2, 1000);
         // The sums agree again, but a table of 16000 bytes is larger than the whole fixture. The
         // expected answer is still NotFormat and not Short.
         put32(b, 4, 1024 + 16u * 1000 + get32(b, 32));
     },
     Fault::NotFormat, 40017},
    {"offset_past_data_area", [](std::string& b) { put32(b, 1024 + 8, get32(b, 32)); }, Fault::NotFormat, 40017},
    {"record_past_data_area", [](std::string& b) { put16(b, 1024 + 6, 0xFFFF); }, Fault::NotFormat, 40017},
    {"record_below_fixed_part", [](std::string& b) { put16(b, 1024 + 6, 100); }, Fault::NotFormat, 40017},
    {"data_area_short", [](std::string& b) { b.resize(1024 + 16 * 31 + 10); }, Fault::Short, 40015},
    {"image_length_past_end", [](std::string& b) { b.resize(b.size() - 1); }, Fault::Short, 40015},
    {"image_length_cut", [](std::string& b) { b.resize(get32(b, 4) + 2); }, Fault::Short, 40015},
    {"header_cut", [](std::string& b) { b.resize(1000); }, Fault::Short, 40015},
    {"not_a_format", [](std::string& b) { b = "hello"; }, Fault::NotFormat, 40017},
};

class FormatDamage : public ::testing::TestWithParam<CaseDamage> {};

TEST_P(FormatDamage, IsRefusedWithItsMessage)
{
    std::string bytes = build(everyKind());
    GetParam().damage(bytes);
    ReadResult r = readFormat(bytes);
    EXPECT_EQ(r.fault, GetParam().fault);
    EXPECT_EQ(messageOf(r.fault), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Format, FormatDamage, ::testing::ValuesIn(kDamages), platform::testing::CaseName{});

TEST(FormatFile, DataAreaOfTheLimitOpens)
{
    Spec s;
    Object big;
    big.kindSource = kKindBox;
    big.record = std::string(65535, '\0');
    // A record's size is a 16-bit field, so two records reach 131070 bytes at most and a third is
    // needed to hit the limit of 131072. The sizes are 65535, 65473 and 64.
    s.objects = {big, big, big};
    s.objects[1].record.resize(131072 - 65535 - 64);
    s.objects[2].record.resize(64);
    std::string bytes = build(s);
    ReadResult r = readFormat(bytes);
    ASSERT_EQ(r.fault, Fault::None);
    EXPECT_EQ(r.file.header.dataSize, 131072u);
    EXPECT_EQ(writeFormat(r.file), bytes);
}

TEST(FormatFile, EveryCutOfTheFixtureIsRefusedCleanly)
{
    std::string bytes = build(everyKind());
    // Tries the lengths 0, 7, 14 and so on below the full size. The images stand last in the file,
    // so cuts inside them are among these. Which fault comes back depends on where the cut falls,
    // so the test asks for any fault at all.
    for (std::size_t n = 0; n < bytes.size(); n += 7)
        EXPECT_NE(readFormat(std::string_view(bytes).substr(0, n)).fault, Fault::None) << n;
}

struct CaseUpgrade {
    const char* name;
    std::uint16_t kindSource;
    std::uint16_t flags;
    // Written to byte 884 of the header. The values 0xFF and 0xFE leave the flags alone; the value
    // 0 asks for the upgrade.
    std::uint8_t marker;
    // The entry's flags after reading. With marker 0, 0x00C2 loses bit 1 and keeps bits 6 and 7,
    // which gives 0x00C0; with marker 0xFE it stays 0x00C2.
    std::uint16_t expected;
};
WMS_CASE_PRINTS_NAME(CaseUpgrade)

const CaseUpgrade kUpgrades[] = {
    {"bit0_sets_bits_0_to_4", kKindText | 0x60, 0x0001, 0x00, 0x001F},
    {"without_bit0_keeps_bits_5_to_7", kKindText | 0x60, 0x00C2, 0x00, 0x00C0},
    {"other_sources_untouched", kKindText | 0x40, 0x0001, 0x00, 0x0001},
    {"marker_ff_is_current", kKindText | 0x60, 0x0001, 0xFF, 0x0001},
    {"marker_fe_is_accepted", kKindText | 0x60, 0x00C2, 0xFE, 0x00C2},
};

class FormatUpgrade : public ::testing::TestWithParam<CaseUpgrade> {};

TEST_P(FormatUpgrade, CombineFlagsInMemoryOnly)
{
    const CaseUpgrade& c = GetParam();
    Spec s;
    s.marker = c.marker;
    Object o;
    o.kindSource = c.kindSource;
    o.flags = c.flags;
    // The 128-byte fixed part of a text and five two-byte references, as the combine source needs
    // them.
    o.record = placed(128 + 10);
    s.objects = {o};
    const std::string bytes = build(s);
    ReadResult r = readFormat(bytes);
    ASSERT_EQ(r.fault, Fault::None);
    EXPECT_EQ(r.file.entries[0].flags, c.expected);
    EXPECT_EQ(r.file.header.layoutMarker, c.marker == 0xFE ? 0xFE : 0xFF);
    // The marker alone decides this: the case other_sources_untouched counts as upgraded although
    // its flags stay the same.
    EXPECT_EQ(r.upgraded, c.marker != 0xFF && c.marker != 0xFE);
    // Once upgraded and written, a second reading changes nothing.
    std::string written = writeFormat(r.file);
    ReadResult again = readFormat(written);
    EXPECT_FALSE(again.upgraded);
    EXPECT_EQ(writeFormat(again.file), written);
}

INSTANTIATE_TEST_SUITE_P(Format, FormatUpgrade, ::testing::ValuesIn(kUpgrades), platform::testing::CaseName{});

struct CaseCompatible {
    const char* name;
    // Passed to the function in this order, which matters: 2 with 3 is compatible, 3 with 2 is
    // not.
    int a, b;
    bool expected;
};
WMS_CASE_PRINTS_NAME(CaseCompatible)

std::vector<CaseCompatible> compatibilityCases()
{
    const std::vector<std::pair<int, int>> yes = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 3},
                                                  {2, 0}, {2, 3}, {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}};
    // The cases hold bare c_str() pointers into these strings. The vector is static so that the
    // strings outlive the call, and room is reserved so that adding the 49 names does not
    // reallocate: a short string may keep its characters inside itself, and moving it would leave
    // the pointer dangling.
    static std::vector<std::string> names;
    std::vector<CaseCompatible> out;
    names.reserve(64);
    // Going from -1 to 5 also tries values that occur in no listed pair. Of the 7 * 7 = 49 cases,
    // 14 are compatible.
    for (int a = -1; a <= 5; ++a)
        for (int b = -1; b <= 5; ++b) {
            bool expected = std::find(yes.begin(), yes.end(), std::make_pair(a, b)) != yes.end();
            // Names of parameterized tests may hold letters, digits and underscores but no minus
            // sign.
            auto n = [](int v) { return v < 0 ? std::string("minus1") : std::to_string(v); };
            names.push_back("split_" + n(a) + "_input_" + n(b));
            out.push_back({names.back().c_str(), a, b, expected});
        }
    return out;
}

class FormatCompatible : public ::testing::TestWithParam<CaseCompatible> {};

TEST_P(FormatCompatible, InputModesOfSplitCells)
{
    EXPECT_EQ(IsInputModeCompatibleFnBL(GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Format, FormatCompatible, ::testing::ValuesIn(compatibilityCases()),
                         platform::testing::CaseName{});

}  // namespace
}  // namespace labelformat

namespace labelformat {
namespace {

using namespace labelformat::testing;

// Where an object keeps its references, by kind and source.
struct CaseRefs {
    const char* name;
    std::uint8_t kind;
    std::uint16_t source;
    std::size_t size;
    // Sets the bytes of a zeroed record on which the lookup depends, such as a cell count or the
    // bits that choose references.
    void (*fill)(std::string&);
    std::uint32_t at;  // record-relative
    std::uint16_t count;
};
WMS_CASE_PRINTS_NAME(CaseRefs)

void nothing(std::string&) {}

// The record's size limits the count: a sub label of 40 bytes has (40 - 20) / 2 = 10 references,
// one of 26 bytes has 3, and a split cell that claims 60000 in 100 bytes gets (100 - 92) / 2 = 4.
// A QR code with the combine source has 24 at 136 bytes but 5 at 135. For the compute cases the
// two low bits of byte 71 choose the references at 128 and 130; bit 2, set in the value 7, adds
// none.
const CaseRefs kRefs[] = {
    {"period_fixed", kKindPeriod, kSourceFixed, 140, nothing, 84, 1},
    {"period_refer", kKindPeriod, kSourceRefer, 140, nothing, 84, 2},
    {"period_combine_keeps_its_place", kKindPeriod, kSourceCombine, 140, nothing, 84, 1},
    {"text_combine", kKindText, kSourceCombine, 138, nothing, 128, 5},
    {"qr_combine_24_items", kKindQrCode, kSourceCombine, 136, nothing, 64, 24},
    {"qr_combine_short_record", kKindQrCode, kSourceCombine, 135, nothing, 64, 5},
    {"barcode_combine_long_record", kKindBarcode, kSourceCombine, 200, nothing, 64, 5},
    {"compute_refer_bits_0", kKindCompute, kSourceRefer, 140, nothing, 0, 0},
    {"compute_refer_bits_1", kKindCompute, kSourceRefer, 140, [](std::string& r) { r[71] = 1; }, 128, 1},
    {"compute_refer_bits_2", kKindIncrement, kSourceRefer, 140, [](std::string& r) { r[71] = 2; }, 130, 1},
    {"compute_refer_bits_3", kKindCompute, kSourceRefer, 140, [](std::string& r) { r[71] = 0x7; }, 128, 2},
    {"conditional_refer", kKindConditional, kSourceRefer, 40, nothing, 0, 4},
    {"callout_refer", kKindCallout, kSourceRefer, 140, nothing, 128, 5},
    {"text_refer", kKindText, kSourceRefer, 132, nothing, 128, 1},
    {"image_refer", kKindImage, kSourceRefer, 36, nothing, 32, 1},
    {"text_fixed_has_none", kKindText, kSourceFixed, 132, nothing, 0, 0},
    {"print_number_linked", kKindPrintNumber, kSourceNone, 130, [](std::string& r) { r[68] = 1; }, 69, 1},
    {"print_number_unlinked", kKindUnitNumber, kSourceNone, 130, nothing, 0, 0},
    {"inserted_label", kKindInsertedLabel, kSourceNone, 4, nothing, 0, 1},
    {"item_jump", kKindItemJump, kSourceNone, 40, nothing, 2, 3},
    {"sub_label", kKindSubLabel, kSourceNone, 40, nothing, 20, 10},
    {"split_cell", kKindSplitCell, kSourceNone, 200, [](std::string& r) { put16(r, 4, 3); }, 92, 3},
    {"repeat_refer", kKindRepeat, kSourceRefer, 14, nothing, 4, 1},
    {"repeat_without_source", kKindRepeat, kSourceNone, 14, nothing, 0, 0},
    {"cut_to_the_record", kKindSubLabel, kSourceNone, 26, nothing, 20, 3},
    {"split_cell_count_past_the_record", kKindSplitCell, kSourceNone, 100, [](std::string& r) { put16(r, 4, 60000); },
     92, 4},
};

class FormatRefs : public ::testing::TestWithParam<CaseRefs> {};

TEST_P(FormatRefs, LieWhereTheTableSays)
{
    const CaseRefs& c = GetParam();
    std::string data(10, '\0');  // the record does not start the data area
    std::string record(c.size, '\0');
    c.fill(record);
    data += record;
    FmtObjectEntry e;
    e.kindSource = ks(c.kind, c.source);
    e.recordOffset = 10;
    e.recordSize = static_cast<std::uint16_t>(c.size);
    RefPlace p = objectRefs(e, data);
    EXPECT_EQ(p.count, c.count);
    if (c.count) {
        // The table counts from the start of the record and objectRefs from the start of the data
        // area. The 10 bytes in front make an answer that leaves out the record's offset fail.
        EXPECT_EQ(p.at, 10 + c.at);
    }
}

INSTANTIATE_TEST_SUITE_P(Format, FormatRefs, ::testing::ValuesIn(kRefs), platform::testing::CaseName{});

}  // namespace
}  // namespace labelformat
