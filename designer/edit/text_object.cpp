/*
 * Reads and writes the fields of the text record and converts an object's data source between
 * stored bytes and ObjectEditRec. A stored text object is a fixed record of kTextRecordSize bytes
 * with the source part behind it: NUL-terminated text for a fixed or input source, 16-bit numbers
 * for a reference or a combination. Loading separates the two, and storing joins them again. The
 * mode bits of the entry flags are unpacked on reading and merged back by entryFlagsWithMode. The
 * source functions take no text record, so other kinds of object can use them too.
 */
#include "designer/text_object.h"

#include "common/yvlib.h"
#include "draw/yvdrw.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <cstring>

namespace designer {

// The offsets are the drawing library's record, byte for byte.
static_assert(offsetof(TextObjectRec, faceName) == kTextFace && offsetof(TextObjectRec, size) == kTextSize);
static_assert(offsetof(TextObjectRec, rotation) == kTextRotation && offsetof(TextObjectRec, color) == kTextColour);
static_assert(offsetof(TextObjectRec, widthPercent) == kTextWidthScale &&
              offsetof(TextObjectRec, heightPercent) == kTextHeightScale);
static_assert(offsetof(TextObjectRec, charPitch) == kTextCharPitch &&
              offsetof(TextObjectRec, linePitch) == kTextLinePitch);
static_assert(offsetof(TextObjectRec, charsPerLine) == kTextCharsPerLine &&
              offsetof(TextObjectRec, length) == kTextLength);
static_assert(offsetof(TextObjectRec, fillPattern) == kTextPatternIndex &&
              offsetof(TextObjectRec, charSet) == kTextCharset);
static_assert(sizeof(TextObjectRec) == kTextRecordSize);

namespace {

// The least bytes a part must have to be read: two 16-bit numbers for a reference, five for a
// combination.
constexpr std::size_t kReferPart = 4, kCombinePart = 10;
constexpr std::uint16_t kNewInputMode = 0x10;

labelformat::RecordView view(const std::string& rec)
{
    return {rec, 0, static_cast<std::uint32_t>(rec.size())};
}
labelformat::Record edit(std::string& rec)
{
    return {rec, 0, static_cast<std::uint32_t>(rec.size())};
}

// The NUL-terminated text at the start of part, at most area - 1 bytes.
void copyText(char* target, std::size_t area, std::string_view part)
{
    // One byte is held back for the NUL: ten bytes without a NUL, copied into an area of 8, give
    // seven bytes and a zero. Clearing the rest also removes older text.
    const std::size_t n = std::min(part.find('\0') == std::string_view::npos ? part.size() : part.find('\0'), area - 1);
    std::memcpy(target, part.data(), n);
    std::memset(target + n, 0, area - n);
}

}  // namespace

std::uint32_t textU32(const std::string& rec, std::size_t at)
{
    return view(rec).u32(at);
}
std::uint16_t textU16(const std::string& rec, std::size_t at)
{
    return view(rec).u16(at);
}
void setTextU32(std::string& rec, std::size_t at, std::uint32_t v)
{
    edit(rec).setU32(at, v);
}
void setTextU16(std::string& rec, std::size_t at, std::uint16_t v)
{
    edit(rec).setU16(at, v);
}
void setTextU8(std::string& rec, std::size_t at, std::uint8_t v)
{
    edit(rec).setU8(at, v);
}
std::string textFace(const std::string& rec)
{
    return view(rec).text(kTextFace, kTextFaceArea);
}

// The reverse of readDataSourcePart. Numbers are written low byte first, so 0x0102 becomes the
// bytes 02 01. Text gets exactly one NUL, as strnlen stops before the last byte of the area.
std::string dataSourcePart(const ObjectEditRec& e)
{
    std::string part;
    auto put16 = [&](std::uint16_t v) {
        part.push_back(static_cast<char>(v & 0xFF));
        part.push_back(static_cast<char>(v >> 8));
    };
    // The none bit is tested by itself before the switch, because the other source bits do not
    // count once it is set.
    if (e.kindSource & kSourceNone) return part;
    switch (e.kindSource & kSourceMask) {
        case kSourceFixed:
            return std::string(e.fixedText, strnlen(e.fixedText, sizeof e.fixedText - 1)) + '\0';
        case kSourceInput:
            return std::string(e.inputParameter, strnlen(e.inputParameter, sizeof e.inputParameter - 1)) + '\0';
        case kSourceRefer:
            put16(e.referObject);
            put16(e.referStart);
            return part;
        default:
            for (std::uint16_t n : e.combine) put16(n);
            return part;
    }
}

// The caller must have set kindSource, flags and dataLength in e, because the mode and length of
// an input or reference come from them and not from the part. A reference or combination part that
// is too short leaves its fields unchanged.
void readDataSourcePart(ObjectEditRec& e, std::string_view part)
{
    auto get16 = [&](std::size_t at) -> std::uint16_t {
        if (at + 2 > part.size()) return 0;
        // The casts to unsigned matter where char is signed: a byte such as 0x83 would otherwise
        // extend its sign into the high byte.
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(part[at]) | static_cast<std::uint8_t>(part[at + 1])
                                                                                    << 8);
    };
    if (e.kindSource & kSourceNone) return;
    switch (e.kindSource & kSourceMask) {
        case kSourceFixed:
            copyText(e.fixedText, sizeof e.fixedText, part);
            break;
        case kSourceInput:
            copyText(e.inputParameter, sizeof e.inputParameter, part);
            e.inputMode = static_cast<std::uint8_t>(e.flags & 0x1F);
            e.inputLength = e.dataLength;
            break;
        case kSourceRefer:
            if (part.size() < kReferPart) break;
            e.referObject = get16(0);
            e.referStart = get16(2);
            e.referMode = static_cast<std::uint8_t>(e.flags & 0xF);
            e.referLength = e.dataLength;
            break;
        default:
            if (part.size() < kCombinePart) break;
            for (std::size_t i = 0; i < e.combine.size(); ++i) e.combine[i] = get16(2 * i);
    }
}

