#include "terminalserver/masters.h"

namespace terminalserver {

namespace odbc = dbbridge::odbc;

bool LoadWarehouses(odbc::Connection& db, std::vector<WarehouseEntry>& warehouses, std::string* error)
{
    warehouses.assign(100, WarehouseEntry{});
    odbc::TransactionReport r = db.transaction([&](odbc::Connection& c) -> odbc::WorkOutcome {
        odbc::Statement s(c.env(), c.dbc(), "t_stock");
        // One text for both dialects: nothing here differs between them.
        if (!s.run("SELECT stockno, name, callout, inmode, outmode, cellflag, fifoflag, mixflag FROM t_stock "
                   "WHERE stockno <> ?",
                   {std::string("00")}))
            return odbc::WorkOutcome::failed(s);
        while (s.fetch()) {
            std::string number = s.utf8Value(1, 2).value_or("");
            if (number.size() != 2 || number[0] < '0' || number[0] > '9' || number[1] < '0' || number[1] > '9')
                continue;
            WarehouseEntry& w = warehouses[std::size_t((number[0] - '0') * 10 + (number[1] - '0'))];
            // A NULL reads as the empty text rather than the previous row's value.
            auto text = [&](int column, std::size_t width) { return s.utf8Value(column, width).value_or(""); };
            w = {text(2, 80), text(3, 2), text(4, 1), text(5, 1), text(6, 1), text(7, 1), text(8, 1), true};
        }
        return {};
    });
    if (r.result != odbc::TransactionResult::Committed && error) *error = r.last.message;
    return r.result == odbc::TransactionResult::Committed;
}

}  // namespace terminalserver
