#include "platform/ui/message.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace platform::ui {
namespace {

MessageResponder* g_responder = nullptr;
bool g_unattended = false;

std::function<void(const MessageRequest&, Button)>& unattendedLog()
{
    static std::function<void(const MessageRequest&, Button)> log = [](const MessageRequest& r, Button b) {
        std::fprintf(stderr, "[unattended box] %s: %s -> %d\n", r.title.c_str(), r.text.c_str(), static_cast<int>(b));
    };
    return log;
}

const PersonBoxes* g_person = nullptr;

// A program with a QApplication has the widgets, but may have lost the
// widget layer at link time when it called nothing else of it (the linker
// drops a library that no symbol needs). The layer lies beside this one;
// loaded, it offers its boxes. Programs without a QApplication never load
// it.
void loadWidgetBoxes()
{
    static bool tried = false;
    if (g_person || tried) return;
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || !app->inherits("QApplication")) return;
    tried = true;
    // By the full path beside this library: a bare name would be searched
    // by the caller's paths, which are a sanitizer's when it intercepts
    // dlopen.
    Dl_info self{};
    if (!dladdr(reinterpret_cast<const void*>(&loadWidgetBoxes), &self) || !self.dli_fname) return;
    std::string path = self.dli_fname;
    path = path.substr(0, path.find_last_of('/') + 1) + kWidgetLayer;
    // Kept for the life of the process, as a linked library would be.
    dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

bool nobodyToAsk()
{
    if (g_unattended) return true;
    loadWidgetBoxes();
    return !g_person || !g_person->present();
}

}  // namespace

bool useJapaneseQtTexts()
{
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    // One translator for the process, owned by the application.
    static QPointer<QTranslator> installed;
    if (installed) return true;
    auto translator = std::make_unique<QTranslator>(app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    if (!QCoreApplication::installTranslator(translator.get())) return false;
    installed = translator.release();
    return true;
}

std::vector<Button> buttonsOf(Buttons b)
{
    switch (b) {
        case Buttons::Ok:
            return {Button::Ok};
        case Buttons::OkCancel:
            return {Button::Ok, Button::Cancel};
        case Buttons::AbortRetryIgnore:
            return {Button::Abort, Button::Retry, Button::Ignore};
        case Buttons::YesNoCancel:
            return {Button::Yes, Button::No, Button::Cancel};
        case Buttons::YesNo:
            return {Button::Yes, Button::No};
        case Buttons::RetryCancel:
            return {Button::Retry, Button::Cancel};
    }
    return {Button::Ok};
}

Button showMessage(const MessageRequest& request)
{
    if (g_responder) return g_responder->answer(request);
    if (nobodyToAsk()) {
        unattendedLog()(request, request.defaultButton);
        return request.defaultButton;
    }
    return g_person->ask(request);
}

MessageResponder* setResponder(MessageResponder* responder)
{
    return std::exchange(g_responder, responder);
}
void setUnattended(bool unattended)
{
    g_unattended = unattended;
}
bool unattended()
{
    return g_unattended;
}
void setPersonBoxes(const PersonBoxes* boxes)
{
    g_person = boxes;
}
bool nobodyCanAnswer()
{
    return nobodyToAsk();
}
void setUnattendedLog(std::function<void(const MessageRequest&, Button)> log)
{
    unattendedLog() = std::move(log);
}

ScriptedResponder::ScriptedResponder() : previous_(setResponder(this)) {}
ScriptedResponder::~ScriptedResponder()
{
    setResponder(previous_);
}

Button ScriptedResponder::answer(const MessageRequest& request)
{
    shown_.push_back(request);
    if (script_.empty()) {
        ++unexpected_;
        return request.defaultButton;
    }
    std::optional<Button> step = script_.front();
    script_.pop_front();
    bool close = std::find(closes_.begin(), closes_.end(), answered_++) != closes_.end();
    if (close) return request.closeButton.value_or(request.defaultButton);
    if (!step) return request.defaultButton;
    auto offered = buttonsOf(request.buttons);
    if (std::find(offered.begin(), offered.end(), *step) == offered.end()) {
        // A script that presses a button the box does not have is a fault
        // of the test; count it so the test sees it.
        ++unexpected_;
        return request.defaultButton;
    }
    return *step;
}

}  // namespace platform::ui
