// What the symbology families share inside the library: the prepared input
// of one encoder, the builder of bars and spaces, and the family encoders
// that the registry's table points to.
#pragma once

#include "draw/barcode.h"

#include <initializer_list>
#include <string_view>

namespace draw::barcode::detail {

// One encoder's input, after trimming and the length checks.
struct Input {
    const Symbology& info;
    uint32_t flags;
    uint8_t checkMode;
    std::string_view data;
    std::string_view control;

    bool checkBit() const { return (flags & flags::kCheckDigit) != 0; }
    // EAN/UPC, ITF and 2 of 5 take mode 1 for the symbology's own check.
    int modeOrGs1() const { return checkMode == 0 ? 1 : checkMode; }
};

using Encoder = EncodeResult (*)(const Input&);

EncodeResult refuse(Refusal why);
bool isDigit(char c);
// The letters that follow "^" in a Code 128 control string or escape.
bool isControlLetter(char c);

// Appends bars and spaces; neighbouring spaces merge, so that a character's
// leading narrow space and a quiet zone become one space.
class Bars {
public:
    explicit Bars(std::vector<Element>& out) : out_(out) {}
    void add(Ink ink, int narrow, int wide = 0);
    void space(int narrow, int wide = 0) { add(Ink::Space, narrow, wide); }
    // Bars and spaces by turns, bar or space first: module widths as digits,
    // or narrow and wide elements as bits ('1' wide).
    void widths(std::string_view digits, bool barFirst, Ink bar = Ink::Bar);
    void bits(std::string_view bits, bool barFirst);

private:
    std::vector<Element>& out_;
};

// Code 39 and NW-7 share these: the check character by the symbology's own
// rule (mode 0) or a CheckDigit rule (kNoCheckDigit for a mode without one),
// and bars of a quiet zone, each character from a narrow space, a quiet zone.
uint16_t ownOrRuleCheck(uint8_t mode, unsigned ownCheck, const std::vector<uint8_t>& values);
void renderCharacters(const std::vector<uint8_t>& symbols, const std::string_view* patterns, std::vector<Element>& out);

EncodeResult encodeEanUpc(const Input& in);
EncodeResult encodeTwoOfFive(const Input& in);
EncodeResult encodeCode39(const Input& in);
EncodeResult encodeNw7(const Input& in);
EncodeResult encodeCustomerBarcode(const Input& in);
EncodeResult encodeCode128(const Input& in);

// The Code 128 bar widths of a symbol value 0-106 (the stop with its final
// bar), for the encoder and for tests that read patterns back.
std::string_view code128Widths(int value);

}  // namespace draw::barcode::detail
