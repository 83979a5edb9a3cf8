// MaintenanceDialogFnV: the maintenance of the maker's port and card
// printers behind the access codes. "DIALOG_MAINTENANCE" leads to
// "DIALOG_HIGHLEVEL" (behind the second code), which leads to
// "DIALOG_TORQUE", and to "DIALOG_RZ53RS" and "DIALOG_SPECIAL". The
// dialogs edit the engine's parameter set in place; only OK of the
// maintenance dialog writes it to the settings file, Cancel loads it
// again, so that the changes of every dialog below are dropped.
#pragma once

#include "designer/access_codes.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
};

// The maintenance of the printer type and number: true when OK wrote the
// parameters. The QKD types have their own configuration dialog and are
// not served here (false, said so).
bool MaintenanceDialogFnV(QWidget* owner, std::uint16_t printerType, std::uint16_t printerNumber,
                          MaintenanceSeams& seams);

// "DIALOG_SPECIAL": four switches of the settings file. True after OK.
bool SpecialDialogFnV(QWidget* owner, MaintenanceSeams& seams);

}  // namespace designer::condition
