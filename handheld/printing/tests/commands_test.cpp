// The command files of the three printer roads, byte for byte.
#include "handheld/commands.h"

#include "labelformat/fmt.h"
#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace handheld::printing {
namespace {

using labelformat::Record;

// A format in memory, object by object.
struct FormatBuilder {
    // Public so that tests can set header fields directly and pass the format to the command
    // builders.
    LoadedFormat f;
    // Sheet sizes and positions are in tenths of a millimetre, and dots are value x density / 100.
    // At density 120 the default length of 300 gives 360 dots; at density 80 it gives 240.
    explicit FormatBuilder(int density, std::uint16_t width = 500, std::uint16_t length = 300)
    {
        f.headDensity = density;
        f.baseName = "LBL";
        f.file.header.sheetWidth = width;
        f.file.header.sheetHeight = length;
    }
    // Adds an object of kind and source with a record of size bytes; the
    // record's fields are set by fill.
    template <class Fill>
    FormatBuilder& add(std::uint8_t kind, std::uint16_t source, std::uint16_t entryFlags, std::size_t size, Fill fill,
                       std::string tail = {})
    {
        labelformat::FmtObjectEntry e;
        // Kind and source share one 16-bit field, so their bits must not overlap.
        e.kindSource = static_cast<std::uint16_t>(kind | source);
        e.flags = entryFlags;
        // Taken before the append, when the end of the data is where the new record begins.
        e.recordOffset = static_cast<std::uint32_t>(f.file.data.size());
        // Covers the fixed part and the tail, since the text or barcode data follows its record
        // directly.
        e.recordSize = static_cast<std::uint16_t>(size + tail.size());
        // Zero bytes, so a field that fill leaves alone reads as 0.
        f.file.data.append(size, '\0');
        f.file.data += tail;
        // Made after both appends, so the range it is given already exists in the data.
        Record r(f.file.data, e.recordOffset, e.recordSize);
        fill(r);
        f.file.entries.push_back(e);
        f.file.header.objectCount = static_cast<std::uint16_t>(f.file.entries.size());
        // Rebuilt after each object because it is derived from the whole entry list.
        f.fieldTable = handheldFieldTable(f.file.entries);
        return *this;
    }
};

// Positions are in tenths of a millimetre, turn counts quarter turns (1 gives SR 90), and wp and
// hp are width and height in percent.
struct TextFields {
    std::int16_t x = 0, y = 0;
    std::uint16_t turn = 0, wp = 100, hp = 100;
    std::uint32_t flags = 0;
    std::string face = {};
    std::string text = {};
};
auto textFill(const TextFields& t)
{
    // Captures by value, so the lambda does not depend on the caller's temporary. The numbers are
    // byte offsets in the text record; the length is stored at 66, while the text itself follows
    // the 128-byte record as its tail.
    return [t](Record& r) {
        r.setU32(0, t.flags);
        r.setI16(4, t.x);
        r.setI16(6, t.y);
        r.setText(12, 32, t.face);
        r.setU16(46, t.turn);
        r.setU16(56, t.wp);
        r.setU16(58, t.hp);
        r.setU16(66, static_cast<std::uint16_t>(t.text.size()));
    };
}
FormatBuilder& addText(FormatBuilder& b, std::uint16_t source, std::uint16_t entryFlags, const TextFields& t)
{
    return b.add(labelformat::kKindText, source, entryFlags, 128, textFill(t), t.text);
}

// ratio is in tenths, so 25 makes the wide bar 2.5 times the narrow one. module is in thousandths
// of a millimetre: 250 at density 120 gives 3 dots, rounded up from exactly 3.0.
struct CodeFields {
    std::int16_t x = 0, y = 0;
    std::uint16_t turn = 0;
    std::uint8_t type = 0;
    std::uint16_t ratio = 25, module = 250;
    std::int16_t barHeight = 100;
    std::uint32_t flags = 0;
    std::string data = {};
};
FormatBuilder& addCode(FormatBuilder& b, std::uint16_t source, std::uint16_t entryFlags, const CodeFields& c)
{
    // Same layout idea as the text: 64 fixed bytes with the data length at offset 24, then the
    // data as the tail.
    return b.add(
        labelformat::kKindBarcode, source, entryFlags, 64,
        [c](Record& r) {
            r.setU32(0, c.flags);
            r.setI16(4, c.x);
            r.setI16(6, c.y);
            r.setU16(12, c.turn);
            r.setU8(16, c.type);
            r.setU16(18, c.ratio);
            r.setU16(20, c.module);
            r.setI16(22, c.barHeight);
            r.setU16(24, static_cast<std::uint16_t>(c.data.size()));
        },
        c.data);
}

constexpr std::uint16_t kDrawn = labelformat::kEntryDrawn;
constexpr std::uint16_t kFixed = labelformat::kSourceFixed, kInput = labelformat::kSourceInput;

std::string lines(std::initializer_list<const char*> items)
{
    std::string s;
    for (const char* i : items) s += std::string(i) + "\r\n";
    return s;
}

// --- RZ -------------------------------------------------------------------

TEST(RzMacro, NoPrintedObjectsLeavesTheLabelSetUp)
{
    // The one object lacks the drawn flag, so the closing brace follows CL directly. Sheet size
    // and gap are written in millimetres (500, 300 and 30 give 50 30 3), but the margins in dots:
    // -10 x 120 / 100 = -12 and 25 x 120 / 100 = 30.
    FormatBuilder b(120, 500, 300);
    b.f.file.header.labelGap = 30;
    b.f.file.header.leftMargin = -10;
    b.f.file.header.topMargin = 25;
    b.f.file.header.condition.speed = 4;
    b.f.file.header.condition.contrast = 2;
    b.f.file.header.condition.cutCount = 1;
    b.f.file.header.condition.optionFlags = 0x1 | 0x4 | 0x40;
    addText(b, kFixed, 0, {.text = "NOT"});
    EXPECT_EQ(rz::macro(b.f, {}),
              "{ AR\r\n\r\nDM 'M_LBL'\r\n{\r\n"
              "LS 50 30 3\r\nSG -12 30\r\nSP 1 0 0 0 1 1 0\r\nCD 4 2\r\nCN 1\r\nCL\r\n"
              "}\r\n\r\n}\r\n");
}

// The lines of the macro between the label set-up and the closing braces.
std::string objectLines(const LoadedFormat& f, const fonts::FontTables& fonts = {})
{
    const std::string m = rz::macro(f, fonts);
    // The 4 skips CL and its line end. The closing braces are searched from the back, so the
    // result is empty for a format without drawn objects.
    const std::size_t from = m.find("CL\r\n") + 4;
    return m.substr(from, m.rfind("}\r\n\r\n}") - from);
}

TEST(RzMacro, TextsByFontKindAndTurn)
{
    fonts::FontTables t;
    t.kanji[0] = platform::text::cp932("標準２４×２４");
    t.kanjiCount = 1;
    t.files[0] = {.name = "OCR", .alphanumeric = {10, 20}, .numeric = {8, 16}};
    t.fileCount = 1;
    // Lh = 360 dots; x 10.0 mm = 120 dots, y 5.0 mm = 60 dots.
    FormatBuilder kanji(120);
    // Turned by 90 degrees, the text moves right by the font height: x = 120 + 24 = 144, y = 360 -
    // 60 = 300. SR 0 must follow, or the turn would carry over to the next object.
    addText(kanji, kFixed, kDrawn | 0x20, {.x = 100, .y = 50, .turn = 1, .face = t.kanji[0], .text = "AB"});
    EXPECT_EQ(objectLines(kanji.f, t), lines({"SR 90", "KF 1 100 100 0", "KG 0 0", "DK 144 300 'AB'", "SR 0"}));

    // Input objects put ? where fixed ones put quoted text; the value comes later from the print
    // call.
    FormatBuilder file(120);
    addText(file, kInput, kDrawn | labelformat::kEntryNumeric,
            {.x = 100, .y = 50, .wp = 200, .hp = 150, .flags = 0x20 | 0x80, .face = "OCR"});
    // Numeric height 16 at 150 % gives 24; upright: Q = Lh - Y - 24.
    EXPECT_EQ(objectLines(file.f, t),
              lines({"SV 1", "RF 1 200 150 1", "RG 0", "DR 120 276 ?", "SV 0"}));

    // Text flag 0x40 sets the second KG value to 1 and needs no SR pair.
    FormatBuilder vertical(120);
    addText(vertical, kFixed, kDrawn | 0x20, {.x = 100, .y = 50, .flags = 0x40, .face = t.kanji[0], .text = "X"});
    EXPECT_EQ(objectLines(vertical.f, t), lines({"KF 1 100 100 0", "KG 0 1", "DK 120 300 'X'"}));
}

TEST(RzMacro, BarcodesGetTheirWidthsAndCode128Sets)
{
    // Data without a set prefix gets ^a in front, and ^s is added at the end. A prefix or ending
    // already in the data is not doubled.
    struct Case {
        const char* data;
        const char* written;
    } cases[] = {{"ABC", "'^aABC^s'"}, {"^bABC", "'^bABC^s'"}, {"^cAB^s", "'^cAB^s'"}};
    for (const Case& c : cases) {
        FormatBuilder b(120);
        addCode(b, kFixed, kDrawn, {.x = 100, .y = 50, .type = 8, .ratio = 25, .module = 250, .barHeight = 100,
                                    .flags = 1 | 2, .data = c.data});
        // narrow (120 x 250 + 9999) / 10000 = 3, wide 7, height 120, text 34.
        EXPECT_EQ(objectLines(b.f), lines({"BT 9 3 7 120 1 1", (std::string("DC 120 146 ") + c.written).c_str()}))
            << c.data;
    }
    // At 270 degrees the bar height and text line are taken from x instead of y: 360 - 120 - 34 =
    // 206. y is then plain 360 - 60 = 300.
    FormatBuilder turned(120);
    addCode(turned, kInput, kDrawn, {.x = 300, .y = 50, .turn = 3, .type = 2, .flags = 4});
    EXPECT_EQ(objectLines(turned.f), lines({"SR 270", "BT 3 3 7 120 0 2", "DC 206 300 ?", "SR 0"}));
}

TEST(RzMacro, BoxesAndLines)
{
    // Writes the shape record by byte offset. The 5 at offset 14 is the line width, half a
    // millimetre, which becomes the 6 dots at the end of LT and DD.
    auto shapeFill = [](std::uint32_t flags, std::int16_t x, std::int16_t y, std::int16_t w, std::int16_t h,
                        std::uint32_t colour) {
        return [=](Record& r) {
            r.setU32(0, flags);
            r.setI16(4, x);
            r.setI16(6, y);
            r.setI16(8, w);
            r.setI16(10, h);
            r.setU8(12, 2);
            r.setI16(14, 5);
            r.setU32(20, colour);
        };
    };
    // Boxes are given by their lower edge, counted from the bottom of the 360 dots: 360 - 120 - 60
    // = 180. A negative height moves the top up to 60 dots, so y = 360 - 60 - 60 = 240. A negative
    // width puts the left edge at -60 dots, which is written as 0 with the width kept at 120.
    // White fill uses CA and black fill FA.
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::uint32_t flags;
        std::int16_t x, y, w, h;
        std::uint32_t colour;
        std::string expected;
    } cases[] = {
        {"negativeWidth", labelformat::kKindBox, 1, 50, 100, -100, 50, 0, lines({"LT 3 1 6", "DB 0 180 120 60"})},
        {"negativeHeight", labelformat::kKindBox, 1, 50, 100, 100, -50, 0, lines({"LT 3 1 6", "DB 60 240 120 60"})},
        {"whiteFill", labelformat::kKindBox, 2, 50, 100, 100, 50, 0xFFFFFF, lines({"CA 60 180 120 60"})},
        {"blackFill", labelformat::kKindBox, 2, 50, 100, 100, 50, 0, lines({"FA 60 180 120 60"})},
        {"slanted", labelformat::kKindLine, 2, 50, 100, 100, 50, 0xFFFFFF,
         lines({"SV 1", "DD 60 240 180 180 6", "SV 0"})},
        {"horizontal", labelformat::kKindLine, 0, 50, 100, 100, 0, 0, lines({"LT 3 1 6", "DL 60 240 120 0"})},
        {"vertical", labelformat::kKindLine, 0, 50, 100, 0, 50, 0, lines({"LT 3 1 6", "DL 60 180 60 1"})},
    };
    // The slanted line runs from (60, 240) to (180, 180), as both ends are counted from the
    // bottom. Straight lines give a start, a length and a direction: 0 for horizontal, 1 for
    // vertical. The vertical one starts at its lower end, 360 - 120 - 60 = 180.
    for (const Case& c : cases) {
        FormatBuilder b(120);
        b.add(c.kind, kFixed, kDrawn, 64, shapeFill(c.flags, c.x, c.y, c.w, c.h, c.colour));
        EXPECT_EQ(objectLines(b.f), c.expected) << c.name;
    }
}

