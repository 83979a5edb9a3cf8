#include "warehouse/exchange/ftp_paths.h"

#include "platform/ftp.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/values/files.h"
#include "warehouse/values/ping.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace exchange {

namespace {

constexpr const char* kScheme = "ftp://";
constexpr const char* kCannotOpen = "インターネットをオープンできません！";
constexpr const char* kRenameFailed = "FTPサーバー側のファイル名の変更が失敗しました！";
// The password's length is the installation's secret too: always eight.
constexpr const char* kPasswordStars = "********";

std::string ftpSetting(const char* key)
{
    return frame::ReadSetting("FTPSET", key, frame::kTextMode, frame::program().paths.settingsFile, false).text();
}

// The first field of text split at sep, read only up to a line break and
// trimmed; the whole text when it has no sep.
std::string firstField(const std::string& text, char sep)
{
    const std::string line = text.substr(0, text.find_first_of("\r\n"));
    return platform::vb::Trim(line.substr(0, line.find(sep)));
}

std::string receiveMessage(const std::string& path)
{
    return "FTPサーバーからファイル【" + path + "】の受信は失敗しました！\r受信ファイル名とパスを確認して下さい。";
}

std::string sendMessage(const std::string& path)
{
    return "FTPサーバーへファイル【" + path + "】の送信は失敗しました！\r送信ファイル名とパスを確認して下さい。";
}

std::string connectMessage(const std::string& server, const std::string& user)
{
    return "FTPサーバーに接続できません！\rFTPサーバーアドレス【" + server + "】、ID【" + user + "】とパスワード【" +
           kPasswordStars + "】を確認して下さい。";
}

// A failure for the caller: the message as the result when quiet, else an
// error box and an empty result. The layer's own reason (no password in
// it) goes to the task log beside the message.
std::string report(bool quiet, const std::string& message, const std::string& reason = {})
{
    frame::LogLine(frame::kLogError, reason.empty() ? message : message + " (" + reason + ")");
    if (quiet) return message;
    frame::ErrorBox(message);
    return {};
}

struct Login {
    platform::ftp::Server server;
    std::string error;  // a port that is no whole number
};

Login loginNow()
{
    const FtpLocationRecord& loc = FtpLocation();
    Login l;
    l.server.host = loc.host.empty() ? platform::vb::Trim(ftpSetting("IP")) : loc.host;
    l.server.user = ftpSetting("ACCOUNT");
    l.server.password = ftpSetting("PASSWORD");
    const bool fromPath = !loc.port.empty();
    const std::string port = platform::vb::Trim(fromPath ? loc.port : ftpSetting("PORT"));
    int number = 0;
    if (!port.empty()) {
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (ec != std::errc() || end != port.data() + port.size() || number < 0 || number > 65535)
            l.error = "FTPサーバーのポート【" + port + "】は整数ではありません！\r" +
                      (fromPath ? std::string("FTPパスのポート") : std::string("KSB.ini の [FTPSET] PORT")) +
                      "を確認して下さい。";
    }
    l.server.port = number;
    return l;
}

void endTransfer()
{
    FtpLocation().host.clear();
    FtpLocation().port.clear();
}

struct EndTransfer {
    ~EndTransfer() { endTransfer(); }
};

std::string nameOf(const std::string& remotePath)
{
    const std::size_t slash = remotePath.rfind('/');
    return slash == std::string::npos ? remotePath : remotePath.substr(slash + 1);
}

// The first name of the remote folder that matches the path's last part;
// empty when none does or the folder cannot be listed. nullopt when the
// server could not be reached at all.
std::optional<std::string> findFirst(platform::ftp::Session& s, const std::string& remotePath,
                                     platform::ftp::Result& listed, bool pattern)
{
    std::vector<std::string> names;
    listed = s.list(values::UrlFolder(remotePath), names);
    if (!listed && !listed.connected) return std::nullopt;
    const std::string wanted = nameOf(remotePath);
    for (const std::string& n : names)
        if (pattern ? values::MatchesPattern(n, wanted) : n == wanted) return n;
    return std::string();
}

}  // namespace

FtpLocationRecord& FtpLocation()
{
    static FtpLocationRecord location;
    return location;
}

std::string FtpWorkFile()
{
    return frame::program().paths.tmp + "ftp.tmp";
}

std::string StampedFileName(const std::string& name)
{
    const platform::LocalTime t = frame::program().clock->now();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return name + stamp;
}

std::int16_t CheckFtpPath(const std::string& path)
{
    if (path.compare(0, 6, kScheme) != 0) return 0;
    const std::string rest = path.substr(6);
    FtpLocationRecord& loc = FtpLocation();
    if (rest.find(':') == std::string::npos) {
        loc.host = firstField(rest, '/');
        loc.port.clear();
        const std::size_t slash = rest.find('/');
        loc.remotePath = slash == std::string::npos ? std::string() : rest.substr(slash);
    } else {
        const std::size_t colon = rest.find(':');
        loc.host = platform::vb::Trim(rest.substr(0, colon));
        std::string second = rest.substr(colon + 1);
        second = second.substr(0, second.find(':'));
        loc.port = firstField(second, '/');
        const std::size_t slash = second.find('/');
        loc.remotePath = slash == std::string::npos ? std::string() : second.substr(slash);
    }
    values::StartSockets();
    values::IcmpEchoReply reply;
    values::PingHost(loc.host, reply);
    values::StopSockets();
    return reply.data[0] != '\0' ? 1 : -1;
}

