// Printers for the tests, never the system's: an IPP Everywhere printer
// (ippeveprinter) and a CUPS server of the test's own, both inside a
// network namespace that the test program makes at its start, where
// loopback is the only network there is.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::spool::testing {

namespace fs = std::filesystem;

// Moves the process into a network namespace of its own (and, without
// root, a user namespace mapping the user to itself), with loopback up.
// Call first thing in main, before any thread starts. False with the
// reason when the system refuses.
bool enterPrivateNetwork(std::string* why);
// Whether enterPrivateNetwork succeeded; the printers refuse to start
// without it, so that nothing of theirs listens beyond loopback.
bool inPrivateNetwork();
// Points libcups at a socket in folder that nothing serves, so that no
// test ever reaches the system's CUPS server by accident.
void useNoServer(const fs::path& folder);
// Points libcups at the server on that socket.
void useServer(const fs::path& socket);

// The reason a program the printers need is missing, empty when all are.
std::string missingPrograms(const std::vector<std::string>& programs);

// One job as the printer saw it (ipptool's Get-Jobs).
struct SeenJob {
    int id = 0;
    std::map<std::string, std::string> attributes;  // name -> value text
};

// ippeveprinter on a free loopback port, keeping every document it prints
// below its spool folder.
class IppPrinter {
public:
    struct Settings {
        std::string name = "Label Printer";
        int mostCopies = 999;   // copies-supported's upper end
        int dotsPerInch = 254;  // its one resolution: 10 dots per mm
    };
    // Null with the reason when it cannot start.
    static std::unique_ptr<IppPrinter> start(const fs::path& folder, const Settings& settings, std::string* why);
    ~IppPrinter();
    IppPrinter(const IppPrinter&) = delete;
    IppPrinter& operator=(const IppPrinter&) = delete;

    const std::string& uri() const { return uri_; }
    // Ends it at once, as a printer switched off: SIGKILL, then reaped.
    void kill();
    // The documents it received, oldest first.
    std::vector<fs::path> documents() const;
    // Its jobs with the given attributes, oldest first.
    std::vector<SeenJob> jobs(const std::vector<std::string>& attributes) const;

private:
    IppPrinter() = default;
    pid_t pid_ = -1;
    std::string uri_;
    fs::path folder_;
};

// A CUPS server of the test's own on a socket in its folder, with the
// queues given (name -> printer-info), the first one the default. Their
// device is device (a printer of the test's own) or an address nothing
// listens on, so that they are listed and never printed to.
class CupsServer {
public:
    struct QueueSpec {
        std::string name, info;
    };
    static std::unique_ptr<CupsServer> start(const fs::path& folder, const std::vector<QueueSpec>& queues,
                                             std::string* why, const std::string& device = {});
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;
    const fs::path& socket() const { return socket_; }

private:
    CupsServer() = default;
    pid_t pid_ = -1;
    fs::path socket_;
};

}  // namespace platform::spool::testing
