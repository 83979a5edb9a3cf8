// The command line of ODBCMain and the quoting of the names it carries.
// Pure text work, kept apart from ODBC so that every rule is tested alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yvdrodbc {

constexpr std::size_t kArgumentMax = 3071;  // bytes of one argument
constexpr std::size_t kMaxArguments = 9;

struct CommandLine {
    char command = '\0';
    std::vector<std::string> arguments;  // CP932, as given
};

// Skips leading blanks, takes the command character, then each text
// between a pair of double quotes; inside an argument two double quotes
// stand for one, so that a password or a name may hold one. nullopt for an
// argument longer than 3071 bytes or a tenth argument.
std::optional<CommandLine> parseCommandLine(std::string_view line);

// An argument as the command line carries it: a blank, then the text in
// double quotes with each inner double quote doubled.
std::string quoteArgument(std::string_view text);

// A name in double quotes with inner double quotes doubled; nullopt for an
// empty name or one with control characters, which no catalog hands out.
std::optional<std::string> quoteIdentifier(std::string_view name);

// A table as given, optionally owner, period and table: each part quoted
// on its own ("owner"."table"), so that the owner cannot carry SQL either.
std::optional<std::string> quoteTable(std::string_view table);

// A comma-separated column list with every item quoted and the blanks and
// commas where they were; a lone "*" stays the star of all columns.
std::optional<std::string> quoteColumnList(std::string_view list);

// The names of a column list as they stand between the commas, without
// their blanks; none for the lone "*".
std::vector<std::string> columnNames(std::string_view list);

}  // namespace yvdrodbc
