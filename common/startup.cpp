// The settings file MARQUILL.INI, the process's temporary folder and files,
// the profile functions and the settings-derived records.
#include "catalogue.h"
#include "internal.h"
#include "platform/handheld/device.h"
#include "platform/handheld/uini.h"
#include "platform/ui/message.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace yvlib {

// The face of the user-interface font in the system code page.
std::string faceName()
{
    std::string fallback = GetSystemCharset() == 128 ? fromUtf8("ＭＳ ゴシック") : "Arial";
    char face[32];
    GetPrivateProfileString("System Data", "FontName", fallback.c_str(), face, sizeof face, MQLGetIniFileName());
    return face;
}

namespace {

constexpr std::size_t kPathBuffer = 260;
constexpr const char* kIniName = "MARQUILL.INI";
constexpr const char* kSystemData = "System Data";

// The settings path: the installation's Ini folder for the desktop
// programs until a handheld program's LibInit points it at the device.
char g_iniPath[kPathBuffer] = "";
std::string g_iniOverride;

// The temporary folder of this process (system code page, no final
// separator) and the process that made it.
char g_tempPath[kPathBuffer] = "";
pid_t g_tempOwner = 0;

bool g_menuOffset = false;

void copyPath(char* target, std::string_view text)
{
    std::size_t n = std::min(text.size(), kPathBuffer - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

void box(const std::string& title, const std::string& text)
{
    platform::ui::MessageRequest r;
    r.title = title;
    r.text = text;
    r.icon = platform::ui::Icon::Critical;
    platform::ui::showMessage(r);
}

// The system's temporary path: $TMPDIR, else /tmp; "." when it is empty or
// too long for the names made in it.
std::string systemTempPath()
{
    const char* env = std::getenv("TMPDIR");
    std::string base = env && *env ? env : "/tmp";
    if (base.size() > 253) base = ".";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}

// Makes this process's folder, readable by its user only, on first use. A
// folder of its own means that no other process's exit can delete its
// files, and that nobody can plant a link among them.
const char* tempFolder()
{
    if (g_tempPath[0] && g_tempOwner == ::getpid()) return g_tempPath;
    std::string pattern = systemTempPath() + "/MqlTemp-XXXXXX";
    if (!::mkdtemp(pattern.data())) return nullptr;
    copyPath(g_tempPath, fromUtf8(pattern));
    g_tempOwner = ::getpid();
    return g_tempPath;
}

// A new empty file "MQL....tmp" in the temporary folder, open for reading
// and writing; its name (system code page) goes into name.
int newTempFile(std::string& name)
{
    const char* folder = tempFolder();
    if (!folder) return -1;
    std::string pattern = toUtf8(folder) + "/MQLXXXXXX.tmp";
    int fd = ::mkstemps(pattern.data(), 4);
    name = fromUtf8(pattern);
    if (fd >= 0 && name.size() >= 256) {
        // Callers hold names in 256-byte buffers.
        ::close(fd);
        ::unlink(pattern.c_str());
        return -1;
    }
    return fd;
}

YvHFILE tempFileWithBox(char* buffer)
{
    std::string name;
    int fd = newTempFile(name);
    if (buffer) copyPath(buffer, name.size() < 256 ? name : std::string());
    if (fd < 0) {
        std::string shown = name.empty() ? std::string(g_tempPath) : name;
        ErrorMessageBFnV(nullptr, catalogue::kTmpFileFailed, YvText(shown.c_str()));
    }
    return fd;
}

// Unloading the library (or ending the process) takes the folder with it.
struct TempFolderRemover {
    ~TempFolderRemover() { removeTempFolder(); }
} g_remover;

// A profile file's name for the INI library: a device path (from the
// device's root) as it stands, any other path as this machine names it.
std::string profileFile(const char* file)
{
    if (!file) return {};
    if (file[0] == '\\' && file[1] != '\\') return file;
    return osPath(file);
}

std::string settingText(const char* key, const char* fallback, std::uint32_t size)
{
    std::string value(size, '\0');
    std::uint32_t n = GetPrivateProfileString(kSystemData, key, fallback, value.data(), size, MQLGetIniFileName());
    value.resize(n);
    return value;
}

// Delimiters and quotes of the text-record form by their codes. The "own"
// code takes the low byte itself; a code beyond a table (and not the own
// one) is undefined and gives the default, comma or double quote.
constexpr std::uint8_t kDelimiters[] = {'\t', ',', ';', ' ', 0x01};  // 4: fixed-width records
constexpr unsigned kOwnDelimiter = 6;
constexpr std::uint8_t kQuotes[] = {'"', '\'', ' ', '\0'};
constexpr unsigned kOwnQuote = 4;

}  // namespace

void setSettingsPath(const std::string& path)
{
    g_iniOverride = path;
    g_iniPath[0] = '\0';
}

void removeTempFolder()
{
    if (!g_tempPath[0] || g_tempOwner != ::getpid()) return;
    std::error_code ec;
    std::filesystem::remove_all(toUtf8(g_tempPath), ec);
    g_tempPath[0] = '\0';
    g_tempOwner = 0;
}

bool menuOffset()
{
    return g_menuOffset;
}
void setMenuOffset(bool on)
{
    g_menuOffset = on;
}

}  // namespace yvlib

using namespace yvlib;

extern "C" {

int LibInit(void)
{
    std::string device = std::string(platform::handheld::kSuiteFolder) + kIniName;
    std::string path = fromUtf8(platform::handheld::devicePath(device).string());
    std::string local = toUtf8(path);
    struct stat st {};
    if (::stat(local.c_str(), &st) != 0) {
        int fd = ::open(local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            box("DLL Failed.", toUtf8(path));
            return 0;
        }
        ::close(fd);
    }
    if (path.size() >= kPathBuffer) {
        box("MQLGetIniFullName - 2", toUtf8(path));
        return 0;
    }
    copyPath(g_iniPath, path);
    g_iniOverride = path;
    SetMenuStateFnV(0);
    tempFolder();
    return 1;
}

const char* MQLGetIniFileName(void)
{
    if (!g_iniPath[0]) {
        std::string path = g_iniOverride.empty() ? (installRoot() / "Ini" / kIniName).string() : g_iniOverride;
        copyPath(g_iniPath, fromUtf8(path));
    }
    return g_iniPath;
}

int GetModuleDirectory(char* buffer, int capacity)
{
    if (!buffer || capacity <= 0) return 0;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string folder = fromUtf8(exe.parent_path().string()) + "/";
    if (ec || folder.size() + 1 > static_cast<std::size_t>(capacity)) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<int>(folder.size());
}

std::uint32_t GetPrivateProfileString(const char* section, const char* key, const char* fallback, char* buffer,
                                      std::uint32_t capacity, const char* file)
{
    std::string local = profileFile(file);
    return platform::handheld::uini::readProfileString(section, key, fallback, buffer, capacity,
                                                       file ? local.c_str() : nullptr);
}

std::int32_t GetPrivateProfileInt(const char* section, const char* key, std::int32_t fallback, const char* file)
{
    char value[256];
    GetPrivateProfileString(section, key, "", value, sizeof value, file);
    if (!value[0]) return fallback;
    const char* p = value;
    while (*p == ' ' || *p == '\t') ++p;
    return static_cast<std::int32_t>(std::strtol(p, nullptr, 10));
}

int WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file)
{
    std::string local = profileFile(file);
    return platform::handheld::uini::writeProfileString(section, key, value, file ? local.c_str() : nullptr) ? 1 : 0;
}

const char* GetTempPathFnPUB(void)
{
    const char* folder = tempFolder();
    return folder ? folder : "";
}

char* GetTempFileNameFnPUB(char* buffer)
{
    if (!buffer) return nullptr;
    std::string name;
    int fd = newTempFile(name);
    if (fd < 0) return nullptr;
    ::close(fd);
    copyPath(buffer, name);
    return buffer;
}

YvHFILE CreateTmpFileFnHF(char* buffer)
{
    return tempFileWithBox(buffer);
}

YvHANDLE CreateTmpFileFnHL(char* buffer)
{
    return tempFileWithBox(buffer);
}

char* GetFileNameOfTempFileFnPCH(const char* path)
{
    if (!path) return nullptr;
    const char* sep = lastSeparator(path);
    return const_cast<char*>(sep ? sep : path);
}

void* GetSystemFlagFnV(void* fontRecord, std::uint32_t* flags)
{
    const char* ini = MQLGetIniFileName();
    if (flags) {
        std::uint32_t word = 0;
        word |= (static_cast<std::uint32_t>(GetPrivateProfileInt(kSystemData, "PreviewRotation", 0, ini)) & 3u) << 10;
        if (GetPrivateProfileInt(kSystemData, "NoSplash", 0, ini)) word |= YV_SYSFLAG_NO_SPLASH;
        if (GetPrivateProfileInt(kSystemData, "StretchDisplay", 0, ini)) word |= YV_SYSFLAG_STRETCH_CANVAS;
        *flags = word;
    }
    if (fontRecord) GetLangLogFontFnB(static_cast<YvLogFont*>(fontRecord), 1);
    return fontRecord;
}

void LoadStopParamFnV(std::uint8_t* delimiter, std::uint8_t* quote, std::uint8_t* header)
{
    std::string form = settingText("TextForm", "0100,0000", 20);
    unsigned first = 0x0100, second = 0;
    if (std::sscanf(form.c_str(), "%x,%x", &first, &second) < 1) first = 0x0100;
    first &= 0xFFFF;
    second &= 0xFFFF;
    if (delimiter) {
        unsigned code = (first >> 8) & 0xFF;
        *delimiter = code == kOwnDelimiter           ? static_cast<std::uint8_t>(first & 0xFF)
                     : code < std::size(kDelimiters) ? kDelimiters[code]
                                                     : ',';
    }
    if (quote) {
        unsigned code = (second >> 8) & 0x0F;
        *quote = code == kOwnQuote           ? static_cast<std::uint8_t>(second & 0xFF)
                 : code < std::size(kQuotes) ? kQuotes[code]
                                             : '"';
    }
    if (header) *header = (second & 0x8000) ? 1 : 0;
}

void SetMenuStateFnV(int value)
{
    setMenuOffset(value != 0);
}

std::uint8_t GetMenuOffsetFnUB(void)
{
    return menuOffset() ? 1 : 0;
}

int GetLangLogFontFnB(YvLogFont* font, int)
{
    if (!font) return 0;
    std::memset(font, 0, sizeof *font);
    font->height = -12;
    font->weight = 400;
    font->charSet = static_cast<std::uint8_t>(GetSystemCharset());
    std::string face = faceName();
    std::memcpy(font->faceName, face.data(), std::min(face.size(), sizeof font->faceName - 1));
    return 1;
}

}  // extern "C"
