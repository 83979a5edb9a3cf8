// The goods-in result inquiry's record class on both databases: the
// searches against a listing worked out here from the tables, the columns
// of the listed lines, the lots of each line and of a whole order, the
// lists of the filters and the memo corrections on the goods-in lines.
#include "goodsin_fixture.h"
#include "iresults_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "warehouse/goodsin/si_input.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace goodsin {
namespace {

using namespace goodsin::testing;
using Rows = std::vector<std::vector<std::string>>;

// The search's conditions as the inquiry sets them.
struct Search {
    std::string order{}, code{}, supply{}, reason{}, kind{}, stock{};
    std::string from = "2026-02-01", to = "2026-02-28";
};

struct SearchCase {
    std::string name;
    Search search;
};
WMS_CASE_PRINTS_NAME(SearchCase)

void setSearch(Cls_SIInput& s, const Search& q)
{
    s.OrderNo = q.order;
    s.Item_Code = q.code;
    s.Item_Type.clear();
    s.Supply_Code = q.supply;
    s.Reason_Code = q.reason;
    s.StockType = q.kind;
    s.SeachStockNo = q.stock;
    s.SearchDate = q.from;
    s.SearchDate2 = q.to;
}

template <class Param>
class SIInputBase : public GoodsInTest<Param> {
protected:
    void SetUp() override
    {
        GoodsInTest<Param>::SetUp();
        if (!this->db_) return;
        fillInputResults([this](const std::string& sql) { this->db_->exec(sql); });
        input_ = std::make_unique<Cls_SIInput>();
    }
    void TearDown() override
    {
        input_.reset();
        GoodsInTest<Param>::TearDown();
    }
    Rows oracle(const std::string& sql) const { return platform::testing::oracleQuery(this->root_, *this->db_, sql); }
    std::unique_ptr<Cls_SIInput> input_;
};

class SIInputSearch : public SIInputBase<std::tuple<Dialect, SearchCase>> {
protected:
    // The listing worked out from the tables: each confirmed line once per
    // master of its goods kind that names it and per memo set of its line
    // number's rows, its columns contained, its day in the range.
    std::vector<std::string> expectedKeys(const Search& q) const
    {
        std::map<std::pair<std::string, std::string>, std::string> words;
        for (const auto& r : oracle("SELECT code, type FROM t_item")) words[{r[0], r[1]}] = "部品";
        std::map<std::string, std::string> goods, flags;
        for (const auto& r : oracle("SELECT code FROM t_goods")) goods[r[0]] = "製品";
        for (const auto& r : oracle("SELECT code FROM t_semigoods")) goods[r[0]] = "半製品";
        for (const auto& r : oracle("SELECT stockno, flag1 FROM t_stock")) flags[r[0]] = r[1];
        const auto lines = oracle(
            "SELECT orderno, indexno, typeflag, status, item_code, item_type, supply_code, reason_code, stock_no, "
            "realdate, memo1, memo2, memo3, memo4 FROM t_input");
        const auto has = [](const std::string& column, const std::string& typed) {
            return column != "NULL" && column.find(typed) != std::string::npos;
        };
        std::set<std::string> keys;
        for (const auto& a : lines) {
            const std::string day = a[9].substr(0, 10);
            if (a[3] < "3" || !has(a[0], q.order) || !has(a[4], q.code) || !has(a[6], q.supply) ||
                !has(a[7], q.reason) || a[9] == "NULL" || day < q.from || day > q.to)
                continue;
            if (!q.kind.empty() && flags[a[8]] != q.kind) continue;
            if (!q.stock.empty() && a[8] != q.stock) continue;
            std::string word = words.contains({a[4], a[5]}) ? words[{a[4], a[5]}] : goods[a[4]];
            for (const auto& f : lines)
                if (f[0] == a[0] && f[1] == a[1])
                    keys.insert(a[0] + "|" + a[1] + "|" + a[2] + "|" + a[4] + "|" + word + "|" +
                                a[9].substr(0, 16) + "|" + f[10] + "|" + f[11] + "|" + f[12] + "|" + f[13]);
        }
        return {keys.begin(), keys.end()};
    }
};

// The listing's key fields: order, line, line kind, code, kind word,
// result minute and the memos.
std::string keyOf(const std::vector<std::string>& f)
{
    return f[1] + "|" + f[22] + "|" + f[25] + "|" + f[2] + "|" + f[8] + "|" + f[15] + "|" + f[17] + "|" + f[18] +
           "|" + f[19] + "|" + f[20];
}

TEST_P(SIInputSearch, ListsExactlyTheLinesThatMatch)
{
    const Search& q = std::get<1>(GetParam()).search;
    setSearch(*input_, q);
    const std::int32_t n = input_->GetDatList(0);
    const auto lines = resultLines();
    ASSERT_EQ(n, static_cast<std::int32_t>(lines.size()));
    std::vector<std::string> got;
    for (const auto& l : lines) {
        const auto f = fieldsOf(l);
        ASSERT_EQ(f.size(), 27u) << l;
        got.push_back(keyOf(f));
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expectedKeys(q));
}

const SearchCase kSearches[] = {
    {"EverythingEmpty", {}},
    {"AnOrder", {.order = "I1"}},
    {"APercentTypedFindsItself", {.order = "%"}},
    {"ACode", {.code = "1"}},
    {"ASupplier", {.supply = "S2"}},
    {"AReason", {.reason = "101"}},
    {"GoodsWarehouses", {.kind = "2"}},
    {"PartsWarehouses", {.kind = "0"}},
    {"AWarehouse", {.stock = "02"}},
    {"OneDayWholeUpToMidnight", {.from = "2026-02-03", .to = "2026-02-03"}},
    {"TheDayAfterFromMidnight", {.from = "2026-02-04", .to = "2026-02-04"}},
    {"CombinedConditions", {.order = "I", .code = "P", .supply = "S1", .reason = "10", .stock = "01",
                            .from = "2026-02-03", .to = "2026-02-03"}},
};
INSTANTIATE_TEST_SUITE_P(Searches, SIInputSearch, onBothDatabases(kSearches), DialectCaseName{});

class SIInputRecord : public SIInputBase<Dialect> {};

// The tracked line's sums over its confirmed lots only, the supplier of
// the goods-in line, the kind words of finished and semi-finished goods,
// which always count as tracked, and a line number that also holds an
// urgent line listed with either kind's memos.
TEST_P(SIInputRecord, ListsTheColumnsInTheirPlaces)
{
    setSearch(*input_, {.order = "I"});
    EXPECT_EQ(input_->GetDatList(0), 8);
    expectRowsByPosition(
        resultLines(),
        {"+|I%2|G1||製品一|S2|仕入先二||製品||102|返品入庫|4|4||2026-02-03 10:00|||||||1|3|1|0|検品者",
         "+|I%2|H1||半製品一|S2|仕入先二||半製品||102|返品入庫|2|2||2026-02-03 11:00||h|||||2|3|1|0|検品者",
         "+|I1|P1|A|部品一|S1|仕入先一||部品||101|入荷|6|5.5||2026-02-03 08:00||m1|m2|m3|m4||1|3|1|0|検品者",
         "+|I1|P2|B|部品二|S1|仕入先一||部品||101|入荷||||2026-02-03 23:59||a|||||2|4|0|0|検品者",
         "+|I1|P2|B|部品二|S1|仕入先一||部品||101|入荷||||2026-02-03 23:59||u|v||||2|4|0|0|検品者",
         "+|I1|P2|B|部品二|S1|仕入先一||部品||101|入荷|1|1||2026-02-03 12:00||a|||||2|3|0|2|検品者",
         "+|I1|P2|B|部品二|S1|仕入先一||部品||101|入荷|1|1||2026-02-03 12:00||u|v||||2|3|0|2|検品者",
         "+|I4|P1|A|部品一|S1|仕入先一||部品||101|入荷|1|1||2026-02-04 00:00|||||||1|3|1|0|検品者"},
        27);
}

// The lots of a line are its confirmed lots of its own kind, by their
// number within the line.
TEST_P(SIInputRecord, ListsTheConfirmedLotsOfALine)
{
    for (const auto& [order, line, kind] : std::vector<std::tuple<std::string, int, std::string>>{
             {"I1", 1, "0"}, {"I1", 1, "2"}, {"I1", 2, "2"}, {"I%2", 2, "0"}, {"I4", 1, "0"}}) {
        input_->OrderNo = order;
        input_->IIndex = static_cast<std::int16_t>(line);
        input_->TypeFlag = kind;
        const std::int32_t n = input_->GetLotData();
        std::vector<std::string> want;
        for (const auto& r : oracle("SELECT indexno, lotno, stock_no, cell_no, subindex FROM t_input_detail WHERE "
                                    "status >= '3' AND orderno = '" +
                                    order + "' AND indexno = " + std::to_string(line) + " AND typeflag = '" + kind +
                                    "' ORDER BY subindex"))
            want.push_back(r[0] + "|" + r[1] + "|" + r[2] + "|" + r[3] + "|" + r[4]);
        std::vector<std::string> got;
        for (const auto& l : resultLines()) {
            const auto f = fieldsOf(l);
            ASSERT_EQ(f.size(), 9u);
            got.push_back(f[0] + "|" + f[1] + "|" + f[4] + "|" + f[5] + "|" + f[8]);
        }
        EXPECT_EQ(n, static_cast<std::int32_t>(got.size())) << order << line << kind;
        EXPECT_EQ(got, want) << order << line << kind;
    }
    input_->OrderNo = "I1";
    input_->IIndex = 1;
    input_->TypeFlag = "0";
    input_->GetLotData();
    expectRowsByPosition(resultLines(),
                         {"1|L1|3|3|01|010101||2026-02-03 07:59|1", "1|L2|2|2.5|01|010102|1|2026-02-03 08:00|2"}, 9);
}

// The lots of a whole order: every lot, confirmed or not, of each kind of
// line, by line; another order's lots never.
TEST_P(SIInputRecord, ListsTheLotsOfAnOrder)
{
    db_->exec("UPDATE t_input_detail SET mix_no = '' WHERE mix_no IS NULL");
    input_->OrderNo = "I1";
    EXPECT_EQ(input_->GetDatList(1), 4);
    expectRowsByPosition(
        resultLines(),
        {"P1|A|部品一|S1|仕入先一|01|010101|101|入荷||20261231||||||1||1",
         "P1|A|部品一|S1|仕入先一|01|010102|101|入荷||20261231|||||1|1||1",
         "P1|A|部品一|S1|仕入先一|01|010103|101|入荷||20261231||||||1||1",
         "P2|B|部品二|S1|仕入先一|01|010101|101|入荷||||||||2||0"},
        19);
    input_->OrderNo = "I9";
    EXPECT_EQ(input_->GetDatList(1), 0);
}

TEST_P(SIInputRecord, ListsTheFiltersInCodeOrder)
{
    EXPECT_EQ(input_->GetSupply(), 2);
    expectRowsByPosition(resultLines(), {"S1|仕入先一", "S2|仕入先二"}, 2);
    EXPECT_EQ(input_->GetReasonData(), 2);
    expectRowsByPosition(resultLines(), {"101|入荷", "102|返品入庫"}, 2);
    EXPECT_EQ(input_->GetItemData(), 2);
    expectRowsByPosition(resultLines(), {"P1|A|部品一", "P2|B|部品二"}, 3);
}

goodslines::MemoCorrection correction(const std::string& order, std::int16_t line, std::array<std::string, 4> memos,
                                      std::array<std::string, 4> loaded)
{
    return {.orderNo = order, .line = line, .memos = std::move(memos), .loaded = std::move(loaded)};
}

// The goods-in lines that still read as listed take the corrections, of
// any kind; a line changed meanwhile keeps its memos and is named; the
// lots keep theirs.
TEST_P(SIInputRecord, SavedMemosGoToTheLinesThatStillReadAsListed)
{
    db_->exec("UPDATE t_input SET memo1 = 'by terminal' WHERE orderno = 'I1' AND indexno = 1");
    const auto lots = oracle("SELECT * FROM t_input_detail ORDER BY 1, 2, 3, 4");
    const goodslines::MemosSaved saved =
        input_->SaveMemos({correction("I1", 1, {"x", "", "", ""}, {"m1", "m2", "m3", "m4"}),
                           correction("I1", 2, {"新1", "新2", "新3", "新4"}, {"a", "", "", ""}),
                           correction("I%2", 2, {"t", "", "", ""}, {"h", "", "", ""})});
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.stale, std::vector<std::size_t>{0});
    EXPECT_EQ(oracle("SELECT orderno, indexno, typeflag, memo1, memo2, memo3, memo4 FROM t_input WHERE status >= '3' "
                     "ORDER BY 1, 2, 3"),
              (Rows{{"I%2", "1", "0", "", "", "", ""},
                    {"I%2", "2", "0", "t", "", "", ""},
                    {"I1", "1", "0", "by terminal", "m2", "m3", "m4"},
                    {"I1", "2", "0", "新1", "新2", "新3", "新4"},
                    {"I1", "2", "2", "u", "v", "", ""},
                    {"I4", "1", "0", "", "", "", ""}}));
    EXPECT_EQ(oracle("SELECT * FROM t_input_detail ORDER BY 1, 2, 3, 4"), lots);
    EXPECT_TRUE(boxTexts().empty());
}

// The corrections of a line's values and quantities that would reach the
// stock are not offered: each writes nothing, shows the box and answers
// -1.
TEST_P(SIInputRecord, TheModesNotOfferedWriteNothing)
{
    const auto before = oracle("SELECT * FROM t_input ORDER BY 1, 3, 5");
    const auto stock = oracle("SELECT * FROM t_detail");
    input_->OrderNo = "I1";
    input_->IIndex = 1;
    input_->RealNum = 5;
    for (std::int16_t mode : {1, 2, 3, 4}) EXPECT_EQ(input_->Update(mode), -1) << mode;
    EXPECT_EQ(boxTexts(), std::vector<std::string>(4, records::kUpdateFailedBox));
    EXPECT_EQ(oracle("SELECT * FROM t_input ORDER BY 1, 3, 5"), before);
    EXPECT_EQ(oracle("SELECT * FROM t_detail"), stock);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, SIInputRecord, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsin
