// The QKD printers' own print condition (16 bytes, sent and read with the
// command "PC"), its conversion from and to the engine's print condition,
// and the label image as the printer takes it: rows from the bottom, a set
// bit a printed dot, ceil(W/8) bytes a row.
#pragma once

#include "printengine/records.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace printengine::protocols::qkd {

struct QkdPrintCond {
    std::uint16_t flags = 0;
    std::uint16_t speed = 0;
    std::uint8_t contrast = 0;
    std::uint8_t mark = 0;  // 1, or 0 when the option byte's bit 0x10 is set
    std::uint8_t peelMode = 0;
    std::uint8_t reserved1 = 0;
    std::uint16_t cutCount = 0;
    std::uint8_t slip = 0;
    std::uint8_t reserved2 = 0;
    std::uint16_t labelWidth = 0;   // 0.1 mm, rounded up to whole bytes of dots
    std::uint16_t labelLength = 0;  // 0.1 mm
};
inline constexpr std::size_t kPrintCondSize = 16;

namespace cond {
inline constexpr std::uint16_t CopiesKept = 0x0004, Feed = 0x0080, FastStatus = 0x0100;
}  // namespace cond

// The engine's condition into the printer's (width and length kept). The
// engine's Option bit 0x0010 follows whether the peel mode is 1.
void QKD3000_CondConvFromMQL(QkdPrintCond& qkd, PrintCondition& source);
// Back again, for the dialogs: Option and the option byte rebuilt from the
// flags, slip, contrast, speed and cut count copied.
void QKD3K_CondFromQkd(PrintCondition& target, const QkdPrintCond& qkd);
// Width from the format's width (0.1 mm) in whole bytes of dots, rounded up
// to a multiple of alignment bytes; length as given.
void QKD3K_SetCondLabelSize(QkdPrintCond& qkd, std::uint16_t width, std::uint16_t length, std::uint16_t dotsPerMm,
                            std::uint16_t alignment);

// The 16 bytes on the wire (bit 0x0100 inverted, big-endian) and back.
std::vector<std::uint8_t> conditionBytes(const QkdPrintCond& c);
QkdPrintCond conditionFromBytes(std::span<const std::uint8_t> bytes);

// Milliseconds one label takes: (length / 10) x 1000 / speed; 0 at speed 0.
std::uint32_t labelPrintTime(const QkdPrintCond& c);

// A monochrome label (rows from the top, a 0 bit black) made ready for the
// printer: rows reversed, the first width bits of each inverted, the rest
// of each row's bytes kept. stride is the source's row distance.
struct PreparedImage {
    std::size_t width = 0;  // dots
    std::size_t rows = 0;
    std::size_t bytesPerRow = 0;  // ceil(width / 8)
    std::vector<std::uint8_t> bits;
    std::span<const std::uint8_t> row(std::size_t r) const { return {bits.data() + r * bytesPerRow, bytesPerRow}; }
};
PreparedImage prepareImage(const std::uint8_t* bits, std::size_t stride, std::size_t width, std::size_t rows);

// A region of the image to send, in dots, y counted in prepared rows (from
// the label's bottom).
struct Region {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};
// A changed band of the drawn label (y from the top) as a region of the
// prepared image.
Region bandRegion(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height, std::size_t rows);
// The rows of a region: bytes per row = width / 8, from byte x / 8 of each
// prepared row y .. y + height - 1; nothing when it lies outside the image.
std::vector<std::uint8_t> regionBytes(const PreparedImage& image, const Region& r);

}  // namespace printengine::protocols::qkd
