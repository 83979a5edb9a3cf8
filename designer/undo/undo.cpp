/*
 * Keeps the undo states, the object clipboard and pasted bitmaps in temporary files.
 * CreateUndoFileFnSW must succeed first: without an open file the undo, copy, cut and paste calls
 * on objects return at once, while pasteImage works without one. The undo file holds a ring of
 * fixed-size slots, each a full snapshot of the document, with the clipboard behind them at
 * kClipboardAt. p_ counts the states kept and d_ how many steps back the shown one lies, so the
 * shown state is number p_ - 1 - d_, taken modulo kSlots.
 */
#include "designer/undo.h"

#include "common/yvlib.h"
#include "designer/arrange.h"
#include "platform/bytes.h"
#include "platform/gdi/dib.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>

namespace designer {

using labelformat::FmtObjectEntry;

namespace {

constexpr std::uint16_t kMsgDataTooLarge = 40013, kMsgWriteFailed = 40016, kMsgSecondInsertedLabel = 40022,
                        kMsgNoBitmap = 40026, kMsgTempFile = 40044, kMsgOntoMember = 40059;

// Kinds that are not placed on the label: a paste does not move them.
bool unplaced(std::uint8_t kind)
{
    using namespace labelformat;
    return kind == kKindHistory || kind == kKindFunction || kind == kKindItemJump || kind == kKindConditional ||
           kind == kKindSubLabelMember;
}

void putU16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

std::uint16_t getU16(const char* in)
{
    // The casts to unsigned char stop a byte of 0x80 or more from being sign-extended and spoiling
    // the other half: FF 00 reads as 255.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(in[0]) | static_cast<unsigned char>(in[1]) << 8);
}

bool hasInsertedLabel(const labelformat::FormatDocument& doc)
{
    return std::any_of(doc.entries().begin(), doc.entries().end(),
                       [](const FmtObjectEntry& e) { return e.kind() == labelformat::kKindInsertedLabel; });
}

// Room for a new object row in the shape rows.
void insertShapeRow(Workspace& w, std::size_t row)
{
    w.shapes.insert(w.shapes.begin() + static_cast<std::ptrdiff_t>(row), CanvasShapeRec{});
    // The insertion made the table one row longer; cutting it back to its fixed length drops the
    // last row and leaves the later ones aligned with the object rows.
    w.shapes.resize(labelformat::kMaxObjects + 1);
}

// An object as a step compares it: its entry without the record's place,
// and its record's bytes.
bool sameObject(const FmtObjectEntry& a, std::string_view aData, const FmtObjectEntry& b, std::string_view bData)
{
    const auto record = [](const FmtObjectEntry& e, std::string_view data) {
        // An offset beyond the data yields an empty record, since substr would throw there.
        return e.recordOffset <= data.size() ? data.substr(e.recordOffset, e.recordSize) : std::string_view();
    };
    return a.kindSource == b.kindSource && a.flags == b.flags && a.dataLength == b.dataLength && a.option == b.option &&
           record(a, aData) == record(b, bData);
}

// The rows of the restored table that a step changed: those between the
// rows both tables share at their start and at their end.
std::pair<std::size_t, std::size_t> changedRows(const std::vector<FmtObjectEntry>& before, std::string_view beforeData,
                                                const std::vector<FmtObjectEntry>& after, std::string_view afterData)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t first = 0;
    while (first < shorter && sameObject(before[first], beforeData, after[first], afterData)) ++first;
    std::size_t tail = 0;
    // The tail may not reach back into the rows already matched at the start. Going from A B C D
    // to A X D gives first 1 and tail 1, so row 1 is reported; going from A B C to A C gives the
    // empty range 1 to 1.
    while (tail < shorter - first &&
           sameObject(before[before.size() - 1 - tail], beforeData, after[after.size() - 1 - tail], afterData))
        ++tail;
    return {first, after.size() - tail};
}

}  // namespace

UndoRing::UndoRing(Workspace& w, labelformat::FormatMessages& messages) : w_(w), messages_(messages) {}

UndoRing::~UndoRing()
{
    DeleteTempFilesFnV();
}

