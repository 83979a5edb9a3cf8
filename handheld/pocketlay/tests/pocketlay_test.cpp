// Pocketlay on a simulated handheld (offscreen): the start-up and its
// failures, one instance, the settings and Bluetooth dialogs, and a data
// file pushed by the PC printing on the RZ printer at the next tick.
#include "handheld/pocketlay.h"

#include "device_fixture.h"
#include "handheld/roads.h"
#include "labelformat/fmt.h"
#include "platform/bytes.h"
#include "platform/ui/message.h"
#include "portable_printer.h"
#include "printers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace handheld::pocketlay {
namespace {

using platform::testing::writeFile;
using platform::ui::Button;
namespace fs = std::filesystem;

// A font file of one font "A", as the printers' tools write it.
std::string fontFile()
{
    // A 24-byte header, one 24-byte entry and then the table words. The entry's offset ends in 48
    // because the data starts right behind header and entry, 24 + 24, so a second entry would move
    // it to 72.
    std::string out(24, '\0');
    out[0] = '\x55';
    out[1] = '\xAA';
    out[3] = '\x0A';
    out[4] = 1;
    std::string entry(24, '\0');
    entry[0] = 'A';
    platform::bytes::Writer(entry).u32(20, 0xA00000 + 48);
    out += entry;
    for (std::uint16_t v : {0, 10, 20, 8, 16}) platform::bytes::appendU16(out, v);
    return out;
}

// Each test gets a simulated handheld with its own run folder, fixed clock and pause hook.
// Start-up needs the font file, so a test that wants a running program calls withFonts() before
// start(); settings are stored before the Program or dialog that reads them is made.
class Pocketlay : public sim::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // One folder serves as the lock folder in this process and as XDG_RUNTIME_DIR of the
        // second process, so both meet at the same lock. Mode 0700 is what the XDG rules ask of a
        // runtime folder.
        run_ = dir.path() / "run";
        fs::create_directories(run_);
        ::chmod(run_.c_str(), 0700);
        // The pause is replaced by one that returns at once, so waiting between attempts costs the
        // tests no time.
        printing::setRoadPause([](int) {});
    }
    void TearDown() override
    {
        // Pause and kit are process-wide and have to be put back. The kit a test sets is a local
        // of its body and is already gone here, so the pointer must not stay behind for the next
        // test.
        printing::setRoadPause(nullptr);
        printing::setPortableKit(nullptr);
        DeviceFixture::TearDown();
    }
    void withFonts() { writeFile(device("PallexoII/RZ72.FNT"), fontFile()); }
    Program::Options options() { return {.lockFolder = run_, .clock = &clock_}; }
    fs::path run_;
    // The panel shows this moment as "2026/12/30 09:05" after a tick, whatever the real time is.
    platform::FixedClock clock_{platform::makeLocalTime(2026, 12, 30, 9, 5)};
};

TEST_F(Pocketlay, StartsMinimisedWithFerrantAndItsTimer)
{
    withFonts();
    setting(settings::kMachineNo, "7");
    Program p(options());
    // start() gives a false value when the program may run on and -1 when it has to stop. The
    // assertion ends the test here because everything below needs the window.
    ASSERT_FALSE(p.start());
    MainWindow* w = p.window();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle().toStdString(), kTitle);
    EXPECT_EQ(w->objectName(), "PrtMainClass");
    EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(w->timer().isActive());
    EXPECT_EQ(w->timer().interval(), 1000);
    EXPECT_EQ(w->panel()->settingsButton()->text().toStdString(), "HT設定");
    EXPECT_EQ(w->panel()->bluetoothButton()->text().toStdString(), "Bluetooth設定");
    EXPECT_EQ(w->panel()->version()->text().toStdString(), "Brindlow・CE v2.40-1");
    EXPECT_EQ(w->panel()->size(), dialogUnits(156, 60));
    // The push server answers and the PC heard "running".
    EXPECT_EQ(sim::push(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), "STAT", "").bytes,
              protocol::okFrame());
    // The tick is called by hand, so the test does not wait a second for the timer. The clock text
    // is checked after it, and the timer has to be still running.
    w->tick();
    EXPECT_EQ(w->panel()->clock()->text().toStdString(), "2026/12/30 09:05");
    EXPECT_TRUE(w->timer().isActive());
    EXPECT_EQ(p.finish(0), 0);
    // The PC receives "1" for the start and "2" for the end. The size check also catches a third
    // message that came in by then.
    const auto seen = pcServer->waitForRequests(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].payload, "1");
    EXPECT_EQ(seen[1].payload, "2");
}

