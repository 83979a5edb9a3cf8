#include "terminalserver/masters.h"

#include <array>
#include <charconv>
#include <functional>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// Runs one master query as a unit of work and hands over its rows; false
// with the driver's text in error when it fails.
bool readMaster(odbc::Connection& db, const char* name, const std::string& statement, const odbc::Parameters& params,
                const std::function<bool(const odbc::Statement&)>& row, std::string* error)
{
    odbc::TransactionReport r = db.transaction([&](odbc::Connection& c) -> odbc::WorkOutcome {
        odbc::Statement s(c.env(), c.dbc(), name);
        if (!s.run(statement, params)) return odbc::WorkOutcome::failed(s);
        try {
            while (s.fetch())
                if (!row(s)) break;
        } catch (const odbc::BridgeError& e) {  // a fetch or a value the driver refused
            return {false, "", e.what()};
        }
        return {};
    });
    // The statement as it stands beside the driver's text.
    if (r.result != odbc::TransactionResult::Committed && error) *error = statement + " : " + r.last.message;
    return r.result == odbc::TransactionResult::Committed;
}

// A NULL reads as the empty text rather than the previous row's value.
std::string text(const odbc::Statement& s, int column, std::size_t width)
{
    return s.utf8Value(column, width).value_or("");
}

// Numbers as the driver writes them; NULL reads as 0, and a value that is
// no number fails the load with the column's name.
std::int64_t integer(const odbc::Statement& s, int column)
{
    std::optional<std::string> v = s.utf8Value(column, 32);
    std::int64_t n = 0;
    if (v && std::from_chars(v->data(), v->data() + v->size(), n).ec != std::errc{})
        throw odbc::BridgeError("t_stock column " + std::to_string(column) + ": " + *v + " is not a whole number");
    return n;
}

Quantity quantity(const odbc::Statement& s, int column)
{
    std::optional<std::string> v = s.utf8Value(column, 48);
    if (!v) return {};
    std::optional<Quantity> q = Quantity::parse(*v);
    if (!q) throw odbc::BridgeError("t_stock column " + std::to_string(column) + ": " + *v + " is not a number");
    return *q;
}

std::string trimmedRight(std::string s)
{
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// One text for both dialects: nothing in these statements differs between
// them. No order is asked for: the lists come as the database returns them.
bool loadPartners(odbc::Connection& db, const char* table, const char* statement, std::vector<CodeName>& partners,
                  std::string* error)
{
    partners.clear();
    return readMaster(
        db, table, statement, {},
        [&](const odbc::Statement& s) {
            // Widths in UTF-8 bytes: room for the wire's CP932 widths.
            partners.push_back({trimmedRight(text(s, 1, 32)), text(s, 2, 160)});
            return partners.size() < kPartnerEntries;
        },
        error);
}

using Step = odbc::Connection::Step;
constexpr std::array<std::pair<Step, std::string_view>, 5> kOpenFailures{{
    {Step::Environment, "DB接続失敗：ENV取得失敗"},
    {Step::OdbcVersion, "DB接続失敗：ATTR設定失敗"},
    {Step::ConnectionHandle, "DB接続失敗：DBC取得失敗"},
    {Step::Connect, "DB接続失敗：接続エラー"},
    {Step::Transactions, "DB接続失敗：トランザクション設定失敗"},
}};

}  // namespace

std::string_view OpenFailureText(Step step)
{
    for (const auto& [s, text] : kOpenFailures)
        if (s == step) return text;
    return "DB接続失敗";
}

bool LoadWarehouses(odbc::Connection& db, std::vector<WarehouseEntry>& warehouses, std::string* error)
{
    warehouses.assign(100, WarehouseEntry{});
    return readMaster(
        db, "t_stock",
        "SELECT stockno, name, type, maxbank, maxbay, maxlevel, maxmix, weightunit, length, height, width, "
        "maxweight, callout, inmode, outmode, cellflag, fifoflag, mixflag FROM t_stock WHERE stockno <> ?",
        {std::string("00")},
        [&](const odbc::Statement& s) {
            std::string number = text(s, 1, 2);
            if (number.size() != 2 || number[0] < '0' || number[0] > '9' || number[1] < '0' || number[1] > '9')
                return true;
            WarehouseEntry& w = warehouses[std::size_t((number[0] - '0') * 10 + (number[1] - '0'))];
            w = {text(s, 2, 80), text(s, 13, 2), text(s, 14, 1), text(s, 15, 1),
                 text(s, 16, 1), text(s, 17, 1), text(s, 18, 1), true};
            w.rack = {text(s, 3, 1), integer(s, 4),  integer(s, 5),   integer(s, 6),   integer(s, 7),
                      text(s, 8, 1), quantity(s, 9), quantity(s, 10), quantity(s, 11), quantity(s, 12)};
            return true;
        },
        error);
}

bool LoadSuppliers(odbc::Connection& db, std::vector<CodeName>& suppliers, std::string* error)
{
    return loadPartners(db, "t_supply", "SELECT code, name FROM t_supply", suppliers, error);
}

bool LoadDestinations(odbc::Connection& db, std::vector<CodeName>& destinations, std::string* error)
{
    return loadPartners(db, "t_dest", "SELECT code, name FROM t_dest", destinations, error);
}

}  // namespace terminalserver
