// FTP exchange paths against the loopback server of the test run, each test
// in a folder of its own below the server's root; the login from [FTPSET].
#include "warehouse/exchange/ftp_paths.h"
#include "exchange_fixture.h"
#include "platform/test_cases.h"
#include "platform/ftp.h"

#include <functional>

namespace exchange {
namespace {

namespace fs = std::filesystem;
using namespace exchange::testing;
using platform::testing::readFile;
using platform::testing::writeFile;

// The suffix that clock_ below yields, 9:00:00 on 3 February 2026. The two must be changed
// together.
constexpr const char* kStamp = ".20260203090000";

// The location parsed from a path is state shared by the program: CheckFtpPath fills it, and the
// send or receive that follows uses it. The tests therefore check a path before each transfer.
class FtpPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first because the settings and the clock must be in place before anything is read
        // from them.
        frame::testing::resetProgram(root_, clock_);
        FTP_TEST_OR_SKIP(server);
        // The folder carries the test's name, so files left by one test cannot match the pattern
        // of another.
        ftp_.make(*server, std::string("exchange-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        server_ = *server;
        folder_ = ftp_.name();
        login(server_.password, std::to_string(server_.port));
        // Cleared so that no host or port from an earlier test is taken for this one's.
        FtpLocation() = {};
    }
    void login(const std::string& password, const std::string& port)
    {
        // Writes the complete settings anew; a second login in a test replaces the one from SetUp.
        writeSettings(root_, ftp_.login(password, port));
    }
    std::string location(const std::string& name, bool withPort = false) const { return ftp_.location(name, withPort); }
    fs::path onServer(const std::string& name) const { return ftp_.onServer(name); }
    // Serves both directions: the source of a send and the target of a receive.
    std::string work() const { return (root_.tmp() / "ftp.tmp").string(); }
    // Joins the boxes into one text, for a search across them and for the output of a failed
    // check.
    std::string boxes() const
    {
        std::string all;
        for (const auto& b : boxes_.shown()) all += b.text + "\n";
        return all;
    }
    std::string logged() const
    {
        std::string all;
        for (const auto& l : log_.lines) all += l.text + "\n";
        return all;
    }

    platform::testing::TempRoot root_;
    // Stands still, so the stamped names can be compared as fixed texts.
    platform::FixedClock clock_{platform::makeLocalTime(2026, 2, 3, 9, 0, 0)};
    FtpFolder ftp_;
    platform::testing::FtpServer server_;
    std::string folder_;
    frame::testing::LogRecorder log_;
    platform::ui::ScriptedResponder boxes_;
};

TEST_F(FtpPathTest, APatternReceiveRenamesTheFileSoTheNextReceiveGetsTheNext)
{
    writeFile(onServer("a.csv"), "A1\r\nA2\r\n");
    writeFile(onServer("b.csv"), "B1\r\n");
    writeFile(onServer("c.txt"), "not matched");
    std::set<std::string> taken;
    for (int i = 0; i < 2; ++i) {
        // Needed in each round, since a receive puts the found name into the location and clears
        // the host.
        ASSERT_NE(CheckFtpPath(location("*.csv")), 0);
        std::string found;
        ASSERT_EQ(FtpReceiveFile(work(), false, found), work()) << boxes();
        // Either file may come first, because the order in which a server lists its files is not
        // fixed.
        ASSERT_TRUE(found == "a.csv" || found == "b.csv") << found;
        EXPECT_EQ(readFile(work()), found == "a.csv" ? "A1\r\nA2\r\n" : "B1\r\n");
        EXPECT_FALSE(fs::exists(onServer(found)));
        // The new name ends in digits and no longer fits *.csv, which is why the next round finds
        // the other file.
        EXPECT_TRUE(fs::exists(onServer(found + kStamp)));
        EXPECT_EQ(FtpLocation().remotePath, "/" + folder_ + "/" + found);
        EXPECT_TRUE(FtpLocation().host.empty());
        taken.insert(found);
    }
    // Two different names in two rounds: no file was received twice.
    EXPECT_EQ(taken.size(), 2u);
    // Nothing left: an empty result and no box; quiet, the message.
    ASSERT_NE(CheckFtpPath(location("*.csv")), 0);
    std::string found;
    EXPECT_EQ(FtpReceiveFile(work(), false, found), "");
    EXPECT_TRUE(boxes_.shown().empty()) << boxes();
    ASSERT_NE(CheckFtpPath(location("*.csv")), 0);
    // With true as second argument the message is the return value and no box is shown. It names
    // the pattern, as no file was found.
    EXPECT_EQ(FtpReceiveFile(work(), true, found),
              "FTPサーバーからファイル【/" + folder_ +
                  "/*.csv】の受信は失敗しました！\r受信ファイル名とパスを確認して下さい。");
    EXPECT_EQ(readFile(onServer("c.txt")), "not matched");
}

TEST_F(FtpPathTest, AFileWhoseRenameFailsIsNotReceived)
{
    writeFile(onServer("plan.csv"), "P\r\n");
    // A folder with something in it occupies the stamped name, so the server cannot rename the
    // file to it.
    fs::create_directories(onServer(std::string("plan.csv") + kStamp) / "full");
    ASSERT_NE(CheckFtpPath(location("plan.csv")), 0);
    std::string found;
    EXPECT_EQ(FtpReceiveFile(work(), false, found), "");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "FTPサーバー側のファイル名の変更が失敗しました！");
    // The data must not stay behind locally: the file is still on the server under its old name
    // and would be received again.
    EXPECT_FALSE(fs::exists(work()));
    EXPECT_EQ(readFile(onServer("plan.csv")), "P\r\n");
}

TEST_F(FtpPathTest, ASendKeepsTheOldFileUnderItsStampedName)
{
    writeFile(onServer("result.csv"), "old\r\n");
    writeFile(work(), "new\r\n");
    ASSERT_NE(CheckFtpPath(location("result.csv")), 0);
    // A successful send answers the local path it was given; an empty text means failure.
    EXPECT_EQ(FtpSendFile(work(), false), work()) << boxes();
    EXPECT_EQ(readFile(onServer("result.csv")), "new\r\n");
    EXPECT_EQ(readFile(onServer(std::string("result.csv") + kStamp)), "old\r\n");
    // A first send has nothing to keep.
    ASSERT_NE(CheckFtpPath(location("first.csv")), 0);
    // Nothing is there to rename, and that must not count as a failed rename.
    EXPECT_EQ(FtpSendFile(work(), false), work());
    EXPECT_EQ(readFile(onServer("first.csv")), "new\r\n");
    EXPECT_TRUE(boxes_.shown().empty()) << boxes();
}

TEST_F(FtpPathTest, AnOldFileThatCannotBeKeptIsNotWrittenOver)
{
    writeFile(onServer("result.csv"), "unread\r\n");
    // Blocks the stamped name as in the receive test, so the old file cannot be put aside.
    fs::create_directories(onServer(std::string("result.csv") + kStamp) / "full");
    writeFile(work(), "new\r\n");
    ASSERT_NE(CheckFtpPath(location("result.csv")), 0);
    EXPECT_EQ(FtpSendFile(work(), false), "");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, "FTPサーバー側のファイル名の変更が失敗しました！");
    // The rename comes before the upload. Results the host has not yet read are worth more than a
    // send that can be repeated.
    EXPECT_EQ(readFile(onServer("result.csv")), "unread\r\n");
}

