// make-formats: writes the label formats that the warehouse screens, the
// daily close and the print triggers print on into an installation's Rft
// folder (and, given its Fmt folder, the shipping screen's formats there),
// made through the format library as the designer saves them.
//   make-formats RFT_DIR PRINTER_TYPE [FMT_DIR]
// A format already there is left as it is (someone may have changed it in
// the designer); the printer type goes into each new format's header.
#include "labelformat/fmt.h"
#include "platform/text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace lf = labelformat;

// One placed object of a format: kind, source, field width and where it
// stands (0.1 mm); the record's further fields are filled by kind.
struct Placed {
    std::uint8_t kind;
    std::uint16_t source;
    std::uint16_t width;  // characters of its field
    std::int16_t x, y;
    const char* name;  // the field name the designer shows
    // Not 0: the object shows the value of the one at this place (from 1)
    // of the same objects instead of an input of its own.
    std::uint8_t refersTo = 0;
    // False: the object takes its field of the record and prints nothing.
    bool drawn = true;
};

// The bytes of an object record before its data-source part, the field
// name the input asks for.
constexpr std::size_t kTextFixed = 128, kSymbolFixed = 64, kRepeatBytes = 14;
// A referring object's data-source part: the object number and the
// position its value is taken from.
constexpr std::size_t kReferPart = 4;
// The head density every format is written for, in dots per 10 mm.
constexpr std::uint8_t kHeadDensity = 120;

void fillText(lf::Record& r, const Placed& p)
{
    r.setText(12, 32, platform::text::cp932("ＭＳ ゴシック"));
    r.setU16(44, 100);  // 10 point
    r.setU16(56, 100);
    r.setU16(58, 100);
    r.setU16(66, p.width);
    r.setU8(89, 128);
}

// A QR Code (model 2) of 0.5 mm modules: the designer keeps the module as
// whole dots of the head (byte 39) and as the micrometres those dots are
// (bytes 20-21); the dot correction 0 at 34 lies within the module.
void fillQrCode(lf::Record& r, const Placed& p)
{
    constexpr std::uint8_t kModuleDots = (500 * kHeadDensity + 5000) / 10000;
    r.setU16(20, kModuleDots * 10000 / kHeadDensity);
    r.setU16(24, p.width);
    r.setU8(33, 1);
    r.setU8(39, kModuleDots);
}

// A Code 128 of 0.25 mm modules (three dots of the head) and 10 mm bars;
// its extra part, at the offset bytes 32-33 give, is the empty text at
// extraAt.
constexpr std::uint8_t kCode128 = 8;
void fillBarcode(lf::Record& r, const Placed& p, std::size_t extraAt)
{
    r.setU8(16, kCode128);
    r.setU16(18, 25);
    r.setU16(20, 250);
    r.setU16(22, 100);
    r.setU16(24, p.width);
    r.setU16(32, static_cast<std::uint16_t>(extraAt));
}

std::size_t fixedPart(std::uint8_t kind)
{
    return kind == lf::kKindText ? kTextFixed : kSymbolFixed;
}

std::uint16_t kindSource(std::uint8_t kind, std::uint16_t source)
{
    return static_cast<std::uint16_t>(kind | source);
}

// Appends an object and its record to the file.
lf::Record add(lf::FormatFile& f, std::uint16_t kindSource, std::uint16_t flags, std::uint16_t width, std::size_t bytes)
{
    lf::FmtObjectEntry e;
    e.kindSource = kindSource;
    e.flags = flags;
    e.dataLength = width;
    e.recordSize = static_cast<std::uint16_t>(bytes);
    e.recordOffset = static_cast<std::uint32_t>(f.data.size());
    f.entries.push_back(e);
    f.data.append(bytes, '\0');
    return lf::Record(f.data, e.recordOffset, e.recordSize);
}

// The lists: kSlots rows of the list to a label, each in a band of
// kPitch; the fields of a row come in the order the screen sends them, and
// a row's further fields are not printed.
constexpr std::uint16_t kSlots = 6, kPitch = 200;
// The band above the slots that a list's head record fills.
constexpr std::uint16_t kHeadBand = 300;

// The stock list: warehouse, its name, cell, item code (as a QR Code, to
// scan at the shelf), type, name, quantity.
const Placed kStockRow[] = {
    {lf::kKindText, lf::kSourceInput, 10, 40, 20, "STOCK"},
    {lf::kKindText, lf::kSourceInput, 20, 40, 70, "STOCKNAME"},
    {lf::kKindText, lf::kSourceInput, 10, 40, 120, "CELL"},
    {lf::kKindQrCode, lf::kSourceInput, 20, 450, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 30, 650, 20, "ITEMTYPE"},
    {lf::kKindText, lf::kSourceInput, 30, 650, 70, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 12, 650, 120, "QTY"},
};

// The master lists: code and name on the first line of a band, the rest
// below.
const Placed kClassRow[] = {
    {lf::kKindText, lf::kSourceInput, 4, 40, 20, "CODE"},
    {lf::kKindText, lf::kSourceInput, 20, 300, 20, "NAME"},
};
const Placed kReasonRow[] = {
    {lf::kKindText, lf::kSourceInput, 4, 40, 20, "CODE"},
    {lf::kKindText, lf::kSourceInput, 20, 300, 20, "NAME"},
    {lf::kKindText, lf::kSourceInput, 10, 40, 90, "SENDFLAG"},
    {lf::kKindText, lf::kSourceInput, 10, 600, 90, "UPDATEFLAG"},
};
const Placed kPartnerRow[] = {
    {lf::kKindText, lf::kSourceInput, 8, 40, 20, "CODE"},      {lf::kKindText, lf::kSourceInput, 40, 300, 20, "NAME"},
    {lf::kKindText, lf::kSourceInput, 12, 40, 70, "PERSON"},   {lf::kKindText, lf::kSourceInput, 7, 600, 70, "POSTNO"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 120, "ADDRESS"}, {lf::kKindText, lf::kSourceInput, 12, 40, 160, "TEL"},
    {lf::kKindText, lf::kSourceInput, 12, 450, 160, "FAX"},    {lf::kKindText, lf::kSourceInput, 32, 700, 160, "EMAIL"},
    {lf::kKindText, lf::kSourceInput, 32, 700, 70, "MEMO"},
};
const Placed kUserRow[] = {
    {lf::kKindText, lf::kSourceInput, 16, 40, 20, "ID"},
    {lf::kKindText, lf::kSourceInput, 12, 450, 20, "NAME"},
    {lf::kKindText, lf::kSourceInput, 10, 40, 90, "PASSWORD"},
    {lf::kKindText, lf::kSourceInput, 10, 450, 90, "LEVEL"},
};

// The warehouse list: number and name, type, the four rack maxima, weight
// unit, the four cell sizes and the two call orders.
const Placed kWarehouseRow[] = {
    {lf::kKindText, lf::kSourceInput, 2, 40, 20, "STOCKNO"},
    {lf::kKindText, lf::kSourceInput, 40, 120, 20, "NAME"},
    {lf::kKindText, lf::kSourceInput, 16, 900, 20, "TYPE"},
    {lf::kKindText, lf::kSourceInput, 2, 40, 70, "BANKS"},
    {lf::kKindText, lf::kSourceInput, 2, 140, 70, "BAYS"},
    {lf::kKindText, lf::kSourceInput, 2, 240, 70, "LEVELS"},
    {lf::kKindText, lf::kSourceInput, 1, 340, 70, "SLOTS"},
    {lf::kKindText, lf::kSourceInput, 4, 440, 70, "UNIT"},
    {lf::kKindText, lf::kSourceInput, 8, 40, 120, "LENGTH"},
    {lf::kKindText, lf::kSourceInput, 8, 300, 120, "HEIGHT"},
    {lf::kKindText, lf::kSourceInput, 8, 560, 120, "WIDTH"},
    {lf::kKindText, lf::kSourceInput, 8, 820, 120, "WEIGHT"},
    {lf::kKindText, lf::kSourceInput, 20, 40, 160, "CALLIN"},
    {lf::kKindText, lf::kSourceInput, 20, 700, 160, "CALLOUT"},
};

// The parts list: code, type, name, unit weight, price and class of a
// part; its further fields (up to 21) are not printed.
const Placed kItemRow[] = {
    {lf::kKindText, lf::kSourceInput, 32, 40, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 32, 600, 20, "ITEMTYPE"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 70, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 12, 40, 120, "WEIGHT"},
    {lf::kKindText, lf::kSourceInput, 12, 450, 120, "PRICE"},
    {lf::kKindText, lf::kSourceInput, 20, 800, 120, "CLASS"},
};

// The product list: code, model, name, class and remark of a product, and
// its code again as a QR Code at the right of the band.
const Placed kProductRow[] = {
    {lf::kKindText, lf::kSourceInput, 32, 40, 20, "CODE"},
    {lf::kKindText, lf::kSourceInput, 32, 40, 70, "SYMBOL"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 120, "NAME"},
    {lf::kKindText, lf::kSourceInput, 20, 650, 20, "CLASS"},
    {lf::kKindText, lf::kSourceInput, 32, 40, 160, "MEMO"},
    {lf::kKindQrCode, lf::kSourceInput, 32, 1000, 20, "CODE", 1},
};

// The barcode label of three parts side by side, each its code as a QR
// Code with type and name below: one record a label, no repeat.
constexpr std::int16_t kPartPitch = 400;
const Placed kItemBarcodeLabel[] = {
    {lf::kKindQrCode, lf::kSourceInput, 32, 40, 20, "ITEMCODE1"},
    {lf::kKindText, lf::kSourceInput, 32, 40, 260, "ITEMTYPE1"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 310, "ITEMNAME1"},
    {lf::kKindQrCode, lf::kSourceInput, 32, 40 + kPartPitch, 20, "ITEMCODE2"},
    {lf::kKindText, lf::kSourceInput, 32, 40 + kPartPitch, 260, "ITEMTYPE2"},
    {lf::kKindText, lf::kSourceInput, 50, 40 + kPartPitch, 310, "ITEMNAME2"},
    {lf::kKindQrCode, lf::kSourceInput, 32, 40 + 2 * kPartPitch, 20, "ITEMCODE3"},
    {lf::kKindText, lf::kSourceInput, 32, 40 + 2 * kPartPitch, 260, "ITEMTYPE3"},
    {lf::kKindText, lf::kSourceInput, 50, 40 + 2 * kPartPitch, 310, "ITEMNAME3"},
};

