/*
 * Builds and reads the record of a history or return-data object, which holds the number of
 * another object and a NUL-ended name. The entry takes its character type and length from that
 * other object, and the return-data case differs in its kind and one extra flag.
 */
#include "designer/history_object.h"

#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>

namespace designer {

std::string historyName(const std::string& rec)
{
    // substr throws when it starts past the end, so a record too short for a name gives an empty
    // one.
    if (rec.size() <= kHistName) return {};
    const std::string area = rec.substr(kHistName, kHistNameArea);
    return area.substr(0, std::min(area.find('\0'), kHistNameMost));
}

void setHistory(std::string& rec, std::uint16_t object, const std::string& name)
{
    rec.assign(kHistRecord, '\0');
    setTextU16(rec, kHistObject, object);
    // The earliest of the name's end, the length limit and an embedded NUL wins; the zeros
    // assigned above then end the copied name.
    const std::string kept = name.substr(0, std::min({name.size(), kHistNameMost, name.find('\0')}));
    std::copy(kept.begin(), kept.end(), rec.begin() + kHistName);
}

void setHistoryEntry(ObjectEditRec& e, bool returnData, std::uint16_t objectFlags, std::uint16_t objectLength)
{
    e.kindSource = static_cast<std::uint16_t>(
        (returnData ? labelformat::kKindReturnData : labelformat::kKindHistory) | kSourceRefer);
    e.flags = static_cast<std::uint16_t>((objectFlags & kCharTypeMask) | (returnData ? kReturnDataBit : 0));
    e.dataLength = objectLength;
}

// A new object names no object; an existing one is at least 33 bytes.
void loadHistoryObject(EditSession& s)
{
    if (s.isNew) {
        s.working.assign(kHistRecord, '\0');
        setHistoryEntry(s.edit, s.kind == labelformat::kKindReturnData, 0, 0);
    }
    s.working.resize(std::max(s.working.size(), kHistRecord), '\0');
}

void storeHistoryObject(EditSession& s)
{
    // Unlike loading, which only pads, storing also cuts a longer record to the exact size.
    s.working.resize(kHistRecord, '\0');
}

}  // namespace designer
