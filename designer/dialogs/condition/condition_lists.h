// What the print-condition dialog offers and writes apart from its
// widgets: the printer plug-ins present with their models, the lines of
// the printer list made from the printer-type list, and the condition
// written into every format file of a folder.
#pragma once

#include "labelformat/fmt.h"
#include "printengine/builtin.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace labelformat {
class FormatMessages;
}

namespace designer::condition {

// The plug-ins of a folder that bind, each with its models, in the order
// the folder gives; every one still here is released with the list.
class PlugInList {
public:
    PlugInList() = default;
    ~PlugInList();
    PlugInList(const PlugInList&) = delete;
    PlugInList& operator=(const PlugInList&) = delete;
    void scan(const std::filesystem::path& folder);
    std::vector<printengine::PrinterPlugIn>& plugIns() { return plugIns_; }
    const std::vector<printengine::PrinterPlugIn>& plugIns() const { return plugIns_; }
    std::size_t modelCount() const;
    // The printer types the models serve, in the list's order, once each.
    std::vector<std::uint16_t> types() const;
    // The plug-in of index taken out of the list (its place left unbound),
    // so that the list's end does not release it.
    printengine::PrinterPlugIn take(std::size_t index);

private:
    std::vector<printengine::PrinterPlugIn> plugIns_;
};

// One line of the printer list: a plug-in's model or a built-in type.
struct PrinterLine {
    std::string text;  // UTF-8
    std::uint16_t type = 0;
    int plugIn = -1, model = -1;  // -1: built in
};
// The types the list offers: those of the settings' printer-type list,
// then those of the plug-ins present (a plug-in installed is offered
// without a settings change), then the ones every installation prints on
// without label hardware (the default CUPS queue, 130, and the raster
// file, 170), each where the list lacks it.
std::vector<std::uint16_t> offeredTypes(const std::vector<std::uint16_t>& listed,
                                        const std::vector<std::uint16_t>& plugInTypes = {});
// The built-in types' names as the print library gives them.
using TypeName = std::string (*)(std::uint16_t type);
std::string builtInTypeName(std::uint16_t type);
// For each type of the list in its order: the first plug-in model of the
// type with a name, else a built-in type below 256 with a name, else no
// line. Each model that gets a line keeps its key (line + 1).
std::vector<PrinterLine> printerLines(const std::vector<std::uint16_t>& types, PlugInList& list,
                                      TypeName name = builtInTypeName);
// The line of a type, -1 when none.
int lineOfType(const std::vector<PrinterLine>& lines, std::uint16_t type);

// Every format file of the folder (names ending ".fmt" in any case) whose
// header passes the check gets the condition at 856 and, for type 128,
// the printer name at 888 where they differ; a file that does not open
// says so (40047) and is skipped, as is a file the check refuses. The
// number of files changed.
int applyConditionToFolder(const std::filesystem::path& folder, const labelformat::PrintConditionBytes& condition,
                           const char (&printerName)[labelformat::kPrinterNameField],
                           labelformat::FormatMessages& messages);

}  // namespace designer::condition
