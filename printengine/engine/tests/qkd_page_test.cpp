// The QKD communication page on the offscreen platform: the items each
// protocol enables, the settings shown and read back with their checks
// and questions, the local address list with "Auto", and the port fields
// unlocked by five quick clicks.
#include "qkd_dialogs.h"
#include "qkd_fixture.h"

#include "platform/ui/dialog_items.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QWidget>

#include <memory>

namespace printengine::testing {
namespace {

namespace proto = protocols::qkd;
namespace ui = platform::ui;
using platform::ui::Button;
using namespace qkd_comm_item;

// Every item the protocol decides on.
constexpr int kProtocolItems[] = {Search,  PrinterAddress, Identity,          NoMask,    LocalAddress,
                                  EcpPort, EcpPortUpDown,  UsbQueue,          LptQueue,  LptMode,
                                  Mask,    PrinterPort,    PrinterPortUpDown, LocalPort, LocalPortUpDown};

// The first of two equal keys counts: extra lines go first.
std::string udpLines(const std::string& extra = {})
{
    return extra + "QKD3100_00_PROTO=0\r\nQKD3100_00_UDP1=0bb8 0a4b0002\r\nQKD3100_00_UDP2=3cc3 0a4b0001 ffffff00\r\n";
}
// A search that gives up at once, wherever its broadcast goes.
const std::string kQuickSearch = "[QKD3000]\r\nSEARCH_TIMEOUT=1\r\n";

// Drives the page through its dialog procedure, with the message boxes answered from the fixture's
// queue. A test writes its settings with open(), changes items with click() or type(), and gets
// the page's verdict from read().
class QkdPage : public QkdTest {
protected:
    void TearDown() override
    {
        // A test that skips before open() leaves page null. Otherwise the destroy message has to
        // reach the page while the widget it was created on still exists, so holder goes after it.
        if (page) QKD3000_CommDlgProc(page, qkd_dlg::Destroy, 0, 0);
        holder.reset();
        QkdTest::TearDown();
    }
    // The page of printer 1 of the QKD3100 with these settings lines.
    void open(const std::string& lines)
    {
        // The settings must be in place before the page initialises, because that is when it shows
        // them. The lines follow the section heading directly, so a string that opens another
        // section, such as kQuickSearch, has to come last.
        ini("[Printer Data]\r\n" + lines);
        holder = std::make_unique<QWidget>();
        page = QKD3K_CreateCommPage(holder.get());
        ASSERT_EQ(QKD3000_CommDlgProc(page, qkd_dlg::InitDialog, 0, qkd_dlg::initParameter(0, 16)), 1);
    }
    void click(int id)
    {
        // The cast gives null both for an id without a widget and for one that is no button. The
        // port captions are clicked through here too, so they have to be QAbstractButton objects.
        auto* b = qobject_cast<QAbstractButton*>(ui::dialogItem(page, id));
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
    bool enabled(int id) const { return ui::itemEnabled(page, id).value_or(false); }
    std::string text(int id) const { return ui::itemText(page, id).value_or("?"); }
    void type(int id, const std::string& t) { ui::setItemText(page, id, t); }
    std::optional<proto::QkdPortSettings> read()
    {
        // An empty result means the page refused its contents, whether by a message or by a
        // question answered no.
        proto::QkdPortSettings s;
        if (!QKD3000_GetCommDlgControls(page, s)) return std::nullopt;
        return s;
    }
    std::unique_ptr<QWidget> holder;
    QWidget* page = nullptr;
};

struct EnableCase {
    const char* name;
    std::string lines;
    int clicked;  // a protocol button clicked after the initialisation, 0 none
    std::vector<int> enabled;
};
WMS_CASE_PRINTS_NAME(EnableCase)

class QkdPageEnabling : public QkdPage, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(QkdPageEnabling, FollowsTheProtocol)
{
    open(GetParam().lines);
    if (GetParam().clicked) click(GetParam().clicked);
    for (int id : kProtocolItems) {
        // Each item is checked both ways. For the Usb case UsbQueue has to be enabled and the
        // other 14 disabled, so an item left on from another protocol fails too.
        const bool expected =
            std::find(GetParam().enabled.begin(), GetParam().enabled.end(), id) != GetParam().enabled.end();
        EXPECT_EQ(enabled(id), expected) << "item " << id;
    }
}

// PROTO is 0 for UDP, 17 for LPT and 32 for USB. In UdpSearching Identity and NoMask take the
// place of PrinterAddress. EcpClicked starts as LPT, so LptQueue and LptMode have to go off as the
// ECP items come on.
INSTANTIATE_TEST_SUITE_P(
    Cases, QkdPageEnabling,
    ::testing::Values(EnableCase{"Udp", udpLines(), 0, {Search, PrinterAddress, LocalAddress}},
                      EnableCase{"UdpSearching",
                                 udpLines("QKD3100_00_UDP3=2710 2710 1\r\nQKD3100_00_UDP_ID=Line-3\r\n") + kQuickSearch,
                                 0,
                                 {Search, Identity, NoMask, LocalAddress}},
                      EnableCase{"Usb", "QKD3100_00_PROTO=32\r\n", 0, {UsbQueue}},
                      EnableCase{"Lpt", "QKD3100_00_PROTO=17\r\n", 0, {LptQueue, LptMode}},
                      EnableCase{"EcpClicked", "QKD3100_00_PROTO=17\r\n", Ecp, {EcpPort, EcpPortUpDown}},
                      EnableCase{"UdpClicked", "QKD3100_00_PROTO=32\r\n", Udp, {Search, PrinterAddress, LocalAddress}}),
    platform::testing::CaseName{});

TEST_F(QkdPage, UdpSettingsReadBackAsShown)
{
    // The ECP port is stored as bare hex, 0378, and has to show as 0x0378 and read back as 0x378
    // although the chosen protocol is UDP.
    open(udpLines("QKD3100_00_ECP=0378\r\n"));
    EXPECT_EQ(text(PrinterAddress), "10.75.0.2");
    EXPECT_EQ(text(PrinterPort), "3000");
    EXPECT_EQ(text(EcpPort), "0x0378");
    const auto s = read();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->protocol, proto::protocol::Udp);
    EXPECT_EQ(s->printerAddress, kQkdPrinterSide);
    EXPECT_EQ(s->printerPort, 3000);
    EXPECT_EQ(s->localPort, 0x3cc3);
    EXPECT_EQ(s->ecpPort, 0x378u);
    EXPECT_TRUE(boxes.shown().empty());
}

// The refused ECP connection opens as LPT and is kept as LPT; the page
// tries the parallel port, and a yes keeps the settings although it failed.
TEST_F(QkdPage, EcpSettingsOpenAndAreSavedAsLpt)
{
    open("QKD3100_00_PROTO=16\r\nQKD3100_00_LPTPrinterName=Dock [lp9]\r\nQKD3100_00_LPTMode=1\r\n");
    EXPECT_TRUE(ui::itemChecked(page, Lpt).value_or(false));
    EXPECT_FALSE(ui::itemChecked(page, Ecp).value_or(true));
    EXPECT_EQ(ui::comboSelection(page, LptMode).value_or(-1), 1);
    boxes.then(std::nullopt).then(Button::Yes);  // the failure, then the question
    const auto s = read();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->protocol, proto::protocol::Lpt);
    EXPECT_EQ(s->lptPrinterName, "Dock");
    EXPECT_EQ(s->lptMode, 1u);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(showed(0, 40197)) << boxes.shown()[0].text;
    EXPECT_TRUE(showed(1, 50044)) << boxes.shown()[1].text;
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_F(QkdPage, AFailedParallelPortAnsweredNoRefuses)
{
    open("QKD3100_00_PROTO=17\r\n");
    // The port fails as in the test before, yet it is the No that makes the page refuse: with a
    // Yes the settings were kept.
    boxes.then(std::nullopt).then(Button::No);
    EXPECT_FALSE(read().has_value());
    EXPECT_EQ(boxes.shown().size(), 2u);
}

TEST_F(QkdPage, AutoClearsTheMaskAndSavesNoLocalAddress)
{
    if (!qkdFarSide().ok()) GTEST_SKIP() << qkdFarSide().why();
    open(udpLines());
    // The engine's end of the veth pair is listed and chosen, with its mask.
    EXPECT_EQ(text(LocalAddress), "10.75.0.1");
    EXPECT_EQ(text(Mask), "255.255.255.0");
    QComboBox* box = qobject_cast<QComboBox*>(ui::dialogItem(page, LocalAddress));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->itemText(box->count() - 1).toStdString(), kQkdAutoAddress);
    for (int i = 0; i < box->count(); ++i) EXPECT_NE(box->itemText(i).toStdString(), "127.0.0.1");
    box->setCurrentIndex(box->count() - 1);
    // The test sends the selection-changed command itself instead of counting on the combo box to
    // do so. After it the mask has to be empty.
    QKD3000_CommDlgProc(page, qkd_dlg::Command, qkd_dlg::command(LocalAddress, qkd_dlg::SelectionChanged), 0);
    EXPECT_EQ(text(Mask), "");
    const auto s = read();
    ASSERT_TRUE(s.has_value());
    // Auto is stored as address 0 with mask 0 and passes without a question, unlike the NoMask
    // refusal below, where an address is chosen but its mask is missing.
    EXPECT_EQ(s->localAddress, 0u);
    EXPECT_EQ(s->subnetMask, 0u);
    EXPECT_TRUE(boxes.shown().empty());
}

struct RefusalCase {
    const char* name;
    std::string lines;
    int item;  // changed before reading, 0 none
    const char* value;
    std::uint16_t message;
    const char* named;  // in the box, for the range message
    bool asked;         // a question, answered no
};
WMS_CASE_PRINTS_NAME(RefusalCase)

class QkdPageRefusals : public QkdPage, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(QkdPageRefusals, ShowTheirMessageAndTakeNothing)
{
    const RefusalCase& c = GetParam();
    // The local address is one of the machine's: the engine's end of the
    // veth pair.
    if (c.message == 40339 && !qkdFarSide().ok()) GTEST_SKIP() << qkdFarSide().why();
    open(c.lines);
    if (c.item) type(c.item, c.value);
    if (c.asked) boxes.then(Button::No);
    EXPECT_FALSE(read().has_value());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, c.message)) << boxes.shown()[0].text;
    // Message 40329 is shared by ports and addresses, so the word it names, Port or IP, tells
    // which kind of field was refused.
    EXPECT_NE(boxes.shown()[0].text.find(c.named), std::string::npos) << boxes.shown()[0].text;
}

