#include "composition.h"

#include "barcode_call.h"
#include "callouts.h"
#include "common/yvlib.h"
#include "compose_state.h"
#include "composed_values.h"
#include "computed.h"
#include "counters.h"
#include "dates.h"
#include "draw/barcode_draw.h"
#include "item_jump.h"
#include "labelformat/fmt.h"
#include "objects.h"
#include "platform/text.h"
#include "text_helpers.h"
#include "value_pool.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace printengine {
namespace {

using namespace labelformat;

constexpr std::uint16_t kFullSymbolCombine = 64 + 72;  // a 2-D symbol's 24 numbers and their item bytes
constexpr std::uint32_t kCaptionFlag = 0x10;
constexpr std::size_t kCombineItems = 5, kSymbolItems = 24, kMostIdentifier = 4;
constexpr std::uint8_t kUnpaddedItem = 0x20;
constexpr std::size_t kReturnNameAt = 2;

// The separators an item of a 2-D symbol's combination may end with.
constexpr std::array<std::string_view, 16> kSeparators{"", " ", "\r\n", "\t", ",", "\x1E", "\x1D", "\x04"};

bool isGs1Barcode(const FmtObjectEntry& e, const RecordView& r)
{
    return e.kind() == kKindBarcode && r.u8(kSymbologyAt) == kGs1_128;
}

// The kind of composition of text-like objects by their data source.
void composeBySource(std::size_t row, int)
{
    switch (entryAt(row).source()) {
        case kSourceRefer:
            ComposeReferFnV(row);
            break;
        case kSourceCombine:
            ComposeCombineFnV(row);
            break;
        default:
            break;
    }
}

void composeCaptioned(std::size_t row, int first)
{
    if (recordAt(row).u32(0) & kCaptionFlag) composeBySource(row, first);
}

void composeSymbol(std::size_t row, int)
{
    const FmtObjectEntry& e = entryAt(row);
    if (e.source() == kSourceRefer) ComposeReferFnV(row);
    if (e.source() != kSourceCombine) return;
    // Older symbols keep five numbers; only a record that holds the whole
    // 24-item list (with its item bytes) is read as one.
    if (e.recordSize < kFullSymbolCombine)
        ComposeCombineFnV(row);
    else
        ComposeSymbolCombineFnV(row);
}

void composePrintNumber(std::size_t row, int first)
{
    if (first) ComposePrintNumberFnV(row);
    ComposeItemPagesFnV(composeState().ItemCounterSL);
}

void unchanged(std::size_t, int) {}

using Composer = void (*)(std::size_t row, int firstLabel);

// One composer per kind code.
constexpr std::array<Composer, 32> kComposers{{
    unchanged,                                             // 0
    composeBySource,                                       // 1 string
    composeBySource,                                       // 2 barcode
    unchanged,                                             // 3 box
    ComposeDateFnV,                                        // 4 date
    ComposePeriodFnV,                                      // 5 period
    composeBySource,                                       // 6 image
    ComposeCounterFnV,                                     // 7 counter
    [](std::size_t row, int) { ComposeComputeFnV(row); },  // 8 compute
    ComposeIncDecFnV,                                      // 9 increment
    [](std::size_t row, int) { ComposeTotalFnV(row); },    // 10 total
    composePrintNumber,                                    // 11 print number
    ComposeUnitNumberFnV,                                  // 12 unit number
    [](std::size_t row, int) {
        ComposeCalloutFnV(row, composeState().format.first, composeState().format.end);
    },                                                         // 13 callout
    composeBySource,                                           // 14 history
    composeCaptioned,                                          // 15 line
    [](std::size_t row, int) { ComposeFunctionFnV(row); },     // 16 function
    composeCaptioned,                                          // 17 circle
    unchanged,                                                 // 18 polygon
    unchanged,                                                 // 19 scale
    composeSymbol,                                             // 20 QR Code
    composeSymbol,                                             // 21 PDF417
    unchanged,                                                 // 22 item jump: the walk itself
    unchanged,                                                 // 23
    unchanged,                                                 // 24 sub-label
    [](std::size_t row, int) { ComposeConditionFnV(row); },    // 25 conditional reference
    composeSymbol,                                             // 26 DataMatrix
    unchanged,                                                 // 27 split cell
    unchanged,                                                 // 28 repeat
    composeBySource,                                           // 29 return-data source
    [](std::size_t row, int) { ComposeReturnDataFnSW(row); },  // 30 return data
    unchanged,                                                 // 31 inserted label
}};

// The last n bytes of a text, never starting inside a double-byte pair.
std::string_view lastBytes(std::string_view text, std::size_t n)
{
    if (text.size() <= n) return text;
    std::size_t at = 0;
    while (at < text.size() - n) at += platform::text::charBytes(text, at);
    return text.substr(at);
}

// An item of a combination: the object's value whole, or padded with
// blanks to its length (a longer value keeps its end).
std::string itemText(std::size_t row, bool unpadded)
{
    const std::string_view value = valueText(row);
    if (unpadded) return std::string(value);
    const std::size_t width = valueWidth(row);
    if (value.size() >= width) return std::string(lastBytes(value, width));
    return std::string(value) + std::string(width - value.size(), ' ');
}

// Clears the value, and for a barcode or period its data text as well, so
// that the data step cannot bring an old value back.
void clearValue(std::size_t row)
{
    ClearObjDataFnV(row);
    if (char* data = GetObjDataFnPCH(row); data && data != objectValue(row)) putObjData(row, "", '\0');
}

// The application identifiers of a GS1-128 barcode's items: the parts of
// its identifier text that a '^' ends.
std::array<std::string, kCombineItems> identifiers(const RecordView& r)
{
    std::array<std::string, kCombineItems> ids;
    const std::string text = r.text(r.u16(kExtraPartAt), r.size());
    std::size_t from = 0;
    for (std::size_t n = 0; n < kCombineItems; ++n) {
        const std::size_t end = text.find('^', from);
        if (end == std::string::npos) break;
        ids[n] = text.substr(from, std::min(end - from, kMostIdentifier));
        from = end + 1;
    }
    return ids;
}

// The separator map of one item: a '0' per character, then a '^' where a
// separator must follow a variable-length item; an item that is a GS1-128
// barcode itself brings its own map.
std::string mapPiece(std::size_t itemRow, std::string_view text, bool unpadded)
{
    const bool endsWithEscape = text.size() >= 2 && text.substr(text.size() - 2) == "^1";
    if (!unpadded || endsWithEscape) return std::string(text.size(), '0');
    if (!isGs1Barcode(entryAt(itemRow), recordAt(itemRow))) return std::string(text.size(), '0') + '^';
    std::string piece;
    std::size_t characters = 0;
    for (const char c : gs1Map(itemRow)) {
        if (c == '0' && characters++ == text.size()) break;
        piece += c;
    }
    return piece;
}

std::vector<std::string>& maps()
{
    std::vector<std::string>& m = composeState().format.gs1Maps;
    if (m.size() != composeState().format.file.entries.size()) m.assign(composeState().format.file.entries.size(), {});
    return m;
}

}  // namespace

