/*
 * Encodes and decodes two kinds of object that compare a pair of operands: the item jump and the
 * conditional reference. Their records share one layout, with a head of each kind's own numbers,
 * two 8-byte constants and two NUL-ended texts, so both go through the same compare routines. They
 * differ in where the comparison settings live: the jump keeps them inside its record, the
 * conditional reference in the entry flags. That is why the load and store steps treat the flags
 * of the two kinds differently.
 */
#include "designer/jump_objects.h"

#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace designer {

namespace {

constexpr std::uint16_t kJumpKindSource = labelformat::kKindItemJump | kSourceNone;
constexpr std::uint16_t kCondKindSource = labelformat::kKindConditional | kSourceRefer;
// Neither kind is printed; the item jump is of the numeric character type.
constexpr std::uint16_t kJumpEntryFlags = kCharNumeric;
constexpr int kMostCode = 6;

std::uint16_t u16At(const std::string& rec, std::size_t at)
{
    // A field that the record is too short to hold reads as 0, so decoding a cut-off record still
    // gives defined values.
    return rec.size() >= at + 2 ? textU16(rec, at) : 0;
}

// The NUL-ended text at at, within the record.
std::string textAt(const std::string& rec, std::size_t at)
{
    if (at >= rec.size()) return {};
    // A text that lacks its NUL runs to the end of the record.
    const std::size_t end = rec.find('\0', at);
    return rec.substr(at, (end == std::string::npos ? rec.size() : end) - at);
}

// The comparison part every record ends in, read: the constants and the
// texts (the operands' other fields are each kind's own).
void decodeCompare(const std::string& rec, CompareRec& c)
{
    for (std::size_t i = 0; i < 2; ++i) {
        CompareOperand& o = c.operands[i];
        const std::size_t at = i == 0 ? kCompareConst1 : kCompareConst2;
        for (std::size_t b = 0; b < o.constant.size(); ++b) o.constant[b] = at + b < rec.size() ? rec[at + b] : '\0';
    }
    c.operands[0].text = textAt(rec, kCompareTexts);
    // The second text has no fixed place; it starts after the first and its NUL. With "AB" as the
    // first text, that is 3 bytes past kCompareTexts.
    c.operands[1].text = textAt(rec, kCompareTexts + c.operands[0].text.size() + 1);
}

// The 26 bytes with the constants, then the two texts; head holds the
// kind's first 8 bytes.
std::string encodeCompare(const CompareRec& c, std::string head)
{
    head.resize(kCompareConst1, '\0');
    for (const CompareOperand& o : c.operands) head.append(o.constant.data(), o.constant.size());
    for (const CompareOperand& o : c.operands) {
        // An operand that names an object writes an empty text, but its NUL stays, since decoding
        // needs it to find the second text.
        head += o.object ? std::string() : o.text;
        head += '\0';
    }
    return head;
}

std::uint16_t codeBits(int code)
{
    // Out-of-range codes are pulled to the nearest end before being shifted into place: 0 is
    // stored as 1, and 9 as 6.
    return static_cast<std::uint16_t>((std::clamp(code, 1, kMostCode) << kCompareCodeShift) & kCompareCodeMask);
}

}  // namespace

void setNumericOperand(CompareOperand& o, double value)
{
    // The constant carries the raw 8 bytes of the double, which numericOperand turns back without
    // loss.
    o.constant = std::bit_cast<std::array<char, 8>>(value);
    // The text mirrors those bytes up to the first zero one. On a little-endian machine 1.0 begins
    // with zero bytes, so its text is empty; the number must be read from the constant.
    o.text.assign(o.constant.data(), std::find(o.constant.begin(), o.constant.end(), '\0'));
}

double numericOperand(const CompareOperand& o)
{
    return std::bit_cast<double>(o.constant);
}

void setTextOperand(CompareOperand& o, const std::string& text)
{
    // The text ends at an embedded NUL or at the length limit, as a NUL inside it would shift the
    // second text when decoded.
    o.text = text.substr(0, std::min({text.size(), kCompareTextMost, text.find('\0')}));
    o.constant.fill('\0');
    // The constant repeats the first 8 bytes, padded with zeros: "ABC" is followed by five of
    // them, while a text of 8 or more bytes fills it with no NUL.
    std::copy_n(o.text.begin(), std::min(o.text.size(), o.constant.size()), o.constant.begin());
}

int shownCompareCode(int stored)
{
    // An unknown stored code is shown as 1, unlike codeBits, which would turn 9 into 6.
    return stored >= 1 && stored <= kMostCode ? stored : 1;
}

