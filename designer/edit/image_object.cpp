/*
 * Translates an image object between its stored record and the fields being edited. The record is
 * a fixed part followed by a tail whose meaning depends on the source: an input parameter, the
 * number of another object, or a file path. Loading leaves the fixed part in the working bytes and
 * spreads the tail over the edit fields; storing appends a tail built from those fields. Both must
 * agree on the layout for each source.
 */
#include "designer/image_object.h"

#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <cstring>

namespace designer {

namespace {

constexpr std::uint8_t kNewInputMode = 0x10;
// Input mode bits 0-2 and the follow-link bit 4 of the entry flags.
constexpr std::uint16_t kImageModeBits = 0x17;

std::size_t pathLength(const ObjectEditRec& e)
{
    // The last byte is left out of the search, so even a full array without a NUL yields a length
    // that leaves room for one.
    return strnlen(e.fixedText, sizeof e.fixedText - 1);
}

}  // namespace

void InitImageDefaultsFnV(std::string& working)
{
    working.resize(kImageRecordSize, '\0');
    for (std::size_t at : {kImageFlags, kImagePrintWidth, kImagePrintHeight, kImageRotation, kRecX, kRecY})
        setTextU16(working, at, 0);
    // The flags are 32 bits wide and the loop cleared only their low half; this clears the high
    // half.
    setTextU16(working, kImageFlags + 2, 0);
}

void imageDefaults(std::string& working, const FontLists&)
{
    InitImageDefaultsFnV(working);
}

std::uint16_t imageDataLength(const ObjectEditRec& e, bool embedded, const labelformat::FormatDocument& doc)
{
    switch (e.kindSource & kSourceMask) {
        case kSourceInput:
            return e.inputLength;
        case kSourceRefer:
            // Object numbers count from 1, with 0 for none: number 3 reads entries()[2], and a
            // number beyond the count gives length 0.
            if (e.referObject == 0 || e.referObject > doc.count()) return 0;
            return doc.entries()[e.referObject - 1u].dataLength;
        default:
            return embedded ? kEmbeddedLength : static_cast<std::uint16_t>(pathLength(e));
    }
}

void loadImageObject(EditSession& s)
{
    // The whole record is copied first because the tail is still read, through a view into this
    // copy, after the working bytes have been cut.
    const std::string record = s.working;
    s.working = record.substr(0, std::min(record.size(), kImageRecordSize));
    s.working.resize(kImageRecordSize, '\0');
    ObjectEditRec& e = s.edit;
    if (s.isNew) {
        e = ObjectEditRec{};
        e.kindSource = labelformat::kKindImage;
        e.flags = kEntryPrinted;
        e.inputMode = kNewInputMode;
        setTextU16(s.working, kImagePrintWidth, 0);
        setTextU16(s.working, kImagePrintHeight, 0);
        setTextU8(s.working, kImageHalftone, 0);
        return;
    }
    const ObjectEditRec kept = e;
    // Only kind, flags and length survive; clearing the rest keeps the fields of the other sources
    // empty and supplies the NUL after the texts copied below.
    e = ObjectEditRec{};
    e.kindSource = kept.kindSource;
    e.flags = kept.flags;
    e.dataLength = kept.dataLength;
    const std::string_view part =
        record.size() > kImageRecordSize ? std::string_view(record).substr(kImageRecordSize) : std::string_view();
    switch (e.kindSource & kSourceMask) {
        case kSourceInput: {
            // Without a NUL, find gives the largest possible value, so the tail's size or the
            // field's room decides.
            const std::size_t n = std::min({part.find('\0'), part.size(), sizeof e.inputParameter - 1});
            std::memcpy(e.inputParameter, part.data(), n);
            e.inputMode = static_cast<std::uint8_t>(e.flags & kImageModeBits);
            e.inputLength = e.dataLength;
            break;
        }
        case kSourceRefer:
            e.referObject = part.size() >= 2 ? textU16(std::string(part.substr(0, 2)), 0) : 0;
            break;
        default: {
            const std::size_t n = std::min({part.find('\0'), part.size(), sizeof e.fixedText - 1});
            std::memcpy(e.fixedText, part.data(), n);
            break;
        }
    }
}

void storeImageObject(EditSession& s)
{
    ObjectEditRec& e = s.edit;
    // Cutting back to the fixed part removes the tail of an earlier store, which would otherwise
    // stay in front of the new one.
    s.working.resize(kImageRecordSize, '\0');
    const std::uint16_t source = e.kindSource & kSourceMask;
    std::uint32_t flags = textU32(s.working, kImageFlags);
    // Only a fixed path names a file the format can carry.
    if (source != kSourceFixed) flags &= ~kImageEmbed;
    setTextU32(s.working, kImageFlags, flags);
    std::string part;
    if (source == kSourceInput) {
        // The mode shares the entry flags with other settings, so only its own bits change: flags
        // 0x8013 with mode 4 become 0x8004.
        e.flags = static_cast<std::uint16_t>((e.flags & ~kImageModeBits) | (e.inputMode & kImageModeBits));
        part = std::string(e.inputParameter, strnlen(e.inputParameter, sizeof e.inputParameter - 1)) + '\0';
    } else if (source == kSourceRefer) {
        part.assign(2, '\0');
        setTextU16(part, 0, e.referObject);
    } else {
        const std::size_t path = pathLength(e);
        if (flags & kImageEmbed) e.dataLength = kEmbeddedLength;
        // The length may exceed the path but never cut it. A path of 12 with length 8 gives length
        // 12 and a tail of 13 bytes; with length 20 the tail is 21 bytes, filled up with zeros.
        e.dataLength = static_cast<std::uint16_t>(std::max<std::size_t>(e.dataLength, path));
        part.assign(e.dataLength + 1u, '\0');
        std::memcpy(part.data(), e.fixedText, path);
    }
    s.working += part;
}

}  // namespace designer
