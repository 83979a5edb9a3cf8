// Code 128 from its data and the parallel control string, which places
// start codes, code-set switches, function codes and shifts between the
// data characters. GS1-128 comes here after its code sets were chosen.
#include "encoders.h"

#include <string>

namespace draw::barcode::detail {

namespace {

// Bar, space, bar, space, bar, space widths of the values 0-106; the stop
// adds its final bar.
constexpr std::string_view kWidths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

enum : uint8_t {
    kFnc3 = 96,
    kFnc2 = 97,
    kShift = 98,
    kCodeC = 99,
    kCodeB = 100,  // FNC4 in set B
    kCodeA = 101,  // FNC4 in set A
    kFnc1 = 102,
    kStartA = 103,
    kStop = 106,
};

constexpr int kQuietZone = 10;

// The data characters and, for each, the control letters that stand before
// it; the slot behind the last character holds the codes that follow it.
// text is what the symbol shows: the data without escapes (GS1-128: with
// its parentheses); textEnd[i] is where character i ends in it.
struct Parallel {
    std::string data;
    std::vector<std::string> codes{1};
    std::string text;
    std::vector<size_t> textEnd;

    void addData(char c)
    {
        data += c;
        text += c;
        textEnd.push_back(text.size());
        codes.emplace_back();
    }
    void addCode(char letter) { codes.back() += letter; }
};

Parallel fromEscapes(std::string_view d)
{
    Parallel p;
    for (size_t i = 0; i < d.size(); ++i) {
        const char next = i + 1 < d.size() ? d[i + 1] : '\0';
        if (d[i] == '^' && isControlLetter(next)) {
            p.addCode(next);
            ++i;
        } else {
            p.addData(d[i]);
            if (d[i] == '^' && next == '^') ++i;
        }
    }
    return p;
}

// A caller's control string: "^" and a letter is a code, anything else the
// place of the next data character. Data beyond it has no codes.
Parallel fromControl(std::string_view data, std::string_view control)
{
    Parallel p;
    size_t slot = 0;
    p.codes.resize(data.size() + 1);
    for (size_t i = 0; i < control.size() && slot <= data.size(); ++i) {
        if (control[i] == '^') {
            p.codes[slot] += i + 1 < control.size() ? control[i + 1] : '\0';
            ++i;
        } else {
            ++slot;
        }
    }
    p.data = data;
    p.text = data;
    for (size_t i = 1; i <= data.size(); ++i) p.textEnd.push_back(i);
    return p;
}

// GS1-128: parentheses serve only the text; the codes before one move to
// the character after it.
void dropParentheses(Parallel& p)
{
    for (size_t i = 0; i < p.data.size();) {
        if (p.data[i] != '(' && p.data[i] != ')') {
            ++i;
            continue;
        }
        p.codes[i] += p.codes[i + 1];
        p.codes.erase(p.codes.begin() + static_cast<long>(i) + 1);
        p.data.erase(i, 1);
        p.textEnd.erase(p.textEnd.begin() + static_cast<long>(i));
    }
}

class Writer {
public:
    Writer(const Parallel& p, bool gs1) : p_(p), gs1_(gs1) {}

    Refusal run();
    const std::vector<uint8_t>& values() const { return values_; }
    size_t used() const { return used_; }

private:
    Refusal start(size_t* firstCode);
    // Applies the codes of a slot from the given letter; sets ended_ on "s".
    Refusal codes(const std::string& letters, size_t from);
    Refusal code(char letter);
    Refusal dataAt(size_t* i);

