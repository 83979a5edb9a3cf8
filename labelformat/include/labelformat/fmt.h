// The label format file (FMT) of the label suite: a 1024-byte header, one
// 16-byte entry per object, the data area with the object records, then the
// embedded images. This is the one description of the layout; the designer,
// the print engine and the handheld read and write formats through it.
//
// The in-memory records mirror the file so that the offsets can be checked
// at compile time, but the file form is always read and written field by
// field, little-endian. Texts stay CP932 bytes.
#pragma once

#include "platform/bytes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace labelformat {

constexpr std::size_t kHeaderBytes = 1024;
constexpr std::size_t kEntryBytes = 16;
constexpr std::size_t kMaxObjects = 999;
constexpr std::uint32_t kMaxDataSize = 0x20000;  // 131072
constexpr std::size_t kLinkBytes = 256;
constexpr std::size_t kLinkCount = 3;
constexpr std::size_t kPrintConditionBytes = 20;
constexpr std::size_t kPasswordField = 20;
constexpr std::size_t kPrinterNameField = 64;
constexpr std::size_t kLinkUserField = 20;
constexpr std::size_t kLinkPasswordField = 20;

constexpr std::uint8_t kMarkerCurrent = 0xFF;
constexpr std::uint8_t kMarkerAccepted = 0xFE;

// Bits 5-7 of an entry's first word.
enum FmtDataSource : std::uint16_t {
    kSourceFixed = 0x00,
    kSourceInput = 0x20,
    kSourceRefer = 0x40,
    kSourceCombine = 0x60,
    kSourceNone = 0x80,
};

// Bits 0-4 of an entry's first word.
enum FmtObjectKind : std::uint8_t {
    kKindEmpty = 0,
    kKindText = 1,
    kKindBarcode = 2,
    kKindBox = 3,
    kKindDateTime = 4,
    kKindPeriod = 5,
    kKindImage = 6,
    kKindCounter = 7,
    kKindCompute = 8,
    kKindIncrement = 9,
    kKindTotal = 10,
    kKindPrintNumber = 11,
    kKindUnitNumber = 12,
    kKindCallout = 13,
    kKindHistory = 14,
    kKindLine = 15,
    kKindFunction = 16,
    kKindCircle = 17,
    kKindPolygon = 18,
    kKindScale = 19,
    kKindQrCode = 20,
    kKindPdf417 = 21,
    kKindItemJump = 22,
    kKindUnused23 = 23,
    kKindSubLabel = 24,
    kKindConditional = 25,
    kKindDataMatrix = 26,
    kKindSplitCell = 27,
    kKindRepeat = 28,
    kKindReturnData = 29,
    kKindSubLabelMember = 30,
    kKindInsertedLabel = 31,
};

// Entry flags at 2.
enum EntryFlags : std::uint16_t {
    kEntryDrawn = 0x80,
    kEntryCharTypeMask = 0x60,
    kEntryNumeric = 0x40,
    kEntrySourceOptions = 0x1F,
};

// The first u32 of an image record: the picture travels inside the file.
constexpr std::uint32_t kImageEmbedded = 0x20;
constexpr std::size_t kImagePathAt = 32;
// The path area of an embedded image: 144 characters and their NUL (the
// entry's data length is 144, the area data length + 1).
constexpr std::size_t kImagePathArea = 145;

struct FmtObjectEntry {
    std::uint16_t kindSource = 0;
    std::uint16_t flags = 0;
    std::uint16_t dataLength = 0;
    std::uint16_t recordSize = 0;
    std::uint32_t recordOffset = 0;
    std::uint8_t option = 0;  // insert mode of an inserted label
    std::uint8_t reserved[3] = {};

    std::uint8_t kind() const { return kindSource & 0x1F; }
    std::uint16_t source() const { return kindSource & 0xE0; }
    bool empty() const { return kindSource == 0; }
};
static_assert(sizeof(FmtObjectEntry) == kEntryBytes);
static_assert(offsetof(FmtObjectEntry, recordOffset) == 8);
static_assert(offsetof(FmtObjectEntry, option) == 12);

