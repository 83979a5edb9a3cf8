// The boxes people answer: Qt message boxes, offered to the message seam
// (message.cpp) when this library loads, so that the seam itself needs no
// widgets and the libraries below the screens link without them.
#include "platform/ui/message.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {
namespace {

bool someoneAtTheScreen()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    return QGuiApplication::platformName() != QLatin1String("offscreen");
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

constexpr PersonBoxes kQtBoxes{someoneAtTheScreen, askPerson};

// Offered at load time: a program that links this library has the widgets
// to show a box with.
[[maybe_unused]] const bool kOffered = (setPersonBoxes(&kQtBoxes), true);

}  // namespace
}  // namespace platform::ui
