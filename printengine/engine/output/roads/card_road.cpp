// The interface-card road (types 4, 5, 7, 8, 10, 11, 12, 13) through the
// YVRZPCI driver: the device is opened by the printer preparation and kept
// for the job; each card operation is one request to it. The PCI card
// types find their card's base through the driver and write it back to
// the settings; the cards whose base the settings give (4, 5, 7, 12) have
// no driver request for their base and are told so (40097).
#include "dispatch.h"

#include "common/yvlib.h"
#include "output_state.h"
#include "port_devices.h"
#include "port_label.h"
#include "port_peel.h"
#include "port_roads.h"
#include "printengine/protocols/portprn/driver_requests.h"
#include "printer_types.h"
#include "settings.h"
#include "text_helpers.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

namespace printengine {
namespace dev = platform::device;
namespace gdi = platform::gdi;
namespace pp = protocols::portprn;
namespace pci = protocols::portprn::yvrzpci;
namespace {

constexpr std::uint16_t kMsgNoStatus = 40093;
constexpr std::uint16_t kMsgSettingsBase = 40097, kMsgNoCard = 40170, kMsgNoCardDevice = 40172;
constexpr std::uint16_t kMsgHeadNotRz8 = 40096, kMsgHeadRz8 = 40095, kMsgHeadLife = 40058, kMsgNoLength = 40034;
constexpr int kParamHeadLife = 11, kParamTypeFlags = 22;
constexpr std::uint32_t kPolls = 500'000;  // the poll limit of the card's own waits

PortState& ps()
{
    return portState();
}

std::unique_ptr<dev::Handle>& cardDevice()
{
    static std::unique_ptr<dev::Handle>& device = *new std::unique_ptr<dev::Handle>;
    return device;
}

void show(std::uint16_t message)
{
    if (message) ErrorMessageBFnV(outputState().hParentWnd, message, 0);
}

bool rz8(int type)
{
    return type == 5 || type == 11;
}

// A refused request's box when the settings' [DEBUG] switch asks for it.
void debugBox(const char* key, const char* format, dev::NtStatus code, std::uint16_t message = 0)
{
    if (settings::integer("DEBUG", key, 0) == 0) return;
    char text[128];
    std::snprintf(text, sizeof text, format, static_cast<unsigned long>(code));
    ErrorMessageBFnV(outputState().hParentWnd, message, YvText(text));
}

// One request; the driver's code when it was refused.
std::optional<dev::NtStatus> refused(std::uint32_t code, std::span<const std::uint8_t> in = {},
                                     std::span<std::uint8_t> out = {})
{
    if (!cardDevice()) return dev::kStatusNoSuchDevice;
    const dev::Completion c = cardDevice()->control(code, in, out);
    if (c.status == dev::kStatusSuccess) return std::nullopt;
    return c.status;
}

// The card's registers through the driver's raw port requests.
void writePort(std::uint16_t offset, std::uint8_t value)
{
    std::uint8_t q[9] = {};
    dev::put16(q, 0, static_cast<std::uint16_t>(ps().printer.base + offset));
    dev::put32(q, 4, 1);
    q[8] = value;
    refused(pci::kWritePorts, q);
}

std::uint8_t readPort(std::uint16_t offset)
{
    std::uint8_t q[8] = {};
    dev::put16(q, 0, static_cast<std::uint16_t>(ps().printer.base + offset));
    dev::put32(q, 4, 1);
    std::uint8_t v = 0;
    return refused(pci::kReadPorts, q, std::span(&v, 1)) ? 0 : v;
}

// A printer error met while the card waited: shown, or waited for when
// errors are not shown.
void showOrWait()
{
    if (ps().PortShowErrorsBL) {
        show(ps().PortMsgUW);
    } else {
        portSleep(200);
    }
}

int SendCommand(std::uint8_t command, std::uint16_t options)
{
    const std::uint8_t in[2] = {command, 0};
    const std::optional<dev::NtStatus> code = refused(pci::kSendCommand, in);
    if (!code) return 0;
    LogFnV("IF", "SendCommand(%u) refused: 0x%08X", unsigned(command), unsigned(*code));
    debugBox("SHOW_ERROR", "SendCommand エラー，コード(%08lX)", *code, pp::statusMessage(*code & 7, options));
    if ((*code & 0xFFFF) == 0) return -1;  // the driver's own wait ran out
    SetPortMsgFnV(*code & 7, options);
    if (ps().PortMsgUW) showOrWait();
    writePort(2, 0);
    return -1;
}

void SendOneByte(std::uint8_t b)
{
    if (const auto code = refused(pci::kSendOneByte, std::span(&b, 1)))
        debugBox("SHOW_ERROR", "SendOneByte エラー，コード(%08lX)", *code);
}

void sendPairs(std::span<const pp::Pair> pairs)
{
    for (const pp::Pair& p : pairs) {
        SendOneByte(p.number);
        SendOneByte(static_cast<std::uint8_t>(p.value >> 8));
        SendOneByte(static_cast<std::uint8_t>(p.value));
    }
}

using Words = std::array<std::int16_t, 8>;

Words wordsOf(const std::uint8_t* b)
{
    Words w{};
    for (std::size_t i = 0; i < 8; ++i) w[i] = static_cast<std::int16_t>(b[2 * i] | b[2 * i + 1] << 8);
    w[6] = static_cast<std::int16_t>(pp::temperatureOf(static_cast<std::uint8_t>(w[6])));
    return w;
}

std::optional<Words> GetParameter(std::uint16_t options)
{
    std::uint8_t out[16] = {};
    if (const auto code = refused(pci::kGetParameter, {}, out)) {
        if ((*code & 0xFFF) != 7) debugBox("SHOW_ERROR", "GetParameter エラー，コード(%08lX)", *code);
        SetPortMsgFnV(*code & 7, options);
        return std::nullopt;
    }
    return wordsOf(out);
}

std::optional<int> GetTemperature(std::uint16_t options)
{
    std::uint8_t b = 0;
    if (const auto code = refused(pci::kGetTemperature, {}, std::span(&b, 1))) {
        debugBox("SHOW_TEMPERATURE_ERROR", "GetTemperature エラー，コード(%08lX)", *code);
        SetPortMsgFnV(*code & 7, options);
        return std::nullopt;
    }
    return pp::temperatureOf(b);
}

// The distance in mm; nothing when the read failed, which the ready check
// counts as unknown rather than as a worn-out head.
std::optional<std::uint32_t> GetCounter()
{
    std::uint8_t b[4] = {};
    if (const auto code = refused(pci::kGetCounter, {}, b)) {
        debugBox("SHOW_COUNTER_ERROR", "GetCounter() error，LE=%08lX.", *code);
        return std::nullopt;
    }
    return dev::get32(b, 0) / std::max<std::uint16_t>(ps().printer.counterUnit, 1);
}

// Word 4 bit 0x80 tells the head: set for the RZ8 heads, clear for the others.
bool headMatches(int type, const Words& words)
{
    const bool rz8Head = (words[4] & 0x80) != 0;
    if (rz8(type) == rz8Head) return true;
    show(rz8(type) ? kMsgHeadNotRz8 : kMsgHeadRz8);
    return false;
}

// SendPrinterParamFnSW on the card.
int sendParams(RoadContext& c, std::uint16_t copies)
{
    const std::uint16_t options = c.condition.option;
    if (SendCommand(pp::kCmdSelect, options) != 0) return -1;
    SendOneByte(c.condition.printerNo);
    const std::optional<Words> words = GetParameter(options);
    if (!words) return -1;
    if (const std::optional<int> t = GetTemperature(options)) ps().lastGoodTemperature = *t;
    const int temperature = std::clamp(ps().lastGoodTemperature / 10, 0, 35);
    if (!headMatches(c.printData.type, *words)) return -1;
    pp::UploadInputs in = uploadInputsOf(c, copies, temperature);
    in.statusWord7 = (*words)[7];
    const std::uint8_t command = ps().cardUpload.commandFor(in);
    if (SendCommand(command, options) != 0) return -1;
    ps().cardUpload.remember(in);
    int extra = c.printData.extra;
    const std::vector<pp::Pair> pairs = pp::uploadPairs(in, &extra);
    c.printData.extra = static_cast<std::uint16_t>(extra);
    SendOneByte(static_cast<std::uint8_t>(pairs.size()));
    sendPairs(pairs);
    return 0;
}

void sendContentMap(RoadContext& c, const pp::LabelBits& label)
{
    const auto& h = outputState().format.file.header;
    const std::vector<std::uint8_t> map =
        pp::contentMapCommand(label, PrtMmToDotFnSW(static_cast<std::int16_t>(h.sheetWidth)), contentMapInputsOf(c));
    if (SendCommand(map[0], c.condition.option) != 0) return;
    for (std::size_t i = 1; i < map.size(); ++i) SendOneByte(map[i]);
}

// The label through the driver's print request: the driver turns and
// masks every row and sends the transfer itself.
bool sendRaster(const pp::LabelBits& label)
{
    const int d = PrtMmToDotFnSW(static_cast<std::int16_t>(outputState().format.file.header.sheetWidth));
    const auto mask = static_cast<std::uint16_t>(~(0xFFFFu >> (d % 16)));
    std::vector<std::uint8_t> row(label.rowBytes);
    const pci::DumRasterRequest q{
        label.bits.data(), row.data(),
        static_cast<std::uint32_t>(label.rows) << 16 | static_cast<std::uint32_t>(label.rowBytes),
        static_cast<std::uint32_t>(2 * (d / 16)) << 16 | mask};
    const auto code = refused(pci::kPrintOneLabel, std::span(reinterpret_cast<const std::uint8_t*>(&q), sizeof q));
    if (!code) return true;
    LogFnV("IF", "DumPrintOneLabel refused: 0x%08X", unsigned(*code));
    debugBox("SHOW_ERROR", "DumPrintOneLabelエラー，コード(%08lX)", *code);
    const std::uint16_t message = pp::statusMessage(*code & 7, 0);
    ps().PortMsgUW = message ? message : kMsgNoStatus;
    return false;
}

std::optional<pp::LabelBits> cardLabel(RoadContext& c, gdi::HBITMAP bitmap)
{
    std::optional<pp::LabelBits> label = preparedLabel(bitmap);
    if (label && !rz8(c.printData.type)) pp::ShiftCardRowsFnV(*label, outputState().portParams.at(kParamRowShift));
    return label;
}

// DumPrintOneLabel on the card: the card prints the copies itself from the
// count of the upload. A failure leaves the copies in RemainNumUW and the
// message in PortMsgUW; the dispatch asks the user.
std::int16_t printCopies(RoadContext& c, std::uint16_t count, gdi::HBITMAP bitmap)
{
    const LabelToPrint take = takeKeptLabel(count, bitmap);
    bitmap = take.bitmap;
    count = take.count;
    outputState().RemainNumUW = count;
    if (count == 0) return 0;
    ps().PortMsgUW = 0;
    std::optional<pp::LabelBits> label = cardLabel(c, bitmap);
    if (!label) return -1;
    if (sendParams(c, count) != 0) {
        if (!ps().PortMsgUW) ps().PortMsgUW = kMsgNoStatus;
        return -1;
    }
    if (c.condition.option & 0x40) sendContentMap(c, *label);
    return sendRaster(*label) ? 0 : -1;
}

std::uint16_t waitFinished(RoadContext& c);

const PeelSteps kPeel{
    .sendOne = [](RoadContext& c, gdi::HBITMAP label) { return printCopies(c, 1, label); },
    .statusWords = [](RoadContext& c) { return GetParameter(c.condition.option); },
    .waitFinished = [](RoadContext& c) { return waitFinished(c); },
};

std::int16_t printLabel(RoadContext& c, std::uint16_t count, gdi::HBITMAP bitmap)
{
    if ((c.condition.option & kOptionPeel) && count > 0) return peelPrint(c, count, bitmap, kPeel);
    return printCopies(c, count, bitmap);
}

std::int16_t rePrintLabel(RoadContext& c, gdi::HBITMAP bitmap)
{
    ps().PortMsgUW = 0;
    std::optional<pp::LabelBits> label = cardLabel(c, bitmap);
    if (!label || sendParams(c, 1) != 0 || !sendRaster(*label))
        return static_cast<std::int16_t>(ps().PortMsgUW ? ps().PortMsgUW : kMsgNoStatus);
    return 0;
}

// The card's end status: waited for under the poll limit, its index the
// message, acknowledged with 0 on +2.
std::uint16_t waitFinished(RoadContext& c)
{
    std::uint8_t s = 0;
    std::uint32_t i = 0;
    for (; i < kPolls && !((s = readPort(0)) & 0x20); ++i) {
    }
    if (i == kPolls) {
        ps().PortMsgUW = kMsgNoStatus;
        return kMsgNoStatus;
    }
    SetPortMsgFnV(s & 7, c.condition.option);
    writePort(2, 0);
    return ps().PortMsgUW;
}

std::uint16_t feedLabel(RoadContext& c)
{
    ps().operationMode = 2;
    const int sent = sendParams(c, 1);
    ps().operationMode = 0;
    if (sent != 0) return kMsgNoStatus;
    portSleep(100);
    // A refused command 70 answers with the message the port left.
    std::uint16_t result = ps().PortMsgUW;
    if (SendCommand(pp::kCmdFeed, c.condition.option) == 0) result = waitFinished(c);
    portSleep(30);
    return result ? result : ps().PortMsgUW;
}

std::int16_t startLabel(RoadContext& c, std::uint16_t remaining)
{
    KeptLabel& kept = ps().kept;
    kept.printed = static_cast<std::uint16_t>(kept.total - std::min(remaining, kept.total));
    return printLabel(c, 0, nullptr);
}

std::int16_t stopLabel(RoadContext&)
{
    writePort(4, 255);
    return 0;
}

std::uint16_t lastError(RoadContext&)
{
    return ps().PortMsgUW;
}

// The printed count from the card's two count registers.
std::int32_t isFinished(RoadContext& c, std::uint16_t* remaining, std::uint32_t* progress)
{
    if (progress) *progress = 1;
    writePort(10, 0);
    const std::uint8_t low = readPort(0);
    writePort(10, 0);
    writePort(12, 0);
    const std::uint8_t high = readPort(0);
    writePort(12, 0);
    const KeptLabel& kept = ps().kept;
    auto left = static_cast<std::uint16_t>(kept.total - (high << 8 | low) - kept.printed);
    const std::uint8_t s = readPort(0);
    if (remaining) *remaining = left;
    if (!(s & 0x20)) return 0;
    SetPortMsgFnV(s & 7, c.condition.option);
    writePort(2, 0);
    if (left & 0x8000) left = 0;
    if (remaining) *remaining = left;
    return 1;
}

// DetectPciPortFnUW: the card's base from the driver, written back to the
// type's settings key with the two values it held.
std::uint16_t DetectPciPortFnUW(YvPrPrintData& pd)
{
    std::uint8_t out[4] = {};
    if (!cardDevice() || cardDevice()->control(pci::kCardInfo, {}, out).information != 4) return kMsgNoCard;
    const auto base = static_cast<std::uint16_t>(dev::get32(out, 0));
    char key[16];
    std::snprintf(key, sizeof key, "%s%i", "TYPE", int(pd.type));
    const std::string old = settings::text("Printer Data", key, "", 51);
    unsigned oldBase = 0;
    int flags = 0, third = 0;
    std::sscanf(old.c_str(), "%x %d %d", &oldBase, &flags, &third);
    char value[64];
    std::snprintf(value, sizeof value, "0x%04X %d %d", unsigned(base), flags, third);
    settings::write("Printer Data", key, value);
    pd.port = base;
    return 0;
}

// The sensor gain of the printer's current channel.
std::optional<int> GetAmpR(std::uint16_t options)
{
    std::uint8_t b = 0;
    if (const auto code = refused(pci::kGetAmpR, {}, std::span(&b, 1))) {
        debugBox("SHOW_ERROR", "GetAmpR エラー，コード(%08lX)", *code);
        SetPortMsgFnV(*code & 7, options);
        return std::nullopt;
    }
    return b;
}

// CheckPortPrinterFnBL on the card.
bool checkPrinter(RoadContext& c, bool check)
{
    ps().PortShowErrorsBL = check;
    bool ok = SendCommand(pp::kCmdSelect, c.condition.option) == 0;
    std::optional<Words> words;
    if (ok) {
        SendOneByte(c.condition.printerNo);
        words = GetParameter(c.condition.option);
        ok = words.has_value();
    }
    if (ok && check) ok = headMatches(c.printData.type, *words);
    ps().PortShowErrorsBL = true;
    return ok;
}

// InitPortPrinterFnSW on the card.
std::int16_t initPortPrinter(RoadContext& c, YvPrPrintData& pd)
{
    PortState& st = ps();
    st.printer = PortPrinter{static_cast<std::uint8_t>(pd.type), pd.port, static_cast<std::uint16_t>(pd.density / 10)};
    LoadMaintenanceParamFnV(pd.type, pd.printerNo);
    std::uint8_t in[12] = {};
    dev::put32(in, 0, pp::kCmdSelect);
    dev::put32(in, 4, c.condition.printerNo);
    dev::put32(in, 8, pd.port);
    std::uint8_t out[20] = {};
    const std::size_t inBytes = pp::isPciCardType(pd.type) ? 8 : 12;
    if (const auto code = refused(pci::kInitPrinter, std::span(in, inBytes), out)) {
        debugBox("SHOW_ERROR", "NT initial printer エラー，コード(%08lX)", *code);
        return -1;
    }
    if (!headMatches(pd.type, wordsOf(out))) return -1;
    if (SendCommand(pp::kCmdSetParams, c.condition.option) != 0) return -1;
    const std::vector<pp::Pair> pairs = pp::initPairs(pd.type, outputState().portParams.at(kParamTypeFlags));
    SendOneByte(static_cast<std::uint8_t>(pairs.size()));
    sendPairs(pairs);
    portSleep(300);
    portSleep(200);
    st.PortMsgUW = 0;
    return 0;
}

// The card part of the device preparation: the device for the PCI types
// (the driver loaded when it is not there), their base, the printer's
// initialisation and the extra value.
std::int16_t initPrinter(RoadContext& c, YvPrPrintData& pd)
{
    cardDevice().reset();
    std::int16_t result = 0;
    // The cards whose base the settings give are driven through the same
    // device: the driver's initialisation takes their base.
    if (!pp::isPciCardType(pd.type)) show(kMsgSettingsBase);
    cardDevice() = openDriverDevice(kYvRzPciDevice);
    if (!cardDevice() && StartDriverServiceFnBL(kYvRzPciService)) cardDevice() = openDriverDevice(kYvRzPciDevice);
    if (!cardDevice()) {
        show(kMsgNoCardDevice);
        result = -1;
    } else if (pp::isPciCardType(pd.type)) {
        if (const std::uint16_t m = DetectPciPortFnUW(pd)) {
            cardDevice().reset();
            show(m);
            result = -1;
        }
    }
    const std::int16_t road = initPortPrinter(c, pd);
    if (road == 0) {
        if (pd.type == 5 || pd.type == 11 || pd.type == 7 || pd.type == 10) {
            pd.extra = static_cast<std::uint16_t>(outputState().extraValue);
        } else if (const std::optional<Words> words = GetParameter(c.condition.option)) {
            pd.extra = static_cast<std::uint8_t>((*words)[5]);
            outputState().extraValue = pd.extra;
        }
    }
    return result != 0 ? result : road;
}

// The ready test: a card counts as set up when [Printer Data] Length holds
// a value above 0; then the printer answers and the head's distance is
// compared with its life (shown, the check goes on).
ReadyAnswer readyTest(RoadContext& c, std::uint16_t)
{
    const std::string length = settings::text("Printer Data", "Length", "", 51);
    int v[8] = {};
    const int n =
        std::sscanf(length.c_str(), "%d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    bool setUp = false;
    for (int i = 0; i < std::max(n, 0); ++i) setUp = setUp || v[i] > 0;
    if (!setUp) {
        show(kMsgNoLength);
        return {false, 0};
    }
    const bool ready = checkPrinter(c, true);
    const std::optional<std::uint32_t> mm = GetCounter();
    if (mm && *mm / 1'000'000 > static_cast<std::uint32_t>(outputState().portParams.at(kParamHeadLife)))
        show(kMsgHeadLife);
    return {ready, 0};
}

}  // namespace

const RoadOps kCardRoad{
    .printOne = printLabel,
    .rePrintOne = rePrintLabel,
    .feed = feedLabel,
    .start = startLabel,
    .stop = stopLabel,
    .isFinished = isFinished,
    .waitFinished = waitFinished,
    .lastError = lastError,
    .init = initPrinter,
    .ready = readyTest,
    .cut = [](RoadContext&) { return PortCutLabelFnSW(0); },
};

// The maintenance dialogs' questions to the card printer.
std::optional<std::array<std::int16_t, 8>> cardStatusWords()
{
    return GetParameter(outputState().condition.option);
}

std::optional<std::uint32_t> cardDistance()
{
    return GetCounter();
}

std::optional<int> cardTemperature()
{
    return GetTemperature(outputState().condition.option);
}

std::optional<int> cardSensorGain()
{
    return GetAmpR(outputState().condition.option);
}

int cardCommand(std::uint8_t command)
{
    return SendCommand(command, outputState().condition.option);
}

int cardSendParams()
{
    RoadContext c = currentRoadContext();
    return sendParams(c, 1);
}

std::optional<std::vector<int>> cardScanChain()
{
    RoadContext c = currentRoadContext();
    const std::uint8_t current = c.condition.printerNo;
    // The select command takes the printer number after it.
    if (SendCommand(pp::kCmdSelect, c.condition.option) != 0) return std::nullopt;
    SendOneByte(current);
    std::vector<int> answered;
    for (std::uint8_t n = 1; n <= 8; ++n) {
        c.condition.printerNo = n;
        if (checkPrinter(c, false)) answered.push_back(n);
    }
    c.condition.printerNo = current;
    checkPrinter(c, false);
    return answered;
}

std::int16_t PortCutLabelFnSW(std::uint16_t options)
{
    return static_cast<std::int16_t>(SendCommand(pp::kCmdCut, options));
}

}  // namespace printengine
