/*
 * Turns the objects of a label format document into the texts and icons of the object list.
 * objectListRows asks DescribeObjectFnV for one row after another; that fills the special rows
 * itself and passes an object on to describeObject or, for the inserted label's row, to
 * describeInsertedLabel. The description is chosen by the object's data source and then by its
 * kind, with the split cell taken out beforehand. The describe functions read the record through a
 * Fields view and take their wording from a numbered text table. The document is only read, and an
 * object's own number is its row index plus one.
 */
#include "designer/object_list.h"

#include "labelformat/kinds.h"
#include "platform/bytes.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>

namespace designer {

using labelformat::FmtObjectEntry;
using labelformat::FormatDocument;
namespace lf = labelformat;

namespace {

// Indexed by the low four bits of the entry flags, so the order must match the stored values.
// Values 5 to 15 have no name.
constexpr std::array<const char*, 5> kInputModes{"KEY", "DB1", "DB2", "DB3", "COM"};
constexpr std::array<const char*, 6> kCompareOps{"=", "<>", "<=", ">=", "<", ">"};
constexpr char kCalcOps[] = "+-*/%^";

// Text numbers.
constexpr int kTextKindBase = 4059, kTextInsertedRow = 4090, kTextStraightLine = 4091, kTextSourceBase = 4100,
              kTextScaleSourceFixed = 30171, kTextScaleSourceOther = 30172, kTextCounterBase = 4110,
              kTextReferBase = 4120, kTextFunctionText = 4010, kTextFunctionNumeric = 4030, kTextFunctionCheck = 4130,
              kTextScaleTypeBase = 4040, kTextInsertedFile = 30173, kTextInsertedNone = 30174, kTextNoneRow = 30176,
              kTextCircle = 30177, kTextPolygon = 30178, kTextJumpAlways = 30182;

// A fixed text longer than this is cut to kCutBytes and "..." follows.
constexpr std::size_t kLongText = 260, kCutBytes = 258;

// The fields of one record and of its data part (behind the kind's fixed
// part). Reads beyond the record give 0 and empty texts, so that a short
// record of an old file describes as if its tail were zeros.
class Fields {
public:
    // Views into the document are kept, not copies, so the document must outlive this object and
    // stay unchanged meanwhile.
    Fields(const FormatDocument& doc, std::size_t row) : entry_(doc.entries()[row])
    {
        const std::string& data = doc.data();
        // The offset is clamped because substr throws for a start beyond the end. A record that
        // claims more bytes than are left ends with the data.
        const std::size_t at = std::min<std::size_t>(entry_.recordOffset, data.size());
        record_ = std::string_view(data).substr(at, entry_.recordSize);
        // The size goes by the kind, so one data() offset may lie at different record offsets for
        // different kinds.
        fixed_ = lf::GetFixedPartSizeFnUW(entry_.kind());
    }
    const FmtObjectEntry& entry() const { return entry_; }
    std::size_t size() const { return record_.size(); }
    std::uint8_t u8(std::size_t at) const { return reader().u8(at); }
    std::uint16_t u16(std::size_t at) const { return reader().u16(at); }
    std::uint32_t u32(std::size_t at) const { return reader().u32(at); }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    double f64(std::size_t at) const
    {
        std::uint64_t bits = 0;
        // The byte at the highest offset is taken first and shifted up, so the record's value is
        // little-endian whatever the byte order of the host.
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | u8(at + static_cast<std::size_t>(i));
        return std::bit_cast<double>(bits);
    }
    // A NUL-terminated text from at, within area bytes and the record.
    std::string text(std::size_t at, std::size_t area = SIZE_MAX) const
    {
        // substr would throw for a start beyond the record. Without a NUL, find gives npos and the
        // text runs to the end of the area or of the record.
        if (at >= record_.size()) return {};
        std::string_view t = record_.substr(at, area);
        return std::string(t.substr(0, t.find('\0')));
    }
    // The same at offsets of the data part.
    std::size_t data(std::size_t at) const { return fixed_ + at; }

private:
    platform::bytes::Reader reader() const { return platform::bytes::Reader(record_); }
    const FmtObjectEntry& entry_;
    std::string_view record_;
    std::size_t fixed_ = 0;
};

// Some patterns come from the text table, so the compiler cannot check them. The caller must pass
// just the types the pattern names, such as a double for %.1f and a C string for %s.
template <typename... A>
std::string format(const char* pattern, A... args)
{
    char out[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(out, sizeof out, pattern, args...);
#pragma GCC diagnostic pop
    // snprintf returns the length the whole text would have had; a result of 600 is cut to 511,
    // the bytes that fit before the NUL.
    return n < 0 ? std::string() : std::string(out, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof out - 1));
}

// Gives a C string because format hands its arguments to snprintf, which cannot take a
// std::string.
const char* text(int number)
{
    return objectListText(number).c_str();
}

// Pads but does not cut: 7 gives 007, and 1000 keeps its four digits.
std::string number3(unsigned value)
{
    return format("%03u", value);
}

const char* inputModeName(std::uint16_t entryFlags)
{
    const unsigned mode = entryFlags & 0xF;
    return mode < kInputModes.size() ? kInputModes[mode] : "";
}

// "(%s)" of a fixed text; a long one cut on a character boundary.
std::string fixedText(const std::string& t)
{
    // A text of 260 bytes stays whole; one of 261 keeps at most 258, and the dots then stand in
    // place of the closing bracket.
    if (t.size() <= kLongText) return "(" + t + ")";
    return "(" + std::string(platform::text::cutBytes(t, kCutBytes)) + "...";
}

std::string sampleTime(const Fields& f, std::size_t at, const DateTimeRec& time)
{
    // The time format's first word gives its length in bytes; one that
    // overruns the record is cut to it.
    if (at + 2 > f.size()) return {};
    // A copy is needed since the length word may have to be changed, and the record must stay as
    // it is.
    std::string fmt;
    for (std::size_t i = at; i < f.size(); ++i) fmt += static_cast<char>(f.u8(i));
    const std::size_t stated = fmt.size() >= 2 ? platform::bytes::Reader(fmt).u16(0) : 0;
    // The length word counts itself, so 2 is the least. With 40 bytes left, a stated 12 cuts the
    // copy to 12, while a stated 60 leaves all 40.
    if (stated < fmt.size()) fmt.resize(std::max<std::size_t>(stated, 2));
    // The time functions get only a pointer, so the word must state the copy's real size.
    platform::bytes::Writer(fmt).u16(0, static_cast<std::uint16_t>(fmt.size()));
    const auto* df = reinterpret_cast<const DateFormatText*>(fmt.data());
    // The top bit of the returned length is masked off and one byte more is reserved. The text is
    // then cut to the count GetTimeStringFnUW returns, within this buffer.
    std::string out(std::size_t(GetTimeStrLenFnUW(df) & 0x7FFF) + 1, '\0');
    const std::uint16_t n = GetTimeStringFnUW(out.data(), time, df, f.u8(89));
    out.resize(std::min<std::size_t>(n, out.size()));
    return out;
}

// Operands of a comparison (conditional reference and item jump): objects,
// reals and texts at the given data offsets.
// The offsets are the record's.
struct CompareLayout {
    // One offset serves both texts, since the second has no fixed place and follows the first.
    std::size_t firstObject, secondObject, firstReal, secondReal, texts;
};
// Offsets 4 and 6 are left out here: they hold the two result objects that describeConditional
// shows.
constexpr CompareLayout kCompareOperands{
    .firstObject = 0, .secondObject = 2, .firstReal = 8, .secondReal = 16, .texts = 24};
// The settings word and the target take the first four bytes, so the object numbers start at 4.
constexpr CompareLayout kJumpOperands{
    .firstObject = 4, .secondObject = 6, .firstReal = 8, .secondReal = 16, .texts = 24};

// The object flag wins over the numeric one. A real gets six decimals, so 1.5 is shown as
// 1.500000.
std::string operand(const Fields& f, bool isObject, bool numeric, std::size_t objectAt, std::size_t realAt,
                    const std::string& t)
{
    if (isObject) return "No." + number3(f.u16(objectAt));
    if (numeric) return format("%lf", f.f64(realAt));
    return "\"" + t + "\"";
}

// "a op b": the two operands and the comparison.
std::string comparison(const Fields& f, int form, bool numeric, unsigned compareIndex, const CompareLayout& l)
{
    const std::string first = f.text(l.texts);
    // Starts behind the first text's NUL: with AB at 24 the second is read from 27. The first text
    // is read even if its operand is an object, because its length is what locates the second.
    const std::string second = f.text(l.texts + first.size() + 1);
    // Stored values count from 1, so 1 is = and 6 is >. For 0 or anything above 6 the operator is
    // left out.
    const char* op = compareIndex >= 1 && compareIndex <= kCompareOps.size() ? kCompareOps[compareIndex - 1] : "";
    // Bit 0 of form makes the first operand an object, bit 1 the second.
    return operand(f, form & 1, numeric, l.firstObject, l.firstReal, first) + op +
           operand(f, form & 2, numeric, l.secondObject, l.secondReal, second);
}

std::string describeConditional(const Fields& f)
{
    const std::uint16_t flags = f.entry().flags;
    // Bits 0 and 6 of the flags are brought together as form. Flags 0x47 give form 3 and operator
    // 1, for example ([No.001=No.002]?No.003:No.004).
    const int form = (flags & 1) + 2 * ((flags >> 6) & 1);
    const std::string test = comparison(f, form, flags & 2, (flags >> 2) & 0xF, kCompareOperands);
    return "([" + test + "]?No." + number3(f.u16(4)) + ":No." + number3(f.u16(6)) + ")";
}

std::string describeItemJump(const Fields& f)
{
    // The settings word and the target lead the record.
    const std::uint16_t word = f.u16(0);
    // A target beyond the object table is shown as the dialog stores it.
    const std::string target = "No." + number3(std::min<unsigned>(f.u16(2), lf::kMaxObjects));
    // Bit 0 means a jump without a test, so no operands are read. In describeConditional that bit
    // marks an object operand; here form comes from bits 8 and 9.
    if (word & 1) return std::string("(") + text(kTextJumpAlways) + "->" + target + ")";
    const int form = (word >> 8) & 3;
    return "(" + comparison(f, form, word & 2, (word >> 2) & 0xF, kJumpOperands) + "->" + target + ")";
}

std::string describeCompute(const Fields& f)
{
    // With this byte set, the text at record offset 148 is shown as it stands, and operator and
    // operands are not looked at.
    if (f.u8(74) != 0) return f.text(148, 250);
    // Three bits can hold 7, but the seven operators are numbered from 0, so 7 is read as 6, the
    // ^.
    const char op = kCalcOps[std::min<std::size_t>((f.u32(0) >> 13) & 7, 6)];
    if (op == '\0') return {};
    const int form = f.u8(71);
    if (form > 3) return {};
    // An operand has one place for an object number and another for a real; bit 0 of form decides
    // for the first, bit 1 for the second. Form 1 with object 5, a + and the real 2 gives
    // (No.005+2.000000).
    const std::string a = form & 1 ? "No." + number3(f.u16(f.data(0))) : format("%lf", f.f64(f.data(4)));
    const std::string b = form & 2 ? "No." + number3(f.u16(f.data(2))) : format("%lf", f.f64(f.data(12)));
    return "(" + a + op + b + ")";
}

std::string describeIncrement(const Fields& f)
{
    const int form = f.u8(71);
    if (form > 3) return {};
    const char op = (f.u32(0) & 0x8000) ? '-' : '+';
    // Works as in describeCompute, but the constants are 32-bit integers, so the second lies 4
    // bytes behind the first and not 8.
    const std::string a = form & 1 ? "No." + number3(f.u16(f.data(0))) : format("%ld", long{f.i32(f.data(4))});
    const std::string b = form & 2 ? "No." + number3(f.u16(f.data(2))) : format("%ld", long{f.i32(f.data(8))});
    return "(" + a + op + b + ")";
}

std::string describeCallout(const Fields& f)
{
    std::string d = format("(%s,%dB", f.text(f.data(10), 32).c_str(), int{f.entry().dataLength});
    const std::size_t keys = f.u8(70) & 7;
    // The names fill the end of the record, 32 bytes per key: with 300 bytes and 2 keys they start
    // at 236 and 268. If the record is too short, names points at its end, where text gives empty
    // names.
    const std::size_t names = f.size() >= keys * 32 ? f.size() - keys * 32 : f.size();
    for (std::size_t i = 0; i < keys; ++i)
        d += "," + f.text(names + 32 * i, 32) + "=No." + number3(f.u16(f.data(2 * i)));
    return d + ")";
}

std::string describeFunction(const Fields& f)
{
    const std::uint16_t flags = f.entry().flags;
    // Bit 0 is tested first, so an entry with both bits set counts as numeric. The code byte is
    // added to the base to get the text number.
    const int base = flags & 1 ? kTextFunctionNumeric : flags & 2 ? kTextFunctionCheck : kTextFunctionText;
    return "(No." + number3(f.u16(f.data(0))) + "," + text(base + f.u8(f.data(2))) + ")";
}

std::string describeRepeat(const Fields& f, std::size_t row)
{
    // Shown as the range stands once it starts right after the repeat
    // object again, keeping its length; the record stays as it is.
    const int oldFirst = f.u16(2), oldLast = f.u16(4);
    // row counts from 0, so the repeat object is No. row + 1 and its range starts at row + 2. At
    // row 9 a stored 3 to 6 is shown as No.011-No.014; a stored end before its start gives a range
    // of one object.
    const int first = static_cast<int>(row) + 2;
    const int last = std::max(first, first + (oldLast - oldFirst));
    return "(No." + number3(static_cast<unsigned>(first)) + "-No." + number3(static_cast<unsigned>(last)) + ")";
}

std::string describeReferred(const Fields& f, std::size_t row)
{
    switch (f.entry().kind()) {
        case lf::kKindText:
        case lf::kKindBarcode:
        case lf::kKindQrCode:
        case lf::kKindPdf417:
        case lf::kKindDataMatrix:
            return "(No." + number3(f.u16(f.data(0))) + "," + text(kTextReferBase + (f.entry().flags & 0xF)) + ")";
        case lf::kKindCompute:
            return describeCompute(f);
        case lf::kKindIncrement:
            return describeIncrement(f);
        case lf::kKindCallout:
            return describeCallout(f);
        case lf::kKindHistory:
        case lf::kKindReturnData:
            return format("(No.%03u,%s,%dB)", unsigned{f.u16(f.data(0))}, f.text(f.data(2)).c_str(),
                          int{f.entry().dataLength});
        case lf::kKindFunction:
            return describeFunction(f);
        case lf::kKindConditional:
            return describeConditional(f);
        case lf::kKindRepeat:
            return describeRepeat(f, row);
        default:
            return "(No." + number3(f.u16(f.data(0))) + ")";
    }
}

std::string describeCombined(const Fields& f)
{
    const std::uint8_t kind = f.entry().kind();
    const bool twoD = kind == lf::kKindQrCode || kind == lf::kKindPdf417 || kind == lf::kKindDataMatrix;
    // A two-dimensional code is shown with 24 numbers in either case. From a record under 136
    // bytes only the first five are read, and the other 19 appear as 000.
    const std::size_t stored = twoD && f.size() >= 136 ? 24 : 5;
    const std::size_t shown = twoD ? 24 : 5;
    std::string d = "(No.";
    for (std::size_t i = 0; i < shown; ++i) {
        if (i) d += "+";
        d += number3(i < stored ? f.u16(f.data(2 * i)) : 0u);
    }
    return d + ")";
}

std::string box(const Fields& f)
{
    // Signed tenths: x 100 and width 250 give 10.0 and 35.0. The sums are made as int, so they
    // cannot overflow 16 bits.
    const int x = f.i16(kRecX), y = f.i16(kRecY), w = f.i16(kRecWidth), h = f.i16(kRecHeight);
    return format("(%.1f,%.1f)-(%.1f,%.1f)", x / 10.0, y / 10.0, (x + w) / 10.0, (y + h) / 10.0);
}

std::string describeFixed(const Fields& f)
{
    const int x = f.i16(kRecX), y = f.i16(kRecY), w = f.i16(kRecWidth), h = f.i16(kRecHeight);
    switch (f.entry().kind()) {
        case lf::kKindText:
        case lf::kKindBarcode:
        case lf::kKindImage:
        case lf::kKindQrCode:
        case lf::kKindPdf417:
        case lf::kKindDataMatrix:
            return fixedText(f.text(f.data(0)));
        case lf::kKindBox:
        case lf::kKindLine:
            return box(f);
        case lf::kKindPeriod:
            return "(" + f.text(f.data(0), 31) + ")";
        case lf::kKindCircle:
            // The pattern from the text table must take six doubles in this order.
            return format(text(kTextCircle), x / 10.0, y / 10.0, (x + w) / 10.0, (y + h) / 10.0, f.i16(16) / 10.0,
                          f.i16(18) / 10.0);
        case lf::kKindPolygon:
            // Here the pattern must take an int first and then four doubles.
            return format(text(kTextPolygon), int{f.u16(16)}, x / 10.0, y / 10.0, (x + w) / 10.0, (y + h) / 10.0);
        default:
            return {};
    }
}

std::string describeInput(const Fields& f)
{
    const std::string prompt = f.text(f.data(0));
    if ((f.entry().flags & 0xF) < kInputModes.size())
        return std::string("(") + inputModeName(f.entry().flags) + ", " + prompt + ")";
    return "(" + prompt + ")";
}

// The scale models: the first text of each type's list.
int scaleModelBase(int type, std::uint16_t keyLanguage)
{
    constexpr std::array<int, 12> kBases{4250, 4252, 4258, 4250, 4261, 4320, 4322, 4350, 4550, 4554, 4556, 4600};
    // For this key language type 7 uses the list of type 6.
    if (type == 7 && keyLanguage == 1033) return 4322;
    // For an unknown type 0 is returned, which describeScale takes as no model name.
    return type >= 0 && type < static_cast<int>(kBases.size()) ? kBases[static_cast<std::size_t>(type)] : 0;
}

std::string describeScale(const Fields& f, std::uint16_t keyLanguage)
{
    const int type = f.u8(68);
    const int base = scaleModelBase(type, keyLanguage);
    // Byte 69 counts within the type's list: type 2 with model 1 gives text 4259.
    std::string model = base ? objectListText(base + f.u8(69)) : std::string();
    // These are the cases in which scaleModelBase gives 4322, so the two conditions must be
    // changed together.
    const bool readsDirection = type == 6 || (type == 7 && keyLanguage == 1033);
    const std::string tail = f.size() > 128 ? f.text(f.data(0)) : std::string();
    if (readsDirection && !tail.empty() && model.size() < 100)
        model += format(" %s %s", (f.u32(0) & 0x4000) ? "<-" : "->", tail.c_str());
    return "(" + objectListText(kTextScaleTypeBase + type) + "," + model + ")";
}

std::string describeNoSource(const Fields& f, const DescribeSettings& s)
{
    switch (f.entry().kind()) {
        case lf::kKindDateTime:
            return "(" + sampleTime(f, f.data(0), s.sampleTime) + ")";
        case lf::kKindCounter:
            return std::string("(") + text(kTextCounterBase + (f.entry().flags & 7)) + ")";
        case lf::kKindPrintNumber:
        case lf::kKindUnitNumber:
            // If byte 68 is zero, the number behind it is ignored and the description stays empty.
            return f.u8(68) ? "(No." + number3(f.u16(69)) + ")" : std::string();
        case lf::kKindScale:
            return describeScale(f, s.keyLanguage);
        case lf::kKindItemJump:
            return describeItemJump(f);
        case lf::kKindSubLabel:
            // Offset 40 counts from the start of the record, not of its data part.
            return "(" + f.text(40) + ")";
        case lf::kKindSubLabelMember:
            return format("(%s,%dB)", f.text(f.data(2)).c_str(), int{f.entry().dataLength});
        default:
            return {};
    }
}

std::string describeSplitCell(const Fields& f)
{
    constexpr std::size_t kSplitFixed = 92;
    std::string members;
    // A count of 3 gives, for example, 001 | 002 | 003. Numbers past the end of the record appear
    // as 000.
    for (std::size_t i = 0, n = f.u16(4); i < n; ++i) members += (i ? " | " : "") + number3(f.u16(kSplitFixed + 2 * i));
    const std::string t = f.text(28);
    if ((f.entry().flags & 0xF) >= kInputModes.size()) return "(" + t + ", " + members + ")";
    return std::string("(") + inputModeName(f.entry().flags) + ", " + t + ", " + members + ")";
}

std::string sourceText(const Fields& f)
{
    const std::uint16_t source = f.entry().source();
    // A split cell shows the text of source 0x20 whatever its own source is.
    if (f.entry().kind() == lf::kKindSplitCell) return text(kTextSourceBase + 1);
    if (source == lf::kSourceNone && f.entry().kind() == lf::kKindScale)
        return text((f.u32(0) & 0x4000) ? kTextScaleSourceOther : kTextScaleSourceFixed);
    // Sources go in steps of 0x20, so 0x20 gives text 4101. Values above kSourceNone have no text.
    return source <= lf::kSourceNone ? text(kTextSourceBase + source / 0x20) : "";
}

std::string describe(const Fields& f, std::size_t row, const DescribeSettings& s)
{
    // Must come before the source is looked at, because a split cell's record has a layout of its
    // own.
    if (f.entry().kind() == lf::kKindSplitCell) return describeSplitCell(f);
    switch (f.entry().source()) {
        case lf::kSourceFixed:
            return describeFixed(f);
        case lf::kSourceInput:
            return describeInput(f);
        case lf::kSourceRefer:
            return describeReferred(f, row);
        case lf::kSourceCombine:
            return describeCombined(f);
        case lf::kSourceNone:
            return describeNoSource(f, s);
        default:
            return {};
    }
}

std::string cut(std::string_view t, std::size_t most)
{
    return std::string(platform::text::cutBytes(t, most));
}

void describeObject(const FormatDocument& doc, std::size_t row, ObjectListRow& out, const DescribeSettings& s)
{
    const Fields f(doc, row);
    const FmtObjectEntry& e = f.entry();
    out.printed = (e.flags & lf::kEntryDrawn) ? 1 : 0;
    out.icon = out.printed ? (s.uiLanguage == 1041 ? kIconPrintedJapanese : kIconPrinted) : kIconNotPrinted;
    // A line with both low bits clear gets a kind text of its own; other lines are named by their
    // kind number.
    const bool straight = e.kind() == lf::kKindLine && (f.u16(0) & 3) == 0;
    out.kind = cut(text(straight ? kTextStraightLine : kTextKindBase + e.kind()), kRowKindBytes);
    out.source = cut(sourceText(f), kRowSourceBytes);
    // For an image this text stays only if the document knows no embedded name for it.
    std::string d = describe(f, row, s);
    // An embedded image is named by the file it came from, not by the
    // private copy it was taken out into.
    if (e.kind() == lf::kKindImage)
        if (const std::string name = doc.embeddedName(f.text(f.data(0))); !name.empty()) d = fixedText(name);
    // The date format lies right behind the 31 bytes of text that describeFixed reads, and its
    // sample gets its own brackets.
    if (e.kind() == lf::kKindPeriod) d += " (" + sampleTime(f, f.data(31), s.sampleTime) + ")";
    out.description = cut(d, kRowDescriptionBytes);
}

void describeInsertedLabel(const FormatDocument& doc, std::size_t row, ObjectListRow& out)
{
    const Fields f(doc, row);
    out.printed = 0;
    out.icon = kIconInsertedLabel;
    out.kind = cut(text(kTextInsertedRow), kRowKindBytes);
    out.source.clear();
    // The file name starts behind the first two bytes of the record.
    const std::string file = f.size() ? f.text(2) : std::string();
    out.description = cut(file.empty() ? format("(%s)", text(kTextInsertedNone))
                                       : format("(%s,%s)", text(kTextInsertedFile), file.c_str()),
                          kRowDescriptionBytes);
}

}  // namespace

// Rows run from -1, before the first object, to the object count, the final row. Only those
// between have a record, so the two special rows must be settled before an entry is read.
void DescribeObjectFnV(const FormatDocument& doc, int row, ObjectListRow& out, const DescribeSettings& settings)
{
    const int n = static_cast<int>(doc.count());
    // Cleared first, so that a row out of range comes back empty and not with the caller's old
    // values.
    out = ObjectListRow{};
    if (row == -1) {
        out.number = "000";
        out.kind = out.source = "****";
        out.description = objectListText(kTextNoneRow);
        return;
    }
    if (row < -1 || row > n) return;
    if (row == n) {
        out.number = "***";
        out.kind = out.source = "****";
        out.description = "**********";
        return;
    }
    const auto r = static_cast<std::size_t>(row);
    out.number = number3(static_cast<unsigned>(row + 1));
    if (row == doc.header().insertedLabelRow)
        describeInsertedLabel(doc, r, out);
    else
        describeObject(doc, r, out, settings);
}

std::vector<ObjectListRow> objectListRows(const FormatDocument& doc, int mode, const DescribeSettings& settings)
{
    const int n = static_cast<int>(doc.count());
    std::vector<ObjectListRow> rows(static_cast<std::size_t>(n) + 1);
    // With 3 objects, mode 1 gives rows 0 to 3, so the index is the object's row and the final row
    // closes the list. Other modes give -1 to 2, so object r stands at index r + 1.
    const int first = mode == 1 ? 0 : -1;
    for (int i = 0; i <= n; ++i) DescribeObjectFnV(doc, first + i, rows[static_cast<std::size_t>(i)], settings);
    return rows;
}

}  // namespace designer
