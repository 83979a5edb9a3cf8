#include "designer/barcode_object.h"

#include "designer/text_object.h"

#include <algorithm>

namespace designer {

namespace {

constexpr std::uint16_t kBarcodeEntry = 2;  // kind 2, fixed source
constexpr std::uint8_t kNewInputMode = 0x10;

}  // namespace

bool isDataBar(std::uint8_t type)
{
    return type >= kTypeDataBarFirst && type <= kTypeDataBarExpanded;
}

bool hasKindText(std::uint8_t type)
{
    return type == kTypeCode128 || type == kTypeGs1_128;
}

void InitCodeDefaultsFnSW(std::string& working)
{
    working.assign(kCodeRecordSize, '\0');
    setTextU32(working, kCodeFlags, 1u << kCodeTextShift);
    setTextU16(working, kCodeModule, 100);
    setTextU16(working, kCodeRatio, 25);
    setTextU16(working, kCodeBarHeight, 100);
    setTextU8(working, kCodeTextOffset + 1, 1);
}

void codeDefaults(std::string& working, const FontLists&)
{
    InitCodeDefaultsFnSW(working);
}

void loadBarcodeObject(EditSession& s)
{
    ObjectEditRec& e = s.edit;
    std::string record = s.working;
    record.resize(std::max(record.size(), kCodeRecordSize), '\0');
    s.working = record.substr(0, kCodeRecordSize);
    s.kindText.clear();
    if (s.isNew) {
        e = ObjectEditRec{};
        e.kindSource = kBarcodeEntry;
        e.flags = kEntryPrinted;
        e.inputMode = kNewInputMode;
        if (static_cast<std::uint8_t>(s.working[kCodeCheckMethod]) > kMostCheckMethod)
            setTextU8(s.working, kCodeCheckMethod, 0);
        setTextU16(s.working, kCodeLength, 0);
        setTextU16(s.working, kCodeSegments, kNewSegments);
        return;
    }
    loadExistingSource(e, std::string_view(record).substr(kCodeRecordSize));
    const std::size_t at = textU16(s.working, kCodeTextOffset);
    if (hasKindText(static_cast<std::uint8_t>(s.working[kCodeType])) && at >= kCodeRecordSize && at < record.size()) {
        const std::size_t end = record.find('\0', at);
        s.kindText =
            record.substr(at, std::min(end == std::string::npos ? record.size() : end, at + kMostKindText) - at);
    }
}

std::uint16_t barcodeEntryLength(std::uint8_t type, std::uint32_t flags, std::uint16_t dialogLength)
{
    unsigned n = dialogLength;
    if (type == kTypeInStoreFirst || type == kTypeInStoreSecond) ++n;
    if ((flags & kCodeCheckDigit) && !hasKindText(type)) ++n;
    return static_cast<std::uint16_t>(std::min(n, 0xFFFFu));
}

void storeBarcodeObject(EditSession& s)
{
    ObjectEditRec& e = s.edit;
    const auto type = static_cast<std::uint8_t>(s.working[kCodeType]);
    s.working.resize(kCodeRecordSize, '\0');
    // The record's length is the object's: the format's length pass reads
    // it back into the entry.
    e.dataLength = barcodeEntryLength(type, textU32(s.working, kCodeFlags), e.dataLength);
    setTextU16(s.working, kCodeLength, e.dataLength);
    e.flags = entryFlagsWithMode(e);
    s.working += dataSourcePart(e);
    if (hasKindText(type)) {
        setTextU16(s.working, kCodeTextOffset, static_cast<std::uint16_t>(s.working.size()));
        s.working += s.kindText.substr(0, kMostKindText);
        s.working += '\0';
    }
}

namespace {

constexpr char kCaret = '^';

// The number of plain positions of a shown or stored text.
std::size_t plainCount(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kCaret) {
            ++i;
            continue;
        }
        ++n;
    }
    return n;
}
char runningDigit(std::size_t number)
{
    return static_cast<char>('0' + number % 10);
}

}  // namespace

std::string code128Shown(const std::string& stored)
{
    std::string out;
    std::size_t number = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == kCaret && i + 1 < stored.size()) {
            out += stored.substr(i, 2);
            ++i;
            continue;
        }
        out += runningDigit(++number);
    }
    return out;
}

std::string code128Stored(const std::string& shown)
{
    std::string out;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == kCaret && i + 1 < shown.size()) {
            out += shown.substr(i, 2);
            ++i;
            continue;
        }
        out += ' ';
    }
    return out;
}

bool appendCode128Plain(std::string& shown)
{
    if (shown.size() + 1 > kMostKindText) return false;
    shown += runningDigit(plainCount(shown) + 1);
    return true;
}

bool appendCode128Pair(std::string& shown, char letter)
{
    if (shown.size() + 2 > kMostKindText) return false;
    shown += kCaret;
    shown += letter;
    return true;
}

void removeLastCode128(std::string& shown)
{
    if (shown.empty()) return;
    const bool pair = shown.size() >= 2 && shown[shown.size() - 2] == kCaret;
    shown.resize(shown.size() - (pair ? 2 : 1));
}

}  // namespace designer
