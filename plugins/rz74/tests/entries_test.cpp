// Each build's answers to the contract's entries: its records, its
// YvPrIoControl values, and the port rules of the entries.
#include "fixture.h"

#include "platform/ui/message.h"

#include <cstring>

namespace rz74::testing {
namespace {

// One build's right answers, found by its library name. The largest sizes are ten times the
// millimetre fields, as in 1280 against 128 and 5000 against 500, so a change to one needs the
// same change to the other.
struct Expected {
    const char* name;
    const char* display;
    std::uint16_t dpi, density, highestSpeed, largestWidth, largestLength;
    std::uint16_t widthMm, lengthMm, defaultSpeed;
};

// Looks the row up by the text of the name, not by position. A build added to builds() needs its
// row here too: a name without one gets the first row, and the tests then compare it with another
// build's values.
const Expected& expected(const BuildRow& b)
{
    static const Expected rows[] = {
        {"YVPRRZ74S", "RZ-74S (12dot, LAN Type)", 300, 120, 200, 1280, 5000, 128, 500, 150},
        {"YVPRRZ74S24", "RZ-74S (24dot, LAN Type)", 600, 240, 100, 1120, 2500, 112, 250, 100},
        {"YVPRRZ74SUSB", "RZ-74S (12dot, USB Type)", 300, 120, 200, 1280, 5000, 128, 500, 150},
        {"YVPRRZ74SUSB24", "RZ-74S (24dot, USB Type)", 600, 240, 100, 1120, 2500, 112, 250, 100},
    };
    for (const Expected& e : rows)
        if (std::strcmp(e.name, b.name) == 0) return e;
    return rows[0];
}

// Each test runs once per build on a PlugIn of its own, so settings or printer states changed in
// one test don't reach the next.
class Entries : public ::testing::TestWithParam<BuildRow> {
protected:
    void SetUp() override { plugin = std::make_unique<PlugIn>(GetParam()); }
    // Sends one 16-bit value to port 1 and gives back the 16-bit answer. Code 3 takes its input in
    // the first word and answers in the second; the other codes asked through here answer in the
    // first.
    std::uint16_t io16(std::uint32_t code, std::uint16_t in = 0)
    {
        std::uint16_t buffer[10] = {in, 0};
        EXPECT_EQ(plugin->e.YvPrIoControl(1, code, buffer, nullptr), 1u);
        return code == 3 ? buffer[1] : buffer[0];
    }
    std::unique_ptr<PlugIn> plugin;
};

TEST_P(Entries, RecordsOfTheBuild)
{
    const Expected& x = expected(GetParam());
    // A null record asks for a size, and the answer is that of the printer record below, not the
    // 16 bytes of the driver record.
    EXPECT_EQ(plugin->e.YvPrGetDriverSpec(nullptr), 344u);
    YvPrDriverSpec d{};
    // One byte under the record's size gets 0; the exact 16 gets the record.
    d.size = 15;
    EXPECT_EQ(plugin->e.YvPrGetDriverSpec(&d), 0u);
    d.size = 16;
    EXPECT_EQ(plugin->e.YvPrGetDriverSpec(&d), 16u);
    EXPECT_EQ(d.modelCount, 1u);
    YvPrPrinterSpec p{};
    p.size = 344;
    EXPECT_EQ(plugin->e.YvPrGetPrinterSpec(&p, 0), 344u);
    EXPECT_EQ(p.typeId, GetParam().type);
    EXPECT_STREQ(p.name, x.display);
    EXPECT_EQ(p.dpiX, x.dpi);
    YvPrPrintData data{};
    EXPECT_EQ(plugin->e.YvPrGetPrintData(3, &data), 1);
    EXPECT_EQ(data.type, GetParam().type);
    EXPECT_EQ(data.density, x.density);
    EXPECT_EQ(data.lowestSpeed, 70);
    EXPECT_EQ(data.highestSpeed, x.highestSpeed);
    EXPECT_EQ(data.largestWidth, x.largestWidth);
    EXPECT_EQ(data.largestLength, x.largestLength);
    EXPECT_EQ(data.printerNo, 3);
    EXPECT_EQ(plugin->e.YvPrPrintNotify, nullptr) << "not under its plain name";
    EXPECT_NE(plugin->waitJobEnd, nullptr);
    EXPECT_NE(plugin->e.YvPrCondDlgCB, nullptr);
    EXPECT_NE(plugin->e.YvPrPrinterSetup, nullptr);
}

TEST_P(Entries, IoControlAnswers)
{
    const Expected& x = expected(GetParam());
    EXPECT_EQ(io16(5), x.widthMm);
    EXPECT_EQ(io16(7), x.lengthMm);
    EXPECT_EQ(io16(6), 20);
    EXPECT_EQ(io16(11), 83);
    PrintCondition c{};
    // The first argument is the printer number, which comes back in c.printerNo.
    EXPECT_EQ(plugin->e.YvPrIoControl(2, 13, &c, nullptr), 1u);
    EXPECT_EQ(c.type, GetParam().type);
    EXPECT_EQ(c.speed, x.defaultSpeed);
    EXPECT_EQ(c.contrast, 70);
    EXPECT_EQ(c.printerNo, 2);
    EXPECT_EQ(c.option, 4);
    // A length of 3 is one byte short of the value: the call answers 0 and the 7 must stay
    // untouched.
    std::uint32_t length = 3, value = 7;
    EXPECT_EQ(plugin->e.YvPrIoControl(1, 10, &value, &length), 0u);
    EXPECT_EQ(value, 7u);
    int window = 0;
    // Code 16 hands a pointer over and code 15 gives the same one back as its return value. Only
    // the address is compared, so a local int can stand for the window.
    plugin->e.YvPrIoControl(1, 16, &window, nullptr);
    EXPECT_EQ(plugin->e.YvPrIoControl(1, 15, nullptr, nullptr), reinterpret_cast<std::uintptr_t>(&window));
    char address[32] = "x";
    EXPECT_EQ(plugin->e.YvPrIoControl(1, 1, address, nullptr), 1u);
    EXPECT_EQ(std::string(address), printengine::protocols::rz74::addressText(plugin->address));
}

// One speed with the history parameter off or on. With history on, the factor is multiplied by 100
// / 61 in whole numbers: 4900 / 61 gives 80 and 5000 / 61 gives 81.
struct Factor {
    const char* name;
    const char* history;  // parameter 3
    std::uint16_t speed;
    std::uint16_t factor;
};
WMS_CASE_PRINTS_NAME(Factor)

TEST_P(Entries, SpeedFactorWithTheHistoryRule)
{
    // T1 13, T2 3, T3 7 by default: (50 - 3 - 13) x 2 - 7 = 61.
    const Factor rows[] = {{"HistoryOffSlow", "0", 75, 49},
                           {"HistoryOffFast", "0", 150, 50},
                           {"HistorySlow", "1", 75, 49 * 100 / 61},
                           {"HistoryFast", "1", 150, 50 * 100 / 61}};
    for (const Factor& f : rows) {
        SCOPED_TRACE(f.name);
        printengine::protocols::rz74::PortSettings s =
            printengine::protocols::rz74::RzDefaultPortSettings(plugin->head());
        s.address = plugin->address;
        s.setParam(plugin->head(), 3, f.history[0] - '0');
        // This replaces the whole settings file while the plug-in is loaded, so the next call has
        // to answer from the new text and not from the previous row's.
        plugin->writeIni("[" + std::string(GetParam().section) +
                         "]\nRZ00=" + printengine::protocols::rz74::settingsText(plugin->head(), s) + "\n");
        EXPECT_EQ(io16(3, f.speed), f.factor);
    }
}

TEST_P(Entries, PortRulesOfTheEntries)
{
    Job j(400, 300);
    // Printer numbers and the error call count ports from 1, while the ready and close calls take
    // an index from 0: port 1 and index 0 are the same port in this test.
    EXPECT_EQ(plugin->e.YvPrInitPrinter(9, &j.info), 0) << "printer 9 works on port 1";
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 0u);
    char text[64];
    plugin->e.YvPrGetPrintError(1, text, sizeof text);
    EXPECT_STREQ(text, "ERROR:300");
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(0, 0), 1);
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(8, 0), 0) << "port index 8 is outside the table";
    // The head opens after the port was set up, so the ready call and the error call must both see
    // the printer's present state.
    plugin->printer.change([](PrinterState& s) { s.headOpen = true; });
    EXPECT_EQ(plugin->e.YvPrIsPrintReady(0, 0), 0);
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), 40079u);
    EXPECT_EQ(plugin->e.YvPrClosePrinter(0), 1);
}

TEST_P(Entries, APortWithoutSettingsCannotPrint)
{
    // The network builds get an empty file; the USB builds keep their section, but with no RZ00
    // line. The two cases end in different error codes below.
    plugin->writeIni(GetParam().usb ? "[" + std::string(GetParam().section) + "]\nUSBPORT00=0\n" : "");
    Job j(400, 300);
    j.info.errorBoxFlag = 0;
    platform::ui::ScriptedResponder boxes;
    boxes.then(platform::ui::Button::Ok);
    EXPECT_EQ(plugin->e.YvPrInitPrinter(1, &j.info), -1);
    EXPECT_EQ(plugin->e.YvPrGetPrintError(1, nullptr, 0), GetParam().usb ? 60418u : 60400u);
    // The simulator is listening all the while, so an empty list shows that the refusal came
    // before anything was sent.
    EXPECT_TRUE(plugin->printer.letters().empty());
}

// The RZ53 build is not in builds(), so these tests don't run for it.
INSTANTIATE_TEST_SUITE_P(Rz74, Entries, ::testing::ValuesIn(builds()), platform::testing::CaseName());

}  // namespace
}  // namespace rz74::testing
