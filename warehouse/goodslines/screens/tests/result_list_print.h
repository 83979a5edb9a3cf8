// The list print of a result inquiry as the print engine receives it, for
// the tests of both sides: the recording stand-in's calls as it kept them
// (the engine's code page) turned to UTF-8 by the iconv program rather
// than the program's own conversion, and the list format for the real
// engine, which carries each record's item code as a Code 128 and its lot
// number as a QR Code on a label of its own.
#pragma once

#include "../../tests/result_label_format.h"
#include "platform/testing.h"
#include "warehouse/frame/print_engine.h"

#include "symbol_testing.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

namespace goodslines::testing {

// The fields of a list record, and where the format reads the two symbols.
inline constexpr std::size_t kListFields = 16;
inline constexpr std::size_t kListCodeField = 2;
inline constexpr std::size_t kListLotField = 15;

inline std::vector<std::string> engineCallsByIconv(const platform::testing::TempRoot& root)
{
    void* h = ::dlopen((root.exe() / frame::PrintEngine::kLibraryName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    using Calls = const char* (*)();
    auto* fn = h ? reinterpret_cast<Calls>(::dlsym(h, "YvRecordingCalls")) : nullptr;
    const std::string kept = fn ? std::string(fn()) : std::string();
    if (h) ::dlclose(h);
    const std::string all = platform::testing::iconvProgram("CP932", "UTF-8", kept);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\n', at);
        lines.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    return lines;
}

// The list format: the item code (field 2) as a Code 128, the lot number
// (field 15) as a QR Code, every other field a text.
inline std::string listLabelFormat()
{
    return resultLabelFormat(kListFields, kListLotField, kListCodeField);
}

// The labels the test printer kept: one per lot, in order, each reading
// back the item code and its lot.
inline void expectListLabels(const std::vector<std::filesystem::path>& sent, const std::string& code,
                             const std::vector<std::string>& lots)
{
    ASSERT_EQ(sent.size(), lots.size());
    for (std::size_t l = 0; l < sent.size(); ++l) {
        std::vector<std::string> codes, lot;
        for (const auto& read : cubemark::testing::zbar(sent[l].string()))
            (read.format == "CODE-128" ? codes : lot).push_back(read.text);
        EXPECT_EQ(codes, std::vector<std::string>{code}) << sent[l];
        EXPECT_EQ(lot, std::vector<std::string>{lots[l]}) << sent[l];
    }
}

}  // namespace goodslines::testing
