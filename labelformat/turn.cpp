// Turning the whole format by quarter turns counter-clockwise: the top edge
// of the label becomes its left edge.
#include "document_internal.h"
#include "labelformat/kinds.h"

#include <algorithm>
#include <utility>

namespace labelformat {
namespace {

constexpr std::uint16_t kMaxTurnable = 5000;  // 500 mm
// Byte offsets into an object's record. What lies at an offset depends on the kind: 16 is the
// point count of a polygon but the start angle of a circle.
constexpr std::size_t kX = 4, kY = 6, kWidth = 8, kHeight = 10;
constexpr std::size_t kPolygonCountAt = 16, kPolygonPointsAt = 64;
constexpr std::size_t kArcStartAt = 16, kArcEndAt = 18;
constexpr std::size_t kRepeatDirectionAt = 10;

// Each margin moves with its edge: 1, 2, 3, 4 for left, top, right, bottom become 2, 3, 4, 1.
void turnHeader(FmtHeader& h)
{
    std::swap(h.sheetWidth, h.sheetHeight);
    std::swap(h.rows, h.columns);
    std::swap(h.rowGap, h.columnGap);
    const std::int16_t left = h.leftMargin, top = h.topMargin, right = h.rightMargin, bottom = h.bottomMargin;
    h.leftMargin = top;
    h.topMargin = right;
    h.rightMargin = bottom;
    h.bottomMargin = left;
}

// The height of one label after the turn: where y' = G - x measures from.
// In 64 bits: a layout from a file may hold any rows and gaps.
std::int64_t labelHeight(const FmtHeader& h)
{
    // A row count of 0 is taken as 1, which keeps the division below defined.
    const std::int64_t rows = h.rows ? h.rows : 1;
    return (std::int64_t{h.sheetHeight} - h.topMargin - h.bottomMargin - (rows - 1) * h.rowGap) / rows;
}

void turnPoint(Record& r, std::size_t xAt, std::size_t yAt, std::int64_t g)
{
    // Both are read before either is written, since each new coordinate comes from the other old
    // one. With g = 300 the point (50, 20) becomes (20, 250).
    const int x = r.i16(xAt), y = r.i16(yAt);
    r.setI16(xAt, static_cast<std::int16_t>(y));
    r.setI16(yAt, static_cast<std::int16_t>(g - x));
}

void turnQuarter(Record& r, std::size_t at)
{
    // Only the low two bits count quarter turns, and 3 wraps to 0; the higher bits stay, so 0x13
    // becomes 0x10.
    const std::uint16_t v = r.u16(at);
    r.setU16(at, static_cast<std::uint16_t>((v & ~3u) | ((v + 1) & 3u)));
}

void turnArc(Record& r)
{
    const int start = r.i16(kArcStartAt), end = r.i16(kArcEndAt);
    // In tenths of a degree, adding 2700 modulo 3600 goes back by 900. The sweep end - start is
    // kept, so 0 to 900 becomes 2700 to 3600.
    int turned = ((start + 2700) % 3600 + 3600) % 3600;
    // With a negative sweep the end could fall below zero: 1000 to 100 would give 100 to -800, so
    // a full circle is added and 3700 to 2800 is stored.
    if (turned + (end - start) < 0) turned += 3600;
    r.setI16(kArcStartAt, static_cast<std::int16_t>(turned));
    r.setI16(kArcEndAt, static_cast<std::int16_t>(turned + (end - start)));
}

void turnObject(const FmtObjectEntry& e, Record r, std::int64_t g)
{
    const KindInfo& k = kindInfo(e.kind());
    switch (k.turn) {
        case TurnStyle::None:
            return;
        case TurnStyle::Point:
            turnQuarter(r, static_cast<std::size_t>(k.rotationAt));
            turnPoint(r, kX, kY, g);
            return;
        case TurnStyle::Swapped: {
            turnQuarter(r, static_cast<std::size_t>(k.rotationAt));
            turnPoint(r, kX, kY, g);
            const std::int16_t w = r.i16(kWidth);
            r.setI16(kWidth, r.i16(kHeight));
            r.setI16(kHeight, w);
            return;
        }
        case TurnStyle::Shape: {
            turnPoint(r, kX, kY, g);
            const std::int16_t w = r.i16(kWidth);
            r.setI16(kWidth, r.i16(kHeight));
            // Width and height are signed distances here, so they turn like a point but without g:
            // (100, 30) becomes (30, -100).
            r.setI16(kHeight, static_cast<std::int16_t>(-w));
            if (e.kind() == kKindCircle) turnArc(r);
            return;
        }
        case TurnStyle::Polygon: {
            // The points the record holds: records of a file may overlap, and
            // turning another object may have changed this one's count.
            const std::size_t room = r.size() > kPolygonPointsAt ? (r.size() - kPolygonPointsAt) / 4 : 0;
            const std::size_t points = std::min<std::size_t>(r.u16(kPolygonCountAt), room);
            for (std::size_t i = 0; i < points; ++i)
                turnPoint(r, kPolygonPointsAt + 4 * i, kPolygonPointsAt + 4 * i + 2, g);
            return;
        }
        case TurnStyle::Repeat:
            r.setU8(kRepeatDirectionAt, static_cast<std::uint8_t>((r.u8(kRepeatDirectionAt) + 1) & 3));
            return;
    }
}

}  // namespace

void FormatDocument::RotateFormatFnV(int quarterTurns)
{
    if (quarterTurns < 1 || quarterTurns > 3) return;
    FmtHeader& h = file_.header;
    // Only an odd count leaves width and height exchanged, so a half turn skips the limits. The
    // checks stand before the first change: a refused turn leaves the format as it was.
    if (quarterTurns % 2 == 1) {
        if (h.sheetWidth > kMaxTurnable) {
            messages_.error(kMsgTooWide);
            return;
        }
        if (h.sheetHeight > kMaxTurnable) {
            messages_.error(kMsgTooHigh);
            return;
        }
    }
    for (int step = 0; step < quarterTurns; ++step) {
        turnHeader(h);
        // The header must be turned first, because g is the label's new height, which was its
        // width before this step.
        const std::int64_t g = labelHeight(h);
        for (const FmtObjectEntry& e : file_.entries)
            if (!e.empty()) turnObject(e, Record(file_.data, e.recordOffset, e.recordSize), g);
    }
    observer_.conditionChanged(condition_);  // the label size in dots changed places
    observer_.objectsChanged();
    SetChangedFnV(true);
    observer_.undoStep();
}

}  // namespace labelformat
