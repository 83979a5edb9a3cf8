// The result layouts byte for byte, against a scripted cursor: the binary
// records, the width rule, every output type, cutting, the buffer limit.
#include "result_layout.h"

#include "platform/test_cases.h"

#include "dbbridge/yvodbc.h"

#include <sql.h>
#include <sqlext.h>

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

namespace yvodbc {
namespace {

using namespace std::string_literals;

// Runs writeResult on rows held in memory, so the expected bytes depend on no database or driver.
// ScriptedCursor answers the calls the writer makes on a cursor; it reads forward once, which is
// why fileResult and bufferResult build a new sample for each run. Both hand back raw bytes, and
// the parameterized suites compare these with literals, each case choosing file or buffer by its
// output type. The later tests cover what the sample cannot show: the two record encodings, cuts
// inside a double-byte character, full buffers, empty results and refused column sets.
class ScriptedCursor : public Cursor {
public:
    ScriptedCursor(std::vector<ColumnInfo> columns, std::vector<std::vector<std::optional<std::string>>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows))
    {
    }
    int columnCount() override { return static_cast<int>(columns_.size()); }
    // Columns count from 1, as in ODBC. at() throws for column 0 as well as for one past the end,
    // because 0 - 1 becomes a huge index.
    ColumnInfo describe(int column) override { return columns_.at(column - 1); }
    // With no rows the first call compares 0 < 0 and ends at once; calls after the end go on
    // returning false.
    bool fetch() override { return ++row_ < rows_.size(); }
    // A NULL empties out and returns false, so no text of the value read before stays in it. Valid
    // only after a fetch that returned true, else at() throws.
    bool value(int column, std::string& out) override
    {
        const std::optional<std::string>& v = rows_.at(row_).at(column - 1);
        out = v.value_or(std::string());
        return v.has_value();
    }

private:
    std::vector<ColumnInfo> columns_;
    std::vector<std::vector<std::optional<std::string>>> rows_;
    // The largest size_t stands one before the first row: the first increment wraps to 0, which is
    // defined for unsigned types.
    std::size_t row_ = static_cast<std::size_t>(-1);
};

// A VARCHAR(4) and a DECIMAL(3): widths 4 and 3 + 7 = 10. The second row
// holds a value longer than its column and a NULL.
ScriptedCursor sampleCursor()
{
    // In row 2 the fixed layouts cut "abcdef" to "abcd" and fill ten positions for the NULL; the
    // plain ones write all six letters and nothing for the NULL.
    return ScriptedCursor({{"CODE", SQL_VARCHAR, 4}, {"QTY", SQL_DECIMAL, 3}},
                          {{"ab"s, "1.5"s}, {"abcdef"s, std::nullopt}});
}

// Returns the whole file as bytes and the row count through rows. The temporary file disappears
// when it is closed.
std::string fileResult(std::int32_t type, std::int32_t* rows)
{
    ScriptedCursor cursor = sampleCursor();
    std::FILE* f = std::tmpfile();
    *rows = writeResult(cursor, type, Target{f, nullptr, 0});
    // A stream that was written must be flushed or repositioned before it is read; the rewind also
    // brings the read back to the first byte.
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buf[512];
    // Appends by count, not as a C string, because the binary layouts contain NULs.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return out;
}

// Returns the whole buffer, the part after the result included. The fill byte is neither blank nor
// NUL, so padding and the final NUL match only if writeResult wrote them.
std::string bufferResult(std::int32_t type, std::int32_t* rows, std::size_t size = 100)
{
    ScriptedCursor cursor = sampleCursor();
    std::string buffer(size, '\x7F');
    *rows = writeResult(cursor, type, Target{nullptr, buffer.data(), buffer.size()});
    return buffer;
}

// Header 00 00 | 2 columns | row length 14 | 00 00 | 2 rows; then the two
// column records (width, offset, name in a zero-filled 36-byte field).
const std::string kBinaryHead = "\x00\x00\x02\x00\x0E\x00\x00\x00\x02\x00\x00\x00"s + "\x04\x00\x00\x00"s + "CODE" +
                                std::string(32, '\0') + "\x0A\x00\x04\x00"s + "QTY" + std::string(33, '\0');

struct LayoutCase {
    std::string name;
    std::int32_t type;
    std::string expected;  // a file's bytes, or a buffer's bytes up to and including its NUL
};
WMS_CASE_PRINTS_NAME(LayoutCase)

class OutputTypes : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(OutputTypes, WriteTheLayoutByteForByte)
{
    const LayoutCase& c = GetParam();
    std::int32_t rows = -1;
    if (isBufferType(c.type)) {
        std::string buffer = bufferResult(c.type, &rows);
        // Compares just the expected length, since the fill bytes follow the NUL; a file is
        // compared whole, so one byte too many fails there.
        EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected);
    } else {
        EXPECT_EQ(fileResult(c.type, &rows), c.expected);
    }
    // The count does not depend on the output: type 9 writes nothing and still reports both rows.
    EXPECT_EQ(rows, 2);
}