bool UndoRing::writeAt(std::size_t at, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // pwrite may take only part of the bytes, so the loop goes on from where it stopped; an
        // explicit position means the calls share no file offset.
        ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool UndoRing::readAt(std::size_t at, char* out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(at + done));
        // Reaching the end of the file counts as a failure too, so a true result means that all
        // size bytes were filled.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int UndoRing::CreateUndoFileFnSW()
{
    // An earlier file and its images are removed first, so calling this again starts afresh and
    // leaves no descriptor open.
    DeleteTempFilesFnV();
    char name[260] = {};
    const YvHFILE fd = CreateTmpFileFnHF(name);
    if (fd < 0) return -1;  // the common library has shown 40044
    fd_ = fd;
    path_ = name;
    // The slots are filled in advance because UndoRedoFnV reads a whole slot while PushUndoFnV
    // writes only the used part; without the zeros, a read near the end of the file would come up
    // short and fail.
    const std::string zeros(kClipboardAt, '\0');
    if (!writeAt(0, zeros)) {
        messages_.error(kMsgWriteFailed, name);
        DeleteTempFilesFnV();
        return -1;
    }
    ResetUndoFnV();
    return 0;
}

void UndoRing::ResetUndoFnV()
{
    p_ = d_ = 0;
}

void UndoRing::PushUndoFnV()
{
    if (fd_ < 0) return;
    // A new state after an undo discards the states that could have been redone. With p_ 5 and d_
    // 2, state 2 is shown; p_ drops to 3, the new state is written as number 3 and p_ ends at 4.
    if (d_ > 0) {
        p_ = static_cast<std::uint16_t>(p_ - d_);
        d_ = 0;
    }
    const labelformat::FormatDocument& doc = w_.doc;
    labelformat::FmtHeader h = doc.header();
    const std::size_t n = std::min(doc.count(), labelformat::kMaxObjects);
    // The header in the slot carries the limited counts, not the document's own, because the
    // reader finds the parts behind it from them.
    h.objectCount = static_cast<std::uint16_t>(n);
    h.dataSize = static_cast<std::uint32_t>(std::min<std::size_t>(doc.data().size(), labelformat::kMaxDataSize));
    std::string slot;
    slot.reserve(kSlotBytes);
    // The slot's layout is the current row, the header, the entries, the data and then the shape
    // flags. UndoRedoFnV takes it apart in the same order, so both have to change together.
    putU16(slot, static_cast<std::uint16_t>(doc.currentRow()));
    slot += labelformat::encodeHeader(h);
    for (std::size_t row = 0; row < n; ++row) slot += labelformat::encodeEntry(doc.entries()[row]);
    slot.append(doc.data(), 0, h.dataSize);
    // One flag byte more than there are objects is kept, for the row behind the last one; the
    // reader takes n + 1 bytes as well.
    for (std::size_t row = 0; row <= n; ++row) slot += static_cast<char>(w_.shapes[row].flags);
    // Only the used length is written. Older bytes may remain behind it in the slot, but the
    // counts in the header keep them from being read.
    writeAt((p_ % kSlots) * kSlotBytes, slot);
    ++p_;
}

void UndoRing::UndoRedoFnV(bool undo)
{
    if (fd_ < 0) return;
    if (undo) {
        // At most three steps back are allowed, and an older state must exist: with a single state
        // kept, p_ is 1 and 1 < 2 refuses the undo.
        if (d_ >= 3 || p_ < d_ + 2) return;
        ++d_;
    } else {
        if (d_ == 0) return;
        --d_;
    }
    // d_ has already been moved, so this addresses the state to be shown: with p_ 5, the first
    // undo sets d_ to 1 and reads state 3.
    const std::size_t at = ((p_ - 1u - d_) % kSlots) * kSlotBytes;
    std::string slot(kSlotBytes, '\0');
    if (!readAt(at, slot.data(), slot.size())) return;
    labelformat::FormatDocument& doc = w_.doc;
    std::uint16_t row = getU16(slot.data());
    // The table and data on show are copied before they are replaced, since changedRows needs both
    // sides to find what the step altered.
    const std::vector<FmtObjectEntry> shownEntries = doc.entries();
    const std::string shownData = doc.data();
    labelformat::FmtHeader h = labelformat::decodeHeader(std::string_view(slot).substr(2, labelformat::kHeaderBytes));
    const std::size_t n = std::min<std::size_t>(h.objectCount, labelformat::kMaxObjects);
    const std::size_t size = std::min<std::size_t>(h.dataSize, labelformat::kMaxDataSize);
    std::size_t pos = 2 + labelformat::kHeaderBytes;
    std::vector<FmtObjectEntry> entries;
    for (std::size_t i = 0; i < n; ++i, pos += labelformat::kEntryBytes)
        entries.push_back(labelformat::decodeEntry(std::string_view(slot).substr(pos, labelformat::kEntryBytes)));
    doc.header() = h;
    doc.entries() = std::move(entries);
    doc.data() = slot.substr(pos, size);
    pos += size;
    for (std::size_t i = 0; i <= n; ++i) w_.shapes[i].flags = static_cast<std::uint8_t>(slot[pos + i]);
    // Rows behind the restored ones still carry flags from the longer table that was shown, and
    // are cleared.
    for (std::size_t i = n + 1; i < w_.shapes.size(); ++i) w_.shapes[i].flags = 0;
    // What the step changed is selected and current, not what was selected
    // when the state was kept; a step that changed no object keeps that.
    const auto [first, end] = changedRows(shownEntries, shownData, doc.entries(), doc.data());
    // first equals both lengths only when the tables match entirely. If a step merely removed rows
    // at the end, first equals n but is below the old length; nothing gets selected, and the last
    // remaining row becomes current.
    if (first < n || first < shownEntries.size()) {
        for (std::size_t i = 0; i < n; ++i) w_.select(i, i >= first && i < end);
        row = static_cast<std::uint16_t>(std::min(first, n > 0 ? n - 1 : 0));
    }
    // Members directly behind a selected sub-label are selected with it, even when the step
    // changed the sub-label alone.
    for (std::size_t i = 0; i < n; ++i) {
        if (doc.entries()[i].kind() != labelformat::kKindSubLabel || !w_.selected(i)) continue;
        for (std::size_t m = i + 1; m < n && doc.entries()[m].kind() == labelformat::kKindSubLabelMember; ++m)
            w_.select(m, true);
    }
    doc.setCurrentRow(row);
    doc.UpdateObjectRangeFnV();
    w_.labelSizeFromSheet();
    // The restored state is not the saved one: closing must ask again.
    doc.SetChangedFnV(true);
    if (w_.screens) w_.screens->objectsChanged();
}

void UndoRing::CopyObjectsFnV()
{
    if (fd_ < 0) return;
    const labelformat::FormatDocument& doc = w_.doc;
    const std::size_t n = doc.count();
    auto member = [&](std::size_t r) { return doc.entries()[r].kind() == labelformat::kKindSubLabelMember; };
    // Members do not count here: with nothing but members selected, nothing is copied and the
    // earlier clipboard stays in place.
    std::size_t heads = 0;
    for (std::size_t r = 0; r < n; ++r)
        if (w_.selected(r) && !member(r)) ++heads;
    if (heads == 0) return;
    for (std::size_t r = 0; r < n; ++r) {
        if (!w_.selected(r) || doc.entries()[r].kind() != labelformat::kKindSubLabel) continue;
        for (std::size_t m = r + 1; m < n && member(m); ++m) w_.select(m, true);
    }
    std::string out;
    std::uint16_t count = 0;
    // Two bytes are held free for the count, which is known only after the loop. Behind them each
    // object follows as its entry and then its record bytes, whose length the entry gives.
    out.resize(2);
    for (std::size_t r = 0; r < n; ++r) {
        if (!w_.selected(r)) continue;
        const FmtObjectEntry& e = doc.entries()[r];
        out += labelformat::encodeEntry(e);
        out += std::string(doc.record(r).bytes());
        ++count;
    }
    out[0] = static_cast<char>(count & 0xFF);
    out[1] = static_cast<char>(count >> 8);
    if (writeAt(kClipboardAt, out)) copied_ = true;
}

void UndoRing::CutObjectsFnV()
{
    if (fd_ < 0) return;
    // Copying comes first because it needs the rows, and because it extends the selection to the
    // members of selected sub-labels, which are then deleted along with them.
    CopyObjectsFnV();
    DeleteSelectedFnV(w_);
}

void UndoRing::PasteObjectsFnV()
{
    if (fd_ < 0) return;
    char head[2];
    // A new file ends at kClipboardAt, so with nothing copied yet this read fails and the paste
    // stops before it touches the selection.
    if (!readAt(kClipboardAt, head, 2)) return;
    const std::uint16_t n = getU16(head);
    if (n == 0) return;
    labelformat::FormatDocument& doc = w_.doc;
    ClearSelectionFnV(w_);
    std::size_t i = doc.insertMode() ? doc.currentRow() : doc.count();
    const std::size_t first = i;
    std::int32_t minX = 32767, minY = 32767;
    std::size_t at = kClipboardAt + 2;
    for (std::uint16_t k = 0; k < n; ++k) {
        // Inserting in front of a member would separate it from its sub-label. Without insert
        // mode, i equals the row count and this cannot apply.
        if (i < doc.count() && doc.entries()[i].kind() == labelformat::kKindSubLabelMember) {
            messages_.error(kMsgOntoMember);
            break;
        }
        char raw[labelformat::kEntryBytes];
        if (!readAt(at, raw, sizeof raw)) break;
        at += sizeof raw;
        FmtObjectEntry e = labelformat::decodeEntry(std::string_view(raw, sizeof raw));
        if (e.kind() == labelformat::kKindInsertedLabel && hasInsertedLabel(doc)) {
            messages_.error(kMsgSecondInsertedLabel);
            // The skipped object's record still lies in the clipboard; without this step the next
            // entry would be read from the middle of it.
            at += e.recordSize;
            continue;
        }
        // Checked before the row is inserted, so the table is not left with an entry lacking its
        // record. Objects pasted up to here stay.
        if (e.recordSize + doc.data().size() > labelformat::kMaxDataSize) {
            messages_.error(kMsgDataTooLarge);
            break;
        }
        std::string record(e.recordSize, '\0');
        if (!readAt(at, record.data(), record.size())) break;
        at += e.recordSize;
        if (doc.InsertObjectEntryFnSW(i) != 0) break;
        // The shape row goes in at the same index right after the object row, because both tables
        // are addressed by the same row number.
        insertShapeRow(w_, i);
        doc.entries()[i] = e;
        if (doc.appendRecord(i, record) != 0) break;
        if (!unplaced(e.kind()) && record.size() >= kRecHeight + 2) {
            labelformat::RecordView r = doc.record(i);
            const int x = r.i16(kRecX), y = r.i16(kRecY);
            // Both ends are compared because a width or height may be negative: x 50 with width
            // -20 reaches to 30. The result is the top-left corner of the pasted group.
            minX = std::min({minX, x, x + r.i16(kRecWidth)});
            minY = std::min({minY, y, y + r.i16(kRecHeight)});
        }
        w_.select(i, true);
        ++i;
    }
    // The label point under the top-left corner of the visible canvas.
    const auto tx = DotToMmFnSW(static_cast<std::int16_t>(w_.scrollX / w_.zoom), w_.density);
    const auto ty = DotToMmFnSW(static_cast<std::int16_t>(w_.scrollY / w_.zoom), w_.density);
    // A second pass is needed since the corner is known only when all objects are in. Each one
    // moves by the same amount and the group keeps its shape: x values 50 and 80 with minX 50 and
    // tx 20 become 20 and 50.
    for (std::size_t r = first; r < i; ++r) {
        if (unplaced(doc.entries()[r].kind()) || doc.entries()[r].recordSize < kRecHeight + 2) continue;
        labelformat::Record rec = doc.record(r);
        int x = rec.i16(kRecX) + tx - minX, y = rec.i16(kRecY) + ty - minY;
        if (x < 0) x = minX;
        if (y < 0) y = minY;
        rec.setI16(kRecX, static_cast<std::int16_t>(x));
        rec.setI16(kRecY, static_cast<std::int16_t>(y));
    }
    doc.SetChangedFnV(true);
    w_.finishChange();
}

std::string UndoRing::newImagePath()
{
    const std::filesystem::path folder =
        path_.empty() ? std::filesystem::path(GetTempPathFnPUB()) : path_.parent_path();
    std::random_device rd;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char name[16];
        // DeleteTempFilesFnV recognises the images by this shape, "BMP" and four hex digits before
        // the extension, so a change here has to be made there too.
        std::snprintf(name, sizeof name, "BMP%04X.tmp", static_cast<unsigned>(rd() & 0xFFFF));
        std::filesystem::path p = folder / name;
        // O_EXCL makes the call fail if the name exists, so a returned path belongs to a newly
        // created empty file, which the caller must fill or remove. After 64 failed attempts the
        // result is empty.
        int fd = ::open(p.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        ::close(fd);
        return p.string();
    }
    return {};
}

int UndoRing::pasteImage(std::string_view packedDib)
{
    namespace gdi = platform::gdi;
    auto view = gdi::parsePackedDib(packedDib.data(), packedDib.size());
    if (!view || packedDib.size() > kMostImageBytes) {
        messages_.error(kMsgNoBitmap);
        return -1;
    }
    const std::string path = newImagePath();
    if (path.empty()) {
        messages_.error(kMsgTempFile, GetTempPathFnPUB());
        return -1;
    }
    // A packed DIB starts with its info header, so the file header that a BMP file needs is put in
    // front.
    const auto header = gdi::bmpFileHeader(view->info.header, packedDib.size());
    std::string file(reinterpret_cast<const char*>(header.data()), header.size());
    file += packedDib;
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        bool ok = fd >= 0;
        for (std::size_t done = 0; ok && done < file.size();) {
            ssize_t n = ::write(fd, file.data() + done, file.size() - done);
            ok = n > 0;
            if (ok) done += static_cast<std::size_t>(n);
        }
        // Some file systems report a failed write only on closing, so that result counts as well.
        if (fd >= 0 && ::close(fd) != 0) ok = false;
        if (!ok) {
            messages_.error(kMsgWriteFailed, path);
            ::unlink(path.c_str());
            return -1;
        }
    }
    labelformat::FormatDocument& doc = w_.doc;
    const std::size_t row = doc.insertMode() ? doc.currentRow() : doc.shownEnd();
    if (doc.InsertObjectEntryFnSW(row) != 0) {
        ::unlink(path.c_str());
        return -1;
    }
    insertShapeRow(w_, row);
    std::string record(32 + labelformat::kImagePathArea, '\0');
    platform::bytes::Writer out(record);
    out.u32(0, labelformat::kImageEmbedded);
    // A DIB's height is negative when its rows run from the top down, so only the size is used.
    // The limit of 32767 below keeps the 16-bit cast from turning a large image negative.
    const auto width = std::abs(view->info.header.width), height = std::abs(view->info.header.height);
    out.u16(12, static_cast<std::uint16_t>(DotToMmFnSW(static_cast<std::int16_t>(std::min(width, 32767)), w_.density)));
    out.u16(14,
            static_cast<std::uint16_t>(DotToMmFnSW(static_cast<std::int16_t>(std::min(height, 32767)), w_.density)));
    // The copy stops one byte short of the area, and the record was filled with zeros, so the path
    // stays terminated even when it is cut.
    std::memcpy(record.data() + labelformat::kImagePathAt, path.data(),
                std::min(path.size(), labelformat::kImagePathArea - 1));
    doc.entries()[row] = FmtObjectEntry{.kindSource = labelformat::kKindImage,
                                        .flags = labelformat::kEntryDrawn,
                                        .dataLength = labelformat::kImagePathArea - 1};
    // If the record cannot be added, the new row and the image file are both taken back, so no
    // entry remains without its record and no file without its entry.
    if (doc.appendRecord(row, record) != 0) {
        doc.DeleteObjectFnSW(row, true);
        ::unlink(path.c_str());
        return -1;
    }
    SetCurrentObjectFnV(w_, row);
    doc.UpdateDataLengthsFnV();
    doc.SetChangedFnV(true);
    w_.finishChange();
    return 0;
}

void UndoRing::DeleteTempFilesFnV()
{
    if (fd_ < 0) return;
    ::close(fd_);
    // Marks the file as gone, which turns a second call, such as the one from the destructor, into
    // a no-op.
    fd_ = -1;
    std::error_code ec;
    const std::filesystem::path folder = path_.parent_path();
    const std::string extension = path_.extension().string();
    std::filesystem::remove(path_, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The length is 7 plus the undo file's extension: "BMP01AF.tmp" has 11 characters and
        // matches when that extension is ".tmp".
        if (name.size() == 7 + extension.size() && name.compare(0, 3, "BMP") == 0 &&
            name.compare(7, std::string::npos, extension) == 0)
            std::filesystem::remove(entry.path(), ec);
    }
    copied_ = false;
    p_ = d_ = 0;
}

}  // namespace designer
