// The FTP client against the loopback server of the test run, each test in a
// folder of its own below the server's root.
#include "platform/ftp.h"
#include "platform/testing.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

namespace platform::ftp {
namespace {

namespace fs = std::filesystem;
using platform::testing::readFile;
using platform::testing::writeFile;

// Gives each test a new folder on the server and one on the local disk. remote and onServer name
// the same file from two sides, as the client asks for it and as the disk behind the server holds
// it, so a test can check a transfer without using the client again.
class FtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FTP_TEST_OR_SKIP(server);
        server_ = *server;
        folder_ = std::string("platform-ftp-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                  std::to_string(std::random_device{}());
        fs::create_directories(server_.root / folder_);
    }
    void TearDown() override
    {
        std::error_code ec;
        // TearDown also runs when SetUp skips the test. folder_ is then still empty and the path
        // would be the server's root itself, so nothing may be removed.
        if (!folder_.empty()) fs::remove_all(server_.root / folder_, ec);
    }
    Server login() const
    {
        return Server{.host = server_.host, .port = server_.port, .user = server_.user, .password = server_.password};
    }
    std::string remote(const std::string& name) const { return "/" + folder_ + "/" + name; }
    fs::path onServer(const std::string& name) const { return server_.root / folder_ / name; }

    platform::testing::FtpServer server_;
    std::string folder_;
    platform::testing::TempDir local_;
};

TEST_F(FtpTest, PutGetListRenameAndRemoveMoveTheBytesAsTheyAre)
{
    // Holds CR LF ends, two bytes that are not valid UTF-8 and a run of 70000 bytes, more than
    // libcurl hands over in one block (16384 bytes at most), so the download is put together from
    // several.
    const std::string bytes = std::string("a,b\r\n\x82\xa0,c\r\n") + std::string(70000, 'x') + "\r\n";
    writeFile(local_ / "up.txt", bytes);
    Session s(login());
    ASSERT_TRUE(s.put((local_ / "up.txt").string(), remote("one.csv"), Type::Binary)) << "put";
    EXPECT_EQ(readFile(onServer("one.csv")), bytes);

    ASSERT_TRUE(s.get(remote("one.csv"), (local_ / "down.txt").string(), Type::Binary));
    EXPECT_EQ(readFile(local_ / "down.txt"), bytes);

    std::vector<std::string> names;
    ASSERT_TRUE(s.list("/" + folder_ + "/", names));
    EXPECT_EQ(names, std::vector<std::string>{"one.csv"});

    ASSERT_TRUE(s.rename(remote("one.csv"), remote("one.csv.20260203090000")));
    EXPECT_FALSE(fs::exists(onServer("one.csv")));
    EXPECT_EQ(readFile(onServer("one.csv.20260203090000")), bytes);

    ASSERT_TRUE(s.remove(remote("one.csv.20260203090000")));
    EXPECT_FALSE(fs::exists(onServer("one.csv.20260203090000")));
    // names still holds one.csv from the listing above, so it comes out empty only if list clears
    // it.
    ASSERT_TRUE(s.list("/" + folder_ + "/", names));
    EXPECT_TRUE(names.empty());
}

TEST_F(FtpTest, AFailedDownloadKeepsTheOldLocalFile)
{
    writeFile(local_ / "kept.txt", "old");
    Session s(login());
    Result r = s.get(remote("missing.csv"), (local_ / "kept.txt").string(), Type::Ascii);
    EXPECT_FALSE(r);
    // The login works and the transfer after it fails, the case that connected tells apart.
    EXPECT_TRUE(r.connected) << r.error;
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(readFile(local_ / "kept.txt"), "old");
    // get opens the part file before it asks the server, so there is one to clean up here.
    EXPECT_FALSE(fs::exists(local_ / "kept.txt.part"));
}

TEST_F(FtpTest, AnAsciiDownloadHoldsItsLinesWithCrLf)
{
    // Lines that already end in CR LF must not gain a second CR, the long line spans several
    // blocks, and the last line has no line end and must not be given one.
    const std::string lines = std::string("a,b\r\nc\r\n") + std::string(100000, 'y') + "\r\nlast";
    writeFile(onServer("lines.csv"), lines);
    writeFile(onServer("unix.csv"), "u1\nu2\n");
    Session s(login());
    ASSERT_TRUE(s.get(remote("lines.csv"), (local_ / "lines.txt").string(), Type::Ascii));
    EXPECT_EQ(readFile(local_ / "lines.txt"), lines);
    ASSERT_TRUE(s.get(remote("unix.csv"), (local_ / "unix.txt").string(), Type::Ascii));
    EXPECT_EQ(readFile(local_ / "unix.txt"), "u1\r\nu2\r\n");
}

TEST_F(FtpTest, RenamingAMissingFileFails)
{
    Session s(login());
    EXPECT_FALSE(s.rename(remote("none.csv"), remote("none.csv.1")));
    EXPECT_FALSE(s.remove(remote("none.csv")));
}

TEST_F(FtpTest, ACommandBrokenByALineBreakIsNeverSent)
{
    writeFile(onServer("victim.csv"), "keep");
    Session s(login());
    // Unchecked, the first path would read as an RNFR up to the line break and then as a DELE of
    // victim.csv. connected stays false because the path is refused before perform is reached.
    Result r = s.rename(remote("x\r\nDELE ") + remote("victim.csv"), remote("y"));
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.connected);
    EXPECT_EQ(readFile(onServer("victim.csv")), "keep");
}

