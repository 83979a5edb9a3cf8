// The history copy and clean-up of the daily close on both databases: the
// history holds what an independent query of the day's finished work
// gives, the working tables keep only the rest, a refused history insert
// deletes nothing, and the kind and flags choose which classes take part.
#include "warehouse/exchange/day_close.h"
#include "exchange_fixture.h"
#include "platform/oracle.h"
#include "platform/test_cases.h"
#include "record_fixture.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stocktaking/check.h"

#include <algorithm>

namespace exchange {
namespace {

using namespace exchange::testing;
using records::testing::Dialect;

// The calls the close makes on the mixing and stocktaking records.
class RecordingMixing final : public MixingClose {
public:
    std::int32_t BackToHistory(std::int16_t Method) override
    {
        calls.push_back("mixing history " + std::to_string(Method));
        return answer;
    }
    std::int32_t DeleteDataForReport(std::int16_t Method) override
    {
        calls.push_back("mixing delete " + std::to_string(Method));
        return answer;
    }
    std::vector<std::string>& calls;
    std::int32_t answer = 0;
    explicit RecordingMixing(std::vector<std::string>& c) : calls(c) {}
};
class RecordingStocktaking final : public StocktakingClose {
public:
    explicit RecordingStocktaking(std::vector<std::string>& c) : calls(c) {}
    std::int32_t BackToHistoryAndEmpty() override
    {
        calls.push_back("stocktaking history and empty");
        return answer;
    }
    std::vector<std::string>& calls;
    std::int32_t answer = 0;
};

template <class Param>
class DayCloseTest : public records::testing::RecordDbTest<Param> {
protected:
    void SetUp() override
    {
        records::testing::RecordDbTest<Param>::SetUp();
        if (!this->db_) return;
        writeSettings(this->root_, "[FACTGETSET]\nMETHODOUT=2\n");
        fillDay();
        input_ = std::make_unique<goodsin::Cls_Input>();
        output_ = std::make_unique<goodsout::Cls_Output>();
        sources_ = std::make_unique<DayCloseSources>(DayCloseSources{*input_, *output_, mixing_, stocktaking_});
    }
    void TearDown() override
    {
        sources_.reset();
        input_.reset();
        output_.reset();
        records::testing::RecordDbTest<Param>::TearDown();
    }
    // Per side: a finished line with two lots, an open line with one, and
    // a line out on a terminal.
    void fillDay()
    {
        for (const auto& [lines, lots, partner] : {std::tuple{"t_input", "t_input_detail", "supply_code"},
                                                   std::tuple{"t_output", "t_output_detail", "dest_code"}}) {
            auto insert = [&](const std::string& table, const std::string& key, const char* row) {
                this->db_->exec("INSERT INTO " + table + " (" + key +
                                ", denotenum, realnum, status, typeflag, item_code, item_type, lotno, stock_no, "
                                "cell_no, mix_no, orderdate, " +
                                partner + ", realdate, operateid) VALUES (" + row +
                                ", '0', 'P1', 'A', 'L1', '01', '010101', '1', '2026-02-01 00:00:00', 'S1', "
                                "'2026-02-02 15:30:00', 'op')");
            };
            for (const char* r : {"'A', 1, 5, 5, '3'", "'A', 2, 3, 0, '0'", "'B', 1, 2, 0, '1'"})
                insert(lines, "orderno, indexno", r);
            for (const char* r : {"'A', 1, 1, 5, 3, '3'", "'A', 1, 2, 5, 2, '3'", "'A', 2, 1, 3, 0, '2'"})
                insert(lots, "orderno, indexno, subindex", r);
        }
    }
    // Everything the close may touch, as text, to compare before and after.
    std::string tables() const
    {
        std::string out;
        for (const char* t : {"t_input", "t_input_detail", "t_output", "t_output_detail", "t_history"})
            for (const auto& r : this->db_->query(std::string("SELECT * FROM ") + t + " ORDER BY 1, 2, 3"))
                for (const std::string& f : r) out += f + "|";
        return out;
    }
    std::vector<std::vector<std::string>> oracle(const std::string& sql) const
    {
        return platform::testing::oracleQuery(this->root_, *this->db_, sql);
    }

