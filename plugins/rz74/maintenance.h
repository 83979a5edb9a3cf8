// The service requests behind the maintenance dialogs: firmware install,
// the odometers, and the printer's tests and adjustments.
#pragma once

#include "access_codes.h"
#include "odometer.h"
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

LinkResult readDistances(Port& p, const DistanceRequest& r, Distances& out);
bool checkOdometer(Port& p, OdometerShown& shown, LinkResult& error);

// One-request tests whose reply has a failure flag at 13.
LinkResult simpleTest(Port& p, proto::Code code, std::uint32_t error);

}  // namespace rz74
