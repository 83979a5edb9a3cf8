/*
 * Loads and stores QR Code, PDF417 and DataMatrix objects, each a fixed code record with its data
 * source behind it. Fixed, input and reference sources go through the helpers shared with text
 * objects, while a combined source has a list of its own. Several stored forms of that list can be
 * read, but just one is written, so storing an object brings it to the newest form. The other
 * functions work out data lengths and turn module sizes into dots and back.
 */
#include "designer/two_d_object.h"

#include "designer/barcode_object.h"
#include "designer/text_object.h"
#include "labelformat/kinds.h"

#include <algorithm>

namespace designer {

namespace {

constexpr std::uint8_t kNewInputMode = 0x10;
constexpr std::size_t kOldNumbers = 5;
constexpr std::uint8_t kSeparatorNone = 0, kSeparatorCrLf = 2;
constexpr int kMostPdfModule = 25;

std::uint16_t u16At(std::string_view part, std::size_t at)
{
    if (at + 2 > part.size()) return 0;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(part[at]) | static_cast<std::uint8_t>(part[at + 1])
                                                                                << 8);
}

// The per-kind settings of a new object (the level is the dialog's, as
// Cancel puts it back).
void newObject(EditSession& s)
{
    std::string& w = s.working;
    // Fields not named for a kind keep what the working record already holds.
    switch (s.kind) {
        case labelformat::kKindQrCode:
            setTextU8(w, k2dModel, 0);
            setTextU8(w, k2dDotFix, 0);
            setTextU8(w, k2dVersion, 0);
            break;
        case labelformat::kKindDataMatrix:
            setTextU8(w, k2dModel, 1);
            setTextU8(w, k2dDotFix, 0);
            break;
        default:  // PDF417
            setTextU16(w, k2dPdfWidth, 30);
            setTextU8(w, k2dLevel, 0);
            for (std::size_t at : {k2dPdfForm, k2dPdfRows, k2dPdfColumns, k2dPdfDotFix}) setTextU8(w, at, 0);
            setTextU8(w, k2dPdfAspect, 3);
            setTextU8(w, k2dPdfList, 3);
            break;
    }
    setTextU16(w, kCodeLength, 0);
    s.edit = ObjectEditRec{};
    s.edit.kindSource = s.kind;
    s.edit.flags = kEntryPrinted;
    s.edit.inputMode = kNewInputMode;
}

// The 24 numbers fill bytes 0 to 47, low byte first, and one item byte for each follows from 48.
// The third place is thus bytes 4 and 5 with its item at 50.
std::string combine24Part(const ObjectEditRec& e)
{
    std::string part(kCombine24Part, '\0');
    for (std::size_t i = 0; i < e.combine24.size(); ++i) {
        part[2 * i] = static_cast<char>(e.combine24[i] & 0xFF);
        part[2 * i + 1] = static_cast<char>(e.combine24[i] >> 8);
        part[48 + i] = static_cast<char>(e.combine24Items[i]);
    }
    return part;
}

}  // namespace

bool is2dCode(std::uint8_t kind)
{
    return kind == labelformat::kKindQrCode || kind == labelformat::kKindPdf417 || kind == labelformat::kKindDataMatrix;
}

// Maps 0 to 2, 1 to 1, 2 to 0, 3 to 3, and anything above 3 to 2.
std::uint8_t newCodeLevel(std::uint8_t kept)
{
    if (kept == 0 || kept > 3) return 2;
    return kept == 2 ? 0 : kept;
}

// Recognises the old form by its exact record size and otherwise returns 1 without touching e.
// Flag bits 0 to 4 belong to the five numbers: flags with bits 0 and 2 set mark the first and
// third item.
int LoadOldCombineListFnBL(ObjectEditRec& e, std::string_view record)
{
    if (record.size() != kOldCombineRecord) return 1;
    e.combine24.fill(0);
    e.combine24Items.fill(0);
    const std::string_view part = record.substr(kCodeRecordSize);
    for (std::size_t n = 0; n < kOldNumbers; ++n) {
        e.combine24[n] = u16At(part, 2 * n);
        if (e.flags & (1u << n)) e.combine24Items[n] = kItemAsItStands;
    }
    return 0;
}

