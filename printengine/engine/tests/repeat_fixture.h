// The repeat object of a format packed by hand: objects first to last
// (numbers from 1) repeated count times, 10 units apart.
#pragma once

#include "labelformat/tests/fmt_builder.h"

namespace printengine::testing {

inline labelformat::testing::Object repeatObject(std::uint16_t first, std::uint16_t last, std::uint16_t count)
{
    namespace lt = labelformat::testing;
    lt::Object o;
    o.kindSource = lt::ks(28, 0x80);
    o.record = lt::placed(14);
    lt::put16(o.record, 2, first);
    lt::put16(o.record, 4, last);
    lt::put16(o.record, 6, 10);
    lt::put16(o.record, 8, count);
    return o;
}

}  // namespace printengine::testing
