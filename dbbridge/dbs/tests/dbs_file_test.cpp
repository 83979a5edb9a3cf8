// The read-write DBS file against the fixture packed by hand from the
// layout tables: writes land at the fixture's own offsets, torn appends are
// cut back, refused writes leave the file as it was, and two processes that
// append to one file keep every row.
#include "dbbridge/dbs_file.h"

#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstring>
#include <functional>
#include <set>

namespace dbbridge::dbs {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;
using namespace std::string_literals;

// The fixture: 3 columns of widths 8, 20 and 11 at 0, 8 and 28; rows of 39
// bytes from 2272 + 3 x 656 = 4240; five rows, 4435 bytes.
constexpr std::size_t kRows = 4240, kRowLength = 39, kFixtureSize = 4435;

// Reads the checked-in file anew on each call, so expected bytes never come from the working copy
// that a test has changed.
std::string fixtureBytes()
{
    return readFile(platform::testing::sourceDir() / "dbbridge/dbs/tests/data/three_by_five.dbs");
}

// The fixture's bytes with the row count and size fields set for rows.
std::string withRows(std::string bytes, std::uint32_t rows)
{
    // Four rows start at 4240 plus 39 bytes each: 6 rows give 4240 + 234 = 4474, 0 rows give 4240,
    // where the rows begin.
    const std::uint32_t size = static_cast<std::uint32_t>(kRows + rows * kRowLength);
    // Both fields are stored low byte first. For 6 rows the size 4474 is 0x117A, so bytes 4 to 7
    // become 7A 11 00 00 and bytes 76 to 79 become 06 00 00 00.
    for (int i = 0; i < 4; ++i) {
        bytes[4 + i] = static_cast<char>(size >> (8 * i));
        bytes[76 + i] = static_cast<char>(rows >> (8 * i));
    }
    // Fewer rows cut the tail off; more rows extend it with NUL bytes, which the append cases then
    // replace with the row they wrote.
    bytes.resize(size, '\0');
    return bytes;
}

// Exactly one row long, the length that writeRow and appendRow insist on. Tests pass different
// letters so that a row can be told from the fixture's own.
std::string rowOf(char fill)
{
    return std::string(kRowLength, fill);
}

// Each test gets its own folder with a fresh copy of the fixture, so it may damage or empty the
// file without touching the source data or another test.
class DbsFileTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(path, fixtureBytes()); }
    std::unique_ptr<DbsFile> open(bool write = true)
    {
        // A failed open is reported here with its fault number, but the test goes on: the ASSERT
        // macros cannot be used in a function that returns a value. Callers therefore check the
        // pointer themselves before they use it.
        Fault fault = Fault::None;
        auto f = DbsFile::open(path, OpenOptions{.write = write}, &fault);
        EXPECT_TRUE(f) << static_cast<int>(fault);
        return f;
    }
    platform::testing::TempDir dir;
    // Has to stay declared after dir, since members are initialised in order of declaration and
    // this one is built from the folder.
    fs::path path = dir / "table.dbs";
};

// Reads stop at the caller's buffer: a 20-byte field into 8, 20 and 21.
struct ReadCase {
    const char* name;
    // The size readField is told, not the real one: the test's buffer has 24 bytes in each case,
    // so bytes written past the told size show up as overwritten '#'.
    std::size_t buffer;
    // Counts the field's bytes without the terminator: a size of 21 still gives 20.
    long read;
    std::string expected;  // the buffer's bytes after the read, '#' untouched
};
WMS_CASE_PRINTS_NAME(ReadCase)

class DbsFileRead : public DbsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(DbsFileRead, StopsAtTheBuffer)
{
    auto f = open(false);
    ASSERT_TRUE(f);
    std::string buffer(24, '#');
    // Row 4, column 1 holds the 14 letters of "Fifth row text" and 6 NUL bytes of padding, which
    // count as part of the field.
    EXPECT_EQ(f->readField(4, 1, buffer.data(), GetParam().buffer), GetParam().read);
    EXPECT_EQ(buffer, GetParam().expected);
}

