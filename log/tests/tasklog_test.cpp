/*
 * Writes entries below temporary folders and compares the resulting files with the expected text.
 * The fixture joins a folder, a clock that can be set and a log using both; a table of single
 * entries covers the line format, and further tests cover appending, the change of week, the
 * channels and failures. The last test goes through the exported function, whose log object takes
 * its root from the environment and its time from the system clock.
 */
#include "log/tasklog.h"

#include "platform/testing.h"

#include "platform/test_cases.h"

#include <gtest/gtest.h>
#include <unistd.h>

using platform::FixedClock;
using platform::makeLocalTime;
using namespace platform::testing;

namespace {

// Must show the same moment as the fixture's clock. It stands before the table because the entries
// are built from it during static initialization, which runs in order of definition.
const std::string kPrefix = "2024.01.31 WED 12:34:56 ";  // Wednesday

class TaskLogTest : public ::testing::Test {
protected:
    // The order matters: members are built from top to bottom, and the log needs the folder's path
    // and the clock's address.
    TempDir dir;
    FixedClock clock{makeLocalTime(2024, 1, 31, 12, 34, 56)};
    CTskLog log{(dir / "PALLEXO2LOG").string(), clock};
    // Reads the Wednesday file, so it fits only while the clock stands on the fixture's starting
    // day.
    std::string mainFile() const { return readFile(dir / "PALLEXO2LOG" / "MAIN" / "TSKWED.TXT"); }
};

struct Entry {
    const char* name;
    std::string level;
    std::string text;
    std::string expected;  // the whole file after one entry
};
WMS_CASE_PRINTS_NAME(Entry)

const Entry kEntries[] = {
    {"error_level", "ER", "abc", kPrefix + "ER      abc\r\n"},
    {"start_marks", "ST", "start", kPrefix + "   #### start\r\n"},
    {"end_marks", "ED", "end", kPrefix + "   #### end\r\n"},
    {"start_by_first_two", "STOP", "x", kPrefix + "   #### x\r\n"},
    {"one_character_level", "E", "x", kPrefix + "E       x\r\n"},
    {"empty_level", "", "x", kPrefix + "        x\r\n"},
    {"long_level_cut", "INFO", "abc", kPrefix + "IN      abc\r\n"},
    // An empty message still ends its line (the next entry would be glued
    // to it otherwise).
    {"empty_message", "ER", "", kPrefix + "ER      \r\n"},
    {"three_pieces", "WR", std::string(300, 'x'),
     kPrefix + "WR      " + std::string(128, 'x') + "\r\n" + std::string(24, ' ') + "WR      " + std::string(128, 'x') +
         "\r\n" + std::string(24, ' ') + "WR      " + std::string(44, 'x') + "\r\n"},
    // 127 single bytes and then a double-byte character: the pair goes to
    // the next line whole.
    {"pair_not_split", "RP", std::string(127, 'a') + "\x93\xFA",
     kPrefix + "RP      " + std::string(127, 'a') + "\r\n" + std::string(24, ' ') + "RP      \x93\xFA\r\n"},
};

class TaskLogEntries : public TaskLogTest, public ::testing::WithParamInterface<Entry> {};

TEST_P(TaskLogEntries, WritesTheLineFormat)
{
    const Entry& e = GetParam();
    ASSERT_EQ(log.Comlog_Main(e.level.c_str(), e.text.c_str()), 0);
    // Each case gets a fresh fixture and thus a new folder, so the file holds this one entry and
    // nothing else.
    EXPECT_EQ(mainFile(), e.expected);
}

INSTANTIATE_TEST_SUITE_P(TaskLog, TaskLogEntries, ::testing::ValuesIn(kEntries), platform::testing::CaseName{});

TEST_F(TaskLogTest, SecondCallTheSameDayAppends)
{
    ASSERT_EQ(log.Comlog_Main("ER", "one"), 0);
    ASSERT_EQ(log.Comlog_Main("INFO", "two"), 0);
    EXPECT_EQ(mainFile(), kPrefix + "ER      one\r\n" + kPrefix + "IN      two\r\n");
}

TEST_F(TaskLogTest, FirstCallOfANewWeekEmptiesTheWeekdayFile)
{
    // Exactly seven days before the fixture's date, hence the same file name with another date in
    // its first line.
    writeFile(dir / "PALLEXO2LOG" / "MAIN" / "TSKWED.TXT", "2024.01.24 WED 09:00:00 ER      old\r\n");
    ASSERT_EQ(log.Comlog_Main("ER", "new"), 0);
    EXPECT_EQ(mainFile(), kPrefix + "ER      new\r\n");
}

TEST_F(TaskLogTest, ShortOrEmptyFirstLineStartsAnew)
{
    // Seven characters can't hold the ten of a date, and from an empty file no line can be read at
    // all; both must count as another day's file.
    for (std::string old : {std::string("2024.01"), std::string()}) {
        writeFile(dir / "PALLEXO2LOG" / "MAIN" / "TSKWED.TXT", old);
        ASSERT_EQ(log.Comlog_Main("ER", "x"), 0);
        EXPECT_EQ(mainFile(), kPrefix + "ER      x\r\n");
    }
}

TEST_F(TaskLogTest, WeekdayChoosesTheFileAndChannelsStayApart)
{
    struct {
        int day;
        const char* file;
    } days[] = {{28, "TSKSUN.TXT"}, {29, "TSKMON.TXT"}, {3, "TSKSAT.TXT"}};
    for (auto d : days) {
        clock.set(makeLocalTime(2024, d.day == 3 ? 2 : 1, d.day, 8, 0, 0));
        ASSERT_EQ(log.Comlog_Main("ER", "x"), 0);
        EXPECT_TRUE(std::filesystem::exists(dir / "PALLEXO2LOG" / "MAIN" / d.file)) << d.file;
        EXPECT_EQ(log.pathMain(), (dir / "PALLEXO2LOG" / "MAIN" / d.file).string());
    }
    // The clock still stands on the loop's last day, Saturday 3 February, so both channels write
    // to TSKSAT.TXT.
    ASSERT_EQ(log.Comlog_DC("ER", "dc"), 0);
    ASSERT_EQ(log.Comlog_HT("ER", "ht"), 0);
    EXPECT_EQ(readFile(dir / "PALLEXO2LOG" / "DC" / "TSKSAT.TXT"), "2024.02.03 SAT 08:00:00 ER      dc\r\n");
    EXPECT_EQ(readFile(dir / "PALLEXO2LOG" / "HT" / "TSKSAT.TXT"), "2024.02.03 SAT 08:00:00 ER      ht\r\n");
}

TEST_F(TaskLogTest, UnwritableFolderGivesOneAndLeavesNoFile)
{
    std::filesystem::create_directories(dir / "ro");
    // Without the write right the log can't create its root below this folder.
    std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // A superuser may write in spite of the mode, and the expected failure would not occur.
    if (::access((dir / "ro").c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore folder modes";
    CTskLog blocked((dir / "ro" / "PALLEXO2LOG").string(), clock);
    EXPECT_EQ(blocked.Comlog_Main("ER", "x"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "ro" / "PALLEXO2LOG"));
}

TEST_F(TaskLogTest, RootThatIsAFileGivesOne)
{
    writeFile(dir / "file", "x");
    // No folder can be made below a plain file, so opening the log file fails; the file itself
    // must keep its content.
    CTskLog blocked((dir / "file").string(), clock);
    EXPECT_EQ(blocked.Comlog_Main("ER", "x"), 1);
    EXPECT_EQ(readFile(dir / "file"), "x");
}

TEST(TaskLogExport, PlainExportWritesBelowTheConfiguredRoot)
{
    TempDir dir;
    ::setenv("PALLEXO2LOG_ROOT", (dir / "logs").c_str(), 1);
    ASSERT_EQ(Comlog_Main("INFO", "started"), 0);
    platform::LocalTime now = platform::SystemClock::instance().now();
    const char* names[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
    std::string content = readFile(dir / "logs" / "MAIN" / (std::string("TSK") + names[now.weekday] + ".TXT"));
    // The time of the entry isn't known beforehand, so the search starts at the blank after it.
    // INFO appears cut to IN.
    EXPECT_NE(content.find(" IN      started\r\n"), std::string::npos) << content;
}

}  // namespace
