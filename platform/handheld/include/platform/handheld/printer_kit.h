// The handheld maker's portable printer kit and radio power, in the forms
// the printing roads call them, over this machine's Bluetooth: the printer
// is an RFCOMM stream (channel 1) at its 12-digit address, the radio is
// switched through rfkill where there is one. IrDA does not exist here.
//
// Every call answers non-zero on success (fhtUpow: 0) and leaves a kit error
// code: an errno value of the failed system call, or kPrNotAvailable.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::handheld {

// The error code of a call this machine cannot serve (IrDA).
inline constexpr int kPrNotAvailable = -1;
// The radio codes of fhtUpow.
inline constexpr int kPowerOn = 546, kPowerOff = 513;
// The status request sent by fhtPrSense (real-time status, printer); the
// printer answers one status byte.
inline constexpr std::array<std::uint8_t, 3> kSenseRequest = {0x10, 0x04, 0x01};
// How long a send or the status answer may take.
inline constexpr int kPrTimeoutMs = 10000;

// The printer's address as the settings hold it ("00809F123456", or with
// colons), most significant byte first; nothing when it is not 6 hex pairs.
std::optional<std::array<std::uint8_t, 6>> bluetoothAddress(std::string_view text);

// The lowest transport: connects to the printer at an address and answers a
// connected stream socket, or -1 with the error code. By default the RFCOMM
// socket; a test puts one end of a socket pair in its place.
using PrinterTransport = std::function<int(std::string_view address, int& error)>;
void setPrinterTransport(PrinterTransport transport);  // empty: RFCOMM again
int rfcommConnect(std::string_view address, int& error);

// Where the radio switch lies; empty: /dev/rfkill again. A machine without
// it has no radio to switch, and power succeeds.
void setRfkillPath(const std::filesystem::path& path);

// Radio power: kPowerOn or kPowerOff; 0 on success, else the error code.
int fhtUpow(int code);
// Connects to the printer (port 0: Bluetooth); an open printer is closed first.
int fhtPrOpen(int port, std::string_view address, int* error);
// Sends the whole buffer; written tells how many bytes went out.
int fhtPrPrint(const std::uint8_t* buffer, std::size_t length, int mode, unsigned* written, int flags, int* error);
// Asks for the printer's status and reads its byte into status.
int fhtPrSense(std::uint8_t* status, int* error);
// Closes the printer; closing a closed one succeeds.
int fhtPrClose(int* error);
// Reads the printer's address over IrDA: not available here.
int fhtPrFind(int mode, int kind, std::string* address, int* error);

}  // namespace platform::handheld
