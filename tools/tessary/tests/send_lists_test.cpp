// The send lists as stored, read, moved and saved, and as the terminal
// server reads what the tool saved.
#include "tessary/send_lists.h"

#include "platform/test_cases.h"
#include "platform/testing.h"

#include <platform/ini.h>

#include <terminalserver/send_field_names.h>
#include <terminalserver/send_fields.h>

#include <gtest/gtest.h>

namespace tessary {
namespace {

using namespace platform::testing;

// Kind numbers, that is indexes into SendKinds(); the kinds without a name here are given as plain
// numbers in the tests.
constexpr int kGoodsIn = 0, kGoodsOut = 1, kUrgentIn = 3;

// Turns positions into key names, so that a failed comparison prints fields instead of bare
// numbers. The positions must belong to the kind given.
std::vector<std::string> keys(const SendList& list, int kind)
{
    std::vector<std::string> out;
    for (int p : list) out.emplace_back(SendKinds()[std::size_t(kind)].candidates[std::size_t(p)].key);
    return out;
}

// Text of n names without a leading or trailing comma: 2 gives "Price,Price". One name repeated is
// enough to reach the limit, as duplicates are kept.
std::string manyNames(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? ",Price" : "Price");
    return text;
}

TEST(SendKinds, TheSixListsInKindOrderWithTheirDifferences)
{
    const auto& k = SendKinds();
    const std::size_t sizes[] = {25, 25, 10, 29, 29, 25};
    const char* keysInOrder[] = {"SENDOIN", "SENDOOUT", "SENDOCHK", "SENDEIN", "SENDEOUT", "SENDECHK"};
    for (std::size_t i = 0; i < kKindCount; ++i) {
        EXPECT_EQ(k[i].candidates.size(), sizes[i]) << k[i].key;
        EXPECT_EQ(k[i].key, keysInOrder[i]);
        // JoinSendList and kindOf use a position as an index, so a row out of place would save or
        // caption another field.
        for (std::size_t p = 0; p < k[i].candidates.size(); ++p) EXPECT_EQ(k[i].candidates[p].position, int(p));
    }
    EXPECT_EQ(k[0].caption, "入庫送信設定");
    EXPECT_EQ(k[5].caption, "緊急棚卸送信設定");
    // Goods-out: the goods-in names, seven captions of its own.
    EXPECT_EQ(k[kGoodsOut].candidates[15].caption, "出庫予定日");
    EXPECT_EQ(k[kGoodsOut].candidates[24].caption, "出庫先名");
    // Position 17 has no caption of its own for goods-out and must still show the goods-in one.
    EXPECT_EQ(k[kGoodsOut].candidates[17].caption, "グループ番号");
    for (std::size_t p = 0; p < 25; ++p) EXPECT_EQ(k[kGoodsOut].candidates[p].key, k[kGoodsIn].candidates[p].key);
    // Goods-in keeps its caption although goods-out replaces number 15, which shows that kindOf
    // changed a copy and not the shared table.
    EXPECT_EQ(k[kGoodsIn].candidates[15].caption, "入庫予定日");
    // Stocktaking: the first ten of goods-in.
    EXPECT_EQ(k[2].candidates.back().key, "Item_Memo5");
    // Urgent goods-out: the urgent goods-in list, its four memos renamed.
    EXPECT_EQ(k[4].candidates[25].caption, "出庫緊急備考1");
    EXPECT_EQ(k[4].candidates[28].caption, "出庫緊急備考4");
    EXPECT_EQ(k[kUrgentIn].candidates[28].caption, "入庫緊急備考4");
    EXPECT_EQ(k[5].candidates.back().key, "Item_DeptName");
}

// The tool and the server share one table: every name offered is one the
// server sends, spelt as the table spells it.
TEST(SendKinds, EveryCandidateIsAFieldTheServerSends)
{
    // Without this, a name misspelt in the tool's tables could be chosen and saved, and
    // ReadSendList would then report the tool's own list as faulty.
    for (const SendKind& kind : SendKinds())
        for (const FieldCandidate& c : kind.candidates) {
            const terminalserver::SendFieldName* f = terminalserver::FindSendFieldName(c.key);
            ASSERT_NE(f, nullptr) << c.key;
            EXPECT_EQ(f->name, c.key);
        }
    EXPECT_EQ(maxSendFields(), terminalserver::kMaxSendFields);
}

// One call of each function on the same text: n is the field asked for, count and field are the
// expected results.
struct FieldCase {
    const char* name;
    std::string text;
    int n;
    int count;
    std::string field;
};
WMS_CASE_PRINTS_NAME(FieldCase)

class Fields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Fields, CountAndGet)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(CountFields(c.text, ','), c.count);
    EXPECT_EQ(GetField(c.text, ',', c.n), c.field);
}

