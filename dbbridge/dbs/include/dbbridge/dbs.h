// The DBS table file of the label suite: a fixed header, one fixed record
// per column, then fixed-width rows, so that any value can be reached by
// seeking. This is the one description of the layout; every reader and
// writer of DBS files goes through it.
//
// The in-memory records mirror the file layout so that the offsets can be
// checked at compile time, but the file form is always read and written
// field by field, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbbridge::dbs {

constexpr std::size_t kHeaderBytes = 2272;    // version '3'
constexpr std::size_t kOldHeaderBytes = 360;  // versions '1' and '2': the first 360 bytes of the layout
constexpr std::size_t kColumnBytes = 656;
constexpr std::size_t kMaxColumns = 250;
constexpr std::size_t kMaxImportWidth = 600;  // widest column of an imported table

// Field sizes; a text field holds one byte less than its size and a NUL.
constexpr std::size_t kFilePasswordField = 20;
constexpr std::size_t kUserField = 20;
// 48 to 67: the link flags at 68 end the field, so a password keeps at most
// 19 characters whatever width older notes give it.
constexpr std::size_t kPasswordField = 20;
constexpr std::size_t kPathField = 260;
constexpr std::size_t kDataSourceField = 32;
constexpr std::size_t kNameField = 32;
// The area from 448 to the end of the header holds the table name from its
// start; the print engine's history files keep a text-mirror path at 1832
// and the common library writes its font record around byte 2122 (the
// character set). A table name therefore ends before 1832.
constexpr std::size_t kTableAreaAt = 448;
constexpr std::size_t kTableArea = kHeaderBytes - kTableAreaAt;
constexpr std::size_t kMirrorPathAt = 1832;
constexpr std::size_t kTableNameMax = kMirrorPathAt - kTableAreaAt - 1;
constexpr std::size_t kFontCharsetAt = 2122;

// List flags at 2, as the print engine marks its own list, batch and history
// files (0 in imported tables).
enum ListFlags : std::uint16_t {
    kListDatabaseMode = 0x01,
    kListKeyColumns = 0x02,  // key columns of database links
    kListUnitColumn = 0x04,
    kListOwnFile = 0x80,
};

// Link flags at 68.
enum LinkFlags : std::uint32_t {
    kLinkRefresh = 0x01,        // rebuilt from the data source when a format is selected
    kLinkLinkedColumns = 0x02,  // columns linked to other DBS files
    kLinkLookup = 0x04,         // without kLinkRefresh: rows looked up whenever a key is needed
    kLinkUtf8 = 0x20,           // values are UTF-8 text
};

// Column flags at 2 of a column record.
enum ColumnFlags : std::uint16_t {
    kColumnLinked = 0x08,  // the value is a key into another DBS file
    kColumnNumeric = 0x40,
    kColumnDoubleByte = 0x80,
};

constexpr std::uint16_t kKindData = 1;

struct DbsHeader {
    char signature = 'D';
    char version = '3';
    std::uint16_t listFlags = 0;
    std::uint32_t fileSize = 0;
    char filePassword[kFilePasswordField] = {};
    char user[kUserField] = {};
    char password[kPasswordField] = {};
    std::uint32_t linkFlags = 0;
    std::uint32_t rowLength = 0;
    std::uint32_t rowCount = 0;
    std::uint32_t recordDefaults[3] = {};  // used when the columns at 98, 100, 102 are 0
    std::uint16_t columnCount = 0;
    std::uint16_t keyColumn = 0;               // 1-based; 0: the key is the 1-based row number
    std::uint16_t recordColumns[4] = {};       // 96 to 102
    std::uint16_t formatColumn = 0;            // 104
    std::uint16_t nextLinkColumn = 0;          // 106
    std::uint16_t quantityColumn = 0;          // 108
    std::uint16_t unitColumn = 0;              // 110
    std::uint16_t historyKeyColumns[3] = {};   // 112 to 116
    std::uint16_t historyLinkColumns[3] = {};  // 118 to 122
    unsigned char reserved124[28] = {};
    std::uint32_t historyCounter = 0;          // 152
    char formatPath[kPathField] = {};          // 156
    char dataSource[kDataSourceField] = {};    // 416
    unsigned char tableArea[kTableArea] = {};  // 448

    std::size_t headerBytes() const { return version == '3' ? kHeaderBytes : kOldHeaderBytes; }
    // header + columns x 656 + rows x row length, as the size field must hold.
    std::uint64_t expectedSize() const;
    std::string tableName() const;
    void setTableName(std::string_view name);  // cut to kTableNameMax bytes
    std::string mirrorPath() const;
};
static_assert(sizeof(DbsHeader) == kHeaderBytes);
static_assert(offsetof(DbsHeader, linkFlags) == 68);
static_assert(offsetof(DbsHeader, columnCount) == 92);
static_assert(offsetof(DbsHeader, reserved124) == 124);
static_assert(offsetof(DbsHeader, historyCounter) == 152);
static_assert(offsetof(DbsHeader, formatPath) == 156);
static_assert(offsetof(DbsHeader, dataSource) == 416);
static_assert(offsetof(DbsHeader, tableArea) == kTableAreaAt);

