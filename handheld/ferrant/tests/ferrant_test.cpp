/*
 * Runs the push server in this process and talks to it over sockets as the PC would: the fixture
 * starts it before each test, push sends one command with a file name, and the tests compare the
 * answer with the files that land on the device. pcServer plays the other end of the download,
 * records what it is asked, and can hold or cut a transfer. Server and reported state outlive a
 * single test object, so TearDown stops the one and resets the other.
 */
#include "handheld/ferrant.h"
#include "device_fixture.h"
#include "handheld/client.h"
#include "platform/ui/message.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace {

using namespace handheld;
using platform::testing::readFile;
using platform::testing::writeFile;
namespace fs = std::filesystem;

class Ferrant : public sim::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        client::forgetPeer();
        ASSERT_EQ(FRN_StartServer(nullptr), 1);
    }
    void TearDown() override
    {
        EXPECT_EQ(FRN_StopServer(), 1);
        // Puts the state that STAT answers from back to 1, so that a test which fails after
        // reporting 0 or 2 does not leave the next one with NG. It comes before the base TearDown
        // because a report is also sent to the PC.
        FRN_ServerIsRun(protocol::makeHeader(1), 1);
        DeviceFixture::TearDown();
    }
    sim::PushAnswer push(std::string_view command, std::string_view name, const char* from = sim::kPcAddress)
    {
        return sim::push(from, sim::kHandheldAddress, settings::pushPort(), command, name);
    }
    // Every file of the device outside the PC's folder.
    std::vector<std::string> deviceFiles()
    {
        std::vector<std::string> files;
        // Partial files are listed too, which is how the tests below notice leftovers. Directory
        // order is unspecified, hence the sort before lists are compared.
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file() && !e.path().string().starts_with(pc().string()) &&
                e.path().filename() != "MARQUILL.INI")
                files.push_back(e.path().lexically_relative(dir.path()).string());
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(Ferrant, PushedFilesLandInTheFolderOfTheirKindForEachFamily)
{
    struct Family {
        const char* htprinter;
        const char* folder;
    } families[] = {{"0", "PALLEXOII/RZFMT"}, {"1", "PALLEXOII/FJFMT"}, {"2", "PALLEXOII/STFMT"}};
    const char* commands[] = {"DGSF", "DDBS", "DHST", "DBMP", "DBTH"};
    for (const Family& f : families) {
        // The family changes while the server runs, so the test also shows that a new setting
        // counts from the next push without a restart.
        setting(settings::kHtPrinter, f.htprinter);
        for (const char* command : commands) {
            // The family digit keeps the names apart, as in DGSF0.BIN and DGSF1.BIN; without it
            // the three DHST files would overwrite each other in config.
            const std::string name = std::string(command) + f.htprinter + ".BIN";
            // The content begins with the file's own name, so a file stored under another's name
            // would fail the comparison.
            writeFile(pc() / name, name + std::string(3000, 'p'));
            EXPECT_EQ(push(command, name).status, "OK") << name;
            const fs::path folder = std::string(command) == "DHST" ? fs::path("config") : fs::path(f.folder);
            // The suite's folder is the one that already exists, whatever the case.
            fs::path landed = settings::localPath("\\" + folder.string()) / name;
            EXPECT_EQ(readFile(landed), name + std::string(3000, 'p')) << name;
        }
    }
    std::vector<std::string> files = deviceFiles();
    // Three families times five commands, with no file besides them.
    EXPECT_EQ(files.size(), 15u);
    for (const std::string& f : files) EXPECT_FALSE(protocol::isPartialName(f)) << f;
    // The download asked with the letters of the push and the terminal of MachineNo.
    auto seen = pcServer->waitForRequests(15);
    EXPECT_EQ(seen[0].command, "DGSF");
    EXPECT_EQ(seen[0].terminal, "03");
}

TEST_F(Ferrant, FamiliesWithoutAFolderAreAnsweredNg)
{
    // One past the families 0 to 2, which have a folder.
    setting(settings::kHtPrinter, "3");
    writeFile(pc() / "A.FMT", "a");
    sim::PushAnswer a = push("DGSF", "A.FMT");
    EXPECT_EQ(a.bytes, protocol::ngFrame());
    // A history has its own folder whatever the family.
    writeFile(pc() / "H.HST", "h");
    EXPECT_EQ(push("DHST", "H.HST").status, "OK");
    EXPECT_EQ(deviceFiles(), std::vector<std::string>{"config/H.HST"});
}

TEST_F(Ferrant, AnswersStatFendAndUnknownCommands)
{
    // Before any state report the state is "running".
    EXPECT_EQ(push("STAT", "").bytes, protocol::okFrame());
    EXPECT_EQ(push("FEND", "").bytes, protocol::okFrame());
    EXPECT_EQ(push("XXXX", "").bytes, protocol::ngFrame());
    EXPECT_EQ(push("LFMT", "").bytes, protocol::ngFrame());
    // Only state 1 makes STAT answer OK; 0 and 2 both give NG.
    FRN_ServerIsRun(protocol::makeHeader(3), 0);
    EXPECT_EQ(push("STAT", "").bytes, protocol::ngFrame());
    FRN_ServerIsRun(protocol::makeHeader(3), 2);
    EXPECT_EQ(push("STAT", "").bytes, protocol::ngFrame());
    FRN_ServerIsRun(protocol::makeHeader(3), 1);
    EXPECT_EQ(push("STAT", "").bytes, protocol::okFrame());
    // Each state went to the PC.
    auto seen = pcServer->waitForRequests(3);
    // A request caused by the STAT, FEND or unknown pushes would show here as well, in the count
    // or the order.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].payload, "0");
    EXPECT_EQ(seen[1].payload, "2");
    EXPECT_EQ(seen[2].payload, "1");
}

TEST_F(Ferrant, MalformedPushesAreAnsweredNg)
{
    writeFile(pc() / "A.FMT", "a");
    const std::string body =
        protocol::requestBody(protocol::makeHeader(1), "DGSF", *protocol::fileNamePayload("A.FMT"));
    std::string noEtx = protocol::frame(protocol::kRequest, body);
    // The check byte is last, so the ETX is the byte before it.
    noEtx[noEtx.size() - 2] = 'x';
    std::string noStx = protocol::frame(protocol::kRequest, body);
    noStx[0] = 'x';
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no etx", noEtx},
        {"no stx", noStx},
        {"longer than a push", protocol::frame(protocol::kRequest, body + std::string(800, 'z'))},
        {"shorter than 41 bytes", protocol::frame(protocol::kRequest, "0220000")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::pushBytes(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), c.bytes).bytes,
                  protocol::ngFrame())
            << c.name;
    // All five were refused before anything was asked of the PC.
    EXPECT_TRUE(pcServer->requests().empty());
    EXPECT_TRUE(deviceFiles().empty());
    // A wrong check byte is noted and the push taken.
    std::string wrongCheck = protocol::frame(protocol::kRequest, body);
    // An XOR with a value other than zero changes the byte whatever it was, so the check is wrong
    // for certain.
    wrongCheck.back() ^= 0x11;
    EXPECT_EQ(sim::pushBytes(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), wrongCheck).status, "OK");
    // FJFMT is the folder of family 1, and PallexoII is the spelling of the folder on the device's
    // disk, not the one in the settings path.
    EXPECT_EQ(deviceFiles(), std::vector<std::string>{"PallexoII/FJFMT/A.FMT"});
}

TEST_F(Ferrant, NamesWithFoldersAreRefused)
{
    // The file exists on the PC, so a refusal can only come from the name. The last name in the
    // list has no folder; it is refused for the ending of a partial file.
    writeFile(pc() / "x.fmt", "x");
    for (const char* name : {"..\\x.fmt", "../x.fmt", "\\PALLEXOII\\x.fmt", "C:x.fmt", "..", "x.fmt.rzpart"})
        EXPECT_EQ(push("DGSF", name).bytes, protocol::ngFrame()) << name;
    EXPECT_TRUE(pcServer->requests().empty());
    EXPECT_TRUE(deviceFiles().empty());
}

TEST_F(Ferrant, ForeignPeersAreClosed)
{
    writeFile(pc() / "A.FMT", "a");
    // A foreign address gets no NG frame: the connection is closed without an answer, although the
    // file could be had.
    EXPECT_EQ(push("DGSF", "A.FMT", sim::kForeignAddress).status, "closed");
    EXPECT_TRUE(pcServer->requests().empty());
    EXPECT_TRUE(deviceFiles().empty());
    // The PC itself is still served.
    EXPECT_EQ(push("STAT", "").status, "OK");
}

