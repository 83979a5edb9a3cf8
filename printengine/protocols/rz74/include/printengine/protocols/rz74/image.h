// The label image as the RZ74 printers take it: whole, as DTI blocks of
// rows from the bottom row up, or as the changed bands (DSS, then DBI
// blocks of their rows). The image is the label bitmap's rows as the
// bitmap keeps them: top row first, a set bit is paper, rows padded to
// whole 16-bit words.
#pragma once

#include "printengine/protocols/rz74/model.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace printengine::protocols::rz74 {

struct LabelImage {
    int width = 0;
    int height = 0;
    std::size_t rowBytes = 0;
    std::vector<std::uint8_t> bits;

    const std::uint8_t* row(int y) const { return bits.data() + static_cast<std::size_t>(y) * rowBytes; }
};

struct Band {
    int x, y, width, height;  // dots; x and width on whole bytes
};

inline constexpr std::size_t kBandData = 1006;  // image bytes in one DBI

// Each byte bit-reversed and inverted (a set bit becomes a dot to print),
// the row written as 2-byte groups in reverse group order.
std::uint8_t convertByte(std::uint8_t b);
std::string convertRow(std::span<const std::uint8_t> row);
// The inverse, which the printer applies.
std::vector<std::uint8_t> restoreRow(std::string_view converted);

// DTI fields (block number and rows) of every block of the whole image:
// ceil(rows / rows per block) of them, rows counted in dots.
std::vector<std::string> wholeImageBlocks(const HeadModel& m, const LabelImage& image, int labelWidthDots, int rows);
// DSS fields of band k of count.
std::string bandStart(const HeadModel& m, int count, int k, const Band& band, int rows);
// DBI fields of a band: its rows from the bottom up, 1006 bytes a block.
std::vector<std::string> bandBlocks(const LabelImage& image, const Band& band);
// The one-band transfer of an unchanged label: a 16 x 1 band at the
// head's right edge carrying the first two bytes of the top row.
Band unchangedBand();
std::string unchangedBlock(const LabelImage& image);

}  // namespace printengine::protocols::rz74
