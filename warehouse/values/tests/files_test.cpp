// File slots, existence tests, checked copies and backups, path parts,
// folder listings and the shipping-sort send file.
#include "warehouse/values/files.h"
#include "values_fixture.h"

#include <filesystem>

namespace values {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;
using platform::ui::Button;

class Files : public ::testing::Test {
protected:
    // Puts test files into the environment's own data folder; nothing is created by naming a path.
    std::string path(const std::string& name) const { return (env.root.dat() / name).string(); }
    testing::KitEnv env;
};

// Slots are numbered from 1, so kFileSlots files occupy 1 to 10, and -1 marks a failed open.
TEST_F(Files, TheEleventhSlotFailsAndAFreedOneIsTakenAgain)
{
    std::vector<int> open;
    for (int i = 0; i < kFileSlots; ++i) open.push_back(OpenFileSlot(path("f" + std::to_string(i)), kWriteNew));
    EXPECT_EQ(open.front(), 1);
    EXPECT_EQ(open.back(), 10);
    EXPECT_EQ(OpenFileSlot(path("eleventh"), kWriteNew), -1);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, "10個以上のファイルは同時に開けません。\n\n" + path("eleventh"));
    CloseFileSlot(4);
    // Slot 4 is the only free one, so the new file must land there.
    EXPECT_EQ(OpenFileSlot(path("again"), kAppend), 4);
    for (int s = 1; s <= kFileSlots; ++s) CloseFileSlot(s);
    CloseFileSlot(3);   // free: nothing
    CloseFileSlot(99);  // not a slot: nothing
}

TEST_F(Files, ReadingAMissingFileFailsWritingCreatesIt)
{
    // A missing file gives the same -1 as a full slot table; only the box text tells the two
    // apart.
    EXPECT_EQ(OpenFileSlot(path("missing"), kRead), -1);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, "指定したファイルが見つかりません。\n\n" + path("missing"));
    for (int mode : {kWriteNew, kAppend}) {
        const int s = OpenFileSlot(path("new" + std::to_string(mode)), mode);
        // SlotFile's result is dereferenced next, so a failed open has to end the test here.
        ASSERT_GT(s, 0);
        *SlotFile(s) << "x";
        CloseFileSlot(s);
        EXPECT_EQ(readFile(path("new" + std::to_string(mode))), "x");
    }
    // The loop named its files after the mode number, so "new2" exists and already holds "x".
    const int s = OpenFileSlot(path("new2"), kAppend);
    *SlotFile(s) << "y";
    CloseFileSlot(s);
    EXPECT_EQ(readFile(path("new2")), "xy");
}

TEST_F(Files, PathExistsFindsFilesNotFoldersOrHiddenOnes)
{
    writeFile(path("MP001.101"), "1");
    writeFile(path(".hidden"), "1");
    fs::create_directory(path("MPDIR"));
    EXPECT_TRUE(PathExists(path("MP001.101")));
    // Wildcards are accepted and case is ignored: "mp*.*" finds MP001.101.
    EXPECT_TRUE(PathExists(path("mp*.*")));
    EXPECT_FALSE(PathExists(path("MPDIR")));
    EXPECT_FALSE(PathExists(path(".hidden")));
    EXPECT_FALSE(PathExists(path("XX*.*")));
    EXPECT_FALSE(PathExists(""));
    // A missing file counts as empty; the flag only decides whether a box says so.
    EXPECT_TRUE(IsDataFileEmpty(path("none"), false));
    EXPECT_TRUE(env.boxes.shown().empty());
    EXPECT_TRUE(IsDataFileEmpty(path("none"), true));
    EXPECT_EQ(env.boxes.shown().at(0).text, "データファイルは存在しない");
    EXPECT_FALSE(IsDataFileEmpty(path("MP001.101"), true));
    EXPECT_TRUE(TryDeleteFile(path("MP001.101")));
    // The file went with the first call, and deleting nothing reports false.
    EXPECT_FALSE(TryDeleteFile(path("MP001.101")));
}

