#include "platform/net/simulated_printer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stdexcept>

namespace platform::net {

SimulatedPrinter::SimulatedPrinter()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0)
        throw std::runtime_error("simulated printer: cannot listen on loopback");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
}

SimulatedPrinter::~SimulatedPrinter()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    [[maybe_unused]] const auto n = ::write(wake_[1], "x", 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void SimulatedPrinter::answer(const std::string& request, const std::string& reply)
{
    std::lock_guard lock(mutex_);
    answers_[request] = reply;
}

void SimulatedPrinter::setReading(bool reading)
{
    {
        std::lock_guard lock(mutex_);
        reading_ = reading;
    }
    [[maybe_unused]] const auto n = ::write(wake_[1], "x", 1);
}

void SimulatedPrinter::hangUp()
{
    {
        std::lock_guard lock(mutex_);
        hangUp_ = true;
    }
    [[maybe_unused]] const auto n = ::write(wake_[1], "x", 1);
}

std::string SimulatedPrinter::received(std::size_t count, std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return received_.size() >= count; });
    return received_;
}

int SimulatedPrinter::connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

void SimulatedPrinter::serve()
{
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        pollfd p[2] = {{.fd = listener_, .events = POLLIN, .revents = 0},
                       {.fd = wake_[0], .events = POLLIN, .revents = 0}};
        if (::poll(p, 2, -1) < 0) continue;
        char drain[16];
        if (p[1].revents) [[maybe_unused]]
            const auto n = ::read(wake_[0], drain, sizeof drain);
        if (!(p[0].revents & POLLIN)) continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        {
            std::lock_guard lock(mutex_);
            ++connections_;
        }
        handle(client);
        ::close(client);
    }
}

void SimulatedPrinter::handle(int client)
{
    for (;;) {
        bool reading = false;
        {
            std::lock_guard lock(mutex_);
            if (stop_ || hangUp_) {
                hangUp_ = false;
                return;
            }
            reading = reading_;
        }
        pollfd p[2] = {{.fd = client, .events = static_cast<short>(reading ? POLLIN : 0), .revents = 0},
                       {.fd = wake_[0], .events = POLLIN, .revents = 0}};
        if (::poll(p, 2, -1) < 0) continue;
        if (p[1].revents) {
            char drain[16];
            [[maybe_unused]] const auto n = ::read(wake_[0], drain, sizeof drain);
            continue;
        }
        if (p[0].revents & (POLLHUP | POLLERR) && !(p[0].revents & POLLIN)) return;
        if (!(p[0].revents & POLLIN)) continue;
        char buffer[4096];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        std::string reply;
        {
            std::lock_guard lock(mutex_);
            received_.append(buffer, static_cast<std::size_t>(n));
            for (const auto& [request, answer] : answers_)
                if (received_.size() >= request.size() &&
                    received_.compare(received_.size() - request.size(), request.size(), request) == 0)
                    reply = answer;
        }
        changed_.notify_all();
        if (!reply.empty()) [[maybe_unused]]
            const auto sent = ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    }
}

}  // namespace platform::net