// The port cases show 0 and 65535 refused. NoMask puts its own UDP2 line ahead of the usual one,
// so mask 0 wins over ffffff00 while the address stays 10.75.0.1. NoIdentity turns searching on
// with UDP3 and stores no UDP_ID.
INSTANTIATE_TEST_SUITE_P(
    Cases, QkdPageRefusals,
    ::testing::Values(
        RefusalCase{"NoPrinterPort", udpLines(), PrinterPort, "0", 40329, "Port", false},
        RefusalCase{"LastPort", udpLines(), LocalPort, "65535", 40329, "Port", false},
        RefusalCase{"NoAddress", udpLines(), PrinterAddress, "0.0.0.0", 40329, "IP", false},
        RefusalCase{"Broadcast", udpLines(), PrinterAddress, "255.255.255.255", 40329, "IP", false},
        RefusalCase{"NoIdentity", udpLines("QKD3100_00_UDP3=2710 2710 1\r\n") + kQuickSearch, 0, "", 40338, "", true},
        RefusalCase{"NoMask", udpLines("QKD3100_00_UDP2=3cc3 0a4b0001 00000000\r\n"), Mask, "", 40339, "", true}),
    platform::testing::CaseName{});

struct ClickCase {
    const char* name;
    int caption;
    std::uint32_t lastGap;  // before the fifth click; the others 100 ms
    std::optional<Button> answer;
    std::vector<int> unlocked;
};
WMS_CASE_PRINTS_NAME(ClickCase)