// The s suffix is needed where the text contains NUL bytes: as a plain literal it would end at the
// first one and lose the padding and the '#' after it. Each expected text is 24 bytes long, for
// example 14 + 6 + 4 for the exact width.
INSTANTIATE_TEST_SUITE_P(Cases, DbsFileRead,
                         ::testing::Values(ReadCase{"EightOfTwenty", 8, 8, "Fifth ro################"},
                                           ReadCase{"ExactlyTheWidth", 20, 20, "Fifth row text\0\0\0\0\0\0####"s},
                                           ReadCase{"RoomForTheTerminator", 21, 20,
                                                    "Fifth row text\0\0\0\0\0\0\0###"s}),
                         platform::testing::CaseName{});

TEST_F(DbsFileTest, ReadsOutsideTheFileAreRefused)
{
    auto f = open(false);
    ASSERT_TRUE(f);
    char buffer[32];
    // Indexes start at 0, so row 5 is the first one beyond the five rows, and column 3 below the
    // first beyond the three columns.
    EXPECT_EQ(f->readField(5, 0, buffer, sizeof buffer), -1);
    EXPECT_EQ(f->readField(0, 3, buffer, sizeof buffer), -1);
    EXPECT_FALSE(f->row(5));
    // The text column starts at byte 8 of the row, after the 8-byte first column.
    EXPECT_EQ(f->row(4)->substr(8, 14), "Fifth row text");
}

// Each write against the fixture's bytes changed by hand at its offsets.
struct WriteCase {
    const char* name;
    std::function<bool(DbsFile&)> write;
    // Gets its own copy of the fixture's bytes and returns the whole file as it should be, so a
    // byte changed anywhere else fails the case too.
    std::function<std::string(std::string)> expected;  // from the fixture's bytes
};
WMS_CASE_PRINTS_NAME(WriteCase)

class DbsFileWrite : public DbsFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(DbsFileWrite, LandsAtItsOffsets)
{
    auto f = open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(GetParam().write(*f)) << f->error();
    // Closes the file first, so that the comparison also covers whatever closing it does.
    f.reset();
    const std::string expected = GetParam().expected(fixtureBytes());
    EXPECT_EQ(readFile(path), expected);
    // What was written reads back through a fresh reader.
    Fault fault = Fault::None;
    EXPECT_TRUE(DbsReader::open(path, &fault)) << static_cast<int>(fault);
}

// Offsets are worked out from the row start: row 2, column 1 lies at 4240 + 2 x 39 + 8 = 4326, and
// a cut to two rows leaves 4240 + 78 = 4318 bytes. The append must return 5, the row count before
// it; an empty optional compares unequal to 5 and fails the case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbsFileWrite,
    ::testing::Values(WriteCase{"FieldPaddedWithNul", [](DbsFile& f) { return f.writeField(2, 1, "ab"); },
                                [](std::string b) {
                                    // All 20 bytes are replaced, not just two: without the padding
                                    // the rest of the old value would still stand behind the new
                                    // one.
                                    return b.replace(kRows + 2 * kRowLength + 8, 20, "ab"s + std::string(18, '\0'));
                                }},
                      WriteCase{"FieldAsWideAsItsColumn", [](DbsFile& f) { return f.writeField(0, 2, "98765432109"); },
                                [](std::string b) { return b.replace(kRows + 28, 11, "98765432109"); }},
                      WriteCase{"RowInPlace", [](DbsFile& f) { return f.writeRow(1, rowOf('r')); },
                                [](std::string b) { return b.replace(kRows + kRowLength, kRowLength, rowOf('r')); }},
                      WriteCase{
                          "AppendCountsAfterTheRow", [](DbsFile& f) { return f.appendRow(rowOf('n')) == 5u; },
                          [](std::string b) { return withRows(b, 6).replace(kFixtureSize, kRowLength, rowOf('n')); }},
                      WriteCase{"CutToTwoRows", [](DbsFile& f) { return f.cutRows(2); },
                                [](std::string b) { return withRows(b, 2); }},
                      WriteCase{"CutToNothing", [](DbsFile& f) { return f.cutRows(0); },
                                [](std::string b) { return withRows(b, 0); }},
                      WriteCase{"CutToMoreRowsChangesNothing", [](DbsFile& f) { return f.cutRows(9); },
                                [](std::string b) { return b; }},
                      WriteCase{"HeaderKeepsItsCounts",
                                [](DbsFile& f) {
                                    // Starts from the file's own header, because writeHeader
                                    // refuses one whose layout differs.
                                    DbsHeader h = f.header();
                                    // Four different bytes, so a wrong byte order would show: low
                                    // byte first they stand at 152 as 04 03 02 01.
                                    h.historyCounter = 0x01020304;
                                    // Must be ignored without failing the call. The expected bytes
                                    // differ from the fixture at 152 to 155 alone, so the count
                                    // stays 5.
                                    h.rowCount = 77;  // not the header's to say
                                    return f.writeHeader(h);
                                },
                                [](std::string b) { return b.replace(152, 4, "\x04\x03\x02\x01"); }}),
    platform::testing::CaseName{});

