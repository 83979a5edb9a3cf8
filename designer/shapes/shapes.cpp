/*
 * Turns the shape and caption parts of a label object between bytes and structs, corrects what is
 * typed in the shape dialogs, and carries a line, box, circle or polygon through its dialog into
 * the document. Each Edit function builds an EditSession, lays a ShapeWork over its working bytes
 * and hands it to runAndWrite, which runs the dialog and writes the record. The working bytes hold
 * one shape part followed by one caption part. The canvas and the dialog position are in dots,
 * records in 0.1 mm from the label origin, so margins and density enter at each crossing. Zero
 * means written, -1 not written.
 */
#include "designer/shapes.h"

#include "designer/arrange.h"
#include "designer/gestures.h"
#include "designer/text_object.h"
#include "labelformat/fmt.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace designer {

namespace {

using labelformat::FmtObjectEntry;

// kMsgDashedTooWide is both shown and returned: the accept functions return it when they had to
// change the width, and 0 otherwise.
constexpr std::uint16_t kMsgDataTooLarge = 40013, kMsgDashedTooWide = 40192, kMsgNoData = 50016;
constexpr int kYes = 6;
// A dashed, dotted or dash-dot line is drawn only up to 0.2 mm wide.
constexpr int kMostDashedWidth = 2, kDashedWidth = 1;

std::string zeros(std::size_t n)
{
    return std::string(n, '\0');
}

}  // namespace

// Input of any length is accepted: it is cut or zero-padded to kShapeBytes first, so the fixed
// offsets below stay inside the buffer. The reserved bytes are carried along unread so that
// encodeShape can put them back unchanged.
ShapeObjectRec decodeShape(std::string_view bytes)
{
    std::string b(bytes.substr(0, kShapeBytes));
    b.resize(kShapeBytes, '\0');
    const labelformat::RecordView r(b, 0, kShapeBytes);
    ShapeObjectRec s;
    s.flags = r.u32(0);
    s.x = r.i16(4), s.y = r.i16(6), s.width = r.i16(8), s.height = r.i16(10);
    s.lineType = r.u8(12), s.pattern = r.u8(13);
    s.lineWidth = r.i16(14), s.value16 = r.i16(16), s.endAngle = r.i16(18);
    s.colour = r.u32(20);
    std::memcpy(s.reserved24, b.data() + 24, 4);
    s.madeByDialog = r.u8(28), s.rows = r.u8(29), s.columns = r.u8(30);
    std::memcpy(s.reserved31, b.data() + 31, 33);
    return s;
}

// Must mirror decodeShape offset for offset. A field moved in one of them and not in the other
// would corrupt stored objects on the next edit.
std::string encodeShape(const ShapeObjectRec& s)
{
    std::string b = zeros(kShapeBytes);
    labelformat::Record r(b, 0, kShapeBytes);
    r.setU32(0, s.flags);
    r.setI16(4, s.x), r.setI16(6, s.y), r.setI16(8, s.width), r.setI16(10, s.height);
    r.setU8(12, s.lineType), r.setU8(13, s.pattern);
    r.setI16(14, s.lineWidth), r.setI16(16, s.value16), r.setI16(18, s.endAngle);
    r.setU32(20, s.colour);
    std::memcpy(b.data() + 24, s.reserved24, 4);
    r.setU8(28, s.madeByDialog), r.setU8(29, s.rows), r.setU8(30, s.columns);
    std::memcpy(b.data() + 31, s.reserved31, 33);
    return b;
}

// Cuts or pads like decodeShape, so a caller may pass the caption together with the data source
// that follows it, and an empty view decodes as all zeros.
CaptionTextRec decodeCaption(std::string_view bytes)
{
    std::string b(bytes.substr(0, kCaptionBytes));
    b.resize(kCaptionBytes, '\0');
    const labelformat::RecordView r(b, 0, kCaptionBytes);
    CaptionTextRec c;
    c.word = r.u16(0), c.size = r.u16(2), c.entryFlags = r.u16(4), c.textFlags = r.u16(6);
    std::memcpy(c.face, b.data() + 8, 32);
    c.colour = r.u32(40);
    std::memcpy(c.reserved44, b.data() + 44, 4);
    c.scaleX = r.u16(48), c.scaleY = r.u16(50), c.pitch = r.i16(52), c.dataLength = r.u16(54);
    std::memcpy(c.fontBytes, b.data() + 56, 20);
    c.rotation = r.u16(76), c.pattern = r.u8(78), c.charset = r.u8(79);
    std::memcpy(c.reserved80, b.data() + 80, 48);
    return c;
}

