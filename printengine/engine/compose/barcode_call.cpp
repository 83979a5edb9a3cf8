/*
 * Turns an object's composed text into the record copy, value and extra text that a barcode is
 * drawn from. prepareBarcodeCall also writes the text back into the object's value buffer, while
 * margins and length go into the copy of the record alone.
 */
#include "barcode_call.h"

#include "compose_state.h"
#include "composed_values.h"
#include "labelformat/fmt.h"
#include "objects.h"
#include "value_pool.h"

#include <algorithm>
#include <cstring>

namespace printengine {

using namespace labelformat;

// A record copy of size bytes (zero beyond what the format holds), moved
// by the drawing origin.
std::string movedCopy(std::size_t row, std::size_t size)
{
    const RecordView r = recordAt(row);
    std::string copy(size, '\0');
    std::memcpy(copy.data(), r.bytes().data(), std::min<std::size_t>(r.size(), size));
    const FmtHeader& h = composeState().format.file.header;
    Record moved(copy, 0, static_cast<std::uint32_t>(size));
    // Offsets 4 and 6 hold signed 16-bit positions: 100 with a left margin of 25 becomes 125.
    moved.setI16(4, static_cast<std::int16_t>(moved.i16(4) + h.leftMargin));
    moved.setI16(6, static_cast<std::int16_t>(moved.i16(6) + h.topMargin));
    return copy;
}

std::optional<BarcodeCall> prepareBarcodeCall(std::size_t row)
{
    const char* composed = GetObjDataFnPCH(row);
    char* value = objectValue(row);
    if (!composed || !value) return std::nullopt;
    const std::size_t length = strnlen(composed, entryAt(row).dataLength);
    // memmove allows source and target to overlap. The buffer needs dataLength + 1 bytes for the
    // NUL.
    std::memmove(value, composed, length);
    value[length] = '\0';

    BarcodeCall call;
    call.record = movedCopy(row, kBarcodeRecord);
    call.text.assign(value, length);
    // The length is that of the text before InsertFnc1FnV runs.
    Record(call.record, 0, kBarcodeRecord).setU16(kBarcodeLengthAt, static_cast<std::uint16_t>(length));
    const RecordView r = recordAt(row);
    const std::uint8_t symbology = r.u8(kSymbologyAt);
    if (symbology == kGs1_128)
        InsertFnc1FnV(reinterpret_cast<unsigned char*>(call.record.data()), call.text, gs1Map(row));
    if (symbology == kGs1_128 || symbology == kCode128) call.extra = r.text(r.u16(kExtraPartAt), r.size());
    return call;
}

}  // namespace printengine
