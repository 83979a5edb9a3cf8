// The printer settings dialog on the offscreen platform (each page's
// screenshot left in the build folder): the SCSI page
// leaves on ASPI with its message, the parallel port's delay count is kept
// signed, a port of 0 is refused and Cancel writes the record as it stood;
// types without settings pass and unknown ones are refused.
#include "printer_settings_dialog.h"
#include "designer_env.h"

#include "common/yvlib.h"
#include "platform/test_cases.h"
#include "platform/testing.h"
#include "platform/ui/dialog_items.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <functional>
#include <map>

namespace designer::testing {
namespace {

namespace ui = platform::ui;
using namespace designer::condition;

struct SettingsEnv {
    platform::testing::TempDir dir;
    // Built from `dir`, so it has to stay declared after it: members are initialised in
    // declaration order.
    std::string ini = (dir / "MARQUILL.INI").string();
    RecordingMessages messages;
    labelformat::FmtHeader header;
    std::vector<std::string> shown;              // the templates that opened
    std::function<void(SettingsSeams&)> adjust;  // the test's stand-ins
    SettingsEnv(const std::string& file)
    {
        platform::testing::writeFile(ini, file);
        // The engine reads the printer data from the suite's file.
        useIniIn(dir.path());
        // Both sizes start above zero because a port printer is refused without them; a test that
        // wants that refusal clears one.
        header.sheetWidth = 1000;
        header.sheetHeight = 600;
    }
    // Runs the dialog with `play` acting on it, then presses OK (when still
    // open) or Cancel.
    bool run(std::uint16_t type, const std::function<void(QDialog&)>& play, bool ok = true)
    {
        SettingsSeams seams{.messages = messages, .ini = ini};
        // Called before `exec` is set, so a test can replace the other seams but an `exec` of its
        // own would be overwritten here.
        if (adjust) adjust(seams);
        seams.exec = [&](QDialog& d) {
            shown.push_back(d.objectName().toStdString());
            // Neither QDialog::Accepted (1) nor Rejected (0), so -1 still standing later means
            // that nothing has closed the dialog.
            d.setResult(-1);
            if (play) play(d);
            const int button = ok ? 1 : 2;
            // Button 1 is OK and 2 is Cancel. The click is skipped when `play` has already closed
            // the dialog itself.
            if (d.result() == -1) qobject_cast<QAbstractButton*>(ui::dialogItem(&d, button))->click();
            if (d.result() == -1) d.reject();  // refused: the test's Cancel
            return d.result();
        };
        return PrinterSettingsDialogFnBL(nullptr, type, header, seams);
    }
    std::string record(std::uint16_t type, const char* prefix = "Type")
    {
        char buffer[128] = {};
        // A missing key comes back as the empty default, so "" also stands for a record that was
        // never written. The prefix picks the key: "Para" with type 6 reads Para6.
        GetPrivateProfileString("Printer Data", (prefix + std::to_string(type)).c_str(), "", buffer, sizeof buffer,
                                ini.c_str());
        return buffer;
    }
};

TEST(PrinterSettingsDialog, ScsiOnTheCardRoadLeavesOnAspi)
{
    SettingsEnv env("[Printer Data]\r\nType1=0x0340 0 3\r\n");
    // Optionals stay empty if the dialog never opens, so the checks below fail then instead of
    // passing on a default false.
    std::optional<bool> cardRoad, aspi, portOpen;
    std::optional<int> target;
    EXPECT_TRUE(env.run(1, [&](QDialog& d) {
        cardRoad = ui::itemEnabled(&d, kIdSettingsCardRoad);
        aspi = ui::itemChecked(&d, kIdSettingsAspiRoad);
        portOpen = ui::itemEnabled(&d, kIdSettingsPort);
        target = ui::comboSelection(&d, kIdSettingsTarget);
        ui::setComboSelection(&d, kIdSettingsTarget, 6);
        ui::checkItem(&d, kIdSettingsOption, true);
    }));
    EXPECT_EQ(env.shown, std::vector<std::string>{"DIALOG_SCSI"});
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40147});
    EXPECT_EQ(cardRoad, std::optional<bool>{false});
    EXPECT_EQ(aspi, std::optional<bool>{true});
    EXPECT_EQ(portOpen, std::optional<bool>{false});
    EXPECT_EQ(target, std::optional<int>{3});
    // The second number starts at 0; the ASPI road makes it 1 and the option adds 2, giving 3. The
    // address is carried over though its field is disabled.
    EXPECT_EQ(env.record(1), "0x0340 3 6") << "ASPI, the option, target 6";
}

