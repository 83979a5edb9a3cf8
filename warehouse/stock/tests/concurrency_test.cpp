// The terminal server books while the office moves and corrects stock: a
// second connection, on its own thread, books the same item 1000 times
// while moves and corrections run here, and afterwards the item's stock is
// what it was plus exactly what was booked.
#include "stock_fixture.h"

#include <atomic>
#include <thread>

namespace stock {
namespace {

using namespace stock::testing;

class Concurrency : public StockTest<Dialect> {};

TEST_P(Concurrency, StockIsConservedWhileAnotherConnectionBooks)
{
    db_->exec(partRow("P", "T", "02", "A1"));
    db_->exec(detailRow("02", "A1", "P", "T", "L1", "10"));
    db_->exec(detailRow("02", "A2", "P", "T", "L2", "2.5"));
    db_->exec(detailRow("02", "A3", "P", "T", "LM", "1"));
    const double before = itemStockNumber("P", "T");
    constexpr int kBookings = 1000;
    std::atomic<int> booked{0};
    std::atomic<bool> done{false};
    // The terminal server's goods-in booking: an upsert on the row's
    // identity, adding 1 (every 10th a thousandth) to a lot in one of the
    // two cells the office moves between.
    std::thread terminal([&] {
        platform::testing::TestDatabase::Session terminalConnection(*db_);
        for (int i = 0; i < kBookings; ++i) {
            const std::string cell = i % 2 ? "A1" : "A2";
            const std::string qty = i % 10 ? "1" : "0.001";
            try {
                terminalConnection.exec(
                    "INSERT INTO t_detail (stock_no,cellno,mixno,item_code,item_type,lotno,realnum) VALUES "
                    "('02','" +
                    cell + "','1','P','T','L" + std::to_string(i % 3) + "'," + qty +
                    ") ON CONFLICT (stock_no,cellno,item_code,item_type,lotno) DO UPDATE "
                    "SET realnum = t_detail.realnum + excluded.realnum");
                booked += i % 10 ? 1000 : 1;  // in thousandths
            } catch (const std::exception&) {
                // a refused booking books nothing; the terminal retries it later
            }
        }
        done = true;
    });
    int moves = 0, failedMoves = 0, corrections = 0;
    double corrected = 1;  // LM's quantity as the office last set it
    total_.MatCode = "P";
    total_.MatType = "T";
    total_.OldStock_No = total_.Stock_No = "02";
    total_.UpdateDate = "2026-02-03";
    while (!done) {
        const bool there = moves % 2 == 0;
        total_.OldCellNo = there ? "A1" : "A2";
        total_.CellNo = there ? "A2" : "A1";
        (total_.UpdateItem().empty() ? moves : failedMoves)++;
        total_.CellNo = "A3";
        total_.LotNo = "LM";
        total_.RealNum = std::to_string(corrections % 7) + ".5";
        std::int16_t del = 0;
        if (total_.UpdDetail(del).empty()) corrected = corrections % 7 + 0.5;
        ++corrections;
    }
    terminal.join();
    EXPECT_GT(moves, 0);
    EXPECT_GT(booked.load(), 0);
    EXPECT_NEAR(itemStockNumber("P", "T"), before + booked / 1000.0 + (corrected - 1), 1e-6)
        << moves << " moves, " << failedMoves << " refused, " << corrections << " corrections";
    // The corrected lot lies in a cell that no move touched.
    EXPECT_EQ(one("SELECT count(*) FROM t_detail WHERE lotno = 'LM' AND cellno = 'A3'"), "1");
}

INSTANTIATE_TEST_SUITE_P(Dialects, Concurrency, ::testing::Values(Dialect::SQLite, Dialect::PostgreSQL), dialectName);

}  // namespace
}  // namespace stock
