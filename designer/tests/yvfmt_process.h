// YvFmt started as a separate program from an installation root of the
// test's own: the program copied into its Exe folder, a private runtime
// folder for the single-instance lock, the build's libraries beside it.
#pragma once

#include "platform/testing.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <sys/stat.h>

#include <filesystem>

namespace designer::testing {

struct YvFmtRoot {
    platform::testing::TempRoot root;
    std::filesystem::path runtime = root / "runtime";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    YvFmtRoot()
    {
        namespace fs = std::filesystem;
        fs::create_directories(root.exe());
        fs::create_directories(root.ini());
        fs::copy_file(platform::testing::buildExeDir() / "YvFmt", root.exe() / "YvFmt");
        fs::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        env.insert("LD_LIBRARY_PATH", QString::fromStdString(platform::testing::buildExeDir().string()));
    }
    // False when the program did not start.
    bool start(QProcess& p, const QStringList& args)
    {
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString((root.exe() / "YvFmt").string()), args);
        return p.waitForStarted(5000);
    }
    static void stop(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning) return;
        p.kill();
        p.waitForFinished(5000);
    }
};

}  // namespace designer::testing
