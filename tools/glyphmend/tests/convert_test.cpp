// The pair rule against the system's own converter, the field and line
// rules by tables, and the file pass with its failures.
#include "glyphmend/convert.h"

#include "platform/test_cases.h"
#include "platform/testing.h"

#include <iconv.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

namespace glyphmend {
namespace {

using namespace platform::testing;

// The Shift_JIS pair iconv gives for a JIS X 0208 code between its escape
// sequences; nothing for a code the character set leaves unassigned.
std::optional<Pair> iconvPair(std::uint8_t high, std::uint8_t low)
{
    // The descriptor is opened on the first call and kept for later ones, because the test of ten
    // thousand lines alone makes 280 000 calls to build its expected text.
    static iconv_t cd = iconv_open("SHIFT_JIS", "ISO-2022-JP");
    // ESC $ B switches the stream to JIS X 0208 and ESC ( B back to ASCII, so the two bytes in the
    // middle are read as one double-byte code.
    char in[] = {'\x1b', '$', 'B', char(high), char(low), '\x1b', '(', 'B'};
    char out[8] = {};
    char* ip = in;
    char* op = out;
    std::size_t il = sizeof in, ol = sizeof out;
    // Puts the shared descriptor back into its initial state: a call that failed on an unassigned
    // code may have stopped before the closing escape sequence, and the next call must not inherit
    // that.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Shift_JIS output carries no escape sequences, so an assigned code leaves exactly two bytes;
    // an error or any other length counts as unassigned.
    if (iconv(cd, &ip, &il, &op, &ol) == std::size_t(-1) || op - out != 2) return std::nullopt;
    return Pair{std::uint8_t(out[0]), std::uint8_t(out[1])};
}

// Walks the 94 x 94 grid of lead and trail bytes 0x21 to 0x7E, 8836 codes, and compares
// ConvertPair with iconv wherever iconv has an answer. Unassigned codes are skipped here; a few of
// them are pinned by the Pairs table instead.
TEST(ConvertPair, EveryAssignedJisCodeAsIconvConvertsIt)
{
    // Tries the conversion once by itself, so that a system whose iconv does not offer it stops
    // here with a plain failure rather than inside the loop.
    const iconv_t cd = iconv_open("SHIFT_JIS", "ISO-2022-JP");
    ASSERT_NE(cd, iconv_t(-1));
    iconv_close(cd);
    int assigned = 0;
    for (int h = 0x21; h <= 0x7E; ++h)
        for (int l = 0x21; l <= 0x7E; ++l)
            if (std::optional<Pair> expected = iconvPair(std::uint8_t(h), std::uint8_t(l))) {
                ++assigned;
                ASSERT_EQ(ConvertPair(std::uint8_t(h), std::uint8_t(l)), *expected) << std::hex << "0x" << h << l;
            }
    // Keeps the loop from passing without work: if iconv rejected the codes, nothing would have
    // been compared and no assertion above would have failed.
    EXPECT_GT(assigned, 6800) << "iconv knows the JIS X 0208 set";
}

struct PairCase {
    const char* name;
    std::uint8_t high, low;
    Pair expected;
};
WMS_CASE_PRINTS_NAME(PairCase)

class Pairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(Pairs, FollowTheByteArithmetic)
{
    EXPECT_EQ(ConvertPair(GetParam().high, GetParam().low), GetParam().expected);
}

// The even lead 0x30 gives (0x30 - 0x21) / 2 = 7, so lead 0x81 + 7 = 0x88, and trail 0x21 + 0x7E =
// 0x9F. A one-byte shift adds 0x60 to the lead and keeps the trail: 0x20 becomes 0x80, 0x41
// becomes 0xA1. Lead 0xA1 counts as -95: (-95 - 33) / 2 = -64, and 0x81 - 64 = 0x41. These results
// outside the JIS range are fixed behaviour too, so a tidier formula that changes them fails here.
INSTANTIATE_TEST_SUITE_P(ConvertPair, Pairs,
                         ::testing::Values(PairCase{"kanji_0x3021", 0x30, 0x21, {0x88, 0x9F}},
                                           PairCase{"full_width_blank", 0x21, 0x21, {0x81, 0x40}},
                                           PairCase{"two_blanks_become_the_full_width_blank", 0x20, 0x20, {0x81, 0x40}},
                                           PairCase{"last_code", 0x7E, 0x7E, {0xEF, 0xFC}},
                                           PairCase{"unassigned_row_0x2f", 0x2F, 0x21, {0x88, 0x40}},
                                           PairCase{"unassigned_row_0x75", 0x75, 0x7E, {0xEB, 0x9E}},
                                           PairCase{"blank_lead_shifts_as_one_byte", 0x20, 0x41, {0x80, 0x41}},
                                           PairCase{"control_trail_shifts_the_lead", 0x41, 0x10, {0xA1, 0x10}},
                                           PairCase{
                                               "lead_above_the_range_wraps_as_a_signed_byte", 0xA1, 0x21, {0x41, 0x40}},
                                           PairCase{"trail_wraps_below_0x7f", 0x22, 0xF0, {0x81, 0x6D}}),
                         CaseName{});

struct FieldCase {
    const char* name;
    std::string line;
    unsigned start, count;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(FieldCase)

class Fields : public ::testing::TestWithParam<FieldCase> {};

// Comparing the whole string checks the length and the bytes on both sides of the field along with
// the field itself.
TEST_P(Fields, ChangeOnlyTheFieldAndKeepTheLength)
{
    std::string line = GetParam().line;
    ConvertField(line, GetParam().start, GetParam().count);
    EXPECT_EQ(line, GetParam().expected);
}

// Start 3 is index 2, so "ab0!!!zz" with count 4 converts "0!" and "!!". In "ab0!!" the second
// pair has only one byte before the line's end, and that byte becomes a blank. With count 3 the
// second pair is still read whole as "!!", but only its first result byte, 0x81, is written. The
// NUL case gives its length, 9, because a string built from the bare literal would stop at the
// NUL; its pairs "\0!" and "0!" both turn blank.
INSTANTIATE_TEST_SUITE_P(ConvertField, Fields,
                         ::testing::Values(FieldCase{"field_in_the_middle", "ab0!!!zz", 3, 4, "ab\x88\x9F\x81\x40zz"},
                                           FieldCase{"line_shorter_than_the_field", "ab0!!", 3, 8,
                                                     "ab\x88\x9F"
                                                     " "},
                                           FieldCase{"odd_count_keeps_the_next_byte", "ab0!!!", 3, 3,
                                                     "ab\x88\x9F\x81!"},
                                           FieldCase{"line_ends_before_the_start", "ab", 5, 4, "ab"},
                                           FieldCase{"nul_ends_the_pairs", std::string("ab0!\0!0!z", 9), 3, 6,
                                                     std::string("ab\x88\x9F    z", 9)}),
                         CaseName{});

// The sum is tested on both sides of its limit with the largest count allowed, and the count just
// above its own limit with a start that would otherwise fit.
TEST(FieldAllowed, TheLimits)
{
    EXPECT_FALSE(FieldAllowed(0, 10));
    EXPECT_TRUE(FieldAllowed(3072, 1024)) << "start + count = 4096";
    EXPECT_FALSE(FieldAllowed(3073, 1024)) << "start + count = 4097";
    EXPECT_FALSE(FieldAllowed(1, 1025));
    EXPECT_TRUE(FieldAllowed(49, 56));
}

struct FileCase {
    const char* name;
    std::string before, after;
};
WMS_CASE_PRINTS_NAME(FileCase)

class Files : public ::testing::TestWithParam<FileCase> {};

// Field at columns 3-6 throughout.
TEST_P(Files, LinesAndTheirEnds)
{
    TempDir dir;
    const auto file = dir / "data.txt";
    writeFile(file, GetParam().before);
    ASSERT_EQ(ConvertFile(file.string(), 3, 4), 0);
    EXPECT_EQ(readFile(file), GetParam().after);
}

// An unterminated last line gains CR LF, and an end mark 0x1A directly behind it is dropped, while
// a mark after a complete line end is kept. A line whose first byte is NUL passes untouched
// although its columns 3-4 hold "0!". A lone CR ends no line, so "\rc" is converted as a pair:
// (0x0D - 0x21) / 2 = -10 gives lead 0x81 - 10 = 0x77, and 0x63 + 0x1F + 1 gives trail 0x83.
INSTANTIATE_TEST_SUITE_P(
    ConvertFile, Files,
    ::testing::Values(FileCase{"crlf_lines", "ab0!!!z\r\nxy0!0!\r\n", "ab\x88\x9F\x81\x40z\r\nxy\x88\x9F\x88\x9F\r\n"},
                      FileCase{"lf_endings_kept", "ab0!!!\nxy0!\n", "ab\x88\x9F\x81\x40\nxy\x88\x9F\n"},
                      FileCase{"unterminated_last_line_gains_crlf", "ab0!", "ab\x88\x9F\r\n"},
                      FileCase{"eof_mark_after_an_unterminated_line_gives_way", "ab0!\x1A", "ab\x88\x9F\r\n"},
                      FileCase{"eof_mark_after_the_last_end_stays", "ab0!\r\n\x1A", "ab\x88\x9F\r\n\x1A"},
                      FileCase{"empty_lines_pass", "\r\n\nab0!\r\n\r\n", "\r\n\nab\x88\x9F\r\n\r\n"},
                      FileCase{"line_ending_before_the_start", "a\r\nab0!\r\n", "a\r\nab\x88\x9F\r\n"},
                      FileCase{"line_starting_with_nul_passes", std::string("\0b0!\r\n", 6),
                               std::string("\0b0!\r\n", 6)},
                      FileCase{"lone_cr_is_part_of_the_line", "ab0!\rc", "ab\x88\x9F\x77\x83\r\n"}),
    CaseName{});

// Lines of any length: the field converts, the rest of the line and the
// next line stay whole (no line end written over the next line's start).
TEST(ConvertFile, LongLinesStayWhole)
{
    // The lengths lie just below, at and far above 4096, the limit for the field's columns, which
    // must not act as a limit on the line. The second, short line would show any byte written or
    // split at the wrong place.
    for (std::size_t length : {4095u, 4096u, 10000u}) {
        TempDir dir;
        const auto file = dir / "long.txt";
        const std::string line = "ab0!" + std::string(length - 4, 'x');
        writeFile(file, line + "\r\nab0!\r\n");
        ASSERT_EQ(ConvertFile(file.string(), 3, 2), 0) << length;
        EXPECT_EQ(readFile(file), "ab\x88\x9F" + std::string(length - 4, 'x') + "\r\nab\x88\x9F\r\n") << length;
    }
}

// Nothing in a converted file marks it as done, so a second run takes the Shift_JIS bytes for JIS
// codes and changes them again. Running the tool twice on one file is therefore not harmless.
TEST(ConvertFile, RunTwiceConvertsTwice)
{
    TempDir dir;
    const auto file = dir / "twice.txt";
    writeFile(file, "ab0!\r\n");
    ASSERT_EQ(ConvertFile(file.string(), 3, 2), 0);
    ASSERT_EQ(ConvertFile(file.string(), 3, 2), 0);
    // The expected bytes come from applying ConvertPair to its own result, so this test checks the
    // file pass and leaves the pair rule to the tests above.
    const Pair once = ConvertPair(0x30, 0x21);
    const Pair twice = ConvertPair(once.first, once.second);
    EXPECT_EQ(readFile(file), std::string("ab") + char(twice.first) + char(twice.second) + "\r\n");
}

// The result is a new file put in the original's place, so the mode has to be carried over on
// purpose. 0604 is an unusual mode that a newly created file would hardly have by default.
TEST(ConvertFile, KeepsTheFilesModeAndLeavesNothingBeside)
{
    TempDir dir;
    const auto file = dir / "mode.txt";
    writeFile(file, "ab0!\r\n");
    ::chmod(file.c_str(), 0604);
    ASSERT_EQ(ConvertFile(file.string(), 3, 2), 0);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permission bits with set-id and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    // One entry in the folder means that the file written beside the original has gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

struct Refusal {
    const char* name;
    std::optional<std::string> content;  // nothing: no file
    unsigned start, count;
};
WMS_CASE_PRINTS_NAME(Refusal)

class Refusals : public ::testing::TestWithParam<Refusal> {};

// Each refusal must return -1, keep the content byte for byte and leave no extra entry in the
// folder; where there was no file, none may be created.
TEST_P(Refusals, LeaveTheFileUnchanged)
{
    TempDir dir;
    const auto file = dir / "data.txt";
    if (GetParam().content) writeFile(file, *GetParam().content);
    EXPECT_EQ(ConvertFile(file.string(), GetParam().start, GetParam().count), -1);
    if (GetParam().content) {
        EXPECT_EQ(readFile(file), *GetParam().content);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), GetParam().content ? 1 : 0);
}

// The file with only an end mark is refused like the empty one: it holds no line to convert.
INSTANTIATE_TEST_SUITE_P(ConvertFile, Refusals,
                         ::testing::Values(Refusal{"missing_file", std::nullopt, 1, 2},
                                           Refusal{"start_column_zero", "ab0!\r\n", 0, 2},
                                           Refusal{"field_past_column_4096", "ab0!\r\n", 3073, 1024},
                                           Refusal{"field_longer_than_1024", "ab0!\r\n", 1, 1025},
                                           Refusal{"empty_file", "", 1, 2}, Refusal{"eof_mark_alone", "\x1A", 1, 2}),
                         CaseName{});

// Runs the conversion in a child process that body sets up first (limits,
// another user); its result is the child's exit code.
int convertInChild(const std::filesystem::path& file, const std::function<void()>& body)
{
    // The limits and the user change the whole process and cannot all be taken back, so they are
    // set in a child. The child leaves by _exit, which skips the exit handlers and buffers
    // inherited from the test program.
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(ConvertFile(file.string(), 1, 2) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, so a crash is not mistaken for the refusal code 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ConvertFile, AWriteThatFailsLeavesTheOriginal)
{
    TempDir dir;
    const auto file = dir / "big.txt";
    std::string text;
    // 20 000 lines of 12 bytes make 240 000 bytes, far above the 4096 the child may write, so the
    // failure comes while the new file is being written.
    for (int i = 0; i < 20000; ++i) text += "0!0!0!0!0!\r\n";
    writeFile(file, text);
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process. Ignoring
    // it makes the write itself fail, and that is the path under test.
    EXPECT_EQ(convertInChild(file,
                             [] {
                                 ::signal(SIGXFSZ, SIG_IGN);
                                 struct rlimit limit {
                                     4096, 4096
                                 };
                                 ::setrlimit(RLIMIT_FSIZE, &limit);
                             }),
              1);
    EXPECT_EQ(readFile(file), text);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no half file left";
}

// The file can be written by everybody but its folder cannot, so what fails is making the new file
// beside it. The converter must not fall back to writing into the original.
TEST(ConvertFile, AFolderThatCannotBeWrittenLeavesTheFile)
{
    TempDir dir;
    const auto folder = dir / "locked";
    std::filesystem::create_directory(folder);
    const auto file = folder / "data.txt";
    writeFile(file, "0!\r\n");
    ::chmod(file.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    // As root a folder's mode keeps nobody out: the child then runs as an
    // ordinary user.
    const passwd* nobody = ::getpwnam("nobody");
    // The account is needed only when the tests run as root; for an ordinary user the folder's
    // mode is enough and the ids below stay unused.
    if (::geteuid() == 0) {
        ASSERT_NE(nobody, nullptr);
    }
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(convertInChild(file,
                             [&] {
                                 // The group is changed first, because after setuid the process no
                                 // longer has the right to change it. Exit code 2 keeps a failed
                                 // switch apart from the expected 1.
                                 if (::geteuid() == 0 && (::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(2);
                             }),
              1);
    // The folder gets its write permission back afterwards, since an ordinary user could not
    // delete the file inside without it.
    EXPECT_EQ(readFile(file), "0!\r\n");
    ::chmod(folder.c_str(), 0755);
}

// A file of 10 000 lines whose field holds JIS codes: each field converts
// as iconv converts it, and every byte outside the fields stays.
TEST(ConvertFile, TenThousandLinesAsIconvConvertsThem)
{
    // The fixed seed gives the same codes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::pair<int, int>> codes;
    for (int h = 0x21; h <= 0x7E; ++h)
        for (int l = 0x21; l <= 0x7E; ++l)
            if (iconvPair(std::uint8_t(h), std::uint8_t(l))) codes.emplace_back(h, l);
    std::string before, after;
    constexpr unsigned kStart = 49, kCount = 56;
    for (int i = 0; i < 10000; ++i) {
        // The head fills columns 1 to 48 up to the field at 49. Its letter changes from line to
        // line and the tail holds the line number, so swapped, lost or shifted lines show up.
        std::string head(kStart - 1, char('a' + i % 26)), tail = "-" + std::to_string(i);
        std::string field, converted;
        for (unsigned k = 0; k < kCount / 2; ++k) {
            auto [h, l] = codes[random() % codes.size()];
            field += {char(h), char(l)};
            const Pair p = *iconvPair(std::uint8_t(h), std::uint8_t(l));
            converted += {char(p.first), char(p.second)};
        }
        before += head + field + tail + "\r\n";
        after += head + converted + tail + "\r\n";
    }
    TempDir dir;
    const auto file = dir / "host.txt";
    writeFile(file, before);
    std::uint64_t lastDone = 0, total = 0;
    ASSERT_EQ(ConvertFile(file.string(), kStart, kCount,
                          [&](std::uint64_t done, std::uint64_t all) {
                              // Progress may repeat a value but not go back, and the last report
                              // must reach the total, which is the size of the input in bytes.
                              EXPECT_GE(done, lastDone);
                              lastDone = done;
                              total = all;
                          }),
              0);
    EXPECT_EQ(readFile(file), after);
    EXPECT_EQ(lastDone, before.size());
    EXPECT_EQ(total, before.size());
}

}  // namespace
}  // namespace glyphmend