    const Parallel& p_;
    const bool gs1_;
    std::vector<uint8_t> values_;
    char set_ = 'B';
    char shiftFrom_ = 0;  // the set a pending shift was made in
    bool ended_ = false;
    size_t used_ = 0;  // data characters encoded
};

Refusal Writer::start(size_t* firstCode)
{
    const std::string& first = p_.codes[0];
    *firstCode = 0;
    if (!first.empty() && first[0] >= 'a' && first[0] <= 'c') {
        set_ = static_cast<char>(first[0] - 'a' + 'A');
        values_.push_back(static_cast<uint8_t>(kStartA + (first[0] - 'a')));
        *firstCode = 1;
    } else if (!first.empty() && !gs1_) {
        return Refusal::BadControlCode;
    } else {
        values_.push_back(kStartA + 1);
    }
    if (gs1_) {
        values_.push_back(kFnc1);
        if (*firstCode < first.size() && first[*firstCode] == '1') ++*firstCode;
    }
    return Refusal::None;
}

Refusal Writer::code(char letter)
{
    const bool inC = set_ == 'C';
    switch (letter) {
        case '1':
            values_.push_back(kFnc1);
            return Refusal::None;
        case '2':
        case '3':
        case '4':
            if (inC || shiftFrom_ == 'B') return Refusal::CodeNotAllowed;
            values_.push_back(letter == '2' ? kFnc2 : letter == '3' ? kFnc3 : set_ == 'A' ? kCodeA : kCodeB);
            return Refusal::None;
        case 'A':
        case 'B':
        case 'C': {
            const char blockingShift = letter == 'B' ? 'A' : 'B';
            if (set_ == letter || (letter != 'A' && shiftFrom_ == blockingShift)) return Refusal::CodeNotAllowed;
            values_.push_back(letter == 'A' ? kCodeA : letter == 'B' ? kCodeB : kCodeC);
            set_ = letter;
            return Refusal::None;
        }
        case 'S':
            if (inC || shiftFrom_) return Refusal::CodeNotAllowed;
            values_.push_back(kShift);
            shiftFrom_ = set_;
            return Refusal::None;
        default:
            return Refusal::BadControlCode;
    }
}

Refusal Writer::codes(const std::string& letters, size_t from)
{
    for (size_t k = from; k < letters.size(); ++k) {
        if (letters[k] == 's') {
            // Codes right behind the end still follow, up to another end.
            if (ended_) return Refusal::None;
            ended_ = true;
            continue;
        }
        if (const Refusal r = code(letters[k]); r != Refusal::None) return r;
    }
    return Refusal::None;
}

Refusal Writer::dataAt(size_t* i)
{
    const std::string& d = p_.data;
    if (set_ == 'C' && !shiftFrom_) {
        if (*i + 1 >= d.size() || !isDigit(d[*i]) || !isDigit(d[*i + 1]) || !p_.codes[*i + 1].empty())
            return Refusal::UnpairedDigit;
        values_.push_back(static_cast<uint8_t>((d[*i] - '0') * 10 + (d[*i + 1] - '0')));
        *i += 2;
        return Refusal::None;
    }
    const auto byte = static_cast<unsigned char>(d[*i]);
    if (byte < 0x20 || byte > 0x7F) return Refusal::BadCharacter;
    // The same value in sets A and B: in set A the bytes from 0x60 stand for
    // the control characters.
    values_.push_back(static_cast<uint8_t>(byte - 32));
    shiftFrom_ = 0;
    *i += 1;
    return Refusal::None;
}

Refusal Writer::run()
{
    if (p_.data.empty()) return Refusal::NoData;
    size_t firstCode = 0;
    if (const Refusal r = start(&firstCode); r != Refusal::None) return r;
    size_t i = 0;
    while (i < p_.data.size()) {
        if (const Refusal r = codes(p_.codes[i], i == 0 ? firstCode : 0); r != Refusal::None) return r;
        if (ended_) break;
        if (const Refusal r = dataAt(&i); r != Refusal::None) return r;
        used_ = i;
    }
    if (!ended_)
        if (const Refusal r = codes(p_.codes[i], 0); r != Refusal::None) return r;
    if (used_ == 0) return Refusal::NoData;
    return Refusal::None;
}

uint8_t modulo103(const std::vector<uint8_t>& values)
{
    uint64_t sum = values[0];
    for (size_t i = 1; i < values.size(); ++i) sum += i * values[i];
    return static_cast<uint8_t>(sum % 103);
}

}  // namespace

std::string_view code128Widths(int value)
{
    return value >= 0 && value <= kStop ? kWidths[value] : "";
}

EncodeResult encodeCode128(const Input& in)
{
    const bool gs1 = in.info.type == BarcodeType::Gs1_128;
    Parallel p = in.control.empty() ? fromEscapes(in.data) : fromControl(in.data, in.control);
    if (gs1) dropParentheses(p);
    Writer writer(p, gs1);
    if (const Refusal r = writer.run(); r != Refusal::None) return refuse(r);

    EncodeResult res{Outcome::Encoded, Refusal::None, {}};
    Symbol& s = res.symbol;
    s.type = in.info.type;
    s.symbols = writer.values();
    // The check character is part of the symbology: readers refuse a symbol
    // without it, so it is added whatever the check-digit bit and mode say.
    s.symbols.push_back(modulo103(s.symbols));
    s.symbols.push_back(kStop);
    const bool allUsed = writer.used() == p.data.size();
    s.text = allUsed ? p.text : p.text.substr(0, p.textEnd[writer.used() - 1]);

    // Six elements a character, seven for the stop, and the quiet zones:
    // made room for at once rather than grown.
    s.elements.reserve(s.symbols.size() * 6 + 3);
    Bars bars(s.elements);
    bars.space(kQuietZone);
    for (uint8_t v : s.symbols) bars.widths(kWidths[v], true);
    bars.space(kQuietZone);
    return res;
}

}  // namespace draw::barcode::detail
