// Records of older designers brought up to the present layout after open.
// Both rebuild a record at the end of the data area; the file itself only
// changes when the user saves.
#include "document_internal.h"
#include "labelformat/kinds.h"

#include "dbbridge/dbs.h"
#include "platform/bytes.h"

#include <algorithm>

namespace labelformat {
namespace {

// The older callout layout behind the 128-byte text record: one object
// number at 128, 31 parameter bytes at 130, the table path from 161, then
// the key fields.
constexpr std::size_t kOldNumberAt = 128, kOldParamsAt = 130, kParamBytes = 31, kOldPathAt = 161;
constexpr std::size_t kOldMarkerAt = 131;
constexpr std::size_t kKeyCountAt = 70;
constexpr std::size_t kFieldName = 32;
constexpr std::size_t kCalloutNumbers = 5;

std::string fieldName(const RecordView& r, std::size_t at)
{
    std::string name(kFieldName, '\0');
    for (std::size_t i = 0; i < kFieldName; ++i) name[i] = static_cast<char>(r.u8(at + i));
    return name;
}

}  // namespace

int FormatDocument::UpgradeCalloutRecordsFnUW()
{
    int changed = 0;
    for (std::size_t row = 0; row < count(); ++row) {
        const FmtObjectEntry e = file_.entries[row];
        if (e.kind() != kKindCallout) continue;
        RecordView r = record(row);
        if (r.u8(kOldMarkerAt) == 0) continue;
        unsigned n = r.u8(kKeyCountAt) & 7;
        const std::string path = r.text(kOldPathAt, r.size());
        std::size_t at = kOldPathAt + path.size() + 1;
        std::vector<std::uint16_t> numbers{r.u16(kOldNumberAt)};
        std::vector<std::string> names;
        if (n == 1) {
            names.push_back(fieldName(r, at));
        } else if (n == 0 && !path.empty()) {
            dbbridge::dbs::Fault fault{};
            if (auto dbs = dbbridge::dbs::DbsReader::open(localPath(path), &fault)) {
                std::string last = dbs->columns().empty()
                                       ? messages_.text(kTextNoColumns)
                                       : dbbridge::dbs::fieldText(dbs->columns().back().fieldName, kFieldName);
                last.resize(kFieldName, '\0');
                names.push_back(last.substr(0, kFieldName - 1) + '\0');
                n = 1;
            }
        } else if (n > 1) {
            names.push_back(fieldName(r, at));
            at += kFieldName;
            for (unsigned i = 1; i < n; ++i) {
                numbers.push_back(r.u16(at));
                names.push_back(fieldName(r, at + 2));
                at += 2 + kFieldName;
            }
        }
        std::string rebuilt(r.bytes().substr(0, std::min<std::size_t>(128, r.size())));
        rebuilt.resize(128, '\0');
        rebuilt[kKeyCountAt] = static_cast<char>((static_cast<unsigned char>(rebuilt[kKeyCountAt]) & ~7u) | n);
        numbers.resize(kCalloutNumbers, 0);
        for (std::uint16_t number : numbers) platform::bytes::appendU16(rebuilt, number);
        for (std::size_t i = 0; i < kParamBytes; ++i) rebuilt += static_cast<char>(r.u8(kOldParamsAt + i));
        rebuilt += path;
        rebuilt += '\0';
        for (const std::string& name : names) rebuilt += name;
        // The old record goes first, so the new one fits wherever the old
        // one did.
        if (file_.data.size() - e.recordSize + rebuilt.size() > kMaxDataSize) continue;
        FreeObjectRecordFnV(row);
        file_.entries[row] = e;
        appendRecord(row, rebuilt);
        ++changed;
    }
    return changed;
}

int FormatDocument::UpgradeReferRecordsFnUW()
{
    int changed = 0;
    auto referred = [&](std::size_t row) {
        return static_cast<int>(record(row).u16(GetFixedPartSizeFnUW(file_.entries[row].kind()))) - 1;
    };
    auto inRange = [&](int row) { return row >= 0 && static_cast<std::size_t>(row) < count(); };
    for (std::size_t row = count(); row-- > 0;) {
        const FmtObjectEntry e = file_.entries[row];
        if (e.source() != kSourceRefer || (e.flags & 0x0F) != 3) continue;
        const std::size_t part = GetFixedPartSizeFnUW(e.kind());
        if (e.recordSize != part + 2) continue;
        int d = referred(row);
        if (!inRange(d)) continue;
        unsigned length = file_.entries[static_cast<std::size_t>(d)].dataLength;
        // Follow the chain of referring objects; a chain that comes back on
        // itself ends after as many steps as there are objects.
        for (std::size_t steps = 0; steps < count(); ++steps) {
            const FmtObjectEntry& de = file_.entries[static_cast<std::size_t>(d)];
            if (de.source() != kSourceRefer) break;
            const int next = referred(static_cast<std::size_t>(d));
            if (!inRange(next)) break;
            const bool more = (de.flags & 0x0F) == 3;
            d = next;
            if (!more) break;
            length += file_.entries[static_cast<std::size_t>(d)].dataLength;
        }
        std::string rebuilt(record(row).bytes());
        rebuilt.resize(part);
        platform::bytes::appendU16(rebuilt, static_cast<std::uint16_t>(d + 1));
        platform::bytes::appendU16(rebuilt, static_cast<std::uint16_t>(std::min(length + 1, 0xFFFFu)));
        if (file_.data.size() + 2 > kMaxDataSize) continue;
        FreeObjectRecordFnV(row);
        file_.entries[row] = e;
        appendRecord(row, rebuilt);
        ++changed;
    }
    return changed;
}

}  // namespace labelformat
