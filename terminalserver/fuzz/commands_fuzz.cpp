// Any request of the line, result, inquiry, stocktaking, inspection, set-up, cancel, urgent-entry and master-list
// commands, run as the workers run it (RunCommand, one transaction) on a small SQLite warehouse: every reply must be a
// whole frame with a reply code, and no line may be left in a status the commands do not write ('0' to '5' but '2':
// taken, done, held, inspected).
#include "terminalserver/dispatch.h"

#include "platform/fuzzing.h"
#include "platform/testing.h"

#include <array>
#include <cstdint>
#include <memory>

using namespace terminalserver;
namespace odbc = dbbridge::odbc;

namespace {

// The commands whose requests the first byte picks; a request that starts
// with STX is taken as a whole frame instead.
constexpr std::array<const char*, 32> kCodes{"0001", "0002", "0003", "0004", "0031", "0032", "0033", "0034",
                                             "0022", "0025", "0027", "0041", "0005", "0035", "0015", "0016",
                                             "0008", "0017", "0060", "0050", "0051", "0053", "0021", "0042",
                                             "0048", "0049", "0061", "0018", "0019", "0009", "0052", "0054"};

struct Warehouse {
    platform::testing::TempRoot root;
    std::unique_ptr<platform::testing::TestDatabase> db = platform::testing::TestDatabase::sqlite(root);
    std::unique_ptr<odbc::Connection> connection;
    ServerData data;
    TerminalTable terminals;
    platform::FixedClock clock{platform::makeLocalTime(2026, 12, 28, 10, 0)};

    Warehouse()
    {
        db->exec("INSERT INTO t_item (code, type, name) VALUES ('A', 'T', 'a'), ('B', 'T', 'b')");
        db->exec("INSERT INTO t_reason (code, name, updateflag) VALUES ('R1', 'reason', '1')");
        db->exec("INSERT INTO t_unit (code, name) VALUES ('U1', 'unit')");
        db->exec("INSERT INTO t_person (id, name, password, userlevel) VALUES ('u', 'n', 'p', '0')");
        db->exec("INSERT INTO t_goods (code, symbol, name, class_code) VALUES ('G1', 's', 'g', 'K')");
        db->exec(
            "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, realnum, firstindate) VALUES "
            "('01', 'K1', 'A', 'T', 'L1', 5, '2026-01-01 00:00:00')");
        for (const char* table : {"t_input", "t_output"})
            db->exec(std::string("INSERT INTO ") + table +
                     " (orderno, indexno, item_code, item_type, stock_no, cell_no, status, procflag) VALUES "
                     "('S1', 1, 'A', 'T', '01', 'C1', '0', '1'), ('S1', 2, 'B', 'T', '01', 'C2', '5', '1')");
        db->exec(
            "INSERT INTO t_check (orderno, indexno, item_code, item_type, stock_no, cell_no, lotno, status, procflag) "
            "VALUES ('S1', 1, 'A', 'T', '01', 'K1', 'L1', '0', '1'), ('S1', 2, 'B', 'T', '01', 'C2', 'L2', '1', '1')");
        db->exec(
            "INSERT INTO t_relation (parent_cd, sub_cd, relation_flg, num, order_flg) VALUES ('G1', 'A', '2', 2, 1), "
            "('G1', 'S', '1', 1, 2), ('S', 'B', '2', 1, 1), ('S', 'G1', '1', 1, 2)");
        db->exec(
            "INSERT INTO t_combination (designationid, indexno, currentnum, artcd, artname, stockcd, pic2b) VALUES "
            "('D1', 1, 1, 'G1', 'g', 'A', 0), ('D1', 2, 1, 'G1', 'g', 'B', NULL)");
        db->exec(
            "INSERT INTO t_combination_detail (designationid, indexno, subindexno, currentnum, stockcd, pic2b) VALUES "
            "('D1', 1, 1, 1, 'A', 0)");
        db->exec("INSERT INTO t_total (stock_no, cellno, mixno) VALUES ('01', 'K1', '00'), ('01', 'K2', '00')");
        std::string error;
        connection = odbc::Connection::open({db->dsn(), "", "", {}}, &error);
        if (!connection) platform::fuzzing::fail("cannot open the fuzz database");
        // Each CallOut kind and location rule has a warehouse.
        const char* callouts[] = {"11", "22", "33", "99", "13"};
        for (int n = 1; n <= 5; ++n) {
            WarehouseEntry& w = data.warehouses[std::size_t(n)];
            w = {"w", callouts[n - 1], "1", "1", n % 2 ? "0" : "1", std::to_string(n % 3), "1", true};
        }
        for (int t = 1; t <= kTerminals; ++t) terminals.slot(t)->warehouseList = "01,02,03,04,05";
    }
    // The first value of the statement's first row ("" without one), on
    // the fuzz program's own connection: one statement costs no new link.
    std::string run(const std::string& sql)
    {
        std::string value;
        connection->transaction([&](odbc::Connection& c) {
            odbc::Statement s(c.env(), c.dbc(), "fuzz");
            if (!s.run(sql)) return odbc::WorkOutcome::failed(s);
            if (s.columnCount() > 0 && s.fetch()) value = s.utf8Value(1, 32).value_or("");
            return odbc::WorkOutcome{};
        });
        return value;
    }
};

std::string frameOf(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] == 0x02) return std::string(reinterpret_cast<const char*>(data), size);
    char head[16];
    std::snprintf(head, sizeof head, "\x02%02uh%04zu", unsigned(data[0] % 12), rest.size() + 4);
    return std::string(head) + kCodes[data[0] % kCodes.size()] + std::string(rest) + "\x03";
}

