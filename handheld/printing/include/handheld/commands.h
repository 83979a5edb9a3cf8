// The command files of the handheld's three printer roads, built from the
// loaded format and one data line as pure functions: the RZ printers'
// macro and the calls of it, the portable printer's page-mode ESC/POS file
// and the Star printer's line-mode file.
#pragma once

#include "handheld/fonts.h"
#include "handheld/printing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace handheld::printing {

// A command file built for one data line: its bytes and how many copies
// the line asks for, or the reason it was refused.
struct Built {
    bool ok = false;
    std::string bytes = {};
    long copies = 1;
    std::string error = {};
};

namespace rz {
// The format compiled into a macro of the RZ text command language, CP932.
std::string macro(const LoadedFormat& format, const fonts::FontTables& fonts);
// One call of the macro for a data line (UTF-8): "M_<base>" and the fields
// of the printed input objects, then "PL <copies>".
Built call(const LoadedFormat& format, std::string_view line);
// The print file around the calls.
std::string printFile(const std::vector<std::string>& calls);
// A print file in pieces of at most maxBytes, each a whole "{ ... }" block
// of complete labels; one piece when it fits. Nothing when one label does
// not fit alone or the file is not a print file.
std::optional<std::vector<std::string>> splitPrintFile(std::string_view file, std::size_t maxBytes);
}  // namespace rz

namespace portable {
// The page-mode command file of one data line.
Built commands(const LoadedFormat& format, const fonts::FontTables& fonts, std::string_view line);
}  // namespace portable

namespace star {
// The line-mode command file of one data line.
Built commands(const LoadedFormat& format, std::string_view line);
}  // namespace star

}  // namespace handheld::printing
