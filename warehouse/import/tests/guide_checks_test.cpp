// The record rules of a received instruction line, on both databases (the
// cell rule reads the warehouse's type and location kind): each rule's
// text with the configured captions, several failures in rule order, byte
// widths with double-byte characters, and the edition YQ's own rules.
#include "warehouse/import/guide_checks.h"

#include "exchange_fixture.h"
#include "platform/test_cases.h"
#include "record_fixture.h"
#include "warehouse/exchange/get_data.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"

#include <functional>

namespace hostimport {
namespace {

using namespace records::testing;
using Record = exchange::Cls_GetData;

// One change to a record that passes every rule, and the whole text expected for it. Since
// everything else is valid, any other words in the result come from a rule that should not have
// fired.
struct RuleCase {
    std::string name;
    std::string edition;
    // kGuideIn or kGuideOut picks the rules and the words of that direction; another number, such
    // as 3, gets the plain word 指示数.
    std::int16_t kind;
    // Applied after fill(), so a case names only the fields it is about.
    std::function<void(Record&)> change;
    std::function<std::string()> expected;  // captions are read once the settings are loaded
};
WMS_CASE_PRINTS_NAME(RuleCase)

std::string over(const std::string& label, const std::string& value)
{
    // The closing ； belongs to the text, because the texts of several failures are joined with
    // nothing between them. A value that the checks quote cut has to be passed in already cut.
    return label + "[" + value + "]の長さはオーバーしました！；";
}

// Widths are bytes in CP932, not characters: 東 alone fills the two bytes of a warehouse number. A
// quoted value is cut at 64 bytes, or at the column's own width where that is larger: 65 bytes of
// goods-out Memo5 are quoted as 64 and …, 681 bytes of Memo4 as 680 and ….
const RuleCase kRuleCases[] = {
    {"ValidRecordPasses", "", kGuideIn, [](Record&) {}, [] { return std::string(); }},
    {"OrderNoOfSeventeenBytes", "", kGuideIn, [](Record& r) { r.OrderNo = std::string(17, 'A'); },
     [] { return over("伝票No", std::string(17, 'A')); }},
    // A value far beyond its column is quoted cut, so that one field
    // cannot fill the task log.
    {"OrderNoOfAMegabyteIsQuotedCut", "", kGuideIn, [](Record& r) { r.OrderNo = std::string(1 << 20, 'A'); },
     [] { return over("伝票No", std::string(64, 'A') + "…"); }},
    // Sixteen bytes fit the length, but no order list opens such an order.
    {"OrderNoOfEightDoubleByteCharactersIsNoSingleByteOrder", "", kGuideIn,
     [](Record& r) { r.OrderNo = "東京東京東京東京"; },
     [] { return std::string("伝票No[東京東京東京東京]に半角文字以外の文字があります！；"); }},
    {"OrderNoOfNineBytesWithDoubleByteCharacters", "", kGuideOut, [](Record& r) { r.OrderNo = "注文１２３４A"; },
     [] { return std::string("伝票No[注文１２３４A]に半角文字以外の文字があります！；"); }},
    {"OrderNoOfDoubleByteCharactersAndSeventeenBytesFailsBoth", "", kGuideIn,
     [](Record& r) { r.OrderNo = "東京東京東京東京A"; },
     [] {
         // Eight double-byte characters and an A make 17 bytes, one over the limit of 16. The
         // length rule speaks first, and the single-byte rule is still tested after it.
         return over("伝票No", "東京東京東京東京A") + "伝票No[東京東京東京東京A]に半角文字以外の文字があります！；";
     }},
    {"OrderNoOfHalfWidthKanaIsSingleByte", "", kGuideIn, [](Record& r) { r.OrderNo = "ﾃｽﾄ12"; },
     [] { return std::string(); }},
    {"DateNotOfTheCalendar", "", kGuideOut, [](Record& r) { r.OrderDate = "2026/02/30"; },
     [] { return std::string("出庫予定日[2026/02/30]エラー；"); }},
    {"GroupAndQuantityFailInRuleOrder", "", kGuideIn,
     [](Record& r) {
         // The quantity is set before the group, yet the group's text comes first: the order is
         // that of the rules, not of the changes.
         r.Number = "abc";
         r.GroupNo = std::string(17, 'G');
     },
     [] { return over("グルプNo.", std::string(17, 'G')) + "入庫指示数[abc]エラー；"; }},
    {"EmptyItemCode", "", kGuideIn, [](Record& r) { r.Item_Code.clear(); },
     [] { return std::string("品番[]の長さが間違いでいます。；"); }},
    {"LotOfSeventeenBytes", "", kGuideIn, [](Record& r) { r.LotNo = std::string(17, 'L'); },
     [] { return over(values::UserFieldCaption("ロットNo"), std::string(17, 'L')); }},
    {"WarehouseOfOneByte", "", kGuideIn, [](Record& r) { r.Stock_No = "1"; },
     [] { return std::string("倉庫番号[1]エラー；"); }},
    {"WarehouseOfOneDoubleByteCharacter", "", kGuideIn, [](Record& r) { r.Stock_No = "東"; },
     [] { return std::string(); }},
    {"ShelfCellOfElevenBytes", "", kGuideIn, [](Record& r) { r.Cell_No = std::string(11, 'C'); },
     [] { return std::string("棚番[CCCCCCCCCCC]長さエラー；"); }},
    {"FreeStoreWithoutCellPasses", "", kGuideIn,
     [](Record& r) {
         // Warehouse 02 has type 1 and may go without a cell; 03 in the next case has type 0 and
         // may not.
         r.Stock_No = "02";
         r.Cell_No.clear();
     },
     [] { return std::string(); }},
    {"FixedStoreWithoutCell", "", kGuideIn,
     [](Record& r) {
         r.Stock_No = "03";
         r.Cell_No.clear();
     },
     [] { return std::string("棚番[]長さエラー；"); }},
    {"GoodsInMemo4OfSeventeenBytes", "", kGuideIn, [](Record& r) { r.Memo4 = std::string(17, 'm'); },
     [] { return over("入メモ4", std::string(17, 'm')); }},
    {"GoodsOutMemo1NamesTheGoodsOutCaption", "", kGuideOut, [](Record& r) { r.memo1 = std::string(33, 'm'); },
     [] { return over("出メモ1", std::string(33, 'm')); }},
    {"YqGoodsInMemo4IsNotTested", "YQ", kGuideIn, [](Record& r) { r.Memo4 = std::string(1000, 'm'); },
     [] { return std::string(); }},
    {"YqGoodsOutMemo4Over680Bytes", "YQ", kGuideOut, [](Record& r) { r.Memo4 = std::string(681, 'm'); },
     [] { return over("出メモ4", std::string(680, 'm') + "…"); }},
    {"YqEmptyMemo7", "YQ", kGuideIn, [](Record& r) { r.Memo7.clear(); },
     [] { return std::string("入庫備考7[]エラー；"); }},
    {"EmptyMemo7OutsideYq", "", kGuideIn, [](Record& r) { r.Memo7.clear(); }, [] { return std::string(); }},
    {"YqGoodsOutMemo5Over64Bytes", "YQ", kGuideOut, [](Record& r) { r.Memo5 = std::string(65, 'x'); },
     [] { return std::string("出庫備考5[") + std::string(64, 'x') + "…]の長さはオーバーしました！；"; }},
    {"SupplierOfNineBytesOnGoodsIn", "", kGuideIn, [](Record& r) { r.Supply_Code = "SSSSSSSSS"; },
     [] { return over(values::UserFieldCaption("仕入先コード"), "SSSSSSSSS"); }},
    {"GoodsOutTestsTheDestinationNotTheSupplier", "", kGuideOut,
     [](Record& r) {
         // Both codes are one byte too long, but a goods-out line is judged by its destination
         // alone.
         r.Supply_Code = "SSSSSSSSS";
         r.Dest_Code = "DDDDDDDDD";
     },
     [] { return over(values::UserFieldCaption("出庫先コード"), "DDDDDDDDD"); }},
    {"OtherKindHasNoKindWord", "", 3, [](Record& r) { r.Number = "x"; },
     [] { return std::string("指示数[x]エラー；"); }},
    {"GoodsOutCaseQuantityBeyondItsColumn", "", kGuideOut, [](Record& r) { r.Content = "12345"; },
     [] { return std::string("ケース入数[12345]エラー；"); }},
    {"GoodsOutCaseQuantityOfThreeDecimals", "", kGuideOut, [](Record& r) { r.Content = "1.125"; },
     [] { return std::string("ケース入数[1.125]エラー；"); }},
    {"GoodsOutNegativeCaseQuantity", "", kGuideOut, [](Record& r) { r.Content = "-12"; },
     [] { return std::string("ケース入数[-12]エラー；"); }},
    {"GoodsOutWithoutCaseQuantityPasses", "", kGuideOut, [](Record& r) { r.Content = " "; },
     [] { return std::string(); }},
    {"GoodsInHasNoCaseQuantity", "", kGuideIn, [](Record& r) { r.Content = "x"; }, [] { return std::string(); }},
    {"EmptyIndex", "", kGuideIn, [](Record& r) { r.Index.clear(); }, [] { return std::string("明細番号[]エラー；"); }},
    {"NumbersWithSignDecimalsAndBlanksAreNumeric", "YQ", kGuideIn,
     [](Record& r) {
         // The edition YQ is used because it tests Memo7, which other editions leave alone even
         // when it is empty. A minus is accepted there, while the quantity refuses one.
         r.Number = " +1.5 ";
         r.Memo7 = "-1e3";
         r.Memo8 = "+2";
     },
     [] { return std::string(); }},
};

// A template because one suite runs over pairs of dialect and case and the other over dialects
// alone; both share the settings, the warehouses and the valid record.
template <class Param>
class GuideRecordTest : public RecordDbTest<Param> {
protected:
    // Called by the test and not from SetUp, since the edition comes from the case. It has to run
    // before GuideCaptions::fromSettings(), which reads the captions written here.
    void load(const std::string& edition)
    {
        // The base class depends on Param, so its members are found only through this->.
        exchange::testing::writeSettings(this->root_,
                                         "[SYSTEM]\nVERFLAG=" + edition +
                                             "\n[MEMOSET]\nORDERNO=伝票No\nITEMCODE=品番\nITEMTYPE=型式\n"
                                             "1INPUTMEMO=入メモ1\n4INPUTMEMO=入メモ4\n1OUTPUTMEMO=出メモ1\n"
                                             "4OUTPUTMEMO=出メモ4\n");
        // One warehouse for each type that the cell rule tells apart. The valid record uses 01;
        // the cases without a cell switch to 02 or 03.
        this->db_->exec(
            "INSERT INTO t_stock (stockno, type, cellflag, mixflag, fifoflag) VALUES ('01', '2', '0', '1', '0'), "
            "('02', '1', '1', '1', '0'), ('03', '0', '0', '1', '0')");
    }
    // A record that passes every rule.
    static void fill(Record& r)
    {
        // Sets each field that a case might have spoiled, so the same record can be filled again
        // for the next case. Content is not set, because a goods-out line may leave it blank.
        r.OrderNo = "O1";
        r.OrderDate = "2026/02/03";
        r.GroupNo = "G1";
        r.LotNo = "L1";
        r.Item_Code = "P1";
        r.Item_Type = "T1";
        r.Stock_No = "01";
        r.Cell_No = "A1";
        r.Reason_Code = "R1";
        r.memo1 = r.Memo2 = r.Memo3 = r.Memo4 = "m";
        r.Supply_Code = "S1";
        r.Dest_Code = "D1";
        // Numeric because the edition YQ tests these memos: a text such as "m" would make the
        // valid record fail there.
        r.Memo5 = r.Memo6 = r.Memo7 = r.Memo8 = "1";
        r.Number = "5";
        r.Index = "1";
    }
};

class GuideRules : public GuideRecordTest<std::tuple<Dialect, RuleCase>> {};

// Runs one case on one database: settings, then the objects, then the valid record and its change,
// and last the comparison of the complete text.
TEST_P(GuideRules, GiveTheirTextsInRuleOrder)
{
    const RuleCase& c = std::get<1>(GetParam());
    // Comes before the captions are read, and before expected() asks for captions of its own.
    load(c.edition);
    // The record objects take the connection the fixture opened.
    Record r;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    // The checks work on r, stock and input themselves, not on copies, which is why the record can
    // be filled afterwards. The three have to outlive the checks.
    GuideChecks checks(r, stock, input, GuideCaptions::fromSettings());
    fill(r);
    // Has to follow fill(), which would overwrite the change.
    c.change(r);
    EXPECT_EQ(checks.CheckGuideRecord(c.kind), c.expected());
    // The warehouse object is left on the record's warehouse even when a rule failed, so it can be
    // used after the check without being set again.
    EXPECT_EQ(stock.StockNo, r.Stock_No);
    // Failures come back as text only; whether to show a box is left to the caller.
    EXPECT_TRUE(boxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideRules,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kRuleCases)),
                         frame::testing::dialectAndCaseName);

// A quantity must fit denotenum (nine whole digits, three decimals) and a
// line number 16 bits, exactly: what passes is written back in the plain
// digits both databases take, what does not is named as the file gave it.
struct NumberCase {
    // A pointer to the member lets one table test both the quantity and the line number.
    std::string Record::*field;
    std::string text;
    std::string plain;  // empty: refused
};

// Exponents are worked out before the limits are applied: 1e8 has nine whole digits and fits, 1e9
// has ten and does not; 1e-3 is 0.001, while 1e-4 needs a fourth decimal. Zero passes with any
// sign or exponent, so -0 becomes 0 although -0.001 is refused. An exponent too long for an
// integer must not overflow into a valid value. The line number ends at 32767.
const NumberCase kNumberCases[] = {
    {&Record::Number, "1e400", ""},
    {&Record::Number, "1e9", ""},
    {&Record::Number, "1000000000", ""},
    {&Record::Number, "1.2345", ""},
    {&Record::Number, "1e-4", ""},
    {&Record::Number, "1,000", ""},
    {&Record::Number, "&H10", ""},
    {&Record::Number, "1e", ""},
    {&Record::Number, "e5", ""},
    {&Record::Number, ".", ""},
    {&Record::Number, "--1", ""},
    {&Record::Number, "1.2.3", ""},
    {&Record::Number, "1e99999999999999999999", ""},
    {&Record::Number, "5", "5"},
    {&Record::Number, " +7 ", "7"},
    {&Record::Number, "1.5e2", "150"},
    {&Record::Number, "1e8", "100000000"},
    {&Record::Number, "999999999.999", "999999999.999"},
    {&Record::Number, "-999999999.999", ""},
    {&Record::Number, "-5", ""},
    {&Record::Number, " -0.001 ", ""},
    {&Record::Number, "12.500", "12.5"},
    {&Record::Number, "1e-3", "0.001"},
    {&Record::Number, "1000e-3", "1"},
    {&Record::Number, "-0", "0"},
    {&Record::Number, "0e-99999999999999", "0"},
    {&Record::Number, ".5", "0.5"},
    {&Record::Number, "007.", "7"},
    {&Record::Index, "1e5", ""},
    {&Record::Index, "32768", ""},
    {&Record::Index, "1.5", ""},
    {&Record::Index, "32767", "32767"},
    {&Record::Index, "-3", ""},
    {&Record::Index, "3e2", "300"},
    {&Record::Index, "10.0", "10"},
};

// Takes the dialect alone and loops over the table inside the test, so the database is set up once
// for each dialect and not once for each number.
class GuideNumbers : public GuideRecordTest<Dialect> {};

TEST_P(GuideNumbers, PassAsTheirColumnHoldsThemOrAreNamed)
{
    load("");
    Record r;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    GuideChecks checks(r, stock, input, GuideCaptions::fromSettings());
    for (const NumberCase& c : kNumberCases) {
        // Names the number in a failure, since all cases share the same lines of code.
        SCOPED_TRACE(c.text);
        // Filled again on every turn, because the last one left its value in the record, either as
        // given or rewritten by the check.
        fill(r);
        r.*c.field = c.text;
        const std::string label = c.field == &Record::Number ? "入庫指示数" : "明細番号";
        // A refusal quotes the text as it was given, blanks included: " -0.001 " keeps both of its
        // blanks inside the brackets.
        EXPECT_EQ(checks.CheckGuideRecord(kGuideIn), c.plain.empty() ? label + "[" + c.text + "]エラー；" : "");
        // Only a value that passes is rewritten, such as "12.500" to "12.5"; a refused one stays
        // as it came.
        EXPECT_EQ(r.*c.field, c.plain.empty() ? c.text : c.plain);
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, GuideNumbers, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

// The words a text names each field by, for a field's refusal that no rule
// gives (bytes that are no text): the rule's word where a rule tests the
// field, else the field's own.
TEST(GuideFieldLabels, AreTheRulesWordsAndTheCaptions)
{
    Record r;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    // Filled by hand and not read from settings, so this test needs no database and no settings
    // file.
    GuideCaptions captions;
    captions.orderNo = "伝票No";
    captions.period = "期限";
    // The memo captions are counted from 0: index 2 belongs to Memo3, and index 3 below to Memo4.
    captions.inMemo[2] = "入メモ3";
    captions.outMemo[3] = "出メモ4";
    GuideChecks checks(r, stock, input, captions);
    // The kind decides the word: the quantity is 出庫指示数 for goods-out, and Memo3 takes its caption
    // from inMemo for goods-in. Period has no rule's word here and shows its configured caption.
    const std::tuple<std::string Record::*, std::int16_t, std::string> cases[] = {
        {&Record::OrderNo, kGuideIn, "伝票No"},      {&Record::Number, kGuideOut, "出庫指示数"},
        {&Record::Index, kGuideIn, "明細番号"},      {&Record::Memo3, kGuideIn, "入メモ3"},
        {&Record::Memo4, kGuideOut, "出メモ4"},      {&Record::Memo7, kGuideIn, "入庫備考7"},
        {&Record::Period, kGuideIn, "期限"},         {&Record::Mix_No, kGuideOut, "混載番号"},
        {&Record::Content, kGuideOut, "ケース入数"}, {&Record::GroupNo, kGuideIn, "グルプNo."},
    };
    for (const auto& [field, kind, label] : cases) EXPECT_EQ(checks.FieldLabel(field, kind), label);
}

// An order number and a destination that would become part of a file name. The destination counts
// for goods-out only, so "../D" passes on a goods-in line.
struct NameCase {
    std::string name;
    std::int16_t kind;
    std::string orderNo, destination;
    bool refused;
};
WMS_CASE_PRINTS_NAME(NameCase)

const NameCase kNameCases[] = {
    {"PlainOrderAndDestination", kGuideOut, "ORD-1", "D 1", false},
    {"OrderWithASlash", kGuideIn, "A/B", "", true},
    {"OrderWithABackslash", kGuideIn, "A\\B", "", true},
    {"OrderWithTwoDots", kGuideOut, "A..B", "", true},
    {"OrderBeginningWithADot", kGuideOut, ".A", "", true},
    {"DestinationWithATab", kGuideOut, "A", "D\t1", true},
    {"GoodsInDestinationIsNotTested", kGuideIn, "A", "../D", false},
    {"EmptyDestinationPasses", kGuideOut, "A", "", false},
    {"DoubleByteCodesPass", kGuideOut, "注文１", "東京", false},
};

class TriggerNameCodes : public ::testing::TestWithParam<NameCase> {};

// Empty text means that the codes may be used in a file name; any text is the refusal.
TEST_P(TriggerNameCodes, ThatCouldNameNoPlainFileAreRefused)
{
    const NameCase& c = GetParam();
    Record r;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    GuideCaptions captions;
    captions.orderNo = "伝票No";
    captions.destination = "出庫先";
    GuideChecks checks(r, stock, input, captions);
    r.OrderNo = c.orderNo;
    r.Dest_Code = c.destination;
    const std::string text = checks.FileNameCheck(c.kind);
    EXPECT_EQ(text.empty(), !c.refused) << text;
    // The refusal names the code at fault.
    const std::string& named = c.orderNo.find_first_of("/\\.") != std::string::npos ? c.orderNo : c.destination;
    // A passing case has no text to search. In a refused one the order is at fault if it holds a
    // slash, a backslash or a dot; otherwise it is the destination, as with order "A" and
    // destination "D\t1".
    if (c.refused) {
        EXPECT_NE(text.find("[" + named + "]"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerNameCodes, ::testing::ValuesIn(kNameCases), platform::testing::CaseName{});

// Clearing between lines must not let one line's values reach the next, but some fields are left
// out on purpose.
TEST(GuideRecordClear, EmptiesTheLinesFieldsAndKeepsTheEditionsOwn)
{
    Record r;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    // Empty captions are enough, since clearing produces no text.
    GuideChecks checks(r, stock, input, {});
    r.OrderNo = r.Item_Code = r.Dest_Code = r.Memo4 = r.Number = "x";
    // These four survive the clearing, so code that reads the next line has to set them itself or
    // it carries the previous values on.
    r.Memo5 = r.Memo8 = r.Content = r.ProcFlag = "kept";
    checks.ClearGuideRecord();
    // The fields are joined so that one comparison covers them all, and any leftover shows in the
    // failure.
    EXPECT_EQ(r.OrderNo + r.Item_Code + r.Dest_Code + r.Memo4 + r.Number, "");
    EXPECT_EQ(r.Memo5 + r.Memo8 + r.Content + r.ProcFlag, "keptkeptkeptkept");
}

}  // namespace
}  // namespace hostimport
