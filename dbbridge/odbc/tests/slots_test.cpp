// The slot table and the last error that the bridges share, from two
// threads at once.
#include "dbbridge/odbc_slots.h"
#include "hang_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <latch>
#include <set>
#include <thread>

namespace dbbridge::odbc {
namespace {

// A slot counts as free while its dbc is null, so a default Slot is an empty one. The owner only
// marks who filled it, so that a test can tell whose entry it reads back.
struct Slot {
    HDBC dbc = SQL_NULL_HDBC;
    int owner = -1;
};

TEST(SlotTable, TwoThreadsNeverTakeOneSlotTwice)
{
    constexpr int kSlots = 64;
    SlotTable<Slot, kSlots> table;
    std::array<std::vector<int>, 2> taken;
    auto take = [&](int owner) {
        // A stand-in handle that no driver sees: only its being set counts.
        static char handles[kSlots];
        for (;;) {
            // freeSlot only finds a free slot and does not claim it, so the lock must last until
            // the handle is written. Otherwise both threads could be given the same number. It is
            // let go at the end of each round, which gives the other thread its turn.
            auto lock = table.lock();
            int slot = table.freeSlot();
            if (slot < 0) return;
            table[std::size_t(slot)] = {&handles[slot], owner};
            taken[std::size_t(owner)].push_back(slot);
        }
    };
    std::thread a(take, 0), b(take, 1);
    a.join();
    b.join();
    std::set<int> all;
    for (int owner = 0; owner < 2; ++owner)
        for (int slot : taken[std::size_t(owner)]) {
            EXPECT_TRUE(all.insert(slot).second) << "slot " << slot << " taken twice";
            // Catches an entry that the other thread overwrote after this one took it.
            EXPECT_EQ(table[std::size_t(slot)].owner, owner);
        }
    EXPECT_EQ(all.size(), std::size_t(kSlots));
    EXPECT_EQ(table.freeSlot(), -1);
    EXPECT_EQ(table.find(kSlots), nullptr);
    EXPECT_EQ(table.find(-1), nullptr);
    // With the other 63 slots still filled, the emptied one is the only answer freeSlot can give.
    table[5] = {};
    EXPECT_EQ(table.find(5), nullptr);
    EXPECT_EQ(table.freeSlot(), 5);
}

TEST(SlotTable, TheEnvironmentGoesWithTheLastConnection)
{
    SlotTable<Slot, 2> table;
    // environment() creates the handle when there is none, while env() only reads it, so the
    // checks below cannot bring it back.
    ASSERT_TRUE(table.environment() != SQL_NULL_HENV);
    static char handle;
    table[1].dbc = &handle;
    table.releaseEnvironmentWhenIdle();
    EXPECT_TRUE(table.env() != SQL_NULL_HENV) << "freed under a connection";
    table[1] = {};
    table.releaseEnvironmentWhenIdle();
    EXPECT_TRUE(table.env() == SQL_NULL_HENV);
}

// Stand-in handles that no driver sees: only their being set counts.
char fakeHandles[4];

TEST(SlotTable, AReservedSlotIsHandedToNoOneElseAndKeepsTheEnvironment)
{
    SlotTable<Slot, 2> table;
    ASSERT_EQ(table.reserve(), 0);
    EXPECT_TRUE(table.env() != SQL_NULL_HENV);
    EXPECT_EQ(table.freeSlot(), 1);
    EXPECT_FALSE(table.hold(0)) << "a reserved slot has no connection to use yet";
    table.releaseEnvironmentWhenIdle();
    EXPECT_TRUE(table.env() != SQL_NULL_HENV) << "freed under a connect";
    {
        // Takes over slot 1. As fill is never called on it, its destructor frees the slot.
        SlotTable<Slot, 2>::Reservation second(table, std::size_t(table.reserve()));
        EXPECT_EQ(table.reserve(), -1) << "both slots reserved";
    }  // a connect that failed gives its slot back
    EXPECT_EQ(table.freeSlot(), 1);
    {
        // Takes over the slot 0 reserved at the start. Once filled, the slot outlives the
        // reservation.
        SlotTable<Slot, 2>::Reservation first(table, 0);
        EXPECT_EQ(first.fill({&fakeHandles[0], 7}), 0);
    }
    auto held = table.hold(0);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->owner, 7);
    // Called while held still has the slot, so release must not wait for that hold to end.
    table.release(0);
    EXPECT_TRUE(table.env() == SQL_NULL_HENV) << "the last connection took the environment";
    EXPECT_EQ(table.freeSlot(), 0);
}

// A call running on one slot keeps no other thread from choosing, filling
// or using another.
TEST(SlotTable, AHeldSlotHoldsUpNeitherTheTableNorAnotherSlot)
{
    SlotTable<Slot, 3> table;
    table.fill(0, {&fakeHandles[0], 0});
    table.fill(1, {&fakeHandles[1], 1});
    auto running = table.hold(0);
    ASSERT_TRUE(running);
    // If the hold on slot 0 also kept the table locked, the calls in here would block. A failed
    // ASSERT leaves only this lambda.
    dbbridge::testing::finishOrEndTheRun("a call beside a held slot", [&] {
        const int slot = table.reserve();
        ASSERT_EQ(slot, 2);
        table.fill(std::size_t(slot), {&fakeHandles[2], 2});
        auto other = table.hold(1);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->owner, 1);
        table.release(1);
        auto lock = table.lock();
        EXPECT_EQ(table.freeSlot(), 1);
    });
    EXPECT_EQ(running->owner, 0);
}

