// What the port printers answer and what the engine sends them besides
// the parameters: the status index and its message, the head temperature
// reading, the 600-byte command buffer of the parallel driver, the raster
// record with its row shift, the card's row shift, and the line-content
// map. Pure.
#pragma once

#include "printengine/protocols/portprn/params.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace printengine::protocols::portprn {

// Commands.
inline constexpr std::uint8_t kCmdCounter = 66, kCmdCut = 67, kCmdFeed = 70, kCmdTemperature = 79, kCmdStatus = 83,
                              kCmdSelect = 88, kCmdContentMap = 90, kCmdResistance = 107, kCmdReadyTest = 122;

// The message of a printer status index 0-7 (0 none); 40081 reads 40085
// under option bit 0x2.
std::uint16_t statusMessage(unsigned index, std::uint32_t options);

// A head temperature reading in 0.1 degrees C. Readings past the table's
// ends (253 and up, below 27) stop at its ends, -20 and 100 degrees.
int temperatureOf(int reading);

// The parallel driver's command buffer: one command with its data bytes
// and pairs. What does not fit is dropped and the add gives -1.
class CommandBuffer {
public:
    static constexpr std::size_t kSize = 600;
    void clear() { length_ = 0; }
    int addCommand(std::uint8_t command) { return addByte(command); }
    int addByte(std::uint8_t b);
    int addWord(std::uint8_t number, std::uint16_t value);  // a pair: 3 bytes or none
    int addPairs(std::span<const Pair> pairs);
    std::span<const std::uint8_t> bytes() const { return {bytes_, length_}; }

private:
    std::uint8_t bytes_[kSize] = {};
    std::size_t length_ = 0;
};

// The fixed buffers of the drivers' roads: a row of at most 320 bytes
// (2560 dots), a content map of at most 1500 bytes (12 000 lines).
inline constexpr std::size_t kMaxRowBytes = 320, kMaxMapBytes = 1500;
bool rowFits(int widthDots);
bool mapFits(int lines);

// A 1-bit label bitmap as the engine holds it: 0 = a dot, rows of an even
// number of bytes, top row first.
struct LabelBits {
    int width = 0, rows = 0;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> bits;
    std::uint8_t* row(int y) { return bits.data() + static_cast<std::size_t>(y) * rowBytes; }
    const std::uint8_t* row(int y) const { return bits.data() + static_cast<std::size_t>(y) * rowBytes; }
};

// Rows shifted by s dots on the parallel road: +-8 move the bytes one
// place (255 shifted in), 1-7 and -7..-1 shift the dots with white dots
// shifted in; any other value leaves the rows.
void shiftParallelRows(LabelBits& label, int s);
// ShiftCardRowsFnV: -16..16 dots, white dots shifted in; 0 and beyond 16
// leave the rows.
void ShiftCardRowsFnV(LabelBits& label, int s);

// The parallel driver's raster record: u32 width, u32 rows, the rows.
std::vector<std::uint8_t> rasterRecord(const LabelBits& label);

// The line-content map of a label.
struct ContentMapInputs {
    int lengthDots = 0;  // L
    int gapDots = 0;     // G
    int speed = 0;
    int unit = 8;          // dots per mm
    int minimumShare = 0;  // tuning position 12
};
struct ContentMap {
    std::vector<std::uint8_t> bytes;  // one bit per line, line 0 (the bottom row) in bit 0x80 of byte 0
    int lines = 0;
    bool line(int i) const { return bytes[static_cast<std::size_t>(i / 8)] & (0x80 >> (i % 8)); }
    void set(int i) { bytes[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(0x80 >> (i % 8)); }
};
// The lines that hold a black dot (the last byte of each row filled past
// the width first).
ContentMap contentMapOf(const LabelBits& label, int widthDots, int lengthDots);
struct Widening {
    int a = 0, b = 0;
};
Widening WidenContentMapFnV(ContentMap& map, const ContentMapInputs& in);
// The command: 90, the byte count, the compressed map.
std::vector<std::uint8_t> contentMapCommand(const LabelBits& label, int widthDots, const ContentMapInputs& in);

}  // namespace printengine::protocols::portprn
