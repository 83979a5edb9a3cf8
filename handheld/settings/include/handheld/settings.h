// The handheld's settings in MARQUILL.INI, each key with its one default,
// read through the common library's handheld build; the format folder of
// each printer family; and the trace lines of the transfers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace handheld::settings {

struct Key {
    std::string_view section;
    std::string_view key;
    std::string_view fallback;
    std::size_t size;  // characters read at most
};

// The PC-side server, which is also the only peer that may push.
inline constexpr Key kFerrantIp{"Kv-530 Setting", "FerrantIP", "192.168.0.4", 64};
inline constexpr Key kMachineNo{"Kv-530 Setting", "MachineNo", "1", 32};
inline constexpr Key kHtPrinter{"HT_SETTING", "HTPRINTER", "1", 32};
inline constexpr Key kLingerOn{"Winsock", "LINGER_ON", "0", 32};
inline constexpr Key kLingerTime{"Winsock", "LINGER_TIME", "-1", 32};
inline constexpr Key kNoDelay{"Winsock", "NoDelay", "0", 32};
inline constexpr Key kSendTimeout{"Winsock", "SENDTIMEOUT", "10000", 32};
inline constexpr Key kRecvTimeout{"Winsock", "RECVTIMEOUT", "10000", 32};
inline constexpr Key kDataDir{"BackPrinting", "DataDir", "\\PALLEXOII\\DATA", 260};
inline constexpr Key kPatterns{"BackPrinting", "AUTOLOADFILEEXT", "*.TXT,*.csv", 128};
// The printers on the LAN and the portable printer's Bluetooth address.
// One default each, the same for printing and for the settings dialog.
inline constexpr Key kRzIp{"System Data", "RZIPaddress", "192.168.0.53", 64};
inline constexpr Key kRzPort{"System Data", "Port", "10000", 32};
inline constexpr Key kStarIp{"System Data", "STIPaddress", "192.168.0.1", 64};
inline constexpr Key kBtAddress{"HT_SETTING", "BTADDR", "", 12};

// A dotted IPv4 address of four numbers 0 to 255 (first number in the
// highest byte), or nothing.
std::optional<std::uint32_t> ipv4(std::string_view dotted);

// The value, or the key's default when it is missing.
std::string text(const Key& key);
// The value as a signed decimal number; the default's number when it is
// missing or empty.
long number(const Key& key);
bool write(const Key& key, std::string_view value);

// The socket options of [Winsock].
struct SocketOptions {
    bool lingerOn = false;
    long lingerTime = -1;
    bool noDelay = false;
    long sendTimeoutMs = 10000;
    long recvTimeoutMs = 10000;
};
SocketOptions socketOptions();

// The format folder of a printer family (device path ending in a
// backslash): 0 RZ, 1 portable, 2 Star; nothing for any other family. The
// push server stores formats there and the printing looks there.
std::optional<std::string_view> formatFolder(long family);
// Where pushed print histories go, whatever the family.
inline constexpr std::string_view kHistoryFolder = "\\config\\";

// A device path (UTF-8) as this machine names it, its folders found
// whatever their case.
std::filesystem::path localPath(std::string_view devicePath);

// The ports of the PC-side server: 10000 for the client's connections,
// 10001 for pushes. A test that cannot have a network of its own moves
// them to ports it was given.
std::uint16_t clientPort();
std::uint16_t pushPort();
void setPorts(std::uint16_t client, std::uint16_t push);

// One line of the transfers' trace log.
void trace(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace handheld::settings
