// The SCSI label printers (types 0-2), through the relay step: the
// commands of the printers' command set, the image in blocks of 32000
// bytes (rows compressed where the printer takes them), the status polls
// and every status as one of the engine's message numbers.
#pragma once

#include "platform/gdi/gdi.h"
#include "printengine/records.h"

#include <cstdint>

struct ScsiCommandBlock;

namespace printengine {

// The longest the finish wait polls a busy printer before giving up with
// 40070 (the printer stays busy).
inline constexpr std::uint32_t kScsiLongestBusyMs = 120000;

std::int16_t ScsiInitPrinterFnSW(YvPrPrintData& printData);
int ScsiCheckPrinterFnBL();
std::int16_t ScsiPrintOneLabelFnSW(std::uint16_t copies, platform::gdi::HBITMAP label);
std::int16_t ScsiRePrintOneLabelFnSW(platform::gdi::HBITMAP label);
int ScsiIsPrintFinishedFnBL(std::uint16_t* countOut);
std::int16_t ScsiStartPrintFnSW(std::uint16_t count);
std::int16_t ScsiStopPrintFnSW();
void ScsiFeedLabelFnV();
std::uint16_t ScsiFeedLabelFnUW();
void ScsiPollPrintFinishedFnV();
std::uint16_t ScsiPollPrintFinishedFnUW();
void ScsiCutLabel();
std::uint16_t ScsiGetPrintErrorFnUW();
void ScsiSetSenseError(std::uint8_t code);
int ScsiExecCommand(ScsiCommandBlock& block);
int ScsiExecCommandQuiet(ScsiCommandBlock& block);
int ScsiCheckStatus(const ScsiCommandBlock& block);

}  // namespace printengine
