#include "warehouse/frame/print_engine.h"

#include "warehouse/frame/messages.h"

#include <dlfcn.h>

#include <cstdint>

namespace frame {

PrintEngine::~PrintEngine()
{
    close();
}

bool PrintEngine::open(const std::filesystem::path& programFolder)
{
    if (handle_) return true;
    const std::string path = (programFolder / kLibraryName).string();
    handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        LogLine(kLogInfo, std::string("印刷エンジンを読み込めません（印刷なしで続行）: ") + (why ? why : path));
        return false;
    }
    // Two reserved texts; the result only says whether 2-D symbols work.
    using Open = std::int32_t (*)(const char*, const char*);
    if (auto openEngine = reinterpret_cast<Open>(entry("YvOpenDezDll")))
        openEngine("", "");
    else
        LogLine(kLogInfo, "印刷エンジンに YvOpenDezDll がありません");
    return true;
}

void* PrintEngine::entry(const char* name) const
{
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

void PrintEngine::close()
{
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

PrintEngine& printEngine()
{
    static PrintEngine engine;
    return engine;
}

}  // namespace frame
