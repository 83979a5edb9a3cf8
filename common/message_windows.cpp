// The numbered messages that need the desktop: the question box with its
// beep, and a window's title from a message.
#include "catalogue.h"
#include "internal.h"
#include "platform/ui/message.h"

#include <QApplication>
#include <QWidget>

namespace yvlib {
namespace {

// Window titles hold at most 199 bytes.
constexpr std::size_t kTitleMax = 199;

}  // namespace
}  // namespace yvlib

using namespace yvlib;

extern "C" {

std::int16_t ConfirmMessageFnSW(YvHwnd, std::uint16_t number, const char* extra, int style)
{
    using namespace platform::ui;
    std::string text = messageText(number);
    if (extra) text = text + "\n\n" + extra;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    MessageRequest r;
    r.title = toUtf8(cutText(messageText(catalogue::kQuestionTitle), kTitleMax));
    r.text = toUtf8(cutText(text, kComposedMax));
    r.icon = style == 0 || style == 1 ? Icon::Question : Icon::Information;
    r.buttons = style == 0 ? Buttons::YesNo : style == 1 ? Buttons::YesNoCancel : Buttons::Ok;
    r.defaultButton = style == 0 || style == 1 ? Button::Yes : Button::Ok;
    if (style == 1) r.closeButton = Button::Cancel;
    if (style != 0 && style != 1) r.closeButton = Button::Ok;
    return static_cast<std::int16_t>(showMessage(r));
}

void UpdateWindowTitleFnV(YvHwnd window, std::uint16_t number, const char* name)
{
    auto* w = static_cast<QWidget*>(window);
    if (!w) return;
    std::string title = messageText(number);
    if (name && *name) title = title + " - [" + name + "]";
    w->setWindowTitle(QString::fromStdString(toUtf8(cutText(title, kTitleMax))));
}

}  // extern "C"
