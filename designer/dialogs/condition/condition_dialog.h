// The print-condition dialog ("DIALOG_CONDITION"): the printer of the
// format (a built-in type or a model of a printer plug-in present) and
// its print condition, with the plug-in taking part through its
// callback, the printer's settings and the condition written into the
// formats of a folder. The print library's current condition is what the
// dialog edits; after OK the chosen plug-in is the bound one.
#pragma once

#include "labelformat/fmt.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace labelformat {
class FormatMessages;
}

namespace designer::condition {

// What the dialog asks of the designer around it.
struct ConditionSeams {
    labelformat::FormatMessages& messages;
    // The format's header: the printer name of type 128 lives in it.
    labelformat::FmtHeader& header;
    // Runs the dialog (tests drive it instead of exec).
    std::function<int(QDialog&)> exec = [](QDialog& d) { return d.exec(); };
    // GetDirNameFnSW: a folder, or none when cancelled.
    std::function<std::optional<std::filesystem::path>()> askFolder = {};
    // The settings dialog of a built-in type; empty: PrinterSettingsDialogFnBL
    // on the header, run through exec.
    std::function<void(QWidget* dialog, std::uint16_t type)> printerSettings = {};
    // The plug-in's own settings dialog gets the current label drawn at
    // the printer's density (a 1-bit bitmap the caller releases).
    std::function<void*()> labelBitmap = {};
    std::function<void(void* bitmap)> releaseBitmap = {};
    // The Windows help file at a context.
    std::function<void(int context)> showHelp = {};
    // Opening the printer after OK (and, for port and card printers,
    // sending it the parameters); the engine's when empty. Cancel opens
    // nothing.
    std::function<void(std::uint16_t type, bool accepted)> openPrinter = {};
    // The colour tool button follows the printer type after OK.
    std::function<void(bool colour)> colourOutput = {};
};

// The folder whose plug-ins the dialog offers: the engine's.
std::filesystem::path conditionPlugInFolder();

// Shows the dialog on condition: 1 after OK (condition, header and the
// settings file hold the new one), 0 after Cancel (as before), -1 when it
// could not be shown.
std::int32_t CondDialogFnSL(QWidget* owner, labelformat::PrintConditionBytes& condition, ConditionSeams& seams);

}  // namespace designer::condition
