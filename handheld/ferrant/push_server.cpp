#include "handheld/push_server.h"

#include "handheld/client.h"
#include "handheld/settings.h"
#include "handheld/wire.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace handheld::ferrant {
namespace {

using namespace std::chrono_literals;
constexpr const char* kTag = "Ferrant";
// How long a push waits for the peer's worker, and how long the accept
// loop rests after an unexpected failure.
constexpr auto kSlotWait = 1000ms;
constexpr auto kAcceptRest = 1000ms;
constexpr long kCloseWaitMs = 500;

// What STAT answers: set until the printing program says otherwise.
std::atomic<bool> g_serverState{true};

// The one peer slot: the PC's address and the worker serving its push.
struct Slot {
    std::uint32_t peer = 0;  // host order
    bool busy = false;
    std::thread worker;
    std::atomic<bool> stopRequest{false};
};

struct Listener {
    std::mutex lock;
    std::condition_variable changed;
    bool running = false;
    bool stopping = false;
    int socket = -1;
    int wake[2] = {-1, -1};
    std::thread acceptThread;
    Slot slot;
};
Listener g_server;

void closeQuietly(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

std::string addressText(std::uint32_t hostOrder)
{
    in_addr a{.s_addr = htonl(hostOrder)};
    char text[INET_ADDRSTRLEN] = "";
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// Shuts sending, gives the peer a moment to close, drops what it still
// sends, closes.
void closeGracefully(int fd, bool hurry)
{
    ::shutdown(fd, SHUT_WR);
    pollfd p{.fd = fd, .events = POLLIN, .revents = 0};
    char drop[100];
    long waited = 0;
    while (!hurry && waited < kCloseWaitMs && ::poll(&p, 1, 50) >= 0) {
        if (p.revents == 0) {
            waited += 50;
            continue;
        }
        if (::recv(fd, drop, sizeof drop, MSG_DONTWAIT) <= 0) break;
    }
    ::shutdown(fd, SHUT_RD);
    ::close(fd);
}

std::u16string utf16Of(const std::string& ansi)
{
    platform::text::Converted utf8 = platform::text::fromCp932(ansi);
    if (!utf8.ok()) return {};
    std::optional<std::u16string> wide = platform::text::toUtf16(utf8.text);
    return wide ? *wide : std::u16string();
}

// Fetches the pushed file into the folder of its kind; true when it is
// complete under its name.
bool fetch(const protocol::FileKindRow& kind, const std::string& name, const std::atomic<bool>& stop)
{
    const long family = settings::number(settings::kHtPrinter);
    std::optional<std::string_view> folder = kind.kind == kRzcHistory
                                                 ? std::optional<std::string_view>(settings::kHistoryFolder)
                                                 : settings::formatFolder(family);
    if (!folder) {
        settings::trace(kTag, "HTPRINTER %ld names no printer family: %s refused", family, name.c_str());
        return false;
    }
    if (!protocol::plainBaseName(name)) {
        settings::trace(kTag, "a pushed name that is no plain file name was refused");
        return false;
    }
    const std::u16string wide = utf16Of(name);
    const std::u16string folder16(folder->begin(), folder->end());
    const RzcHeader header = protocol::makeHeader(settings::number(settings::kMachineNo));
    return !wide.empty() &&
           client::receiveFile(name.c_str(), wide.c_str(), folder16.c_str(), kind.kind, header, wire::Stop{&stop});
}

void work(int fd)
{
    Slot& slot = g_server.slot;
    const settings::SocketOptions options = settings::socketOptions();
    wire::FrameReader reader;
    wire::FrameReader::Result r =
        reader.read(fd, protocol::kMaxPushFrame, options.recvTimeoutMs, wire::Stop{&slot.stopRequest});
    bool ok = false;
    if (r.io == wire::Io::Ok) {
        if (!r.frame.checkMatches) settings::trace(kTag, "a push with a wrong check byte was taken");
        const protocol::PushRequest request = protocol::pushRequest(r.frame.body);
        if (const protocol::FileKindRow* kind = protocol::fileKindOfDownload(request.command))
            ok = fetch(*kind, request.fileName, slot.stopRequest);
        else if (request.command == "STAT")
            ok = g_serverState;
        else if (request.command == "FEND")
            ok = true;
        settings::trace(kTag, "push %s answered %s", request.command.c_str(), ok ? "OK" : "NG");
    } else {
        settings::trace(kTag, "push request not read: %s",
                        r.io == wire::Io::Bad ? protocol::faultText(r.fault) : wire::ioText(r.io));
    }
    wire::sendAll(fd, ok ? protocol::okFrame() : protocol::ngFrame(), options.sendTimeoutMs, {});
    closeGracefully(fd, slot.stopRequest);
    {
        std::lock_guard<std::mutex> g(g_server.lock);
        slot.busy = false;
    }
    g_server.changed.notify_all();
}

void acceptLoop()
{
    while (true) {
        pollfd p[2] = {{.fd = g_server.socket, .events = POLLIN, .revents = 0},
                       {.fd = g_server.wake[0], .events = POLLIN, .revents = 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[1].revents) return;
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        int fd = ::accept4(g_server.socket, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        std::unique_lock<std::mutex> g(g_server.lock);
        if (g_server.stopping) {
            closeQuietly(fd);
            return;
        }
        if (fd < 0) {
            if (errno == EBADF || errno == ENOTSOCK || errno == EINVAL) return;
            if (errno != EINTR && errno != ECONNABORTED)
                g_server.changed.wait_for(g, kAcceptRest, [] { return g_server.stopping; });
            continue;
        }
        Slot& slot = g_server.slot;
        const std::uint32_t from = ntohl(peer.sin_addr.s_addr);
        if (from != slot.peer) {
            settings::trace(kTag, "a push from %s, which is not the PC, was closed", addressText(from).c_str());
            closeQuietly(fd);
            continue;
        }
        if (!g_server.changed.wait_for(g, kSlotWait, [&] { return !slot.busy || g_server.stopping; }) ||
            g_server.stopping) {
            settings::trace(kTag, "a second push while one is served was closed");
            closeQuietly(fd);
            continue;
        }
        if (slot.worker.joinable()) slot.worker.join();
        wire::applyOptions(fd, settings::socketOptions());
        slot.busy = true;
        slot.stopRequest = false;
        slot.worker = std::thread(work, fd);
    }
}

void fail(const char* what, int error)
{
    char text[128];
    std::snprintf(text, sizeof text, "Start RZ-Server failed, error code=%li", static_cast<long>(error));
    settings::trace(kTag, "%s: %s", what, text);
    platform::ui::MessageRequest r;
    r.title = "Ferrant";
    r.text = text;
    r.icon = platform::ui::Icon::Critical;
    platform::ui::showMessage(r);
}

}  // namespace

bool running()
{
    std::lock_guard<std::mutex> g(g_server.lock);
    return g_server.running;
}

bool start()
{
    std::lock_guard<std::mutex> g(g_server.lock);
    if (g_server.running) return true;
    const std::string peer = settings::text(settings::kFerrantIp);
    in_addr address{};
    g_server.slot.peer = ::inet_pton(AF_INET, peer.c_str(), &address) == 1 ? ntohl(address.s_addr) : INADDR_NONE;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(settings::pushPort());
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    if (fd < 0 || ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 ||
        (wire::applyOptions(fd, settings::socketOptions()), ::listen(fd, 1) != 0)) {
        const int error = errno;
        closeQuietly(fd);
        fail("cannot listen on the push port", error);
        return false;
    }
    if (::pipe2(g_server.wake, O_CLOEXEC) != 0) {
        closeQuietly(fd);
        fail("cannot make the stop signal", 0);
        return false;
    }
    g_server.socket = fd;
    g_server.stopping = false;
    g_server.acceptThread = std::thread(acceptLoop);
    g_server.running = true;
    settings::trace(kTag, "push server started for %s on port %u", peer.c_str(), settings::pushPort());
    return true;
}

void stop()
{
    {
        std::lock_guard<std::mutex> g(g_server.lock);
        if (!g_server.running) return;
        g_server.stopping = true;
        g_server.slot.stopRequest = true;
    }
    g_server.changed.notify_all();
    char c = 0;
    (void)!::write(g_server.wake[1], &c, 1);
    g_server.acceptThread.join();
    // The worker looks at its stop request in every wait: it gives up its
    // transfer, removes its temporary file, answers and ends.
    if (g_server.slot.worker.joinable()) g_server.slot.worker.join();
    std::lock_guard<std::mutex> g(g_server.lock);
    closeQuietly(g_server.socket);
    closeQuietly(g_server.wake[0]);
    closeQuietly(g_server.wake[1]);
    g_server.slot.busy = false;
    g_server.running = false;
    settings::trace(kTag, "push server stopped");
}

void reportState(const RzcHeader& header, std::int32_t state)
{
    if (state == 0) g_serverState = false;
    if (state == 1) g_serverState = true;
    client::sendState(header, state);
}

}  // namespace handheld::ferrant