// A disconnect waits for the call on its slot, and a call after it finds
// the slot free.
TEST(SlotTable, ADisconnectWaitsForTheCallOnItsSlot)
{
    SlotTable<Slot, 2> table;
    table.fill(0, {&fakeHandles[0], 0});
    std::atomic<bool> callFinished = false, sawCallFinished = false;
    std::latch holding(1), finish(1);
    std::thread call([&] {
        auto held = table.hold(0);
        holding.count_down();
        finish.wait();
        // Set while held still exists, so whoever gets the slot next must see it as true.
        callFinished = true;
    });
    // Makes sure the call has the slot before the disconnect thread starts and could take it
    // first.
    holding.wait();
    std::thread disconnect([&] {
        auto held = table.hold(0);
        sawCallFinished = callFinished.load();
        if (held) table.release(0);
    });
    finish.count_down();
    call.join();
    disconnect.join();
    EXPECT_TRUE(sawCallFinished) << "the disconnect ran inside the call";
    EXPECT_FALSE(table.hold(0));
    EXPECT_EQ(table.find(0), nullptr);
    EXPECT_EQ(table.hold(2).get(), nullptr) << "out of range";
    EXPECT_EQ(table.hold(-1).get(), nullptr);
}

TEST(LastError, EachThreadReadsItsOwn)
{
    LastError error;
    std::array<std::string, 2> read;
    // Neither thread takes its text before both have kept theirs, so a text shared between threads
    // would show up as the wrong one.
    std::barrier bothKept(2);
    auto fail = [&](int t) {
        error.keep(t == 0 ? "接続できません" : "second");
        bothKept.arrive_and_wait();
        char buffer[256];
        read[std::size_t(t)] = error.take(buffer);
    };
    std::thread a(fail, 0), b(fail, 1);
    a.join();
    b.join();
    EXPECT_EQ(read[0], "\x90\xda\x91\xb1\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1");  // CP932
    EXPECT_EQ(read[1], "second");
    char buffer[256];
    EXPECT_STREQ(error.take(buffer), "") << "this thread kept nothing";
}

TEST(LastError, IsCutTo255BytesWithoutSplittingACharacter)
{
    LastError error;
    // The text is 601 bytes in UTF-8 but 1 + 200 * 2 = 401 in CP932. Cutting before the conversion
    // would leave 84 whole characters after the "a", or 169 bytes, so a size of 255 shows that
    // converted bytes are counted.
    std::string text = "a";
    for (int i = 0; i < 200; ++i) text += "あ";
    error.keep(text);
    char buffer[256];
    std::string kept = error.take(buffer);
    EXPECT_EQ(kept.size(), 255u);  // "a" and 127 two-byte characters
    EXPECT_EQ(kept.substr(0, 3), "a\x82\xa0");
    EXPECT_STREQ(error.take(buffer), "") << "taking empties it";
}

}  // namespace
}  // namespace dbbridge::odbc
