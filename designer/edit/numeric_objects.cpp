/*
 * Loads and stores edit sessions for the numeric kinds of object and checks the expressions that
 * computed ones use. Each load function hands its row of constants to one shared loader and, where
 * its kind needs it, then sets fields of its own. The store functions do their own corrections
 * first and call the shared storer last, because that call cuts the record to its written size and
 * copies the character count from it into the edit entry. A length worked out from digits must
 * therefore be in the record before that call.
 */
#include "designer/numeric_objects.h"

#include "calc/yvcalc.h"
#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <bit>
#include <cctype>

namespace designer {

namespace {

constexpr std::uint16_t kMsgBadExpression = 40280, kMsgBadObject = 40117;
// Ten digits fit easily into 64 bits, so the conversion of a reference to a number cannot overflow
// and throw.
constexpr std::size_t kMostReferenceDigits = 10;
constexpr std::uint32_t kTextStretchBit = 0x2;
constexpr std::uint16_t kNewEntryFlags = kEntryPrinted | kCharNumeric;
constexpr std::uint8_t kDefaultIntDigits = 6;

// What every kind here shares: its kind byte, the session's record size and
// the number of characters of a new object.
struct NumericKind {
    std::uint8_t kind;
    std::uint16_t source;
    // The session can work on more bytes than are stored: a computed object is edited with its
    // expression area even when it is written without one.
    std::size_t sessionSize;
    std::uint16_t newLength;
};
constexpr NumericKind kCounter{labelformat::kKindCounter, kSourceNone, kTextRecordSize, 8};
constexpr NumericKind kCompute{labelformat::kKindCompute, kSourceRefer, kCalcRecordWithExpression, 6};
constexpr NumericKind kIncDec{labelformat::kKindIncrement, kSourceRefer, kIncRecord, 8};
constexpr NumericKind kTotal{labelformat::kKindTotal, kSourceRefer, kTotalRecord, 6};
constexpr NumericKind kPrintNumber{labelformat::kKindPrintNumber, kSourceNone, kTextRecordSize, 4};
constexpr NumericKind kUnitNumber{labelformat::kKindUnitNumber, kSourceNone, kTextRecordSize, 4};

// A new object: the text working copy with the count of characters per
// line 0 and no stretching, the kind's fields zero behind it; an existing
// one: its record, at least as long as the session works on.
void loadNumeric(EditSession& s, const NumericKind& k)
{
    // An existing record only grows here. Bytes beyond the session size stay until the object is
    // stored.
    if (!s.isNew) {
        s.working.resize(std::max(s.working.size(), k.sessionSize), '\0');
        return;
    }
    // Two steps on purpose: the first cuts away whatever follows the text part, the second appends
    // zeros. A single resize would keep old bytes behind the text part if the working copy was
    // longer.
    s.working.resize(kTextRecordSize, '\0');
    s.working.resize(k.sessionSize, '\0');
    setTextU16(s.working, kTextCharsPerLine, 0);
    setTextU32(s.working, kTextFlags, textU32(s.working, kTextFlags) & ~kTextStretchBit);
    setTextU16(s.working, kTextLength, k.newLength);
    s.edit = ObjectEditRec{};
    s.edit.kindSource = static_cast<std::uint16_t>(k.kind | k.source);
    s.edit.flags = kNewEntryFlags;
    s.edit.dataLength = k.newLength;
}

// The record as it is written: the kind's byte, its size, and the data
// length (the count of characters unless the kind works it out).
void storeNumeric(EditSession& s, const NumericKind& k, std::size_t size)
{
    s.working.resize(size, '\0');
    s.edit.kindSource = static_cast<std::uint16_t>(k.kind | k.source);
    // The length comes from the record, so a kind that computes it has to write it there
    // beforehand.
    s.edit.dataLength = textU16(s.working, kTextLength);
}

// Any kind byte other than the unit number's gets the print number row.
const NumericKind& numberKind(std::uint8_t kind)
{
    return kind == labelformat::kKindUnitNumber ? kUnitNumber : kPrintNumber;
}

}  // namespace

// The decimal point takes a character only when there are decimals: 6 and 2 digits give 9, 6 and 0
// give 6.
std::uint16_t DigitsLengthFnUW(int intDigits, int decimals)
{
    return static_cast<std::uint16_t>(intDigits + decimals + (decimals != 0 ? 1 : 0));
}

// The eight bytes are read as two 32-bit halves, the low half first, and their bits are taken over
// unchanged as a double.
double calcConstant(const std::string& rec, std::size_t at)
{
    const std::uint64_t bits = textU32(rec, at) | (std::uint64_t{textU32(rec, at + 4)} << 32);
    return std::bit_cast<double>(bits);
}

// Writes the low half at the given offset and the high half four bytes later, the order in which
// calcConstant reads them.
void setCalcConstant(std::string& rec, std::size_t at, double v)
{
    const auto bits = std::bit_cast<std::uint64_t>(v);
    setTextU32(rec, at, static_cast<std::uint32_t>(bits));
    setTextU32(rec, at + 4, static_cast<std::uint32_t>(bits >> 32));
}

// A record that ends at or before the expression's offset gives an empty text. Without a NUL, find
// returns the largest size, so the length limit decides.
std::string calcExpression(const std::string& rec)
{
    if (rec.size() <= kCalcExpression) return {};
    const std::string area = rec.substr(kCalcExpression, kCalcExpressionArea);
    return area.substr(0, std::min(area.find('\0'), kCalcExpressionMost));
}

void setCalcExpression(std::string& rec, std::string_view text)
{
    rec.resize(std::max(rec.size(), kCalcRecordWithExpression), '\0');
    // The whole area is cleared first, otherwise a shorter expression would leave the tail of a
    // longer one behind its end.
    std::fill_n(rec.begin() + kCalcExpression, kCalcExpressionArea, '\0');
    const std::string_view kept = text.substr(0, std::min({text.size(), kCalcExpressionMost, text.find('\0')}));
    std::copy(kept.begin(), kept.end(), rec.begin() + kCalcExpression);
}

// Replaces each object reference by a number and lets the calculator try the result. With 20
// objects "#2+#13" is tested as "0.2+0.13". References count from 1, so the number put in is never
// zero. The first bad reference ends the check, and the tested text then holds only what came
// before it.
ExpressionCheck CheckExpressionFnST(std::string_view expression, std::size_t objectCount)
{
    ExpressionCheck out;
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t i = 0; i < expression.size(); ++i) {
        if (expression[i] != '#') {
            out.tested += expression[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < expression.size() && isDigit(expression[end])) ++end;
        const std::string digits(expression.substr(i + 1, end - i - 1));
        if (digits.empty()) return {kMsgBadExpression, std::string(expression), out.tested};
        // Leading zeros count as digits too, so a 1 written with eleven digits is refused here.
        if (digits.size() > kMostReferenceDigits)
            return {kMsgBadObject, digits.substr(0, kMostReferenceDigits), out.tested};
        const std::uint64_t n = std::stoull(digits);
        if (n < 1 || n > objectCount) return {kMsgBadObject, digits, out.tested};
        out.tested += "0." + digits;
        // Steps back by one because the loop's own increment then lands on the first character
        // after the digits.
        i = end - 1;
    }
    double result = 0;
    // A return of 0 counts as failure. The computed value itself is not used.
    if (TextCal(out.tested.c_str(), &result) == 0) {
        out.message = kMsgBadExpression;
        out.extra = std::string(expression);
    }
    return out;
}

// Tells whether an object of this kind in another row has its link flag set. A record too short to
// hold the flag counts as not linked.
bool OtherLinkedFnBL(const labelformat::FormatDocument& doc, std::uint8_t kind, std::size_t row)
{
    for (std::size_t other = 0; other < doc.count(); ++other) {
        if (other == row || doc.entries()[other].kind() != kind) continue;
        const labelformat::RecordView r = doc.record(other);
        if (r.size() > kLinkFlag && r.u8(kLinkFlag) != 0) return true;
    }
    return false;
}

void loadCounterObject(EditSession& s)
{
    loadNumeric(s, kCounter);
}

void storeCounterObject(EditSession& s)
{
    storeNumeric(s, kCounter, kTextRecordSize);
}

void loadComputeObject(EditSession& s)
{
    // The expression counts as stored only if the record reaches the flag byte and that byte is
    // not zero. For a new object this is false, so its area is cleared as well.
    const bool stored = !s.isNew && s.working.size() > kCalcExprStored && s.working[kCalcExprStored] != 0;
    loadNumeric(s, kCompute);
    // An expression area that was not stored is empty in the session.
    if (!stored) std::fill(s.working.begin() + kCalcExpression, s.working.end(), '\0');
    if (!s.isNew) return;
    // Clears every text flag, while the shared loader only takes away the stretch bit.
    setTextU32(s.working, kTextFlags, 0);
    setTextU8(s.working, kNumIntDigits, kDefaultIntDigits);
    setTextU8(s.working, kNumDecimals, 0);
    setTextU8(s.working, kNumRounding, 0);
    setTextU8(s.working, kCalcExprMode, 0);
    setTextU8(s.working, kCalcExprStored, 0);
}

// Brings any non-zero mode to 1 and writes the same value to the stored flag, so the two bytes
// agree in each written record.
void storeComputeObject(EditSession& s)
{
    std::string& rec = s.working;
    const bool expression = rec[kCalcExprMode] != 0;
    setTextU8(rec, kCalcExprMode, expression ? 1 : 0);
    setTextU8(rec, kCalcExprStored, expression ? 1 : 0);
    // The casts keep a digit count above 127 from turning negative where char is signed.
    const std::uint16_t length =
        DigitsLengthFnUW(static_cast<std::uint8_t>(rec[kNumIntDigits]), static_cast<std::uint8_t>(rec[kNumDecimals]));
    setTextU16(rec, kTextLength, length);
    // The expression keeps its NUL within its field.
    if (expression) setCalcExpression(rec, calcExpression(rec));
    // Without an expression the record ends before that area, which drops any text left from
    // editing.
    storeNumeric(s, kCompute, expression ? kCalcRecordWithExpression : kCalcRecord);
}

void loadIncDecObject(EditSession& s)
{
    loadNumeric(s, kIncDec);
    if (s.isNew) setTextU32(s.working, kTextFlags, textU32(s.working, kTextFlags) & ~kIncDecrement);
}

void storeIncDecObject(EditSession& s)
{
    storeNumeric(s, kIncDec, kIncRecord);
}

void loadTotalObject(EditSession& s)
{
    loadNumeric(s, kTotal);
    if (!s.isNew) return;
    setTextU8(s.working, kNumIntDigits, kDefaultIntDigits);
    setTextU8(s.working, kNumDecimals, 0);
    setTextU8(s.working, kNumRounding, 0);
}

// The digit fields decide the character count, so it is written before the shared storer copies it
// into the entry.
void storeTotalObject(EditSession& s)
{
    std::string& rec = s.working;
    setTextU16(
        rec, kTextLength,
        DigitsLengthFnUW(static_cast<std::uint8_t>(rec[kNumIntDigits]), static_cast<std::uint8_t>(rec[kNumDecimals])));
    storeNumeric(s, kTotal, kTotalRecord);
}

void loadNumberObject(EditSession& s)
{
    loadNumeric(s, numberKind(s.kind));
    if (!s.isNew) return;
    setTextU8(s.working, kLinkFlag, 0);
    setTextU16(s.working, kLinkObject, 0);
}

// An object number is kept only while the link flag is set, so an unlinked object is stored with
// 0.
void storeNumberObject(EditSession& s)
{
    if (s.working[kLinkFlag] == 0) setTextU16(s.working, kLinkObject, 0);
    storeNumeric(s, numberKind(s.kind), kTextRecordSize);
}

}  // namespace designer
