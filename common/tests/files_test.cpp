/*
 * Exercises the library's file functions on real files, from opening and writing through line
 * reading, copying and renaming to deleting and listing. Tests built on the Files fixture hold a
 * ScriptedResponder, which records each message box, so return code, bytes on disk and boxes can
 * be checked together. Line reading is driven by a table whose rows replay successive reads on one
 * descriptor. Handles from the library are also used as plain POSIX descriptors, and the direct
 * lseek and open calls depend on that.
 */
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include <thread>

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;
using platform::ui::ScriptedResponder;

namespace {

// Each test gets a new responder, so box counts start from zero and add up only within one test.
class Files : public yvtest::SettingsFixture {
protected:
    // The string is a temporary: its c_str() lives until the end of the calling expression, so a
    // path needed for longer must be kept in a variable.
    std::string path(const char* name) const { return (dir / name).string(); }
    ScriptedResponder boxes;
};

// The mode decides what happens to the content: 0x1001 leaves "keep" in place, 0x1002 creates the
// missing new.txt, and 0x1000 empties a file that exists.
TEST_F(Files, OpenModes)
{
    writeFile(dir / "a.txt", "keep");
    YvHFILE fd = OpenFileFnHF(path("a.txt").c_str(), 0x1001);
    ASSERT_GE(fd, 0);
    CloseFileFnB(fd);
    EXPECT_EQ(readFile(dir / "a.txt"), "keep");
    fd = OpenFileFnHF(path("new.txt").c_str(), 0x1002);
    ASSERT_GE(fd, 0);
    CloseFileFnB(fd);
    EXPECT_TRUE(fs::exists(dir / "new.txt"));
    fd = OpenFileFnHF(path("a.txt").c_str(), 0x1000);
    ASSERT_GE(fd, 0);
    CloseFileFnB(fd);
    EXPECT_EQ(readFile(dir / "a.txt"), "");
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Files, MissingFileShowsTheSystemTextWithThePath)
{
    EXPECT_EQ(OpenFileFnHF(path("missing.fmt").c_str(), 0), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find(path("missing.fmt")), std::string::npos);
    EXPECT_NE(boxes.shown()[0].text.find(std::strerror(ENOENT)), std::string::npos);
    // The second open function reports the failure in the same way. The boxes accumulate, so the
    // count is now 2.
    EXPECT_EQ(OpenFileFnHL(path("missing.fmt").c_str(), YV_GENERIC_READ), -1);
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(Files, AccessWithoutRightsFailsWithoutABox)
{
    // An access value of 0 is refused silently, unlike a failure that comes from the file system.
    EXPECT_EQ(OpenFileFnHL(path("x").c_str(), 0), -1);
    EXPECT_TRUE(boxes.shown().empty());
    YvHANDLE h = OpenFileFnHL(path("w.txt").c_str(), YV_GENERIC_WRITE);
    ASSERT_GE(h, 0);
    // The last argument 1 adds CR LF, so three bytes reach the file while the result stays 1.
    EXPECT_EQ(WriteStringFnUL("x", h, 1), 1);
    CloseFileFnB(h);
    EXPECT_EQ(readFile(dir / "w.txt"), "x\r\n");
    // w.txt exists by now, so YV_CREATE_NEW has to fail. Its box is the first of this test.
    EXPECT_EQ(OpenFile2FnHL(path("w.txt").c_str(), YV_GENERIC_READ | YV_GENERIC_WRITE, YV_CREATE_NEW), -1);
    EXPECT_EQ(boxes.shown().size(), 1u);
}

// The refusal values differ: writing a string gives -1, the other three functions give 0. A 0 from
// IsEndOfFileFnB can therefore mean a bad handle as well as more to read.
TEST_F(Files, WritesRefuseBadArguments)
{
    EXPECT_EQ(WriteStringFnUL(nullptr, 1, 0), -1);
    EXPECT_EQ(WriteStringFnUL("x", -1, 0), -1);
    EXPECT_EQ(WriteCharFnB('x', -1), 0);
    EXPECT_EQ(IsEndOfFileFnB(-1), 0);
    EXPECT_EQ(ChangeFileSizeFnB(-1, 0), 0);
}

TEST_F(Files, SizeAndEnd)
{
    YvHANDLE h = CreateFileFnHL(path("s.bin").c_str());
    ASSERT_GE(h, 0);
    EXPECT_EQ(WriteCharFnB('a', h), 1);
    EXPECT_EQ(IsEndOfFileFnB(h), 1);
    // The file grows from 1 to 10 bytes. The seek afterwards sets a known position, so the next
    // end test does not depend on where the resize left it.
    EXPECT_EQ(ChangeFileSizeFnB(h, 10), 1);
    EXPECT_EQ(fs::file_size(dir / "s.bin"), 10u);
    ::lseek(static_cast<int>(h), 0, SEEK_SET);
    EXPECT_EQ(IsEndOfFileFnB(h), 0);
    EXPECT_EQ(::lseek(static_cast<int>(h), 0, SEEK_CUR), 0);  // position left as it was
    CloseFileFnB(h);
}

// One file content and the reads expected from it in order. A result of 0 is an empty line and -1
// the end of the file. A 0x1A byte is dropped when it is the last byte of the file but kept in the
// middle of a line.
struct LineCase {
    const char* name;
    std::string content;
    // Counts the terminating zero, so 3 takes two characters at a time: "abcd\n" comes as "ab",
    // "cd", then an empty rest of the line. In "a\r\nb" the buffer is full before the LF is seen,
    // so the CR stays in the text and the LF alone makes the next, empty read.
    std::uint32_t capacity;
    // With 1 the line end is returned as a single LF, even for CR LF: "ab\r\n" gives three
    // characters.
    int keepNewline;
    std::vector<std::pair<int, std::string>> reads;  // result, text
};
WMS_CASE_PRINTS_NAME(LineCase)

const LineCase kLines[] = {
    {"crlf_then_last_line", "ab\r\nc", 64, 0, {{2, "ab"}, {1, "c"}, {-1, ""}}},
    {"crlf_kept_as_lf", "ab\r\nc", 64, 1, {{3, "ab\n"}, {1, "c"}, {-1, ""}}},
    {"lf_only", "ab\ncd\n", 64, 0, {{2, "ab"}, {2, "cd"}, {-1, ""}}},
    {"empty_lines", "\r\n\n", 64, 0, {{0, ""}, {0, ""}, {-1, ""}}},
    {"short_buffer_pieces", "abcd\n", 3, 0, {{2, "ab"}, {2, "cd"}, {0, ""}, {-1, ""}}},
    {"eof_mark_dropped", "ab\r\n\x1A", 64, 0, {{2, "ab"}, {-1, ""}}},
    {"eof_mark_after_text", "ab\x1A", 64, 0, {{2, "ab"}, {-1, ""}}},
    {"eof_mark_inside_kept",
     "a\x1A"
     "b\n",
     64,
     0,
     {{3,
       "a\x1A"
       "b"},
      {-1, ""}}},
    {"cr_last_byte_read", "a\r\nb", 3, 0, {{2, "a\r"}, {0, ""}, {1, "b"}, {-1, ""}}},
    {"empty_file", "", 64, 0, {{-1, ""}}},
};

class LineReading : public ::testing::TestWithParam<LineCase> {};

// The reads of a row share one descriptor because each one starts where the previous one stopped.
TEST_P(LineReading, ReadsLineByLine)
{
    const LineCase& c = GetParam();
    platform::testing::TempDir dir;
    writeFile(dir / "lines.txt", c.content);
    int fd = ::open((dir / "lines.txt").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    for (const auto& [result, text] : c.reads) {
        // Filled with 'x' instead of zeros, so a read that leaves out the terminating zero cannot
        // match by luck.
        std::vector<char> buffer(c.capacity, 'x');
        EXPECT_EQ(ReadStringFnUL(buffer.data(), c.capacity, fd, c.keepNewline), result);
        // After -1 the buffer is not compared; the empty text in those rows is only a filler.
        if (result >= 0) {
            EXPECT_EQ(std::string(buffer.data()), text);
        }
    }
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Contents, LineReading, ::testing::ValuesIn(kLines), platform::testing::CaseName{});

TEST(LineReadingArguments, AreRefused)
{
    char buffer[8];
    // Descriptor 0 is standard input, so the refusal must come from the null buffer or the zero
    // capacity before anything is read; otherwise the test could wait for input.
    EXPECT_EQ(ReadStringFnUL(nullptr, 8, 0, 0), -1);
    EXPECT_EQ(ReadStringFnUL(buffer, 0, 0, 0), -1);
    EXPECT_EQ(ReadStringFnSL(buffer, 8, -1, 0), -1);
}

TEST_F(Files, CopyStopsWithAMessageAtAShortRead)
{
    writeFile(dir / "src", std::string(40000, 'q'));
    int src = ::open(path("src").c_str(), O_RDONLY);
    YvHANDLE dst = CreateFileFnHL(path("dst").c_str());
    EXPECT_EQ(CopyFileDataFnSW(src, dst, 40000), 0);
    EXPECT_EQ(fs::file_size(dir / "dst"), 40000u);
    EXPECT_TRUE(boxes.shown().empty());
    ::lseek(src, 39990, SEEK_SET);
    // From position 39990 only 10 bytes are left of the 20 asked for, which counts as a read
    // failure and not as a shorter copy.
    EXPECT_EQ(CopyFileDataFnSW(src, dst, 20), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "ファイルの読み込みに失敗しました。");
    // A length of 0 succeeds even right after the failed copy, since nothing has to be read.
    EXPECT_EQ(CopyFileDataFnSW(src, dst, 0), 0);
    ::close(src);
    CloseFileFnB(dst);
}

TEST_F(Files, CopyThirtyTwoEndsAtTheEndOfTheSource)
{
    writeFile(dir / "src", "12345");
    int src = ::open(path("src").c_str(), O_RDONLY);
    YvHANDLE dst = CreateFileFnHL(path("dst").c_str());
    // Asking for more than the source holds used to read nothing for ever.
    EXPECT_EQ(CopyFileDataFn32SW(src, dst, 100), -1);
    // The five bytes that were there are written before the failure is reported, so a caller that
    // gets -1 finds a partly filled target.
    EXPECT_EQ(readFile(dir / "dst"), "12345");
    EXPECT_EQ(boxes.shown().size(), 1u);
    ::close(src);
    CloseFileFnB(dst);
}

TEST_F(Files, CopyReportsAFailingWrite)
{
    writeFile(dir / "src", "12345");
    int src = ::open(path("src").c_str(), O_RDONLY);
    // A descriptor opened for reading only makes the write fail while the read succeeds, which
    // selects the other message text.
    int readOnly = ::open(path("src").c_str(), O_RDONLY);
    EXPECT_EQ(CopyFileDataFnSW(src, readOnly, 5), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "ファイルの書き込みに失敗しました。");
    ::lseek(src, 0, SEEK_SET);
    // The first copy has already consumed the source. Without the rewind this call could fail on a
    // short read instead of on the write.
    EXPECT_EQ(CopyFileDataFn32SW(src, readOnly, 5), -1);
    EXPECT_EQ(boxes.shown().size(), 2u);
    ::close(src);
    ::close(readOnly);
}

TEST_F(Files, ExistenceAndReadability)
{
    writeFile(dir / "a.dat", "x");
    fs::create_directory(dir / "sub");
    EXPECT_EQ(IsFileExistFnBL(path("a.dat").c_str()), 1);
    EXPECT_EQ(IsFileExistFnBL(path("sub").c_str()), 1);
    // The upper-case pattern finds a.dat, so matching ignores case even where the file system does
    // not.
    EXPECT_EQ(IsFileExistFnBL(path("*.DAT").c_str()), 1);  // patterns match as the system's search does
    EXPECT_EQ(IsFileExistFnBL(path("?.dat").c_str()), 1);
    EXPECT_EQ(IsFileExistFnBL(path("*.fmt").c_str()), 0);
    EXPECT_EQ(IsFileExistFnBL(path("b.dat").c_str()), 0);
    EXPECT_EQ(IsFileExistFnBL(""), 0);
    EXPECT_EQ(IsFileCanReadFnB(path("a.dat").c_str()), 1);
    EXPECT_EQ(IsFileCanReadFnB(path("b.dat").c_str()), 0);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(Files, RenameToAnotherExtension)
{
    writeFile(dir / "label.fmt", "new");
    writeFile(dir / "label.bak", "old");
    // The extension is passed without its dot, and a label.bak that already exists is replaced.
    EXPECT_NE(YvRenameFileExt(path("label.fmt").c_str(), "bak"), 0);
    EXPECT_EQ(readFile(dir / "label.bak"), "new");
    EXPECT_FALSE(fs::exists(dir / "label.fmt"));
    // The same extension: the file is its own "file of the new name" and
    // must survive.
    EXPECT_NE(YvRenameFileExt(path("label.bak").c_str(), "bak"), 0);
    EXPECT_EQ(readFile(dir / "label.bak"), "new");
    EXPECT_EQ(YvRenameFileExt(path("missing.fmt").c_str(), "bak"), 0);
}

TEST_F(Files, DeltreeEmptiesTheFolderButNotItsSubfolders)
{
    fs::create_directories(dir / "t/sub");
    writeFile(dir / "t/a", "1");
    writeFile(dir / "t/b.txt", "2");
    writeFile(dir / "outside", "keep");
    fs::create_symlink(dir / "outside", dir / "t/link");
    // The remaining subfolder keeps the folder itself alive, yet the result is 1: success does not
    // mean that the folder is gone.
    EXPECT_EQ(DeltreeFnB(path("t").c_str(), 1), 1);
    EXPECT_TRUE(fs::exists(dir / "t/sub"));
    EXPECT_FALSE(fs::exists(dir / "t/a"));
    EXPECT_FALSE(fs::exists(dir / "t/b.txt"));
    EXPECT_FALSE(fs::is_symlink(dir / "t/link"));
    EXPECT_EQ(readFile(dir / "outside"), "keep");  // a link goes, never its target
    fs::remove(dir / "t/sub");
    // With the subfolder removed the folder is empty and goes too. A separator at the end of the
    // path is accepted.
    EXPECT_EQ(DeltreeFnB((path("t") + "/").c_str(), 1), 1);
    EXPECT_FALSE(fs::exists(dir / "t"));
    EXPECT_EQ(DeltreeFnB("", 1), 0);
}

// Copies the names out, so the result stays valid after YvDirFreeMem. The count must not exceed
// what YvDirByName returned for the list.
std::vector<std::u16string> names(YvFindRecord* list, int count)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(list[i].fileName);
    return out;
}

TEST_F(Files, ListingSortedByName)
{
    for (const char* n : {"B.dat", "a.dat", "C.dat", "x.txt"}) writeFile(dir / n, "12345");
    YvFindRecord* list = nullptr;
    std::string pattern = path("*.dat");
    // The last argument selects the direction, 1 for ascending and 0 for descending. Case is
    // ignored: by byte value B.dat and C.dat would come before a.dat.
    ASSERT_EQ(YvDirByName(pattern.c_str(), &list, 1, 1), 3);
    EXPECT_EQ(names(list, 3), (std::vector<std::u16string>{u"a.dat", u"B.dat", u"C.dat"}));
    EXPECT_EQ(list[0].sizeLow, 5u);
    EXPECT_EQ(list[0].attributes & 0x10, 0u);
    YvDirFreeMem(list);
    ASSERT_EQ(YvDirByName(pattern.c_str(), &list, 1, 0), 3);
    EXPECT_EQ(names(list, 3), (std::vector<std::u16string>{u"C.dat", u"B.dat", u"a.dat"}));
    YvDirFreeMem(list);
    // The pointer still holds the address freed above, so a search without a match has to set it
    // to null itself.
    EXPECT_EQ(YvDirByName(path("*.none").c_str(), &list, 1, 1), 0);
    EXPECT_EQ(list, nullptr);
    // Only the null list pointer is an error with -1; a folder that does not exist counts as no
    // match and gives 0.
    EXPECT_EQ(YvDirByName(pattern.c_str(), nullptr, 1, 1), -1);
    EXPECT_EQ(YvDirByName(path("nofolder/*.*").c_str(), &list, 0, 0), 0);
}

TEST_F(Files, ListingRecordTimesAndNames)
{
    writeFile(dir / "日本.dat", "1");
    fs::create_directory(dir / "sub.dat");
    YvFindRecord* list = nullptr;
    // Folders are listed beside files, and bit 0x10 of the attributes tells them apart.
    ASSERT_EQ(YvDirByName(path("*.dat").c_str(), &list, 1, 1), 2);
    EXPECT_EQ(std::u16string(list[0].fileName), u"sub.dat");
    EXPECT_EQ(list[0].attributes & 0x10, 0x10u);
    EXPECT_EQ(std::u16string(list[1].fileName), u"日本.dat");
    // A file time of now lies after 2020 (0x01D5C0... in 100 ns since 1601).
    std::uint64_t t = (std::uint64_t{list[1].lastWriteTime.high} << 32) | list[1].lastWriteTime.low;
    // 11644473600 seconds from 1601 to 1970 plus 1577836800 to the start of 2020 make 13222310400,
    // times ten million for units of 100 ns.
    EXPECT_GT(t, 132223104000000000ull);
    YvDirFreeMem(list);
}

TEST(LocalPaths, DriveLettersLieBelowTheInstallationRoot)
{
    // The drive letter is dropped and the rest is placed below the root with its separators turned
    // round.
    EXPECT_EQ(yvlib::osPath("C:\\Ini\\MARQUILL.INI"), (yvlib::installRoot() / "Ini/MARQUILL.INI").string());
    // A path that begins with a slash is already local: only its backslashes change and no root is
    // put before it.
    EXPECT_EQ(yvlib::osPath("/tmp/a\\b"), "/tmp/a/b");
    // 表 ends in 0x5C; it stays part of the name.
    EXPECT_EQ(yvlib::osPath("/tmp/\x95\x5C"), "/tmp/表");
}

}  // namespace