TEST(RzMacro, APositionPastTheLabelWrapsAsTheCommandWritesIt)
{
    // x = -10 becomes -12 dots, written as unsigned 16 bits: 65536 - 12 = 65524. y = 0 with no
    // font height leaves the full 360.
    FormatBuilder b(120);
    addText(b, kInput, kDrawn, {.x = -10, .y = 0});
    EXPECT_EQ(objectLines(b.f), lines({"RF 1 100 100 0", "RG 0", "DR 65524 360 ?"}));
}

TEST(RzPrint, CallsTakeThePrintedInputFieldsAndTheLastCount)
{
    // Three input objects take fields 1 to 3 of the line, and the fixed text takes none. The
    // second input object is not drawn, so x is read but left out of the call.
    FormatBuilder b(120);
    addText(b, kInput, kDrawn, {});
    addText(b, kFixed, kDrawn, {.text = "F"});
    addText(b, kInput, 0, {});  // not printed: its field is passed over
    addText(b, kInput, kDrawn, {});
    // The last field after the objects' own is the count, so 5,7 prints 7 and a missing count
    // prints 1. Quotes are written back where the value holds a comma. A line that ends early just
    // gives a shorter call.
    struct Case {
        const char* line;
        const char* call;
    } cases[] = {
        {"A,x,'B,C',3", "M_LBL A 'B,C'\r\nPL 3\r\n"},
        {"A,x,B,'2',5,7", "M_LBL A B\r\nPL 7\r\n"},
        {"A,x,B", "M_LBL A B\r\nPL 1\r\n"},
        {"A", "M_LBL A\r\nPL 1\r\n"},
    };
    for (const Case& c : cases) {
        const Built built = rz::call(b.f, c.line);
        ASSERT_TRUE(built.ok) << c.line;
        EXPECT_EQ(built.bytes, c.call) << c.line;
    }
    EXPECT_EQ(rz::printFile({"M_LBL A\r\nPL 1\r\n", "M_LBL B\r\nPL 2\r\n"}),
              "{\r\nM_LBL A\r\nPL 1\r\nM_LBL B\r\nPL 2\r\n}\r\n");
}