// The print engine's 20-byte print condition as the header keeps it at 856.
struct PrintConditionBytes {
    std::uint16_t printerType = 0;
    std::uint16_t speed = 0;
    std::uint16_t contrast = 0;
    std::uint16_t cutCount = 0;
    std::uint8_t printerNumber = 0;
    std::uint8_t headDensity = 0;
    std::uint8_t qkdSlip = 0;
    std::uint8_t zero7 = 0;
    std::uint16_t optionValue = 0;  // condition item 21
    std::uint16_t optionFlags = 0;
    std::uint16_t secondOptionValue = 0;  // condition item 22
    std::uint16_t zero18 = 0;
};
static_assert(sizeof(PrintConditionBytes) == kPrintConditionBytes);
static_assert(offsetof(PrintConditionBytes, printerNumber) == 8);
static_assert(offsetof(PrintConditionBytes, optionValue) == 12);

struct FmtHeader {
    char signature = 'F';
    char version = '3';
    std::uint16_t objectCount = 0;
    std::uint32_t totalSize = 0;
    char password[kPasswordField] = {};
    std::uint32_t formatFlags = 0;
    std::uint32_t dataSize = 0;
    std::uint16_t sheetWidth = 0;
    std::uint16_t sheetHeight = 0;
    std::int32_t counterValues[2] = {};
    std::int32_t counterSteps[2] = {};
    std::int32_t counterMinimums[2] = {};
    std::int32_t counterMaximums[2] = {};
    std::uint16_t rows = 1;
    std::uint16_t columns = 1;
    std::int16_t leftMargin = 0;
    std::int16_t topMargin = 0;
    std::int16_t rightMargin = 0;
    std::int16_t bottomMargin = 0;
    std::uint16_t labelGap = 0;
    std::int16_t insertedLabelRow = -1;
    unsigned char links[kLinkCount][kLinkBytes] = {};
    PrintConditionBytes condition;
    std::uint32_t printMethodFlags = 0;
    std::uint16_t printMethodNumber1 = 0;
    std::uint16_t printMethodNumber2 = 0;
    std::uint8_t layoutMarker = kMarkerCurrent;
    std::uint8_t zoom = 0;
    unsigned char reserved886[2] = {};
    char printerName[kPrinterNameField] = {};
    std::uint16_t rowGap = 0;
    std::uint16_t columnGap = 0;
    std::uint16_t paperSize = 0;
    std::uint16_t layoutLength = 0;
    unsigned char reserved960[64] = {};

    // 1024 + 16 x count + data size: what the total size must hold.
    std::uint64_t expectedTotal() const { return kHeaderBytes + std::uint64_t{kEntryBytes} * objectCount + dataSize; }
};
static_assert(sizeof(FmtHeader) == kHeaderBytes);
static_assert(offsetof(FmtHeader, password) == 8);
static_assert(offsetof(FmtHeader, formatFlags) == 28);
static_assert(offsetof(FmtHeader, counterValues) == 40);
static_assert(offsetof(FmtHeader, rows) == 72);
static_assert(offsetof(FmtHeader, insertedLabelRow) == 86);
static_assert(offsetof(FmtHeader, links) == 88);
static_assert(offsetof(FmtHeader, condition) == 856);
static_assert(offsetof(FmtHeader, printMethodFlags) == 876);
static_assert(offsetof(FmtHeader, layoutMarker) == 884);
static_assert(offsetof(FmtHeader, printerName) == 888);
static_assert(offsetof(FmtHeader, rowGap) == 952);
static_assert(offsetof(FmtHeader, reserved960) == 960);

// A database link: the link text, and directly behind its NUL the user
// name and the password of the data source (not at a fixed offset).
struct DatabaseLink {
    std::string text;
    std::string user;
    std::string password;
};
DatabaseLink decodeLink(const unsigned char (&field)[kLinkBytes]);
// Refused (false, field unchanged) when the three texts do not fit.
bool encodeLink(const DatabaseLink& link, unsigned char (&field)[kLinkBytes]);

std::string encodeHeader(const FmtHeader& h);  // 1024 bytes
FmtHeader decodeHeader(std::string_view in);   // fields beyond in read as 0
std::string encodeEntry(const FmtObjectEntry& e);
FmtObjectEntry decodeEntry(std::string_view in);
PrintConditionBytes decodeCondition(std::string_view in);  // 20 bytes
std::string encodeCondition(const PrintConditionBytes& c);

