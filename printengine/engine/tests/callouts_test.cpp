// Callouts over DBS tables the tests write, composed as a label is, and
// conditional references by their flags.
#include "compose_fixture.h"
#include "dbs_fixture.h"

#include "callouts.h"
#include "platform/test_cases.h"
#include "side_files.h"
#include "state.h"

#include <cstring>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Set in a callout's flags, this bit asks for the sum of the result column in place of one row's
// text.
constexpr std::uint32_t kSum = 0x10000;

// Key numbers count from 1, while set and value count from 0. Keys {1, 2} are therefore filled by
// set(0) and set(1), and the first callout after them is object 3, read with value(2).
struct CalloutSpec {
    std::vector<std::uint16_t> keys;  // key object numbers from 1
    std::string result;
    std::string path;
    std::vector<std::string> keyNames;
    std::uint16_t width = 20;
    std::uint32_t flags = 0;
    std::uint8_t sumWidth = 0, decimals = 0;
    // A test can store a count that differs from the keys it gives, as the one with six keys does.
    std::uint8_t keyCount = 0xFF;  // 0xFF: as many as keys
};

// Builds the record by byte offsets: widths and key count at 68 to 70, key numbers from 128, the
// result column's name at 138, the path at 169, and the key column names in the last bytes, 32 for
// each.
lt::Object callout(const CalloutSpec& c)
{
    lt::Object o = object(13, 0x00, c.width, 41 + 260 + 32 * c.keyNames.size());
    // The flags are added with OR, so the bits that object() put into the first word stay.
    lt::put32(o.record, 0, lt::get32(o.record, 0) | c.flags);
    o.record[68] = static_cast<char>(c.sumWidth);
    o.record[69] = static_cast<char>(c.decimals);
    o.record[70] = static_cast<char>(c.keyCount == 0xFF ? c.keys.size() : c.keyCount);
    // Five numbers of two bytes fill 128 to 137. A sixth would run into the result name at 138.
    for (std::size_t k = 0; k < c.keys.size() && k < 5; ++k) lt::put16(o.record, 128 + 2 * k, c.keys[k]);
    lt::putText(o.record, 128 + 10, c.result);
    lt::putText(o.record, 128 + 41, c.path);
    const std::size_t namesAt = o.record.size() - 32 * c.keyNames.size();
    for (std::size_t k = 0; k < c.keyNames.size(); ++k) lt::putText(o.record, namesAt + 32 * k, c.keyNames[k]);
    return o;
}

// Prices by code and size, blank-padded as text imports write them.
const DbsSpec kPrices{
    .columns = {{"code", 6}, {"size", 4}, {"name", 20}, {"price", 8}},
    .rows = {{"A1", "S", "Small bolt", "1.50"},
             {"A1", "L", "Large bolt", "2.25"},
             {"O'B", "S", "Quoted", "3"},
             {"A2", "S", "Second small", "10"}},
    .pad = ' ',
};

// Each test starts with a new copy of the price table, so it may delete or rewrite the file
// without touching the next one.
class CalloutTest : public ComposeTest {
protected:
    void SetUp() override
    {
        ComposeTest::SetUp();
        makeDbs(table(), kPrices);
    }
    fs::path table() const { return dir / "prices.dbs"; }
    // Maps object 1 to the column code and object 2 to size. Tests change single fields of the
    // answer to make their special case.
    CalloutSpec byCodeAndSize(const std::string& result) const
    {
        return CalloutSpec{.keys = {1, 2}, .result = result, .path = table().string(), .keyNames = {"code", "size"}};
    }
    // Objects 1 and 2 are the keys; the callouts follow.
    void loadCallouts(const std::vector<CalloutSpec>& callouts)
    {
        // 6 and 4 are the widths of the columns code and size.
        std::vector<lt::Object> objects{input(6), input(4)};
        for (const CalloutSpec& c : callouts) objects.push_back(callout(c));
        load(objects);
    }
    // Changes the keys and composes again without a new load, so values and look-ups of the
    // previous call are still there. The tests on unchanged and changed keys depend on this.
    void compose(const std::string& code, const std::string& size)
    {
        set(0, code);
        set(1, size);
        ComposeLabelDataFnSW(1);
    }
    // Reads the number of the last message from the settings file. A later message replaces an
    // earlier one, so tests that expect several also count the boxes.
    std::string lastMessage() const
    {
        char text[16] = {};
        GetPrivateProfileString("BackPrinting", "Error", "", text, sizeof text, MQLGetIniFileName());
        return text;
    }
};

