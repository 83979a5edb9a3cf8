#include "platform/serial.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::serial {
namespace {

struct Speed {
    unsigned baud;
    speed_t code;
};

constexpr std::array<Speed, 8> kSpeeds{{{1200, B1200},
                                        {2400, B2400},
                                        {4800, B4800},
                                        {9600, B9600},
                                        {19200, B19200},
                                        {38400, B38400},
                                        {57600, B57600},
                                        {115200, B115200}}};

constexpr std::array<tcflag_t, 4> kCharacterSizes{CS5, CS6, CS7, CS8};

// The flow-control and end-of-file bytes the scales expect. XOFF 0x00 is
// also termios' "no character": the line then never sends XOFF, which costs
// nothing as no reading is ever taken from it.
constexpr cc_t kXon = 0x04, kXoff = 0x00, kEndOfFile = 0x03;
// A read returns what came within a second (VTIME counts tenths).
constexpr cc_t kReadWaitTenths = 10;

std::string reason(const std::string& device, const char* what)
{
    return device + ": " + what;
}

tcflag_t parityFlags(Parity p)
{
    switch (p) {
        case Parity::Odd:
            return PARENB | PARODD;
        case Parity::Even:
            return PARENB;
        case Parity::None:
            break;
    }
    return 0;
}

}  // namespace

bool lineAttributes(const LineSettings& line, termios& t, std::string& why)
{
    const Speed* speed = nullptr;
    for (const Speed& s : kSpeeds)
        if (s.baud == line.baud) speed = &s;
    if (!speed) {
        why = "no such line speed: " + std::to_string(line.baud);
        return false;
    }
    if (line.dataBits < 5 || line.dataBits > 8) {
        why = "data bits must be 5 to 8, not " + std::to_string(line.dataBits);
        return false;
    }
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                        IXANY | IMAXBEL | IUCLC | INPCK);
    t.c_iflag |= IXOFF;
    if (line.parity != Parity::None) t.c_iflag |= INPCK;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= kCharacterSizes[line.dataBits - 5] | parityFlags(line.parity) | CREAD | CLOCAL;
    if (line.stopBits != StopBits::One) t.c_cflag |= CSTOPB;
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
    t.c_cc[VEOF] = kEndOfFile;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = kReadWaitTenths;
    cfsetispeed(&t, speed->code);
    cfsetospeed(&t, speed->code);
    return true;
}

Port& Port::operator=(Port&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool Port::open(const std::string& device, std::string& why)
{
    close();
    // Without O_NONBLOCK a real port would wait here for carrier detect.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = reason(device, std::strerror(errno));
        return false;
    }
    if (!::isatty(fd)) {
        why = reason(device, "not a serial port");
        ::close(fd);
        return false;
    }
    // The lock holds against every opener, root included, whom TIOCEXCL
    // lets through; a refused opener leaves the holder's flags alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        why = reason(device, errno == EWOULDBLOCK ? "in use by another program" : std::strerror(errno));
        ::close(fd);
        return false;
    }
    if (::ioctl(fd, TIOCEXCL) != 0) {
        why = reason(device, std::strerror(errno));
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    fd_ = fd;
    return true;
}

bool Port::configure(const LineSettings& line, std::string& why)
{
    if (fd_ < 0) {
        why = "the port is not open";
        return false;
    }
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!lineAttributes(line, t, why)) return false;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) {
        why = std::strerror(errno);
        return false;
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd_, TIOCMBIC, &lines);
    return true;
}

void Port::discardInput()
{
    if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

void Port::close()
{
    if (fd_ < 0) return;
    // The exclusive flag outlives the descriptor on some drivers; the next
    // opener must find the device free.
    ::ioctl(fd_, TIOCNXCL);
    ::close(std::exchange(fd_, -1));
}

}  // namespace platform::serial
