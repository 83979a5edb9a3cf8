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

struct RuleCase {
    std::string name;
    std::string edition;
    std::int16_t kind;
    std::function<void(Record&)> change;
    std::function<std::string()> expected;  // captions are read once the settings are loaded
};
WMS_CASE_PRINTS_NAME(RuleCase)

std::string over(const std::string& label, const std::string& value)
{
    return label + "[" + value + "]の長さはオーバーしました！；";
}

const RuleCase kRuleCases[] = {
    {"ValidRecordPasses", "", kGuideIn, [](Record&) {}, [] { return std::string(); }},
    {"OrderNoOfSeventeenBytes", "", kGuideIn, [](Record& r) { r.OrderNo = std::string(17, 'A'); },
     [] { return over("伝票No", std::string(17, 'A')); }},
    {"OrderNoOfEightDoubleByteCharactersFits", "", kGuideIn, [](Record& r) { r.OrderNo = "東京東京東京東京"; },
     [] { return std::string(); }},
    {"DateNotOfTheCalendar", "", kGuideOut, [](Record& r) { r.OrderDate = "2026/02/30"; },
     [] { return std::string("出庫予定日[2026/02/30]エラー；"); }},
    {"GroupAndQuantityFailInRuleOrder", "", kGuideIn,
     [](Record& r) {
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
     [] { return over("出メモ4", std::string(681, 'm')); }},
    {"YqEmptyMemo7", "YQ", kGuideIn, [](Record& r) { r.Memo7.clear(); },
     [] { return std::string("入庫備考7[]エラー；"); }},
    {"EmptyMemo7OutsideYq", "", kGuideIn, [](Record& r) { r.Memo7.clear(); }, [] { return std::string(); }},
    {"YqGoodsOutMemo5Over64Bytes", "YQ", kGuideOut, [](Record& r) { r.Memo5 = std::string(65, 'x'); },
     [] { return std::string("出庫備考5[") + std::string(65, 'x') + "]の長さはオーバーしました！；"; }},
    {"SupplierOfNineBytesOnGoodsIn", "", kGuideIn, [](Record& r) { r.Supply_Code = "SSSSSSSSS"; },
     [] { return over(values::UserFieldCaption("仕入先コード"), "SSSSSSSSS"); }},
    {"GoodsOutTestsTheDestinationNotTheSupplier", "", kGuideOut,
     [](Record& r) {
         r.Supply_Code = "SSSSSSSSS";
         r.Dest_Code = "DDDDDDDDD";
     },
     [] { return over(values::UserFieldCaption("出庫先コード"), "DDDDDDDDD"); }},
    {"OtherKindHasNoKindWord", "", 3, [](Record& r) { r.Number = "x"; },
     [] { return std::string("指示数[x]エラー；"); }},
    {"EmptyIndex", "", kGuideIn, [](Record& r) { r.Index.clear(); }, [] { return std::string("明細番号[]エラー；"); }},
    {"NumbersWithSignDecimalsAndBlanksAreNumeric", "YQ", kGuideIn,
     [](Record& r) {
         r.Number = " -1.5 ";
         r.Memo7 = "1e3";
         r.Memo8 = "+2";
     },
     [] { return std::string(); }},
};

class GuideRules : public RecordDbTest<std::tuple<Dialect, RuleCase>> {};

TEST_P(GuideRules, GiveTheirTextsInRuleOrder)
{
    const RuleCase& c = std::get<1>(GetParam());
    exchange::testing::writeSettings(root_, "[SYSTEM]\nVERFLAG=" + c.edition +
                                                "\n[MEMOSET]\nORDERNO=伝票No\nITEMCODE=品番\nITEMTYPE=型式\n"
                                                "1INPUTMEMO=入メモ1\n4INPUTMEMO=入メモ4\n1OUTPUTMEMO=出メモ1\n"
                                                "4OUTPUTMEMO=出メモ4\n");
    db_->exec(
        "INSERT INTO t_stock (stockno, type, cellflag, mixflag, fifoflag) VALUES ('01', '2', '0', '1', '0'), "
        "('02', '1', '1', '1', '0'), ('03', '0', '0', '1', '0')");
    Record r;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    GuideChecks checks(r, stock, input, GuideCaptions::fromSettings());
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
    r.Memo5 = r.Memo6 = r.Memo7 = r.Memo8 = "1";
    r.Number = "5";
    r.Index = "1";
    c.change(r);
    EXPECT_EQ(checks.CheckGuideRecord(c.kind), c.expected());
    EXPECT_EQ(stock.StockNo, r.Stock_No);
    EXPECT_TRUE(boxTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideRules,
                         ::testing::Combine(::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                                            ::testing::ValuesIn(kRuleCases)),
                         frame::testing::dialectAndCaseName);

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
    if (c.refused) {
        EXPECT_NE(text.find("[" + named + "]"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerNameCodes, ::testing::ValuesIn(kNameCases), platform::testing::CaseName{});

TEST(GuideRecordClear, EmptiesTheLinesFieldsAndKeepsTheEditionsOwn)
{
    Record r;
    stores::Cls_Stock stock;
    goodsin::Cls_Input input;
    GuideChecks checks(r, stock, input, {});
    r.OrderNo = r.Item_Code = r.Dest_Code = r.Memo4 = r.Number = "x";
    r.Memo5 = r.Memo8 = r.Content = r.ProcFlag = "kept";
    checks.ClearGuideRecord();
    EXPECT_EQ(r.OrderNo + r.Item_Code + r.Dest_Code + r.Memo4 + r.Number, "");
    EXPECT_EQ(r.Memo5 + r.Memo8 + r.Content + r.ProcFlag, "keptkeptkeptkept");
}

}  // namespace
}  // namespace hostimport
