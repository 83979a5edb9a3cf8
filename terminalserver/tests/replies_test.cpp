// Reply records against the layouts and worked examples of the terminal
// protocol: the bytes here are written out by hand from the tables.
#include "platform/testing.h"
#include "terminalserver/replies.h"
#include "terminalserver/reply_layouts.h"
#include "terminalserver/send_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace terminalserver {
namespace {

// A request head of terminal 03 with its own byte 'x'.
const std::string kRequest = std::string("\x02") + "03x0004" + "0091" + "\x03";

// The text must be one that Quantity::parse accepts, because the optional is dereferenced without
// a test. It is meant for literals written in a test, not for input that may be malformed.
Quantity q(std::string_view text)
{
    return *Quantity::parse(text);
}

// Runs one field writer on a buffer of exactly the given width and returns what it left there. The
// writer takes a bare pointer, so it has to know the width itself.
std::string field(auto put, std::size_t width)
{
    // The filler is a character that no expected value contains: a byte the writer leaves
    // untouched stays '#' and fails the comparison, where a blank or a zero could pass for
    // padding.
    std::string out(width, '#');
    put(out.data());
    return out;
}

struct FieldCase {
    const char* name;
    std::function<void(char*)> put;
    // The same width stands in the lambda, as the argument of the writer. The two must agree: a
    // wider lambda would write past the buffer, a narrower one would leave '#' behind.
    std::size_t width;
    std::string expected;
};

class FieldHelpers : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldHelpers, WriteExactlyTheirWidth)
{
    EXPECT_EQ(field(GetParam().put, GetParam().width), GetParam().expected);
}

// Quantities are scaled by the precision and written without a point: 12.345 at two decimals is
// 1234.5, rounded away from zero to 1235. A value that is not positive gives its first byte to the
// sign, so -1.5 in six bytes is "-00150" and even 0 begins with '-'. Amounts keep their point and
// two decimals. Plain numbers are padded in front of their printed form, so -5 becomes "00-5".
// What is too long keeps its leading characters in all three kinds.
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

// The accepted forms are checked through the scaled integer, the refused ones through the empty
// optional that q() must not meet.
TEST(Quantity, ParsesDecimalsAndRefusesOthers)
{
    // A quantity is an integer count of millionths: 12.345 x 1,000,000 = 12,345,000. No floating
    // point value enters the comparison.
    EXPECT_EQ(Quantity::parse("12.345")->micros, 12'345'000);
    // Blanks around the number are skipped, and the sign holds for a value whose whole part is 0.
    EXPECT_EQ(Quantity::parse(" -0.5 ")->micros, -500'000);
    EXPECT_EQ(Quantity::parse("7")->micros, 7'000'000);
    // Seven decimals are one more than millionths can hold; the text is refused and not rounded.
    EXPECT_FALSE(Quantity::parse("1.2345678"));
    EXPECT_FALSE(Quantity::parse("12a"));
    EXPECT_FALSE(Quantity::parse(""));
    // A sign without a digit is no number, just as the empty text is none.
    EXPECT_FALSE(Quantity::parse("-"));
}

// Builds the expected frame independently of ReplyFrame: start byte, terminal and own byte, four
// digits of length, four of reply code, the data, end byte. The data therefore begins at offset
// 12, which is where the tests below cut the frame.
std::string wire(const std::string& head, const std::string& data)
{
    // Four digits and the terminating zero of snprintf.
    char l[5];
    // The length covers the reply code and the data but not the start byte, terminal, own byte,
    // the length itself or the end byte. For 26 data bytes that is 26 + 8 - 4 = 30, written
    // "0030".
    std::snprintf(l, sizeof l, "%04zu", data.size() + 8 - 4);
    return std::string("\x02") + "03x" + l + head + data + "\x03";
}
std::string sp(std::size_t n)
{
    return std::string(n, ' ');
}

// One reply with the complete frame it must produce. The lambda receives a fresh frame and makes
// the builder calls.
struct ReplyCase {
    const char* name;
    std::function<void(ReplyFrame&)> build;
    std::string expected;
};

class ShortReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(ShortReplies, MatchTheLayoutByteForByte)
{
    // Terminal and own byte of the reply are taken from the request head, hence the "03x" that
    // wire() writes. The 2 is the number of decimals for quantities; with 0, as in
    // GoodsOutTakesTheProposedLotsCell, a quantity of 3 is written "00000003".
    ReplyFrame reply(kRequest, 2);
    GetParam().build(reply);
    // The whole frame is compared, so a wrong length field, a wrong address or a byte too many
    // fails just as wrong data does.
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
                      // Each order number is padded to 16 bytes and the entries follow one another
                      // without a separator; a single LF closes the list. The count in front has
                      // two digits, and for an empty list it is "-1" instead of "00".
                      std::vector<std::string> o{"HT20260105", "HT20260106"};
                      BuildOrderListReply(r, o, 2);
                  },
                  wire("1032", "03" "02" "HT20260105      " "HT20260106      " "\n")},
        ReplyCase{"ItemSearchNone", [](ReplyFrame& r) { BuildItemSearchReply(r, {}, 0); }, wire("0020", "03" "00\n")},
        ReplyCase{"ItemSearchTooMany",
                  [](ReplyFrame& r) {
                      // The third argument decides what is sent: with -1 the code in the vector is
                      // not written, and the reply holds just "-1" and LF. An empty result differs
                      // from this by its count "00".
                      std::vector<std::string> c{"A1"};
                      BuildItemSearchReply(r, c, -1);
                  },
                  wire("0020", "03" "-1\n")},
        ReplyCase{"ItemSearchTwo",
                  [](ReplyFrame& r) {
                      // Codes are padded to 16 bytes, and a blank inside a code, as in "CB 9",
                      // stays where it is.
                      std::vector<std::string> c{"2A-01", "CB 9"};
                      BuildItemSearchReply(r, c, 2);
                  },
                  wire("0020", "03" "02" "2A-01           " "CB 9            " "\n")},
        ReplyCase{"Product",
                  [](ReplyFrame& r) { BuildProductInfoReply(r, {"P1", "SYM", "製品", "C1", "Class", "memo"}); },
                  wire("1031", "P1" + sp(14) + "SYM" + sp(29) + "\x90\xbb\x95\x69" + sp(46) + "C1  " + "Class" +
                                   sp(35) + "memo" + sp(28))},
        ReplyCase{"Mix", [](ReplyFrame& r) { BuildMixCheckReply(r, "D1", "A1", "Art", 5, 2, 1); },
                  wire("1058", "D1" + sp(14) + "A1" + sp(14) + "Art" + sp(45) + "000005" "000002" "000001" + sp(8))},
        ReplyCase{"SlipPairs",
                  [](ReplyFrame& r) {
                      // No count precedes the pairs. Each pair takes 6 + 6 digits, and the 12
                      // blanks of filler move behind the last one: 2 + 2 x 12 + 12 = 38 bytes of
                      // data here.
                      std::vector<CountPair> p{{1, 2}, {30, 4}};
                      BuildSlipInfoReply(r, p);
                  },
                  wire("1072", "03" "000001" "000002" "000030" "000004" + sp(12))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineReplies, WithoutALineOnlyCountsOneZerosAndLf)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    // A null line is allowed: the counts are still sent, and the fields of the line stay blank.
    // The lot's quantity is then written as eight plain zeros, without the '-' that a quantity of
    // 0 would get.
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
    // 239 + 6 + 6 + 1 + 16 + 8 + 2 = 278 bytes make up the fixed part of a line reply. With the
    // four bytes of the code the length is 282.
    EXPECT_EQ(reply.length(), 282u);
}