    std::vector<std::string> calls_;
    RecordingMixing mixing_{calls_};
    RecordingStocktaking stocktaking_{calls_};
    std::unique_ptr<goodsin::Cls_Input> input_;
    std::unique_ptr<goodsout::Cls_Output> output_;
    std::unique_ptr<DayCloseSources> sources_;
};

class DayCloseOnBoth : public DayCloseTest<Dialect> {};

// The finished work (Method 2: status 3 and above) of both sides, keyed
// by kind, order, line and lot, read independently before the close.
constexpr const char* kFinished =
    "SELECT '1', orderno, indexno, 0 FROM t_input WHERE status >= '3' UNION ALL "
    "SELECT '1', orderno, indexno, subindex FROM t_input_detail WHERE status >= '3' UNION ALL "
    "SELECT '2', orderno, indexno, 0 FROM t_output WHERE status >= '3' UNION ALL "
    "SELECT '2', orderno, indexno, subindex FROM t_output_detail WHERE status >= '3' ORDER BY 1, 2, 3, 4";
constexpr const char* kHistory = "SELECT sag_ku, orderno, indexno, subindex FROM t_history ORDER BY 1, 2, 3, 4";

TEST_P(DayCloseOnBoth, CopiesTheFinishedWorkAndCleansItAway)
{
    const auto finished = oracle(kFinished);
    ASSERT_EQ(finished.size(), 6u);
    const DayCloseRecord history = DayCloseHistory(true, 0, *sources_);
    EXPECT_TRUE(history.ok());
    EXPECT_EQ(oracle(kHistory), finished);
    const DayCloseRecord cleanup = DayCloseCleanup(true, 0, *sources_, history);
    EXPECT_TRUE(cleanup.ok());
    EXPECT_EQ(oracle(kHistory), finished);
    // Only the open lines and the line on a terminal stay, with their lots.
    for (const char* t : {"t_input", "t_output"})
        EXPECT_EQ(oracle(std::string("SELECT orderno, indexno FROM ") + t + " ORDER BY 1, 2"),
                  (std::vector<std::vector<std::string>>{{"A", "2"}, {"B", "1"}}))
            << t;
    for (const char* t : {"t_input_detail", "t_output_detail"})
        EXPECT_EQ(oracle(std::string("SELECT orderno, indexno, subindex FROM ") + t),
                  (std::vector<std::vector<std::string>>{{"A", "2", "1"}}))
            << t;
    EXPECT_EQ(calls_,
              (std::vector<std::string>{"mixing history 2", "stocktaking history and empty", "mixing delete 2"}));
    EXPECT_TRUE(boxTexts().empty());
}

// The allocation and shortage rows of the goods-out lines the clean-up
// deletes go with them, whichever lines the method takes; those of the
// lines that stay are kept.
TEST_P(DayCloseOnBoth, TheAllocationRowsOfTheDeletedLinesGoWithThem)
{
    struct Case {
        const char* method;
        std::vector<std::vector<std::string>> kept;
    };
    const Case cases[] = {
        {"2", {{"A", "2", "0"}, {"A", "2", "1"}, {"B", "1", "0"}}},  // the finished line
        {"1", {{"B", "1", "0"}}},                                    // every line not on a terminal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("method ") + c.method);
        for (const char* t :
             {"t_input", "t_input_detail", "t_output", "t_output_detail", "t_history", "t_lack", "t_input_tmp",
              "t_input_detail_tmp", "t_output_tmp", "t_output_detail_tmp", "t_input_snapshot", "t_output_snapshot"})
            db_->exec(std::string("DELETE FROM ") + t);
        fillDay();
        db_->exec(
            "INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, status) VALUES "
            "('A', 1, 0, 'P1', 'A', '2'), ('A', 1, 1, 'P1', 'A', '2'), ('A', 2, 0, 'P1', 'A', '0'), "
            "('A', 2, 1, 'P1', 'A', '2'), ('B', 1, 0, 'P1', 'A', '0')");
        writeSettings(root_, std::string("[FACTGETSET]\nMETHODOUT=") + c.method + "\n");
        const DayCloseRecord history = DayCloseHistory(false, 1, *sources_);
        ASSERT_TRUE(history.ok());
        ASSERT_TRUE(DayCloseCleanup(false, 1, *sources_, history).ok());
        EXPECT_EQ(oracle("SELECT orderno, indexno, subindexno FROM t_lack ORDER BY 1, 2, 3"), c.kept);
        for (const auto& line : oracle("SELECT orderno, indexno FROM t_lack"))
            EXPECT_EQ(
                oracle("SELECT count(*) FROM t_output WHERE orderno = '" + line[0] + "' AND indexno = " + line[1]),
                (std::vector<std::vector<std::string>>{{"1"}}))
                << "each row kept has its line";
    }
    EXPECT_TRUE(boxTexts().empty());
}

// A history insert the database refuses: no class's history stands, the
// clean-up skips both sides and says so, and every line stays.
TEST_P(DayCloseOnBoth, ARefusedHistoryInsertDeletesNothing)
{
    refuseWrites("t_history");
    const std::string before = tables();
    const DayCloseRecord history = DayCloseHistory(false, 1, *sources_);
    EXPECT_TRUE(history.failedFor(CloseClass::GoodsIn));
    EXPECT_TRUE(history.failedFor(CloseClass::GoodsOut));
    EXPECT_FALSE(history.failedFor(CloseClass::Stocktaking));
    const std::size_t shownByHistory = boxTexts().size();
    DayCloseCleanup(false, 1, *sources_, history);
    EXPECT_EQ(tables(), before);
    ASSERT_GT(boxTexts().size(), shownByHistory);
    EXPECT_NE(boxTexts().back().find("消去しませんでした"), std::string::npos) << boxTexts().back();
}

// A deletion that the database refuses half-way leaves the lines of both
// sides as they were after the history copy: no line without its lots.
TEST_P(DayCloseOnBoth, ARefusedLotDeletionKeepsEveryLine)
{
    const DayCloseRecord history = DayCloseHistory(false, 1, *sources_);
    ASSERT_TRUE(history.ok());
    refuse("refuse_delete_t_output_detail", "DELETE ON t_output_detail");
    const std::string before = tables();
    const DayCloseRecord cleanup = DayCloseCleanup(false, 1, *sources_, history);
    EXPECT_TRUE(cleanup.failedFor(CloseClass::GoodsIn));
    EXPECT_TRUE(cleanup.failedFor(CloseClass::GoodsOut));
    EXPECT_EQ(tables(), before);
}

// A stocktaking copy that fails is named, and the goods lines close all
// the same.
TEST_P(DayCloseOnBoth, AFailedStocktakingCopyIsReported)
{
    stocktaking_.answer = -1;
    const DayCloseRecord history = DayCloseHistory(true, 1, *sources_);
    EXPECT_EQ(history.failed, std::vector<CloseClass>{CloseClass::Stocktaking});
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("棚卸"), std::string::npos) << boxTexts().back();
    EXPECT_EQ(count("t_history"), "6");
}

// The program's stocktaking records behind the close: their lines go into
// the history with the day's goods lines, and the table is emptied.
TEST_P(DayCloseOnBoth, TheStocktakingRecordsLinesGoWithTheDay)
{
    for (const char* row : {"'C1', 1, '3'", "'C1', 2, '0'"})
        db_->exec(std::string("INSERT INTO t_check (orderno, indexno, status, item_code, item_type, stock_no, cell_no, "
                              "mix_no, lotno, denotenum, realnum) VALUES (") +
                  row + ", 'P1', 'A', '01', '010101', '1', 'L1', 5, 4)");
    stocktaking::Cls_Check check;
    StocktakingOf<stocktaking::Cls_Check> close(check);
    DayCloseSources sources{*input_, *output_, mixing_, close};
    const DayCloseRecord history = DayCloseHistory(true, 1, sources);
    EXPECT_TRUE(history.ok());
    EXPECT_EQ(count("t_check"), "0");
    EXPECT_EQ(count("t_history WHERE orderno = 'C1'"), "2");
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, DayCloseOnBoth, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL),
                         frame::testing::dialectName);

