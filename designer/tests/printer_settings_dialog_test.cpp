// The printer settings dialog on the offscreen platform: the SCSI page
// leaves on ASPI with its message, the parallel port's delay count is kept
// signed, a port of 0 is refused and Cancel writes the record as it stood;
// types without settings pass and unknown ones are refused.
#include "designer_env.h"
#include "printer_settings_dialog.h"

#include "common/yvlib.h"
#include "platform/testing.h"
#include "platform/ui/dialog_items.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>

#include <functional>

namespace designer::testing {
namespace {

namespace ui = platform::ui;
using namespace designer::condition;

struct SettingsEnv {
    platform::testing::TempDir dir;
    std::string ini = (dir / "MARQUILL.INI").string();
    RecordingMessages messages;
    labelformat::FmtHeader header;
    std::vector<std::string> shown;  // the templates that opened
    SettingsEnv(const std::string& file)
    {
        platform::testing::writeFile(ini, file);
        header.sheetWidth = 1000;
        header.sheetHeight = 600;
    }
    // Runs the dialog with `play` acting on it, then presses OK (when still
    // open) or Cancel.
    bool run(std::uint16_t type, const std::function<void(QDialog&)>& play, bool ok = true)
    {
        SettingsSeams seams{.messages = messages, .ini = ini};
        seams.exec = [&](QDialog& d) {
            shown.push_back(d.objectName().toStdString());
            d.setResult(-1);
            if (play) play(d);
            const int button = ok ? 1 : 2;
            if (d.result() == -1) qobject_cast<QAbstractButton*>(ui::dialogItem(&d, button))->click();
            if (d.result() == -1) d.reject();  // refused: the test's Cancel
            return d.result();
        };
        return PrinterSettingsDialogFnBL(nullptr, type, header, seams);
    }
    std::string record(std::uint16_t type)
    {
        char buffer[128] = {};
        GetPrivateProfileString("Printer Data", ("Type" + std::to_string(type)).c_str(), "", buffer, sizeof buffer,
                                ini.c_str());
        return buffer;
    }
};

TEST(PrinterSettingsDialog, ScsiOnTheCardRoadLeavesOnAspi)
{
    SettingsEnv env("[Printer Data]\r\nType1=0x0340 0 3\r\n");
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
    EXPECT_EQ(env.record(1), "0x0340 3 6") << "ASPI, the option, target 6";
}

TEST(PrinterSettingsDialog, ScsiCancelWritesTheRecordAsItStandsOnAspi)
{
    SettingsEnv env("[Printer Data]\r\nType2=0x0300 0 9\r\n");
    EXPECT_FALSE(env.run(
        2, [](QDialog& d) { ui::setComboSelection(&d, kIdSettingsTarget, 1); }, false));
    EXPECT_EQ(env.record(2), "0x0300 1 9") << "the target typed is dropped; the road stays ASPI";
}

TEST(PrinterSettingsDialog, ParallelPortDelayIsSignedAndAPortOfZeroRefused)
{
    SettingsEnv env("[Printer Data]\r\nType3=0x0378 1 250\r\n");
    std::string delay;
    std::vector<std::uint16_t> refusedWith;
    EXPECT_TRUE(env.run(3, [&](QDialog& d) {
        delay = ui::itemText(&d, kIdSettingsDelay).value_or("");
        ui::setItemText(&d, kIdSettingsPort, "0");
        qobject_cast<QAbstractButton*>(ui::dialogItem(&d, 1))->click();
        refusedWith = env.messages.errors;
        EXPECT_EQ(d.result(), -1) << "the dialog stays";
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
    EXPECT_TRUE(env.run(170, {}));
    EXPECT_TRUE(env.run(140, {}));
    EXPECT_FALSE(env.run(100, {}));
    EXPECT_TRUE(env.shown.empty());
    EXPECT_EQ(env.messages.errors, std::vector<std::uint16_t>{40090});
    env.header.sheetHeight = 0;
    EXPECT_FALSE(env.run(3, {}));
    EXPECT_EQ(env.messages.errors.back(), 40133) << "a port printer needs the label size";
    EXPECT_TRUE(env.shown.empty());
    EXPECT_EQ(env.record(3), "");
}

}  // namespace
}  // namespace designer::testing
