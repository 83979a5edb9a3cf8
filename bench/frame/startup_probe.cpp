// The warehouse program's start as its own main() makes it, up to the
// painted login screen, for an installation whose Exe folder is the first
// argument.
// No figure of its own: the start-up benchmark prints its goal.
#include "painted.h"
#include "warehouse/frame/startup.h"
#include "warehouse/mainwindow/after_paint.h"
#include "warehouse/mainwindow/frm_start.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    frame::StartOptions options;
    options.programFolder = argv[1];
    options.housekeepingAfterLogin = true;
    options.showLogin = [] {
        auto* login = new mainwindow::Frm_start;
        login->setAttribute(Qt::WA_DeleteOnClose);
        mainwindow::AfterFirstPaint(login, frame::RunStartHousekeeping);
        bench_startup::tellWhenPainted(login);
        login->show();
        login->activateWindow();
    };
    if (frame::StartProgram(options) != frame::StartResult::Started) return 1;
    const int rc = app.exec();
    frame::ExitProgram();
    return rc;
}
