#include "designer/edit.h"

#include "designer/arrange.h"
#include "designer/barcode_object.h"
#include "designer/date_object.h"
#include "designer/function_object.h"
#include "designer/history_object.h"
#include "designer/image_object.h"
#include "designer/jump_objects.h"
#include "designer/lookup_object.h"
#include "designer/numeric_objects.h"
#include "designer/period_object.h"
#include "designer/scale_object.h"
#include "designer/shapes.h"
#include "designer/split_cell.h"
#include "designer/structure_objects.h"
#include "designer/text_object.h"
#include "designer/two_d_object.h"
#include "labelformat/kinds.h"

#include <cmath>

namespace designer {

using labelformat::FmtObjectEntry;

namespace {

constexpr std::uint16_t kMsgDataTooLarge = 40013, kMsgOutsideLabel = 40837;
// A new object needs room for the largest record a dialog may write.
constexpr std::uint32_t kMostDataForNew = labelformat::kMaxDataSize - 429;

// A new format's text starts in the most recent face.
void textDefaults(std::string& working, const FontLists& fonts)
{
    const std::string& face = fonts.GetDefaultFaceFnPUB();
    InitTextDefaultsFnV(working, face, fonts.GetFaceCharsetFnUB(face));
}

// Boxes, lines, circles and polygons share one working copy: the shape
// part and the caption.
void shapeDefaults(std::string& working, const FontLists& fonts)
{
    ShapeObjectRec shape;
    InitShapeDefaultsFnV(shape);
    CaptionTextRec caption;
    InitCaptionDefaultsFnV(caption, fonts);
    working = encodeShape(shape) + encodeCaption(caption);
}
int openBox(EditProtocol& p, std::size_t row, bool isNew)
{
    return EditLineBoxObjectFnSW(p, row, isNew, true);
}
int openLine(EditProtocol& p, std::size_t row, bool isNew)
{
    return EditLineBoxObjectFnSW(p, row, isNew, false);
}
int openCircle(EditProtocol& p, std::size_t row, bool isNew)
{
    return EditCircleObjectFnSW(p, row, isNew);
}
int openPolygon(EditProtocol& p, std::size_t row, bool isNew)
{
    return EditPolygonObjectFnSW(p, row, isNew);
}

// The dialog template of every kind (23 is not used; sub-label members are
// written by their sub-label's dialog).
constexpr std::array<EditKind, 32> kEditKinds{{
    {0, nullptr},
    {.kind = 1,
     .dialog = "DIALOG_STRING",
     .defaults = textDefaults,
     .load = loadStringObject,
     .store = storeStringObject},
    {.kind = 2,
     .dialog = "DIALOG_BARCODE",
     .defaults = codeDefaults,
     .load = loadBarcodeObject,
     .store = storeBarcodeObject},
    {.kind = 3, .dialog = "DIALOG_BOX", .defaults = shapeDefaults, .open = openBox},
    {.kind = 4, .dialog = "DIALOG_DATE", .defaults = dateDefaults, .load = loadDateObject, .store = storeDateObject},
    {.kind = 5, .dialog = "DIALOG_PERIOD", .load = loadPeriodObject, .store = storePeriodObject, .workingCopyOf = 4},
    {.kind = 6,
     .dialog = "DIALOG_IMAGE",
     .defaults = imageDefaults,
     .load = loadImageObject,
     .store = storeImageObject},
    {.kind = 7, .dialog = "DIALOG_COUNTER", .load = loadCounterObject, .store = storeCounterObject, .workingCopyOf = 1},
    {.kind = 8, .dialog = "DIALOG_COMPUTE", .load = loadComputeObject, .store = storeComputeObject, .workingCopyOf = 1},
    {.kind = 9, .dialog = "DIALOG_INCDEC", .load = loadIncDecObject, .store = storeIncDecObject, .workingCopyOf = 1},
    {.kind = 10, .dialog = "DIALOG_TOTAL", .load = loadTotalObject, .store = storeTotalObject, .workingCopyOf = 1},
    {.kind = 11, .dialog = "DIALOG_PRINTNO", .load = loadNumberObject, .store = storeNumberObject, .workingCopyOf = 1},
    {.kind = 12, .dialog = "DIALOG_UNITNO", .load = loadNumberObject, .store = storeNumberObject, .workingCopyOf = 1},
    {.kind = 13, .dialog = "DIALOG_CALLOUT", .load = loadLookupObject, .store = storeLookupObject, .workingCopyOf = 1},
    {.kind = 14, .dialog = "DIALOG_HISTORY", .load = loadHistoryObject, .store = storeHistoryObject},
    {.kind = 15, .dialog = "DIALOG_LINE", .workingCopyOf = 3, .open = openLine},
    {.kind = 16, .dialog = "DIALOG_FUNCTION", .load = loadFunctionObject, .store = storeFunctionObject},
    {.kind = 17, .dialog = "DIALOG_CIRCLE", .workingCopyOf = 3, .open = openCircle},
    {.kind = 18, .dialog = "DIALOG_POLYGON", .workingCopyOf = 3, .open = openPolygon},
    {.kind = 19,
     .dialog = "DIALOG_SCALE",
     .load = loadScaleObject,
     .store = storeScaleObject,
     .open = EditScaleObjectFnSW},
    {.kind = 20, .dialog = "DIALOG_QRCODE", .load = load2dObject, .store = store2dObject, .workingCopyOf = 2},
    {.kind = 21, .dialog = "DIALOG_PDFCODE", .load = load2dObject, .store = store2dObject, .workingCopyOf = 2},
    {.kind = 22, .dialog = "DIALOG_ITEMJUMP", .load = loadItemJumpObject, .store = storeItemJumpObject},
    {23, nullptr},
    {.kind = 24,
     .dialog = "DIALOG_SUBLABEL",
     .load = loadSubLabelObject,
     .store = storeSubLabelObject,
     .open = EditSubLabelObjectFnSW},
    {.kind = 25, .dialog = "DIALOG_CONDREFER", .load = loadCondReferObject, .store = storeCondReferObject},
    {.kind = 26, .dialog = "DIALOG_DATAMATRIX", .load = load2dObject, .store = store2dObject, .workingCopyOf = 2},
    {.kind = 27, .dialog = "DIALOG_SPLIT", .load = loadSplitCellObject, .store = storeSplitCellObject},
    {.kind = 28, .dialog = "DIALOG_REPTIM", .load = loadRepeatObject, .store = storeRepeatObject},
    {.kind = 29, .dialog = "DIALOG_HISTORY", .load = loadHistoryObject, .store = storeHistoryObject},
    {30, nullptr},
    {.kind = 31,
     .dialog = "DIALOG_INSERTLABEL",
     .load = loadInsertedLabelObject,
     .store = storeInsertedLabelObject,
     .open = EditInsertedLabelObjectFnSW},
}};

bool placed(std::uint8_t kind)
{
    const labelformat::TurnStyle t = labelformat::kindInfo(kind).turn;
    return t != labelformat::TurnStyle::None && t != labelformat::TurnStyle::Repeat;
}

// A new object's record: the kind's smallest layout, zero.
std::string newRecord(std::uint8_t kind, std::uint16_t kindSource)
{
    const labelformat::KindInfo& info = labelformat::kindInfo(kind);
    std::string data(std::max<std::size_t>(info.size.layout, info.fixedPart), '\0');
    FmtObjectEntry e{.kindSource = kindSource,
                     .flags = labelformat::kEntryDrawn,
                     .recordSize = static_cast<std::uint16_t>(data.size())};
    data.resize(std::max<std::size_t>(data.size(), labelformat::smallestRecord(e, data)), '\0');
    return data;
}

std::int16_t roundAway(double v)
{
    return static_cast<std::int16_t>(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

const EditKind& editKind(std::uint8_t kind)
{
    return kEditKinds[kind & 31];
}

std::size_t EditProtocol::workingSlot(std::uint8_t kind)
{
    const EditKind& k = editKind(kind);
    return k.workingCopyOf ? k.workingCopyOf : kind & 31;
}

EditProtocol::EditProtocol(Workspace& w, labelformat::FormatMessages& messages, DialogSeam& dialogs)
    : w_(w), messages_(messages), dialogs_(dialogs)
{
    resetWorkingCopies();
}

void EditProtocol::resetWorkingCopies()
{
    for (std::size_t kind = 0; kind < working_.size(); ++kind) {
        working_[kind].clear();
        if (const auto defaults = kEditKinds[kind].defaults) defaults(working_[kind], fonts_);
    }
}

void EditProtocol::EditObjectFnV(std::size_t row, std::uint8_t kind)
{
    labelformat::FormatDocument& doc = w_.doc;
    const bool isNew = kind != 0;
    // The canvas's point serves this one new object, made, cancelled or
    // refused.
    struct UseUp {
        DrawnShape& drawn;
        bool on;
        ~UseUp()
        {
            if (on) drawn.placed = false;
        }
    } useUp{w_.NewShapeRect, isNew};
    if (isNew) {
        if (doc.data().size() > kMostDataForNew) {
            messages_.error(kMsgDataTooLarge);
            return;
        }
        if (!doc.insertMode()) row = doc.shownEnd();
    } else {
        if (row >= doc.count()) return;
        kind = doc.entries()[row].kind();
    }
    if (kind == labelformat::kKindSubLabelMember) {
        // Written by its sub-label's dialog: counts as written.
    } else {
        const EditKind& k = editKind(kind);
        if (!k.dialog) return;
        if (openKind(row, kind, isNew) != 0) return;
    }
    SetCurrentObjectFnV(w_, row);
    doc.UpdateDataLengthsFnV();
    w_.finishChange();
}

int EditProtocol::openKind(std::size_t row, std::uint8_t kind, bool isNew)
{
    // The history dialog serves return data too.
    const EditKind& k = editKind(kind == labelformat::kKindReturnData ? std::uint8_t{labelformat::kKindHistory} : kind);
    if (k.open) return k.open(*this, row, isNew);
    return openWithSteps(row, kind, isNew);
}

int EditProtocol::openWithSteps(std::size_t row, std::uint8_t kind, bool isNew)
{
    labelformat::FormatDocument& doc = w_.doc;
    const EditKind& k = editKind(kind == labelformat::kKindReturnData ? std::uint8_t{labelformat::kKindHistory} : kind);
    const labelformat::FmtHeader& h = doc.header();
    EditSession s;
    s.row = row;
    s.kind = kind;
    s.isNew = isNew;
    if (isNew) {
        s.edit.kindSource = kind;  // fixed data, the source every kind starts with
        s.edit.flags = labelformat::kEntryDrawn;
        const std::string& copy = working_[workingSlot(kind)];
        s.working = copy.empty() ? newRecord(kind, s.edit.kindSource) : copy;
        // Where the canvas was clicked or the shape drawn, else the
        // label's top-left corner.
        const DrawnShape& drawn = w_.NewShapeRect;
        s.editX = drawn.placed ? drawn.x : MmToDotFnSW(h.leftMargin, w_.density);
        s.editY = drawn.placed ? drawn.y : MmToDotFnSW(h.topMargin, w_.density);
    } else {
        const FmtObjectEntry& e = doc.entries()[row];
        s.working = std::string(doc.record(row).bytes());
        s.edit.kindSource = e.kindSource;
        s.edit.flags = e.flags;
        s.edit.dataLength = e.dataLength;
        s.entryOption = e.option;
        if (placed(kind) && s.working.size() >= kRecY + 2) {
            labelformat::RecordView r(s.working, 0, static_cast<std::uint32_t>(s.working.size()));
            s.editX = MmToDotFnSW(static_cast<std::int16_t>(r.i16(kRecX) + h.leftMargin), w_.density);
            s.editY = MmToDotFnSW(static_cast<std::int16_t>(r.i16(kRecY) + h.topMargin), w_.density);
        }
    }
    if (k.load) k.load(s);
    const DialogResult result = dialogs_.run(k, s);
    if (result == DialogResult::NoDialog) return -1;
    // The working copy keeps the dialog's settings for the next new object.
    working_[workingSlot(kind)] = s.working;
    if (result != DialogResult::Ok) return -1;
    if (k.store) k.store(s);
    // The record must fit the data area (the old one's bytes given back)
    // before anything of the document changes.
    const std::size_t freed = isNew ? 0 : std::min<std::size_t>(doc.entries()[row].recordSize, doc.data().size());
    if (doc.data().size() - freed + s.working.size() > labelformat::kMaxDataSize || s.working.size() > 0xFFFF) {
        messages_.error(kMsgDataTooLarge);
        return -1;
    }
    doc.SetChangedFnV(true);

    FmtObjectEntry entry;
    if (isNew) {
        if (doc.InsertObjectEntryFnSW(row) != 0) return -1;
        w_.shapes.insert(w_.shapes.begin() + static_cast<std::ptrdiff_t>(row), CanvasShapeRec{});
        w_.shapes.resize(labelformat::kMaxObjects + 1);
    } else {
        entry = doc.entries()[row];
        doc.FreeObjectRecordFnV(row);
    }
    if (placed(kind) && s.working.size() >= kRecY + 2) {
        labelformat::Record r(s.working, 0, static_cast<std::uint32_t>(s.working.size()));
        r.setI16(kRecX,
                 static_cast<std::int16_t>(DotToMmFnSW(static_cast<std::int16_t>(s.editX), w_.density) - h.leftMargin));
        r.setI16(kRecY,
                 static_cast<std::int16_t>(DotToMmFnSW(static_cast<std::int16_t>(s.editY), w_.density) - h.topMargin));
    }
    entry.kindSource = s.edit.kindSource;
    entry.flags = s.edit.flags;
    entry.dataLength = s.edit.dataLength;
    entry.option = s.entryOption;
    doc.entries()[row] = entry;
    if (doc.appendRecord(row, s.working) != 0) {
        // Nothing half-written stays: a new row goes again; an existing
        // object keeps its entry without a record only when the data area
        // cannot take it back, which the size check above rules out.
        if (isNew) doc.DeleteObjectFnSW(row, true);
        return -1;
    }
    return 0;
}

PrintXY printXYShown(const Workspace& w, const EditSession& s)
{
    const labelformat::FmtHeader& h = w.doc.header();
    if (w.density == 0) return {};
    return {.xMm = (s.editX - MmToDotFnSW(h.leftMargin, w.density)) * 10.0 / w.density,
            .yMm = (s.editY - MmToDotFnSW(h.topMargin, w.density)) * 10.0 / w.density};
}

int printXYAccept(const Workspace& w, EditSession& s, PrintXY typed, labelformat::FormatMessages& messages)
{
    const labelformat::FmtHeader& h = w.doc.header();
    const int mostX = h.sheetWidth / 10, mostY = h.sheetHeight / 10;
    if (!(typed.xMm >= 0 && typed.xMm <= mostX)) {
        messages.error(kMsgOutsideLabel);
        return 1;
    }
    if (!(typed.yMm >= 0 && typed.yMm <= mostY)) {
        messages.error(kMsgOutsideLabel);
        return 2;
    }
    s.editX = roundAway(typed.xMm * w.density / 10.0) + MmToDotFnSW(h.leftMargin, w.density);
    s.editY = roundAway(typed.yMm * w.density / 10.0) + MmToDotFnSW(h.topMargin, w.density);
    return 0;
}

}  // namespace designer
