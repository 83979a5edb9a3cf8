#include "command_line.h"

namespace yvdrodbc {

std::optional<CommandLine> parseCommandLine(std::string_view line)
{
    CommandLine out;
    std::size_t pos = line.find_first_not_of(' ');
    if (pos == std::string_view::npos) return out;
    out.command = line[pos++];
    // No escape exists: an argument runs to the next double quote. A double
    // quote is never a CP932 second byte (those start at 0x40), so the
    // search cannot stop inside a character.
    while (true) {
        std::size_t open = line.find('"', pos);
        if (open == std::string_view::npos) break;
        std::size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) break;
        std::string_view arg = line.substr(open + 1, close - open - 1);
        if (arg.size() > kArgumentMax || out.arguments.size() == kMaxArguments) return std::nullopt;
        out.arguments.emplace_back(arg);
        pos = close + 1;
    }
    return out;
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

std::optional<std::string> quoteColumnList(std::string_view list)
{
    auto trimmed = [](std::string_view s, std::size_t& lead) {
        lead = s.find_first_not_of(' ');
        if (lead == std::string_view::npos) return std::string_view();
        return s.substr(lead, s.find_last_not_of(' ') - lead + 1);
    };
    std::size_t lead = 0;
    if (trimmed(list, lead) == "*") return std::string(list);
    std::string out;
    for (std::size_t start = 0;;) {
        std::size_t comma = list.find(',', start);
        std::string_view item = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
        std::string_view name = trimmed(item, lead);
        auto quoted = quoteIdentifier(name);
        if (!quoted) return std::nullopt;
        out += std::string(item.substr(0, lead)) + *quoted + std::string(item.substr(lead + name.size()));
        if (comma == std::string_view::npos) break;
        out += ',';
        start = comma + 1;
    }
    return out;
}

}  // namespace yvdrodbc
