/*
 * Loads, stores and checks the objects that give a format its structure: the sub-label with its
 * member rows, the inserted label and the repeat range. A load function prepares the session's
 * working record for editing, and the matching store function brings it back to its stored layout.
 * The Edit functions run the edit steps through EditProtocol and then bring the document around
 * the row up to date. For a sub-label that means reading the sub-format named in the record and
 * rebuilding the member rows right behind it. The cycle search and the repeat check only report
 * and change no document.
 */
#include "designer/structure_objects.h"

#include "designer/split_cell.h"
#include "designer/text_object.h"
#include "labelformat/format_document.h"
#include "labelformat/kinds.h"

#include <QCursor>
#include <QGuiApplication>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace designer {

namespace {

namespace lf = labelformat;

constexpr std::uint16_t kMsgNoObject = 50017, kMsgLastBelowFirst = 40910, kMsgNoPitch = 40911, kMsgNoCount = 40912,
                        kMsgSecondInserted = 40022;
constexpr std::uint16_t kSubLabelByte = lf::kKindSubLabel | kSourceNone,
                        kMemberByte = lf::kKindSubLabelMember | kSourceNone,
                        kInsertedByte = lf::kKindInsertedLabel | kSourceNone,
                        kRepeatByte = lf::kKindRepeat | kSourceRefer;
constexpr std::size_t kSplitPromptAt = 28;
constexpr std::uint16_t kInputModeBits = 0xF;

// Without a NUL, find returns npos and substr then takes the whole area, so a field filled to its
// last byte keeps all its text.
std::string cString(const std::string& area)
{
    return area.substr(0, area.find('\0'));
}

// The wait cursor while a sub-format is read and its members written.
struct WaitCursor {
    // Remembered so that the destructor restores a cursor exactly when the constructor has set
    // one; without an application object both do nothing.
    bool on = QGuiApplication::instance() != nullptr;
    WaitCursor()
    {
        if (on) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (on) QGuiApplication::restoreOverrideCursor();
    }
};

}  // namespace

// The prompt starts right behind the kind's fixed part, for a split cell at byte 28. A record that
// ends before that point gives an empty prompt, where substr would throw.
std::string inputPrompt(const lf::FmtObjectEntry& e, std::string_view rec)
{
    if (e.source() != lf::kSourceInput) return {};
    const std::size_t at = e.kind() == lf::kKindSplitCell ? kSplitPromptAt : lf::GetFixedPartSizeFnUW(e.kind());
    return at < rec.size() ? cString(std::string(rec.substr(at))) : std::string();
}

// Prompts come in entry order and stop at kSubMostInputs. An entry with any of its low four flag
// bits set is passed over and uses up no place.
std::vector<std::string> subLabelInputs(const lf::FormatFile& sub)
{
    std::vector<std::string> prompts;
    for (const lf::FmtObjectEntry& e : sub.entries) {
        if (prompts.size() == kSubMostInputs) break;
        if (e.source() != lf::kSourceInput || (e.flags & kInputModeBits) != 0) continue;
        // An offset equal to the data size is still allowed: the view is then empty and an empty
        // prompt takes the place. One byte more and substr would throw.
        if (e.recordOffset > sub.data.size()) continue;
        prompts.push_back(inputPrompt(e, std::string_view(sub.data).substr(e.recordOffset, e.recordSize)));
    }
    return prompts;
}

// Walks the sub-format's return-data entries and the rows behind the sub-label in step,
// overwriting member rows while there are some and inserting rows after that. With two member rows
// and three return-data entries, two rows are rewritten and one is inserted; with one entry, the
// second row is deleted. A failure returns -1 at once and leaves the rows written so far in place.
int RefreshMembersFnSW(lf::FormatDocument& doc, std::size_t subLabelRow)
{
    const lf::FormatFile& sub = doc.subFormat();
    std::size_t at = subLabelRow + 1;
    for (const lf::FmtObjectEntry& source : sub.entries) {
        if (source.kind() != lf::kKindReturnData) continue;
        const std::string rec = source.recordOffset <= sub.data.size()
                                    ? sub.data.substr(source.recordOffset, source.recordSize)
                                    : std::string();
        const bool member = at < doc.count() && doc.entries()[at].kind() == lf::kKindSubLabelMember;
        if (member)
            doc.FreeObjectRecordFnV(at);
        else if (doc.InsertObjectEntryFnSW(at) != 0)
            return -1;
        lf::FmtObjectEntry e = source;
        // The kind has to become the member kind, since both the reuse test above and the deleting
        // loop below recognise a member row by it.
        e.kindSource = kMemberByte;
        doc.entries()[at] = e;
        if (doc.appendRecord(at, rec) != 0) return -1;
        ++at;
    }
    // The index stays where it is, because a deleted row's place is taken by the next one.
    while (at < doc.count() && doc.entries()[at].kind() == lf::kKindSubLabelMember)
        if (doc.DeleteObjectFnSW(at, true) != 0) return -1;
    doc.SetChangedFnV(true);
    return 0;
}