// The edges are the point here: an empty text still counts as one field, a trailing separator
// opens an empty last field, and n = 0 or n beyond the count gives an empty string.
INSTANTIATE_TEST_SUITE_P(
    SendLists, Fields,
    ::testing::Values(FieldCase{"first", "a,bb,c", 1, 3, "a"}, FieldCase{"middle", "a,bb,c", 2, 3, "bb"},
                      FieldCase{"last_runs_to_the_end", "a,bb,c", 3, 3, "c"},
                      FieldCase{"beyond_the_count", "a,bb,c", 4, 3, ""}, FieldCase{"empty_between", "a,,c", 2, 3, ""},
                      FieldCase{"trailing_separator", "a,", 2, 2, ""}, FieldCase{"empty_text", "", 1, 1, ""},
                      FieldCase{"zero_is_nothing", "a", 0, 1, ""}),
    CaseName{});

// names holds the expected keys as the table spells them, whatever the case of the stored text.
struct ReadCase {
    const char* name;
    int kind;
    std::optional<std::string> stored;  // nothing: no key
    std::vector<std::string> names;
    bool faulty;
};
WMS_CASE_PRINTS_NAME(ReadCase)

class Reading : public ::testing::TestWithParam<ReadCase> {};

// The list shown is the list the server sends: a list read whole is the
// server's own reading of the same text.
TEST_P(Reading, KeepsTheNamesTheServerSends)
{
    const ReadCase& c = GetParam();
    TempDir dir;
    const std::string ini = (dir / "KSB.ini").string();
    // Without a stored value the file gets another section only, so both the section and the key
    // are absent; this must read as an empty list without a fault.
    writeFile(ini, c.stored ? "[TESSARYTING]\r\n" + std::string(SendKinds()[std::size_t(c.kind)].key) + "=" +
                                  *c.stored + "\r\n"
                            : "[OTHER]\r\nA=1\r\n");
    const SendKind& kind = SendKinds()[std::size_t(c.kind)];
    const SendListRead read = ReadSendList(ini, kSection, kind.key, kind.candidates);
    EXPECT_EQ(keys(read.list, c.kind), c.names);
    EXPECT_EQ(read.faulty, c.faulty);
    std::vector<std::string> sent;
    // The parsed names go through the server's table once more, so that both sides are compared in
    // the table's spelling.
    for (const terminalserver::SendField& f : terminalserver::ParseSendFieldList(c.stored.value_or("")))
        sent.emplace_back(terminalserver::FindSendFieldName(f.name)->name);
    // The two readings may differ when a name was left out: the server sends Unit_Code, but
    // goods-in has no candidate to show for it. Only a list read whole must match exactly.
    if (!c.faulty) {
        EXPECT_EQ(sent, c.names);
    }
}

// Sixty is the limit itself, so this is the expected list both for 60 stored names, which fit, and
// for 101, which are cut and faulty.
const std::vector<std::string> kSixtyPrices(60, "Price");

