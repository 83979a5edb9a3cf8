#include "handheld/client.h"
#include "device_fixture.h"
#include "handheld/rzclient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace handheld;
using platform::testing::readFile;
using platform::testing::writeFile;
using sim::DeviceFixture;

const char16_t* kFolder = u"\\PALLEXOII\\RZFMT\\";

class Client : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        client::forgetPeer();
        header = protocol::makeHeader(3);
    }
    void TearDown() override
    {
        RZC_FreeFileListFnV();
        DeviceFixture::TearDown();
    }
    std::filesystem::path received(const std::string& name) { return device("PallexoII/RZFMT") / name; }
    int download(const char* name, const char16_t* wide)
    {
        return RZC_ReceiveFileFnBL(name, wide, kFolder, kRzcFormat, header);
    }
    void faults(const sim::Faults& f) { pcServer->setFaults(f); }
    RzcHeader header{};
};

std::string content(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i * 7 % 26);
    return s;
}

TEST_F(Client, ListArrivesInThreeFramesInOrder)
{
    for (const char* n : {"B.FMT", "A.FMT", "LONGNAME0123.FMT"}) writeFile(pc() / n, "x");
    std::int32_t count = -1;
    ASSERT_EQ(RZC_GetFilesListNumFnBL(&count, kRzcFormat, header), 1);
    EXPECT_EQ(count, 3);
    std::vector<std::u16string> names;
    char16_t buffer[64];
    while (RZC_GetNextFileNameFnBL(buffer, 64)) names.emplace_back(buffer);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A.FMT", u"B.FMT", u"LONGNAME0123.FMT"}));
    auto seen = pcServer->waitForRequests(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].terminal, "03");
    EXPECT_EQ(seen[0].command, "LFMT");
    EXPECT_EQ(seen[0].payload, "0:ALL");
    EXPECT_TRUE(seen[0].endFrameSeen);
}

TEST_F(Client, ListFirstRepliesThatEndOrFail)
{
    writeFile(pc() / "A.FMT", "x");
    std::int32_t count = -1;
    ASSERT_EQ(RZC_GetFilesListNumFnBL(&count, kRzcTable, header), 1);
    EXPECT_EQ(count, 1);
    // A second call frees the first list before asking; failing, it keeps none.
    faults({.firstStatus = "NG"});
    EXPECT_EQ(RZC_GetFilesListNumFnBL(&count, kRzcTable, header), 0);
    char16_t buffer[8];
    EXPECT_EQ(RZC_GetNextFileNameFnBL(buffer, 8), 0);
    // "ED" at once: done, with no list.
    faults({.firstStatus = "ED"});
    count = -1;
    EXPECT_EQ(RZC_GetFilesListNumFnBL(&count, kRzcTable, header), 1);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(RZC_GetNextFileNameFnBL(buffer, 8), 0);
    EXPECT_EQ(RZC_GetFilesListNumFnBL(&count, 6, header), 0);
}

TEST_F(Client, DownloadsWholeFramesHoweverTheyArrive)
{
    struct Case {
        const char* name;
        sim::Faults faults;
    } cases[] = {
        {"plain", {}},
        {"each frame in three writes", {.splitFrames = true}},
        {"two frames in one write", {.mergeFrames = true}},
        {"short frames", {.dataBytesPerFrame = 7}},
    };
    const std::string data = content(5000);
    writeFile(pc() / "LABEL.FMT", data);
    for (const Case& c : cases) {
        faults(c.faults);
        std::filesystem::remove(received("LABEL.FMT"));
        ASSERT_EQ(download("LABEL.FMT", u"LABEL.FMT"), 1) << c.name;
        EXPECT_EQ(readFile(received("LABEL.FMT")), data) << c.name;
        EXPECT_EQ(filesIn(received("")), std::vector<std::string>{"LABEL.FMT"}) << c.name;
    }
    auto seen = pcServer->waitForRequests(std::size(cases));
    EXPECT_EQ(seen.back().command, "DGSF");
    EXPECT_TRUE(seen.back().endFrameSeen);
}

TEST_F(Client, DownloadThatDoesNotEndWithEdLeavesNothing)
{
    writeFile(pc() / "LABEL.FMT", content(10000));
    writeFile(received("OLD.FMT"), "old");
    writeFile(pc() / "OLD.FMT", content(3000));
    struct Case {
        const char* name;
        const char* file;
        sim::Faults faults;
    } cases[] = {
        {"closed mid-download", "LABEL.FMT", {.closeAfterFrames = 3}},
        {"closed before the first frame", "LABEL.FMT", {.closeAfterFrames = 0}},
        {"refused", "LABEL.FMT", {.firstStatus = "NG"}},
        {"failed", "LABEL.FMT", {.firstStatus = "EX"}},
        {"missing at the PC", "NONE.FMT", {}},
        {"an older file stays as it was", "OLD.FMT", {.closeAfterFrames = 1}},
    };
    for (const Case& c : cases) {
        faults(c.faults);
        std::u16string wide(c.file, c.file + std::strlen(c.file));
        EXPECT_EQ(download(c.file, wide.c_str()), 0) << c.name;
        EXPECT_EQ(filesIn(received("")), std::vector<std::string>{"OLD.FMT"}) << c.name;
    }
    EXPECT_EQ(readFile(received("OLD.FMT")), "old");
}

