#include "designer/lookup_object.h"

#include "common/yvlib.h"
#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>

namespace designer {

namespace {

constexpr std::uint16_t kLookKindSource = labelformat::kKindCallout | kSourceRefer;

// The NUL-ended text at at, at most most bytes, within the record.
std::string textAt(const std::string& rec, std::size_t at, std::size_t most)
{
    if (at >= rec.size()) return {};
    const std::string rest = rec.substr(at, most);
    return rest.substr(0, rest.find('\0'));
}

// text in an area of width bytes, its NUL within it.
void putText(std::string& out, const std::string& text, std::size_t width)
{
    std::string area = text.substr(0, std::min(text.find('\0'), width - 1));
    area.resize(width, '\0');
    out += area;
}

}  // namespace

LookupRec decodeLookup(const std::string& rec)
{
    LookupRec r;
    for (std::size_t i = 0; i < kLookKeyRows; ++i)
        if (rec.size() >= kLookKeys + 2 * i + 2) r.keys[i].object = textU16(rec, kLookKeys + 2 * i);
    r.dataName = textAt(rec, kLookDataName, kLookDataNameMost);
    r.path = textAt(rec, kLookPath, kLookPathMost);
    const std::size_t n =
        rec.size() > kLookKeyCount ? std::min<std::size_t>(rec[kLookKeyCount] & kLookKeyCountMask, kLookKeyRows) : 0;
    const std::size_t names = kLookPath + r.path.size() + 1;
    for (std::size_t i = 0; i < n; ++i) r.keys[i].column = textAt(rec, names + kLookKeyNameArea * i, kLookKeyNameMost);
    return r;
}

std::string encodeLookup(const std::string& textPart, const LookupRec& r)
{
    std::string out = textPart.substr(0, kTextRecordSize);
    out.resize(kTextRecordSize, '\0');
    std::size_t n = 0;
    while (n < kLookKeyRows && r.keys[n].object != 0) ++n;
    out[kLookKeyCount] = static_cast<char>((out[kLookKeyCount] & ~kLookKeyCountMask) | n);
    for (const LookupKey& k : r.keys) {
        out.push_back(static_cast<char>(k.object & 0xFF));
        out.push_back(static_cast<char>(k.object >> 8));
    }
    putText(out, r.dataName.substr(0, kLookDataNameMost), kLookDataNameArea);
    out += r.path.substr(0, std::min(r.path.find('\0'), kLookPathMost));
    out += '\0';
    for (std::size_t i = 0; i < n; ++i) putText(out, r.keys[i].column, kLookKeyNameArea);
    return out;
}

bool keyRowComplete(const LookupKey& k)
{
    return k.object != 0 && !IsEmptyStrFnB(k.column.c_str(), -1);
}

bool keyRowsHaveGaps(const LookupKeys& keys)
{
    std::size_t lead = 0;
    while (lead < keys.size() && keyRowComplete(keys[lead])) ++lead;
    return std::any_of(keys.begin() + static_cast<std::ptrdiff_t>(lead), keys.end(),
                       [](const LookupKey& k) { return k.object != 0 || !k.column.empty(); });
}

LookupKeys compactedKeyRows(const LookupKeys& keys)
{
    LookupKeys out;
    std::size_t at = 0;
    for (const LookupKey& k : keys)
        if (keyRowComplete(k)) out[at++] = k;
    return out;
}

std::uint8_t lookupIntDigits(int characters, int decimals)
{
    return static_cast<std::uint8_t>(std::clamp(characters - decimals, 0, 255));
}

// A new look-up starts from the text working copy: no look-up option, no
// stretching, no characters per line and no characters; no keys, no name
// and no path.
void loadLookupObject(EditSession& s)
{
    if (!s.isNew) {
        s.working.resize(std::max(s.working.size(), kLookRecord), '\0');
        return;
    }
    s.working.resize(kTextRecordSize, '\0');
    s.working.resize(kLookRecord, '\0');
    setTextU32(s.working, kTextFlags, textU32(s.working, kTextFlags) & ~(kLookOption | kLookStretch));
    setTextU16(s.working, kTextCharsPerLine, 0);
    setTextU16(s.working, kTextLength, 0);
    s.working[kLookKeyCount] = static_cast<char>(s.working[kLookKeyCount] & ~kLookKeyCountMask);
    s.edit = ObjectEditRec{};
    s.edit.kindSource = kLookKindSource;
    s.edit.flags = static_cast<std::uint16_t>(kEntryPrinted | (IsMultiByteWindowFnBL() ? kCharDoubleByte : 0));
}

// The record written again from what it holds: the key count and the
// names of the counted keys; the data length is the number of characters.
void storeLookupObject(EditSession& s)
{
    s.working = encodeLookup(s.working, decodeLookup(s.working));
    s.edit.kindSource = kLookKindSource;
    s.edit.dataLength = textU16(s.working, kTextLength);
}

}  // namespace designer