// The counterpart of decodeCaption. It writes only the fixed part; the data source is appended
// separately by shapeRecord.
std::string encodeCaption(const CaptionTextRec& c)
{
    std::string b = zeros(kCaptionBytes);
    labelformat::Record r(b, 0, kCaptionBytes);
    r.setU16(0, c.word), r.setU16(2, c.size), r.setU16(4, c.entryFlags), r.setU16(6, c.textFlags);
    std::memcpy(b.data() + 8, c.face, 32);
    r.setU32(40, c.colour);
    std::memcpy(b.data() + 44, c.reserved44, 4);
    r.setU16(48, c.scaleX), r.setU16(50, c.scaleY), r.setI16(52, c.pitch), r.setU16(54, c.dataLength);
    std::memcpy(b.data() + 56, c.fontBytes, 20);
    r.setU16(76, c.rotation), r.setU8(78, c.pattern), r.setU8(79, c.charset);
    std::memcpy(b.data() + 80, c.reserved80, 48);
    return b;
}

void InitShapeDefaultsFnV(ShapeObjectRec& s)
{
    s = ShapeObjectRec{};
    s.flags = kShapeBox;
    s.lineWidth = 1;
    s.endAngle = 3600;
}

void InitCaptionDefaultsFnV(CaptionTextRec& c, const FontLists& fonts)
{
    c = CaptionTextRec{};
    const std::string& face = fonts.GetDefaultFaceFnPUB();
    // At most one byte less than the field is copied, so a long face name is cut and never reaches
    // the last byte.
    std::memcpy(c.face, face.data(), std::min(face.size(), sizeof c.face - 1));
    c.size = 100;
    c.charset = fonts.GetFaceCharsetFnUB(face);
}

ShapeWork shapeWork(const EditSession& s)
{
    // A working copy no longer than the shape part has no caption yet, and the empty view stands
    // in for it because substr past the end would throw.
    const std::string_view w(s.working);
    return {.shape = decodeShape(w),
            .caption = decodeCaption(w.size() > kShapeBytes ? w.substr(kShapeBytes) : std::string_view{}),
            .points = s.points};
}

void setShapeWork(EditSession& s, const ShapeWork& work)
{
    // Rebuilds both parts at full length, so after this call the caption starts exactly at
    // kShapeBytes, where shapeWork looks for it.
    s.working = encodeShape(work.shape) + encodeCaption(work.caption);
    s.points = work.points;
}

namespace {

// A non-solid line wider than 0.2 mm is drawn 0.1 mm wide.
std::uint16_t dashedWidth(ShapeObjectRec& s, labelformat::FormatMessages& messages)
{
    // Type 0 is the solid line and may have any width. With type 1, a width of 2 passes, while a
    // width of 5 reports the message and becomes 1.
    if (s.lineType == 0 || s.lineWidth <= kMostDashedWidth) return 0;
    messages.error(kMsgDashedTooWide);
    s.lineWidth = kDashedWidth;
    return kMsgDashedTooWide;
}

void setBit(std::uint32_t& flags, std::uint32_t bit, bool on)
{
    flags = on ? flags | bit : flags & ~bit;
}

// Runs before dashedWidth in the accept functions, which then judges the clamped type and width
// and not the raw typed numbers.
void setLine(ShapeObjectRec& s, int lineType, int lineWidth)
{
    s.lineType = static_cast<std::uint8_t>(std::clamp(lineType, 0, 3));
    s.lineWidth = static_cast<std::int16_t>(std::clamp(lineWidth, 1, 999));
}

}  // namespace

