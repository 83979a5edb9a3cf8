// The contract every printer plug-in stands on: the entries the hosts bind
// by name, eight ports (printer numbers 1 to 8) with an error code each
// (300 is none), and the YvPrIoControl requests. A plug-in build supplies
// its model's values (PlugInTraits) and the link to its printer
// (PrinterLink); the entries here do the rest.
#pragma once

#include "printengine/plugin_entries.h"
#include "printengine/records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace plugins {

inline constexpr int kPortCount = 8;
inline constexpr std::uint32_t kNoError = 300;
// The port's settings lack an address or a port number.
inline constexpr std::uint32_t kErrorNoAddress = 60400;

// What one plug-in build is.
struct PlugInTraits {
    std::uint32_t typeId;
    const char* displayName;       // system code page
    const char* registrationName;  // the model name the suite's texts are registered under
    std::uint16_t dpi;
    YvPrPrintData printData;          // printer number filled per call
    PrintCondition defaultCondition;  // printer number filled per call
    // YvPrIoControl 5 and 7 answer printData's largest width and length in
    // whole millimetres.
    // The plug-in's own texts (60000 and up); null when it has none.
    const char* (*ownText)(std::uint32_t number);
};

// The result of a link call: the port's error code (kNoError when it
// worked) and the number shown after its text.
struct LinkResult {
    std::uint32_t error = kNoError;
    std::uint32_t detail = kNoError;
    bool ok() const { return error == kNoError; }
};

// The printer behind one port. Every call names the port index (0-7).
class PrinterLink {
public:
    virtual ~PrinterLink() = default;
    // Reads the port's settings, opens the command connection and asks the
    // status. historyControl tells whether the printer keeps its own
    // history (bit 0 of the printer-type flags).
    virtual LinkResult open(int port, bool& historyControl) = 0;
    virtual void close(int port) = 0;
    virtual LinkResult ready(int port, bool peelCheck) = 0;
    virtual LinkResult send(int port, std::uint32_t copies, void* bitmap, const YvPrJobInfo& job) = 0;
    // 1 finished, 0 printing, 2 keep waiting, -1 error, -2 label waiting to
    // be taken, -3 paused on the printer, -4 paused on this side. mode 1
    // waits for the shorter reports of a feed.
    virtual int finished(int port, std::uint32_t mode, std::int32_t& remaining, LinkResult& result) = 0;
    virtual bool stop(int port) = 0;
    virtual LinkResult feed(int port, const YvPrJobInfo& job) = 0;
    // The printer's address as "%d.%d.%d.%d"; empty when none is stored.
    virtual std::string address(int port) = 0;
    // YvPrIoControl 3: the speed factor of a speed in mm/s (49 below 80,
    // else 50, unless the model's port settings change it).
    virtual std::uint16_t speedFactor(int /*port*/, std::uint16_t speed) { return speed < 80 ? 49 : 50; }
    // The host's print-condition dialog and the printer settings dialog;
    // a model without them answers 0 (not handled, not shown).
    virtual std::int32_t conditionDialog(void* /*dialog*/, std::uint32_t /*message*/, std::uint32_t /*command*/,
                                         void* /*record*/)
    {
        return 0;
    }
    virtual std::int32_t printerSetup(void* /*owner*/, int /*port*/, YvPrJobInfo* /*job*/) { return 0; }
    // A model's own answer to a YvPrIoControl code; nothing: the answer
    // every plug-in gives.
    virtual std::optional<std::uintptr_t> ioControl(int /*port*/, std::uint32_t /*code*/, void* /*buffer*/,
                                                    std::uint32_t* /*length*/)
    {
        return std::nullopt;
    }
};

// Defined once by each plug-in build.
const PlugInTraits& plugInTraits();
PrinterLink& printerLink();

// The text of an error code as the plug-ins show it: printer error numbers
// 1-107 are texts 60100 + code, printer-side conditions 900-999 texts 60000
// + code, 60000 and up the plug-in's own, any other a text of the suite;
// "ERROR:%i" when there is none. The detail follows 60301 as "No.%03d" and
// 60401-60404 as "No.%05d".
std::string errorText(std::uint32_t code, std::uint32_t detail);

// The kept state of a port, for the tests of a build.
struct PortState {
    std::uint32_t error = kNoError;
    std::uint32_t detail = kNoError;
    void* ownerWindow = nullptr;
    bool peel = false;
    void* keptBitmap = nullptr;
};
PortState& portState(int port);
// Shows the port's error in the error box of the suite (nothing for 300
// or 0), over the port's owner window.
void showPortError(int port);

}  // namespace plugins
