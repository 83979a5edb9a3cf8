// The device-control requests of the two port printer drivers and the
// records they carry: the RZ53S parallel-port driver and the YVRZPCI
// printer-card driver. The drivers answer them and the engine's parallel
// and card roads send them, so both take them from here.
#pragma once

#include <cstdint>

namespace printengine::protocols::portprn {

namespace rz53s {

// Device-control codes (Rz53sIoctl).
enum Rz53sIoctl : std::uint32_t {
    kStartRaster = 0x222004,
    kEndRaster = 0x222008,
    kLastStatus = 0x22200C,
    kFeed = 0x222010,
    kCounter = 0x222014,
    kResistance = 0x222018,
    kTemperature = 0x22201C,
    kAckMode = 0x222020,
    kDelayCount = 0x222024,
};

// The header of a raster write (Rz53sRaster); the rows follow it.
struct Rz53sRaster {
    std::uint32_t width;
    std::uint32_t rows;
};
static_assert(sizeof(Rz53sRaster) == 8);

// The last status byte (Rz53sStatus): operation in the high nibble, bit 3
// a printer code, the low three bits the code or the stage timed out.
using Rz53sStatus = std::uint8_t;

}  // namespace rz53s

namespace yvrzpci {

enum YvRzPciIoctl : std::uint32_t {
    kCardInfo = 0x222004,
    kWritePorts = 0x222008,
    kReadPorts = 0x22200C,
    kGetOneData = 0x222040,
    kSendOneByte = 0x222044,
    kSendCommand = 0x222048,
    kPrintOneLabel = 0x22204C,
    kGetParameter = 0x222050,
    kGetCounter = 0x222054,
    kGetTemperature = 0x222058,
    kGetAmpR = 0x22205C,
    kInitPrinter = 0x222060,
    kEcpWrite = 0x222140,
    kEcpRead = 0x222144,
    kEcpForward = 0x222148,
    kEcpReverse = 0x22214C,
    kEcpMode = 0x222150,
    kEcpInit = 0x222154,
    kEcpDrain = 0x222158,
};

// The header of the raw port requests; the values follow it.
struct PortIoRequest {
    std::uint16_t port;
    std::uint16_t width;  // 0 byte, 1 16-bit, 2 32-bit
    std::uint32_t count;
};
static_assert(sizeof(PortIoRequest) == 8);

// The label raster request. The addresses are the caller's own pointers
// in its process, so they take a native pointer's width (a 64-bit address
// does not fit the 32-bit fields of the 32-bit layout); the two words
// keep their order and meaning. Both callers are ours.
struct DumRasterRequest {
    const std::uint8_t* raster;   // rows x bytes per row, one row after another
    std::uint8_t* rowBuffer;      // bytes per row, written by the driver
    std::uint32_t rowsAndBytes;   // rows << 16 | bytes per row (even)
    std::uint32_t maskAndOffset;  // byte offset of the masked pair << 16 | mask (0 = none)
};
static_assert(sizeof(DumRasterRequest) == 2 * sizeof(void*) + 8);

struct CardInfo {
    std::uint32_t ioRange2, portSpeed, zero, loopSpeed;
};

struct InitPrinterRequest {
    std::uint32_t command, value, base;
};

}  // namespace yvrzpci

}  // namespace printengine::protocols::portprn