TEST_F(Pocketlay, AMissingFontFileStopsTheStart)
{
    // Takes the place of the user at message boxes and records them, so the box of the failed
    // start can be checked without anyone closing it.
    platform::ui::ScriptedResponder boxes;
    Program p(options());
    EXPECT_EQ(p.start(), -1);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, kErrorTitle);
    EXPECT_EQ(boxes.shown()[0].text, "フォント初期化は失敗しました。");
    EXPECT_FALSE(p.window());
    // The lock went with it: the next start runs.
    withFonts();
    // p is still in scope, so the lock must have been released by the failing start itself and not
    // by the destructor.
    Program again(options());
    EXPECT_FALSE(again.start());
}

TEST_F(Pocketlay, ASecondStartSaysSoAndRaisesTheFirst)
{
    withFonts();
    setting(settings::kMachineNo, "7");
    Program p(options());
    ASSERT_FALSE(p.start());
    QProcess second;
    // The second process inherits the environment and gets two changes: the runtime folder that
    // leads it to the first one's lock, and the offscreen platform so that it needs no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run_.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(POCKETLAY, {});
    ASSERT_TRUE(second.waitForStarted());
    // The first answers the second on this loop.
    while (second.state() != QProcess::NotRunning) {
        // The first instance lives on this thread, so its events have to be handled while the
        // second process runs. A single long waitForFinished() would leave the second one without
        // its answer. The loop therefore alternates 20 ms of events with 20 ms of waiting.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        second.waitForFinished(20);
    }
    // An exit code keeps eight bits, so the -1 of a refused start arrives as 255.
    EXPECT_EQ(second.exitCode(), 255);
    const std::string said = second.readAllStandardError().toStdString();
    EXPECT_NE(said.find(std::string(kTitle) + ": " + kAlreadyRunning), std::string::npos) << said;
    EXPECT_EQ(p.window()->raisedCount(), 1);
    // The window started minimised; being raised has to clear that state too.
    EXPECT_FALSE(p.window()->windowState() & Qt::WindowMinimized);
    // The PC hears the first instance alone: running, and ended when it
    // ends; the refused start said nothing.
    EXPECT_EQ(p.finish(0), 0);
    pcServer->waitForRequests(2);
    std::vector<std::string> heard;
    for (const auto& r : pcServer->requests()) heard.push_back(r.terminal + "/" + r.payload);
    ASSERT_EQ(heard.size(), 2u) << heard.back();
    // Both messages must come from the same terminal and differ in the last character alone. With
    // terminal "7" they are "7/1" and "7/2": cutting the final "2" and adding "1" gives the first.
    EXPECT_EQ(heard[0], heard[1].substr(0, heard[1].size() - 1) + "1");
    EXPECT_EQ(heard[1].substr(heard[1].size() - 2), "/2");
}