// Writes that cannot be done are refused and leave every byte.
struct RefusedCase {
    const char* name;
    // Whether the file is opened for writing; false tests the refusal that comes from the open
    // mode alone.
    bool write;
    // Returns the write's own result, so true here means that the write was wrongly accepted.
    std::function<bool(DbsFile&)> attempt;
};
WMS_CASE_PRINTS_NAME(RefusedCase)

class DbsFileRefused : public DbsFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DbsFileRefused, LeavesTheFile)
{
    auto f = open(GetParam().write);
    ASSERT_TRUE(f);
    EXPECT_FALSE(GetParam().attempt(*f));
    // A refusal must also leave a text in error(), which callers use for their message.
    EXPECT_FALSE(f->error().empty());
    f.reset();
    EXPECT_EQ(readFile(path), fixtureBytes());
}

// The sizes and indexes miss by one, to pin the limits: row 5 of 5, column 3 of 3, 9 bytes for a
// width of 8, and rows of 38 and 40 bytes where 39 are needed.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbsFileRefused,
    ::testing::Values(
        RefusedCase{"FieldBeyondTheRows", true, [](DbsFile& f) { return f.writeField(5, 0, "x"); }},
        RefusedCase{"FieldBeyondTheColumns", true, [](DbsFile& f) { return f.writeField(0, 3, "x"); }},
        RefusedCase{"ValueWiderThanItsColumn", true, [](DbsFile& f) { return f.writeField(0, 0, "123456789"); }},
        RefusedCase{"RowOneByteShort", true,
                    [](DbsFile& f) { return f.writeRow(0, std::string(kRowLength - 1, 'x')); }},
        RefusedCase{"RowBeyondTheRows", true, [](DbsFile& f) { return f.writeRow(5, rowOf('x')); }},
        RefusedCase{"AppendOneByteLong", true,
                    [](DbsFile& f) { return f.appendRow(std::string(kRowLength + 1, 'x')).has_value(); }},
        RefusedCase{"HeaderOfAnotherLayout", true,
                    [](DbsFile& f) {
                        DbsHeader h = f.header();
                        // One more than the fixture's 39. The row length belongs to the layout, so
                        // this is refused, whereas a different row count is merely ignored.
                        h.rowLength = 40;
                        return f.writeHeader(h);
                    }},
        RefusedCase{"WriteToAFileOpenForReading", false, [](DbsFile& f) { return f.writeField(0, 0, "x"); }}),
    platform::testing::CaseName{});

// A file longer than its size field: up to one row is a torn append, cut
// back for writing and never counted; more is damage.
struct TornCase {
    const char* name;
    // Bytes added behind the 4435 that the size field counts.
    std::size_t extra;
    // Whether the file still opens; the same answer is expected for reading and for writing.
    bool taken;
};
WMS_CASE_PRINTS_NAME(TornCase)

class DbsFileTorn : public DbsFileTest, public ::testing::WithParamInterface<TornCase> {};

TEST_P(DbsFileTorn, IsCutBackWhenOpenedForWriting)
{
    const std::string torn = fixtureBytes() + std::string(GetParam().extra, 'T');
    writeFile(path, torn);
    Fault fault = Fault::None;
    auto reader = DbsFile::open(path, OpenOptions{}, &fault);
    EXPECT_EQ(bool(reader), GetParam().taken);
    if (reader) {
        // Even a complete extra row is not counted, since the header's count alone says how many
        // rows there are.
        EXPECT_EQ(reader->header().rowCount, 5u);
    }
    reader.reset();
    EXPECT_EQ(readFile(path), torn) << "reading changes nothing";

    auto writer = DbsFile::open(path, OpenOptions{.write = true}, &fault);
    ASSERT_EQ(bool(writer), GetParam().taken);
    if (!writer) {
        EXPECT_EQ(fault, Fault::Structure);
        // A refused file must not be shortened, as the surplus may be more than an unfinished row.
        EXPECT_EQ(readFile(path), torn);
        return;
    }
    // Checked before any write, so it is the opening itself that has cut the file back.
    EXPECT_EQ(readFile(path), fixtureBytes());
    // The new row takes index 5 and starts at byte 4435, exactly where the torn bytes stood.
    EXPECT_EQ(writer->appendRow(rowOf('a')), 5u);
    EXPECT_EQ(readFile(path), withRows(fixtureBytes(), 6).replace(kFixtureSize, kRowLength, rowOf('a')));
}

