#include "dates.h"

#include "composed_values.h"
#include "objects.h"

#include "common/yvlib.h"
#include "compose_state.h"
#include "labelformat/kinds.h"
#include "platform/text.h"
#include "value_pool.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace printengine {
namespace {

using namespace labelformat;

constexpr std::uint32_t kNoDates = 0x200, kNoPeriods = 0x400, kEveryLabel = 0x800;
constexpr std::size_t kStepAt = 68, kRoundAt = 69, kDateLayoutAt = 70, kTimeLayoutAt = 71;
constexpr std::size_t kBaseDateAt = 84, kCharsetAt = 89, kPeriodFormatAt = 31;
constexpr std::size_t kOffsetText = 5;  // "-9999" to "99999"
constexpr int kUnitShift = 14;
constexpr std::uint8_t kUnitMonths = 1, kUnitYears = 2, kUnitHours = 3;
constexpr std::uint8_t kRoundUp = 1, kRoundDown = 2;

const platform::Clock* g_clock = nullptr;

void roundTime(DateTimeRec& t, std::uint8_t step, std::uint8_t direction, bool ignoreSeconds)
{
    if (step == 0) return;
    if (direction == kRoundUp) {
        const bool exact = t.second == 0 || ignoreSeconds;
        int minute = step * ((t.minute + step - (exact ? 1 : 0)) / step);
        t.second = 0;
        // A step above 60 can carry more than one hour.
        for (; minute >= 60; minute -= 60) ShiftDateTimeFnV(&t, 1, kUnitHours);
        t.minute = static_cast<std::uint16_t>(minute);
    } else if (direction == kRoundDown) {
        t.minute = static_cast<std::uint16_t>(step * (t.minute / step));
        t.second = 0;
    }
}

// Formats t by the stored format at formatAt of the record; a format
// whose length word runs past the record is read only up to its end.
void formatInto(std::size_t index, const DateTimeRec& t, std::size_t formatAt)
{
    char* value = objectValue(index);
    if (!value) return;
    const RecordView r = recordAt(index);
    const std::size_t room = formatAt < r.size() ? r.size() - formatAt : 0;
    const std::size_t total = std::min<std::size_t>(r.u16(formatAt), room);
    // The length word, the bytes and a NUL; an empty format stays "\0\0".
    std::string format(std::max<std::size_t>(total, 2) + 1, '\0');
    if (total >= 2) {
        std::memcpy(format.data(), r.bytes().data() + formatAt, total);
        format[0] = static_cast<char>(total & 0xFF);
        format[1] = static_cast<char>(total >> 8);
    }
    const auto* text = reinterpret_cast<const DateFormatText*>(format.data());
    std::string out((GetTimeStrLenFnUW(text) & 0x7FFF) + 1u, '\0');
    const std::uint16_t n = GetTimeStringFnUW(out.data(), t, text, r.u8(kCharsetAt));
    // Dates are texts, never zero-filled: the rest of the buffer is NUL.
    fillText(value, composeState().format.file.entries[index].dataLength, std::string_view(out.data(), n), '\0');
}

bool computedNow(int firstLabel)
{
    return firstLabel || (composeState().CondFlagDW & kEveryLabel);
}

// The offset of a referred period: the referred object's value as a
// number, written into the period's offset text.
void takeReferredOffset(std::size_t index, char* offset)
{
    const auto& entries = composeState().format.file.entries;
    const std::uint16_t ref = recordAt(index).u16(GetFixedPartSizeFnUW(kKindPeriod));
    offset[0] = '\0';
    if (ref == 0 || ref > entries.size()) {
        ReportComposeErrorFnV(kMsgNoSuchObject, index);
        return;
    }
    const char* source = objectValue(ref - 1u);
    if (!source || IsEmptyStrFnB(source, entries[ref - 1u].dataLength)) return;
    const long n = std::strtol(source, nullptr, 10);
    if (n > 99999 || n < -9999) {
        ReportComposeErrorFnV(kMsgPeriodOffset, index);
        return;
    }
    std::snprintf(offset, kOffsetText + 1, "%ld", n);
}

// The shift of a period; beyond what the calendar can reach in one step it
// ends on the last day the records hold.
void shiftPeriod(DateTimeRec& t, long n, std::uint8_t unit)
{
    const bool beyond = n > 32767 || n < -32768 || (unit == kUnitYears && (n > 2000 || n < -2000)) ||
                        (unit == kUnitMonths && (n > 24000 || n < -24000));
    if (!beyond) {
        ShiftDateTimeFnV(&t, static_cast<std::int16_t>(n), unit);
        return;
    }
    t.year = 3999;
    t.month = 12;
    t.day = 31;
    GetDayOfWeekFnV(&t);
}

// The start of a period: the print date, or the date read out of the
// base-date object. False when the base date cannot be read.
bool periodStart(std::size_t index, DateTimeRec& t)
{
    const RecordView r = recordAt(index);
    const auto& entries = composeState().format.file.entries;
    t = composeState().printDate;
    const std::uint16_t base = r.u16(kBaseDateAt);
    if (base == 0) return true;
    if (base > entries.size()) return false;
    const char* text = objectValue(base - 1u);
    if (!text) return false;
    const std::string value(text, ::strnlen(text, entries[base - 1u].dataLength));
    return ParseDateTimeFnSW(&t, value.c_str(), r.u8(kDateLayoutAt), r.u8(kTimeLayoutAt)) >= 0;
}

}  // namespace

