// NW-7 (Codabar): 16 data characters and the start/stop characters A-D.
#include "encoders.h"

namespace draw::barcode::detail {

namespace {

// Values are positions in this text: 16-19 are A-D.
constexpr std::string_view kCharacters = "0123456789-$:/.+ABCD";
constexpr uint8_t kFirstStartStop = 16;

// Bar, space, bar ... bar; '1' wide. Values 12 and above have three wide
// elements, the others two.
constexpr std::string_view kPatterns[20] = {
    "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001", "0100100", "0110000", "1001000",
    "0001100", "0011000", "1000101", "1010001", "1010100", "0010101", "0011010", "0101001", "0001011", "0001110",
};

// A-D or a-d: the value 16-19, else -1.
int startStopValue(char c)
{
    if (c >= 'a' && c <= 'd') c = static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'D' ? kFirstStartStop + (c - 'A') : -1;
}

// Searches only the 16 characters below the start/stop values, so A-D give -1 here.
int dataValue(char c)
{
    const size_t v = kCharacters.substr(0, kFirstStartStop).find(c);
    return c == '\0' || v == std::string_view::npos ? -1 : static_cast<int>(v);
}

}  // namespace

// Start and stop default to A. A leading A-D or a-d is taken as the start, and the next one ends
// the data: whatever follows it is dropped without a refusal.
EncodeResult encodeNw7(const Input& in)
{
    std::string_view data = in.data;
    int start = kFirstStartStop;
    if (!data.empty() && startStopValue(data.front()) >= 0) {
        start = startStopValue(data.front());
        data.remove_prefix(1);
    }
    EncodeResult res{Outcome::Encoded, Refusal::None, {}};
    Symbol& s = res.symbol;
    int stop = kFirstStartStop;
    std::vector<uint8_t> values;
    for (char c : data) {
        if (startStopValue(c) >= 0) {
            stop = startStopValue(c);
            // Kept in the case the data used, since displayText searches the text for this very
            // character.
            s.stopChar = c;
            break;
        }
        const int v = dataValue(c);
        if (v < 0) return refuse(Refusal::BadCharacter);
        values.push_back(static_cast<uint8_t>(v));
    }

    s.type = in.info.type;
    s.symbols.push_back(static_cast<uint8_t>(start));
    s.symbols.insert(s.symbols.end(), values.begin(), values.end());
    if (in.checkBit()) {
        // Leaving out a default stop changes nothing, as A is 16, which is 0 modulo 16. A123B sums
        // to 16 + 17 + 1 + 2 + 3 = 39; 39 % 16 is 7, so the check value is 9. The outer modulo
        // below turns 16 into 0.
        unsigned sum = static_cast<unsigned>(start) + (s.stopChar ? static_cast<unsigned>(stop) : 0);
        for (uint8_t v : values) sum += v;
        // A CheckDigit rule gets the data values alone, without start and stop.
        const uint16_t check = ownOrRuleCheck(in.checkMode, (16 - sum % 16) % 16, values);
        if (check == kNoCheckDigit) return refuse(Refusal::BadCheckMode);
        s.symbols.push_back(static_cast<uint8_t>(check));
        s.checkChar = kCharacters[check];
    }
    s.symbols.push_back(static_cast<uint8_t>(stop));
    renderCharacters(s.symbols, kPatterns, s.elements);
    return res;
}

}  // namespace draw::barcode::detail
