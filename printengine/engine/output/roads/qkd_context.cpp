// The QKD context: its settings, opening and closing, and the transports
// under the exchange (datagram blocks, or the byte channel of a USB node
// or parallel port).
#include "common/yvlib.h"
#include "link_seams.h"
#include "output_state.h"
#include "qkd.h"
#include "qkd_search.h"
#include "settings.h"

#include "platform/usb/device_id.h"
#include "platform/usb/printer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace printengine {
namespace proto = protocols::qkd;
namespace net = platform::net;

namespace {

// The datagram layer's ticks and pauses are the printer links' clock, which
// tests replace.
class LinkBlockClock final : public net::BlockClock {
public:
    std::uint32_t ticks() override { return linkClock().ticks(); }
    void sleep(std::uint32_t ms) override { linkClock().sleep(ms); }
};
// Built on the first call, so a context made during static initialisation still gets a constructed
// clock. All contexts share this one object, which the QkdContext constructor hands to its
// datagram layer.
LinkBlockClock& blockClock()
{
    static LinkBlockClock clock;
    return clock;
}

// Empty until setQkdPortOpener fills it. openChannel tests it on each open and goes to systemPort
// when it is empty.
QkdPortOpener& portOpener()
{
    static QkdPortOpener opener;
    return opener;
}

// Where the printer search looks: sysfs and usbDev serve USB, proc and parportDev serve the
// parallel port. setQkdDeviceRoots replaces all four together, and the next search uses the new
// values.
struct DeviceRoots {
    std::string sysfs = "/sys", usbDev = "/dev/usb", proc = "/proc", parportDev = "/dev";
};

// An empty seam means the system's own ioctl; systemPort makes that choice when it builds a
// parallel channel.
platform::device::IoctlSeam& parallelIoctl()
{
    static platform::device::IoctlSeam seam;
    return seam;
}
DeviceRoots& deviceRoots()
{
    static DeviceRoots roots;
    return roots;
}

// Compares without regard to case. The size test must come first, because std::equal with three
// iterators reads as many characters of b as a has. The casts to unsigned char matter too: toupper
// is undefined for a negative char.
bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Looks for the model as a substring, ignoring case, so a device that calls itself "qkd3100-x"
// matches type 16. Types other than 16 are matched as QKD3000.
bool namesModel(const std::string& deviceModel, std::uint16_t type)
{
    const std::string model = type == 16 ? "QKD3100" : "QKD3000";
    std::string upper = deviceModel;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return upper.find(model) != std::string::npos;
}

// The node the settings' name chooses: an entry's text or node, else the
// first entry of that name.
const QkdPortPrinter* chosen(const std::vector<QkdPortPrinter>& list, const std::string& name)
{
    // The exact texts are tried over the whole list before the bare names. With two nodes of one
    // name, "QKD3000 Printer USB [/dev/usb/lp1]" thus picks the second, where a single mixed pass
    // could stop at the first. The result points into the list, so the list must outlive it.
    for (const QkdPortPrinter& p : list)
        if (name == qkdPortPrinterText(p) || name == p.port) return &p;
    for (const QkdPortPrinter& p : list)
        if (sameText(name, p.name)) return &p;
    // No match gives null and not the first printer found, so a job does not go to a printer the
    // settings did not name.
    return nullptr;
}

// Searches the nodes afresh at every open, so a printer plugged in since the last one is found.
// Failures are only logged here; openChannel turns the null result into the message the user sees.
std::unique_ptr<platform::Channel> systemPort(QkdContext& c)
{
    const auto list = QKD3K_GetPortPrinters(c.printerType, c.protocol);
    const QkdPortPrinter* p = chosen(list, c.spoolerPrinterName);
    if (!p) {
        LogFnV("IF", "[QKD3K]no printer node for \"%s\"", c.spoolerPrinterName.c_str());
        return nullptr;
    }
    if (c.protocol == proto::protocol::Usb) {
        auto usb = std::make_unique<platform::usb::UsbPrinter>();
        const platform::IoResult r = usb->open(p->port);
        if (!r.ok()) {
            LogFnV("IF", "[QKD3K]%s", r.why.c_str());
            return nullptr;
        }
        return usb;
    }
    auto lpt = std::make_unique<platform::device::ParallelChannel>(parallelIoctl() ? parallelIoctl()
                                                                                   : platform::device::systemIoctl());
    std::string why;
    if (!lpt->open(p->port, why)) {
        LogFnV("IF", "[QKD3K]%s", why.c_str());
        return nullptr;
    }
    return lpt;
}

// One value for the whole process, not one per context. It is true until the first
// QKD3000_OnInitEx reads the setting, and every later init reads it again.
bool& usePartBmp()
{
    static bool use = true;
    return use;
}

struct TypeLimits {
    std::uint16_t type, dotsPerMm, minimumWidth, maximumWidth;
};
constexpr TypeLimits kTypeLimits[] = {{14, 8, 10, 108}, {16, 12, 10, 104}};

QkdContext* orDefault(QkdContext* c)
{
    return c ? c : QKD3K_GetDefaultContext();
}

// Tells the protocols carried by c->port from those carried by c->udp.
bool lineOrChannel(QkdContext* c)
{
    return c->protocol == proto::protocol::Lpt || c->protocol == proto::protocol::Usb;
}

// The fault of the datagram layer as the message the printer road shows.
std::uint16_t messageOf(net::BlockFault f)
{
    switch (f) {
        case net::BlockFault::None:
            return 0;
        case net::BlockFault::NotConfigured:
            return qkd_msg::NoUdpSettings;
        case net::BlockFault::Socket:
            return qkd_msg::UdpSocket;
        case net::BlockFault::Send:
        case net::BlockFault::Receive:
            return qkd_msg::UdpSend;
        case net::BlockFault::BadReply:
            return qkd_msg::UdpReply;
    }
    // Reached by a fault value not listed above. It counts as a failed transfer, so that it cannot
    // read as 0, which means no error.
    return qkd_msg::UdpSend;
}

std::string readPortKey(const std::string& key)
{
    return settings::text(proto::kPortSection, key.c_str(), "", 256);
}

}  // namespace