void setPrintDateClock(const platform::Clock* clock)
{
    g_clock = clock;
}

void TakePrintDateFnV()
{
    DateTimeRec& d = composeState().printDate;
    if (!g_clock) {
        GetRealTimeFnV(&d);
        return;
    }
    const platform::LocalTime t = g_clock->now();
    auto u = [](int v) { return static_cast<std::uint16_t>(v); };
    d = DateTimeRec{u(t.day), u(t.month), u(t.year), u(t.weekday), u(t.hour), u(t.minute), u(t.second)};
}

void ComposeDateFnV(std::size_t index, int firstLabel)
{
    if (index >= composeState().format.file.entries.size()) return;
    if (composeState().CondFlagDW & kNoDates) {
        if (firstLabel) ClearObjDataFnV(index);
        return;
    }
    if (!computedNow(firstLabel)) return;
    const RecordView r = recordAt(index);
    DateTimeRec t = composeState().printDate;
    roundTime(t, r.u8(kStepAt), r.u8(kRoundAt), false);
    formatInto(index, t, GetFixedPartSizeFnUW(kKindDateTime));
}

void ComposePeriodFnV(std::size_t index, int firstLabel)
{
    const auto& entries = composeState().format.file.entries;
    if (index >= entries.size()) return;
    if (composeState().CondFlagDW & kNoPeriods) {
        if (firstLabel) ClearObjDataFnV(index);
        return;
    }
    char* offset = GetObjDataFnPCH(index);
    if (!offset) return;
    // A referred offset may change with every record, so it is computed
    // for every label.
    if (entries[index].source() == kSourceRefer)
        takeReferredOffset(index, offset);
    else if (!computedNow(firstLabel))
        return;
    DateTimeRec t{};
    if (IsEmptyStrFnB(offset, kOffsetText) || !periodStart(index, t)) {
        ClearObjDataFnV(index);
        return;
    }
    const RecordView r = recordAt(index);
    shiftPeriod(t, std::strtol(offset, nullptr, 10), static_cast<std::uint8_t>((r.u32(0) >> kUnitShift) & 3));
    roundTime(t, r.u8(kStepAt), r.u8(kRoundAt), true);
    formatInto(index, t, GetFixedPartSizeFnUW(kKindPeriod) + kPeriodFormatAt);
}

}  // namespace printengine
