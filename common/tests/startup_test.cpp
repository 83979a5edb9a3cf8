/*
 * Exercises the library's start, its settings-file functions and its temporary folder through the
 * exported calls. The handheld start tests point the device root at a scratch directory and let
 * LibInit find or create the settings file there, while the settings and folder tests begin with a
 * path set by the shared fixture. Device root, settings path and temporary folder are process-wide
 * state, so the fixtures undo them on teardown.
 */
#include "platform/handheld/device.h"
#include "platform/ini.h"
#include "platform/test_cases.h"
#include "platform/ui/message.h"
#include "support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;
using platform::ui::ScriptedResponder;

namespace {

class HandheldStart : public ::testing::Test {
protected:
    void SetUp() override { platform::handheld::setDeviceRoot(device.path()); }
    // LibInit leaves the settings path pointing into this test's directory, which goes away with
    // the fixture, so the path is cleared along with the device root.
    void TearDown() override
    {
        platform::handheld::setDeviceRoot({});
        yvlib::setSettingsPath({});
    }
    platform::testing::TempDir device;
    ScriptedResponder boxes;
};

TEST_F(HandheldStart, WithoutTheSuiteFolderTheStartFailsWithABox)
{
    EXPECT_EQ(LibInit(), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "DLL Failed.");
    EXPECT_EQ(boxes.shown()[0].text, (device / "PallexoII/MARQUILL.INI").string());
}

TEST_F(HandheldStart, FirstStartCreatesTheSettingsFileLaterStartsKeepIt)
{
    fs::create_directory(device / "PallexoII");
    // Raised before the start so that the 0 read back below proves LibInit clears the flag.
    SetMenuStateFnV(1);
    EXPECT_EQ(LibInit(), 1);
    EXPECT_EQ(GetMenuOffsetFnUB(), 0);
    const fs::path ini = device / "PallexoII/MARQUILL.INI";
    EXPECT_EQ(std::string(MQLGetIniFileName()), ini.string());
    EXPECT_EQ(readFile(ini), "");
    // A value written between two starts tells keeping the file from creating it anew: a second
    // LibInit that emptied it would lose the key.
    EXPECT_EQ(WritePrivateProfileString("System Data", "TextForm", "0300,0100", MQLGetIniFileName()), 1);
    EXPECT_EQ(LibInit(), 1);
    char value[32];
    EXPECT_EQ(GetPrivateProfileString("System Data", "TextForm", "", value, sizeof value, MQLGetIniFileName()), 9u);
    EXPECT_STREQ(value, "0300,0100");
    // The device path form reaches the same file.
    EXPECT_EQ(GetPrivateProfileString("System Data", "TextForm", "", value, sizeof value, "\\PallexoII\\MARQUILL.INI"),
              9u);
    EXPECT_TRUE(boxes.shown().empty());
}

using Settings = yvtest::SettingsFixture;

TEST_F(Settings, ProfileIntegers)
{
    // A skips its leading blank and gives 12, B has no digits and gives 0, C stops at the z and
    // gives -7. The default 5 comes back for the empty D, a missing key and a missing file.
    writeFile(ini(), "[S]\r\nA= 12\r\nB=x\r\nC=-7z\r\nD=\r\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "A", 5, ini().c_str()), 12);
    EXPECT_EQ(GetPrivateProfileInt("S", "B", 5, ini().c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "C", 5, ini().c_str()), -7);
    EXPECT_EQ(GetPrivateProfileInt("S", "D", 5, ini().c_str()), 5);
    EXPECT_EQ(GetPrivateProfileInt("S", "missing", 5, ini().c_str()), 5);
    EXPECT_EQ(GetPrivateProfileInt("S", "A", 5, (dir / "none.ini").c_str()), 5);
    EXPECT_EQ(std::string(MQLGetIniFileName()), ini());
}

// In the rows below the first hex number picks the delimiter and the second the quote, by their
// high bytes. 0300,0100 gives blank and apostrophe; in 062F,042A the low bytes 2F and 2A are
// themselves the characters / and *. The 8000 in the second number of tab_with_header turns the
// header on, and the undefined codes in the last row fall back to comma and double quote.
struct StopCase {
    const char* name;
    const char* textForm;  // nullptr: the key is missing
    std::uint8_t delimiter, quote, header;
};
WMS_CASE_PRINTS_NAME(StopCase)

const StopCase kStops[] = {
    {"default", nullptr, ',', '"', 0},
    {"comma_double_quote", "0100,0000", ',', '"', 0},
    {"blank_apostrophe", "0300,0100", ' ', '\'', 0},
    {"own_bytes", "062F,042A", '/', '*', 0},
    {"tab_with_header", "0000,8000", '\t', '"', 1},
    {"semicolon_no_quote", "0200,0300", ';', '\0', 0},
    {"fixed_width", "0400,0000", 0x01, '"', 0},
    {"undefined_codes_default", "0900,0F00", ',', '"', 0},
};

class StopParams : public yvtest::SettingsFixture, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopParams, DecodeTheTextRecordForm)
{
    const StopCase& c = GetParam();
    if (c.textForm) platform::ini::writeString(ini(), "System Data", "TextForm", c.textForm);
    // No row expects 0xEE, so an output the call fails to write shows up as a mismatch.
    std::uint8_t d = 0xEE, q = 0xEE, h = 0xEE;
    LoadStopParamFnV(&d, &q, &h);
    EXPECT_EQ(d, c.delimiter);
    EXPECT_EQ(q, c.quote);
    EXPECT_EQ(h, c.header);
    LoadStopParamFnV(nullptr, nullptr, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, StopParams, ::testing::ValuesIn(kStops), platform::testing::CaseName{});

TEST_F(Settings, SystemFlagsAndDefaultFont)
{
    writeFile(ini(), "[System Data]\r\nNoSplash=1\r\nPreviewRotation=2\r\n");
    std::uint32_t flags = 0;
    EXPECT_EQ(GetSystemFlagFnV(nullptr, &flags), nullptr);
    // PreviewRotation sits from bit 10 upward, so 2 adds 2 << 10 = 2048 to the splash flag.
    EXPECT_EQ(flags, YV_SYSFLAG_NO_SPLASH | (2u << 10));
    YvLogFont font;
    EXPECT_EQ(GetSystemFlagFnV(&font, nullptr), &font);
    EXPECT_EQ(font.charSet, 128);
    EXPECT_STREQ(font.faceName, "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");  // ＭＳ ゴシック
}

class TempFolder : public yvtest::SettingsFixture {
protected:
    void TearDown() override
    {
        // The folder is kept for the life of the process, so without this the next test would be
        // given the one made here.
        yvlib::removeTempFolder();
        SettingsFixture::TearDown();
    }
    ScriptedResponder boxes;
};

TEST_F(TempFolder, IsThisProcesssOwnAndPrivate)
{
    std::string folder = GetTempPathFnPUB();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '/');
    EXPECT_NE(fs::path(folder).filename().string().find("MqlTemp"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(std::string(GetTempPathFnPUB()), folder);  // kept for the life of the process
}

TEST_F(TempFolder, NamesAreNewEmptyFilesInIt)
{
    char a[260], b[260];
    ASSERT_EQ(GetTempFileNameFnPUB(a), a);
    ASSERT_EQ(GetTempFileNameFnPUB(b), b);
    EXPECT_STRNE(a, b);
    fs::path pa(a);
    EXPECT_EQ(pa.parent_path().string(), std::string(GetTempPathFnPUB()));
    EXPECT_EQ(pa.filename().string().substr(0, 3), "MQL");
    // The file already exists, empty, when its name is returned; file_size would throw on a name
    // without a file.
    EXPECT_EQ(fs::file_size(pa), 0u);
    char c[260];
    YvHANDLE h = CreateTmpFileFnHL(c);
    ASSERT_GE(h, 0);
    EXPECT_EQ(WriteStringFnUL("data", h, 0), 4);
    CloseFileFnB(h);
    EXPECT_EQ(readFile(c), "data");
    EXPECT_EQ(std::string(GetFileNameOfTempFileFnPCH(c)), "/" + fs::path(c).filename().string());
}

TEST_F(TempFolder, AnotherProcessNeitherSharesNorRemovesIt)
{
    std::string mine = GetTempPathFnPUB();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Expectations in the child would not reach the parent's test result, so the child sends one
    // byte through the pipe and leaves without running the rest of the tests.
    pid_t child = ::fork();
    if (child == 0) {
        // The child's unload must leave the parent's folder alone, and it
        // gets one of its own.
        yvlib::removeTempFolder();
        std::string its = GetTempPathFnPUB();
        char ok = its != mine && !its.empty() && fs::exists(mine) ? 1 : 0;
        yvlib::removeTempFolder();
        (void)!::write(fds[1], &ok, 1);
        ::_exit(0);
    }
    char ok = 0;
    (void)!::read(fds[0], &ok, 1);
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(fs::exists(mine));
    yvlib::removeTempFolder();
    EXPECT_FALSE(fs::exists(mine));
}

TEST_F(TempFolder, WithoutATemporaryFolderFilesFailWithMessage40044)
{
    // A folder made earlier would be kept and TMPDIR not looked at, so it is removed first to
    // force a new attempt.
    yvlib::removeTempFolder();
    const char* saved = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the string getenv returned.
    std::string keep = saved ? saved : "";
    ::setenv("TMPDIR", "/nonexistent/for/yvlib", 1);
    char name[260] = "unchanged";
    EXPECT_EQ(GetTempFileNameFnPUB(name), nullptr);
    EXPECT_EQ(CreateTmpFileFnHF(name), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Six characters of three UTF-8 bytes each, 18 bytes in all.
    EXPECT_EQ(boxes.shown()[0].text.substr(0, 3 * 6), "一時ファイル");
    EXPECT_STREQ(GetTempPathFnPUB(), "");
    if (saved)
        ::setenv("TMPDIR", keep.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(ModuleDirectory, IsTheProgramsFolderWithASeparator)
{
    char buffer[512];
    int n = GetModuleDirectory(buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    EXPECT_EQ(buffer[n - 1], '/');
    EXPECT_TRUE(fs::exists(fs::path(buffer) / "common_files_test"));
    // Two bytes cannot hold the path, and the result is then 0 rather than a cut path.
    EXPECT_EQ(GetModuleDirectory(buffer, 2), 0);
}

}  // namespace
