/*
 * Turns DBS header and column records into structs and back, and reads and writes whole files of
 * that layout: header, column records, then rows of equal length. DbsReader::open accepts a file
 * only after checkHeader and checkColumns agree with its real length; later reads seek by offsets
 * computed from those checked numbers. For writing, layOut fixes the offsets, then DbsWriter needs
 * begin, addRow for the rows and finish, in that order. The writer learns the row count only at
 * the end, so finish writes the header a second time. The reader closes its file, the writer
 * leaves that to its caller.
 */
#include "dbbridge/dbs.h"

#include "platform/bytes.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace dbbridge::dbs {
namespace {

// Little-endian fields at fixed offsets of a header or column record.
using Bytes = platform::bytes::Writer;
using Fields = platform::bytes::Reader;

// The 16-bit column numbers from 94 to 122, in file order.
std::uint16_t* columnNumbers(DbsHeader& h, std::size_t i)
{
    // The order of this table is the file format: entry i is stored at 94 + 2 * i, so the last, i
    // = 14, sits at 122 and ends where reserved124 begins. Encoding and decoding both go through
    // it, and i is not range-checked.
    std::uint16_t* table[] = {&h.keyColumn,
                              &h.recordColumns[0],
                              &h.recordColumns[1],
                              &h.recordColumns[2],
                              &h.recordColumns[3],
                              &h.formatColumn,
                              &h.nextLinkColumn,
                              &h.quantityColumn,
                              &h.unitColumn,
                              &h.historyKeyColumns[0],
                              &h.historyKeyColumns[1],
                              &h.historyKeyColumns[2],
                              &h.historyLinkColumns[0],
                              &h.historyLinkColumns[1],
                              &h.historyLinkColumns[2]};
    return table[i];
}
constexpr std::size_t kColumnNumbersAt = 94, kColumnNumberCount = 15;

}  // namespace

std::string fieldText(const char* field, std::size_t size)
{
    // A field filled to its last byte has no NUL, so the search stops at size.
    return std::string(field, strnlen(field, size));
}

void setField(char* field, std::size_t size, std::string_view text)
{
    // Clears the whole field first, so no tail of a longer earlier text survives. The cut to size
    // - 1 keeps a closing NUL, which means size must be at least 1.
    std::memset(field, 0, size);
    std::string_view cut = platform::text::cutBytes(text, size - 1);
    std::memcpy(field, cut.data(), cut.size());
}

std::uint64_t DbsHeader::expectedSize() const
{
    // Both products are widened before multiplying, as 5,000,000 rows of 1,000 bytes already pass
    // 32 bits. With a 2272-byte header, 5 columns of 656 bytes and 3 rows of 651, the result is
    // 2272 + 3280 + 1953 = 7505.
    return headerBytes() + static_cast<std::uint64_t>(columnCount) * kColumnBytes +
           static_cast<std::uint64_t>(rowCount) * rowLength;
}

std::string DbsHeader::tableName() const
{
    return fieldText(reinterpret_cast<const char*>(tableArea), kTableArea);
}

void DbsHeader::setTableName(std::string_view name)
{
    // Only the name's own bytes and its NUL: whatever lies behind it in the
    // area (mirror path, font record) stays.
    std::string_view cut = platform::text::cutBytes(name, kTableNameMax);
    std::size_t old = strnlen(reinterpret_cast<const char*>(tableArea), kTableNameMax + 1);
    std::memset(tableArea, 0, std::max(old, cut.size()) + 1);
    std::memcpy(tableArea, cut.data(), cut.size());
}

std::string DbsHeader::mirrorPath() const
{
    // kMirrorPathAt counts from the start of the file, while tableArea begins at kTableAreaAt,
    // hence the subtraction.
    return fieldText(reinterpret_cast<const char*>(tableArea + (kMirrorPathAt - kTableAreaAt)), kPathField);
}

std::string DbsColumn::databaseName() const
{
    // The record's own database name wins. If it is empty, a second text may stand in fieldName
    // behind the NUL of the first; the result is empty when the first text leaves no room for one.
    std::string name = fieldText(dbColumnName, kNameField);
    if (!name.empty()) return name;
    std::size_t end = strnlen(fieldName, kNameField);
    if (end + 1 >= kNameField) return {};
    return fieldText(fieldName + end + 1, kNameField - end - 1);
}

