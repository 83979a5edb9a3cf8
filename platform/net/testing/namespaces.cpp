#include "platform/net/namespaces.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::net::testing {

namespace {

bool writeText(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

bool& entered()
{
    static bool inside = false;
    return inside;
}

bool linkUp(const std::string& device, const std::string& prefix)
{
    FILE* p = ::popen((prefix + "ip -o link show dev " + device + " 2>/dev/null").c_str(), "r");
    if (!p) return false;
    char line[512] = {};
    const bool got = std::fgets(line, sizeof line, p) != nullptr;
    ::pclose(p);
    return got && std::strstr(line, "state UP") != nullptr;
}

}  // namespace

bool runQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool enterOwnNetwork()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    writeText("/proc/self/setgroups", "deny");
    if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq r{};
    std::strncpy(r.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &r) == 0;
    r.ifr_flags = static_cast<short>(r.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &r) == 0;
    ::close(fd);
    return entered() = up;
}

bool inOwnNetwork()
{
    return entered();
}

FarNetwork::FarNetwork(const std::string& hostCidr, const std::string& farCidr)
{
    if (!inOwnNetwork()) {
        why_ = "no network namespace of our own here";
        return;
    }
    thread_ = std::thread([this] { work(); });
    {
        std::unique_lock held(m_);
        cv_.wait(held, [&] { return started_; });
    }
    if (!moved_) {
        why_ = "the far network namespace could not be made";
        return;
    }
    static int pairs = 0;
    const std::string host = "qh" + std::to_string(pairs), far = "qf" + std::to_string(pairs);
    ++pairs;
    const std::string steps[] = {
        "ip link add " + host + " type veth peer name " + far + " netns " + std::to_string(tid_),
        "ip addr add " + hostCidr + " dev " + host,
        "ip link set " + host + " up",
        there() + "ip addr add " + farCidr + " dev " + far,
        there() + "ip link set " + far + " up",
        there() + "ip link set lo up",
        "ip route replace 255.255.255.255/32 dev " + host,
        there() + "ip route replace default dev " + far,
    };
    for (const std::string& step : steps)
        if (!runQuietly(step)) {
            why_ = "the veth pair could not be made: " + step;
            break;
        }
    farDevice_ = far;
    // A veth end passes datagrams only once both ends have their carrier.
    for (int i = 0; ok() && i < 100 && !(linkUp(host, "") && linkUp(far, there())); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

FarNetwork::~FarNetwork()
{
    if (!thread_.joinable()) return;
    {
        std::lock_guard held(m_);
        quit_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void FarNetwork::work()
{
    const bool moved = ::unshare(CLONE_NEWNET) == 0;
    std::unique_lock held(m_);
    moved_ = moved;
    tid_ = static_cast<int>(::syscall(SYS_gettid));
    started_ = true;
    cv_.notify_all();
    for (;;) {
        cv_.wait(held, [&] { return quit_ || job_; });
        if (quit_) return;
        auto job = std::move(job_);
        job_ = nullptr;
        held.unlock();
        const bool r = job();
        held.lock();
        jobResult_ = r;
        jobDone_ = true;
        cv_.notify_all();
    }
}

bool FarNetwork::run(const std::function<bool()>& f)
{
    if (!ok()) return false;
    std::unique_lock held(m_);
    jobDone_ = false;
    job_ = f;
    cv_.notify_all();
    cv_.wait(held, [&] { return jobDone_; });
    return jobResult_;
}

std::string FarNetwork::there() const
{
    return "nsenter --net=/proc/" + std::to_string(::getpid()) + "/task/" + std::to_string(tid_) + "/ns/net ";
}

bool FarNetwork::addFarAddress(const std::string& cidr)
{
    return ok() && runQuietly(there() + "ip addr add " + cidr + " dev " + farDevice_);
}

}  // namespace platform::net::testing
