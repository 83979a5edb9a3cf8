// What the exchange tests share: a program state on a fresh installation
// root whose KSB.ini a test writes, the start-up settings loaded from it.
#pragma once

#include "frame_fixture.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "warehouse/frame/program.h"

#include <filesystem>
#include <random>
#include <string>

namespace exchange::testing {

// Writes KSB.ini (UTF-8 text, stored as CP932 with CR LF) and loads the
// start-up settings from it, as the program's start does.
inline void writeSettings(const platform::testing::TempRoot& root, const std::string& text)
{
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    platform::testing::writeFile(root.ini() / "KSB.ini", platform::text::cp932(crlf));
    frame::Program& p = frame::program();
    p.settings.load(p.paths.settingsFile);
    p.EditionKey = p.settings.text("SYSTEM", "VERFLAG");
}

// The CP932 byte count of a UTF-8 text as the independent converter sees it.
inline std::size_t cp932Bytes(const std::string& utf8)
{
    return platform::testing::iconvProgram("UTF-8", "CP932", utf8).size();
}

// A folder of the test's own on the loopback FTP server, removed at the
// end, and the [FTPSET] lines that log in there.
class FtpFolder {
public:
    void make(const platform::testing::FtpServer& server, const std::string& stem)
    {
        server_ = server;
        name_ = stem + "-" + std::to_string(std::random_device{}());
        std::filesystem::create_directories(server_.root / name_);
    }
    ~FtpFolder()
    {
        std::error_code ec;
        if (!name_.empty()) std::filesystem::remove_all(server_.root / name_, ec);
    }
    const platform::testing::FtpServer& server() const { return server_; }
    const std::string& name() const { return name_; }
    std::filesystem::path onServer(const std::string& file) const { return server_.root / name_ / file; }
    std::string location(const std::string& file, bool withPort = false) const
    {
        return "ftp://" + server_.host + (withPort ? ":" + std::to_string(server_.port) : "") + "/" + name_ + "/" +
               file;
    }
    std::string login(const std::string& password, const std::string& port) const
    {
        return "[FTPSET]\nIP=" + server_.host + "\nACCOUNT=" + server_.user + "\nPASSWORD=" + password +
               "\nPORT=" + port + "\n";
    }
    std::string login() const { return login(server_.password, std::to_string(server_.port)); }

private:
    platform::testing::FtpServer server_;
    std::string name_;
};

}  // namespace exchange::testing
