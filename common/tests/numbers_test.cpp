/*
 * Checks the remainder of digit strings too long for a machine integer, the conversion of text to
 * numbers and the table of temporary buffers. Expected remainders come from python3 in a child
 * process, so they share no arithmetic with the library. The numeric functions report failures
 * through yverrno(), a value that later calls change, so it is read right after the call in
 * question. The buffer tests work on one table inside the library, which the fixture empties after
 * each test.
 */
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "support.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

// The remainder as python3 computes it with its own big integers.
long pythonMod(const std::string& digits, long divisor)
{
    // The digits stand inside a quoted shell command, so they must be digits and nothing else.
    // They go through int("...") because Python refuses a number literal such as 0012345 with
    // leading zeros.
    std::string command = "python3 -c 'print(int(\"" + digits + "\") % " + std::to_string(divisor) + ")'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    // No remainder of a positive divisor is negative, so -1 can mark a failed run.
    long value = -1;
    if (std::fscanf(pipe, "%ld", &value) != 1) value = -1;
    ::pclose(pipe);
    return value;
}

struct ModCase {
    const char* name;
    std::string digits;
    std::int32_t divisor;
};
WMS_CASE_PRINTS_NAME(ModCase)

std::string repeated(const std::string& s, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += s;
    return out;
}

// The largest divisor here is 214748364. A remainder is then at most 214748363, and ten times that
// plus a digit 9 is 2147483639, which still fits a signed 32-bit integer.
const ModCase kMods[] = {
    {"thirty_digits_97", repeated("1234567890", 3), 97},      {"gs1_check_10", "0123456789012", 10},
    {"iban_style_97", "3214282912345698765432161182", 97},    {"hundred_digits_7", repeated("9876543210", 10), 7},
    {"large_divisor", repeated("31415926535", 5), 214748364}, {"divisor_one", "99999999999999999999", 1},
    {"leading_zeros", "0000000000000000012345", 1000},        {"short_text", "42", 100000},
};

class LongRemainders : public ::testing::TestWithParam<ModCase> {};

TEST_P(LongRemainders, AgreeWithPython)
{
    const ModCase& c = GetParam();
    long expected = pythonMod(c.digits, c.divisor);
    ASSERT_GE(expected, 0) << "python3 is needed for this test";
    EXPECT_EQ(yvmod(c.digits.c_str(), c.divisor), expected);
    EXPECT_EQ(yverrno(), 0);
}

INSTANTIATE_TEST_SUITE_P(Digits, LongRemainders, ::testing::ValuesIn(kMods), platform::testing::CaseName{});

TEST(LongRemainders, RandomLengthsAgreeWithPython)
{
    // The fixed seed gives the same digits on each run, so a failure can be repeated.
    std::mt19937 random(20240601);
    for (int round = 0; round < 12; ++round) {
        std::string digits(1 + random() % 80, '0');
        for (char& d : digits) d = static_cast<char>('0' + random() % 10);
        // The remainder runs from 0 to 214748363, so adding 1 avoids a zero divisor and stays
        // within the limit.
        std::int32_t divisor = 1 + static_cast<std::int32_t>(random() % 214748364);
        EXPECT_EQ(yvmod(digits.c_str(), divisor), pythonMod(digits, divisor)) << digits << " % " << divisor;
    }
}

TEST(LongRemainders, SpecifiedFailures)
{
    // Worked by hand: 1234567890 leaves 2 and 10 to the 10th leaves 49, so the three blocks give 2
    // * (49 * 49 + 49 + 1) = 4902, which leaves 52.
    EXPECT_EQ(yvmod(repeated("1234567890", 3).c_str(), 97), 52);
    EXPECT_EQ(yvmod("12a4", 7), 0);
    // A result of 0 is also a true remainder, so only the error value tells them apart: 1 for a
    // character that is no digit, 2 for a divisor of zero or one that is too large.
    EXPECT_EQ(yverrno(), 1);
    EXPECT_EQ(yvmod("123", 0), 0);
    EXPECT_EQ(yverrno(), 2);
    EXPECT_EQ(yvmod("123", 300000000), 0);
    EXPECT_EQ(yverrno(), 2);
    // Called only to bring the error value back from 2 to 0 before the empty text is tried.
    yvatol("5");
    EXPECT_EQ(yvmod("", 7), 0);
    EXPECT_EQ(yverrno(), 0);  // an empty text leaves the error value alone
}

