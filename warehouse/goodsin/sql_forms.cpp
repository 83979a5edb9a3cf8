#include "sql_forms.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <cctype>

namespace goodsin {
namespace {

bool server()
{
    return frame::program().serverDialect();
}

std::string dayText(const std::string& column)
{
    return server() ? "to_char(" + column + ", 'YYYY/MM/DD')" : "strftime('%Y/%m/%d', " + column + ")";
}

// count × 100 / the group's rows, rounded half up to two decimals, with
// "%": exact decimal arithmetic on the server; on the file database whole
// hundredths in integers, since its division is binary.
std::string percentText(const std::string& count)
{
    if (server()) return "CAST(round(100.0 * " + count + " / count(*), 2) AS varchar(20)) || '%'";
    const std::string h = "((" + count + ") * 20000 + count(*)) / (2 * count(*))";
    return "CAST(" + h + " / 100 AS TEXT) || '.' || substr('0' || CAST(" + h + " % 100 AS TEXT), -2) || '%'";
}

std::string form(char fn, const std::string& arg)
{
    switch (fn) {
        case 'N':
            return frame::SqlNumberText(arg, 3);
        case 'D':
            return dayText(arg);
        case 'K':
            return frame::SqlDateKey(arg);
        default:
            return percentText(arg);
    }
}

}  // namespace

std::string expandedForms(std::string text)
{
    for (const char* fn : {"N(", "D(", "K(", "P("}) {
        for (std::size_t at = text.find(fn); at != std::string::npos; at = text.find(fn, at)) {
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
            const std::string f = form(fn[0], text.substr(at + 2, end - at - 2));
            text.replace(at, end - at + 1, f);
            at += f.size();
        }
    }
    return text;
}

}  // namespace goodsin