std::string encodeHeader(const DbsHeader& h)
{
    std::string out(h.headerBytes(), '\0');
    Bytes b(out);
    b.u8(0, static_cast<std::uint8_t>(h.signature));
    b.u8(1, static_cast<std::uint8_t>(h.version));
    b.u16(2, h.listFlags);
    b.u32(4, h.fileSize);
    // Text fields are copied at full width, not up to their NUL, so bytes behind a text survive
    // decoding and encoding again.
    b.raw(8, h.filePassword, kFilePasswordField);
    b.raw(28, h.user, kUserField);
    b.raw(48, h.password, kPasswordField);
    b.u32(68, h.linkFlags);
    b.u32(72, h.rowLength);
    b.u32(76, h.rowCount);
    for (int i = 0; i < 3; ++i) b.u32(80 + 4 * i, h.recordDefaults[i]);
    b.u16(92, h.columnCount);
    // columnNumbers hands out writable pointers for decodeHeader's sake; here they are only read,
    // so h stays unchanged.
    DbsHeader& m = const_cast<DbsHeader&>(h);
    for (std::size_t i = 0; i < kColumnNumberCount; ++i) b.u16(kColumnNumbersAt + 2 * i, *columnNumbers(m, i));
    b.raw(124, h.reserved124, sizeof h.reserved124);
    b.u32(152, h.historyCounter);
    b.raw(156, h.formatPath, kPathField);
    b.raw(416, h.dataSource, kDataSourceField);
    b.raw(kTableAreaAt, h.tableArea, kTableArea);
    return out;
}

DbsHeader decodeHeader(std::string_view in)
{
    DbsHeader h;
    // The version byte decides how much of the input counts as header. Input too short to hold
    // that byte is given the old length.
    const std::size_t size = in.size() >= 2 && in[1] == '3' ? kHeaderBytes : kOldHeaderBytes;
    Fields f(in.substr(0, size));
    h.signature = static_cast<char>(f.u8(0));
    h.version = static_cast<char>(f.u8(1));
    h.listFlags = f.u16(2);
    h.fileSize = f.u32(4);
    f.raw(8, h.filePassword, kFilePasswordField);
    f.raw(28, h.user, kUserField);
    f.raw(48, h.password, kPasswordField);
    h.linkFlags = f.u32(68);
    h.rowLength = f.u32(72);
    h.rowCount = f.u32(76);
    for (int i = 0; i < 3; ++i) h.recordDefaults[i] = f.u32(80 + 4 * i);
    h.columnCount = f.u16(92);
    for (std::size_t i = 0; i < kColumnNumberCount; ++i) *columnNumbers(h, i) = f.u16(kColumnNumbersAt + 2 * i);
    f.raw(124, h.reserved124, sizeof h.reserved124);
    h.historyCounter = f.u32(152);
    f.raw(156, h.formatPath, kPathField);
    f.raw(416, h.dataSource, kDataSourceField);
    f.raw(kTableAreaAt, h.tableArea, kTableArea);
    return h;
}

std::string encodeColumn(const DbsColumn& c)
{
    std::string out(kColumnBytes, '\0');
    Bytes b(out);
    // These offsets must stay the same as in decodeColumn, since nothing in the record describes
    // its own layout.
    b.u16(0, c.kind);
    b.u16(2, c.flags);
    b.u32(4, c.width);
    b.u32(8, c.offset);
    b.raw(12, c.fieldName, kNameField);
    b.raw(44, c.reserved44, sizeof c.reserved44);
    b.raw(76, c.dbColumnName, kNameField);
    b.raw(108, c.linkPath, kPathField);
    b.raw(368, c.linkColumn, kNameField);
    b.u8(400, c.sourceMode);
    b.raw(401, c.reserved401, sizeof c.reserved401);
    return out;
}

DbsColumn decodeColumn(std::string_view in)
{
    Fields f(in.substr(0, kColumnBytes));
    DbsColumn c;
    c.kind = f.u16(0);
    c.flags = f.u16(2);
    c.width = f.u32(4);
    c.offset = f.u32(8);
    f.raw(12, c.fieldName, kNameField);
    f.raw(44, c.reserved44, sizeof c.reserved44);
    f.raw(76, c.dbColumnName, kNameField);
    f.raw(108, c.linkPath, kPathField);
    f.raw(368, c.linkColumn, kNameField);
    c.sourceMode = f.u8(400);
    f.raw(401, c.reserved401, sizeof c.reserved401);
    return c;
}

