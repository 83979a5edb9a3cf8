#include "value_pool.h"

#include "callout_record.h"
#include "external_data.h"

#include "common/yvlib.h"
#include "compose_state.h"
#include "labelformat/kinds.h"

#include <cstring>

namespace printengine {
namespace {

using namespace labelformat;

constexpr std::uint16_t kMsgPoolFull = 40013;
constexpr std::size_t kPeriodArea = 6;
constexpr std::uint32_t kCaptionFlag = 0x10;

// The kinds whose fixed text is their value.
bool fixedTextIsValue(const FmtObjectEntry& e, const RecordView& r)
{
    switch (e.kind()) {
        case kKindText:
        case kKindImage:
        case kKindQrCode:
        case kKindPdf417:
        case kKindDataMatrix:
            return true;
        case kKindLine:
        case kKindCircle:
            return (r.u32(0) & kCaptionFlag) != 0;
        default:
            return false;
    }
}

// Bytes an object's kind adds behind its buffer (besides a second area).
std::size_t extraBytes(std::uint8_t kind)
{
    switch (kind) {
        case kKindIncrement:
        case kKindUnitNumber:
            return 4;
        case kKindTotal:
            return 8;
        default:
            return 0;
    }
}

class Filler {
public:
    Filler(const FormatFile& f, ValuePool& pool) : f_(f), pool_(pool) {}

    bool run(std::uint32_t& kinds)
    {
        for (std::size_t i = 0; i < f_.entries.size(); ++i) {
            const FmtObjectEntry& e = f_.entries[i];
            if (e.source() == kSourceFixed || e.kind() == kKindInsertedLabel)
                if (!fixedObject(i)) return false;
        }
        for (std::size_t i = 0; i < f_.entries.size(); ++i)
            if (!pool_.at[i] && !otherObject(i)) return false;
        pool_.used = pos_;
        kinds = kinds_;
        return true;
    }

private:
    bool take(std::size_t bytes, std::uint16_t& at)
    {
        if (pos_ + bytes >= kValuePoolBytes) return false;
        at = static_cast<std::uint16_t>(pos_);
        pos_ += bytes;
        return true;
    }

    void copyText(std::uint16_t at, std::size_t area, const RecordView& r, std::size_t from)
    {
        const std::string text = r.text(from, area - 1);
        std::memcpy(pool_.bytes.data() + at, text.data(), std::min(text.size(), area - 1));
    }

    bool buffer(std::size_t i, std::size_t extra)
    {
        // A callout keeps its key objects' values of its last look-up
        // behind its own.
        if (f_.entries[i].kind() == kKindCallout) extra += callout_record::keyCopyBytes(f_, i);
        return take(f_.entries[i].dataLength + 1u + extra, pool_.at[i]);
    }

    bool fixedObject(std::size_t i)
    {
        const FmtObjectEntry& e = f_.entries[i];
        const RecordView r(f_.data, e.recordOffset, e.recordSize);
        const std::size_t kindPart = GetFixedPartSizeFnUW(e.kind());
        if (!buffer(i, extraBytes(e.kind()))) return false;
        const std::size_t area = e.dataLength + 1u;
        if (e.kind() == kKindBarcode) {
            if (!take(area, pool_.second[i])) return false;
            copyText(pool_.second[i], area, r, kindPart);
        } else if (e.kind() == kKindPeriod) {
            if (!take(kPeriodArea, pool_.second[i])) return false;
            copyText(pool_.second[i], kPeriodArea, r, kindPart);
            kinds_ |= kHasDate;
        } else if (fixedTextIsValue(e, r)) {
            copyText(pool_.at[i], area, r, kindPart);
        } else if (e.kind() == kKindInsertedLabel) {
            kinds_ |= kHasInsertedLabel;
        }
        return true;
    }