TEST(RzPrint, ControlBytesInAFieldRefuseTheLine)
{
    FormatBuilder b(120);
    addText(b, kInput, kDrawn, {});
    addText(b, kInput, kDrawn, {});
    // A carriage return in a field would end the call's line and let PL 99 stand as a command of
    // its own. The literal is split after \x1B because B is a hex digit and would otherwise be
    // read as part of the escape.
    for (const char* line : {"A,B\rPL 99", "A,\x1B" "B", "A\x7F,B"}) {
        const Built built = rz::call(b.f, line);
        EXPECT_FALSE(built.ok);
        EXPECT_NE(built.error.find("番目の項目"), std::string::npos) << built.error;
    }
    // Bytes of kanji text are not control bytes, and a doubled quote inside a quoted field is
    // accepted.
    EXPECT_TRUE(rz::call(b.f, "漢字,'it''s'").ok);
}

TEST(RzPrint, ALongPrintFileIsSplitIntoWholeBlocks)
{
    std::vector<std::string> calls;
    // Each call is 74 bytes: 6 + 60 + 2 for the M_LBL line and 6 for PL 1. With the two brace
    // lines of 3 bytes, the file has 300 x 74 + 6 = 22206 bytes.
    for (int i = 0; i < 300; ++i) calls.push_back("M_LBL " + std::string(60, 'a' + i % 26) + "\r\nPL 1\r\n");
    const std::string file = rz::printFile(calls);
    ASSERT_GT(file.size(), 20000u);
    // A block of 4096 bytes has room for 55 labels, as (4096 - 6) / 74 is a little over 55; 300
    // labels therefore need at least 6 blocks.
    const auto blocks = rz::splitPrintFile(file, 4096);
    ASSERT_TRUE(blocks);
    ASSERT_GT(blocks->size(), 1u);
    std::string labels;
    for (const std::string& block : *blocks) {
        EXPECT_LE(block.size(), 4096u);
        ASSERT_TRUE(block.starts_with("{\r\n") && block.ends_with("PL 1\r\n}\r\n"));
        // Strips the 3 bytes of the opening and of the closing brace line. The joined rest must
        // equal the original file, which shows that no label was lost, repeated, reordered or cut.
        labels += block.substr(3, block.size() - 6);
    }
    EXPECT_EQ("{\r\n" + labels + "}\r\n", file);
    // The limit is inclusive: a file of exactly that size stays whole.
    EXPECT_EQ(rz::splitPrintFile(file, file.size())->size(), 1u);
    // One label with its braces takes 74 + 6 = 80 bytes, so 40 cannot hold even one.
    EXPECT_FALSE(rz::splitPrintFile(file, 40));            // one label does not fit
    EXPECT_FALSE(rz::splitPrintFile("M_LBL A\r\nPL 1\r\n", 4));  // no print file
}

