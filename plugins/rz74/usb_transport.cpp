// The USB transport: the printer-class node whose USB device carries the
// port's serial number, one node for both connections (the printer's
// write and read pipes), each write and read waiting at most 5 s.
#include "transport.h"

#include "printengine/protocols/rz74/frame.h"

#include "platform/usb/printer.h"
#include "platform/usb/serial_lookup.h"

#include "common/yvlib.h"

#include <array>
#include <cstdlib>

namespace rz74 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::IoResult;
using platform::IoStatus;
namespace proto = printengine::protocols::rz74;

// A variable that is set but empty counts as unset.
std::string env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Both connections share one device handle and one buffer of unread bytes; the two flags in open_
// record which of them is using the handle. The device is opened for the first user and closed
// when the last one lets go.
class UsbTransport final : public Transport {
public:
    ~UsbTransport() override { closeAll(); }

    void retarget(const Target& t) override
    {
        // Only the serial number selects the node, so a target that differs in address or ports
        // alone leaves the device open.
        if (t.usbSerial != target_.usbSerial) closeAll();
        target_ = t;
    }
    const Target& target() const override { return target_; }

    LinkResult open(Which which, bool fresh) override
    {
        if (target_.usbSerial == 0) return {60418, plugins::kNoError};
        // The second connection joins the open device by setting its flag; no new lookup is made.
        if (device_.isOpen() && !fresh) {
            open_[static_cast<std::size_t>(which)] = true;
            return {};
        }
        // A fresh opening replaces the handle for both connections. The other one's flag stays as
        // it was, so it carries on over the new handle.
        device_.close();
        const auto node = platform::usb::findPrinterBySerial(target_.usbSerial, env("WMS_USB_SYSFS", "/sys"),
                                                             env("WMS_USB_DEV", "/dev/usb"));
        if (!node) {
            OutputDebugStringEx("No devices found\r\n");
            return {60402, 2};
        }
        OutputDebugStringEx("lpFileName = %s\r\n", node->c_str());
        if (!device_.open(*node).ok()) return {60402, 5};
        // Bytes left from the earlier handle would otherwise be taken for the start of the next
        // reply.
        pending_.clear();
        open_[static_cast<std::size_t>(which)] = true;
        return {};
    }

    int exchange(int flags, Which which, std::string_view request, std::string& reply, std::size_t size,
                 LinkResult& r) override
    {
        if (r = open(which, false); !r.ok()) {
            // A missing serial number keeps its own error 60418; other opening failures are
            // reported as 60402, with the detail left in place.
            if (r.error != 60418) r.error = 60402;
            return kOpenFailed;
        }
        // Also decides how replies are judged: with nothing written there is no request to match,
        // so the first bytes to arrive are accepted as they are.
        const bool sent = !(flags & kNoSend) && !request.empty();
        if (sent) {
            const IoResult w =
                device_.write(std::span(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()), 5000ms);
            if (!w.ok()) {
                r = {60403, w.status == IoStatus::TimedOut ? kTimedOut : 5u};
                return w.status == IoStatus::TimedOut ? kSentNothing : kSendFailed;
            }
        }
        if (size == 0 || (flags & kNoReceive)) return 0;
        const auto wait = timeout_[static_cast<std::size_t>(which)];
        // The request is written once and only the receiving is repeated, so a late answer to an
        // earlier request is passed over and the next frame is tried. A failed receive uses up a
        // try as well: with 5000 ms set, silence can last about 15 s.
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::string data;
            const IoResult got = receive(data, size, !sent, wait);
            if (!got.ok()) {
                r = {60404, got.status == IoStatus::TimedOut ? kTimedOut : 5u};
                continue;
            }
            r = {};
            if (!sent || proto::RzReplyMatches(proto::payloadOf(request), proto::payloadOf(data))) {
                reply = data;
                return static_cast<int>(data.size());
            }
            r = {60404, plugins::kNoError};
        }
        if (r.ok()) r = {60404, plugins::kNoError};
        // Three failed receives end here too; r holds the last try's error, whose detail tells a
        // timeout from a reply that did not match.
        return kNoMatch;
    }

    void close(Which which) override
    {
        open_[static_cast<std::size_t>(which)] = false;
        // The other connection may still be using the handle, so it is closed only when both flags
        // are clear.
        if (!open_[0] && !open_[1]) {
            device_.close();
            pending_.clear();
        }
    }
    bool isOpen(Which which) const override { return device_.isOpen() && open_[static_cast<std::size_t>(which)]; }
    void setTimeout(Which which, std::chrono::milliseconds t) override
    {
        timeout_[static_cast<std::size_t>(which)] = t;
    }
    void drain(Which) override {}

private:
    IoResult receive(std::string& out, std::size_t size, bool any, std::chrono::milliseconds wait)
    {
        return receiveReply(device_, pending_, out, size, any, wait);
    }

    Target target_;
    platform::usb::UsbPrinter device_;
    std::array<bool, 2> open_{};
    std::array<std::chrono::milliseconds, 2> timeout_{5000ms, 5000ms};
    std::string pending_;
};

}  // namespace

std::unique_ptr<Transport> makeUsbTransport()
{
    return std::make_unique<UsbTransport>();
}

}  // namespace rz74
