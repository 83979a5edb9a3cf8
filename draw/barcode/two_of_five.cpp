// ITF and the two 2-of-5 codes with three bars and two spaces per digit.
#include "encoders.h"

#include <algorithm>

namespace draw::barcode::detail {

namespace {

using T = BarcodeType;

// Five elements per digit, '1' wide.
constexpr std::string_view kStandard[10] = {"00110", "10001", "01001", "11000", "00101",
                                            "10100", "01100", "00011", "10010", "01010"};
// The 2-of-5 patterns in binary order.
constexpr std::string_view kBinaryOrder[10] = {"11000", "00011", "00101", "00110", "01001",
                                               "01010", "01100", "10001", "10010", "10100"};

// Sequence entries around the digits: ITF's start and stop are each a pair
// (bars, spaces); the others draw 11 as the start and 12 as the stop.
enum : uint8_t { kStartBars = 10, kStartSpaces = 11, kStopBars = 12, kStopSpaces = 13 };

constexpr int kQuietZone = 10;

void renderItf(const std::vector<uint8_t>& seq, Bars& bars)
{
    for (size_t i = 0; i + 1 < seq.size(); i += 2) {
        if (seq[i] == kStartBars) {
            bars.bits("0000", true);
        } else if (seq[i] == kStopBars) {
            bars.bits("1000", true);
        } else {
            const std::string_view b = kStandard[seq[i]], s = kStandard[seq[i + 1]];
            for (size_t k = 0; k < 5; ++k) {
                bars.add(Ink::Bar, b[k] == '1' ? 0 : 1, b[k] == '1' ? 1 : 0);
                bars.add(Ink::Space, s[k] == '1' ? 0 : 1, s[k] == '1' ? 1 : 0);
            }
        }
    }
}

// The codes with three bars and two spaces per digit draw each character
// from a narrow space: then bar, space, bar, space, bar from its digit bits.
struct ThreeBarCode {
    const std::string_view (&digits)[10];
    std::string_view start;  // from the leading space, '1' wide
    std::string_view stop;
};
constexpr ThreeBarCode kMatrix{kStandard, "010000", "010000"};
constexpr ThreeBarCode kBinary{kBinaryOrder, "0101", "0011"};

void renderThreeBar(const std::vector<uint8_t>& seq, const ThreeBarCode& code, Bars& bars)
{
    for (uint8_t e : seq) {
        if (e == kStartSpaces) {
            bars.bits(code.start, false);
        } else if (e == kStopBars) {
            bars.bits(code.stop, false);
        } else if (e < kStartBars) {
            bars.space(1);
            bars.bits(code.digits[e], true);
        }
    }
}

}  // namespace

EncodeResult encodeTwoOfFive(const Input& in)
{
    if (!std::all_of(in.data.begin(), in.data.end(), isDigit)) return refuse(Refusal::WrongDigitCount);
    std::vector<uint8_t> digits;
    for (char c : in.data) digits.push_back(static_cast<uint8_t>(c - '0'));

    EncodeResult res{Outcome::Encoded, Refusal::None, {}};
    Symbol& s = res.symbol;
    if (in.checkBit()) {
        const uint16_t check = CheckDigit(in.modeOrGs1(), digits);
        if (check == kNoCheckDigit) return refuse(Refusal::BadCheckMode);
        digits.push_back(static_cast<uint8_t>(check));
        s.checkChar = static_cast<char>('0' + check);
    }
    const T type = in.info.type;
    if (type == T::Itf && digits.size() % 2 != 0) return refuse(Refusal::OddDigitCount);

    s.type = type;
    s.symbols = {kStartBars, kStartSpaces};
    s.symbols.insert(s.symbols.end(), digits.begin(), digits.end());
    s.symbols.insert(s.symbols.end(), {kStopBars, kStopSpaces});

    Bars bars(s.elements);
    bars.space(kQuietZone);
    if (type == T::Itf)
        renderItf(s.symbols, bars);
    else
        renderThreeBar(s.symbols, type == T::Matrix2of5 ? kMatrix : kBinary, bars);
    bars.space(kQuietZone);
    return res;
}

}  // namespace draw::barcode::detail