QkdContext::QkdContext() : udp(blockClock()) {}

// Keeps the nodes whose device ID names the model of the type. All entries of one result carry the
// same driver name and differ only in their node. A protocol other than USB or LPT gives an empty
// list.
std::vector<QkdPortPrinter> QKD3K_GetPortPrinters(std::uint16_t type, std::uint16_t protocol)
{
    std::vector<QkdPortPrinter> out;
    const auto keep = [&](const std::string& id, const std::string& node) {
        if (namesModel(platform::usb::deviceIdModel(id), type))
            out.push_back({proto::QKD3K_GetDriverName(type, protocol), node});
    };
    if (protocol == proto::protocol::Usb)
        for (const auto& n : platform::usb::deviceIdNodes(deviceRoots().sysfs, deviceRoots().usbDev))
            keep(n.deviceId, n.node);
    if (protocol == proto::protocol::Lpt)
        for (const auto& n : platform::device::parallelPortIds(deviceRoots().proc, deviceRoots().parportDev))
            keep(n.deviceId, n.node);
    LogFnV("IF", "QKD3K_GetPortPrinters got %i %s %s printers.", int(out.size()), type == 16 ? "QKD3100" : "QKD3000",
           protocol == proto::protocol::Lpt ? "LPT" : "USB");
    return out;
}

// chosen() compares the settings' printer name with this exact text, so a change of format would
// stop names stored in the old form from matching. Name "QKD3000 Printer USB" on /dev/usb/lp0
// gives "QKD3000 Printer USB [/dev/usb/lp0]".
std::string qkdPortPrinterText(const QkdPortPrinter& p)
{
    return p.name + " [" + p.port + "]";
}

