// The designer's execute service in place of DDE: one running designer per
// user holds a lock in the user's own runtime folder and listens on a
// local socket there (folder 0700, socket for this user only, peers of
// another user refused). A second start hands its command to the first
// and ends. The application and topic names stay those of the service.
#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLockFile;

namespace platform::dde {

inline constexpr const char* kApplication = "Corvessa Format";
inline constexpr const char* kTopic = "System";

// $XDG_RUNTIME_DIR when it is this user's and closed to others, else
// a folder of this user's own below the system's temporary folder
// (created 0700). Empty when neither can be had.
std::filesystem::path runtimeFolder();

class Service {
public:
    enum class Claim { First, Running, Failed };

    Service(std::string lockName, std::filesystem::path folder = runtimeFolder());
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Takes the lock and listens: First. Running when another process
    // holds it; Failed when neither the lock nor the socket can be made.
    Claim claim();
    // Each execute command received, on the thread of the event loop.
    void onExecute(std::function<void(const std::string&)> handler) { handler_ = std::move(handler); }
    std::filesystem::path socketPath() const;

    // Sends one execute command to the running service and waits for its
    // acknowledgement; false when nobody answered.
    static bool execute(const std::filesystem::path& folder, const std::string& command, int timeoutMs = 3000);

private:
    void accept();

    std::string lockName_;
    std::filesystem::path folder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    std::function<void(const std::string&)> handler_;
};

// The socket of the service in a folder.
std::filesystem::path socketPath(const std::filesystem::path& folder);

}  // namespace platform::dde