class QkdPageClicks : public QkdPage, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(QkdPageClicks, FiveQuickOnesUnlockAPortAfterAYes)
{
    const ClickCase& c = GetParam();
    open(udpLines());
    // The question comes up during the clicks, so its answer is queued before the loop.
    if (c.answer) boxes.then(*c.answer);
    for (int i = 0; i < 5; ++i) {
        // The test's clock moves by hand. With a last gap of 700 the clicks fall at 100, 200, 300,
        // 400 and 1100 ms after the start, which still counts; with 701 the fifth comes at 1101 ms
        // and no question appears.
        clock.now += i == 4 ? c.lastGap : 100;
        click(c.caption);
    }
    EXPECT_EQ(boxes.shown().size(), c.answer ? 1u : 0u);
    if (c.answer) {
        EXPECT_TRUE(showed(0, 50042)) << boxes.shown()[0].text;
    }
    // These four controls are disabled when a UDP page opens, so an enabled one was unlocked by
    // the clicks. The captions work separately: a yes for one port must leave the other port's
    // pair locked.
    for (int id : {PrinterPort, PrinterPortUpDown, LocalPort, LocalPortUpDown})
        EXPECT_EQ(enabled(id), std::find(c.unlocked.begin(), c.unlocked.end(), id) != c.unlocked.end()) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QkdPageClicks,
    ::testing::Values(ClickCase{"PrinterPort", PrinterPortLabel, 100, Button::Yes, {PrinterPort, PrinterPortUpDown}},
                      ClickCase{"LocalPort", LocalPortLabel, 700, Button::Yes, {LocalPort, LocalPortUpDown}},
                      ClickCase{"AnsweredNo", PrinterPortLabel, 100, Button::No, {}},
                      ClickCase{"FifthTooLate", PrinterPortLabel, 701, std::nullopt, {}}),
    platform::testing::CaseName{});