// Which classes take part, by kind and flags.
struct TakePartCase {
    std::string name;
    bool history;  // false: the clean-up
    bool flag;     // with stocktaking / with mixing
    std::int16_t kind;
    std::vector<std::string> calls;
    bool goodsLinesTouched;
};
WMS_CASE_PRINTS_NAME(TakePartCase)
const TakePartCase kTakePart[] = {
    {"HistoryOfEverything", true, true, 0, {"mixing history 2", "stocktaking history and empty"}, true},
    {"HistoryOfGoodsLinesWithStocktaking", true, true, 1, {"stocktaking history and empty"}, true},
    {"HistoryOfMixingOnly", true, false, 2, {"mixing history 2"}, false},
    {"HistoryOfAnUnknownKindCopiesStocktakingOnly", true, true, 3, {"stocktaking history and empty"}, false},
    {"CleanupOfEverything", false, true, 0, {"mixing delete 2"}, true},
    {"CleanupOfGoodsLines", false, true, 1, {}, true},
    {"CleanupOfMixingWithoutMixingDoesNothing", false, false, 2, {}, false},
    {"CleanupOfMixing", false, true, 2, {"mixing delete 2"}, false},
    {"CleanupOfAnUnknownKindDoesNothing", false, true, 7, {}, false},
};
class TakingPart : public DayCloseTest<std::tuple<Dialect, TakePartCase>> {};

TEST_P(TakingPart, CallsTheClassesOfTheKind)
{
    const TakePartCase& c = std::get<1>(GetParam());
    const std::string before = tables();
    if (c.history)
        DayCloseHistory(c.flag, c.kind, *sources_);
    else
        DayCloseCleanup(c.flag, c.kind, *sources_);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(tables() != before, c.goodsLinesTouched);
}
INSTANTIATE_TEST_SUITE_P(Kinds, TakingPart, records::testing::onBothDatabases(kTakePart),
                         records::testing::DialectCaseName());

}  // namespace
}  // namespace exchange