std::uint16_t acceptLineBox(ShapeObjectRec& s, bool isBox, const LineBoxTyped& typed,
                            labelformat::FormatMessages& messages)
{
    if (isBox) {
        // The corner radius cannot exceed half the shorter side. Extents may be negative, hence
        // the absolute values: 60 by -20 gives a limit of 10, so a typed radius of 40 is stored as
        // 10.
        const int half = std::min(std::abs(s.width), std::abs(s.height)) / 2;
        s.value16 = static_cast<std::int16_t>(std::min(std::clamp(typed.radius, 0, 9999), half));
    } else {
        s.value16 = 0;
    }
    setLine(s, typed.lineType, typed.lineWidth);
    if (isBox) {
        // At least one row and one column are kept, and one of each means no split lines.
        s.rows = static_cast<std::uint8_t>(std::clamp(typed.rows, 1, kMostSplit));
        s.columns = static_cast<std::uint8_t>(std::clamp(typed.columns, 1, kMostSplit));
        setBit(s.flags, kShapeFill, typed.fill);
    }
    // Only a filled shape is held to the dashed width.
    return typed.fill ? dashedWidth(s, messages) : 0;
}

std::uint16_t acceptCircle(ShapeObjectRec& s, const CircleTyped& typed, labelformat::FormatMessages& messages)
{
    // Style and open-arc bits are cleared together, since the typed style sets just one of the two
    // and an old choice would otherwise remain beside the new one.
    s.flags &= ~(kCircleStyleMask | kCircleOpenArc);
    // Styles 0, 1 and 2 become the bit values 4, 8 and 12, and style 3 has a flag of its own. The
    // full ellipse that EditCircleObjectFnSW starts with is the 4 of style 0.
    if (typed.style == 3)
        s.flags |= kCircleOpenArc;
    else
        s.flags |= static_cast<std::uint32_t>(std::clamp(typed.style, 0, 2) + 1) << 2;
    setLine(s, typed.lineType, typed.lineWidth);
    s.value16 = static_cast<std::int16_t>(std::clamp(typed.startAngle, -3600, 3600));
    s.endAngle = static_cast<std::int16_t>(std::clamp(typed.endAngle, -3600, 3600));
    setBit(s.flags, kShapeFill, typed.fill);
    setBit(s.flags, kShapeTrueCircle, typed.trueCircle);
    // The width decides the diameter while the height keeps its sign, so the direction in which it
    // was drawn survives: width 40 with height -25 gives height -40.
    if (typed.trueCircle) s.height = static_cast<std::int16_t>(s.height < 0 ? -std::abs(s.width) : std::abs(s.width));
    setBit(s.flags, kShapeCaption, typed.caption);
    return dashedWidth(s, messages);
}

std::uint16_t acceptPolygon(ShapeObjectRec& s, const PolygonTyped& typed, labelformat::FormatMessages& messages)
{
    setLine(s, typed.lineType, typed.lineWidth);
    setBit(s.flags, kShapeFill, typed.fill);
    return dashedWidth(s, messages);
}

bool acceptCaptionLength(std::uint16_t length, labelformat::FormatMessages& messages)
{
    // The question comes up only for a length of zero, and any answer but Yes rejects the caption.
    return length != 0 || messages.confirm(kMsgNoData, {}, 0) == kYes;
}

