// The parallel-port road (types 3, 6, 9) through the RZ53S driver: every
// operation opens "\\.\RZ53S1", sends its requests and closes it again;
// commands go as one buffer in command mode, each copy of a label as one
// raster record in data mode, and the printer's state comes back as the
// driver's status byte. No priority is raised while copies are written:
// the driver paces the port itself.
#include "dispatch.h"

#include "common/yvlib.h"
#include "output_state.h"
#include "port_devices.h"
#include "port_label.h"
#include "port_peel.h"
#include "port_roads.h"
#include "printengine/protocols/portprn/driver_requests.h"
#include "printer_types.h"
#include "text_helpers.h"

#include <optional>

namespace printengine {
namespace dev = platform::device;
namespace gdi = platform::gdi;
namespace pp = protocols::portprn;
namespace rz = protocols::portprn::rz53s;
namespace {

constexpr std::uint16_t kMsgNotCalibrated = 40031, kMsgNotParallel = 40097;
constexpr std::uint16_t kMsgNoDevice = 40166, kMsgModeRefused = 40167, kMsgSetUpRefused = 40168;
constexpr std::uint16_t kMsgNoAnswer = 40070, kMsgNoStatus = 40093, kMsgHeadLife = 40058;
constexpr std::uint8_t kFromPrinter = 0x08, kCompleted = 0x80;
constexpr int kParamHeadLife = 11, kParamTypeFlags = 22;

PortState& ps()
{
    return portState();
}

void show(std::uint16_t message)
{
    if (message) ErrorMessageBFnV(outputState().hParentWnd, message, 0);
}

std::unique_ptr<dev::Handle> openPort()
{
    auto h = openDriverDevice(kRz53sDevice);
    if (!h) ps().PortMsgUW = kMsgNoDevice;
    return h;
}

bool request(dev::Handle& h, std::uint32_t code, std::span<const std::uint8_t> in = {},
             std::span<std::uint8_t> out = {})
{
    return h.control(code, in, out).status == dev::kStatusSuccess;
}

std::uint8_t lastStatus(dev::Handle& h)
{
    std::uint8_t b = 0;
    request(h, rz::kLastStatus, {}, std::span(&b, 1));
    return b;
}

// Rz53sFlushCommandsFnBL: the buffer in command mode.
bool flush(const pp::CommandBuffer& buffer)
{
    auto h = openPort();
    if (!h) return false;
    if (!request(*h, rz::kEndRaster)) {
        ps().PortMsgUW = kMsgModeRefused;
        return false;
    }
    if (h->write(buffer.bytes()).status != dev::kStatusSuccess) {
        lastStatus(*h);
        ps().PortMsgUW = kMsgNoAnswer;
        return false;
    }
    ps().PortMsgUW = 0;
    return true;
}

bool sendCommand(std::uint8_t command, std::span<const pp::Pair> pairs = {}, bool withCount = false)
{
    pp::CommandBuffer b;
    b.addCommand(command);
    if (withCount) b.addByte(static_cast<std::uint8_t>(pairs.size()));
    b.addPairs(pairs);
    return flush(b);
}

bool parallelType(std::uint16_t type)
{
    return pp::isParallelType(type);
}

// Rz53sSendParamsFnSW: the label's parameter upload as one buffer.
int sendParams(RoadContext& c, std::uint16_t copies)
{
    if (!parallelType(c.printData.type)) {
        show(kMsgNotParallel);
        return -1;
    }
    const pp::UploadInputs in = uploadInputsOf(c, copies, 25);
    const std::vector<pp::Pair> pairs = pp::uploadPairs(in);
    const std::uint8_t command = ps().rz53sUpload.commandFor(in);
    ps().rz53sUpload.remember(in);
    return sendCommand(command, pairs, true) ? 0 : -1;
}

void sendContentMap(RoadContext& c, const pp::LabelBits& label)
{
    const std::vector<std::uint8_t> map = pp::contentMapCommand(
        label, PrtMmToDotFnSW(static_cast<std::int16_t>(outputState().format.file.header.sheetWidth)),
        contentMapInputsOf(c));
    pp::CommandBuffer b;
    for (const std::uint8_t byte : map) b.addByte(byte);
    flush(b);
}

// Rz53sGetParameterFnSW: the eight status words (the driver sends 83).
std::optional<std::array<std::int16_t, 8>> statusWords()
{
    auto h = openDriverDevice(kRz53sDevice);
    if (!h) {
        ps().PortMsgUW = kMsgNoDevice;
        show(kMsgNoDevice);
        return std::nullopt;
    }
    std::uint8_t bytes[8] = {};
    const dev::Completion r = h->read(bytes);
    if (r.status != dev::kStatusSuccess || r.information != 8) {
        lastStatus(*h);
        ps().PortMsgUW = kMsgNoAnswer;
        show(kMsgNoAnswer);
        return std::nullopt;
    }
    std::array<std::int16_t, 8> words{};
    for (std::size_t i = 0; i < 8; ++i) words[i] = bytes[i];
    words[6] = static_cast<std::int16_t>(pp::temperatureOf(bytes[6]));
    ps().PortMsgUW = 0;
    return words;
}

// Rz53sGetCounterFnUL: the distance in mm; nothing when the read failed
// (the message shown), which the ready check counts as unknown.
std::optional<std::uint32_t> distanceCounter()
{
    auto h = openDriverDevice(kRz53sDevice);
    if (!h) {
        show(kMsgNoDevice);
        return std::nullopt;
    }
    std::uint8_t b[4] = {};
    if (!request(*h, rz::kCounter, {}, b)) {
        show(kMsgNoStatus);
        return std::nullopt;
    }
    ps().PortMsgUW = 0;
    const std::uint32_t v = std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0];
    return v / std::max<std::uint16_t>(ps().printer.counterUnit, 1);
}

// Why a failed raster write failed: the printer's status index, and
// whether the copy being written had been completed.
bool failedWrite(dev::Handle& h, std::uint16_t options)
{
    const std::uint8_t status = lastStatus(h);
    LogFnV("IF", "RZ53S raster write failed, status 0x%02X", unsigned(status));
    if (status & kFromPrinter) {
        SetPortMsgFnV(status & 7, options);
    } else {
        ps().PortMsgUW = kMsgNoStatus;
    }
    return (status & kCompleted) != 0;
}

// The copies of one label in data mode; the copies written come back.
int writeCopies(RoadContext& c, const std::vector<std::uint8_t>& record, int copies, bool pause, bool& failed)
{
    failed = true;
    auto h = openPort();
    if (!h) return 0;
    if (!request(*h, rz::kStartRaster)) {
        ps().PortMsgUW = kMsgModeRefused;
        return 0;
    }
    for (int i = 0; i < copies; ++i) {
        if (pause) portSleep(10);
        const dev::Completion w = h->write(record);
        if (w.status != dev::kStatusSuccess || w.information != record.size()) {
            const bool completed = failedWrite(*h, c.condition.option);
            h.reset();
            // Parameter 58 goes back to its base value before the user
            // decides; the copy's message stays what the printer said.
            const std::uint16_t message = ps().PortMsgUW;
            sendCommand(pp::kCmdChangeParams, std::array{pp::Pair{58, 2296}}, true);
            ps().PortMsgUW = message;
            return i + (completed ? 1 : 0);
        }
    }
    request(*h, rz::kEndRaster);
    failed = false;
    ps().PortMsgUW = 0;
    return copies;
}

// The label ready to write: copy, mirror, row shift. Nothing with
// PortMsgUW set when it cannot be made, before anything is sent.
std::optional<pp::LabelBits> shiftedLabel(gdi::HBITMAP bitmap)
{
    std::optional<pp::LabelBits> label = preparedLabel(bitmap);
    if (label) pp::shiftParallelRows(*label, outputState().portParams.at(kParamRowShift));
    return label;
}

// The upload, the content map when the options ask for it, and the record.
std::optional<std::vector<std::uint8_t>> recordOf(RoadContext& c, gdi::HBITMAP bitmap, std::uint16_t copies,
                                                  bool withMap)
{
    const std::optional<pp::LabelBits> label = shiftedLabel(bitmap);
    if (!label || sendParams(c, copies) != 0) return std::nullopt;
    if (withMap) sendContentMap(c, *label);
    return pp::rasterRecord(*label);
}

// Rz53sPrintOneLabelFnSW: count copies of the label, or (count 0) what the
// kept label has left. A failure leaves the copies not printed in
// RemainNumUW and the message in PortMsgUW; the dispatch asks the user.
std::int16_t printCopies(RoadContext& c, std::uint16_t count, gdi::HBITMAP bitmap)
{
    KeptLabel& kept = ps().kept;
    const LabelToPrint take = takeKeptLabel(count, bitmap);
    bitmap = take.bitmap;
    count = take.count;
    OutputState& e = outputState();
    e.RemainNumUW = count;
    if (count == 0) return 0;
    const std::optional<std::vector<std::uint8_t>> record = recordOf(c, bitmap, count, c.condition.option & 0x40);
    if (!record) return -1;
    bool failed = false;
    const int written = writeCopies(c, *record, count, true, failed);
    kept.printed = static_cast<std::uint16_t>(kept.printed + written);
    e.RemainNumUW = static_cast<std::uint16_t>(count - written);
    return failed ? -1 : 0;
}

const PeelSteps kPeel{
    .sendOne = [](RoadContext& c, gdi::HBITMAP label) { return printCopies(c, 1, label); },
    .statusWords = [](RoadContext&) { return statusWords(); },
    .waitFinished = [](RoadContext&) -> std::uint16_t { return 0; },  // the driver's write returns with the label out
};

std::int16_t printLabel(RoadContext& c, std::uint16_t count, gdi::HBITMAP bitmap)
{
    if ((c.condition.option & kOptionPeel) && count > 0) return peelPrint(c, count, bitmap, kPeel);
    return printCopies(c, count, bitmap);
}

std::int16_t rePrintLabel(RoadContext& c, gdi::HBITMAP bitmap)
{
    const std::optional<std::vector<std::uint8_t>> record = recordOf(c, bitmap, 1, false);
    if (!record) return static_cast<std::int16_t>(ps().PortMsgUW);
    bool failed = false;
    writeCopies(c, *record, 1, false, failed);
    return failed ? static_cast<std::int16_t>(ps().PortMsgUW) : 0;
}

// Rz53sFeedLabelFnUW.
std::uint16_t feedLabel(RoadContext& c)
{
    ps().operationMode = 2;
    const int sent = sendParams(c, 1);
    ps().operationMode = 0;
    if (sent != 0) return ps().PortMsgUW;
    auto h = openPort();
    if (!h) return ps().PortMsgUW;
    if (request(*h, rz::kFeed)) {
        ps().PortMsgUW = 0;
        return 0;
    }
    const std::uint8_t status = lastStatus(*h);
    if (status & kFromPrinter) {
        SetPortMsgFnV(status & 7, c.condition.option);
    } else {
        ps().PortMsgUW = kMsgNoStatus;
    }
    return ps().PortMsgUW;
}

// Rz53sInitPrinterFnSW, then the status words' extra value.
std::int16_t initPrinter(RoadContext&, YvPrPrintData& pd)
{
    PortState& st = ps();
    st.printer.type = static_cast<std::uint8_t>(pd.type);
    st.printer.counterUnit = static_cast<std::uint16_t>(pd.density / 10);
    if (!parallelType(pd.type)) return -1;
    pd.flags |= 0x4;  // every status read acknowledged
    if (!StartDriverServiceFnBL(kRz53sService)) {
        show(kMsgNoDriverService);
        return -1;
    }
    st.PortDelayCountSW = static_cast<std::int16_t>(pd.address | pd.printerNo << 8);
    if (st.PortDelayCountSW < 0) {
        show(kMsgNotCalibrated);
        return -1;
    }
    {
        auto h = openDriverDevice(kRz53sDevice);
        if (!h) {
            show(kMsgNoDevice);
            return -1;
        }
        const auto d = static_cast<std::uint16_t>(st.PortDelayCountSW);
        const std::uint8_t delay[2] = {static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(d >> 8)};
        const std::uint8_t on = 1;
        if (!request(*h, rz::kDelayCount, delay) || !request(*h, rz::kAckMode, std::span(&on, 1))) {
            show(kMsgSetUpRefused);
            return -1;
        }
    }
    LoadMaintenanceParamFnV(pd.type, pd.printerNo);
    const std::int32_t flags = outputState().portParams.at(kParamTypeFlags);
    const std::vector<pp::Pair> pairs = pp::initPairs(pd.type, flags);
    if (!sendCommand(pp::kCmdSetParams, pairs, true)) {
        show(st.PortMsgUW);
        return -1;
    }
    if (pd.type == 9 && (flags & 0x20)) {
        portSleep(100);
        const auto words = statusWords();
        if (!words) return -1;
        if ((*words)[7] >= 100 && !sendCommand(pp::kCmdSetParams, std::array{pp::Pair{58, 2808}}, true)) {
            show(st.PortMsgUW);
            return -1;
        }
    }
    // The model's extra value is what its sixth status word says.
    if (const auto words = statusWords()) {
        pd.extra = static_cast<std::uint8_t>((*words)[5]);
        outputState().extraValue = pd.extra;
    }
    return 0;
}

// The ready test: the printer answers command 122, then its distance
// counter against the head-life limit.
ReadyAnswer readyTest(RoadContext&, std::uint16_t)
{
    PortState& st = ps();
    bool ready = StartDriverServiceFnBL(kRz53sService) != 0;
    if (!ready) {
        st.PortMsgUW = kMsgNoDriverService;
    } else {
        ready = sendCommand(pp::kCmdReadyTest);
    }
    if (!ready) show(st.PortMsgUW);
    portSleep(200);
    ReadyAnswer answer{ready, 0};
    const std::optional<std::uint32_t> mm = distanceCounter();
    if (mm && *mm / 1'000'000 > static_cast<std::uint32_t>(outputState().portParams.at(kParamHeadLife)))
        answer.message = kMsgHeadLife;
    return answer;
}

}  // namespace

std::int16_t Rz53sCutLabelFnSW()
{
    if (!sendCommand(pp::kCmdCut)) {
        show(ps().PortMsgUW);
        return -1;
    }
    return 0;
}

// A failed copy leaves its message in PortMsgUW and its copies in
// RemainNumUW; the dispatch's retry asks the user once, with this message,
// and prints what is left.
const RoadOps kParallelRoad{
    .printOne = printLabel,
    .rePrintOne = rePrintLabel,
    .feed = feedLabel,
    .lastError = [](RoadContext&) { return portState().PortMsgUW; },
    .init = initPrinter,
    .ready = readyTest,
    .cut = [](RoadContext&) { return Rz53sCutLabelFnSW(); },
};

}  // namespace printengine