// An input mode takes five bits and a reference mode four. Flags 0x0123 with input mode 0x10 give
// 0x0130; the same flags with reference mode 2 give 0x0122. The higher bits pass through
// unchanged.
std::uint16_t entryFlagsWithMode(const ObjectEditRec& e)
{
    if (e.kindSource & kSourceNone) return e.flags;
    switch (e.kindSource & kSourceMask) {
        case kSourceInput:
            return static_cast<std::uint16_t>((e.flags & ~0x1Fu) | (e.inputMode & 0x1Fu));
        case kSourceRefer:
            return static_cast<std::uint16_t>((e.flags & ~0xFu) | (e.referMode & 0xFu));
        default:
            return e.flags;
    }
}

// A combination has no length of its own, so the lengths of the objects it names are added up.
std::uint16_t sourceDataLength(const ObjectEditRec& e, const labelformat::FormatDocument& doc)
{
    switch (e.kindSource & kSourceMask) {
        case kSourceFixed:
            return static_cast<std::uint16_t>(strnlen(e.fixedText, sizeof e.fixedText - 1));
        case kSourceInput:
            return e.inputLength;
        case kSourceRefer:
            return e.referLength;
        default: {
            unsigned sum = 0;
            for (std::uint16_t n : e.combine)
                if (n != 0 && n <= doc.count()) sum += doc.entries()[n - 1].dataLength;
            // Capped so that the cast does not wrap: 40000 and 30000 give 65535 instead of 4464.
            return static_cast<std::uint16_t>(std::min(sum, 0xFFFFu));
        }
    }
}

// Resets the edit record so that no values of an earlier source linger, keeping just the three
// fields that readDataSourcePart works from.
void loadExistingSource(ObjectEditRec& e, std::string_view part)
{
    const ObjectEditRec kept = e;
    e = ObjectEditRec{};
    e.kindSource = kept.kindSource;
    e.flags = kept.flags;
    e.dataLength = kept.dataLength;
    readDataSourcePart(e, part);
}

void InitTextDefaultsFnV(std::string& working, std::string_view faceCp932, std::uint8_t charset)
{
    // This clears the record, so it must come before the setters; fields not set below stay zero.
    working.assign(kTextRecordSize, '\0');
    setTextU16(working, kTextWidthScale, 100);
    setTextU16(working, kTextHeightScale, 100);
    setTextU16(working, kTextSize, 120);
    edit(working).setText(kTextFace, kTextFaceArea, faceCp932.substr(0, kTextFaceArea - 1));
    setTextU8(working, kTextCharset, charset);
}

void loadStringObject(EditSession& s)
{
    ObjectEditRec& e = s.edit;
    // The source part is copied out first, since the resize on the next line drops it.
    const std::string part = s.working.size() > kTextRecordSize ? s.working.substr(kTextRecordSize) : std::string();
    s.working.resize(kTextRecordSize, '\0');
    if (s.isNew) {
        e = ObjectEditRec{};
        e.kindSource = labelformat::kKindText | kSourceFixed;
        e.flags = static_cast<std::uint16_t>(kEntryPrinted | (IsMultiByteWindowFnBL() ? kCharDoubleByte : 0));
        e.inputMode = kNewInputMode;
        // Just these fields are reset for a new object; the rest of the working record, such as
        // face and size, carries over.
        setTextU16(s.working, kTextLength, 0);
        setTextU16(s.working, kTextCharsPerLine, 0);
        setTextU8(s.working, kTextPatternIndex, 0);
        setTextU32(s.working, kTextFlags, textU32(s.working, kTextFlags) & ~kTextPattern);
        return;
    }
    loadExistingSource(e, part);
}

void storeStringObject(EditSession& s)
{
    ObjectEditRec& e = s.edit;
    std::uint32_t flags = textU32(s.working, kTextFlags);
    // The record repeats in a flag of its own whether the source is fixed, so it has to be set
    // again whenever the source may have changed.
    if ((e.kindSource & kSourceMask) == kSourceFixed && !(e.kindSource & kSourceNone))
        flags |= kTextFixedSource;
    else
        flags &= ~kTextFixedSource;
    setTextU32(s.working, kTextFlags, flags);
    setTextU16(s.working, kTextLength, e.dataLength);
    e.flags = entryFlagsWithMode(e);
    // Drops an old source part before the new one is added, so that the part begins at
    // kTextRecordSize, where loadStringObject looks for it.
    s.working.resize(kTextRecordSize, '\0');
    s.working += dataSourcePart(e);
}

}  // namespace designer
