// Helpers of the barcode tests: bars as module text, a plain 1-bit PNG of
// the bars, and running the outside tools that check them.
#pragma once

#include "draw/barcode.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace draw::barcode::testing {

// '1' per bar module, '0' per space module, with narrow and wide widths of
// m; quiet zones included.
std::string moduleText(const Symbol& s, Metrics m);
// Without the spaces at both ends (quiet zones, the customer barcode's
// empty slots).
std::string withoutOuterSpaces(const std::string& modules);
// The four-state bars as zint dumps them: the top row (long and upper
// bars), the middle row (every bar), the bottom row (long and lower bars).
std::array<std::string, 3> fourStateRows(const Symbol& s);

struct ToolRun {
    int exitCode = -1;
    std::string out;
};
// Runs a program with arguments (no shell), stdout captured.
ToolRun runTool(const std::string& program, const std::vector<std::string>& args);
// Empty when the program is on PATH, else what to install.
std::string missingTool(const std::string& program, const std::string& package);

// Draws the bars at the given dot widths, height dots high, with margin
// white dots around them, as a 1-bit PNG.
void writePng(const Symbol& s, Metrics m, const std::filesystem::path& file, int height = 60, int margin = 30);

// Bytes of a hex dump ("41 42 43") as text.
std::string fromHex(const std::string& hex);

}  // namespace draw::barcode::testing
