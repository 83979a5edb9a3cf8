// The configuration record's exchange with the test's printer over UDP
// (the record goes big-endian and comes back as it went, a refusal by
// status is a failure with the printer's message), and the configuration
// and communication-settings dialogs on the offscreen platform, each
// button's command seen by the printer.
#include "qkd_dialogs.h"
#include "qkd_fixture.h"

#include "platform/ui/dialog_items.h"

#include <QAbstractButton>
#include <QDialog>

#include <stdexcept>

namespace printengine::testing {
namespace {

namespace proto = protocols::qkd;

// Gives a reference so that the tests need no null check. An item number without a field throws,
// which Google Test reports as a failure of the running test.
const proto::ConfigField& fieldOf(int item)
{
    const proto::ConfigField* f = proto::configFieldOf(item);
    if (!f) throw std::invalid_argument("no field for the item");
    return *f;
}

class QkdConfigExchange : public QkdTest {
protected:
    // The printer must listen and the settings must be in place before the context is opened for
    // type 16, the type of kQkdTypes[1]. A skip or a failed assertion here keeps the test body
    // from running, and QkdTest's TearDown ends the context.
    void SetUp() override
    {
        QkdTest::SetUp();
        if (!startPrinter(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
        ini(udpSettings(kQkdTypes[1]));
        ASSERT_EQ(QKD3000_OnInitEx(nullptr, 16, 0, 0), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    }
};

TEST_F(QkdConfigExchange, SendsBigEndianAndLoadsWhatThePrinterHolds)
{
    proto::QkdConfigRec sent;
    // The three fields cover the encodings: 61 is the single byte 0, 0x0A0B fills bytes 10 and 11
    // high byte first, and -12 is the two's complement word 0xFFF4 in bytes 16 and 17.
    proto::setConfigValue(sent, fieldOf(19906), 61);
    proto::setConfigValue(sent, fieldOf(19916), 0x0A0B);
    proto::setConfigValue(sent, fieldOf(20829), -12);
    ASSERT_EQ(QKD3000_SendConfig(nullptr, sent), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    const sim::Bytes held = printer->script().config;
    // The size is asserted first because the checks below index into the record.
    ASSERT_EQ(held.size(), proto::kConfigSize);
    EXPECT_EQ(held[0], 61);
    EXPECT_EQ(held[10], 0x0A);
    EXPECT_EQ(held[11], 0x0B);
    EXPECT_EQ(held[16], 0xFF);
    EXPECT_EQ(held[17], 0xF4);

    // The printer's copy is changed behind the engine's back, so the load has to fetch it; values
    // remembered from the send would fail the check for 0x0102.
    printer->change([](sim::Script& s) {
        s.config[6] = 0x01;  // gap sensor position 0x0102
        s.config[7] = 0x02;
        s.config[28] = 0x5A;  // the printer's own tail
    });
    proto::QkdConfigRec loaded;
    ASSERT_EQ(QKD3000_LoadConfig(nullptr, &loaded), 0) << QKD3000GetPrintErrorFnUW(nullptr);
    EXPECT_EQ(proto::configValue(loaded, fieldOf(19914)), 0x0102);
    EXPECT_EQ(proto::configValue(loaded, fieldOf(19916)), 0x0A0B);
    EXPECT_EQ(proto::configValue(loaded, fieldOf(20829)), -12);
    EXPECT_EQ(loaded.bytes[28], 0x5A);
    EXPECT_TRUE(printer->faults().empty());
}

TEST_F(QkdConfigExchange, ARefusalByStatusFailsWithThePrintersMessage)
{
    // Refusing this one command stops both the load and the send, which are tried in turn below.
    printer->change([](sim::Script& s) { s.refuse = "PS"; });
    proto::QkdConfigRec r;
    // The 9 serves as a marker. It must survive the refused load, and it must not turn up in the
    // printer's record after the refused send, which stays all zero.
    r.bytes[0] = 9;
    EXPECT_EQ(QKD3000_LoadConfig(nullptr, &r), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), proto::msg::StatusBase + 3);
    EXPECT_EQ(r.bytes[0], 9);  // nothing taken
    EXPECT_EQ(QKD3000_SendConfig(nullptr, r), -1);
    EXPECT_EQ(QKD3000GetPrintErrorFnUW(nullptr), proto::msg::StatusBase + 3);
    EXPECT_EQ(printer->script().config, sim::Bytes(proto::kConfigSize, 0));
}

namespace ui = platform::ui;
using platform::ui::Button;

// Every message the QKD printers' code shows has its text, so that no box
// shows a bare number.
TEST(QkdMessages, EachHasItsText)
{
    std::vector<std::uint16_t> numbers = {qkd_msg::TooWide,
                                          qkd_msg::NoLength,
                                          qkd_msg::SpoolerOpen,
                                          qkd_msg::PortOpen,
                                          qkd_msg::SystemError,
                                          qkd_msg::UdpSend,
                                          qkd_msg::UdpSocket,
                                          qkd_msg::UdpReply,
                                          qkd_msg::NoUdpSettings,
                                          qkd_msg::NotFound,
                                          qkd_msg::PortRead,
                                          qkd_msg::PortWrite,
                                          qkd_msg::LptMode,
                                          qkd_msg::OtherType,
                                          qkd_msg::Ecp,
                                          proto::msg::BadControl,
                                          proto::msg::BadStatus,
                                          proto::msg::DataTooLong,
                                          proto::msg::BufferRefused,
                                          proto::msg::BufferLost,
                                          kAskBufferLost,
                                          kAskBufferRefused,
                                          40329,
                                          40338,
                                          40339,
                                          40816,
                                          40817,
                                          50040,
                                          50041,
                                          50042,
                                          50044};
    // The status codes the printers are known to send (0, 6 and 10 are none).
    for (int code : {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 255})
        numbers.push_back(proto::statusByteToMessage(std::uint8_t(code)));
    // The number is streamed into the failure, so a run lists every message without a text and
    // does not stop at the first.
    for (std::uint16_t n : numbers) {
        char text[256] = "";
        EXPECT_GT(LoadStringFnI(n, text, sizeof text), 0) << n;
    }
}

// The assertion leaves only this helper, so a caller goes on after an unknown id. Qt ignores
// click() on a disabled button, in which case the tests notice only that the command's effect is
// absent.
void click(QDialog& d, int id)
{
    auto* b = qobject_cast<QAbstractButton*>(ui::dialogItem(&d, id));
    ASSERT_NE(b, nullptr) << id;
    b->click();
}
std::string text(QDialog& d, int id)
{
    return ui::itemText(&d, id).value_or("?");
}

// The configuration dialog on the test's printer: the test's steps run
// once a dialog with the template is open, which then closes.
class QkdConfigDialogTest : public QkdTest {
protected:
    // The stored callback holds steps that refer to local variables of the finished test, so it is
    // cleared before anything else is torn down.
    void TearDown() override
    {
        setQkdDialogShown({});
        QkdTest::TearDown();
    }
    // Prepares the default context without opening it; the dialog call does that itself. The
    // settings are written before the reload that reads them, and index 0 matches the "_00_" in
    // their key names.
    bool start(const QkdType& t)
    {
        if (!startPrinter(t)) return false;
        ini(udpSettings(t));
        QkdContext* c = QKD3K_GetDefaultContext();
        c->printerType = t.type;
        c->printerIndex = 0;
        QKD3K_ReloadSettings(c);
        return true;
    }
    using Steps = std::function<void(QDialog&)>;
    // Gives back the dialog call's own result: 1 after a dialog was shown and closed, 0 when the
    // printer could not be reached.
    int run(Steps config, Steps commSpec = {})
    {
        // The steps are captured by value because the callback stays set after run returns, until
        // TearDown clears it.
        setQkdDialogShown([config, commSpec](QDialog& d, const char* name) {
            // Any template other than the configuration one gets the second set of steps, so a
            // further dialog opened from here would run those too.
            const Steps& steps = std::string(name) == kQkdConfigTemplate ? config : commSpec;
            // Calling an empty std::function throws, and commSpec is empty in the tests that open
            // only the configuration dialog.
            if (steps) steps(d);
            // Without this the modal dialog would wait for a user and the test would hang.
            d.done(2);
        });
        return QKD3000_ConfigDialog(nullptr, nullptr, QKD3K_GetDefaultContext());
    }
};

class QkdConfigDialogTypes : public QkdConfigDialogTest, public ::testing::WithParamInterface<QkdType> {};

TEST_P(QkdConfigDialogTypes, ShowPrinterRecordVersionAndUsage)
{
    if (!start(GetParam())) GTEST_SKIP() << qkdFarSide().why();
    printer->change([](sim::Script& s) { s.config[25] = 180; });
    // The checks sit inside the callback and would pass unnoticed if no dialog ever opened; this
    // flag rules that out.
    bool seen = false;
    EXPECT_EQ(run([&](QDialog& d) {
                  seen = true;
                  const bool qkd3100 = GetParam().type == 16;
                  // Items 20847 and 20848 are enabled for type 16 and disabled for type 14. The
                  // fallback is the wrong answer for either type, so an item that is not found
                  // fails.
                  EXPECT_EQ(ui::itemEnabled(&d, 20847).value_or(!qkd3100), qkd3100);
                  EXPECT_EQ(ui::itemEnabled(&d, 20848).value_or(!qkd3100), qkd3100);
                  EXPECT_TRUE(ui::itemEnabled(&d, 20846).value_or(false));
                  EXPECT_EQ(text(d, 20836), GetParam().firmware);
                  EXPECT_EQ(text(d, 20834), "123456");
                  EXPECT_EQ(text(d, 20849), "180");
              }),
              1);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
    EXPECT_FALSE(QKD3K_GetDefaultContext()->flags & qkd_flag::Open);
}

INSTANTIATE_TEST_SUITE_P(Types, QkdConfigDialogTypes, ::testing::ValuesIn(kQkdTypes), platform::testing::CaseName{});

TEST_F(QkdConfigDialogTest, AnUnreachablePrinterNamesTheStepAndShowsNoDialog)
{
    // Only the protocol key is given, so opening the printer fails. The context is filled by hand
    // because start() would bring up a printer.
    ini("[Printer Data]\r\nQKD3100_00_PROTO=0\r\n");
    QkdContext* c = QKD3K_GetDefaultContext();
    c->printerType = 16;
    QKD3K_ReloadSettings(c);
    bool shown = false;
    EXPECT_EQ(run([&](QDialog&) { shown = true; }), 0);
    EXPECT_FALSE(shown);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40334)) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find("@Init"), std::string::npos) << boxes.shown()[0].text;
}

TEST_F(QkdConfigDialogTest, SendsTheItemsAndReloadsThePrintersRecord)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    printer->change([](sim::Script& s) { s.config[29] = 0x77; });  // the printer's own tail
    run([&](QDialog& d) {
        ui::setItemText(&d, 19914, "4660");  // 0x1234
        ui::setItemText(&d, 19912, "15");
        // 20832 sends the items and 20833 loads the record again. The printer can be inspected
        // straight after each click, since the handler has finished when click() returns.
        click(d, 20832);
        const sim::Bytes held = printer->script().config;
        EXPECT_EQ(held[6], 0x12);
        EXPECT_EQ(held[7], 0x34);
        EXPECT_EQ(held[14], 15);
        // Byte 29 belongs to none of the edited items, so the dialog has to send back what it
        // loaded there and not a zero.
        EXPECT_EQ(held[29], 0x77);
        // Byte 15 changes only at the printer, so item 19913 can show 9 only through a real
        // reload. Item 19914 keeps 4660 because the printer now holds it.
        printer->change([](sim::Script& s) { s.config[15] = 9; });
        click(d, 20833);
        EXPECT_EQ(text(d, 19913), "9");
        EXPECT_EQ(text(d, 19914), "4660");
    });
    EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
}

class QkdConfigRanges : public QkdConfigDialogTest, public ::testing::WithParamInterface<QkdRangeCase> {};

TEST_P(QkdConfigRanges, RefuseNamingTheFieldWithTheFocusOnIt)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    run([&](QDialog& d) {
        ui::setItemText(&d, GetParam().item, GetParam().value);
        click(d, 20832);
        // A dialog's focusWidget() is the child that last asked for the focus, even if the window
        // is not active, so this also works offscreen.
        EXPECT_EQ(d.focusWidget(), ui::dialogItem(&d, GetParam().item));
    });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 40329)) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find(GetParam().named), std::string::npos) << boxes.shown()[0].text;
    // One refused item must hold back the whole record.
    EXPECT_TRUE(printer->writes("PS").empty());
}

