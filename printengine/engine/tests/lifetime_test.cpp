// Loading and unloading the engine, the settings read at load, and the
// rules by which YvSetFmtDbs makes a path the current file.
#include "engine_fixture.h"

#include "platform/test_cases.h"
#include "printengine/yvbprdll.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

namespace printengine::testing {
namespace {

namespace fs = std::filesystem;

// One row of the load test: the ini text to write and the state expected after the engine has
// loaded with it.
struct LoadCase {
    const char* name;
    const char* ini;
    std::uint16_t copies;
    std::int16_t inserts;
    std::uint32_t condFlag;
    double unitPercent;
};
WMS_CASE_PRINTS_NAME(LoadCase)

class LoadSettings : public EngineTest, public ::testing::WithParamInterface<LoadCase> {};

// The ini text must be in place before engineLoad, since the load is what turns it into the state
// checked here.
TEST_P(LoadSettings, AreReadAtLoad)
{
    ini(GetParam().ini);
    engineLoad();
    EXPECT_EQ(state().CopyNumUW, GetParam().copies);
    EXPECT_EQ(state().InsNumSW, GetParam().inserts);
    EXPECT_EQ(state().CondFlagDW, GetParam().condFlag);
    EXPECT_DOUBLE_EQ(state().UnitPercentDB, GetParam().unitPercent);
    // No printer until the first format is selected.
    EXPECT_EQ(state().condition.type, kNoPrinterType);
    EXPECT_EQ(state().condition.printerNo, 0);
    EXPECT_EQ(state().printData.type, kNoPrinterType);
    EXPECT_EQ(state().printData.printerNo, 0);
}

// CondFlag is parsed as hex, from at most eight characters. "123456789" is cut to 12345678, and
// because bit 0x8 is set, bit 0x2 is added: 0x12345678 becomes 0x1234567A, just as 8 becomes 0xA.
// 2004 lacks bit 0x8 and stays 0x2004; text that is not hex gives 0. With no section at all,
// InsNum is 1 while the other values are 0.
INSTANTIATE_TEST_SUITE_P(
    Engine, LoadSettings,
    ::testing::Values(LoadCase{"no_section", "", 0, 1, 0, 0},
                      LoadCase{"history_forces_cleared_totals", "[BackPrinting]\r\nCondFlag=8\r\n", 0, 1, 0xA, 0},
                      LoadCase{"cut_to_eight_characters_then_forced_bit", "[BackPrinting]\r\nCondFlag=123456789\r\n", 0,
                               1, 0x1234567A, 0},
                      LoadCase{"unparsable_flags", "[BackPrinting]\r\nCondFlag=zz\r\n", 0, 1, 0, 0},
                      LoadCase{"all_keys",
                               "[BackPrinting]\r\nCopyNum=2\r\nInsNum=3\r\nCondFlag=2004\r\nUnitPercent=50.5\r\n", 2, 3,
                               0x2004, 50.5}),
    platform::testing::CaseName{});

// Speed and contrast survive the load, but the stored PrinterType=4 does not reach the state.
TEST_F(EngineTest, LoadKeepsTheConditionButNoPrinter)
{
    ini("[Print Condition]\r\nPrinterType=4\r\nPrinterNo=2\r\nSpeed=120\r\nContrast=40\r\n");
    engineLoad();
    EXPECT_EQ(state().condition.type, kNoPrinterType);
    EXPECT_EQ(state().condition.speed, 120);
    EXPECT_EQ(state().condition.contrast, 40);
}

// The unload picks files by name: the beginnings BMR and SUB with the ending TMP, in either letter
// case. MQL1.TMP fails on its beginning and BMR1.BMP on its ending, so both must remain.
TEST_F(EngineTest, UnloadDeletesOnlyThisProcessesImages)
{
    engineLoad();
    const fs::path temp = GetTempPathFnPUB();
    for (const char* name : {"BMR0001.TMP", "bmr2.tmp", "SUB3.TMP", "MQL1.TMP", "BMR1.BMP"})
        platform::testing::writeFile(temp / name, "x");
    engineUnload();
    EXPECT_FALSE(fs::exists(temp / "BMR0001.TMP"));
    EXPECT_FALSE(fs::exists(temp / "bmr2.tmp"));
    EXPECT_FALSE(fs::exists(temp / "SUB3.TMP"));
    EXPECT_TRUE(fs::exists(temp / "MQL1.TMP"));
    EXPECT_TRUE(fs::exists(temp / "BMR1.BMP"));
    // The folder is private: only this process can have put files there.
    EXPECT_EQ(fs::status(temp).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// At the end of a process the common library removes its temporary folder
// before the engine's unload runs: the unload makes no folder anew.
TEST_F(EngineTest, AProcessEndLeavesNoTemporaryFolder)
{
    const fs::path temp = dir / "tmp";
    fs::create_directories(temp);
    // The load and unload run in a child, so the changed TMPDIR and the removed folder do not
    // touch the test process. The child reports only through its exit status, and _exit ends it
    // without running the test program's own exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("TMPDIR", temp.c_str(), 1);
        engineLoad();
        const bool made = fs::is_directory(GetTempPathFnPUB());
        yvlib::removeTempFolder();
        engineUnload();
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Without this check an empty directory would prove nothing, as a load that never made its
    // folder would leave the same result.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the load made the folder";
    // The message takes the first entry of the directory, which is valid because it is evaluated
    // only when the directory is not empty.
    EXPECT_TRUE(fs::is_empty(temp)) << fs::directory_iterator(temp)->path();
}

// Mode 1 sets a bit, 0 clears it and 2 flips it. Setting bit 0 and flipping bit 3 gives 1 + 8 = 9;
// flipping bit 3 again and clearing bit 0 returns to 0. An unknown index or mode changes nothing.
TEST_F(EngineTest, CondBitsFollowTheirMode)
{
    SetCondBitFnV(0, 1);
    SetCondBitFnV(3, 2);
    EXPECT_EQ(state().CondFlagDW, 0x9u);
    SetCondBitFnV(3, 2);
    SetCondBitFnV(0, 0);
    SetCondBitFnV(4, 1);  // no such index
    SetCondBitFnV(1, 7);  // no such mode
    EXPECT_EQ(state().CondFlagDW, 0u);
}

// Selecting a file: the path rules work; loading the file is a later step.
class SelectFile : public EngineTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the spy takes the place of the format loading, so
        // paths that pass the rules are recorded and no label file has to exist.
        EngineTest::SetUp();
        setFormatSelection(&spy);
    }
    bool databaseMode() const { return (state().CondFlagDW & kDatabaseModeBit) != 0; }
    FormatLoaderSpy spy;
};

TEST_F(SelectFile, PrinterNumberIsOnlyTraced)
{
    EXPECT_EQ(YvSetFmtDbs("/labels/a.fmt", 3), 0);
    EXPECT_EQ(YvSetFmtDbs("/labels/a.fmt", 1), 0);
    EXPECT_EQ(YvSetFmtDbs("/labels/a.fmt", -1), 0);
    EXPECT_EQ(spy.selected, (std::vector<std::string>(3, "/labels/a.fmt")));
    EXPECT_TRUE(traced("[IF] YvSetFmtDbs   Name=/labels/a.fmt    Printer=3"));
    EXPECT_TRUE(traced("[IF] YvSetFmtDbs   Name=/labels/a.fmt    Printer=1"));
    EXPECT_TRUE(traced("Printer=65535")) << "the number is traced as 16 bits";
}

TEST_F(SelectFile, ShortPathShowsMessageAndEmptiesBothNames)
{
    YvSetFmtDbs("/labels/a.fmt", 0);
    YvSetFmtDbs("/labels/b.dbs", 0);
    // Written directly so that both names are filled before the bad path; otherwise the check for
    // an empty format name could pass without anything being cleared.
    std::strcpy(state().FmtNamePUB, "/labels/a.fmt");
    EXPECT_EQ(YvSetFmtDbs("ab", 0), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kMsgBadPath));
    EXPECT_STREQ(state().FmtNamePUB, "");
    EXPECT_STREQ(state().DbsNamePUB, "");
    EXPECT_EQ(spy.selected.size(), 2u);
}

// The limit is 255 characters, ending included: 252 + 4 = 256 is refused, 251 + 4 = 255 is
// accepted.
TEST_F(SelectFile, OverlongPathIsRefused)
{
    EXPECT_EQ(YvSetFmtDbs(std::string(256, 'a').c_str(), 0), -1);
    EXPECT_TRUE(showed(0, kMsgBadPath));
    EXPECT_EQ(YvSetFmtDbs((std::string(252, 'a') + ".fmt").c_str(), 0), -1);
    EXPECT_EQ(YvSetFmtDbs((std::string(251, 'a') + ".fmt").c_str(), 0), 0);
}

// The steps build on each other: list.txt counts as a database file only because t.DBS chose that
// mode just before. The ending is matched in any letter case, and going back to a format empties
// the database name.
TEST_F(SelectFile, EndingChoosesTheMode)
{
    EXPECT_EQ(YvSetFmtDbs("/data/t.DBS", 0), 0);
    EXPECT_TRUE(databaseMode());
    EXPECT_STREQ(state().DbsNamePUB, "/data/t.DBS");
    EXPECT_EQ(spy.selected.back(), "/data/t.DBS");
    // Any other ending replaces the current mode's file.
    EXPECT_EQ(YvSetFmtDbs("/data/list.txt", 0), 0);
    EXPECT_TRUE(databaseMode());
    EXPECT_STREQ(state().DbsNamePUB, "/data/list.txt");
    EXPECT_EQ(YvSetFmtDbs("/labels/a.Fmt", 0), 0);
    EXPECT_FALSE(databaseMode());
    EXPECT_STREQ(state().FmtNamePUB, "/labels/a.Fmt");
    EXPECT_STREQ(state().DbsNamePUB, "");
    EXPECT_STREQ(GetFmtDbsNameFnPCH(), "/labels/a.Fmt");
}

TEST_F(SelectFile, SameFileIsSkippedOnlyWhenAsked)
{
    YvSetFmtDbs("/labels/a.fmt", 0);
    YvSetFmtDbs("/labels/a.fmt", 0);
    EXPECT_EQ(spy.selected.size(), 2u);

    // The setting takes effect with no further engineLoad in between.
    ini("[BackPrinting]\r\nSkipSameFmtDbs=1\r\n");
    int marker;
    YvForceDisp(&marker);
    EXPECT_EQ(YvSetFmtDbs("/labels/a.fmt", 0), 0);
    EXPECT_EQ(spy.selected.size(), 2u);
    // A skipped selection still returns 0 and uses up the YvForceDisp pointer, though the loader
    // is not called.
    EXPECT_EQ(state().ForceDispPV, nullptr);
    // Compared exactly: another case is another file.
    EXPECT_EQ(YvSetFmtDbs("/labels/A.fmt", 0), 0);
    EXPECT_EQ(spy.selected.size(), 3u);
    EXPECT_EQ(SkipSameFmtDbsFnBL("ab"), 0);
}

// Unlike a skipped selection, a failed one leaves the YvForceDisp pointer set. Only the address of
// marker matters; its value is never read.
TEST_F(SelectFile, FailedLoadGivesMinusOneAndKeepsForceDisp)
{
    spy.result = -1;
    int marker;
    YvForceDisp(&marker);
    EXPECT_EQ(YvSetFmtDbs("/labels/a.fmt", 0), -1);
    EXPECT_EQ(state().ForceDispPV, &marker);
}

// Built on EngineTest, not SelectFile, so no spy is installed and the missing file really fails to
// load. One box comes from the selection and the second from the print, which names the function
// called.
TEST_F(EngineTest, WithoutAFormatAPrintAsksForOne)
{
    // A format that is not there shows the system's error with its name.
    EXPECT_EQ(YvSetFmtDbs("/labels/a.fmt", 0), -1);
    EXPECT_EQ(YvPrintLabel(), -1);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_NE(boxes.shown()[0].text.find("/labels/a.fmt"), std::string::npos);
    EXPECT_TRUE(showed(1, kMsgNoFormat));
    EXPECT_NE(boxes.shown()[1].text.find("YvPrintLabel"), std::string::npos);
    EXPECT_TRUE(traced("[IF] PrintLabel Return=-1"));
}

}  // namespace
}  // namespace printengine::testing
