// System facts, the trace log and the language functions of the desktop
// programs. The installation is Japanese: the language table stays empty,
// so every text and font is the installation's.
#include "catalogue.h"
#include "internal.h"
#include "platform/paths.h"

#include <dlfcn.h>
#include <QAction>
#include <QFont>
#include <QMenu>
#include <QWidget>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace yvlib {
namespace {

// The trace log library, loaded on first use from beside this library only
// (never from a search path); without it lines are not written, except
// into the sink of a test that catches the debugger output.
using TraceFn = int (*)(const char*, const char*, ...);

TraceFn traceLog()
{
    static TraceFn fn = [] {
        static int marker;
        std::string beside = (platform::paths::moduleFolder(&marker) / "libTracelet.so").string();
        void* lib = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        return lib ? reinterpret_cast<TraceFn>(dlsym(lib, "LogFnV")) : nullptr;
    }();
    return fn;
}

std::mutex g_logLock;

// Printer plug-ins registered for their dialog texts, by model name.
std::map<std::string, void*>& plugins()
{
    static std::map<std::string, void*> m;
    return m;
}

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

int LogFnV(const char* tag, const char* format, ...)
{
    if (!tag || !format) return 0;
    char text[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) return 0;
    return LogTextFnV(tag, text);
}

int LogTextFnV(const char* tag, const char* text)
{
    if (!tag || !text) return 0;
    std::lock_guard<std::mutex> guard(g_logLock);
    // Without the trace library the lines go nowhere: a program's trace is
    // its trace log's, at the level its settings ask, never its standard
    // error. A test that catches the debugger output reads them there.
    if (TraceFn fn = traceLog()) return fn(tag, "%s", text);
    if (debugOutputCaught()) debugOutput(std::string("[") + tag + "] " + text + "\n");
    return 0;
}

int IsWindowsNTFnB(void)
{
    return 1;
}

std::uint8_t GetSystemTypeFnUB(void)
{
    // The newest kind: printers listed as local and connected ones, UTF-8
    // DBS files understood.
    return 7;
}

int ConvMemSizeFnI(std::uint32_t* bytes)
{
    if (!bytes) return 0;
    int unit = 0;
    while (*bytes >= 1024 && unit < 3) {
        *bytes /= 1024;
        ++unit;
    }
    return unit;
}

// Dialogs are built in the installation's language, the only one offered,
// so there are no other texts to put into them.
void LoadDialogItemsFnV(const char*, YvHwnd) {}

void LoadDialogItemsExFnV(const char*, YvHwnd, const char*) {}

void RegisterDLLPrinterFnV(const char* model, void* module)
{
    if (model) plugins()[model] = module;
}

void LoadMenuItemsFnV(void*, YvHwnd)
{
    // Menus are built in the installation's language.
}

void InitialLangMenuFnV(void* menu)
{
    auto* m = static_cast<QMenu*>(menu);
    if (!m) return;
    m->clear();
    QAction* japanese = m->addAction(QString::fromUtf8(catalogue::kLanguageJapanese));
    japanese->setCheckable(true);
    japanese->setChecked(true);
    japanese->setProperty("commandId", 2150);
}

void SwitchLanguageFnV(void* menu, int language)
{
    // Only the installation's language is offered (entry 0).
    auto* m = static_cast<QMenu*>(menu);
    if (!m || language != 0 || m->actions().isEmpty()) return;
    m->actions().front()->setChecked(true);
}

YvHfont GetLangFontFnH(void)
{
    static QFont* font = [] {
        auto* f = new QFont(QString::fromStdString(toUtf8(faceName())));
        f->setPointSize(9);
        return f;
    }();
    return font;
}

}  // extern "C"