// The limit lies between 39 and 40 extra bytes. A whole row of 39 is still a torn append, because
// the row is written before the count and the writer may stop between the two.
INSTANTIATE_TEST_SUITE_P(Cases, DbsFileTorn,
                         ::testing::Values(TornCase{"OneByte", 1, true},
                                           TornCase{"AllButOneByte", kRowLength - 1, true},
                                           TornCase{"AWholeUncountedRow", kRowLength, true},
                                           TornCase{"MoreThanARow", kRowLength + 1, false}),
                         platform::testing::CaseName{});

// Damaged files are refused for writing as for reading, unchanged.
struct DamageCase {
    const char* name;
    std::size_t at;
    std::string bytes;
};
WMS_CASE_PRINTS_NAME(DamageCase)

class DbsFileDamaged : public DbsFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DbsFileDamaged, CannotBeOpened)
{
    std::string bytes = fixtureBytes();
    // Replaces as many bytes as it puts in, so the length stays 4435 and the refusal must come
    // from the changed value.
    bytes.replace(GetParam().at, GetParam().bytes.size(), GetParam().bytes);
    writeFile(path, bytes);
    // Opening for writing can repair a torn end, so it is tried as well: it must not take this
    // damage for one.
    for (bool write : {false, true}) {
        Fault fault = Fault::None;
        EXPECT_FALSE(DbsFile::open(path, OpenOptions{.write = write}, &fault)) << write;
        EXPECT_NE(fault, Fault::None);
    }
    EXPECT_EQ(readFile(path), bytes);
}

// A size field of 4434 leaves one byte over, like a torn append, but it disagrees with the count:
// 4240 + 5 x 39 is 4435. The column cases patch the third column's entry at 2272 + 2 x 656 = 3584,
// with its width at +4 and its offset at +8. The column count at 92 takes two bytes, here 251.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbsFileDamaged,
    ::testing::Values(DamageCase{"SizeOneOff", 4, "\x52\x11\0\0"s},                               // 4434
                      DamageCase{"ColumnBeyondItsRow", 2272 + 2 * 656 + 8, "\x1D\0\0\0"s},        // 29 + 11 > 39
                      DamageCase{"WideColumnBeyondItsRow", 2272 + 2 * 656 + 4, "\x59\x02\0\0"s},  // 601 at 28
                      DamageCase{"TooManyColumns", 92, "\xFB\0"s}, DamageCase{"NotADbsFile", 0, "F"}),
    platform::testing::CaseName{});

TEST_F(DbsFileTest, TruncatedFilesAreRefused)
{
    const std::string bytes = fixtureBytes();
    // Every cut that is not a torn append of the last row.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2271}, kRows - 1, kRows + 1, kFixtureSize - 1}) {
        // The lengths sit next to the boundaries: 2271 is one short of the column entries, 4239
        // one short of the rows, 4241 one byte into the first row and 4434 one short of the end.
        // Only surplus bytes can be cut back; missing ones cannot be made up.
        writeFile(path, bytes.substr(0, n));
        Fault fault = Fault::None;
        EXPECT_FALSE(DbsFile::open(path, OpenOptions{.write = true}, &fault)) << n;
        EXPECT_EQ(readFile(path), bytes.substr(0, n)) << n;
    }
}

TEST_F(DbsFileTest, CreateRefusesALayoutThatWouldNotOpen)
{
    auto f = open(false);
    ASSERT_TRUE(f);
    std::vector<DbsColumn> columns = f->columns();
    // The last column is 11 bytes wide, so it would end at 29 + 11 = 40 in a row of 39.
    columns[2].offset = 29;
    Fault fault = Fault::None;
    EXPECT_FALSE(DbsFile::create(dir / "new.dbs", f->header(), columns, false, &fault));
    EXPECT_EQ(fault, Fault::Structure);
    // A refused layout must not leave an empty or half-made file under the new name.
    EXPECT_FALSE(fs::exists(dir / "new.dbs"));
}

