// A QKD printer's connection settings as the settings file keeps them:
// section "Printer Data", keys "<QKD3000|QKD3100>_<index, two digits>_<suffix>",
// hexadecimal addresses and ports without "0x". Also the driver names the
// printer queues go by, and the parallel port's modes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace printengine::protocols::qkd {

inline constexpr const char* kPortSection = "Printer Data";
inline constexpr const char* kEngineSection = "QKD3000";

namespace protocol {
inline constexpr std::uint16_t Udp = 0, Ecp = 16, Lpt = 17, Usb = 32;
}  // namespace protocol
bool knownProtocol(std::uint16_t p);

namespace udpopt {
inline constexpr std::uint32_t Search = 0x1, NoMask = 0x2, Found = 0x4, Stored = Search | NoMask;
}  // namespace udpopt

inline constexpr std::size_t kNameCapacity = 260, kIdentityCapacity = 64;

struct QkdPortSettings {
    std::uint16_t protocol = protocol::Udp;
    std::string usbPrinterName;
    std::string lptPrinterName;
    std::uint32_t udpOptions = 0;
    std::uint32_t printerAddress = 0;  // host order
    std::uint32_t localAddress = 0;
    std::uint32_t subnetMask = 0;
    std::uint16_t printerPort = 3000;
    std::uint16_t localPort = 15555;
    std::string identity;
    std::uint32_t receiveTimeout1 = 10000;
    std::uint32_t receiveTimeout2 = 10000;
    std::uint32_t ecpPort = 888;
    std::array<std::uint16_t, 5> timeouts{10000, 10000, 10000, 700, 2000};
    std::uint32_t lptMode = 0;
};
inline constexpr std::array<std::uint16_t, 5> kDefaultTimeouts{10000, 10000, 10000, 700, 2000};

// "QKD3000 Printer USB" and the like by type and protocol; empty for a
// protocol without a driver.
std::string QKD3K_GetDriverName(std::uint16_t printerType, std::uint16_t proto);
// "QKD3000" for type 14, "QKD3100" for type 16, nothing for the others.
std::optional<std::string> keyPrefix(std::uint16_t printerType);
std::string keyName(std::string_view prefix, int printerIndex, std::string_view suffix);

// The settings file seen through its two operations on one section: read
// a key's text (empty when absent) and write one.
using ReadKey = std::function<std::string(const std::string& key)>;
using WriteKey = std::function<void(const std::string& key, const std::string& value)>;

// Fills s from the keys of the printer (other types leave it as it was).
// Every key read starts from the field's default; a text that is partly
// readable sets what it can, the reading rule of each key.
void loadSettings(QkdPortSettings& s, int printerIndex, std::uint16_t printerType, const ReadKey& read);
// Writes all ten keys (nothing for other types).
void saveSettings(const QkdPortSettings& s, int printerIndex, std::uint16_t printerType, const WriteKey& write);

// The parallel port's modes of the LPT protocol: the masks of the IEEE
// 1284 modes offered for writing and reading.
struct LptMode {
    const char* name;
    std::uint16_t writeMask;
    std::uint16_t readMask;
};
inline constexpr std::array<LptMode, 3> kLptModes{
    LptMode{"Slow Mode (non bi-direction LPT)", 2, 4},
    LptMode{"Standard Mode (bi-direction LPT)", 2, 16},
    LptMode{"Fast Mode (ECP)", 256, 256},
};

}  // namespace printengine::protocols::qkd