std::size_t utf8Prefix(std::string_view s, std::size_t maxBytes)
{
    if (s.size() <= maxBytes) return s.size();
    // s[n] is the first byte left out. While it is a continuation byte the cut would split a
    // character, so the cut moves back to that character's lead byte. For the three bytes of "aé"
    // and a limit of 2, s[2] is a continuation byte and the result is 1.
    std::size_t n = maxBytes;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

std::string fitValue(std::string_view value, std::size_t width, bool utf8)
{
    std::string out;
    appendValue(out, value, width, utf8);
    return out;
}

void appendValue(std::string& row, std::string_view value, std::size_t width, bool utf8)
{
    // Neither cut exceeds width, so the padding length cannot go below zero. In CP932, a text of
    // two double-byte characters in a width of 3 becomes the first character and one NUL. A value
    // that fills its width gets no NUL.
    std::string_view cut = utf8 ? value.substr(0, utf8Prefix(value, width)) : platform::text::cutBytes(value, width);
    row += cut;
    row.append(width - cut.size(), '\0');
}

Fault checkHeader(const DbsHeader& h, std::uint64_t fileLength)
{
    if (h.signature != 'D' || h.version < '1' || h.version > '3') return Fault::NotDbs;
    if (fileLength < h.headerBytes()) return Fault::NotDbs;
    if (h.columnCount > kMaxColumns) return Fault::Structure;
    // The stored size, the size computed from the counts and the real length must all agree, so a
    // truncated file or one with extra bytes is refused.
    if (h.fileSize != h.expectedSize() || fileLength != h.expectedSize()) return Fault::Structure;
    return Fault::None;
}

Fault checkColumns(const DbsHeader& h, const std::vector<DbsColumn>& columns)
{
    if (columns.size() != h.columnCount) return Fault::Structure;
    // The sum is taken in 64 bits, because an offset near the 32-bit limit could otherwise wrap
    // round and pass. This check keeps every value inside its row, and the width limit bounds what
    // DbsReader::value allocates.
    for (const DbsColumn& c : columns)
        if (c.width > kMaxImportWidth || static_cast<std::uint64_t>(c.offset) + c.width > h.rowLength)
            return Fault::Structure;
    return Fault::None;
}

std::uint64_t valuePosition(const DbsHeader& h, const DbsColumn& c, std::uint32_t row)
{
    // With a 2272-byte header, 5 columns of 656 bytes, rows of 651 and a column at offset 608, row
    // 1 gives 2272 + 3280 + 651 + 608 = 6811. Rows count from 0.
    return h.headerBytes() + static_cast<std::uint64_t>(h.columnCount) * kColumnBytes +
           static_cast<std::uint64_t>(row) * h.rowLength + c.offset;
}

void layOut(DbsHeader& h, std::vector<DbsColumn>& columns)
{
    // Columns lie side by side without gaps: widths 8, 600, 17, 20 and 6 get offsets 0, 8, 608,
    // 625 and 645, and a row length of 651.
    std::uint32_t offset = 0;
    for (DbsColumn& c : columns) {
        c.offset = offset;
        offset += c.width;
    }
    h.columnCount = static_cast<std::uint16_t>(columns.size());
    h.rowLength = offset;
}

namespace {

bool readAt(std::FILE* f, std::uint64_t at, std::string& out, std::size_t n)
{
    out.assign(n, '\0');
    if (fseeko(f, static_cast<off_t>(at), SEEK_SET) != 0) return false;
    // A short read counts as failure, so callers never take the zero filling for file data.
    return std::fread(out.data(), 1, n, f) == n;
}

}  // namespace

std::unique_ptr<DbsReader> DbsReader::open(const std::filesystem::path& path, Fault* fault, bool acceptOld)
{
    // Leaving through this also destroys r, whose destructor closes the file if it was opened.
    auto refuse = [&](Fault why) {
        if (fault) *fault = why;
        return std::unique_ptr<DbsReader>();
    };
    std::unique_ptr<DbsReader> r(new DbsReader);
    r->file_ = std::fopen(path.c_str(), "rb");
    if (!r->file_) return refuse(Fault::NotDbs);
    std::error_code ec;
    const std::uint64_t length = std::filesystem::file_size(path, ec);
    if (ec) return refuse(Fault::NotDbs);
    std::string bytes;
    // The buffer shrinks to what was really read, as a small file can be shorter than a full
    // header.
    bytes.resize(std::fread(bytes.assign(kHeaderBytes, '\0').data(), 1, kHeaderBytes, r->file_));
    r->header_ = decodeHeader(bytes);
    if (bytes.size() < 2) return refuse(Fault::NotDbs);
    const DbsHeader& h = r->header_;
    // Comes before the structure check, so an old file is reported as old even if its sizes do not
    // add up.
    if (!acceptOld && h.signature == 'D' && (h.version == '1' || h.version == '2')) return refuse(Fault::OldVersion);
    Fault f = checkHeader(h, length);
    if (f != Fault::None) return refuse(f);
    std::string records;
    // checkHeader has already limited columnCount, which bounds this allocation.
    if (!readAt(r->file_, r->header_.headerBytes(), records, r->header_.columnCount * kColumnBytes))
        return refuse(Fault::Structure);
    for (std::size_t i = 0; i < r->header_.columnCount; ++i)
        r->columns_.push_back(decodeColumn(std::string_view(records).substr(i * kColumnBytes, kColumnBytes)));
    if ((f = checkColumns(r->header_, r->columns_)) != Fault::None) return refuse(f);
    if (fault) *fault = Fault::None;
    return r;
}

DbsReader::~DbsReader()
{
    if (file_) std::fclose(file_);
}

std::optional<std::string> DbsReader::row(std::uint32_t index)
{
    if (index >= header_.rowCount) return std::nullopt;
    // The row is returned raw, with the NUL padding of its columns.
    std::string out;
    const std::uint64_t at = header_.headerBytes() + static_cast<std::uint64_t>(header_.columnCount) * kColumnBytes +
                             static_cast<std::uint64_t>(index) * header_.rowLength;
    if (!readAt(file_, at, out, header_.rowLength)) return std::nullopt;
    return out;
}

std::optional<std::string> DbsReader::value(std::uint32_t rowIndex, std::size_t column)
{
    if (rowIndex >= header_.rowCount || column >= columns_.size()) return std::nullopt;
    const DbsColumn& c = columns_[column];
    std::string out;
    if (!readAt(file_, valuePosition(header_, c, rowIndex), out, c.width)) return std::nullopt;
    // Drops the padding, so a database NULL and an empty text both read back as empty.
    out.resize(strnlen(out.data(), out.size()));
    return out;
}

std::optional<std::uint32_t> DbsReader::findRow(std::string_view key)
{
    // Without a key column the key is a row number counted from 1: "3" gives index 2, while "0", a
    // non-digit or a number above rowCount finds nothing. Ten digits cover any 32-bit count and
    // cannot overflow n.
    if (header_.keyColumn == 0) {
        std::uint64_t n = 0;
        if (key.empty() || key.size() > 10) return std::nullopt;
        for (char ch : key) {
            if (ch < '0' || ch > '9') return std::nullopt;
            n = n * 10 + static_cast<unsigned>(ch - '0');
        }
        if (n == 0 || n > header_.rowCount) return std::nullopt;
        return static_cast<std::uint32_t>(n - 1);
    }
    if (header_.keyColumn > columns_.size()) return std::nullopt;
    // Reads the file once per row until a match; among duplicate keys the first row wins. A failed
    // read ends the search as not found.
    for (std::uint32_t r = 0; r < header_.rowCount; ++r) {
        std::optional<std::string> v = value(r, header_.keyColumn - 1u);
        if (!v) return std::nullopt;
        if (*v == key) return r;
    }
    return std::nullopt;
}

namespace {

constexpr std::size_t kFilePiece = 64 * 1024;

}  // namespace

DbsWriter::~DbsWriter()
{
    // A destructor must not throw, so the result of this last write is ignored; errors are
    // reported only through flush and finish.
    if (!pending_.empty()) std::fwrite(pending_.data(), 1, pending_.size(), file_);
}

void DbsWriter::flush()
{
    const bool ok = pending_.empty() || std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size();
    // Cleared even after a failure, so the destructor does not write the same bytes again behind a
    // partial write.
    pending_.clear();
    if (!ok) throw std::runtime_error("cannot write the DBS file");
}

void DbsWriter::put(std::string_view bytes)
{
    pending_ += bytes;
    if (pending_.size() >= kFilePiece) flush();
}

void DbsWriter::begin(const DbsHeader& h, const std::vector<DbsColumn>& columns)
{
    header_ = h;
    // The count starts at 0 whatever h holds. If rows reach the file but finish never runs, this
    // first header disagrees with the file's length and checkHeader refuses it.
    header_.rowCount = 0;
    header_.fileSize = static_cast<std::uint32_t>(header_.expectedSize());
    put(encodeHeader(header_));
    for (const DbsColumn& c : columns) put(encodeColumn(c));
}

void DbsWriter::addRow(std::string_view rowBytes)
{
    // rowBytes must be exactly rowLength long; the length is not checked here, and finish computes
    // the file size from the count.
    put(rowBytes);
    ++header_.rowCount;
}

void DbsWriter::finish()
{
    const std::uint64_t size = header_.expectedSize();
    if (size > 0xFFFFFFFFu) throw std::runtime_error("the DBS file grew beyond 4 GiB");
    header_.fileSize = static_cast<std::uint32_t>(size);
    // Rows still pending must go out before the seek, or they would land over the header.
    flush();
    if (std::fseek(file_, 0, SEEK_SET) != 0) throw std::runtime_error("cannot write the DBS file");
    put(encodeHeader(header_));
    flush();
    // fflush brings out errors that stdio's own buffer has held back, such as a full disk, while
    // they can still be thrown.
    if (std::fseek(file_, 0, SEEK_END) != 0 || std::fflush(file_) != 0)
        throw std::runtime_error("cannot write the DBS file");
}

}  // namespace dbbridge::dbs
