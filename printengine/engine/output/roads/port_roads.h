// The roads of the maker's parallel-port and card printers (types 3-13),
// rows of the dispatch's road table.
#pragma once

#include "later_steps.h"
#include "road.h"

#include <optional>

namespace printengine {

extern const RoadOps kParallelRoad;  // 3, 6, 9 through RZ53S
extern const RoadOps kCardRoad;      // 4, 5, 7, 8, 10-13 through YVRZPCI

// The cut of the parallel printers (command 67): 0, or -1 after showing
// why.
std::int16_t Rz53sCutLabelFnSW();
// ContrastLimitFnUW for the engine's built-in types (0-18): the highest
// contrast at the speed; nothing for the other types.
std::optional<std::uint16_t> portContrastLimit(std::uint16_t type, std::uint16_t speed, std::uint16_t option);
// The same as the contrast step the print-condition dialog checks with.
ContrastLimit& portContrastStep();
// The contrast step in use: the models' own, unless a test put one in
// (null puts the models' back).
ContrastLimit& contrastLimit();
void setContrastLimit(ContrastLimit* limit);

// The cut of the card printers: SendCommand(67), 0 or -1.
std::int16_t PortCutLabelFnSW(std::uint16_t options);

}  // namespace printengine
