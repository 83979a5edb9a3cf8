// Line numbers taken by two writers at once, on both databases: the office
// and an import each add lines to the same order through their own
// connection, each line in its own transaction, and no number is taken
// twice or skipped.
#include "goodsout_fixture.h"

#include "dbbridge/yvodbc.h"

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace goodsout {
namespace {

using namespace goodsout::testing;

constexpr int kLinesEach = 200;

class LineNumbers : public GoodsOutTest<Dialect> {
protected:
    // A second goods-out object on a connection of its own, as another
    // program would hold it.
    std::unique_ptr<Cls_Output> onSecondConnection()
    {
        const std::int32_t office = frame::program().DbConnection;
        second_ = frame::OpenDb(db_->dsn(), "", "");
        frame::program().DbConnection = second_;
        auto other = std::make_unique<Cls_Output>();
        frame::program().DbConnection = office;
        fillLine(*other, 0, "", 1);
        return other;
    }
    void TearDown() override
    {
        if (second_ >= 0) YvDisconnectOdbc(second_);
        GoodsOutTest<Dialect>::TearDown();
    }
    // Each line as the screens and imports add one: its number taken and
    // the line inserted in one scope. The numbers it was given.
    static std::vector<int> addLines(Cls_Output& out, const std::string& memo)
    {
        std::vector<int> taken;
        for (int i = 0; i < kLinesEach; ++i) {
            frame::TransactionScope scope(out.connection());
            out.IIndex = out.GetMaxIndex();
            out.memo1 = memo;
            if (out.IIndex < 1 || out.AddNew(false) != 1 || !scope.Commit()) continue;
            taken.push_back(out.IIndex);
        }
        return taken;
    }

    std::int32_t second_ = -1;
};

TEST_P(LineNumbers, TwoWritersOnOneOrderNeverShareANumber)
{
    auto importer = onSecondConnection();
    ASSERT_GE(importer->connection(), 0);
    std::vector<int> byImport;
    std::thread import([&] { byImport = addLines(*importer, "import"); });
    const std::vector<int> byOffice = addLines(*out_, "office");
    import.join();

    EXPECT_EQ(byOffice.size(), static_cast<std::size_t>(kLinesEach));
    EXPECT_EQ(byImport.size(), static_cast<std::size_t>(kLinesEach));
    // What the table holds, read apart from the code under test.
    const auto rows = db_->query("SELECT indexno, memo1 FROM t_output WHERE orderno = 'OUT1' ORDER BY indexno");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(2 * kLinesEach));
    std::set<std::string> writers;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][0], std::to_string(i + 1)) << "line numbers are unique and without gaps";
        writers.insert(rows[i][1]);
    }
    EXPECT_EQ(writers, (std::set<std::string>{"import", "office"}));
    EXPECT_TRUE(boxTexts().empty());
}

// The order lock as the imports and the terminal server take it: a second
// writer of the same order waits until the first one's transaction ends,
// and then reads the line it added.
TEST_P(LineNumbers, ASecondWriterOfTheOrderWaitsForTheFirstsCommit)
{
    auto importer = onSecondConnection();
    ASSERT_GE(importer->connection(), 0);
    std::atomic<bool> held{false};
    std::string linesSeen;
    std::thread import;
    {
        frame::TransactionScope scope(out_->connection(), frame::Claim::Write);
        ASSERT_TRUE(goodslines::GoodsLine::LockOrder(out_->connection(), goodslines::kGoodsOutSide, "OUT1"));
        ASSERT_EQ(out_->AddNew(false), 1);
        import = std::thread([&] {
            frame::TransactionScope other(importer->connection(), frame::Claim::Write);
        if (!goodslines::GoodsLine::LockOrder(importer->connection(), goodslines::kGoodsOutSide, "OUT1")) return;
        held = true;
        std::string rows;
        frame::RunSql(importer->connection(), "SELECT count(*) FROM t_output WHERE orderno = 'OUT1'", {}, rows,
                      frame::kPlainBuffer);
        linesSeen = rows;
        other.Commit();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(held) << "the second writer took the order while the first held it";
    ASSERT_TRUE(scope.Commit());
}
import.join();
EXPECT_TRUE(held);
EXPECT_EQ(linesSeen, "1");
EXPECT_TRUE(boxTexts().empty());
}  // namespace

INSTANTIATE_TEST_SUITE_P(Dialects, LineNumbers, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace goodsout
}  // namespace goodsout