namespace {

// Formats nested deeper than this are not followed further; the engine's
// sub-format loader has its own stop.
constexpr int kMostSubLabelDepth = 32;

// Two spellings of one file must give the same key, or the search would miss a cycle.
// weakly_canonical also accepts a path whose last parts do not exist.
std::filesystem::path sameFileKey(const std::filesystem::path& p)
{
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : canonical;
}

// A file that cannot be opened or read as a format gives an empty list, so the cycle search treats
// it as a dead end and not as an error.
std::vector<std::string> subLabelPaths(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const lf::ReadResult r = lf::readFormat(bytes);
    if (r.fault != lf::Fault::None) return {};
    std::vector<std::string> paths;
    for (const lf::FmtObjectEntry& e : r.file.entries) {
        if (e.kind() != lf::kKindSubLabel || e.recordSize < kSubRecord) continue;
        if (e.recordOffset + kSubRecord > r.file.data.size()) continue;
        const std::string path = cString(r.file.data.substr(e.recordOffset + kSubPath, kSubPathArea));
        if (!path.empty()) paths.push_back(path);
    }
    return paths;
}

// Depth first along the chain of formats being read: the path that comes
// back to one on the chain.
std::optional<std::string> cycleFrom(const std::string& path, std::vector<std::filesystem::path>& chain,
                                     std::set<std::filesystem::path>& ended)
{
    const std::filesystem::path key = sameFileKey(path);
    // The chain holds the formats from the starting one down to the present one, so meeting a key
    // again means a cycle. The path is returned as the sub-label spells it, not as the key.
    if (std::find(chain.begin(), chain.end(), key) != chain.end()) return path;
    // If A uses B and C, and both use D, then D is searched under B and found in ended under C, so
    // it is not read twice.
    if (ended.count(key) || chain.size() > kMostSubLabelDepth) return std::nullopt;
    chain.push_back(key);
    for (const std::string& next : subLabelPaths(key))
        if (auto found = cycleFrom(next, chain, ended)) return found;
    // The format must leave the chain here, or a sibling using it too would be reported as a
    // cycle.
    chain.pop_back();
    ended.insert(key);
    return std::nullopt;
}

}  // namespace

// With own in the chain from the start, a sub-label that names its own format is found at once. If
// own is empty, only cycles among the sub-formats themselves can be found.
std::optional<std::string> subLabelCycleFnST(const std::filesystem::path& own, const std::string& subPathCp932)
{
    std::vector<std::filesystem::path> chain;
    if (!own.empty()) chain.push_back(sameFileKey(own));
    std::set<std::filesystem::path> ended;
    return cycleFrom(subPathCp932, chain, ended);
}

// The first failing check decides the message and the field. Object numbers count from 1, so 0
// means none was given. First 3 and last 2 refuse the last field with kMsgLastBelowFirst; first 5
// and last 6 among 4 objects refuse the first field with message 0.
RepeatRefusal CheckRepeatFnST(int first, int last, int pitch, int count, int objects)
{
    if (first == 0) return {kMsgNoObject, RepeatField::First};
    if (last == 0) return {kMsgNoObject, RepeatField::Last};
    if (last < first) return {kMsgLastBelowFirst, RepeatField::Last};
    if (first > objects) return {0, RepeatField::First};
    if (last > objects) return {0, RepeatField::Last};
    if (pitch == 0) return {kMsgNoPitch, RepeatField::Pitch};
    if (count == 0) return {kMsgNoCount, RepeatField::Count};
    return {};
}

bool HasInsertedLabelFnBL(const lf::FormatDocument& doc)
{
    return std::any_of(doc.entries().begin(), doc.entries().end(),
                       [](const lf::FmtObjectEntry& e) { return e.kind() == lf::kKindInsertedLabel; });
}

