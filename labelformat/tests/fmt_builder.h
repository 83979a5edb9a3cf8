// Format files packed by hand from the layout tables, independent of the
// library under test: its own offsets, its own little-endian packing.
#pragma once

#include "platform/ui/message.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace labelformat::testing {

void put16(std::string& b, std::size_t at, std::uint16_t v);
void put32(std::string& b, std::size_t at, std::uint32_t v);
void putText(std::string& b, std::size_t at, const std::string& text);
std::uint16_t get16(const std::string& b, std::size_t at);
std::uint32_t get32(const std::string& b, std::size_t at);

inline std::uint16_t ks(int kind, int source)
{
    return static_cast<std::uint16_t>(kind | source);
}

// Text flag bit 9: the text's source is a fixed text (clear for the others).
inline constexpr std::uint32_t kTextFixedFlag = 0x200;

// Sizes of the fixed parts, by kind code, from the kind table.
extern const std::uint16_t kFixedPart[32];
// The smallest record each kind's layout gives (lines and circles without a
// caption, dates and periods with an empty date-time format).
extern const std::uint16_t kLayout[32];

struct Object {
    std::uint16_t kindSource = 0;
    std::uint16_t flags = 0;
    std::uint16_t dataLength = 0;
    std::string record;
    std::uint8_t option = 0;
};

// The size of a record that wants at least wanted bytes: never below the
// kind's layout, and the function's one size.
std::size_t layoutSize(std::uint8_t kind, std::size_t wanted);

// A record of size bytes (at least the kind's fixed part), with x and y.
std::string placed(std::size_t size, std::int16_t x = 0, std::int16_t y = 0);

struct Spec {
    std::vector<Object> objects;
    std::vector<std::string> images;  // the blocks after the data area
    std::uint8_t marker = 0xFF;
    std::uint16_t sheetWidth = 1000, sheetHeight = 500;
    std::uint16_t rows = 1, columns = 1;
    std::string password;
    std::int32_t counter1 = 0, counter2 = 0;
    std::uint16_t printerType = 1, speed = 100, contrast = 30;
    std::uint16_t optionValue = 0, secondOptionValue = 0;
    std::vector<std::string> links;  // "[Source] Table" or a DBS path; user "user%d", password "pw%d"
};

std::string build(const Spec& spec);

// The smallest valid object of a kind, one the engine can print.
Object smallest(std::uint8_t kind);

// A record of one kind at the smallest size its layout allows: it loads,
// and one byte less is refused.
struct SizeCase {
    const char* name;
    Object object;
};
inline void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}
// Every kind's smallest record, and the forms whose size other fields set
// (captions, embedded images, the sources, counts in the record).
std::vector<SizeCase> recordSizeCases();
// A format of an empty fixed text and then o (row 1), with
// the picture block an embedded image needs.
Spec behindAText(const Object& o);

// The fixture of the test suite: an object of every kind with its fixed
// part and a data-source part, two embedded images, three links.
Spec everyKind();
// A small BMP picture of width x height pixels, 24 bits.
std::string bmp(int width, int height, std::uint8_t shade);

// A text record (the 128-byte fixed part), packed from its fields.
struct TextFields {
    std::uint32_t flags = 0;
    std::int16_t x = 0, y = 0;
    std::string face = {};  // CP932
    std::uint16_t size = 120, rotation = 0;
    std::uint16_t widthScale = 100, heightScale = 100;
    std::int16_t charPitch = 0, linePitch = 0;
    std::uint16_t charsPerLine = 0, length = 0;
    std::uint8_t pattern = 0, charset = 128;
};
std::string textRecord(const TextFields& f);

// A code record (the 64-byte fixed part of barcodes and 2-D codes), packed
// from its fields.
struct CodeFields {
    std::uint32_t flags = 2;
    std::int16_t x = 0, y = 0;
    std::uint16_t rotation = 0, separator = 0;
    std::uint8_t type = 0, checkMethod = 0;
    std::uint16_t ratio = 25, module = 100, barHeight = 100, length = 0;
    std::uint16_t textOffset = 0x100;
    std::uint16_t reductionFirst = 0, reductionSecond = 0, segments = 22;
};
std::string codeRecord(const CodeFields& f);

// The message number whose catalogue text a box shows (0 when none).
int boxNumber(const platform::ui::MessageRequest& box);
std::vector<int> boxNumbers(const platform::ui::ScriptedResponder& r);

}  // namespace labelformat::testing