TEST_F(FtpPathTest, APortInThePathGoesBeforeTheSetting)
{
    // The setting names a port where nobody listens, so the send can succeed through the port in
    // the path alone.
    login(server_.password, std::to_string(platform::testing::unusedLoopbackPort()));
    writeFile(work(), "x\r\n");
    ASSERT_NE(CheckFtpPath(location("port.csv", true)), 0);
    EXPECT_EQ(FtpLocation().port, std::to_string(server_.port));
    EXPECT_EQ(FtpSendFile(work(), false), work()) << boxes();
    EXPECT_EQ(readFile(onServer("port.csv")), "x\r\n");
    // A port from a path counts for one transfer; kept, it would override the setting for the next
    // path.
    EXPECT_TRUE(FtpLocation().port.empty());
}

TEST_F(FtpPathTest, AnEmptyHostTakesTheSettingsAddress)
{
    writeFile(work(), "y\r\n");
    // With no host between the slashes the location's host stays empty and the send takes the
    // address from the login settings. The answer is -1, still different from 0 and so still FTP.
    ASSERT_EQ(CheckFtpPath("ftp:///" + folder_ + "/nohost.csv"), -1);
    EXPECT_EQ(FtpLocation().host, "");
    EXPECT_EQ(FtpSendFile(work(), false), work()) << boxes();
    EXPECT_EQ(readFile(onServer("nohost.csv")), "y\r\n");
}