TEST_F(Pocketlay, SettingsDialogFollowsTheFamily)
{
    setting(settings::kRzIp, "10.0.0.5");
    setting(settings::kStarIp, "10.0.0.9");
    // Family 0 shows the RZ address and family 2 the Star address. Family 1, the portable printer,
    // has no IP address, so its box is empty and disabled.
    struct Case {
        int family;
        const char* shown;
        bool enabled;
    } cases[] = {{0, "10.0.0.5", true}, {1, "", false}, {2, "10.0.0.9", true}};
    for (const Case& c : cases) {
        SettingsDialog d;
        d.family()->setCurrentIndex(c.family);
        d.followFamily();
        EXPECT_EQ(d.address()->text().toStdString(), c.shown) << c.family;
        EXPECT_EQ(d.address()->isEnabled(), c.enabled) << c.family;
    }
    // Confirming the portable family writes no address.
    SettingsDialog d;
    EXPECT_EQ(d.findChild<QComboBox*>("c1010")->count(), 3);
    d.family()->setCurrentIndex(1);
    d.followFamily();
    d.number()->setText("4");
    d.server()->setText("10.0.0.2");
    ASSERT_TRUE(d.confirm());
    EXPECT_EQ(settings::text(settings::kHtPrinter), "1");
    EXPECT_EQ(settings::text(settings::kMachineNo), "4");
    EXPECT_EQ(settings::text(settings::kFerrantIp), "10.0.0.2");
    // The address box was blank when the portable family was confirmed, so these two checks show
    // that the blank did not overwrite either stored address.
    EXPECT_EQ(settings::text(settings::kRzIp), "10.0.0.5");
    EXPECT_EQ(settings::text(settings::kStarIp), "10.0.0.9");
    SettingsDialog star;
    star.family()->setCurrentIndex(2);
    star.followFamily();
    star.address()->setText("10.0.0.10");
    ASSERT_TRUE(star.confirm());
    EXPECT_EQ(settings::text(settings::kStarIp), "10.0.0.10");
    EXPECT_EQ(settings::text(settings::kHtPrinter), "2");
}

TEST_F(Pocketlay, SettingsDialogRefusesBadValuesBeforeWriting)
{
    setting(settings::kRzIp, "10.0.0.5");
    // Each row has one bad value and two good ones: an octet above 255, a server that is no dotted
    // address, and an empty number. names is the field the message has to begin with.
    struct Case {
        const char* number;
        const char* address;
        const char* server;
        const char* names;
    } cases[] = {
        {"3", "10.0.0.256", "10.0.0.2", "IPｱﾄﾞﾚｽ"},
        {"3", "10.0.0.6", "pc", "ｻｰﾊﾞｰｱﾄﾞﾚｽ"},
        {"", "10.0.0.6", "10.0.0.2", "番号"},
    };
    for (const Case& c : cases) {
        platform::ui::ScriptedResponder boxes;
        SettingsDialog d;
        d.family()->setCurrentIndex(0);
        d.followFamily();
        d.number()->setText(c.number);
        d.address()->setText(c.address);
        d.server()->setText(c.server);
        EXPECT_FALSE(d.confirm()) << c.names;
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown()[0].text.starts_with(std::string(c.names) + "が正しくありません。"))
            << boxes.shown()[0].text;
        EXPECT_EQ(settings::text(settings::kRzIp), "10.0.0.5");
    }
}

// The portable printer's kit with an IrDA side that finds one printer.
class IrdaKit final : public printing::PortableKit {
public:
    bool there = true;
    int power(int) override { return 0; }
    bool open(const std::string&, int&) override { return true; }
    bool print(std::span<const std::uint8_t>, int&) override { return true; }
    bool sense(int&) override { return true; }
    void close(int&) override {}
    bool find(std::string& address, int& error) override
    {
        // The comma expression sets the error code before returning false; the 12 must reappear in
        // the dialog's message.
        if (!there) return (error = 12), false;
        address = "00809F123456";
        return true;
    }
};

TEST_F(Pocketlay, BluetoothDialogReadsTheAddressOverIrda)
{
    IrdaKit kit;
    printing::setPortableKit(&kit);
    BluetoothDialog d;
    EXPECT_EQ(d.status()->text().toStdString(), "IrDA通信の準備をして下さい．．．");
    EXPECT_TRUE(d.address()->isReadOnly());
    d.fetch();
    EXPECT_EQ(d.status()->text().toStdString(), "正常終了");
    EXPECT_EQ(d.address()->text().toStdString(), "00809F123456");
    EXPECT_EQ(settings::text(settings::kBtAddress), "00809F123456");
    // Both buttons have to be usable again after a fetch, or the dialog could neither repeat it
    // nor be left by its cancel button.
    EXPECT_TRUE(d.fetchButton()->isEnabled() && d.cancelButton()->isEnabled());
    kit.there = false;
    platform::ui::ScriptedResponder boxes;
    d.fetch();
    EXPECT_EQ(d.status()->text().toStdString(), "取得失敗");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "取得失敗  コード：12");
    // A failed fetch keeps the address stored by the earlier one.
    EXPECT_EQ(settings::text(settings::kBtAddress), "00809F123456");
}