void setQkdDeviceRoots(std::string sysfsRoot, std::string usbDevRoot, std::string procRoot, std::string parportDevRoot)
{
    deviceRoots() =
        DeviceRoots{std::move(sysfsRoot), std::move(usbDevRoot), std::move(procRoot), std::move(parportDevRoot)};
}

void setQkdParallelIoctl(platform::device::IoctlSeam seam)
{
    parallelIoctl() = std::move(seam);
}

// Modes from 0 up index kLptModes, -1 negotiates with both masks zero, and -2 takes the channel's
// defaults. Any other number is logged and treated as mode 0. Here c must not be null, since there
// is no fallback to the default context.
bool QKD3K_SetLptMode(QkdContext* c, int mode)
{
    namespace dev = platform::device;
    // The cast gives null for an unopened port as well as for a channel of another kind, such as a
    // USB node, so both end in the LptMode message.
    auto* port = dynamic_cast<dev::ParallelChannel*>(c->port.get());
    if (!port) {
        LogFnV("IF", "[QKD3K][SetLptMode]failed, no port.");
        c->message = qkd_msg::LptMode;
        return false;
    }
    dev::ModeMasks masks{0, 0};
    if (mode >= 0 && mode < int(proto::kLptModes.size())) {
        masks = {proto::kLptModes[std::size_t(mode)].readMask, proto::kLptModes[std::size_t(mode)].writeMask};
    } else if (mode == -2) {
        masks = dev::ParallelChannel::defaults();
    } else if (mode != -1) {
        LogFnV("IF", "[QKD3K][SetLptMode](%i) invalid mode.", mode);
        masks = {proto::kLptModes[0].readMask, proto::kLptModes[0].writeMask};
    }
    if (port->negotiate(masks)) return true;
    c->message = qkd_msg::LptMode;
    return false;
}

void setQkdPortOpener(QkdPortOpener opener)
{
    portOpener() = std::move(opener);
}

bool qkdUsePartBmp()
{
    return usePartBmp();
}

// Calls that pass a null context share this object, so the message, flags and job buffer left by
// one of them are seen by the next.
QkdContext* QKD3K_GetDefaultContext()
{
    static QkdContext context;
    return &context;
}

void QKD3K_LoadSettingsFnSW(proto::QkdPortSettings* s, std::uint16_t printerIndex, std::uint16_t type)
{
    if (s) proto::loadSettings(*s, printerIndex, type, readPortKey);
}

void QKD3K_SaveSettingsFnV(const proto::QkdPortSettings* s, std::uint16_t printerIndex, std::uint16_t type)
{
    if (!s) return;
    // Writes to the section readPortKey reads from, so saved values come back at the next load.
    proto::saveSettings(*s, printerIndex, type, [](const std::string& key, const std::string& value) {
        settings::write(proto::kPortSection, key.c_str(), value);
    });
}

// Copies the settings into the context without touching an open connection. The record must not be
// null and may be changed: an empty printer name is filled in there as well.
void QKD3K_ApplySettings(QkdContext* c, proto::QkdPortSettings* s)
{
    c = orDefault(c);
    c->protocol = s->protocol;
    c->printerAddress = s->printerAddress;
    c->printerPort = s->printerPort;
    c->localAddress = s->localAddress;
    c->localPort = s->localPort;
    c->subnetMask = s->subnetMask;
    c->receiveTimeout = s->receiveTimeout1;
    // The context's own Found bit survives, so applying the settings again does not forget a
    // finished search. From the settings only the Stored bits are taken.
    c->udpOptions = (c->udpOptions & proto::udpopt::Found) | (s->udpOptions & proto::udpopt::Stored);
    c->identity = s->identity.substr(0, proto::kIdentityCapacity - 1);
    c->ecpPort = s->ecpPort;
    c->timeouts = s->timeouts;
    c->lptMode = s->lptMode;
    // A reference, so that the default name below lands in the caller's record too. Every protocol
    // but LPT takes the USB name, UDP included, though UDP does not use it to connect.
    std::string& name = s->protocol == proto::protocol::Lpt ? s->lptPrinterName : s->usbPrinterName;
    if (name.empty()) name = s->protocol == proto::protocol::Lpt ? "QKD3000 Printer LPT" : "QKD3000 Printer USB";
    c->spoolerPrinterName = name;
}

