// Symbol encoding over libzint, wrapped once: one typed option record per
// symbology in, a module matrix out. What a drawing caller asks for in its
// own terms (request fields, record bytes) is mapped onto these options by
// the caller; what libzint makes of the options is mapped here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cubemark {

// Dark and light modules, row by row. Each row has a height in modules
// (2-D matrix symbols 1; PDF417 its row height; DataBar the heights that
// its standard gives the rows and separators).
struct ModuleMatrix {
    int columns = 0;
    std::vector<float> rowHeights;
    std::vector<std::uint8_t> dark;  // rows x columns, 1 = dark
    int rows() const { return int(rowHeights.size()); }
    bool at(int row, int column) const { return dark[std::size_t(row) * std::size_t(columns) + column] != 0; }
};

enum class Refusal : std::uint8_t {
    None,
    TooLong,        // the data does not fit the symbol (or its chosen size)
    InvalidData,    // a character the symbology cannot hold
    InvalidCheck,   // a check digit in the data is wrong
    InvalidOption,  // an option outside its range
    Unsupported,    // a symbol kind that we cannot make
    Other,
};

struct Encoded {
    Refusal refusal = Refusal::None;
    std::string message;  // libzint's text or ours, for logs and tests
    ModuleMatrix matrix;
    bool ok() const { return refusal == Refusal::None; }
};

enum class QrModel : std::uint8_t { Model1, Model2, Micro };
enum class QrLevel : std::uint8_t { L, M, Q, H };
struct QrOptions {
    QrModel model = QrModel::Model2;
    int version = 0;  // 0 automatic; model 2: 1..40; micro: 1..4 (M1..M4)
    QrLevel level = QrLevel::M;
};

enum class Pdf417Variant : std::uint8_t { Full, Truncated, Micro };
struct Pdf417Options {
    Pdf417Variant variant = Pdf417Variant::Full;
    int securityLevel = -1;    // 0..8, -1 automatic
    int rows = 0;              // 0 automatic, 3..90
    int columns = 0;           // 0 automatic, 1..30 (micro 1..4)
    int rowHeightModules = 3;  // height of each row in modules
    // Preferred width : height when rows and columns are both automatic;
    // 0 lets the encoder choose.
    double aspect = 0.0;
};

struct DataMatrixOptions {
    bool rectangleAllowed = false;  // false: square sizes only
};

struct MaxiCodeOptions {
    int mode = 0;  // 0 automatic, 2..6
};

struct Code93Options {};

enum class DataBarKind : std::uint8_t { Omnidirectional, Stacked, StackedOmnidirectional, Limited, Expanded };
struct DataBarOptions {
    DataBarKind kind = DataBarKind::Omnidirectional;
};

// The data are bytes as the label holds them (CP932 text or binary);
// QR Code encodes double-byte Shift-JIS pairs in Kanji mode. DataBar
// Expanded takes GS1 element strings with "(AI)" or "[AI]" prefixes.
Encoded encode(const QrOptions& options, std::string_view data);
Encoded encode(const Pdf417Options& options, std::string_view data);
Encoded encode(const DataMatrixOptions& options, std::string_view data);
Encoded encode(const MaxiCodeOptions& options, std::string_view data);
// MaxiCode is a grid of hexagons around a bullseye, which square modules
// cannot draw: its picture comes from libzint's own raster, as a matrix of
// one-dot modules, about moduleDots dots per hexagon.
Encoded encodePicture(const MaxiCodeOptions& options, std::string_view data, int moduleDots);
Encoded encode(const Code93Options& options, std::string_view data);
Encoded encode(const DataBarOptions& options, std::string_view data);

}  // namespace cubemark