// The stored "A1    " matches the key "A1", but the result keeps its padding: "Large bolt" has 10
// characters and comes back with 10 blanks, the column's width of 20. The key O'B shows that a
// quote in a key does no harm to the search.
TEST_F(CalloutTest, TwoKeysFindTheRowWithoutItsBlanks)
{
    loadCallouts({byCodeAndSize("name"), byCodeAndSize("price")});
    compose("A1", "L");
    EXPECT_EQ(value(2), "Large bolt          ") << "the column's bytes as stored";
    EXPECT_EQ(value(3), "2.25    ");
    EXPECT_EQ(boxesShown(), 0u);
    compose("O'B", "S");
    EXPECT_EQ(value(2), "Quoted              ");
}

TEST_F(CalloutTest, OnlyACalloutWithItsFirstFlagCountsAsACounter)
{
    // Callouts that refer to their keys take their buffers with the
    // objects that are not fixed.
    const auto referring = [&](std::uint32_t flags) {
        CalloutSpec c = byCodeAndSize("name");
        c.flags = flags;
        lt::Object o = callout(c);
        // Replaces the source given by callout(), which is 0x00.
        o.kindSource = lt::ks(13, 0x40);
        return o;
    };
    load({input(6), input(4), referring(0)});
    EXPECT_EQ(state().FmtKindFlagDW & kHasCounter, 0u);
    // One callout with the flag is enough, even beside one without it.
    load({input(6), input(4), referring(0), referring(0x1)});
    EXPECT_NE(state().FmtKindFlagDW & kHasCounter, 0u);
}

// Deleting the table tells the two cases apart: the same keys still give the old value without a
// message, while a new key needs the file and reports 40047 with its path.
TEST_F(CalloutTest, UnchangedKeysOpenNoFile)
{
    loadCallouts({byCodeAndSize("name")});
    compose("A1", "S");
    EXPECT_EQ(value(2), "Small bolt          ");
    fs::remove(table());
    compose("A1", "S");
    EXPECT_EQ(value(2), "Small bolt          ") << "kept without a look-up";
    EXPECT_EQ(boxesShown(), 0u);
    compose("A2", "S");
    EXPECT_EQ(boxesShown(), 1u);
    EXPECT_EQ(lastMessage(), "40047");
    EXPECT_NE(boxes.shown()[0].text.find(table().string()), std::string::npos);
}

TEST_F(CalloutTest, SharingCalloutsLookUpOnce)
{
    loadCallouts({byCodeAndSize("name"), byCodeAndSize("price")});
    // Fills both values first, so that their being empty later shows that they were cleared.
    compose("A1", "S");
    compose("A9", "S");
    // One look-up for both: one message, both values empty.
    ASSERT_EQ(boxesShown(), 1u);
    EXPECT_EQ(lastMessage(), "40105");
    // The message names the first of the two callouts: two inputs stand before it, so it is object
    // 3.
    EXPECT_NE(boxes.shown()[0].text.find("No.3"), std::string::npos);
    EXPECT_EQ(value(2), "");
    EXPECT_EQ(value(3), "");
}

// Two blanks count as an empty key. No search is made for it and no message appears, unlike a key
// that is simply not found.
TEST_F(CalloutTest, AnEmptyKeyEmptiesTheSharingCalloutsSilently)
{
    loadCallouts({byCodeAndSize("name"), byCodeAndSize("price")});
    compose("A1", "S");
    compose("A1", "  ");
    EXPECT_EQ(value(2), "");
    EXPECT_EQ(value(3), "");
    EXPECT_EQ(boxesShown(), 0u);
}