lf::FormatFile sheetOf(std::uint16_t printerType, std::uint16_t width, std::uint16_t height)
{
    lf::FormatFile f;
    lf::FmtHeader& h = f.header;
    h.sheetWidth = width;
    h.sheetHeight = height;
    h.counterSteps[0] = h.counterSteps[1] = 1;
    h.counterMaximums[0] = h.counterMaximums[1] = 9999;
    h.condition.printerType = printerType;
    h.condition.speed = 100;
    h.condition.contrast = 30;
    h.condition.cutCount = 1;
    h.condition.printerNumber = 1;
    h.condition.headDensity = kHeadDensity;
    return f;
}

// The objects, each dy below where it says it stands.
void place(lf::FormatFile& f, std::span<const Placed> objects, std::int16_t dy = 0)
{
    // The number the first of the objects will have.
    const auto first = static_cast<std::uint16_t>(f.entries.size() + 1);
    for (const Placed& p : objects) {
        // The record as the designer writes it: the kind's fixed part, then
        // the input's data-source part, the field name and its NUL, or the
        // referring object's number and the value's first position.
        // A barcode's empty extra part is the NUL closing its field name, or
        // one byte behind a referring object's part.
        const std::size_t fixed = fixedPart(p.kind);
        const bool barcode = p.kind == lf::kKindBarcode;
        const std::size_t bytes = fixed + (p.refersTo ? kReferPart + (barcode ? 1 : 0) : std::strlen(p.name) + 1);
        const std::uint16_t source = p.refersTo ? static_cast<std::uint16_t>(lf::kSourceRefer) : p.source;
        lf::Record r = add(f, kindSource(p.kind, source), p.drawn ? lf::kEntryDrawn : 0, p.width, bytes);
        r.setI16(4, p.x);
        r.setI16(6, static_cast<std::int16_t>(p.y + dy));
        if (p.kind == lf::kKindText)
            fillText(r, p);
        else if (barcode)
            fillBarcode(r, p, bytes - 1);
        else
            fillQrCode(r, p);
        if (p.refersTo) {
            r.setU16(fixed, static_cast<std::uint16_t>(first + p.refersTo - 1));
            r.setU16(fixed + 2, 1);
        } else {
            r.setText(fixed, bytes - fixed, p.name);
        }
    }
}

// Fixed texts: the text itself, in CP932, stands where an input has its
// field name, its byte count is the object's data length, and the text
// record's first flags word marks it fixed.
constexpr std::uint32_t kTextFixedFlag = 0x200;
void placeFixed(lf::FormatFile& f, std::span<const Placed> texts, std::int16_t dy = 0)
{
    for (const Placed& p : texts) {
        const std::string text = platform::text::cp932(p.name);
        const auto length = static_cast<std::uint16_t>(text.size());
        const std::size_t bytes = kTextFixed + text.size() + 1;
        lf::Record r = add(f, kindSource(lf::kKindText, lf::kSourceFixed), lf::kEntryDrawn, length, bytes);
        r.setI16(4, p.x);
        r.setI16(6, static_cast<std::int16_t>(p.y + dy));
        Placed sized = p;
        sized.width = length;
        fillText(r, sized);
        r.setU32(0, kTextFixedFlag);
        r.setText(kTextFixed, bytes - kTextFixed, text);
    }
}

lf::FormatFile itemBarcode(std::uint16_t printerType)
{
    lf::FormatFile f = sheetOf(printerType, 1200, 400);
    place(f, kItemBarcodeLabel);
    return f;
}

// A list's head: the fields that take the head record and texts printed
// once on every label, in a band of top above the rows (kHeadBand when the
// head has fields and names no top).
struct ListHead {
    std::span<const Placed> fields = {};
    std::span<const Placed> texts = {};
    std::uint16_t top = 0;
};

// A list's foot, in a band of kFootBand below the rows: the fields that
// take the foot record and their texts, each placed within the band.
constexpr std::uint16_t kFootBand = 100;
struct ListFoot {
    std::span<const Placed> fields = {};
    std::span<const Placed> texts = {};
};

// A list of slots rows a sheet, each row in a band of kPitch below the
// head's band; the head's fields come first (they take the head record),
// then the repeat of the row's objects, once per slot, kPitch apart, then
// the foot's fields (the engine gives the foot record to the inputs behind
// the repeated ones), then the fixed texts, outside the repeat.
lf::FormatFile listOf(std::uint16_t printerType, std::span<const Placed> row, std::uint16_t width, ListHead head = {},
                      std::uint16_t slots = kSlots, ListFoot foot = {})
{
    const std::uint16_t headBand = head.top ? head.top : head.fields.empty() ? 0 : kHeadBand;
    const auto footTop = static_cast<std::int16_t>(headBand + slots * kPitch);
    const bool hasFoot = !foot.fields.empty() || !foot.texts.empty();
    lf::FormatFile f = sheetOf(printerType, width, static_cast<std::uint16_t>(footTop + (hasFoot ? kFootBand : 0)));
    place(f, head.fields);
    const auto first = static_cast<std::uint16_t>(head.fields.size() + 2);
    lf::Record repeat = add(f, kindSource(lf::kKindRepeat, lf::kSourceNone), 0, 0, kRepeatBytes);
    repeat.setU16(2, first);
    repeat.setU16(4, static_cast<std::uint16_t>(first + row.size() - 1));
    repeat.setU16(6, kPitch);
    repeat.setU16(8, slots);
    place(f, row, static_cast<std::int16_t>(headBand));
    place(f, foot.fields, footTop);
    placeFixed(f, head.texts);
    placeFixed(f, foot.texts, footTop);
    return f;
}

// Each column's heading where the column's field stands in a row, in the
// band of a row's height below the title; a column whose heading is null
// has none (the head record heads it), a null title none either (the
// head record carries it). The headings stand further below
// by below, where captions or head fields come between (the title stays).
constexpr std::int16_t kTitleBand = 80;
std::vector<Placed> headingsOf(const char* title, std::span<const Placed> row, std::span<const char* const> headings,
                               std::int16_t below = 0)
{
    std::vector<Placed> texts;
    if (title) texts.push_back({lf::kKindText, lf::kSourceFixed, 0, 40, 20, title});
    for (std::size_t i = 0; i < row.size() && i < headings.size(); ++i)
        if (headings[i])
            texts.push_back({lf::kKindText, lf::kSourceFixed, 0, row[i].x,
                             static_cast<std::int16_t>(kTitleBand + row[i].y + below), headings[i]});
    return texts;
}

// The supplier list: its title, and each column's heading above its
// column (the headings in the row's order), once at the top of every label.
constexpr const char* kSupplyTitle = "＊＊＊＊＊仕入先リスト＊＊＊＊＊";
// The postal code's field is 10 mm wide, too narrow for "郵便番号" at
// 10 points: its mark stands there.
constexpr const char* kSupplyHeadings[] = {"仕入先コード", "仕入先名称", "担当者名",       "〒",  "住所",
                                           "電話番号",     "FAX番号",    "E-Mailアドレス", "備考"};
static_assert(std::size(kSupplyHeadings) == std::size(kPartnerRow));

lf::FormatFile supplyList(std::uint16_t printerType)
{
    const std::vector<Placed> head = headingsOf(kSupplyTitle, kPartnerRow, kSupplyHeadings);
    return listOf(printerType, kPartnerRow, 1200, {.texts = head, .top = kTitleBand + kPitch});
}

// The class lists of parts and of products share one format: the head
// record carries the title, the headings serve both.
constexpr const char* kClassHeadings[] = {"コード", "名称"};
static_assert(std::size(kClassHeadings) == std::size(kClassRow));
const Placed kTitleField[] = {{lf::kKindText, lf::kSourceInput, 40, 40, 20, "TITLE"}};

lf::FormatFile classList(std::uint16_t printerType)
{
    const std::vector<Placed> head = headingsOf(nullptr, kClassRow, kClassHeadings);
    return listOf(printerType, kClassRow, 1200, {.fields = kTitleField, .texts = head, .top = kTitleBand + kPitch});
}

// The product list: the products of each kind (finished, half-made) under
// one title.
constexpr const char* kProductHeadings[] = {"コード", "型式", "名称", "分類", "備考", nullptr};
static_assert(std::size(kProductHeadings) == std::size(kProductRow));

lf::FormatFile productList(std::uint16_t printerType)
{
    const std::vector<Placed> head = headingsOf("＊＊＊＊＊製品リスト＊＊＊＊＊", kProductRow, kProductHeadings);
    return listOf(printerType, kProductRow, 1200, {.texts = head, .top = kTitleBand + kPitch});
}

// The stock list is 160 mm wide; the master lists 120 mm, which label
// printers of a 128 mm head take as well.
template <const auto& Row, std::uint16_t Width = 1200>
lf::FormatFile list(std::uint16_t printerType)
{
    return listOf(printerType, Row, Width);
}

// The cell label: one cell a label, its number and the warehouse below it,
// in the order the cell list sends them.
lf::FormatFile cellLabel(std::uint16_t printerType)
{
    static const Placed kCell[] = {
        {lf::kKindText, lf::kSourceInput, 10, 40, 30, "CELLNO"},
        {lf::kKindText, lf::kSourceInput, 2, 40, 120, "STOCKNO"},
    };
    lf::FormatFile f = listOf(printerType, kCell, 800);
    // A single label: the repeat takes one slot.
    lf::Record(f.data, f.entries[0].recordOffset, f.entries[0].recordSize).setU16(8, 1);
    f.header.sheetHeight = kPitch;
    return f;
}

// The shipping screen's two formats, which it opens by their fixed names
// in the installation's Fmt folder. The container label: one box a label,
// its destination, day, box number and operator in the head, and up to
// five of the box's lines (item code, name, quantity).
const Placed kContainerHead[] = {
    {lf::kKindText, lf::kSourceInput, 8, 40, 20, "DESTCODE"},
    {lf::kKindText, lf::kSourceInput, 40, 300, 20, "DESTNAME"},
    {lf::kKindText, lf::kSourceInput, 10, 40, 90, "ORDERDATE"},
    {lf::kKindText, lf::kSourceInput, 5, 300, 90, "BOXNO"},
    {lf::kKindText, lf::kSourceInput, 16, 40, 160, "OPERATOR"},
};
const Placed kContainerLine[] = {
    {lf::kKindText, lf::kSourceInput, 20, 40, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 40, 40, 70, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 12, 700, 70, "QTY"},
};
constexpr std::uint16_t kBoxLines = 5;
lf::FormatFile containerLabel(std::uint16_t printerType)
{
    return listOf(printerType, kContainerLine, 1000, {.fields = kContainerHead}, kBoxLines);
}

