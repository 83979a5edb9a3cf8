/*
 * Runs simulated handheld terminals and office workstations at the same time against one database,
 * then checks that the stock left there is what they booked. Run seeds twenty or so lots, opens a
 * connection per worker, starts a thread for each and joins them. A worker changes its own tally
 * after a booking has succeeded, so the tallies need no lock; once the threads are joined they are
 * added up and compare() sets them against the tables, one text for each difference. Setup stays
 * on one thread because the program object is shared, and its connection and result file are
 * switched for each workstation in turn.
 */
#include "mixed_load.h"

#include "sim/result_requests.h"
#include "sim/terminal_sim.h"

#include "dbbridge/odbc_connection.h"
#include "platform/ui/message.h"
#include "terminalserver/dispatch.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/fact_lack.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/stock/total.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/users/person.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace mixedload {
namespace {

namespace odbc = dbbridge::odbc;

// Large against the bookings, which move 1 to 9 units: after 11,111 issues of 9 a lot still holds
// one unit, so goods-out is not held up by an empty lot in a run of ordinary length.
constexpr long long kStartingStock = 100000;  // whole units a lot holds at first

// Lot k (from 0) is "L01" to "L20" in cell "C01" to "C20".
std::string numbered(char head, int k)
{
    // The test is on k while k + 1 is printed, hence 9 and not 10: k = 8 gives "09" and k = 9
    // gives "10".
    return head + std::string(k < 9 ? "0" : "") + std::to_string(k + 1);
}
std::string lotOf(int k)
{
    return numbered('L', k);
}
std::string cellOf(int k)
{
    return numbered('C', k);
}

long long wholeUnits(const std::string& decimal)
{
    // Rounds rather than cuts, so a decimal text read a hair under a whole number still gives that
    // number; empty text counts as 0.
    return decimal.empty() ? 0 : std::llround(std::stod(decimal));
}

// What every worker booked, whole units by lot, and the lot rows' sums.
struct Booked {
    // Net change from the starting stock, indexed by lot k and possibly negative. compare() adds
    // kStartingStock to it.
    std::vector<long long> stock = std::vector<long long>(kLots, 0);
    // Raised by goods-in and goods-out bookings alone. Counts and corrections change stock but
    // leave no goods-in or goods-out lot, so they stay out of these two.
    long long received = 0, issued = 0;
    void add(const Booked& other)
    {
        for (int k = 0; k < kLots; ++k) stock[std::size_t(k)] += other.stock[std::size_t(k)];
        received += other.received;
        issued += other.issued;
    }
};

// The boxes and log lines of every office thread, counted under a lock.
class OfficeWitness : public platform::ui::MessageResponder {
public:
    // Takes over the message responder and the log sink for as long as the object lives. It has to
    // exist before the workers start and outlive them, since the sink holds a pointer to it.
    OfficeWitness()
    {
        previous_ = platform::ui::setResponder(this);
        frame::SetLogSink([this](const std::string&, const std::string& cp932) {
            // "やり直します" in CP932, the line of a try run again.
            if (cp932.find("\x82\xe2\x82\xe8\x92\xbc\x82\xb5\x82\xdc\x82\xb7") != std::string::npos) ++retries;
            return 0;
        });
    }
    ~OfficeWitness() override
    {
        frame::SetLogSink({});
        platform::ui::setResponder(previous_);
    }
    // Answers at once with the default button, so a worker that raises a box goes on instead of
    // waiting for a person. Workers share the one responder, hence the lock.
    platform::ui::Button answer(const platform::ui::MessageRequest& r) override
    {
        std::lock_guard lock(mutex_);
        ++boxes;
        // Keeps the first ten texts as samples; boxes goes on counting past them.
        if (texts.size() < 10) texts.push_back(r.text);
        return r.defaultButton;
    }
    // Atomic because the log sink raises it without taking mutex_.
    std::atomic<int> retries{0};
    // Guarded by mutex_ together with texts while workers run. Run reads both without the lock,
    // after the threads are joined.
    int boxes = 0;
    std::vector<std::string> texts;

private:
    std::mutex mutex_;
    platform::ui::MessageResponder* previous_ = nullptr;
};

// Stops the workers at the plan's end: its operations, or its time.
class Clock {
public:
    // Keeps a reference to the plan, which must outlive the clock. Time counts from construction,
    // so it is made after the connections are open.
    explicit Clock(const Plan& plan) : plan_(plan), start_(std::chrono::steady_clock::now()) {}
    bool goOn(int done, int planned) const
    {
        // A duration above zero overrides the planned count: with 2 seconds and 10 operations
        // planned, a fast worker goes well past 10. The check falls between operations, so one
        // already begun runs to its end and may pass the limit.
        if (plan_.duration.count() > 0) return std::chrono::steady_clock::now() - start_ < plan_.duration;
        return done < planned;
    }
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    const Plan& plan_;
    std::chrono::steady_clock::time_point start_;
};

// One terminal: a line of its own out on it for each booking, its lot
// sent, then its result, as a handheld does.
struct Terminal {
    int number;
    std::unique_ptr<odbc::Connection> db;
    terminalserver::TerminalSlot slot;
    Booked booked;
    // Counted per booking, not per request: the lot and result frames of one booking add 1 to
    // commands, and at most 1 to refusals.
    int commands = 0, refusals = 0;

