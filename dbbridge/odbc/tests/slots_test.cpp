// The slot table and the last error that the bridges share, from two
// threads at once.
#include "dbbridge/odbc_slots.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <thread>

namespace dbbridge::odbc {
namespace {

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
            EXPECT_EQ(table[std::size_t(slot)].owner, owner);
        }
    EXPECT_EQ(all.size(), std::size_t(kSlots));
    EXPECT_EQ(table.freeSlot(), -1);
    EXPECT_EQ(table.find(kSlots), nullptr);
    EXPECT_EQ(table.find(-1), nullptr);
    table[5] = {};
    EXPECT_EQ(table.find(5), nullptr);
    EXPECT_EQ(table.freeSlot(), 5);
}

TEST(SlotTable, TheEnvironmentGoesWithTheLastConnection)
{
    SlotTable<Slot, 2> table;
    ASSERT_TRUE(table.environment() != SQL_NULL_HENV);
    static char handle;
    table[1].dbc = &handle;
    table.releaseEnvironmentWhenIdle();
    EXPECT_TRUE(table.env() != SQL_NULL_HENV) << "freed under a connection";
    table[1] = {};
    table.releaseEnvironmentWhenIdle();
    EXPECT_TRUE(table.env() == SQL_NULL_HENV);
}

TEST(LastError, EachThreadReadsItsOwn)
{
    LastError error;
    std::array<std::string, 2> read;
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
