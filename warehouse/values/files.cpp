#include "warehouse/values/files.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

namespace values {
namespace fs = std::filesystem;
namespace {

struct Slot {
    std::unique_ptr<std::fstream> file;
    int recordLength = 0;
};
std::array<Slot, kFileSlots> slots;

std::ios::openmode openModeOf(int mode)
{
    switch (mode) {
        case kRead:
            return std::ios::in | std::ios::binary;
        case kWriteNew:
            return std::ios::out | std::ios::trunc | std::ios::binary;
        case kAppend:
            return std::ios::out | std::ios::app | std::ios::binary;
        default:
            return std::ios::in | std::ios::out | std::ios::binary;
    }
}

// Record and byte access open an existing file for both ways, and make it
// first when it is missing.
std::unique_ptr<std::fstream> openFile(const std::string& path, int mode)
{
    if ((mode == kRecords || mode == kBytes) && !fs::exists(path)) std::ofstream(path, std::ios::binary);
    auto f = std::make_unique<std::fstream>(path, openModeOf(mode));
    return f->is_open() ? std::move(f) : nullptr;
}

bool hiddenName(const fs::path& p)
{
    const std::string n = p.filename().string();
    return !n.empty() && n[0] == '.';
}

bool hasWildcard(std::string_view s)
{
    return s.find_first_of("*?") != std::string_view::npos;
}

std::size_t lastSeparator(std::string_view path)
{
    return path.find_last_of("/\\");
}

fs::path folderOf(std::string_view path)
{
    const std::size_t sep = lastSeparator(path);
    return sep == std::string_view::npos ? fs::path(".") : fs::path(std::string(path.substr(0, sep + 1)));
}

bool matchFrom(std::string_view n, std::string_view p)
{
    if (p.empty()) return n.empty();
    if (p[0] == '*') {
        for (std::size_t i = 0; i <= n.size(); ++i)
            if (matchFrom(n.substr(i), p.substr(1))) return true;
        return false;
    }
    if (n.empty()) return false;
    const bool same =
        p[0] == '?' || std::tolower(static_cast<unsigned char>(p[0])) == std::tolower(static_cast<unsigned char>(n[0]));
    return same && matchFrom(n.substr(1), p.substr(1));
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    if (matchFrom(name, pattern)) return true;
    // "x.*" also matches "x" without a dot, as Windows names match.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" && name.find('.') == std::string_view::npos)
        return matchFrom(name, pattern.substr(0, pattern.size() - 2));
    return false;
}

int OpenFileSlot(const std::string& path, int mode, int recordLength)
{
    if (mode == kRead && !PathExists(path)) {
        frame::ErrorBox("指定したファイルが見つかりません。", path);
        return -1;
    }
    std::size_t free = 0;
    while (free < slots.size() && slots[free].file) ++free;
    if (free == slots.size()) {
        frame::ErrorBox("10個以上のファイルは同時に開けません。", path);
        return -1;
    }
    auto file = openFile(path, mode);
    if (!file) {
        frame::ErrorBox("指定したファイルを開けません。", path);
        return -1;
    }
    slots[free] = {std::move(file), recordLength > 0 ? recordLength : 0};
    return static_cast<int>(free) + 1;
}

void CloseFileSlot(int slot)
{
    if (slot < 1 || slot > kFileSlots) return;
    slots[static_cast<std::size_t>(slot - 1)] = {};
}

std::fstream* SlotFile(int slot)
{
    return slot >= 1 && slot <= kFileSlots ? slots[static_cast<std::size_t>(slot - 1)].file.get() : nullptr;
}

int SlotRecordLength(int slot)
{
    return SlotFile(slot) ? slots[static_cast<std::size_t>(slot - 1)].recordLength : 0;
}

bool PathExists(const std::string& path)
{
    if (path.empty()) return false;
    std::error_code ec;
    const std::string name = path.substr(lastSeparator(path) == std::string::npos ? 0 : lastSeparator(path) + 1);
    if (!hasWildcard(name)) {
        const fs::path p(path);
        return fs::is_regular_file(p, ec) && !hiddenName(p);
    }
    for (fs::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && !hiddenName(it->path()) && MatchesPattern(it->path().filename().string(), name))
            return true;
    }
    return false;
}

bool IsDataFileEmpty(const std::string& path, bool warn)
{
    if (PathExists(path)) {
        std::error_code ec;
        return fs::file_size(path, ec) == 0 && !ec;
    }
    if (warn) frame::WarningBox("データファイルは存在しない");
    return true;
}

void DeleteIfExists(const std::string& path)
{
    if (PathExists(path)) fs::remove(path);
}

bool TryDeleteFile(const std::string& path)
{
    std::error_code ec;
    return PathExists(path) && fs::remove(path, ec) && !ec;
}

int CopyFileChecked(const std::string& source, const std::string& target)
{
    if (!PathExists(source)) {
        frame::ErrorBox("指定したファイルが見つかりません。", source);
        return kCopyNoSource;
    }
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (!ec) return kCopyDone;
    if (ec == std::errc::no_space_on_device || ec == std::errc::file_too_large) {
        frame::ErrorBox("コピー先のディスクがいっぱいになりました！", target);
        return kCopyDiskFull;
    }
    if (ec == std::errc::no_such_device || ec == std::errc::no_such_device_or_address) {
        frame::ErrorBox("コピー先のディスクが準備できていません！", target);
        return kCopyNotReady;
    }
    frame::ErrorBox("ファイルコピーが失敗しました！", target);
    return kCopyFailed;
}

int BackupDataFile(const std::string& file, const std::string& backupPath, bool overwrite, bool deleteFile)
{
    const bool copy = overwrite || !PathExists(backupPath) ||
                      frame::ConfirmBox("バックアップファイルはすでに存在していますが、上書きしますか？");
    // Without a good copy the file stays as it is: it is the only one left.
    if (copy && CopyFileChecked(file, backupPath) != kCopyDone) return 0;
    if (copy && deleteFile) {
        DeleteIfExists(file);
    } else {
        CloseFileSlot(OpenFileSlot(file, kWriteNew));
    }
    return 0;
}

std::string WithBackslash(std::string_view path)
{
    if (path.empty()) return {};
    const char last = path.back();
    if (last == '/' || last == '\\') return std::string(path);
    const bool windowsForm = path.find('\\') != std::string_view::npos && path.find('/') == std::string_view::npos;
    return std::string(path) + (windowsForm ? '\\' : '/');
}

std::string FileNameOf(std::string_view path, bool withExtension)
{
    const std::string cut = CutAtNul(path);
    const std::size_t sep = lastSeparator(cut);
    std::string name = sep == std::string::npos ? cut : cut.substr(sep + 1);
    if (withExtension) return name;
    name = name.substr(0, name.find('.'));
    const std::size_t b = name.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(' ') - b + 1);
}

