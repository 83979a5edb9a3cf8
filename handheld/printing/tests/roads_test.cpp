// The three printer roads against their simulated printers: the RZ text
// link on loopback TCP, the Star printer's raw port, and the portable
// printer's kit through a recording stand-in and through the device's kit
// over a socket pair.
#include "handheld/commands.h"
#include "handheld/printing.h"
#include "handheld/roads.h"

#include "device_fixture.h"
#include "labelformat/fmt.h"
#include "platform/handheld/printer_kit.h"
#include "platform/text.h"
#include "platform/ui/message.h"
#include "printer_peer.h"
#include "printers.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace handheld::printing {
namespace {

using platform::testing::readFile;
using platform::testing::writeFile;
using platform::ui::Button;
namespace fs = std::filesystem;

// A format file whose objects are printed texts of input source.
std::string formatWithInputs(int printerType, int inputs)
{
    labelformat::FormatFile f;
    f.header.condition.printerType = static_cast<std::uint16_t>(printerType);
    f.header.sheetWidth = 500;
    f.header.sheetHeight = 300;
    for (int i = 0; i < inputs; ++i) {
        labelformat::FmtObjectEntry e;
        e.kindSource = static_cast<std::uint16_t>(labelformat::kKindText) | labelformat::kSourceInput;
        e.flags = labelformat::kEntryDrawn;
        e.recordOffset = static_cast<std::uint32_t>(f.data.size());
        const std::string text("xxxx\0", 5);
        e.recordSize = static_cast<std::uint16_t>(128 + text.size());
        e.dataLength = 4;
        f.data.append(128, '\0');
        f.data += text;
        labelformat::Record r(f.data, e.recordOffset, e.recordSize);
        r.setI16(4, static_cast<std::int16_t>(100 * i));
        r.setU16(56, 100);
        r.setU16(58, 100);
        r.setU16(66, 4);
        f.entries.push_back(e);
    }
    f.header.objectCount = static_cast<std::uint16_t>(f.entries.size());
    return labelformat::writeFormat(f);
}

// Whether a box is the common error box of message number.
bool isMessage(const platform::ui::MessageRequest& box, std::uint16_t number)
{
    return box.text.find("番号 " + std::to_string(number)) != std::string::npos;
}

class Roads : public sim::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        setRoadPause([](int) {});
        setRoadFonts(&fonts_);
        setting(settings::kDataDir, "\\PALLEXOII\\DATA");
        setting(settings::kRzIp, "127.0.0.1");
        setting(settings::kStarIp, "127.0.0.1");
        rz = std::make_unique<sim::RzPrinter>("127.0.0.1", 0);
        setting(settings::kRzPort, std::to_string(rz->port()));
    }
    void TearDown() override
    {
        setRoadFonts(nullptr);
        setRoadPause(nullptr);
        rz.reset();
        DeviceFixture::TearDown();
    }
    fs::path data(const std::string& name) const { return device("PallexoII/DATA") / name; }
    // Writes the format (family folder of the RZ printers) and the data file
    // and prints it.
    bool print(int printerType, int inputs, const std::string& lines, long family = 0)
    {
        writeFile(device(family == 0 ? "PallexoII/RZFMT/L.FMT" : family == 1 ? "PallexoII/FJFMT/L.FMT"
                                                                              : "PallexoII/STFMT/L.FMT"),
                  formatWithInputs(printerType, inputs));
        writeFile(data("D.TXT"), "_@L.FMT\r\n" + lines);
        return printer.printFile(data("D.TXT").string(), family);
    }
    fonts::FontTables fonts_;
    std::unique_ptr<sim::RzPrinter> rz;
    platform::ui::ScriptedResponder boxes;
    DataPrinter printer;
};

TEST_F(Roads, RzPrinterGetsTheMacroThenThePrintFile)
{
    rz->setScript({.partsBefore = {sim::RzPrinter::jobPart(0, "job"), sim::RzPrinter::jobPart(2, "j2"),
                                   sim::RzPrinter::statePart(1), sim::RzPrinter::statePart(2),
                                   sim::RzPrinter::dataPart("dd"), sim::RzPrinter::noticePart()},
                   .splitParts = true});
    ASSERT_TRUE(print(1, 2, "A,'B,C',3\r\nD,E\r\n")) << printer.errorText();
    const std::vector<std::string> packets = rz->packets();
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0], rz::macro(*printer.loaded(), fonts_));
    EXPECT_EQ(packets[1], "{\r\nM_L A 'B,C'\r\nPL 3\r\nM_L D E\r\nPL 1\r\n}\r\n");
    EXPECT_EQ(rz->connections(), 2);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(fs::exists(data("D.bak")));
    EXPECT_TRUE(fs::exists(device("PallexoII/print.bak")));
    EXPECT_TRUE(fs::exists(device("PallexoII/L.mac")));
}