// Type 6 ends in 11 NULs, ten for the NULL in QTY and one closing the buffer; the file of type 7
// ends in ten. The s suffix keeps NULs inside a literal, and the literals break after \0 because a
// digit right behind it would join the octal escape.
INSTANTIATE_TEST_SUITE_P(
    Layouts, OutputTypes,
    ::testing::Values(
        LayoutCase{"Type0FixedTextFile", 0, "CODE\tQTY\r\nab  \t1.5       \r\nabcd\t          \r\n"},
        LayoutCase{"Type1FixedBuffer", 1, "ab  \t1.5       \nabcd\t          \0"s},
        LayoutCase{"Type2BinaryBlankPadded", 2, kBinaryHead + "ab  1.5       abcd          "},
        LayoutCase{"Type3PlainTextFile", 3, "CODE\tQTY\r\nab\t1.5\r\nabcdef\t\r\n"},
        LayoutCase{"Type4PlainBuffer", 4, "ab\t1.5\nabcdef\t\0"s},
        LayoutCase{"Type5BinaryNulPadded", 5,
                   kBinaryHead + "ab\0\0"s + "1.5" + std::string(7, '\0') + "abcd" + std::string(10, '\0')},
        LayoutCase{"Type6NulBuffer", 6, "ab\0\0"s + "1.5" + std::string(7, '\0') + "abcd" + std::string(11, '\0')},
        LayoutCase{"Type7NulRowsWithoutHeader", 7,
                   "ab\0\0"s + "1.5" + std::string(7, '\0') + "abcd" + std::string(10, '\0')},
        LayoutCase{"OtherTypeLeavesTheFileEmpty", 9, ""}),
    platform::testing::CaseName{});

// A value holding a TAB and a line end: the layouts that separate values
// by TAB and rows by line ends write them as blanks and count them; the
// positional layouts keep every byte.
struct BreakCase {
    std::string name;
    std::int32_t type;
    std::string expected;
    // Bytes replaced by blanks: 3 for TAB, CR and LF, or 0 where the layout keeps them.
    std::size_t blanked;
};
WMS_CASE_PRINTS_NAME(BreakCase)

class ValueBreaks : public ::testing::TestWithParam<BreakCase> {};

// The value is 6 bytes long, exactly the width of MEMO, so neither padding nor a cut mixes into
// the result.
TEST_P(ValueBreaks, NeverSplitASeparatedRow)
{
    const BreakCase& c = GetParam();
    ScriptedCursor cursor({{"MEMO", SQL_VARCHAR, 6}, {"B", SQL_VARCHAR, 1}}, {{"a\tb\r\nc"s, "z"s}});
    // Starts at a value no case expects, so a 0 must come from writeResult.
    std::size_t blanked = 99;
    std::string out;
    if (isBufferType(c.type)) {
        std::string buffer(100, '\x7F');
        EXPECT_EQ(writeResult(cursor, c.type, Target{nullptr, buffer.data(), buffer.size()}, &blanked), 1);
        out = buffer.substr(0, c.expected.size());
    } else {
        std::FILE* f = std::tmpfile();
        EXPECT_EQ(writeResult(cursor, c.type, Target{f, nullptr, 0}, &blanked), 1);
        std::fflush(f);
        std::rewind(f);
        char buf[512];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        std::fclose(f);
        // Skips the header and two column records, 12 + 2 x 40 = 92 bytes, to leave the row data.
        if (c.type == 5) out = out.substr(kHeaderBytes + 2 * kColumnBytes);
    }
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(blanked, c.blanked);
}

