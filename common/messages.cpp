// Numbered messages: texts by number, the error and confirmation boxes and
// the system's texts for error codes.
#include "catalogue.h"
#include "internal.h"
#include "platform/ini.h"
#include "platform/ui/message.h"

#include <dlfcn.h>
#include <cstdio>
#include <cstring>

namespace yvlib {
namespace {

int g_errorMode = 0;
constexpr char kEsc = 0x1B;

// Adds a second line according to the size of extra: 0 adds nothing, a value below 0x10000 is a
// number, and anything larger is taken as the address of a NUL-terminated text.
std::string withExtra(std::string text, std::uintptr_t extra)
{
    if (extra == 0) return text;
    // Small values count from zero and are shown from one: extra 4 appears as 5.
    if (extra < 0x10000) {
        char number[64];
        std::string format = messageText(catalogue::kNumberFormat);
        // The format is the catalogue's own, with one %d.
        std::snprintf(number, sizeof number, format.c_str(), static_cast<int>(extra) + 1);
        return text + "\n" + number;
    }
    const char* s = reinterpret_cast<const char*>(extra);
    // The ESC mark only asks for the OK/Cancel form and must not appear in the box.
    if (*s == kEsc) ++s;
    return text + "\n" + s;
}

bool isConfirmExtra(std::uintptr_t extra)
{
    // The range test comes first because a small extra is a number and must not be dereferenced.
    return extra >= 0x10000 && *reinterpret_cast<const char*>(extra) == kEsc;
}

// The print engine learns that a label met an error from this mark in the
// settings file.
void markError(std::uint16_t number)
{
    // Number 0 is stored as 1, so the mark is nonzero for every error.
    platform::ini::writeString(osPath(MQLGetIniFileName()), "BackPrinting", "Error",
                               std::to_string(number ? number : 1));
}

int errorBox(YvHwnd owner, std::uint16_t number, std::uintptr_t extra, bool numberZeroAlone)
{
    std::string text = numberZeroAlone && number == 0 ? std::string() : messageText(number);
    if (text.empty() && number != 0) {
        char untexted[96];
        std::snprintf(untexted, sizeof untexted, catalogue::kUntextedError, unsigned(number));
        text = fromUtf8(untexted);
    }
    std::string composed = withExtra(text, extra);
    // withExtra puts a line end before its part, which would leave an empty first line when there
    // is no message text: "\nabc" becomes "abc".
    if (numberZeroAlone && number == 0 && !composed.empty() && composed.front() == '\n') composed.erase(0, 1);
    // Read before the box is shown, since the answer later overwrites the ESC in the caller's
    // text. That text must be writable, and the ESC has to be put back before the same buffer can
    // ask again.
    bool confirm = isConfirmExtra(extra);
    markError(number);
    // Cut while still in the system code page, because cutText counts bytes of that code page;
    // showErrorBox converts to UTF-8 afterwards.
    int result = showErrorBox(owner, std::string(cutText(composed, kComposedMax)), confirm);
    // Callers of the confirmation form read the answer from their text.
    if (confirm) *reinterpret_cast<char*>(extra) = static_cast<char>(result);
    return result;
}

int lastErrorBox(YvHwnd owner, std::uint32_t code, const char* file)
{
    std::string text = systemErrorText(static_cast<int>(code));
    if (file) text = text + "\n" + file;
    return showErrorBox(owner, std::string(cutText(text, 337)), false);
}

}  // namespace

std::string messageText(std::uint16_t number)
{
    const char* text = catalogue::text(number);
    return text ? fromUtf8(text) : std::string();
}

int showErrorBox(YvHwnd, const std::string& text, bool confirm)
{
    platform::ui::MessageRequest r;
    r.title = confirm ? catalogue::kConfirmTitle : catalogue::kErrorTitle;
    r.text = toUtf8(text);
    r.icon = confirm ? platform::ui::Icon::Question : platform::ui::Icon::Critical;
    r.buttons = confirm ? platform::ui::Buttons::OkCancel : platform::ui::Buttons::Ok;
    r.defaultButton = platform::ui::Button::Ok;
    // Closing the confirmation box counts as Cancel and returns 0; closing an error box counts as
    // OK and returns 1.
    r.closeButton = confirm ? platform::ui::Button::Cancel : platform::ui::Button::Ok;
    return platform::ui::showMessage(r) == platform::ui::Button::Ok ? 1 : 0;
}

std::string systemErrorText(int code)
{
    char buffer[256];
    // The GNU form of strerror_r may return a fixed text and leave buffer untouched, so only the
    // returned pointer is used.
    const char* s = ::strerror_r(code, buffer, sizeof buffer);
    std::string text = fromUtf8(s);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

}  // namespace yvlib

using namespace yvlib;

extern "C" {

int LoadStringFnI(std::uint16_t number, char* buffer, int capacity)
{
    if (!buffer || capacity <= 0) return 0;
    std::string whole = messageText(number);
    // One byte is kept for the NUL. With capacity 4, a text of two-byte characters yields one
    // character and the result 2.
    std::string_view text = cutText(whole, static_cast<std::size_t>(capacity) - 1);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return static_cast<int>(text.size());
}

void* LoadBitmapFnH(std::uint16_t)
{
    // The suite's bitmaps are not part of this library.
    return nullptr;
}

void* GetLibHandleFnH(int)
{
    // The texts live in this library, so the resource module is the library
    // itself.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetLibHandleFnH), &info) == 0) return nullptr;
    return info.dli_fbase;
}

char* GetErrorMessageFnPUB(std::uint16_t number, char* buffer)
{
    // The buffer must hold 128 bytes; a null one is handed back unwritten.
    LoadStringFnI(number, buffer, 128);
    return buffer;
}

char* GetLastErrorFnPUB(std::uint32_t code, char* buffer)
{
    if (!buffer) return buffer;
    std::string whole = systemErrorText(static_cast<int>(code));
    // At most 80 bytes and the NUL, so the buffer needs 81.
    std::string_view text = cutText(whole, 80);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return buffer;
}

int ErrorMessageBFnV(YvHwnd owner, std::uint16_t number, std::uintptr_t extra)
{
    return errorBox(owner, number, extra, false);
}

int ErrorMessageNFnV(YvHwnd owner, std::uint16_t number, std::uintptr_t extra)
{
    // Number 0 shows extra alone here, where ErrorMessageBFnV looks number 0 up in the catalogue.
    return errorBox(owner, number, extra, true);
}

int ShowLastErrorBFnV(YvHwnd owner, std::uint32_t code, const char* file)
{
    return lastErrorBox(owner, code, file);
}

int ShowLastErrorNFnV(YvHwnd owner, std::uint32_t code, const char* file)
{
    return lastErrorBox(owner, code, file);
}

void SetErrorModeFnV(int mode)
{
    g_errorMode = mode;
}

int GetErrorModeFnBL(void)
{
    return g_errorMode;
}

}  // extern "C"