TEST_F(Files, ListingMatchesFilesAndFoldersWithoutCase)
{
    writeFile(path("MP001.101"), "1");
    writeFile(path("mp002"), "1");
    writeFile(path("XX.101"), "1");
    fs::create_directory(path("MPDIR"));
    std::string folder = env.root.dat().string();
    int count = 0;
    // The one element already there stays at index 0 and the matches are appended behind it, so
    // three matches make four names while count holds 3.
    std::vector<std::string> names(1);
    ListMatchingFiles(folder, "MP*.*", count, names);
    // The folder text is changed too: it comes back with its closing separator.
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(count, 3);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "");
    std::vector<std::string> found(names.begin() + 1, names.end());
    // The order of a folder listing is not fixed, so the names are sorted before comparing.
    std::sort(found.begin(), found.end());
    // mp002 matches "MP*.*" without having a dot, and the folder MPDIR is listed, which PathExists
    // would not report.
    EXPECT_EQ(found, (std::vector<std::string>{"MP001.101", "MPDIR", "mp002"}));
}

TEST_F(Files, CopyOfAMissingSourceIsNotSuccess)
{
    EXPECT_EQ(CopyFileChecked(path("none"), path("copy")), kCopyNoSource);
    EXPECT_EQ(env.boxes.shown().size(), 1u);
    writeFile(path("src"), "data");
    EXPECT_EQ(CopyFileChecked(path("src"), path("copy")), kCopyDone);
    EXPECT_EQ(readFile(path("copy")), "data");
    // The target's folder does not exist, so the copy itself fails, and the box names the target
    // rather than the source.
    EXPECT_EQ(CopyFileChecked(path("src"), path("nofolder/copy")), kCopyFailed);
    EXPECT_EQ(env.boxes.shown().back().text, "ファイルコピーが失敗しました！\n\n" + path("nofolder/copy"));
}

TEST_F(Files, BackupAnsweredNoEmptiesTheFileWithoutACopy)
{
    writeFile(path("host.csv"), "new");
    writeFile(path("host.bak"), "old");
    // Queues the answer for the overwrite question that the existing host.bak brings up.
    env.boxes.then(Button::No);
    // No refuses the copy, not the emptying: the new rows are gone afterwards and the old backup
    // stays as it was.
    EXPECT_EQ(BackupDataFile(path("host.csv"), path("host.bak"), false, false), 0);
    EXPECT_EQ(readFile(path("host.csv")), "");
    EXPECT_EQ(readFile(path("host.bak")), "old");
    EXPECT_EQ(env.boxes.shown().at(0).text, "バックアップファイルはすでに存在していますが、上書きしますか？");
}

TEST_F(Files, BackupCopiesThenDeletesOrEmpties)
{
    writeFile(path("a.csv"), "rows");
    // The last argument chooses what happens to the source after the copy: true deletes it, false
    // leaves an empty file.
    BackupDataFile(path("a.csv"), path("a.bak"), true, true);
    EXPECT_FALSE(fs::exists(path("a.csv")));
    EXPECT_EQ(readFile(path("a.bak")), "rows");
    writeFile(path("b.csv"), "rows");
    env.boxes.then(Button::Yes);
    // a.bak is left from the first backup, so this call asks and receives the Yes.
    BackupDataFile(path("b.csv"), path("a.bak"), false, false);
    EXPECT_EQ(readFile(path("b.csv")), "");
    // One box in all shows that the first backup asked nothing.
    EXPECT_TRUE(env.boxes.shown().size() == 1);
}

TEST_F(Files, AFailedBackupKeepsTheFile)
{
    writeFile(path("c.csv"), "rows");
    // The last argument asks for deletion, but the source may go only once the copy has succeeded,
    // or its rows would be lost.
    BackupDataFile(path("c.csv"), path("nofolder/c.bak"), true, true);
    EXPECT_EQ(readFile(path("c.csv")), "rows");
    EXPECT_EQ(env.boxes.shown().size(), 1u);  // the copy's own box
}

