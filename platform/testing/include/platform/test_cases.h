// Tables of cases: every row has a name, which names the CTest test and is
// what a failure prints (not a hex dump of the row).
#pragma once

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace platform::testing {

struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        return info.param.name;
    }
};

}  // namespace platform::testing

// Use beside the row type, in its namespace.
#define WMS_CASE_PRINTS_NAME(Type)                                 \
    [[maybe_unused]] inline void PrintTo(const Type& c, std::ostream* os) \
    {                                                              \
        *os << c.name;                                             \
    }