int ComposeLabelDataFnSW(int firstLabel)
{
    ComposeState& s = composeState();
    s.composition.errorMark = false;
    TakePrintDateFnV();
    SaveCountersFnV();
    const std::size_t end = std::min<std::size_t>(s.format.end, objectCount());
    ItemJumpWalk walk(s.format.first, end);
    for (int i = s.format.first; i >= 0 && static_cast<std::size_t>(i) < end;) {
        const auto row = static_cast<std::size_t>(i);
        const std::uint8_t kind = entryAt(row).kind();
        if (kind == kKindItemJump) {
            if (!walk.jump(&i)) ++i;
            continue;
        }
        kComposers[kind](row, firstLabel);
        if (kind == kKindBarcode) EncodeBarcodeValueFnV(row);
        ++i;
    }
    return s.composition.errorMark ? -1 : 0;
}

void ComposeReferFnV(std::size_t row)
{
    const std::size_t part = kindPartOf(entryAt(row).kind());
    const RecordView r = recordAt(row);
    const auto source = objectRow(r.u16(part));
    if (!source) {
        ReportComposeErrorFnV(kMsgNoSuchObject, row);
        clearValue(row);
        return;
    }
    const std::string referred(valueText(*source));
    switch (entryAt(row).flags & 0xF) {
        case 0:
        case 1:
            SetObjDataFnV(row, referred.c_str());
            break;
        case 2: {
            // A barcode that adds its check digit keeps room for it.
            std::size_t n = dataWidth(row);
            if (entryAt(row).kind() == kKindBarcode && (r.u32(0) & 1) && n > 0) --n;
            putObjData(row, lastBytes(referred, n), '\0');
            break;
        }
        case 3: {
            // An older refer part holds the object number alone: from the start.
            const std::uint16_t stored = r.size() >= part + 4 ? r.u16(part + 2) : 1;
            const std::size_t start = std::max<std::uint16_t>(stored, 1);
            if (referred.size() < start) {
                clearValue(row);
                break;
            }
            // A position inside a double-byte character starts at the next.
            std::size_t at = 0;
            while (at < start - 1) at += platform::text::charBytes(referred, at);
            SetObjDataFnV(row, referred.c_str() + at);
            break;
        }
        default:
            break;
    }
}

