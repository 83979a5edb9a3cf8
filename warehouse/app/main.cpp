// The warehouse program: one instance per installation, started from the
// installation's Exe folder; it takes no arguments.
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/startup.h"

#include <QApplication>
#include <QWidget>

namespace {

bool anyWindowOpen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

// Until the login screen exists, the program says what it reached and ends
// where the login would begin.
void reportConnection()
{
    const frame::Program& p = frame::program();
    frame::InfoBox("データソース「" + p.settings.text("DataSource", "DSN") + "」に接続しました（" +
                   (p.serverDialect() ? "サーバー" : "ファイル") + "データベース）。\nログイン画面はまだありません。");
    frame::ExitProgram();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Boxes that nobody can answer go to the task log.
    platform::ui::setUnattendedLog([](const platform::ui::MessageRequest& r, platform::ui::Button b) {
        frame::LogLine(frame::kLogInfo, r.title + " " + r.text + " -> " + std::to_string(static_cast<int>(b)));
    });

    frame::StartOptions options;
    options.programFolder = QCoreApplication::applicationDirPath().toStdString();
    options.showLogin = reportConnection;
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
    return anyWindowOpen() ? app.exec() : 0;
}