// --- portable ---------------------------------------------------------------

std::string bytes(std::initializer_list<int> b)
{
    // Takes ints, so zero bytes and values above 0x7F can be listed without casts or an early end
    // of the string.
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}
// Fixed start of the portable output, 13 bytes; later tests cut it off by its size.
const std::string kHeader = bytes({0x1B, 0x40, 0x1C, 0x43, 0x01, 0x1D, 0x45, 0x03, 0x1C, 0x39, 0x6F, 0x1B, 0x4C});

TEST(PortableCommands, PageBlockAndEnd)
{
    // Gap 30 gives 30 x 80 / 100 = 24 dots. Gap 90 would give 72 but is held at 63. With flag 0x2
    // missing, the gap has no effect, and both the page byte and the ending change.
    struct Case {
        std::uint16_t flags, gap;
        int p, g;
        std::string end;
    } cases[] = {
        {0x6, 30, 0x45, 24, bytes({0x1D, 0x3C})},
        {0x6, 90, 0x45, 63, bytes({0x1D, 0x3C})},
        {0x4, 30, 0x44, 0x10, bytes({0x0C})},
        {0x0, 90, 0x44, 0x10, bytes({0x0C})},
    };
    for (const Case& c : cases) {
        FormatBuilder b(80, 500, 300);
        b.f.file.header.condition.optionFlags = c.flags;
        b.f.file.header.labelGap = c.gap;
        const Built built = portable::commands(b.f, {}, "");
        ASSERT_TRUE(built.ok);
        // Sizes are written low byte first: width 500 x 80 / 100 = 400 is 0x190, so 0x90 0x01, and
        // height 300 gives 240, 0.
        EXPECT_EQ(built.bytes, kHeader + bytes({0x1B, 0x63, c.p, 0x1D, 0x41, 0x00, c.g, 0x1B, 0x57, 208, 0, 0, 0,
                                                 0x90, 0x01, 240, 0}) + c.end)
            << c.gap;
        EXPECT_EQ(built.copies, 1);
    }
}

