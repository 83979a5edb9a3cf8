// Floorlink: the handheld-terminal server. A foreground process: it finds
// its installation from its own folder, takes the one-instance lock, reads
// KSB.ini, connects to the warehouse database (retrying while it is down),
// loads the warehouse table and serves the terminals until SIGTERM.
#include "log/tracelet.h"
#include "terminalserver/log_text.h"
#include "terminalserver/masters.h"
#include "terminalserver/server.h"
#include "terminalserver/settings.h"
#include "terminalserver/window.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace terminalserver;
namespace odbc = dbbridge::odbc;

void trace(std::string_view tag, std::string_view text)
{
    // Texts are logged as they stand, never used as a format, one line
    // each (the server's own come named already: naming is idempotent).
    std::string t(tag), s = EscapeControlBytes(text);
    LogFnV(t.c_str(), "%s", s.c_str());
}

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop through a pipe, so that the loop
// itself shuts the server down.
void quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char c;
        [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], &c, 1);
        app.quit();
    });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// Start-up after the lock: the database first, then the listening socket.
class Startup : public QObject {
public:
    // serving: told once the server listens (the window's animation and
    // notification icon), or null.
    Startup(FloorlinkSettings settings, TriggerFolder triggers, QCoreApplication& app, ServerView* view,
            std::function<void()> serving)
        : settings_(std::move(settings)),
          triggers_(std::move(triggers)),
          app_(app),
          view_(view),
          serving_(std::move(serving))
    {
    }

    void attempt()
    {
        ++attempts_;
        std::string error;
        odbc::Connection::Step step = odbc::Connection::Step::Connect;
        db_ = odbc::Connection::open({settings_.dsn, settings_.uid, settings_.pwd, {}}, &error, &step);
        if (!db_) trace("ER", std::string(OpenFailureText(step)) + " " + error);
        ServerData data;
        // The three master tables the commands use for the whole run; a
        // failed one is logged with its statement.
        if (db_ && !(LoadWarehouses(*db_, data.warehouses, &error) && LoadSuppliers(*db_, data.suppliers, &error) &&
                     LoadDestinations(*db_, data.destinations, &error))) {
            trace("ER", error);
            db_.reset();
        }
        if (!db_) {
            // The database may come up later: keep trying, less often.
            int seconds = attempts_ < 30 ? 2 : 30;
            QTimer::singleShot(seconds * 1000, this, [this] { attempt(); });
            return;
        }
        static_cast<CommandSettings&>(data) = settings_;
        // The workers open connections of their own; this one only loaded
        // the masters and told which database it is.
        odbc::Dbms dbms = db_->dbms();
        db_.reset();
        serve(std::move(data), dbms);
    }

private:
    void serve(ServerData data, odbc::Dbms dbms)
    {
        PoolOptions pool;
        pool.size = settings_.poolSize > 0 ? settings_.poolSize : defaultPoolSize(dbms);
        odbc::Connection::Login login{settings_.dsn, settings_.uid, settings_.pwd, {}};
        pool.open = [login](std::string* error) { return odbc::Connection::open(login, error); };
        pool.triggers = triggers_;
        ServerOptions options;
        options.port = quint16(settings_.port);
        if (!settings_.bindAddress.empty())
            options.address = QHostAddress(QString::fromStdString(settings_.bindAddress));
        options.allowFrom = settings_.allowFrom;
        server_ = std::make_unique<TerminalServer>(options, std::move(data), platform::SystemClock::instance(), trace,
                                                   std::move(pool));
        server_->setView(view_);
        if (!server_->start()) {
            std::fprintf(stderr, "Floorlink: cannot listen on port %d\n", settings_.port);
            app_.exit(2);
            return;
        }
        trace("IF", "待機開始: ポート番号 " + std::to_string(server_->port()) + " DBワーカー " +
                        std::to_string(server_->workerCount()));
        if (serving_) serving_();
    }

    FloorlinkSettings settings_;
    TriggerFolder triggers_;
    QCoreApplication& app_;
    ServerView* view_;
    std::function<void()> serving_;
    std::unique_ptr<odbc::Connection> db_;
    std::unique_ptr<TerminalServer> server_;
    int attempts_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    // The window only where there is a display to show it on.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    std::unique_ptr<QCoreApplication> application =
        display ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    InstallPaths paths = InstallPaths::fromProgramFolder(QCoreApplication::applicationDirPath().toStdString());
    // The installation's own data sources, unless the caller chose others.
    if (std::filesystem::exists(paths.odbcIni)) ::setenv("ODBCINI", paths.odbcIni.c_str(), 0);

    InstanceLock lock(paths.tmp);
    if (lock.state() == InstanceLock::State::Taken) {
        std::fprintf(stderr, "Floorlink: %s (%s)\n", kAlreadyRunning, paths.root.c_str());
        trace("ER", kAlreadyRunning);
        return 1;
    }
    if (!lock.held()) {
        // Without the lock a second server could serve the same terminals.
        std::fprintf(stderr, "Floorlink: %s; check the installation's Tmp folder\n", lock.error().c_str());
        trace("ER", lock.error());
        return 1;
    }
    std::vector<SettingNotice> notices;
    FloorlinkSettings settings = readSettings(paths.settingsFile, &notices);
    // On the terminal as well as in the trace log: a setting not taken as
    // written may let in fewer terminals, or fewer places, than meant.
    for (const SettingNotice& n : notices) {
        std::fprintf(stderr, "Floorlink: %s: %s\n", n.key.c_str(), n.text.c_str());
        trace("ER", n.key + ": " + n.text);
    }
    // One installation must scale quantities one way: say which.
    trace("IF", "NUMPRECISION " + std::to_string(settings.numPrecision));

    quitOnSignals(app);
    std::unique_ptr<FloorlinkWindow> window;
    if (display) {
        window = std::make_unique<FloorlinkWindow>(platform::SystemClock::instance());
        window->show();
    }
    std::function<void()> serving;
    if (window) serving = [w = window.get()] { w->startServing(); };
    Startup startup(std::move(settings), {paths.ini, paths.settingsFile}, app, window.get(), std::move(serving));
    QTimer::singleShot(0, &startup, [&startup] { startup.attempt(); });
    int rc = app.exec();
    trace("IF", "サービスを停止しました");
    return rc;
}