TEST_F(Roads, RzPrinterMessageFailsTheFile)
{
    rz->setScript({.partsBefore = {sim::RzPrinter::statePart(0)}, .message = "HEAD OPEN"});
    boxes.then(Button::Ok);
    EXPECT_FALSE(print(1, 1, "A\r\n"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "RZ74");
    EXPECT_EQ(boxes.shown()[0].text, "HEAD OPEN");
    EXPECT_EQ(printer.errorText(), "フォーマットマクロ(\\PallexoII\\L.mac)送信に失敗しました。");
    EXPECT_TRUE(fs::exists(data("D.TXT")));
}

TEST_F(Roads, RzAnswerCutOffOrMissing)
{
    struct Case {
        const char* name;
        std::size_t closeAfter;
        std::uint16_t message;
    } cases[] = {{"insidePart", 4, 10821}, {"beforeAnyPart", 0, 10822}, {"betweenParts", 5, 10822}};
    for (const Case& c : cases) {
        rz->setScript({.partsBefore = {sim::RzPrinter::noticePart()}, .closeAfter = c.closeAfter});
        platform::ui::ScriptedResponder shown;
        EXPECT_FALSE(print(1, 1, "A\r\n")) << c.name;
        ASSERT_GE(shown.shown().size(), 1u) << c.name;
        EXPECT_TRUE(isMessage(shown.shown()[0], c.message)) << c.name << " " << shown.shown()[0].text;
    }
}

TEST_F(Roads, RzLongPrintFilesTravelWhole)
{
    struct Case {
        int labels;
        std::size_t packets;
    } cases[] = {{300, 1}, {1200, 2}};
    for (const Case& c : cases) {
        rz->setScript({});
        std::string lines;
        for (int i = 0; i < c.labels; ++i) lines += std::string(70, static_cast<char>('a' + i % 26)) + ",1\r\n";
        const std::size_t before = rz->packets().size();
        ASSERT_TRUE(print(1, 1, lines)) << printer.errorText();
        const std::vector<std::string> packets = rz->packets();
        ASSERT_EQ(packets.size(), before + 1 + c.packets);
        std::string labels;
        for (std::size_t i = before + 1; i < packets.size(); ++i) {
            ASSERT_TRUE(packets[i].starts_with("{\r\n") && packets[i].ends_with("}\r\n"));
            labels += packets[i].substr(3, packets[i].size() - 6);
        }
        EXPECT_GT(labels.size(), 20000u);
        EXPECT_EQ(std::count(labels.begin(), labels.end(), 'P'), c.labels);
        EXPECT_EQ(readFile(device("PallexoII/print.bak")), "{\r\n" + labels + "}\r\n");
    }
}

TEST_F(Roads, RzLinkOpensOnlyWithAnAddressAndAPort)
{
    writeFile(device("PallexoII/empty.out"), "");
    EXPECT_TRUE(rzlink::sendFile(device("PallexoII/empty.out"), true));
    EXPECT_EQ(rz->connections(), 1);
    EXPECT_TRUE(rz->packets().empty());
    for (auto [ip, port] : {std::pair{"0.0.0.0", "10000"}, std::pair{"127.0.0.1", "0"}, std::pair{"127.1", "10000"}}) {
        setting(settings::kRzIp, ip);
        setting(settings::kRzPort, port);
        platform::ui::ScriptedResponder shown;
        EXPECT_FALSE(rzlink::sendFile(device("PallexoII/empty.out"), true));
        ASSERT_EQ(shown.shown().size(), 2u);
        EXPECT_TRUE(isMessage(shown.shown()[0], 10824)) << shown.shown()[0].text;
        EXPECT_EQ(shown.shown()[1].title, "RZ74エラー");
    }
    EXPECT_EQ(rz->connections(), 1);
}

TEST_F(Roads, RzControlBytesInAFieldSendNoData)
{
    rz->setScript({});
    EXPECT_FALSE(print(1, 1, "A\x1B" "B\r\n"));
    EXPECT_NE(printer.errorText().find("1番目の項目"), std::string::npos) << printer.errorText();
    EXPECT_EQ(rz->waitForPackets(1).size(), 1u);  // the macro only
}

TEST_F(Roads, StarCopiesEachOnAConnectionOfItsOwn)
{
    sim::StarPrinter starPrinter("127.0.0.1", ownNetwork ? star::kPort : 0);
    star::setPort(starPrinter.port());
    setting(settings::kHtPrinter, "2");
    ASSERT_TRUE(print(3, 1, "'AB',3\r\n", 2)) << printer.errorText();
    const std::vector<std::string> jobs = starPrinter.waitForJobs(3);
    const Built expected = star::commands(*printer.loaded(), "'AB',3");
    ASSERT_EQ(jobs.size(), 3u);
    for (const std::string& job : jobs) EXPECT_EQ(job, expected.bytes);
    EXPECT_TRUE(jobs[0].ends_with("AB\x1B\x64\x33"));
    EXPECT_EQ(starPrinter.connections(), 3);
    EXPECT_TRUE(fs::exists(data("D.bak")));
    star::setPort(star::kPort);
}

TEST_F(Roads, StarPrinterNotThereFailsWithItsCode)
{
    star::setPort(sim::freePort());
    EXPECT_FALSE(print(3, 1, "A\r\n", 2));
    EXPECT_EQ(printer.errorText(), "状態取得失敗  コード：10061");
    star::setPort(star::kPort);
}

// The kit as the road calls it, each call written down; sends fail on
// demand.
class RecordingKit final : public PortableKit {
public:
    std::vector<std::string> calls;
    std::vector<std::string> printed;
    int failPrints = 0;
    bool failOpen = false;
    int power(int code) override { return calls.push_back("power " + std::to_string(code)), 0; }
    bool open(const std::string& address, int& error) override
    {
        calls.push_back("open " + address);
        error = failOpen ? 7 : 0;
        return !failOpen;
    }
    bool print(std::span<const std::uint8_t> bytes, int& error) override
    {
        calls.push_back("print");
        if (failPrints > 0) {
            --failPrints;
            error = 9;
            return false;
        }
        printed.emplace_back(bytes.begin(), bytes.end());
        return true;
    }
    bool sense(int&) override { return calls.push_back("sense"), true; }
    void close(int&) override { calls.push_back("close"); }
    bool find(std::string&, int&) override { return false; }
};

class PortableRoad : public Roads {
protected:
    void SetUp() override
    {
        Roads::SetUp();
        setPortableKit(&kit);
        setting(settings::kBtAddress, "0123456789AB");
    }
    void TearDown() override
    {
        setPortableKit(nullptr);
        Roads::TearDown();
    }
    RecordingKit kit;
};

TEST_F(PortableRoad, OpensOnceAndSendsEachCopy)
{
    ASSERT_TRUE(print(0, 1, "A,2\r\nB\r\n", 1)) << printer.errorText();
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"power 546", "open 0123456789AB", "print", "sense", "print",
                                                   "sense", "print", "sense"}));
    ASSERT_EQ(kit.printed.size(), 3u);
    EXPECT_EQ(kit.printed[0], portable::commands(*printer.loaded(), fonts_, "A,2").bytes);
    EXPECT_EQ(kit.printed[2], portable::commands(*printer.loaded(), fonts_, "B").bytes);
    EXPECT_TRUE(portableConnected());
    // The next file reuses the connection.
    kit.calls.clear();
    ASSERT_TRUE(print(0, 1, "C\r\n", 1));
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"print", "sense"}));
    closePortable();
    EXPECT_FALSE(portableConnected());
}