TEST(PrinterSettingsDialog, ScsiCancelWritesTheRecordAsItStandsOnAspi)
{
    SettingsEnv env("[Printer Data]\r\nType2=0x0300 0 9\r\n");
    // Cancel returns false yet still writes: the second number goes from 0 to 1 for ASPI, while
    // the 9 survives the target chosen here.
    EXPECT_FALSE(env.run(
        2, [](QDialog& d) { ui::setComboSelection(&d, kIdSettingsTarget, 1); }, false));
    EXPECT_EQ(env.record(2), "0x0300 1 9") << "the target typed is dropped; the road stays ASPI";
}

TEST(PrinterSettingsDialog, ParallelPortDelayIsSignedAndAPortOfZeroRefused)
{
    // The third number is the delay as an unsigned byte: 250 is shown as 250 - 256 = -6, and a
    // typed -3 goes back as 256 - 3 = 253.
    SettingsEnv env("[Printer Data]\r\nType3=0x0378 1 250\r\n");
    std::string delay;
    std::vector<std::uint16_t> refusedWith;
    EXPECT_TRUE(env.run(3, [&](QDialog& d) {
        delay = ui::itemText(&d, kIdSettingsDelay).value_or("");
        ui::setItemText(&d, kIdSettingsPort, "0");
        qobject_cast<QAbstractButton*>(ui::dialogItem(&d, 1))->click();
        // Copied at once, so the check below sees just what the first OK raised and not anything
        // from the second.
        refusedWith = env.messages.errors;
        EXPECT_EQ(d.result(), -1) << "the dialog stays";
        // The port field is read as hexadecimal: "278" is written as 0x0278.
        ui::setItemText(&d, kIdSettingsPort, "278");
        ui::setItemText(&d, kIdSettingsDelay, "-3");
    }));
    EXPECT_EQ(delay, "-6");
    EXPECT_EQ(refusedWith, std::vector<std::uint16_t>{40032});
    EXPECT_EQ(env.record(3), "0x0278 1 253");
}

TEST(PrinterSettingsDialog, TypesWithoutSettingsPassUnknownOnesAreRefused)
{
    SettingsEnv env("[System Data]\r\nMultiWindow=0\r\n");
    // The empty braces make an empty function, so `play` is skipped. Success here comes without a
    // template opening, as the check on `shown` proves.
    EXPECT_TRUE(env.run(170, {}));
    EXPECT_TRUE(env.run(140, {}));
    EXPECT_FALSE(env.run(100, {}));
    EXPECT_TRUE(env.shown.empty());
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40090});
    env.header.sheetHeight = 0;
    EXPECT_FALSE(env.run(3, {}));
    // The earlier 40090 is still in the list, hence the look at the last entry alone.
    EXPECT_EQ(env.messages.errors.back(), 40133) << "a port printer needs the label size";
    EXPECT_TRUE(env.shown.empty());
    EXPECT_EQ(env.record(3), "");
}