void loadSubLabelObject(EditSession& s)
{
    if (s.isNew) {
        s.working.assign(kSubRecord, '\0');
        s.edit = ObjectEditRec{};
        s.edit.kindSource = kSubLabelByte;
        s.edit.flags = kEntryPrinted;
        return;
    }
    s.working.resize(kSubRecord, '\0');
}

void storeSubLabelObject(EditSession& s)
{
    s.working.resize(kSubRecord, '\0');
    // The path keeps its NUL and the padding behind it.
    const std::string path = cString(s.working.substr(kSubPath, kSubPathArea)).substr(0, kSubPathMost);
    // Cleared through to the end before the copy, so that no bytes of a longer earlier path remain
    // behind the new one.
    std::fill(s.working.begin() + kSubPath, s.working.end(), '\0');
    std::copy(path.begin(), path.end(), s.working.begin() + kSubPath);
    s.edit.kindSource = kSubLabelByte;
    s.edit.flags &= kEntryPrinted;
    s.edit.dataLength = 0;
}

// An existing record is left at its own length, because that length depends on the path.
void loadInsertedLabelObject(EditSession& s)
{
    if (s.isNew) {
        s.working.assign(kInsertedPath + 1, '\0');
        s.edit = ObjectEditRec{};
        s.edit.kindSource = kInsertedByte;
        s.entryOption = 0;
    }
}

void storeInsertedLabelObject(EditSession& s)
{
    // The path has to be taken out before the resize below cuts it off. The record then becomes
    // the fixed part, the path and one NUL, so a 20-byte path ends it at kInsertedPath + 21.
    const std::string path =
        s.working.size() > kInsertedPath ? cString(s.working.substr(kInsertedPath)).substr(0, kInsertedPathMost) : "";
    s.working.resize(kInsertedPath, '\0');
    s.working += path + '\0';
    s.edit.kindSource = kInsertedByte;
    s.edit.flags = 0;
    s.edit.dataLength = 0;
    s.entryOption &= 3;
}

void loadRepeatObject(EditSession& s)
{
    if (s.isNew) {
        s.working.assign(kRepeatRecord, '\0');
        s.edit = ObjectEditRec{};
        s.edit.kindSource = kRepeatByte;
        // Rows count from 0 and object numbers from 1: a new repeat range at row 4 starts with 5
        // as both first and last, which is itself.
        const auto own = static_cast<std::uint16_t>(s.row + 1);
        setTextU16(s.working, kRepeatFirst, own);
        setTextU16(s.working, kRepeatLast, own);
        return;
    }
    s.working.resize(kRepeatRecord, '\0');
    // A last number below the first shows as the first.
    if (textU16(s.working, kRepeatLast) < textU16(s.working, kRepeatFirst))
        setTextU16(s.working, kRepeatLast, textU16(s.working, kRepeatFirst));
}

void storeRepeatObject(EditSession& s)
{
    s.working.resize(kRepeatRecord, '\0');
    s.edit.kindSource = kRepeatByte;
    s.edit.flags = 0;
    s.edit.dataLength = 0;
    setTextU8(s.working, kRepeatEntryFlags, 0);
    setTextU8(s.working, kRepeatKindByte, static_cast<std::uint8_t>(kRepeatByte));
}

int EditSubLabelObjectFnSW(EditProtocol& p, std::size_t row, bool isNew)
{
    if (p.openWithSteps(row, lf::kKindSubLabel, isNew) != 0) return -1;
    lf::FormatDocument& doc = p.workspace().doc;
    // The path is read from the document's record, so the edit steps must have finished first. The
    // sub-format has to be loaded before RefreshMembersFnSW, which takes its entries from
    // doc.subFormat().
    const std::string path = cString(std::string(doc.record(row).bytes()).substr(kSubPath));
    const WaitCursor wait;
    if (doc.LoadSubFormatFnSW(path) != 0) return -1;
    return RefreshMembersFnSW(doc, row);
}

int EditInsertedLabelObjectFnSW(EditProtocol& p, std::size_t row, bool isNew)
{
    lf::FormatDocument& doc = p.workspace().doc;
    // Asked for a new object only, since an existing inserted label being edited would count as
    // the one already there.
    if (isNew && HasInsertedLabelFnBL(doc)) {
        p.messages().error(kMsgSecondInserted);
        return -1;
    }
    if (p.openWithSteps(row, lf::kKindInsertedLabel, isNew) != 0) return -1;
    doc.header().insertedLabelRow = static_cast<std::int16_t>(row);
    doc.UpdateObjectRangeFnV();
    return 0;
}

}  // namespace designer
