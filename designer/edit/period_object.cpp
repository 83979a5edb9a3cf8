/*
 * Converts period objects between their stored record and the form the editor works on. Stored,
 * the source area stands between the text record and the format; in the session it is taken out
 * and its content lives in the edit record's field for the source in use. Loading splits the parts
 * and storing joins them again in the same order, so a change to the layout has to be made on both
 * sides.
 */
#include "designer/period_object.h"

#include "designer/date_object.h"
#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <cstring>

namespace designer {

namespace {

constexpr std::size_t kCountArea = 6;  // five characters and the NUL
// These low bits of the entry's flags hold the input mode.
constexpr std::uint16_t kModeBits = 0xF;

// Code by code the engine's date layouts: field order, separator, western
// or era year, kanji numerals.
constexpr const char* kDateLayouts[] = {
    "YYYYMMDD",
    "YYYY/MM/DD",
    "YYYY-MM-DD",
    "YYYY.MM.DD",
    "YYYY MM DD",
    "MMDDYYYY",
    "MM/DD/YYYY",
    "MM-DD-YYYY",
    "MM.DD.YYYY",
    "MM DD YYYY",
    "DDMMYYYY",
    "DD/MM/YYYY",
    "DD-MM-YYYY",
    "DD.MM.YYYY",
    "DD MM YYYY",
    "YYYY年MM月DD日",
    "和暦 YYMMDD",
    "和暦 YY/MM/DD",
    "和暦 YY-MM-DD",
    "和暦 YY.MM.DD",
    "和暦 YY MM DD",
    "和暦 YY年MM月DD日",
    "YYYY年MM月DD日 (漢数字)",
    "和暦 YY年MM月DD日 (漢数字)",
};
constexpr const char* kTimeLayouts[] = {
    "時刻なし",
    "末尾 HH",
    "末尾 HHMM",
    "末尾 HHMMSS",
    "最後の空白の後 HH:MM:SS",
    "午前/午後 HH:MM:SS",
    "最後の空白から数字まで",
    "HH時MM分SS秒",
    "午前/午後 HH時MM分SS秒",
};

// Clears the whole target, then copies up to the first NUL, the given limit or one byte less than
// the area, whichever is shortest. The target therefore ends in a NUL, but its area must not be 0.
void copyText(char* target, std::size_t area, std::string_view from, std::size_t most)
{
    const std::size_t end =
        std::min({from.find('\0') == std::string_view::npos ? from.size() : from.find('\0'), most, area - 1});
    std::memset(target, 0, area);
    std::memcpy(target, from.data(), end);
}

// The source bits decide what the area holds: the input text, the object number in the first two
// bytes, or fixed text of at most five characters, so "1234567" is kept as "12345".
std::string sourceArea(const ObjectEditRec& e)
{
    std::string area(kPeriodArea, '\0');
    switch (e.kindSource & kSourceMask) {
        case kSourceInput:
            std::memcpy(area.data(), e.inputParameter, strnlen(e.inputParameter, sizeof e.inputParameter - 1));
            break;
        case kSourceRefer:
            setTextU16(area, 0, e.referObject);
            break;
        default:
            std::memcpy(area.data(), e.fixedText, std::min(strnlen(e.fixedText, sizeof e.fixedText), kCountArea - 1));
            break;
    }
    return area;
}

}  // namespace

std::span<const char* const> periodDateLayouts()
{
    return kDateLayouts;
}
std::span<const char* const> periodTimeLayouts()
{
    return kTimeLayouts;
}

void loadPeriodObject(EditSession& s)
{
    if (s.isNew) {
        // The date loader comes first, as the period's kind and its zeroed fields are written over
        // what it leaves.
        loadDateObject(s);
        s.edit.kindSource = labelformat::kKindPeriod;
        setTextU16(s.working, kPeriodBase, 0);
        setTextU8(s.working, kPeriodDateLayout, 0);
        setTextU8(s.working, kPeriodTimeLayout, 0);
        return;
    }
    // The stored record: text record, source area, format.
    const std::string record = s.working;
    // This view points into the local copy of the record, which stays unchanged while the working
    // copy is rebuilt below.
    const std::string_view area =
        record.size() > kTextRecordSize ? std::string_view(record).substr(kTextRecordSize, kPeriodArea) : "";
    std::string format = emptyFormat();
    if (record.size() >= kTextRecordSize + kPeriodArea + 2) {
        const std::string rest = record.substr(kTextRecordSize + kPeriodArea);
        const std::uint16_t total = textU16(rest, 0);
        // The length counts its own two bytes. A value below 2 or beyond the remaining bytes
        // leaves the empty format in place.
        if (total >= 2 && total <= rest.size()) format = rest.substr(0, total);
    }
    s.working = record.substr(0, std::min(record.size(), kTextRecordSize));
    s.working.resize(kTextRecordSize, '\0');
    s.working += format;
    ObjectEditRec& e = s.edit;
    // Only the kind, flags and length survive the reset; the source fields are filled again from
    // the area.
    const ObjectEditRec kept = e;
    e = ObjectEditRec{};
    e.kindSource = kept.kindSource;
    e.flags = kept.flags;
    e.dataLength = kept.dataLength;
    switch (e.kindSource & kSourceMask) {
        case kSourceInput:
            copyText(e.inputParameter, sizeof e.inputParameter, area, sizeof e.inputParameter - 1);
            // Flags of 0x13 give input mode 3.
            e.inputMode = static_cast<std::uint8_t>(e.flags & kModeBits);
            break;
        case kSourceRefer:
            e.referObject = area.size() >= 2 ? textU16(std::string(area), 0) : 0;
            break;
        default:
            copyText(e.fixedText, sizeof e.fixedText, area, kCountArea - 1);
            break;
    }
}

void storePeriodObject(EditSession& s)
{
    // The format has to be taken out before the next line cuts it off the working copy.
    const std::string format = formatOf(s.working);
    s.working.resize(kTextRecordSize, '\0');
    // A step of 0 is stored as 1.
    if (s.working[kDateStep] == 0) s.working[kDateStep] = 1;
    ObjectEditRec& e = s.edit;
    // Only an input object has its mode put back: flags 0x13 with mode 5 become 0x15, the upper
    // bits staying as they were.
    if ((e.kindSource & kSourceMask) == kSourceInput)
        e.flags = static_cast<std::uint16_t>((e.flags & ~kModeBits) | (e.inputMode & kModeBits));
    e.dataLength = textU16(s.working, kTextLength);
    s.working += sourceArea(e);
    s.working += format;
}

}  // namespace designer
