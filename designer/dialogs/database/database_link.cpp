#include "database_link.h"

#include "command_line.h"
#include "common/yvlib.h"
#include "dbbridge/YvDrODBC.h"

#include <fstream>

namespace designer::dialogs {

namespace {

constexpr std::size_t kLineMost = 4000;

}  // namespace

std::optional<OdbcTable> parseOdbcLink(std::string_view text)
{
    if (!text.starts_with('[')) return std::nullopt;
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return OdbcTable{std::string(text.substr(1)), {}};
    std::string_view table = text.substr(close + 1);
    if (table.starts_with(' ')) table.remove_prefix(1);
    return OdbcTable{std::string(text.substr(1, close - 1)), std::string(table)};
}

std::string odbcLinkText(const OdbcTable& t)
{
    return "[" + t.source + "] " + t.table;
}

std::string sourceOfLine(std::string_view line)
{
    const std::size_t at = line.rfind(" [");
    return std::string(at == std::string_view::npos ? line : line.substr(0, at));
}

std::vector<std::string> answerLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (line.size() > kLineMost) line.resize(kLineMost);
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

// Each argument goes quoted with its own double quotes doubled, so that a
// password holding one stays one argument.
std::string listSourcesCommand(const std::string& file)
{
    return "0" + yvdrodbc::quoteArgument(file);
}

std::string listTablesCommand(const std::string& file, const std::string& source, const std::string& user,
                              const std::string& password)
{
    return "1" + yvdrodbc::quoteArgument(file) + yvdrodbc::quoteArgument(source) + yvdrodbc::quoteArgument(user) +
           yvdrodbc::quoteArgument(password);
}

std::int32_t OdbcBridge::run(const std::string& command)
{
    return ODBCMain(command.c_str(), nullptr);
}

void OdbcBridge::showError()
{
    ShowODBCErrorFnBL();
}

}  // namespace designer::dialogs
