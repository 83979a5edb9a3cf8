// The print records of the production order screen: the order list per
// product class (head, rows, foot) and one order label per group of open
// order lines, and the label rows' query.
#pragma once

#include <cstdint>
#include <string>

namespace kit {
class ResultRow;
}  // namespace kit

namespace production::pplan {

// A list row of the print list as its data record: fourteen quoted fields.
std::string ListRecord(const kit::ResultRow& row);
// The head record of a class group: the date of its first row.
std::string ListHead(const kit::ResultRow& first);
// The foot record: the group's row count and its quantity sum.
std::string ListFoot(std::int32_t rows, double sum);
// The group's sum after one more quantity, taken to the nearest whole
// number (halves to even) at every step, as the list has always printed it.
double AddToFootSum(double sum, double quantity);
// A label row as its record: seven quoted fields.
std::string LabelRecord(const kit::ResultRow& row);


}  // namespace production::pplan
