#include "composed_values.h"

#include "state.h"
#include "value_pool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace printengine {

using namespace labelformat;

namespace {

constexpr std::uint32_t kNumberStyleBits = 0x1C;

}  // namespace

std::size_t objectCount()
{
    return state().format.file.entries.size();
}

const FmtObjectEntry& entryAt(std::size_t row)
{
    return state().format.file.entries[row];
}

RecordView recordAt(std::size_t row)
{
    const FmtObjectEntry& e = entryAt(row);
    return RecordView(state().format.file.data, e.recordOffset, e.recordSize);
}

std::string_view valueText(std::size_t row)
{
    const char* value = objectValue(row);
    if (!value) return {};
    return {value, strnlen(value, entryAt(row).dataLength)};
}

std::uint16_t valueWidth(std::size_t row)
{
    return std::min(entryAt(row).dataLength, kMostValueLength);
}

std::uint16_t dataWidth(std::size_t row)
{
    return entryAt(row).kind() == kKindPeriod ? kPeriodOffsetLength : valueWidth(row);
}

bool zeroFilled(std::size_t row)
{
    const std::uint8_t kind = entryAt(row).kind();
    return kind >= kKindCounter && kind <= kKindUnitNumber && (recordAt(row).u32(0) & kNumberStyleBits) == 0;
}

double valueNumber(std::size_t row)
{
    return std::atof(std::string(valueText(row)).c_str());
}

}  // namespace printengine
