/*
 * Turns the bytes of a format file into a header, an object table, a data area and picture blocks,
 * and back again. readFormat takes the parts in file order, and each stage relies on the limits
 * checked before it: header, table, records, then one block with a length in front for each row
 * that embeddedImageRows names. writeFormat produces the same layout through the encoders, so an
 * offset changed in an encoder must change in its decoder too. RecordView and Record reach into a
 * single record of the shared data string without owning it.
 */
#include "labelformat/fmt.h"
#include "labelformat/kinds.h"
#include "platform/bytes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace labelformat {
namespace {

// Little-endian fields at fixed offsets of the file's records.
using Out = platform::bytes::Writer;
using In = platform::bytes::Reader;

// The condition's fields run from here to byte 875, directly before the print method flags at 876.
constexpr std::size_t kConditionAt = 856;

}  // namespace

std::string encodeCondition(const PrintConditionBytes& c)
{
    std::string out(kPrintConditionBytes, '\0');
    Out o(out);
    o.u16(0, c.printerType);
    o.u16(2, c.speed);
    o.u16(4, c.contrast);
    o.u16(6, c.cutCount);
    o.u8(8, c.printerNumber);
    o.u8(9, c.headDensity);
    o.u8(10, c.qkdSlip);
    o.u8(11, c.zero7);
    o.u16(12, c.optionValue);
    o.u16(14, c.optionFlags);
    o.u16(16, c.secondOptionValue);
    o.u16(18, c.zero18);
    return out;
}

PrintConditionBytes decodeCondition(std::string_view in)
{
    In i(in);
    PrintConditionBytes c;
    c.printerType = i.u16(0);
    c.speed = i.u16(2);
    c.contrast = i.u16(4);
    c.cutCount = i.u16(6);
    c.printerNumber = i.u8(8);
    c.headDensity = i.u8(9);
    c.qkdSlip = i.u8(10);
    c.zero7 = i.u8(11);
    c.optionValue = i.u16(12);
    c.optionFlags = i.u16(14);
    c.secondOptionValue = i.u16(16);
    c.zero18 = i.u16(18);
    return c;
}

// Fields are placed one by one at file offsets, so padding or a new order of members in FmtHeader
// does not alter the file.
std::string encodeHeader(const FmtHeader& h)
{
    std::string out(kHeaderBytes, '\0');
    Out o(out);
    o.u8(0, static_cast<std::uint8_t>(h.signature));
    o.u8(1, static_cast<std::uint8_t>(h.version));
    o.u16(2, h.objectCount);
    o.u32(4, h.totalSize);
    o.raw(8, h.password, kPasswordField);
    o.u32(28, h.formatFlags);
    o.u32(32, h.dataSize);
    o.u16(36, h.sheetWidth);
    o.u16(38, h.sheetHeight);
    for (int i = 0; i < 2; ++i) {
        // Each kind of counter value is stored as a pair: both values at 40 and 44, both steps at
        // 48 and 52, then the minimums and the maximums.
        o.u32(40 + 4 * i, static_cast<std::uint32_t>(h.counterValues[i]));
        o.u32(48 + 4 * i, static_cast<std::uint32_t>(h.counterSteps[i]));
        o.u32(56 + 4 * i, static_cast<std::uint32_t>(h.counterMinimums[i]));
        o.u32(64 + 4 * i, static_cast<std::uint32_t>(h.counterMaximums[i]));
    }
    o.u16(72, h.rows);
    o.u16(74, h.columns);
    // The cast keeps the bit pattern of a negative margin: -5 is written as 65531, and
    // decodeHeader's cast back to int16_t gives -5 again.
    o.u16(76, static_cast<std::uint16_t>(h.leftMargin));
    o.u16(78, static_cast<std::uint16_t>(h.topMargin));
    o.u16(80, static_cast<std::uint16_t>(h.rightMargin));
    o.u16(82, static_cast<std::uint16_t>(h.bottomMargin));
    o.u16(84, h.labelGap);
    o.u16(86, static_cast<std::uint16_t>(h.insertedLabelRow));
    for (std::size_t l = 0; l < kLinkCount; ++l) o.raw(88 + kLinkBytes * l, h.links[l], kLinkBytes);
    o.raw(kConditionAt, encodeCondition(h.condition).data(), kPrintConditionBytes);
    o.u32(876, h.printMethodFlags);
    o.u16(880, h.printMethodNumber1);
    o.u16(882, h.printMethodNumber2);
    o.u8(884, h.layoutMarker);
    o.u8(885, h.zoom);
    // Reserved bytes are carried through from reading to writing, so a save does not lose what a
    // file held there.
    o.raw(886, h.reserved886, sizeof h.reserved886);
    o.raw(888, h.printerName, kPrinterNameField);
    o.u16(952, h.rowGap);
    o.u16(954, h.columnGap);
    o.u16(956, h.paperSize);
    o.u16(958, h.layoutLength);
    o.raw(960, h.reserved960, sizeof h.reserved960);
    return out;
}

