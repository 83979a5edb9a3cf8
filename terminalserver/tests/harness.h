// The server on its own thread and event loop, as in the program, for the
// tests that drive it over loopback TCP with the terminal simulator.
#pragma once

#include "terminalserver/server.h"

#include <QThread>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace terminalserver::harness {

// The clock is set by the test thread and read by the server's.
class SharedClock final : public platform::Clock {
public:
    platform::LocalTime now() const override
    {
        std::lock_guard lock(mutex_);
        return time_;
    }
    void set(platform::LocalTime t)
    {
        std::lock_guard lock(mutex_);
        time_ = t;
    }

private:
    mutable std::mutex mutex_;
    platform::LocalTime time_ = platform::makeLocalTime(2026, 12, 31, 23, 59);
};

// Warehouse 01 for the warehouse lists of every terminal.
inline ServerData harnessData()
{
    ServerData data;
    data.warehouses[1] = {"倉庫一", "01", "1", "1", "0", "1", "0", true};
    return data;
}

// The window's part: the connection log lines, as the server gave them.
class RecordingView final : public ServerView {
public:
    void addConnectionLogLine(std::string_view text) override
    {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(text);
    }
    void showReceivedStatus(std::string_view) override {}
    void showSentStatus(std::string_view) override {}
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class Harness {
public:
    explicit Harness(const platform::Clock& clock, int partialFrameMs = 300, PoolOptions pool = {},
                     qint64 sendQueueBytes = ServerOptions{}.sendQueueBytes, ServerData data = harnessData(),
                     QHostAddress address = QHostAddress::LocalHost,
                     std::optional<std::vector<AllowedNetwork>> allowFrom = std::nullopt)
    {
        ServerOptions options;
        options.address = address;
        options.allowFrom = std::move(allowFrom);
        options.port = 0;
        options.partialFrameMs = partialFrameMs;
        options.sendQueueBytes = sendQueueBytes;
        server_ = new TerminalServer(
            options, std::move(data), clock,
            [this](std::string_view tag, std::string_view text) {
                std::lock_guard lock(mutex_);
                log_.push_back(std::string(tag) + " " + std::string(text));
            },
            std::move(pool));
        server_->setView(&view_);
        server_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            server_, [this] { started_ = server_->start(); }, Qt::BlockingQueuedConnection);
        port_ = server_->port();
    }
    ~Harness()
    {
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    bool started() const { return started_; }
    int port() const { return port_; }
    bool logged(std::string_view line) const
    {
        std::lock_guard lock(mutex_);
        for (const std::string& l : log_)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log() const
    {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // The connection log lines of the window.
    std::vector<std::string> lines() const { return view_.lines(); }

private:
    RecordingView view_;
    QThread thread_;
    TerminalServer* server_;
    bool started_ = false;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
};

}  // namespace terminalserver::harness