std::string UrlFolder(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

void ListMatchingFiles(std::string& folder, std::string_view pattern, int& count, std::vector<std::string>& names)
{
    folder = WithBackslash(folder);
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = CutAtNul(it->path().filename().string());
        if (!MatchesPattern(name, pattern)) continue;
        ++count;
        if (names.size() < static_cast<std::size_t>(count) + 1) names.resize(static_cast<std::size_t>(count) + 1);
        names[static_cast<std::size_t>(count)] = name;
    }
}

int LoadFormatFile(const std::string& path, bool warn)
{
    if (!PathExists(path)) {
        if (warn) frame::WarningBox("フォーマットファイルが存在しません！\r" + path);
        return -1;
    }
    auto set = frame::printEngine().entries().YvSetFmtDbs;
    if (!set) return -1;
    return set(platform::text::cp932(path).c_str(), 0) == -1 ? -1 : 1;
}

int AppendSortSendLine(std::string_view field1, std::string_view field2, std::string& rest, int state)
{
    if (state == 0) return 0;
    if (state != 1) {
        platform::ui::MessageRequest r;
        r.title = frame::kProgramName;
        r.text = "Error Data!";
        r.icon = platform::ui::Icon::Critical;
        platform::ui::showMessage(r);
        return 0;
    }
    rest = std::string(field1) + "," + std::string(field2) + "," + rest;
    const auto& p = frame::program().paths;
    const std::string target =
        platform::paths::localPath(frame::program().settings.text("PATH", "SODESIGNATION"), p.root, p.root).string();
    const int slot = OpenFileSlot(target, kAppend);
    if (slot < 0) return 0;
    *SlotFile(slot) << platform::text::cp932(rest) << "\r\n";
    CloseFileSlot(slot);
    return 0;
}

}  // namespace values
