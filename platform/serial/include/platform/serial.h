// Serial ports through termios: a device opened for this process alone,
// set to raw bytes at the line settings a label's scale object names.
#pragma once

#include <termios.h>

#include <string>

namespace platform::serial {

enum class Parity { None, Odd, Even };
// A UART sends one and a half stop bits only at five data bits; termios
// knows one or two, so one and a half is sent as two.
enum class StopBits { One, OneAndHalf, Two };

struct LineSettings {
    unsigned baud = 9600;
    unsigned dataBits = 8;  // 5 to 8
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
};

// The attributes base gets for the line: raw bytes both ways, receiver on,
// modem status lines ignored, no hardware flow control, XON/XOFF on input
// only (XON 0x04, XOFF 0x00), end-of-file 0x03, parity checked when the
// line has parity, and a read that waits at most a second for a byte.
// False, with why, for a speed or a data-bit count termios cannot set.
bool lineAttributes(const LineSettings& line, termios& base, std::string& why);

class Port {
public:
    Port() = default;
    ~Port() { close(); }
    Port(Port&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Port& operator=(Port&& other) noexcept;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Opens an existing terminal device for reading and writing, never as
    // the controlling terminal nor into a child program, and for nobody
    // else: the device is locked (flock) and set exclusive (TIOCEXCL), so
    // a second opener, in this process or another, is refused. An open port
    // is closed first. False, with why naming the device and the reason.
    bool open(const std::string& device, std::string& why);
    // Applies the line and lowers DTR and RTS (a device without modem
    // lines, such as a pseudo-terminal, keeps none to lower).
    bool configure(const LineSettings& line, std::string& why);
    // Throws away what arrived and was not read.
    void discardInput();
    void close();

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace platform::serial