// The object blocks between the page block and the end byte.
std::string portableObjects(const LoadedFormat& f, std::string_view line, const fonts::FontTables& t = {})
{
    const Built built = portable::commands(f, t, line);
    EXPECT_TRUE(built.ok) << built.error;
    // The page block has 17 bytes and the end is taken as one byte. This holds for formats without
    // the option flags 0x6, whose ending is two bytes.
    return built.bytes.substr(kHeader.size() + 17, built.bytes.size() - kHeader.size() - 17 - 1);
}

TEST(PortableCommands, TextSizeAlignmentAndKeptFontBytes)
{
    // The size byte has width in the high half and height in the low half, as the whole multiple
    // less one: 200 and 100 percent give 0x10. 500 percent stops at 3, and 50 percent does not go
    // below 0.
    struct Size {
        std::uint16_t wp, hp;
        int s;
    } sizes[] = {{200, 100, 0x10}, {500, 500, 0x33}, {50, 50, 0x00}};
    for (const Size& z : sizes) {
        FormatBuilder b(80);
        addText(b, kFixed, kDrawn, {.x = 100, .y = 50, .wp = z.wp, .hp = z.hp, .text = "T"});
        // No file font: height 0, y = dots(50) = 40, x = dots(100) = 80.
        EXPECT_EQ(portableObjects(b.f, ""), bytes({0x1D, 0x24, 40, 0, 0x1B, 0x24, 80, 0, 0x1B, 0x21, 0, 0x1C, 0x21, 1,
                                                  0x1D, 0x21, z.s, 0x1B, 0x1F, 0x1B, 0x7B, 0, 0x1C, 0x2E}) + "T");
    }
    // The object's own text sets the field width, here 5. Right alignment fills with blanks in
    // front. Centring puts half of the 3 spare places in front, rounded down to 1, and adds none
    // behind; a longer value is cut to 5.
    FormatBuilder right(80);
    addText(right, kInput, kDrawn, {.flags = 3 << 2, .text = "xxxxx"});
    EXPECT_TRUE(portableObjects(right.f, "'AB'").ends_with(bytes({0x1C, 0x2E}) + "   AB"));
    FormatBuilder centre(80);
    addText(centre, kInput, kDrawn, {.flags = 2 << 2, .text = "xxxxx"});
    EXPECT_TRUE(portableObjects(centre.f, "ABCDEFG").ends_with(bytes({0x1C, 0x2E}) + "ABCDE"));
    EXPECT_TRUE(portableObjects(centre.f, "AB").ends_with(bytes({0x1C, 0x2E}) + " AB"));

    // a of a kanji text stays what the file text before it made it; k of
    // the file text stays what the kanji text before it made it.
    fonts::FontTables t;
    t.kanji[0] = "K0";
    t.kanji[1] = "K1";
    t.kanjiCount = 2;
    // k is the byte after 0x1C 0x21. In the size cases above no kanji text came first and it is 1,
    // while here the file text carries on the 0 left by the kanji text. The face named none
    // matches no table, so its height is 0 and y stays 0.
    FormatBuilder kept(80);
    addText(kept, kFixed, kDrawn | 0x20, {.flags = 0x80 | 0x20, .face = "K1", .text = "k"});
    addText(kept, kFixed, kDrawn, {.face = "none", .text = "f"});
    const std::string o = portableObjects(kept.f, "", t);
    // Rotation 0: y = H (24) + 0.
    EXPECT_EQ(o, bytes({0x1D, 0x24, 24, 0, 0x1B, 0x24, 0, 0, 0x1B, 0x21, 0x09, 0x1C, 0x21, 0, 0x1D, 0x21, 0, 0x1B, 0x1E,
                        0x1B, 0x7B, 0, 0x1C, 0x26}) + "k" +
                     bytes({0x1D, 0x24, 0, 0, 0x1B, 0x24, 0, 0, 0x1B, 0x21, 0, 0x1C, 0x21, 0, 0x1D, 0x21, 0, 0x1B, 0x1F,
                            0x1B, 0x7B, 0, 0x1C, 0x2E}) + "f");
}