// Ribbon motor speed 16 is one past the 15 that the sending test gets through, and tension 256 no
// longer fits its single byte. The dialog's range is narrower than the record's: offset -1 is
// refused here, while the exchange test carries -12 in the same field. Text that is no number gets
// the range message too.
INSTANTIATE_TEST_SUITE_P(Cases, QkdConfigRanges,
                         ::testing::Values(QkdRangeCase{"AutoCutter", 19917, "10000", "Auto Cutter Position"},
                                           QkdRangeCase{"RibbonMotor", 19912, "16", "Ribbon Motor Speed"},
                                           QkdRangeCase{"Tension", 20849, "256", "Internal Rewinder Tension"},
                                           QkdRangeCase{"NegativeOffset", 20829, "-1", "Inv Feed Offset"},
                                           QkdRangeCase{"NotANumber", 19906, "x", "RampDensity Sensor"}),
                         platform::testing::CaseName{});

struct ButtonCase {
    const char* name;
    int item;
    const char* command;
    // The exact data expected with the command; empty means that it must carry none.
    std::string data;
    bool asks;  // a question first, answered yes
};
WMS_CASE_PRINTS_NAME(ButtonCase)

class QkdConfigButtons : public QkdConfigDialogTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(QkdConfigButtons, SendTheirCommand)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    // The answer is queued before the dialog opens, because the click does not return until the
    // question has been answered.
    if (GetParam().asks) boxes.then(Button::Yes);
    run([&](QDialog& d) { click(d, GetParam().item); });
    // Reads are not counted here: opening the dialog already reads the head usage with TU, yet the
    // reset button must account for exactly one write of it.
    const auto w = printer->writes(GetParam().command);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(std::string(w[0].data.begin(), w[0].data.end()), GetParam().data);
    EXPECT_EQ(boxes.shown().size(), GetParam().asks ? 1u : 0u);
    EXPECT_TRUE(printer->faults().empty());
}