TEST_F(DbsFileTest, ColumnsAreAtMost600BytesWide)
{
    for (const std::uint32_t width : {600u, 601u}) {
        DbsHeader h;
        std::vector<DbsColumn> columns(1);
        columns[0].width = width;
        layOut(h, columns);
        Fault fault = Fault::None;
        // The object is turned into a bool and destroyed within this statement, so the file is
        // closed before the next round uses the same name.
        const bool made = bool(DbsFile::create(dir / "wide.dbs", h, columns, false, &fault));
        EXPECT_EQ(made, width == 600) << width;
        EXPECT_EQ(fault, width == 600 ? Fault::None : Fault::Structure);
    }
}

TEST_F(DbsFileTest, LayoutCopyHasNoRowsAndIsNotRewritten)
{
    auto source = open(false);
    ASSERT_TRUE(source);
    const fs::path target = dir / "side.bp1";
    // The target is no DBS file at all; copyLayout must overwrite it rather than refuse it.
    writeFile(target, "an older side file");
    EXPECT_EQ(DbsFile::copyLayout(*source, target), CopyResult::Written);
    EXPECT_EQ(readFile(target), withRows(fixtureBytes(), 0));

    // A copy that already has the layout keeps its very file.
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    EXPECT_EQ(DbsFile::copyLayout(*source, target), CopyResult::Unchanged);
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The same inode means that the file was not replaced by a new one under its name.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(target), withRows(fixtureBytes(), 0));

    // Rows in the target make it another file: emptied again.
    {
        // The inner block closes this writer before the layout is copied over the file again.
        auto side = DbsFile::open(target, OpenOptions{.write = true});
        ASSERT_TRUE(side);
        ASSERT_TRUE(side->appendRow(rowOf('s')));
    }
    // With one row the target's header no longer equals the source's header with 0 rows, so it
    // does not count as unchanged.
    EXPECT_EQ(DbsFile::copyLayout(*source, target), CopyResult::Written);
    EXPECT_EQ(readFile(target), withRows(fixtureBytes(), 0));
}

TEST_F(DbsFileTest, NoFollowRefusesAPlantedLink)
{
    const fs::path link = dir / "planted.bp4";
    // The link points at the good fixture, so only the link itself can be the reason for the
    // refusals below.
    fs::create_symlink(path, link);
    Fault fault = Fault::None;
    EXPECT_FALSE(DbsFile::open(link, OpenOptions{.write = true, .noFollow = true}, &fault));
    auto source = open(false);
    ASSERT_TRUE(source);
    EXPECT_EQ(DbsFile::copyLayout(*source, link, true), CopyResult::Failed);
    // Had copyLayout followed the link, the fixture would have been emptied to 0 rows.
    EXPECT_EQ(readFile(path), fixtureBytes());
}

TEST_F(DbsFileTest, ALockHeldForAJobKeepsOtherWritersOut)
{
    // Two objects on one file in one process. Ordinary fcntl locks belong to the process and would
    // let both in; locks of the open file description keep them apart.
    auto job = open();
    auto other = open();
    ASSERT_TRUE(job && other);
    {
        DbsLock held(*job, std::chrono::milliseconds(0));
        ASSERT_TRUE(held);
        EXPECT_TRUE(job->lock(std::chrono::milliseconds(0))) << "the holder's own calls nest";
        // Undoes the nested call only: the depth goes from 2 back to 1, so the lock taken by held
        // stays in force.
        job->unlock();
        EXPECT_TRUE(job->appendRow(rowOf('j')));
        EXPECT_FALSE(other->lock(std::chrono::milliseconds(20)));
        EXPECT_NE(other->error().find("locked"), std::string::npos);
    }
    // The destructor of held has released the lock at the end of the block, so no waiting is
    // needed.
    ASSERT_TRUE(other->lock(std::chrono::milliseconds(0)));
    EXPECT_EQ(other->header().rowCount, 6u) << "the lock rereads what the job added";
    // This object was opened when there were five rows. Working from its old count it would
    // overwrite the job's row at index 5.
    EXPECT_EQ(other->appendRow(rowOf('o')), 6u);
    other->unlock();
}

// Open-or-create under the lock: what each starting file becomes. The
// fixture's layout is the one asked for; rows of a good file stay.
struct MakeCase {
    const char* name;
    std::function<void(const fs::path&)> before;  // the file as it is found
    std::uint32_t rows;                           // the rows it has after
};
WMS_CASE_PRINTS_NAME(MakeCase)

