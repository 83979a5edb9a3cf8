// The desktop programs' dialogs: the database error box, the wait window,
// the about box, passwords and the choice of files and folders.
#include "catalogue.h"
#include "internal.h"
#include "platform/ini.h"
#include "platform/ui/message.h"
#include "platform/ui/prompt.h"
#include "platform/ui/wait_window.h"

#include <dlfcn.h>
#include <QWidget>
#include <cstring>

namespace yvlib {
namespace {

QWidget* g_waitWindow = nullptr;

void informationBox(const std::string& title, const std::string& text, platform::ui::Icon icon)
{
    platform::ui::MessageRequest r;
    r.title = title;
    r.text = text;
    r.icon = icon;
    platform::ui::showMessage(r);
}

// Compares without stopping at the first difference, so the time taken
// says nothing about how much of a code was right.
bool sameSecret(std::string_view a, std::string_view b)
{
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    return diff == 0;
}

// A file dialog for a text number: the title before '|', the file kinds
// after it.
std::int16_t chooseFile(char* buffer, std::uint16_t filter, platform::ui::PromptKind kind)
{
    if (!buffer) return -1;
    std::string spec = toUtf8(messageText(filter));
    std::size_t bar = spec.find('|');
    platform::ui::PromptRequest r;
    r.kind = kind;
    r.title = bar == std::string::npos ? std::string(kind == platform::ui::PromptKind::SaveFile ? catalogue::kSaveTitle
                                                                                                : catalogue::kOpenTitle)
                                       : spec.substr(0, bar);
    r.filter = bar == std::string::npos ? std::string(catalogue::kAllFiles) : spec.substr(bar + 1);
    r.initial = buffer[0] ? osPath(buffer) : std::string();
    auto answer = platform::ui::prompt(r);
    if (!answer) return -1;
    std::string path = fromUtf8(*answer);
    // The callers' buffers hold 256 bytes.
    if (path.size() >= 256) return -1;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 0;
}

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

int ShowODBCErrorFnBL(void)
{
    // The label suite's database bridge, when the program has loaded it.
    using GetError = char* (*)(char*);
    auto get = reinterpret_cast<GetError>(dlsym(RTLD_DEFAULT, "YvGetOdbcError"));
    if (!get) return 0;
    char text[256] = {};
    get(text);
    text[sizeof text - 1] = '\0';
    if (!text[0]) return 0;
    informationBox(catalogue::kOdbcTitle, toUtf8(text), platform::ui::Icon::Critical);
    return 1;
}

YvHwnd ShowWaitMessageFnH(YvHwnd owner, const char* text)
{
    platform::ui::closeWaitWindow(g_waitWindow);
    g_waitWindow = nullptr;
    if (!text) return nullptr;
    g_waitWindow = platform::ui::openWaitWindow(static_cast<QWidget*>(owner), toUtf8(text));
    return g_waitWindow;
}

void ShowAboutMessageFnV(YvHwnd, std::uint16_t number)
{
    informationBox(catalogue::kAboutTitle, toUtf8(messageText(number)) + "\n" + catalogue::kVersion,
                   platform::ui::Icon::Information);
}

void SetDezMessageFnV(const char*, const char* text)
{
    // The print engine reads the printer's error text back from here.
    platform::ini::writeString(osPath(MQLGetIniFileName()), "BackPrinting", "Message", text ? text : "");
}

int CheckPasswordFnBL(YvHwnd owner, const char* expected, const char* name)
{
    platform::ui::PromptRequest r;
    r.kind = platform::ui::PromptKind::Password;
    r.title = catalogue::kPasswordTitle;
    r.label = name && *name ? toUtf8(name) + "\n" + catalogue::kPasswordLabel : catalogue::kPasswordLabel;
    r.parent = owner;
    auto typed = platform::ui::prompt(r);
    if (!typed) return 0;
    return sameSecret(fromUtf8(*typed), expected ? expected : "") ? 1 : 0;
}

int SetPasswordFnBL(YvHwnd owner, char* field)
{
    if (!field) return 0;
    platform::ui::PromptRequest r;
    r.kind = platform::ui::PromptKind::NewPassword;
    r.title = catalogue::kPasswordTitle;
    r.label = catalogue::kNewPasswordLabel;
    r.parent = owner;
    auto typed = platform::ui::prompt(r);
    if (!typed) return 0;
    std::string password = fromUtf8(*typed);
    // The format header keeps 20 bytes: 19 and the NUL.
    if (password.size() > 19) {
        informationBox(catalogue::kPasswordTitle, catalogue::kPasswordTooLong, platform::ui::Icon::Exclamation);
        return 0;
    }
    std::memset(field, 0, 20);
    std::memcpy(field, password.data(), password.size());
    return 1;
}

std::int16_t GetFileNameFnSW(char* buffer, std::uint16_t filter, int)
{
    return chooseFile(buffer, filter, platform::ui::PromptKind::OpenFile);
}

std::int16_t GetFileNameSFnSW(char* buffer, std::uint16_t filter, int)
{
    return chooseFile(buffer, filter, platform::ui::PromptKind::SaveFile);
}

std::int16_t GetDirNameFnSW(char* buffer)
{
    if (!buffer) return 0;
    platform::ui::PromptRequest r;
    r.kind = platform::ui::PromptKind::Folder;
    r.title = catalogue::kFolderTitle;
    r.initial = buffer[0] ? osPath(buffer) : std::string();
    auto answer = platform::ui::prompt(r);
    if (!answer) return 0;
    std::string path = fromUtf8(*answer);
    if (path.empty() || path.back() != '/') path += '/';
    if (path.size() >= 260) return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 1;
}

}  // extern "C"
