/*
 * Packs label formats into bytes for the tests, field by field at fixed offsets, and turns message
 * boxes back into their numbers. Small helpers read and write little-endian fields; above them,
 * functions make single objects, starting from the smallest record of a kind and adding a
 * data-source part, a caption or points. The objects are gathered in a Spec, and build lays that
 * out as header, entry table, data area and images, deriving the counts, sizes and offsets itself.
 * Nothing here validates its input, so a caller must size a record before writing into it.
 */
#include "fmt_builder.h"

#include "common/yvlib.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace labelformat::testing {

// Writes the low byte first. The string must already hold both bytes, since writing does not make
// it longer.
void put16(std::string& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// Needs text.size() + 1 bytes from the offset on: "ABC" at 128 fills a record of 132 bytes to its
// end. Whatever stood behind the NUL stays.
void putText(std::string& b, std::size_t at, const std::string& text)
{
    std::memcpy(b.data() + at, text.data(), text.size());
    b[at + text.size()] = '\0';
}

std::uint16_t get16(const std::string& b, std::size_t at)
{
    // The casts to an unsigned byte keep a char of 0x80 or more from being sign-extended, which
    // would set all the bits above it.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

std::uint32_t get32(const std::string& b, std::size_t at)
{
    // Widened before the shift, because a 16-bit value is promoted to int and one of 0x8000 or
    // more would be shifted into the sign bit.
    return get16(b, at) | static_cast<std::uint32_t>(get16(b, at + 2)) << 16;
}

// The head density of every built header (dots per 10 mm) and the module
// a 2-D code takes there.
namespace {
constexpr std::uint8_t kHeadDensity = 80, kModuleDots = 2;
}  // namespace

// Bytes of a record that come before its data-source part, indexed by kind. withPart cuts a record
// to this size and appends the part, so a kind with 0 here would lose its whole record there.
const std::uint16_t kFixedPart[32] = {0, 128, 64, 0,   128, 128, 32, 0, 128, 128, 128, 0,  0,  128, 0, 192,
                                      0, 192, 0,  128, 64,  64,  2,  0, 18,  0,   64,  92, 14, 0,   0, 0};

// Size of the smallest record by kind, before any data. It can exceed the fixed part: a date has
// 128 fixed bytes and a length word, which makes 130.
const std::uint16_t kLayout[32] = {0, 128, 64, 64,  130, 161, 32, 128, 148, 140, 130, 128, 128, 170, 33, 64,
                                   6, 64,  64, 129, 64,  64,  26, 0,   304, 26,  64,  92,  14,  33,  33, 3};

// Raises a wanted size to the kind's minimum, so a text of 100 becomes 128 and one of 138 stays.
// Kind 16 has one size, and a wish for 100 still gives 6.
std::size_t layoutSize(std::uint8_t kind, std::size_t wanted)
{
    return kind == 16 ? kLayout[kind] : std::max<std::size_t>(wanted, kLayout[kind]);
}

std::string placed(std::size_t size, std::int16_t x, std::int16_t y)
{
    std::string r(size, '\0');
    // The position takes bytes 4 to 7. A shorter record, such as the 6 bytes of kind 16, has no
    // room for it and stays all zeros.
    if (size >= 8) {
        put16(r, 4, static_cast<std::uint16_t>(x));
        put16(r, 6, static_cast<std::uint16_t>(y));
    }
    return r;
}

std::string build(const Spec& spec)
{
    std::string data;
    std::string table;
    for (const Object& o : spec.objects) {
        std::string e(16, '\0');
        put16(e, 0, o.kindSource);
        put16(e, 2, o.flags);
        put16(e, 4, o.dataLength);
        // The field has 16 bits, so a record must not exceed 65535 bytes; a longer one would be
        // appended whole but have a truncated size in its entry.
        put16(e, 6, static_cast<std::uint16_t>(o.record.size()));
        // The offset is the length of the data so far, so it must be taken before the record is
        // appended: records of 128 and 64 bytes get the offsets 0 and 128. An entry without kind
        // and source gets 0.
        put32(e, 8, static_cast<std::uint32_t>(o.kindSource ? data.size() : 0));
        e[12] = static_cast<char>(o.option);
        table += e;
        data += o.record;
    }
    std::string h(1024, '\0');
    h[0] = 'F';
    h[1] = '3';
    put16(h, 2, static_cast<std::uint16_t>(spec.objects.size()));
    // Counts header, table and data area. The images appended at the end are left out, which lets
    // a test find the first image's length at exactly this offset.
    put32(h, 4, static_cast<std::uint32_t>(1024 + table.size() + data.size()));
    if (!spec.password.empty()) putText(h, 8, spec.password);
    put32(h, 32, static_cast<std::uint32_t>(data.size()));
    put16(h, 36, spec.sheetWidth);
    put16(h, 38, spec.sheetHeight);
    put32(h, 40, static_cast<std::uint32_t>(spec.counter1));
    put32(h, 44, static_cast<std::uint32_t>(spec.counter2));
    put32(h, 48, 1);
    put32(h, 52, 1);
    put32(h, 64, 9999);
    put32(h, 68, 9999);
    put16(h, 72, spec.rows);
    put16(h, 74, spec.columns);
    // The row of the inserted label, -1 when there is none.
    std::uint16_t inserted = 0xFFFF;
    // The mask drops the source bits, and the first match wins. In the fixture of all kinds this
    // is row 29.
    for (std::size_t i = 0; i < spec.objects.size(); ++i)
        if ((spec.objects[i].kindSource & 0x1F) == 31) {
            inserted = static_cast<std::uint16_t>(i);
            break;
        }
    put16(h, 86, inserted);
    // Three fields of 256 bytes fill 88 to 855, and the printer type follows at 856. A link's text
    // must leave room in its field for the NUL, the 20 bytes of the user and the password with its
    // own NUL.
    for (std::size_t l = 0; l < spec.links.size() && l < 3; ++l) {
        std::size_t at = 88 + 256 * l;
        putText(h, at, spec.links[l]);
        std::size_t user = at + spec.links[l].size() + 1;
        putText(h, user, "user" + std::to_string(l + 1));
        putText(h, user + 20, "pw" + std::to_string(l + 1));
    }
    put16(h, 856, spec.printerType);
    put16(h, 858, spec.speed);
    put16(h, 860, spec.contrast);
    put16(h, 862, 1);
    h[864] = 1;
    h[865] = kHeadDensity;
    put16(h, 868, spec.optionValue);
    put16(h, 872, spec.secondOptionValue);
    put32(h, 876, 0x2034);
    put16(h, 882, 1);
    h[884] = static_cast<char>(spec.marker);
    h[885] = 100;
    putText(h, 888, "Label printer");
    std::string out = h + table + data;
    for (const std::string& image : spec.images) {
        // Each image is preceded by its length in four bytes, which is how a reader finds the next
        // one.
        std::string n(4, '\0');
        put32(n, 0, static_cast<std::uint32_t>(image.size()));
        out += n + image;
    }
    return out;
}

// Makes an uncompressed 24-bit bitmap: 54 bytes of headers, then the pixel rows. All rows are
// alike, and their bytes count up from the shade, wrapping at 256, so images of different shade or
// size differ.
std::string bmp(int width, int height, std::uint8_t shade)
{
    // Rows are padded to a multiple of four bytes: a width of 2 takes 6 bytes and becomes 8, a
    // width of 4 takes exactly 12. A 2 by 2 image is therefore 54 + 16 = 70 bytes long.
    const int row = (width * 3 + 3) / 4 * 4;
    std::string b(54 + static_cast<std::size_t>(row) * height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, 24);
    put32(b, 34, static_cast<std::uint32_t>(row * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            b[54 + static_cast<std::size_t>(y * row + x)] = static_cast<char>(shade + x);
    return b;
}

namespace {

// The common start of the objects here: a zeroed record placed at 100, 300. Records below 8 bytes
// come back without a position.
Object object(std::uint8_t kind, std::uint16_t source, std::size_t size)
{
    Object o;
    o.kindSource = static_cast<std::uint16_t>(kind | source);
    o.flags = 0x80;
    o.record = placed(size, 100, 300);
    return o;
}

}  // namespace

std::string textRecord(const TextFields& f)
{
    std::string r(128, '\0');
    put32(r, 0, f.flags);
    put16(r, 4, static_cast<std::uint16_t>(f.x));
    put16(r, 6, static_cast<std::uint16_t>(f.y));
    // A face name is cut to 31 characters, so a NUL remains at byte 43 in front of the size at 44.
    // The replaced and the inserted length are equal, which keeps the record at 128 bytes and the
    // later offsets valid.
    r.replace(12, std::min<std::size_t>(f.face.size(), 31), f.face.substr(0, 31));
    put16(r, 44, f.size);
    put16(r, 46, f.rotation);
    put16(r, 56, f.widthScale);
    put16(r, 58, f.heightScale);
    put16(r, 60, static_cast<std::uint16_t>(f.charPitch));
    put16(r, 62, static_cast<std::uint16_t>(f.linePitch));
    put16(r, 64, f.charsPerLine);
    put16(r, 66, f.length);
    r[88] = static_cast<char>(f.pattern);
    r[89] = static_cast<char>(f.charset);
    return r;
}

// Gives the 64 bytes of the fixed part alone; the encoded data or references are not part of the
// result.
std::string codeRecord(const CodeFields& f)
{
    std::string r(64, '\0');
    put32(r, 0, f.flags);
    put16(r, 4, static_cast<std::uint16_t>(f.x));
    put16(r, 6, static_cast<std::uint16_t>(f.y));
    put16(r, 12, f.rotation);
    put16(r, 14, f.separator);
    r[16] = static_cast<char>(f.type);
    r[17] = static_cast<char>(f.checkMethod);
    put16(r, 18, f.ratio);
    put16(r, 20, f.module);
    put16(r, 22, f.barHeight);
    put16(r, 24, f.length);
    put16(r, 32, f.textOffset);
    put16(r, 48, f.reductionFirst);
    put16(r, 50, f.reductionSecond);
    put16(r, 52, f.segments);
    return r;
}

// Kinds that carry a value switch to the fixed source with one more byte, the NUL of an empty text
// or path: 129 for a text, 65 for a code, 33 for an image. Kinds without a case below keep the
// zeroed layout size and source 0x80.
Object smallest(std::uint8_t kind)
{
    Object o = object(kind, 0x80, kLayout[kind]);
    // The data items lie nowhere on the label: their records start with
    // fields of their own, not with a position.
    static constexpr std::uint8_t kUnplaced[] = {14, 16, 22, 25, 27, 28, 29, 30, 31};
    // Needed because the same bytes mean something else in these kinds. A split cell, kind 27, has
    // its cell count at byte 4, where the x position of 100 would read as a hundred cells.
    if (std::find(std::begin(kUnplaced), std::end(kUnplaced), kind) != std::end(kUnplaced))
        o.record.assign(kLayout[kind], '\0');
    switch (kind) {
        case 1:  // an empty fixed text: its NUL alone
            o = object(kind, 0x00, 129);
            put32(o.record, 0, kTextFixedFlag);
            break;
        case 2:  // Code 39 of an empty fixed text
            o = object(kind, 0x00, 65);
            put16(o.record, 18, 25);
            put16(o.record, 20, 254);
            put16(o.record, 22, 100);
            break;
        case 20:  // a 2-D code of an empty fixed text, modules of 2 dots
        case 21:
        case 26:
            o = object(kind, 0x00, 65);
            put16(o.record, 18, 25);
            // A density of 80 dots per 10 mm makes a dot 0.125 mm wide, so two dots are 0.25 mm
            // and the field gets 2 * 10000 / 80 = 250.
            put16(o.record, 20, kModuleDots * 10000 / kHeadDensity);
            put16(o.record, 22, 100);
            o.record[39] = kModuleDots;
            break;
        case 3:  // shapes of the thinnest line the line dialog takes, 0.1 mm
        case 15:
        case 17:
            put16(o.record, 14, 1);
            break;
        case 4:  // an empty date-time format: its length word alone
            put16(o.record, 128, 2);
            // The length word counts itself, so 2 means that no format follows.
            break;
        case 5:
            put16(o.record, 159, 2);
            break;
        case 6:  // an empty path
            o = object(kind, 0x00, 33);
            break;
        case 16:  // random digits: no source object needed
            o.record[2] = 12;
            o.flags = 0x480;
            o.dataLength = 4;
            break;
        case 18:
            put16(o.record, 14, 1);
            put16(o.record, 18, 3600);
            break;
        default:
            break;
    }
    return o;
}

namespace {

// The names become the names of the size cases. An empty name, as for 0 and 23, makes
// recordSizeCases leave the kind out.
constexpr const char* kKindNames[32] = {"",
                                        "text",
                                        "barcode",
                                        "box",
                                        "date",
                                        "period",
                                        "image",
                                        "counter",
                                        "computed",
                                        "increment",
                                        "total",
                                        "print_number",
                                        "unit_number",
                                        "callout",
                                        "history",
                                        "line",
                                        "function",
                                        "circle",
                                        "polygon",
                                        "scale",
                                        "qr_code",
                                        "pdf417",
                                        "item_jump",
                                        "",
                                        "sub_label",
                                        "conditional",
                                        "data_matrix",
                                        "split_cell",
                                        "repeat",
                                        "return_data",
                                        "sub_label_member",
                                        "inserted_label"};

// A value kind with its data-source part: source bits and the part.
Object withPart(std::uint8_t kind, std::uint16_t source, const std::string& part)
{
    Object o = smallest(kind);
    o.kindSource = static_cast<std::uint16_t>(kind | source);
    // Cuts off the NUL that smallest adds for an empty text, so that the part starts right behind
    // the fixed bytes: a text goes from 129 to 128 and, with a reference of two bytes, to 130.
    o.record.resize(kFixedPart[kind]);
    // The flag marks a fixed text, so it has to go when the value comes from another source.
    if (source != 0x00) put32(o.record, 0, get32(o.record, 0) & ~kTextFixedFlag);
    o.record += part;
    return o;
}

// The caption is a text's 128-byte fixed part, with a kind word of its own that repeats the
// source, set behind the 64 bytes of the shape. Together they are the 192 fixed bytes of lines and
// circles, and the part follows them.
Object captioned(std::uint8_t kind, std::uint16_t source, const std::string& part)
{
    Object o = smallest(kind);
    o.kindSource = static_cast<std::uint16_t>(kind | source);
    put32(o.record, 0, 0x10);
    std::string caption(128, '\0');
    put16(caption, 0, static_cast<std::uint16_t>(1 | source));
    put16(caption, 2, 100);
    o.record += caption + part;
    return o;
}

}  // namespace

std::vector<SizeCase> recordSizeCases()
{
    std::vector<SizeCase> cases;
    for (std::uint8_t kind = 1; kind < 32; ++kind)
        if (kKindNames[kind][0]) cases.push_back({kKindNames[kind], smallest(kind)});
    // The lengths are given because the constructor would otherwise stop at the first NUL. Both
    // begin with object number 1; combine holds five numbers, of which the last four are 0.
    const std::string refer("\x01\x00", 2), combine("\x01\x00\0\0\0\0\0\0\0\0", 10);
    cases.push_back({"text_input", withPart(1, 0x20, std::string(1, '\0'))});
    cases.push_back({"text_refer_object_only", withPart(1, 0x40, refer)});
    cases.push_back({"text_combine", withPart(1, 0x60, combine)});
    cases.push_back({"barcode_combine", withPart(2, 0x60, combine)});
    cases.push_back({"image_refer", withPart(6, 0x40, refer)});
    Object embedded = withPart(6, 0x00, std::string(145, '\0'));
    put32(embedded.record, 0, 0x20);
    embedded.dataLength = 144;
    cases.push_back({"image_embedded", embedded});
    cases.push_back({"line_caption", captioned(15, 0x00, std::string(1, '\0'))});
    cases.push_back({"circle_caption", captioned(17, 0x00, std::string(1, '\0'))});
    cases.push_back({"line_caption_refer", captioned(15, 0x40, refer)});
    cases.push_back({"circle_caption_combine", captioned(17, 0x60, combine)});
    Object date = smallest(4);
    // The literal is split because a hex escape takes in all hex digits that follow, and the 0
    // would become part of it.
    const std::string year(
        "\x1b"
        "0",
        2);
    // Two bytes for the word itself and two for the format behind it.
    put16(date.record, 128, 4);
    date.record += year;
    cases.push_back({"date_with_format", date});
    Object computed = smallest(8);
    computed.record[73] = computed.record[74] = 1;
    // The smallest record ends at 148, just where the expression starts, so it must grow before
    // putText writes there.
    computed.record.resize(398);
    putText(computed.record, 148, "1+2");
    cases.push_back({"computed_expression", computed});
    Object callout = smallest(13);
    callout.record[70] = 2;
    put16(callout.record, 128, 1);
    put16(callout.record, 130, 1);
    callout.record.resize(170 + 64, '\0');
    cases.push_back({"callout_two_keys", callout});
    // The older callout: one object number, its table path from 161.
    Object older = smallest(13);
    // Cutting the record to 162 leaves one byte at 161, the NUL of an empty path.
    older.record.resize(162);
    older.record[131] = '0';
    cases.push_back({"callout_older_layout", older});
    Object polygon = smallest(18);
    put16(polygon.record, 16, 3);
    // Adds the points (100, 100), (150, 180) and (200, 100) at four bytes apiece, which matches
    // the count of 3 at byte 16 and makes the record 64 + 12 = 76 bytes long.
    for (int i = 0; i < 3; ++i) {
        std::string point(4, '\0');
        put16(point, 0, static_cast<std::uint16_t>(100 + 50 * i));
        put16(point, 2, static_cast<std::uint16_t>(100 + 80 * (i % 2)));
        polygon.record += point;
    }
    cases.push_back({"polygon_three_points", polygon});
    Object split = smallest(27);
    put16(split.record, 4, 1);
    split.record.resize(92 + 90);
    cases.push_back({"split_cell_one_cell", split});
    return cases;
}

// The text comes first because object numbers count from 1, so the references to 1 in the size
// cases find an object to point at.
Spec behindAText(const Object& o)
{
    Spec s;
    s.objects = {smallest(1), o};
    // An embedded picture travels behind the data area.
    if ((o.kindSource & 0xFF) == 6 && (get32(o.record, 0) & 0x20)) s.images = {bmp(2, 2, 0)};
    return s;
}

// Tests rely on the order here: objects go by kind, which puts the first image at entry 5 and the
// inserted label at entry 29, and the second image follows at entry 30. The two bitmaps are listed
// in the order of those images.
Spec everyKind()
{
    Spec s;
    for (std::uint8_t kind = 1; kind < 32; ++kind) {
        if (kind == 23) continue;  // no object of that kind is ever made
        Object o = smallest(kind);
        if (kind == 1) {
            o = object(kind, 0x00, 132);
            put32(o.record, 0, kTextFixedFlag);
            putText(o.record, 128, "ABC");
            put16(o.record, 66, 3);
            o.dataLength = 3;
        }
        if (kind == 2) {
            o = object(kind, 0x40, 68);
            put16(o.record, 18, 25);
            put16(o.record, 20, 254);
            put16(o.record, 22, 100);
            put16(o.record, 24, 3);
            put16(o.record, 64, 1);  // refers to the text
            o.dataLength = 3;
        }
        if (kind == 6) {
            o = object(kind, 0x00, 32 + 145);
            put32(o.record, 0, 0x20);
            putText(o.record, 32, "C:\\Labels\\logo.bmp");
            o.dataLength = 144;
        }
        if (kind == 8) {
            o = object(kind, 0x80, 398);
            o.record[73] = 1;
            o.record[74] = 1;
            putText(o.record, 148, "#1+#2*3");
        }
        if (kind == 28) {
            o = object(kind, 0x80, 14);
            put16(o.record, 2, 1);
            put16(o.record, 4, 2);
        }
        s.objects.push_back(o);
    }
    // A second embedded image, last in the table.
    Object second = object(6, 0x00, 32 + 145);
    put32(second.record, 0, 0x20);
    putText(second.record, 32, "C:\\Labels\\mark.bmp");
    second.dataLength = 144;
    s.objects.push_back(second);
    s.images = {bmp(4, 3, 10), bmp(2, 2, 200)};
    s.links = {"[Source] Table", "C:\\Dat\\ITEM.DBS", "[Other] Sheet"};
    return s;
}

// Finds the first listed message whose text begins the box's text, so text added behind the
// message does not matter. The order of the list decides if one message begins like another. Gives
// 0 when none fits.
int boxNumber(const platform::ui::MessageRequest& box)
{
    for (int number : {40004, 40013, 40015, 40016, 40017, 40019, 40020, 40021, 40044, 40047, 40059, 40105,
                       40110, 40130, 40240, 40285, 40294, 40820, 40430, 40826, 40900, 50018, 50024, 50049}) {
        char text[512];
        // An empty string would count as the beginning of any text, so a number that loads nothing
        // must be passed over.
        if (LoadStringFnI(static_cast<std::uint16_t>(number), text, sizeof text) <= 0) continue;
        std::string utf8 = platform::text::utf8(text);
        if (box.text.compare(0, utf8.size(), utf8) == 0) return number;
    }
    return 0;
}

// Keeps the order in which the boxes were shown and puts 0 for one not recognised, so the result
// has as many elements as there were boxes.
std::vector<int> boxNumbers(const platform::ui::ScriptedResponder& r)
{
    std::vector<int> out;
    for (const auto& box : r.shown()) out.push_back(boxNumber(box));
    return out;
}

}  // namespace labelformat::testing
