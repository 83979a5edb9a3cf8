/*
 * Finds printer plug-ins in a folder, loads them and asks them which models they serve, so that a
 * printer type can be matched to a library. A search filters the files, opens each in turn, lists
 * its models and keeps the first library that serves the type, unloading the others. The same code
 * prepares what a job hands to a plug-in, shows printer errors, and works out the cut and
 * last-label flags in the shared output state. A record owns its opened library until it is freed.
 */
#include "plugin_host.h"

#include "common/yvlib.h"
#include "format_load.h"
#include "output_state.h"
#include "platform/paths.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

namespace printengine {
namespace {

// An empty path means that no override is set.
std::filesystem::path& folderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

bool matchesPlugInName(const std::string& name)
{
    constexpr std::string_view prefix = "LIBYVPR";
    constexpr std::string_view suffix = ".SO";
    // Ten characters is the least, which keeps prefix and suffix from overlapping: "libyvpr.so"
    // just passes, while "libyvprx.so.1" fails on its ending.
    if (name.size() < prefix.size() + suffix.size()) return false;
    std::string upper(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // plain char can give for non-ASCII names.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.starts_with(prefix) && upper.ends_with(suffix);
}

// A library that anyone may replace would run anyone's code in every
// program that prints.
const char* refusal(const std::filesystem::path& file)
{
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link is refused as not a regular file, even
    // when its target is one.
    if (::lstat(file.c_str(), &st) != 0) return "cannot be read";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (st.st_mode & S_IWOTH) return "writable by others";
    return nullptr;
}

// A symbol the library lacks leaves the slot null, which is why callers test optional entries
// before using them.
template <typename Fn>
void bindEntry(void* module, const char* name, Fn*& slot)
{
    slot = reinterpret_cast<Fn*>(::dlsym(module, name));
}

void bindOptionalEntries(void* module, PlugInEntries& e)
{
// The macro uses one word as both symbol name and member name, so a member of PlugInEntries must
// be spelled exactly like the exported function.
#define YVPR_BIND(name) bindEntry(module, #name, e.name)
    YVPR_BIND(YvPrGetDriverSpec);
    YVPR_BIND(YvPrInitPrinter);
    YVPR_BIND(YvPrClosePrinter);
    YVPR_BIND(YvPrIsPrintReady);
    YVPR_BIND(YvPrIsPrintFinished);
    YVPR_BIND(YvPrGetPrintError);
    YVPR_BIND(YvPrPrintNotify);
    YVPR_BIND(YvPrGetPrintData);
    YVPR_BIND(YvPrCondDlgCB);
    YVPR_BIND(YvPrPrinterSetup);
    YVPR_BIND(YvPrWaitPrintFinished);
    YVPR_BIND(YvPrStartPrint);
    YVPR_BIND(YvPrStopPrint);
    YVPR_BIND(YvPrFeedLabel);
    YVPR_BIND(YvPrIoControl);
    YVPR_BIND(YvPrPrintOneLabel);
    YVPR_BIND(YvPrRePrintOneLabel);
    YVPR_BIND(YvPrSetCallbackFunction);
    YVPR_BIND(YvPrStartDoc);
    YVPR_BIND(YvPrEndDoc);
    YVPR_BIND(YvPrStartPage);
    YVPR_BIND(YvPrEndPage);
#undef YVPR_BIND
}

// Asks the bound library for its models.
void listModels(PrinterPlugIn& record)
{
    // Cleared before the call, so members that the library leaves alone read as 0.
    record.driverSpec = YvPrDriverSpec{};
    record.driverSpec.size = sizeof(YvPrDriverSpec);
    record.entries.YvPrGetDriverSpec(&record.driverSpec);
    // A count past any real plug-in's is a broken library, not a reason to
    // ask for gigabytes.
    constexpr std::uint32_t kMostModels = 256;
    // A library reporting 1000 models is listed with 256. That limit also fits the 8-bit index
    // passed below, which runs from 0 to 255.
    const std::uint32_t count = std::min(record.driverSpec.modelCount, kMostModels);
    record.models.assign(count, YvPrPrinterSpec{});
    for (std::uint32_t i = 0; i < count; ++i) {
        record.models[i].size = sizeof(YvPrPrinterSpec);
        record.entries.YvPrGetPrinterSpec(&record.models[i], static_cast<std::uint8_t>(i));
    }
}

// Returns the first match in record order, either as the record's index or as the model's index
// within that record; -1 for no records or no match.
template <typename Match>
std::int32_t findModel(std::int32_t count, const PrinterPlugIn* records, Match match, bool modelIndex)
{
    if (!records) return -1;
    for (std::int32_t r = 0; r < count; ++r)
        for (std::size_t m = 0; m < records[r].models.size(); ++m)
            if (match(records[r].models[m])) return modelIndex ? static_cast<std::int32_t>(m) : r;
    return -1;
}

}  // namespace

// Looks only at the models already listed, so it answers false until listModels has run on the
// record.
bool PrinterPlugIn::servesType(std::uint32_t type) const
{
    return std::any_of(models.begin(), models.end(), [&](const YvPrPrinterSpec& m) { return m.typeId == type; });
}

std::filesystem::path plugInFolder()
{
    // Tested on every call, so an override set later still takes effect although the library's own
    // folder is remembered.
    if (!folderOverride().empty()) return folderOverride();
    // The library does not move while it is loaded: its folder is looked
    // up once, not at every format's load.
    static const std::filesystem::path own =
        platform::paths::moduleFolder(reinterpret_cast<const void*>(&FindPrinterPlugInFnBL));
    return own;
}

void setPlugInFolder(const std::filesystem::path& folder)
{
    folderOverride() = folder;
}

std::vector<std::filesystem::path> plugInFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that is missing or cannot be opened gives an empty list
    // instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!matchesPlugInName(entry.path().filename().string())) continue;
        if (const char* why = refusal(entry.path())) {
            LogFnV("IF", "plug-in %s refused: %s", entry.path().c_str(), why);
            continue;
        }
        files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the choice repeatable when two plug-ins serve
    // the same type.
    std::sort(files.begin(), files.end());
    return files;
}

// Opens the library at record->path and fills its entries; returns 1 when usable, 0 after logging
// why not. The models are not listed here.
int BindPrinterPlugInFnBL(PrinterPlugIn* record)
{
    if (!record) return 0;
    // RTLD_NOW makes a library with unresolved symbols fail here rather than in the middle of a
    // job. RTLD_LOCAL keeps its symbols out of the lookups of libraries loaded later, which
    // matters as plug-ins export the same names.
    void* module = ::dlopen(record->path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = ::dlerror();
        LogFnV("IF", "plug-in %s not loaded: %s", record->path.c_str(), why ? why : "");
        return 0;
    }
    record->entries = PlugInEntries{};
    bindEntry(module, "YvPrGetPrinterSpec", record->entries.YvPrGetPrinterSpec);
    bindEntry(module, "YvPrGetDriverSpec", record->entries.YvPrGetDriverSpec);
    // Both are required because listModels calls them without a test; the other entries may be
    // missing.
    if (!record->entries.YvPrGetPrinterSpec || !record->entries.YvPrGetDriverSpec) {
        LogFnV("IF", "plug-in %s refused: no YvPrGetDriverSpec or YvPrGetPrinterSpec", record->path.c_str());
        ::dlclose(module);
        record->module = nullptr;
        return 0;
    }
    record->module = module;
    bindOptionalEntries(module, record->entries);
    return 1;
}

int FindPrinterPlugInFnBL(std::uint32_t type, PrinterPlugIn* record)
{
    if (!record) return 0;
    // Whatever the record held is released before the search, so after a failed search it holds no
    // library.
    FreePrinterPlugInFnBL(record);
    for (const auto& file : plugInFiles(plugInFolder())) {
        PrinterPlugIn work;
        work.path = file.string();
        if (!BindPrinterPlugInFnBL(&work)) continue;
        listModels(work);
        if (work.servesType(type)) {
            *record = std::move(work);
            return 1;
        }
        // Unloaded before the next file is tried, so a search leaves at most one library open.
        FreePrinterPlugInFnBL(&work);
    }
    return 0;
}

int FreePrinterPlugInFnBL(PrinterPlugIn* record)
{
    if (!record) return 1;
    record->models.clear();
    // dlopen counts its opens, so freeing a record made for one question does not unload a library
    // that another record still holds.
    if (record->module) ::dlclose(record->module);
    // Cleared so that a second call on the same record does not close the library twice.
    record->module = nullptr;
    return 1;
}

std::int32_t FindPlugInByItemFnSL(std::int32_t item, std::int32_t count, const PrinterPlugIn* records)
{
    // Items count from 0 and combo keys from 1, so item 0 looks for key 1. Both sides are compared
    // as 16-bit values.
    const auto key = static_cast<std::uint16_t>(item + 1);
    return findModel(
        count, records, [&](const YvPrPrinterSpec& m) { return static_cast<std::uint16_t>(m.comboKey) == key; }, false);
}

// The index is relative to the record that holds the model, so it is only meaningful together with
// FindPlugInByItemFnSL for the same item.
std::int32_t FindModelByItemFnSL(std::int32_t item, std::int32_t count, const PrinterPlugIn* records)
{
    const auto key = static_cast<std::uint16_t>(item + 1);
    return findModel(
        count, records, [&](const YvPrPrinterSpec& m) { return static_cast<std::uint16_t>(m.comboKey) == key; }, true);
}

std::int32_t FindPlugInByTypeFnSL(std::uint32_t type, std::int32_t count, const PrinterPlugIn* records)
{
    return findModel(
        count, records, [&](const YvPrPrinterSpec& m) { return m.typeId == type; }, false);
}

void InitPrintJobInfoFnV(YvPrJobInfo* info)
{
    if (!info) return;
    OutputState& s = outputState();
    // Most members point into the shared state, so later changes to the flags are visible through
    // the record; lastSet is copied and stays as it was at this call.
    info->version = 1;
    info->fmtHeader = s.fmtHeader.data();
    info->condition = &s.condition;
    info->printData = &s.printData;
    info->cutFlag = &s.LabelCutBL;
    info->endOfJobFlag = &s.EndOfJobBL;
    info->lastLabelFlag = &s.LastLabelBL;
    info->typeFlags = reinterpret_cast<std::uint32_t*>(&s.portParams.at(kParamTypeFlags));
    info->lastSet = s.LastSetBL;
    // The spooler document of a driver plug-in is named after the format.
    info->documentName = s.FmtNamePUB;
}

void ShowPrinterErrorMsgFnV(void* window, std::uint16_t number, std::uintptr_t extra)
{
    const OutputState& s = outputState();
    // Below 256 the number selects the message. For plug-in types number and extra are ignored,
    // and the text comes from the plug-in, or nothing is shown if it cannot be asked.
    if (s.condition.type < 256) {
        ErrorMessageBFnV(window, number, extra);
        return;
    }
    if (!s.plugIn.bound() || !s.plugIn.entries.YvPrGetPrintError) return;
    char text[256] = "";
    s.plugIn.entries.YvPrGetPrintError(s.condition.printerNo, text, sizeof text);
    ErrorMessageBFnV(window, 0, YvText(text));
}

int HasInsertedLabelFnB()
{
    // All four conditions must hold: the object is in use, both flag bits are set and the
    // inserted-label number is not 0.
    const OutputState& s = outputState();
    constexpr std::uint32_t kInsertedAfterSets = 0x2000, kInsertedLabel = 0x4;
    return insertedLabelObject() && (s.CondFlagDW & kInsertedAfterSets) &&
                   (s.CondFlagDW & kInsertedLabel) && s.InsNumSW != 0
               ? 1
               : 0;
}

void SetLastLabelFlagsFnV(std::uint16_t setIndex, std::uint16_t setCount, std::uint32_t mode)
{
    OutputState& s = outputState();
    // Rows at 72 and columns at 74 of the format header.
    const auto rows = static_cast<std::uint16_t>(s.fmtHeader[72] | s.fmtHeader[73] << 8);
    // Low byte first, like the rows: bytes 2 and 0 mean 2 columns.
    const auto columns = static_cast<std::uint16_t>(s.fmtHeader[74] | s.fmtHeader[75] << 8);
    if (rows != 1 || columns != 1) {
        // A multi-up sheet is cut by its own rules.
        s.LabelCutBL = 0;
        return;
    }
    // With mode 0 each set counts as the last; otherwise only the final one does, so of 3 sets
    // that is index 2.
    std::uint32_t last = (mode == 0 || setIndex + 1 == setCount) ? 1 : 0;
    constexpr std::uint32_t kCutNextToInserted = 0x20000;
    // An inserted label still to come means this set does not end the output, so the flags are
    // held back unless the insert mode or the 0x20000 bit says otherwise.
    if (HasInsertedLabelFnB() && !s.InsertModeBL && !(s.CondFlagDW & kCutNextToInserted)) last = 0;
    s.LabelCutBL = s.LastLabelBL = s.EndOfJobBL = last;
}

void BindPlugInForFnV(std::uint16_t type)
{
    PrinterPlugIn& plugIn = outputState().plugIn;
    // A library that already serves the type is kept, which avoids searching the folder and
    // loading again.
    if (plugIn.bound() && plugIn.servesType(type)) return;
    FreePrinterPlugInFnBL(&plugIn);
    // Freeing clears only the models and the library handle; this also drops the old path, entries
    // and driver data. If the search then finds nothing, the record stays unbound, which callers
    // see through bound().
    plugIn = PrinterPlugIn{};
    FindPrinterPlugInFnBL(type, &plugIn);
}

}  // namespace printengine
