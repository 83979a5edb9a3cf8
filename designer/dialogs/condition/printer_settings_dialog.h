// PrinterSettingsDialogFnBL: the settings dialog of the current printer
// type, behind the print-condition dialog's settings button: the SCSI
// ("DIALOG_SCSI"), parallel-port ("DIALOG_DUMB"), card ("DIALOG_ISA"),
// network ("DIALOG_RZ72ZE") and QKD ("DIALOG_QKD3000") printers' pages,
// each above the type's printer data; types that need no settings pass.
#pragma once

#include "labelformat/fmt.h"
#include "maintenance_dialogs.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace labelformat {
class FormatMessages;
}

namespace designer::condition {

enum : int {
    kIdSettingsPort = 20501,
    kIdSettingsCardRoad = 20502,
    kIdSettingsAspiRoad = 20503,
    kIdSettingsOption = 20504,
    kIdSettingsTarget = 20505,
    kIdSettingsDelay = 20507,
    kIdSettingsMaintenance = 20506,
    kIdSettingsDensity = 20508,  // the printer data: dots per mm
    kIdSettingsWidth = 20509,    // mm
    kIdSettingsLength = 20510,   // mm
    kIdSettingsModel1 = 20511,
    kIdSettingsModel2 = 20512,
    kIdSettingsMeasure = 20513,
    kIdSettingsCalibrate = 20515,
    kIdSettingsSensor = 20514,
    kIdSettingsFirstLength = 20516,  // to 20523, printers found 1st to 8th
    kIdSettingsChain = 20524,
    kIdSettingsLengthsCaption = 20527,  // shown while a printer's length field is
    kIdLanPort = 19701,
    kIdLanAddress = 19702,
    kIdLanStatusSpeed = 19705,
    kIdLanWindow = 19706,
    kIdLanVersion = 19707,
    kIdLanTcp = 19708,
    kIdLanUdp = 19709,
};

struct SettingsSeams {
    labelformat::FormatMessages& messages;
    std::function<int(QDialog&)> exec = [](QDialog& d) { return d.exec(); };
    std::string ini = {};  // the suite's settings file when empty
    // The maintenance dialog behind 20506; seams of its own when null.
    MaintenanceSeams* maintenance = nullptr;
    // The card page: the printer opened, the printers answering on the card.
    std::function<bool(std::uint16_t type, std::uint16_t number)> openPrinter = PrinterProbe::openEnginePrinter;
    std::function<std::optional<std::vector<int>>()> scanChain = printengine::cardScanChain;
    // The network printer's page: its answer to "getversion".
    std::function<std::optional<std::string>(int printerNo)> networkVersion = printengine::networkPrinterVersion;
    // The parallel port's page: the rate of a delay count, and the count
    // and its rate found into the printer data.
    std::function<std::uint16_t(std::uint8_t type, std::int16_t delay)> measurePort = printengine::MeasurePortSpeedFnUW;
    std::function<void(YvPrPrintData&)> calibratePort = printengine::CalibratePortDelay;
    // The QKD printers' page: the engine's own link closed before it opens.
    std::function<void()> closeQkdLink = printengine::closeQkdLink;
};

// True after OK, or when the type needs no settings; false after Cancel
// or a refusal (40133 without a label size, 40090 for a type without a
// dialog).
bool PrinterSettingsDialogFnBL(QWidget* owner, std::uint16_t printerType, const labelformat::FmtHeader& header,
                               SettingsSeams& seams);

}  // namespace designer::condition
