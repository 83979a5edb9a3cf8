// The printers' odometers: the LRS request and its LRR reply in whole
// millimetres, and the check of the printer's body distance against the
// one last stored ("PRTDIST%02d").
#pragma once

#include "plugins/contract.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rz74 {

using plugins::LinkResult;

// The odometers of LRR, in millimetres (the printer counts km, thousandths
// and millionths of a km).
struct Distances {
    int warningKm = 0;
    std::int64_t labelMm = 0;
    std::int64_t bodyMm = 0;
};
struct DistanceRequest {
    char mode = '0';  // '1' set the warning distance, '2' clear the label distance, else read
    int warningKm = 0;
    bool setBody = false;
    std::int64_t bodyMm = 0;
};
std::string distanceFields(const DistanceRequest& r);
// The distances of an LRR frame.
Distances distancesOf(std::string_view lrr);
std::string kmText(std::int64_t mm);  // "%f" of the kilometres

// The check when the status display opens: the stored body distance
// ("PRTDIST%02d", millimetres) against the printer's. True when stored.
struct OdometerShown {
    Distances printer;
    std::int64_t storedMm = 0;
    bool warned = false;
};
// read: one LRS exchange of the port.
using DistanceRead = std::function<LinkResult(const DistanceRequest&, Distances&)>;
bool checkOdometer(int index, const DistanceRead& read, OdometerShown& shown, LinkResult& error);

}  // namespace rz74
