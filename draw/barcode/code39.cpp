// Code 39: 43 characters and the start/stop character, nine elements each.
#include "encoders.h"

namespace draw::barcode::detail {

namespace {

// Character values are positions in this text; 43 is the start/stop "*".
constexpr std::string_view kCharacters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
constexpr uint8_t kStartStop = 43;

// Bar, space, bar ... bar; '1' wide.
constexpr std::string_view kPatterns[44] = {
    "000110100", "100100001", "001100001", "101100000", "000110001", "100110000", "001110000", "000100101", "100100100",
    "001100100", "100001001", "001001001", "101001000", "000011001", "100011000", "001011000", "000001101", "100001100",
    "001001100", "000011100", "100000011", "001000011", "101000010", "000010011", "100010010", "001010010", "000000111",
    "100000110", "001000110", "000010110", "110000001", "011000001", "111000000", "010010001", "110010000", "011010000",
    "010000101", "110000100", "011000100", "010101000", "010100010", "010001010", "000101010", "010010100",
};

// The value of a data byte, or -1. Lower case encodes as upper case, and
// 0x5C, the yen sign of the Japanese code page, as "$".
int valueOf(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7A || c == '*') return -1;
    if (c == '\\') c = '$';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const size_t v = kCharacters.find(c);
    return v == std::string_view::npos ? -1 : static_cast<int>(v);
}

}  // namespace

EncodeResult encodeCode39(const Input& in)
{
    std::string_view data = in.data;
    if (!data.empty() && data.front() == '*') data.remove_prefix(1);
    EncodeResult res{Outcome::Encoded, Refusal::None, {}};
    Symbol& s = res.symbol;
    if (const size_t stop = data.find('*'); stop != std::string_view::npos) {
        data = data.substr(0, stop);
        s.stopChar = '*';
    }
    std::vector<uint8_t> values;
    for (char c : data) {
        const int v = valueOf(c);
        if (v < 0) return refuse(Refusal::BadCharacter);
        values.push_back(static_cast<uint8_t>(v));
    }

    s.type = in.info.type;
    s.symbols.push_back(kStartStop);
    s.symbols.insert(s.symbols.end(), values.begin(), values.end());
    if (in.checkBit()) {
        unsigned sum = 0;
        for (uint8_t v : values) sum += v;
        const uint16_t check = ownOrRuleCheck(in.checkMode, sum % 43, values);
        if (check == kNoCheckDigit) return refuse(Refusal::BadCheckMode);
        s.symbols.push_back(static_cast<uint8_t>(check));
        s.checkChar = kCharacters[check];
    }
    s.symbols.push_back(kStartStop);
    renderCharacters(s.symbols, kPatterns, s.elements);
    return res;
}

}  // namespace draw::barcode::detail
