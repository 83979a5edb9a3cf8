// The master tables the commands use for the whole run, loaded once at
// start from the warehouse database.
#pragma once

#include "dbbridge/odbc_connection.h"
#include "terminalserver/records.h"

#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

// The trace text of a start-up attempt whose connection failed at step.
std::string_view OpenFailureText(dbbridge::odbc::Connection::Step step);

// Every t_stock row but "00" into the entry of its number (0-99); false
// with the driver's text in error when the query fails.
bool LoadWarehouses(dbbridge::odbc::Connection& db, std::vector<WarehouseEntry>& warehouses, std::string* error);

// Code (trailing blanks cut) and name of the first kPartnerEntries rows of
// t_supply or t_dest, in the order the database returns them; false with
// the statement and the driver's text in error when the query fails.
inline constexpr std::size_t kPartnerEntries = 200;
bool LoadSuppliers(dbbridge::odbc::Connection& db, std::vector<CodeName>& suppliers, std::string* error);
bool LoadDestinations(dbbridge::odbc::Connection& db, std::vector<CodeName>& destinations, std::string* error);

}  // namespace terminalserver
