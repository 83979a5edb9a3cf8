// The handheld's three printer roads and what they stand on: the RZ text
// link over TCP, the Star printer's raw port, and the portable printer's
// kit. The command files come from handheld/commands.h.
#pragma once

#include "handheld/fonts.h"
#include "handheld/printing.h"

#include <cstdint>
#include <span>
#include <string>

namespace handheld::printing {

// The RZ, portable and Star roads in the table of handheld/printing.h.
bool rzRoad(const Road& road, RoadJob& job);
bool portableRoad(const Road& road, RoadJob& job);
bool starRoad(const Road& road, RoadJob& job);

// The printer fonts the roads use; loaded from the device on first use
// unless the program gave them.
void setRoadFonts(const fonts::FontTables* tables);
// The waits of the roads (the portable printer's reconnect, the Star
// printer's close); the simulations pass them at once.
void setRoadPause(void (*pause)(int ms));

namespace rzlink {
// Sends one command file to the RZ printer of the settings and reads its
// answer: one packet per file, or for a print file above the packet limit
// one packet per whole "{ ... }" block of labels, each answered before the
// next. The link is opened for the file and closed after it.
bool sendFile(const std::string& localPath, bool printFile);
}  // namespace rzlink

namespace star {
// The Star printer's raw port; a test without a network of its own moves it.
inline constexpr std::uint16_t kPort = 9100;
void setPort(std::uint16_t port);
}  // namespace star

// The handheld maker's printer kit and radio power, as the portable road
// calls them. Error codes are the kit's own.
class PortableKit {
public:
    static constexpr int kPowerOn = 546, kPowerOff = 513;
    virtual ~PortableKit() = default;
    // 0 on success.
    virtual int power(int code) = 0;
    virtual bool open(const std::string& address, int& error) = 0;
    virtual bool print(std::span<const std::uint8_t> bytes, int& error) = 0;
    virtual bool sense(int& error) = 0;
    virtual void close(int& error) = 0;
    // The printer's Bluetooth address over IrDA.
    virtual bool find(std::string& address, int& error) = 0;
};
// The kit in use; by default one that answers "not available" to every
// call (this machine has no portable printer kit).
PortableKit& portableKit();
void setPortableKit(PortableKit* kit);  // nullptr: the default again
// The kit of this machine: the printer over Bluetooth RFCOMM and the radio
// through rfkill (platform/handheld/printer_kit.h); IrDA is not available.
PortableKit& deviceKit();
// Whether the portable printer is open, and closing it at program exit
// (close, wait 4000 ms, radio off).
bool portableConnected();
void closePortable();

}  // namespace handheld::printing