bool isFrame(const std::string& reply)
{
    if (reply.size() < 13 || reply.front() != 0x02 || reply.back() != 0x03) return false;
    if (LeadingNumber(std::string_view(reply).substr(4, 4)) + 9 != std::int64_t(reply.size())) return false;
    for (char c : reply.substr(8, 4))
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Warehouse w;
    if (size == 0) return 0;
    RequestFrame request(frameOf(data, size));
    CommandRun run = RunCommand(request, w.data, w.terminals.slot(request.terminal()), w.clock, w.connection.get());
    if (!isFrame(run.reply)) platform::fuzzing::fail("the reply is no frame");
    for (const char* table : {"t_input", "t_output"}) {
        if (w.run(std::string("SELECT COUNT(*) FROM ") + table + " WHERE status NOT IN ('0', '1', '3', '4', '5')") !=
            "0")
            platform::fuzzing::fail("a line in a status no command writes");
        // The next input starts from the same lines again: the lot rows and
        // the lines worked without instruction go, the instructed ones are reset.
        w.run(std::string("DELETE FROM ") + table + "_detail");
        w.run(std::string("DELETE FROM ") + table + " WHERE typeflag = '2'");
        w.run(std::string("UPDATE ") + table + " SET status = CASE indexno WHEN 2 THEN '5' ELSE '0' END");
    }
    if (w.run("SELECT COUNT(*) FROM t_check WHERE status NOT IN ('0', '1', '3')") != "0")
        platform::fuzzing::fail("a stocktaking line in a status no command writes");
    w.run("DELETE FROM t_check WHERE orderno <> 'S1' OR indexno > 2");
    w.run("UPDATE t_check SET status = CASE indexno WHEN 2 THEN '1' ELSE '0' END, realnum = NULL, oldnum = NULL");
    w.run("UPDATE t_detail SET realnum = 5 WHERE lotno = 'L1'");
    // What the product orders, charge checks and moves changed.
    w.run("DELETE FROM t_product");
    w.run("UPDATE t_combination SET pic2b = 0");
    w.run("UPDATE t_combination_detail SET pic2b = 0");
    w.run("DELETE FROM t_detail WHERE NOT (stock_no = '01' AND cellno = 'K1' AND lotno = 'L1')");
    w.run("UPDATE t_item SET stock_no = NULL, cellno = NULL");
    return 0;
}
