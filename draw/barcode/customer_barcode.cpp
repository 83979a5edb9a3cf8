// The Japan Post customer barcode: four-state bars, 20 data positions, a
// modulo 19 check character, no quiet zone and no text.
#include "encoders.h"

namespace draw::barcode::detail {

namespace {

// Bars per symbol value: 1 long, 2 upper semi-long, 3 lower semi-long,
// 4 timing. Values 0-9 digits, 10 "-", 11-18 control codes CC1-CC8,
// 19 start, 20 stop.
constexpr std::string_view kBars[21] = {
    "144", "114", "132", "312", "123", "141", "321", "213", "231", "411", "414",
    "324", "342", "234", "432", "243", "423", "441", "111", "13",  "31",
};
enum : uint8_t { kHyphen = 10, kCc1 = 11, kCc2 = 12, kCc3 = 13, kFiller = 14, kStart = 19, kStop = 20 };
constexpr size_t kDataPositions = 20;

constexpr Ink kInks[] = {Ink::Bar, Ink::UpperBar, Ink::LowerBar, Ink::TimingBar};

// The symbols of one data character: a letter is a control code and the
// digit of its place in its group of ten.
bool symbolsOf(char c, std::vector<uint8_t>& out)
{
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (isDigit(c)) {
        out.push_back(static_cast<uint8_t>(c - '0'));
    } else if (c == '-') {
        out.push_back(kHyphen);
    } else if (c >= 'A' && c <= 'Z') {
        const int place = c - 'A';
        out.push_back(static_cast<uint8_t>(kCc1 + place / 10));
        out.push_back(static_cast<uint8_t>(place % 10));
    } else {
        return false;
    }
    return true;
}

// Each symbol takes three slots of a one-module bar and a one-module gap;
// the start leaves its first slot empty and the stop its last.
void render(const std::vector<uint8_t>& symbols, std::vector<Element>& out)
{
    Bars bars(out);
    for (uint8_t v : symbols) {
        if (v == kStart) bars.space(2);
        for (char kind : kBars[v]) {
            bars.add(kInks[kind - '1'], 1);
            bars.space(1);
        }
        if (v == kStop) bars.space(2);
    }
}

}  // namespace

EncodeResult encodeCustomerBarcode(const Input& in)
{
    std::vector<uint8_t> positions;
    for (char c : in.data)
        if (!symbolsOf(c, positions)) return refuse(Refusal::BadCharacter);
    // Data past the 20 positions is dropped; a letter whose control code
    // takes the last position keeps only the control code.
    positions.resize(kDataPositions, kFiller);

    EncodeResult res{Outcome::Encoded, Refusal::None, {}};
    Symbol& s = res.symbol;
    s.type = in.info.type;
    s.symbols.push_back(kStart);
    for (uint8_t v : positions) s.symbols.push_back(v);
    // Always checked: sorting machines refuse a symbol without its check
    // character, so the check-digit bit cannot leave it out.
    unsigned sum = 0;
    for (uint8_t v : positions) sum += v;
    s.symbols.push_back(static_cast<uint8_t>((19 - sum % 19) % 19));
    s.symbols.push_back(kStop);
    render(s.symbols, s.elements);
    return res;
}

}  // namespace draw::barcode::detail