TEST_F(PortableRoad, TheFileAndItsLabelsAreToldBetweenLabels)
{
    std::vector<std::pair<std::string, long>> told;
    printer.onFile([&](const std::string& file, long labels) { told.emplace_back(file, labels); });
    ASSERT_TRUE(print(0, 1, "A,2\r\nB\r\n", 1));
    EXPECT_EQ(told, (std::vector<std::pair<std::string, long>>{{"D.TXT", 0}, {"D.TXT", 1}, {"D.TXT", 2}, {"D.TXT", 3}}));
}

TEST_F(PortableRoad, AFailedSendReconnectsOnce)
{
    kit.failPrints = 1;
    ASSERT_TRUE(print(0, 1, "A\r\n", 1)) << printer.errorText();
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"power 546", "open 0123456789AB", "print", "close", "power 513",
                                                   "power 546", "open 0123456789AB", "print", "sense"}));
    kit.calls.clear();
    kit.failPrints = 2;
    EXPECT_FALSE(print(0, 1, "A\r\n", 1));
    EXPECT_EQ(printer.errorText(), "転送失敗  コード：9");
    EXPECT_FALSE(portableConnected());
}

TEST_F(PortableRoad, FailuresSayWhat)
{
    // No copies: nothing sent, the file fails with a text of its own.
    EXPECT_FALSE(print(0, 1, "A,0\r\n", 1));
    EXPECT_EQ(printer.errorText(), "印刷するラベルがデータファイルにありませんでした。");
    EXPECT_TRUE(kit.printed.empty());
    closePortable();
    kit.failOpen = true;
    kit.calls.clear();
    EXPECT_FALSE(print(0, 1, "A\r\n", 1));
    EXPECT_EQ(printer.errorText(), "オープン失敗  コード：7");
    EXPECT_EQ(kit.calls, (std::vector<std::string>{"power 546", "open 0123456789AB", "power 513"}));
}