// The column price exists, yet its callout is emptied too, because it shares the look-up that
// failed over colour.
TEST_F(CalloutTest, AMissingResultColumnEmptiesTheSharingCallouts)
{
    loadCallouts({byCodeAndSize("colour"), byCodeAndSize("price")});
    compose("A1", "S");
    ASSERT_EQ(boxesShown(), 1u);
    EXPECT_EQ(lastMessage(), "40104");
    EXPECT_NE(boxes.shown()[0].text.find("colour"), std::string::npos);
    EXPECT_EQ(value(3), "");
}

// Two boxes appear: the first comes from the key mapping, and the second, 40105, is the one left
// in the settings file.
TEST_F(CalloutTest, AKeyColumnTheTableLacks)
{
    CalloutSpec c = byCodeAndSize("name");
    c.keyNames[1] = "width";
    loadCallouts({c});
    compose("A1", "S");
    EXPECT_EQ(lastMessage(), "40105") << "after the key mapping's message";
    ASSERT_EQ(boxesShown(), 2u);
    EXPECT_NE(boxes.shown()[0].text.find("No.3"), std::string::npos);
    EXPECT_EQ(value(2), "");
}

// There are three objects, so key number 9 points past the table.
TEST_F(CalloutTest, AKeyObjectOutsideTheTable)
{
    CalloutSpec c = byCodeAndSize("name");
    c.keys = {1, 9};
    loadCallouts({c});
    compose("A1", "S");
    EXPECT_EQ(lastMessage(), "40117");
    EXPECT_EQ(value(2), "");
}

// Key 3 is the highest valid number here, so the upper bound has to be inclusive. The callout is
// object 2 and stands before one of its own keys, which must not matter.
TEST_F(CalloutTest, AKeyObjectThatIsTheLastObject)
{
    std::vector<lt::Object> objects{input(6)};
    objects.push_back(
        callout(CalloutSpec{.keys = {1, 3}, .result = "name", .path = table().string(), .keyNames = {"code", "size"}}));
    objects.push_back(input(4));
    load(objects);
    set(0, "A2");
    set(2, "S");
    ComposeLabelDataFnSW(1);
    EXPECT_EQ(value(1), "Second small        ");
}

// Composing gives up silently on a count above five. The mapping function is therefore called
// directly as well, with the callout's index 2, to see its refusal and message 40209.
TEST_F(CalloutTest, SixKeysNeverLookUp)
{
    CalloutSpec c = byCodeAndSize("name");
    c.keyCount = 6;
    loadCallouts({c});
    compose("A1", "S");
    EXPECT_EQ(value(2), "");
    EXPECT_EQ(boxesShown(), 0u);
    // The key mapping refuses it with its message.
    std::int16_t numbers[5], columns[5] = {-1, -1, -1, -1, -1};
    auto file = DbsFile::open(table(), dbs::OpenOptions{});
    // Stops the test here if the table did not open, since file is dereferenced next.
    ASSERT_TRUE(file);
    EXPECT_EQ(CheckLookupKeysFnB(2, numbers, columns, file->header(), file->columns()), 0);
    EXPECT_EQ(lastMessage(), "40209");
}

TEST_F(CalloutTest, ATemporaryName)
{
    fs::copy_file(table(), privateTempFolder() / "prices.dbs", fs::copy_options::overwrite_existing);
    CalloutSpec c = byCodeAndSize("name");
    // A name with only a leading backslash stands for a file in the private temporary folder.
    c.path = "\\prices.dbs";
    loadCallouts({c});
    compose("A1", "L");
    EXPECT_EQ(value(2), "Large bolt          ");
    // That folder is not the fixture's own, so the copy is taken away again.
    fs::remove(privateTempFolder() / "prices.dbs");
}

// The file is a good table that holds the row; only its place differs. The refusal gives the same
// 40047 as a file that cannot be opened.
TEST_F(CalloutTest, APathOutsideTheDataFoldersIsNotOpened)
{
    platform::testing::TempDir elsewhere;
    fs::copy_file(table(), elsewhere / "prices.dbs");
    CalloutSpec c = byCodeAndSize("name");
    c.path = (elsewhere / "prices.dbs").string();
    loadCallouts({c});
    compose("A1", "L");
    EXPECT_EQ(value(2), "");
    EXPECT_EQ(lastMessage(), "40047");
}

