// The document's life: new, open with its upgrades and embedded images, the
// checks before a save. Editing lives in edit.cpp, saving in save.cpp.
#include "document_internal.h"
#include "labelformat/format_document.h"
#include "labelformat/kinds.h"

#include "common/yvlib.h"
#include "dbbridge/dbs.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace labelformat {

// The text travels as an address inside an integer, with 0 for no text; it points into the
// caller's string.
void FormatMessages::error(std::uint16_t number, const std::string& extra)
{
    ErrorMessageNFnV(nullptr, number, extra.empty() ? 0 : reinterpret_cast<std::uintptr_t>(extra.c_str()));
}

int FormatMessages::confirm(std::uint16_t number, const std::string& extra, int style)
{
    return ConfirmMessageFnSW(nullptr, number, extra.empty() ? nullptr : extra.c_str(), style);
}

bool FormatMessages::password(const std::string& expected, const std::string& path)
{
    return CheckPasswordFnBL(nullptr, expected.c_str(), path.c_str()) == 1;
}

std::string FormatMessages::text(std::uint16_t number)
{
    char buffer[512];
    return LoadStringFnI(number, buffer, sizeof buffer) > 0 ? std::string(buffer) : std::string();
}

// An empty result stands for "no such string"; checkInputPrompts relies on it to skip a reserved
// name.
std::string FormatMessages::specialString(int number)
{
    char buffer[256] = {};
    return GetSpecialStringFnSW(buffer, sizeof buffer, number) > 0 ? std::string(buffer) : std::string();
}

// Values are used in order, and %d and %s are treated alike: "No.%d: %s" with "3" and "A" gives
// "No.3: A". A placeholder without a value stays as written, a surplus value is dropped, and a
// "%s" inside a value is not filled in again.
std::string fillIn(std::string format, const std::vector<std::string>& values)
{
    // The catalogue's texts carry %d and %s; they are filled in by hand so
    // that no text from a resource is ever a format string.
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == 's') &&
            next < values.size()) {
            out += values[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Keeps what extractImages overwrites in the record, so that the stored name and the picture can
// still be found under the temporary path.
struct FormatDocument::Embedded {
    std::string storedArea;  // the path area as the file held it
    std::string bytes;       // the picture as the file carried it
};

// NewFormatFnV already calls the condition source and the observer, so both must be ready for use
// before a document is constructed.
FormatDocument::FormatDocument(FormatMessages& messages, PrintConditionSource& conditions, FormatObserver& observer)
    : messages_(messages), conditions_(conditions), observer_(observer)
{
    NewFormatFnV();
}

// Defined here because destroying the embedded pictures needs the complete Embedded type.
FormatDocument::~FormatDocument() = default;

// The result points into file_.data: anything that lengthens, shortens or replaces the data area
// makes it stale, so fetch it again afterwards. A row outside the table throws std::out_of_range.
Record FormatDocument::record(std::size_t row)
{
    const FmtObjectEntry& e = file_.entries.at(row);
    return Record(file_.data, e.recordOffset, e.recordSize);
}

RecordView FormatDocument::record(std::size_t row) const
{
    const FmtObjectEntry& e = file_.entries.at(row);
    return RecordView(file_.data, e.recordOffset, e.recordSize);
}

// The offset counts from the start of the data area, not of the record, and is not checked against
// the record's size.
std::uint32_t FormatDocument::GetDataPartOffsetFnDW(std::size_t row) const
{
    const FmtObjectEntry& e = file_.entries.at(row);
    return e.recordOffset + GetFixedPartSizeFnUW(e.kind());
}

std::uint16_t FormatDocument::GetObjectRefsFnUW(std::size_t row, std::uint32_t* at) const
{
    RefPlace p = objectRefs(file_.entries.at(row), file_.data);
    if (at) *at = p.at;
    return p.count;
}

void FormatDocument::SetChangedFnV(bool changed)
{
    changed_ = changed;
    observer_.changedMark(changed);
}

void FormatDocument::setPathBase(const std::filesystem::path& root, const std::filesystem::path& base)
{
    root_ = root;
    base_ = base;
}

// When no file matches, the mapped path is returned unchanged, so the result may name a file that
// does not exist.
std::filesystem::path FormatDocument::localPath(const std::string& stored) const
{
    std::filesystem::path p = platform::paths::localPath(stored, root_, base_);
    // Windows names ignore case; a path typed in another case still names
    // its file here.
    if (auto found = platform::paths::findIgnoringCase(p)) return *found;
    return p;
}

// Sheet size, label gap and zoom carry over from the document being replaced; the remaining header
// fields start from zero or from the values set here. The new state is stored in full before the
// observer is told, so its callbacks meet the new document.
void FormatDocument::NewFormatFnV()
{
    FmtHeader old = file_.header;
    FormatFile fresh;
    FmtHeader& h = fresh.header;
    std::memset(static_cast<void*>(&h), 0, sizeof h);
    h.sheetWidth = old.sheetWidth;
    h.sheetHeight = old.sheetHeight;
    h.labelGap = old.labelGap;
    h.zoom = old.zoom;
    h.rows = h.columns = 1;
    // -1 means that no label is inserted, which makes UpdateObjectRangeFnV show the whole table.
    h.insertedLabelRow = -1;
    h.printMethodFlags = 0x2034;
    h.printMethodNumber2 = 1;
    h.layoutMarker = kMarkerCurrent;
    h.condition = conditions_.load();
    // A plug-in type that no plug-in offers falls back to the Windows
    // printer road.
    if (h.condition.printerType >= 256 && !conditions_.plugInOffers(h.condition.printerType))
        h.condition.printerType = 128;
    condition_ = h.condition;
    file_ = std::move(fresh);
    embedded_.clear();
    path_.clear();
    currentRow_ = 0;
    UpdateObjectRangeFnV();
    observer_.conditionChanged(condition_);
    observer_.documentReplaced();
    SetChangedFnV(false);
    observer_.undoStep();
}

std::string shown(const std::filesystem::path& path)
{
    return platform::text::cp932(path.string());
}

// An empty file gives an empty string, not nullopt: copying no characters sets the fail bit of s,
// which is not tested, and leaves in alone.
std::optional<std::string> readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(s).str();
}

int CheckFormatHeaderFnBL(const FmtHeader& header, const std::string& path, FormatMessages& messages)
{
    Fault f = checkHeader(header);
    if (f == Fault::None) return 1;
    messages.error(messageOf(f), f == Fault::DataTooLarge ? std::string() : path);
    return 0;
}

// References count from 1 and row from 0. An insertion at row 2 turns 3 into 4 and leaves 2 alone;
// 0, meaning no object, also stays. The result is capped at kMaxObjects.
void renumberEditRefs(std::uint16_t* refs, std::size_t count, std::size_t row)
{
    for (std::size_t i = 0; i < count; ++i)
        if (refs[i] >= row + 1) refs[i] = static_cast<std::uint16_t>(std::min<unsigned>(refs[i] + 1u, kMaxObjects));
}

int FormatDocument::OpenFormatFileFnSW(const std::filesystem::path& path)
{
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        messages_.error(kMsgCannotOpen, shown(path));
        return -1;
    }
    return openBytes(*bytes, path);
}

