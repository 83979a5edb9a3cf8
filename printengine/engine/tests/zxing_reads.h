// The texts ZXingReader finds of one symbol format in a picture file.
#pragma once

#include "support.h"

#include <sstream>
#include <string>
#include <vector>

namespace printengine::testing {

inline std::vector<std::string> zxingAs(const std::string& format, const std::string& path)
{
    const auto run = draw::barcode::testing::runTool("ZXingReader", {"-format", format, path});
    std::vector<std::string> texts;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find('"'), close = line.rfind('"');
        if (line.rfind("Text:", 0) == 0 && open != close) texts.push_back(line.substr(open + 1, close - open - 1));
    }
    return texts;
}

}  // namespace printengine::testing