TEST_F(QkdPage, CaptionClicksCountOnlyForUdp)
{
    open("QKD3100_00_PROTO=32\r\n");
    // No time is added to the clock between these clicks, so it is the USB protocol and not their
    // pace that keeps the question away.
    for (int i = 0; i < 5; ++i) click(PrinterPortLabel);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(enabled(PrinterPort));
}

TEST_F(QkdPage, TheHostsConfirmationStoresTheSettingsAndSearchesAgain)
{
    open(udpLines());
    // The flag is set by hand on the shared default context, as if a search had already found the
    // printer. Storing the page has to clear it, which the last check looks at.
    QKD3K_GetDefaultContext()->udpOptions = proto::udpopt::Found;
    type(PrinterAddress, "10.75.0.9");
    type(Identity, "Line-9 [10.75.0.9]");
    ASSERT_EQ(qkdStoreCommPage(page), 1);
    proto::QkdPortSettings stored;
    QKD3K_LoadSettingsFnSW(&stored, 0, 16);
    EXPECT_EQ(stored.printerAddress, kQkdPrinterSide + 7);
    EXPECT_EQ(stored.identity, "Line-9");
    EXPECT_EQ(stored.localPort, 0x3cc3);
    EXPECT_EQ(QKD3K_GetDefaultContext()->udpOptions & proto::udpopt::Found, 0u);
}

TEST_F(QkdPage, UsbQueueNameIsCutAtItsNode)
{
    open("QKD3100_00_PROTO=32\r\n");
    // The leading blanks have to go as well as the bracketed node and the blank before it.
    type(UsbQueue, "  QKD3100 Printer USB [/dev/usb/lp0]");
    const auto s = read();
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->protocol, proto::protocol::Usb);
    EXPECT_EQ(s->usbPrinterName, "QKD3100 Printer USB");
}

}  // namespace
}  // namespace printengine::testing
