// The goods-out result inquiry's record class on both databases: the
// searches against the listing worked out here from the tables as the
// databases' own clients read them, the lots of each tracked line, the
// columns of a listed line by position, and the memo corrections, their
// refusals and the lines changed meanwhile.
#include "goodsout_fixture.h"
#include "results_fixture.h"

#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "warehouse/goodsout/so_input.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace goodsout {
namespace {

using namespace goodsout::testing;

// The search's conditions as the inquiry sets them.
struct Search {
    std::string order{}, code{}, type{}, dest{}, reason{}, kind{}, stock{};
    std::string from = "2026-02-01", to = "2026-02-28";
};

struct SearchCase {
    std::string name;
    Search search;
};
WMS_CASE_PRINTS_NAME(SearchCase)

void setSearch(Cls_SOInput& s, const Search& q)
{
    s.OrderNo = q.order;
    s.Item_Code = q.code;
    s.Item_Type = q.type;
    s.Dest_Code = q.dest;
    s.Reason_Code = q.reason;
    s.StockType = q.kind;
    s.SeachStockNo = q.stock;
    s.SearchDate = q.from;
    s.SearchDate2 = q.to;
}

class SOInputTest : public GoodsOutTest<Dialect> {
protected:
    void SetUp() override
    {
        GoodsOutTest::SetUp();
        if (!db_) return;
        fillResults([this](const std::string& sql) { db_->exec(sql); });
        input_ = std::make_unique<Cls_SOInput>();
    }
    void TearDown() override
    {
        input_.reset();
        GoodsOutTest::TearDown();
    }
    std::vector<std::vector<std::string>> oracle(const std::string& sql) const
    {
        return platform::testing::oracleQuery(root_, *db_, sql);
    }
    std::unique_ptr<Cls_SOInput> input_;
};

class SOInputSearch : public GoodsOutTest<std::tuple<Dialect, SearchCase>> {
protected:
    void SetUp() override
    {
        GoodsOutTest::SetUp();
        if (!db_) return;
        fillResults([this](const std::string& sql) { db_->exec(sql); });
    }

