// A warehouse database of either dialect with the bridge's warnings caught.
#pragma once

#include "dbbridge/yvodbc.h"
#include "platform/testing.h"

#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace yvodbc::testing {

using platform::testing::Dialect;

struct Warning {
    std::string title, text;
};

// Records the bridge's warning boxes for the length of a test. The bridge
// shows a box on the thread whose call failed, outside its own locks, so
// that two threads' failures may come at once: shown is read once they
// are done.
class WarningRecorder {
public:
    WarningRecorder() { YvSetWarningHandler(&WarningRecorder::record, this); }
    ~WarningRecorder() { YvSetWarningHandler(nullptr, nullptr); }
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;
    std::vector<Warning> shown;

private:
    static void record(const char* title, const char* text, void* self)
    {
        auto* recorder = static_cast<WarningRecorder*>(self);
        std::lock_guard lock(recorder->mutex_);
        recorder->shown.push_back({title, text});
    }
    std::mutex mutex_;
};

inline std::string lastError()
{
    char buffer[kErrorBuffer];
    return YvGetOdbcError(buffer);
}

// Empties every slot, so that one test's connections do not reach the next.
inline void disconnectAll()
{
    WarningRecorder quiet;
    for (int i = 0; i < kSlotCount; ++i) YvDisconnectOdbc(i);
    lastError();
}

inline Dialect dialectOf(Dialect d)
{
    return d;
}
template <class T>
Dialect dialectOf(const std::tuple<Dialect, T>& p)
{
    return std::get<0>(p);
}

// A fresh database of the parameter's dialect; PostgreSQL tests skip when
// the run gave no server.
template <class Param>
class DialectTest : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override
    {
        if (dialectOf(this->GetParam()) == Dialect::PostgreSQL) {
            PG_TEST_OR_SKIP(pg, root_);
            db_ = std::move(pg);
        } else {
            db_ = platform::testing::TestDatabase::sqlite(root_);
        }
    }
    void TearDown() override { disconnectAll(); }

    platform::testing::TempRoot root_;
    std::unique_ptr<platform::testing::TestDatabase> db_;
};

inline std::string dialectName(const ::testing::TestParamInfo<Dialect>& info)
{
    return info.param == Dialect::PostgreSQL ? "PostgreSQL" : "SQLite";
}

}  // namespace yvodbc::testing