INSTANTIATE_TEST_SUITE_P(
    SendLists, Reading,
    ::testing::Values(
        ReadCase{"two_names", kGoodsIn, "Class_Code,Price", {"Class_Code", "Price"}, false},
        ReadCase{"lower_case_as_the_server_reads_it", kGoodsIn, "class_code,PRICE", {"Class_Code", "Price"}, false},
        ReadCase{"an_unknown_name_is_passed_over", kGoodsIn, "Class_Code,Unknown,price", {"Class_Code", "Price"}, true},
        ReadCase{"two_commas_are_passed_over", kGoodsIn, "Class_Code,,Price", {"Class_Code", "Price"}, false},
        ReadCase{"trailing_comma", kGoodsIn, "Class_Code,", {"Class_Code"}, false},
        ReadCase{"unit_code_not_for_goods_in", kGoodsIn, "Unit_Code", {}, true},
        ReadCase{"unit_code_for_urgent_goods_in", kUrgentIn, "Unit_Code", {"Unit_Code"}, false},
        ReadCase{"a_name_twice_stays_twice", kGoodsIn, "Price,Price", {"Price", "Price"}, false},
        ReadCase{"empty_value", kGoodsIn, "", {}, false}, ReadCase{"no_key", kGoodsIn, std::nullopt, {}, false},
        ReadCase{"sixty_names_fit", kGoodsIn, manyNames(60), kSixtyPrices, false},
        ReadCase{"more_than_the_server_reads_are_cut", kGoodsIn, manyNames(101), kSixtyPrices, true}),
    CaseName{});

TEST(SendLists, TheViewTakesOneCandidateOutPerEntry)
{
    const auto& candidates = SendKinds()[kGoodsIn].candidates;
    const KindView view = ShowKind({0, 3}, candidates);
    EXPECT_EQ(view.sent, (std::vector<int>{0, 3}));
    // 25 candidates less the two sent. With 0 and 3 gone the rest begins 1, 2, 4, still in
    // candidate order.
    ASSERT_EQ(view.available.size(), 23u);
    EXPECT_EQ(view.available.front(), 1);
    EXPECT_EQ(view.available[1], 2);
    EXPECT_EQ(view.available[2], 4);
    EXPECT_EQ(ShowKind({3, 3}, candidates).available.size(), 24u) << "a name twice takes one candidate";
}

// dir must stand before ini: members are initialised in the order of their declaration, and ini is
// built from the folder's path.
class Settings : public ::testing::Test {
protected:
    TempDir dir;
    std::string ini = (dir / "KSB.ini").string();
    void store(const std::string& text) { writeFile(ini, text); }
};

TEST_F(Settings, MovesSetTheUnsavedStateAndKeepTheOrder)
{
    store("");
    SendSettings s(ini);
    EXPECT_TRUE(s.load().empty());
    EXPECT_FALSE(s.unsaved());
    // Given out of candidate order, to show that moveIn keeps the order of the call and does not
    // sort.
    const int two[] = {5, 2};
    EXPECT_EQ(s.moveIn(kGoodsIn, two), 0u);
    EXPECT_TRUE(s.unsaved());
    EXPECT_EQ(s.list(kGoodsIn), (SendList{5, 2}));
    EXPECT_TRUE(s.moveUp(kGoodsIn, 1));
    EXPECT_EQ(s.list(kGoodsIn), (SendList{2, 5}));
    // The first entry has none before it and the last none after it; both calls return false and
    // leave {2, 5} as it is.
    EXPECT_FALSE(s.moveUp(kGoodsIn, 0));
    EXPECT_FALSE(s.moveDown(kGoodsIn, 1));
    // Swaps the list back to {5, 2}, so taking out position 2 removes the last entry and leaves
    // {5}.
    EXPECT_TRUE(s.moveDown(kGoodsIn, 0));
    const int out[] = {2};
    s.moveOut(kGoodsIn, out);
    EXPECT_EQ(s.list(kGoodsIn), (SendList{5}));
    ASSERT_TRUE(s.save());
    EXPECT_FALSE(s.unsaved());
}

