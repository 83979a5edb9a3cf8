#include "result_layout.h"

#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace yvodbc {

const char* const kBufferFullText = "引数で渡されたﾊﾞｯﾌｧｰがいっぱいになりました！";

namespace {

void put16(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
std::uint16_t get16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t get32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

enum class Where { TextFile, BinaryFile, Buffer };
enum class Pad { None, Blank, Nul };
enum class Sep { None, TabCrLf, TabLf };

// One row per output type; types outside the table create an empty text
// file and only count the rows.
struct Layout {
    Where where;
    bool namesLine;
    bool binaryHeader;
    Pad pad;
    Sep sep;
    bool writesRows;
};

constexpr Layout kLayouts[] = {
    /* 0 */ {Where::TextFile, true, false, Pad::Blank, Sep::TabCrLf, true},
    /* 1 */ {Where::Buffer, false, false, Pad::Blank, Sep::TabLf, true},
    /* 2 */ {Where::BinaryFile, false, true, Pad::Blank, Sep::None, true},
    /* 3 */ {Where::TextFile, true, false, Pad::None, Sep::TabCrLf, true},
    /* 4 */ {Where::Buffer, false, false, Pad::None, Sep::TabLf, true},
    /* 5 */ {Where::BinaryFile, false, true, Pad::Nul, Sep::None, true},
    /* 6 */ {Where::Buffer, false, false, Pad::Nul, Sep::None, true},
    /* 7 */ {Where::BinaryFile, false, false, Pad::Nul, Sep::None, true},
};
constexpr Layout kOtherLayout = {Where::TextFile, false, false, Pad::None, Sep::None, false};

const Layout& layoutOf(std::int32_t type)
{
    if (type >= 0 && type < static_cast<std::int32_t>(std::size(kLayouts))) return kLayouts[type];
    return kOtherLayout;
}

// Appends a value made exactly width bytes wide: cut without splitting a
// double-byte character (a half character would corrupt the text that
// follows it), then padded.
void appendFitted(std::string& out, std::string_view value, std::size_t width, Pad pad)
{
    if (pad == Pad::None) {
        out += value;
        return;
    }
    std::string_view cut = platform::text::cutBytes(value, width);
    out += cut;
    out.append(width - cut.size(), pad == Pad::Blank ? ' ' : '\0');
}

// Rows for a file gather in memory and reach it in large pieces.
constexpr std::size_t kFilePiece = 64 * 1024;

class Writer {
public:
    Writer(const Layout& layout, Target target) : layout_(layout), target_(target), text_(pending_) {}
    // What was gathered still reaches the file when a fetch fails midway,
    // as when every row was written at once.
    ~Writer()
    {
        try {
            text_.convert();
        } catch (...) {
        }
        if (target_.file && !pending_.empty()) std::fwrite(pending_.data(), 1, pending_.size(), target_.file);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The bytes gathered for the file, in CP932 or (unpadded values and
    // their separators) in UTF-8 for one conversion; flushed once they are
    // large.
    dbbridge::odbc::Cp932Builder& text() { return text_; }
    void gathered()
    {
        if (text_.pendingBytes() >= kFilePiece) text_.convert();
        if (pending_.size() >= kFilePiece) flush();
    }
    void write(std::string_view bytes)
    {
        text_.appendCp932(bytes);
        gathered();
    }
    void flush()
    {
        text_.convert();
        if (target_.file && !pending_.empty() &&
            std::fwrite(pending_.data(), 1, pending_.size(), target_.file) != pending_.size()) {
            pending_.clear();
            throw BridgeError("結果ファイルに書き込めません！");
        }
        pending_.clear();
    }

    // Appends a value (and its separator) to the caller's buffer while it
    // still leaves room for the closing NUL.
    void append(std::string_view value, bool last)
    {
        const bool separated = layout_.sep != Sep::None;
        if (used_ + value.size() + 1 > target_.bufferSize) {
            terminate();
            throw BridgeError(kBufferFullText);
        }
        std::memcpy(target_.buffer + used_, value.data(), value.size());
        used_ += value.size();
        if (separated) target_.buffer[used_++] = last ? '\n' : '\t';
    }

    // Ends the buffer's text: the final separator becomes the NUL, or the
    // NUL follows the last value when there are no separators.
    void terminate()
    {
        if (!target_.buffer || target_.bufferSize == 0) return;
        if (layout_.sep != Sep::None && used_ > 0)
            target_.buffer[used_ - 1] = '\0';
        else
            target_.buffer[used_] = '\0';
    }

private:
    const Layout& layout_;
    Target target_;
    std::size_t used_ = 0;
    std::string pending_;
    dbbridge::odbc::Cp932Builder text_;
};

std::string_view lineEnd(const Layout& l, bool last)
{
    if (!last) return "\t";
    return l.sep == Sep::TabLf ? "\n" : "\r\n";
}

}  // namespace

void encodeHeader(const ResultHeader& h, unsigned char out[kHeaderBytes])
{
    put16(out + 0, h.reserved0);
    put16(out + 2, h.columnCount);
    put16(out + 4, h.rowLength);
    put16(out + 6, h.reserved6);
    put32(out + 8, h.rowCount);
}

ResultHeader decodeHeader(const unsigned char in[kHeaderBytes])
{
    ResultHeader h;
    h.reserved0 = get16(in + 0);
    h.columnCount = get16(in + 2);
    h.rowLength = get16(in + 4);
    h.reserved6 = get16(in + 6);
    h.rowCount = get32(in + 8);
    return h;
}

void encodeColumn(const ColumnRecord& c, unsigned char out[kColumnBytes])
{
    put16(out + 0, c.width);
    put16(out + 2, c.offset);
    std::memcpy(out + 4, c.name, kNameField);
}

ColumnRecord decodeColumn(const unsigned char in[kColumnBytes])
{
    ColumnRecord c;
    c.width = get16(in + 0);
    c.offset = get16(in + 2);
    std::memcpy(c.name, in + 4, kNameField);
    c.name[kNameField - 1] = '\0';
    return c;
}

ColumnRecord makeColumn(const std::string& name, std::uint16_t width, std::uint16_t offset)
{
    ColumnRecord c;
    c.width = width;
    c.offset = offset;
    std::string_view cut = platform::text::cutBytes(name, kNameMax);
    std::memcpy(c.name, cut.data(), cut.size());
    return c;
}

std::uint16_t columnWidth(std::int16_t sqlType, std::uint64_t columnSize)
{
    return static_cast<std::uint16_t>(
        std::min<std::uint32_t>(dbbridge::odbc::columnWidth(sqlType, columnSize), 0xFFFF));
}

bool isBufferType(std::int32_t type)
{
    return layoutOf(type).where == Where::Buffer;
}
bool isBinaryFileType(std::int32_t type)
{
    return layoutOf(type).where == Where::BinaryFile;
}

std::int32_t writeResult(Cursor& cursor, std::int32_t type, Target target, std::size_t* blanked)
{
    const Layout& l = layoutOf(type);
    Writer w(l, target);
    if (l.where == Where::Buffer && target.bufferSize > 0) target.buffer[0] = '\0';

    const int count = cursor.columnCount();
    if (count > static_cast<int>(kMaxColumns)) throw BridgeError("結果の列の数が256を超えました！");

    // Describe the columns; the binary header goes first as a placeholder
    // and is written again with the row count at the end.
    ResultHeader header;
    header.columnCount = static_cast<std::uint16_t>(count);
    std::vector<ColumnRecord> columns;
    std::vector<std::uint16_t> widths;
    std::string names;
    std::uint32_t offset = 0;
    for (int c = 1; c <= count; ++c) {
        ColumnInfo info = cursor.describe(c);
        std::uint16_t width = columnWidth(info.sqlType, info.columnSize);
        widths.push_back(width);
        names += platform::text::cutBytes(info.name, kNameMax);
        names += lineEnd(l, c == count);
        if (l.binaryHeader && offset > 0xFFFF) throw BridgeError("結果の行の長さが65535ﾊﾞｲﾄを超えました！");
        columns.push_back(makeColumn(info.name, width, static_cast<std::uint16_t>(offset)));
        offset += width;
    }
    if (l.binaryHeader) {
        if (offset > 0xFFFF) throw BridgeError("結果の行の長さが65535ﾊﾞｲﾄを超えました！");
        header.rowLength = static_cast<std::uint16_t>(offset);
        unsigned char bytes[kHeaderBytes];
        encodeHeader(header, bytes);
        w.write(std::string(reinterpret_cast<char*>(bytes), kHeaderBytes));
        for (const ColumnRecord& rec : columns) {
            unsigned char col[kColumnBytes];
            encodeColumn(rec, col);
            w.write(std::string(reinterpret_cast<char*>(col), kColumnBytes));
        }
    }
    if (l.namesLine && count > 0) w.write(names);

    std::uint32_t rows = 0;
    std::string value, fitted;
    // Values that held a separator would shift or split the rows a reader
    // takes apart by TAB and line end.
    const bool separated = l.sep != Sep::None;
    std::size_t blankedValues = 0;
    // A fetch that succeeds with a warning still delivers its row; the
    // cursor reports the end of the rows on its own.
    while (count > 0 && cursor.fetch()) {
        for (int c = 1; c <= count && l.writesRows; ++c) {
            if (l.where == Where::Buffer) {
                cursor.value(c, value);
                if (separated) blankedValues += dbbridge::odbc::BlankBreaks(value);
                fitted.clear();
                appendFitted(fitted, value, widths[c - 1], l.pad);
                w.append(fitted, c == count);
            } else if (l.pad == Pad::None) {
                // Unpadded values need no width in CP932 bytes: they are
                // converted together, a piece of the file at a time.
                w.text().setBlankBreaks(separated);
                cursor.appendValue(c, w.text());
                w.text().setBlankBreaks(false);
                if (l.sep != Sep::None) w.text().appendUtf8(lineEnd(l, c == count));
            } else {
                cursor.value(c, value);
                if (separated) blankedValues += dbbridge::odbc::BlankBreaks(value);
                fitted.clear();
                appendFitted(fitted, value, widths[c - 1], l.pad);
                if (l.sep != Sep::None) fitted += lineEnd(l, c == count);
                w.text().appendCp932(fitted);
            }
        }
        w.gathered();
        ++rows;
    }
    w.flush();
    if (blanked) *blanked = blankedValues + w.text().blanked();
    if (l.where == Where::Buffer) w.terminate();
    if (l.binaryHeader && target.file) {
        header.rowCount = rows;
        unsigned char bytes[kHeaderBytes];
        encodeHeader(header, bytes);
        if (std::fseek(target.file, 0, SEEK_SET) != 0 ||
            std::fwrite(bytes, 1, kHeaderBytes, target.file) != kHeaderBytes)
            throw BridgeError("結果ファイルに書き込めません！");
    }
    return static_cast<std::int32_t>(rows);
}

}  // namespace yvodbc
