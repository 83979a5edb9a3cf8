// The designer's window settings in MARQUILL.INI: "Window Size" FmtWin
// and "Print Condition" LabelSize, read and written in their exact text
// forms through the common library's profile calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace designer {

struct WindowSettings {
    int left = 0, top = 0, width = 0, height = 0;  // the normal placement, pixels
    double zoom = 0.5;                             // 0: fit the window
    double canvasShare = 0.8;
    std::uint16_t flags = 0;  // bit 0 grid shown, bit 1 snapping, bit 15 maximised
    int paletteColumns = 2;
    int gridX = 10, gridY = 10;  // 0.1 mm
    int moveStep = 2;            // 0.1 mm, the arrow keys' step (1-100)

    bool maximised() const { return flags & 0x8000; }
};

// Values missing from the text count as 0; the limits of each field hold.
WindowSettings parseFmtWin(std::string_view text);
std::string formatFmtWin(const WindowSettings& s);

// The label size as the frame keeps it: width and height in dots, the gap
// in 0.1 mm.
struct LabelSize {
    int widthDots = 0, heightDots = 0;
    int gapTenths = 0;
};
LabelSize parseLabelSize(std::string_view text, int density);
std::string formatLabelSize(const LabelSize& s, int density);

// The settings file through the common library (ini: MQLGetIniFileName
// when empty). A missing FmtWin gives the defaults.
WindowSettings readWindowSettings(const std::string& ini = {});
bool writeWindowSettings(const WindowSettings& s, const std::string& ini = {});
LabelSize readLabelSize(int density, const std::string& ini = {});
bool writeLabelSize(const LabelSize& s, int density, const std::string& ini = {});

// "System Data" and the other keys the frame reads at start.
struct SystemSettings {
    int multiWindow = 0;
    int printLine = 100;
    int fixLang = 1;
    std::string helpFile;  // "Help Path" FmtHelp
};
SystemSettings readSystemSettings(const std::string& ini = {});
// "Tool Path" key: Dbs, Img, Bth, RDB or Prt; at most 255 characters.
std::string readToolCommand(const char* key, const std::string& ini = {});

}  // namespace designer
