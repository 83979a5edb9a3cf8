// One running copy of a program per installation: an advisory lock on a
// file in a folder (made when missing), held until the object goes. The
// system drops the lock however the process ends, so a crashed copy never
// keeps the next one out.
#pragma once

#include <string>

namespace platform {

class InstanceLock {
public:
    enum class State {
        Held,    // this process is the one running copy
        Taken,   // another copy holds the lock
        Failed,  // no lock file could be made: error() says why
    };
    // folder/fileName is the lock file.
    InstanceLock(const std::string& folder, const std::string& fileName);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    bool held() const { return state_ == State::Held; }
    State state() const { return state_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::Failed;
    std::string error_;
};

}  // namespace platform
