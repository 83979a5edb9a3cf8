// What the stock data class's operations share: statements kept as dialect
// pairs, quantities rounded once on their way in, dates from the program's
// clock, and the fault trap with the results the class gives after it.
#pragma once

#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"

#include <exception>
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

// Now, and today's and a later day's date as "yyyymmdd", from the program's
// clock.
std::string nowText();
std::string ymdAfterDays(int days);

// A dialect's expression around a column: each '%' that no letter follows
// (strftime's formats keep theirs) stands for the column.
std::string onColumn(const frame::DialectSql& pattern, const std::string& column);

// Whole days: the column's day on or before, or on or after, a bound day.
inline const frame::DialectSql kDayAtMost{"CAST(% AS date) <= CAST(? AS date)", "date(%) <= date(?)"};
inline const frame::DialectSql kDayAtLeast{"CAST(% AS date) >= CAST(? AS date)", "date(%) >= date(?)"};

// A warehouse's rack maxima and type, in the order onFlatShelf takes them.
inline const frame::DialectSql kShelf =
    same("SELECT maxbank,maxbay,maxlevel,maxmix,type FROM t_stock WHERE stockno = ?");

// A cell number within a flat shelf's maxima, position by position.
bool onFlatShelf(const std::string& cell, const std::string& maxbank, const std::string& maxbay,
                 const std::string& maxlevel, const std::string& maxmix);

// Trimmed of blanks at both ends.
std::string trimmed(const std::string& s);

// A fault inside an operation is reported (box and "ER" line) and the
// operation answers its failure result.
template <class Result, class Body>
Result trap(const char* operation, Result failure, Body body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        frame::ReportFailure(-1, std::string("Cls_Total.") + operation, e.what(), true);
    } catch (...) {
        frame::ReportFailure(-1, std::string("Cls_Total.") + operation, "unknown fault", true);
    }
    return failure;
}

}  // namespace stock::detail
