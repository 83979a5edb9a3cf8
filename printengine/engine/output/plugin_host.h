// The host side of the printer plug-ins: finding the library that serves a
// printer type, binding its entries, releasing it, and the look-ups of the
// printer choice.
#pragma once

#include "printengine/plugin_entries.h"
#include "printengine/records.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace printengine {

// One bound plug-in. An entry the library lacks stays null; every caller
// tests `module` first, because releasing leaves the entry addresses.
struct PrinterPlugIn {
    void* module = nullptr;
    std::string path;
    PlugInEntries entries;
    YvPrDriverSpec driverSpec{};
    std::vector<YvPrPrinterSpec> models;  // 344 bytes apart, key at 280

    bool bound() const { return module != nullptr; }
    bool servesType(std::uint32_t type) const;
};

// Where plug-ins are looked for: the engine's own folder, unless a test or
// a benchmark points the search elsewhere.
std::filesystem::path plugInFolder();
void setPlugInFolder(const std::filesystem::path& folder);

// The plug-in files of the folder that may be loaded: names matching
// libYVPR*.so in any case, regular files that nobody but their owner and
// group may write, in name order. Refused files are logged with the reason.
std::vector<std::filesystem::path> plugInFiles(const std::filesystem::path& folder);

int BindPrinterPlugInFnBL(PrinterPlugIn* record);
int FindPrinterPlugInFnBL(std::uint32_t type, PrinterPlugIn* record);
int FreePrinterPlugInFnBL(PrinterPlugIn* record);
// The engine's plug-in for a printer type: the bound one is kept when it
// serves the type, else the one that does is searched.
void BindPlugInForFnV(std::uint16_t type);
std::int32_t FindPlugInByItemFnSL(std::int32_t item, std::int32_t count, const PrinterPlugIn* records);
std::int32_t FindModelByItemFnSL(std::int32_t item, std::int32_t count, const PrinterPlugIn* records);
std::int32_t FindPlugInByTypeFnSL(std::uint32_t type, std::int32_t count, const PrinterPlugIn* records);
// Fills the job record (zeroed by the caller) from the engine state.
void InitPrintJobInfoFnV(YvPrJobInfo* info);

// A printer error: the numbered message for the built-in types, the bound
// plug-in's own text for plug-in types.
void ShowPrinterErrorMsgFnV(void* window, std::uint16_t number, std::uintptr_t extra);
// Before each set of a job: whether to cut, and whether the job ends, after
// the labels now sent (mode 1 label by label, 0 all at once).
void SetLastLabelFlagsFnV(std::uint16_t setIndex, std::uint16_t setCount, std::uint32_t mode);
// 1 when an inserted label still follows the main label.
int HasInsertedLabelFnB();

}  // namespace printengine
