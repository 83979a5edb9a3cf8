// The expressions whose text differs between the two databases while their
// rows do not: each written once here for both dialects, so that a
// statement built from them is the same on PostgreSQL and SQLite. Arguments
// are column names or expressions of the program's own text, never a value
// (values are bound to '?' markers).
#pragma once

#include "dbbridge/dialect.h"

#include <string>
#include <string_view>

namespace dbbridge::odbc {

class SqlForms {
public:
    constexpr explicit SqlForms(Dialect dialect) : dialect_(dialect) {}
    constexpr Dialect dialect() const { return dialect_; }
    constexpr bool server() const { return dialect_ == Dialect::Server; }
    // The pair's text for this dialect.
    constexpr const char* text(const DialectSql& sql) const { return sql.text(dialect_); }

    // The date as eight digits yyyymmdd (NULL for NULL).
    std::string dateKey(std::string_view column) const;
    // The date as "yyyy/mm/dd" (NULL for NULL).
    std::string dayText(std::string_view column) const;
    // Date and time as "yyyy-mm-dd hh:mm:ss" on the server (empty for NULL),
    // the date alone as "yyyy-mm-dd" on the file database, which keeps its
    // dates as texts.
    std::string dateText(std::string_view column) const;
    // Date and time to the minute, "yyyy-mm-dd hh:mm" (NULL for NULL).
    std::string minuteText(std::string_view column) const;
    // a and b fall on the same calendar day.
    std::string sameDay(std::string_view a, std::string_view b) const;
    // b's calendar day is not before a's: whole days on both databases.
    std::string notBefore(std::string_view a, std::string_view b) const;
    // The column's day on or before, or on or after, the day bound to the
    // marker as a timestamp at its midnight.
    std::string dayAtMost(std::string_view column) const;
    std::string dayAtLeast(std::string_view column) const;
    // A number as text in one form on both databases: rounded to the given
    // decimals, trailing zeros of the fraction and a bare point dropped
    // ("1500", "12.5", "-0.25"), NULL as NULL; with 0 decimals the whole
    // number, the fraction cut off.
    std::string numberText(std::string_view column, int decimals) const;
    // count x 100 / the group's rows as "12.35%", rounded half up to two
    // decimals; the count is a whole number of rows, never negative.
    std::string percentText(std::string_view count) const;
    // The same of a total other than the group's rows (never 0).
    std::string percentText(std::string_view count, std::string_view total) const;
    // True where the column holds the bound text anywhere, byte for byte and
    // with case. The text is bound whole and never read as a pattern, so '%'
    // and '_' match only themselves.
    std::string contains(std::string_view column) const;

    // The forms written into a statement text as calls: N(x) for
    // numberText(x, 3), D(x) for dayText, K(x) for dateKey and P(n) for
    // percentText, so that tables of columns can name them as text. A name
    // that ends a longer word (MIN(, COUNT() is left alone.
    std::string expand(std::string text) const;

private:
    std::string calendarDay(std::string_view e) const;

    Dialect dialect_;
};

}  // namespace dbbridge::odbc