// The data of DS names the record to be reset: PS for the configuration here, CS when the
// communication dialog sends it.
INSTANTIATE_TEST_SUITE_P(
    Cases, QkdConfigButtons,
    ::testing::Values(ButtonCase{"Feed", 19903, "FP", "", false}, ButtonCase{"Stop", 19904, "CL", "", false},
                      ButtonCase{"Cut", 19905, "CE", "", false}, ButtonCase{"PeelAuto", 20837, "PE", "", false},
                      ButtonCase{"GapAuto", 20838, "GP", "", false}, ButtonCase{"RibbonAuto", 20839, "RS", "", false},
                      ButtonCase{"Defaults", 20840, "DS", "PS", true}, ButtonCase{"HeadUsage", 20842, "TU", "", false}),
    platform::testing::CaseName{});

// The printer holds no buffer of this process yet: the start asks before
// it prints the count of item 19901.
TEST_F(QkdConfigDialogTest, TheTestPrintPrintsTheCount)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    boxes.then(Button::Yes);
    run([&](QDialog& d) {
        ui::setItemText(&d, 19901, "2");
        click(d, 19902);
    });
    const auto w = printer->writes("PR");
    ASSERT_EQ(w.size(), 1u);
    // The count travels as a big-endian word, so 2 becomes the bytes 0 and 2.
    EXPECT_EQ(w[0].data, (sim::Bytes{0, 2}));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, kAskBufferLost)) << boxes.shown()[0].text;
}