std::string FtpReceiveFile(const std::string& localFile, bool quiet, std::string& foundName)
{
    EndTransfer end;
    const Login login = loginNow();
    if (!login.error.empty()) return report(quiet, login.error);
    FtpLocationRecord& loc = FtpLocation();
    platform::ftp::Session s(login.server);
    if (!s.ready()) return report(quiet, kCannotOpen, s.whyNotReady());
    platform::ftp::Result r;
    const std::optional<std::string> found = findFirst(s, loc.remotePath, r, true);
    if (!found) return report(quiet, connectMessage(login.server.host, login.server.user), r.error);
    if (found->empty()) return quiet ? receiveMessage(loc.remotePath) : std::string();

    loc.remotePath = values::UrlFolder(loc.remotePath) + *found;
    foundName = *found;
    r = s.get(loc.remotePath, localFile, platform::ftp::Type::Ascii);
    if (!r) return report(quiet, receiveMessage(loc.remotePath), r.error);
    r = s.rename(loc.remotePath, StampedFileName(loc.remotePath));
    if (!r) {
        // Taken now and left under its name, the file would be taken again
        // by the next receive: it is not received this time.
        std::error_code ec;
        std::filesystem::remove(localFile, ec);
        return report(quiet, kRenameFailed, r.error);
    }
    return localFile;
}

namespace {

// One transfer of the remembered location: body runs on a session logged
// in, and host and port are cleared however it ends.
template <class Body>
std::string transfer(bool quiet, Body body)
{
    EndTransfer end;
    const Login login = loginNow();
    if (!login.error.empty()) return report(quiet, login.error);
    platform::ftp::Session s(login.server);
    if (!s.ready()) return report(quiet, kCannotOpen, s.whyNotReady());
    return body(s, login.server);
}

// A file already at the remote path kept under its stamped name; the
// failure's text (reported) when the server could not be asked or the
// file could not be kept.
std::optional<std::string> keepOld(platform::ftp::Session& s, const platform::ftp::Server& server,
                                   const std::string& remotePath, bool quiet)
{
    platform::ftp::Result r;
    const std::optional<std::string> found = findFirst(s, remotePath, r, false);
    if (!found) return report(quiet, connectMessage(server.host, server.user), r.error);
    if (found->empty()) return std::nullopt;
    r = s.rename(remotePath, StampedFileName(remotePath));
    // The host may not have read the old file yet: it is not written over.
    if (!r) return report(quiet, kRenameFailed, r.error);
    return std::nullopt;
}

}  // namespace

std::string FtpSendFile(const std::string& localFile, bool quiet)
{
    return transfer(quiet, [&](platform::ftp::Session& s, const platform::ftp::Server& server) {
        const std::string remotePath = FtpLocation().remotePath;
        if (auto failed = keepOld(s, server, remotePath, quiet)) return *failed;
        const platform::ftp::Result r = s.put(localFile, remotePath, platform::ftp::Type::Binary);
        if (!r) return report(quiet, sendMessage(remotePath), r.error);
        return localFile;
    });
}

std::string StagedFileName(const std::string& name, std::int16_t sender)
{
    return name + "." + std::to_string(sender) + ".sending";
}

std::string FtpStageFile(const std::string& localFile, std::int16_t sender, bool quiet)
{
    return transfer(quiet, [&](platform::ftp::Session& s, const platform::ftp::Server& server) {
        const std::string remotePath = FtpLocation().remotePath;
        const platform::ftp::Result r =
            s.put(localFile, StagedFileName(remotePath, sender), platform::ftp::Type::Binary);
        // The first call of the send: a refused login is named as such.
        if (!r && !r.connected) return report(quiet, connectMessage(server.host, server.user), r.error);
        if (!r) return report(quiet, sendMessage(remotePath), r.error);
        return localFile;
    });
}

std::int16_t FtpStagedFileWaits(std::int16_t sender, bool quiet)
{
    std::int16_t waits = -1;
    transfer(quiet, [&](platform::ftp::Session& s, const platform::ftp::Server& server) {
        platform::ftp::Result r;
        const std::optional<std::string> found =
            findFirst(s, StagedFileName(FtpLocation().remotePath, sender), r, false);
        if (!found) return report(quiet, connectMessage(server.host, server.user), r.error);
        waits = found->empty() ? 0 : 1;
        return std::string();
    });
    return waits;
}

std::string FtpPublishStagedFile(std::int16_t sender, bool quiet)
{
    return transfer(quiet, [&](platform::ftp::Session& s, const platform::ftp::Server& server) {
        const std::string remotePath = FtpLocation().remotePath;
        if (auto failed = keepOld(s, server, remotePath, quiet)) return *failed;
        const platform::ftp::Result r = s.rename(StagedFileName(remotePath, sender), remotePath);
        if (!r) return report(quiet, sendMessage(remotePath), r.error);
        return remotePath;
    });
}

}  // namespace exchange