class DbsFileOpenOrCreate : public DbsFileTest, public ::testing::WithParamInterface<MakeCase> {};

TEST_P(DbsFileOpenOrCreate, TakesAGoodFileAndMakesAnyOther)
{
    auto source = open(false);
    ASSERT_TRUE(source);
    const fs::path target = dir / "batch.bt#";
    GetParam().before(target);
    // Starts as true so that the check below proves the call has cleared it.
    bool busy = true;
    auto f =
        DbsFile::openOrCreateLocked(target, source->header(), source->columns(), std::chrono::milliseconds(0), &busy);
    ASSERT_TRUE(f);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(f->locked()) << "the lock is the caller's";
    EXPECT_EQ(f->header().rowCount, GetParam().rows);
    // A second object can open the file for reading while the first still holds the write lock.
    auto other = DbsFile::open(target, OpenOptions{});
    ASSERT_TRUE(other) << "a whole file at once";
    EXPECT_EQ(readFile(target), withRows(fixtureBytes(), GetParam().rows));
    f->unlock();
}

// The damaged file's 3000 bytes hold the first column entry, which ends at 2928, but not the other
// two, so it is made anew with 0 rows. A torn append is repaired instead and keeps its five rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbsFileOpenOrCreate,
    ::testing::Values(MakeCase{"Missing", [](const fs::path&) {}, 0},
                      MakeCase{"EmptyAsItsMakerLeftIt", [](const fs::path& p) { writeFile(p, ""); }, 0},
                      MakeCase{"Damaged", [](const fs::path& p) { writeFile(p, fixtureBytes().substr(0, 3000)); }, 0},
                      MakeCase{"GoodWithRows", [](const fs::path& p) { writeFile(p, fixtureBytes()); }, 5},
                      MakeCase{"TornAppendCutBack",
                               [](const fs::path& p) { writeFile(p, fixtureBytes() + std::string(3, 'T')); }, 5}),
    platform::testing::CaseName{});

TEST_F(DbsFileTest, OpenOrCreateWaitsForTheHolderAndSaysWhenItGaveUp)
{
    auto job = open();
    ASSERT_TRUE(job && job->lock(std::chrono::milliseconds(0)));
    bool busy = false;
    EXPECT_FALSE(
        DbsFile::openOrCreateLocked(path, job->header(), job->columns(), std::chrono::milliseconds(20), &busy));
    // Tells a limit that passed from a file that cannot be made: both return nullptr.
    EXPECT_TRUE(busy);
    EXPECT_EQ(readFile(path), fixtureBytes()) << "nothing made over the holder's file";
    job->unlock();
    auto f = DbsFile::openOrCreateLocked(path, job->header(), job->columns(), std::chrono::milliseconds(0), &busy);
    EXPECT_TRUE(f);
    EXPECT_FALSE(busy);

    busy = true;
    // The parent folder does not exist, so the file can be neither opened nor made, and no lock is
    // involved.
    EXPECT_FALSE(DbsFile::openOrCreateLocked(dir / "no-folder" / "x.bt#", job->header(), job->columns(),
                                             std::chrono::milliseconds(0), &busy));
    EXPECT_FALSE(busy) << "a file that cannot be made is no busy file";
}

TEST_F(DbsFileTest, RemakeNeedsTheLockAndKeepsIt)
{
    auto f = open();
    ASSERT_TRUE(f);
    // Copies, not references: header() and columns() refer to the object's own members, which
    // remake changes.
    const DbsHeader h = f->header();
    const std::vector<DbsColumn> columns = f->columns();
    EXPECT_FALSE(f->remake(h, columns));
    EXPECT_NE(f->error().find("not locked"), std::string::npos) << f->error();
    EXPECT_EQ(readFile(path), fixtureBytes());
    ASSERT_TRUE(f->lock(std::chrono::milliseconds(0)));
    std::vector<DbsColumn> bad = columns;
    bad[2].offset = 29;
    EXPECT_FALSE(f->remake(h, bad));
    // The bad layout is refused before the file is emptied, so the five rows are still there.
    EXPECT_EQ(readFile(path), fixtureBytes());
    ASSERT_TRUE(f->remake(h, columns));
    EXPECT_EQ(f->header().rowCount, 0u);
    EXPECT_EQ(readFile(path), withRows(fixtureBytes(), 0));
    auto other = open(false);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->lock(std::chrono::milliseconds(10))) << "still the remaker's";
    // The object goes on working after the remake without being reopened, and its first row gets
    // index 0.
    EXPECT_EQ(f->appendRow(rowOf('r')), 0u);
    f->unlock();
}