// The line shared by several tests below, so a changed value changes the expected bytes in all of
// them. It leaves the period, the party and the done quantity unset; tests that need those set
// them on their copy.
LineRecord goodsInLine()
{
    LineRecord l;
    l.stockNo = "01";
    l.cellNo = "A-01";
    l.itemCode = "ITEM-0123456789ABCDEF";  // longer than its 16 bytes
    l.itemType = "T1";
    l.itemName = "部品";
    l.reasonCode = "R1";
    // Three decimals where the frames of the line tests send two: the reply must show the rounded
    // "001235".
    l.denotenum = q("12.345");
    l.caseUnitCode = "CS";
    l.unitCode = "PC";
    l.weight = q("1.5");
    l.content = q("10");
    // Zero on purpose, since a stock of 0 is written with a sign, "-0000000".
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
    // The first list belongs to goods-in lines, the 1 passed to AppendLineFields. Names match in
    // any case, and a name that is not known is left out, so three of the four remain and "price"
    // follows directly behind "QM740".
    lists.kinds[0] = ParseSendFieldList("Class_Code,QM740,Unknown,price");
    ASSERT_EQ(lists.kinds[0].size(), 3u);
    LineRecord line = goodsInLine();
    BuildInLineReply(reply, &line, {3, 1});
    // Without a database the item's validity days cannot be read: 0.
    std::vector<std::string> log;
    // A null connection stands for a failed master lookup. The lookup reports through the
    // callback, and the reply is still finished; collecting tag and text shows that the message
    // came exactly once.
    MasterLookup noDatabase{nullptr, [&](std::string_view tag, std::string_view text) {
                                log.push_back(std::string(tag) + " " + std::string(text));
                            }};
    FieldPart part = AppendLineFields(reply, &line, nullptr, 1, lists, noDatabase);
    EXPECT_EQ(log, std::vector<std::string>{"ER マスタ存在しません。"});
    // The send fields start behind the 278 fixed bytes: class code 4, qm740 16 and price 8 give
    // 306. The length adds the 4 bytes of the code.
    EXPECT_EQ(part.end, 306u);
    EXPECT_EQ(reply.length(), 310u);
    // Skips the start byte, terminal, own byte, length and code; offsets from here on count within
    // the data area.
    std::string d(reply.wire().substr(12, 306));
    // Warehouse 2, cell 10 and item code 16 bytes. The code has 21 characters and loses its last
    // five.
    EXPECT_EQ(d.substr(0, 28), "01A-01      ITEM-0123456789A");
    // The item type ends at 28 + 32 = 60. There a fixed '0' stands before the name, which is sent
    // in CP932: two characters, four bytes.
    EXPECT_EQ(d.substr(60, 5), "0\x95\x94\x95\x69");
    EXPECT_EQ(d.substr(121, 16), sp(16));  // goods-in: no destination, no done quantity
    EXPECT_EQ(d.substr(149, 8), "00001.50");
    // This quantity field is six bytes wide, not eight like the others of the line; 12.345 at two
    // decimals is 1235.
    EXPECT_EQ(d.substr(157, 6), "001235");
    // Two zeros, the total stock of 0 as "-0000000", the content of 10 as "00001000" and two zeros
    // again: 2 + 8 + 8 + 2 = 20 bytes.
    EXPECT_EQ(d.substr(163, 20),
              "00-0000000000010000"
              "0");
    EXPECT_EQ(d.substr(183, 8), "00000007");
    EXPECT_EQ(d.substr(223, 16), std::string(16, '0'));  // no period, and no item to take days from
    // A '1', the blank lot number, the lot quantity, a blank and the LF that ends the fixed part
    // at 251 + 27 = 278.
    EXPECT_EQ(d.substr(251, 27), "1" + sp(16) +
                                     "00000000"
                                     " \n");
    // The fields stand in the order of the list, each padded to its own width, without separators.
    // The price is an amount with a point, unlike the quantities before it.
    EXPECT_EQ(d.substr(278), "CL  QM              00099.50");
    EXPECT_EQ(reply.wire().back(), '\x03');
}

// The opposite direction of the test before: a proposed lot is passed, and the fields that
// goods-in leaves blank are filled.
TEST(LineReplies, GoodsOutLineTakesTheProposedLot)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    LineRecord line = goodsInLine();
    line.party.code = "DEST1";
    line.realnum = q("2");
    // Quantity, cell, lot number and expiry date of the proposal. The cell differs from the "A-01"
    // of the line, so the reply shows which of the two was taken.
    LotRow lot{q("4"), "LOTCELL", "LOT-9", "20270101", "", ""};
    BuildOutLineReply(reply, &line, {0, 0});
    AppendLineFields(reply, &line, &lot, 2, lists, {});
    std::string d(reply.wire().substr(12));
    EXPECT_EQ(d.substr(2, 10), "LOTCELL   ");
    // Destination code and done quantity stand in the 16 bytes that are blank in a goods-in reply;
    // 2 at two decimals is "00000200".
    EXPECT_EQ(d.substr(121, 16), "DEST1   00000200");
    EXPECT_EQ(d.substr(223, 16), "20270101" + sp(8));
    // The lot number padded to 16 and the lot's quantity of 4, in the place that holds blanks and
    // zeros when no lot is passed.
    EXPECT_EQ(d.substr(252, 24), "LOT-9" + sp(11) + "00000400");
}

