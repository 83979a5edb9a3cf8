// The service requests behind the maintenance dialogs: firmware install,
// the odometers, and the printer's tests and adjustments.
#pragma once

#include "access_codes.h"
#include "firmware.h"
#include "odometer.h"
#include "port.h"
#include "requests.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rz74 {

// The firmware install over TCP.
LinkResult installFirmware(Port& p, const std::string& path);

LinkResult readDistances(Port& p, const DistanceRequest& r, Distances& out);
bool checkOdometer(Port& p, OdometerShown& shown, LinkResult& error);

// One-request tests whose reply has a failure flag at 13.
LinkResult simpleTest(Port& p, proto::Code code, std::uint32_t error);

}  // namespace rz74