TEST_F(Ferrant, ASecondPushWhileOneIsServedIsClosed)
{
    writeFile(pc() / "BIG.FMT", std::string(100000, 'b'));
    // The PC stops sending after ten frames, which keeps the first push in service until release.
    pcServer->setFaults({.holdAfterFrames = 10});
    // push blocks until it is answered, so it needs a thread of its own; a deferred call would not
    // begin before get.
    auto first = std::async(std::launch::async, [&] { return push("DGSF", "BIG.FMT"); });
    // Waiting for the hold, rather than for a time, makes sure that the first push is being served
    // when the second arrives.
    pcServer->waitUntilHeld();
    EXPECT_EQ(push("STAT", "").status, "closed");
    // Has to come before first.get(), which would otherwise wait for a download that cannot go on.
    pcServer->release();
    EXPECT_EQ(first.get().status, "OK");
    EXPECT_EQ(readFile(settings::localPath("\\PALLEXOII\\FJFMT\\BIG.FMT")), std::string(100000, 'b'));
}

TEST_F(Ferrant, ADownloadCutShortIsAnsweredNgAndLeavesNoFile)
{
    writeFile(pc() / "BIG.FMT", std::string(50000, 'b'));
    pcServer->setFaults({.closeAfterFrames = 20});
    EXPECT_EQ(push("DGSF", "BIG.FMT").bytes, protocol::ngFrame());
    // Neither the file nor its partial form is left, since deviceFiles would list both.
    EXPECT_TRUE(deviceFiles().empty());
}

TEST_F(Ferrant, StopDuringALargeDownloadLeavesNoPartialFile)
{
    writeFile(pc() / "HUGE.FMT", std::string(10u << 20, 'h'));
    pcServer->setFaults({.holdAfterFrames = 5000});
    auto pushed = std::async(std::launch::async, [&] { return push("DGSF", "HUGE.FMT"); });
    pcServer->waitUntilHeld();
    // Half of it is on the device under a temporary name.
    ASSERT_EQ(deviceFiles().size(), 1u);
    EXPECT_TRUE(protocol::isPartialName(deviceFiles()[0]));
    // The PC still holds the transfer and is released only further down, so the stop has to end a
    // download that is waiting for data.
    EXPECT_EQ(FRN_StopServer(), 1);
    EXPECT_NE(pushed.get().status, "OK");
    // Checked before the release, so the partial file must be gone without any help from the PC.
    EXPECT_TRUE(deviceFiles().empty());
    pcServer->release();
    // Started again, it serves as before.
    ASSERT_EQ(FRN_StartServer(nullptr), 1);
    EXPECT_EQ(push("STAT", "").status, "OK");
}

TEST_F(Ferrant, StartTwiceAndStopTwice)
{
    // SetUp has started the server already; a second start answers 1 and leaves it serving.
    EXPECT_EQ(FRN_StartServer(nullptr), 1);
    EXPECT_EQ(push("STAT", "").status, "OK");
    EXPECT_EQ(FRN_StopServer(), 1);
    EXPECT_EQ(FRN_StopServer(), 1);
    // With no server on the port the push also ends as "closed", the same status a refused peer
    // sees.
    EXPECT_EQ(push("STAT", "").status, "closed");
    ASSERT_EQ(FRN_StartServer(nullptr), 1);
}

TEST_F(Ferrant, AStartThatCannotListenSaysSo)
{
    // Frees the push port so that the socket below can take it.
    EXPECT_EQ(FRN_StopServer(), 1);
    // Someone else holds the push port.
    wire::Socket other(::socket(AF_INET, SOCK_STREAM, 0));
    // The address stays zero, which is INADDR_ANY, so the port is taken on every local IPv4
    // address.
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(settings::pushPort());
    ASSERT_EQ(::bind(other.fd(), reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    // Listening matters: on Linux a port with a listener refuses another bind even when
    // SO_REUSEADDR is set.
    ASSERT_EQ(::listen(other.fd(), 1), 0);
    // Has to stand before the start, as it answers the box that the failing start shows.
    platform::ui::ScriptedResponder boxes;
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(FRN_StartServer(nullptr), 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    // Only the beginning is compared; the error code follows it.
    EXPECT_TRUE(boxes.shown()[0].text.starts_with("Start RZ-Server failed, error code="));
    // Closes the listener, so that the start below finds the port free again.
    other.reset();
    ASSERT_EQ(FRN_StartServer(nullptr), 1);
}

}  // namespace