TEST_F(Pocketlay, APushedDataFilePrintsOnTheRzPrinterAtTheNextTick)
{
    withFonts();
    // Port 0 lets the system choose a free port. The chosen number then goes into the settings,
    // where the program looks for it.
    sim::RzPrinter rz("127.0.0.1", 0);
    setting(settings::kHtPrinter, "0");
    setting(settings::kRzIp, "127.0.0.1");
    setting(settings::kRzPort, std::to_string(rz.port()));
    // The handheld's path with backslashes and capitals leads to the PallexoII/RZFMT folder
    // checked at the end.
    setting(settings::kDataDir, "\\PALLEXOII\\RZFMT");
    labelformat::FormatFile f;
    f.header.condition.printerType = 1;
    f.header.sheetWidth = 500;
    f.header.sheetHeight = 300;
    writeFile(pc() / "LBL.FMT", labelformat::writeFormat(f));
    // The first line names the format, the second is a data line. The format has no input fields,
    // so the first field already is the copy count and the call ends in "PL 2".
    writeFile(pc() / "A.TXT", "_@LBL.FMT\r\n2\r\n");
    Program p(options());
    ASSERT_FALSE(p.start());
    // The format is pushed before the data that names it. The second letter tells them apart: 'G'
    // in DGSF sends LBL.FMT, 'D' in DDBS sends A.TXT.
    for (const char* c : {"DGSF", "DDBS"}) {
        const char* file = c[1] == 'G' ? "LBL.FMT" : "A.TXT";
        EXPECT_EQ(sim::push(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), c, file).status, "OK");
    }
    std::vector<std::string> titles;
    p.window()->tick();
    const auto packets = rz.packets();
    // The macro that defines the label must arrive before the call that uses it, each as a packet
    // of its own.
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_TRUE(packets[0].starts_with("{ AR\r\n\r\nDM 'M_LBL'\r\n{\r\nLS 50 30 0\r\n")) << packets[0];
    EXPECT_EQ(packets[1], "{\r\nM_LBL\r\nPL 2\r\n}\r\n");
    EXPECT_TRUE(fs::exists(device("PallexoII/RZFMT/A.bak")));
    EXPECT_TRUE(p.window()->panel()->progress()->title().isEmpty());
}

