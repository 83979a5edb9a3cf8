// One port of the plug-in: its settings as last loaded, its transport and
// what it keeps between the calls of a job. The settings are read afresh
// at every printer start, settings dialog and address request.
#pragma once

#include "build.h"
#include "settings_file.h"
#include "transport.h"

#include "printengine/protocols/rz74/image.h"
#include "printengine/protocols/rz74/params.h"
#include "printengine/protocols/rz74/status.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace rz74 {

namespace proto = printengine::protocols::rz74;
using Clock = std::chrono::steady_clock;

enum class JobKind { None = 0, Print = 1, Feed = 2 };

struct Port {
    int index = 0;
    proto::PortSettings settings;
    bool bandTransfer = true;  // [System Data] BUFUN
    int usbSerial = 0;
    std::unique_ptr<Transport> transport;
    JobKind jobKind = JobKind::None;
    long remaining = 0;
    Clock::time_point lastReport{};
    proto::StatusBlock status;
    // The last label sent, as sent (after mirroring): the next label of the
    // same size goes as the bands that differ from it.
    void* keptBitmap = nullptr;
    // The test-print dialog keeps the status connection open between polls.
    bool keepStatusOpen = false;
};

Port& port(int index);

// Reads the port's settings; the error (60400 no address, 60418 no USB
// serial) when the printer cannot be reached with them. A damaged
// settings text loads the factory defaults and is logged.
LinkResult loadSettings(Port& p);
// Writes "RZ%02d" and "CUTDIST%02d" (and "USBPORT%02d" in the USB builds).
void saveSettings(Port& p);

}  // namespace rz74