// Check lines have a record and an append function of their own but share most offsets with the
// goods-in and goods-out lines.
TEST(LineReplies, CheckLineWithTheSameListAndAUnitCode)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    // Check lines read the fifth list. CR LF, a bare LF and a comma all separate names, and the
    // empty piece between CR and LF makes no entry.
    lists.kinds[4] = ParseSendFieldList("class_code\r\nqm740\nprice,unit_code");
    CheckLineRecord line;
    line.item.classCode = "CL";
    line.item.qm740 = "QM";
    line.item.price = q("1");
    line.lotno = "L1";
    BuildCheckLineReply(reply, line, {0, 0});
    AppendCheckFields(reply, line, nullptr, lists);
    std::string d(reply.wire().substr(12));
    // Without a lot the stock quantity is plain zeros. A quantity of 0 written by PutQuantityField
    // would be "-00000".
    EXPECT_EQ(d.substr(157, 6), "000000");
    // The lot number comes from the check line itself, so it is there although no lot was passed.
    EXPECT_EQ(d.substr(252, 16), "L1" + sp(14));
    // Class code 4, qm740 16, price 8 and unit code 2 bytes make 30. The unit code is blank here
    // but keeps its two bytes, or a field behind it would shift.
    EXPECT_EQ(d.substr(278, 30), "CL  QM              00001.00  ");
}

TEST(SendFields, SettingsNamesOfAList)
{
    ReplyFrame reply(kRequest, 2);
    SendLists lists;
    // Kind 3 reads the list at index 2: kinds are numbered from 1 and the lists are stored from 0.
    lists.kinds[2] = ParseSendFieldList("supply_code,put_memo1");
    BuildSettingsReply(reply, TerminalSettings{}, 3);
    AppendSendFieldNames(reply, 3, lists);
    // The fixed part is 20 bytes, here with the defaults of TerminalSettings; its last digit, "2",
    // is the precision given to the frame. Then each listed field follows as name, colon,
    // two-digit width and LF, which is how the terminal learns where to cut the field values of
    // later replies.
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
    // The 4 bytes of the code and the 20 of the fixed part: no name follows.
    EXPECT_EQ(reply.length(), 24u);
}

// Here the list is used in the other direction, to find values inside a request. Fields that are
// not memos must still be stepped over by their width.
TEST(SendFields, MemoValuesAtTheirRunningOffset)
{
    SendLists lists;
    lists.kinds[0] = ParseSendFieldList("qm740,put_memo2");
    // The 12 bytes of the head and 256 bytes of fixed request data; the listed fields begin behind
    // them.
    std::string request(12 + 256, '0');
    // qm740 comes first and takes 16 bytes, so the second memo begins at 12 + 256 + 16 = 284.
    // Reading it without that step would return the Qs.
    request += std::string(16, 'Q') + "memo two        ";
    std::array<std::optional<std::string>, 4> memo{"keep1", std::nullopt, std::nullopt, std::nullopt};
    // The return value counts the memos that were read, not the fields passed over.
    EXPECT_EQ(ReadPutMemoValues(request, memo, 1, lists), 1u);
    // A memo that is not in the list keeps what the caller had put there, and one without a value
    // stays empty.
    EXPECT_EQ(memo[0], "keep1");
    // The blanks behind the text are part of the value; nothing is trimmed.
    EXPECT_EQ(memo[1], "memo two        ");
    EXPECT_FALSE(memo[2]);
}

TEST(SendFields, ListsAreCutAtTheFrame)
{
    std::string text;
    // More names than a list may hold. The surplus is dropped while parsing, before any reply is
    // built.
    for (int i = 0; i < 80; ++i) text += "address,";
    SendFieldList list = ParseSendFieldList(text);
    EXPECT_EQ(list.size(), kMaxSendFields);
    // Width 0 is the answer for a name that is not a send field.
    EXPECT_EQ(SendFieldWidth("a_name_longer_than_15"), 0u);
    SendLists lists;
    lists.kinds[0] = list;
    ReplyFrame reply(kRequest, 2);
    LineRecord line = goodsInLine();
    BuildInLineReply(reply, &line, {0, 0});
    FieldPart part = AppendLineFields(reply, &line, nullptr, 1, lists, {});
    EXPECT_EQ(part.end, 278u + 14 * 50);  // 733 bytes of room hold 14 addresses
    // The parsed list has 60 entries, and 14 of them were written: 60 - 14 = 46. The 20 names lost
    // in parsing are not counted here.
    EXPECT_EQ(part.dropped, 46u);
    EXPECT_EQ(reply.cut(), 46u);
    // 978 bytes of data, the 12 bytes before them and the end byte. The frame is closed behind the
    // last complete field, and no part of the fifteenth address is sent.
    EXPECT_EQ(reply.wire().size(), 278u + 700 + 13);
}

// Leaves a comma behind the last name, so further names can be appended directly.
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
    // Makes the builder call and the append call that belongs to it, and hands back the result of
    // the append.
    std::function<FieldPart(ReplyFrame&, const SendLists&)> append;
    // The end is the offset in the data area behind the last field written. The dropped count
    // includes the first field that did not fit and all behind it, also those that would have
    // fitted.
    std::size_t end, dropped;
};

// googletest finds this overload by argument lookup and prints the name of a failing case; without
// it, it would dump the bytes of the struct.
void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.name;
}

class FieldPartCuts : public testing::TestWithParam<CutCase> {};

TEST_P(FieldPartCuts, StopAtTheFirstFieldThatDoesNotFit)
{
    SendLists lists;
    // Each kind gets the same list, so a case need not say which one its append function reads.
    for (SendFieldList& l : lists.kinds) l = ParseSendFieldList(GetParam().list);
    ReplyFrame reply(kRequest, 2);
    FieldPart part = GetParam().append(reply, lists);
    EXPECT_EQ(part.end, GetParam().end);
    EXPECT_EQ(part.dropped, GetParam().dropped);
    // The frame keeps its own tally for the log or the caller, and it must agree with the returned
    // part.
    EXPECT_EQ(reply.cut(), GetParam().dropped);
    // The length ends with the last field written, so nothing of the dropped ones is left in the
    // frame.
    EXPECT_EQ(reply.length(), GetParam().end + 4);
    EXPECT_EQ(reply.wire().back(), '\x03');
}

// Each list ends with a wide field that does not fit and a narrow one that would, so two are
// dropped. The data area holds 278 + 733 = 1011 bytes: from 994 an address would reach 1044, a
// price 1002. The lists have 17, 17 and 57 names, below the 60 that parsing keeps, so the cut
// comes from the frame alone.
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