// Sum mode: the column's sum over the rows of the keys.
struct SumCase {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::vector<std::string> keyNames;
    std::string code, size;
    // The width and decimals are stored in the record and shape the sum's text: 2.25 with three
    // decimals is "2.250".
    std::uint8_t width, decimals;
    std::string value;
};
WMS_CASE_PRINTS_NAME(SumCase)

class CalloutSum : public CalloutTest, public ::testing::WithParamInterface<SumCase> {};

TEST_P(CalloutSum, OverTheMatchingRows)
{
    // The stored key text is compared whole: the table for sums is NUL-padded.
    DbsSpec spec = kPrices;
    spec.pad = '\0';
    makeDbs(table(), spec);
    CalloutSpec c{
        .keys = GetParam().keys, .result = "price", .path = table().string(), .keyNames = GetParam().keyNames};
    c.flags = kSum;
    c.sumWidth = GetParam().width;
    c.decimals = GetParam().decimals;
    loadCallouts({c});
    compose(GetParam().code, GetParam().size);
    EXPECT_EQ(value(2), GetParam().value);
}

// For A1 alone two rows match, 1.50 + 2.25 = 3.75. With the size L one row is left. The results
// carry no padding, although the width is 8 in the first two cases.
INSTANTIATE_TEST_SUITE_P(Cases, CalloutSum,
                         ::testing::Values(SumCase{"OneKeyTwoRows", {1}, {"code"}, "A1", "", 8, 2, "3.75"},
                                           SumCase{"TwoKeysOneRow", {1, 2}, {"code", "size"}, "A1", "L", 8, 3, "2.250"},
                                           SumCase{"NoDecimals", {1}, {"code"}, "A2", "", 4, 0, "10"}),
                         platform::testing::CaseName{});

// The link leads to a table that would open under its own path, so the refusal comes from the link
// alone. The removal at the end takes away the link and not the table.
TEST_F(CalloutTest, ASideFileThatIsALinkIsNotOpened)
{
    const fs::path side = privateTempFolder() / "planted1.bp4";
    fs::create_symlink(table(), side);
    CalloutSpec c = byCodeAndSize("name");
    c.path = side.string();
    loadCallouts({c});
    compose("A1", "L");
    EXPECT_EQ(value(2), "");
    EXPECT_EQ(lastMessage(), "40047");
    fs::remove(side);
}

TEST_F(CalloutTest, SumOverASideFile)
{
    // A side file's every row is summed; of one row its text stays.
    const fs::path side = privateTempFolder() / "prices1.bp4";
    DbsSpec one = kPrices;
    // Keeps only the first row, whose stored text "1.50    " must come back with its blanks and
    // not be formatted as a sum.
    one.rows.resize(1);
    makeDbs(side, one);
    CalloutSpec c = byCodeAndSize("price");
    c.path = side.string();
    c.flags = kSum;
    c.sumWidth = 8;
    c.decimals = 2;
    loadCallouts({c});
    compose("A1", "S");
    EXPECT_EQ(value(2), "1.50    ");
    makeDbs(side, kPrices);
    // The code has to change as well: with the same keys the callout would keep its value and not
    // read the rewritten file. A2 with S matches one row, but the sum covers all four.
    compose("A2", "S");
    EXPECT_EQ(value(2), "16.75") << "every row: 1.5 + 2.25 + 3 + 10";
    fs::remove(side);
}

// Conditional references: operands from objects or constants, as numbers
// or texts.
struct ConditionCase {
    const char* name;
    std::uint16_t flags;      // entry flags: 0x1 left object, 0x40 right object, 0x2 numeric, relation
    // Used only for a side whose object flag is set; otherwise the constant below counts, the
    // number with kNum and the text without it.
    std::string left, right;  // the operand objects' values
    double leftReal, rightReal;
    std::string leftText, rightText;
    bool outcome;
};
WMS_CASE_PRINTS_NAME(ConditionCase)

class Condition : public ComposeTest, public ::testing::WithParamInterface<ConditionCase> {};

