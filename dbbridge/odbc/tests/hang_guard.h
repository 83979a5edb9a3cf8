// For tests of calls that could wait for each other forever: the part that
// might hang runs on a thread of its own, and if it has not finished in
// time the test program ends with a clear failure instead of holding the
// test run.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <utility>

namespace dbbridge::testing {

// Generous: the calls end in well under a second when nothing hangs; the
// limit only has to stay short of ctest's own.
constexpr std::chrono::seconds kHangLimit{30};

template <class F>
void finishOrEndTheRun(const char* what, F&& body)
{
    auto done = std::async(std::launch::async, std::forward<F>(body));
    if (done.wait_for(kHangLimit) == std::future_status::timeout) {
        std::fprintf(stderr, "FAILED: %s did not finish within %lld s: the calls wait for each other\n", what,
                     static_cast<long long>(kHangLimit.count()));
        std::fflush(stderr);
        // The hung thread cannot be joined; a normal exit would wait for it.
        std::_Exit(1);
    }
    done.get();
}

}  // namespace dbbridge::testing