TEST_F(Client, FirstReplyEdGivesAnEmptyFile)
{
    writeFile(pc() / "EMPTY.FMT", "");
    faults({.firstStatus = "ED"});
    ASSERT_EQ(download("EMPTY.FMT", u"EMPTY.FMT"), 1);
    EXPECT_EQ(readFile(received("EMPTY.FMT")), "");
    EXPECT_TRUE(pcServer->waitForRequests(1)[0].endFrameSeen);
}

TEST_F(Client, NamesThatAreNoPlainFileNamesAreNotFetched)
{
    writeFile(pc() / "x.fmt", "x");
    for (const char16_t* bad : {u"..\\x.fmt", u"../x.fmt", u"\\x.fmt", u"C:x.fmt", u"", u"..", u"x.fmt.rzpart"})
        EXPECT_EQ(download("x.fmt", bad), 0);
    EXPECT_EQ(download("x.fmt", nullptr), 0);
    EXPECT_EQ(RZC_ReceiveFileFnBL("x.fmt", u"x.fmt", nullptr, kRzcFormat, header), 0);
    // Nothing asked, nothing written anywhere on the device.
    EXPECT_TRUE(pcServer->requests().empty());
    EXPECT_EQ(filesIn(device("")), (std::vector<std::string>{"PallexoII", "pc"}));
}

TEST_F(Client, UploadsInBlocksOfAThousandBytes)
{
    struct Case {
        std::size_t size;
        std::vector<std::size_t> blocks;
    } cases[] = {{0, {}}, {1000, {1000}}, {1001, {1000, 1}}, {2500, {1000, 1000, 500}}};
    std::size_t exchanges = 0;
    for (const Case& c : cases) {
        const std::string name = "U" + std::to_string(c.size) + ".DBS";
        writeFile(received(name), content(c.size));
        ASSERT_EQ(RZC_SendFileFnBL(name.c_str(), kFolder, kRzcTable, header), 1) << c.size;
        auto seen = pcServer->waitForRequests(++exchanges);
        EXPECT_EQ(seen.back().command, "UDBS");
        EXPECT_EQ(seen.back().blocks, c.blocks) << c.size;
        EXPECT_TRUE(seen.back().endFrameSeen);
        ASSERT_EQ(seen.back().payload.size(), protocol::kFileInfoBytes);
        EXPECT_EQ(seen.back().payload, *protocol::fileInfoPayload(name, c.size));
        EXPECT_EQ(readFile(pc() / "uploaded" / name), content(c.size));
    }
    // A batch file's request carries its name alone.
    writeFile(received("B.BTH"), "batch");
    ASSERT_EQ(RZC_SendFileFnBL("B.BTH", kFolder, kRzcBatch, header), 1);
    auto seen = pcServer->waitForRequests(++exchanges);
    EXPECT_EQ(seen.back().command, "UBTH");
    EXPECT_EQ(seen.back().payload, *protocol::fileNamePayload("B.BTH"));
    EXPECT_EQ(RZC_SendFileFnBL("MISSING.DBS", kFolder, kRzcTable, header), 0);
    faults({.firstStatus = "NG"});
    EXPECT_EQ(RZC_SendFileFnBL("B.BTH", kFolder, kRzcBatch, header), 0);
    // The reply to the last block counts too: no end frame after a refusal.
    faults({.blockStatus = "EX"});
    EXPECT_EQ(RZC_SendFileFnBL("U1000.DBS", kFolder, kRzcTable, header), 0);
    seen = pcServer->waitForRequests(exchanges + 3);
    EXPECT_EQ(seen.back().blocks, std::vector<std::size_t>{1000});
    EXPECT_FALSE(seen.back().endFrameSeen);
    // A name with a folder is not read from anywhere.
    EXPECT_EQ(RZC_SendFileFnBL("..\\U1000.DBS", kFolder, kRzcTable, header), 0);
}

TEST_F(Client, StateReports)
{
    RZC_SendAPStatusFnV(header, 1);
    RZC_SendAPStatusFnV(header, 3);
    RZC_SendAPStatusFnV(header, 2);
    auto seen = pcServer->waitForRequests(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].command, "STAT");
    EXPECT_EQ(seen[0].payload, "1");
    // State 3: the connection is opened and closed with the connect frame alone.
    EXPECT_EQ(seen[1].terminal, "03");
    EXPECT_EQ(seen[1].command, "");
    EXPECT_EQ(seen[2].payload, "2");
}

TEST_F(Client, ServersThatRefuseOrAreNotThere)
{
    writeFile(pc() / "A.FMT", "a");
    faults({.refuseConnect = true});
    EXPECT_EQ(download("A.FMT", u"A.FMT"), 0);
    std::int32_t count = 0;
    EXPECT_EQ(RZC_GetFilesListNumFnBL(&count, kRzcFormat, header), 0);
    // Nobody listening on the port: a failure at once.
    settings::setPorts(sim::freePort(), settings::pushPort());
    EXPECT_EQ(download("A.FMT", u"A.FMT"), 0);
    EXPECT_FALSE(std::filesystem::exists(received("A.FMT")));
}

TEST_F(Client, ThePeerAddressIsReadOnceAndKept)
{
    writeFile(pc() / "A.FMT", "a");
    ASSERT_EQ(download("A.FMT", u"A.FMT"), 1);
    setting(settings::kFerrantIp, sim::kForeignAddress);
    EXPECT_EQ(download("A.FMT", u"A.FMT"), 1);
    client::forgetPeer();
    EXPECT_EQ(download("A.FMT", u"A.FMT"), 0);
}

}  // namespace