// Needs printerIndex and printerType set beforehand, because they choose which settings are
// loaded. The record is local: a printer name filled in by default reaches the context but is not
// saved.
void QKD3K_ReloadSettings(QkdContext* c)
{
    c = orDefault(c);
    proto::QkdPortSettings s;
    s.subnetMask = 0;
    QKD3K_LoadSettingsFnSW(&s, c->printerIndex, c->printerType);
    QKD3K_ApplySettings(c, &s);
}

namespace {

// The firmware version names the printer type: the open's last step.
bool checkFirmwareType(QkdContext* c)
{
    // QKD3K_GetVer writes at most 32 characters and a closing zero into these 33 bytes, so strlen
    // below stays inside the array.
    char text[33] = {};
    if (QKD3K_GetVer(c, text, sizeof text) != 0) return false;
    const proto::FirmwareCheck f = proto::checkFirmware(std::span<const char>(text, std::strlen(text)), c->printerType);
    c->message = f.message;
    return f.message == 0;
}

bool openChannel(QkdContext* c)
{
    // An init that skips loading the settings may arrive with no name at all, and chosen() would
    // then find nothing.
    if (c->spoolerPrinterName.empty())
        c->spoolerPrinterName = c->protocol == proto::protocol::Lpt ? "QKD3000 Printer LPT" : "QKD3000 Printer USB";
    c->port = portOpener() ? portOpener()(*c) : systemPort(*c);
    if (c->port) return true;
    c->message = qkd_msg::SpoolerOpen;
    LogFnV("IF", "[QKD3K]OpenPrinter failed, err=%li", long(c->systemError));
    return false;
}

}  // namespace

// Closes the old connection, takes over type and settings, opens the link, and then lets the
// firmware version confirm the type. Returns 0, or -1 with the reason in message. A nonzero
// notLoadConfig keeps the context's current settings and its job buffer handle.
std::int16_t QKD3000_OnInitEx(QkdContext* c, std::uint16_t type, std::uint16_t printerIndex, int notLoadConfig)
{
    LogFnV("IF", "[QKD3000][OnInitEx](type=%i, #=%i, bNotLoadConfig=%i).", type, printerIndex, notLoadConfig);
    c = orDefault(c);
    // Must come before the fields below change: the close still needs the old protocol to pick the
    // link and the old handle to release the buffer.
    QKD3K_ClosePort(c);
    if (!notLoadConfig) c->jobBuffer = proto::kNoJobBuffer;
    c->printerIndex = printerIndex;
    c->printerType = type;
    // Type 14 gets 8 dots per mm and widths 10 to 108, type 16 gets 12 dots and 10 to 104. A type
    // missing from the table leaves the context's earlier limits in place.
    for (const TypeLimits& t : kTypeLimits)
        if (t.type == type) {
            c->dotsPerMm = t.dotsPerMm;
            c->minimumWidth = t.minimumWidth;
            c->maximumWidth = t.maximumWidth;
        }
    usePartBmp() = settings::integer(proto::kEngineSection, "UsePartBmp", 1) != 0;
    if (!notLoadConfig) QKD3K_ReloadSettings(c);
    c->requestedCopies = c->printedCount = 0;
    proto::QKD3000_CondConvFromMQL(c->cond, outputState().condition);
    // The close above may have talked to the printer and left errors of its own; they must not
    // count against this open.
    c->message = 0;
    c->systemError = 0;
    switch (c->protocol) {
        case proto::protocol::Ecp:
            c->message = qkd_msg::Ecp;
            return -1;
        case proto::protocol::Udp:
            // Set in both places, because QKD3K_OpenSocket hands c->receiveTimeout to the datagram
            // layer again. This replaces the timeout the settings brought. No socket is opened
            // here: the firmware check does that with its first request.
            c->udp.setReceiveTimeout(10000);
            c->receiveTimeout = 10000;
            if ((c->udpOptions & proto::udpopt::Search) && !(c->udpOptions & proto::udpopt::Found) &&
                !qkdFindPrinter(c)) {
                c->message = qkd_msg::NotFound;
                return -1;
            }
            break;
        case proto::protocol::Lpt:
        case proto::protocol::Usb:
            if (!openChannel(c)) return -1;
            // The parallel port starts from no modes, then takes the chosen one.
            if (c->protocol == proto::protocol::Lpt &&
                (!QKD3K_SetLptMode(c, -1) || !QKD3K_SetLptMode(c, static_cast<int>(c->lptMode)))) {
                qkdCloseKeepingError(c, QKD3K_ClosePort);
                return -1;
            }
            break;
        default:
            // A hand-edited protocol number names no connection: refused.
            LogFnV("IF", "[QKD3K][OnInitEx]unknown protocol(%i)", c->protocol);
            c->message = qkd_msg::SpoolerOpen;
            return -1;
    }
    if (!checkFirmwareType(c)) {
        // The close can overwrite message and systemError, for example when resetting the parallel
        // mode fails, so the reason for the refusal is carried across it.
        qkdCloseKeepingError(c, QKD3K_ClosePort);
        return -1;
    }
    c->flags |= qkd_flag::Open;
    return 0;
}

