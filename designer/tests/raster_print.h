// A saved format printed by the engine to the raster output (type 170):
// the raster's bytes, empty when the engine refused it.
#pragma once

#include "printengine/yvbprdll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace designer::testing {

inline std::string printedRaster(const std::filesystem::path& saved)
{
    if (YvOpenDezDll(nullptr, nullptr) != 1) {
        ADD_FAILURE() << "the engine did not open";
        return {};
    }
    std::string raster;
    std::int32_t size = 0;
    if (YvSetFmtDbs(saved.string().c_str(), 0) != 0) {
        ADD_FAILURE() << "the engine did not load " << saved;
    } else {
        EXPECT_EQ(YvGetDELImage(2, nullptr, &size), -1) << "only asking for the size";
        raster.assign(static_cast<std::size_t>(std::max(size, 0)), '\0');
        if (YvGetDELImage(2, raster.data(), &size) != 0) {
            ADD_FAILURE() << "the engine printed no raster of " << saved;
            raster.clear();
        }
    }
    YvCloseDezDll();
    return raster;
}

}  // namespace designer::testing
