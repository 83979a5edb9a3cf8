// One FTP server session per call: list a folder, get, put, delete and
// rename a file. Plain FTP in passive mode, as the hosts speak it; every
// call has a connect time-out and a transfer time-out, and nothing is ever
// traced. A failure's text names the server and the user and stars the
// password.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ftp {

struct Server {
    std::string host;
    int port = 0;  // 0: the protocol's own port (21)
    std::string user;
    std::string password;
    std::chrono::milliseconds connectTimeout{5000};
    // The whole call, from connecting to the last byte.
    std::chrono::milliseconds transferTimeout{120000};
};

// Binary moves the bytes as they are; Ascii moves lines, and a downloaded
// file holds them with CR LF line ends.
enum class Type { Binary, Ascii };

// What a call answers: ok, or the reason in words that carry no password.
struct Result {
    bool ok = false;
    bool connected = false;  // the login succeeded (a failed transfer after it)
    std::string error;
    explicit operator bool() const { return ok; }
};

// One login kept for a few calls in a row (the connection is made by the
// first call and reused by the next); closed when the object goes.
class Session {
public:
    explicit Session(Server server);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // False when the client could not be started at all (its library
    // missing, for one); every call then answers why.
    bool ready() const;
    // Why the client could not be started; empty while it is ready.
    std::string whyNotReady() const;

    // The names in a folder (a path ending in '/'), in the server's order;
    // a server may list sub-folders among them.
    Result list(const std::string& folder, std::vector<std::string>& names);
    // Downloads remotePath into localPath, replacing it only once the whole
    // file has come: a failed download leaves the old local file as it was.
    Result get(const std::string& remotePath, const std::string& localPath, Type type);
    // Uploads localPath to remotePath (replaced on the server).
    Result put(const std::string& localPath, const std::string& remotePath, Type type);
    Result remove(const std::string& remotePath);
    Result rename(const std::string& from, const std::string& to);

private:
    struct Handle;
    Result perform(const std::string& remotePath, const std::function<void(void*)>& prepare);
    Result command(const std::vector<std::string>& commands);
    Server server_;
    std::unique_ptr<Handle> handle_;
};

// The client library is loaded by the first session of the process, from
// the system's libcurl unless this names another file first (a test of a
// system without it); later calls change nothing.
void useClientLibrary(const std::string& file);

// The password as the messages show it: one star per character.
std::string starred(const std::string& password);

}  // namespace platform::ftp
