// Another process holding the print lock, for the tests of one process
// printing at a time.
#pragma once

#include "print_lock.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace printengine::testing {

// Another process that took the lock through its ready check (or took
// what take takes) and holds it until it is killed.
class Holder {
public:
    Holder() : Holder([] { return CheckPrinterReady() == 1; }) {}
    explicit Holder(const std::function<bool()>& take)
    {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const char taken = take() ? 'y' : 'n';
            if (::write(ready[1], &taken, 1) != 1) ::_exit(2);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char taken = 0;
        if (pid_ > 0 && ::read(ready[0], &taken, 1) == 1) took_ = taken == 'y';
        ::close(ready[0]);
    }
    ~Holder() { kill(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    bool took() const { return took_; }
    pid_t pid() const { return pid_; }
    void kill()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool took_ = false;
};

}  // namespace printengine::testing
