/*
 * Builds the data parts of terminal request frames as fixed-width text, one function per record
 * layout. Each function sizes a blank buffer by the frame byte where its record ends, then puts
 * values at their frame positions and returns the text without head, command code or control
 * bytes. Since the buffer starts as spaces, a position no call writes goes out blank. The writes
 * within a record don't overlap, so their order is free. Nothing here checks a value, so a caller
 * can also build records with odd contents.
 */
#include "result_requests.h"

#include <cstdio>

namespace sim {

namespace {

// The data part of a frame, written at frame byte positions: the data
// starts at byte 12, after the head and the command code.
class Fields {
public:
    // frameEnd is the frame byte just past the record, so Fields(30) holds 18 bytes, for frame
    // bytes 12 to 29. A value below 12 would wrap around, as the size is unsigned.
    explicit Fields(std::size_t frameEnd) : data_(frameEnd - 12, ' ') {}
    Fields& text(std::size_t frameByte, std::size_t width, const std::string& value)
    {
        // Padding before cutting gives exactly width bytes for short, long and empty values alike,
        // so later fields keep their positions: "AB" in width 4 becomes "AB" and two spaces. A
        // field running past the end of the buffer would lengthen the record.
        data_.replace(frameByte - 12, width, (value + std::string(width, ' ')).substr(0, width));
        return *this;
    }
    Fields& digits(std::size_t frameByte, std::size_t width, long value)
    {
        // Zero-padded on the left: 42 in width 6 becomes "000042". A number with more digits than
        // the width keeps its leading ones, so 1234567 becomes "123456". A minus sign takes one of
        // the places.
        char d[32];
        std::snprintf(d, sizeof d, "%0*ld", int(width), value);
        return text(frameByte, width, d);
    }
    // The tail follows the fixed part as it is, neither padded nor cut.
    std::string done(const std::string& tail = "") const { return data_ + tail; }

private:
    std::string data_;
};

}  // namespace

std::string resultFields(const ResultFields& f)
{
    // The fixed part ends with the quantity at bytes 257-262; the send
    // list's values start at byte 268.
    return Fields(268)
        .text(12, 2, f.stockNo)
        .text(14, 10, f.cellNo)
        .text(24, 16, f.itemCode)
        .text(40, 32, f.itemType)
        .text(72, 1, f.inspected ? "1" : "0")
        .text(129, 4, f.reasonCode)
        .text(133, 8, f.partnerCode)
        .digits(195, 8, f.indexNo)
        .text(203, 16, f.orderNo)
        .text(219, 16, f.operatorId)
        .digits(257, 6, f.quantity)
        .done(f.fieldPart);
}

std::string lotFields(const LotFields& f)
{
    // Bytes 12-13 and 156-159 are set by no call and stay blank.
    return Fields(166)
        .text(14, 16, f.itemCode)
        .text(30, 32, f.itemType)
        .text(62, 16, f.orderNo)
        .digits(78, 8, f.indexNo)
        .text(86, 2, f.stockNo)
        .text(88, 10, f.cellNo)
        .text(98, 16, f.lotNo)
        .digits(114, 8, f.subindex)
        .text(122, 1, std::string(1, char(f.action)))
        .text(123, 1, f.urgent ? "2" : "0")
        .text(124, 16, f.operatorId)
        .text(140, 16, f.period)
        .digits(160, 6, f.quantity)
        .done();
}

std::string lotPageFields(const LotPageFields& f)
{
    // The last cell, lot and first-in values go out as spaces when empty.
    return Fields(122)
        .text(14, 16, f.itemCode)
        .text(30, 32, f.itemType)
        .text(62, 2, f.stockNo)
        .text(64, 10, f.lastCell)
        .text(74, 16, f.lastLot)
        .text(98, 24, f.lastFirstIn)
        .done();
}

std::string inspectPageFields(const InspectPageFields& f)
{
    // Unlike the text keys of lotPageFields, a last subindex of 0 is sent as "00000000", not as
    // blanks.
    return Fields(96)
        .text(14, 16, f.itemCode)
        .text(30, 32, f.itemType)
        .text(62, 2, f.stockNo)
        .text(64, 16, f.orderNo)
        .digits(80, 8, f.indexNo)
        .digits(88, 8, f.lastSubindex)
        .done();
}

std::string checkLineFields(const std::string& scannedOrder)
{
    // An empty order gives no data at all, which differs from a record of 18 spaces.
    if (scannedOrder.empty()) return "";
    return Fields(30).text(14, 16, scannedOrder).done();
}

std::string countFields(const CountFields& f)
{
    // Shares the positions of resultFields up to the quantity, but adds the period at byte 235 and
    // ends with the lot number at bytes 266-281.
    return Fields(282)
        .text(12, 2, f.stockNo)
        .text(14, 10, f.cellNo)
        .text(24, 16, f.itemCode)
        .text(40, 32, f.itemType)
        .text(129, 4, f.reasonCode)
        .digits(195, 8, f.indexNo)
        .text(203, 16, f.orderNo)
        .text(219, 16, f.operatorId)
        .text(235, 16, f.period)
        .digits(257, 6, f.quantity)
        .text(266, 16, f.lotNo)
        .done();
}

std::string inspectFields(const InspectFields& f)
{
    return Fields(54).text(14, 16, f.orderNo).text(30, 16, f.itemCode).text(46, 8, f.destCode).done();
}

std::string inspectResultFields(const InspectResultFields& f)
{
    // Ends right after the quantity, and leaves the cell's place at bytes 14-23 blank.
    return Fields(263)
        .text(12, 2, f.stockNo)
        .text(24, 16, f.itemCode)
        .text(40, 32, f.itemType)
        .digits(141, 8, f.groupNo)
        .digits(195, 8, f.indexNo)
        .text(203, 16, f.orderNo)
        .text(219, 16, f.operatorId)
        .digits(257, 6, f.quantity)
        .done();
}

std::string lotInspectFields(const LotInspectFields& f)
{
    // Matches lotFields only through the lot number: from byte 114 the period comes before the
    // subindex, so the two layouts can't be swapped.
    return Fields(165)
        .text(14, 16, f.itemCode)
        .text(30, 32, f.itemType)
        .text(62, 16, f.orderNo)
        .digits(78, 8, f.indexNo)
        .text(86, 2, f.stockNo)
        .text(88, 10, f.cellNo)
        .text(98, 16, f.lotNo)
        .text(114, 16, f.period)
        .digits(130, 8, f.subindex)
        .text(138, 1, std::string(1, f.action))
        .text(139, 16, f.operatorId)
        .digits(159, 6, f.quantity)
        .done();
}

std::string productOutFields(const ProductOutFields& f)
{
    return Fields(53)
        .text(14, 16, f.productCode)
        .text(30, 16, f.operatorId)
        .text(46, 1, std::string(1, f.mode))
        .digits(47, 6, f.count)
        .done();
}

std::string mixFields(const std::string& designation)
{
    return Fields(30).text(14, 16, designation).done();
}

std::string chargeFields(const ChargeFields& f)
{
    Fields out(54);
    out.text(14, 16, f.designation).text(38, 16, f.material);
    // batchText, when given, takes the place of the number in the same 8 bytes, left-aligned and
    // space-padded: batch 7 is sent as "00000007", batchText "7" as "7" and seven spaces.
    if (f.batchText.empty())
        out.digits(30, 8, f.batch);
    else
        out.text(30, 8, f.batchText);
    return out.done();
}

std::string moveFields(const MoveFields& f)
{
    return Fields(124)
        .text(14, 16, f.itemCode)
        .text(30, 32, f.itemType)
        .text(62, 2, f.fromStock)
        .text(64, 10, f.fromCell)
        .text(74, 2, f.toStock)
        .text(76, 10, f.toCell)
        .text(86, 16, f.lotNo)
        .text(102, 16, f.period)
        .digits(118, 6, f.quantity)
        .done();
}

std::string boxFullFields(long box, const std::string& destCode)
{
    // The first value starts at byte 32, so 20 blanks lead the record.
    return Fields(46).digits(32, 6, box).text(38, 8, destCode).done();
}

std::string searchFields(const std::string& pattern)
{
    return Fields(30).text(14, 16, pattern).done();
}

std::string slipInfoFields(const std::string& orderNo, const std::string& destCode, char kind)
{
    return Fields(39).text(14, 16, orderNo).text(30, 8, destCode).text(38, 1, std::string(1, kind)).done();
}

std::string destinationFields(const std::string& destCode)
{
    // Ten bytes in all: two blanks, then the code padded to 8.
    return Fields(22).text(14, 8, destCode).done();
}

}  // namespace sim
