#include "dbbridge/sql_forms.h"

#include <cctype>
#include <deque>
#include <mutex>
#include <string>

namespace dbbridge::odbc {

DialectSql forUpdate(const char* sql)
{
    // Made at the constants' start-up, and kept (never freed) so that a
    // constant's text stays for every statement run until the program ends.
    static std::mutex guard;
    static auto* texts = new std::deque<std::string>;
    const std::lock_guard<std::mutex> lock(guard);
    const std::string& server = texts->emplace_back(std::string(sql) + " FOR UPDATE");
    return {server.c_str(), sql};
}

std::string SqlForms::calendarDay(std::string_view e) const
{
    const std::string x(e);
    return server() ? "CAST(" + x + " AS date)" : "date(" + x + ")";
}

std::string SqlForms::dateKey(std::string_view column) const
{
    const std::string c(column);
    return server() ? "to_char(" + c + ", 'YYYYMMDD')" : "strftime('%Y%m%d', " + c + ")";
}

std::string SqlForms::dayText(std::string_view column) const
{
    const std::string c(column);
    return server() ? "to_char(" + c + ", 'YYYY/MM/DD')" : "strftime('%Y/%m/%d', " + c + ")";
}

std::string SqlForms::dateText(std::string_view column) const
{
    const std::string c(column);
    if (server()) return "CAST(coalesce(to_char(" + c + ", 'YYYY-MM-DD HH24:MI:SS'), '') AS varchar(19))";
    return "strftime('%Y-%m-%d', " + c + ")";
}

std::string SqlForms::minuteText(std::string_view column) const
{
    const std::string c(column);
    return server() ? "to_char(" + c + ", 'YYYY-MM-DD HH24:MI')" : "strftime('%Y-%m-%d %H:%M', " + c + ")";
}

std::string SqlForms::sameDay(std::string_view a, std::string_view b) const
{
    return calendarDay(a) + " = " + calendarDay(b);
}

std::string SqlForms::notBefore(std::string_view a, std::string_view b) const
{
    return calendarDay(b) + " >= " + calendarDay(a);
}

// The bound midnight is a timestamp on the server, where a date compares
// with it as that day's midnight; the file database reads the day of its
// text.
std::string SqlForms::dayAtMost(std::string_view column) const
{
    return calendarDay(column) + (server() ? " <= ?" : " <= date(?)");
}

std::string SqlForms::dayAtLeast(std::string_view column) const
{
    return calendarDay(column) + (server() ? " >= ?" : " >= date(?)");
}

std::string SqlForms::numberText(std::string_view column, int decimals) const
{
    const std::string c(column), d = std::to_string(decimals);
    if (server()) {
        if (decimals <= 0) return "CAST(CAST(trunc(CAST(" + c + " AS numeric)) AS bigint) AS varchar(20))";
        return "CAST(trim_scale(round(" + c + ", " + d + ")) AS varchar(20))";
    }
    if (decimals <= 0) return "CAST(CAST(" + c + " AS INTEGER) AS TEXT)";
    // printf makes 0.00 of NULL; the fraction always holds a point, so the
    // trims stop there at the latest.
    return "CASE WHEN " + c + " IS NULL THEN NULL ELSE rtrim(rtrim(printf('%." + d + "f', " + c + "), '0'), '.') END";
}

// Whole hundredths in integers on both databases: the file database's
// division is binary, and on the server the exact decimal division and
// rounding of every share cost more than the rest of a 50 000-row report's
// grouping. The hundredths times 0.01 keep two decimals exactly.
std::string SqlForms::percentText(std::string_view count) const
{
    return percentText(count, "count(*)");
}

std::string SqlForms::percentText(std::string_view count, std::string_view total) const
{
    const std::string n(count);
    const std::string t(total);
    // Either may be an expression ("count(*) - sum(x)"): each is bracketed.
    // (n x 10000 + t / 2) / t rounds half up; the server's counts are
    // widened first, as a plain integer column times 20000 could overflow.
    if (server())
        return "CAST((CAST(" + n + " AS bigint) * 20000 + (" + t + ")) / (2 * (" + t +
               ")) * 0.01 AS varchar(20)) || '%'";
    // One printf makes the text in a fraction of the casts and joins it
    // replaces (a report of 50 000 rows makes 100 000 shares). printf would
    // turn NULL into 0.00%: the CASE keeps it NULL.
    const std::string h = "((" + n + ") * 20000 + (" + t + ")) / (2 * (" + t + "))";
    return "CASE WHEN " + h + " IS NOT NULL THEN printf('%d.%02d%%', " + h + " / 100, " + h + " % 100) END";
}

std::string SqlForms::contains(std::string_view column) const
{
    const std::string c(column);
    return server() ? "strpos(" + c + ", ?) > 0" : "instr(" + c + ", ?) > 0";
}

std::string SqlForms::expand(std::string text) const
{
    struct Form {
        const char* call;
        std::string (*make)(const SqlForms&, const std::string&);
    };
    static constexpr Form kForms[] = {
        {"N(", [](const SqlForms& f, const std::string& a) { return f.numberText(a, 3); }},
        {"D(", [](const SqlForms& f, const std::string& a) { return f.dayText(a); }},
        {"K(", [](const SqlForms& f, const std::string& a) { return f.dateKey(a); }},
        {"P(", [](const SqlForms& f, const std::string& a) { return f.percentText(a); }},
    };
    for (const Form& form : kForms) {
        for (std::size_t at = text.find(form.call); at != std::string::npos; at = text.find(form.call, at)) {
            if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) {
                at += 2;
                continue;
            }
            // The argument runs to its matching parenthesis.
            std::size_t end = at + 2;
            for (int depth = 1; end < text.size(); ++end) {
                if (text[end] == '(') ++depth;
                if (text[end] == ')' && --depth == 0) break;
            }
            const std::string f = form.make(*this, text.substr(at + 2, end - at - 2));
            text.replace(at, end - at + 1, f);
            at += f.size();
        }
    }
    return text;
}

}  // namespace dbbridge::odbc