// Opens again with the settings and job buffer handle the context already holds.
// QKD3000_IsPrintReady uses it when the connection is not open.
std::int16_t QKD3K_OnInit(QkdContext* c, std::uint16_t type, std::uint16_t printerIndex)
{
    return QKD3000_OnInitEx(c, type, printerIndex, 1);
}

// Printer numbers count from 1 and indexes from 0, so printer number 3 loads the settings of index
// 2.
std::int16_t QKD3000InitPrinterFnSW(std::uint16_t type, std::uint16_t printerNo)
{
    QkdContext* c = QKD3K_GetDefaultContext();
    QKD3K_ClosePort(c);
    return QKD3000_OnInitEx(c, type, static_cast<std::uint16_t>(printerNo - 1), 0);
}

// Releases in the order the link requires: first the job buffer and the parallel mode, which need
// a working connection, then the socket and the port. May be called on a context that was never
// opened. The jobBuffer handle itself stays, so the next open can ask for the same buffer.
void QKD3K_ClosePort(QkdContext* c)
{
    c = orDefault(c);
    // A link must already exist: for UDP an open socket, for LPT and USB a port object. Without
    // this test, releasing the buffer would open a socket just to close it.
    const bool live = c->udpProtocol() ? c->udp.isOpen() : lineOrChannel(c) ? c->port != nullptr : false;
    if (live && (c->flags & qkd_flag::JobBufferOpen) && c->jobBuffer != proto::kNoJobBuffer) {
        std::uint32_t handle = c->jobBuffer;
        QKD3K_JobBuffer(c, 1, &handle, 0);
    }
    if (live && c->protocol == proto::protocol::Lpt) QKD3K_SetLptMode(c, -2);
    c->flags &= ~qkd_flag::JobBufferOpen;
    QKD3K_CloseSocket(c);
    c->port.reset();
    c->flags &= ~(qkd_flag::Open | qkd_flag::DocumentStarted);
}

