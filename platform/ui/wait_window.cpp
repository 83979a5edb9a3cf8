/*
 * Shows a small window with a text while the caller is busy. The caller keeps the pointer from
 * openWaitWindow and hands it to closeWaitWindow, and waitWindowText finds the label again by its
 * object name.
 */
#include "platform/ui/wait_window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace platform::ui {

QWidget* openWaitWindow(QWidget* parent, const std::string& text)
{
    // Widgets need a QApplication; without one the result is null, which the other two functions
    // accept.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    auto* window = new QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(QString::fromStdString(text));
    auto* label = new QLabel(QString::fromStdString(text), window);
    label->setObjectName(QStringLiteral("waitText"));
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(24);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(label);
    // The window must have its final size before it is centred on the parent.
    window->adjustSize();
    if (parent) window->move(parent->geometry().center() - window->rect().center());
    window->show();
    // The caller goes on working without serving events: paint now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return window;
}

// Deletes the window, so the pointer is dead afterwards. Call it while the parent still lives, as
// a parent deletes its children.
void closeWaitWindow(QWidget* window)
{
    if (!window) return;
    window->close();
    delete window;
}

std::string waitWindowText(const QWidget* window)
{
    const auto* label = window ? window->findChild<QLabel*>(QStringLiteral("waitText")) : nullptr;
    return label ? label->text().toStdString() : std::string();
}

}  // namespace platform::ui