    // Makes the open line the two requests will refer to, in a transaction of its own. Returns
    // true only when the commit went through.
    bool seedLine(bool in, const std::string& order)
    {
        const std::string sql = std::string("INSERT INTO ") + (in ? "t_input" : "t_output") +
                                " (stock_no, orderno, indexno, item_code, item_type, status, procflag, typeflag) "
                                "VALUES ('01', ?, 1, 'P1', 'A', '1', '1', '0')";
        const odbc::TransactionReport r = db->transaction([&](odbc::Connection& c) {
            odbc::Statement s(c.env(), c.dbc(), "seed");
            return s.run(sql, {order}) ? odbc::WorkOutcome{} : odbc::WorkOutcome::failed(s);
        });
        return r.result == odbc::TransactionResult::Committed;
    }

    // Sends the lot frame and then the result frame for one new line. The first refusal ends the
    // booking and leaves the tally alone, so stock moved by a refused booking would show up in
    // compare().
    void book(const terminalserver::ServerData& data, const platform::Clock& clock, bool in, int k, long long units,
              int n)
    {
        // Terminal number and operation number make the order unique, as in "T2-0". compare()
        // relies on this when it takes two lot rows for one order line as a double booking.
        const std::string order = "T" + std::to_string(number) + "-" + std::to_string(n);
        if (!seedLine(in, order)) throw std::runtime_error("a terminal's line could not be made: " + order);
        sim::LotFields lot;
        lot.itemCode = "P1";
        lot.itemType = "A";
        lot.orderNo = order;
        lot.indexNo = 1;
        lot.cellNo = cellOf(k);
        lot.lotNo = lotOf(k);
        lot.subindex = 1;
        // 7 units go out as 700; the tally below keeps the 7.
        lot.quantity = units * 100;  // a terminal sends hundredths
        sim::ResultFields result;
        result.itemCode = "P1";
        result.itemType = "A";
        result.orderNo = order;
        result.indexNo = 1;
        result.quantity = units * 100;
        ++commands;
        for (const std::string& frame : {sim::request(number, in ? "0043" : "0044", sim::lotFields(lot)),
                                         sim::request(number, in ? "0011" : "0013", sim::resultFields(result))}) {
            const terminalserver::RequestFrame request(frame);
            const terminalserver::CommandRun r = terminalserver::RunCommand(request, data, &slot, clock, db.get());
            // The failed flag is tested first, so the reply is taken apart only for a command that
            // ran. Three characters from index 2 of its data must be "000" for the booking to go
            // on.
            if (r.failed || sim::Reply{r.reply}.data().substr(2, 3) != "000") {
                ++refusals;
                return;
            }
        }
        // Reached when both frames were accepted. 7 units in add 7 to the lot and to received; 7
        // units out take 7 from the lot and add 7 to issued.
        booked.stock[std::size_t(k)] += in ? units : -units;
        (in ? booked.received : booked.issued) += units;
    }
};

// One office workstation: its own program connection and record objects,
// made while the program's connection and result file were its own.
struct Workstation {
    int number;
    std::int32_t connection = -1;
    std::unique_ptr<goodsin::Cls_Input> in;
    std::unique_ptr<goodsout::Cls_Output> out;
    std::unique_ptr<goodsout::Cls_FactLack> lack;
    std::unique_ptr<stocktaking::Cls_Check> check;
    std::unique_ptr<stock::Cls_Total> total;
    Booked booked;
    std::map<std::string, int> done, failed;

