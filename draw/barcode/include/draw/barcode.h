// Linear barcode encoding: data and options in, device-independent bars out.
//
// An encoder checks the data, adds check characters and turns it into the
// symbol sequence of its symbology (one index per character, guard, start or
// stop pattern and quiet zone) and into the bars and spaces of that sequence,
// in narrow and wide units. The renderer of the drawing library scales those
// units to dots (moduleDots, wideDots), paints them for the object's rotation
// and prints the human-readable text along the parts that textParts gives.
// Nothing here draws, and nothing here keeps state between calls.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace draw::barcode {

// Message number of data that a symbology cannot hold; the drawing library
// makes it its last error code.
inline constexpr uint16_t kErrorEncoding = 40007;
// What CheckDigit gives for a mode it does not know.
inline constexpr uint16_t kNoCheckDigit = 207;
// EAN and UPC guard bars reach this many modules further than the data bars
// when the symbol has human-readable text.
inline constexpr int kGuardExtensionModules = 6;
// The drawing library's working buffer holds the symbol sequence and the two
// display bytes behind it; longer symbols are refused rather than cut.
inline constexpr int kMaxSymbols = 612 - 2;
// The GS1-128 working copy, code-set escapes and terminator included.
inline constexpr int kGs1WorkingBytes = 610;

// Symbology codes as stored in a barcode object (byte 16 of its record).
enum class BarcodeType : uint8_t {
    Code39 = 0,
    Itf = 1,
    Ean8 = 2,
    Ean13 = 3,  // data of EAN-8 length is drawn as EAN-8
    UpcA = 4,
    Nw7 = 5,
    InStorePrice4 = 6,     // 13 digits with a 4-digit price and its price check digit
    InStorePrice5 = 7,     // the same with a 5-digit price
    Code128 = 8,           // with a control string
    Matrix2of5 = 9,        // three bars and two spaces per digit, standard 2-of-5 table
    CustomerBarcode = 10,  // Japan Post four-state customer barcode
    TwoOf5Binary = 11,     // three bars and two spaces per digit, binary-order table
    Gs1_128 = 12,          // code sets chosen automatically
    InnerCheck13 = 13,     // EAN-13 form with an inner check digit in position 7
    UpcE = 14,             // number system 0
    DataBarOmnidirectional = 20,
    DataBarOmnidirectionalAlt = 21,  // the same DataBar function as 20
    DataBarStacked = 22,
    DataBarStackedOmnidirectional = 23,
    DataBarLimited = 24,
    DataBarExpanded = 25,
};

// Option bits of a barcode object's flag word (the first four bytes of its
// record) that encoding reads.
namespace flags {
inline constexpr uint32_t kCheckDigit = 0x01;  // compute and add the check character
inline constexpr uint32_t kTextBelow = 0x02;
inline constexpr uint32_t kTextAbove = 0x04;
inline constexpr uint32_t kTrim = 0x08;  // drop leading and trailing blanks
inline constexpr uint32_t kReverse = 0x10;
inline constexpr uint32_t kHideLeadingZero = 0x40;  // EAN-13 and in-store codes: no leading "0" in the text
}  // namespace flags

enum class Family : uint8_t { EanUpc, TwoOfFive, Code39, Nw7, CustomerBarcode, Code128, DataBar };

// How the human-readable text is laid out along the symbol.
enum class TextLayout : uint8_t { None, Ean8, Ean13, UpcA, UpcE, Centred };

// Capability flags of a symbology.
namespace caps {
inline constexpr uint16_t kWideElements = 0x01;       // has wide elements: the ratio sets their width
inline constexpr uint16_t kGuardBars = 0x02;          // EAN/UPC guard bars longer than the data bars
inline constexpr uint16_t kLeadingZeroOption = 0x04;  // honours flags::kHideLeadingZero
inline constexpr uint16_t kControlString = 0x08;      // takes the caller's control string
inline constexpr uint16_t kExactLength = 0x10;        // untrimmed data length must equal the text's length
inline constexpr uint16_t kAlwaysTrim = 0x20;
inline constexpr uint16_t kCheckInText = 0x40;     // the check character joins the text
inline constexpr uint16_t kDrawnElsewhere = 0x80;  // no linear encoder: the DataBar symbols
inline constexpr uint16_t kFourState = 0x100;      // bars of four kinds, no quiet zone, no text
}  // namespace caps

struct Symbology {
    BarcodeType type;
    const char* name;
    Family family;
    uint16_t caps;
    TextLayout text;
    // Text position that the inner or price check digit takes, -1 for none.
    int8_t innerDigitAt;

    bool has(uint16_t cap) const { return (caps & cap) != 0; }
};

// The registry row of a stored symbology code; null for a code that names
// no symbology (15 to 19, 26 and above), which encode refuses.
const Symbology* findSymbology(uint8_t code);
std::span<const Symbology> symbologies();

enum class Ink : uint8_t {
    Space,
    Bar,        // full bar height (the customer barcode's long bar too)
    GuardBar,   // EAN/UPC: kGuardExtensionModules longer when there is text
    UpperBar,   // customer barcode: the two thirds on the symbol's top side
    LowerBar,   // the two thirds on the bottom side
    TimingBar,  // the middle third
};