TEST_F(QkdConfigDialogTest, DefaultsAnsweredNoSendNothing)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    boxes.then(Button::No);
    run([&](QDialog& d) { click(d, 20840); });
    EXPECT_TRUE(printer->writes("DS").empty());
    // The one box is the question itself; declining it must not bring up an error as well.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 50040)) << boxes.shown()[0].text;
}

TEST_F(QkdConfigDialogTest, AResetUsageShowsTheNewCount)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    run([&](QDialog& d) {
        EXPECT_EQ(text(d, 20834), "123456");
        // The button must also refresh the shown count, since the dialog stays open and nothing
        // else reloads it.
        click(d, 20842);
        EXPECT_EQ(text(d, 20834), "0");
    });
}

TEST_F(QkdConfigDialogTest, ARefusedCommandNamesItsStep)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    // Only FP is refused, so the dialog still opens normally and the single box comes from the
    // click.
    printer->change([](sim::Script& s) { s.refuse = "FP"; });
    run([&](QDialog& d) { click(d, 19903); });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, proto::msg::StatusBase + 3)) << boxes.shown()[0].text;
    EXPECT_NE(boxes.shown()[0].text.find("@Feed"), std::string::npos) << boxes.shown()[0].text;
}

TEST_F(QkdConfigDialogTest, AnUnreadableUsageShowsNotAvailable)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    printer->change([](sim::Script& s) { s.refuse = "TU"; });
    // A failed usage read is reported but does not keep the dialog from opening; the item shows
    // N/A in place of a count.
    run([&](QDialog& d) { EXPECT_EQ(text(d, 20834), "N/A"); });
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_NE(boxes.shown()[0].text.find("@ThermalHeadUsage"), std::string::npos) << boxes.shown()[0].text;
}