void ComposeCombineFnV(std::size_t row)
{
    const FmtObjectEntry& e = entryAt(row);
    const RecordView r = recordAt(row);
    const std::size_t part = kindPartOf(e.kind()), n = dataWidth(row);
    const bool gs1 = isGs1Barcode(e, r);
    const auto ids = gs1 ? identifiers(r) : std::array<std::string, kCombineItems>{};
    std::string out, map;
    bool anyUnpadded = false;
    for (std::size_t k = 0; k < kCombineItems; ++k) {
        const auto item = objectRow(r.u16(part + 2 * k));
        if (!item) continue;
        const bool unpadded = (e.flags >> k) & 1;
        anyUnpadded |= unpadded;
        std::string text = itemText(*item, unpadded);
        if (gs1 && !ids[k].empty()) text = "(" + ids[k] + ")" + text;
        const bool overflow = out.size() + text.size() > n;
        if (overflow) text = std::string(platform::text::cutBytes(text, n - out.size()));
        if (gs1) map += mapPiece(*item, text, unpadded);
        out += text;
        if (overflow) break;
    }
    if (gs1) {
        if (!map.empty() && map.back() == '^') map.pop_back();
        maps()[row] = map.substr(0, kMostGs1Map);
    }
    putObjData(row, out, anyUnpadded ? '\0' : ' ');
}

void ComposeSymbolCombineFnV(std::size_t row)
{
    const RecordView r = recordAt(row);
    const std::size_t part = kindPartOf(entryAt(row).kind()), n = dataWidth(row);
    std::string out;
    bool anyUnpadded = false;
    for (std::size_t k = 0; k < kSymbolItems; ++k) {
        const auto item = objectRow(r.u16(part + 2 * k));
        if (!item) continue;
        const std::uint8_t mode = r.u8(part + 2 * kSymbolItems + k);
        const bool unpadded = mode & kUnpaddedItem;
        anyUnpadded |= unpadded;
        const std::string text = itemText(*item, unpadded);
        if (out.size() + text.size() > n) {
            out += platform::text::cutBytes(text, n - out.size());
            break;
        }
        out += text;
        out += kSeparators[mode & 0xF].substr(0, n - out.size());
    }
    putObjData(row, out, anyUnpadded ? '\0' : ' ');
}

const char* FindReturnDataFnPCH(std::string_view name)
{
    for (std::size_t i = 0; i < objectCount(); ++i) {
        if (entryAt(i).kind() != kKindReturnData) continue;
        const RecordView r = recordAt(i);
        if (r.text(kReturnNameAt, r.size()) == name) return objectValue(i);
    }
    return nullptr;
}

int ComposeReturnDataFnSW(std::size_t row)
{
    const RecordView r = recordAt(row);
    const char* found = FindReturnDataFnPCH(r.text(kReturnNameAt, r.size()));
    if (!found) return -1;
    putObjData(row, found, '\0');
    return 0;
}

int ComposePrintNoFnSW()
{
    for (std::size_t i = 0; i < objectCount(); ++i)
        if (entryAt(i).kind() == kKindPrintNumber && recordAt(i).u8(68) != 0) ComposeLabelDataFnSW(1);
    return 0;
}

void ComposeUnitNoFnV()
{
    for (std::size_t i = 0; i < objectCount(); ++i)
        if (entryAt(i).kind() == kKindUnitNumber && recordAt(i).u8(68) != 0) ComposeLabelDataFnSW(1);
}

void EncodeBarcodeValueFnV(std::size_t row)
{
    if (GetObjDataFnPCH(row) == objectValue(row)) return;
    const std::optional<BarcodeCall> call = prepareBarcodeCall(row);
    if (call) DrawBarcodeFnSW(nullptr, const_cast<char*>(call->record.data()), call->text.c_str(), call->extraOrNull());
}

}  // namespace printengine