    // Runs a statement on this workstation's connection, not the program's, which is -1 while the
    // threads run. Callers take 0 as success.
    std::int32_t run(const std::string& sql, const frame::SqlParams& params)
    {
        return frame::RunSql(connection, sql, params, frame::kExecuteOnly, frame::kFixedResult);
    }
    // The lot's book quantity, read under its row's lock in the caller's
    // transaction: what a count or a correction is made against.
    long long lockedBook(int k)
    {
        // Needs an open transaction on this connection, since the row lock lasts until that
        // transaction ends. Anything but exactly one row gives -1, which callers tell from a real
        // quantity by its sign.
        std::string row;
        if (frame::RunSql(connection,
                          "SELECT realnum FROM t_detail WHERE stock_no = '01' AND cellno = ? AND item_code = 'P1' AND "
                          "item_type = 'A' AND lotno = ? FOR UPDATE",
                          {cellOf(k), lotOf(k)}, row, frame::kPlainBuffer) != 1)
            return -1;
        return wholeUnits(frame::NthField(row, 1, "\t"));
    }

    // A template because the goods-in and goods-out records share these field names. The record
    // objects are reused from one operation to the next, so the fields are set afresh each time
    // before the caller adds its own.
    template <class Line>
    void fillLine(Line& line, const std::string& order, int k, long long units)
    {
        line.OrderNo = order;
        line.IIndex = 1;
        line.OrderDate = "2026/02/01";
        line.LotNo = lotOf(k);
        line.Period = "20271231";
        line.Item_Code = "P1";
        line.Item_Type = "A";
        line.StockNo = "01";
        line.CellNo = cellOf(k);
        line.MixNo = "1";
        line.DenoteNum = double(units);
        line.RealNum = double(units);
        line.RealDate = "2026-02-02 15:30:00";
        line.memo1 = "";
        line.ProcFlag = "0";
        line.Status = "0";
    }