void QKD3000ClosePrinter(QkdContext* c)
{
    c = orDefault(c);
    // Asks for less than QKD3K_ClosePort does: a handle is enough, without the JobBufferOpen flag,
    // and over UDP a closed socket is opened again for the request. QKD3K_JobBuffer clears the
    // flag, so the close below does not release the buffer a second time.
    if (c->jobBuffer != proto::kNoJobBuffer && (c->udpProtocol() ? true : c->port != nullptr)) {
        std::uint32_t handle = c->jobBuffer;
        QKD3K_JobBuffer(c, 1, &handle, 0);
    }
    QKD3K_ClosePort(c);
}

int QKD3K_ExitContext(QkdContext* c)
{
    c = orDefault(c);
    if (c->jobBuffer != proto::kNoJobBuffer) {
        if (c->udp.isOpen() || c->port) {
            std::uint32_t handle = c->jobBuffer;
            QKD3K_JobBuffer(c, 1, &handle, 0);
        }
        c->jobBuffer = proto::kNoJobBuffer;
    }
    // Has to run before the fields are reset, since it picks the link to close by the protocol.
    QKD3K_ClosePort(c);
    c->udp.close();
    // Everything back to a fresh context; the socket object stays.
    c->printerType = c->protocol = c->printerIndex = 0;
    c->ownerWindow = nullptr;
    c->spoolerPrinterName.clear();
    c->systemError = 0;
    c->message = 0;
    c->flags = 0;
    c->lastStartTime = 0;
    c->requestedCopies = c->printedCount = 0;
    c->udpOptions = 0;
    c->printerPort = c->localPort = 0;
    c->printerAddress = c->localAddress = c->subnetMask = c->foundAddress = 0;
    c->identity.clear();
    c->receiveTimeout = 10000;
    c->ecpPort = 0;
    c->timeouts = proto::kDefaultTimeouts;
    c->lptMode = 0;
    c->cond = {};
    c->config = {};
    c->firmware.clear();
    c->statusCount = 0;
    c->status = {};
    c->dotsPerMm = c->minimumWidth = c->maximumWidth = 0;
    return 1;
}

void qkdCloseKeepingError(QkdContext* c, void (*close)(QkdContext*))
{
    const std::uint16_t m = c->message;
    const std::int32_t e = c->systemError;
    close(c);
    c->message = m;
    c->systemError = e;
}

// A message goes before a system error. With message 0 and, say, a time-out in systemError, the
// caller gets the general SystemError code; 0 means neither is set.
std::uint16_t QKD3000GetPrintErrorFnUW(QkdContext* c)
{
    c = orDefault(c);
    if (c->message) return c->message;
    return c->systemError ? qkd_msg::SystemError : 0;
}

// Checks the ports, then settles the address, then opens. With the Search option the address found
// replaces the one from the settings, and a search runs here only if none has succeeded yet. On
// failure message names the reason.
bool QKD3K_OpenSocket(QkdContext* c, int recreate)
{
    if (c->printerPort == 0 || c->localPort == 0) {
        c->message = qkd_msg::NoUdpSettings;
        return false;
    }
    if (c->udpOptions & proto::udpopt::Search) {
        if (!(c->udpOptions & proto::udpopt::Found) && !qkdFindPrinter(c)) {
            c->message = qkd_msg::NotFound;
            return false;
        }
        c->printerAddress = c->foundAddress;
    }
    if (c->printerAddress == 0) {
        c->message = qkd_msg::NoUdpSettings;
        return false;
    }
    c->udp.configure(net::BlockPeer{.address = c->printerAddress,
                                    .port = c->printerPort,
                                    .localAddress = c->localAddress,
                                    .localPort = c->localPort});
    c->udp.setReceiveTimeout(c->receiveTimeout);
    if (c->udp.open(recreate != 0)) return true;
    c->systemError = c->udp.systemError();
    c->message = qkd_msg::UdpSocket;
    return false;
}

void QKD3K_CloseSocket(QkdContext* c)
{
    orDefault(c)->udp.close();
}

