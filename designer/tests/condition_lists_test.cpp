// What the print-condition dialog offers and writes apart from its
// widgets: the plug-ins of a folder and the printer lines they give with
// the printer-type list, and the condition written into the format files
// of a folder, checked byte by byte with cmp.
#include "condition_lists.h"
#include "designer_env.h"
#include "fmt_builder.h"
#include "platform/test_cases.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace designer::condition {
namespace {

namespace fs = std::filesystem;
using designer::testing::RecordingMessages;

std::string builtIn(std::uint16_t type)
{
    return type == 2 ? std::string() : "Built-in " + std::to_string(type);
}

// A folder holding the given test plug-ins under their own names.
void copyPlugIns(const fs::path& folder, std::initializer_list<const char*> names)
{
    for (const char* name : names) fs::copy_file(fs::path(WMS_TEST_PLUGIN_DIR) / name, folder / name);
}

TEST(PrinterLines, FirstPlugInOfATypeGivesItsLineAndMissingTypesNone)
{
    platform::testing::TempDir dir;
    // Name order puts the upper-case build first; NOSPEC does not bind.
    copyPlugIns(dir.path(), {"libyvprtest259b.so", "libYVPRTEST259A.so", "libYVPRTEST268.so", "libYVPRNOSPEC.so"});
    PlugInList list;
    list.scan(dir.path());
    ASSERT_EQ(list.plugIns().size(), 3u);
    EXPECT_EQ(list.modelCount(), 3u);
    const std::vector<PrinterLine> lines = printerLines({1, 259, 300, 2, 268, 130}, list, builtIn);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Built-in 1");
    EXPECT_EQ(lines[0].plugIn, -1);
    EXPECT_EQ(lines[1].text, "Test printer 259 A");
    EXPECT_EQ(fs::path(list.plugIns()[static_cast<std::size_t>(lines[1].plugIn)].path).filename(),
              "libYVPRTEST259A.so");
    EXPECT_EQ(lines[2].text, "Test printer 268");
    EXPECT_EQ(lines[3].text, "Built-in 130");
    // The models keep the key of their line.
    EXPECT_EQ(list.plugIns()[static_cast<std::size_t>(lines[1].plugIn)].models[0].comboKey, 2u);
    EXPECT_EQ(lineOfType(lines, 268), 2);
    EXPECT_EQ(lineOfType(lines, 300), -1);
}

// The default queue and the raster file are offered on every installation,
// after the settings' list and once only.
TEST(PrinterLines, OfferedTypesAddTheQueueAndTheRasterFileWhereMissing)
{
    EXPECT_EQ(offeredTypes({1, 2, 128}), (std::vector<std::uint16_t>{1, 2, 128, 130, 170}));
    EXPECT_EQ(offeredTypes({170, 1, 130}), (std::vector<std::uint16_t>{170, 1, 130}));
    EXPECT_EQ(offeredTypes({}), (std::vector<std::uint16_t>{130, 170}));
    // The plug-ins present come after the list, once each, before the two.
    EXPECT_EQ(offeredTypes({1, 259}, {259, 268, 266}), (std::vector<std::uint16_t>{1, 259, 268, 266, 130, 170}));
}

// The types a folder's plug-ins serve, in the list's order, once each.
TEST(PrinterLines, ThePlugInsPresentGiveTheirTypesOnce)
{
    platform::testing::TempDir dir;
    copyPlugIns(dir.path(), {"libyvprtest259b.so", "libYVPRTEST259A.so", "libYVPRTEST268.so"});
    PlugInList list;
    list.scan(dir.path());
    EXPECT_EQ(list.types(), (std::vector<std::uint16_t>{259, 268}));
}

TEST(PrinterLines, TakenPlugInOutlivesTheList)
{
    platform::testing::TempDir dir;
    copyPlugIns(dir.path(), {"libYVPRTEST268.so"});
    printengine::PrinterPlugIn kept;
    {
        PlugInList list;
        list.scan(dir.path());
        ASSERT_EQ(list.plugIns().size(), 1u);
        kept = list.take(0);
        EXPECT_FALSE(list.plugIns()[0].bound());
    }
    ASSERT_TRUE(kept.bound());
    YvPrPrintData data{};
    ASSERT_NE(kept.entries.YvPrGetPrintData, nullptr);
    kept.entries.YvPrGetPrintData(1, &data);
    EXPECT_EQ(data.type, 268);
    printengine::FreePrinterPlugInFnBL(&kept);
}

// ---- applying to a folder ----

bool sameFiles(const fs::path& a, const fs::path& b)
{
    const std::string command = "cmp -s '" + a.string() + "' '" + b.string() + "'";
    return std::system(command.c_str()) == 0;
}

void writeFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct FolderCase {
    const char* name;
    std::uint16_t type;
    bool namesPrinter;  // the printer name at 888 goes with the condition
};
WMS_CASE_PRINTS_NAME(FolderCase)

const FolderCase kFolders[] = {{"SerialPrinter", 1, false}, {"WindowsQueue", 128, true}};

class Folder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(Folder, TwoOfThreeChangedTheDamagedOneUntouched)
{
    const FolderCase& c = GetParam();
    platform::testing::TempDir dir;
    labelformat::PrintConditionBytes wanted;
    wanted.printerType = c.type;
    wanted.speed = 80;
    wanted.contrast = 40;
    wanted.cutCount = 2;
    wanted.printerNumber = 1;
    wanted.optionFlags = 0x24;
    char name[labelformat::kPrinterNameField] = "Label queue";

