// The value forms the goods-in queries write in their column tables, put in
// for each dialect in one place: N(col) a quantity as text, D(col) a date
// as "yyyy/mm/dd", K(col) a date as yyyymmdd, P(count) a share of the
// group's rows as a percentage text. The same text on both databases.
#pragma once

#include <string>

namespace goodsin {

std::string expandedForms(std::string text);

}  // namespace goodsin