// The day reports of the daily close (and of the report screens), 200 mm
// wide: a row is one line of the day's goods-in or goods-out, every field
// the close sends in the order it sends them, on four lines of a band.
// The head record's four memo captions head the memo columns; its
// warehouse code and name (the destination's name on goods-out) and the
// kind word ("予約" planned, "緊急" urgent) stand beside the title.
constexpr std::uint16_t kDayReportWidth = 2000;
const Placed kInputDayRow[] = {
    {lf::kKindText, lf::kSourceInput, 20, 40, 20, "ORDERNO"},
    {lf::kKindText, lf::kSourceInput, 32, 420, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 32, 1020, 20, "ITEMTYPE"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 70, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 12, 1000, 70, "REALNUM"},
    {lf::kKindText, lf::kSourceInput, 12, 1240, 70, "DENOTENUM"},
    {lf::kKindText, lf::kSourceInput, 12, 1480, 70, "DIFFERENCE"},
    {lf::kKindText, lf::kSourceInput, 12, 1720, 70, "STOCKNUM"},
    {lf::kKindText, lf::kSourceInput, 8, 1620, 20, "ORDERDATE"},
    {lf::kKindText, lf::kSourceInput, 40, 40, 120, "SUPPLYNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 800, 120, "REASONNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 1200, 120, "GROUPNO"},
    {lf::kKindText, lf::kSourceInput, 10, 1600, 120, "CELL"},
    {lf::kKindText, lf::kSourceInput, 32, 40, 160, "LOTNO"},
    {lf::kKindText, lf::kSourceInput, 16, 660, 160, "MEMO1"},
    {lf::kKindText, lf::kSourceInput, 16, 980, 160, "MEMO2"},
    {lf::kKindText, lf::kSourceInput, 16, 1300, 160, "MEMO3"},
    {lf::kKindText, lf::kSourceInput, 16, 1620, 160, "MEMO4"},
    {lf::kKindText, lf::kSourceInput, 2, 1820, 20, "STOCKNO"},
};
constexpr const char* kInputDayHeadings[] = {"伝票番号", "部品コード",   "部品型式", "部品名称",   "実績数",
                                             "予定数",   "過不足数",     "在庫数",   "作業予定日", "仕入先",
                                             "作業理由", "グループ番号", "棚番",     "ロットNo",   nullptr,
                                             nullptr,    nullptr,        nullptr,    "倉庫番号"};
static_assert(std::size(kInputDayHeadings) == std::size(kInputDayRow));
const Placed kInputDayTop[] = {
    {lf::kKindText, lf::kSourceInput, 2, 700, 20, "STOCKNO"},
    {lf::kKindText, lf::kSourceInput, 30, 760, 20, "STOCKNAME"},
    {lf::kKindText, lf::kSourceInput, 4, 1800, 20, "KIND"},
};

const Placed kOutputDayRow[] = {
    {lf::kKindText, lf::kSourceInput, 10, 40, 20, "CELL"},
    {lf::kKindText, lf::kSourceInput, 32, 260, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 32, 860, 20, "ITEMTYPE"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 70, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 12, 1000, 70, "REALNUM"},
    {lf::kKindText, lf::kSourceInput, 12, 1240, 70, "DENOTENUM"},
    {lf::kKindText, lf::kSourceInput, 12, 1480, 70, "DIFFERENCE"},
    {lf::kKindText, lf::kSourceInput, 12, 1720, 70, "TOTAL"},
    {lf::kKindText, lf::kSourceInput, 20, 1460, 20, "ORDERNO"},
    {lf::kKindText, lf::kSourceInput, 8, 40, 120, "ORDERDATE"},
    {lf::kKindText, lf::kSourceInput, 16, 260, 120, "MEMO1"},
    {lf::kKindText, lf::kSourceInput, 16, 580, 120, "MEMO2"},
    {lf::kKindText, lf::kSourceInput, 16, 900, 120, "MEMO3"},
    {lf::kKindText, lf::kSourceInput, 16, 1220, 120, "MEMO4"},
    {lf::kKindText, lf::kSourceInput, 2, 1560, 120, "STOCKNO"},
    {lf::kKindText, lf::kSourceInput, 40, 40, 160, "DESTNAME"},
};
constexpr const char* kOutputDayHeadings[] = {"棚番",     "部品コード", "部品型式", "部品名称", "実績数", "指示数",
                                              "過不足数", "出庫総数",   "伝票番号", "予定日",   nullptr,  nullptr,
                                              nullptr,    nullptr,      "倉庫番号", "出庫先名"};
