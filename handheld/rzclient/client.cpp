#include "handheld/client.h"

#include "handheld/settings.h"
#include "platform/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

namespace handheld::client {
namespace {

namespace fs = std::filesystem;
using protocol::status;

constexpr long kConnectTimeoutMs = 5000;
constexpr const char* kTag = "RZClient";

std::mutex g_peerLock;
std::optional<std::string> g_peer;

// The kept file list and the read position of the next name.
std::mutex g_listLock;
std::optional<std::u16string> g_list;
std::size_t g_listPos = 0;

std::string peerAddress()
{
    std::lock_guard<std::mutex> guard(g_peerLock);
    if (!g_peer) g_peer = settings::text(settings::kFerrantIp);
    return *g_peer;
}

// One connection to the client port: opened, greeted with the connect
// frame and accepted, or not usable.
class Exchange {
public:
    Exchange(const RzcHeader& header, wire::Stop stop) : options_(settings::socketOptions()), stop_(stop)
    {
        const std::string peer = peerAddress();
        socket_.reset(wire::connectTo(peer, settings::clientPort(), kConnectTimeoutMs, stop_));
        if (!socket_) {
            settings::trace(kTag, "connect() failed: %d (%s port %u)", errno, peer.c_str(), settings::clientPort());
            return;
        }
        wire::applyOptions(socket_.fd(), options_);
        std::string reply;
        if (!send(protocol::connectFrame(header)) ||
            reader_.readExactly(socket_.fd(), protocol::kConnectReplyBytes, reply, options_.recvTimeoutMs, stop_) !=
                wire::Io::Ok ||
            !protocol::connectAccepted(reply)) {
            settings::trace(kTag, "the server at %s did not accept the connection", peer.c_str());
            socket_.reset();
        }
    }
    explicit operator bool() const { return static_cast<bool>(socket_); }

