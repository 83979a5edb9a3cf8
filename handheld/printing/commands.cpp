/*
 * Turns a loaded label format and one comma-separated data line into the bytes for three kinds of
 * printer. The RZ printer is sent a text macro that defines the label once, then short calls that
 * bring the field values and the copy count; both sides must agree on the macro name and on which
 * fields are drawn. The portable and Star printers get the complete label every time, built by a
 * shared walk over the object table that hands each entry to a printer-specific writer. Data
 * fields are converted to CP932 and checked for control bytes before use, and a refused field ends
 * the build with an error text and no bytes. Positions are converted to dots by the same helpers
 * throughout.
 */
#include "handheld/commands.h"

#include "labelformat/fmt.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace handheld::printing {
namespace {

using labelformat::FmtObjectEntry;
using labelformat::RecordView;

// Text record (the 128-byte fixed part, the text behind it).
namespace text {
// Byte offsets into the record as stored in the format file, not positions in a C++ struct, so
// they must not be changed unless the file layout changes.
constexpr std::size_t kFlags = 0, kX = 4, kY = 6, kFace = 12, kFaceBytes = 32, kRotation = 46, kWidthPercent = 56,
                      kHeightPercent = 58, kPitch = 60, kLength = 66, kFixedPart = 128;
constexpr std::uint32_t kReverse = 0x20, kVertical = 0x40, kBold = 0x80;
// Values of the three alignment bits that start at bit 2 of the flags: 0x08 in the flags means
// centred, 0x0C right-aligned.
constexpr unsigned kCentre = 2, kRight = 3;
}  // namespace text
// Barcode record (the 64-byte fixed part, the data behind it).
namespace code {
// kModule is in micrometres and kRatio in tenths, so 25 makes a wide bar 2.5 times the narrow one.
constexpr std::size_t kFlags = 0, kX = 4, kY = 6, kRotation = 12, kType = 16, kRatio = 18, kModule = 20,
                      kBarHeight = 22, kLength = 24, kFixedPart = 64;
constexpr std::uint32_t kCheckDigit = 1, kTextBelow = 2, kTextAbove = 4;
constexpr std::uint8_t kCode39 = 0, kItf = 1, kCode128 = 8;
}  // namespace code
// Box and line record.
namespace shape {
constexpr std::size_t kFlags = 0, kX = 4, kY = 6, kWidth = 8, kHeight = 10, kLineType = 12, kThickness = 14,
                      kColour = 20;
// kRectangle and kFilled are compared with the whole flag word, not tested as bits. White, too,
// must match in all 32 bits of the colour field.
constexpr std::uint32_t kRectangle = 1, kFilled = 2, kWhite = 0x00FFFFFF;
}  // namespace shape

// Marks a text entry that uses the double-byte font; it decides which font commands are written.
constexpr std::uint16_t kEntrySample2Byte = 0x20;
// A data field's longest text in the device's code page.
constexpr std::size_t kMaxFieldBytes = 600;
// The one-byte count of the ESC/POS barcode command.
constexpr std::size_t kMaxCountedData = 255;

RecordView recordOf(const LoadedFormat& f, const FmtObjectEntry& e)
{
    return RecordView(f.file.data, e.recordOffset, e.recordSize);
}

// Bytes behind a record's fixed part, as many as its length field says and
// the record holds.
std::string tailOf(const RecordView& r, std::size_t fixedPart, std::size_t length)
{
    const std::string_view all = r.bytes();
    // substr() throws when it starts past the end, so a record shorter than its fixed part is
    // answered here with empty text. A length that is too large is harmless: a 71-byte record with
    // a fixed part of 64 gives 7 bytes even when its field says 10.
    if (fixedPart >= all.size()) return {};
    return std::string(all.substr(fixedPart, length));
}

int dotsOf(int v, int density)
{
    // Sums such as x + width can leave the 16-bit range. Clamping before the cast turns 40000 into
    // 32767, where the cast alone would wrap it to -25536.
    return fonts::dots(static_cast<std::int16_t>(std::clamp(v, -32768, 32767)), density);
}

std::string stripQuotes(std::string s)
{
    // Takes at most one quote from each end. The second test is made on the shortened text, so a
    // field that is a single quote becomes empty.
    if (!s.empty() && s.front() == '\'') s.erase(0, 1);
    if (!s.empty() && s.back() == '\'') s.pop_back();
    return s;
}

// The copy count of a field: quotes dropped, read as a decimal number. An
// empty field (an empty line, a line ending in a comma) asks for no count
// and leaves the one copy.
long copiesOf(const std::string& utf8Field)
{
    const std::string digits = stripQuotes(platform::text::cp932(utf8Field));
    if (digits.empty()) return 1;
    // Reading stops at the first character that is no digit, so "3x" gives 3. Text without a
    // number gives 0, unlike the empty field, and the caller receives it as it is.
    return std::strtol(digits.c_str(), nullptr, 10);
}

// Printable bytes and whole double-byte pairs only: a control byte in a
// field would be a printer command of its own.
bool printable(std::string_view cp932)
{
    for (std::size_t i = 0; i < cp932.size();) {
        const auto b = static_cast<std::uint8_t>(cp932[i]);
        if (platform::text::isLeadByte(b)) {
            // A lead byte at the very end, or one followed by no valid trail byte, fails: the
            // printer would take the next command byte as the second half of the character.
            if (i + 1 >= cp932.size() || !platform::text::isTrailByte(static_cast<std::uint8_t>(cp932[i + 1])))
                return false;
            i += 2;
            continue;
        }
        // Past the lead bytes, what may stand alone is ASCII from 0x20 to 0x7E and the half-width
        // katakana. 0x80, 0xA0 and 0xFD upwards are neither.
        if (b < 0x20 || b == 0x7F || b == 0x80 || b == 0xA0 || b >= 0xFD) return false;
        ++i;
    }
    return true;
}

std::string refusedFieldText(std::size_t field)
{
    // The message has 45 characters of three UTF-8 bytes, 135 in all. With the longest 64-bit
    // number, 20 digits, and the final zero it needs 156 bytes, so a longer wording needs a larger
    // buffer.
    char text[160];
    std::snprintf(text, sizeof text, "データ行の%zu番目の項目に印字できない文字（制御文字など）があります。データを直してください。",
                  field);
    return text;
}

// A data field in CP932 (cut to 600 bytes); nothing when it holds a byte
// no printer may be given.
std::optional<std::string> checkedField(const std::string& utf8, bool stripped)
{
    // The limit counts CP932 bytes, so the conversion comes first. Quotes still count towards the
    // 600 because they are dropped after the cut, and the check comes last so that it sees exactly
    // the bytes that will be sent.
    std::string f(platform::text::cutBytes(platform::text::cp932(utf8), kMaxFieldBytes));
    if (stripped) f = stripQuotes(std::move(f));
    if (!printable(f)) return std::nullopt;
    return f;
}

// An input field laid into a text of T bytes: centred or right-aligned
// texts are padded in front, a longer field is cut.
std::string alignedField(const std::string& field, std::size_t length, unsigned alignment)
{
    if (field.size() >= length) return std::string(platform::text::cutBytes(field, length));
    const std::size_t d = length - field.size();
    // "AB" in a length of 7 leaves 5 free: right-aligned gets 5 spaces in front, centred 5 / 2 =
    // 2, any other alignment none. Nothing is added behind the text.
    const std::size_t pad = alignment == text::kRight ? d : alignment == text::kCentre ? d / 2 : 0;
    return std::string(pad, ' ') + field;
}

void put16(std::string& out, int v)
{
    // Low byte first, as the printers' 16-bit parameters expect. A negative value goes out in
    // two's complement: -1 becomes FF FF.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void putBytes(std::string& out, std::initializer_list<int> bytes)
{
    // The cast keeps the low eight bits, so a parameter that has to be limited must be limited
    // before it gets here.
    for (int b : bytes) out += static_cast<char>(b);
}

int narrowDots(int density, int moduleMicrometres)
{
    // The density is in dots per centimetre, 10000 micrometres. The division rounds up, so a
    // module above zero never becomes zero dots: at 80, 250 gives 29999 / 10000 = 2 and 260 gives
    // 30799 / 10000 = 3.
    return (density * moduleMicrometres + 9999) / 10000;
}

}  // namespace

// ---------------------------------------------------------------------------
// RZ text commands

namespace rz {
namespace {

// How an argument is written: positions and sizes as unsigned 16-bit
// values, the rest as signed numbers.
enum class Arg : char { Place = 'u', Number = 'n' };
// The values are indexes into kCommands. A new command needs its row at the same position there,
// which the static_assert below checks.
enum Op : std::uint8_t { LS, SG, SP, CD, CN, CL, SV, SR, KF, KG, DK, RF, RG, DR, BT, DC, DD, LT, DB, DL, FA, CA };
struct Command {
    Op op;
    const char* name;
    const char* args;  // one Arg letter per argument
};
constexpr std::array<Command, 22> kCommands = {{
    {LS, "LS", "nnn"},     {SG, "SG", "nn"},   {SP, "SP", "nnnnnnn"}, {CD, "CD", "nn"},   {CN, "CN", "n"},
    {CL, "CL", ""},        {SV, "SV", "n"},    {SR, "SR", "n"},       {KF, "KF", "nnnn"}, {KG, "KG", "nn"},
    {DK, "DK", "uu"},      {RF, "RF", "nnnn"}, {RG, "RG", "n"},       {DR, "DR", "uu"},   {BT, "BT", "nnnnnn"},
    {DC, "DC", "uu"},      {DD, "DD", "uuuun"}, {LT, "LT", "nnn"},    {DB, "DB", "uuuu"}, {DL, "DL", "uuun"},
    {FA, "FA", "uuuu"},    {CA, "CA", "uuuu"},
}};
static_assert([] {
    for (std::size_t i = 0; i < kCommands.size(); ++i)
        if (kCommands[i].op != i) return false;
    return true;
}());

// The option flag bits in the order "SP" writes them.
constexpr std::array<std::uint16_t, 7> kSpBits = {0x1, 0x8, 0x10, 0x20, 0x40, 0x4, 0x2};

// The macro file: every item ends with CR LF.
class Writer {
public:
    void item(std::string_view s)
    {
        out_ += s;
        out_ += "\r\n";
    }
    // Values must come in the order of the command's argument letters and must not outnumber them,
    // since each value looks up its own letter.
    void command(Op op, std::initializer_list<int> values) { item(line(op, values)); }
    // A draw command: its anchor, then the data in quotes or "?" when each
    // call brings it.
    void draw(Op op, int p, int q, const std::optional<std::string>& data)
    {
        std::string s = line(op, {p, q});
        s += data ? " '" + *data + "'" : std::string(" ?");
        item(s);
    }
    // Moves the text out, so it has to be the last call on a writer.
    std::string take() { return std::move(out_); }

private:
    static std::string line(Op op, std::initializer_list<int> values)
    {
        const Command& c = kCommands[op];
        std::string s = c.name;
        std::size_t i = 0;
        for (int v : values) {
            // A position is written as its unsigned 16-bit value: -5 goes out as 65531 in a DR
            // command but as -5 in an argument marked 'n'.
            const bool place = c.args[i++] == static_cast<char>(Arg::Place);
            s += ' ';
            s += std::to_string(place ? static_cast<int>(static_cast<std::uint16_t>(v)) : v);
        }
        return s;
    }
    std::string out_;
};

// Holds references, so the format and the font tables must outlive it. lh is the label height in
// dots; the objects subtract their y from it because the printer's y axis runs the opposite way to
// the format's.
struct Context {
    const LoadedFormat& f;
    const fonts::FontTables& fonts;
    int density;
    int lh;
    int dots(int v) const { return dotsOf(v, density); }
};

// Anchor of an object of extent e turned by r quarter turns.
std::pair<int, int> anchor(int r, int x, int yFromBottom, int e)
{
    // With extent 40 and the point (100, 200), the turns 0 to 3 give (100, 160), (140, 200), (100,
    // 240) and (60, 200). The mask makes a turn of 4 the same as none.
    switch (r & 3) {
    case 1: return {x + e, yFromBottom};
    case 2: return {x, yFromBottom + e};
    case 3: return {x - e, yFromBottom};
    default: return {x, yFromBottom - e};
    }
}

std::optional<std::string> dataOf(const FmtObjectEntry& e, std::string fixed)
{
    // Fixed data is written into the macro. For an input entry the empty result makes draw() write
    // "?", to be filled by the value that call() sends.
    if (e.source() == labelformat::kSourceFixed) return fixed;
    return std::nullopt;
}

void textObject(Writer& w, const Context& c, const FmtObjectEntry& e)
{
    const RecordView r = recordOf(c.f, e);
    const std::uint32_t flags = r.u32(text::kFlags);
    const int x = c.dots(r.i16(text::kX)), y = c.dots(r.i16(text::kY));
    const int turn = r.u16(text::kRotation);
    const int wp = r.u16(text::kWidthPercent), hp = r.u16(text::kHeightPercent);
    const bool reverse = flags & text::kReverse, vertical = flags & text::kVertical, bold = flags & text::kBold;
    // Reverse and rotation stay in force in the printer until changed, so both are switched back
    // at the end or the objects that follow would inherit them.
    if (reverse) w.command(SV, {1});
    if (turn != 0) w.command(SR, {90 * turn});
    const fonts::LookUp font = fonts::lookUp(c.fonts, r.text(text::kFace, text::kFaceBytes));
    // The font tables count from 0, the printer's font numbers from 1.
    const int number = static_cast<int>(font.index) + 1;
    Op drawOp;
    int v;
    if (e.flags & kEntrySample2Byte) {
        // The font's height scaled by the percentage, multiplied first to keep precision: 24 dots
        // at 150 percent are 36. It is the extent by which the anchor moves.
        const int g = fonts::kanjiHeight(c.fonts, font.index) * hp / 100;
        w.command(KF, {number, wp, hp, bold ? 1 : 0});
        w.command(KG, {c.dots(r.i16(text::kPitch)), vertical ? 1 : 0});
        drawOp = DK;
        // Vertical text is anchored at the point itself, without the height of a character.
        v = vertical ? 0 : g;
    } else {
        const bool numeric = e.flags & labelformat::kEntryNumeric;
        const int g = fonts::fileFontSize(c.fonts, font.index, numeric).height * hp / 100;
        w.command(RF, {number, wp, hp, numeric ? 1 : 0});
        w.command(RG, {c.dots(r.i16(text::kPitch))});
        drawOp = DR;
        v = g;
    }
    const auto [p, q] = anchor(turn, x, c.lh - y, v);
    // An entry with any other source sets its font but draws nothing.
    if (e.source() == labelformat::kSourceFixed || e.source() == labelformat::kSourceInput)
        w.draw(drawOp, p, q, dataOf(e, tailOf(r, text::kFixedPart, r.u16(text::kLength))));
    if (turn != 0) w.command(SR, {0});
    if (reverse) w.command(SV, {0});
}

// Code 128 data starts with a code set and ends with ^s.
std::string code128(std::string data)
{
    // "12" becomes "^a12^s", while "^b12" keeps its code set and becomes "^b12^s". Marks that are
    // already present are not doubled.
    if (!data.ends_with("^s")) data += "^s";
    if (!data.starts_with("^a") && !data.starts_with("^b") && !data.starts_with("^c")) data = "^a" + data;
    return data;
}

void barcodeObject(Writer& w, const Context& c, const FmtObjectEntry& e)
{
    const RecordView r = recordOf(c.f, e);
    const std::uint32_t flags = r.u32(code::kFlags);
    const int turn = r.u16(code::kRotation);
    const std::uint8_t type = r.u8(code::kType);
    if (turn != 0) w.command(SR, {90 * (turn & 3)});
    const int n = narrowDots(c.density, r.u16(code::kModule));
    // The ratio is in tenths: a narrow bar of 2 dots with ratio 25 gives 50 / 10 = 5 dots.
    const int wide = n * r.u16(code::kRatio) / 10;
    const int h = c.dots(r.i16(code::kBarHeight));
    const bool withText = flags & (code::kTextBelow | code::kTextAbove);
    // When both flags are set, the text above the bars wins.
    const int position = flags & code::kTextAbove ? 2 : flags & code::kTextBelow ? 1 : 0;
    w.command(BT, {type + 1, n, wide, h, flags & code::kCheckDigit ? 1 : 0, position});
    // The readable line takes space of its own, so it is added to the bar height for the anchor;
    // without it the bars would sit too low by that line.
    const int t = withText ? c.dots(28) : 0;
    const auto [p, q] = anchor(turn, c.dots(r.i16(code::kX)), c.lh - c.dots(r.i16(code::kY)), h + t);
    if (e.source() == labelformat::kSourceFixed || e.source() == labelformat::kSourceInput) {
        std::string data = tailOf(r, code::kFixedPart, r.u16(code::kLength));
        if (type == code::kCode128) data = code128(std::move(data));
        w.draw(DC, p, q, dataOf(e, std::move(data)));
    }
    if (turn != 0) w.command(SR, {0});
}

void shapeObject(Writer& w, const Context& c, const FmtObjectEntry& e)
{
    const RecordView r = recordOf(c.f, e);
    const std::uint32_t flags = r.u32(shape::kFlags);
    const bool white = r.u32(shape::kColour) == shape::kWhite;
    const int x = r.i16(shape::kX), y = r.i16(shape::kY), width = r.i16(shape::kWidth), height = r.i16(shape::kHeight);
    const int thickness = c.dots(r.i16(shape::kThickness));
    // A line with exactly this flag value runs from point to point and may slant, so its two ends
    // are sent as they are. All other lines go on as horizontal or vertical strokes.
    if (e.kind() == labelformat::kKindLine && flags == shape::kFilled) {
        if (white) w.command(SV, {1});
        w.command(DD, {c.dots(x), c.lh - c.dots(y), c.dots(x + width), c.lh - c.dots(y + height), thickness});
        if (white) w.command(SV, {0});
        return;
    }
    // A negative width means the object extends to the left of x, so the left edge is x + width,
    // but not below 0: x = 100 with width -30 starts at 70, x = 20 starts at 0. The width itself
    // is sent as a positive number.
    const int bx = width >= 0 ? c.dots(x) : c.dots(std::max(x + width, 0));
    const int wd = c.dots(width >= 0 ? width : -width);
    const int hd = c.dots(height >= 0 ? height : -height);
    // The corner depends on the sign of the height. With lh 240, y 40 and a height of 80 dots, a
    // positive height gives 240 - 40 - 80 = 120 and a negative one 200.
    const int by = height >= 0 ? c.lh - c.dots(y) - hd : c.lh - c.dots(y);
    // A filled area chooses its colour by the command, CA for white and FA for everything else, so
    // it needs no reverse setting.
    if (flags == shape::kFilled) {
        w.command(white ? CA : FA, {bx, by, wd, hd});
        return;
    }
    if (white) w.command(SV, {1});
    w.command(LT, {r.u8(shape::kLineType) + 1, 1, thickness});
    // A rectangle gets both sides. Otherwise any width makes a horizontal stroke, and the height
    // counts only when the width is zero dots.
    if (flags == shape::kRectangle)
        w.command(DB, {bx, by, wd, hd});
    else if (wd != 0)
        w.command(DL, {bx, by, wd, 0});
    else
        w.command(DL, {bx, by, hd, 1});
    if (white) w.command(SV, {0});
}

}  // namespace

std::string macro(const LoadedFormat& f, const fonts::FontTables& fonts)
{
    const labelformat::FmtHeader& h = f.file.header;
    const Context c{.f = f, .fonts = fonts, .density = f.headDensity, .lh = dotsOf(h.sheetHeight, f.headDensity)};
    Writer w;
    // The item brings its own line end in addition to the one item() adds, which produces the
    // blank line after the opening.
    w.item("{ AR\r\n");
    // call() builds the same "M_" name from the same base name; change one and the printer no
    // longer finds the macro.
    w.item("DM 'M_" + platform::text::cp932(f.baseName) + "'");
    w.item("{");
    w.command(LS, {h.sheetWidth / 10, h.sheetHeight / 10, h.labelGap / 10});
    w.command(SG, {c.dots(h.leftMargin), c.dots(h.topMargin)});
    // Each option bit becomes a separate 0 or 1 in the order of kSpBits. Option flags of 0x6 give
    // 0 0 0 0 0 1 1.
    std::array<int, 7> sp{};
    for (std::size_t i = 0; i < kSpBits.size(); ++i) sp[i] = h.condition.optionFlags & kSpBits[i] ? 1 : 0;
    w.command(SP, {sp[0], sp[1], sp[2], sp[3], sp[4], sp[5], sp[6]});
    w.command(CD, {h.condition.speed, h.condition.contrast});
    w.command(CN, {h.condition.cutCount});
    w.command(CL, {});
    for (const FmtObjectEntry& e : f.file.entries) {
        // An entry that is not drawn leaves no "?" in the macro. call() has to skip the same
        // entries, or every value after them would land in the wrong object.
        if (!(e.flags & labelformat::kEntryDrawn)) continue;
        switch (e.kind()) {
        case labelformat::kKindText: textObject(w, c, e); break;
        case labelformat::kKindBarcode: barcodeObject(w, c, e); break;
        case labelformat::kKindBox:
        case labelformat::kKindLine: shapeObject(w, c, e); break;
        default: break;
        }
    }
    w.item("}\r\n");
    w.item("}");
    return w.take();
}

// With two drawn fields, the line "A,B,3" becomes the macro name followed by " A B", then "PL 3"
// on its own line. The printer fills the question marks in the order of the values, so fieldTable
// has to list the input entries in the order in which macro() draws them.
Built call(const LoadedFormat& f, std::string_view line)
{
    Built b;
    b.bytes = "M_" + platform::text::cp932(f.baseName);
    FieldSplitter fields(line, ',');
    std::size_t n = 0;
    for (std::optional<std::string> raw; (raw = fields.next()); ++n) {
        if (n >= f.fieldTable.size()) {
            // Every field past the table is read as the copy count, so when several follow, the
            // last one stands.
            b.copies = copiesOf(*raw);
            continue;
        }
        const std::optional<std::string> field = checkedField(*raw, false);
        if (!field) return {.error = refusedFieldText(n + 1)};
        // A field of an undrawn entry is still checked and still uses up its place in the line,
        // but its value is not sent.
        if (f.file.entries[f.fieldTable[n]].flags & labelformat::kEntryDrawn) b.bytes += " " + *field;
    }
    // splitPrintFile() recognises the end of a label by this line, so it has to stay the last one
    // and keep its "PL " start.
    b.bytes += "\r\nPL " + std::to_string(b.copies) + "\r\n";
    b.ok = true;
    return b;
}

std::string printFile(const std::vector<std::string>& calls)
{
    // The same braces are taken off and put back by splitPrintFile(); the two have to change
    // together.
    std::string out = "{\r\n";
    for (const std::string& c : calls) out += c;
    return out + "}\r\n";
}

std::optional<std::vector<std::string>> splitPrintFile(std::string_view file, std::size_t maxBytes)
{
    // A file within the limit is returned whole, without a look at its form. Only a longer one
    // needs the braces and count lines checked below.
    if (file.size() <= maxBytes) return std::vector<std::string>{std::string(file)};
    constexpr std::string_view open = "{\r\n", close = "}\r\n", copies = "PL ";
    if (!file.starts_with(open) || !file.ends_with(close)) return std::nullopt;
    std::string_view body = file.substr(open.size(), file.size() - open.size() - close.size());
    // The labels: each ends with its copy count line.
    std::vector<std::string_view> labels;
    std::size_t start = 0, pos = 0;
    // Goes line by line. A line starting with "PL " closes the label that began at start, and the
    // next label begins right behind it.
    while (pos < body.size()) {
        std::size_t end = body.find("\r\n", pos);
        end = end == std::string_view::npos ? body.size() : end + 2;
        if (body.substr(pos, copies.size()) == copies) {
            labels.push_back(body.substr(start, end - start));
            start = end;
        }
        pos = end;
    }
    // Bytes left after the last count line belong to no complete label, so the file cannot be
    // divided.
    if (start != body.size()) return std::nullopt;
    std::vector<std::string> blocks;
    std::string block;
    for (std::string_view label : labels) {
        // A label is never cut in two. One that exceeds the limit even alone in its braces makes
        // the whole split fail.
        if (open.size() + label.size() + close.size() > maxBytes) return std::nullopt;
        // Blocks are filled in order until the next label no longer fits. With a limit of 40 and
        // labels of 15 bytes, two make 6 + 30 = 36; a third would make 51, so it opens a new
        // block.
        if (!block.empty() && open.size() + block.size() + label.size() + close.size() > maxBytes) {
            blocks.push_back(std::string(open) + block + std::string(close));
            block.clear();
        }
        block += label;
    }
    if (!block.empty()) blocks.push_back(std::string(open) + block + std::string(close));
    return blocks;
}

}  // namespace rz

// ---------------------------------------------------------------------------
// The portable printer's page mode and the Star printer's line mode share the
// walk over the object table: each input entry takes the next field whether
// it is printed or not, and the field after the last gives the copies.

namespace {

// Writes one entry into out; false with error set when it cannot.
using EntryWriter = bool (*)(void* state, std::string& out, const FmtObjectEntry& e, const RecordView& r,
                             const std::string* field, std::string& error);

// state is passed through to write untouched, so it must point to the type that the writer casts
// it to, or be null when the writer ignores it.
Built walk(const LoadedFormat& f, std::string_view line, std::string head, std::string_view end, void* state,
           EntryWriter write)
{
    Built b;
    b.bytes = std::move(head);
    FieldSplitter fields(line, ',');
    std::size_t n = 0;
    for (const FmtObjectEntry& e : f.file.entries) {
        std::optional<std::string> field;
        if (e.source() == labelformat::kSourceInput) {
            // A line with too few fields gives empty text for the missing ones instead of failing.
            // Quotes around a field are dropped here, whereas the RZ call sends them on.
            field = checkedField(fields.next().value_or(""), true);
            if (!field) return {.error = refusedFieldText(++n)};
            ++n;
        }
        // The writer tells input from other sources by the pointer: null means that the record's
        // own bytes are to be used.
        if (!write(state, b.bytes, e, recordOf(f, e), field ? &*field : nullptr, b.error)) return {.error = b.error};
    }
    b.bytes += end;
    // The count is only returned, not written into the bytes, so the caller has to repeat the job.
    // Fields behind the count are not read.
    if (const std::optional<std::string> count = fields.next()) b.copies = copiesOf(*count);
    b.ok = true;
    return b;
}

// The text bytes of a text entry: the record's own, or the field laid into
// the record's length.
std::string textBytes(const RecordView& r, const std::string* field)
{
    const std::size_t length = r.u16(text::kLength);
    if (!field) return tailOf(r, text::kFixedPart, length);
    // The alignment is taken from bits 2 to 4 of the flags. The record's own text, above, is used
    // as stored, without padding.
    return alignedField(*field, length, (r.u32(text::kFlags) >> 2) & 7);
}
std::string codeBytes(const RecordView& r, const std::string* field)
{
    const std::size_t length = r.u16(code::kLength);
    if (!field) return tailOf(r, code::kFixedPart, length);
    // A short barcode field is not padded, because the spaces would be encoded in the bars.
    return std::string(platform::text::cutBytes(*field, length));
}
bool writesData(const FmtObjectEntry& e)
{
    return e.source() == labelformat::kSourceFixed || e.source() == labelformat::kSourceInput;
}
int times100(int percent)
{
    // Percentages become whole magnifications, rounded down but at least 1: 250 gives 2, and 50
    // gives 1.
    return std::max(percent / 100, 1);
}

}  // namespace

namespace portable {
namespace {

constexpr int kDensity = 80;

struct Page {
    const LoadedFormat& f;
    const fonts::FontTables& fonts;
    // Font choice for single-byte and double-byte text. Each text entry sets just one of the two
    // but sends both, so the other keeps what an earlier text chose.
    int a = 1, k = 1;  // kept from one text to the next
};

int barcodeLetter(std::uint8_t type)
{
    // The values are ASCII letters, the form of the ESC/POS barcode command in which a count byte
    // precedes the data instead of a zero ending it. Code 39 comes out of the default, as does
    // every type not listed.
    switch (type) {
    case 1: return 'F';
    case 2: return 'D';
    case 3: return 'C';
    case 4: return 'A';
    case 5: return 'G';
    case 14: return 'B';
    default: return 'E';
    }
}

bool entry(void* state, std::string& out, const FmtObjectEntry& e, const RecordView& r, const std::string* field,
           std::string& error)
{
    Page& page = *static_cast<Page*>(state);
    // walk() has already taken the field of an undrawn entry, so skipping it here does not shift
    // the later ones.
    if (!(e.flags & labelformat::kEntryDrawn)) return true;
    const labelformat::FmtHeader& h = page.f.file.header;
    const int pageW = dotsOf(h.sheetWidth, kDensity), pageL = dotsOf(h.sheetHeight, kDensity);
    if (e.kind() == labelformat::kKindBarcode) {
        if (!writesData(e)) return true;
        const int narrow = narrowDots(kDensity, r.u16(code::kModule));
        const int wide = (narrow * r.u16(code::kRatio) / 10) & 0xFF;
        const int bd = kDensity * r.i16(code::kBarHeight) / 100;
        // The height parameter is one byte and is capped at 255, while the position below goes by
        // the full height bd.
        const int bh = std::min(bd, 255);
        const int x0 = dotsOf(r.i16(code::kX), kDensity), y0 = dotsOf(r.i16(code::kY), kDensity);
        const bool down = r.u16(code::kRotation) == 2;
        // Only a half turn is told apart; any other rotation prints upright. On a page 400 dots
        // wide, an x of 40 becomes 360 when turned. The vertical position includes the bar height
        // because the bars stand on that line.
        const int x = down ? pageW - x0 : x0, y = down ? pageL + bd - y0 : bd + y0;
        const std::string data = codeBytes(r, field);
        // Tested before the first byte is written, since the count must fit in the single byte
        // that goes ahead of the data.
        if (data.size() > kMaxCountedData) {
            error = "バーコードのデータが255バイトを超えるため印字できません。データを短くしてください。";
            return false;
        }
        putBytes(out, {0x1D, 0x24});
        put16(out, y);
        putBytes(out, {0x1B, 0x24});
        put16(out, x);
        putBytes(out, {0x1D, 0x65, narrow & 0xFF, wide, 0x1D, 0x68, bh & 0xFF, 0x1D, 0x6B,
                       barcodeLetter(r.u8(code::kType)), static_cast<int>(data.size())});
        out += data;
        return true;
    }
    if (e.kind() != labelformat::kKindText) return true;
    const std::uint32_t flags = r.u32(text::kFlags);
    const fonts::LookUp font = fonts::lookUp(page.fonts, r.text(text::kFace, text::kFaceBytes));
    const int hp = r.u16(text::kHeightPercent);
    const bool twoByte = e.flags & kEntrySample2Byte;
    int height;
    if (twoByte) {
        height = fonts::kanjiHeight(page.fonts, font.index) * hp / 100;
        page.k = font.index == 1 ? 0 : 1;
    } else {
        const bool numeric = e.flags & labelformat::kEntryNumeric;
        height = fonts::fileFontSize(page.fonts, font.index, numeric).height * hp / 100;
        page.a = font.index != 0 ? 1 : 0;
    }
    // Bold is set or cleared for every text because page.a carries over; otherwise one bold text
    // would make the following ones bold.
    page.a = flags & text::kBold ? page.a | 0x08 : page.a & ~0x08;
    const int x0 = dotsOf(r.i16(text::kX), kDensity), y0 = dotsOf(r.i16(text::kY), kDensity);
    const bool down = r.u16(text::kRotation) == 2;
    const int x = down ? pageW - x0 : x0, y = down ? pageL - y0 + height : height + y0;
    const int w = times100(r.u16(text::kWidthPercent)), hh = times100(hp);
    // Width goes into the upper four bits and height into the lower four, each as magnification
    // less one and at most 4 times. 200 percent wide and 300 percent high give 1 * 16 + 2 = 18.
    const int size = (std::min(w, 4) - 1) * 16 + (std::min(hh, 4) - 1);
    putBytes(out, {0x1D, 0x24});
    put16(out, y);
    putBytes(out, {0x1B, 0x24});
    put16(out, x);
    // All modes are sent with every text, including the off values, so a text does not depend on
    // what the one before left set. The last pair switches the double-byte character mode on or
    // off.
    putBytes(out, {0x1B, 0x21, page.a, 0x1C, 0x21, page.k, 0x1D, 0x21, size, 0x1B, flags & text::kReverse ? 0x1E : 0x1F,
                   0x1B, 0x7B, down ? 1 : 0, 0x1C, twoByte ? 0x26 : 0x2E});
    if (writesData(e)) out += textBytes(r, field);
    return true;
}

}  // namespace

Built commands(const LoadedFormat& f, const fonts::FontTables& fonts, std::string_view line)
{
    const labelformat::FmtHeader& h = f.file.header;
    // Both bits must be set. Together they decide the mode byte, the gap and the closing command
    // of the page.
    const bool pageFlags = (h.condition.optionFlags & 0x6) == 0x6;
    // This literal contains no zero byte, at which it would end. Parameters that are or may be
    // zero are therefore appended by putBytes() and put16().
    std::string head = "\x1B\x40\x1C\x43\x01\x1D\x45\x03\x1C\x39\x6F\x1B\x4C";
    // The gap is cut to whole tens and taken at 8 dots each, with 63 as the limit: 45 gives 4 * 8
    // = 32.
    const int gap = pageFlags ? std::min(h.labelGap / 10 * 8, 63) : 0x10;
    putBytes(head, {0x1B, 0x63, pageFlags ? 0x45 : 0x44, 0x1D, 0x41, 0x00, gap, 0x1B, 0x57});
    // The print area follows as four 16-bit values: x, y, width, height. The x origin is what the
    // sheet leaves of 760, so a sheet of 500 starts at the dots of 260; y is zero.
    put16(head, dotsOf(760 - h.sheetWidth, kDensity));
    putBytes(head, {0x00, 0x00});
    put16(head, dotsOf(h.sheetWidth, kDensity));
    put16(head, dotsOf(h.sheetHeight, kDensity));
    Page page{.f = f, .fonts = fonts};
    return walk(f, line, std::move(head), pageFlags ? std::string_view("\x1D\x3C") : std::string_view("\x0C"), &page,
                entry);
}

}  // namespace portable

namespace star {
namespace {

constexpr int kDensity = 80;

int barcodeLetter(std::uint8_t type)
{
    switch (type) {
    case 1: return '5';
    case 2: return '2';
    case 3: return '3';
    case 4: return '1';
    case 5: return '8';
    case 14: return '0';
    default: return '4';
    }
}

int widthLetter(std::uint8_t type, int narrow, int ratio)
{
    const bool usual = narrow >= 2 && narrow <= 4;
    // Code 39 combines narrow width and ratio in one digit. Narrow bars of 2, 3 and 4 dots give
    // '1' to '3' at ratio 20, '4' to '6' at 25 and '7' to '9' at 30; 2 dots at 25 is 2 + 47 + 3 =
    // 52, the character '4'. Other widths fall back to a fixed digit.
    if (type == code::kCode39) return usual ? narrow + 47 + (ratio - 20) / 5 * 3 : '1';
    if (type == code::kItf) return '1';
    return usual ? narrow + 47 : '2';
}

bool entry(void*, std::string& out, const FmtObjectEntry& e, const RecordView& r, const std::string* field,
           std::string&)
{
    if (!(e.flags & labelformat::kEntryDrawn)) {
        // In line mode an undrawn entry still writes a line end, so this is how a format moves on
        // to the next line.
        out += "\r\n";
        return true;
    }
    if (e.kind() == labelformat::kKindText) {
        const std::uint32_t flags = r.u32(text::kFlags);
        putBytes(out, {0x1B, 0x1D, 0x41});
        put16(out, dotsOf(r.i16(text::kX), kDensity));
        // Magnification is sent as a digit, one less than the factor and at most 5, height before
        // width: 300 percent gives '2', and 600 percent or more gives '5'.
        const int h = std::min(times100(r.u16(text::kHeightPercent)) - 1, 5);
        const int w = std::min(times100(r.u16(text::kWidthPercent)) - 1, 5);
        putBytes(out, {0x1B, 0x24, e.flags & kEntrySample2Byte ? '1' : '0', 0x1B, 0x69, '0' + h, '0' + w, 0x1B,
                       flags & text::kBold ? 0x45 : 0x46, 0x1B, flags & text::kReverse ? 0x34 : 0x35});
        if (writesData(e)) out += textBytes(r, field);
        return true;
    }
    if (e.kind() != labelformat::kKindBarcode) return true;
    if (!writesData(e)) {
        out += '\x1E';
        return true;
    }
    const std::uint8_t type = r.u8(code::kType);
    const int narrow = narrowDots(kDensity, r.u16(code::kModule));
    const int bh = std::min(kDensity * r.i16(code::kBarHeight) / 100, 255);
    putBytes(out, {0x1B, 0x1D, 0x41});
    put16(out, dotsOf(r.i16(code::kX), kDensity));
    putBytes(out, {0x1B, 0x62, barcodeLetter(type), r.u32(code::kFlags) & code::kTextBelow ? '2' : '0',
                   widthLetter(type, narrow, r.u16(code::kRatio)), bh & 0xFF});
    out += codeBytes(r, field);
    // This byte ends the barcode data, so no count is sent and the length check of the portable
    // printer is not needed here.
    out += '\x1E';
    return true;
}

}  // namespace

Built commands(const LoadedFormat& f, std::string_view line)
{
    // Nothing carries over between the entries of this printer, so there is no state to pass. A
    // format without objects gives just the opening and closing commands.
    return walk(f, line, std::string("\x1B\x40\r\n"), "\x1B\x64\x33", nullptr, entry);
}

}  // namespace star

}  // namespace handheld::printing