static_assert(std::size(kOutputDayHeadings) == std::size(kOutputDayRow));
const Placed kOutputDayTop[] = {
    {lf::kKindText, lf::kSourceInput, 2, 700, 20, "STOCKNO"},
    {lf::kKindText, lf::kSourceInput, 30, 760, 20, "STOCKNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 1340, 20, "DESTNAME"},
    {lf::kKindText, lf::kSourceInput, 4, 1800, 20, "KIND"},
};

struct DayReport {
    const char* title;
    std::span<const Placed> row;
    std::span<const char* const> headings;
    std::span<const Placed> top;  // the head record's fields behind the memo captions
};
constexpr std::size_t kMemoCaptions = 4;

lf::FormatFile dayReportOf(std::uint16_t printerType, const DayReport& d)
{
    static constexpr const char* kCaptionNames[kMemoCaptions] = {"MEMOCAPTION1", "MEMOCAPTION2", "MEMOCAPTION3",
                                                                 "MEMOCAPTION4"};
    std::vector<Placed> fields;
    for (std::size_t i = 0; i < d.row.size(); ++i)
        if (!d.headings[i] && fields.size() < kMemoCaptions) {
            const Placed& column = d.row[i];
            fields.push_back({lf::kKindText, lf::kSourceInput, column.width, column.x,
                              static_cast<std::int16_t>(kTitleBand + column.y), kCaptionNames[fields.size()]});
        }
    fields.insert(fields.end(), d.top.begin(), d.top.end());
    const std::vector<Placed> texts = headingsOf(d.title, d.row, d.headings);
    return listOf(printerType, d.row, kDayReportWidth, {.fields = fields, .texts = texts});
}

template <const DayReport& Report>
lf::FormatFile dayReport(std::uint16_t printerType)
{
    return dayReportOf(printerType, Report);
}

constexpr DayReport kInputDayReport = {"＊＊＊＊＊入庫作業日報＊＊＊＊＊", kInputDayRow, kInputDayHeadings,
                                       kInputDayTop};
constexpr DayReport kOutputDayReport = {"＊＊＊＊＊出庫作業日報＊＊＊＊＊", kOutputDayRow, kOutputDayHeadings,
                                        kOutputDayTop};

// The print triggers' destination list: the box's order, destination,
// group and day in the head, two items a row (code, type, name, quantity
// of each), and the number of items and their total in the foot.
const Placed kDestinationListHead[] = {
    {lf::kKindText, lf::kSourceInput, 20, 200, 90, "ORDERNO"},
    {lf::kKindText, lf::kSourceInput, 8, 200, 150, "DESTCODE"},
    {lf::kKindText, lf::kSourceInput, 40, 380, 150, "DESTNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 870, 90, "GROUPNO"},
    {lf::kKindText, lf::kSourceInput, 10, 1370, 90, "RESULTDATE"},
};
constexpr std::int16_t kSecondItem = 800;
const Placed kDestinationListRow[] = {
    {lf::kKindText, lf::kSourceInput, 20, 40, 20, "ITEMCODE1"},
    {lf::kKindText, lf::kSourceInput, 20, 420, 20, "ITEMTYPE1"},
    {lf::kKindText, lf::kSourceInput, 40, 40, 70, "ITEMNAME1"},
    {lf::kKindText, lf::kSourceInput, 12, 520, 120, "QTY1"},
    {lf::kKindText, lf::kSourceInput, 20, 40 + kSecondItem, 20, "ITEMCODE2"},
    {lf::kKindText, lf::kSourceInput, 20, 420 + kSecondItem, 20, "ITEMTYPE2"},
    {lf::kKindText, lf::kSourceInput, 40, 40 + kSecondItem, 70, "ITEMNAME2"},
    {lf::kKindText, lf::kSourceInput, 12, 520 + kSecondItem, 120, "QTY2"},
};
constexpr const char* kDestinationListHeadings[] = {"部品コード", "部品型式", "部品名称", "数量",
                                                    "部品コード", "部品型式", "部品名称", "数量"};
static_assert(std::size(kDestinationListHeadings) == std::size(kDestinationListRow));
const Placed kDestinationListFoot[] = {
    {lf::kKindText, lf::kSourceInput, 6, 200, 30, "ITEMS"},
    {lf::kKindText, lf::kSourceInput, 14, 520 + kSecondItem, 30, "TOTAL"},
};
const Placed kDestinationListFootTexts[] = {
    {lf::kKindText, lf::kSourceFixed, 0, 40, 30, "件数"},
    {lf::kKindText, lf::kSourceFixed, 0, 360 + kSecondItem, 30, "合計"},
};
// The head's field captions, on the two lines below the title; the
// columns' headings follow in a band of a row's height.
const Placed kDestinationListCaptions[] = {
    {lf::kKindText, lf::kSourceFixed, 0, 40, 90, "伝票番号"},
    {lf::kKindText, lf::kSourceFixed, 0, 640, 90, "グループ番号"},
    {lf::kKindText, lf::kSourceFixed, 0, 1250, 90, "出庫日"},
    {lf::kKindText, lf::kSourceFixed, 0, 40, 150, "出庫先"},
};
constexpr std::int16_t kDestinationCaptionBand = 140;

lf::FormatFile destinationList(std::uint16_t printerType)
{
    // The headings below the captions.
    std::vector<Placed> texts = headingsOf("＊＊＊＊＊出庫先明細リスト＊＊＊＊＊", kDestinationListRow,
                                           kDestinationListHeadings, kDestinationCaptionBand);
    texts.insert(texts.end(), std::begin(kDestinationListCaptions), std::end(kDestinationListCaptions));
    return listOf(
        printerType, kDestinationListRow, 1600,
        {.fields = kDestinationListHead, .texts = texts, .top = kTitleBand + kDestinationCaptionBand + kPitch}, kSlots,
        {.fields = kDestinationListFoot, .texts = kDestinationListFootTexts});
}

// The print triggers' container label: one label a box, its destination
// and address large enough to read from the box, the order, day and
// highest group below; the fields in the order the record sends them.
const Placed kTriggerContainerLabel[] = {
    {lf::kKindText, lf::kSourceInput, 20, 190, 330, "ORDERNO"},
    {lf::kKindText, lf::kSourceInput, 8, 40, 20, "DESTCODE"},
    {lf::kKindText, lf::kSourceInput, 40, 220, 20, "DESTNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 170, 200, "PERSON"},
    {lf::kKindText, lf::kSourceInput, 8, 90, 90, "POSTNO"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 140, "ADDRESS"},
    {lf::kKindText, lf::kSourceInput, 13, 110, 260, "TEL"},
    {lf::kKindText, lf::kSourceInput, 13, 490, 260, "FAX"},
    {lf::kKindText, lf::kSourceInput, 10, 700, 330, "RESULTDATE"},
    {lf::kKindText, lf::kSourceInput, 20, 270, 390, "GROUPNO"},
};
const Placed kTriggerContainerCaptions[] = {
    {lf::kKindText, lf::kSourceFixed, 0, 40, 90, "〒"},
    {lf::kKindText, lf::kSourceFixed, 0, 40, 200, "担当者"},
    {lf::kKindText, lf::kSourceFixed, 0, 40, 260, "TEL"},
    {lf::kKindText, lf::kSourceFixed, 0, 420, 260, "FAX"},
    {lf::kKindText, lf::kSourceFixed, 0, 40, 330, "伝票番号"},
    {lf::kKindText, lf::kSourceFixed, 0, 580, 330, "出庫日"},
    {lf::kKindText, lf::kSourceFixed, 0, 40, 390, "グループ番号"},
};

lf::FormatFile triggerContainerLabel(std::uint16_t printerType)
{
    lf::FormatFile f = sheetOf(printerType, 1000, 450);
    place(f, kTriggerContainerLabel);
    placeFixed(f, kTriggerContainerCaptions);
    return f;
}

// The recipe list: the parent's code, name, standard quantity and unit in
// the head; a row per line with the child's code, name, quantity, unit,
// order, upper and lower limit and comment, and the child's code again as
// a Code 128 at the right of the band.
const Placed kRecipeHead[] = {
    {lf::kKindText, lf::kSourceInput, 32, 40, 20, "PARENTCODE"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 90, "PARENTNAME"},
    {lf::kKindText, lf::kSourceInput, 12, 650, 20, "STDQTY"},
    {lf::kKindText, lf::kSourceInput, 10, 950, 20, "UNIT"},
};
const Placed kRecipeRow[] = {
    {lf::kKindText, lf::kSourceInput, 32, 40, 20, "CHILDCODE"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 70, "CHILDNAME"},
    {lf::kKindText, lf::kSourceInput, 12, 350, 20, "QTY"},
    {lf::kKindText, lf::kSourceInput, 10, 500, 20, "UNIT"},
    {lf::kKindText, lf::kSourceInput, 4, 500, 120, "ORDER"},
    {lf::kKindText, lf::kSourceInput, 12, 40, 120, "UPPER"},
    {lf::kKindText, lf::kSourceInput, 12, 270, 120, "LOWER"},
    {lf::kKindText, lf::kSourceInput, 32, 40, 160, "MEMO"},
    {lf::kKindBarcode, lf::kSourceInput, 32, 650, 40, "CHILDCODE", 1},
};
constexpr std::uint16_t kRecipeWidth = 1200;

lf::FormatFile recipeList(std::uint16_t printerType)
{
    return listOf(printerType, kRecipeRow, kRecipeWidth, {.fields = kRecipeHead});
}

// The stocktaking request list: the slip number in the head, a line a
// slot (item code, also as a QR Code, name, lot, warehouse, kind, cell,
// reason, period, line number and book stock, as the screen sends them).
const Placed kRequestListHead[] = {
    {lf::kKindText, lf::kSourceInput, 16, 300, 120, "SLIPNO"},
};
const Placed kRequestListRow[] = {
    {lf::kKindText, lf::kSourceInput, 20, 40, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 40, 40, 70, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 40, 120, "LOTNO"},
    {lf::kKindText, lf::kSourceInput, 2, 500, 20, "STOCKNO"},
    {lf::kKindText, lf::kSourceInput, 6, 600, 20, "KIND"},
    {lf::kKindText, lf::kSourceInput, 10, 800, 20, "CELL"},
    {lf::kKindText, lf::kSourceInput, 20, 500, 120, "REASONNAME"},
    {lf::kKindText, lf::kSourceInput, 10, 1000, 20, "PERIOD"},
    {lf::kKindText, lf::kSourceInput, 5, 1000, 120, "LINENO"},
    {lf::kKindText, lf::kSourceInput, 12, 1000, 70, "BOOKNUM"},
    {lf::kKindQrCode, lf::kSourceInput, 20, 1300, 20, "CODE", 1},
};
constexpr const char* kRequestListHeadings[] = {"部品コード", "部品名称", "ロットNo", "倉庫", "区分", "棚番",
                                                "作業理由",   "有効期限", "行番号",   "帳簿数", nullptr};
static_assert(std::size(kRequestListHeadings) == std::size(kRequestListRow));
const Placed kRequestListCaptions[] = {
    {lf::kKindText, lf::kSourceFixed, 0, 40, 120, "伝票番号"},
};

lf::FormatFile requestList(std::uint16_t printerType)
{
    // The headings below the slip number.
    std::vector<Placed> texts =
        headingsOf("＊＊＊＊＊棚卸指示リスト＊＊＊＊＊", kRequestListRow, kRequestListHeadings, kPitch);
    texts.insert(texts.end(), std::begin(kRequestListCaptions), std::end(kRequestListCaptions));
    return listOf(printerType, kRequestListRow, 1600,
                  {.fields = kRequestListHead, .texts = texts, .top = kTitleBand + 2 * kPitch});
}

// The work-history list, 127 mm wide (a label printer of a 128 mm head
// takes it): a history row a slot, its fields in the order the inquiry
// sends them from the result time to the partner on four lines, the part
// code and the quantity also as QR Codes at the right so that a printed
// page can be read back; the row's further fields (goods, operator, memos)
// are not printed.
const Placed kHistoryRow[] = {
    {lf::kKindText, lf::kSourceInput, 16, 40, 20, "RESULTTIME"},
    {lf::kKindText, lf::kSourceInput, 4, 340, 20, "KIND"},
    {lf::kKindText, lf::kSourceInput, 20, 430, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 12, 40, 70, "ITEMTYPE"},
    {lf::kKindText, lf::kSourceInput, 30, 270, 70, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 12, 40, 120, "LOTNO"},
    {lf::kKindText, lf::kSourceInput, 10, 270, 120, "REALNUM"},
    {lf::kKindText, lf::kSourceInput, 10, 460, 120, "DENOTENUM"},
    {lf::kKindText, lf::kSourceInput, 8, 650, 120, "DIFFERENCE"},
    {lf::kKindText, lf::kSourceInput, 8, 40, 160, "STOCKNUM"},
    {lf::kKindText, lf::kSourceInput, 4, 200, 160, "LINEKIND"},
    {lf::kKindText, lf::kSourceInput, 10, 290, 160, "REASON"},
    {lf::kKindText, lf::kSourceInput, 16, 480, 160, "ORDERNO"},
    {lf::kKindText, lf::kSourceInput, 8, 780, 20, "PARTNER"},
    {lf::kKindQrCode, lf::kSourceInput, 32, 930, 20, "CODE", 3},
    {lf::kKindQrCode, lf::kSourceInput, 12, 1110, 20, "QTY", 7},
};
constexpr const char* kHistoryHeadings[] = {"作業実績時間", "区分",     "部品コード", "部品型式", "部品名称",
                                            "ロットNo",     "実績数",   "予定数",     "過不足数", "在庫数",
                                            "指示区分",     "作業理由", "伝票番号",   "仕入・出庫先", nullptr,
                                            nullptr};
static_assert(std::size(kHistoryHeadings) == std::size(kHistoryRow));

lf::FormatFile historyList(std::uint16_t printerType)
{
    const std::vector<Placed> texts = headingsOf("＊＊＊＊＊作業履歴リスト＊＊＊＊＊", kHistoryRow, kHistoryHeadings);
    return listOf(printerType, kHistoryRow, 1270, {.texts = texts, .top = kTitleBand + kPitch});
}

// The usage and stock report: the supplier and section with the closing
// date in the head, a part's month a slot (code, name, opening stock,
// goods-in, sent, given back, disposed of, usage, stock, lot, order unit),
// its code and usage also as QR Codes at the right.
const Placed kUsageHead[] = {
    {lf::kKindText, lf::kSourceInput, 40, 40, 120, "GROUP"},
    {lf::kKindText, lf::kSourceInput, 14, 800, 120, "CLOSINGDATE"},
};
const Placed kUsageRow[] = {
    {lf::kKindText, lf::kSourceInput, 20, 40, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 30, 420, 20, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 10, 40, 70, "OPENING"},
    {lf::kKindText, lf::kSourceInput, 10, 230, 70, "NYUKOSU"},
    {lf::kKindText, lf::kSourceInput, 10, 420, 70, "SOUFUSU"},
    {lf::kKindText, lf::kSourceInput, 10, 610, 70, "HENKANSU"},
    {lf::kKindText, lf::kSourceInput, 10, 40, 120, "HAIKISU"},
    {lf::kKindText, lf::kSourceInput, 10, 230, 120, "SHIYOUSU"},
    {lf::kKindText, lf::kSourceInput, 10, 420, 120, "ZAIKOSU"},
    {lf::kKindText, lf::kSourceInput, 20, 40, 160, "LOTNO"},
    {lf::kKindText, lf::kSourceInput, 8, 420, 160, "ORDERUNIT"},
    {lf::kKindQrCode, lf::kSourceInput, 32, 930, 20, "CODE", 1},
    {lf::kKindQrCode, lf::kSourceInput, 12, 1110, 20, "QTY", 8},
};
constexpr const char* kUsageHeadings[] = {"用紙コード", "用紙名",   "前月末在庫", "当月入庫数", "送付数",
                                          "返還数",     "廃棄数",   "当月使用量", "現在在庫",   "ロットNo",
                                          "発注単位",   nullptr,    nullptr};
static_assert(std::size(kUsageHeadings) == std::size(kUsageRow));

// The case totals: the month, the day it stands at, the supplier and the
// class in the head, a part a slot (code, name, pieces a case, the cases
// in, out, returned, sent, given back, disposed of, in stock and moved,
// department), its code and stock cases also as QR Codes.
const Placed kCaseHead[] = {
    {lf::kKindText, lf::kSourceInput, 10, 40, 120, "MONTH"},
    {lf::kKindText, lf::kSourceInput, 14, 260, 120, "ASOF"},
    {lf::kKindText, lf::kSourceInput, 30, 40, 170, "SUPPLIER"},
    {lf::kKindText, lf::kSourceInput, 30, 600, 170, "CLASS"},
};
const Placed kCaseRow[] = {
    {lf::kKindText, lf::kSourceInput, 20, 40, 20, "ITEMCODE"},
    {lf::kKindText, lf::kSourceInput, 30, 420, 20, "ITEMNAME"},
    {lf::kKindText, lf::kSourceInput, 6, 40, 70, "CONTENT"},
    {lf::kKindText, lf::kSourceInput, 8, 160, 70, "INCASES"},
    {lf::kKindText, lf::kSourceInput, 8, 320, 70, "OUTCASES"},
    {lf::kKindText, lf::kSourceInput, 8, 480, 70, "BACKCASES"},
    {lf::kKindText, lf::kSourceInput, 8, 640, 70, "SENTCASES"},
    {lf::kKindText, lf::kSourceInput, 8, 40, 120, "RETURNCASES"},
    {lf::kKindText, lf::kSourceInput, 8, 200, 120, "DISPOSEDCASES"},
    {lf::kKindText, lf::kSourceInput, 8, 360, 120, "STOCKCASES"},
    {lf::kKindText, lf::kSourceInput, 8, 520, 120, "MOVEDCASES"},
    {lf::kKindText, lf::kSourceInput, 4, 40, 160, "DEPTCODE"},
    {lf::kKindText, lf::kSourceInput, 20, 160, 160, "DEPTNAME"},
    {lf::kKindQrCode, lf::kSourceInput, 32, 930, 20, "CODE", 1},
    {lf::kKindQrCode, lf::kSourceInput, 12, 1110, 20, "QTY", 10},
};
constexpr const char* kCaseHeadings[] = {"用紙コード", "用紙名",   "入数",   "入庫箱", "出庫箱", "返庫箱",
                                         "送付箱",     "返還箱",   "廃棄箱", "在庫箱", "入出庫箱", "部門",
                                         nullptr,      nullptr,    nullptr};
static_assert(std::size(kCaseHeadings) == std::size(kCaseRow));

// A month report's sheet: the title on top, the head's fields below it,
// the columns' headings in the band above the rows.
lf::FormatFile monthReportOf(std::uint16_t printerType, const char* title, std::span<const Placed> head,
                             std::span<const Placed> row, std::span<const char* const> headings)
{
    // The headings below the head's fields.
    const std::vector<Placed> texts = headingsOf(title, row, headings, 2 * kPitch - kTitleBand);
    return listOf(printerType, row, 1270, {.fields = head, .texts = texts, .top = 3 * kPitch});
}

lf::FormatFile usageReport(std::uint16_t printerType)
{
    return monthReportOf(printerType, "＊＊＊＊＊使用量在庫量報告＊＊＊＊＊", kUsageHead, kUsageRow, kUsageHeadings);
}

lf::FormatFile caseTotals(std::uint16_t printerType)
{
    return monthReportOf(printerType, "＊＊＊＊＊入出庫箱数集計＊＊＊＊＊", kCaseHead, kCaseRow, kCaseHeadings);
}
// The mixing order label: one a batch, the order large with its number as
// a QR Code, the destination, day, lines, batch of batches, product, batch
// code and standard below.
const Placed kMixOrderLabel[] = {
    {lf::kKindText, lf::kSourceInput, 16, 40, 20, "ORDERNO"},
    {lf::kKindText, lf::kSourceInput, 8, 40, 80, "DESTCODE"},
    {lf::kKindText, lf::kSourceInput, 40, 220, 80, "DESTNAME"},
    {lf::kKindText, lf::kSourceInput, 10, 40, 130, "MAKEDATE"},
    {lf::kKindText, lf::kSourceInput, 6, 400, 130, "LINES"},
    {lf::kKindText, lf::kSourceInput, 6, 40, 180, "CURRENTNUM"},
    {lf::kKindText, lf::kSourceInput, 6, 200, 180, "TOTALNUM"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 230, "ARTNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 40, 280, "ARTBATCH"},
    {lf::kKindText, lf::kSourceInput, 12, 400, 280, "STDVALUE"},
    {lf::kKindQrCode, lf::kSourceInput, 16, 700, 20, "ORDERNO", 1},
};

lf::FormatFile mixOrderLabel(std::uint16_t printerType)
{
    lf::FormatFile f = sheetOf(printerType, 1000, 400);
    place(f, kMixOrderLabel);
    return f;
}

// The mixing results list: day, order, product, its name and batch code,
// material, its name and batch code, instructed and weighed quantity,
// state and operator, with the order as a QR Code.
const Placed kMixResultRow[] = {
    {lf::kKindText, lf::kSourceInput, 10, 40, 20, "MAKEDATE"},
    {lf::kKindText, lf::kSourceInput, 16, 250, 20, "ORDERNO"},
    {lf::kKindText, lf::kSourceInput, 32, 550, 20, "ARTCD"},
    {lf::kKindText, lf::kSourceInput, 50, 40, 70, "ARTNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 800, 70, "ARTBATCH"},
    {lf::kKindText, lf::kSourceInput, 32, 40, 120, "STOCKCD"},
    {lf::kKindText, lf::kSourceInput, 50, 400, 120, "STOCKNAME"},
    {lf::kKindText, lf::kSourceInput, 20, 900, 120, "STOCKBATCH"},
    {lf::kKindText, lf::kSourceInput, 12, 40, 160, "DESIGNATION"},
    {lf::kKindText, lf::kSourceInput, 12, 300, 160, "WEIGHT"},
    {lf::kKindText, lf::kSourceInput, 8, 600, 160, "STATE"},
    {lf::kKindText, lf::kSourceInput, 20, 800, 160, "PERSON"},
    {lf::kKindQrCode, lf::kSourceInput, 16, 1250, 20, "ORDERNO", 2},
};

// The tabled formats: each a title, the columns of its record in the
// order the screen sends them with their headings, and the fields of its
// head and foot records; where each stands follows from the table. The
// columns run left to right in the order of the record, a line of a band
// as wide as the sheet allows, four lines a band.
//
// A column: its field's name and characters, its heading (null: none).
// over, from 1: the field is the caption of that column of the row (the
// memo captions a record carries), and stands where its heading would.
// hidden: the field takes its place in the record and prints nothing (an
// empty field, or one the label leaves out).
struct Column {
    const char* name;
    std::uint16_t width;
    const char* heading = nullptr;
    std::uint8_t over = 0;
    bool hidden = false;
};

// One record a label (captions above their fields), or a list of kSlots
// rows a sheet with a head and a foot record.
enum class Shape { List, Label };

struct Tabled {
    // Null on a list whose head record's first field is its title.
    const char* title;
    std::uint16_t width;  // of the sheet, 0.1 mm
    std::span<const Column> row;
    std::span<const Column> head = {};
    std::span<const Column> foot = {};
    Shape shape = Shape::List;
    // From 1: the row's field printed again as a QR Code at the right, to
    // be read back from the paper.
    std::uint8_t code = 0;
};

// A text at 10 points: a single-byte character 1.8 mm wide, any other
// two of them; a column's room is that of its field or of its heading,
// whichever is wider, and a gap.
constexpr std::int16_t kCharWidth = 18, kColumnGap = 30, kMargin = 40;
constexpr std::int16_t kLineStep = 45, kBandLines = 4;
// The room a QR Code takes at the right of a band or label.
constexpr std::int16_t kCodeRoom = 250;
// On a label a caption stands a line above its field.
constexpr std::int16_t kCaptionStep = 40, kLabelLineStep = 90;

std::int16_t halfWidths(std::string_view utf8)
{
    std::int16_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            ++n;
        } else if (c >= 0xC0) {
            // Half-width katakana (U+FF61-U+FF9F) take one column.
            const bool halfKana =
                c == 0xEF && i + 1 < utf8.size() &&
                (static_cast<unsigned char>(utf8[i + 1]) == 0xBD || static_cast<unsigned char>(utf8[i + 1]) == 0xBE);
            n = static_cast<std::int16_t>(n + (halfKana ? 1 : 2));
        }
    }
    return n;
}

std::int16_t roomOf(const Column& c)
{
    const std::int16_t chars =
        std::max<std::int16_t>(static_cast<std::int16_t>(c.width), c.heading ? halfWidths(c.heading) : 0);
    return static_cast<std::int16_t>(chars * kCharWidth + kColumnGap);
}

struct Spot {
    std::int16_t x, line;
};

// Where each column that takes room stands, lines counted from 0; the
// other columns' spots are those of the column they stand over (a hidden
// one stands at the first column's spot).
std::vector<Spot> flow(std::span<const Column> columns, std::int16_t right, const char* what)
{
    std::vector<Spot> spots(columns.size(), Spot{kMargin, 0});
    std::int16_t x = kMargin, line = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        if (c.hidden || c.over) continue;
        const std::int16_t room = roomOf(c);
        if (x > kMargin && x + room > right) {
            x = kMargin;
            ++line;
        }
        spots[i] = {x, line};
        x = static_cast<std::int16_t>(x + room);
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::uint8_t over = columns[i].over;
        if (!over) continue;
        if (over > columns.size()) throw std::runtime_error(std::string(what) + ": a caption over no column");
        spots[i] = spots[over - 1u];
    }
    return spots;
}

std::int16_t linesOf(const std::vector<Spot>& spots)
{
    std::int16_t lines = 0;
    for (const Spot& s : spots) lines = std::max<std::int16_t>(lines, static_cast<std::int16_t>(s.line + 1));
    return lines;
}

Placed fieldAt(const Column& c, std::int16_t x, std::int16_t y)
{
    return {.kind = lf::kKindText,
            .source = lf::kSourceInput,
            .width = c.width,
            .x = x,
            .y = y,
            .name = c.name,
            .drawn = !c.hidden};
}

Placed textAt(const char* text, std::int16_t x, std::int16_t y)
{
    return {lf::kKindText, lf::kSourceFixed, 0, x, y, text};
}

// The QR Code of a row's field code (from 1), at the right of the band.
Placed codeOf(const Tabled& t)
{
    const Column& c = t.row[t.code - 1u];
    return {lf::kKindQrCode,
            lf::kSourceInput,
            c.width,
            static_cast<std::int16_t>(t.width - kCodeRoom + kMargin),
            20,
            c.name,
            t.code};
}

// A list: the title, the head's fields on the lines below it, each after
// its caption (one over a column heads that column instead), the columns'
// headings in a band of a row's height below, then the rows; the foot's
// fields after their captions in the band below the rows.
lf::FormatFile tabledList(std::uint16_t printerType, const Tabled& t)
{
    const std::int16_t right = static_cast<std::int16_t>(t.width - kMargin - (t.code ? kCodeRoom : 0));
    const std::vector<Spot> spots = flow(t.row, right, t.title ? t.title : t.head.front().name);
    if (linesOf(spots) > kBandLines) throw std::runtime_error("the row takes more than a band");
    std::vector<Placed> row;
    for (std::size_t i = 0; i < t.row.size(); ++i)
        row.push_back(fieldAt(t.row[i], spots[i].x, static_cast<std::int16_t>(20 + spots[i].line * kLineStep)));
    if (t.code) row.push_back(codeOf(t));

    // The head's fields that take a line, each after its caption; a head
    // record that carries the title puts its first field at the top.
    std::vector<Placed> head, texts;
    if (t.title) texts.push_back(textAt(t.title, kMargin, 20));
    std::int16_t x = kMargin, line = 0;
    bool headLine = false;
    const auto inline_ = [&](const Column& c, std::int16_t y0) {
        const std::int16_t caption = c.heading ? static_cast<std::int16_t>(halfWidths(c.heading) * kCharWidth + 20) : 0;
        const std::int16_t room = static_cast<std::int16_t>(caption + c.width * kCharWidth + kColumnGap);
        if (x > kMargin && x + room > t.width - kMargin) {
            x = kMargin;
            ++line;
        }
        const auto y = static_cast<std::int16_t>(y0 + line * kLineStep);
        if (c.heading) texts.push_back(textAt(c.heading, x, y));
        Placed p = fieldAt(c, static_cast<std::int16_t>(x + caption), y);
        x = static_cast<std::int16_t>(x + room);
        return p;
    };
    for (std::size_t i = 0; i < t.head.size(); ++i) {
        const Column& c = t.head[i];
        if (!t.title && i == 0) {
            head.push_back(fieldAt(c, kMargin, 20));
        } else if (c.over || c.hidden) {
            head.push_back(fieldAt(c, 0, 0));  // placed below, with the headings
        } else {
            head.push_back(inline_(c, kTitleBand + 20));
            headLine = true;
        }
    }
    const auto below = static_cast<std::int16_t>(headLine ? (line + 1) * kLineStep : 0);
    for (std::size_t i = 0; i < t.head.size(); ++i) {
        const Column& c = t.head[i];
        if (!c.over) continue;
        if (c.over > row.size()) throw std::runtime_error(std::string(c.name) + ": a caption over no column");
        head[i].x = row[c.over - 1u].x;
        head[i].y = static_cast<std::int16_t>(kTitleBand + row[c.over - 1u].y + below);
    }
    for (std::size_t i = 0; i < t.row.size(); ++i)
        if (t.row[i].heading && !t.row[i].over)
            texts.push_back(
                textAt(t.row[i].heading, row[i].x, static_cast<std::int16_t>(kTitleBand + row[i].y + below)));

    std::vector<Placed> foot, footTexts;
    x = kMargin;
    line = 0;
    for (const Column& c : t.foot) {
        Placed p = inline_(c, 30);
        if (c.heading) {
            footTexts.push_back(texts.back());
            texts.pop_back();
        }
        foot.push_back(p);
    }
    if (line > 0) throw std::runtime_error("the foot takes more than a line");
    return listOf(printerType, row, t.width,
                  {.fields = head, .texts = texts, .top = static_cast<std::uint16_t>(kTitleBand + below + kPitch)},
                  kSlots, {.fields = foot, .texts = footTexts});
}

// A label: the title at the top, each field below its caption, a caption
// field standing where the caption of its column would.
lf::FormatFile tabledLabel(std::uint16_t printerType, const Tabled& t)
{
    const std::int16_t right = static_cast<std::int16_t>(t.width - kMargin - (t.code ? kCodeRoom : 0));
    const std::vector<Spot> spots = flow(t.row, right, t.title);
    const std::int16_t top = t.title ? kTitleBand : 0;
    std::vector<Placed> fields, texts;
    if (t.title) texts.push_back(textAt(t.title, kMargin, 20));
    for (std::size_t i = 0; i < t.row.size(); ++i) {
        const Column& c = t.row[i];
        const auto y = static_cast<std::int16_t>(top + 20 + spots[i].line * kLabelLineStep);
        fields.push_back(fieldAt(c, spots[i].x, static_cast<std::int16_t>(c.over ? y : y + kCaptionStep)));
        if (c.heading && !c.over) texts.push_back(textAt(c.heading, spots[i].x, y));
    }
    if (t.code) fields.push_back(codeOf(t));
    const auto height = static_cast<std::uint16_t>(
        std::max<std::int16_t>(static_cast<std::int16_t>(top + 20 + linesOf(spots) * kLabelLineStep + 20), 400));
    lf::FormatFile f = sheetOf(printerType, t.width, height);
    place(f, fields);
    placeFixed(f, texts);
    return f;
}

template <const Tabled& T>
lf::FormatFile tabled(std::uint16_t printerType)
{
    return T.shape == Shape::Label ? tabledLabel(printerType, T) : tabledList(printerType, T);
}

constexpr std::uint16_t kListWidth = 2000, kLabelWidth = 1000;

// The instruction and result lists of goods-in and goods-out: the order
// and the four memo captions in the head, over the memo columns; the
// record's field 19 is always empty.
constexpr std::array<Column, 22> instructionRow(const char* qty, const char* partner, const char* partnerCode)
{
    return {{{"STOCKNO", 2, "倉庫"},
             {"CELL", 10, "棚番"},
             {"ITEMCODE", 20, "部品コード"},
             {"ITEMTYPE", 20, "部品型式"},
             {"ITEMNAME", 30, "部品名称"},
             {"QTY", 10, qty},
             {"MEMO1", 16},
             {"WORK", 6, "作業"},
             {"PARTNERNAME", 20, partner},
             {"PARTNERCODE", 8, partnerCode},
             {"REASONCODE", 4, "理由"},
             {"REASONNAME", 20, "作業理由"},
             {"PERIOD", 8, "有効期限"},
             {"MEMO2", 16},
             {"MEMO3", 16},
             {"MEMO4", 16},
             {"MIXNO", 4, "混載"},
             {"LINENO", 4, "行番号"},
             {"EMPTY", 1, nullptr, 0, true},
             {"GROUPNO", 20, "グループ番号"},
             {"ORDERDATE", 8, "指示日"},
             {"LOTNO", 20, "ロットNo"}}};
}
constexpr Column kInstructionHead[] = {
    {"ORDERNO", 20, "伝票番号"},       {"MEMOCAPTION1", 16, nullptr, 7},  {"MEMOCAPTION2", 16, nullptr, 14},
    {"MEMOCAPTION3", 16, nullptr, 15}, {"MEMOCAPTION4", 16, nullptr, 16},
};
constexpr auto kInRequestRow = instructionRow("指示数", "仕入先", "仕入先コード");
constexpr auto kOutRequestRow = instructionRow("指示数", "出庫先", "出庫先コード");
constexpr auto kInResultRow = instructionRow("実績数", "仕入先", "仕入先コード");
constexpr auto kOutResultRow = instructionRow("実績数", "出庫先", "出庫先コード");
constexpr Tabled kInputRequestList{"＊＊＊＊＊入庫指示リスト＊＊＊＊＊", kListWidth, kInRequestRow, kInstructionHead};
constexpr Tabled kOutputRequestList{"＊＊＊＊＊出庫指示リスト＊＊＊＊＊", kListWidth, kOutRequestRow, kInstructionHead};
constexpr Tabled kInputResultList{"＊＊＊＊＊入庫実績リスト＊＊＊＊＊", kListWidth, kInResultRow, kInstructionHead};
constexpr Tabled kOutputResultList{"＊＊＊＊＊出庫実績リスト＊＊＊＊＊", kListWidth, kOutResultRow, kInstructionHead};

// The order summaries: the warehouse numbers in the head, over the line
// counts of an order in each warehouse (up to ten), and its total.
constexpr Column kOrderSummaryHead[] = {
    {"STOCK1", 2, nullptr, 2},  {"STOCK2", 2, nullptr, 3},   {"STOCK3", 2, nullptr, 4}, {"STOCK4", 2, nullptr, 5},
    {"STOCK5", 2, nullptr, 6},  {"STOCK6", 2, nullptr, 7},   {"STOCK7", 2, nullptr, 8}, {"STOCK8", 2, nullptr, 9},
    {"STOCK9", 2, nullptr, 10}, {"STOCK10", 2, nullptr, 11},
};
constexpr Column kOrderSummaryRow[] = {
    {"ORDERNO", 20, "伝票番号"},
    {"LINES1", 6},
    {"LINES2", 6},
    {"LINES3", 6},
    {"LINES4", 6},
    {"LINES5", 6},
    {"LINES6", 6},
    {"LINES7", 6},
    {"LINES8", 6},
    {"LINES9", 6},
    {"LINES10", 6},
    {"TOTAL", 6, "合計"},
};
constexpr Tabled kInputPlanStock{"＊＊＊＊＊入庫伝票一覧表＊＊＊＊＊", kListWidth, kOrderSummaryRow, kOrderSummaryHead};
constexpr Tabled kOutputPlanStock{"＊＊＊＊＊出庫伝票一覧表＊＊＊＊＊", kListWidth, kOrderSummaryRow,
                                  kOrderSummaryHead};

// The daily close's unfinished-instruction lists: an order a row with its
// line counts; the head record's empty fields print nothing.
constexpr Column kProgressHead[] = {
    {"HEAD1", 1, nullptr, 0, true}, {"HEAD2", 1, nullptr, 0, true}, {"HEAD3", 1, nullptr, 0, true}};
constexpr Column kProgressRow[] = {
    {"ORDERNO", 20, "伝票番号"}, {"LINES", 6, "行数"},     {"DONE", 6, "作業済"},
    {"OPEN", 6, "未作業"},       {"SHORT", 6, "数量不足"}, {"RATE", 6, "進捗率"},
};
constexpr Tabled kInputNumDayReport{"＊＊＊＊＊入庫未完了指示リスト＊＊＊＊＊", kListWidth, kProgressRow,
                                    std::span(kProgressHead, 2)};
constexpr Tabled kOutputNumDayReport{"＊＊＊＊＊出庫未完了指示リスト＊＊＊＊＊", kListWidth, kProgressRow,
                                     kProgressHead};

// The shortage screen's lists: the shortage list (an item a row with its
// order or line count) and the out-of-stock list (the confirmed lines
// shipped short), which the daily close prints too.
constexpr Column kShortRow[] = {
    {"ORDERNO", 20, "伝票番号"}, {"COUNT", 6, "明細件数"},      {"REALDATE", 10, nullptr, 0, true},
    {"ITEMCODE", 20, "コード"},  {"ITEMTYPE", 20, "型式"},      {"ITEMNAME", 30, "名称"},
    {"STOCKNO", 2, "倉庫"},      {"STOCKNAME", 20, "倉庫名称"}, {"CELL", 10, "棚番"},
    {"DENOTENUM", 10, "指示数"}, {"STOCKNUM", 10, "在庫数"},    {"SHORTNUM", 10, "不足数"},
};
constexpr Column kLackRow[] = {
    {"ORDERNO", 20, "伝票番号"},   {"REALDATE", 10, "出庫実績日"}, {"ITEMCODE", 20, "コード"},
    {"ITEMTYPE", 20, "型式"},      {"ITEMNAME", 30, "名称"},       {"STOCKNO", 2, "倉庫"},
    {"STOCKNAME", 20, "倉庫名称"}, {"CELL", 10, "棚番"},           {"DENOTENUM", 10, "指示数"},
    {"REALNUM", 10, "実績数"},     {"LACKNUM", 10, "欠品数"},
};
constexpr Tabled kOutputShortList{"＊＊＊＊＊不足リスト＊＊＊＊＊", kListWidth, kShortRow};
constexpr Tabled kOutputLackList{"＊＊＊＊＊欠品リスト＊＊＊＊＊", kListWidth, kLackRow};

// The allocation list of one order: the order and its allocation day in
// the head, a lot a row.
constexpr Column kAllowanceHead[] = {{"ORDERNO", 20, "伝票番号"}, {"REALDATE", 10, "引当日"}};
constexpr Column kAllowanceRow[] = {
    {"LOTNO", 20, "ロットNo"},    {"STOCKNO", 2, "倉庫"},         {"STOCKNAME", 20, "倉庫名称"},
    {"CELL", 10, "棚番"},         {"REALNUM", 10, "引当数"},      {"DENOTENUM", 10, "指示数"},
    {"LACKNUM", 10, "不足数"},    {"ITEMCODE", 20, "部品コード"}, {"ITEMTYPE", 20, "部品型式"},
    {"ITEMNAME", 30, "部品名称"},
};
constexpr Tabled kAllowanceList{"＊＊＊＊＊引当リスト＊＊＊＊＊", kListWidth, kAllowanceRow, kAllowanceHead};

// The stocktaking difference list: an item and lot a row.
constexpr Column kDiffRow[] = {
    {"ITEMCODE", 20, "コード"},   {"ITEMTYPE", 20, "型式"},        {"ITEMNAME", 30, "名称"},
    {"LOTNO", 20, "ロットNo"},    {"BOOKNUM", 12, "棚卸前在庫数"}, {"COUNTNUM", 12, "棚卸後在庫数"},
    {"DIFFERENCE", 10, "差異数"}, {"PRICE", 10, "単価"},           {"AMOUNT", 12, "金額"},
    {"CHECKDATE", 10, "棚卸日"},
};
constexpr Tabled kDiffNumList{"＊＊＊＊＊棚卸差異リスト＊＊＊＊＊", kListWidth, kDiffRow, {}, {}, Shape::List, 1};

// The import screen's error list: the screen's caption as the title, a
// log line a row.
constexpr Column kRecvErrorHead[] = {{"CAPTION", 40}};
constexpr Column kRecvErrorRow[] = {{"TIME", 26, "日時"}, {"CATEGORY", 10, "区分"}, {"MESSAGE", 80, "内容"}};
constexpr Tabled kRecvErrorList{nullptr, kListWidth, kRecvErrorRow, kRecvErrorHead};

// The result inquiries' lists: a line, or a lot of it, a row; the memo
// captions in the head, over the memo columns.
constexpr std::array<Column, 16> resultReportRow(const char* partner)
{
    return {{{"ORDERNO", 20, "伝票番号"},
             {"ITEMCODE", 20, "部品コード"},
             {"ITEMTYPE", 20, "部品型式"},
             {"ITEMNAME", 30, "部品名称"},
             {"PARTNERNAME", 20, partner},
             {"STOCKNO", 2, "倉庫"},
             {"CELL", 10, "棚番"},
             {"REASONNAME", 20, "作業理由"},
             {"REALNUM", 10, "実績数"},
             {"REALDATE", 20, "実績日・ロット"},
             {"MEMO1", 16},
             {"MEMO2", 16},
             {"MEMO3", 16},
             {"MEMO4", 16},
             {"LOTNO", 20, "ロットNo"},
             {"LOTNUM", 10, "ロット数量"}}};
}
constexpr Column kResultReportHead[] = {
    {"MEMOCAPTION1", 16, nullptr, 11},
    {"MEMOCAPTION2", 16, nullptr, 12},
    {"MEMOCAPTION3", 16, nullptr, 13},
    {"MEMOCAPTION4", 16, nullptr, 14},
};
constexpr auto kInReportRow = resultReportRow("仕入先");
constexpr auto kOutReportRow = resultReportRow("出庫先");
constexpr Tabled kInputResultReport{"＊＊＊＊＊入庫実績照会リスト＊＊＊＊＊", kListWidth, kInReportRow,
                                    kResultReportHead};
constexpr Tabled kOutputResultReport{"＊＊＊＊＊出庫実績照会リスト＊＊＊＊＊", kListWidth, kOutReportRow,
                                     kResultReportHead};

// The production order list: the day of the class's first order in the
// head, an order line a row, the class's line count and quantity in the
// foot.
constexpr Column kProductRequestHead[] = {{"MAKEDATE", 10, "生産日"}};
constexpr Column kProductRequestRow[] = {
    {"ORDERNO", 20, "伝票番号"},  {"CLASS", 20, "製品分類"},   {"CODE", 20, "製品コード"},  {"SYMBOL", 20, "製品型式"},
    {"NAME", 30, "製品名称"},     {"ORDERDATE", 10, "生産日"}, {"DENOTENUM", 10, "生産数"}, {"MEMO1", 16, "備考1"},
    {"MEMO2", 16, "備考2"},       {"MEMO3", 16, "備考3"},      {"STATE", 6, "状態"},        {"LINENO", 4, "行番号"},
    {"STDVALUE", 10, "基準数量"}, {"LOTNO", 20, "ロットNo"},
};
constexpr Column kProductRequestFoot[] = {{"COUNT", 6, "件数"}, {"TOTAL", 12, "合計"}};
constexpr Tabled kProductRequestList{"＊＊＊＊＊生産指示リスト＊＊＊＊＊",
                                     kListWidth,
                                     kProductRequestRow,
                                     kProductRequestHead,
                                     kProductRequestFoot,
                                     Shape::List,
                                     3};

// The labels.
// The result labels of goods-in (35 fields) and goods-out (34): the memo
// captions stand over their memos; the record's empty fields print
// nothing.
constexpr Column kInputResultLabelRow[] = {
    {"ORDERNO", 20, "伝票番号"},
    {"MEMOCAPTION1", 16, nullptr, 12},
    {"MEMOCAPTION2", 16, nullptr, 19},
    {"MEMOCAPTION3", 16, nullptr, 20},
    {"MEMOCAPTION4", 16, nullptr, 21},
    {"STOCKNO", 2, "倉庫"},
    {"CELL", 10, "棚番"},
    {"ITEMCODE", 20, "部品コード"},
    {"ITEMTYPE", 20, "部品型式"},
    {"ITEMNAME", 30, "部品名称"},
    {"REALNUM", 10, "実績数"},
    {"MEMO1", 16},
    {"WORK", 6, "作業"},
    {"PARTNERNAME", 20, "仕入先"},
    {"PARTNERCODE", 8, "仕入先コード"},
    {"REASONCODE", 4, nullptr, 0, true},
    {"REASONNAME", 20, "作業理由"},
    {"PERIOD", 8, "有効期限"},
    {"MEMO2", 16},
    {"MEMO3", 16},
    {"MEMO4", 16},
    {"MIXNO", 4, nullptr, 0, true},
    {"LINENO", 4, "行番号"},
    {"EMPTY1", 1, nullptr, 0, true},
    {"GROUPNO", 20, "グループ番号"},
    {"REALDATE", 8, "実績日"},
    {"LOTNO", 20, "ロットNo"},
    {"ITEMMEMO", 20, "部品備考"},
    {"EMPTY2", 1, nullptr, 0, true},
    {"EMPTY3", 1, nullptr, 0, true},
    {"EMPTY4", 1, nullptr, 0, true},
    {"EMPTY5", 1, nullptr, 0, true},
    {"LOTSUBNO", 4, "枝番"},
    {"DENOTENUM", 10, "指示数"},
    {"CASENUM", 10, "入数"},
};
constexpr Tabled kInputResultLabel{"入庫実績ラベル", kLabelWidth, kInputResultLabelRow, {}, {}, Shape::Label, 8};
// The goods-out label is the goods-in one without the case quantity, with
// the destination in place of the supplier.
constexpr auto kOutputResultLabelRow = [] {
    std::array<Column, std::size(kInputResultLabelRow) - 1> row{};
    std::copy_n(std::begin(kInputResultLabelRow), row.size(), row.begin());
    row[13].heading = "出庫先";
    row[14].heading = "出庫先コード";
    return row;
}();
constexpr Tabled kOutputResultLabel{"出庫実績ラベル", kLabelWidth, kOutputResultLabelRow, {}, {}, Shape::Label, 8};

// The slip label of a goods-out order, and the case label of its lines in
// the case-sort warehouses.
constexpr Column kSlipLabelRow[] = {
    {"ORDERNO", 20, "伝票番号"}, {"DESTCODE", 8, "出庫先コード"},
    {"DESTNAME", 40, "出庫先"},  {"ORDERDATE", 10, "出庫日"},
    {"LINES", 6, "行数"},
};
constexpr Tabled kDenpyoLabelRZ{"伝票ラベル", kLabelWidth, kSlipLabelRow, {}, {}, Shape::Label, 1};
constexpr Column kCaseLabelRow[] = {
    {"ORDERNO", 20, "伝票番号"},
    {"DESTCODE", 8, "出庫先コード"},
    {"DESTNAME", 40, "出庫先"},
    {"PERSON", 20, "担当者"},
    {"POSTNO", 8, "〒"},
    {"ADDRESS", 50, "住所"},
    {"TEL", 13, "TEL"},
    {"FAX", 13, "FAX"},
    {"ITEMCODE", 20, "部品コード"},
    {"ORDERDATE", 10, "出庫日"},
    {"CONTENT", 6, "入数"},
    {"ITEMNAME", 30, "部品名称"},
    {"CASES", 6, "ケース数"},
};
constexpr Tabled kItemCaseRZ{"ケースラベル", kLabelWidth, kCaseLabelRow, {}, {}, Shape::Label, 9};

// The production order label: an order's group of open lines a label.
constexpr Column kProductOrderLabelRow[] = {
    {"LINES", 6, "行数"},      {"ORDERNO", 20, "伝票番号"}, {"CODE", 20, "製品コード"},  {"NAME", 30, "製品名称"},
    {"LOTNO", 20, "ロットNo"}, {"ORDERDATE", 10, "生産日"}, {"DENOTENUM", 10, "生産数"},
};
constexpr Tabled kProductOrderLabelRZ{"生産指示ラベル", kLabelWidth, kProductOrderLabelRow, {}, {}, Shape::Label, 2};

// The goods-in item label the label suite prints from the hand-off file:
// a line of the order a label, of the 55 values of a line and the copy
// count only the part, the order, the lot, the quantity, the supplier,
// the day and the location print.
constexpr auto kInputLabelRow = [] {
    std::array<Column, 56> row{};
    constexpr const char* kNames[] = {
        "CLASSCODE", "DEPTCODE",   "ITEMTYPE",   "ITEMNAME",   "QM740",      "WEIGHT",    "PRICE",      "TARE",
        "CONTENT",   "ITEMMEMO1",  "ITEMMEMO2",  "ITEMMEMO3",  "ITEMMEMO4",  "ITEMMEMO5", "REASON",     "CLASS",
        "DEPT",      "STOCK",      "UNIT",       "SUPPLY",     "PERSON",     "POSTNO",    "ADDRESS",    "TEL",
        "FAX",       "STOCKNUM",   "INNUM",      "OUTNUM",     "FIRSTIN",    "LASTIN",    "LASTOUT",    "CHECKDATE",
        "CALNUM",    "TOTALMEMO1", "TOTALMEMO2", "TOTALMEMO3", "TOTALMEMO4", "CELL",      "ORDERDATE",  "LINENO",
        "STOCKNO",   "ITEMCODE",   "ORDERNO",    "SUPPLYCODE", "DENOTENUM",  "REALNUM",   "REASONCODE", "LOTNO",
        "GROUPNO",   "MEMO1",      "MEMO2",      "MEMO3",      "MEMO4",      "SCALENO",   "LOCATION",   "COPIES",
    };
    static_assert(std::size(kNames) == std::tuple_size_v<decltype(row)>);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = {kNames[i], 1, nullptr, 0, true};
    const auto show = [&](std::size_t field, std::uint16_t width, const char* heading) {
        row[field - 1] = {kNames[field - 1], width, heading};
    };
    show(42, 20, "部品コード");
    show(3, 20, "部品型式");
    show(4, 30, "部品名称");
    show(43, 20, "伝票番号");
    show(48, 20, "ロットNo");
    show(45, 10, "数量");
    show(20, 30, "仕入先");
    show(39, 10, "入庫予定日");
    show(55, 12, "ロケーション");
    return row;
}();
constexpr Tabled kInputLabel{"入庫ラベル", kLabelWidth, kInputLabelRow, {}, {}, Shape::Label, 42};

// The lists shipped before, with the titles and headings they print: the
// delivery list of the shipping screen, the mixing sheet.
constexpr Column kDeliveryHead[] = {
    {"DESTCODE", 8, "出庫先"},
    {"DESTNAME", 40},
    {"ORDERDATE", 10, "出庫日"},
    {"OPERATOR", 16, "担当者"},
};
constexpr Column kDeliveryRow[] = {
    {"BOXNO", 5, "ケースNo"},
    {"ITEMCODE", 20, "部品コード"},
    {"ITEMNAME", 40, "部品名称"},
    {"QTY", 12, "数量"},
};
constexpr Tabled kDeliveryList{"＊＊＊＊＊明細リスト＊＊＊＊＊", 1600, kDeliveryRow, kDeliveryHead};

// The mixing instruction sheet: the batch's head (order, day, product
// with its class, type, standard, unit, tare, memo and mode, production
// quantity, batch code and number, user, picture file, weight) above its
// materials, each its code, name, recipe quantity, flag, unit, group and
// weight with the code again as a QR Code; the grouped layout's foot
// below.
constexpr Column kMixSheetHead[] = {
    {"ORDERNO", 16, "伝票番号"}, {"MAKEDATE", 10, "製造日"},
    {"CLASS", 20, "製品分類"},   {"ARTCD", 32, "製品コード"},
    {"SYMBOL", 32, "型式"},      {"ARTNAME", 50, "製品名称"},
    {"STDVALUE", 12, "基準値"},  {"UNIT", 8, "単位"},
    {"TARE", 12, "風袋"},        {"MEMO", 32, "備考"},
    {"SCALEMODE", 2, "計量"},    {"DENOTENUM", 12, "生産数"},
    {"ARTBATCH", 20, "バッチ"},  {"CURRENTNUM", 6, "バッチNo"},
    {"USERNAME", 20, "担当者"},  {"PICTURE", 60, nullptr, 0, true},
    {"WEIGHT", 16, "重量"},
};
constexpr Column kMixSheetRow[] = {
    {"STOCKCD", 32, "原料コード"}, {"STOCKNAME", 50, "原料名称"}, {"NUM", 12, "配合量"},         {"ARTFLG", 2, "区分"},
    {"UNIT", 8, "単位"},           {"GROUP", 20, "グループ"},     {"DESIGNATION", 16, "計量値"},
};
constexpr Column kMixSheetFoot[] = {{"CENTERTOTAL", 16, "センター合計"}};
constexpr Tabled kMixSheet{
    "＊＊＊＊＊配合指示書＊＊＊＊＊", 1600, kMixSheetRow, kMixSheetHead, kMixSheetFoot, Shape::List, 1};

// Where a format goes: the list formats into Rft, named by [Format] keys;
// the shipping screen's into Fmt under the names it opens.
enum class Folder { Rft, Fmt };

struct Made {
    const char* file;
    lf::FormatFile (*make)(std::uint16_t printerType);
    Folder folder = Folder::Rft;
};

const Made kFormats[] = {
    {"ItemStockReport.fmt", list<kStockRow, 1600>},
    {"ClassList.fmt", classList},
    {"SupplyList.fmt", supplyList},
    {"DestinationList.fmt", list<kPartnerRow>},
    {"ReasonList.fmt", list<kReasonRow>},
    {"UserList.fmt", list<kUserRow>},
    {"ItemList.fmt", list<kItemRow>},
    {"ProductMasterList.fmt", productList},
    {"PrtItemStruct.fmt", recipeList},
    {"ItemBarcode.fmt", itemBarcode},
    {"StockList.fmt", list<kWarehouseRow, 1600>},
    {"CellLabel.fmt", cellLabel},
    {"InputDayReport.fmt", dayReport<kInputDayReport>},
    {"OutputDayReport.fmt", dayReport<kOutputDayReport>},
    {"ItemDetail.fmt", destinationList},
    {"ItemDetailRZ.fmt", triggerContainerLabel},
    {"出荷仕分.FMT", containerLabel, Folder::Fmt},
    {"明細リスト.FMT", tabled<kDeliveryList>, Folder::Fmt},
    {"CheckRequestList.fmt", requestList},
    {"HistoryList.fmt", historyList},
    {"ZaikoSu_Report.fmt", usageReport},
    {"CaseTotal.fmt", caseTotals},
    // The mixing screens'.
    {"CombiRequestList.fmt", tabled<kMixSheet>},
    {"ComiOrderLabelRZ.fmt", mixOrderLabel},
    {"CombinationResultReport.fmt", list<kMixResultRow, 1600>},
    // The goods-in and goods-out instruction screens'.
    {"InputRequestList.fmt", tabled<kInputRequestList>},
    {"InputPlanStock.fmt", tabled<kInputPlanStock>},
    {"InputLabel.fmt", tabled<kInputLabel>},
    {"OutputRequestList.fmt", tabled<kOutputRequestList>},
    {"OutputPlanStock.fmt", tabled<kOutputPlanStock>},
    {"DenpyoLabelRZ.fmt", tabled<kDenpyoLabelRZ>},
    {"ItemCaseRZ.fmt", tabled<kItemCaseRZ>},
    // The result screens' and inquiries'.
    {"InputResultList.fmt", tabled<kInputResultList>},
    {"InputResultLabel.fmt", tabled<kInputResultLabel>},
    {"OutputResultList.fmt", tabled<kOutputResultList>},
    {"OutputResultLabel.fmt", tabled<kOutputResultLabel>},
    {"InputResultReport.fmt", tabled<kInputResultReport>},
    {"OutputResultReport.fmt", tabled<kOutputResultReport>},
    // The shortage, allocation, stocktaking and import screens', and the
    // daily close's unfinished-instruction lists.
    {"OutputShortList.fmt", tabled<kOutputShortList>},
    {"OutputLackList.fmt", tabled<kOutputLackList>},
    {"AllowanceList.fmt", tabled<kAllowanceList>},
    {"DiffNumList.fmt", tabled<kDiffNumList>},
    {"RecvErrorList.fmt", tabled<kRecvErrorList>},
    {"InputNumDayReport.fmt", tabled<kInputNumDayReport>},
    {"OutputNumDayReport.fmt", tabled<kOutputNumDayReport>},
    // The production screen's.
    {"ProductRequestList.fmt", tabled<kProductRequestList>},
    {"ProductOrderLabelRZ.fmt", tabled<kProductOrderLabelRZ>},
};

// Writes bytes to a new file; false (and why) when it could not, "" when
// it was there already.
bool writeNew(const std::filesystem::path& path, const std::string& bytes, std::string& why)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errno == EEXIST ? "" : std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool whole = done == bytes.size() && ::fsync(fd) == 0;
    why = whole ? "" : std::strerror(errno ? errno : EIO);
    if (::close(fd) != 0 || !whole) {
        ::unlink(path.c_str());
        if (why.empty()) why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::uint16_t type = 0;
    const std::string_view typeText = argc == 3 || argc == 4 ? argv[2] : "";
    const auto [end, ec] = std::from_chars(typeText.data(), typeText.data() + typeText.size(), type);
    if (typeText.empty() || ec != std::errc{} || end != typeText.data() + typeText.size() || type == 0) {
        std::fprintf(stderr,
                     "usage: make-formats RFT_DIR PRINTER_TYPE [FMT_DIR] (a printer type from 1 to 65535; with "
                     "FMT_DIR also the shipping screen's formats)\n");
        return 2;
    }
    const std::filesystem::path rft = argv[1];
    const std::filesystem::path fmt = argc == 4 ? argv[3] : "";
    int failed = 0;
    for (const Made& m : kFormats) {
        if (m.folder == Folder::Fmt && fmt.empty()) continue;
        const std::filesystem::path path = (m.folder == Folder::Fmt ? fmt : rft) / m.file;
        std::string why, bytes;
        try {
            bytes = lf::writeFormat(m.make(type));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "make-formats: %s not written: its layout does not fit: %s\n", path.c_str(), e.what());
            ++failed;
            continue;
        }
        if (writeNew(path, bytes, why)) {
            std::printf("%s (printer type %u)\n", path.c_str(), unsigned(type));
        } else if (!why.empty()) {
            std::fprintf(stderr, "make-formats: %s not written: %s\n", path.c_str(), why.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
