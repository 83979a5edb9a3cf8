// What the parallel-port and card roads share: the port printer's state
// (PortPrinter, PortMsgUW, PortShowErrorsBL, the delay count, the kept
// label, the two upload memories, the last good temperature), the I/O
// manager the printer drivers make their devices in, and the drivers'
// "service": a driver library loaded from the engine's folder by full
// path, whose DriverEntry makes the device.
#pragma once

#include "platform/device/io_manager.h"
#include "platform/gdi/gdi.h"
#include "printengine/protocols/portprn/params.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace printengine {

struct PortPrinter {
    std::uint8_t type = 9;
    std::uint16_t base = 0x378;
    std::uint16_t counterUnit = 8;  // dots per mm, the distance counter's divisor
};

// The label the port roads print and may print again: the caller's bitmap
// (not copied), the copies asked for and those printed.
struct KeptLabel {
    platform::gdi::HBITMAP bitmap = nullptr;
    std::uint16_t total = 0, printed = 0;
};

struct PortState {
    PortPrinter printer;
    std::uint16_t PortMsgUW = 0;
    bool PortShowErrorsBL = true;
    std::int16_t PortDelayCountSW = 0;
    KeptLabel kept;
    protocols::portprn::UploadMemory cardUpload, rz53sUpload;
    int lastGoodTemperature = 350;   // 0.1 degrees C; 35 degrees before any good reading
    std::uint8_t operationMode = 0;  // 2 while a feed runs
};
PortState& portState();
// SetPortMsgFnV: the status index's message, 40081 as 40085 under option 0x2.
void SetPortMsgFnV(unsigned index, std::uint16_t options);

inline constexpr const char* kRz53sService = "RZ53S";
inline constexpr const char* kRz53sDevice = "\\\\.\\RZ53S1";
inline constexpr const char* kYvRzPciService = "YVRZPCI";
inline constexpr const char* kYvRzPciDevice = "\\\\.\\YVRZPCI";
inline constexpr std::uint16_t kMsgNoDriverService = 40159;

platform::device::IoManager& driverIo();
// Opens a driver's device; null when it is not there.
std::unique_ptr<platform::device::Handle> openDriverDevice(const char* path);

// How a driver is loaded: true when its DriverEntry ran. The default loads
// "lib<name>.so" from the driver folder by full path and calls its
// DriverEntry with the engine's I/O manager; tests put their own.
using DriverLoader = std::function<bool(const std::string& name)>;
void setDriverLoader(DriverLoader loader);
void setDriverFolder(const std::filesystem::path& folder);
// 1 when the driver's device is there (after loading the driver if needed).
int StartDriverServiceFnBL(const char* name);

// The pauses of the port roads (before each copy, after initialisation),
// through a seam that tests replace with a recorder.
using PortSleeper = std::function<void(int milliseconds)>;
void setPortSleeper(PortSleeper sleeper);
void portSleep(int milliseconds);

}  // namespace printengine
