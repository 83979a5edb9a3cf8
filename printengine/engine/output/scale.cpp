/*
 * Opens and closes the serial ports named by the scale objects of the loaded format. Each object's
 * record holds a 16-bit settings word that packs the port and its line settings; it is decoded,
 * the port's device is looked up, and the slot in the shared output state is opened and
 * configured. Slots are indexed by port, not by object, so objects naming the same port share one.
 */
#include "scale.h"

#include "common/yvlib.h"
#include "labelformat/fmt.h"
#include "output_state.h"
#include "settings.h"
#include "value_pool.h"

#include <cstdio>

namespace printengine {
namespace {

using platform::serial::Parity;
using platform::serial::StopBits;

constexpr std::size_t kSettingsAt = 70;  // in the scale object's record
// Four entries cover every value of the two-bit speed field. The stop bit and parity tables have
// three, so their fields need a range check.
constexpr std::array<unsigned, 4> kSpeeds{4800, 9600, 19200, 38400};
constexpr std::array<StopBits, 3> kStopBits{StopBits::One, StopBits::OneAndHalf, StopBits::Two};
constexpr std::array<Parity, 3> kParities{Parity::None, Parity::Odd, Parity::Even};

unsigned portOf(std::uint16_t settings)
{
    return settings & 0x3u;
}

std::string portName(unsigned port)
{
    return "COM" + std::to_string(port + 1);
}

std::uint16_t settingsOf(const labelformat::FmtObjectEntry& e)
{
    return labelformat::RecordView(outputState().format.file.data, e.recordOffset, e.recordSize).u16(kSettingsAt);
}

bool hasScaleObjects()
{
    return (outputState().FmtKindFlagDW & kHasScale) != 0;
}

void showFailure(unsigned port, const std::string& why)
{
    const std::string text = portName(port) + " " + why;
    ErrorMessageBFnV(static_cast<YvHwnd>(outputState().hParentWnd), kMsgScalePortFailed, YvText(text.c_str()));
}

// Calls f with the port of every scale object, in table order.
template <class F>
void forEachScalePort(F f)
{
    const auto& entries = outputState().format.file.entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].kind() == labelformat::kKindScale) f(i, portOf(settingsOf(entries[i])));
}

}  // namespace

// Unpacks the word from the low bits up: port, speed, data bits, stop bits and parity, two bits
// each. 0x0105 gives port 1 (COM2), 9600 baud, 8 data bits, one stop bit and odd parity. A stop
// bit or parity field of 3 yields nothing and fills why.
std::optional<ScaleLine> decodeScaleLine(std::uint16_t settings, std::string& why)
{
    const unsigned stops = (settings >> 6) & 0x3u, parity = (settings >> 8) & 0x3u;
    if (stops >= kStopBits.size() || parity >= kParities.size()) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", settings);
        why =
            std::string("line settings 0x") + hex + " name no " + (stops >= kStopBits.size() ? "stop bits" : "parity");
        return std::nullopt;
    }
    ScaleLine s;
    s.port = portOf(settings);
    s.line.baud = kSpeeds[(settings >> 2) & 0x3u];
    // The field counts down from 8, so 0 to 3 mean 8 to 5 data bits.
    s.line.dataBits = 8 - ((settings >> 4) & 0x3u);
    s.line.stopBits = kStopBits[stops];
    s.line.parity = kParities[parity];
    return s;
}

std::string scaleDevice(unsigned port)
{
    // Used when the settings name no device; COM3 is port 2 and falls back to /dev/ttyS2.
    const std::string fallback = "/dev/ttyS" + std::to_string(port);
    return settings::text("Serial Port", portName(port).c_str(), fallback.c_str());
}

std::int16_t OpenScalePortFnSW(std::size_t objectIndex)
{
    const auto& entries = outputState().format.file.entries;
    if (objectIndex >= entries.size()) return -1;
    const std::uint16_t settings = settingsOf(entries[objectIndex]);
    const unsigned port = portOf(settings);
    // Closed even if the new settings turn out to be unusable. When two objects share a port, the
    // later one reopens it with its own line settings.
    CloseScalePortFnV(port);
    std::string why;
    const std::optional<ScaleLine> line = decodeScaleLine(settings, why);
    platform::serial::Port& slot = outputState().scalePorts.ports[port];
    // A decoding failure skips the open, so why still holds the decoder's text when it is shown.
    if (!line || !slot.open(scaleDevice(port), why)) {
        showFailure(port, why);
        return -1;
    }
    // Nothing is read from the port, so a line the device will not take
    // costs no label.
    slot.configure(line->line, why);
    return 0;
}

void CloseScalePortFnV(unsigned port)
{
    if (port < kScalePortCount) outputState().scalePorts.ports[port].close();
}

void openScalePorts()
{
    if (!hasScaleObjects()) return;
    forEachScalePort([](std::size_t i, unsigned) { OpenScalePortFnSW(i); });
    // Runs after all the opens, so input that arrived while later ports were being opened is
    // dropped too.
    for (platform::serial::Port& slot : outputState().scalePorts.ports) slot.discardInput();
}

void closeScalePorts()
{
    if (!hasScaleObjects()) return;
    forEachScalePort([](std::size_t, unsigned port) { CloseScalePortFnV(port); });
}

}  // namespace printengine
