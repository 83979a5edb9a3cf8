// The symbology table and the one entry point: prepare the data as a barcode
// object holds it, run the family's encoder, and build the human-readable
// text with the check characters in place.
#include "encoders.h"

#include <algorithm>
#include <array>
#include <string>

namespace draw::barcode {

namespace {

using namespace caps;
using T = BarcodeType;
using F = Family;
using L = TextLayout;

constexpr uint16_t kEan = kGuardBars | kCheckInText;

// One row per stored symbology code, in code order.
constexpr Symbology kSymbologies[] = {
    {T::Code39, "Code 39", F::Code39, kWideElements | kCheckInText, L::Centred, -1},
    {T::Itf, "ITF", F::TwoOfFive, kWideElements | kCheckInText, L::Centred, -1},
    {T::Ean8, "EAN-8", F::EanUpc, kEan, L::Ean8, -1},
    {T::Ean13, "EAN-13", F::EanUpc, kEan | kLeadingZeroOption, L::Ean13, -1},
    {T::UpcA, "UPC-A", F::EanUpc, kEan, L::UpcA, -1},
    {T::Nw7, "NW-7", F::Nw7, kWideElements | kCheckInText, L::Centred, -1},
    {T::InStorePrice4, "in-store code, 4-digit price", F::EanUpc, kEan | kLeadingZeroOption, L::Ean13, 7},
    {T::InStorePrice5, "in-store code, 5-digit price", F::EanUpc, kEan | kLeadingZeroOption, L::Ean13, 6},
    {T::Code128, "Code 128", F::Code128, kControlString | kExactLength, L::Centred, -1},
    {T::Matrix2of5, "Matrix 2 of 5", F::TwoOfFive, kWideElements | kCheckInText, L::Centred, -1},
    {T::CustomerBarcode, "customer barcode", F::CustomerBarcode, kAlwaysTrim | kFourState, L::None, -1},
    {T::TwoOf5Binary, "2 of 5, binary-order table", F::TwoOfFive, kWideElements | kCheckInText, L::Centred, -1},
    {T::Gs1_128, "GS1-128", F::Code128, kExactLength, L::Centred, -1},
    {T::InnerCheck13, "EAN-13 form with inner check digit", F::EanUpc, kEan, L::Ean13, 7},
    {T::UpcE, "UPC-E", F::EanUpc, kEan, L::UpcE, -1},
    {T::DataBarOmnidirectional, "GS1 DataBar Omnidirectional", F::DataBar, kDrawnElsewhere, L::Centred, -1},
    {T::DataBarOmnidirectionalAlt, "GS1 DataBar Omnidirectional", F::DataBar, kDrawnElsewhere, L::Centred, -1},
    {T::DataBarStacked, "GS1 DataBar Stacked", F::DataBar, kDrawnElsewhere, L::Centred, -1},
    {T::DataBarStackedOmnidirectional, "GS1 DataBar Stacked Omnidirectional", F::DataBar, kDrawnElsewhere, L::Centred,
     -1},
    {T::DataBarLimited, "GS1 DataBar Limited", F::DataBar, kDrawnElsewhere, L::Centred, -1},
    {T::DataBarExpanded, "GS1 DataBar Expanded", F::DataBar, kDrawnElsewhere, L::Centred, -1},
};

// Compares with >=, so a duplicate code fails as well as a wrong order; the binary search in
// findSymbology needs both ruled out.
constexpr bool inCodeOrder()
{
    for (size_t i = 1; i < std::size(kSymbologies); ++i)
        if (kSymbologies[i - 1].type >= kSymbologies[i].type) return false;
    return true;
}
static_assert(inCodeOrder(), "findSymbology searches the table by code");

// Encoders by family, in Family order; the DataBar symbols have none here.
constexpr std::array<detail::Encoder, 7> kEncoders = {
    detail::encodeEanUpc,
    detail::encodeTwoOfFive,
    detail::encodeCode39,
    detail::encodeNw7,
    detail::encodeCustomerBarcode,
    detail::encodeCode128,
    nullptr,
};

// Only the space counts as blank; tabs and line ends stay in the data.
bool isBlank(char c)
{
    return c == ' ';
}

// Trimming drops leading blanks: the control string loses the same data
// positions, so that its codes stay between the characters they were put
// between.
std::string dropDataPositions(std::string_view control, size_t count)
{
    std::string out;
    for (size_t i = 0; i < control.size(); ++i) {
        // A caret and the letter behind it are a code that takes no data position, so the pair is
        // copied whole and does not use up count. With count 2, the control "--^C--" becomes
        // "^C--".
        if (control[i] == '^') {
            out.append(control.substr(i, 2));
            ++i;
        } else if (count > 0) {
            --count;
        } else {
            out += control[i];
        }
    }
    return out;
}

// Owns the strings that Input only views, so it must outlive the encoder call. Outcome Encoded
// means here that the data is ready for the encoder.
struct Prepared {
    Outcome outcome = Outcome::Encoded;
    Refusal refusal = Refusal::None;
    std::string data;
    std::string control;
};

Prepared nothing()
{
    return {Outcome::Nothing, Refusal::None, {}, {}};
}
Prepared refused(Refusal why)
{
    return {Outcome::Refused, why, {}, {}};
}

Prepared prepare(const Symbology& info, const EncodeRequest& r)
{
    Prepared p;
    const std::string_view text = r.text.substr(0, r.text.find('\0'));
    const size_t length = r.dataLength < 0 ? text.size() : static_cast<size_t>(r.dataLength);
    if (length == 0) return nothing();
    p.control = r.control;
    if ((r.flags & flags::kTrim) || info.has(kAlwaysTrim)) {
        // substr cuts a length beyond the text down to the text, so with trimming a dataLength
        // that is too large is not refused.
        std::string_view d = text.substr(0, length);
        const auto first = std::find_if_not(d.begin(), d.end(), isBlank);
        if (first == d.end()) return nothing();
        // base() of the reverse iterator points one past the last character that is not blank,
        // which is the end that assign needs.
        const auto last = std::find_if_not(d.rbegin(), d.rend(), isBlank).base();
        const size_t skipped = static_cast<size_t>(first - d.begin());
        p.data.assign(first, last);
        if (!p.control.empty()) p.control = dropDataPositions(p.control, skipped);
    } else {
        if (info.has(kExactLength) && length != text.size()) return refused(Refusal::LengthMismatch);
        // Measured against the caller's whole view and not the text before its NUL: for
        // symbologies without kExactLength, dataLength may take in a NUL, which then reaches the
        // encoder as data.
        if (length > r.text.size()) return refused(Refusal::LengthMismatch);
        p.data = r.text.substr(0, length);
    }
    if (info.type == BarcodeType::Gs1_128) {
        // The limit leaves one byte for the terminator, so 609 bytes is the longest that passes.
        // It is tested again after optimising because the escapes lengthen the data: "1234"
        // becomes "^c1234", 6 bytes for 4.
        if (p.data.size() >= static_cast<size_t>(kGs1WorkingBytes)) return refused(Refusal::TooLong);
        p.data = optimiseGs1_128(p.data);
        if (p.data.size() >= static_cast<size_t>(kGs1WorkingBytes)) return refused(Refusal::TooLong);
        p.control.clear();
    }
    if (!info.has(kControlString)) p.control.clear();
    return p;
}

// Needs a family with an encoder; encode has turned the DataBar rows away before this. EAN-13 data
// refused for whatever reason is tried once more as EAN-8, and if that fails too, the result keeps
// the EAN-13 refusal.
EncodeResult runEncoder(const Symbology& info, const EncodeRequest& r, const Prepared& p)
{
    const detail::Encoder encoder = kEncoders[static_cast<size_t>(info.family)];
    EncodeResult res = encoder({info, r.flags, r.checkMode, p.data, p.control});
    if (!res.encoded() && info.type == BarcodeType::Ean13) {
        EncodeResult ean8 =
            encoder({*findSymbology(static_cast<uint8_t>(BarcodeType::Ean8)), r.flags, r.checkMode, p.data, p.control});
        if (ean8.encoded()) res = std::move(ean8);
    }
    return res;
}

// The text as the data stands, with the inner check digit and the check
// character put where the symbol has them.
std::string displayText(std::string data, const Symbol& s, uint32_t flags)
{
    // Goes by the type as drawn, not as requested: after the EAN-8 retry the EAN-8 row applies.
    const Symbology& drawn = *findSymbology(static_cast<uint8_t>(s.type));
    // Position 7 puts the digit behind the first seven characters. It goes in before the check
    // character is added, so the position counts in the data alone.
    if (drawn.innerDigitAt >= 0 && static_cast<size_t>(drawn.innerDigitAt) <= data.size())
        data.insert(data.begin() + drawn.innerDigitAt, s.innerDigit);
    if (!(flags & flags::kCheckDigit) || !drawn.has(kCheckInText) || s.checkChar == 0) return data;
    // The search starts at 1 so that a start character equal to the stop is passed over: in
    // "A123A" it finds position 4. "A123B" with check 9 becomes "A1239B", and characters behind
    // the stop are left out, as encodeNw7 leaves them out of the bars.
    const size_t stop = s.stopChar ? data.find(s.stopChar, 1) : std::string::npos;
    if (stop == std::string::npos) return data + s.checkChar;
    return data.substr(0, stop) + s.checkChar + s.stopChar;
}

}  // namespace

const Symbology* findSymbology(uint8_t code)
{
    // Finds the first row whose code is not below the one sought. Code 17 lands on the row of 20,
    // so equality is tested before the row is returned; code 26 gives the end.
    const auto it = std::lower_bound(std::begin(kSymbologies), std::end(kSymbologies), code,
                                     [](const Symbology& s, uint8_t c) { return static_cast<uint8_t>(s.type) < c; });
    return it != std::end(kSymbologies) && static_cast<uint8_t>(it->type) == code ? it : nullptr;
}

std::span<const Symbology> symbologies()
{
    return kSymbologies;
}

EncodeResult encode(const EncodeRequest& request)
{
    const Symbology* info = findSymbology(request.type);
    if (!info) return detail::refuse(Refusal::UnknownType);
    // Must come before runEncoder, since the encoder table holds a null pointer for this family.
    if (info->has(kDrawnElsewhere)) return detail::refuse(Refusal::DrawnElsewhere);
    const Prepared p = prepare(*info, request);
    if (p.outcome != Outcome::Encoded) return {p.outcome, p.refusal, {}};
    EncodeResult res = runEncoder(*info, request, p);
    if (!res.encoded()) return res;
    // The symbol count is known only after encoding, with start, stop and check characters added.
    if (res.symbol.symbols.size() > static_cast<size_t>(kMaxSymbols)) return detail::refuse(Refusal::TooLong);
    // Code 128 data is not passed to displayText: for GS1-128 it holds the inserted code-set
    // escapes by now, which are not text to print.
    if (info->family != Family::Code128) res.symbol.text = displayText(p.data, res.symbol, request.flags);
    return res;
}

const char* refusalText(Refusal refusal)
{
    // Indexed by the enum value, so the texts must follow the order of Refusal. The assertion
    // below compares only the number of entries and would not notice two swapped ones.
    static constexpr const char* kTexts[] = {
        "none",
        "no symbology has this code",
        "a DataBar symbol, drawn by the DataBar library",
        "data length differs from the text's length",
        "wrong number of digits or a non-digit",
        "a character the symbology cannot hold",
        "an odd number of digits",
        "a check-digit mode without a rule",
        "an unknown control code",
        "a control code the code set in force does not allow",
        "a digit without a partner in code set C",
        "control codes without data",
        "too long for the symbol buffer",
    };
    static_assert(std::size(kTexts) == static_cast<size_t>(Refusal::TooLong) + 1);
    const auto i = static_cast<size_t>(refusal);
    return i < std::size(kTexts) ? kTexts[i] : "unknown refusal";
}

namespace detail {

EncodeResult refuse(Refusal why)
{
    return {Outcome::Refused, why, {}};
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Case matters to the optimiser: it writes ^C and ^B for a switch within the text and lower-case
// ^b or ^c for the start. A second caret is not in the set, so "^^" is no control code.
bool isControlLetter(char c)
{
    return c != '\0' && std::string_view("1234ABCSabcs").find(c) != std::string_view::npos;
}

}  // namespace detail

}  // namespace draw::barcode