std::uint16_t combine24DataLength(const ObjectEditRec& e, const labelformat::FormatDocument& doc)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < e.combine24.size(); ++i) {
        const std::uint16_t n = e.combine24[i];
        if (n == 0) continue;
        if (n <= doc.count()) sum += doc.entries()[n - 1].dataLength;
        // The separator counts two bytes for CR LF and one for any other kind. Objects of 10 and 5
        // bytes with CR LF behind the first and none behind the second give 17.
        const std::uint8_t separator = e.combine24Items[i] & kItemSeparatorMask;
        sum += separator == kSeparatorNone ? 0 : separator == kSeparatorCrLf ? 2 : 1;
    }
    return static_cast<std::uint16_t>(std::min(sum, 0xFFFFu));
}

// Density is in dots per centimetre, so the limit is 3 mm: 24 dots at 80. At 118 it is 35, which
// PDF417 cuts to 25. It is never below one dot.
int mostModuleDots(std::uint8_t kind, int density)
{
    const int most = std::max(density * 3 / 10, 1);
    return kind == labelformat::kKindPdf417 ? std::min(most, kMostPdfModule) : most;
}

// Rounds up to whole dots and counts entries from 0: at density 80, 250 micrometres are 2 dots and
// entry 1, while 260 are 3 dots and entry 2. A size of 0 gives -1.
int moduleEntry(std::uint16_t micrometres, int density)
{
    return (micrometres * density + 9999) / 10000 - 1;
}

void setModuleDots(std::string& rec, int dots, int density)
{
    setTextU8(rec, k2dModuleDots, static_cast<std::uint8_t>(dots));
    // Rounds down, which the rounding up in moduleEntry makes good: 3 dots at 118 are stored as
    // 254 micrometres and still read as entry 2. The lower bound of 1 avoids a division by zero.
    setTextU16(rec, kCodeModule, static_cast<std::uint16_t>(dots * 10000 / std::max(density, 1)));
}

void load2dObject(EditSession& s)
{
    // A copy of its own, because the part below is a view into it and s.working is cut short at
    // once.
    std::string record = s.working;
    s.working = record.substr(0, std::min(record.size(), kCodeRecordSize));
    s.working.resize(kCodeRecordSize, '\0');
    s.kindText.clear();
    if (s.isNew) return newObject(s);
    ObjectEditRec& e = s.edit;
    const std::string_view part =
        record.size() > kCodeRecordSize ? std::string_view(record).substr(kCodeRecordSize) : std::string_view();
    // This resets the edit record, so it has to run before the combine list is filled in.
    loadExistingSource(e, part);
    if ((e.kindSource & kSourceMask) != kSourceCombine || LoadOldCombineListFnBL(e, record) == 0) return;
    // The newest form holds the 24 numbers and their items; a shorter one
    // the five numbers alone.
    e.combine24.fill(0);
    e.combine24Items.fill(0);
    const std::size_t numbers = record.size() < kCombine24Record ? kOldNumbers : e.combine24.size();
    for (std::size_t i = 0; i < numbers; ++i) e.combine24[i] = u16At(part, 2 * i);
    if (record.size() >= kCombine24Record)
        for (std::size_t i = 0; i < e.combine24Items.size(); ++i)
            e.combine24Items[i] = static_cast<std::uint8_t>(part[48 + i]);
}

void store2dObject(EditSession& s)
{
    ObjectEditRec& e = s.edit;
    s.working.resize(kCodeRecordSize, '\0');
    setTextU16(s.working, kCodeLength, e.dataLength);
    const std::uint16_t source = e.kindSource & kSourceMask;
    // The low four bits are cleared first, so that the mode of a previous source does not survive
    // a change of source.
    std::uint16_t flags = static_cast<std::uint16_t>(e.flags & ~0xFu);
    if (source == kSourceInput) flags = static_cast<std::uint16_t>((flags & ~0x1Fu) | (e.inputMode & 0x1Fu));
    if (source == kSourceRefer) flags = static_cast<std::uint16_t>(flags | (e.referMode & 0xFu));
    e.flags = flags;
    // A combined code is always written in the 24-item form.
    s.working += source == kSourceCombine ? combine24Part(e) : dataSourcePart(e);
}

}  // namespace designer
