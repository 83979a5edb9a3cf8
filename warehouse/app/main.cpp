// The warehouse program: one instance per installation, started from the
// installation's Exe folder; it takes no arguments.
#include "warehouse/frame/messages.h"
#include "warehouse/frame/startup.h"
#include "warehouse/mainwindow/after_paint.h"
#include "warehouse/mainwindow/frm_start.h"

#include "platform/ui/message.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

bool anyWindowOpen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

// The login screen opens the main window once a user is in. Start-up's
// housekeeping statements run once it has painted.
void showLogin()
{
    auto* login = new mainwindow::Frm_start;
    login->setAttribute(Qt::WA_DeleteOnClose);
    mainwindow::AfterFirstPaint(login, frame::RunStartHousekeeping);
    login->show();
    login->activateWindow();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The standard buttons of the boxes read as the rest of the program.
    if (!platform::ui::useJapaneseQtTexts())
        std::fprintf(stderr,
                     "PallexoII: Qt's Japanese texts are missing; the boxes' buttons stay English "
                     "(install qt6-translations-l10n)\n");
    // Boxes that nobody can answer go to the task log, and to standard
    // error for whoever started the program: without a display (or without
    // an installation, so without a task log of its own) that is where they
    // look for why it ended.
    platform::ui::setUnattendedLog([](const platform::ui::MessageRequest& r, platform::ui::Button b) {
        std::fprintf(stderr, "PallexoII: %s\n", r.text.c_str());
        frame::LogLine(frame::kLogInfo, r.title + " " + r.text + " -> " + std::to_string(static_cast<int>(b)));
    });

    frame::StartOptions options;
    options.programFolder = QCoreApplication::applicationDirPath().toStdString();
    options.showLogin = showLogin;
    options.housekeepingAfterLogin = true;
    options.closeWindows = [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    };
    switch (frame::StartProgram(options)) {
        case frame::StartResult::AlreadyRunning:
            return 0;
        case frame::StartResult::NoWorkFolder:
        case frame::StartResult::NoSettings:
        case frame::StartResult::NotConnected:
            return 1;
        case frame::StartResult::Started:
            break;
    }
    if (anyWindowOpen()) return app.exec();
    frame::RunStartHousekeeping();
    return 0;
}