TEST(Numbers, TextToNumber)
{
    // A blank after the number is an error, while blanks and a sign before it are accepted.
    EXPECT_EQ(yvatol("12 "), 0);
    EXPECT_EQ(yverrno(), 1);
    EXPECT_EQ(yvatol("-12"), -12);
    EXPECT_EQ(yverrno(), 0);
    EXPECT_EQ(yvatol("  +7"), 7);
    EXPECT_EQ(yvatoi("x"), 0);
    EXPECT_EQ(yverrno(), 1);
    // A number too large for the type stops at the largest value instead of wrapping round.
    EXPECT_EQ(yvatol("99999999999"), INT_MAX);
    EXPECT_DOUBLE_EQ(yvpow(2, 10), 1024);
    EXPECT_EQ(yverrno(), 0);
    EXPECT_DOUBLE_EQ(yvfloor(-1.5), -2);
    EXPECT_DOUBLE_EQ(yvceil(-1.5), -1);
}

class TmpBuffers : public yvtest::SettingsFixture {
protected:
    // Tests here leave buffers in the table on purpose. Without the reset they would use up
    // entries that the next test counts on.
    void TearDown() override
    {
        yvlib::resetTmpBuffers();
        SettingsFixture::TearDown();
    }
    platform::ui::ScriptedResponder boxes;
};

TEST_F(TmpBuffers, TheTableHoldsTenAndTheEleventhIsRefused)
{
    std::vector<void*> held;
    for (int i = 0; i < 10; ++i) {
        void* b = GetTmpBufFnPV(100);
        ASSERT_NE(b, nullptr);
        // 101 bytes are compared for 100 requested: each buffer has one more byte than asked for,
        // and all of them start as zero.
        EXPECT_EQ(std::memcmp(b, std::string(101, '\0').data(), 101), 0);
        held.push_back(b);
    }
    EXPECT_EQ(GetTmpBufFnPV(1), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "作業用のメモリを確保できませんでした。");
    // Freeing an entry from the middle is enough to make room; the order of release does not
    // matter.
    FreeTmpBufFnV(held[3]);
    EXPECT_NE(GetTmpBufFnPV(1), nullptr);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_F(TmpBuffers, ZeroSizeGivesOneZeroByte)
{
    auto* b = static_cast<unsigned char*>(GetTmpBufFnPV(0));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[0], 0);
}

TEST_F(TmpBuffers, FreeingAStrangerChangesNothing)
{
    int local = 0;
    void* b = GetTmpBufFnPV(8);
    // This address lies on the stack and must never reach the heap's free, so an address the table
    // does not know has to be ignored.
    FreeTmpBufFnV(&local);
    FreeTmpBufFnV(nullptr);
    for (int i = 0; i < 9; ++i) EXPECT_NE(GetTmpBufFnPV(8), nullptr);
    EXPECT_EQ(GetTmpBufFnPV(8), nullptr);  // b still holds its entry
    FreeTmpBufFnV(b);
}

TEST_F(TmpBuffers, AResizedBlockStaysTracked)
{
    void* b = GetTmpBufFnPV(16);
    std::memcpy(b, "keep", 5);
    for (int i = 0; i < 20; ++i) {
        // The call takes the address of the pointer because the block may move while it grows from
        // 4096 to 81920 bytes. Pointer and table entry must both follow it, or the release below
        // would not find the block.
        ASSERT_EQ(AdjustBufSizeFnSW(&b, 4096u * static_cast<std::uint32_t>(i + 1)), 0);
        EXPECT_STREQ(static_cast<char*>(b), "keep");
    }
    EXPECT_EQ(static_cast<char*>(b)[4096 * 20], 0);  // the extra byte
    // Freed by its new address: the entry comes back, so ten fit again.
    FreeTmpBufFnV(b);
    std::vector<void*> held;
    for (int i = 0; i < 10; ++i) held.push_back(GetTmpBufFnPV(1));
    EXPECT_EQ(std::count(held.begin(), held.end(), nullptr), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(TmpBuffers, ResizingAStrangerFails)
{
    int local = 0;
    void* p = &local;
    EXPECT_EQ(AdjustBufSizeFnSW(&p, 10), -1);
    // On failure the caller's pointer is left as it was, so it can still be used.
    EXPECT_EQ(p, &local);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

}  // namespace