// The builders of list replies return how many entries they wrote; the case compares that number,
// the start of the data and the number cut.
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
    // The reply is built inside this expectation, so it must stay ahead of the checks that read
    // the frame.
    EXPECT_EQ(GetParam().build(reply), GetParam().entries);
    std::string_view w = reply.wire();
    ASSERT_FALSE(w.empty());
    EXPECT_LE(w.size(), kFrameBytes);
    // Compares only as many bytes as the case gives; the rest of a long list is not spelled out.
    // WholeFixedParts below checks entries field by field.
    EXPECT_EQ(w.substr(12, GetParam().head.size()), GetParam().head);
    EXPECT_EQ(reply.cut(), GetParam().cut);
}

// The code carries the index, so a list that starts at entry 195 shows it by beginning with
// "S195".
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
                     // An empty code ends the list: "R3" behind it is not sent, and the count is
                     // 1.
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
                     // The index in the vector is the warehouse number, so slot 0 is not asked
                     // for. All slots are in use, which leaves the size of the frame as the limit.
                     std::vector<WarehouseEntry> w(100, WarehouseEntry{"W", "01", "1", "1", "0", "0", "0", true});
                     std::string list;
                     // Builds "01,02," up to "99,", that is 99 warehouses asked for.
                     for (int n = 1; n < 100; ++n) list += (n < 10 ? "0" : "") + std::to_string(n) + ",";
                     // An entry is 4 + 20 + 2 + 5 digits + LF = 32 bytes. With the count, 31
                     // entries take 2 + 31 x 32 = 994 bytes and a 32nd would need 1026, more than
                     // the data area has. 99 - 31 = 68 are reported as cut.
                     return BuildWarehouseListReply(r, w, &list);
                 },
                 31, "3101  W" + sp(19) + "0111000\n02  ", 68},
        // 25 users fit: the list's own limit is no cut.
        ListCase{"UsersTwentyFiveOfThirty",
                 [](ReplyFrame& r) {
                     std::vector<UserEntry> users;
                     for (int i = 0; i < 30; ++i) users.push_back({"u" + std::to_string(i), "User", "pw", "1"});
                     // An entry is 16 + 12 + 10 + 1 + 1 = 40 bytes, so 25 of them take 1002 with
                     // the count. The five users left over do not appear in cut().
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
    // The conversion is done by a separate program, so an error in the character tables under test
    // cannot also enter the expected bytes.
    std::string bytes = platform::testing::iconvProgram("UTF-8", "CP932", utf8);
    // The text must not be longer than the field in CP932: the difference is unsigned and would
    // wrap to a huge number of blanks.
    return bytes + sp(width - bytes.size());
}

TEST(FixedReplies, SettingNamesAreTheTwentyTwoCaptionsInOrder)
{
    // The [MEMOSET] defaults, in the order of the captions reply.
    const std::array<std::string, 22> captions{
        "部品コード", "部品型式",  "部品名",    "伝票番号",  "グループNo", "有効期間",  "出庫先",    "ロットNo",
        "仕入先",     "部品備考1", "部品備考2", "部品備考3", "部品備考4",  "部品備考5", "入庫備考1", "入庫備考2",
        "入庫備考3",  "入庫備考4", "出庫備考1", "出庫備考2", "出庫備考3",  "出庫備考4"};
    // The terminal number; the captions follow it directly, with no count, because their number is
    // fixed.
    std::string data = "03";
    for (const std::string& c : captions) data += cp932Field(c, 16);
    data += sp(24);
    ReplyFrame reply(kRequest, 2);
    BuildSettingNamesReply(reply, captions);
    EXPECT_EQ(reply.wire(), wire("1073", data));
    // 2 + 22 x 16 + 24 = 378 bytes of data and 4 of the code give 382.
    EXPECT_EQ(reply.wire().substr(4, 4), "0382");
}

// For a list from entry 0 the data holds just the bytes behind the first entry; the test itself
// puts the count and that entry in front. In the other cases it is the complete data.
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
    // The second entry has no name, which is allowed and gives 40 blanks. The third has no code
    // and ends the list, whatever its name says.
    const std::vector<CodeName> destinations{{"D1", "出庫先一"}, {"DEST0002", ""}, {"", "after the end"}};
    ReplyFrame reply(kRequest, 2);
    EXPECT_EQ(BuildDestinationListReply(reply, destinations, GetParam().start), GetParam().entries);
    std::string data = GetParam().data;
    if (GetParam().entries > 0 && GetParam().start == 0)
        data = "02D1" + sp(6) + cp932Field("出庫先一", 40) + "\n" + data;
    // Compared from the reply code on, without the address and length bytes. When no entry is left
    // the reply is not an empty list but the no-data reply with its own code.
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
    // Urgent goods-in reads the second list, although the direction passed below is 1 as for a
    // goods-in line, which reads the first.
    lists.kinds[1] = ParseSendFieldList("unit_code,LENGTH,supply_code,orderdate");
    ItemRecord item;
    item.code = "I1";
    item.stockNo = "02";
    item.cellNo = "C9";
    item.unitCode = "PC";
    item.length = q("2.25");
    // Eight characters: the fixed part has room for all of them, the send field supply_code only
    // for four.
    item.supplier.code = "SUP12345";
    item.tare = q("12.5");
    item.price = q("100");
    // A value that must not survive: the lookup in AppendUrgentItemFields overwrites it.
    item.validityDays = 30;
    BuildUrgentItemReply(reply, item, "HT20260105", 4);
    // The item is passed by reference and changed, which is why the test reads validityDays after
    // this call.
    FieldPart part = AppendUrgentItemFields(reply, item, nullptr, 1, lists, {});
    // Unit code 2, length 8, supply code 4 and order date 24 bytes behind the 260 fixed ones.
    EXPECT_EQ(part.end, 260u + 2 + 8 + 4 + 24);
    std::string d(reply.wire().substr(12));
    // Warehouse, the item's own cell, since no lot is proposed, and a fixed '1'.
    EXPECT_EQ(d.substr(113, 13), "02C9        1");
    // The tare has four bytes: 12.5 is written as "12.50" and loses its last digit.
    EXPECT_EQ(d.substr(154, 12), "SUP1234512.5");
    // The price takes nine bytes, "000100.00"; the two zeros before it and the one behind belong
    // to other fields.
    EXPECT_EQ(d.substr(183, 12), "00000100.000");
    EXPECT_EQ(d.substr(195, 24), "HT20260105      00000004");
    // The days come from the item master, which is not there: 0.
    EXPECT_EQ(item.validityDays, 0);
    EXPECT_EQ(d.substr(219, 41), std::string(16, '0') + sp(16) + "00000000\n");
    // The order date has no value on this item and still fills its 24 bytes.
    EXPECT_EQ(d.substr(260, 38), "PC00002.25SUP1" + sp(24));
}

