// What both bridges keep for the connections they hand out by number, fit
// for callers on several threads: the slots, each behind a lock of its own,
// with their shared environment, and the text of the last failure kept per
// thread.
#pragma once

#include "dbbridge/odbc.h"

#include <sql.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace dbbridge::odbc {

// Numbered slots over one ODBC environment (version-2 calls), which comes
// with the first connection and goes with the last.
//
// Two kinds of lock, so that a statement waiting for its database never
// holds up a call on another connection (that call may be the very commit
// the statement waits for):
// - each slot's own lock, held by a call on that slot's connection from
//   start to end (hold()), so that a disconnect waits for a call running on
//   the slot and a call never uses a connection another thread is closing;
// - the table's lock, only for what the slots share: the environment, the
//   choice of a free slot and the filling and emptying of one. It is held
//   for a few steps and never while a statement runs.
// The order is always slot before table: the table's lock never waits for a
// slot. A slot is chosen under the table's lock alone (reserve() marks it
// taken until it is filled or given back), so choosing needs no slot lock.
// Both locks are recursive, since a warning handler called inside a call
// may call the bridge again.
//
// Slot has an HDBC member dbc, SQL_NULL_HDBC when free; dbc is written only
// with both the slot's and the table's lock held, so either lock is enough
// to read it.
template <class Slot, std::size_t N>
class SlotTable {
public:
    // The table's lock.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }

    // A slot's connection held for one call: the slot's lock, and the slot
    // when its number was handed out and is still connected (nothing for a
    // number out of range, a free slot or one disconnected meanwhile).
    class Held {
    public:
        Held() = default;
        Held(std::unique_lock<std::recursive_mutex> lock, Slot* slot) : lock_(std::move(lock)), slot_(slot) {}
        Slot* get() const { return slot_; }
        Slot* operator->() const { return slot_; }
        explicit operator bool() const { return slot_ != nullptr; }
        // The slot's lock, for a holder that keeps only the connection.
        std::unique_lock<std::recursive_mutex> takeLock()
        {
            slot_ = nullptr;
            return std::move(lock_);
        }

    private:
        std::unique_lock<std::recursive_mutex> lock_;
        Slot* slot_ = nullptr;
    };

    // Waits for a call running on the slot, then holds it.
    [[nodiscard]] Held hold(std::int32_t number)
    {
        if (number < 0 || std::size_t(number) >= N) return {};
        std::unique_lock slotLock(slotMutexes_[std::size_t(number)]);
        Slot& slot = slots_[std::size_t(number)];
        return Held(std::move(slotLock), slot.dbc != SQL_NULL_HDBC ? &slot : nullptr);
    }

    // Takes the first free slot for a connect, with the environment that
    // the connection will be allocated in; -1 when every slot is taken or
    // no environment can be had. A reserved slot keeps the environment and
    // is handed to no one else until fill() or unreserve().
    int reserve()
    {
        auto tableLock = lock();
        const int slot = freeSlot();
        if (slot < 0 || environment() == SQL_NULL_HENV) return -1;
        reserved_[std::size_t(slot)] = true;
        return slot;
    }
    // A reserved slot that goes back to the table unless its connect
    // succeeds and fills it.
    class Reservation {
    public:
        Reservation(SlotTable& table, std::size_t number) : table_(&table), number_(number) {}
        ~Reservation()
        {
            if (table_) table_->unreserve(number_);
        }
        Reservation(const Reservation&) = delete;
        Reservation& operator=(const Reservation&) = delete;
        int fill(Slot value)
        {
            table_->fill(number_, std::move(value));
            table_ = nullptr;
            return int(number_);
        }

    private:
        SlotTable* table_;
        std::size_t number_;
    };

    // Puts a connected slot in place of its reservation.
    void fill(std::size_t number, Slot value)
    {
        std::unique_lock slotLock(slotMutexes_[number]);
        auto tableLock = lock();
        slots_[number] = std::move(value);
        reserved_[number] = false;
    }
    // Gives back a reservation whose connect failed.
    void unreserve(std::size_t number)
    {
        auto tableLock = lock();
        reserved_[number] = false;
        releaseEnvironmentWhenIdle();
    }
    // Empties a slot whose connection is closed; the caller holds the slot.
    void release(std::size_t number)
    {
        auto tableLock = lock();
        slots_[number] = Slot{};
        releaseEnvironmentWhenIdle();
    }

    // The environment, allocated when none is; nothing when it cannot be.
    // Under the table's lock.
    HENV environment()
    {
        auto tableLock = lock();
        if (env_ == SQL_NULL_HENV) {
            HENV env = SQL_NULL_HENV;
            env_ = SQL_SUCCEEDED(SQLAllocEnv(&env)) ? env : SQL_NULL_HENV;
        }
        return env_;
    }
    // The environment as it is; it cannot go while the caller holds a
    // connected slot.
    HENV env() const { return env_; }
    // Frees the environment once no slot holds or awaits a connection.
    SQLRETURN releaseEnvironmentWhenIdle()
    {
        auto tableLock = lock();
        return env_ != SQL_NULL_HENV && !anyInUse() ? freeEnvironment() : SQL_SUCCESS;
    }
    SQLRETURN freeEnvironment()
    {
        auto tableLock = lock();
        SQLRETURN rc = env_ == SQL_NULL_HENV ? SQL_SUCCESS : SQLFreeEnv(env_);
        env_ = SQL_NULL_HENV;
        return rc;
    }

    // The first slot neither connected nor reserved, -1 when every slot is
    // taken. Under the table's lock.
    int freeSlot() const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (slots_[i].dbc == SQL_NULL_HDBC && !reserved_[i]) return int(i);
        return -1;
    }
    // The slot of a handed-out number; nothing for a number out of range or
    // not in use. Under the table's lock (for what the table keeps of a
    // slot) or the slot's.
    Slot* find(std::int32_t number)
    {
        return number >= 0 && std::size_t(number) < N && slots_[std::size_t(number)].dbc != SQL_NULL_HDBC
                   ? &slots_[std::size_t(number)]
                   : nullptr;
    }
    Slot& operator[](std::size_t number) { return slots_[number]; }
    bool anyInUse() const
    {
        for (std::size_t i = 0; i < N; ++i)
            if (slots_[i].dbc != SQL_NULL_HDBC || reserved_[i]) return true;
        return false;
    }

private:
    std::recursive_mutex mutex_;
    std::array<std::recursive_mutex, N> slotMutexes_;
    std::atomic<HENV> env_ = SQL_NULL_HENV;
    std::array<Slot, N> slots_{};
    std::array<bool, N> reserved_{};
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