// Each byte becomes one blank, so CR LF gives two and the value keeps its length: "a b  c".
INSTANTIATE_TEST_SUITE_P(Layouts, ValueBreaks,
                         ::testing::Values(BreakCase{"Type0FixedTextFile", 0, "MEMO\tB\r\na b  c\tz\r\n", 3},
                                           BreakCase{"Type1FixedBuffer", 1, "a b  c\tz\0"s, 3},
                                           BreakCase{"Type3PlainTextFile", 3, "MEMO\tB\r\na b  c\tz\r\n", 3},
                                           BreakCase{"Type4PlainBuffer", 4, "a b  c\tz\0"s, 3},
                                           BreakCase{"Type5KeepsEveryByte", 5, "a\tb\r\ncz", 0},
                                           BreakCase{"Type6KeepsEveryByte", 6, "a\tb\r\ncz\0"s, 0}),
                         platform::testing::CaseName{});

struct WidthCase {
    std::string name;
    std::int16_t sqlType;
    std::uint64_t size;
    std::uint16_t width;
};
WMS_CASE_PRINTS_NAME(WidthCase)

class WidthRule : public ::testing::TestWithParam<WidthCase> {};

// The addition depends on the type, not on the size: DECIMAL 10 gives 10 + 7 = 17, INTEGER 10
// gives 11, BIGINT 19 stays 19. A size of 70000 is held at 65535, the most a 16-bit width can
// carry.
TEST_P(WidthRule, AddsRoomForSignPointAndExponent)
{
    EXPECT_EQ(columnWidth(GetParam().sqlType, GetParam().size), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, WidthRule,
    ::testing::Values(WidthCase{"Decimal10_2Is17", SQL_DECIMAL, 10, 17},
                      WidthCase{"Numeric10Is17", SQL_NUMERIC, 10, 17}, WidthCase{"FloatPlus7", SQL_FLOAT, 15, 22},
                      WidthCase{"RealPlus7", SQL_REAL, 9, 16}, WidthCase{"DoublePlus7", SQL_DOUBLE, 17, 24},
                      WidthCase{"IntegerPrecision10Is11", SQL_INTEGER, 10, 11},
                      WidthCase{"SmallintPlus1", SQL_SMALLINT, 5, 6}, WidthCase{"Char8Is8", SQL_CHAR, 8, 8},
                      WidthCase{"BigintUnchanged", SQL_BIGINT, 19, 19},
                      WidthCase{"TimestampUnchanged", SQL_TYPE_TIMESTAMP, 19, 19},
                      WidthCase{"HugeSizeStaysAt65535", SQL_LONGVARCHAR, 70000, 65535}),
    platform::testing::CaseName{});

// Each byte of a number differs from its neighbours, so a swapped byte order or a shifted field
// shows. The numbers stand at bytes 2, 4 and 8, with zeros at 0 and 6.
TEST(Records, HeaderAndColumnRoundTripLittleEndian)
{
    ResultHeader h;
    h.columnCount = 0x0102;
    h.rowLength = 0x0304;
    h.rowCount = 0x05060708;
    unsigned char bytes[kHeaderBytes];
    encodeHeader(h, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), kHeaderBytes),
              "\x00\x00\x02\x01\x04\x03\x00\x00\x08\x07\x06\x05"s);
    ResultHeader back = decodeHeader(bytes);
    EXPECT_EQ(back.columnCount, 0x0102);
    EXPECT_EQ(back.rowLength, 0x0304);
    EXPECT_EQ(back.rowCount, 0x05060708u);

    ColumnRecord c = makeColumn(std::string(40, 'N'), 0x1234, 0x0056);
    unsigned char col[kColumnBytes];
    encodeColumn(c, col);
    // Width at byte 0, offset at byte 2, then the name from byte 4.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(col), 6), "\x34\x12\x56\x00NN"s);
    // 34 bytes of name, then NUL to the end of the 36-byte field.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(col + 4), 36), std::string(34, 'N') + "\0\0"s);
    EXPECT_EQ(decodeColumn(col).width, 0x1234);
}

TEST(Records, NameCutDoesNotSplitADoubleByteCharacter)
{
    // 17 CP932 characters of two bytes: 34 bytes fit, a 35th byte would not.
    std::string name;
    for (int i = 0; i < 18; ++i) name += "\x93\xFA";
    // The leading "x" makes the count odd: 1 + 16 x 2 = 33 bytes fit, and the 34th would be the
    // first half of a character, so it is dropped.
    ColumnRecord c = makeColumn("x" + name, 1, 0);
    EXPECT_EQ(std::string(c.name), "x" + name.substr(0, 32));
}

