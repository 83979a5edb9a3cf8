// The parallel printers' delay count for the designer's printer settings:
// measured from the processor's loop speed while the modeless notice
// DIALOG_DETECT is up. The engine itself never calibrates.
#pragma once

#include "printengine/protocols/portprn/calibration.h"
#include "printengine/records.h"

#include <cstdint>

class QWidget;

namespace printengine {

// The clock and loop the measurements run on; nullptr puts the steady
// clock back.
void setCalibrationClock(protocols::portprn::LoopClock* clock);
// The notice while it is up (for the designer's tests), else nullptr.
QWidget* detectNotice();

void Rz53sCalibrateDelayFnV(YvPrPrintData& record);
std::uint16_t Rz53sMeasurePortSpeedFnUW(std::uint8_t type, std::int16_t d);
// Only the driver's forms are built: the port is the driver's.
void CalibratePortDelay(YvPrPrintData& record);
std::uint16_t MeasurePortSpeedFnUW(std::uint8_t type, std::int16_t d);

}  // namespace printengine