TEST(PathParts, NamesFoldersAndSeparators)
{
    using namespace std::string_literals;
    // Without the extension the name ends at its first dot, so "a.b.csv" gives "a" and not "a.b".
    EXPECT_EQ(FileNameOf("C:\\dat\\a.b.csv", false), "a");
    EXPECT_EQ(FileNameOf("/r/Dat/a.b.csv", true), "a.b.csv");
    // The s suffix keeps the characters behind the NUL in the string, which a plain literal would
    // lose.
    EXPECT_EQ(FileNameOf("/r/x.txt\0junk"s, true), "x.txt");
    EXPECT_EQ(FileNameOf("plain", false), "plain");
    EXPECT_EQ(UrlFolder("ftp://host/in/a.csv"), "ftp://host/in/");
    EXPECT_EQ(UrlFolder("a.csv"), "");
    // The added separator follows the style of the path: a slash here, a backslash for "C:\\Dat".
    EXPECT_EQ(WithBackslash("/r/Dat"), "/r/Dat/");
    EXPECT_EQ(WithBackslash("/r/Dat/"), "/r/Dat/");
    EXPECT_EQ(WithBackslash("C:\\Dat"), "C:\\Dat\\");
    EXPECT_EQ(WithBackslash(""), "");
}

TEST(Patterns, WindowsWildcards)
{
    EXPECT_TRUE(MatchesPattern("MP001.101", "MP*.*"));
    // "*.*" also matches a name without a dot, as Windows does.
    EXPECT_TRUE(MatchesPattern("mpx", "MP*.*"));
    EXPECT_TRUE(MatchesPattern("a.csv", "?.CSV"));
    // "?" stands for exactly one character, so the two of "ab" do not fit.
    EXPECT_FALSE(MatchesPattern("ab.csv", "?.csv"));
    EXPECT_FALSE(MatchesPattern("XMP", "MP*"));
}

TEST_F(Files, SortSendLineJoinsTheFieldsAndAppendsTheLine)
{
    env.setSettings("[PATH]\nSODESIGNATION=" + path("sort.txt") + "\n");
    writeFile(path("sort.txt"), "first\r\n");
    std::string rest = "3,出庫先";
    EXPECT_EQ(AppendSortSendLine("A01", "B02", rest, 1), 0);
    // The third argument goes in as the tail of the line and comes back as the whole line.
    EXPECT_EQ(rest, "A01,B02,3,出庫先");
    // The file's bytes are converted to UTF-8 before comparing; the line is added behind the
    // existing one and ends with CR LF.
    EXPECT_EQ(platform::text::utf8(readFile(path("sort.txt"))), "first\r\nA01,B02,3,出庫先\r\n");
    std::string untouched = "x";
    // Mode 0 writes nothing and shows no box; an unknown mode such as 5 brings the critical one.
    AppendSortSendLine("a", "b", untouched, 0);
    EXPECT_EQ(untouched, "x");
    AppendSortSendLine("a", "b", untouched, 5);
    ASSERT_EQ(env.boxes.shown().size(), 1u);
    EXPECT_EQ(env.boxes.shown()[0].text, "Error Data!");
    EXPECT_EQ(env.boxes.shown()[0].icon, platform::ui::Icon::Critical);
}

TEST_F(Files, FormatFileMissingWarns)
{
    EXPECT_EQ(LoadFormatFile(path("none.fmt"), true), -1);
    EXPECT_EQ(env.boxes.shown().at(0).text, "フォーマットファイルが存在しません！\r" + path("none.fmt"));
    EXPECT_EQ(LoadFormatFile(path("none.fmt"), false), -1);
    // Still one box: the second call failed in the same way but was told not to warn.
    EXPECT_EQ(env.boxes.shown().size(), 1u);
}

}  // namespace
}  // namespace values
