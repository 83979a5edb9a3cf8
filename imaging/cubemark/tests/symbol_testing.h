// Helpers of the symbol tests: symbol pictures as PNG files with a quiet
// zone, the two outside readers, and zint's own module dump.
#pragma once

#include "cubemark/symbol_request.h"
#include "platform/gdi/gdi.h"
#include "platform/memory.h"

#include <array>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace cubemark::testing {

// A 64-byte object record as a test builds it, little-endian fields.
using Record = std::array<std::uint8_t, 64>;
inline void put16(Record& r, std::size_t at, int v)
{
    request::put16(r.data(), at, v);
}
inline std::int16_t get16(const Record& r, std::size_t at)
{
    return request::get16(r.data(), at);
}

// Every row of a table in each of the four turns, named row_turnN.
template <class Row>
struct Turned {
    Row row;
    int rotation;
    std::string name;
    friend void PrintTo(const Turned& t, std::ostream* os) { *os << t.name; }
};
template <class Row, std::size_t N>
std::vector<Turned<Row>> inEveryTurn(const Row (&rows)[N])
{
    std::vector<Turned<Row>> all;
    for (const Row& r : rows)
        for (int turn = 0; turn < 4; ++turn)
            all.push_back({r, turn, std::string(r.name) + "_turn" + std::to_string(turn)});
    return all;
}

// One head field of a request: offset, width in bytes (1, 2 or 4), value.
struct Field {
    std::size_t at;
    int bytes;
    std::int32_t value;
};
// A zero-filled request block with the fields and the data set.
std::vector<std::uint8_t> makeRequest(const request::Layout& layout, std::string_view data,
                                      std::initializer_list<Field> fields);

struct Read {
    std::string format;
    std::string text;  // UTF-8 as the reader gives it
};

// Empty when both readers are installed, else what is missing.
std::string missingReaders();
// Every symbol zbarimg finds ("QR-Code", "PDF417", "DataBar", ...).
std::vector<Read> zbar(const std::string& png);
// The texts of every symbol zbarimg finds, sorted.
std::vector<std::string> zbarTexts(const std::string& picture);
// What ZXingReader finds (format "QRCode", "PDF417", "DataMatrix", ...).
std::vector<Read> zxing(const std::string& png);

// A packed DIB (or a bitmap) on white with margin dots around it.
bool writePng(platform::HGLOBAL packedDib, const std::string& path, int margin = 40);
bool writePng(platform::gdi::HBITMAP bitmap, const std::string& path, int margin = 40);

// Whether picture is upright turned clockwise by quarters.
bool isTurnOf(platform::HGLOBAL picture, platform::HGLOBAL upright, int quarters);

// The module rows of `zint --dump` for the symbology number, data and
// extra options: one string of '1' and '0' per row, columns long.
std::vector<std::string> zintDump(int symbology, const std::string& data, const std::vector<std::string>& options,
                                  int columns);

}  // namespace cubemark::testing