// Nothing is judged here: the fields come out as the file has them, and checkHeader must pass
// before sizes and counts are used.
FmtHeader decodeHeader(std::string_view in)
{
    In i(in);
    FmtHeader h;
    h.signature = static_cast<char>(i.u8(0));
    h.version = static_cast<char>(i.u8(1));
    h.objectCount = i.u16(2);
    h.totalSize = i.u32(4);
    i.raw(8, h.password, kPasswordField);
    h.formatFlags = i.u32(28);
    h.dataSize = i.u32(32);
    h.sheetWidth = i.u16(36);
    h.sheetHeight = i.u16(38);
    for (int k = 0; k < 2; ++k) {
        h.counterValues[k] = static_cast<std::int32_t>(i.u32(40 + 4 * k));
        h.counterSteps[k] = static_cast<std::int32_t>(i.u32(48 + 4 * k));
        h.counterMinimums[k] = static_cast<std::int32_t>(i.u32(56 + 4 * k));
        h.counterMaximums[k] = static_cast<std::int32_t>(i.u32(64 + 4 * k));
    }
    h.rows = i.u16(72);
    h.columns = i.u16(74);
    h.leftMargin = static_cast<std::int16_t>(i.u16(76));
    h.topMargin = static_cast<std::int16_t>(i.u16(78));
    h.rightMargin = static_cast<std::int16_t>(i.u16(80));
    h.bottomMargin = static_cast<std::int16_t>(i.u16(82));
    h.labelGap = i.u16(84);
    h.insertedLabelRow = static_cast<std::int16_t>(i.u16(86));
    for (std::size_t l = 0; l < kLinkCount; ++l) i.raw(88 + kLinkBytes * l, h.links[l], kLinkBytes);
    // substr throws when its start lies beyond the end, and LoadSubFormatFnSW passes whole files
    // of whatever length, so a short one gets an empty view instead.
    h.condition = decodeCondition(in.size() > kConditionAt ? in.substr(kConditionAt) : std::string_view());
    h.printMethodFlags = i.u32(876);
    h.printMethodNumber1 = i.u16(880);
    h.printMethodNumber2 = i.u16(882);
    h.layoutMarker = i.u8(884);
    h.zoom = i.u8(885);
    i.raw(886, h.reserved886, sizeof h.reserved886);
    i.raw(888, h.printerName, kPrinterNameField);
    h.rowGap = i.u16(952);
    h.columnGap = i.u16(954);
    h.paperSize = i.u16(956);
    h.layoutLength = i.u16(958);
    i.raw(960, h.reserved960, sizeof h.reserved960);
    return h;
}