// The device's kit, its printer at the far end of a socket pair.
class DeviceKitRoad : public Roads {
protected:
    void SetUp() override
    {
        Roads::SetUp();
        platform::handheld::setRfkillPath(dir.path() / "no-rfkill");
        platform::handheld::setPrinterTransport(peer.transport());
        setPortableKit(&deviceKit());
        setting(settings::kBtAddress, "00809F123456");
    }
    void TearDown() override
    {
        closePortable();
        setPortableKit(nullptr);
        platform::handheld::setPrinterTransport({});
        platform::handheld::setRfkillPath({});
        Roads::TearDown();
    }
    // One copy as the printer receives it: the page, then the status request.
    std::string copyOf(const std::string& line)
    {
        const auto& request = platform::handheld::kSenseRequest;
        return portable::commands(*printer.loaded(), fonts_, line).bytes + std::string(request.begin(), request.end());
    }
    platform::handheld::testing::PrinterPeer peer;
};

// A printer that has closed its end before anything reached it.
int goneTransport(std::string_view, int& error)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return (error = errno), -1;
    ::close(pair[1]);
    return pair[0];
}

TEST_F(DeviceKitRoad, ThePageBytesOfEachCopyArriveWhole)
{
    ASSERT_TRUE(print(0, 1, "A,2\r\nB\r\n", 1)) << printer.errorText();
    closePortable();
    EXPECT_EQ(peer.finished(), std::vector<std::string>{copyOf("A,2") + copyOf("A,2") + copyOf("B")});
    EXPECT_EQ(peer.addresses(), std::vector<std::string>{"00809F123456"});
}

TEST_F(DeviceKitRoad, APrinterThatClosedFailsTheSendAndTheRoadReconnects)
{
    // The first connection's printer has gone; the road opens a second.
    platform::handheld::PrinterTransport live = peer.transport();
    int opens = 0;
    platform::handheld::setPrinterTransport([&](std::string_view address, int& error) {
        return ++opens == 1 ? goneTransport(address, error) : live(address, error);
    });
    ASSERT_TRUE(print(0, 1, "A\r\n", 1)) << printer.errorText();
    closePortable();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(peer.finished(), std::vector<std::string>{copyOf("A")});
    // Gone both times: the road's own failure text with the kit's code.
    platform::handheld::setPrinterTransport(goneTransport);
    EXPECT_FALSE(print(0, 1, "A\r\n", 1));
    EXPECT_EQ(printer.errorText(), "転送失敗  コード：" + std::to_string(EPIPE));
    EXPECT_FALSE(portableConnected());
}

TEST_F(DeviceKitRoad, NoPrinterToOpenFailsWithTheOpenText)
{
    platform::handheld::setPrinterTransport({});
    setting(settings::kBtAddress, "");
    EXPECT_FALSE(print(0, 1, "A\r\n", 1));
    EXPECT_EQ(printer.errorText(), "オープン失敗  コード：" + std::to_string(EINVAL));
    EXPECT_FALSE(portableConnected());
}

TEST(PrinterAddresses, DottedIpv4Only)
{
    EXPECT_EQ(settings::ipv4("192.168.0.53"), 0xC0A80035u);
    EXPECT_EQ(settings::ipv4("0.0.0.0"), 0u);
    for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", "a.b.c.d", "1..2.3", "1.2.3.0004"})
        EXPECT_FALSE(settings::ipv4(bad)) << bad;
}

}  // namespace
}  // namespace handheld::printing