    // The listing worked out from the tables: each confirmed line once per
    // master of its goods kind that names it and per memo set of its line
    // number's rows, its columns contained, its day in the range.
    std::vector<std::string> expectedKeys(const Search& q) const
    {
        const auto read = [&](const std::string& sql) { return platform::testing::oracleQuery(root_, *db_, sql); };
        std::map<std::pair<std::string, std::string>, std::string> parts;
        for (const auto& r : read("SELECT code, type, name FROM t_item")) parts[{r[0], r[1]}] = r[2];
        std::map<std::string, std::string> goods, semi, flags;
        for (const auto& r : read("SELECT code, name FROM t_goods")) goods[r[0]] = r[1];
        for (const auto& r : read("SELECT code, name FROM t_semigoods")) semi[r[0]] = r[1];
        for (const auto& r : read("SELECT stockno, flag1 FROM t_stock")) flags[r[0]] = r[1];
        const auto lines = read(
            "SELECT orderno, indexno, typeflag, status, item_code, item_type, dest_code, reason_code, stock_no, "
            "realdate, memo1, memo2, memo3, memo4 FROM t_output");
        const auto contains = [](const std::string& column, const std::string& typed) {
            return column != "NULL" && column.find(typed) != std::string::npos;
        };
        std::set<std::string> keys;
        for (const auto& a : lines) {
            const std::string day = a[9].substr(0, 10);
            if (a[3] < "3" || !contains(a[0], q.order) || !contains(a[4], q.code) || !contains(a[5], q.type) ||
                !contains(a[6], q.dest) || !contains(a[7], q.reason) || a[9] == "NULL" || day < q.from ||
                day > q.to)
                continue;
            if (!q.kind.empty() && (!flags.contains(a[8]) || flags.at(a[8]) != q.kind)) continue;
            if (!q.stock.empty() && a[8] != q.stock) continue;
            std::vector<std::string> words;
            if (parts.contains({a[4], a[5]}) && parts.at({a[4], a[5]}) != "NULL") words.push_back("部品");
            if (goods.contains(a[4]) && goods.at(a[4]) != "NULL") words.push_back("製品");
            if (semi.contains(a[4]) && semi.at(a[4]) != "NULL") words.push_back("半製品");
            for (const auto& f : lines) {
                if (f[0] != a[0] || f[1] != a[1]) continue;
                for (const auto& w : words)
                    keys.insert(a[0] + "|" + a[1] + "|" + a[2] + "|" + a[4] + "|" + w + "|" + a[9].substr(0, 16) +
                                "|" + f[10] + "|" + f[11] + "|" + f[12] + "|" + f[13]);
            }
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

TEST_P(SOInputSearch, ListsExactlyTheLinesThatMatch)
{
    const Search& q = std::get<1>(GetParam()).search;
    Cls_SOInput input;
    setSearch(input, q);
    const std::int32_t n = input.GetDatList(0);
    const auto lines = resultLines();
    ASSERT_EQ(n, static_cast<std::int32_t>(lines.size()));
    std::vector<std::string> got;
    std::vector<std::tuple<std::string, int, std::string, std::string>> order;
    for (const auto& l : lines) {
        const auto f = fieldsOf(l);
        ASSERT_EQ(f.size(), 27u) << l;
        got.push_back(keyOf(f));
        order.emplace_back(f[1], std::stoi(f[22]), f[25], f[2]);
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << "listed out of order";
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expectedKeys(q));
    EXPECT_FALSE(got.empty() && q.order.empty() && q.code.empty() && q.kind.empty()) << "the fixture lists nothing";
}

const SearchCase kSearches[] = {
    {"EverythingEmpty", {}},
    {"AnOrder", {.order = "O1"}},
    {"APercentTypedFindsItself", {.order = "%"}},
    {"AnUnderscoreTypedFindsItself", {.order = "O_"}},
    {"ACode", {.code = "1"}},
    {"AType", {.type = "B"}},
    {"ADestination", {.dest = "D2"}},
    {"AReason", {.reason = "201"}},
    {"PartsWarehouses", {.kind = "0"}},
    {"GoodsWarehouses", {.kind = "2"}},
    {"SemiGoodsWarehousesHoldNone", {.kind = "1"}},
    {"AWarehouse", {.stock = "02"}},
    {"OneDayWholeUpToMidnight", {.from = "2026-02-03", .to = "2026-02-03"}},
    {"TheDayAfterFromMidnight", {.from = "2026-02-04", .to = "2026-02-04"}},
    {"CombinedConditions", {.order = "O", .code = "P", .reason = "20", .stock = "01", .from = "2026-02-03",
                            .to = "2026-02-03"}},
};
INSTANTIATE_TEST_SUITE_P(Searches, SOInputSearch, onBothDatabases(kSearches), DialectCaseName{});

class SOInputRecord : public SOInputTest {};

// The columns of the tracked line and of the two kinds of line 2 of O1:
// the sums over the confirmed lots only, the place left to the lots, the
// kind word and the tracking, and a line number that also holds an urgent
// line listed with either kind's memos.
TEST_P(SOInputRecord, ListsTheColumnsInTheirPlaces)
{
    setSearch(*input_, {.order = "O1"});
    EXPECT_EQ(input_->GetDatList(0), 5);
    const std::string head = "+|O1|";
    expectRowsByPosition(
        resultLines(),
        {head + "P1|A|部品一|D1|出荷先一||部品||201|出荷|6|5.5||2026-02-03 08:00||m1|m2|m3|m4||1|3|1|0|検品者",
         head + "P2|B|部品二|D1|出荷先一||部品||201|出荷||||2026-02-03 23:59||a|||||2|4|0|0|検品者",
         head + "P2|B|部品二|D1|出荷先一||部品||201|出荷||||2026-02-03 23:59||u|v||||2|4|0|0|検品者",
         head + "P2|B|部品二|D1|出荷先一||部品||201|出荷||||2026-02-03 12:00||a|||||2|3|0|2|検品者",
         head + "P2|B|部品二|D1|出荷先一||部品||201|出荷||||2026-02-03 12:00||u|v||||2|3|0|2|検品者"},
        27);
}

TEST_P(SOInputRecord, AnotherSearchKindListsNothing)
{
    setSearch(*input_, {});
    EXPECT_EQ(input_->GetDatList(1), 0);
}

// A date that is no date is reported, and nothing is listed.
TEST_P(SOInputRecord, ADateThatIsNoDateIsReported)
{
    setSearch(*input_, {.from = "2026-13-45"});
    EXPECT_EQ(input_->GetDatList(0), 0);
    EXPECT_FALSE(boxTexts().empty());
}

// The lots of every line of the listing against the lots table: only
// confirmed ones of the line's kind, by their number within the line.
TEST_P(SOInputRecord, ListsTheConfirmedLotsOfEachLine)
{
    for (const auto& [order, line, kind] : std::vector<std::tuple<std::string, int, std::string>>{
             {"O1", 1, "0"}, {"O1", 1, "2"}, {"O1", 2, "0"}, {"O%2", 2, "0"}, {"O5", 1, "0"}}) {
        input_->OrderNo = order;
        input_->IIndex = static_cast<std::int16_t>(line);
        input_->TypeFlag = kind;
        const std::int32_t n = input_->GetLotData();
        std::vector<std::string> want;
        for (const auto& r : oracle("SELECT indexno, lotno, stock_no, cell_no, mix_no, subindex FROM t_output_detail "
                                    "WHERE status >= '3' AND orderno = '" +
                                    order + "' AND indexno = " + std::to_string(line) + " AND typeflag = '" + kind +
                                    "' ORDER BY subindex"))
            want.push_back(r[0] + "|" + r[1] + "|" + r[2] + "|" + r[3] + "|" + (r[4] == "NULL" ? "" : r[4]) + "|" +
                           r[5]);
        std::vector<std::string> got;
        for (const auto& l : resultLines()) {
            const auto f = fieldsOf(l);
            ASSERT_EQ(f.size(), 9u);
            got.push_back(f[0] + "|" + f[1] + "|" + f[4] + "|" + f[5] + "|" + f[6] + "|" + f[8]);
        }
        EXPECT_EQ(n, static_cast<std::int32_t>(got.size())) << order << line << kind;
        EXPECT_EQ(got, want) << order << line << kind;
    }
    input_->OrderNo = "O1";
    input_->IIndex = 1;
    input_->TypeFlag = "0";
    input_->GetLotData();
    expectRowsByPosition(resultLines(),
                         {"1|L1|3|3|01|010101||2026-02-03 07:59|1", "1|L2|2|2.5|01|010102|1|2026-02-03 08:00|2"}, 9);
}

// The lots of many lines in one look-up are each line's own lots, led by
// its order and kind, line after line.
TEST_P(SOInputRecord, ListsTheLotsOfManyLinesAsEachLinesOwn)
{
    const std::vector<goodslines::LineKey> lines = {
        {.orderNo = "O5", .line = 1, .kind = "0"}, {.orderNo = "O1", .line = 1, .kind = "2"},
        {.orderNo = "O1", .line = 1, .kind = "0"}, {.orderNo = "O9", .line = 1, .kind = "0"}};
    std::vector<std::string> want;
    for (const auto& l : std::vector<goodslines::LineKey>{lines[2], lines[1], lines[0]}) {
        input_->OrderNo = l.orderNo;
        input_->IIndex = l.line;
        input_->TypeFlag = l.kind;
        input_->GetLotData();
        for (const auto& line : resultLines()) want.push_back(l.orderNo + "\t" + l.kind + "\t" + line);
    }
    EXPECT_EQ(input_->GetLotsOfLines(lines), static_cast<std::int32_t>(want.size()));
    EXPECT_EQ(resultLines(), want);
    EXPECT_EQ(input_->GetLotsOfLines({}), -1);
}

TEST_P(SOInputRecord, ListsTheMastersInCodeOrder)
{
    EXPECT_EQ(input_->GetDest(), 2);
    expectRowsByPosition(resultLines(), {"D1|出荷先一", "D2|出荷先二"}, 2);
    EXPECT_EQ(input_->GetReasonData(), 2);
    expectRowsByPosition(resultLines(), {"201|出荷", "202|返品"}, 2);
    EXPECT_EQ(input_->GetItemData(), 3);
    expectRowsByPosition(resultLines(), {"P1|A|部品一", "P2|B|部品二", "X1|A|両方"}, 3);
}

goodslines::MemoCorrection correction(const std::string& order, std::int16_t line, std::array<std::string, 4> memos,
                                      std::array<std::string, 4> loaded)
{
    return {.orderNo = order, .line = line, .memos = std::move(memos), .loaded = std::move(loaded)};
}

// Every row of the line number that still holds the listed memos takes
// the corrections, planned and urgent alike; a row with other memos keeps
// them, and so does every other line.
TEST_P(SOInputRecord, SavedMemosGoToTheRowsThatStillReadAsListed)
{
    db_->exec("UPDATE t_output SET memo1 = 'a', memo2 = '' WHERE orderno = 'O1' AND indexno = 2 AND typeflag = '2'");
    db_->exec("INSERT INTO t_output (orderno, indexno, typeflag, status, memo1) VALUES ('O1', 2, '0', '3', 'z')");
    const goodslines::MemosSaved saved =
        input_->SaveMemos({correction("O1", 2, {"新1", "新2", "新3", "新4"}, {"a", "", "", ""})});
    EXPECT_TRUE(saved.ok);
    EXPECT_TRUE(saved.stale.empty());
    EXPECT_EQ(oracle("SELECT typeflag, memo1, memo2, memo3, memo4 FROM t_output WHERE orderno = 'O1' AND indexno = 2 "
                     "ORDER BY typeflag, memo1"),
              (std::vector<std::vector<std::string>>{{"0", "z", "", "", ""},
                                                     {"0", "新1", "新2", "新3", "新4"},
                                                     {"2", "新1", "新2", "新3", "新4"}}));
    EXPECT_EQ(one("SELECT memo1 FROM t_output WHERE orderno = 'O1' AND indexno = 1"), "m1");
    EXPECT_TRUE(boxTexts().empty());
}

// A line whose memos were written meanwhile (a terminal, an import,
// another office) keeps them and is named; the other lines are written.
TEST_P(SOInputRecord, ALineChangedMeanwhileKeepsItsMemos)
{
    db_->exec("UPDATE t_output SET memo1 = 'by terminal' WHERE orderno = 'O1' AND indexno = 1");
    const goodslines::MemosSaved saved =
        input_->SaveMemos({correction("O1", 1, {"x", "", "", ""}, {"m1", "m2", "m3", "m4"}),
                           correction("O%2", 2, {"t", "", "", ""}, {"s", "", "", ""})});
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.stale, std::vector<std::size_t>{0});
    EXPECT_EQ(one("SELECT memo1 FROM t_output WHERE orderno = 'O1' AND indexno = 1"), "by terminal");
    EXPECT_EQ(one("SELECT memo1 FROM t_output WHERE orderno = 'O%2' AND indexno = 2"), "t");
}

struct RefusalCase {
    std::string name;
    std::array<std::string, 4> memos;
    std::string field;  // the field the box names; empty: the database refuses
};
WMS_CASE_PRINTS_NAME(RefusalCase)

class SOInputRefusal : public GoodsOutTest<std::tuple<Dialect, RefusalCase>> {};

// A refused correction leaves every table as it was, the lines before it
// in the save included, after one box.
TEST_P(SOInputRefusal, LeavesEveryTableAsItWas)
{
    const RefusalCase& c = std::get<1>(GetParam());
    fillResults([this](const std::string& sql) { db_->exec(sql); });
    if (c.field.empty()) refuse("refuse_memo", "UPDATE ON t_output", "NEW.memo1 = 'refused'");
    const std::string tables =
        "SELECT orderno, indexno, typeflag, memo1, memo2, memo3, memo4, status, realnum FROM t_output ORDER BY 1, 2, "
        "3, 4";
    const auto before = platform::testing::oracleQuery(root_, *db_, tables);
    const auto lotsBefore = platform::testing::oracleQuery(root_, *db_, "SELECT * FROM t_output_detail ORDER BY 1, 2, 3");
    Cls_SOInput input;
    const goodslines::MemosSaved saved = input.SaveMemos(
        {correction("O1", 1, {"ok", "", "", ""}, {"m1", "m2", "m3", "m4"}), correction("O%2", 2, c.memos, {"s", "", "", ""})});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_, tables), before);
    EXPECT_EQ(platform::testing::oracleQuery(root_, *db_, "SELECT * FROM t_output_detail ORDER BY 1, 2, 3"),
              lotsBefore);
    // A refused text is named in its one box; a refused statement shows
    // the driver's message, then the class's.
    const auto texts = boxTexts();
    ASSERT_EQ(texts.size(), c.field.empty() ? 2u : 1u) << ::testing::PrintToString(texts);
    if (!c.field.empty())
        EXPECT_NE(texts[0].find(c.field), std::string::npos) << texts[0];
    else
        EXPECT_EQ(texts[1], records::kUpdateFailedBox);
}

const RefusalCase kRefusals[] = {
    {"ATabInAMemo", {"a\tb", "", "", ""}, "memo1"},
    {"ALineFeedInTheFourth", {"", "", "", "x\ny"}, "memo4"},
    {"AMemoOverItsColumn", {"", std::string(65, 'x'), "", ""}, "memo2"},
    {"TheDatabaseRefuses", {"refused", "", "", ""}, ""},
};
INSTANTIATE_TEST_SUITE_P(Refusals, SOInputRefusal, onBothDatabases(kRefusals), DialectCaseName{});

// A mode the class does not offer writes nothing and answers -1.
TEST_P(SOInputRecord, AnUnknownModeWritesNothing)
{
    const auto before = oracle("SELECT * FROM t_output ORDER BY 1, 3, 5");
    input_->OrderNo = "O1";
    input_->IIndex = 1;
    input_->memo1 = "x";
    for (std::int16_t mode : {1, 2, 3, 4, 6, -1}) EXPECT_EQ(input_->Update(mode), -1) << mode;
    EXPECT_EQ(oracle("SELECT * FROM t_output ORDER BY 1, 3, 5"), before);
}

TEST_P(SOInputRecord, TheLineValuesAreCorrectedOnEveryRowOfTheLine)
{
    input_->OrderNo = "O1";
    input_->IIndex = 2;
    input_->Dest_Code = "D2";
    input_->Period = "20270101";
    input_->Item_Code = "P2";
    input_->Item_Type = "B";
    input_->StockNo = "02";
    input_->CellNo = "020101";
    input_->MixNo = "1";
    input_->DenoteNum = 7.5;
    input_->Reason_Code = "202";
    input_->memo1 = "x";
    EXPECT_EQ(input_->Update(0), 1);
    EXPECT_EQ(oracle("SELECT DISTINCT dest_code, period, stock_no, cell_no, mix_no, reason_code, memo1 FROM t_output "
                     "WHERE orderno = 'O1' AND indexno = 2"),
              (std::vector<std::vector<std::string>>{{"D2", "20270101", "02", "020101", "1", "202", "x"}}));
    EXPECT_EQ(qty("SELECT min(denotenum) FROM t_output WHERE orderno = 'O1' AND indexno = 2"), 7.5);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, SOInputRecord, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         dialectName);

}  // namespace
}  // namespace goodsout
