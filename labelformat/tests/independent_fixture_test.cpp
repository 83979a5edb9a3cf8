// A format file that the project's own builder did not make: box_label.fmt
// is written by tests/data/write_box_label.py from the file layout alone.
// The reader must take every field from the offset the layout gives, and a
// write of what it read must give the same bytes back.
#include "labelformat/fmt.h"
#include "labelformat/kinds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace labelformat {
namespace {

// Checks the reader and the writer against a label file made apart from the tests' own builder.
// One test reads the checked-in file, compares its header, object table and box records with
// literal numbers, then writes the result and wants the same bytes back. The other runs the Python
// script again and compares its output with the checked-in file, which ties those numbers to the
// script.
const std::filesystem::path kData = LABELFORMAT_TEST_DATA;

// Binary mode keeps the bytes untranslated. A file that cannot be opened gives an empty string,
// not an error; in the field test the size assertion reports that.
std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(IndependentFixture, ReadsEveryFieldFromItsOffset)
{
    const std::string bytes = readAll(kData / "box_label.fmt");
    ASSERT_EQ(bytes.size(), 1184u);  // 1024 + 2 x 16 + 2 x 64
    const ReadResult r = readFormat(bytes);
    ASSERT_EQ(r.fault, Fault::None);
    const FmtHeader& h = r.file.header;
    EXPECT_EQ(h.objectCount, 2);
    EXPECT_EQ(h.totalSize, 1184u);
    EXPECT_EQ(h.dataSize, 128u);
    EXPECT_EQ(h.sheetWidth, 400);
    EXPECT_EQ(h.sheetHeight, 300);
    EXPECT_EQ(h.rows, 1);
    EXPECT_EQ(h.columns, 1);
    EXPECT_EQ(h.insertedLabelRow, -1);
    EXPECT_EQ(h.condition.printerType, 170);
    EXPECT_EQ(h.condition.speed, 3);
    EXPECT_EQ(h.condition.contrast, 5);
    EXPECT_EQ(h.condition.printerNumber, 1);
    EXPECT_EQ(h.layoutMarker, kMarkerCurrent);
    EXPECT_FALSE(r.upgraded);

    ASSERT_EQ(r.file.entries.size(), 2u);
    struct Box {
        std::uint32_t flags;
        std::int16_t x, y, width, height;
        std::uint16_t lineWidth;
    };
    const Box expected[] = {{3, 100, 100, 200, 100, 5}, {1, 20, 20, 360, 260, 10}};
    for (std::size_t row = 0; row < 2; ++row) {
        const FmtObjectEntry& e = r.file.entries[row];
        EXPECT_EQ(e.kind(), 3) << row;
        EXPECT_EQ(e.source(), 0x80) << row;
        EXPECT_EQ(e.flags, 0x80) << row;
        EXPECT_EQ(e.recordSize, 64) << row;
        // Offsets count from the start of the data area: row 1 gives 64, which is byte 1024 + 2 x
        // 16 + 64 = 1120 of the file.
        EXPECT_EQ(e.recordOffset, 64u * row) << row;
        const RecordView rec(r.file.data, e.recordOffset, e.recordSize);
        EXPECT_EQ(rec.u32(0), expected[row].flags) << row;
        EXPECT_EQ(rec.i16(4), expected[row].x) << row;
        EXPECT_EQ(rec.i16(6), expected[row].y) << row;
        EXPECT_EQ(rec.i16(8), expected[row].width) << row;
        EXPECT_EQ(rec.i16(10), expected[row].height) << row;
        EXPECT_EQ(rec.u16(14), expected[row].lineWidth) << row;
    }
    // Covers what no field check above names, such as bytes 12 and 13 of a box record.
    EXPECT_EQ(writeFormat(r.file), bytes);
}

TEST(IndependentFixture, CheckedInFileIsWhatItsScriptWrites)
{
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "independent_box_label.fmt";
    // The single quotes keep a folder name with spaces one shell word.
    const std::string command = "python3 '" + (kData / "write_box_label.py").string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(readAll(out), readAll(kData / "box_label.fmt"));
    std::filesystem::remove(out);
}

}  // namespace
}  // namespace labelformat