// Every page shows the printer data of its type: the head density in dots
// per mm, the largest width and length in mm, and the two model values.
struct DataCase {
    const char* name;
    std::uint16_t type;
    const char* shown;  // the template
};
WMS_CASE_PRINTS_NAME(DataCase)
class PrinterDataShown : public ::testing::TestWithParam<DataCase> {};
TEST_P(PrinterDataShown, OnEveryPage)
{
    const DataCase& c = GetParam();
    const std::string t = std::to_string(c.type);
    // The Para numbers run model 1, model 2, length, density, width. The last three are in tenths:
    // 1500 shows as 150.0, 80 as 8.0 and 1040 as 104.0.
    SettingsEnv env("[Printer Data]\r\nType" + t + "=0x0378 1 0\r\nPara" + t + "=2 12 1500 80 1040\r\n");
    env.adjust = [](SettingsSeams& seams) {
        seams.openPrinter = [](std::uint16_t, std::uint16_t) { return false; };
        seams.networkVersion = [](int) { return std::optional<std::string>{}; };
        seams.closeQkdLink = [] {};
    };
    std::map<int, std::optional<std::string>> shown;
    std::optional<bool> editable;
    std::vector<std::string> overlaps;
    env.run(
        c.type,
        [&](QDialog& d) {
            for (const int id :
                 {kIdSettingsDensity, kIdSettingsWidth, kIdSettingsLength, kIdSettingsModel1, kIdSettingsModel2})
                shown[id] = ui::itemText(&d, id);
            editable = !qobject_cast<QLineEdit*>(ui::dialogItem(&d, kIdSettingsDensity))->isReadOnly();
            // A group's frame and caption stand clear of the controls outside it.
            for (QGroupBox* g : d.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
                for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (w != g && !w->isHidden() && !qobject_cast<QGroupBox*>(w) &&
                        w->geometry().intersects(g->geometry()) && !g->geometry().contains(w->geometry()))
                        overlaps.push_back(g->title().toStdString() + " over " + w->metaObject()->className());
            d.show();
            EXPECT_TRUE(d.grab().save(QString::fromStdString(screenshotPath(c.shown).string())));
        },
        false);
    EXPECT_EQ(env.shown, std::vector<std::string>{c.shown});
    EXPECT_EQ(shown, (std::map<int, std::optional<std::string>>{{kIdSettingsDensity, "8.0"},
                                                                {kIdSettingsWidth, "104.0"},
                                                                {kIdSettingsLength, "150.0"},
                                                                {kIdSettingsModel1, "2"},
                                                                {kIdSettingsModel2, "12"}}));
    EXPECT_EQ(editable, std::optional<bool>{false});
    EXPECT_EQ(overlaps, std::vector<std::string>{});
}
// `shown` must equal the dialog's object name. It also names the screenshot, so two rows with one
// template would write the same picture.
const DataCase kDataCases[] = {
    {"Scsi", 1, "DIALOG_SCSI"},       {"Parallel", 3, "DIALOG_DUMB"}, {"Card", 4, "DIALOG_ISA"},
    {"Network", 15, "DIALOG_RZ72ZE"}, {"Qkd", 16, "DIALOG_QKD3000"},
};
INSTANTIATE_TEST_SUITE_P(PrinterSettingsDialog, PrinterDataShown, ::testing::ValuesIn(kDataCases),
                         platform::testing::CaseName{});

// The parallel port's measure and calibrate buttons: the rate becomes the
// second model value and "Para%d" is written with the numbers behind it
// kept; the calibrated count, 16 bits over the address and printer-number
// bytes, is what OK writes.
TEST(PrinterSettingsDialog, TheParallelPortIsMeasuredAndCalibrated)
{
    SettingsEnv env("[Printer Data]\r\nType6=0x0378 1 253\r\nPara6=2 12 1500 80 1040\r\n");
    std::vector<std::pair<int, int>> measured;
    // Captured by reference below, so changing it in the middle of the run alters what the next
    // measurement returns.
    std::uint16_t rate = 345;
    env.adjust = [&](SettingsSeams& seams) {
        seams.measurePort = [&](std::uint8_t type, std::int16_t delay) {
            measured.emplace_back(type, delay);
            return rate;
        };
        seams.calibratePort = [](YvPrPrintData& data) {
            EXPECT_EQ(data.type, 6);
            // The address is the low byte and the printer number the high one: 0x01 and 0x2C make
            // 0x012C, the 300 shown as the count. The 77 becomes the second model value.
            data.address = 0x2C;
            data.printerNo = 0x01;
            data.highestSpeed = 77;
        };
    };
    std::vector<std::string> steps;
    // One step reads as count, second model value, then the whole Para6 record: "-3 345" followed
    // by "2 345 1500 80 1040".
    const auto note = [&](QDialog& d) {
        steps.push_back(ui::itemText(&d, kIdSettingsDelay).value_or("?") + " " +
                        ui::itemText(&d, kIdSettingsModel2).value_or("?") + " " + env.record(6, "Para"));
    };
    const auto click = [](QDialog& d, int id) { qobject_cast<QAbstractButton*>(ui::dialogItem(&d, id))->click(); };
    EXPECT_TRUE(env.run(6, [&](QDialog& d) {
        click(d, kIdSettingsMeasure);
        note(d);
        rate = 0;  // refused (the engine said why): nothing kept
        click(d, kIdSettingsMeasure);
        note(d);
        // Measuring stops at this text before the port is touched, so `measured` keeps two
        // entries. Calibrating does not need the old count and replaces it.
        ui::setItemText(&d, kIdSettingsDelay, "3x");
        click(d, kIdSettingsMeasure);
        click(d, kIdSettingsCalibrate);
        note(d);
    }));
    EXPECT_EQ(measured, (std::vector<std::pair<int, int>>{{6, -3}, {6, -3}})) << "the typed count, signed";
    EXPECT_EQ(steps, (std::vector<std::string>{"-3 345 2 345 1500 80 1040", "-3 345 2 345 1500 80 1040",
                                               "300 77 2 77 1500 80 1040"}));
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{0}) << "the count that is no number";
    // Written in full, not cut to a byte, which would have left 44.
    EXPECT_EQ(env.record(6), "0x0378 1 300");
}

TEST(PrinterSettingsDialog, ADelayCountOutOfRangeKeepsTheDialogOpen)
{
    SettingsEnv env("[Printer Data]\r\nType3=0x0378 1 5\r\n");
    EXPECT_FALSE(env.run(
        3,
        [&](QDialog& d) {
            // One below the smallest signed byte, -128. The bad text is still in the field when
            // Cancel is pressed, and the stored 5 is written regardless, with no second message.
            ui::setItemText(&d, kIdSettingsDelay, "-129");
            qobject_cast<QAbstractButton*>(ui::dialogItem(&d, 1))->click();
            EXPECT_EQ(d.result(), -1) << "the dialog stays";
        },
        false));
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{0});
    EXPECT_EQ(env.record(3), "0x0378 1 5") << "Cancel writes the record as it stood";
}

}  // namespace
}  // namespace designer::testing
