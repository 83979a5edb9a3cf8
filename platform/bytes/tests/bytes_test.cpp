// The field accessors against python's struct module, which packs the same
// little-endian record without anything of ours: a byte, a 16-bit and a
// 32-bit number and four raw bytes, whole and cut short.
#include "platform/bytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kRecordBytes = 11;

// The record as struct.pack('<BHI4s') lays it out, as hex digits.
std::string packedByPython()
{
    FILE* pipe = ::popen(
        "python3 -c \"import struct,sys; "
        "sys.stdout.write(struct.pack('<BHI4s', 0xAB, 0x1234, 0x89ABCDEF, b'wxyz').hex())\"",
        "r");
    if (!pipe) return {};
    char hex[64] = {};
    const std::size_t n = std::fread(hex, 1, sizeof hex - 1, pipe);
    ::pclose(pipe);
    return std::string(hex, n);
}

std::string hexOf(const std::string& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0xF];
    }
    return hex;
}

std::string written(std::size_t size)
{
    std::string out(size, '\0');
    platform::bytes::Writer w(out);
    w.u8(0, 0xAB);
    w.u16(1, 0x1234);
    w.u32(3, 0x89ABCDEF);
    w.raw(7, "wxyz", 4);
    return out;
}

TEST(Bytes, WriteTheRecordAsPythonPacksIt)
{
    const std::string expected = packedByPython();
    ASSERT_EQ(expected.size(), 2 * kRecordBytes) << "python3 is needed (scripts/deps)";
    EXPECT_EQ(hexOf(written(kRecordBytes)), expected);
    // A shorter record keeps the fields that fit and leaves the rest out.
    EXPECT_EQ(hexOf(written(5)), expected.substr(0, 10));
    EXPECT_EQ(hexOf(written(0)), "");
}

TEST(Bytes, ReadTheFieldsBackAndZerosBeyondTheEnd)
{
    const std::string record = written(kRecordBytes);
    const platform::bytes::Reader r(record);
    EXPECT_EQ(r.u8(0), 0xAB);
    EXPECT_EQ(r.u16(1), 0x1234);
    EXPECT_EQ(r.u32(3), 0x89ABCDEFu);
    char raw[4];
    r.raw(7, raw, sizeof raw);
    EXPECT_EQ(std::string(raw, sizeof raw), "wxyz");
    // Cut in the middle of the 32-bit field: its missing high half is 0.
    const platform::bytes::Reader cut(std::string_view(record).substr(0, 5));
    EXPECT_EQ(cut.u32(3), 0xCDEFu);
    EXPECT_EQ(cut.u16(kRecordBytes), 0);
    cut.raw(7, raw, sizeof raw);
    EXPECT_EQ(std::string(raw, sizeof raw), std::string(4, '\0'));
}

}  // namespace