ItemJumpRec decodeItemJump(const std::string& rec)
{
    ItemJumpRec r;
    const std::uint16_t settings = u16At(rec, kJumpSettings);
    r.unconditional = settings & kJumpUnconditional;
    r.compare.numeric = settings & kJumpNumeric;
    // The code is passed on as stored, even outside 1 to 6; shownCompareCode brings it into range.
    r.compare.code = (settings & kCompareCodeMask) >> kCompareCodeShift;
    r.compare.operands[0].object = settings & kJumpFirstIsObject;
    r.compare.operands[1].object = settings & kJumpSecondIsObject;
    r.target = u16At(rec, kJumpTarget);
    r.compare.operands[0].number = u16At(rec, kJumpOperand1);
    r.compare.operands[1].number = u16At(rec, kJumpOperand2);
    decodeCompare(rec, r.compare);
    return r;
}

std::string encodeItemJump(const ItemJumpRec& r)
{
    const CompareRec& c = r.compare;
    std::uint16_t settings = codeBits(c.code);
    if (r.unconditional) settings |= kJumpUnconditional;
    if (c.numeric) settings |= kJumpNumeric;
    if (c.operands[0].object) settings |= kJumpFirstIsObject;
    if (c.operands[1].object) settings |= kJumpSecondIsObject;
    std::string head(kCompareConst1, '\0');
    setTextU16(head, kJumpSettings, settings);
    setTextU16(head, kJumpTarget, r.target);
    setTextU16(head, kJumpOperand1, c.operands[0].number);
    setTextU16(head, kJumpOperand2, c.operands[1].number);
    return encodeCompare(c, std::move(head));
}

CondReferRec decodeCondRefer(const std::string& rec, std::uint16_t flags)
{
    // The settings come from the flags argument, so a record decoded with another entry's flags
    // would give the wrong comparison.
    CondReferRec r;
    r.compare.numeric = flags & kCondNumeric;
    r.compare.code = (flags & kCompareCodeMask) >> kCompareCodeShift;
    r.compare.operands[0].object = flags & kCondFirstIsObject;
    r.compare.operands[1].object = flags & kCondSecondIsObject;
    r.compare.operands[0].number = u16At(rec, kCondOperand1);
    r.compare.operands[1].number = u16At(rec, kCondOperand2);
    r.objectA = u16At(rec, kCondObjectA);
    r.objectB = u16At(rec, kCondObjectB);
    decodeCompare(rec, r.compare);
    return r;
}

std::string encodeCondRefer(const CondReferRec& r, std::uint16_t& flags)
{
    const CompareRec& c = r.compare;
    // The flags are replaced, not merged: whatever the caller had in them is lost apart from what
    // is set here.
    flags = codeBits(c.code);
    if (c.numeric) flags |= kCondNumeric;
    if (c.operands[0].object) flags |= kCondFirstIsObject;
    if (c.operands[1].object) flags |= kCondSecondIsObject;
    std::string head(kCompareConst1, '\0');
    setTextU16(head, kCondOperand1, c.operands[0].number);
    setTextU16(head, kCondOperand2, c.operands[1].number);
    setTextU16(head, kCondObjectA, r.objectA);
    setTextU16(head, kCondObjectB, r.objectB);
    return encodeCompare(c, std::move(head));
}

// A new object starts with every field 0 and empty texts, whatever the
// last one was.
void loadItemJumpObject(EditSession& s)
{
    if (s.isNew) s.working.assign(kCompareRecord, '\0');
    s.edit.kindSource = kJumpKindSource;
}

void storeItemJumpObject(EditSession& s)
{
    s.edit.kindSource = kJumpKindSource;
    // A jump's settings are in its record, so the entry flags can be overwritten whole without
    // losing the comparison.
    s.edit.flags = kJumpEntryFlags;
    s.edit.dataLength = 0;
}

void loadCondReferObject(EditSession& s)
{
    s.edit.kindSource = kCondKindSource;
    // An existing object returns with its flags untouched, because they hold its comparison.
    if (!s.isNew) return;
    s.working.assign(kCompareRecord, '\0');
    s.edit.flags = 0;
    s.edit.dataLength = 0;
}

void storeCondReferObject(EditSession& s)
{
    s.edit.kindSource = kCondKindSource;
    // Clearing just the printed bit leaves the code and operand settings made by encodeCondRefer
    // in place.
    s.edit.flags &= static_cast<std::uint16_t>(~kEntryPrinted);
}

}  // namespace designer