TEST_F(Pocketlay, APushedDataFilePrintsOnThePortablePrinterAndItsBarcodeReads)
{
    withFonts();
    // Declared before the Program, so it is destroyed after it and the kit pointer stays valid
    // while the program closes the connection.
    sim::PortablePrinter portable;
    printing::setPortableKit(&portable);
    setting(settings::kHtPrinter, "1");
    setting(settings::kBtAddress, portable.address);
    setting(settings::kDataDir, "\\PALLEXOII\\FJFMT");
    labelformat::FormatFile f;
    f.header.condition.printerType = 0;
    f.header.sheetWidth = 500;
    f.header.sheetHeight = 300;
    // The length is given because the text contains a zero byte, at which a plain literal would
    // stop. The record holds all 7 bytes, while dataLength and the length field count 6.
    const std::string data("xxxxxx\0", 7);
    labelformat::FmtObjectEntry e;
    e.kindSource = static_cast<std::uint16_t>(labelformat::kKindBarcode) | labelformat::kSourceInput;
    e.flags = labelformat::kEntryDrawn;
    e.recordSize = static_cast<std::uint16_t>(64 + data.size());
    e.dataLength = 6;
    f.data.append(64, '\0');
    f.data += data;
    // The record is laid over f.data only after header and data bytes are in place. Fields not set
    // stay zero, so the barcode type is 0, Code 39, without rotation.
    labelformat::Record r(f.data, 0, e.recordSize);
    r.setI16(4, 50);
    r.setI16(6, 50);
    // Ratio 25 means 2.5 and the module is 250 micrometres. At 80 dots per centimetre that gives a
    // narrow bar of 2 dots, a wide one of 2 * 25 / 10 = 5, and a height of 80 * 150 / 100 = 120
    // dots.
    r.setU16(18, 25);
    r.setU16(20, 250);
    r.setI16(22, 150);
    r.setU16(24, 6);
    f.entries.push_back(e);
    f.header.objectCount = 1;
    writeFile(pc() / "BC.FMT", labelformat::writeFormat(f));
    // "ABC123" fills the six-byte field exactly. No field follows it, so one copy and therefore
    // one page is expected.
    writeFile(pc() / "B.TXT", "_@BC.FMT\r\nABC123\r\n");
    Program p(options());
    ASSERT_FALSE(p.start());
    EXPECT_EQ(sim::push(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), "DGSF", "BC.FMT").status, "OK");
    EXPECT_EQ(sim::push(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), "DDBS", "B.TXT").status, "OK");
    p.window()->tick();
    EXPECT_TRUE(portable.faults.empty()) << portable.faults.front();
    ASSERT_EQ(portable.pages.size(), 1u);
    const sim::Page& page = portable.pages[0];
    EXPECT_EQ(page.width, 400);
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_EQ(page.items[0].bytes, "ABC123");
    const fs::path png = dir.path() / "page.png";
    ASSERT_TRUE(sim::drawPage(page).save(QString::fromStdString(png.string())));
    // The page is drawn as an image and read back by an independent barcode reader, which checks
    // the bar widths and not just the bytes sent.
    QProcess zbar;
    zbar.start("zbarimg", {"-q", QString::fromStdString(png.string())});
    ASSERT_TRUE(zbar.waitForFinished(30000)) << "zbarimg (zbar-tools) is needed";
    EXPECT_EQ(zbar.readAllStandardOutput().trimmed().toStdString(), "CODE-39:ABC123");
    EXPECT_TRUE(fs::exists(device("PallexoII/FJFMT/B.bak")));
    // The connection stays open after the printing; finish() is what closes it and switches the
    // printer's power off.
    EXPECT_TRUE(printing::portableConnected());
    p.finish(0);
    EXPECT_FALSE(printing::portableConnected());
    EXPECT_FALSE(portable.powered);
}

TEST_F(Pocketlay, APushedDataFilePrintsOnTheStarPrinter)
{
    withFonts();
    // The fixed Star port can be taken only when the test has a network of its own; otherwise the
    // system picks a free one.
    sim::StarPrinter star("127.0.0.1", ownNetwork ? printing::star::kPort : 0);
    // The port is a process-wide value, so the last line of the test restores it.
    printing::star::setPort(star.port());
    setting(settings::kHtPrinter, "2");
    setting(settings::kStarIp, "127.0.0.1");
    setting(settings::kDataDir, "\\PALLEXOII\\STFMT");
    labelformat::FormatFile f;
    f.header.condition.printerType = 3;
    writeFile(pc() / "ST.FMT", labelformat::writeFormat(f));
    writeFile(pc() / "S.TXT", "_@ST.FMT\r\n2\r\n");
    Program p(options());
    ASSERT_FALSE(p.start());
    EXPECT_EQ(sim::push(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), "DGSF", "ST.FMT").status, "OK");
    EXPECT_EQ(sim::push(sim::kPcAddress, sim::kHandheldAddress, settings::pushPort(), "DDBS", "S.TXT").status, "OK");
    p.window()->tick();
    // A Star job carries no copy count, so two copies are two identical jobs. The format has no
    // objects, which leaves just the opening and closing commands in each.
    const std::vector<std::string> jobs = star.waitForJobs(2);
    EXPECT_EQ(jobs, (std::vector<std::string>(2, "\x1B\x40\r\n\x1B\x64\x33")));
    EXPECT_TRUE(fs::exists(device("PallexoII/STFMT/S.bak")));
    printing::star::setPort(printing::star::kPort);
}

}  // namespace
}  // namespace handheld::pocketlay
