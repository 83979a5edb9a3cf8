#include "warehouse/frame/print_engine.h"

#include "warehouse/frame/messages.h"

#include "platform/text.h"

#include <dlfcn.h>

#include <utility>

namespace frame {

PrintEngine::~PrintEngine()
{
    close();
}

void PrintEngine::openOnFirstUse(const std::filesystem::path& programFolder)
{
    if (!handle_) pendingFolder_ = programFolder;
}

void* PrintEngine::opened() const
{
    if (!handle_ && !pendingFolder_.empty())
        const_cast<PrintEngine*>(this)->open(std::exchange(pendingFolder_, std::filesystem::path()));
    return handle_;
}

bool PrintEngine::open(const std::filesystem::path& programFolder)
{
    pendingFolder_.clear();
    if (handle_) return true;
    const std::string path = (programFolder / kLibraryName).string();
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        LogLine(kLogInfo, std::string("印刷エンジンを読み込めません（印刷なしで続行）: ") + (why ? why : path));
        return false;
    }
#define FRAME_PRINT_ENGINE_BIND(name)                                                   \
    entries_.name = reinterpret_cast<decltype(entries_.name)>(::dlsym(handle_, #name)); \
    if (!entries_.name) LogLine(kLogInfo, "印刷エンジンに " #name " がありません");
    FRAME_PRINT_ENGINE_ENTRIES(FRAME_PRINT_ENGINE_BIND)
#undef FRAME_PRINT_ENGINE_BIND
    // Two reserved texts; the result only says whether 2-D symbols work.
    if (entries_.YvOpenDezDll) entries_.YvOpenDezDll("", "");
    return true;
}

std::int32_t PrintEngine::YvSetPrintHeadData(const std::string& record) const
{
    return entries().YvSetPrintHeadData ? entries_.YvSetPrintHeadData(platform::text::cp932(record).c_str()) : kNoEntry;
}

std::int32_t PrintEngine::YvSetPrintData(const std::string& record, std::int32_t method) const
{
    return entries().YvSetPrintData ? entries_.YvSetPrintData(platform::text::cp932(record).c_str(), method) : kNoEntry;
}

std::int32_t PrintEngine::YvSetPrintFootData(const std::string& record) const
{
    return entries().YvSetPrintFootData ? entries_.YvSetPrintFootData(platform::text::cp932(record).c_str()) : kNoEntry;
}

std::int32_t PrintEngine::YvPrintLabel() const
{
    return entries().YvPrintLabel ? entries_.YvPrintLabel() : kNoEntry;
}

void* PrintEngine::entry(const char* name) const
{
    return opened() ? ::dlsym(handle_, name) : nullptr;
}

void PrintEngine::close()
{
    pendingFolder_.clear();
    entries_ = PrintEngineEntries{};
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

PrintEngine& printEngine()
{
    static PrintEngine engine;
    return engine;
}

}  // namespace frame
