// What both bridges keep for the connections they hand out by number, fit
// for callers on several threads: the slots with their shared environment
// behind one lock, and the text of the last failure kept per thread.
#pragma once

#include "dbbridge/odbc.h"

#include <sql.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace dbbridge::odbc {

// Numbered slots over one ODBC environment (version-2 calls), which comes
// with the first connection and goes with the last. A bridge call holds
// the lock from start to end, so that no thread sees a slot half filled,
// takes a slot another is filling or uses a connection another is
// closing: the calls of one bridge run one at a time. The lock is
// recursive, since a warning handler called inside a call may call the
// bridge again. Slot has an HDBC member dbc, SQL_NULL_HDBC when free.
template <class Slot, std::size_t N>
class SlotTable {
public:
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // The environment, allocated when none is; nothing when it cannot be.
    HENV environment()
    {
        if (env_ == SQL_NULL_HENV && !SQL_SUCCEEDED(SQLAllocEnv(&env_))) env_ = SQL_NULL_HENV;
        return env_;
    }
    HENV env() const { return env_; }
    // Frees the environment once no slot holds a connection.
    void releaseEnvironmentWhenIdle()
    {
        if (env_ != SQL_NULL_HENV && !anyInUse()) freeEnvironment();
    }
    SQLRETURN freeEnvironment()
    {
        SQLRETURN rc = env_ == SQL_NULL_HENV ? SQL_SUCCESS : SQLFreeEnv(env_);
        env_ = SQL_NULL_HENV;
        return rc;
    }

    // The first free slot's number, -1 when every slot is taken.
    int freeSlot() const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (slots_[i].dbc == SQL_NULL_HDBC) return int(i);
        return -1;
    }
    // The slot of a handed-out number; nothing for a number out of range or
    // not in use.
    Slot* find(std::int32_t number)
    {
        return number >= 0 && std::size_t(number) < N && slots_[std::size_t(number)].dbc != SQL_NULL_HDBC
                   ? &slots_[std::size_t(number)]
                   : nullptr;
    }
    Slot& operator[](std::size_t number) { return slots_[number]; }
    std::array<Slot, N>& slots() { return slots_; }
    bool anyInUse() const
    {
        for (const Slot& s : slots_)
            if (s.dbc != SQL_NULL_HDBC) return true;
        return false;
    }

private:
    std::recursive_mutex mutex_;
    HENV env_ = SQL_NULL_HENV;
    std::array<Slot, N> slots_{};
};

// The text of a bridge's last failure, one per thread: YvGetOdbcError
// gives a thread the failure of its own last call, never one that another
// thread's call left meanwhile.
class LastError {
public:
    // Keeps a UTF-8 text as the caller reads it: CP932, at most 255 bytes.
    void keep(std::string_view utf8);
    // YvGetOdbcError: copies the text and a NUL into buffer (256 bytes),
    // empties it and returns buffer.
    char* take(char* buffer);

private:
    std::string& text();
};

}  // namespace dbbridge::odbc