// Little-endian fields of a record inside the data area. Reads beyond the
// record give 0 and writes beyond it are dropped, so a short record from a
// file can never carry an access outside its own bytes. The readers check
// every record against its kind's size rule first, so no field of a layout
// lies beyond its record: the fuzz build stops at the first access that
// does.
class RecordView {
public:
    RecordView(const std::string& data, std::uint32_t offset, std::uint32_t size);
    std::uint32_t size() const { return size_; }
    std::uint8_t u8(std::size_t at) const { return within(at, 1), fields().u8(at); }
    std::uint16_t u16(std::size_t at) const { return within(at, 2), fields().u16(at); }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const { return within(at, 4), fields().u32(at); }
    // A NUL-terminated text in an area of area bytes (cut at the record's
    // end, the whole area when it has no NUL).
    std::string text(std::size_t at, std::size_t area) const;
    std::string_view bytes() const { return {base_, size_}; }

protected:
    platform::bytes::Reader fields() const { return platform::bytes::Reader(bytes()); }
    void within(std::size_t at, std::size_t width) const
    {
        if (at > size_ || width > size_ - at) beyondRecord(at, width);
    }
    void beyondRecord(std::size_t at, std::size_t width) const;
    const char* base_;
    std::uint32_t size_;
};

class Record : public RecordView {
public:
    Record(std::string& data, std::uint32_t offset, std::uint32_t size);
    void setU8(std::size_t at, std::uint8_t v);
    void setU16(std::size_t at, std::uint16_t v);
    void setI16(std::size_t at, std::int16_t v) { setU16(at, static_cast<std::uint16_t>(v)); }
    void setU32(std::size_t at, std::uint32_t v);
    // Stores text and its NUL, the rest of the area zero; false when it does
    // not fit the area or the record (nothing changed then).
    bool setText(std::size_t at, std::size_t area, std::string_view text);
    char* data() { return const_cast<char*>(base_); }
};

// The whole file in memory.
struct FormatFile {
    FmtHeader header;
    std::vector<FmtObjectEntry> entries;
    std::string data;                 // data size bytes
    std::vector<std::string> images;  // one block per embedded image, in object order
};

// Why a file was refused, with the message the reader shows.
enum class Fault {
    None,
    NotFormat,     // 40017: signature, version, sizes, object table
    Version1,      // 40285
    Version2,      // 40294
    DataTooLarge,  // 40013
    Short,         // 40015: the file ends before what its header promises
};
std::uint16_t messageOf(Fault f);

struct ReadResult {
    Fault fault = Fault::None;
    // The table row whose record broke its kind's size rule (NotFormat).
    std::optional<std::size_t> faultRow;
    FormatFile file;
    // The combine-flag upgrade was applied in memory (older layout marker).
    bool upgraded = false;
};

// Checks the header alone, in the order the readers have always used.
Fault checkHeader(const FmtHeader& h);
// Every entry inside the data area and its record of the size its kind's
// layout gives; the first row that is not, or none.
std::optional<std::size_t> checkEntries(const FmtHeader& h, const std::vector<FmtObjectEntry>& entries,
                                        const std::string& data);
// What a refusal names: the path, and the object whose record broke the rules.
std::string faultSubject(const ReadResult& r, const std::string& path);
// Reads and checks a whole file; applies the combine-flag upgrade to the
// copy in memory, never to the file.
ReadResult readFormat(std::string_view bytes);
// Signature "F", version "3", marker 0xFF and the total size set; then
// header, table, data area, image blocks.
std::string writeFormat(FormatFile file);

// Rows of embedded images (kind 6, fixed source, record flag 0x20), in the
// order their blocks lie in the file.
std::vector<std::size_t> embeddedImageRows(const std::vector<FmtObjectEntry>& entries, const std::string& data);

// The combine-flag upgrade of older files: bits 0-4 all set when bit 0 was,
// else only the bits 5-7 kept.
std::uint16_t upgradedCombineFlags(std::uint16_t flags);

}  // namespace labelformat
