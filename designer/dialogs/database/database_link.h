// The database links of a format apart from their dialog: an ODBC link's
// text, the answer files of the database bridge and the bridge commands
// that list data sources and tables. Texts are CP932, as the format and
// the bridge hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace designer::dialogs {

// A table of an ODBC data source.
struct OdbcTable {
    std::string source, table;
    bool operator==(const OdbcTable&) const = default;
};

// "[source] table" read back; nothing for a text that is no ODBC link.
std::optional<OdbcTable> parseOdbcLink(std::string_view text);
std::string odbcLinkText(const OdbcTable& t);

// The data-source name of a line of the source list ("name [description]").
std::string sourceOfLine(std::string_view line);

// The lines of an answer file without their line ends, each cut at 4000
// bytes; none when the file cannot be read.
std::vector<std::string> answerLines(const std::filesystem::path& file);

// The link text's room: the user and the password follow its NUL inside
// the link's 256 bytes.
inline constexpr std::size_t kLinkTextMost = 256 - 1 - 20 - 20;
// The user and the password as the password dialog takes them.
inline constexpr std::size_t kLoginMost = 19;

// The two conversations with the bridge: the data sources into file, and
// the tables of a source into file after connecting.
std::string listSourcesCommand(const std::string& file);
std::string listTablesCommand(const std::string& file, const std::string& source, const std::string& user,
                              const std::string& password);

// The database bridge as the link dialog talks to it.
class OdbcBridge {
public:
    virtual ~OdbcBridge() = default;
    // ODBCMain with a command line and no SQL text: -1 on failure.
    virtual std::int32_t run(const std::string& command);
    // Shows the bridge's own text of its last failure.
    virtual void showError();
};

}  // namespace designer::dialogs