    // Adds a line, then confirms it in full from a single lot. The tally moves after both steps
    // return 1; a line added but not confirmed counts as failed.
    bool goodsInConfirm(int k, long long units, int n)
    {
        const std::string order = "I" + std::to_string(number) + "-" + std::to_string(n);
        fillLine(*in, order, k, units);
        in->Supply_Code = "S1";
        in->Reason_Code = "101";
        in->sub_index = 1;
        if (in->AddNew(false) != 1) return false;
        // Set between the two calls: the line is added with status "0" from fillLine and confirmed
        // with "3".
        in->Status = "3";
        if (in->ConfirmResult({{.lotNo = lotOf(k), .subIndex = 1, .quantity = double(units)}}) != 1) return false;
        booked.stock[std::size_t(k)] += units;
        booked.received += units;
        return true;
    }
    // The mirror of goodsInConfirm, with the lot taken from the record's own fields: fillLine has
    // set its number, cell and quantity, and subindex is 1.
    bool goodsOutConfirm(int k, long long units, int n)
    {
        const std::string order = "O" + std::to_string(number) + "-" + std::to_string(n);
        fillLine(*out, order, k, units);
        out->GroupNo = "001";
        out->Dest_Code = "D1";
        out->Reason_Code = "201";
        out->OperateID = "clerk";
        out->subindex = 1;
        if (out->AddNew(false) != 1) return false;
        out->Status = "3";
        if (out->ConfirmLot() != 1) return false;
        booked.stock[std::size_t(k)] -= units;
        booked.issued += units;
        return true;
    }
    // Records a shortage and runs the allocation over it. The tally is left alone, so compare()
    // expects allocation to leave the lots' real quantity as it was. A result of 0 counts as done,
    // a negative one as failed.
    bool allocate(long long units, int n)
    {
        const std::string order = "A" + std::to_string(number) + "-" + std::to_string(n);
        if (run("INSERT INTO t_lack (orderno, indexno, subindexno, item_code, item_type, denotenum, status) VALUES (?, "
                "1, 0, 'P1', 'A', ?, '0')",
                {order, frame::SqlValue::integer(units)}) != 0)
            return false;
        std::int16_t mode = goodsout::kShortageAllocation;
        return lack->AllowanceMake(mode) >= 0;
    }
    // Counts lot k as its book quantity plus the difference. The check line is inserted before the
    // retried block, so a second try does not insert it again.
    bool stocktakingConfirm(int k, long long difference, int n)
    {
        const std::string order = "S" + std::to_string(number) + "-" + std::to_string(n);
        if (run("INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, mix_no, lotno, "
                "status, "
                "reason_code, period, procflag, orderdate) VALUES (?, 1, 'P1', 'A', '01', ?, '1', ?, '0', '3001', "
                "'20271231', '1', '20260203')",
                {order, cellOf(k), lotOf(k)}) != 0)
            return false;
        check->OrderNo = order;
        check->IIndex = 1;
        check->Item_Code = "P1";
        check->Item_Type = "A";
        check->StockNo = "01";
        check->CellNo = cellOf(k);
        check->MixNo = "1";
        check->LotNo = lotOf(k);
        check->RealDate = "2026-02-03 09:00:00";
        // The count against the book as it stands under the row's lock,
        // and the confirmation in the same transaction, run again whole.
        const bool confirmed = frame::RetryConflicts(connection, [&] {
            // A new transaction for each try, and the book is read again inside it, because
            // another worker may have changed the lot since the last one. With a book of 100012
            // and a difference of -2 the count is 100010.
            frame::TransactionScope scope(connection, frame::Claim::Write);
            const long long book = lockedBook(k);
            if (book < 0) return false;
            check->OldNum = double(book);
            check->RealNum = double(book + difference);
            return check->ConfirmLine() == stocktaking::ConfirmResult::Confirmed && scope.Commit();
        });
        // Outside the retried block, so a confirmation that took three tries is tallied once.
        if (confirmed) booked.stock[std::size_t(k)] += difference;
        return confirmed;
    }
    // Corrects a lot by hand to book plus difference, under the same lock and retry pattern as the
    // stocktaking. An empty result text means the lots were saved.
    bool correct(int k, long long difference)
    {
        total->MatCode = "P1";
        total->MatType = "A";
        const bool saved = frame::RetryConflicts(connection, [&] {
            frame::TransactionScope scope(connection, frame::Claim::Write);
            const long long book = lockedBook(k);
            if (book < 0) return false;
            // Passes both the new quantity and the one it was based on. The row lock keeps the
            // second one true until the commit.
            const stock::Cls_Total::LotsSaved s = total->UpdItemLots({{.stockNo = "01",
                                                                       .cellNo = cellOf(k),
                                                                       .lotNo = lotOf(k),
                                                                       .period = "20271231",
                                                                       .realNum = std::to_string(book + difference),
                                                                       .quantityRead = std::to_string(book),
                                                                       .deleted = false}});
            return s.result.empty() && scope.Commit();
        });
        if (saved) booked.stock[std::size_t(k)] += difference;
        return saved;
    }
};

// Master data and one lot in each cell, so lot k is found in cell k alone.
void seed(const platform::testing::TestDatabase& db)
{
    db.exec(
        "INSERT INTO t_stock (stockno, name, type, cellflag, mixflag, flag1, callout, fifoflag) VALUES ('01', "
        "'部品倉庫', '2', '0', '0', '0', '31', '0')");
    db.exec(
        "INSERT INTO t_item (code, type, name, stock_no, cellno, content) VALUES ('P1', 'A', '部品一', '01', "
        "'C01', 0)");
    db.exec("INSERT INTO t_supply (code, name) VALUES ('S1', '仕入先一')");
    db.exec("INSERT INTO t_dest (code, name) VALUES ('D1', '出荷先一')");
    for (int k = 0; k < kLots; ++k) {
        db.exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', '" + cellOf(k) + "', '00')");
        // The day is 1 + k % 9, which keeps it to one digit after the "0": k = 0 gives 01, k = 8
        // gives 09 and k = 9 starts again at 01.
        db.exec(
            "INSERT INTO t_detail (stock_no, cellno, mixno, item_code, item_type, lotno, period, realnum, innum, "
            "outnum, firstindate) VALUES ('01', '" +
            cellOf(k) + "', '1', 'P1', 'A', '" + lotOf(k) + "', '20271231', " + std::to_string(kStartingStock) +
            ", 0, 0, '2026-01-0" + std::to_string(1 + k % 9) + " 08:00:00')");
    }
}

// Adds one text per difference and leaves imbalances untouched when the books agree. It must run
// after the workers have finished, as it reads the tables in several separate queries.
void compare(const platform::testing::TestDatabase& db, const Booked& booked, std::vector<std::string>& imbalances)
{
    // Rows of the same cell and lot are summed, so a lot split over several rows still compares as
    // one quantity.
    std::map<std::string, long long> stock;
    for (const auto& row : db.query("SELECT cellno, lotno, realnum FROM t_detail WHERE item_code = 'P1'"))
        stock[row[0] + "/" + row[1]] += wholeUnits(row[2]);
    for (int k = 0; k < kLots; ++k) {
        const std::string key = cellOf(k) + "/" + lotOf(k);
        const long long expected = kStartingStock + booked.stock[std::size_t(k)];
        // A lot whose row has vanished reads as 0 here and is reported, since looking up a missing
        // key creates it with 0.
        if (stock[key] != expected)
            imbalances.push_back(key + ": stock " + std::to_string(stock[key]) + ", booked " +
                                 std::to_string(expected));
        // Takes the expected lots out, so what is left for the next loop is stock in a cell and
        // lot that were never seeded.
        stock.erase(key);
    }
    for (const auto& [key, units] : stock)
        imbalances.push_back(key + ": a stock row nobody booked, " + std::to_string(units));
    // An empty table sums to 0. A query that gives no row at all becomes -1, which no tally can
    // equal, so it is reported instead of passing as nothing booked.
    const auto sum = [&](const char* table) {
        const auto rows = db.query(std::string("SELECT coalesce(sum(realnum), 0) FROM ") + table);
        return rows.empty() ? -1 : wholeUnits(rows[0][0]);
    };
    if (const long long r = sum("t_input_detail"); r != booked.received)
        imbalances.push_back("goods-in lots: " + std::to_string(r) + ", received " + std::to_string(booked.received));
    if (const long long i = sum("t_output_detail"); i != booked.issued)
        imbalances.push_back("goods-out lots: " + std::to_string(i) + ", issued " + std::to_string(booked.issued));
    // Finds a line booked twice even where the sums happen to agree. Each line here is booked with
    // one lot, so a second row for the same order and index is one too many.
    for (const char* table : {"t_input_detail", "t_output_detail"})
        for (const auto& row : db.query(std::string("SELECT orderno, indexno, count(*) FROM ") + table +
                                        " GROUP BY orderno, indexno HAVING count(*) > 1"))
            imbalances.push_back(std::string(table) + " " + row[0] + "-" + row[1] + ": booked " + row[2] + " times");
}

}  // namespace