struct DbsColumn {
    std::uint16_t kind = kKindData;
    std::uint16_t flags = 0;
    std::uint32_t width = 0;
    std::uint32_t offset = 0;
    char fieldName[kNameField] = {};  // 12
    unsigned char reserved44[32] = {};
    char dbColumnName[kNameField] = {};  // 76
    char linkPath[kPathField] = {};      // 108
    char linkColumn[kNameField] = {};    // 368
    std::uint8_t sourceMode = 0;         // 400, the print engine's
    unsigned char reserved401[255] = {};

    // The database column name: the field at 76, or in older linked files
    // the text after the field name's NUL inside the field-name bytes.
    std::string databaseName() const;
};
static_assert(sizeof(DbsColumn) == kColumnBytes);
static_assert(offsetof(DbsColumn, fieldName) == 12);
static_assert(offsetof(DbsColumn, dbColumnName) == 76);
static_assert(offsetof(DbsColumn, linkPath) == 108);
static_assert(offsetof(DbsColumn, linkColumn) == 368);
static_assert(offsetof(DbsColumn, sourceMode) == 400);

// Text of a fixed field up to its first NUL (or its end).
std::string fieldText(const char* field, std::size_t size);
// Stores text NUL-terminated, cut to size - 1 bytes without splitting a
// double-byte character, the rest of the field zero.
void setField(char* field, std::size_t size, std::string_view text);

// The file form: exactly headerBytes() bytes (2272, or 360 for versions
// '1' and '2'), and 656 bytes per column.
std::string encodeHeader(const DbsHeader& h);
// in holds at least 2 bytes; fields beyond what it holds read as zero.
DbsHeader decodeHeader(std::string_view in);
std::string encodeColumn(const DbsColumn& c);
DbsColumn decodeColumn(std::string_view in);  // at least 656 bytes

// The longest prefix of at most maxBytes bytes that ends on a UTF-8
// character boundary.
std::size_t utf8Prefix(std::string_view utf8, std::size_t maxBytes);

// A value made exactly width bytes wide: cut without splitting a character
// (CP932, or UTF-8 in files with kLinkUtf8), then padded with NUL bytes.
std::string fitValue(std::string_view value, std::size_t width, bool utf8);
// The same, appended to a row.
void appendValue(std::string& row, std::string_view value, std::size_t width, bool utf8);

// Why a file was refused.
enum class Fault {
    None,
    NotDbs,      // no 'D' or a version other than '1' to '3', or shorter than its header
    OldVersion,  // version '1' or '2' where only '3' is taken
    Structure,   // the size field or the column records disagree with the file
};

// Checks a header against itself and the length of its file: the size field
// must equal header + columns x 656 + rows x row length and the file length,
// at most 250 columns, and the column records must lie inside the row, each
// at most 600 bytes wide.
Fault checkHeader(const DbsHeader& h, std::uint64_t fileLength);
Fault checkColumns(const DbsHeader& h, const std::vector<DbsColumn>& columns);

// An open DBS file for reading: header and columns checked when opened.
class DbsReader {
public:
    // Opens and checks a file; nullptr and the fault when refused.
    static std::unique_ptr<DbsReader> open(const std::filesystem::path& path, Fault* fault, bool acceptOld = true);
    ~DbsReader();
    DbsReader(const DbsReader&) = delete;
    DbsReader& operator=(const DbsReader&) = delete;

    const DbsHeader& header() const { return header_; }
    const std::vector<DbsColumn>& columns() const { return columns_; }
    // The raw bytes of a row (row length bytes); nullopt beyond the rows.
    std::optional<std::string> row(std::uint32_t index);
    // A value up to its first NUL; nullopt beyond the rows or columns.
    std::optional<std::string> value(std::uint32_t row, std::size_t column);
    // The first row whose key column equals key whole; the 1-based row
    // number as the key when the key column is 0.
    std::optional<std::uint32_t> findRow(std::string_view key);

private:
    DbsReader() = default;
    std::FILE* file_ = nullptr;
    DbsHeader header_;
    std::vector<DbsColumn> columns_;
};

// Position of value number column of row number row (both from 0).
std::uint64_t valuePosition(const DbsHeader& h, const DbsColumn& c, std::uint32_t row);

// Writes a DBS file: the header as a placeholder, the column records, then
// the rows; finish() sets the row count and size and writes the header
// again. Rows gather in memory and reach the file in large pieces. Throws
// std::runtime_error when the file cannot be written.
class DbsWriter {
public:
    explicit DbsWriter(std::FILE* file) : file_(file) {}
    ~DbsWriter();  // writes what has gathered, as far as it goes
    DbsWriter(const DbsWriter&) = delete;
    DbsWriter& operator=(const DbsWriter&) = delete;
    void begin(const DbsHeader& h, const std::vector<DbsColumn>& columns);
    void addRow(std::string_view rowBytes);  // exactly the row length
    std::uint32_t rows() const { return header_.rowCount; }
    void finish();

private:
    void put(std::string_view bytes);
    void flush();
    std::FILE* file_;
    DbsHeader header_;
    std::string pending_;
};

// Lays out columns one after the other: offsets from 0, and the header's
// column count and row length.
void layOut(DbsHeader& h, std::vector<DbsColumn>& columns);

}  // namespace dbbridge::dbs
