// The embedded installation: scripts/make-install lays out a root whose DSN
// reaches a SQLite file with the warehouse tables, and keeps what is there
// when it runs again.
#include "labelformat/fmt.h"
#include "labelformat/tests/installed_formats.h"
#include "platform/ini.h"
#include "platform/testing.h"
#include "platform/text.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace platform::testing;

namespace {

int makeInstall(const fs::path& root)
{
    std::string cmd = (sourceDir() / "scripts" / "make-install").string() + " '" + root.string() + "' > /dev/null";
    return std::system(cmd.c_str());
}

TEST(MakeInstall, LaysOutTheRootWithAWorkingDsnAndKeepsDataOnRerun)
{
    TempDir dir;
    fs::path root = dir / "site";
    ASSERT_EQ(makeInstall(root), 0);
    for (auto* sub : {"Ini", "Dat", "Tmp", "Exe", "Rft"}) EXPECT_TRUE(fs::is_directory(root / sub)) << sub;

    std::string ksb = (root / "Ini" / "KSB.ini").string();
    std::string dsn = platform::ini::readString(ksb, "DataSource", "DSN");
    ASSERT_FALSE(dsn.empty());
    EXPECT_EQ(platform::ini::readInt(ksb, "DataSource", "DBTYPE", -1), 0);

    ::setenv("ODBCINI", (root / "Ini" / "odbc.ini").c_str(), 1);
    odbcQuery(dsn, "INSERT INTO t_sysconfig (section_id, key_id, key_value) VALUES ('SYSTEM', 'K', 'V')");
    platform::ini::writeString(ksb, "SYSTEM", "MINE", "1");

    ASSERT_EQ(makeInstall(root), 0);
    auto rows = odbcQuery(dsn, "SELECT key_value FROM t_sysconfig WHERE key_id = 'K'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "V");
    EXPECT_EQ(platform::ini::readString(ksb, "SYSTEM", "MINE"), "1");
    EXPECT_EQ(odbcQuery(dsn, "PRAGMA journal_mode")[0][0], "wal");
}

// With the build's make-formats, a new root gets the formats its settings
// name: every [Format] key of KSB.ini names a format file of Rft, and the
// shipping screen's two formats, which it opens by their names, are in Fmt.
TEST(MakeInstall, WritesEveryFormatItsSettingsName)
{
    TempDir dir;
    const fs::path root = dir / "site";
    ASSERT_EQ(labelformat::testing::MakeInstallWithFormats(root), 0);
    EXPECT_TRUE(fs::is_directory(root / "Fmt"));
    auto readsAsFormat = [](const fs::path& path) {
        return fs::is_regular_file(path) && labelformat::readFormat(readFile(path)).fault == labelformat::Fault::None;
    };
    for (const char* name : {"出荷仕分.FMT", "明細リスト.FMT"}) EXPECT_TRUE(readsAsFormat(root / "Fmt" / name)) << name;

    const auto keys = platform::ini::Document::parse(readFile(root / "Ini" / "KSB.ini")).entries("Format");
    std::vector<std::string> named;
    for (const auto& [key, file] : keys) {
        named.push_back(key);
        EXPECT_FALSE(file.empty()) << key;
        EXPECT_EQ(file.find_first_of("/\\"), std::string::npos) << key << "=" << file;
        EXPECT_TRUE(readsAsFormat(root / "Rft" / file)) << key << "=" << file;
    }
    // Among them the formats of the daily close's day reports and of the
    // print triggers.
    for (const char* key : {"InputDayReport", "OutputDayReport", "ItemDetail", "ItemDetailRZ", "SupplyList"})
        EXPECT_NE(std::find(named.begin(), named.end(), key), named.end()) << key;
}

// A rerun adds the default keys a settings file lacks and keeps the ones it
// holds, whatever their letter case.
TEST(MakeInstall, AddsMissingDefaultKeysAndKeepsThePresentOnes)
{
    TempDir dir;
    const fs::path root = dir / "site";
    fs::create_directories(root / "Ini");
    const std::string ksb = (root / "Ini" / "KSB.ini").string();
    writeFile(ksb, "[DataSource]\r\nDSN=PallexoII\r\n[memoset]\r\norderno=Slip\r\n");
    ASSERT_EQ(makeInstall(root), 0);
    EXPECT_EQ(platform::ini::readString(ksb, "MEMOSET", "ORDERNO"), "Slip");
    EXPECT_EQ(platform::ini::readString(ksb, "MEMOSET", "TXT_LOTNO"), platform::text::cp932("ロットNo"));
    EXPECT_EQ(platform::ini::readString(ksb, "SYSTEM", "NUMPRECISION"), "0");
    const std::string once = readFile(ksb);
    ASSERT_EQ(makeInstall(root), 0);
    EXPECT_EQ(readFile(ksb), once);
}

// A fresh root carries the field captions of every exchange layout, one a
// field in the order of the field numbers its import or export reads, so
// that the layout editor offers them; the result-file import starts off.
TEST(MakeInstall, CarriesTheFieldsOfEveryExchangeLayout)
{
    TempDir dir;
    const fs::path root = dir / "site";
    ASSERT_EQ(makeInstall(root), 0);
    const std::string ksb = (root / "Ini" / "KSB.ini").string();
    struct Layout {
        int mode;
        std::size_t fields;
        std::vector<std::pair<std::size_t, const char*>> anchors;  // field number, caption
    };
    const Layout layouts[] = {
        {1, 19, {{1, "伝票番号"}, {5, "仕入先コード"}, {8, "部品コード"}, {9, "部品型式"}, {13, "指示数"}, {18, "入庫指示備考4"}}},
        {2, 20, {{5, "出庫先コード"}, {8, "部品コード"}, {13, "指示数"}, {15, "ケース入数"}, {19, "出庫指示備考4"}}},
        {3, 29, {{8, "部品コード"}, {13, "指示数"}, {14, "実績数"}, {24, "部品備考1"}, {29, "【スキップ】"}}},
        {4, 29, {{5, "出庫先コード"}, {14, "実績数"}, {19, "実績日"}, {29, "【スキップ】"}}},
        {5, 13, {{1, "倉庫番号"}, {3, "部品コード"}, {7, "在庫数"}}},
        {6, 21, {{7, "在庫数"}, {14, "部品名称"}, {21, "部品備考5"}}},
        {7, 29, {{1, "部品コード"}, {2, "部品型式"}, {22, "倉庫番号"}, {23, "棚番"}, {29, "有効期限"}}},
        {14, 9, {{1, "出庫先コード"}, {9, "備考"}}},
        {15, 9, {{1, "仕入先コード"}, {9, "備考"}}},
        {16, 7, {{2, "製品コード"}, {4, "指示数"}}},
        {17, 10, {{1, "製品コード"}, {10, "倉庫番号"}}},
        {18, 7, {{1, "製品コード"}, {2, "原料コード"}, {3, "数量"}}},
        {19, 13, {{8, "原材料コード"}, {11, "指示数"}, {13, "明細番号"}}},
        {21, 18, {{8, "製品コード"}, {13, "指示数"}}},
        {22, 19, {{8, "製品コード"}, {15, "ケース入数"}}},
        {23, 25, {{14, "実績数"}, {25, "【スキップ】"}}},
        {24, 29, {{14, "実績数"}, {29, "【スキップ】"}}},
        {25, 30, {{1, "配合指示番号"}, {2, "バッチ番号"}, {21, "計量値"}, {27, "製品区分"}, {29, "コメント"}}},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.mode);
        const std::string list =
            platform::text::utf8(platform::ini::readString(ksb, "SET", std::to_string(l.mode) + "SETDATA"));
        std::vector<std::string> captions;
        for (std::size_t at = 0;;) {
            const std::size_t comma = list.find(',', at);
            captions.push_back(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        ASSERT_EQ(captions.size(), l.fields) << list;
        for (const std::string& c : captions) EXPECT_FALSE(c.empty()) << list;
        for (const auto& [number, caption] : l.anchors) EXPECT_EQ(captions[number - 1], caption) << number;
    }
    EXPECT_EQ(platform::ini::readString(ksb, "SYSTEM", "TIMER"), "0");
}

// A new installation has one administrator, whose password only the owner
// can read; a rerun keeps the users as they are.
TEST(MakeInstall, SeedsOneAdministratorOnce)
{
    TempDir dir;
    fs::path root = dir / "site";
    ASSERT_EQ(makeInstall(root), 0);
    const fs::path note = root / "Ini" / "first-admin.txt";
    ASSERT_TRUE(fs::exists(note));
    EXPECT_EQ(fs::status(note).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    const std::string text = readFile(note);
    const std::string password = text.substr(text.find("password: ") + 10, 10);
    ASSERT_EQ(password.size(), 10u);

    ::setenv("ODBCINI", (root / "Ini" / "odbc.ini").c_str(), 1);
    const std::string dsn = platform::ini::readString((root / "Ini" / "KSB.ini").string(), "DataSource", "DSN");
    auto rows = odbcQuery(dsn, "SELECT id, password, userlevel FROM t_person");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "admin");
    EXPECT_EQ(rows[0][1], password);
    EXPECT_EQ(rows[0][2], "0");

    odbcQuery(dsn, "UPDATE t_person SET password = 'changed'");
    ASSERT_EQ(makeInstall(root), 0);
    rows = odbcQuery(dsn, "SELECT password FROM t_person");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "changed");
}

// The dynamic section's search paths of an ELF file as readelf prints them
// ("RUNPATH" or "RPATH" and the path list), one a line; empty for a file
// that is no ELF file or names none.
std::vector<std::string> searchPaths(const fs::path& file)
{
    const std::string cmd = "readelf -d '" + file.string() + "' 2>/dev/null";
    std::FILE* out = ::popen(cmd.c_str(), "r");
    if (!out) return {};
    std::vector<std::string> paths;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        const std::string text = line;
        for (const char* tag : {"(RUNPATH)", "(RPATH)"}) {
            const std::size_t at = text.find(tag), open = text.find('[', at), close = text.rfind(']');
            if (at != std::string::npos && open != std::string::npos && close != std::string::npos && close > open)
                paths.push_back(std::string(tag) + " " + text.substr(open + 1, close - open - 1));
        }
    }
    ::pclose(out);
    return paths;
}

bool isElf(const fs::path& file)
{
    const std::string head = readFile(file).substr(0, 4);
    return head ==
           "\x7f"
           "ELF";
}

// An installation's programs and libraries find their neighbours in Exe
// and nowhere else: a build folder named in them could lend them a stale
// or missing library once the build moves on or goes.
TEST(MakeInstall, InstalledProgramsAndLibrariesSearchTheirOwnFolderAlone)
{
    ASSERT_EQ(std::system("command -v readelf > /dev/null"), 0) << "readelf (binutils) is missing";
    TempDir dir;
    const fs::path root = dir / "site", bin = dir / "bin";
    fs::create_directories(bin);
    writeFile(bin / "lpstat", "#!/bin/sh\necho 'no system default destination'\n");
    fs::permissions(bin / "lpstat", fs::perms::owner_all);
    const std::string cmd =
        "PATH='" + bin.string() + "':\"$PATH\" '" + (sourceDir() / "scripts" / "make-install").string() + "' '" +
        root.string() + "' --build '" + buildExeDir().parent_path().string() + "' --admin-password a1 > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int elves = 0;
    bool sawProgram = false;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Exe")) {
        if (!entry.is_regular_file() || !isElf(entry.path())) continue;
        ++elves;
        const std::vector<std::string> paths = searchPaths(entry.path());
        const std::vector<std::string> own{"(RUNPATH) $ORIGIN"};
        // A file that needs no neighbour may name no path at all.
        if (entry.path().filename() == "PallexoII") {
            sawProgram = true;
            EXPECT_EQ(paths, own);
        } else if (!paths.empty()) {
            // The printer plug-ins are built in a folder of their own beside
            // the build's Exe and find it as $ORIGIN/../Exe: in an
            // installation's Exe that is their own folder again.
            const std::vector<std::string> plugIn{"(RUNPATH) $ORIGIN:$ORIGIN/../Exe"};
            if (entry.path().filename().string().rfind("libYVPR", 0) == 0)
                EXPECT_TRUE(paths == own || paths == plugIn) << entry.path() << ": " << paths.front();
            else
                EXPECT_EQ(paths, own) << entry.path();
        }
    }
    EXPECT_TRUE(sawProgram) << "no PallexoII in " << (root / "Exe");
    EXPECT_GT(elves, 1);
}