    bool otherObject(std::size_t i)
    {
        const FmtObjectEntry& e = f_.entries[i];
        if (!buffer(i, extraBytes(e.kind()))) return false;
        const unsigned group = e.flags & 0xF;
        if (e.source() == kSourceInput && group == 0) kinds_ |= kHasInputGroup0;
        if (e.source() == kSourceInput && group == 4) kinds_ |= kHasInputGroup4;
        switch (e.kind()) {
            case kKindBarcode:
                return take(e.dataLength + 1u, pool_.second[i]);
            case kKindDateTime:
                kinds_ |= kHasDate;
                return true;
            case kKindPeriod:
                kinds_ |= kHasDate;
                return take(kPeriodArea, pool_.second[i]);
            case kKindCounter:
                kinds_ |= kHasCounter;
                if (group <= 6) kinds_ |= kCounterModeBase << group;
                return true;
            case kKindIncrement:
                kinds_ |= kHasIncrement;
                return true;
            case kKindTotal:
                kinds_ |= kHasTotal;
                return true;
            case kKindUnitNumber:
                kinds_ |= kHasUnitNumber;
                return true;
            case kKindHistory:
                if (inMainLabel(i)) kinds_ |= kHasHistory;
                return true;
            case kKindScale:
                kinds_ |= kHasScale;
                return true;
            case kKindCallout:
                // A callout that counts its look-ups keeps a counter's value.
                if (RecordView(f_.data, e.recordOffset, e.recordSize).u32(0) & 0x1) kinds_ |= kHasCounter;
                return true;
            default:
                return true;
        }
    }

    // Before an inserted label that names a format of its own, or anywhere
    // when there is none.
    bool inMainLabel(std::size_t i) const
    {
        const std::int16_t inserted = f_.header.insertedLabelRow;
        if (inserted < 0 || static_cast<std::size_t>(inserted) >= f_.entries.size()) return true;
        const FmtObjectEntry& e = f_.entries[static_cast<std::size_t>(inserted)];
        const RecordView r(f_.data, e.recordOffset, e.recordSize);
        const bool ownFormat = e.kind() == kKindInsertedLabel && r.size() > 2 && r.u8(2) != 0;
        return !ownFormat || i <= static_cast<std::size_t>(inserted);
    }

    const FormatFile& f_;
    ValuePool& pool_;
    std::size_t pos_ = 1;  // offset 0 means "no buffer"
    std::uint32_t kinds_ = 0;
};

LabelSizeSetter& labelSizeSetter()
{
    static LabelSizeSetter setter = nullptr;
    return setter;
}

}  // namespace

void setLabelSizeSetter(LabelSizeSetter setter)
{
    labelSizeSetter() = setter;
}

int PrepareValueBuffersFnSW()
{
    ComposeState& s = composeState();
    s.FmtKindFlagDW = 0;
    // The drawing surface comes with the label's size, kept while it stays.
    const labelformat::FmtHeader& h = s.format.file.header;
    if (labelSizeSetter())
        labelSizeSetter()(static_cast<std::int16_t>(h.sheetWidth), static_cast<std::int16_t>(h.sheetHeight));
    s.format.values = ValuePool{};
    std::uint32_t kinds = 0;
    if (!Filler(s.format.file, s.format.values).run(kinds)) {
        s.format.values = ValuePool{};
        ErrorMessageBFnV(s.hParentWnd, kMsgPoolFull, 0);
        return -1;
    }
    s.FmtKindFlagDW = kinds;
    PrepareCalloutDbsFnV();
    return 0;
}

char* objectValue(std::size_t row)
{
    ValuePool& p = composeState().format.values;
    return row < p.at.size() && p.at[row] ? p.bytes.data() + p.at[row] : nullptr;
}

char* GetObjDataFnPCH(std::size_t row)
{
    ValuePool& p = composeState().format.values;
    const auto& entries = composeState().format.file.entries;
    if (row >= entries.size()) return nullptr;
    const std::uint8_t kind = entries[row].kind();
    if (kind != kKindBarcode && kind != kKindPeriod) return objectValue(row);
    return p.second[row] ? p.bytes.data() + p.second[row] : nullptr;
}

}  // namespace printengine
