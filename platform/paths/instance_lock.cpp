/*
 * Takes an exclusive flock without waiting and keeps its descriptor open until the destructor
 * closes it, which releases the lock.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace platform {

InstanceLock::InstanceLock(const std::string& folder, const std::string& fileName)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    // O_CLOEXEC keeps programs started from this process from inheriting the descriptor and with
    // it the lock.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
    if (fd_ < 0) {
        error_ = "cannot open the lock file " + path + ": " + std::strerror(errno);
        return;
    }
    state_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0 ? State::Held : State::Taken;
}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
