#include "platform/ini.h"

#include "platform/testing.h"

#include "platform/test_cases.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include <filesystem>
#include <thread>

using namespace platform::ini;
using namespace platform::testing;

namespace {

const std::string kFile =
    "; settings of the plant\r\n"
    "[DataSource]\r\n"
    "DSN = KSB \r\n"
    "UID=\r\n"
    "Quoted=\"  a b  \"\r\n"
    "[SYSTEM]\r\n"
    "NUMPRECISION=2\r\n"
    "Negative=-15\r\n"
    "Mixed=12abc\r\n"
    "Word=abc\r\n"
    "Path=C:\\\x83\x5C\\x\r\n"
    "no equals sign here\r\n"
    "[system]\r\n"
    "NUMPRECISION=9\r\n"
    "\r\n"
    "[\x93\xFA\x96\x7B]\r\n"
    "\x83\x61=kana key\r\n"
    "[\x83\x5D]\r\n"
    "k=zo\r\n";

struct Read {
    const char* name;
    std::string section, key;
    std::string expected;
};
WMS_CASE_PRINTS_NAME(Read)

const Read kReads[] = {
    {"trims_blanks", "DataSource", "DSN", "KSB"},
    {"section_and_key_ignore_case", "datasource", "dsn", "KSB"},
    {"empty_value", "DataSource", "UID", ""},
    {"quotes_removed_blanks_kept", "DataSource", "Quoted", "  a b  "},
    {"first_section_wins", "SYSTEM", "NUMPRECISION", "2"},
    {"second_byte_5c_kept", "SYSTEM", "Path", "C:\\\x83\x5C\\x"},
    {"double_byte_names", "\x93\xFA\x96\x7B", "\x83\x61", "kana key"},
    {"second_byte_5d_in_section", "\x83\x5D", "k", "zo"},
    // 0x83 0x61 and 0x83 0x41 are different characters, not cases.
    {"double_byte_not_folded", "\x93\xFA\x96\x7B", "\x83\x41", "<none>"},
    {"missing_key", "SYSTEM", "NOPE", "<none>"},
    {"missing_section", "NOPE", "DSN", "<none>"},
    {"line_without_equals_not_a_key", "SYSTEM", "no equals sign here", "<none>"},
    {"comment_not_a_key", "DataSource", "; settings of the plant", "<none>"},
};

class IniRead : public ::testing::TestWithParam<Read> {
protected:
    TempDir dir;
};

TEST_P(IniRead, ProfileSemantics)
{
    const Read& c = GetParam();
    std::string path = (dir / "KSB.ini").string();
    writeFile(path, kFile);
    EXPECT_EQ(readString(path, c.section, c.key, "<none>"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ini, IniRead, ::testing::ValuesIn(kReads), platform::testing::CaseName{});

TEST(IniReadInt, LeadingNumberOrDefault)
{
    TempDir dir;
    std::string path = (dir / "KSB.ini").string();
    writeFile(path, kFile);
    EXPECT_EQ(readInt(path, "SYSTEM", "NUMPRECISION", 7), 2);
    EXPECT_EQ(readInt(path, "SYSTEM", "Negative", 7), -15);
    EXPECT_EQ(readInt(path, "SYSTEM", "Mixed", 7), 12);
    EXPECT_EQ(readInt(path, "SYSTEM", "Word", 7), 0);
    EXPECT_EQ(readInt(path, "SYSTEM", "Missing", 7), 7);
    EXPECT_EQ(readInt(path, "DataSource", "UID", 7), 7);
    EXPECT_EQ(readInt((dir / "none.ini").string(), "SYSTEM", "NUMPRECISION", 5), 5);
    EXPECT_EQ(leadingInt("99999999999"), INT32_MAX);
}

TEST(IniSizeLimit, ValueIsCutToTheBufferWithoutSplittingAPair)
{
    TempDir dir;
    std::string path = (dir / "KSB.ini").string();
    std::string pairs;
    for (int i = 0; i < 600; ++i) pairs += "\x93\xFA";
    writeFile(path, "[S]\r\nLong=" + std::string(1100, 'x') + "\r\nExact=" + std::string(1023, 'y') +
                        "\r\nPairs=" + pairs + "\r\n");
    EXPECT_EQ(readString(path, "S", "Long"), std::string(1100, 'x').substr(0, 1023));
    EXPECT_EQ(readString(path, "S", "Exact"), std::string(1023, 'y'));
    EXPECT_EQ(readString(path, "S", "Pairs").size(), 1022u);
    EXPECT_EQ(readString(path, "S", "Long", "", 261).size(), 260u);
}

TEST(IniMissingFile, ReadsDefaultsAndWriteCreatesIt)
{
    TempDir dir;
    std::string path = (dir / "new.ini").string();
    EXPECT_EQ(readString(path, "A", "B", "dflt"), "dflt");
    ASSERT_TRUE(writeString(path, "A", "B", "v"));
    EXPECT_EQ(readFile(path), "[A]\r\nB=v\r\n");
}

// A lazy write of the same length is written in place without a flush; a
// change of length replaces the file, flushed, lazy or not; a durable
// write flushes every time. Each reads back as written.
TEST(IniFlush, ALazyWriteOfTheSameLengthIsNotFlushed)
{
    TempDir dir;
    const std::string path = (dir / "lazy.ini").string();
    ASSERT_TRUE(writeString(path, "S", "Status", "0       "));
    struct Step {
        const char* value;
        Flush flush;
        std::uint64_t flushes;
    };
    const Step steps[] = {
        {"1A2B    ", Flush::Lazy, 0}, {"0       ", Flush::Lazy, 0}, {"12345", Flush::Lazy, 1},
        {"12346", Flush::Durable, 1}, {"0", Flush::Durable, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        const std::uint64_t before = commitCount();
        ASSERT_TRUE(writeString(path, "S", "Status", step.value, step.flush));
        EXPECT_EQ(commitCount() - before, step.flushes);
        EXPECT_EQ(readFile(path), std::string("[S]\r\nStatus=") + step.value + "\r\n");
    }
}

struct Write {
    const char* name;
    std::string before;
    std::string section, key, value;
    std::string after;
};
WMS_CASE_PRINTS_NAME(Write)

const Write kWrites[] = {
    {"replace_keeps_comments_and_other_sections", "; top\r\n[A]\r\nx=1\r\n; note\r\ny=2\r\n\r\n[B]\r\nx=3\r\n", "a",
     "X", "10", "; top\r\n[A]\r\nx=10\r\n; note\r\ny=2\r\n\r\n[B]\r\nx=3\r\n"},
    {"add_key_before_blank_separator", "[A]\r\nx=1\r\n\r\n[B]\r\nx=3\r\n", "A", "z", "9",
     "[A]\r\nx=1\r\nz=9\r\n\r\n[B]\r\nx=3\r\n"},
    {"add_section_at_end", "[A]\r\nx=1\r\n", "C", "k", "v", "[A]\r\nx=1\r\n\r\n[C]\r\nk=v\r\n"},
    {"keeps_unix_line_ends", "[A]\nx=1\n", "A", "y", "2", "[A]\nx=1\ny=2\n"},
    {"file_without_final_line_end", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
    {"unknown_lines_kept", "garbage line\r\n[A]\r\nweird\r\n", "A", "k", "v",
     "garbage line\r\n[A]\r\nweird\r\nk=v\r\n"},
    {"cp932_value", "[A]\r\n", "A", "k", "\x83\x5C\x95\x5C", "[A]\r\nk=\x83\x5C\x95\x5C\r\n"},
    {"first_of_duplicate_sections", "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", "3", "[A]\r\nk=3\r\n[A]\r\nk=2\r\n"},
    // Lines keep their own ends; new lines take the first line's.
    {"cr_cr_lf_lines_kept", "[A]\nx=1\r\r\nweird\r\r\n", "A", "y", "2", "[A]\nx=1\r\r\nweird\r\r\ny=2\n"},
    {"replaced_line_keeps_its_end", "[A]\r\nx=1\n[B]\r\n", "A", "x", "2", "[A]\r\nx=2\n[B]\r\n"},
    {"lf_line_in_a_cr_lf_file_kept", "[A]\r\nx=1\nz=3\r\n", "A", "y", "2", "[A]\r\nx=1\nz=3\r\ny=2\r\n"},
    // 0x83 0x5D is one character, so the name's closing bracket is the last.
    {"section_ending_in_a_lead_byte", "[ab\x83]\r\nk=1\r\n", "ab\x83", "k", "2", "[ab\x83]\r\nk=2\r\n"},
};

class IniWrite : public ::testing::TestWithParam<Write> {};

TEST_P(IniWrite, ChangesOnlyTheKey)
{
    const Write& c = GetParam();
    TempDir dir;
    std::string path = (dir / "x.ini").string();
    writeFile(path, c.before);
    ASSERT_TRUE(writeString(path, c.section, c.key, c.value));
    EXPECT_EQ(readFile(path), c.after);
    EXPECT_EQ(readString(path, c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(Ini, IniWrite, ::testing::ValuesIn(kWrites), platform::testing::CaseName{});

// Every rewrite must leave the lines it does not change as they were: a
// loss of one byte per write adds up over a plant's years of writes.
TEST(IniRewrites, RepeatedWritesChangeNothingElse)
{
    TempDir dir;
    std::string path = (dir / "x.ini").string();
    const std::string others = "; note\r\r\n[A]\nk=0\nweird \t\r\r\n[B]\r\nj=1\r\n";
    writeFile(path, others);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(writeString(path, "A", "k", std::to_string(i)));
    EXPECT_EQ(readFile(path), "; note\r\r\n[A]\nk=3\nweird \t\r\r\n[B]\r\nj=1\r\n");
}

TEST(IniRewrites, SectionEndingInALeadByteIsFoundAgain)
{
    TempDir dir;
    std::string path = (dir / "x.ini").string();
    const std::string section = "\x93\xFA\x96";  // a lone lead byte at the end
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(writeString(path, section, "k", std::to_string(i)));
    EXPECT_EQ(readFile(path), "[\x93\xFA\x96]\r\nk=3\r\n");
    EXPECT_EQ(readString(path, section, "k"), "3");
    EXPECT_EQ(Document::load(path).sections(), std::vector<std::string>{section});
}

// An installation may link its settings file to a shared one: the write
// changes the shared file and the link stays.
struct LinkCase {
    const char* name;
    bool relative;
    bool targetExists;
};
WMS_CASE_PRINTS_NAME(LinkCase)

class IniThroughALink : public ::testing::TestWithParam<LinkCase> {
protected:
    TempDir dir;
};

TEST_P(IniThroughALink, ChangesTheTargetAndKeepsTheLink)
{
    const LinkCase& c = GetParam();
    std::filesystem::create_directories(dir / "shared");
    const std::filesystem::path target = dir / "shared" / "KSB.ini";
    if (c.targetExists) writeFile(target, "[A]\r\nx=1\r\n");
    std::filesystem::create_directories(dir / "Ini");
    const std::filesystem::path link = dir / "Ini" / "KSB.ini";
    std::filesystem::create_symlink(c.relative ? std::filesystem::path("../shared/KSB.ini") : target, link);
    ASSERT_TRUE(writeString(link.string(), "A", "y", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(target), c.targetExists ? "[A]\r\nx=1\r\ny=2\r\n" : "[A]\r\ny=2\r\n");
    EXPECT_EQ(readString(link.string(), "A", "y"), "2");
    // Nothing of the write is left beside the link.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "Ini"), {}), 1);
}

const LinkCase kLinks[] = {
    {"absolute", false, true},
    {"relative", true, true},
    {"dangling", false, false},
};
INSTANTIATE_TEST_SUITE_P(Ini, IniThroughALink, ::testing::ValuesIn(kLinks), platform::testing::CaseName{});

TEST(IniThroughALinkLoop, IsRefused)
{
    TempDir dir;
    std::filesystem::create_symlink(dir / "b.ini", dir / "a.ini");
    std::filesystem::create_symlink(dir / "a.ini", dir / "b.ini");
    EXPECT_FALSE(writeString((dir / "a.ini").string(), "A", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "a.ini"));
}

TEST(IniWriteRefused, ValuesThatWouldBreakTheLineStructure)
{
    TempDir dir;
    std::string path = (dir / "x.ini").string();
    writeFile(path, "[A]\r\nk=1\r\n");
    EXPECT_FALSE(writeString(path, "A", "k", "two\r\nlines"));
    EXPECT_FALSE(writeString(path, "A", "a=b", "v"));
    EXPECT_FALSE(writeString(path, "A]", "k", "v"));
    EXPECT_FALSE(writeString(path, "", "k", "v"));
    EXPECT_EQ(readFile(path), "[A]\r\nk=1\r\n");
}

TEST(IniDelete, KeyAndSection)
{
    TempDir dir;
    std::string path = (dir / "x.ini").string();
    writeFile(path, "[A]\r\nk=1\r\nj=2\r\n[B]\r\nk=3\r\n");
    ASSERT_TRUE(deleteKey(path, "a", "K"));
    EXPECT_EQ(readFile(path), "[A]\r\nj=2\r\n[B]\r\nk=3\r\n");
    ASSERT_TRUE(deleteSection(path, "b"));
    EXPECT_EQ(readFile(path), "[A]\r\nj=2\r\n");
}

TEST(IniDocument, ListsSectionsAndEntries)
{
    Document d = Document::parse(kFile);
    EXPECT_EQ(d.sections(),
              (std::vector<std::string>{"DataSource", "SYSTEM", "system", "\x93\xFA\x96\x7B", "\x83\x5D"}));
    auto e = d.entries("DataSource");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], (std::pair<std::string, std::string>{"DSN", "KSB"}));
    EXPECT_EQ(d.serialize(), kFile);
}

// Several writers at once (the warehouse program, the settings tool) must
// not lose each other's keys.
TEST(IniConcurrency, ParallelWritersKeepEveryKey)
{
    TempDir dir;
    std::string path = (dir / "shared.ini").string();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i)
                writeString(path, "S" + std::to_string(t), "K" + std::to_string(i), std::to_string(t * 100 + i));
        });
    for (auto& w : writers) w.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(readString(path, "S" + std::to_string(t), "K" + std::to_string(i)), std::to_string(t * 100 + i));
}

// ---- Read-modify-write ---------------------------------------------------

// A number moved by one: what a counter does to its key.
std::optional<std::string> plusOne(const std::optional<std::string>& now)
{
    return std::to_string((now ? leadingInt(*now) : 0) + 1);
}

struct UpdateCase {
    const char* name;
    std::string before;
    Update fn;
    bool result;
    std::string after;
};
WMS_CASE_PRINTS_NAME(UpdateCase)

const UpdateCase kUpdates[] = {
    {"moves_the_value_and_keeps_the_rest", "; c\r\n[Global Counter]\r\nCounter1=41\r\nCounter2=7\r\n", plusOne, true,
     "; c\r\n[Global Counter]\r\nCounter1=42\r\nCounter2=7\r\n"},
    {"missing_key_is_seen_as_nothing", "[Global Counter]\r\n", plusOne, true, "[Global Counter]\r\nCounter1=1\r\n"},
    {"nothing_back_leaves_the_file", "[Global Counter]\r\nCounter1=5\r\n",
     [](const std::optional<std::string>&) { return std::optional<std::string>(); }, true,
     "[Global Counter]\r\nCounter1=5\r\n"},
    {"a_value_that_breaks_the_line_is_refused", "[Global Counter]\r\nCounter1=5\r\n",
     [](const std::optional<std::string>&) { return std::optional<std::string>("6\r\n[X]"); }, false,
     "[Global Counter]\r\nCounter1=5\r\n"},
};

class IniUpdate : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(IniUpdate, ReadsAndWritesTheKeyOnce)
{
    const UpdateCase& c = GetParam();
    TempDir dir;
    const std::string path = (dir / "MARQUILL.INI").string();
    writeFile(path, c.before);
    EXPECT_EQ(update(path, "global counter", "Counter1", c.fn), c.result);
    EXPECT_EQ(readFile(path), c.after);
}

INSTANTIATE_TEST_SUITE_P(Ini, IniUpdate, ::testing::ValuesIn(kUpdates), platform::testing::CaseName{});

TEST(IniUpdateRefused, AFileThatCannotBeOpenedIsNotChanged)
{
    TempDir dir;
    EXPECT_FALSE(update((dir / "no" / "such.ini").string(), "A", "k", plusOne));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// Two processes and two threads each moving the same number: every value
// is taken once, none is lost, which a read and a write under separate
// locks would not give.
TEST(IniUpdateConcurrency, EveryIncrementOfSeveralWritersCounts)
{
    TempDir dir;
    const std::string path = (dir / "MARQUILL.INI").string();
    writeFile(path, "[Global Counter]\r\nCounter1=0\r\n");
    constexpr int kEach = 200;
    const auto work = [&] {
        for (int i = 0; i < kEach; ++i) EXPECT_TRUE(update(path, "Global Counter", "Counter1", plusOne));
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::thread other(work);
        work();
        other.join();
        ::_exit(0);
    }
    std::thread other(work);
    work();
    other.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readInt(path, "Global Counter", "Counter1", -1), 4 * kEach);
}

// ---- Several keys of one section -------------------------------------------

struct SectionUpdateCase {
    const char* name;
    std::string before;
    SectionUpdate fn;
    bool result;
    std::string after;
};
WMS_CASE_PRINTS_NAME(SectionUpdateCase)

// An order number and its counter, moved together: a new order starts the
// counter again.
std::optional<Values> nextUnder(const std::string& order, const Values& now)
{
    const int last = now[0] == order && now[1] ? leadingInt(*now[1]) : 0;
    return Values{order, std::to_string(last + 1)};
}
const SectionUpdate kSameOrder = [](const Values& now) { return nextUnder("HT20261230", now); };
const SectionUpdate kNewOrder = [](const Values& now) { return nextUnder("HT20261231", now); };

const SectionUpdateCase kSectionUpdates[] = {
    {"moves_both_keys_and_keeps_the_rest", "; c\r\n[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=41\r\nX=7\r\n",
     kSameOrder, true, "; c\r\n[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=42\r\nX=7\r\n"},
    {"a_new_order_restarts_the_counter", "[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=41\r\n", kNewOrder, true,
     "[DCINSETTING]\r\nENORDER=HT20261231\r\nENINDEX=1\r\n"},
    // Added as the caller spells the names.
    {"missing_section_is_added", "[HTINDEX]\r\nORDERHEAD=HT%s\r\n", kSameOrder, true,
     "[HTINDEX]\r\nORDERHEAD=HT%s\r\n\r\n[dcinsetting]\r\nENORDER=HT20261230\r\nEnIndex=1\r\n"},
    {"a_key_given_nothing_stays", "[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=4\r\n",
     [](const Values&) { return std::optional<Values>(Values{std::nullopt, "5"}); }, true,
     "[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=5\r\n"},
    {"nothing_back_leaves_the_file", "[DCINSETTING]\r\nENINDEX=4\r\n",
     [](const Values&) { return std::optional<Values>(); }, true, "[DCINSETTING]\r\nENINDEX=4\r\n"},
    // The first key would be written; the second's refusal keeps it out too.
    {"one_refused_value_writes_no_key", "[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=4\r\n",
     [](const Values&) { return std::optional<Values>(Values{"HT20261231", "5\r\n[X]"}); }, false,
     "[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=4\r\n"},
    {"a_result_of_another_count_is_refused", "[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=4\r\n",
     [](const Values&) { return std::optional<Values>(Values{"HT20261231"}); }, false,
     "[DCINSETTING]\r\nENORDER=HT20261230\r\nENINDEX=4\r\n"},
};

class IniSectionUpdate : public ::testing::TestWithParam<SectionUpdateCase> {};

TEST_P(IniSectionUpdate, ReadsAndWritesTheKeysOnce)
{
    const SectionUpdateCase& c = GetParam();
    TempDir dir;
    const std::string path = (dir / "KSB.ini").string();
    writeFile(path, c.before);
    EXPECT_EQ(update(path, "dcinsetting", {"ENORDER", "EnIndex"}, c.fn), c.result);
    EXPECT_EQ(readFile(path), c.after);
}

INSTANTIATE_TEST_SUITE_P(Ini, IniSectionUpdate, ::testing::ValuesIn(kSectionUpdates),
                         platform::testing::CaseName{});

TEST(IniSectionUpdateRefused, AFileThatCannotBeOpenedIsNotChanged)
{
    TempDir dir;
    EXPECT_FALSE(update((dir / "no" / "such.ini").string(), "A", {"k", "l"}, kSameOrder));
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// Moves a count and its double together; a step that finds them apart (a
// writer between the two keys) or cannot write counts as a failure.
int countAndDoubleSteps(const std::string& path, int steps)
{
    int failures = 0;
    for (int i = 0; i < steps; ++i) {
        bool apart = false;
        const bool written = update(path, "Counter", {"Count", "Double"}, [&](const Values& now) {
            const int count = now[0] ? leadingInt(*now[0]) : -1, twice = now[1] ? leadingInt(*now[1]) : -1;
            apart = twice != 2 * count;
            return std::optional<Values>(Values{std::to_string(count + 1), std::to_string(2 * (count + 1))});
        });
        if (apart || !written) ++failures;
    }
    return failures;
}

// Two processes of two threads each: every step reads both keys as the
// last step left them and every increment is kept.
TEST(IniSectionUpdateConcurrency, TwoProcessesNeverSeeTheKeysHalfMoved)
{
    TempDir dir;
    const std::string path = (dir / "KSB.ini").string();
    writeFile(path, "[Counter]\r\nCount=0\r\nDouble=0\r\n");
    constexpr int kEach = 150;
    const auto both = [&] {
        std::atomic<int> failures = 0;
        std::thread other([&] { failures += countAndDoubleSteps(path, kEach); });
        failures += countAndDoubleSteps(path, kEach);
        other.join();
        return failures.load();
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(both() == 0 ? 0 : 1);
    EXPECT_EQ(both(), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process found the keys apart";
    EXPECT_EQ(readInt(path, "Counter", "Count", -1), 4 * kEach);
    EXPECT_EQ(readInt(path, "Counter", "Double", -1), 8 * kEach);
}

// ---- The parsed copy of a file ---------------------------------------------

struct stat statOf(const std::string& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

// Bytes written over the file where it stands, as an editor or another
// program that does not rename may do: the inode and the size stay.
void overwriteInPlace(const std::string& path, off_t at, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), ssize_t(bytes.size()));
    ::close(fd);
}

// The file's modification time set back to what it was: a change the
// modification time alone does not show.
void keepModificationTime(const std::string& path, const struct stat& before)
{
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

constexpr const char* kCounterFile = "[Global Counter]\r\nCounter1=1234 1 1 9999\r\n";
constexpr off_t kCounterDigitsAt = 27;  // the "1234"

// How another process changes a file this one has read; each row must be
// seen at the next read, however alike the file's size and times stay.
struct OtherWriter {
    const char* name;
    std::function<void(const std::string& path)> change;
    std::string expected;  // Counter1 at the next read
};
WMS_CASE_PRINTS_NAME(OtherWriter)

const OtherWriter kOtherWriters[] = {
    {"replaced_by_renaming_with_the_same_size",
     [](const std::string& path) {
         writeFile(path + ".new", "[Global Counter]\r\nCounter1=1235 1 1 9999\r\n");
         std::filesystem::rename(path + ".new", path);
     },
     "1235 1 1 9999"},
    {"written_in_place_with_the_same_size",
     [](const std::string& path) { overwriteInPlace(path, kCounterDigitsAt, "1236"); }, "1236 1 1 9999"},
    {"written_in_place_and_its_modification_time_put_back",
     [](const std::string& path) {
         const struct stat before = statOf(path);
         overwriteInPlace(path, kCounterDigitsAt, "1237");
         keepModificationTime(path, before);
     },
     "1237 1 1 9999"},
    {"grown", [](const std::string& path) { writeFile(path, "[Global Counter]\r\nCounter1=12345 1 1 99999\r\n"); },
     "12345 1 1 99999"},
    {"removed", [](const std::string& path) { std::filesystem::remove(path); }, "<none>"},
};

// Each row's file is made once for the suite and left to settle, so that
// the first read keeps a copy that later reads would use if the change
// went unseen.
class IniCachedCopy : public ::testing::TestWithParam<OtherWriter> {
public:
    static void SetUpTestSuite()
    {
        dir_ = new TempDir;
        for (const OtherWriter& w : kOtherWriters) writeFile(fileOf(w), kCounterFile);
        std::this_thread::sleep_for(std::chrono::seconds(kSettledSeconds + 1));
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static std::string fileOf(const OtherWriter& w) { return (*dir_ / (std::string(w.name) + ".ini")).string(); }

private:
    static TempDir* dir_;
};
TempDir* IniCachedCopy::dir_ = nullptr;

TEST_P(IniCachedCopy, SeesEveryChangeOfAnotherWriter)
{
    const OtherWriter& w = GetParam();
    const std::string path = fileOf(w);
    const std::shared_ptr<const Document> first = cachedDocument(path);
    ASSERT_EQ(readString(path, "Global Counter", "Counter1"), "1234 1 1 9999");
    EXPECT_EQ(cachedDocument(path), first) << "a settled file is parsed once";
    w.change(path);
    EXPECT_EQ(readString(path, "Global Counter", "Counter1", "<none>"), w.expected);
}

INSTANTIATE_TEST_SUITE_P(Ini, IniCachedCopy, ::testing::ValuesIn(kOtherWriters), platform::testing::CaseName{});

// A file changed within the tick of the file system's clock keeps its
// times: a copy read just after a change is not used again.
TEST(IniCachedCopyOfAFreshFile, SeesAChangeWithinTheSameTick)
{
    TempDir dir;
    const std::string path = (dir / "MARQUILL.INI").string();
    for (const char* digits : {"2000", "2001", "2002", "2003"}) {
        writeFile(path, kCounterFile);
        EXPECT_EQ(readString(path, "Global Counter", "Counter1"), "1234 1 1 9999");
        overwriteInPlace(path, kCounterDigitsAt, digits);
        EXPECT_EQ(readString(path, "Global Counter", "Counter1"), std::string(digits) + " 1 1 9999");
    }
}

TEST(IniCachedCopyOfOurOwnWrite, IsDroppedByTheWrite)
{
    TempDir dir;
    const std::string path = (dir / "KSB.ini").string();
    writeFile(path, "[A]\r\nk=1\r\n");
    EXPECT_EQ(readString(path, "A", "k"), "1");
    ASSERT_TRUE(writeString(path, "A", "k", "2"));
    EXPECT_EQ(readString(path, "A", "k"), "2");
    ASSERT_TRUE(update(path, "A", "k", plusOne));
    EXPECT_EQ(readInt(path, "A", "k", -1), 3);
    ASSERT_TRUE(deleteKey(path, "A", "k"));
    EXPECT_EQ(readString(path, "A", "k", "<none>"), "<none>");
}

// Within the settle window a file is read again at every use, but parsed
// again only when its bytes changed: after a read of our own, and after a
// write of our own, whose parsed form the cache keeps. Whoever changes it
// next, in the same tick and at the same size, is still seen.
TEST(IniCachedCopyOfAFreshFile, IsParsedAgainOnlyWhenItsBytesChange)
{
    TempDir dir;
    const std::string path = (dir / "MARQUILL.INI").string();
    writeFile(path, kCounterFile);
    const std::shared_ptr<const Document> read = cachedDocument(path);
    EXPECT_EQ(cachedDocument(path), read) << "the same bytes are not parsed again";
    overwriteInPlace(path, kCounterDigitsAt, "2000");
    EXPECT_EQ(readString(path, "Global Counter", "Counter1"), "2000 1 1 9999");

    ASSERT_TRUE(update(path, "Global Counter", "Counter1", [](const std::optional<std::string>&) {
        return std::optional<std::string>("2001 1 1 9999");
    }));
    const std::shared_ptr<const Document> written = cachedDocument(path);
    EXPECT_EQ(written->value("Global Counter", "Counter1"), "2001 1 1 9999");
    EXPECT_EQ(cachedDocument(path), written) << "our own write is not parsed again";
    overwriteInPlace(path, kCounterDigitsAt, "2002");
    EXPECT_EQ(readString(path, "Global Counter", "Counter1"), "2002 1 1 9999");
    std::filesystem::remove(path);
    EXPECT_EQ(readString(path, "Global Counter", "Counter1", "<none>"), "<none>");
}

// ---- What a write costs ----------------------------------------------------

TEST(IniUnchangedWrite, LeavesTheFileAsItIs)
{
    TempDir dir;
    const std::string path = (dir / "KSB.ini").string();
    writeFile(path, "[DataSource]\r\nFLINIDB = 0\r\nQuoted=\"x\"\r\n");
    const struct stat before = statOf(path);
    EXPECT_TRUE(writeString(path, "DataSource", "FLINIDB", "0"));
    EXPECT_TRUE(writeString(path, "datasource", "Quoted", "x"));
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(readFile(path), "[DataSource]\r\nFLINIDB = 0\r\nQuoted=\"x\"\r\n");
    EXPECT_TRUE(writeString(path, "DataSource", "FLINIDB", "1"));
    EXPECT_EQ(readFile(path), "[DataSource]\r\nFLINIDB=1\r\nQuoted=\"x\"\r\n");
}

// A counter that keeps its length is written over its old bytes; one that
// grows replaces the file. Either way the file is what a whole rewrite
// gives, and every other line stays.
struct CounterStep {
    const char* name;
    std::string before, value, after;
    bool sameFile;
};
WMS_CASE_PRINTS_NAME(CounterStep)

const std::string kLongHead = "; " + std::string(600, '-') + "\r\n";
const std::string kHead500 = "; " + std::string(478, '-') + "\r\n";  // with "[Global Counter]\r\nCounter1=": 509
const CounterStep kCounterSteps[] = {
    {"same_length_in_place", "[Global Counter]\r\nCounter1=41 1 1 99\r\nCounter2=7\r\n", "42 1 1 99",
     "[Global Counter]\r\nCounter1=42 1 1 99\r\nCounter2=7\r\n", true},
    {"same_length_past_the_first_sector", kLongHead + "[Global Counter]\r\nCounter1=5\r\n", "6",
     kLongHead + "[Global Counter]\r\nCounter1=6\r\n", true},
    {"longer_replaces", "[Global Counter]\r\nCounter1=9 1 1 99\r\n", "10 1 1 99",
     "[Global Counter]\r\nCounter1=10 1 1 99\r\n", false},
    // The value runs from byte 509 to 528, over the sector's end at 512.
    {"same_length_across_a_sector_boundary_replaces",
     kHead500 + "[Global Counter]\r\nCounter1=" + std::string(20, 'a') + "\r\n", std::string(20, 'b'),
     kHead500 + "[Global Counter]\r\nCounter1=" + std::string(20, 'b') + "\r\n", false},
};

class IniCounterStep : public ::testing::TestWithParam<CounterStep> {};

TEST_P(IniCounterStep, WritesTheSameBytesAsAWholeRewrite)
{
    const CounterStep& c = GetParam();
    TempDir dir;
    const std::string path = (dir / "MARQUILL.INI").string();
    writeFile(path, c.before);
    ::chmod(path.c_str(), 0604);
    const struct stat before = statOf(path);
    ASSERT_TRUE(update(path, "Global Counter", "Counter1", [&](const std::optional<std::string>&) { return c.value; }));
    EXPECT_EQ(readFile(path), c.after);
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_ino == before.st_ino, c.sameFile);
    EXPECT_EQ(after.st_mode & 07777, 0604u) << "a replaced file keeps its permissions";
}

INSTANTIATE_TEST_SUITE_P(Ini, IniCounterStep, ::testing::ValuesIn(kCounterSteps), platform::testing::CaseName{});

}  // namespace