// The result goes to sub_ and the open document is left alone. Embedded pictures stay as blocks in
// sub_.images; no temporary files are made for them.
int FormatDocument::LoadSubFormatFnSW(const std::filesystem::path& path)
{
    std::optional<std::string> bytes = readWholeFile(path);
    if (!bytes) {
        messages_.error(kMsgCannotOpen, shown(path));
        return -1;
    }
    const FmtHeader h = decodeHeader(*bytes);
    // Sub-labels take their data through the same links as the label.
    for (std::size_t l = 0; l < kLinkCount; ++l) {
        // Links are compared slot by slot and without regard to case. An empty link in the
        // sub-label fits whatever the label has there, but a filled one needs the same text in the
        // same slot.
        const std::string theirs = decodeLink(h.links[l]).text;
        if (!theirs.empty() && !platform::text::equalsNoCase(theirs, decodeLink(file_.header.links[l]).text)) {
            messages_.error(kMsgOtherLinks);
            return -1;
        }
    }
    if (!CheckFormatHeaderFnBL(h, shown(path), messages_)) return -1;
    ReadResult r = readFormat(*bytes);
    if (r.fault != Fault::None) {
        messages_.error(messageOf(r.fault), faultSubject(r, shown(path)));
        return -1;
    }
    sub_ = std::move(r.file);
    if (sub_.header.rows == 0) sub_.header.rows = 1;
    if (sub_.header.columns == 0) sub_.header.columns = 1;
    return 0;
}

// Faults and a refused password return before the open document is touched. After that the new
// file has to sit in file_, because the upgrades and extractImages work on the member; the
// previous file and its pictures are held aside and put back if extraction fails.
int FormatDocument::openBytes(std::string_view bytes, const std::filesystem::path& path)
{
    ReadResult r = readFormat(bytes);
    if (r.fault != Fault::None) {
        messages_.error(messageOf(r.fault),
                        r.fault == Fault::DataTooLarge ? std::string() : faultSubject(r, shown(path)));
        return -1;
    }
    const FmtHeader& h = r.file.header;
    if (h.password[0] != 0) {
        // strnlen stops at the end of the field, as a password that fills it has no zero byte
        // behind it.
        std::string expected(h.password, strnlen(h.password, kPasswordField));
        if (!messages_.password(expected, shown(path))) return -1;
    }
    // Taken out first, so that the pictures end up in embedded_ and not a second time in
    // file_.images.
    std::vector<std::string> images = std::move(r.file.images);
    FormatFile previous = std::move(file_);
    auto previousEmbedded = std::move(embedded_);
    file_ = std::move(r.file);
    embedded_.clear();
    UpgradeCalloutRecordsFnUW();
    UpgradeReferRecordsFnUW();
    if (!extractImages(images)) {
        file_ = std::move(previous);
        embedded_ = std::move(previousEmbedded);
        return -1;
    }
    replace(std::move(file_), path);
    return 0;
}