// Expects tables without these master rows or lots, since it seeds them itself. Throws when a
// connection or its isolation cannot be set up; differences in stock come back through imbalances
// instead.
Figures Run(const platform::testing::TestDatabase& db, const platform::testing::TempRoot& root, const Plan& plan,
            std::vector<std::string>& imbalances)
{
    seed(db);
    frame::Program& program = frame::program();
    program.DbDialect = static_cast<std::int16_t>(db.dbType());
    users::loginUser() = {"clerk", "係員", "1"};
    OfficeWitness witness;
    frame::InstallBridgeMessages();

    terminalserver::ServerData data;
    data.warehouses[1] = {"倉庫一", "01", "1", "1", "0", "0", "1", true};
    // Sized once, before the threads start: they work on references to its elements, so it must
    // not grow or shrink while they run.
    std::vector<Terminal> terminals(std::size_t(plan.terminals));
    for (int t = 0; t < plan.terminals; ++t) {
        Terminal& terminal = terminals[std::size_t(t)];
        terminal.number = t + 1;
        terminal.slot.number = t + 1;
        std::string error;
        terminal.db = odbc::Connection::open({db.dsn(), "", "", {}}, &error);
        if (!terminal.db || !terminal.db->isolate(odbc::Isolation::ReadCommitted, &error))
            throw std::runtime_error("a terminal's connection: " + error);
    }
    std::vector<Workstation> workstations(std::size_t(plan.workstations));
    // Saved because the loop below points the shared result file at a different path for each
    // workstation.
    const frame::RootPaths paths = program.paths;
    for (int w = 0; w < plan.workstations; ++w) {
        Workstation& ws = workstations[std::size_t(w)];
        ws.number = w + 1;
        ws.connection = frame::OpenDb(db.dsn(), "", "");
        if (ws.connection < 0) throw std::runtime_error("a workstation's connection");
        // Set for the whole session, so it holds for the transactions the record objects open
        // later as well as for those opened here.
        if (plan.serializableOffice &&
            frame::RunSql(ws.connection, "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL SERIALIZABLE", {},
                          frame::kExecuteOnly, frame::kFixedResult) != 0)
            throw std::runtime_error("a workstation's isolation");
        // Switched before the record objects are made, so that each set is built under its own
        // connection and its own result file, SQLTemp1.txt for the first workstation.
        program.DbConnection = ws.connection;
        program.paths.queryResultFile = (root.tmp() / ("SQLTemp" + std::to_string(ws.number) + ".txt")).string();
        ws.in = std::make_unique<goodsin::Cls_Input>();
        ws.out = std::make_unique<goodsout::Cls_Output>();
        ws.lack = std::make_unique<goodsout::Cls_FactLack>();
        ws.check = std::make_unique<stocktaking::Cls_Check>();
        ws.total = std::make_unique<stock::Cls_Total>();
    }
    // Put back before any thread starts; from here on the workers share the program object and
    // must not depend on a current connection in it.
    program.DbConnection = -1;
    program.paths = paths;

    // Terminals see the same time throughout, so the times they book do not depend on when the run
    // takes place.
    const platform::FixedClock terminalClock{platform::makeLocalTime(2026, 2, 3, 9, 0)};
    // Made here so that opening the connections does not use up the plan's duration.
    const Clock clock(plan);
    std::vector<std::thread> threads;
    for (int t = 0; t < plan.terminals; ++t)
        threads.emplace_back([&, t] {
            Terminal& terminal = terminals[std::size_t(t)];
            std::mt19937 random(plan.seed * 1000 + unsigned(t));
            for (int n = 0; clock.goOn(n, plan.terminalOperations); ++n)
                terminal.book(data, terminalClock, random() % 2 == 0, int(random() % kLots), 1 + random() % 9, n);
        });
    for (int w = 0; w < plan.workstations; ++w)
        threads.emplace_back([&, w] {
            Workstation& ws = workstations[std::size_t(w)];
            std::mt19937 random(plan.seed * 1000 + 500 + unsigned(w));
            for (int n = 0; clock.goOn(n, plan.officeOperations); ++n) {
                const OfficeWork kind = plan.officeWork[random() % plan.officeWork.size()];
                const int k = int(random() % kLots);
                const long long units = 1 + random() % 9;
                const long long difference = static_cast<long long>(random() % 7) - 3;
                bool ok = false;
                switch (kind) {
                    case OfficeWork::GoodsInConfirm:
                        ok = ws.goodsInConfirm(k, units, n);
                        break;
                    case OfficeWork::GoodsOutConfirm:
                        ok = ws.goodsOutConfirm(k, units, n);
                        break;
                    case OfficeWork::Allocation:
                        ok = ws.allocate(units, n);
                        break;
                    case OfficeWork::StocktakingConfirm:
                        ok = ws.stocktakingConfirm(k, difference, n);
                        break;
                    case OfficeWork::Correction:
                        ok = ws.correct(k, difference);
                        break;
                }
                ++(ok ? ws.done : ws.failed)[kOfficeWorkNames[static_cast<int>(kind)]];
            }
        });
    for (std::thread& t : threads) t.join();

    Figures figures;
    figures.seconds = clock.seconds();
    Booked booked;
    for (Terminal& t : terminals) {
        booked.add(t.booked);
        figures.terminalCommands += t.commands;
        figures.terminalRefusals += t.refusals;
        t.db.reset();
    }
    for (Workstation& ws : workstations) {
        booked.add(ws.booked);
        for (const auto& [kind, n] : ws.done) figures.officeDone[kind] += n;
        for (const auto& [kind, n] : ws.failed) figures.officeFailed[kind] += n;
        ws.in.reset();
        ws.out.reset();
        ws.lack.reset();
        ws.check.reset();
        ws.total.reset();
        program.DbConnection = ws.connection;
        frame::CloseDb();
        program.DbConnection = -1;
    }
    figures.retries = witness.retries;
    figures.boxes = witness.boxes;
    figures.failures = witness.texts;
    compare(db, booked, imbalances);
    users::loginUser() = {};
    return figures;
}

}  // namespace mixedload