    bool send(std::string_view bytes)
    {
        last_ = wire::sendAll(socket_.fd(), bytes, options_.sendTimeoutMs, stop_);
        if (last_ != wire::Io::Ok) settings::trace(kTag, "send() failed: %s", wire::ioText(last_));
        return last_ == wire::Io::Ok;
    }
    std::optional<protocol::Frame> receive(std::size_t maxFrame)
    {
        wire::FrameReader::Result r = reader_.read(socket_.fd(), maxFrame, options_.recvTimeoutMs, stop_);
        last_ = r.io;
        if (r.io == wire::Io::Bad) {
            settings::trace(kTag, "recv() failed: %s", protocol::faultText(r.fault));
            return std::nullopt;
        }
        if (r.io != wire::Io::Ok) {
            settings::trace(kTag, "recv() failed: %s", wire::ioText(r.io));
            return std::nullopt;
        }
        // The PC-side server is not ours to mend: a wrong check byte is
        // noted and the frame taken.
        if (!r.frame.checkMatches) settings::trace(kTag, "a frame with a wrong check byte was taken");
        return std::move(r.frame);
    }
    wire::Io last() const { return last_; }

private:
    settings::SocketOptions options_;
    wire::Stop stop_;
    wire::Socket socket_;
    wire::FrameReader reader_;
    wire::Io last_ = wire::Io::Ok;
};

std::string utf8Of(const char16_t* wide)
{
    std::optional<std::string> s = platform::text::fromUtf16(std::u16string_view(wide));
    return s ? *s : std::string();
}

// A file being received: a temporary name in the target folder until it
// is complete; removed unless kept.
class Incoming {
public:
    Incoming(const fs::path& folder, const std::string& name) : target_(folder / name)
    {
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::string pattern = (folder / ("." + name + ".XXXXXX")).string() + std::string(protocol::kPartialSuffix);
        fd_ = ::mkostemps(pattern.data(), static_cast<int>(protocol::kPartialSuffix.size()), O_CLOEXEC);
        if (fd_ >= 0) temp_ = pattern;
    }
    ~Incoming()
    {
        if (fd_ >= 0) ::close(fd_);
        if (!temp_.empty()) ::unlink(temp_.c_str());
    }
    explicit operator bool() const { return fd_ >= 0; }
    bool write(std::string_view data)
    {
        while (!data.empty()) {
            ssize_t n = ::write(fd_, data.data(), data.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(n));
            size_ += static_cast<std::uint64_t>(n);
        }
        return true;
    }
    // The whole file under its name: on the disk first, then renamed over
    // whatever held the name before.
    bool keep()
    {
        bool ok = ::fdatasync(fd_) == 0;
        ok = ::close(fd_) == 0 && ok;
        fd_ = -1;
        if (!ok || ::rename(temp_.c_str(), target_.c_str()) != 0) return false;
        temp_.clear();
        return true;
    }
    std::uint64_t size() const { return size_; }
    const fs::path& target() const { return target_; }

private:
    fs::path target_;
    std::string temp_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

bool plainWideName(const char16_t* wide)
{
    const std::string utf8 = utf8Of(wide);
    platform::text::Converted ansi = platform::text::toCp932(utf8);
    return !utf8.empty() && ansi.ok() && protocol::plainBaseName(ansi.text);
}

}  // namespace

void forgetPeer()
{
    std::lock_guard<std::mutex> guard(g_peerLock);
    g_peer.reset();
}

bool listFiles(std::int32_t* count, std::int32_t kind, const RzcHeader& header)
{
    std::lock_guard<std::mutex> guard(g_listLock);
    g_list.reset();
    g_listPos = 0;
    bool done = false;
    std::string bytes;
    bool kept = false;
    std::uint32_t announced = 0;
    [&] {
        Exchange x(header, {});
        if (!x) return;
        const protocol::FileKindRow* row = protocol::fileKind(kind);
        if (!row || !x.send(protocol::requestFrame(header, row->list, protocol::kListRequest))) return;
        std::optional<protocol::Frame> first = x.receive(protocol::kMaxReplyFrame);
        if (!first) return;
        const std::string_view s = status(first->body);
        if (s == "ED") {
            done = x.send(protocol::endFrame());
            return;
        }
        if (s != "OK") return;
        const protocol::ListInfo info = protocol::listInfo(first->body);
        announced = info.bytes;
        kept = true;
        for (std::uint32_t n = 1;; ++n) {
            if (!x.send(protocol::okFrame())) return;
            std::optional<protocol::Frame> f = x.receive(protocol::kMaxReplyFrame);
            if (!f) return;
            if (n > info.frames) {
                const std::string_view st = status(f->body);
                if (st == "ED") {
                    done = x.send(protocol::endFrame());
                    return;
                }
                if (protocol::failed(st)) return;
            }
            const std::string_view data = protocol::frameData(f->body);
            // The list is no longer than the PC said it was.
            if (bytes.size() + data.size() > announced) {
                settings::trace(kTag, "the file list runs past its announced %u bytes", announced);
                return;
            }
            bytes.append(data);
        }
    }();
    if (kept) {
        g_list = protocol::listFromBytes(bytes);
        if (count) *count = protocol::listCount(*g_list);
    }
    return done;
}

bool nextFileName(char16_t* buffer, std::int32_t size)
{
    std::lock_guard<std::mutex> guard(g_listLock);
    if (!g_list || !buffer || size <= 0) return false;
    return protocol::nextFileName(*g_list, g_listPos, buffer, static_cast<std::size_t>(size));
}

void freeFileList()
{
    std::lock_guard<std::mutex> guard(g_listLock);
    g_list.reset();
    g_listPos = 0;
}

bool receiveFile(const char* ansiName, const char16_t* wideName, const char16_t* folder, std::int32_t kind,
                 const RzcHeader& header, wire::Stop stop)
{
    if (!ansiName || !wideName || !folder) return false;
    if (!plainWideName(wideName)) {
        settings::trace(kTag, "refused to receive a file whose name is no plain file name");
        return false;
    }
    const std::optional<std::string> payload = protocol::fileNamePayload(ansiName);
    const protocol::FileKindRow* row = protocol::fileKind(kind);
    if (!payload || !row) return false;
    Exchange x(header, stop);
    if (!x) return false;
    Incoming file(settings::localPath(utf8Of(folder)), utf8Of(wideName));
    if (!file) {
        settings::trace(kTag, "cannot create a file in %s", file.target().parent_path().c_str());
        return false;
    }
    settings::trace(kTag, "download %s %s to %s started", std::string(row->download).c_str(), ansiName,
                    file.target().c_str());
    auto finish = [&](bool ok, const char* how) {
        ok = ok && file.keep();
        settings::trace(kTag, "download %s ended: %s, %llu bytes%s", ansiName, how,
                        static_cast<unsigned long long>(file.size()), ok ? "" : ", nothing kept");
        return ok;
    };
    if (!x.send(protocol::requestFrame(header, row->download, *payload))) return finish(false, "request not sent");
    std::optional<protocol::Frame> first = x.receive(protocol::kMaxDownloadFrame);
    if (!first) return finish(false, wire::ioText(x.last()));
    if (status(first->body) == "ED") return finish(x.send(protocol::endFrame()), "ended at once");
    if (status(first->body) != "OK") return finish(false, "refused by the server");
    while (true) {
        if (!x.send(protocol::okFrame())) return finish(false, wire::ioText(x.last()));
        std::optional<protocol::Frame> f = x.receive(protocol::kMaxDownloadFrame);
        // A connection that closes before "ED" is no complete file.
        if (!f) return finish(false, wire::ioText(x.last()));
        const std::string_view s = status(f->body);
        if (s == "ED") return finish(x.send(protocol::endFrame()), "complete");
        if (protocol::failed(s)) return finish(false, "failed at the server");
        if (!file.write(protocol::frameData(f->body))) return finish(false, "the file cannot be written");
    }
}

bool sendFile(const char* ansiName, const char16_t* folder, std::int32_t kind, const RzcHeader& header)
{
    if (!ansiName || !folder || !protocol::plainBaseName(ansiName)) return false;
    Exchange x(header, {});
    if (!x) return false;
    const fs::path path = settings::localPath(utf8Of(folder)) / platform::text::utf8(ansiName);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::error_code ec;
    const std::uint64_t size = fs::file_size(path, ec);
    const std::optional<std::uint16_t> blocks = protocol::blockCount(size);
    const protocol::FileKindRow* row = protocol::fileKind(kind);
    if (ec || !blocks || !row) return false;
    const std::optional<std::string> payload =
        row->uploadWithInfo ? protocol::fileInfoPayload(ansiName, size) : protocol::fileNamePayload(ansiName);
    if (!payload || !x.send(protocol::requestFrame(header, row->upload, *payload))) return false;
    auto answered = [&x] {
        std::optional<protocol::Frame> reply = x.receive(protocol::kMaxReplyFrame);
        return reply && !protocol::failed(status(reply->body));
    };
    if (!answered()) return false;
    std::string block(protocol::kUploadBlockBytes, '\0');
    std::uint64_t left = size;
    for (std::uint16_t b = 0; b < *blocks; ++b) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        if (!in.read(block.data(), static_cast<std::streamsize>(n))) return false;
        left -= n;
        if (!x.send(protocol::dataBlockFrame(b, std::string_view(block).substr(0, n))) || !answered()) return false;
    }
    settings::trace(kTag, "upload %s ended: %llu bytes in %u blocks", ansiName, static_cast<unsigned long long>(size),
                    static_cast<unsigned>(*blocks));
    return x.send(protocol::endFrame());
}

void sendState(const RzcHeader& header, std::int32_t state)
{
    Exchange x(header, {});
    if (!x || state < 0 || state > 2) return;
    const char payload = static_cast<char>('0' + state);
    if (x.send(protocol::requestFrame(header, "STAT", std::string_view(&payload, 1))))
        (void)x.receive(protocol::kMaxReplyFrame);
}

}  // namespace handheld::client
