// EAN-8, EAN-13, UPC-A, UPC-E and the three 13-digit codes in EAN-13 form
// (two in-store price codes and the code with an inner check digit).
#include "encoders.h"

#include <algorithm>
#include <array>

namespace draw::barcode::detail {

namespace {

using T = BarcodeType;
using Digits = std::vector<uint8_t>;

// Module widths of the digit sets: A (left-hand odd parity) and B (even)
// begin with a space, C (right-hand) is set A begun with a bar.
constexpr std::string_view kSetA[10] = {"3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};
constexpr std::string_view kSetB[10] = {"1123", "1222", "2212", "1141", "2311", "1321", "4111", "2131", "3121", "2113"};
// EAN-13: the sets of digits 1-6 by digit 0.
constexpr std::string_view kEan13Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                               "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// UPC-E, number system 0: the sets of the six digits by the check digit.
constexpr std::string_view kUpcEParity[10] = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                              "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};

// Symbol indices beside the digits 0-9 (set A), 10-19 (B) and 20-29 (C).
enum : uint8_t {
    kSetBBase = 10,
    kSetCBase = 20,
    kGuard = 30,       // bar-space-bar
    kCentre = 31,      // space-bar-space-bar-space
    kLeftQuiet = 32,   // 11 modules; UPC-E also ends with it
    kRightQuiet = 33,  // 11 modules
    kOneBar = 34,      // with kCentre it is the UPC-E end guard
};

constexpr uint32_t positions(std::initializer_list<int> list)
{
    uint32_t mask = 0;
    for (int p : list) mask |= 1u << p;
    return mask;
}

struct Form {
    BarcodeType type;
    size_t digits;    // data digits with the check-digit bit set; one more without it
    uint32_t guards;  // sequence positions drawn as guard bars
};

constexpr uint32_t kEan13Guards = positions({1, 8, 15});
constexpr Form kForms[] = {
    {T::Ean8, 7, positions({1, 6, 11})},         {T::Ean13, 12, kEan13Guards},
    {T::UpcA, 11, positions({1, 2, 8, 14, 15})}, {T::InStorePrice4, 11, kEan13Guards},
    {T::InStorePrice5, 11, kEan13Guards},        {T::InnerCheck13, 11, kEan13Guards},
    {T::UpcE, 6, positions({1, 8, 9})},
};

const Form& formOf(BarcodeType type)
{
    return *std::find_if(std::begin(kForms), std::end(kForms), [&](const Form& f) { return f.type == type; });
}

// Price check weightings, by digit.
int minus2(int d)
{
    return (2 * d - d / 5) % 10;
}
int plus5(int d)
{
    return (5 * d) % 10 + d / 2;
}
int minus5(int d)
{
    return (5 * d - d / 2) % 10;
}

uint8_t priceCheck4(const uint8_t* p)
{
    const int s = minus2(p[0]) + minus2(p[1]) + 3 * p[2] + minus5(p[3]);
    return static_cast<uint8_t>((3 * s) % 10);
}

uint8_t priceCheck5(const uint8_t* p)
{
    const int middle = plus5(p[2]) == 0 ? 0 : 10 - plus5(p[2]);
    const int d = (plus5(p[0]) + minus2(p[1]) + middle + plus5(p[3]) + minus2(p[4])) % 10;
    return static_cast<uint8_t>(d <= 4 ? 2 * d : 2 * d - 9);
}

uint8_t innerCheck(const uint8_t* d)
{
    const int r = (3 * (d[0] + d[2] + d[4] + d[6]) + d[1] + d[3] + d[5]) % 10;
    return static_cast<uint8_t>(r <= 5 ? r : 10 - r);
}

// The number-system-0 UPC-A form of six UPC-E digits, without its leading 0.
Digits upcAForm(const Digits& d)
{
    switch (d[5]) {
        case 0:
        case 1:
        case 2:
            return {d[0], d[1], d[5], 0, 0, 0, 0, d[2], d[3], d[4]};
        case 3:
            return {d[0], d[1], d[2], 0, 0, 0, 0, 0, d[3], d[4]};
        case 4:
            return {d[0], d[1], d[2], d[3], 0, 0, 0, 0, 0, d[4]};
        default:
            return {d[0], d[1], d[2], d[3], d[4], 0, 0, 0, 0, d[5]};
    }
}

// The symbol's digits without the final check digit; the inner or price
// check digit (if any) inserted and reported.
Digits bodyDigits(BarcodeType type, Digits d, uint8_t* inner)
{
    switch (type) {
        case T::InStorePrice4:
            *inner = priceCheck4(&d[7]);
            d.insert(d.begin() + 7, *inner);
            break;
        case T::InStorePrice5:
            *inner = priceCheck5(&d[6]);
            d.insert(d.begin() + 6, *inner);
            break;
        case T::InnerCheck13:
            *inner = innerCheck(&d[0]);
            d.insert(d.begin() + 7, *inner);
            break;
        default:
            break;
    }
    return d;
}

std::vector<uint8_t> sequenceOf(BarcodeType type, const Digits& d)
{
    std::vector<uint8_t> seq{kLeftQuiet, kGuard};
    auto bySet = [&](char set, uint8_t digit) { seq.push_back(set == 'A' ? digit : kSetBBase + digit); };
    auto right = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) seq.push_back(kSetCBase + d[i]);
    };
    switch (type) {
        case T::Ean8:
            seq.insert(seq.end(), d.begin(), d.begin() + 4);
            seq.push_back(kCentre);
            right(4, 8);
            break;
        case T::UpcA:
            seq.insert(seq.end(), d.begin(), d.begin() + 6);
            seq.push_back(kCentre);
            right(6, 12);
            break;
        case T::UpcE:
            for (size_t i = 0; i < 6; ++i) bySet(kUpcEParity[d[6]][i], d[i]);
            seq.insert(seq.end(), {kCentre, kOneBar, kLeftQuiet});
            return seq;
        default:  // the EAN-13 form
            for (size_t i = 1; i < 7; ++i) bySet(kEan13Parity[d[0]][i - 1], d[i]);
            seq.push_back(kCentre);
            right(7, 13);
            break;
    }
    seq.insert(seq.end(), {kGuard, kRightQuiet});
    return seq;
}

void render(const std::vector<uint8_t>& seq, uint32_t guards, std::vector<Element>& out)
{
    Bars bars(out);
    for (size_t pos = 0; pos < seq.size(); ++pos) {
        const Ink ink = (guards >> pos) & 1u ? Ink::GuardBar : Ink::Bar;
        const uint8_t i = seq[pos];
        if (i < kSetBBase) {
            bars.widths(kSetA[i], false, ink);
        } else if (i < kSetCBase) {
            bars.widths(kSetB[i - kSetBBase], false, ink);
        } else if (i < kGuard) {
            bars.widths(kSetA[i - kSetCBase], true, ink);
        } else if (i == kGuard) {
            bars.widths("111", true, ink);
        } else if (i == kCentre) {
            bars.widths("11111", false, ink);
        } else if (i == kOneBar) {
            bars.add(ink, 1);
        } else {
            bars.space(11);
        }
    }
}

}  // namespace