// Other local users read every program's arguments in /proc: the password
// given to make-install reaches sqlite3 on its standard input only.
TEST(MakeInstall, TheAdministratorPasswordStaysOffTheCommandLine)
{
    TempDir dir;
    const fs::path bin = dir / "bin", calls = dir / "sqlite3-calls";
    writeFile(bin / "sqlite3", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + calls.string() + "'\nexec " +
                                   std::string(SQLITE3_PROGRAM) + " \"$@\"\n");
    fs::permissions(bin / "sqlite3", fs::perms::owner_all);
    const std::string cmd = "PATH='" + bin.string() + "':\"$PATH\" WMS_ADMIN_PASSWORD=Qz8w2Kp7 " +
                            (sourceDir() / "scripts" / "make-install").string() + " '" + (dir / "site").string() +
                            "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const std::string argv = readFile(calls);
    EXPECT_NE(argv.find("PallexoII.db"), std::string::npos) << argv;  // the wrapper did run
    EXPECT_EQ(argv.find("Qz8w2Kp7"), std::string::npos) << argv;
    ::setenv("ODBCINI", (dir / "site" / "Ini" / "odbc.ini").c_str(), 1);
    const auto rows = odbcQuery("PallexoII", "SELECT password FROM t_person WHERE id = 'admin'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "Qz8w2Kp7");
}

// The generated password is ten hexadecimal digits; some of them read as
// numbers ("8508e42398" is 8508 x 10^42398), and a number would be stored
// in its place.
class PasswordsLikeNumbers : public ::testing::TestWithParam<const char*> {};

TEST_P(PasswordsLikeNumbers, AreStoredAsTyped)
{
    TempDir dir;
    const std::string cmd = "WMS_ADMIN_PASSWORD=" + std::string(GetParam()) + " " +
                            (sourceDir() / "scripts" / "make-install").string() + " '" + (dir / "site").string() +
                            "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ::setenv("ODBCINI", (dir / "site" / "Ini" / "odbc.ini").c_str(), 1);
    const auto rows = odbcQuery("PallexoII", "SELECT password, typeof(password) FROM t_person WHERE id = 'admin'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], GetParam());
    EXPECT_EQ(rows[0][1], "text");
}

INSTANTIATE_TEST_SUITE_P(MakeInstall, PasswordsLikeNumbers, ::testing::Values("8508e42398", "0012345678", "1e5", "42"));

}  // namespace
