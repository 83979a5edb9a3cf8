// What the stock data class's operations share: quantities rounded once on
// their way in, dates from the program's clock and the rack look-up.
#pragma once

#include "warehouse/frame/database.h"

#include <string>

namespace stock::detail {

using frame::same;

// The quantity text rounded to the [SYSTEM] NUMPRECISION decimals (at most
// the three the columns keep), as it is bound; empty text reads as 0.
// False, with out untouched, when the text is no number.
bool roundedQuantity(const std::string& text, std::string& out);
// The same for a text that must hold a number: a fault otherwise.
std::string quantityOrFault(const std::string& text);
// Equal as the quantity columns hold them (three decimals), whatever the
// decimals shown: a booking of 0.3 is a change even where whole numbers
// are shown.
bool sameStoredQuantity(const std::string& a, const std::string& b);

// A later day's date as "yyyymmdd", from the program's clock.
std::string ymdAfterDays(int days);

// A warehouse's rack maxima and type, in the order onFlatShelf takes them.
inline const frame::DialectSql kShelf =
    same("SELECT maxbank,maxbay,maxlevel,maxmix,type FROM t_stock WHERE stockno = ?");

// A cell number within a flat shelf's maxima, position by position.
bool onFlatShelf(const std::string& cell, const std::string& maxbank, const std::string& maxbay,
                 const std::string& maxlevel, const std::string& maxmix);

}  // namespace stock::detail