TEST_F(FtpPathTest, AWrongPasswordShowsStarsAndNeverThePassword)
{
    const std::string secret = "Wrong-Secret-93";
    login(secret, std::to_string(server_.port));
    writeFile(work(), "z\r\n");
    // One expected text for both ways of telling: shown in a box by the send, returned by the
    // quiet receive. Server and user are named, the password is not.
    const std::string message = "FTPサーバーに接続できません！\rFTPサーバーアドレス【" + server_.host + "】、ID【" +
                                server_.user + "】とパスワード【********】を確認して下さい。";
    ASSERT_NE(CheckFtpPath(location("no.csv")), 0);
    EXPECT_EQ(FtpSendFile(work(), false), "");
    ASSERT_EQ(boxes_.shown().size(), 1u);
    EXPECT_EQ(boxes_.shown()[0].text, message);
    ASSERT_NE(CheckFtpPath(location("no.csv")), 0);
    std::string found;
    EXPECT_EQ(FtpReceiveFile(work(), true, found), message);
    EXPECT_FALSE(fs::exists(onServer("no.csv")));
    // Makes the search below mean something: an empty log would hold no password either.
    EXPECT_FALSE(log_.lines.empty());
    EXPECT_EQ(boxes().find(secret), std::string::npos);
    EXPECT_EQ(logged().find(secret), std::string::npos) << logged();
}

TEST_F(FtpPathTest, APortWithNothingListeningFailsAtOnce)
{
    login(server_.password, std::to_string(platform::testing::unusedLoopbackPort()));
    writeFile(work(), "z\r\n");
    ASSERT_NE(CheckFtpPath(location("down.csv")), 0);
    // Quiet, so the connection failure comes back as text and the box list stays empty.
    const std::string message = FtpSendFile(work(), true);
    EXPECT_NE(message.find("FTPサーバーに接続できません！"), std::string::npos) << message;
    EXPECT_TRUE(boxes_.shown().empty());
}