TEST(PortableCommands, BarcodesFieldsAndCopies)
{
    FormatBuilder b(80, 500, 300);
    addText(b, kInput, 0, {.text = "xx"});  // not printed, yet takes the first field
    // The stored data sets the length: four characters, so 12345 is cut to 1234 and the length
    // byte is 4. The field after it is the copy count.
    addCode(b, kInput, kDrawn, {.x = 100, .y = 50, .type = 3, .ratio = 25, .module = 250, .barHeight = 100,
                                .data = "0000"});
    // A bar height of 400 gives 320 dots; the command byte is held at 255, but the position still
    // uses 320. y = 520 is 0x0208 and x = 320 is 0x0140, both written low byte first.
    addCode(b, kFixed, kDrawn, {.x = 100, .y = 50, .turn = 2, .type = 9, .ratio = 30, .module = 125, .barHeight = 400,
                                .data = "Z"});
    const Built built = portable::commands(b.f, {}, "skip,'12345',4");
    ASSERT_TRUE(built.ok);
    EXPECT_EQ(built.copies, 4);
    // narrow (80 x 250 + 9999) / 10000 = 2, wide 5, bd 80; y = 80 + 40.
    // Upside down: x = 400 - 80, y = 240 + 320 - 40; narrow 1, wide 3, bh 255.
    EXPECT_EQ(built.bytes.substr(kHeader.size() + 17),
              bytes({0x1D, 0x24, 120, 0, 0x1B, 0x24, 80, 0, 0x1D, 0x65, 2, 5, 0x1D, 0x68, 80, 0x1D, 0x6B, 'C', 4}) +
                  "1234" +
                  bytes({0x1D, 0x24, 0x08, 0x02, 0x1B, 0x24, 0x40, 0x01, 0x1D, 0x65, 1, 3, 0x1D, 0x68, 255, 0x1D, 0x6B,
                         'E', 1}) +
                  "Z" + bytes({0x0C}));
    // A written count of 0 is kept and not replaced by the default of 1, so the line prints
    // nothing.
    EXPECT_EQ(portable::commands(b.f, {}, "a,b,0").copies, 0);
    // The message counts fields from 1, so the escape byte in the second field is reported as 2番目.
    const Built refused = portable::commands(b.f, {}, "a,\x1B@");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("2番目"), std::string::npos) << refused.error;
}