std::string encodeEntry(const FmtObjectEntry& e)
{
    std::string out(kEntryBytes, '\0');
    Out o(out);
    o.u16(0, e.kindSource);
    o.u16(2, e.flags);
    o.u16(4, e.dataLength);
    o.u16(6, e.recordSize);
    o.u32(8, e.recordOffset);
    o.u8(12, e.option);
    o.raw(13, e.reserved, sizeof e.reserved);
    return out;
}

FmtObjectEntry decodeEntry(std::string_view in)
{
    In i(in);
    FmtObjectEntry e;
    e.kindSource = i.u16(0);
    e.flags = i.u16(2);
    e.dataLength = i.u16(4);
    e.recordSize = i.u16(6);
    e.recordOffset = i.u32(8);
    e.option = i.u8(12);
    i.raw(13, e.reserved, sizeof e.reserved);
    return e;
}

// The text ends with a zero byte, followed by a user field and a password field of fixed size. A
// text of 5 bytes puts the user at 6 and the password at 6 + kLinkUserField. When the text fills
// the whole field, both start beyond it and come back empty.
DatabaseLink decodeLink(const unsigned char (&field)[kLinkBytes])
{
    auto text = [&](std::size_t at, std::size_t area) {
        if (at >= kLinkBytes) return std::string();
        area = std::min(area, kLinkBytes - at);
        const char* p = reinterpret_cast<const char*>(field) + at;
        return std::string(p, strnlen(p, area));
    };
    DatabaseLink l;
    l.text = text(0, kLinkBytes);
    std::size_t user = l.text.size() + 1;
    l.user = text(user, kLinkUserField);
    l.password = text(user + kLinkUserField, kLinkPasswordField);
    return l;
}

// The size checks come before the first write, so a refusal leaves the field as it was. The user
// and password must each be shorter than their field to keep a closing zero.
bool encodeLink(const DatabaseLink& link, unsigned char (&field)[kLinkBytes])
{
    if (link.user.size() >= kLinkUserField || link.password.size() >= kLinkPasswordField) return false;
    if (link.text.size() + 1 + kLinkUserField + kLinkPasswordField > kLinkBytes) return false;
    // Clearing first supplies the zero bytes that decodeLink looks for and removes the remains of
    // a longer earlier link.
    std::memset(field, 0, kLinkBytes);
    std::memcpy(field, link.text.data(), link.text.size());
    std::size_t user = link.text.size() + 1;
    std::memcpy(field + user, link.user.data(), link.user.size());
    std::memcpy(field + user + kLinkUserField, link.password.data(), link.password.size());
    return true;
}

// The view holds a bare pointer into data, valid until that string is changed in length or
// replaced. The size is compared with what is left behind the offset, as adding the two could wrap
// around in 32 bits.
RecordView::RecordView(const std::string& data, std::uint32_t offset, std::uint32_t size)
{
    // A record the table places outside the data area is no record at all.
    if (offset > data.size() || size > data.size() - offset) {
        base_ = data.data();
        size_ = 0;
        return;
    }
    base_ = data.data() + offset;
    size_ = size;
}

// Does nothing unless LABELFORMAT_STRICT_RECORDS is defined; then it reports the field and ends
// the program.
void RecordView::beyondRecord([[maybe_unused]] std::size_t at, [[maybe_unused]] std::size_t width) const
{
#ifdef LABELFORMAT_STRICT_RECORDS
    std::fprintf(stderr, "record field %zu+%zu read beyond a record of %u bytes\n", at, width, size_);
    std::abort();
#endif
}

// The area is cut to the record, and a text without a zero byte ends with that area, so
// neighbouring records are not read.
std::string RecordView::text(std::size_t at, std::size_t area) const
{
    if (at >= size_) return {};
    area = std::min<std::size_t>(area, size_ - at);
    return std::string(base_ + at, strnlen(base_ + at, area));
}

Record::Record(std::string& data, std::uint32_t offset, std::uint32_t size) : RecordView(data, offset, size) {}

