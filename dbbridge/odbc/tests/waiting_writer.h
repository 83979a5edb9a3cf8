// For the bridges' tests of a write that waits for another connection's
// write lock.
#pragma once

#include "platform/testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace dbbridge::testing {

// Gives a writer that was just started time to reach its wait for the
// write lock. PostgreSQL shows the waiting lock; SQLite's busy wait shows
// nothing, so a pause stands in (a writer that comes late finds the lock
// free: the test then shows less, never a false failure).
inline void untilAWriterWaits(const platform::testing::TestDatabase& db)
{
    if (db.dialect() == platform::testing::Dialect::SQLite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return;
    }
    for (int i = 0; i < 2000; ++i) {
        if (db.query("SELECT count(*) FROM pg_locks WHERE NOT granted")[0][0] != "0") return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the second writer never waited for the lock";
}

}  // namespace dbbridge::testing
