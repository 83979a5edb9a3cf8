// MaintenanceDialogFnV: the maintenance of the maker's port and card
// printers behind the access codes. "DIALOG_MAINTENANCE" leads to
// "DIALOG_HIGHLEVEL" (behind the second code), which leads to
// "DIALOG_TORQUE", and to "DIALOG_RZ53RS" and "DIALOG_SPECIAL". The
// dialogs edit the engine's parameter set in place; only OK of the
// maintenance dialog writes it to the settings file, Cancel loads it
// again, so that the changes of every dialog below are dropped.
#pragma once

#include "designer/access_codes.h"
#include "designer/maintenance_params.h"
#include "printengine/builtin.h"

#include <QDialog>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace labelformat {
class FormatMessages;
}

namespace designer::condition {

enum : int {
    kIdMaintCopies = 19901,
    kIdMaintTestPrint = 19902,
    kIdMaintFeed = 19903,
    kIdMaintDisplay = 20116,
    kIdMaintHeadResistance = 20121,
    kIdMaintOffset = 20122,
    kIdMaintRz53Rs = 20123,
    kIdMaintSpecial = 20124,
    kIdMaintDefaults = 20125,
    kIdMaintHighLevel = 20418,  // in the high-level dialog: the torque dialog
    kIdSpecialShowError = 10123,
    kIdSpecialResume = 21010,
    kIdSpecialStopPerPiece = 21011,
    kIdSpecialDoReturn = 21012,
};

// What the display and sensor dialogs ask of the printer: the engine's
// card printer unless a test stands in.
struct PrinterProbe {
    // Opens the printer of the type and number; true when it is ready.
    std::function<bool(std::uint16_t type, std::uint16_t number)> open = openEnginePrinter;
    std::function<std::optional<std::array<std::int16_t, 8>>()> statusWords = printengine::cardStatusWords;
    std::function<std::optional<std::uint32_t>()> distance = printengine::cardDistance;
    std::function<std::optional<int>()> temperature = printengine::cardTemperature;
    std::function<std::optional<int>()> sensorGain = printengine::cardSensorGain;
    std::function<int(std::uint8_t command)> command = printengine::cardCommand;
    std::function<int()> sendParams = printengine::cardSendParams;
    std::function<void(int ms)> wait = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };

    static bool openEnginePrinter(std::uint16_t type, std::uint16_t number);
};

struct MaintenanceSeams {
    labelformat::FormatMessages& messages;
    std::function<int(QDialog&)> exec = [](QDialog& d) { return d.exec(); };
    // The typed access code; nothing when the user cancelled.
    std::function<std::optional<std::string>(QWidget* owner, AccessCode which)> askCode = {};
    // A test print of copies labels and a feed, as printing from the
    // designer does them.
    std::function<void(int copies)> print = [](int) {};
    std::function<void()> feed = {};
    // The time the waits after wrong codes are measured by.
    std::function<AccessGate::Clock::time_point()> now = [] { return AccessGate::Clock::now(); };
    PrinterProbe printer = {};
    // The QKD printers' configuration dialog on a link of the settings
    // page; 1 when it was shown.
    std::function<int(QWidget* owner, printengine::QkdContext* link)> qkdConfig = printengine::qkdConfigDialog;
};

// The maintenance of the printer type and number: true when OK wrote the
// parameters. The QKD types open their printer's configuration dialog on
// the link their settings page gives instead (true when it was shown);
// without a link they are refused, said so.
bool MaintenanceDialogFnV(QWidget* owner, std::uint16_t printerType, std::uint16_t printerNumber,
                          MaintenanceSeams& seams, printengine::QkdContext* qkdLink = nullptr);

// The engine's parameter set of the type and number as the dialogs edit
// it (position 93 as stored), and the set given back to the engine.
MaintenanceParams maintenanceParamsOf(std::uint16_t printerType, std::uint16_t printerNumber);
void applyMaintenanceParams(const MaintenanceParams& p);

// "DIALOG_SPECIAL": four switches of the settings file. True after OK.
bool SpecialDialogFnV(QWidget* owner, MaintenanceSeams& seams);

// "DIALOG_DISPLAY": the printer's live state, read again every 500 ms
// (displayTick), and its outputs switched for a test; closing switches
// every output off. The printer is opened by the caller.
enum : int {
    kIdDisplayDistance = 20011,
    kIdDisplayVersion = 20012,
    kIdDisplayTemperature = 20013,
    kIdDisplayResistance = 20014,
    kIdDisplayHead = 20015,
    kIdDisplayBit1 = 20016,
    kIdDisplayOutput1 = 20017,  // to 20021
    kIdDisplayHeadTemperature = 20024,
    kIdSensorFeed = 19903,
};
void DisplayDialogFnV(QWidget* owner, std::uint16_t printerType, MaintenanceSeams& seams);
// One reading of the display dialog; false when the printer did not
// answer and the dialog was closed.
bool displayTick(QDialog& display);

// "DIALOG_SENSOR": the label sensor's two channels; the parameters are
// written when it closes. sensorTick is its timer's reading.
void SensorDialogFnV(QWidget* owner, std::uint16_t printerType, std::uint16_t printerNumber, MaintenanceSeams& seams);
bool sensorTick(QDialog& sensor);

}  // namespace designer::condition
