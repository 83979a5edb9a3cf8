#include "platform/ui/message.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <memory>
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

bool nobodyToAsk()
{
    if (g_unattended || !qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen");
}

QMessageBox::StandardButton toQt(Button b)
{
    switch (b) {
        case Button::Ok:
            return QMessageBox::Ok;
        case Button::Cancel:
            return QMessageBox::Cancel;
        case Button::Abort:
            return QMessageBox::Abort;
        case Button::Retry:
            return QMessageBox::Retry;
        case Button::Ignore:
            return QMessageBox::Ignore;
        case Button::Yes:
            return QMessageBox::Yes;
        case Button::No:
            return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toQt(Icon i)
{
    switch (i) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

Button askPerson(const MessageRequest& r)
{
    QMessageBox box(toQt(r.icon), QString::fromStdString(r.title), QString::fromStdString(r.text));
    box.setWindowModality(Qt::ApplicationModal);
    for (Button b : buttonsOf(r.buttons)) {
        QPushButton* button = box.addButton(toQt(b));
        if (b == r.defaultButton) box.setDefaultButton(button);
        if (r.closeButton && b == *r.closeButton) box.setEscapeButton(button);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked) return r.closeButton.value_or(r.defaultButton);
    for (Button b : buttonsOf(r.buttons))
        if (box.standardButton(clicked) == toQt(b)) return b;
    return r.defaultButton;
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
    return askPerson(request);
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
