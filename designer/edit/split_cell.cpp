/*
 * Keeps split cell objects: converts them to and from their record, edits their list of cells and
 * checks them against the document. The record is a fixed part, then an array with one target per
 * cell, then the cells themselves. Editing works on the decoded object, and the load and store
 * functions pass the session's record through the decoder and encoder, which also brings it to its
 * normal form. The editing functions return 0 or a message number, except for adding a cell, which
 * returns false when the list is full.
 */
#include "designer/split_cell.h"

#include "designer/text_object.h"
#include "labelformat/fmt.h"
#include "labelformat/kinds.h"

#include <algorithm>
#include <cstdio>

namespace designer {

namespace {

constexpr std::uint16_t kMsgNoCell = 40828, kMsgNameTaken = 40830, kMsgNameEmpty = 40831, kMsgNotInput = 40832,
                        kMsgModeNotTaken = 40206;
constexpr std::size_t kListMost = 128, kIdMost = 10, kNameMost = 31, kPromptMost = 30;
constexpr std::uint16_t kInputModeBits = 0xF;
// Offsets of the fixed part and of a cell.
constexpr std::size_t kCount = 4, kRecordNumber = 10, kRecordIdLength = 12, kRecordId = 16, kPrompt = 28,
                      kPortWord = 60;
constexpr std::size_t kCellName = 4, kCellLength = 38, kCellTarget = 40, kCellIdLength = 42, kCellIdAt = 44,
                      kCellSeparator = 56, kCellQuote = 58;
// The position in this list is the choice number, and the same holds for the quotes.
constexpr char kSeparators[] = {'\t', ',', ';', ' ', '\n'};
constexpr char kQuotes[] = {'"', '\'', ' ', '\0'};

// A field without a NUL gives its whole area, and an offset behind the record gives an empty text.
std::string textAt(const std::string& rec, std::size_t at, std::size_t area)
{
    if (at >= rec.size()) return {};
    const std::string field = rec.substr(at, area);
    return field.substr(0, field.find('\0'));
}
// Writes only the characters, without clearing the rest, so the area has to be zero already. One
// byte is always left for the NUL.
void putText(std::string& rec, std::size_t at, std::size_t area, const std::string& text, std::size_t most)
{
    const std::string cut = text.substr(0, std::min({most, area - 1, text.size()}));
    std::copy(cut.begin(), cut.end(), rec.begin() + static_cast<std::ptrdiff_t>(at));
}
// An ID is bounded by its own length field, not by a NUL. A stored length above 10 is read as 10.
std::string idAt(const std::string& rec, std::size_t at, std::size_t lengthAt)
{
    return rec.substr(at, std::min<std::size_t>(textU16(rec, lengthAt), kIdMost));
}
// The length is that of the cut text: an ID of 12 characters is stored as 10 characters with
// length 10.
void putId(std::string& rec, std::size_t at, std::size_t lengthAt, const std::string& id)
{
    const std::string cut = id.substr(0, kIdMost);
    std::copy(cut.begin(), cut.end(), rec.begin() + static_cast<std::ptrdiff_t>(at));
    setTextU16(rec, lengthAt, static_cast<std::uint16_t>(cut.size()));
}

// Names while the list stays below its most, each with its comma; the last
// comma dropped.
struct NameList {
    std::string text;
    void add(const std::string& name)
    {
        // A name goes in whole or not at all. With 120 characters held, a name of 6 still fits at
        // 127 with its comma, while one of 7 would reach 128 and is left out.
        if (text.size() + name.size() + 1 < kListMost) text += name + ",";
    }
    std::string done() const { return text.empty() ? text : text.substr(0, text.size() - 1); }
};

int inputModeOf(const labelformat::FmtObjectEntry& e)
{
    return e.flags & kInputModeBits;
}

}  // namespace

// A record shorter than the fixed part gives an object with no cells. The edit record's prompt and
// length are not touched here.
SplitCellObject decodeSplitCell(const std::string& rec)
{
    SplitCellObject o;
    if (rec.size() < kSplitFixed) return o;
    o.flags = textU32(rec, 0);
    o.recordNumber = textU16(rec, kRecordNumber);
    o.recordId = idAt(rec, kRecordId, kRecordIdLength);
    o.prompt = textAt(rec, kPrompt, kSplitPromptArea);
    o.portWord = textU16(rec, kPortWord);
    const std::size_t n = std::min<std::size_t>(textU16(rec, kCount), kSplitMostCells);
    // The cells follow the two-byte targets, so with three cells they begin 6 bytes behind the
    // fixed part.
    const std::size_t cellsAt = kSplitFixed + 2 * n;
    // Stops at the first cell that is not wholly inside the record, so a cut record yields fewer
    // cells than its count says.
    for (std::size_t i = 0; i < n && cellsAt + (i + 1) * kSplitCellSize <= rec.size(); ++i) {
        const std::string cell = rec.substr(cellsAt + i * kSplitCellSize, kSplitCellSize);
        o.cells.push_back({.flags = textU32(cell, 0),
                           .name = textAt(cell, kCellName, kSplitNameArea),
                           .fixedLength = textU16(cell, kCellLength),
                           // The array is what the document renumbers.
                           .target = textU16(rec, kSplitFixed + 2 * i),
                           .id = idAt(cell, kCellIdAt, kCellIdLength),
                           .separator = textU16(cell, kCellSeparator),
                           .quote = textU16(cell, kCellQuote)});
    }
    // With three cells read, the next one added is numbered 4.
    o.nextNumber = static_cast<int>(o.cells.size()) + 1;
    return o;
}

// Builds the record from zeros, which the text and ID writers rely on. Flag bits outside the masks
// are dropped, and cells beyond the limit are not written.
std::string encodeSplitCell(const SplitCellObject& o)
{
    const std::size_t n = std::min(o.cells.size(), kSplitMostCells);
    std::string rec(kSplitFixed, '\0');
    setTextU32(rec, 0, o.flags & (kSplitRecordId | kSplitRecordIdCodes));
    setTextU16(rec, kCount, static_cast<std::uint16_t>(n));
    // The record number is stored only while the record ID flag is set, otherwise as 0.
    setTextU16(rec, kRecordNumber, (o.flags & kSplitRecordId) ? o.recordNumber : 0);
    putId(rec, kRecordId, kRecordIdLength, o.recordId);
    putText(rec, kPrompt, kSplitPromptArea, o.prompt, kPromptMost);
    setTextU16(rec, kPortWord, o.portWord);
    std::string targets(2 * n, '\0'), cells;
    for (std::size_t i = 0; i < n; ++i) {
        const SplitCell& c = o.cells[i];
        // Each target is written twice, here and in its cell below. Decoding reads this one, so
        // the cell's copy follows it.
        setTextU16(targets, 2 * i, c.target);
        std::string cell(kSplitCellSize, '\0');
        setTextU32(cell, 0, c.flags & (kCellId | kCellOptionOff | kCellFixed | kCellIdText));
        putText(cell, kCellName, kSplitNameArea, c.name, kNameMost);
        setTextU16(cell, kCellLength, c.fixedLength);
        setTextU16(cell, kCellTarget, c.target);
        putId(cell, kCellIdAt, kCellIdLength, c.id);
        setTextU16(cell, kCellSeparator, c.separator);
        setTextU16(cell, kCellQuote, c.quote);
        cells += cell;
    }
    return rec + targets + cells;
}

// The first cell of a new list is named "Split Cell [1]" if numbering starts at 1. The number goes
// up with each cell added.
bool addCell(SplitCellObject& o)
{
    if (o.cells.size() >= kSplitMostCells) return false;
    char name[kSplitNameArea];
    std::snprintf(name, sizeof name, "%s [%d]", "Split Cell", o.nextNumber++);
    SplitCell cell;
    cell.name = name;
    o.cells.push_back(cell);
    return true;
}

std::uint16_t deleteCell(SplitCellObject& o, int selected)
{
    if (selected < 0 || static_cast<std::size_t>(selected) >= o.cells.size()) return kMsgNoCell;
    o.cells.erase(o.cells.begin() + selected);
    // Numbering starts again only when the last cell is gone; deleting one of several leaves the
    // next number as it is.
    if (o.cells.empty()) o.nextNumber = 1;
    return 0;
}

std::uint16_t moveCell(SplitCellObject& o, int selected, int by)
{
    if (selected < 0 || static_cast<std::size_t>(selected) >= o.cells.size()) return kMsgNoCell;
    const int other = selected + by;
    // A move past either end changes nothing and is no error.
    if (other < 0 || static_cast<std::size_t>(other) >= o.cells.size()) return 0;
    std::swap(o.cells[static_cast<std::size_t>(selected)], o.cells[static_cast<std::size_t>(other)]);
    return 0;
}

std::uint16_t renameCell(SplitCellObject& o, int selected, const std::string& name)
{
    if (selected < 0 || static_cast<std::size_t>(selected) >= o.cells.size()) return kMsgNoCell;
    if (name.empty()) return kMsgNameEmpty;
    // The selected cell is passed over, so giving it its present name again is accepted. The
    // comparison is exact, upper and lower case included.
    for (std::size_t i = 0; i < o.cells.size(); ++i)
        if (static_cast<int>(i) != selected && o.cells[i].name == name) return kMsgNameTaken;
    o.cells[static_cast<std::size_t>(selected)].name = name.substr(0, kNameMost);
    return 0;
}

// The choice goes into the high byte and the character into the low one: choice 1, the comma,
// gives 0x012C. Choice 5 takes the first typed character, and choice 6 reads up to two hex digits,
// so "0D" gives 0x060D.
std::uint16_t separatorWord(int choice, const std::string& typed)
{
    std::uint8_t c = 0;
    if (choice >= 0 && choice < static_cast<int>(std::size(kSeparators)))
        c = static_cast<std::uint8_t>(kSeparators[choice]);
    else if (choice == 5)
        c = typed.empty() ? 0 : static_cast<std::uint8_t>(typed[0]);
    else if (choice == 6)
        c = static_cast<std::uint8_t>(std::strtoul(typed.substr(0, 2).c_str(), nullptr, 16));
    return static_cast<std::uint16_t>((choice << 8) | c);
}

// Built like the separator word: choice 0 gives 0x0022, and choice 3 gives 0x0300 with no
// character. Choice 4 takes the first typed character, or 0 if nothing was typed.
std::uint16_t quoteWord(int choice, const std::string& typed)
{
    std::uint8_t c = 0;
    if (choice >= 0 && choice < static_cast<int>(std::size(kQuotes)))
        c = static_cast<std::uint8_t>(kQuotes[choice]);
    else if (choice == 4)
        c = typed.empty() ? 0 : static_cast<std::uint8_t>(typed[0]);
    return static_cast<std::uint16_t>((choice << 8) | c);
}

std::uint16_t targetRefusal(const labelformat::FormatDocument& doc, int splitMode, int target)
{
    // Target 0 means none and is accepted. Others count from 1, so target 3 is the entry at index
    // 2.
    if (target == 0) return 0;
    if (target < 0 || static_cast<std::size_t>(target) > doc.count()) return kMsgModeNotTaken;
    const labelformat::FmtObjectEntry& e = doc.entries()[static_cast<std::size_t>(target - 1)];
    // The source is tested before the mode, so an object that takes no input gets its own message
    // whatever its mode.
    if (e.source() != labelformat::kSourceInput) return kMsgNotInput;
    return labelformat::IsInputModeCompatibleFnBL(splitMode, inputModeOf(e)) ? 0 : kMsgModeNotTaken;
}

// Gathers all findings instead of stopping at the first. The record's own missing ID leads the
// list of empty ones, and a single refused target is enough to mark the targets invalid.
SplitCheck CheckSplitCellFnST(const SplitCellObject& o, const labelformat::FormatDocument& doc, int splitMode)
{
    NameList ids, zeros;
    if ((o.flags & kSplitRecordId) && o.recordId.empty()) ids.add("ID Check");
    SplitCheck out;
    for (const SplitCell& c : o.cells) {
        if ((c.flags & kCellId) && c.id.empty()) ids.add(c.name);
        if ((c.flags & kCellFixed) && c.fixedLength == 0) zeros.add(c.name);
        if (targetRefusal(doc, splitMode, c.target) != 0) out.targetsValid = false;
    }
    out.zeroLengths = zeros.done();
    out.emptyIds = ids.done();
    return out;
}

bool OtherSerialSplitFnBL(const labelformat::FormatDocument& doc, std::size_t row, bool isNew)
{
    // An existing object is compared only with the rows before it, a new one with the whole
    // document.
    const std::size_t end = isNew ? doc.count() : std::min(row, doc.count());
    for (std::size_t i = 0; i < end; ++i) {
        const labelformat::FmtObjectEntry& e = doc.entries()[i];
        if (i != row && e.kind() == labelformat::kKindSplitCell && inputModeOf(e) == 4) return true;
    }
    return false;
}

void loadSplitCellObject(EditSession& s)
{
    if (s.isNew) {
        // A fixed part of zeros is a complete record with no cells.
        s.working.assign(kSplitFixed, '\0');
        s.edit = ObjectEditRec{};
        s.edit.kindSource = labelformat::kKindSplitCell | kSourceInput;
        s.edit.flags = kSplitNewInputMode;
        s.edit.inputMode = kSplitNewInputMode;
        return;
    }
    // The working copy is the record as it will be written: each cell's
    // own target refreshed from the array.
    const SplitCellObject o = decodeSplitCell(s.working);
    s.working = encodeSplitCell(o);
    s.edit.inputMode = static_cast<std::uint8_t>(s.edit.flags & 0x1F);
    s.edit.inputLength = s.edit.dataLength;
    // Cut to leave the last byte of the edit field alone.
    const std::string prompt = o.prompt.substr(0, sizeof s.edit.inputParameter - 1);
    std::copy(prompt.begin(), prompt.end(), s.edit.inputParameter);
}

// The prompt is taken from the edit record before encoding, as the working copy still holds the
// one from loading. Encoding keeps at most 30 characters of it.
void storeSplitCellObject(EditSession& s)
{
    SplitCellObject o = decodeSplitCell(s.working);
    o.prompt = std::string(s.edit.inputParameter, strnlen(s.edit.inputParameter, sizeof s.edit.inputParameter));
    s.working = encodeSplitCell(o);
    s.edit.kindSource = labelformat::kKindSplitCell | kSourceInput;
    // The flags are replaced as a whole, so nothing but the low five bits of the input mode
    // remains in them.
    s.edit.flags = static_cast<std::uint16_t>(s.edit.inputMode & 0x1F);
    s.edit.dataLength = s.edit.inputLength;
}

}  // namespace designer