// The file comes by value because openBytes passes file_ itself: it is moved into the parameter
// first and then back, which avoids a self-move.
void FormatDocument::replace(FormatFile file, const std::filesystem::path& path)
{
    file_ = std::move(file);
    FmtHeader& h = file_.header;
    // This comes before the option checks, so a file holding 128 is asked about as type 266.
    if (h.condition.printerType == 128) h.condition.printerType = 266;
    if (h.rows == 0) h.rows = 1;
    if (h.columns == 0) h.columns = 1;
    // A condition with a zero speed or contrast is not taken over: condition_ keeps its earlier
    // value and the observer hears nothing.
    if (h.condition.speed != 0 && h.condition.contrast != 0) {
        if (!conditions_.offersItem21(h.condition.printerType)) h.condition.optionValue = 0;
        if (!conditions_.offersItem22(h.condition.printerType)) h.condition.secondOptionValue = 0;
        condition_ = h.condition;
        observer_.conditionChanged(condition_);
    }
    std::copy(std::begin(h.counterValues), std::end(h.counterValues), openedCounters_);
    path_ = path;
    currentRow_ = 0;
    UpdateObjectRangeFnV();
    observer_.documentReplaced();
    SetChangedFnV(false);
    observer_.undoReset();
    observer_.undoStep();
}

// The n-th picture belongs to the n-th row of embeddedImageRows, the same order in which
// readFormat collected the blocks. A path that does not fit or a file that cannot be opened is
// reported and skipped, leaving that record as stored; only a failed write gives false and makes
// openBytes go back.
bool FormatDocument::extractImages(std::vector<std::string>& images)
{
    std::vector<std::size_t> rows = embeddedImageRows(file_.entries, file_.data);
    const std::string folder = GetTempPathFnPUB();
    for (std::size_t i = 0; i < rows.size() && i < images.size(); ++i) {
        Record rec = record(rows[i]);
        char name[32];
        // The name uses the row number from 1 in hex, so row index 11 becomes /BMP000C.TMP.
        std::snprintf(name, sizeof name, "/BMP%04X.TMP", static_cast<unsigned>((rows[i] + 1) & 0xFFFF));
        std::string temp = folder + name;
        // The record's path area ends the name; the area may be shorter
        // than 144 bytes in a record that ends early.
        std::size_t area =
            std::min<std::size_t>(kImagePathArea, rec.size() > kImagePathAt ? rec.size() - kImagePathAt : 0);
        // The area is copied before setText overwrites it. The inner min keeps substr from
        // throwing when the record ends before the path.
        Embedded kept{std::string(rec.bytes().substr(std::min<std::size_t>(kImagePathAt, rec.size()), area)),
                      std::move(images[i])};
        // Equality is refused too, since the closing zero byte needs a place; this is the
        // condition under which setText would refuse the path.
        if (folder.empty() || temp.size() >= area) {
            messages_.error(kMsgTempFile, temp);
            continue;
        }
        // An empty block makes no file; one an earlier format of this
        // process left under the name must not stand in for it.
        if (kept.bytes.empty()) ::unlink(temp.c_str());
        if (!kept.bytes.empty()) {
            // Our own folder, so the name may be reused; never follow a link.
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) {
                messages_.error(kMsgTempFile, temp);
                continue;
            }
            bool ok = writeAll(fd, kept.bytes);
            // close stands on the left so that it runs even after a failed write; its own failure
            // counts as well.
            ok = ::close(fd) == 0 && ok;
            if (!ok) {
                ::unlink(temp.c_str());
                messages_.error(kMsgReadFailed, temp);
                return false;
            }
        }
        rec.setText(kImagePathAt, area, temp);
        // The key is the very text now in the record, so the record's path finds its picture
        // again.
        embedded_[temp] = std::move(kept);
    }
    return true;
}

// write may take fewer bytes than offered, so the rest is offered again. An interrupted call is
// repeated, and a result of 0 counts as failure, which keeps the loop from running forever.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string FormatDocument::embeddedName(const std::string& tempPath) const
{
    const auto it = embedded_.find(tempPath);
    if (it == embedded_.end()) return {};
    const std::string& area = it->second.storedArea;
    return area.substr(0, area.find('\0'));
}

// *known tells an unknown path from a picture of no bytes, as both return an empty string.
// *storedArea is written only for a known path.
std::string FormatDocument::embeddedBytes(const std::string& tempPath, bool* known, std::string* storedArea) const
{
    auto it = embedded_.find(tempPath);
    *known = it != embedded_.end();
    if (!*known) return {};
    *storedArea = it->second.storedArea;
    return it->second.bytes;
}

}  // namespace labelformat