bool QKD3K_SetRecvTimeout(QkdContext* c, std::uint32_t ms)
{
    // Kept in the context as well, because QKD3K_OpenSocket sets the layer's timeout from this
    // field and would otherwise undo the change.
    c->receiveTimeout = ms;
    return c->udp.setReceiveTimeout(ms);
}

// Sets the layer up anew for each transfer: opcode, reply window T2 and the fast wait, which
// follows the context's flag. Message and systemError are written only on failure, so a successful
// transfer leaves an earlier message standing.
long QKD3K_UdpTransfer(QkdContext* c, std::uint16_t opcode, std::span<const std::uint8_t> data, unsigned flags,
                       std::span<std::uint8_t>* reply)
{
    c->udp.setOpcode(opcode);
    c->udp.setReplyWindow(c->t(2));
    c->udp.setFastStatusWait(c->flags & qkd_flag::FastStatusWait);
    c->udp.clearFault();
    const long r = c->udp.transfer(data, flags, reply);
    if (r < 0) {
        c->message = messageOf(c->udp.fault());
        c->systemError = c->udp.systemError();
    }
    return r;
}

// Returns the number of bytes written, -1 without a port, or -2 when the write fails. The missing
// port sets no message. Only a time-out is passed on as a system error; other failures leave
// systemError at 0.
long QKD3K_WritePort(QkdContext* c, std::span<const std::uint8_t> bytes)
{
    if (!c->port) return -1;
    const platform::IoResult r = c->port->write(bytes, std::chrono::milliseconds(c->t(1)));
    if (r.ok()) return static_cast<long>(bytes.size());
    c->message = qkd_msg::PortWrite;
    c->systemError = r.status == platform::IoStatus::TimedOut ? net::kLinkTimedOut : 0;
    return -2;
}

namespace {

// How many bytes the packet that received bytes start with has in all, as
// far as they tell: 0 when they do not start a packet (its direction's high
// byte is 0), its header's 8 bytes while its length is not there yet.
std::size_t packetSizeSoFar(std::span<const std::uint8_t> got)
{
    if (got.empty() || got[0] != 0) return 0;
    // From here on at least 8 bytes are present, so the length at offset 4 is read from received
    // data.
    if (got.size() < 8) return 8;
    // The length field leaves 11 bytes of the packet uncounted: a length of 16 means 27 bytes in
    // all. A damaged length can give a huge number, which QKD3K_ReadPort limits to its buffer.
    return std::size_t(proto::get32(got.data() + 4)) + 11;
}

}  // namespace

// A USB node or a parallel port may hand a reply over in pieces: once what
// came starts a packet, its other bytes are read too, each piece within T1.
// A piece that does not come leaves what did for the caller's checks.
long QKD3K_ReadPort(QkdContext* c, std::span<std::uint8_t> into)
{
    if (!c->port) return -1;
    const std::chrono::milliseconds t1(c->t(1));
    platform::IoResult r = c->port->read(into, t1);
    // Nothing received at all is an error with a message: 0 when the read itself succeeded, -11
    // when it failed. Once a first piece is there, a later failure only ends the loop.
    if (!r.ok() || r.bytes == 0) {
        c->message = qkd_msg::PortRead;
        c->systemError = r.status == platform::IoStatus::TimedOut ? net::kLinkTimedOut : 0;
        return r.ok() ? 0 : -11;
    }
    std::size_t got = r.bytes;
    for (;;) {
        // Worked through: a first piece of 5 bytes starting with 0 wants 8, so 3 more are read; if
        // the length then says 16, the total is 27 and 19 are still to come. Bytes that start no
        // packet want 0 and end the loop at once. The min keeps subspan within the buffer.
        const std::size_t want = std::min(packetSizeSoFar(into.first(got)), into.size());
        if (got >= want) break;
        r = c->port->read(into.subspan(got, want - got), t1);
        if (!r.ok() || r.bytes == 0) break;
        got += r.bytes;
    }
    return static_cast<long>(got);
}

}  // namespace printengine
