#include "terminalserver/masters.h"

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
        while (s.fetch())
            if (!row(s)) break;
        return {};
    });
    if (r.result != odbc::TransactionResult::Committed && error) *error = r.last.message;
    return r.result == odbc::TransactionResult::Committed;
}

// A NULL reads as the empty text rather than the previous row's value.
std::string text(const odbc::Statement& s, int column, std::size_t width)
{
    return s.utf8Value(column, width).value_or("");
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

}  // namespace

bool LoadWarehouses(odbc::Connection& db, std::vector<WarehouseEntry>& warehouses, std::string* error)
{
    warehouses.assign(100, WarehouseEntry{});
    return readMaster(
        db, "t_stock",
        "SELECT stockno, name, callout, inmode, outmode, cellflag, fifoflag, mixflag FROM t_stock WHERE stockno <> ?",
        {std::string("00")},
        [&](const odbc::Statement& s) {
            std::string number = text(s, 1, 2);
            if (number.size() != 2 || number[0] < '0' || number[0] > '9' || number[1] < '0' || number[1] > '9')
                return true;
            WarehouseEntry& w = warehouses[std::size_t((number[0] - '0') * 10 + (number[1] - '0'))];
            w = {text(s, 2, 80), text(s, 3, 2), text(s, 4, 1), text(s, 5, 1),
                 text(s, 6, 1),  text(s, 7, 1), text(s, 8, 1), true};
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