// One bar or space, narrow × narrow width + wide × wide width long. Quiet
// zones are spaces like the others.
struct Element {
    Ink ink;
    uint8_t narrow;
    uint8_t wide;
    bool operator==(const Element&) const = default;
};

// Dot widths of the narrow (module) and wide elements.
struct Metrics {
    int narrow = 1;
    int wide = 3;
};
// A module width in micrometres rounded up to whole dots.
int moduleDots(uint16_t micrometres, double dotsPerMm);
// The wide element width from the module width and the ratio in tenths.
int wideDots(int moduleDots, uint16_t ratioTenths);
inline Metrics metrics(int moduleDots, uint16_t ratioTenths)
{
    return {moduleDots, wideDots(moduleDots, ratioTenths)};
}

struct Symbol {
    // As drawn: EAN-13 data of EAN-8 length gives Ean8.
    BarcodeType type = BarcodeType::Code39;
    // Symbol indices in reading order; their count is what the drawing
    // stores as the record's data length.
    std::vector<uint8_t> symbols;
    // Bars and spaces in reading order, quiet zones included.
    std::vector<Element> elements;
    // Human-readable text (the data's own bytes, with check characters and
    // inner check digits inserted).
    std::string text;
    // Display bytes: the check character, the stop character found in the
    // data (Code 39, NW-7) and the inner or price check digit; 0 when none.
    char checkChar = 0;
    char stopChar = 0;
    char innerDigit = 0;
    // Warning, not an error: the check digit that the data carried (check bit
    // clear) is not the one the symbology computes, so readers will refuse it.
    bool givenCheckDigitWrong = false;

    int lengthDots(Metrics m) const;
};

enum class Outcome : uint8_t {
    Encoded,
    Nothing,  // empty data, or only blanks with trimming: nothing to draw, no error
    Refused,
};

enum class Refusal : uint8_t {
    None,
    UnknownType,
    DrawnElsewhere,   // a DataBar symbology
    LengthMismatch,   // Code 128/GS1-128 data length differs from the text's
    WrongDigitCount,  // EAN/UPC length, or a non-digit in digit-only data
    BadCharacter,
    OddDigitCount,  // ITF
    BadCheckMode,   // a check-digit mode without a rule
    BadControlCode,
    CodeNotAllowed,  // a code-set, function or shift code in a state that forbids it
    UnpairedDigit,   // set C needs two digits with no code between them
    NoData,          // Code 128 control codes without a data character
    TooLong,
};

struct EncodeRequest {
    uint8_t type = 0;  // stored symbology code
    uint32_t flags = 0;
    uint8_t checkMode = 0;  // 0 = the symbology's own check, 1 to 4 a CheckDigit rule
    // The caller's data text; its first NUL ends it.
    std::string_view text = {};
    // Bytes of data to use (the record's data length); -1 takes the text.
    int dataLength = -1;
    // Code 128 only: the control string; empty derives it from escapes in
    // the data.
    std::string_view control = {};
};

struct EncodeResult {
    Outcome outcome = Outcome::Nothing;
    Refusal refusal = Refusal::None;
    Symbol symbol;

    bool encoded() const { return outcome == Outcome::Encoded; }
    // kErrorEncoding when refused, else 0 (the error code stays unchanged).
    uint16_t errorCode() const { return outcome == Outcome::Refused ? kErrorEncoding : 0; }
};

EncodeResult encode(const EncodeRequest& request);

const char* refusalText(Refusal refusal);

// The shared check-digit rules over values v[0..count-1]: mode 1 GS1
// modulo 10, 2 sum modulo 7, 3 Luhn, 4 weights 1 and 2 from the left
// modulo 10; the check value in the low byte, kNoCheckDigit for any other
// mode. Sums are kept in 16 bits, as stored labels' check digits were made.
uint16_t CheckDigit(int mode, int count, const uint8_t* values);
inline uint16_t CheckDigit(int mode, std::span<const uint8_t> values)
{
    return CheckDigit(mode, static_cast<int>(values.size()), values.data());
}

// The GS1-128 code-set optimiser: inserts set C escapes around runs of four
// or more digits and a start escape; application identifiers in parentheses
// stay in the text.
std::string optimiseGs1_128(std::string_view text);

// Human-readable text, in parts placed along the symbol. Positions are dots
// from the symbol's start, quiet zone included.
enum class TextAlign : uint8_t {
    Centred,      // centred in the span with its spacing
    AtStart,      // begins at start
    EndsAtStart,  // ends at start
};
struct TextPart {
    std::string text;
    int start = 0;
    int span = 0;         // length the part is centred in
    int spacingSpan = 0;  // length the spacing is computed from
    int gaps = 0;         // number of spacings the spare length is shared by
    TextAlign align = TextAlign::Centred;
};
std::vector<TextPart> textParts(const Symbol& symbol, uint32_t flags, Metrics m);

// Where a part of the measured width starts and its character spacing
// (at most 8 dots, negative when the text is wider than its span).
struct PlacedText {
    int x = 0;
    int spacing = 0;
};
PlacedText placeText(const TextPart& part, int width);

}  // namespace draw::barcode