// The setters write in place into the data string the record was made from; they change a record's
// contents but not its length.
void Record::setU8(std::size_t at, std::uint8_t v)
{
    within(at, 1);
    Out(data(), size_).u8(at, v);
}

void Record::setU16(std::size_t at, std::uint16_t v)
{
    within(at, 2);
    Out(data(), size_).u16(at, v);
}

void Record::setU32(std::size_t at, std::uint32_t v)
{
    within(at, 4);
    Out(data(), size_).u32(at, v);
}

// The text must leave room for a zero byte, so an area of 10 takes at most 9 bytes. On false
// nothing has been written; on success the whole area is cleared first, so no tail of an older
// text remains.
bool Record::setText(std::size_t at, std::size_t area, std::string_view text)
{
    if (at > size_ || area > size_ - at || text.size() >= area) return false;
    std::memset(data() + at, 0, area);
    std::memcpy(data() + at, text.data(), text.size());
    return true;
}

std::uint16_t messageOf(Fault f)
{
    // The position in this table is the numeric value of Fault, so both must keep the same order
    // and a new fault needs its number here.
    static constexpr std::uint16_t kMessages[] = {0, 40017, 40285, 40294, 40013, 40015};
    return kMessages[static_cast<int>(f)];
}

Fault checkHeader(const FmtHeader& h)
{
    if (h.signature != 'F') return Fault::NotFormat;
    // The older versions are recognised before the total is compared, so that they get a message
    // of their own and not the general one.
    if (h.version == '1') return Fault::Version1;
    if (h.version == '2') return Fault::Version2;
    if (h.version != '3' || h.totalSize != h.expectedTotal()) return Fault::NotFormat;
    if (h.dataSize > kMaxDataSize) return Fault::DataTooLarge;
    // The table holds 999 entries; a larger count is no format of ours.
    if (h.objectCount > kMaxObjects) return Fault::NotFormat;
    return Fault::None;
}

// Returns the first row that does not fit, or nullopt when all do; empty entries are passed over,
// whatever offset they hold.
std::optional<std::size_t> checkEntries(const FmtHeader& h, const std::vector<FmtObjectEntry>& entries,
                                        const std::string& data)
{
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const FmtObjectEntry& e = entries[row];
        if (e.empty()) continue;
        // With 100 bytes of data, a record of 20 at offset 90 fails because only 10 are left. The
        // first test keeps the subtraction from wrapping, and both must pass before recordSizeFits
        // looks at the data.
        if (e.recordOffset > h.dataSize || e.recordSize > h.dataSize - e.recordOffset) return row;
        if (!recordSizeFits(e, data)) return row;
    }
    return std::nullopt;
}

// The row is shown counting from 1, so row 4 appears as "(object 5)".
std::string faultSubject(const ReadResult& r, const std::string& path)
{
    if (!r.faultRow) return path;
    return path + " (object " + std::to_string(*r.faultRow + 1) + ")";
}

// With bit 0 set, the low five bits are all set and the others kept: 0x21 becomes 0x3F. With bit 0
// clear, only bits 5 to 7 survive: 0x26 becomes 0x20.
std::uint16_t upgradedCombineFlags(std::uint16_t flags)
{
    return (flags & 1) ? static_cast<std::uint16_t>(flags | 0x1F) : static_cast<std::uint16_t>(flags & 0xE0);
}

// The rows come in table order, which is also the order of the picture blocks in the file;
// readFormat and extractImages both pair them by it.
std::vector<std::size_t> embeddedImageRows(const std::vector<FmtObjectEntry>& entries, const std::string& data)
{
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const FmtObjectEntry& e = entries[row];
        if (e.kind() != kKindImage || e.source() != kSourceFixed) continue;
        if (RecordView(data, e.recordOffset, e.recordSize).u32(0) & kImageEmbedded) rows.push_back(row);
    }
    return rows;
}