// Processes that make one missing file at the same moment make it once:
// each appends its row to the file the first one made, and no row is lost
// to a second making.
TEST_F(DbsFileTest, ProcessesMakingOneFileAtOnceMakeItOnce)
{
    auto source = open(false);
    ASSERT_TRUE(source);
    constexpr int kRounds = 40, kProcesses = 3;
    for (int round = 0; round < kRounds; ++round) {
        // A new name in each round, so that the processes start from a missing file every time.
        const fs::path target = dir / ("made" + std::to_string(round) + ".bt#");
        const std::vector<int> exits = platform::testing::exitsOfProcessesStartedTogether(kProcesses, [&](int p) {
            auto f = DbsFile::openOrCreateLocked(target, source->header(), source->columns(),
                                                 std::chrono::milliseconds(5000));
            std::string row = "p" + std::to_string(p);
            row.resize(kRowLength, ' ');
            // Tests the optional and not the index in it: the first process gets index 0, which is
            // a success. The lock from openOrCreateLocked is still held here, so the making and
            // the append are one step for the others.
            return f && f->appendRow(row) ? 0 : 1;
        });
        EXPECT_EQ(exits, std::vector<int>(kProcesses, 0)) << "round " << round;
        Fault fault = Fault::None;
        auto r = DbsReader::open(target, &fault);
        ASSERT_TRUE(r) << "round " << round;
        std::set<std::string> rows;
        for (std::uint32_t i = 0; i < r->header().rowCount; ++i) rows.insert(r->row(i)->substr(0, 2));
        // A second making would empty the file and drop the rows appended before it, so a name
        // would be missing from the set.
        EXPECT_EQ(rows, (std::set<std::string>{"p0", "p1", "p2"})) << "round " << round;
    }
}

// Two processes append to one file at once: every row of both is there
// once, and the count and size agree with the file.
TEST_F(DbsFileTest, TwoProcessesAppending)
{
    constexpr int kEach = 300;
    pid_t children[2];
    for (int p = 0; p < 2; ++p) {
        children[p] = ::fork();
        ASSERT_GE(children[p], 0);
        if (children[p] == 0) {
            // Opened after the fork, so each child has an open file description of its own. A
            // descriptor inherited from the parent would share one description, and the lock would
            // not keep the children apart.
            auto f = DbsFile::open(path, OpenOptions{.write = true});
            int bad = f ? 0 : 1;
            for (int i = 0; f && i < kEach; ++i) {
                std::string row = "p" + std::to_string(p) + "-" + std::to_string(i);
                row.resize(kRowLength, ' ');
                // Failures are only counted and passed on as the exit status, because a check that
                // fails in the child would not reach the parent's test result.
                if (!f->appendRow(row)) ++bad;
            }
            ::_exit(bad ? 1 : 0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The exit status means something only after a normal exit, so a child killed by a signal
        // fails on the first half.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Fault fault = Fault::None;
    auto r = DbsReader::open(path, &fault);
    ASSERT_TRUE(r) << static_cast<int>(fault);
    // The fixture's 5 rows and 2 x 300 new ones make 605, so the file should be 4240 + 605 x 39 =
    // 27835 bytes long.
    ASSERT_EQ(r->header().rowCount, 5u + 2 * kEach);
    EXPECT_EQ(fs::file_size(path), r->header().fileSize);
    std::set<std::string> rows;
    for (std::uint32_t i = 5; i < r->header().rowCount; ++i) rows.insert(*r->row(i));
    // Each row's text is unique, such as "p1-42", so 600 different texts in 600 rows mean that
    // none was lost, doubled or overwritten.
    EXPECT_EQ(rows.size(), 2u * kEach);
    // Compares the 195 bytes of the first five rows, from 4240 to 4435. The header is left out
    // because its count and size have rightly changed.
    EXPECT_EQ(readFile(path).substr(0, kFixtureSize).substr(kRows), fixtureBytes().substr(kRows))
        << "the first rows are untouched";
}

}  // namespace
}  // namespace dbbridge::dbs