TEST(UrgentReplies, GoodsOutTakesTheProposedLotsCell)
{
    // Precision 0, unlike the other tests, to show that the lot quantity follows the frame's
    // setting.
    ReplyFrame reply(kRequest, 0);
    ItemRecord item;
    item.cellNo = "OWN";
    LotRow lot{q("3"), "LOTCELL", "LOT1", "2027", "", ""};
    BuildUrgentItemReply(reply, item, "", 0);
    AppendUrgentItemFields(reply, item, &lot, 2, SendLists{}, {});
    std::string d(reply.wire().substr(12));
    // The lot's cell replaces "OWN", the cell of the item, because the goods have to be taken from
    // the proposed lot.
    EXPECT_EQ(d.substr(115, 10), "LOTCELL   ");
    EXPECT_EQ(d.substr(219, 40), "2027" + sp(12) + "LOT1" + sp(12) + "00000003");
    // 260 fixed bytes and the code: an empty send list adds nothing.
    EXPECT_EQ(reply.length(), 264u);
}

// Every field of each reply's fixed part, walked from its layout table:
// literal and blank fields as the table gives them, every other field
// against the bytes written out by hand below. A field that a builder
// forgets keeps the frame's zero bytes and fails here, wherever it lies.
namespace L = layout;

// The expected bytes for one field. The field is found again by its offset and width, so it must
// be the entry of the layout table itself or one shifted by the same base.
struct Placed {
    ReplyField field;
    std::string bytes;
};

struct WholeCase {
    const char* name;
    std::function<void(ReplyFrame&)> build;
    std::string code;
    std::vector<ReplyField> layout;  // the fixed part, field after field from offset 0
    std::vector<Placed> values;      // what each field that carries a value holds
};