// --- Star ---------------------------------------------------------------

TEST(StarCommands, EntriesInTableOrder)
{
    // The objects stand at x 80 and then x 8, which shows that the output follows the table and is
    // not sorted by position. The undrawn text leaves no trace of its content.
    FormatBuilder b(80);
    addText(b, kFixed, 0, {.text = "no"});
    addText(b, kInput, kDrawn | 0x20, {.x = 100, .wp = 100, .hp = 300, .flags = 0x80, .text = "xxxx"});
    addText(b, kFixed, kDrawn, {.x = 10, .wp = 900, .hp = 900, .flags = 0x20, .text = "F"});
    const Built built = star::commands(b.f, "'AB',2");
    ASSERT_TRUE(built.ok);
    EXPECT_EQ(built.copies, 2);
    // After 0x1B 0x69 comes the height and then the width, each as a digit one below the multiple:
    // 300 and 100 percent give 2 and 0. 900 percent is held at 5. Positions are in dots, low byte
    // first.
    EXPECT_EQ(built.bytes, bytes({0x1B, 0x40, 0x0D, 0x0A, 0x0D, 0x0A, 0x1B, 0x1D, 0x41, 80, 0, 0x1B, 0x24, '1', 0x1B,
                                  0x69, '2', '0', 0x1B, 0x45, 0x1B, 0x35}) +
                               "AB" +
                               bytes({0x1B, 0x1D, 0x41, 8, 0, 0x1B, 0x24, '0', 0x1B, 0x69, '5', '5', 0x1B, 0x46, 0x1B,
                                      0x34}) +
                               "F" + bytes({0x1B, 0x64, 0x33}));
}

TEST(StarCommands, BarcodeWidthLetters)
{
    // n is chosen from narrow width and ratio together, and the choice differs by type. Narrow is
    // (80 x module + 9999) / 10000 in whole numbers: 375 gives 3, 125 gives 1, 500 gives 4 and 625
    // gives 5.
    struct Case {
        std::uint8_t type;
        std::uint16_t module, ratio;
        int t, n;
    } cases[] = {
        {0, 375, 25, '4', '5'},  // narrow 3 at 2.5
        {0, 375, 30, '4', '8'},  // narrow 3 at 3.0
        {0, 125, 30, '4', '1'},  // narrow 1
        {1, 375, 30, '5', '1'},
        {3, 500, 30, '3', '3'},  // narrow 4
        {3, 625, 30, '3', '2'},  // narrow 5
        {9, 250, 30, '4', '1'},
    };
    for (const Case& c : cases) {
        FormatBuilder b(80);
        addCode(b, kFixed, kDrawn, {.x = 100, .type = c.type, .ratio = c.ratio, .module = c.module, .barHeight = 100,
                                    .flags = 2, .data = "12"});
        const Built built = star::commands(b.f, "");
        ASSERT_TRUE(built.ok);
        // The 80 before the data is the bar height in dots, 100 x 80 / 100. Byte 0x1E closes the
        // barcode data ahead of the ending shared with the text test.
        EXPECT_EQ(built.bytes, bytes({0x1B, 0x40, 0x0D, 0x0A, 0x1B, 0x1D, 0x41, 80, 0, 0x1B, 0x62, c.t, '2', c.n, 80}) +
                                   "12" + bytes({0x1E, 0x1B, 0x64, 0x33}))
            << int(c.type) << " " << c.module << " " << c.ratio;
    }
}

}  // namespace
}  // namespace handheld::printing
