#include "designer/date_object.h"

#include "common/yvlib.h"
#include "designer/text_object.h"
#include "draw/datetime.h"

#include <algorithm>

namespace designer {

namespace {

constexpr std::uint32_t kTextStretchBit = 0x2;

bool leadByte(std::uint8_t c, std::uint8_t charset)
{
    return IsMBCharsetFnBL(charset) && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC));
}

}  // namespace

std::string emptyFormat()
{
    return std::string("\x02\x00", 2);
}

std::string formatOf(const std::string& working)
{
    if (working.size() < kTextRecordSize + 2) return emptyFormat();
    const std::uint16_t total = textU16(working, kTextRecordSize);
    if (total < 2 || kTextRecordSize + total > working.size()) return emptyFormat();
    return working.substr(kTextRecordSize, total);
}

std::string formatBody(const std::string& format)
{
    return format.size() > 2 ? format.substr(2) : std::string();
}

std::string formatFrom(const std::string& body)
{
    std::string f = emptyFormat();
    setTextU16(f, 0, static_cast<std::uint16_t>(body.size() + 2));
    return f + body;
}

bool appendElement(std::string& format, const std::string& element)
{
    std::string body = formatBody(format) + element;
    if (body.size() + 2 > kDateFormatMost) return false;
    format = formatFrom(body);
    return true;
}

void removeLastElement(std::string& format, const std::string& unitPair, std::uint8_t charset)
{
    std::string body = formatBody(format);
    if (body.empty()) return;
    if (unitPair.size() == 4 && body.size() >= 4 && body.compare(body.size() - 4, 4, unitPair) == 0) {
        body.resize(body.size() - 4);
        return void(format = formatFrom(body));
    }
    // Walk the elements from the start: the last one is what goes.
    std::size_t at = 0, last = 0;
    while (at < body.size()) {
        last = at;
        const auto c = static_cast<std::uint8_t>(body[at]);
        at += (c == kDateEscape || leadByte(c, charset)) && at + 1 < body.size() ? 2 : 1;
    }
    body.resize(last);
    format = formatFrom(body);
}

std::uint16_t formatLength(const std::string& format)
{
    return GetTimeStrLenFnUW(reinterpret_cast<const DateFormatText*>(format.data()));
}

void dateDefaults(std::string& working, const FontLists& fonts)
{
    const std::string& face = fonts.GetDefaultFaceFnPUB();
    InitTextDefaultsFnV(working, face, fonts.GetFaceCharsetFnUB(face));
    working[kDateStep] = 1;
    working += emptyFormat();
}

void loadDateObject(EditSession& s)
{
    const std::string format = formatOf(s.working);
    s.working.resize(kTextRecordSize, '\0');
    if (s.isNew) {
        s.edit = ObjectEditRec{};
        s.edit.kindSource = kDateEntry;
        s.edit.flags = kEntryPrinted;
        setTextU16(s.working, kTextLength, 0);
        setTextU16(s.working, kTextCharsPerLine, 0);
        setTextU32(s.working, kTextFlags, textU32(s.working, kTextFlags) & ~kTextStretchBit);
        s.working[kDateStep] = 1;
        s.working[kDateRounding] = 0;
        s.working += emptyFormat();
        return;
    }
    s.working += format;
}

void storeDateObject(EditSession& s)
{
    const std::string format = formatOf(s.working);
    s.working.resize(kTextRecordSize, '\0');
    if (s.working[kDateStep] == 0) s.working[kDateStep] = 1;
    s.edit.kindSource = kDateEntry;
    s.edit.dataLength = textU16(s.working, kTextLength);
    s.working += format;
}

}  // namespace designer
