#include "platform/dde.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace platform::dde {

namespace {

// The longest command accepted: a path and the five leading characters.
constexpr qint64 kMostCommand = 4096;

bool privateFolder(const std::filesystem::path& folder)
{
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

bool samePeerUser(qintptr descriptor)
{
    struct ucred cred {};
    socklen_t size = sizeof cred;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return false;
    return cred.uid == ::getuid();
}

}  // namespace

std::filesystem::path runtimeFolder()
{
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && privateFolder(xdg)) return xdg;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::temp_directory_path(ec) / ("yvfmt-" + std::to_string(::getuid()));
    if (ec) return {};
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return privateFolder(folder) ? folder : std::filesystem::path();
}

std::filesystem::path socketPath(const std::filesystem::path& folder)
{
    return folder / (std::string(kApplication) + "." + kTopic);
}

Service::Service(std::string lockName, std::filesystem::path folder)
    : lockName_(std::move(lockName)), folder_(std::move(folder))
{
}

Service::~Service() = default;

std::filesystem::path Service::socketPath() const
{
    return dde::socketPath(folder_);
}

Service::Claim Service::claim()
{
    if (folder_.empty() || !privateFolder(folder_)) return Claim::Failed;
    lock_ = std::make_unique<QLockFile>(QString::fromStdString((folder_ / (lockName_ + ".lock")).string()));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        const bool held = lock_->error() == QLockFile::LockFailedError;
        lock_.reset();
        return held ? Claim::Running : Claim::Failed;
    }
    const QString path = QString::fromStdString(socketPath().string());
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        server_.reset();
        lock_.reset();
        return Claim::Failed;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] { accept(); });
    return Claim::First;
}

void Service::accept()
{
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!samePeerUser(peer->socketDescriptor())) {
            peer->abort();
            continue;
        }
        // One line per connection: the command, then the acknowledgement.
        QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
            if (!peer->canReadLine()) {
                if (peer->bytesAvailable() > kMostCommand) peer->abort();
                return;
            }
            QByteArray line = peer->readLine(kMostCommand);
            if (line.endsWith('\n')) line.chop(1);
            peer->write("ACK\n");
            peer->flush();
            peer->disconnectFromServer();
            if (handler_) handler_(line.toStdString());
        });
    }
}

bool Service::execute(const std::filesystem::path& folder, const std::string& command, int timeoutMs)
{
    if (command.find('\n') != std::string::npos || static_cast<qint64>(command.size()) >= kMostCommand) return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(dde::socketPath(folder).string()));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(QByteArray::fromStdString(command + "\n"));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine().startsWith("ACK");
}

}  // namespace platform::dde