    labelformat::testing::Spec spec;
    spec.objects = {labelformat::testing::smallest(labelformat::kKindBox)};
    const std::string other = labelformat::testing::build(spec);
    std::string set = other;
    const std::string condition = labelformat::encodeCondition(wanted);
    set.replace(856, condition.size(), condition);
    set.replace(888, sizeof name, std::string(name, sizeof name));
    std::string damaged = other;
    damaged[0] = 'X';
    writeFile(dir.path() / "a.fmt", other);
    writeFile(dir.path() / "B.FMT", other);
    writeFile(dir.path() / "set.Fmt", set);
    writeFile(dir.path() / "damaged.fmt", damaged);
    writeFile(dir.path() / "notes.txt", other);
    fs::create_directory(dir.path() / "copies");
    for (const char* f : {"set.Fmt", "damaged.fmt", "notes.txt"})
        fs::copy_file(dir.path() / f, dir.path() / "copies" / f);
    std::string expected = other;
    expected.replace(856, condition.size(), condition);
    if (c.namesPrinter) expected.replace(888, sizeof name, std::string(name, sizeof name));
    writeFile(dir.path() / "copies" / "expected", expected);

    RecordingMessages messages;
    EXPECT_EQ(applyConditionToFolder(dir.path(), wanted, name, messages), 2);
    EXPECT_FALSE(messages.errors.empty()) << "the damaged header is reported";
    EXPECT_TRUE(sameFiles(dir.path() / "a.fmt", dir.path() / "copies" / "expected"));
    EXPECT_TRUE(sameFiles(dir.path() / "B.FMT", dir.path() / "copies" / "expected"));
    for (const char* f : {"set.Fmt", "damaged.fmt", "notes.txt"})
        EXPECT_TRUE(sameFiles(dir.path() / f, dir.path() / "copies" / f)) << f;
    EXPECT_EQ(readFile(dir.path() / "a.fmt").size(), other.size());
}

INSTANTIATE_TEST_SUITE_P(Condition, Folder, ::testing::ValuesIn(kFolders), platform::testing::CaseName{});

TEST(Folder, AFileThatDoesNotOpenIsNamedAndSkipped)
{
    platform::testing::TempDir dir;
    // A format whose link points nowhere any more.
    fs::create_symlink(dir.path() / "moved-away.fmt", dir.path() / "gone.fmt");
    labelformat::PrintConditionBytes wanted;
    wanted.printerType = 3;
    char name[labelformat::kPrinterNameField] = {};
    RecordingMessages messages;
    EXPECT_EQ(applyConditionToFolder(dir.path(), wanted, name, messages), 0);
    EXPECT_EQ(messages.errors, std::vector<std::uint16_t>{40047});
}

}  // namespace
}  // namespace designer::condition
