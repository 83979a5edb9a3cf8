// The result layouts of the bridge: the binary result header and column
// records, the column width rule, and the writer that turns the rows of a
// cursor into one of the eight output types. Kept apart from ODBC so that
// every layout can be checked byte for byte against a scripted cursor.
#pragma once

#include "dbbridge/odbc.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

namespace yvodbc {

using dbbridge::odbc::BridgeError;
using dbbridge::odbc::ColumnInfo;

constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kColumnBytes = 40;
constexpr std::size_t kNameField = 36;  // at offset 4 of a column record
constexpr std::size_t kNameMax = 34;    // bytes of a column name; the rest of the field is NUL
constexpr std::size_t kMaxColumns = 256;
constexpr std::size_t kValueMax = 999;  // bytes of one value as read

// In memory as in the file, so that a slip in a field shows here first; the
// file form is still written field by field (little-endian).
struct ResultHeader {
    std::uint16_t reserved0 = 0;
    std::uint16_t columnCount = 0;
    std::uint16_t rowLength = 0;
    std::uint16_t reserved6 = 0;
    std::uint32_t rowCount = 0;
};
static_assert(sizeof(ResultHeader) == kHeaderBytes);

struct ColumnRecord {
    std::uint16_t width = 0;
    std::uint16_t offset = 0;
    char name[kNameField] = {};
};
static_assert(sizeof(ColumnRecord) == kColumnBytes);

void encodeHeader(const ResultHeader& h, unsigned char out[kHeaderBytes]);
ResultHeader decodeHeader(const unsigned char in[kHeaderBytes]);
void encodeColumn(const ColumnRecord& c, unsigned char out[kColumnBytes]);
ColumnRecord decodeColumn(const unsigned char in[kColumnBytes]);
// A column record for a name (CP932), cut to 34 bytes without splitting a
// double-byte character.
ColumnRecord makeColumn(const std::string& name, std::uint16_t width, std::uint16_t offset);

// The shared width rule held in the 16 bits of a column record: a larger
// width stays at 65535 in every layout of this bridge.
std::uint16_t columnWidth(std::int16_t sqlType, std::uint64_t columnSize);

// What the writer needs of an executed statement.
class Cursor {
public:
    virtual ~Cursor() = default;
    virtual int columnCount() = 0;
    virtual ColumnInfo describe(int column) = 0;  // 1-based
    // True for a row, false after the last; throws BridgeError.
    virtual bool fetch() = 0;
    // The value in CP932, at most kValueMax bytes, into out; false (and out
    // empty) for NULL.
    virtual bool value(int column, std::string& out) = 0;
    // The same value appended to a builder (nothing for NULL).
    virtual void appendValue(int column, dbbridge::odbc::Cp932Builder& out)
    {
        std::string v;
        value(column, v);
        out.appendCp932(v);
    }
};

// Where a result goes: a file the writer has opened, or the caller's buffer.
struct Target {
    std::FILE* file = nullptr;
    char* buffer = nullptr;
    std::size_t bufferSize = 0;
};

bool isBufferType(std::int32_t type);
bool isBinaryFileType(std::int32_t type);

// Writes the rows of the cursor as the output type lays them out and returns
// the number of rows. In the layouts that separate values by TAB and rows
// by line ends, a TAB, CR or LF inside a value is written as a blank, and
// blanked (when given) counts them. Throws BridgeError on an overflowing
// buffer (the buffer then ends after the last whole value) or a failing
// fetch.
std::int32_t writeResult(Cursor& cursor, std::int32_t type, Target target, std::size_t* blanked = nullptr);

// Bridge texts that several places raise.
extern const char* const kBufferFullText;

}  // namespace yvodbc