// These are codes in one field and not separate bits: kLe, 0x0C, has the bits of kEq and kNe
// together. An entry takes exactly one of them, joined with the flags below.
constexpr std::uint16_t kEq = 0x04, kNe = 0x08, kLe = 0x0C, kGe = 0x10, kLt = 0x14, kGt = 0x18;
constexpr std::uint16_t kLeftObj = 0x1, kRightObj = 0x40, kNum = 0x2;

TEST_P(Condition, ChoosesTheObject)
{
    const ConditionCase& c = GetParam();
    lt::Object cond = object(25, 0x00, 10, 0);
    // Replaces the whole record: four object numbers, two numbers of 8 bytes at 8 and 16, then
    // both texts, each with its terminator. For "abc" and "abc" that makes 24 + 4 + 4 = 32 bytes,
    // with the right text at 28.
    cond.record.assign(24 + c.leftText.size() + 1 + c.rightText.size() + 1, '\0');
    cond.flags = static_cast<std::uint16_t>(0x80 | c.flags);
    // Objects 1 and 2 are the operands, 3 is chosen when the relation holds and 4 when it does
    // not. The order of the load call below gives these numbers.
    lt::put16(cond.record, 0, 1);
    lt::put16(cond.record, 2, 2);
    lt::put16(cond.record, 4, 3);
    lt::put16(cond.record, 6, 4);
    std::memcpy(&cond.record[8], &c.leftReal, 8);
    std::memcpy(&cond.record[16], &c.rightReal, 8);
    std::memcpy(&cond.record[24], c.leftText.data(), c.leftText.size());
    std::memcpy(&cond.record[24 + c.leftText.size() + 1], c.rightText.data(), c.rightText.size());
    load({input(10), input(10), fixedText("yes"), fixedText("no"), cond});
    set(0, c.left);
    set(1, c.right);
    ComposeLabelDataFnSW(1);
    EXPECT_EQ(value(4), c.outcome ? "yes" : "no");
}

// As texts "10" comes before "9", because the first characters decide; as numbers it does not. A
// difference of 0.0000001 lies within the tolerance, so the same pair is equal and also not
// unequal.
INSTANTIATE_TEST_SUITE_P(
    Cases, Condition,
    ::testing::Values(ConditionCase{"TenBeforeNineAsTexts", kLeftObj | kRightObj | kLt, "10", "9", 0, 0, "", "", true},
                      ConditionCase{"TenAfterNineAsNumbers", kLeftObj | kRightObj | kNum | kLt, "10", "9", 0, 0, "", "",
                                    false},
                      ConditionCase{"TinyDifferenceIsEqual", kNum | kEq, "", "", 0.0000001, 0, "", "", true},
                      ConditionCase{"TinyDifferenceIsNotUnequal", kNum | kNe, "", "", 0.0000001, 0, "", "", false},
                      ConditionCase{"GreaterOrEqualOnEqual", kLeftObj | kNum | kGe, "5", "", 0, 5, "", "", true},
                      ConditionCase{"ConstantTexts", kEq, "", "", 0, 0, "abc", "abc", true},
                      ConditionCase{"ConstantTextsDiffer", kGt, "", "", 0, 0, "abd", "abc", true},
                      ConditionCase{"ObjectAgainstConstantText", kLeftObj | kLe, "abc", "", 0, 0, "", "abd", true},
                      ConditionCase{"NotEqualTexts", kLeftObj | kRightObj | kNe, "a", "b", 0, 0, "", "", true}),
    platform::testing::CaseName{});

// The choice for a true outcome is object 9 of a table of two, the one for false is "yes". Reading
// "kept" shows that the true branch was taken and that its bad number left the earlier value
// alone.
TEST_F(ComposeTest, AConditionOutsideTheTableKeepsItsValue)
{
    lt::Object cond = object(25, 0x00, 10, 0);
    cond.record.assign(26, '\0');
    lt::put16(cond.record, 4, 9);
    lt::put16(cond.record, 6, 1);
    load({fixedText("yes"), cond});
    set(1, "kept");
    ComposeLabelDataFnSW(1);
    EXPECT_EQ(value(1), "kept");
}

}  // namespace
}  // namespace printengine::testing