TEST_F(FtpPathTest, APortThatIsNoWholeNumberNamesItsSetting)
{
    // A number followed by a letter must be refused as a whole, not read as 21.
    login(server_.password, "21a");
    writeFile(work(), "z\r\n");
    ASSERT_NE(CheckFtpPath(location("p.csv")), 0);
    std::string message = FtpSendFile(work(), true);
    EXPECT_NE(message.find("【21a】"), std::string::npos) << message;
    EXPECT_NE(message.find("[FTPSET] PORT"), std::string::npos) << message;
    // The path's port goes before the setting, which still holds 21a. The message must therefore
    // quote 2x and point at the path.
    ASSERT_NE(CheckFtpPath("ftp://" + server_.host + ":2x/" + folder_ + "/p.csv"), 0);
    std::string found;
    message = FtpReceiveFile(work(), true, found);
    EXPECT_NE(message.find("【2x】"), std::string::npos) << message;
    EXPECT_NE(message.find("FTPパスのポート"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(onServer("p.csv")));
}

// Without the FTP client library the exchange says it cannot open the
// connection and its log says which library is missing and what to do.
// The library is bound once a process, so the check runs in one of its own.
int sendWithoutTheClientLibrary(const std::string& work, const std::function<std::string()>& boxes,
                                const std::function<std::string()>& logged)
{
    // Has to come before the first transfer of this process, because the library stays bound once
    // it is loaded. The caller has already set the location with CheckFtpPath.
    platform::ftp::useClientLibrary("libcurl-not-installed.so.4");
    // The exit code tells which check failed: 1 for the box, 2 for the library's name in the log,
    // 3 for the advice, and 4 below if the send did not fail at all.
    if (FtpSendFile(work, false) == "") {
        if (boxes().find("インターネットをオープンできません！") == std::string::npos) return 1;
        if (logged().find("libcurl-not-installed.so.4") == std::string::npos) return 2;
        if (logged().find("install") == std::string::npos) return 3;
        return 0;
    }
    return 4;
}

TEST_F(FtpPathTest, WithoutTheClientLibraryTheLogSaysWhichIsMissing)
{
    // This style starts the test program again for the child instead of only forking it, so a
    // library bound by an earlier test is not carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeFile(work(), "z\r\n");
    ASSERT_NE(CheckFtpPath(location("nolib.csv")), 0);
    // _exit ends the child with the helper's code and runs no destructors, so the child does not
    // clean up what the parent still uses.
    EXPECT_EXIT(_exit(sendWithoutTheClientLibrary(
                    work(), [this] { return boxes(); }, [this] { return logged(); })),
                ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(onServer("nolib.csv")));
}

struct LocationCase {
    std::string name;
    std::string path;
    std::int16_t kind;  // 0 local, else FTP
    // Not looked at for a local path, where the location must stay as it was.
    std::string host, port, remotePath;
};
WMS_CASE_PRINTS_NAME(LocationCase)

class FtpLocationParse : public ::testing::TestWithParam<LocationCase> {
protected:
    // Parsing needs no server, so these cases run where the FTP tests are skipped.
    void SetUp() override { frame::testing::resetProgram(root_, clock_); }
    platform::testing::TempRoot root_;
    platform::FixedClock clock_;
};

TEST_P(FtpLocationParse, SplitsHostPortAndRemotePath)
{
    const LocationCase& c = GetParam();
    // Values no case expects, so that an untouched location and a newly filled one can be told
    // apart.
    FtpLocation() = {"before", "1", "/before"};
    const std::int16_t r = CheckFtpPath(c.path);
    if (c.kind == 0) {
        EXPECT_EQ(r, 0);
        EXPECT_EQ(FtpLocation().host, "before");
        EXPECT_EQ(FtpLocation().remotePath, "/before");
        return;
    }
    EXPECT_NE(r, 0);
    EXPECT_EQ(FtpLocation().host, c.host);
    EXPECT_EQ(FtpLocation().port, c.port);
    EXPECT_EQ(FtpLocation().remotePath, c.remotePath);
}

INSTANTIATE_TEST_SUITE_P(
    FtpPaths, FtpLocationParse,
    ::testing::Values(
        LocationCase{"HostAndPath", "ftp://127.0.0.1/out/result.csv", 1, "127.0.0.1", "", "/out/result.csv"},
        LocationCase{"PortAfterHost", "ftp://127.0.0.1:2121/out/a.csv", 1, "127.0.0.1", "2121", "/out/a.csv"},
        LocationCase{"EmptyHost", "ftp:///in/*.csv", 1, "", "", "/in/*.csv"},
        LocationCase{"AColonInThePathCutsIt", "ftp://h:21/a:b/c", 1, "h", "21", "/a"},
        LocationCase{"CapitalsStayLocal", "FTP://127.0.0.1/out/a.csv", 0, "", "", ""},
        LocationCase{"LocalPath", "/srv/out/a.csv", 0, "", "", ""}),
    platform::testing::CaseName{});

// Month, day, minute and second below ten show the leading zeros: 5 March 2024, 14:07:09 becomes
// 20240305140709. The folder in front of the name is kept.
TEST(StampedFileName, IsTheNameAPointAndFourteenDigitsOfTheProgramClock)
{
    platform::testing::TempRoot root;
    platform::FixedClock clock(platform::makeLocalTime(2024, 3, 5, 14, 7, 9));
    frame::testing::resetProgram(root, clock);
    EXPECT_EQ(StampedFileName("/in/plan.csv"), "/in/plan.csv.20240305140709");
}

}  // namespace
}  // namespace exchange