// The printer's communication record through the dialog opened from the
// configuration dialog: shown, edited, written big-endian, defaults.
TEST_F(QkdConfigDialogTest, TheCommunicationRecordIsShownAndWrittenBack)
{
    if (!start(kQkdTypes[1])) GTEST_SKIP() << qkdFarSide().why();
    printer->change([](sim::Script& s) {
        s.commSpec[4] = 3;  // radio 21204
        s.commSpec[14] = 192, s.commSpec[15] = 168, s.commSpec[16] = 5, s.commSpec[17] = 9;
        // 0x0B and 0xB8 form the big-endian word 0x0BB8, shown as 3000.
        s.commSpec[30] = 0x0B, s.commSpec[31] = 0xB8;
        const sim::Bytes mac{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
        std::copy(mac.begin(), mac.end(), s.commSpec.begin() + 38);
        const std::string name = "LINE-A";
        std::copy(name.begin(), name.end(), s.commSpec.begin() + 60);
    });
    boxes.then(Button::Yes);  // the defaults' question
    // This click opens the second dialog, whose steps run and close it before the click returns to
    // the first.
    run([&](QDialog& d) { click(d, 20841); },
        [&](QDialog& d) {
            EXPECT_TRUE(ui::itemChecked(&d, 21204).value_or(false));
            EXPECT_EQ(text(d, 29112), "192.168.5.9");
            EXPECT_EQ(text(d, 21248), "3000");
            EXPECT_EQ(text(d, 29115), "00.1A.2B.3C.4D.5E");
            EXPECT_EQ(text(d, 21256), "LINE-A");
            ui::setItemText(&d, 29113, "10.0.0.254");
            ui::setItemText(&d, 21251, "258");
            ui::checkItem(&d, 21252, true);
            // Longer than the field holds: the text starts at byte 110 and is cut to 49 characters
            // so that the closing zero still fits.
            ui::setItemText(&d, 21254, std::string(60, 'x'));
            click(d, 21226);
            click(d, 20119);
        });
    const auto w = printer->writes("CS");
    ASSERT_EQ(w.size(), 1u);
    const sim::Bytes& r = w[0].data;
    // The checks below index as far as byte 110, so a short record has to stop the test here.
    ASSERT_EQ(r.size(), proto::kCommSpecSize);
    EXPECT_EQ(r[4], 3);
    // These are the four parts of the address typed into 29113, one byte each in written order.
    EXPECT_EQ(sim::Bytes(r.begin() + 18, r.begin() + 22), (sim::Bytes{10, 0, 0, 254}));
    // 258 is 0x0102, high byte first in bytes 58 and 59.
    EXPECT_EQ(r[58], 0x01);
    EXPECT_EQ(r[59], 0x02);
    EXPECT_EQ(r[32], 1);
    // The last byte of the hardware address was only shown, never edited, and must come back as
    // the printer held it.
    EXPECT_EQ(r[43], 0x5E);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[60])), "LINE-A");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[110])), std::string(49, 'x'));  // 49 and a zero
    const auto ds = printer->writes("DS");
    ASSERT_EQ(ds.size(), 1u);
    EXPECT_EQ(std::string(ds[0].data.begin(), ds[0].data.end()), "CS");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(showed(0, 50041)) << boxes.shown()[0].text;
}

}  // namespace
}  // namespace printengine::testing
