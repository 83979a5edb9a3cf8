/*
 * Starts ippeveprinter, cupsd and a private D-Bus daemon as child processes for tests, and reads
 * back what the printer received. A process-wide flag, set once enterPrivateNetwork has succeeded,
 * gates both start functions, so it has to be called before them. Each start writes configuration
 * into the caller's folder, forks the program with its output in a log, and polls until a
 * connection succeeds; on failure the log's text becomes the reason. The printer also needs the
 * shared bus, which the first printer start brings up. The objects own their child: destroying one
 * signals it and waits for it to end.
 */
#include "platform/spool/test_printers.h"

#include "platform/testing.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sched.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace platform::spool::testing {
namespace {

// Returns a reference, so enterPrivateNetwork can set the flag through the same function that
// others read it with.
bool& privateNetwork()
{
    static bool entered = false;
    return entered;
}

bool writeText(const char* path, const std::string& text)
{
    std::ofstream out(path);
    return static_cast<bool>(out << text);
}

bool loopbackUp()
{
    // The socket sends nothing; the interface ioctls just need some socket to act on.
    const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The flags are read first and written back with IFF_UP added, so the others stay as they
    // were. If the read fails, the write is skipped.
    bool up = ::ioctl(s, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP;
    up = up && ::ioctl(s, SIOCSIFFLAGS, &request) == 0;
    ::close(s);
    return up;
}

// The program's path on PATH, empty when it is not there.
std::string onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    // The two system folders come last, so PATH wins, and daemons are still found when a user's
    // PATH lacks them. With PATH unset the text is ":/usr/sbin:/sbin", whose empty first part is
    // skipped below rather than taken as the current folder.
    std::istringstream dirs(std::string(path ? path : "") + ":/usr/sbin:/sbin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir) / program;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

// Starts the program with its arguments and extra environment; its output
// goes to log.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log)
{
    // The parent returns at once with the child's pid, or -1 when the fork failed. A program that
    // cannot be executed shows up later, as a child that has ended with status 127, which waitFor
    // notices through alive.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    // putenv keeps the pointer and not a copy; the strings last until execv replaces the process.
    // execv passes on the current environment, so the additions reach the program while the test's
    // own environment stays unchanged.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

// Blocks until the child has ended and been reaped, then clears the caller's pid. That makes a
// second call do nothing, as when a printer is killed by a test and destroyed later.
void stop(pid_t& pid, int signal)
{
    // Also covers a fork that failed: kill with -1 would signal every process the user may signal,
    // and with 0 the test's own process group.
    if (pid <= 0) return;
    ::kill(pid, signal);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// With WNOHANG, waitpid gives 0 only while the child is still running. For one that has ended it
// gives the pid and reaps it, and -1 after that, so both read as not alive.
bool alive(pid_t pid)
{
    return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
}

// Tells whether something accepts connections at the address; the connection is closed again
// without a byte being sent.
bool connects(const sockaddr* address, socklen_t size)
{
    const int s = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok = s >= 0 && ::connect(s, address, size) == 0;
    if (s >= 0) ::close(s);
    return ok;
}

// Waits, a bounded number of times, until the server takes connections.
template <class Try>
bool waitFor(pid_t pid, Try attempt)
{
    // 400 tries with 25 ms between them make about 10 seconds of sleep at most. A child that has
    // ended stops the wait early, so a bad configuration is reported quickly instead of after the
    // full time.
    for (int i = 0; i < 400; ++i) {
        if (attempt()) return true;
        if (!alive(pid)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

bool tcpAnswers(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connects(reinterpret_cast<sockaddr*>(&a), sizeof a);
}

bool socketAnswers(const fs::path& path)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // The structure starts zeroed and its last byte is left alone, so the path always ends in a
    // null byte.
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    return connects(reinterpret_cast<sockaddr*>(&a), sizeof a);
}

// The message bus that ippeveprinter's service announcer insists on: one
// of the process's own, on a socket in a private folder.
class Bus {
public:
    // The bus starts on the first call and is then shared by all printers. IppPrinter::start makes
    // that call only after its namespace check, so the daemon is born inside the namespace.
    static Bus& get()
    {
        static Bus bus;
        return bus;
    }
    // The whole NAME=value entry, ready for spawn's environment list, not the bare address.
    std::string address() const { return address_; }
    // Checked anew for each printer, so a bus that died in the meantime is noticed; it is not
    // started again.
    bool running() const { return alive(pid_) && socketAnswers(socket_); }

private:
    Bus()
    {
        const std::string program = onPath("dbus-daemon");
        // Leaves pid_ at -1, so running() is false and the printer's start reports the failure.
        if (program.empty()) return;
        socket_ = dir_.path() / "bus";
        const fs::path config = dir_.path() / "bus.conf";
        platform::testing::writeFile(
            config,
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>system</type><listen>unix:path=" +
                socket_.string() +
                "</listen><auth>EXTERNAL</auth>"
                "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // With --nofork the daemon stays the direct child, so pid_ is the process to signal and to
        // wait for.
        pid_ = spawn({program, "--config-file=" + config.string(), "--nofork", "--nopidfile"}, {},
                     dir_.path() / "bus.log");
        // The result is not needed here, because running() repeats the same test before a printer
        // uses the bus.
        waitFor(pid_, [&] { return socketAnswers(socket_); });
        address_ = "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + socket_.string();
    }
    // The daemon is stopped in the destructor's body, before dir_ and the other members are
    // destroyed, so its folder outlasts it.
    ~Bus() { stop(pid_, SIGTERM); }
    platform::testing::TempDir dir_;
    fs::path socket_;
    std::string address_;
    pid_t pid_ = -1;
};

// Splits one line of comma-separated values. Commas inside quotes belong to the value, and a
// doubled quote there stands for one quote: 7,"a ""b"", c", gives three values: 7, then a "b", c,
// then an empty one. An empty line gives one empty value.
std::vector<std::string> splitCsv(const std::string& line)
{
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
            out.back() += '"';
            // Steps over the second quote of the pair, which would otherwise end the quoted part.
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// A label printer at 10 dots per mm taking PDF: A4 and A5 and any size from
// 10 x 10 mm to 300 x 1000 mm, with margins of 3 mm left and right and 2 mm
// top and bottom.
std::string printerAttributes(const IppPrinter::Settings& settings)
{
    // Sizes and margins are in hundredths of a millimetre, as IPP counts them: 300 is 3 mm, and
    // the 21000 by 29700 below is 210 by 297 mm. The supported margins further down repeat these
    // numbers and have to change with them.
    const std::string margins =
        "MEMBER integer media-left-margin 300 MEMBER integer media-right-margin 300 "
        "MEMBER integer media-top-margin 200 MEMBER integer media-bottom-margin 200";
    const std::string a4 =
        "{MEMBER collection media-size {MEMBER integer x-dimension 21000 MEMBER integer "
        "y-dimension 29700} " +
        margins + "}";
    return "ATTR rangeOfInteger copies-supported 1-" + std::to_string(settings.mostCopies) +
           "\nATTR mimeMediaType document-format-supported application/pdf\n"
           // Pages "print" in a hundredth of a second, so that a job never waits long for the one before.
           "ATTR integer pages-per-minute 6000\n"
           "ATTR resolution printer-resolution-default " +
           std::to_string(settings.dotsPerInch) + "dpi\nATTR resolution printer-resolution-supported " +
           std::to_string(settings.dotsPerInch) +
           "dpi\n"
           "ATTR keyword media-supported iso_a4_210x297mm,iso_a5_148x210mm,custom_min_10x10mm,custom_max_300x1000mm\n"
           "ATTR keyword media-default iso_a4_210x297mm\n"
           "ATTR collection media-size-supported {MEMBER integer x-dimension 21000 MEMBER integer y-dimension 29700},"
           "{MEMBER integer x-dimension 14800 MEMBER integer y-dimension 21000},"
           "{MEMBER rangeOfInteger x-dimension 1000-30000 MEMBER rangeOfInteger y-dimension 1000-100000}\n"
           "ATTR keyword media-col-supported media-size,media-left-margin,media-right-margin,media-top-margin,"
           "media-bottom-margin\n"
           "ATTR collection media-col-default " +
           a4 + "\nATTR collection media-col-database " + a4 +
           "\n"
           "ATTR integer media-left-margin-supported 300\nATTR integer media-right-margin-supported 300\n"
           "ATTR integer media-top-margin-supported 200\nATTR integer media-bottom-margin-supported 200\n"
           "ATTR enum orientation-requested-supported 3,4,5,6\nATTR enum orientation-requested-default 3\n"
           "ATTR keyword job-creation-attributes-supported copies,media,media-col,orientation-requested\n";
}

}  // namespace

bool enterPrivateNetwork(std::string* why)
{
    // A repeated call keeps the namespace already made; a second one would cut the process off
    // from servers started in the first.
    if (privateNetwork()) return true;
    // Works alone when the process has the privilege for it, as root does; otherwise a user
    // namespace is made along with it, which grants that privilege inside.
    bool entered = ::unshare(CLONE_NEWNET) == 0;
    if (!entered) {
        // Both ids are read before unshare, since afterwards they show as the overflow id until
        // the maps are written.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        // The order matters: without privilege the kernel accepts a gid_map only after setgroups
        // is denied. Each map has one line of inside id, outside id and count, so user 1000 writes
        // "1000 1000 1" and keeps the same number.
        entered = ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 && writeText("/proc/self/setgroups", "deny") &&
                  writeText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") &&
                  writeText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
    }
    if (!entered) {
        if (why) *why = std::string("cannot make a network namespace: ") + std::strerror(errno);
        return false;
    }
    if (!loopbackUp()) {
        if (why) *why = "cannot bring loopback up in the test's network namespace";
        return false;
    }
    // Set last, so the printers can start only when the namespace exists and loopback is up in it.
    privateNetwork() = true;
    return true;
}

bool inPrivateNetwork()
{
    return privateNetwork();
}

void useServer(const fs::path& socket)
{
    ::setenv("CUPS_SERVER", socket.c_str(), 1);
    // The variable is inherited by programs started later, while this call changes the setting
    // libcups already holds for the calling thread. A name that begins with a slash is taken as a
    // socket's path, so the path should be absolute.
    cupsSetServer(socket.c_str());
}

void useNoServer(const fs::path& folder)
{
    // The name differs from the cups.sock that CupsServer listens on, so the same folder can serve
    // for both.
    useServer(folder / "no-cups.sock");
}

// Looks in the same places as the start functions do. With cupsd and ipptool both absent the
// result is "not installed: cupsd, ipptool".
std::string missingPrograms(const std::vector<std::string>& programs)
{
    std::string missing;
    for (const std::string& p : programs)
        if (onPath(p).empty()) missing += (missing.empty() ? "" : ", ") + p;
    return missing.empty() ? "" : "not installed: " + missing;
}

std::unique_ptr<IppPrinter> IppPrinter::start(const fs::path& folder, const Settings& settings, std::string* why)
{
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    if (!inPrivateNetwork()) return fail("the test program is not in a network namespace of its own");
    if (!Bus::get().running()) return fail("the test's message bus did not start");
    // From here on a failed start cleans up by itself: returning null destroys p, whose destructor
    // stops the child if there is one.
    std::unique_ptr<IppPrinter> p(new IppPrinter);
    p->folder_ = folder;
    fs::create_directories(folder / "spool");
    const fs::path attributes = folder / "printer.conf";
    platform::testing::writeFile(attributes, printerAttributes(settings));
    const int port = platform::testing::unusedLoopbackPort();
    // The -k option keeps the documents in the spool folder after printing, which documents()
    // depends on. The bus address goes to this child alone.
    p->pid_ = spawn({onPath("ippeveprinter"), "-r", "off", "-n", "localhost", "-p", std::to_string(port), "-d",
                     (folder / "spool").string(), "-k", "-a", attributes.string(), settings.name},
                    {Bus::get().address()}, folder / "ippeveprinter.log");
    if (!waitFor(p->pid_, [&] { return tcpAnswers(port); }))
        return fail("ippeveprinter did not start: " + platform::testing::readFile(folder / "ippeveprinter.log"));
    p->uri_ = "ipp://localhost:" + std::to_string(port) + "/ipp/print";
    return p;
}

IppPrinter::~IppPrinter()
{
    stop(pid_, SIGTERM);
}

void IppPrinter::kill()
{
    stop(pid_, SIGKILL);
}

// Reads only the spool folder, so it still works after kill().
std::vector<fs::path> IppPrinter::documents() const
{
    std::vector<fs::path> out;
    for (const auto& f : fs::recursive_directory_iterator(folder_ / "spool"))
        if (f.is_regular_file() && f.path().extension() == ".pdf") out.push_back(f.path());
    // Their names begin with the job's number.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        // Compared as numbers, because as text a name beginning with 10 would come before one
        // beginning with 9.
        return std::atoi(a.filename().c_str()) < std::atoi(b.filename().c_str());
    });
    return out;
}

// Asks the printer itself by running ipptool with a test file written for the purpose, so the
// printer has to be running. An empty list can mean no jobs or a query that failed.
std::vector<SeenJob> IppPrinter::jobs(const std::vector<std::string>& attributes) const
{
    // The job's number is requested and displayed whether or not the caller names it, because the
    // rows are identified and sorted by it. For copies and media the request becomes
    // "job-id,copies,media".
    std::string requested = "job-id", display = "DISPLAY job-id\n";
    for (const std::string& a : attributes) {
        requested += "," + a;
        display += "DISPLAY " + a + "\n";
    }
    const fs::path test = folder_ / "get-jobs.test";
    // Get-Jobs leaves out finished jobs unless which-jobs asks for all.
    platform::testing::writeFile(test,
                                 "{\nNAME \"jobs\"\nOPERATION Get-Jobs\nGROUP operation-attributes-tag\n"
                                 "ATTR charset attributes-charset utf-8\n"
                                 "ATTR naturalLanguage attributes-natural-language en\n"
                                 "ATTR uri printer-uri $uri\nATTR keyword which-jobs all\n"
                                 "ATTR keyword requested-attributes " +
                                     requested + "\nSTATUS successful-ok\n" + display + "}\n");
    const std::string command = onPath("ipptool") + " -c " + uri_ + " " + test.string() + " 2>/dev/null";
    std::vector<SeenJob> out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    ::pclose(pipe);
    std::istringstream lines(text);
    std::string header;
    std::getline(lines, header);
    // The first line of the CSV output names the columns and each later line is one job. With
    // "job-id,copies" and then "7,2", the job gets id 7 and its copies attribute is "2".
    const std::vector<std::string> names = splitCsv(header);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> values = splitCsv(line);
        SeenJob job;
        for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) job.attributes[names[i]] = values[i];
        job.id = std::atoi(job.attributes["job-id"].c_str());
        // A line without a positive job number is no job and is dropped; atoi gives 0 for missing
        // or non-numeric text.
        if (job.id > 0) out.push_back(std::move(job));
    }
    std::sort(out.begin(), out.end(), [](const SeenJob& a, const SeenJob& b) { return a.id < b.id; });
    return out;
}

// Does not point libcups at the new server; a test does that by passing socket() to useServer.
std::unique_ptr<CupsServer> CupsServer::start(const fs::path& folder, const std::vector<QueueSpec>& queues,
                                              std::string* why, const std::string& device)
{
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    if (!inPrivateNetwork()) return fail("the test program is not in a network namespace of its own");
    std::unique_ptr<CupsServer> s(new CupsServer);
    for (const char* sub : {"spool", "tmp", "cache", "state", "log"}) fs::create_directories(folder / sub);
    fs::permissions(folder / "spool", fs::perms::owner_all);
    s->socket_ = folder / "cups.sock";
    const std::string f = folder.string();
    // The socket is the one Listen entry, so the server opens no TCP port for clients.
    platform::testing::writeFile(folder / "cupsd.conf", "LogLevel warn\nListen " + s->socket_.string() +
                                                            "\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                                                            "<Location />\nOrder Allow,Deny\nAllow all\n</Location>\n");
    // Every path the server writes to is redirected into the test's folder; just its helper
    // programs and data files come from the installed CUPS. ServerRoot is also where cupsd looks
    // for the printers.conf written below.
    std::string files = "ServerRoot " + f + "\nStateDir " + f + "/state\nCacheDir " + f + "/cache\nRequestRoot " + f +
                        "/spool\nTempDir " + f +
                        "/tmp\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                        "AccessLog " +
                        f + "/log/access_log\nErrorLog " + f + "/log/error_log\nPageLog " + f +
                        "/log/page_log\nPrintcap " + f + "/printcap\n";
    if (::getuid() != 0) {
        // Not root: the server runs as the user, as CUPS's own tests run it.
        const std::string user = std::getenv("USER") ? std::getenv("USER") : std::to_string(::getuid());
        files += "User " + user + "\nGroup " + std::to_string(::getgid()) + "\nSystemGroup " +
                 std::to_string(::getgid()) + "\n";
    }
    platform::testing::writeFile(folder / "cups-files.conf", files);
    std::string printers;
    for (std::size_t i = 0; i < queues.size(); ++i) {
        // The tag makes the first queue the default. An empty queue list leaves printers.conf
        // empty, and the server starts with no queues.
        const char* tag = i == 0 ? "DefaultPrinter" : "Printer";
        // Nothing listens on port 1.
        printers += std::string("<") + tag + " " + queues[i].name + ">\nInfo " + queues[i].info + "\nDeviceURI " +
                    (device.empty() ? "ipp://127.0.0.1:1/ipp/print" : device) +
                    "\nState Idle\nAccepting Yes\nShared No\n</" + tag + ">\n";
    }
    platform::testing::writeFile(folder / "printers.conf", printers);
    fs::permissions(folder / "printers.conf", fs::perms::owner_read | fs::perms::owner_write);
    // With -f cupsd stays in the foreground as the direct child, so pid_ is the server's own. All
    // its configuration files have to be written by now, as it reads them on starting.
    s->pid_ = spawn(
        {onPath("cupsd"), "-f", "-c", (folder / "cupsd.conf").string(), "-s", (folder / "cups-files.conf").string()},
        {}, folder / "cupsd.out");
    // Both logs go into the reason: cupsd.out has what the program prints itself, error_log what
    // it logs once its configuration is read.
    if (!waitFor(s->pid_, [&] { return socketAnswers(s->socket_); }))
        return fail("cupsd did not start: " + platform::testing::readFile(folder / "cupsd.out") +
                    platform::testing::readFile(folder / "log" / "error_log"));
    return s;
}

CupsServer::~CupsServer()
{
    stop(pid_, SIGTERM);
}

}  // namespace platform::spool::testing
