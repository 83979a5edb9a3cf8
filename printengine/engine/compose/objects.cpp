/*
 * Gives the composers one way to reach an object's value, its data text and its record. A row is
 * turned into a place in the format's data area by adding the start of the kind's own part, taken
 * from a fixed table, to the record's offset. Writers go through the width of the data text, and a
 * reference to an object that does not exist marks the shared composition state as failed.
 */
#include "objects.h"

#include "common/yvlib.h"
#include "compose_state.h"
#include "composed_values.h"
#include "labelformat/fmt.h"
#include "text_helpers.h"
#include "value_pool.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace printengine {
namespace {

using namespace labelformat;

// Where a kind's own data begins in its record, and where its character
// set byte lies (0: it has none).
struct KindPlaces {
    std::uint8_t kindPart;
    std::uint8_t charsetAt;
};
// Indexed by kind: kind 1, for example, has its own part from byte 128 and its character set at
// byte 89. A new kind needs its entry at its own position.
constexpr std::array<KindPlaces, 32> kPlaces{{
    {0, 0}, {128, 89}, {64, 0},   {0, 0}, {128, 89},  {128, 89}, {32, 0},    {0, 0}, {128, 89}, {128, 89}, {128, 89},
    {0, 0}, {0, 0},    {128, 89}, {0, 0}, {192, 143}, {0, 0},    {192, 143}, {0, 0}, {0, 0},    {64, 0},   {64, 0},
    {2, 0}, {0, 0},    {18, 0},   {0, 0}, {64, 0},    {28, 0},   {0, 0},     {0, 0}, {0, 0},    {0, 0},
}};

}  // namespace

std::size_t kindPartOf(std::uint8_t kind)
{
    return kind < kPlaces.size() ? kPlaces[kind].kindPart : 0;
}

void putObjData(std::size_t row, std::string_view text, char filler)
{
    char* target = GetObjDataFnPCH(row);
    if (!target) return;
    fillText(target, dataWidth(row), text, filler);
}

void ReportComposeErrorFnV(std::uint16_t number, std::uintptr_t extra)
{
    composeState().composition.errorMark = true;
    ErrorMessageBFnV(static_cast<YvHwnd>(composeState().hParentWnd), number, extra);
}

std::optional<std::size_t> operandRow(std::size_t row, std::uint16_t number)
{
    const auto found = objectRow(number);
    if (!found) {
        // The composer's own row is reported and cleared, not the number it asked for, so no
        // earlier value stays in place of the one that could not be composed.
        ReportComposeErrorFnV(kMsgNoSuchObject, row);
        ClearObjDataFnV(row);
    }
    return found;
}

void SetObjDataFnV(std::size_t row, const char* text)
{
    char* target = GetObjDataFnPCH(row);
    if (!target) return;
    // Zero-filled objects are padded on the left to the full width; others start at the left and
    // get zero bytes after the text.
    if (zeroFilled(row)) {
        ZeroPadLeftFnV(target, text, dataWidth(row));
        return;
    }
    putObjData(row, text ? text : "", '\0');
}

void ClearObjDataFnV(std::size_t row)
{
    // The one byte more is the zero that ends a value of full length.
    if (char* value = objectValue(row)) std::memset(value, 0, entryAt(row).dataLength + 1u);
}

std::uint16_t GetObjDataLenFnUW(std::size_t row)
{
    if (row >= objectCount()) return 0;
    const FmtObjectEntry& e = entryAt(row);
    // A barcode's length is the one stored in its record, which InsertFnc1FnV updates when
    // separators lengthen the data; the entry's length would miss them.
    if (e.kind() == kKindBarcode) return recordAt(row).u16(kBarcodeLengthAt);
    if (e.kind() == kKindPeriod) return kPeriodOffsetLength;
    return std::min<std::uint16_t>(e.dataLength, kMostValueLength);
}

std::int32_t GetObjParamOffsetFnSL(std::size_t row)
{
    if (row >= objectCount()) return -1;
    const FmtObjectEntry& e = entryAt(row);
    return static_cast<std::int32_t>(e.recordOffset + kindPartOf(e.kind()));
}

const unsigned char* GetObjParamFnPV(std::size_t row)
{
    const std::int32_t at = GetObjParamOffsetFnSL(row);
    const std::string& data = composeState().format.file.data;
    // Checks the start against the whole data area, not the record's end; objParamBytes gives the
    // bounded view.
    if (at < 0 || static_cast<std::size_t>(at) >= data.size()) return nullptr;
    return reinterpret_cast<const unsigned char*>(data.data()) + at;
}

std::string_view objParamBytes(std::size_t row)
{
    if (row >= objectCount()) return {};
    const std::string_view record = recordAt(row).bytes();
    const std::size_t part = kindPartOf(entryAt(row).kind());
    return part < record.size() ? record.substr(part) : std::string_view();
}

std::uint8_t GetObjCharsetFnUB(std::size_t row)
{
    if (row >= objectCount()) return 0;
    const std::uint8_t at = kPlaces[entryAt(row).kind()].charsetAt;
    return at ? recordAt(row).u8(at) : 0;
}

void InsertFnc1FnV(unsigned char* record, std::string& data, std::string_view map)
{
    if (map.empty()) return;
    std::string out;
    std::size_t at = 0;
    // Each map character other than '^' carries one data character over, so the map has to cover
    // the whole data. Map "^..^..." and data "12345" give "^112^1345", length 9.
    for (const char c : map) {
        if (c == '^') {
            out += "^1";
        } else if (at < data.size()) {
            out += data[at++];
        } else {
            break;
        }
    }
    data = out;
    const auto length = static_cast<std::uint16_t>(std::min<std::size_t>(data.size(), 0xFFFF));
    // Low byte first; a length of 300 is stored as 44, 1.
    record[kBarcodeLengthAt] = static_cast<unsigned char>(length & 0xFF);
    record[kBarcodeLengthAt + 1] = static_cast<unsigned char>(length >> 8);
}

const std::string& gs1Map(std::size_t row)
{
    // Static, so that the reference returned for a row without a map stays valid.
    static const std::string none;
    const auto& m = composeState().format.gs1Maps;
    return row < m.size() ? m[row] : none;
}

}  // namespace printengine