TEST_F(Settings, NoMoreThanTheServerReadsAndTheRestIsCounted)
{
    store("");
    SendSettings s(ini);
    s.load();
    // Goods-in has only 25 candidates, so the limit of 60 can be passed only by repeating one. Of
    // the 70 entries 60 go in and 10 are counted as refused.
    std::vector<int> all(70, 3);
    EXPECT_EQ(s.moveIn(kGoodsIn, all), 10u);
    EXPECT_EQ(s.list(kGoodsIn).size(), terminalserver::kMaxSendFields);
}

// Everything outside [TESSARYTING] stays byte for byte, and so does every
// list the user did not change, even one this tool reads cut.
TEST_F(Settings, SavingWritesOnlyTheChangedKinds)
{
    // SENDOOUT holds an unknown name and a lower-case one. Writing that list back would drop the
    // first and respell the second, so any rewrite of it shows in the comparison below.
    const std::string before =
        "; settings\r\n[DataSource]\r\nDBTYPE=1\r\n\r\n[TESSARYTING]\r\nSENDOIN=Price\r\n"
        "SENDOOUT=class_code,Unknown,Price\r\nOPERFLAG=111111\r\n[FLOORLINK]\r\nPORT=12001\r\n";
    store(before);
    SendSettings s(ini);
    EXPECT_EQ(s.load(), (std::vector<int>{kGoodsOut}));
    const int price[] = {3};
    // Removes the only entry of goods-in; the key then stays in the file with an empty value.
    s.moveOut(kGoodsIn, price);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(readFile(ini),
              "; settings\r\n[DataSource]\r\nDBTYPE=1\r\n\r\n[TESSARYTING]\r\nSENDOIN=\r\n"
              "SENDOOUT=class_code,Unknown,Price\r\nOPERFLAG=111111\r\n[FLOORLINK]\r\nPORT=12001\r\n");
    SendSettings again(ini);
    EXPECT_EQ(again.load(), (std::vector<int>{kGoodsOut})) << "an empty list reads back empty, without a fault";
    EXPECT_TRUE(again.list(kGoodsIn).empty());
}

// What the tool saves, the server reads as the same names in the same
// order, for every kind and for the longest list.
TEST_F(Settings, TheServerReadsWhatTheToolSaved)
{
    store("");
    // All kinds share one file, and each round loads what the earlier rounds saved, so a single
    // kind is changed per save.
    for (std::size_t k = 0; k < kKindCount; ++k) {
        SendSettings s(ini);
        s.load();
        const auto& candidates = SendKinds()[k].candidates;
        std::vector<int> chosen;
        // Steps of 7 share no factor with the list sizes 10, 25 and 29, so each candidate comes up
        // before one repeats. For stocktaking (k = 2, 10 candidates) the positions run 2, 9, 6, 3
        // and so on.
        for (std::size_t i = 0; i < terminalserver::kMaxSendFields; ++i)
            chosen.push_back(int((i * 7 + k) % candidates.size()));
        s.moveIn(int(k), chosen);
        ASSERT_TRUE(s.save());
        const std::string stored = platform::ini::readString(ini, kSection, SendKinds()[k].key, "", 1024);
        const terminalserver::SendFieldList read = terminalserver::ParseSendFieldList(stored);
        ASSERT_EQ(read.size(), chosen.size()) << SendKinds()[k].key;
        for (std::size_t i = 0; i < chosen.size(); ++i) EXPECT_EQ(read[i].name, candidates[std::size_t(chosen[i])].key);
    }
}

TEST_F(Settings, AFileThatCannotBeWrittenStaysUnsaved)
{
    // The folder does not exist, so load finds nothing to read and the later write fails.
    SendSettings s((dir / "no-such-folder" / "KSB.ini").string());
    s.load();
    const int price[] = {3};
    s.moveIn(kGoodsIn, price);
    EXPECT_FALSE(s.save());
    // The flag must outlast the failed save, or the change would count as stored and be lost
    // without a question.
    EXPECT_TRUE(s.unsaved());
}

}  // namespace
}  // namespace tessary