EncodeResult encodeEanUpc(const Input& in)
{
    const Form& form = formOf(in.info.type);
    if (in.data.size() != form.digits + (in.checkBit() ? 0 : 1) ||
        !std::all_of(in.data.begin(), in.data.end(), isDigit))
        return refuse(Refusal::WrongDigitCount);

    Digits data;
    for (char c : in.data) data.push_back(static_cast<uint8_t>(c - '0'));
    uint8_t inner = 0;
    Digits digits = bodyDigits(in.info.type, std::move(data), &inner);
    const uint8_t given = digits.back();
    if (!in.checkBit()) digits.pop_back();

    const bool upcE = in.info.type == T::UpcE;
    const uint16_t check = CheckDigit(in.modeOrGs1(), upcE ? upcAForm(digits) : digits);
    EncodeResult res{Outcome::Encoded, Refusal::None, {}};
    Symbol& s = res.symbol;
    if (in.checkBit()) {
        if (check == kNoCheckDigit) return refuse(Refusal::BadCheckMode);
        digits.push_back(static_cast<uint8_t>(check));
    } else {
        s.givenCheckDigitWrong = check != kNoCheckDigit && check != given;
        digits.push_back(given);
    }

    s.type = in.info.type;
    s.checkChar = static_cast<char>('0' + digits.back());
    if (in.info.innerDigitAt >= 0) s.innerDigit = static_cast<char>('0' + inner);
    s.symbols = sequenceOf(s.type, digits);
    render(s.symbols, form.guards, s.elements);
    return res;
}

}  // namespace draw::barcode::detail
