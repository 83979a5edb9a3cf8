// The service requests behind the maintenance dialogs: firmware install,
// the odometers, and the printer's tests and adjustments.
#pragma once

#include "access_codes.h"
#include "port.h"
#include "requests.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rz74 {

// Firmware files above this size are refused before anything is sent.
inline constexpr std::uintmax_t kFirmwareLimit = 16u << 20;

// INS, the file in 512-byte IDS blocks from 0000 (a short read, also one
// of 0 bytes, makes the last block, its unread bytes zero), INE. Always
// over TCP. An empty or oversized file is refused with 60308.
LinkResult installFirmware(Port& p, const std::string& path);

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
LinkResult readDistances(Port& p, const DistanceRequest& r, Distances& out);
std::string kmText(std::int64_t mm);  // "%f" of the kilometres

// The check when the status display opens: the stored body distance
// ("PRTDIST%02d", millimetres) against the printer's. True when stored.
struct OdometerShown {
    Distances printer;
    std::int64_t storedMm = 0;
    bool warned = false;
};
bool checkOdometer(Port& p, OdometerShown& shown, LinkResult& error);

// One-request tests whose reply has a failure flag at 13.
LinkResult simpleTest(Port& p, proto::Code code, std::uint32_t error);

}  // namespace rz74
