// Reply records against the layouts and worked examples of the terminal
// protocol: the bytes here are written out by hand from the tables.
#include "terminalserver/replies.h"
#include "terminalserver/send_fields.h"

#include <platform/testing.h>

#include <gtest/gtest.h>

#include <functional>

namespace terminalserver {
namespace {

// A request head of terminal 03 with its own byte 'x'.
const std::string kRequest = std::string("\x02") + "03x0004" + "0091" + "\x03";

Quantity q(std::string_view text)
{
    return *Quantity::parse(text);
}

std::string field(auto put, std::size_t width)
{
    std::string out(width, '#');
    put(out.data());
    return out;
}

struct FieldCase {
    const char* name;
    std::function<void(char*)> put;
    std::size_t width;
    std::string expected;
};

class FieldHelpers : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldHelpers, WriteExactlyTheirWidth)
{
    EXPECT_EQ(field(GetParam().put, GetParam().width), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, FieldHelpers,
    testing::Values(
        FieldCase{"QuantityRoundsHalfAway", [](char* o) { PutQuantityField(o, 8, q("12.345"), 2); }, 8, "00001235"},
        FieldCase{"QuantityNegative6", [](char* o) { PutQuantityField(o, 6, q("-1.5"), 2); }, 6, "-00150"},
        FieldCase{"QuantityNegative8", [](char* o) { PutQuantityField(o, 8, q("-1.5"), 2); }, 8, "-0000150"},
        FieldCase{"QuantityZeroHasSign", [](char* o) { PutQuantityField(o, 8, q("0"), 2); }, 8, "-0000000"},
        FieldCase{"QuantityPrecision0", [](char* o) { PutQuantityField(o, 8, q("2.5"), 0); }, 8, "00000003"},
        FieldCase{"QuantityHugeKeepsHead", [](char* o) { PutQuantityField(o, 4, q("123456"), 0); }, 4, "1234"},
        FieldCase{"Amount", [](char* o) { PutAmountField(o, 8, q("12.5")); }, 8, "00012.50"},
        FieldCase{"AmountCutAtWidth", [](char* o) { PutAmountField(o, 4, q("12.5")); }, 4, "12.5"},
        FieldCase{"Amount35", [](char* o) { PutAmountField(o, 8, q("3.5")); }, 8, "00003.50"},
        FieldCase{"AmountRounds", [](char* o) { PutAmountField(o, 8, q("0.005")); }, 8, "00000.01"},
        FieldCase{"Number", [](char* o) { PutNumberField(o, 4, 7); }, 4, "0007"},
        FieldCase{"NumberTooLong", [](char* o) { PutNumberField(o, 4, 12345); }, 4, "1234"},
        FieldCase{"NumberNegative", [](char* o) { PutNumberField(o, 4, -5); }, 4, "00-5"},
        FieldCase{"CountInTwo", [](char* o) { PutNumberField(o, 2, 123); }, 2, "12"},
        FieldCase{"TextCut", [](char* o) { PutTextField(o, 5, "ABCDEFG"); }, 5, "ABCDE"},
        FieldCase{"TextPadded", [](char* o) { PutTextField(o, 5, "AB"); }, 5, "AB   "},
        // "部品" is four CP932 bytes: a width of 3 keeps one character and a blank.
        FieldCase{"TextCutAtCharacter", [](char* o) { PutTextField(o, 3, "部品"); }, 3, "\x95\x94 "},
        FieldCase{"Spaces", [](char* o) { FillSpaces(o, 3); }, 3, "   "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quantity, ParsesDecimalsAndRefusesOthers)
{
    EXPECT_EQ(Quantity::parse("12.345")->micros, 12'345'000);
    EXPECT_EQ(Quantity::parse(" -0.5 ")->micros, -500'000);
    EXPECT_EQ(Quantity::parse("7")->micros, 7'000'000);
    EXPECT_FALSE(Quantity::parse("1.2345678"));
    EXPECT_FALSE(Quantity::parse("12a"));
    EXPECT_FALSE(Quantity::parse(""));
    EXPECT_FALSE(Quantity::parse("-"));
}

std::string wire(const std::string& head, const std::string& data)
{
    char l[5];
    std::snprintf(l, sizeof l, "%04zu", data.size() + 8 - 4);
    return std::string("\x02") + "03x" + l + head + data + "\x03";
}
std::string sp(std::size_t n)
{
    return std::string(n, ' ');
}

struct ReplyCase {
    const char* name;
    std::function<void(ReplyFrame&)> build;
    std::string expected;
};

class ShortReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(ShortReplies, MatchTheLayoutByteForByte)
{
    ReplyFrame reply(kRequest, 2);
    GetParam().build(reply);
    EXPECT_EQ(reply.wire(), GetParam().expected);
}

// wire() counts L from the data bytes, so "1099" with 26 data bytes is L 30.
INSTANTIATE_TEST_SUITE_P(
    Fixed, ShortReplies,
    testing::Values(
        ReplyCase{"Time", [](ReplyFrame& r) { BuildTimeReply(r, platform::makeLocalTime(2026, 1, 5, 9, 7)); },
                  wire("1096", "03" "20260105" "0907" + sp(12))},
        ReplyCase{"UnknownCommand", [](ReplyFrame& r) { BuildErrorReply(r, 0, kUnknownCommand); },
                  wire("1099", "03" "00000" "201" + sp(16))},
        ReplyCase{"NoData", [](ReplyFrame& r) { BuildNoDataReply(r, kNothingToSend); },
                  wire("1069", "03" "120" + sp(21))},
        ReplyCase{"NoInLine", [](ReplyFrame& r) { BuildNoInLineReply(r); }, wire("1049", "03" + sp(24))},
        ReplyCase{"NoOutLine", [](ReplyFrame& r) { BuildNoOutLineReply(r); }, wire("1048", "03" + sp(24))},
        ReplyCase{"NoCheckLine", [](ReplyFrame& r) { BuildNoCheckLineReply(r); }, wire("1047", "03" + sp(24))},
        ReplyCase{"Ack", [](ReplyFrame& r) { BuildAckReply(r); }, wire("1056", "03" + sp(24))},
        ReplyCase{"Cancel", [](ReplyFrame& r) { BuildCancelReply(r); }, wire("1071", "03" + sp(24))},
        ReplyCase{"InResult", [](ReplyFrame& r) { BuildInResultReply(r, 0, 1); }, wire("1051", "03" "000" "01" + sp(19))},
        ReplyCase{"OutResult", [](ReplyFrame& r) { BuildOutResultReply(r, 111, 1); },
                  wire("1053", "03" "111" "01" + sp(19))},
        ReplyCase{"CheckResult", [](ReplyFrame& r) { BuildCheckResultReply(r, 130, 1); },
                  wire("1055", "03" "130" "01" + sp(19))},
        ReplyCase{"Progress", [](ReplyFrame& r) { BuildDestinationProgressReply(r, {12, 3}); },
                  wire("1074", "03" "000012" "000003" + sp(12))},
        ReplyCase{"ChargeCheck", [](ReplyFrame& r) { BuildChargeCheckReply(r, 2); }, wire("1059", "02" + sp(8))},
        ReplyCase{"OrderListEmpty", [](ReplyFrame& r) { BuildOrderListReply(r, {}, 0); }, wire("1032", "03" "-1\n")},
        ReplyCase{"OrderListTwo",
                  [](ReplyFrame& r) {
                      std::vector<std::string> o{"HT20260105", "HT20260106"};
                      BuildOrderListReply(r, o, 2);
                  },
                  wire("1032", "03" "02" "HT20260105      " "HT20260106      " "\n")},
        ReplyCase{"Product",
                  [](ReplyFrame& r) { BuildProductInfoReply(r, {"P1", "SYM", "製品", "C1", "Class", "memo"}); },
                  wire("1031", "P1" + sp(14) + "SYM" + sp(29) + "\x90\xbb\x95\x69" + sp(46) + "C1  " + "Class" +
                                   sp(35) + "memo" + sp(28))},
        ReplyCase{"Mix", [](ReplyFrame& r) { BuildMixCheckReply(r, "D1", "A1", "Art", 5, 2, 1); },
                  wire("1058", "D1" + sp(14) + "A1" + sp(14) + "Art" + sp(45) + "000005" "000002" "000001" + sp(8))},
        ReplyCase{"SlipPairs",
                  [](ReplyFrame& r) {
                      std::vector<CountPair> p{{1, 2}, {30, 4}};
                      BuildSlipInfoReply(r, p);
                  },
                  wire("1072", "03" "000001" "000002" "000030" "000004" + sp(12))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineReplies, WithoutALineOnlyCountsOneZerosAndLf)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    BuildInLineReply(reply, nullptr, {5, 2});
    AppendLineFields(reply, nullptr, nullptr, 1, lists, {});
    std::string data = sp(239) +
                       "000005"
                       "000002"
                       "1" +
                       sp(16) +
                       "00000000"
                       " \n";
    EXPECT_EQ(reply.wire(), wire("1041", data));
    EXPECT_EQ(reply.length(), 282u);
}

LineRecord goodsInLine()
{
    LineRecord l;
    l.stockNo = "01";
    l.cellNo = "A-01";
    l.itemCode = "ITEM-0123456789ABCDEF";  // longer than its 16 bytes
    l.itemType = "T1";
    l.itemName = "部品";
    l.reasonCode = "R1";
    l.denotenum = q("12.345");
    l.caseUnitCode = "CS";
    l.unitCode = "PC";
    l.weight = q("1.5");
    l.content = q("10");
    l.totalStock = q("0");
    l.indexno = 7;
    l.orderno = "ORD1";
    l.item.classCode = "CL";
    l.item.qm740 = "QM";
    l.item.price = q("99.5");
    return l;
}

TEST(LineReplies, GoodsInLineWithTheSendListOfTheExample)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    lists.kinds[0] = ParseSendFieldList("Class_Code,QM740,Unknown,price");
    ASSERT_EQ(lists.kinds[0].size(), 3u);
    LineRecord line = goodsInLine();
    BuildInLineReply(reply, &line, {3, 1});
    // Without a database the item's validity days cannot be read: 0.
    std::vector<std::string> log;
    MasterLookup noDatabase{nullptr, [&](std::string_view tag, std::string_view text) {
                                log.push_back(std::string(tag) + " " + std::string(text));
                            }};
    FieldPart part = AppendLineFields(reply, &line, nullptr, 1, lists, noDatabase);
    EXPECT_EQ(log, std::vector<std::string>{"ER マスタ存在しません。"});
    EXPECT_EQ(part.end, 306u);
    EXPECT_EQ(reply.length(), 310u);
    std::string d(reply.wire().substr(12, 306));
    EXPECT_EQ(d.substr(0, 28), "01A-01      ITEM-0123456789A");
    EXPECT_EQ(d.substr(60, 5), "0\x95\x94\x95\x69");
    EXPECT_EQ(d.substr(121, 16), sp(16));  // goods-in: no destination, no done quantity
    EXPECT_EQ(d.substr(149, 8), "00001.50");
    EXPECT_EQ(d.substr(157, 6), "001235");
    EXPECT_EQ(d.substr(163, 20),
              "00-0000000000010000"
              "0");
    EXPECT_EQ(d.substr(183, 8), "00000007");
    EXPECT_EQ(d.substr(223, 16), std::string(16, '0'));  // no period, and no item to take days from
    EXPECT_EQ(d.substr(251, 27), "1" + sp(16) +
                                     "00000000"
                                     " \n");
    EXPECT_EQ(d.substr(278), "CL  QM              00099.50");
    EXPECT_EQ(reply.wire().back(), '\x03');
}

TEST(LineReplies, GoodsOutLineTakesTheProposedLot)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    LineRecord line = goodsInLine();
    line.party.code = "DEST1";
    line.realnum = q("2");
    LotRow lot{q("4"), "LOTCELL", "LOT-9", "20270101", "", ""};
    BuildOutLineReply(reply, &line, {0, 0});
    AppendLineFields(reply, &line, &lot, 2, lists, {});
    std::string d(reply.wire().substr(12));
    EXPECT_EQ(d.substr(2, 10), "LOTCELL   ");
    EXPECT_EQ(d.substr(121, 16), "DEST1   00000200");
    EXPECT_EQ(d.substr(223, 16), "20270101" + sp(8));
    EXPECT_EQ(d.substr(252, 24), "LOT-9" + sp(11) + "00000400");
}

TEST(LineReplies, CheckLineWithTheSameListAndAUnitCode)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    lists.kinds[4] = ParseSendFieldList("class_code\r\nqm740\nprice,unit_code");
    CheckLineRecord line;
    line.item.classCode = "CL";
    line.item.qm740 = "QM";
    line.item.price = q("1");
    line.lotno = "L1";
    BuildCheckLineReply(reply, line, {0, 0});
    AppendCheckFields(reply, line, nullptr, lists);
    std::string d(reply.wire().substr(12));
    EXPECT_EQ(d.substr(157, 6), "000000");
    EXPECT_EQ(d.substr(252, 16), "L1" + sp(14));
    EXPECT_EQ(d.substr(278, 30), "CL  QM              00001.00  ");
}

TEST(SendFields, SettingsNamesOfAList)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    lists.kinds[2] = ParseSendFieldList("supply_code,put_memo1");
    BuildSettingsReply(reply, TerminalSettings{}, 3);
    AppendSendFieldNames(reply, 3, lists);
    EXPECT_EQ(reply.wire(), wire("1070",
                                 "03"
                                 "03"
                                 "00"
                                 "0"
                                 "1"
                                 "0100"
                                 "STD "
                                 "0"
                                 "0"
                                 "2"
                                 " "
                                 "supply_code:04\n"
                                 "put_memo1:32\n"));
}

TEST(SendFields, SettingsForAnUnknownKindListNothing)
{
    ReplyFrame reply(kRequest, 2);
    BuildSettingsReply(reply, TerminalSettings{}, 9);
    AppendSendFieldNames(reply, 9, SendLists{});
    EXPECT_EQ(reply.length(), 24u);
}

TEST(SendFields, MemoValuesAtTheirRunningOffset)
{
    SendLists lists;
    lists.kinds[0] = ParseSendFieldList("qm740,put_memo2");
    std::string request(12 + 256, '0');
    request += std::string(16, 'Q') + "memo two        ";
    std::array<std::optional<std::string>, 4> memo{"keep1", std::nullopt, std::nullopt, std::nullopt};
    EXPECT_EQ(ReadPutMemoValues(request, memo, 1, lists), 1u);
    EXPECT_EQ(memo[0], "keep1");
    EXPECT_EQ(memo[1], "memo two        ");
    EXPECT_FALSE(memo[2]);
}

TEST(SendFields, ListsAreCutAtTheFrame)
{
    std::string text;
    for (int i = 0; i < 80; ++i) text += "address,";
    SendFieldList list = ParseSendFieldList(text);
    EXPECT_EQ(list.size(), kMaxSendFields);
    EXPECT_EQ(SendFieldWidth("a_name_longer_than_15"), 0u);
    SendLists lists;
    lists.kinds[0] = list;
    ReplyFrame reply(kRequest, 2);
    LineRecord line = goodsInLine();
    BuildInLineReply(reply, &line, {0, 0});
    FieldPart part = AppendLineFields(reply, &line, nullptr, 1, lists, {});
    EXPECT_EQ(part.end, 278u + 14 * 50);  // 733 bytes of room hold 14 addresses
    EXPECT_EQ(part.dropped, 46u);
    EXPECT_EQ(reply.cut(), 46u);
    EXPECT_EQ(reply.wire().size(), 278u + 700 + 13);
}

std::string repeated(std::string_view name, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += std::string(name) + ",";
    return text;
}

// A field that does not fit ends the field part: a narrower one behind it
// would fit, but the terminal would read it at the place of the one left out.
struct CutCase {
    const char* name;
    std::string list;
    std::function<FieldPart(ReplyFrame&, const SendLists&)> append;
    std::size_t end, dropped;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldPartCuts : public testing::TestWithParam<CutCase> {};

TEST_P(FieldPartCuts, StopAtTheFirstFieldThatDoesNotFit)
{
    SendLists lists;
    for (SendFieldList& l : lists.kinds) l = ParseSendFieldList(GetParam().list);
    ReplyFrame reply(kRequest, 2);
    FieldPart part = GetParam().append(reply, lists);
    EXPECT_EQ(part.end, GetParam().end);
    EXPECT_EQ(part.dropped, GetParam().dropped);
    EXPECT_EQ(reply.cut(), GetParam().dropped);
    EXPECT_EQ(reply.length(), GetParam().end + 4);
    EXPECT_EQ(reply.wire().back(), '\x03');
}

INSTANTIATE_TEST_SUITE_P(Lists, FieldPartCuts,
                         testing::Values(
                             // 278 + 14 x 50 + 16 = 994: another address (50) does not fit, a price (8) would.
                             CutCase{"LineFields", repeated("address", 14) + "qm740,address,price",
                                     [](ReplyFrame& r, const SendLists& l) {
                                         LineRecord line = goodsInLine();
                                         BuildInLineReply(r, &line, {0, 0});
                                         return AppendLineFields(r, &line, nullptr, 1, l, {});
                                     },
                                     994, 2},
                             // 260 + 14 x 50 + 40 = 1000: another address does not fit, a postal code (7) would.
                             CutCase{"UrgentItemFields", repeated("address", 14) + "supply_name,address,postno",
                                     [](ReplyFrame& r, const SendLists& l) {
                                         ItemRecord item;
                                         BuildUrgentItemReply(r, item, "", 0);
                                         return AppendUrgentItemFields(r, item, nullptr, 2, l, {});
                                     },
                                     1000, 2},
                             // 20 + 54 x 18 + 11 = 1003: "item_classname:20\n" (18) does not fit, "tel:12\n" (7) would.
                             CutCase{"SettingNames", repeated("item_classname", 54) + "address,item_classname,tel",
                                     [](ReplyFrame& r, const SendLists& l) {
                                         BuildSettingsReply(r, TerminalSettings{}, 1);
                                         return AppendSendFieldNames(r, 1, l);
                                     },
                                     1003, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ListCase {
    const char* name;
    std::function<std::size_t(ReplyFrame&)> build;
    std::size_t entries;
    std::string head;     // the first bytes of the data area
    std::size_t cut = 0;  // entries left out for want of room
};

class ListReplies : public testing::TestWithParam<ListCase> {};

TEST_P(ListReplies, CountEntriesAndFitTheFrame)
{
    ReplyFrame reply(kRequest, 2);
    EXPECT_EQ(GetParam().build(reply), GetParam().entries);
    std::string_view w = reply.wire();
    ASSERT_FALSE(w.empty());
    EXPECT_LE(w.size(), kFrameBytes);
    EXPECT_EQ(w.substr(12, GetParam().head.size()), GetParam().head);
    EXPECT_EQ(reply.cut(), GetParam().cut);
}

std::vector<CodeName> parties(int n)
{
    std::vector<CodeName> v;
    for (int i = 0; i < n; ++i) v.push_back({"S" + std::to_string(i), "Name"});
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListReplies,
    testing::Values(
        ListCase{"Reasons",
                 [](ReplyFrame& r) {
                     return BuildReasonListReply(r, std::vector<CodeName>{{"R1", "理由"}, {"", "x"}, {"R3", ""}});
                 },
                 1, "01R1  \x97\x9d\x97\x52" + sp(16) + "\n"},
        ListCase{"EmptyIsNoData", [](ReplyFrame& r) { return BuildUnitListReply(r, {}); }, 0, "03120"},
        ListCase{"SuppliersFrom195", [](ReplyFrame& r) { return BuildSupplierListReply(r, parties(200), 195); }, 5,
                 "05S195    Name"},
        ListCase{"SuppliersPastTheEnd", [](ReplyFrame& r) { return BuildSupplierListReply(r, parties(10), 10); }, 0,
                 "03120"},
        ListCase{"Users",
                 [](ReplyFrame& r) {
                     return BuildUserListReply(r, std::vector<UserEntry>{{"u1", "User", "pw", "1"}});
                 },
                 1, "01u1" + sp(14) + "User" + sp(8) + "pw" + sp(8) + "1\n"},
        ListCase{"WarehousesCutAt31",
                 [](ReplyFrame& r) {
                     std::vector<WarehouseEntry> w(100, WarehouseEntry{"W", "01", "1", "1", "0", "0", "0", true});
                     std::string list;
                     for (int n = 1; n < 100; ++n) list += (n < 10 ? "0" : "") + std::to_string(n) + ",";
                     return BuildWarehouseListReply(r, w, &list);
                 },
                 31, "3101  W" + sp(19) + "0111000\n02  ", 68},
        // 25 users fit: the list's own limit is no cut.
        ListCase{"UsersTwentyFiveOfThirty",
                 [](ReplyFrame& r) {
                     std::vector<UserEntry> users;
                     for (int i = 0; i < 30; ++i) users.push_back({"u" + std::to_string(i), "User", "pw", "1"});
                     return BuildUserListReply(r, users);
                 },
                 25, "25u0" + sp(14)},
        ListCase{"WarehousesOfAnUnknownTerminal",
                 [](ReplyFrame& r) { return BuildWarehouseListReply(r, std::vector<WarehouseEntry>(100), nullptr); }, 0,
                 "03120"}),
    [](const auto& info) { return std::string(info.param.name); });

// CP932 by the iconv program, padded with blanks to the field's width.
std::string cp932Field(const std::string& utf8, std::size_t width)
{
    std::string bytes = platform::testing::iconvProgram("UTF-8", "CP932", utf8);
    return bytes + sp(width - bytes.size());
}

TEST(FixedReplies, SettingNamesAreTheTwentyTwoCaptionsInOrder)
{
    // The [MEMOSET] defaults, in the order of the captions reply.
    const std::array<std::string, 22> captions{
        "部品コード", "部品型式",  "部品名",    "伝票番号",  "グループNo", "有効期間",  "出庫先",    "ロットNo",
        "仕入先",     "部品備考1", "部品備考2", "部品備考3", "部品備考4",  "部品備考5", "入庫備考1", "入庫備考2",
        "入庫備考3",  "入庫備考4", "出庫備考1", "出庫備考2", "出庫備考3",  "出庫備考4"};
    std::string data = "03";
    for (const std::string& c : captions) data += cp932Field(c, 16);
    data += sp(24);
    ReplyFrame reply(kRequest, 2);
    BuildSettingNamesReply(reply, captions);
    EXPECT_EQ(reply.wire(), wire("1073", data));
    EXPECT_EQ(reply.wire().substr(4, 4), "0382");
}

struct DestinationCase {
    const char* name;
    std::size_t start, entries;
    std::string data;
};

void PrintTo(const DestinationCase& c, std::ostream* os)
{
    *os << c.name;
}

class DestinationLists : public testing::TestWithParam<DestinationCase> {};

// Entries of code 8 and name 40, each ended by LF, after the count.
TEST_P(DestinationLists, MatchTheLayoutFromTheirStartEntry)
{
    const std::vector<CodeName> destinations{{"D1", "出庫先一"}, {"DEST0002", ""}, {"", "after the end"}};
    ReplyFrame reply(kRequest, 2);
    EXPECT_EQ(BuildDestinationListReply(reply, destinations, GetParam().start), GetParam().entries);
    std::string data = GetParam().data;
    if (GetParam().entries > 0 && GetParam().start == 0)
        data = "02D1" + sp(6) + cp932Field("出庫先一", 40) + "\n" + data;
    EXPECT_EQ(reply.wire().substr(8), wire(GetParam().entries ? "1064" : "1069", data).substr(8));
}

INSTANTIATE_TEST_SUITE_P(Lists, DestinationLists,
                         testing::Values(DestinationCase{"FromTheFirst", 0, 2, "DEST0002" + sp(40) + "\n"},
                                         DestinationCase{"FromTheSecond", 1, 1, "01DEST0002" + sp(40) + "\n"},
                                         DestinationCase{"AtTheEmptyCode", 2, 0, "03120" + sp(21)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UrgentReplies, GoodsInTakesValidityDaysAndTheItemFields)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    lists.kinds[1] = ParseSendFieldList("unit_code,LENGTH,supply_code,orderdate");
    ItemRecord item;
    item.code = "I1";
    item.stockNo = "02";
    item.cellNo = "C9";
    item.unitCode = "PC";
    item.length = q("2.25");
    item.supplier.code = "SUP12345";
    item.tare = q("12.5");
    item.price = q("100");
    item.validityDays = 30;
    BuildUrgentItemReply(reply, item, "HT20260105", 4);
    FieldPart part = AppendUrgentItemFields(reply, item, nullptr, 1, lists, {});
    EXPECT_EQ(part.end, 260u + 2 + 8 + 4 + 24);
    std::string d(reply.wire().substr(12));
    EXPECT_EQ(d.substr(113, 13), "02C9        1");
    EXPECT_EQ(d.substr(154, 12), "SUP1234512.5");
    EXPECT_EQ(d.substr(183, 12), "00000100.000");
    EXPECT_EQ(d.substr(195, 24), "HT20260105      00000004");
    // The days come from the item master, which is not there: 0.
    EXPECT_EQ(item.validityDays, 0);
    EXPECT_EQ(d.substr(219, 41), std::string(16, '0') + sp(16) + "00000000\n");
    EXPECT_EQ(d.substr(260, 38), "PC00002.25SUP1" + sp(24));
}

TEST(UrgentReplies, GoodsOutTakesTheProposedLotsCell)
{
    ReplyFrame reply(kRequest, 0);
    ItemRecord item;
    item.cellNo = "OWN";
    LotRow lot{q("3"), "LOTCELL", "LOT1", "2027", "", ""};
    BuildUrgentItemReply(reply, item, "", 0);
    AppendUrgentItemFields(reply, item, &lot, 2, SendLists{}, {});
    std::string d(reply.wire().substr(12));
    EXPECT_EQ(d.substr(115, 10), "LOTCELL   ");
    EXPECT_EQ(d.substr(219, 40), "2027" + sp(12) + "LOT1" + sp(12) + "00000003");
    EXPECT_EQ(reply.length(), 264u);
}

TEST(Replies, TheTraceLineOfTheUserListShowsNoPassword)
{
    ReplyFrame reply(kRequest, 2);
    BuildUserListReply(reply, std::vector<UserEntry>{{"u1", "User", "secret", "1"}, {"u2", "Two", "0123456789", "0"}});
    std::string wire(reply.wire());
    std::string expected = wire;
    expected.replace(12 + 2 + 28, 10, sp(10));
    expected.replace(12 + 2 + 40 + 28, 10, sp(10));
    EXPECT_EQ(TraceText(wire), expected);
    EXPECT_NE(wire.find("secret"), std::string::npos) << "the terminal gets the passwords";
    // Other replies are logged as they go.
    BuildUnitListReply(reply, std::vector<CodeName>{{"PC", "0123456789"}});
    EXPECT_EQ(TraceText(reply.wire()), reply.wire());
}

TEST(Replies, EveryTextFieldIsCp932ForIconv)
{
    ReplyFrame reply(kRequest, 2);
    BuildProductInfoReply(
        reply, {"製品コード", "記号", "名前が長い製品の名前が長い製品の名前が長い製品の名前", "C", "分類", "備考"});
    std::string data(reply.wire().substr(12, 174));
    EXPECT_NE(platform::testing::iconvProgram("CP932", "UTF-8", data), "<iconv failed>");
}

}  // namespace
}  // namespace terminalserver