namespace {

struct Geometry {
    std::int16_t x, y, width, height;
};

// The canvas's drawing in 0.1 mm from the label origin.
Geometry drawnGeometry(const Workspace& w)
{
    const auto& h = w.doc.header();
    const DrawnShape& d = w.NewShapeRect;
    // Only the position has the margins taken off; width and height are distances and need just
    // the conversion from dots. At density 80, a start at 8 dots is 10 units, and a left margin of
    // 4 makes the stored x 6.
    auto mm = [&](std::int32_t dots) { return DotToMmFnSW(static_cast<std::int16_t>(dots), w.density); };
    return {static_cast<std::int16_t>(mm(d.x) - h.leftMargin), static_cast<std::int16_t>(mm(d.y) - h.topMargin),
            mm(d.width), mm(d.height)};
}

// The caption's data-source part, by the caption's source.
std::string captionSource(const ObjectEditRec& e, std::uint16_t source)
{
    std::string out;
    // Low byte first, the order in which readCaptionSource puts the two bytes together again.
    auto u16 = [&out](std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    switch (source) {
        case kSourceInput:
            // The scan stops one byte before the end of the field, so an unterminated parameter is
            // cut there. The zero added next ends the string in the record, and an empty parameter
            // is stored as that single zero.
            out.assign(e.inputParameter, strnlen(e.inputParameter, sizeof e.inputParameter - 1));
            out += '\0';
            break;
        case kSourceRefer:
            u16(e.referObject);
            break;
        case kSourceCombine:
            // All slots are written, used or not, so the part has a fixed length and the reader
            // can find slot i at byte 2 * i.
            for (std::uint16_t v : e.combine) u16(v);
            break;
        default:
            out.assign(e.fixedText, strnlen(e.fixedText, sizeof e.fixedText - 1));
            out += '\0';
            break;
    }
    return out;
}

// The caption's data-source part read back into the edit record.
void readCaptionSource(ObjectEditRec& e, std::string_view part, std::uint16_t entryFlags, const CaptionTextRec& c)
{
    // Reading past the end gives 0 and not an error, so a short record leaves the remaining
    // combine slots at 0.
    auto u16 = [&part](std::size_t at) {
        return at + 2 <= part.size() ? static_cast<std::uint16_t>(static_cast<std::uint8_t>(part[at]) |
                                                                  static_cast<std::uint8_t>(part[at + 1]) << 8)
                                     : std::uint16_t{0};
    };
    switch (e.kindSource & kSourceMask) {
        case kSourceInput:
            // The length is bounded twice: by the part, which may lack its closing zero, and by
            // the field less one byte.
            std::memcpy(e.inputParameter, part.data(),
                        std::min(strnlen(part.data(), part.size()), sizeof e.inputParameter - 1));
            e.inputMode = static_cast<std::uint8_t>(entryFlags & 0xF);
            e.inputLength = c.dataLength;
            break;
        case kSourceRefer:
            e.referObject = u16(0);
            e.referLength = c.dataLength;
            e.referMode = static_cast<std::uint8_t>(c.entryFlags & 0xF);
            break;
        case kSourceCombine:
            for (std::size_t i = 0; i < e.combine.size(); ++i) e.combine[i] = u16(2 * i);
            break;
        default:
            // Sources not named above are treated as fixed text, as in captionSource, so the two
            // switches have to change together.
            std::memcpy(e.fixedText, part.data(), std::min(strnlen(part.data(), part.size()), sizeof e.fixedText - 1));
            break;
    }
}

// The record of a shape and, with a caption, the caption and its source.
std::string shapeRecord(EditSession& s, ShapeWork& work, FmtObjectEntry& entry, std::uint8_t kind)
{
    std::string record = encodeShape(work.shape);
    entry.kindSource = kind;
    entry.dataLength = 0;
    // Of the shape kinds only lines and circles can carry a caption. For a box or a polygon the
    // flag is ignored, and the record stays at the bare shape part with a data length of 0.
    if ((kind == labelformat::kKindLine || kind == labelformat::kKindCircle) && (work.shape.flags & kShapeCaption)) {
        const std::uint16_t source = s.edit.kindSource & kSourceMask;
        work.caption.word = static_cast<std::uint16_t>(1 | source);
        constexpr std::uint16_t kFixedCaption = 0x200;
        // The bit has to follow the current source, because the caption may have been set up under
        // a different one earlier.
        work.caption.textFlags =
            source == kSourceFixed ? work.caption.textFlags | kFixedCaption : work.caption.textFlags & ~kFixedCaption;
        record += encodeCaption(work.caption) + captionSource(s.edit, source);
        entry.kindSource = static_cast<std::uint16_t>(kind | source);
        // Replaces the plain edit flags that runAndWrite put in the entry just before, since a
        // caption with a source also has its mode in the entry flags.
        entry.flags = entryFlagsWithMode(s.edit);
        entry.dataLength = work.caption.dataLength;
    }
    return record;
}

// Inserts the entry at row (new) or frees the old record (existing) and
// appends the record; a new row that cannot take its record goes again.
int writeShape(Workspace& w, std::size_t row, bool isNew, FmtObjectEntry entry, const std::string& record)
{
    labelformat::FormatDocument& doc = w.doc;
    if (isNew) {
        if (doc.InsertObjectEntryFnSW(row) != 0) return -1;
        // The canvas list runs parallel to the document rows. Inserting at the same row shifts the
        // later shapes with their objects, and the resize then drops the slot pushed off the end
        // so that the list keeps its fixed length.
        w.shapes.insert(w.shapes.begin() + static_cast<std::ptrdiff_t>(row), CanvasShapeRec{});
        w.shapes.resize(labelformat::kMaxObjects + 1);
    } else {
        doc.FreeObjectRecordFnV(row);
    }
    doc.entries()[row] = entry;
    // The changed mark is set only after the record went in, so a failed append does not report a
    // change here.
    if (doc.appendRecord(row, record) != 0) {
        if (isNew) doc.DeleteObjectFnSW(row, true);
        return -1;
    }
    doc.SetChangedFnV(true);
    return 0;
}

// The split lines a new box's grid adds behind it.
std::size_t splitLines(const ShapeObjectRec& box)
{
    // Counts 0 and 1 both mean no division, and the max keeps a 0 from counting as -1. Three rows
    // and two columns need 2 + 1 = 3 lines.
    return static_cast<std::size_t>(std::max(box.rows - 1, 0) + std::max(box.columns - 1, 0));
}

// The lines that split a new box into rows and columns, behind it (the
// room for them was checked before the box went in).
int splitBox(EditProtocol& p, std::size_t row, const ShapeObjectRec& box, std::uint16_t entryFlags)
{
    Workspace& w = p.workspace();
    const int rows = box.rows, columns = box.columns;
    // A box with a single cell ends here, before any line is inserted.
    if (splitLines(box) == 0) return 0;
    ShapeObjectRec line;
    line.flags = kShapeStraight;
    line.lineType = box.lineType;
    line.lineWidth = box.lineWidth;
    line.colour = box.colour;
    line.endAngle = 3600;
    // Lines go in directly after the box, each one row further on: a box at row 4 with three lines
    // fills rows 5 to 7, and the objects that stood there move down by three.
    std::size_t at = row + 1;
    auto add = [&](std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height) {
        ShapeObjectRec l = line;
        l.x = x, l.y = y, l.width = width, l.height = height;
        const FmtObjectEntry e{.kindSource = labelformat::kKindLine, .flags = entryFlags};
        return writeShape(w, at++, true, e, encodeShape(l));
    };
    // Each position is computed from the whole height, so rounding does not build up from line to
    // line. With y 10, height 100 and 3 rows, the lines lie at 43 and 76. Both loops start at 1
    // because the box itself draws the outer edges.
    for (int i = 1; i < rows; ++i)
        if (add(box.x, static_cast<std::int16_t>(box.y + box.height * i / rows), box.width, 0) != 0) return -1;
    for (int j = 1; j < columns; ++j)
        if (add(static_cast<std::int16_t>(box.x + box.width * j / columns), box.y, 0, box.height) != 0) return -1;
    return 0;
}

// The steps every shape opener shares around its dialog.
struct Opening {
    EditProtocol& p;
    std::size_t row;
    bool isNew;
    std::uint8_t kind;
};

EditSession sessionFor(const Opening& o)
{
    EditSession s;
    s.row = o.row;
    s.kind = o.kind;
    s.isNew = o.isNew;
    const Workspace& w = o.p.workspace();
    if (o.isNew) {
        // A new object starts from the working copy kept for its kind, so it takes over the
        // settings last used in that dialog.
        s.working = o.p.workingCopy(o.kind);
        s.edit.flags = labelformat::kEntryDrawn;
        s.edit.kindSource = labelformat::kSourceFixed;
        s.editX = w.NewShapeRect.x;
        s.editY = w.NewShapeRect.y;
        return s;
    }
    const FmtObjectEntry& e = w.doc.entries()[o.row];
    const std::string record(w.doc.record(o.row).bytes());
    s.edit.flags = e.flags;
    s.edit.kindSource = static_cast<std::uint16_t>(e.source());
    s.edit.dataLength = e.dataLength;
    s.working = record.substr(0, kShapeBytes);
    // A record shorter than the shape part is filled with zeros, so that the caption bytes
    // appended further down start at the right offset.
    s.working.resize(kShapeBytes, '\0');
    const ShapeObjectRec shape = decodeShape(s.working);
    const auto& h = w.doc.header();
    // The reverse of the conversion in runAndWrite: the margin is added before going to dots, and
    // there it is taken off after coming back.
    s.editX = MmToDotFnSW(static_cast<std::int16_t>(shape.x + h.leftMargin), w.density);
    s.editY = MmToDotFnSW(static_cast<std::int16_t>(shape.y + h.topMargin), w.density);
    // The flag alone is not enough. The record must also be long enough for a whole caption, or
    // the substr calls below would read a partial one or throw.
    if ((shape.flags & kShapeCaption) && record.size() >= kShapeBytes + kCaptionBytes) {
        s.working += record.substr(kShapeBytes, kCaptionBytes);
        readCaptionSource(s.edit, record.substr(kShapeBytes + kCaptionBytes), e.flags,
                          decodeCaption(record.substr(kShapeBytes)));
    } else {
        // Without a stored caption, the one from the kind's working copy is offered in case the
        // user switches a caption on. The min keeps substr in range when that copy is shorter than
        // a shape part.
        s.working += o.p.workingCopy(o.kind).substr(std::min(o.p.workingCopy(o.kind).size(), kShapeBytes));
    }
    s.working.resize(kShapeBytes + kCaptionBytes, '\0');
    return s;
}

// dialogKind picks the dialog and kind the entry that is written; they are separate because
// EditLineBoxObjectFnSW chooses them from different things.
int runAndWrite(const Opening& o, EditSession& s, std::uint8_t dialogKind, std::uint8_t kind)
{
    const DialogResult result = o.p.dialogs().run(editKind(dialogKind), s);
    if (result == DialogResult::NoDialog) return -1;
    // The working copy is kept for any dialog that ran, including one that was not confirmed,
    // while the document is touched only after Ok.
    o.p.workingCopy(o.kind) = s.working;
    if (result != DialogResult::Ok) return -1;
    ShapeWork work = shapeWork(s);
    const Workspace& w = o.p.workspace();
    const auto& h = w.doc.header();
    // The start point is where the position dialog left it.
    if (kind != labelformat::kKindPolygon) {
        work.shape.x =
            static_cast<std::int16_t>(DotToMmFnSW(static_cast<std::int16_t>(s.editX), w.density) - h.leftMargin);
        work.shape.y =
            static_cast<std::int16_t>(DotToMmFnSW(static_cast<std::int16_t>(s.editY), w.density) - h.topMargin);
    }
    // Only a box the dialog made keeps its grid, fixed from then on.
    if (!o.isNew) {
        // Whatever the session holds for these three fields is overwritten from the stored record,
        // so editing cannot change a grid whose lines are already separate objects.
        const ShapeObjectRec stored = decodeShape(w.doc.record(o.row).bytes());
        work.shape.madeByDialog = stored.madeByDialog, work.shape.rows = stored.rows,
        work.shape.columns = stored.columns;
    } else if (kind == labelformat::kKindBox) {
        work.shape.madeByDialog = 1;
    } else {
        work.shape.madeByDialog = work.shape.rows = work.shape.columns = 0;
    }
    // An existing entry is the starting point, so members not assigned here or in shapeRecord keep
    // their values.
    FmtObjectEntry entry;
    if (!o.isNew) entry = o.p.workspace().doc.entries()[o.row];
    entry.flags = s.edit.flags;
    std::string record = shapeRecord(s, work, entry, kind);
    // A new box and its grid go in whole or not at all.
    const std::size_t lines = o.isNew && kind == labelformat::kKindBox ? splitLines(work.shape) : 0;
    const labelformat::FormatDocument& doc = o.p.workspace().doc;
    // Data size and object count are both checked for the box plus all its lines before anything
    // is written. A box of 3 rows and 2 columns needs its own record, three more of kShapeBytes
    // and four free rows.
    if (lines > 0 && (doc.data().size() + record.size() + lines * kShapeBytes > labelformat::kMaxDataSize ||
                      doc.count() + 1 + lines > labelformat::kMaxObjects)) {
        o.p.messages().error(kMsgDataTooLarge);
        return -1;
    }
    if (kind == labelformat::kKindPolygon) {
        const std::size_t n = std::min(work.points.size(), kMostPolygonPoints);
        labelformat::Record r(record, 0, kShapeBytes);
        // Offset 16 is the field that other shapes use for the corner radius or start angle. In a
        // polygon it holds the number of points that follow, so it must equal the n points
        // appended below.
        r.setU16(16, static_cast<std::uint16_t>(n));
        // The place and extent are the points' bounds, as a move leaves them.
        std::string points;
        // The limits start reversed so that the first point replaces all four. Points with x of
        // 10, 40 and 25 give an x of 10 and a width of 30.
        int minX = INT16_MAX, minY = INT16_MAX, maxX = INT16_MIN, maxY = INT16_MIN;
        for (std::size_t i = 0; i < n; ++i) {
            const int x = DotToMmFnSW(static_cast<std::int16_t>(work.points[i].x), w.density) - h.leftMargin;
            const int y = DotToMmFnSW(static_cast<std::int16_t>(work.points[i].y), w.density) - h.topMargin;
            std::string point = zeros(4);
            labelformat::Record pr(point, 0, 4);
            pr.setI16(0, static_cast<std::int16_t>(x));
            pr.setI16(2, static_cast<std::int16_t>(y));
            points += point;
            minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
        }
        // With no points the limits are still reversed and would give a meaningless extent, so the
        // place and size from the session stay.
        if (n > 0) {
            r.setI16(4, static_cast<std::int16_t>(minX)), r.setI16(6, static_cast<std::int16_t>(minY));
            r.setI16(8, static_cast<std::int16_t>(maxX - minX)), r.setI16(10, static_cast<std::int16_t>(maxY - minY));
        }
        record += points;
    }
    return writeShape(o.p.workspace(), o.row, o.isNew, entry, record);
}

}  // namespace

int EditLineBoxObjectFnSW(EditProtocol& p, std::size_t row, bool isNew, bool isBox)
{
    std::uint8_t kind = isBox ? labelformat::kKindBox : labelformat::kKindLine;
    EditSession s = sessionFor({p, row, isNew, kind});
    ShapeWork work = shapeWork(s);
    // One cell is the default for lines and for boxes without a dialog-made grid; a box that has
    // one gets its stored counts back below.
    work.shape.rows = work.shape.columns = 1;
    if (isNew) {
        const Geometry g = drawnGeometry(p.workspace());
        work.shape.flags = (work.shape.flags & ~kShapeTypeMask) | (isBox ? kShapeBox : kShapeLine);
        work.shape.value16 = 0;
        work.shape.x = g.x, work.shape.y = g.y, work.shape.width = g.width, work.shape.height = g.height;
        // A box without a width or a height is a straight line.
        if (isBox && (g.width == 0 || g.height == 0)) {
            work.shape.flags &= ~kShapeTypeMask;
            kind = labelformat::kKindLine;
        }
        work.shape.pattern = 0;
        work.shape.madeByDialog = 0;
        // The session started from the last caption used, so its length, source word and font
        // bytes are reset while settings such as face and size stay.
        work.caption.dataLength = 0;
        work.caption.word = 1;
        work.caption.entryFlags = kEntryPrinted;
        std::memset(work.caption.fontBytes, 0, sizeof work.caption.fontBytes);
        work.caption.pattern = 0;
    } else if (kind == labelformat::kKindBox && work.shape.madeByDialog == 1) {
        const ShapeObjectRec stored = decodeShape(s.working);
        work.shape.rows = stored.rows, work.shape.columns = stored.columns;
    }
    // The kind may have changed from box to line above, and the session must carry the new one
    // before the dialog opens.
    s.kind = kind;
    setShapeWork(s, work);
    const bool line = (work.shape.flags & kShapeTypeMask) == kShapeLine;
    const Opening o{p, row, isNew, kind};
    if (runAndWrite(o, s, line ? labelformat::kKindLine : labelformat::kKindBox, kind) != 0) return -1;
    // runAndWrite changes its own copy of the shape, so the session still shows the rows and
    // columns as the dialog left them.
    const ShapeWork done = shapeWork(s);
    if (!isNew || kind != labelformat::kKindBox || (done.shape.rows <= 1 && done.shape.columns <= 1)) return 0;
    // The grid is laid out on the box with a positive extent.
    ShapeObjectRec box = decodeShape(p.workspace().doc.record(row).bytes());
    // The start moves before the width changes sign, because it needs the negative value: x 50
    // with width -20 becomes x 30 with width 20. The covered area stays the same.
    if (box.width < 0)
        box.x = static_cast<std::int16_t>(box.x + box.width), box.width = static_cast<std::int16_t>(-box.width);
    if (box.height < 0)
        box.y = static_cast<std::int16_t>(box.y + box.height), box.height = static_cast<std::int16_t>(-box.height);
    // The corrected geometry also goes back into the record just written, so that box and split
    // lines share one origin.
    labelformat::Record r = p.workspace().doc.record(row);
    r.setI16(4, box.x), r.setI16(6, box.y), r.setI16(8, box.width), r.setI16(10, box.height);
    return splitBox(p, row, box, s.edit.flags);
}

int EditCircleObjectFnSW(EditProtocol& p, std::size_t row, bool isNew)
{
    const std::uint8_t kind = labelformat::kKindCircle;
    EditSession s = sessionFor({p, row, isNew, kind});
    ShapeWork work = shapeWork(s);
    if (isNew) {
        const Geometry g = drawnGeometry(p.workspace());
        work.shape.flags = 4;  // a full ellipse
        work.shape.value16 = 0;
        work.shape.endAngle = 3600;
        work.shape.x = g.x, work.shape.y = g.y, work.shape.width = g.width, work.shape.height = g.height;
        work.shape.pattern = 0;
        work.shape.madeByDialog = work.shape.rows = work.shape.columns = 0;
        work.caption.dataLength = 0;
        work.caption.word = 1;
        work.caption.entryFlags = kEntryPrinted;
    }
    setShapeWork(s, work);
    // A circle has a single dialog, so both kinds are the same here, unlike for lines and boxes.
    return runAndWrite({p, row, isNew, kind}, s, kind, kind);
}

int EditPolygonObjectFnSW(EditProtocol& p, std::size_t row, bool isNew)
{
    const std::uint8_t kind = labelformat::kKindPolygon;
    Workspace& w = p.workspace();
    EditSession s = sessionFor({p, row, isNew, kind});
    ShapeWork work = shapeWork(s);
    if (isNew) {
        work.shape.flags = 0;
        work.shape.pattern = 0;
        work.points = w.NewShapeRect.points;
        // Without points there is nothing to edit, so this ends before a dialog opens.
        if (work.points.empty()) return -1;
    } else {
        // Stored vertices are brought into dots, the unit in which the dialog and runAndWrite
        // expect session points.
        work.points = polygonVertexDots(w, row);
    }
    // The record holds at most 32 points: more from the canvas are cut.
    if (work.points.size() > kMostPolygonPoints) work.points.resize(kMostPolygonPoints);
    // Set here so the dialog sees the right count; runAndWrite writes it again from the points
    // that come back.
    work.shape.value16 = static_cast<std::int16_t>(work.points.size());
    setShapeWork(s, work);
    return runAndWrite({p, row, isNew, kind}, s, kind, kind);
}

}  // namespace designer
