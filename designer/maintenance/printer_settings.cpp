/*
 * Picks the settings dialog for a printer type and reads, writes and checks the values that belong
 * to it: the port record, the model values, the network fields and the lengths of a printer chain.
 * The checks give 0 or an empty result for good input and a message number otherwise, so showing
 * the message is left to the caller. The stored values are blank-separated numbers in the "Printer
 * Data" section, under keys that end in the type's number.
 */
#include "designer/printer_settings.h"

#include "common/yvlib.h"
#include "printengine/builtin.h"

#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace designer {

namespace {

namespace pe = printengine;

constexpr std::uint16_t kMsgNoDialog = 40090, kMsgScsiCardRoad = 40147, kMsgNoPort = 40032,
                        kMsgRzLanPort = 40360, kMsgRzLanFirst = 40369, kMsgRzLanWindow = 40370,
                        kMsgNoChain = 40035, kMsgLongChain = 40033;
constexpr int kLongestChain = 25;

const char* iniOf(const std::string& ini)
{
    return ini.empty() ? MQLGetIniFileName() : ini.c_str();
}

// Roads listed with an empty template still count as found, so their types don't get the fallback
// message of settingsTemplateOf.
struct RoadTemplate {
    pe::Road road;
    SettingsTemplate shown;
};
// By the road that prints the type.
constexpr RoadTemplate kTemplates[] = {
    {pe::Road::Scsi, {"DIALOG_SCSI"}},
    {pe::Road::Parallel, {"DIALOG_DUMB"}},
    {pe::Road::Card, {"DIALOG_ISA"}},
    {pe::Road::PciCard, {"DIALOG_ISA"}},
    {pe::Road::RzLan, {"DIALOG_RZ72ZE"}},
    {pe::Road::Qkd, {"DIALOG_QKD3000"}},
    {pe::Road::Postek, {}},
    {pe::Road::WindowsDriver, {}},
    {pe::Road::Raster, {}},
};

std::string recordKey(std::uint16_t printerType)
{
    return "Type" + std::to_string(printerType);
}

}  // namespace

SettingsTemplate settingsTemplateOf(std::uint16_t printerType)
{
    const pe::PrinterType* row = pe::findPrinterType(printerType);
    if (row)
        for (const RoadTemplate& t : kTemplates)
            if (t.road == row->road) return t.shown;
    // Reached for a type the engine doesn't know and for a road without an entry in kTemplates.
    return {nullptr, kMsgNoDialog};
}

// Reading stops at the first field that doesn't fit and the remaining ones stay 0, so an empty
// text gives an all-zero record. The port is hexadecimal, the others decimal: "0x0378 1 5" gives
// port 888, flags 1 and address 5.
PortRecord parsePortRecord(const std::string& text)
{
    unsigned port = 0;
    int flags = 0, address = 0;
    std::sscanf(text.c_str(), "%x %d %d", &port, &flags, &address);
    return {static_cast<std::uint16_t>(port), static_cast<std::uint16_t>(flags), static_cast<std::uint16_t>(address)};
}

std::string formatPortRecord(const PortRecord& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "0x%04X %d %d", static_cast<unsigned>(r.port), r.flags,
                  static_cast<int>(r.address));
    return text;
}

PortRecord readPortRecord(std::uint16_t printerType, const std::string& ini)
{
    char buffer[128] = {};
    GetPrivateProfileString("Printer Data", recordKey(printerType).c_str(), "", buffer, sizeof buffer, iniOf(ini));
    return parsePortRecord(buffer);
}

bool writePortRecord(std::uint16_t printerType, const PortRecord& r, const std::string& ini)
{
    return WritePrivateProfileString("Printer Data", recordKey(printerType).c_str(), formatPortRecord(r).c_str(),
                                     iniOf(ini)) != 0;
}

bool writeModelValues(std::uint16_t printerType, int first, int second, int largestLength, const std::string& ini)
{
    const std::string key = "Para" + std::to_string(printerType);
    char stored[256] = {};
    GetPrivateProfileString("Printer Data", key.c_str(), "", stored, sizeof stored, iniOf(ini));
    // Past the first three numbers.
    const char* rest = stored;
    // Stops early where no number follows. With "1 2 3 4 5" stored, rest is " 4 5"; its leading
    // blank is kept, as the format below puts none before it.
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        std::strtol(rest, &end, 10);
        if (end == rest) break;
        rest = end;
    }
    // Room for the 255 characters that stored can hold plus three numbers of up to 11 characters
    // and two blanks.
    char text[320];
    std::snprintf(text, sizeof text, "%d %d %d%s", first, second, largestLength, rest);
    return WritePrivateProfileString("Printer Data", key.c_str(), text, iniOf(ini)) != 0;
}

// Changes only the record in memory; the caller has to write it. The message comes just when the
// flag had to be set, so a second call gives 0.
std::uint16_t keepScsiOnAspi(PortRecord& r)
{
    if (r.flags & kThroughAspi) return 0;
    r.flags |= kThroughAspi;
    return kMsgScsiCardRoad;
}

std::uint16_t CheckPortFnST(std::uint16_t printerType, std::uint16_t port)
{
    // These types need no port, so even 0 passes for them.
    if (printerType >= 14 && printerType <= 16) return 0;
    return port == 0 ? kMsgNoPort : 0;
}

// Reports the first failing field only, in the order port or address, first, window. The limits
// themselves are allowed.
std::uint16_t CheckRzLanFnST(long port, const std::string& address, long first, long window)
{
    const bool noAddress = address.empty() || address == "0" || address == "0.0.0.0";
    if (port < 1 || port > 65535 || noAddress) return kMsgRzLanPort;
    if (first < 50 || first > 200) return kMsgRzLanFirst;
    if (window < 1 || window > 99) return kMsgRzLanWindow;
    return 0;
}

ChainCheck CheckChainLengthsFnST(std::span<const int> lengths)
{
    bool any = false;
    for (const int l : lengths) any = any || l >= 1;
    if (!any) return {kMsgNoChain, false};
    // A total of exactly 25 still passes: 10 and 15 are accepted, 10 and 16 are not.
    if (std::accumulate(lengths.begin(), lengths.end(), 0) > kLongestChain) return {kMsgLongChain, true};
    return {};
}

// The numbers 1 and 2 give "PC->RZ1->RZ2"; with none the text is just "PC".
std::string chainText(std::span<const int> answered)
{
    std::string text = "PC";
    for (const int printer : answered) text += "->RZ" + std::to_string(printer);
    return text;
}

}  // namespace designer
