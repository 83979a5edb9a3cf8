#include "platform/handheld/printer_kit.h"

#include "bt_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform::handheld {
namespace {

PrinterTransport g_transport;
std::filesystem::path g_rfkill;
int g_printer = -1;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int fail(int* error, int code)
{
    if (error) *error = code;
    return 0;
}
int succeed(int* error)
{
    if (error) *error = 0;
    return 1;
}

void closePrinter()
{
    if (g_printer >= 0) ::close(g_printer);
    g_printer = -1;
}

}  // namespace

std::optional<std::array<std::uint8_t, 6>> bluetoothAddress(std::string_view text)
{
    const bool colons = text.size() == 17;
    if (text.size() != 12 && !colons) return std::nullopt;
    std::array<std::uint8_t, 6> address{};
    for (std::size_t i = 0, at = 0; i < address.size(); ++i, at += colons ? 3 : 2) {
        const int high = hexDigit(text[at]), low = hexDigit(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        if (colons && i + 1 < address.size() && text[at + 2] != ':') return std::nullopt;
        address[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return address;
}

int rfcommConnect(std::string_view address, int& error)
{
    const std::optional<std::array<std::uint8_t, 6>> device = bluetoothAddress(address);
    if (!device) return (error = EINVAL), -1;
    const int s = ::socket(bt::kAfBluetooth, SOCK_STREAM | SOCK_CLOEXEC, bt::kProtoRfcomm);
    if (s < 0) return (error = errno), -1;
    bt::RfcommAddress to{};
    to.family = bt::kAfBluetooth;
    for (std::size_t i = 0; i < device->size(); ++i) to.device[i] = (*device)[device->size() - 1 - i];
    to.channel = bt::kPrinterChannel;
    if (::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        error = errno;
        ::close(s);
        return -1;
    }
    return s;
}

void setPrinterTransport(PrinterTransport transport)
{
    closePrinter();
    g_transport = std::move(transport);
}

void setRfkillPath(const std::filesystem::path& path)
{
    g_rfkill = path;
}

int fhtUpow(int code)
{
    if (code != kPowerOn && code != kPowerOff) return EINVAL;
    const std::filesystem::path path = g_rfkill.empty() ? std::filesystem::path("/dev/rfkill") : g_rfkill;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : errno;
    const bt::RfkillEvent event{.index = 0,
                                .type = bt::kRfkillBluetooth,
                                .op = bt::kRfkillChangeAll,
                                .soft = static_cast<std::uint8_t>(code == kPowerOff ? 1 : 0),
                                .hard = 0};
    const ssize_t n = ::write(fd, &event, sizeof event);
    const int e = n == static_cast<ssize_t>(sizeof event) ? 0 : n < 0 ? errno : EIO;
    ::close(fd);
    return e;
}

int fhtPrOpen(int port, std::string_view address, int* error)
{
    closePrinter();
    if (port != 0) return fail(error, kPrNotAvailable);
    int e = 0;
    const int s = g_transport ? g_transport(address, e) : rfcommConnect(address, e);
    if (s < 0) return fail(error, e ? e : EIO);
    const timeval wait{.tv_sec = kPrTimeoutMs / 1000, .tv_usec = (kPrTimeoutMs % 1000) * 1000};
    ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    g_printer = s;
    return succeed(error);
}

int fhtPrPrint(const std::uint8_t* buffer, std::size_t length, int, unsigned* written, int, int* error)
{
    if (written) *written = 0;
    if (g_printer < 0) return fail(error, ENOTCONN);
    std::size_t at = 0;
    while (at < length) {
        const ssize_t n = ::send(g_printer, buffer + at, length - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (written) *written = static_cast<unsigned>(at);
            return fail(error, n < 0 ? errno : EIO);
        }
        at += static_cast<std::size_t>(n);
    }
    if (written) *written = static_cast<unsigned>(at);
    return succeed(error);
}

int fhtPrSense(std::uint8_t* status, int* error)
{
    unsigned sent = 0;
    int e = 0;
    if (!fhtPrPrint(kSenseRequest.data(), kSenseRequest.size(), 1, &sent, 0, &e)) return fail(error, e);
    std::uint8_t answer = 0;
    ssize_t n;
    do n = ::recv(g_printer, &answer, 1, 0);
    while (n < 0 && errno == EINTR);
    if (n == 0) return fail(error, ECONNRESET);
    if (n < 0) return fail(error, errno == EAGAIN || errno == EWOULDBLOCK ? ETIMEDOUT : errno);
    if (status) *status = answer;
    return succeed(error);
}

int fhtPrClose(int* error)
{
    closePrinter();
    return succeed(error);
}

int fhtPrFind(int, int, std::string*, int* error)
{
    return fail(error, kPrNotAvailable);
}

}  // namespace platform::handheld