void PrintTo(const WholeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Copies a layout table and moves its offsets by the base. This places the fields of one list
// entry, whose table counts from 0, behind the count that precedes the entries.
template <std::size_t N>
std::vector<ReplyField> fieldsAt(const std::array<ReplyField, N>& fields, std::size_t base = 0)
{
    std::vector<ReplyField> out;
    for (const ReplyField& f : fields)
        out.push_back({static_cast<std::uint16_t>(f.offset + base), f.width, f.enc, f.literal});
    return out;
}

// The parts must be given in the order of their offsets, because the test walks the result from
// front to back.
std::vector<ReplyField> joined(std::initializer_list<std::vector<ReplyField>> parts)
{
    std::vector<ReplyField> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Moves a single field as fieldsAt moves a table. Values for a list entry need the same shift as
// the layout, 2 for a two-digit count, or they are not found.
ReplyField shiftedBy(const ReplyField& f, std::size_t base)
{
    return {static_cast<std::uint16_t>(f.offset + base), f.width, f.enc, f.literal};
}

class WholeFixedParts : public testing::TestWithParam<WholeCase> {};

// Checks in both directions: each field of the layout has its bytes in the reply, and each value
// given by the case belongs to a field. The layout must also be without gaps, so no byte inside it
// goes unexamined.
TEST_P(WholeFixedParts, HoldEveryFieldOfTheirLayout)
{
    const WholeCase& c = GetParam();
    ReplyFrame reply(kRequest, 2);
    c.build(reply);
    const std::string wire(reply.wire());
    // A frame that was not finished yields an empty wire. Stopping here keeps the substr calls
    // below within the text.
    ASSERT_FALSE(wire.empty()) << "the reply was not closed";
    EXPECT_EQ(wire.substr(8, 4), c.code);
    const std::string d = wire.substr(kHeadBytes);
    std::size_t at = 0;
    for (const ReplyField& f : c.layout) {
        // Each field must begin where the one before it ended, so a wrong width in a layout table
        // shows at the field behind it.
        EXPECT_EQ(f.offset, at) << "the layout leaves a gap or overlaps at " << at;
        at = f.offset + f.width;
        // Stops before reading a field that the data, which still includes the end byte, cannot
        // hold.
        ASSERT_LE(at, d.size()) << "the reply ends inside the field at " << f.offset;
        std::string expected;
        // The literal is tested first, so a fixed text wins over the encoding. A field of encoding
        // S without a literal is blank; the rest need a value from the case.
        if (!f.literal.empty()) {
            expected = std::string(f.literal);
        } else if (f.enc == ReplyFieldEncoding::S) {
            expected = sp(f.width);
        } else {
            auto v = std::find_if(c.values.begin(), c.values.end(), [&](const Placed& p) {
                return p.field.offset == f.offset && p.field.width == f.width;
            });
            if (v == c.values.end()) {
                ADD_FAILURE() << "no value given for the field at " << f.offset << " (" << f.width << ")";
                // Goes on with the next field, so one run names each field that lacks a value.
                continue;
            }
            expected = v->bytes;
        }
        EXPECT_EQ(d.substr(f.offset, f.width), expected)
            << "the field at " << f.offset << " (" << f.width << " bytes, " << char(f.enc) << ")";
    }
    // Without this a value placed at a wrong offset would be ignored, and the case would seem to
    // test more than it does.
    for (const Placed& p : c.values)
        EXPECT_TRUE(std::any_of(c.layout.begin(), c.layout.end(),
                                [&](const ReplyField& f) { return f.offset == p.field.offset && f.literal.empty(); }))
            << "the value for " << p.field.offset << " has no field in the layout";
}

// Fills what goodsInLine leaves open. The goods-in case uses this record as well and expects
// blanks for party and done quantity, which proves that those are left out by direction and not
// for want of data.
LineRecord everyLineField()
{
    LineRecord l = goodsInLine();
    l.period = "20270131";
    l.party.code = "DEST1";
    l.realnum = q("2");
    l.totalStock = q("31.5");
    return l;
}

// The line fields both kinds carry alike.
std::vector<Placed> lineValues(const char* cell)
{
    namespace Ln = L::line;
    // The cell is a parameter because goods-in shows the line's own cell and goods-out that of the
    // lot; it may have at most 10 characters. The two counts are the {3, 1} that both cases pass
    // to their builder.
    return {{Ln::stockNo, "01"},
            {Ln::cell, std::string(cell) + sp(10 - std::strlen(cell))},
            {Ln::itemCode, "ITEM-0123456789A"},
            {Ln::itemType, "T1" + sp(30)},
            {Ln::itemName, "\x95\x94\x95\x69" + sp(52)},
            {Ln::reason, "R1  "},
            {Ln::caseUnit, "CS  "},
            {Ln::unit, "PC  "},
            {Ln::weight, "00001.50"},
            {Ln::denotenum, "001235"},
            {Ln::totalStock, "00003150"},
            {Ln::content, "00001000"},
            {Ln::indexno, "00000007"},
            {Ln::orderno, "ORD1" + sp(12)},
            {Ln::firstCount, "000003"},
            {Ln::secondCount, "000001"}};
}

// Takes the values by copy, so a case can extend the shared ones without changing them for
// another.
std::vector<Placed> with(std::vector<Placed> values, std::initializer_list<Placed> more)
{
    values.insert(values.end(), more);
    return values;
}

// An item with a value for each field of the urgent reply that comes from the item; order number,
// next index and lot data are passed separately.
ItemRecord everyItemField()
{
    ItemRecord item;
    item.code = "I1";
    item.type = "T2";
    item.name = "品目";
    item.weight = q("2.5");
    item.stockNo = "02";
    item.cellNo = "C9";
    item.totalStock = q("4");
    item.supplier.code = "SUP12345";
    item.tare = q("1.25");
    item.caseUnitCode = "BX";
    item.unitCode = "KG";
    item.content = q("12");
    item.scaleNo = "3";
    item.price = q("100");
    return item;
}

std::vector<WholeCase> wholeCases()
{
    const std::string t = "03";  // the request's terminal number
    // Captured by copy in the lambdas below: they run after this function has returned, when a
    // reference to it would dangle.
    const LotRow lot{q("4"), "LOTCELL", "LOT-9", "20270101", "", ""};
    std::vector<WholeCase> cases{
        {"InLine",
         [](ReplyFrame& r) {
             LineRecord line = everyLineField();
             BuildInLineReply(r, &line, {3, 1});
             // Both calls are needed for a complete reply. The empty send list keeps the data to
             // the fixed part that the layout describes.
             AppendLineFields(r, &line, nullptr, 1, SendLists{}, {});
         },
         "1041", fieldsAt(L::line::fields),
         with(lineValues("A-01"), {{L::line::destCode, sp(8)},
                                   {L::line::realnum, sp(8)},
                                   {L::line::expiry, "20270131" + sp(8)},
                                   {L::line::lotNo, sp(16)},
                                   {L::line::lotQuantity, "00000000"}})},
        {"OutLine",
         [lot](ReplyFrame& r) {
             LineRecord line = everyLineField();
             BuildOutLineReply(r, &line, {3, 1});
             AppendLineFields(r, &line, &lot, 2, SendLists{}, {});
         },
         "1042", fieldsAt(L::line::fields),
         with(lineValues("LOTCELL"), {{L::line::destCode, "DEST1   "},
                                      {L::line::realnum, "00000200"},
                                      {L::line::expiry, "20270101" + sp(8)},
                                      {L::line::lotNo, "LOT-9" + sp(11)},
                                      {L::line::lotQuantity, "00000400"}})},
        {"CheckLine",
         [lot](ReplyFrame& r) {
             CheckLineRecord line;
             line.stockNo = "01";
             line.cellNo = "K1";
             line.itemCode = "P1";
             line.itemType = "A";
             line.itemName = "部品";
             line.reasonCode = "R9";
             line.weight = q("0.5");
             line.content = q("6");
             line.indexno = 12;
             line.orderno = "CHK1";
             line.lotno = "L1";
             line.totalStock = q("8");
             BuildCheckLineReply(r, line, {4, 2});
             // Expiry, stock quantity and lot quantity come from the lot passed here, but the lot
             // number stays the "L1" of the line.
             AppendCheckFields(r, line, &lot, SendLists{});
         },
         "1045",
         fieldsAt(L::check::fields),
         {{L::line::stockNo, "01"},
          {L::line::cell, "K1" + sp(8)},
          {L::line::itemCode, "P1" + sp(14)},
          {L::line::itemType, "A" + sp(31)},
          {L::line::itemName, "\x95\x94\x95\x69" + sp(52)},
          {L::line::reason, "R9  "},
          {L::line::weight, "00000.50"},
          {L::check::stockQuantity, "000400"},
          {L::line::totalStock, "00000800"},
          {L::line::content, "00000600"},
          {L::line::indexno, "00000012"},
          {L::line::orderno, "CHK1" + sp(12)},
          {L::line::expiry, "20270101" + sp(8)},
          {L::line::firstCount, "000004"},
          {L::line::secondCount, "000002"},
          {L::line::lotNo, "L1" + sp(14)},
          {L::line::lotQuantity, "00000400"}}},
        {"UrgentItem",
         [lot](ReplyFrame& r) {
             // A local copy that is not const, since AppendUrgentItemFields writes the validity
             // days into it.
             ItemRecord item = everyItemField();
             BuildUrgentItemReply(r, item, "HT20260105", 4);
             AppendUrgentItemFields(r, item, &lot, 2, SendLists{}, {});
         },
         "1061",
         fieldsAt(L::urgent::fields),
         {{L::urgent::itemCode, "I1" + sp(14)},
          {L::urgent::itemType, "T2" + sp(30)},
          {L::urgent::itemName, cp932Field("品目", 56)},
          {L::urgent::weight, "00002.50"},
          {L::urgent::stockNo, "02"},
          {L::urgent::cell, "LOTCELL   "},
          {L::urgent::totalStock, "00000400"},
          {L::urgent::supplyCode, "SUP12345"},
          {L::urgent::tare, "1.25"},
          {L::urgent::caseUnit, "BX  "},
          {L::urgent::unit, "KG  "},
          {L::urgent::content, "00001200"},
          {L::urgent::scaleNo, "3"},
          {L::urgent::price, "000100.00"},
          {L::urgent::orderno, "HT20260105" + sp(6)},
          {L::urgent::nextIndex, "00000004"},
          {L::urgent::expiry, "20270101" + sp(8)},
          {L::urgent::lotNo, "LOT-9" + sp(11)},
          {L::urgent::lotQuantity, "00000400"}}},
        {"Settings",
         [](ReplyFrame& r) {
             const TerminalSettings s{.track = 1,
                                      .ruhe = 2,
                                      .label = 1,
                                      .omg = 3,
                                      .login = 0,
                                      .maxPrint = 250,
                                      .verflag = "EXT",
                                      .restLabel = 4,
                                      .stockDisplay = 5};
             BuildSettingsReply(r, s, 3);
             AppendSendFieldNames(r, 3, SendLists{});
         },
         "1070",
         fieldsAt(L::settings::fields),
         {{L::kTerminal, t},
          {L::settings::track, "1"},
          {L::settings::kind, "3"},
          {L::settings::ruhe, "2"},
          {L::settings::label, "1"},
          {L::settings::omg, "3"},
          {L::settings::login, "0"},
          {L::settings::maxPrint, "0250"},
          {L::settings::verflag, "EXT "},
          {L::settings::restLabel, "4"},
          {L::settings::stockDisplay, "5"},
          {L::settings::numPrecision, "2"}}},
        {"Product",
         [](ReplyFrame& r) {
             BuildProductInfoReply(r, {"P1", "SYM", "製品", "C1", "Class", "memo"});
         },
         "1031",
         fieldsAt(L::product::fields),
         {{L::product::code, "P1" + sp(14)},
          {L::product::symbol, "SYM" + sp(29)},
          {L::product::name, "\x90\xbb\x95\x69" + sp(46)},
          {L::product::classCode, "C1  "},
          {L::product::className, "Class" + sp(35)},
          {L::product::memo1, "memo" + sp(28)}}},
        {"Mix",
         [](ReplyFrame& r) { BuildMixCheckReply(r, "D1", "A1", "Art", 5, 2, 1); },
         "1058",
         fieldsAt(L::mix::fields),
         {{L::mix::designation, "D1" + sp(14)},
          {L::mix::productCode, "A1" + sp(14)},
          {L::mix::productName, "Art" + sp(45)},
          {L::mix::rows, "000005"},
          {L::mix::charged, "000002"},
          {L::mix::firstBatch, "000001"}}},
        {"ChargeCheck",
         [](ReplyFrame& r) { BuildChargeCheckReply(r, 3); },
         "1059",
         fieldsAt(L::charge::fields),
         {{L::charge::result, "03"}}},
        {"Time",
         [](ReplyFrame& r) { BuildTimeReply(r, platform::makeLocalTime(2026, 1, 5, 9, 7)); },
         "1096",
         fieldsAt(L::time::fields),
         {{L::kTerminal, t},
          {L::time::year, "2026"},
          {L::time::month, "01"},
          {L::time::day, "05"},
          {L::time::hour, "09"},
          {L::time::minute, "07"}}},
        {"Error",
         [](ReplyFrame& r) { BuildErrorReply(r, 0, kFetchFailed); },
         "1099",
         fieldsAt(L::error::fields),
         {{L::kTerminal, t}, {L::error::number, "00000"}, {L::error::subCode, "303"}}},
        {"NoData",
         [](ReplyFrame& r) { BuildNoDataReply(r, kUrgentCannotStart); },
         "1069",
         fieldsAt(L::nodata::fields),
         {{L::kTerminal, t}, {L::nodata::reason, "121"}}},
        {"InResult",
         [](ReplyFrame& r) { BuildInResultReply(r, 106, 1); },
         "1051",
         fieldsAt(L::result::fields),
         {{L::kTerminal, t}, {L::result::code, "106"}, {L::result::count, "01"}}},
        {"OutResult",
         [](ReplyFrame& r) { BuildOutResultReply(r, 0, 1); },
         "1053",
         fieldsAt(L::result::fields),
         {{L::kTerminal, t}, {L::result::code, "000"}, {L::result::count, "01"}}},
        {"CheckResult",
         [](ReplyFrame& r) { BuildCheckResultReply(r, 131, 1); },
         "1055",
         fieldsAt(L::result::fields),
         {{L::kTerminal, t}, {L::result::code, "131"}, {L::result::count, "01"}}},
        {"Progress",
         [](ReplyFrame& r) {
             BuildDestinationProgressReply(r, {12, 3});
         },
         "1074",
         fieldsAt(L::progress::fields),
         {{L::kTerminal, t}, {L::progress::first, "000012"}, {L::progress::second, "000003"}}},
        {"Reasons",
         [](ReplyFrame& r) {
             BuildReasonListReply(r, std::vector<CodeName>{{"R1", "理由"}});
         },
         "1062",
         joined({{L::list::count}, fieldsAt(L::reason_entry::fields, L::list::kFirst)}),
         {{L::list::count, "01"},
          {shiftedBy(L::reason_entry::code, 2), "R1  "},
          {shiftedBy(L::reason_entry::name, 2), cp932Field("理由", 20)}}},
        {"Units",
         [](ReplyFrame& r) {
             BuildUnitListReply(r, std::vector<CodeName>{{"PC", "個"}});
         },
         "1065",
         joined({{L::list::count}, fieldsAt(L::unit_entry::fields, L::list::kFirst)}),
         {{L::list::count, "01"},
          {shiftedBy(L::unit_entry::code, 2), "PC  "},
          {shiftedBy(L::unit_entry::name, 2), cp932Field("個", 10)}}},
        {"Users",
         [](ReplyFrame& r) {
             BuildUserListReply(r, std::vector<UserEntry>{{"u1", "User", "pw12", "1"}});
         },
         "1067",
         joined({{L::list::count}, fieldsAt(L::user_entry::fields, L::list::kFirst)}),
         {{L::list::count, "01"},
          {shiftedBy(L::user_entry::id, 2), "u1" + sp(14)},
          {shiftedBy(L::user_entry::name, 2), "User" + sp(8)},
          {shiftedBy(L::user_entry::password, 2), "pw12" + sp(6)},
          {shiftedBy(L::user_entry::level, 2), "1"}}},
        {"Suppliers",
         [](ReplyFrame& r) {
             BuildSupplierListReply(r, std::vector<CodeName>{{"S1", "仕入先"}}, 0);
         },
         "1063",
         joined({{L::list::count}, fieldsAt(L::party_entry::fields, L::list::kFirst)}),
         {{L::list::count, "01"},
          {shiftedBy(L::party_entry::code, 2), "S1" + sp(6)},
          {shiftedBy(L::party_entry::name, 2), cp932Field("仕入先", 40)}}},
        {"Destinations",
         [](ReplyFrame& r) {
             BuildDestinationListReply(r, std::vector<CodeName>{{"D1", "Dest"}}, 0);
         },
         "1064",
         joined({{L::list::count}, fieldsAt(L::party_entry::fields, L::list::kFirst)}),
         {{L::list::count, "01"},
          {shiftedBy(L::party_entry::code, 2), "D1" + sp(6)},
          {shiftedBy(L::party_entry::name, 2), "Dest" + sp(36)}}},
        {"Warehouses",
         [](ReplyFrame& r) {
             // The index is the warehouse number. The entry has no number of its own, so the "07"
             // in the reply can come only from the slot.
             std::vector<WarehouseEntry> w(100);
             w[7] = {"倉庫", "21", "1", "2", "0", "1", "2", true};
             const std::string list = "07";
             BuildWarehouseListReply(r, w, &list);
         },
         "1066",
         joined({{L::list::count}, fieldsAt(L::warehouse_entry::fields, L::list::kFirst)}),
         {{L::list::count, "01"},
          {shiftedBy(L::warehouse_entry::number, 2), "07  "},
          {shiftedBy(L::warehouse_entry::name, 2), cp932Field("倉庫", 20)},
          {shiftedBy(L::warehouse_entry::callout, 2), "21"},
          {shiftedBy(L::warehouse_entry::inmode, 2), "1"},
          {shiftedBy(L::warehouse_entry::outmode, 2), "2"},
          {shiftedBy(L::warehouse_entry::cellflag, 2), "0"},
          {shiftedBy(L::warehouse_entry::fifoflag, 2), "1"},
          {shiftedBy(L::warehouse_entry::mixflag, 2), "2"}}},
        {"SlipPairs",
         [](ReplyFrame& r) {
             // With one pair the data is 2 + 12 bytes, so the filler is expected at offset 14. A
             // second pair would move it by 12.
             BuildSlipInfoReply(r, std::vector<CountPair>{{1, 2}});
         },
         "1072",
         joined({{L::kTerminal}, fieldsAt(L::slip_pair::fields, 2), {ReplyField{14, 12, ReplyFieldEncoding::S}}}),
         {{L::kTerminal, t},
          {shiftedBy(L::slip_pair::first, 2), "000001"},
          {shiftedBy(L::slip_pair::second, 2), "000002"}}},
        {"OrderList",
         [](ReplyFrame& r) {
             // One entry ends at 2 + 2 + 16 = 20, where the layout expects the LF.
             std::vector<std::string> o{"HT20260105"};
             BuildOrderListReply(r, o, 1);
         },
         "1032",
         {L::kTerminal, L::orders::count, shiftedBy(L::orders::entry, L::orders::kFirst),
          ReplyField{20, 1, ReplyFieldEncoding::A, L::kLf}},
         {{L::kTerminal, t},
          {L::orders::count, "01"},
          {shiftedBy(L::orders::entry, L::orders::kFirst), "HT20260105" + sp(6)}}},
    };
    // These five replies carry nothing but the terminal number and differ in their code alone, so
    // they share one layout, and the code serves as the name of the case too.
    for (const auto& [code, build] : std::initializer_list<std::pair<const char*, std::function<void(ReplyFrame&)>>>{
             {"1049", [](ReplyFrame& r) { BuildNoInLineReply(r); }},
             {"1048", [](ReplyFrame& r) { BuildNoOutLineReply(r); }},
             {"1047", [](ReplyFrame& r) { BuildNoCheckLineReply(r); }},
             {"1056", [](ReplyFrame& r) { BuildAckReply(r); }},
             {"1071", [](ReplyFrame& r) { BuildCancelReply(r); }}})
        cases.push_back({code, build, code, fieldsAt(L::plain::fields), {{L::kTerminal, t}}});
    // The captions: 22 fields of 16 after the terminal number.
    WholeCase captions{"Captions",
                       [](ReplyFrame& r) {
                           std::array<std::string, 22> c;
                           // A different text for each caption, so two captions in the wrong order
                           // would show.
                           for (std::size_t i = 0; i < c.size(); ++i) c[i] = "Cap" + std::to_string(i);
                           BuildSettingNamesReply(r, c);
                       },
                       "1073",
                       {L::kTerminal},
                       {{L::kTerminal, t}}};
    // Adds layout and value together for each caption, so the two cannot get out of step.
    for (std::size_t i = 0; i < L::captions::kCount; ++i) {
        const ReplyField f = shiftedBy(L::captions::caption, L::captions::kFirst + 16 * i);
        captions.layout.push_back(f);
        const std::string text = "Cap" + std::to_string(i);
        captions.values.push_back({f, text + sp(16 - text.size())});
    }
    // Comes last because the walk expects the fields in the order of their offsets.
    captions.layout.push_back(L::captions::filler);
    cases.push_back(captions);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Replies, WholeFixedParts, testing::ValuesIn(wholeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Replies, TheTraceLineOfTheUserListShowsNoPassword)
{
    ReplyFrame reply(kRequest, 2);
    // The second password fills all ten bytes of its field, so a blanking that is too short by a
    // byte would show.
    BuildUserListReply(reply, std::vector<UserEntry>{{"u1", "User", "secret", "1"}, {"u2", "Two", "0123456789", "0"}});
    std::string wire(reply.wire());
    std::string expected = wire;
    // 12 bytes of head, 2 of count, then 16 of id and 12 of name lead to the password of the first
    // user. The next one lies an entry of 40 bytes further on.
    expected.replace(12 + 2 + 28, 10, sp(10));
    expected.replace(12 + 2 + 40 + 28, 10, sp(10));
    // The trace text keeps the length and all other bytes, so offsets in the log still match the
    // layout.
    EXPECT_EQ(TraceText(wire), expected);
    EXPECT_NE(wire.find("secret"), std::string::npos) << "the terminal gets the passwords";
    // Other replies are logged as they go.
    BuildUnitListReply(reply, std::vector<CodeName>{{"PC", "0123456789"}});
    // The unit's name has the same ten digits as a password above and must stay: the blanking
    // depends on the reply code, not on the content. The frame is used again here, and the new
    // reply replaces the old one.
    EXPECT_EQ(TraceText(reply.wire()), reply.wire());
}

TEST(Replies, EveryTextFieldIsCp932ForIconv)
{
    ReplyFrame reply(kRequest, 2);
    BuildProductInfoReply(
        reply, {"製品コード", "記号", "名前が長い製品の名前が長い製品の名前が長い製品の名前", "C", "分類", "備考"});
    // The six fields are 16 + 32 + 50 + 4 + 40 + 32 = 174 bytes. The product name has 26
    // characters of two bytes, 52 in all, and so is cut to its 50.
    std::string data(reply.wire().substr(12, 174));
    // Half a character left by a cut, or text sent as UTF-8, could make the conversion back fail,
    // and the helper then returns this marker.
    EXPECT_NE(platform::testing::iconvProgram("CP932", "UTF-8", data), "<iconv failed>");
}

}  // namespace
}  // namespace terminalserver
