#include "command_line.h"

namespace yvdrodbc {

std::optional<CommandLine> parseCommandLine(std::string_view line)
{
    CommandLine out;
    std::size_t pos = line.find_first_not_of(' ');
    if (pos == std::string_view::npos) return out;
    out.command = line[pos++];
    // An argument runs to the next double quote that is not doubled. A
    // double quote is never a CP932 second byte (those start at 0x40), so
    // the search cannot stop inside a character. Callers always put a blank
    // between two arguments, so a doubled quote never stands for the end of
    // one argument and the start of the next.
    while (true) {
        std::size_t open = line.find('"', pos);
        if (open == std::string_view::npos) break;
        std::string arg;
        std::size_t at = open + 1;
        bool closed = false;
        while (true) {
            std::size_t quote = line.find('"', at);
            if (quote == std::string_view::npos) break;
            arg.append(line.substr(at, quote - at));
            if (quote + 1 < line.size() && line[quote + 1] == '"') {
                arg += '"';
                at = quote + 2;
                continue;
            }
            at = quote + 1;
            closed = true;
            break;
        }
        if (!closed) break;
        if (arg.size() > kArgumentMax || out.arguments.size() == kMaxArguments) return std::nullopt;
        out.arguments.push_back(std::move(arg));
        pos = at;
    }
    return out;
}

std::string quoteArgument(std::string_view text)
{
    std::string out = " \"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::optional<std::string> quoteIdentifier(std::string_view name)
{
    if (name.empty()) return std::nullopt;
    std::string out = "\"";
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::optional<std::string> quoteTable(std::string_view table)
{
    std::size_t dot = table.find('.');
    if (dot == std::string_view::npos) return quoteIdentifier(table);
    auto owner = quoteIdentifier(table.substr(0, dot));
    auto name = quoteIdentifier(table.substr(dot + 1));
    if (!owner || !name) return std::nullopt;
    return *owner + "." + *name;
}

namespace {

// An item of a column list without the blanks around it; lead is where it
// starts inside the item.
std::string_view trimmed(std::string_view item, std::size_t& lead)
{
    lead = item.find_first_not_of(' ');
    if (lead == std::string_view::npos) {
        lead = 0;
        return std::string_view();
    }
    return item.substr(lead, item.find_last_not_of(' ') - lead + 1);
}

bool isStar(std::string_view list)
{
    std::size_t lead = 0;
    return trimmed(list, lead) == "*";
}

// Calls visit(item, lead, name) for every comma-separated item.
template <class F>
void forEachItem(std::string_view list, F&& visit)
{
    for (std::size_t start = 0;;) {
        std::size_t comma = list.find(',', start);
        std::string_view item = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
        std::size_t lead = 0;
        std::string_view name = trimmed(item, lead);
        visit(item, lead, name);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

}  // namespace

std::optional<std::string> quoteColumnList(std::string_view list)
{
    if (isStar(list)) return std::string(list);
    std::string out;
    bool ok = true, first = true;
    forEachItem(list, [&](std::string_view item, std::size_t lead, std::string_view name) {
        auto quoted = quoteIdentifier(name);
        ok = ok && quoted;
        if (!ok) return;
        if (!first) out += ',';
        first = false;
        out += std::string(item.substr(0, lead)) + *quoted + std::string(item.substr(lead + name.size()));
    });
    if (!ok) return std::nullopt;
    return out;
}

std::vector<std::string> columnNames(std::string_view list)
{
    std::vector<std::string> names;
    if (isStar(list)) return names;
    forEachItem(list, [&](std::string_view, std::size_t, std::string_view name) { names.emplace_back(name); });
    return names;
}

}  // namespace yvdrodbc
