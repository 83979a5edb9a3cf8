#include "warehouse/frame/print_engine.h"

#include "warehouse/frame/messages.h"

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <dlfcn.h>

#include <algorithm>
#include <utility>

namespace frame {

namespace {

namespace fs = std::filesystem;

// The engine's settings file and the folder its printer-less jobs write
// their labels to: [PRINTER DATA] RasterFolder (a drive or a relative path
// standing for the installation root), else Tmp/Print of the root.
fs::path labelFolderOf(const fs::path& programFolder)
{
    const fs::path root = programFolder.parent_path();
    return platform::paths::labelPictureFolder(root, platform::text::utf8(platform::ini::readString(
                                                         (root / "Ini" / "MARQUILL.INI").string(), "PRINTER DATA",
                                                         "RasterFolder")));
}

std::set<fs::path> filesIn(const fs::path& folder)
{
    std::set<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) files.insert(it->path());
    return files;
}

}  // namespace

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
    labelFolder_ = labelFolderOf(programFolder);
    if (!labelFolderTold_) labelFiles_ = filesIn(labelFolder_);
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
    if (!entries().YvPrintLabel) return kNoEntry;
    const std::int32_t printed = entries_.YvPrintLabel();
    sayWhereLabelsWent();
    return printed;
}

// A file new in the print folder since the last look is a label the
// engine wrote there. Once told, the folder is not looked at again.
void PrintEngine::sayWhereLabelsWent() const
{
    if (labelFolderTold_ || labelFolder_.empty()) return;
    std::set<fs::path> now = filesIn(labelFolder_);
    const bool wrote = std::any_of(now.begin(), now.end(), [&](const fs::path& f) { return !labelFiles_.count(f); });
    labelFiles_ = std::move(now);
    if (!wrote) return;
    labelFolderTold_ = true;
    labelFiles_.clear();
    InfoBox(LabelFolderNote(labelFolder_));
}

void* PrintEngine::entry(const char* name) const
{
    return opened() ? ::dlsym(handle_, name) : nullptr;
}

// The next opening (the program's is its only one) says afresh where the
// labels go.
void PrintEngine::close()
{
    pendingFolder_.clear();
    labelFolderTold_ = false;
    labelFiles_.clear();
    entries_ = PrintEngineEntries{};
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
}

std::string LabelFolderNote(const fs::path& folder)
{
    return "印刷データはプリンタに送られず、次のフォルダに画像ファイルとして保存されました。\r" + folder.string() +
           "\rプリンタに印刷するには、フォーマットの出力先にプリンタを指定してください。";
}

PrintEngine& printEngine()
{
    static PrintEngine engine;
    return engine;
}

}  // namespace frame