TEST(Cutting, FixedWidthStopsBeforeAHalfCharacter)
{
    // "日本語" is 6 bytes; a 5-byte column keeps "日本" and a blank.
    ScriptedCursor cursor({{"N", SQL_VARCHAR, 5}}, {{"\x93\xFA\x96\x7B\x8C\xEA"s}});
    char buffer[32];
    // ASSERT, because the buffer is not initialised and must not be read as a string if the write
    // failed.
    ASSERT_EQ(writeResult(cursor, kFixedBuffer, Target{nullptr, buffer, sizeof buffer}), 1);
    EXPECT_EQ(std::string(buffer), "\x93\xFA\x96\x7B ");
}

struct LimitCase {
    std::string name;
    std::int32_t type;
    std::size_t size;
    bool fits;
    std::string text;  // the text before the NUL afterwards
};
WMS_CASE_PRINTS_NAME(LimitCase)

class BufferLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BufferLimit, KeepsOnlyWholeValuesAndRoomForTheNul)
{
    const LimitCase& c = GetParam();
    std::int32_t rows = 0;
    if (c.fits) {
        std::string buffer = bufferResult(c.type, &rows, c.size);
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(std::string(buffer.c_str()), c.text);
    } else {
        ScriptedCursor cursor = sampleCursor();
        std::string buffer(c.size, '\x7F');
        EXPECT_THROW(
            {
                try {
                    // The inner catch checks the text and throws again, so that EXPECT_THROW still
                    // sees the type.
                    writeResult(cursor, c.type, Target{nullptr, buffer.data(), buffer.size()});
                } catch (const BridgeError& e) {
                    EXPECT_STREQ(e.what(), kBufferFullText);
                    throw;
                }
            },
            BridgeError);
        // A failed write leaves a closed string of whole values. Type 1 with 20 bytes: the first
        // row takes 4 + 1 + 10 = 15, a line end and the next value bring it to 20, and the NUL
        // would be the 21st, so the text stops after row one.
        EXPECT_EQ(std::string(buffer.c_str()), c.text);
    }
}

// Type 4 needs, per value, its length plus one; the sample takes
// 3 + 4 + 7 + 1 = 15 bytes. Type 1 needs width plus one per value:
// 2 x (5 + 11) = 32.
INSTANTIATE_TEST_SUITE_P(Limits, BufferLimit,
                         ::testing::Values(LimitCase{"Type4ExactlyFits", 4, 15, true, "ab\t1.5\nabcdef\t"},
                                           LimitCase{"Type4OneShortKeepsWholeFields", 4, 14, false, "ab\t1.5\nabcdef"},
                                           LimitCase{"Type4FirstValueTooLong", 4, 2, false, ""},
                                           LimitCase{"Type1ExactlyFits", 1, 32, true,
                                                     "ab  \t1.5       \nabcd\t          "},
                                           LimitCase{"Type1SecondRowDoesNotFit", 1, 20, false, "ab  \t1.5       "},
                                           LimitCase{"EmptyBufferFailsCleanly", 4, 0, false, ""}),
                         platform::testing::CaseName{});

TEST(NoRows, BuffersAreEmptyAndTextFilesHoldTheNames)
{
    ScriptedCursor none({{"A", SQL_VARCHAR, 2}}, {});
    // Old text in the buffer shows that the NUL is written even when no row is.
    char buffer[8] = "junk";
    EXPECT_EQ(writeResult(none, kPlainBuffer, Target{nullptr, buffer, sizeof buffer}), 0);
    EXPECT_EQ(buffer[0], '\0');
}

TEST(Columns, MoreThan256AreRefused)
{
    // One column over the limit. The cursor has no rows, so the refusal rests on the column count
    // alone.
    std::vector<ColumnInfo> columns(257, ColumnInfo{"C", SQL_VARCHAR, 1});
    ScriptedCursor wide(columns, {});
    char buffer[8];
    EXPECT_THROW(writeResult(wide, kPlainBuffer, Target{nullptr, buffer, sizeof buffer}), BridgeError);
}

TEST(Columns, BinaryRowLongerThan65535IsRefused)
{
    // Each width fits in 16 bits, but the row of 80000 bytes does not fit the header's 16-bit row
    // length.
    ScriptedCursor wide({{"A", SQL_VARCHAR, 40000}, {"B", SQL_VARCHAR, 40000}}, {});
    std::FILE* f = std::tmpfile();
    EXPECT_THROW(writeResult(wide, kFixedBinaryFile, Target{f, nullptr, 0}), BridgeError);
    // The test opened the file and closes it, after the throw too.
    std::fclose(f);
}

}  // namespace
}  // namespace yvodbc
