/*
 * Checks TraceLog by the bytes it leaves in a temporary folder, then the settings loader, then the
 * exports of the built library. The fixed clock decides both stamp and file name: 31 January 2024
 * is a Wednesday, weekday 3, hence TRACELET-03.TXT until a test moves the clock. Each case of a
 * table gets a fixture of its own, so no file or open log carries over to the next. The export
 * test alone runs on the system clock.
 */
#include "../trace_log.h"

#include "platform/ini.h"
#include "platform/testing.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <algorithm>
#include <fstream>
#include "platform/test_cases.h"

#include <gtest/gtest.h>

using platform::FixedClock;
using platform::makeLocalTime;
using namespace platform::testing;
using wmslog::TraceLog;
using wmslog::TraceSettings;

namespace {

// The stamp of the fixture's clock; the two must change together. It stands above the case tables
// because they are built from it, in order of definition.
const std::string kHead = "2024.01.31 WED 12:34:56.789    ";  // 31 characters up to the tag

// The member order matters: log keeps a pointer to clock, so clock must outlive it, and log closes
// its file before dir is destroyed. SetUp leaves level at its default 2.
class TraceLogTest : public ::testing::Test {
protected:
    TempDir dir;
    FixedClock clock{makeLocalTime(2024, 1, 31, 12, 34, 56, 789)};
    TraceLog log{clock};
    void SetUp() override { log.setSettings(TraceSettings{dir / "trace", 0, 128}); }
    std::string file(const char* name) const { return readFile(dir / "trace" / name); }
};

// At 128 bytes a line, 300 bytes become 128 + 128 + 44, with 31 spaces for the stamp on the later
// lines. Tag ST first writes a separator of 128 + 6 = 134 signs and a blank line, even without
// text. A two-byte character that would start at byte 128 moves whole to the next line, leaving
// 127 bytes on the first.
struct Entry {
    const char* name;
    std::string tag;
    std::string text;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(Entry)

const Entry kEntries[] = {
    {"one_line", "RX", "hello", kHead + "RX    hello\r\n"},
    {"three_pieces", "TX", std::string(300, 'y'),
     kHead + "TX    " + std::string(128, 'y') + "\r\n" + std::string(31, ' ') + "TX    " + std::string(128, 'y') +
         "\r\n" + std::string(31, ' ') + "TX    " + std::string(44, 'y') + "\r\n"},
    {"start_separator", "ST", "up", kHead + std::string(134, '=') + "\r\n\r\n" + kHead + "ST    up\r\n"},
    {"empty_text_writes_nothing", "ER", "", ""},
    {"empty_start_keeps_separator", "ST", "", kHead + std::string(134, '=') + "\r\n\r\n"},
    {"pair_not_split", "IF", std::string(127, 'a') + "\x83\x5C",
     kHead + "IF    " + std::string(127, 'a') + "\r\n" + std::string(31, ' ') + "IF    \x83\x5C\r\n"},
};

class TraceLogEntries : public TraceLogTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(TraceLogEntries, WritesTheLineFormat)
{
    const Entry& e = GetParam();
    log.write(e.tag, e.text);
    EXPECT_EQ(file("TRACELET-03.TXT"), e.expected);
}

INSTANTIATE_TEST_SUITE_P(TraceLog, TraceLogEntries, ::testing::ValuesIn(kEntries), platform::testing::CaseName{});

// Type 0 goes by the weekday, any other value by the day of the month, as 7 shows. 5 February 2024
// is a Monday, so a mix-up would give 01 instead of 05.
TEST_F(TraceLogTest, FileNameByWeekdayOrDayOfMonth)
{
    struct {
        int y, m, d, dayType;
        const char* file;
    } cases[] = {
        {2024, 1, 28, 0, "TRACELET-00.TXT"},  // Sunday
        {2024, 2, 3, 0, "TRACELET-06.TXT"},   // Saturday
        {2024, 2, 5, 1, "TRACELET-05.TXT"},
        {2024, 1, 31, 7, "TRACELET-31.TXT"},
    };
    for (auto c : cases) {
        log.setSettings(TraceSettings{dir / "trace", c.dayType, 128});
        EXPECT_EQ(log.fileFor(makeLocalTime(c.y, c.m, c.d)).filename(), c.file);
    }
}

// 24 January is a Wednesday too, so the old line sits in the file about to be used. The first
// write finds its date and empties the file; the second finds the file open and unchanged, and
// appends.
TEST_F(TraceLogTest, NewDayEmptiesTheFileSameDayAppends)
{
    writeFile(dir / "trace" / "TRACELET-03.TXT", "2024.01.24 WED 10:00:00.000    RX    old\r\n");
    log.write("RX", "a");
    log.write("RX", "b");
    EXPECT_EQ(file("TRACELET-03.TXT"), kHead + "RX    a\r\n" + kHead + "RX    b\r\n");
}

// The descriptors of this process that name the file.
int openCount(const std::filesystem::path& file)
{
    int n = 0;
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::filesystem::path target = std::filesystem::read_symlink(fd.path(), ec);
        // The link holds the resolved path, so the given one is resolved too. Linux adds "
        // (deleted)" to the link of a file removed or renamed over, so a descriptor left on the
        // old file is not counted.
        if (!ec && target == std::filesystem::weakly_canonical(file)) ++n;
    }
    return n;
}

TEST_F(TraceLogTest, TheDaysFileStaysOpenFromOneEntryToTheNext)
{
    log.write("RX", "a");
    const std::filesystem::path f = dir / "trace" / "TRACELET-03.TXT";
    EXPECT_EQ(openCount(f), 1) << "closed after the entry, to be opened again for the next";
    log.write("TX", "b");
    EXPECT_EQ(openCount(f), 1);
    // Each entry is in the file at once.
    EXPECT_EQ(file("TRACELET-03.TXT"), kHead + "RX    a\r\n" + kHead + "TX    b\r\n");
}

// Seven days on, path, inode and size still match, so only the date kept with the open file makes
// dayFile open it again and empty it.
TEST_F(TraceLogTest, TheNextWeeksDayEmptiesTheFileItKeptOpen)
{
    log.write("RX", "last week");
    clock.set(makeLocalTime(2024, 2, 7, 8, 0));  // Wednesday again: the same file
    log.write("RX", "today");
    EXPECT_EQ(file("TRACELET-03.TXT"), "2024.02.07 WED 08:00:00.000    RX    today\r\n");
    clock.set(makeLocalTime(2024, 2, 8, 8, 0));
    log.write("RX", "next");
    EXPECT_EQ(file("TRACELET-04.TXT"), "2024.02.08 THU 08:00:00.000    RX    next\r\n");
}

// Another hand changes the day's file while the log holds it open: the
// next entry sees it and applies the day rule to what is at the path now,
// instead of writing after last week's line or into a file no one can read.
struct OutsideChange {
    const char* name;
    void (*change)(const std::filesystem::path& file);
    std::string expected;  // the file at the path after the next entry
};
WMS_CASE_PRINTS_NAME(OutsideChange)

const std::string kLastWeek = "2024.01.24 WED 10:00:00.000    RX    old\r\n";

// How the log notices each change: a rewrite in place keeps the inode, but the size goes from 40
// bytes (31 + 6 + 1 + 2) to 42; a rename puts another inode at the path; after a removal stat
// fails; the other writer's 44 bytes make 84. There the first line is today's, so the contents
// stay.
const OutsideChange kOutsideChanges[] = {
    {"truncated_to_last_weeks_line", [](const std::filesystem::path& f) { writeFile(f, kLastWeek); },
     kHead + "RX    b\r\n"},
    {"renamed_over_by_last_weeks_file",
     [](const std::filesystem::path& f) {
         const std::filesystem::path other = f.string() + ".new";
         writeFile(other, kLastWeek);
         std::filesystem::rename(other, f);
     },
     kHead + "RX    b\r\n"},
    {"removed", [](const std::filesystem::path& f) { std::filesystem::remove(f); }, kHead + "RX    b\r\n"},
    {"todays_entry_added_by_another_writer",
     [](const std::filesystem::path& f) {
         // The temporary stream closes at the end of the statement, so its bytes are in the file
         // before the next entry.
         std::ofstream(f, std::ios::binary | std::ios::app) << kHead << "TX    other\r\n";
     },
     kHead + "RX    a\r\n" + kHead + "TX    other\r\n" + kHead + "RX    b\r\n"},
};

class TraceLogOutsideChanges : public TraceLogTest, public ::testing::WithParamInterface<OutsideChange> {};

TEST_P(TraceLogOutsideChanges, TheNextEntryFollowsThePath)
{
    const std::filesystem::path f = dir / "trace" / "TRACELET-03.TXT";
    log.write("RX", "a");
    GetParam().change(f);
    log.write("RX", "b");
    EXPECT_EQ(file("TRACELET-03.TXT"), GetParam().expected);
    EXPECT_EQ(openCount(f), 1) << "the file at the path is the one held open";
}

INSTANTIATE_TEST_SUITE_P(TraceLog, TraceLogOutsideChanges, ::testing::ValuesIn(kOutsideChanges),
                         platform::testing::CaseName{});

// The frames and statements of the terminals' work are for the owner and
// the group: a file made, and a file emptied for a new day, are 0640.
TEST_F(TraceLogTest, FilesAreReadableByOwnerAndGroupOnly)
{
    // With 022 a file made with the usual 0666 would come out as 0644, not 0640. The mask belongs
    // to the whole process and is restored before ASSERT_EQ can leave the test.
    const mode_t saved = ::umask(022);
    writeFile(dir / "trace" / "TRACELET-04.TXT", "2024.01.25 THU 10:00:00.000    RX    old\r\n");
    // Emptying a file keeps its mode, so this one reaches 0640 only through the log's fchmod.
    std::filesystem::permissions(dir / "trace" / "TRACELET-04.TXT", std::filesystem::perms(0644));
    log.write("RX", "new");
    clock.set(makeLocalTime(2024, 2, 1, 9, 0));  // Thursday: the old file
    log.write("RX", "again");
    ::umask(saved);
    for (const char* name : {"TRACELET-03.TXT", "TRACELET-04.TXT"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / "trace" / name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0640u) << name;
    }
}

TEST_F(TraceLogTest, CreatesMissingFoldersAndFailsSilently)
{
    log.setSettings(TraceSettings{dir / "a" / "b" / "c", 0, 128});
    log.write("ER", "x");
    EXPECT_EQ(readFile(dir / "a" / "b" / "c" / "TRACELET-03.TXT"), kHead + "ER    x\r\n");

    writeFile(dir / "plain", "x");
    // No folder can be made below a regular file, so dayFile returns null and write gives up
    // quietly.
    log.setSettings(TraceSettings{dir / "plain" / "sub", 0, 128});
    log.write("ER", "lost");  // no crash, nothing written
    EXPECT_EQ(readFile(dir / "plain"), "x");
}

TEST_F(TraceLogTest, LongTagIsCut)
{
    log.write(std::string(60, 'T'), "x");
    EXPECT_EQ(file("TRACELET-03.TXT"), kHead + std::string(48, 'T') + "    x\r\n");
}

// Section 0 counts as 1, so LINE_LEN is 80 and not 90; a length of 900 comes down to 259, and 0
// falls back to 128. Section and key names match in either case.
struct SettingsCase {
    const char* name;
    std::string ini;  // empty: no Tracelet.ini at all
    int section;
    std::string logPathBelowRoot;  // relative to the folder above the library
    int dayType;
    int lineLen;
};
WMS_CASE_PRINTS_NAME(SettingsCase)

const SettingsCase kSettings[] = {
    {"missing_file_defaults", "", 1, "TRACELET", 0, 128},
    {"relative_path_beside_library", "[SETTING1]\r\nLOG_PATH=Log\r\nDAY_TYPE=1\r\nLINE_LEN=64\r\n", 1, "lib/Log", 1,
     64},
    {"drive_path_below_root", "[SETTING1]\r\nLOG_PATH=D:\\Logs\\Trace\r\n", 1, "Logs/Trace", 0, 128},
    {"section_below_one_is_one", "[SETTING1]\r\nLINE_LEN=80\r\n[SETTING2]\r\nLINE_LEN=90\r\n", 0, "TRACELET", 0, 80},
    {"other_section", "[SETTING1]\r\nLINE_LEN=80\r\n[setting2]\r\nline_len=90\r\n", 2, "TRACELET", 0, 90},
    {"missing_keys_default", "[SETTING1]\r\n", 1, "TRACELET", 0, 128},
    {"line_len_clamped", "[SETTING1]\r\nLINE_LEN=900\r\n", 1, "TRACELET", 0, 259},
    {"line_len_zero_default", "[SETTING1]\r\nLINE_LEN=0\r\n", 1, "TRACELET", 0, 128},
};

class TraceSettingsLoad : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(TraceSettingsLoad, ReadsTheSectionOrDefaults)
{
    const SettingsCase& c = GetParam();
    TempDir dir;
    std::filesystem::create_directories(dir / "lib");
    if (!c.ini.empty()) writeFile(dir / "lib" / "Tracelet.ini", c.ini);
    TraceSettings s = wmslog::loadTraceSettings(dir / "lib", c.section);
    EXPECT_EQ(s.logPath, (dir.path() / c.logPathBelowRoot).lexically_normal());
    EXPECT_EQ(s.dayType, c.dayType);
    EXPECT_EQ(s.lineLen, c.lineLen);
}

INSTANTIATE_TEST_SUITE_P(TraceLog, TraceSettingsLoad, ::testing::ValuesIn(kSettings), platform::testing::CaseName{});

// Which entries reach the file: the level of the settings (LEVEL), every
// entry when it is missing.
struct LevelCase {
    const char* name;
    std::string ini;
    std::string written;  // the entries' tags in the file
};
WMS_CASE_PRINTS_NAME(LevelCase)

const LevelCase kLevels[] = {
    {"missing_every_entry", "[SETTING1]\r\n", "ER IF SPD "},
    {"two_every_entry", "[SETTING1]\r\nLEVEL=2\r\n", "ER IF SPD "},
    {"one_failures_alone", "[SETTING1]\r\nLEVEL=1\r\n", "ER "},
    {"zero_nothing", "[SETTING1]\r\nLEVEL=0\r\n", ""},
    {"below_zero_nothing", "[SETTING1]\r\nLEVEL=-4\r\n", ""},
};

class TraceLevels : public TraceLogTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(TraceLevels, WriteTheEntriesTheLevelAsks)
{
    std::filesystem::create_directories(dir / "lib");
    // LOG_PATH is added at the end, so each ini text has to end inside [SETTING1] and with a line
    // end.
    writeFile(dir / "lib" / "Tracelet.ini", GetParam().ini + "LOG_PATH=" + (dir / "trace").string() + "\r\n");
    log.setSettings(wmslog::loadTraceSettings(dir / "lib", 1));
    for (const char* tag : {"ER", "IF", "SPD"}) log.write(tag, "x");
    std::string tags;
    const std::filesystem::path day = dir / "trace" / "TRACELET-03.TXT";
    // At level 0 write returns before it opens anything, so there is no file to read.
    const std::string text = std::filesystem::exists(day) ? readFile(day) : "";
    // The clock stands still, so each match of the stamp starts an entry and the tag runs to the
    // next space. For the first, at is 0 and the space is at 33: 33 - 0 - 31 = 2 bytes, ER.
    for (std::size_t at = text.find(kHead); at != std::string::npos; at = text.find(kHead, at + 1))
        tags += text.substr(at + kHead.size(), text.find(' ', at + kHead.size()) - at - kHead.size()) + " ";
    EXPECT_EQ(tags, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(TraceLog, TraceLevels, ::testing::ValuesIn(kLevels), platform::testing::CaseName{});

// The real exports, from a copy of the library in a folder of its own so
// that its Tracelet.ini and default log folder are the test's.
TEST(TraceletExports, LogFnVFormatsAndSetLogDllReloads)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "Exe");
    std::filesystem::copy_file(TRACELET_LIBRARY, dir / "Exe" / "libTracelet.so");
    writeFile(dir / "Exe" / "Tracelet.ini",
              "[SETTING1]\r\nLOG_PATH=one\r\n[SETTING2]\r\nLOG_PATH=two\r\nDAY_TYPE=1\r\n");
    void* lib = dlopen((dir / "Exe" / "libTracelet.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto logFn = reinterpret_cast<int (*)(const char*, const char*, ...)>(dlsym(lib, "LogFnV"));
    auto setFn = reinterpret_cast<void (*)(int)>(dlsym(lib, "SetLogDLLFnV"));
    ASSERT_NE(logFn, nullptr);
    ASSERT_NE(setFn, nullptr);

    EXPECT_EQ(logFn("ER", "code %d at %s", 42, "start"), 0);
    // 1025 is one past the format limit of 1024 but below the text limit of 1536: the same string
    // passes as an argument and is dropped as a format.
    EXPECT_EQ(logFn("ER", "%s", std::string(1025, 'f').c_str()), 0);  // text is long, format is not
    EXPECT_EQ(logFn("ER", std::string(1025, 'f').c_str()), 0);        // format too long: nothing
    setFn(2);
    EXPECT_EQ(logFn("IF", "second"), 0);
    dlclose(lib);

    // The library stamps by the system clock. SETTING1 has no DAY_TYPE and goes by the weekday,
    // SETTING2 has 1 and goes by the day.
    platform::LocalTime now = platform::SystemClock::instance().now();
    char weekdayFile[32], dayFile[32];
    std::snprintf(weekdayFile, sizeof weekdayFile, "TRACELET-%02d.TXT", now.weekday);
    std::snprintf(dayFile, sizeof dayFile, "TRACELET-%02d.TXT", now.day);
    std::string one = readFile(dir / "Exe" / "one" / weekdayFile);
    EXPECT_NE(one.find("    ER    code 42 at start\r\n"), std::string::npos) << one;
    EXPECT_NE(one.find(std::string(128, 'f') + "\r\n"), std::string::npos);
    EXPECT_EQ(one.find(std::string(1025, 'f')), std::string::npos);
    // 1 text line + 1025/128 = 9 pieces of f; the over-long format wrote nothing.
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 1 + 9);
    std::string two = readFile(dir / "Exe" / "two" / dayFile);
    EXPECT_NE(two.find("    IF    second\r\n"), std::string::npos) << two;
}

}  // namespace
