#include "lifetime.h"

#include "common/yvlib.h"
#include "conditions.h"
#include "dispatch.h"
#include "job_record.h"
#include "bus_relay.h"
#include "plugin_host.h"
#include "print_lock.h"
#include "render.h"
#include "state.h"
#include "surface.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace printengine {
namespace {

bool startsWithNoCase(const std::string& name, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= name.size() || std::toupper(static_cast<unsigned char>(name[i])) != prefix[i]) return false;
    return true;
}

bool endsWithNoCase(const std::string& name, const char* suffix)
{
    const std::size_t n = std::char_traits<char>::length(suffix);
    if (name.size() < n) return false;
    return std::equal(name.end() - static_cast<std::ptrdiff_t>(n), name.end(), suffix,
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// The common library's temporary folder of this process as the engine
// found it at load: at the process's end the library may have removed it
// before the engine leaves, and asking for it again would make it anew.
struct LoadedTempFolder {
    std::filesystem::path folder;
    pid_t owner = 0;
};

// Never destroyed: the unload hook runs after the process's static objects
// are gone.
LoadedTempFolder& loadedTempFolder()
{
    static LoadedTempFolder& held = *new LoadedTempFolder;
    return held;
}

// This process's extracted images and sub-label files in folder.
void deleteTmpFilesIn(const std::filesystem::path& folder)
{
    if (folder.empty()) return;
    std::error_code ec;
    for (const char* prefix : {"BMR", "SUB"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(ec) && startsWithNoCase(name, prefix) && endsWithNoCase(name, ".TMP"))
                std::filesystem::remove(entry.path(), ec);
        }
    }
}

}  // namespace

void engineLoad()
{
    EngineState& s = state();
    busRelay().InitScsiDllFnB();  // SCSI printers fail when used if this did not work
    ReadEngineSettingsFnV();
    LoadPrintCondFnPV(&s.condition);
    // No printer is initialised until the first format is selected.
    s.condition.type = kNoPrinterType;
    s.condition.printerNo = 0;
    s.printData.type = kNoPrinterType;
    s.printData.printerNo = 0;
    jobRecordFile().create();
    loadedTempFolder() = {GetTempPathFnPUB(), ::getpid()};
    // Driver plug-ins draw the label through the engine between their pages.
    setDrawLabelCallback(&DrawLabelCallback);
}

void engineUnload()
{
    ReleasePrintLockFnV();
    FreeDrawSurfaceFnV();
    jobRecordFile().remove();
    // A process forked after the load has a folder of its own, which the
    // common library removes whole.
    if (loadedTempFolder().owner == ::getpid()) deleteTmpFilesIn(loadedTempFolder().folder);
    loadedTempFolder() = {};
    busRelay().UnInitScsiDllFnB();
    FreePrinterPlugInFnBL(&state().plugIn);
    state().plugIn = PrinterPlugIn{};
}

void DeleteEngineTmpFilesFnV()
{
    jobRecordFile().remove();
    // The folder is this process's own (YvLib makes one per process), so no
    // other process's images vanish in the middle of its job.
    deleteTmpFilesIn(GetTempPathFnPUB());
}

}  // namespace printengine