TEST_F(FtpTest, AWrongPasswordFailsWithoutShowingIt)
{
    Server wrong = login();
    wrong.password = "Secret-Pw-71";
    writeFile(local_ / "up.txt", "x");
    Session s(wrong);
    Result r = s.put((local_ / "up.txt").string(), remote("no.csv"), Type::Binary);
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.connected);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.error.find("Secret-Pw-71"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(onServer("no.csv")));
    EXPECT_EQ(starred("Secret-Pw-71"), "************");
}

TEST_F(FtpTest, APortWithNothingListeningFailsWithinTheConnectTimeOut)
{
    Server down = login();
    down.port = platform::testing::unusedLoopbackPort();
    down.connectTimeout = std::chrono::milliseconds(1500);
    std::vector<std::string> names;
    const auto start = std::chrono::steady_clock::now();
    Result r = Session(down).list("/", names);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.connected);
    EXPECT_LT(took, std::chrono::seconds(5));
}

// Whether the process has a library of that name mapped.
bool mapped(const std::string& name)
{
    // The '/' in front makes the name match from the start of a path part, and the end is left
    // open, so "libcurl" finds libcurl.so.4 as well.
    return readFile("/proc/self/maps").find("/" + name) != std::string::npos;
}

// Each check below runs in a process of its own, started afresh (a process
// binds the client library once): 0 when all held, else the number of the
// first check that failed, with the texts it saw on standard error.
int loadedByTheFirstSession()
{
    if (mapped("libcurl")) return 1;
    // Making a session loads the library but connects to nothing, so the unused port plays no
    // part.
    Session s(
        Server{.host = "127.0.0.1", .port = platform::testing::unusedLoopbackPort(), .user = "u", .password = "p"});
    if (!s.ready()) return 2;
    if (!mapped("libcurl")) return 3;
    return 0;
}

int everyCallFailsWithoutTheLibrary()
{
    platform::testing::TempDir local;
    writeFile(local / "kept.txt", "old");
    // Must come before the first session, which fixes the library for the whole process.
    useClientLibrary("libcurl-not-installed.so.4");
    Session s(
        Server{.host = "127.0.0.1", .port = platform::testing::unusedLoopbackPort(), .user = "u", .password = "pw-55"});
    if (s.ready()) return 1;
    std::vector<std::string> names{"stale"};
    const Result results[] = {
        s.list("/in/", names),
        s.get("/in/a.csv", (local / "kept.txt").string(), Type::Ascii),
        s.put((local / "kept.txt").string(), "/out/a.csv", Type::Binary),
        s.remove("/in/a.csv"),
        s.rename("/in/a.csv", "/in/b.csv"),
    };
    // Each call owns three numbers: list 2 to 4, get 5 to 7, put 8 to 10, remove 11 to 13, rename
    // 14 to 16. The two checks after the loop then return 17 and 18.
    int check = 2;
    for (const Result& r : results) {
        std::fprintf(stderr, "%s\n", r.error.c_str());
        if (r.ok || r.connected) return check;
        if (r.error.find("libcurl-not-installed.so.4") == std::string::npos) return check + 1;
        if (r.error.find("install") == std::string::npos) return check + 2;
        check += 3;
    }
    if (!names.empty()) return check;
    if (readFile(local / "kept.txt") != "old" || fs::exists(local / "kept.txt.part")) return check + 1;
    return 0;
}

class ClientLibrary : public ::testing::Test {
protected:
    // The threadsafe style starts the test program again for the child. A plain fork would inherit
    // a libcurl that an earlier test had already loaded, and the check that it is not yet mapped
    // would fail.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ClientLibrary, IsLoadedByTheFirstSessionNotWithTheProgram)
{
    EXPECT_EXIT(_exit(loadedByTheFirstSession()), ::testing::ExitedWithCode(0), "");
}

TEST_F(ClientLibrary, MissingEveryCallFailsSayingWhichLibraryAndWhatToDo)
{
    // The pattern is looked for in what the child wrote to standard error. _exit flushes no
    // buffers, but stderr is unbuffered, so the texts still arrive.
    EXPECT_EXIT(_exit(everyCallFailsWithoutTheLibrary()), ::testing::ExitedWithCode(0),
                "the FTP client could not be started: the FTP client library");
}

}  // namespace
}  // namespace platform::ftp