// After a fault the returned file may be partly filled, so callers have to look at fault before
// using it.
ReadResult readFormat(std::string_view bytes)
{
    ReadResult r;
    if (bytes.size() < kHeaderBytes) {
        // Too short for a header: a short file of ours, or none at all.
        r.fault = bytes.size() >= 2 && bytes[0] == 'F' && bytes[1] == '3' ? Fault::Short : Fault::NotFormat;
        return r;
    }
    FormatFile& f = r.file;
    f.header = decodeHeader(bytes.substr(0, kHeaderBytes));
    // This must precede the size sums below, as it bounds the object count and the data size that
    // they and the reserve use.
    if ((r.fault = checkHeader(f.header)) != Fault::None) return r;
    const std::size_t table = kEntryBytes * f.header.objectCount;
    // A longer file is accepted, since picture blocks may follow the data area.
    if (bytes.size() < kHeaderBytes + table + f.header.dataSize) {
        r.fault = Fault::Short;
        return r;
    }
    f.entries.reserve(f.header.objectCount);
    for (std::size_t i = 0; i < f.header.objectCount; ++i)
        f.entries.push_back(decodeEntry(bytes.substr(kHeaderBytes + kEntryBytes * i, kEntryBytes)));
    f.data.assign(bytes.substr(kHeaderBytes + table, f.header.dataSize));
    if ((r.faultRow = checkEntries(f.header, f.entries, f.data))) {
        r.fault = Fault::NotFormat;
        return r;
    }

    std::size_t at = kHeaderBytes + table + f.header.dataSize;
    // The file does not store how many blocks follow; the number comes from the records, which is
    // why they are decoded and checked first.
    for (std::size_t row : embeddedImageRows(f.entries, f.data)) {
        (void)row;
        In in(bytes);
        // Each block's length must lie within what the file still holds.
        if (bytes.size() - at < 4) {
            r.fault = Fault::Short;
            return r;
        }
        std::uint32_t n = in.u32(at);
        at += 4;
        // at never passes the end, so the subtraction cannot wrap. With 10 bytes left, 4 go to the
        // length, and a length of 7 exceeds the remaining 6.
        if (n > bytes.size() - at) {
            r.fault = Fault::Short;
            return r;
        }
        f.images.emplace_back(bytes.substr(at, n));
        at += n;
    }

    if (f.header.layoutMarker != kMarkerCurrent && f.header.layoutMarker != kMarkerAccepted) {
        for (FmtObjectEntry& e : f.entries)
            if (e.source() == kSourceCombine) e.flags = upgradedCombineFlags(e.flags);
        // Setting the marker keeps the flags from being upgraded a second time once the file has
        // been saved and opened again.
        f.header.layoutMarker = kMarkerCurrent;
        r.upgraded = true;
    }
    return r;
}

// The file is taken by value, so the header fields set here do not reach the caller's document.
// Counts and sizes come from the actual table and data, whatever the header said.
std::string writeFormat(FormatFile file)
{
    FmtHeader& h = file.header;
    h.signature = 'F';
    h.version = '3';
    h.layoutMarker = kMarkerCurrent;
    h.objectCount = static_cast<std::uint16_t>(file.entries.size());
    h.dataSize = static_cast<std::uint32_t>(file.data.size());
    // Worked out after the count and the data size are set, by the same expectedTotal() that
    // checkHeader compares with on reading.
    h.totalSize = static_cast<std::uint32_t>(h.expectedTotal());
    std::string out = encodeHeader(h);
    for (const FmtObjectEntry& e : file.entries) out += encodeEntry(e);
    out += file.data;
    // A block carries no row number, so the images must already stand in the order of
    // embeddedImageRows, one for each of its rows.
    for (const std::string& image : file.images) {
        std::string n(4, '\0');
        Out(n).u32(0, static_cast<std::uint32_t>(image.size()));
        out += n;
        out += image;
    }
    return out;
}

}  // namespace labelformat
