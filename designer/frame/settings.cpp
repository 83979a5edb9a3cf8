/*
 * Turns the designer's settings into INI text and back. Window and label values are each packed
 * into one string with # between the numbers; the parse functions put defaults in place of missing
 * or unusable numbers, and the format functions write the same order. The read and write functions
 * add section, key and file. A label is kept in dots in memory, so its reader and writer both need
 * the density.
 */
#include "designer/settings.h"

#include "common/yvlib.h"

#include <cstdio>

namespace designer {

namespace {

const char* iniOf(const std::string& ini)
{
    return ini.empty() ? MQLGetIniFileName() : ini.c_str();
}

std::string profileString(const char* section, const char* key, const std::string& ini, const char* fallback = "")
{
    char buffer[256] = {};
    GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, iniOf(ini));
    return buffer;
}

constexpr const char* kWindowSize = "Window Size";
constexpr const char* kPrintCondition = "Print Condition";

}  // namespace

WindowSettings parseFmtWin(std::string_view text)
{
    // A string_view need not end in a null, which sscanf relies on.
    const std::string copy(text);
    // A value sscanf does not reach stays 0 and so meets its default below: "10#20#800#600" gives
    // canvas share 0.8, two palette columns, grid pitches of 10 and a move step of 2.
    int left = 0, top = 0, width = 0, height = 0, columns = 0, gridX = 0, gridY = 0, moveStep = 0;
    double zoom = 0, share = 0;
    unsigned flags = 0;
    // The move step rides behind the grid pitches: a reader of the first
    // ten values passes it by.
    std::sscanf(copy.c_str(), "%d#%d#%d#%d#%lf#%lf#%x#%d#%d#%d#%d", &left, &top, &width, &height, &zoom, &share,
                &flags, &columns, &gridX, &gridY, &moveStep);
    WindowSettings s;
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    s.zoom = zoom < 0 ? 0 : zoom;
    s.canvasShare = share > 0 && share < 1 ? share : 0.8;
    s.flags = static_cast<std::uint16_t>(flags);
    s.paletteColumns = columns == 0 || columns > 10 ? 2 : columns;
    s.gridX = gridX <= 0 || gridX > 100 ? 10 : gridX;
    s.gridY = gridY <= 0 || gridY > 100 ? 10 : gridY;
    s.moveStep = moveStep <= 0 || moveStep > 100 ? 2 : moveStep;
    return s;
}

std::string formatFmtWin(const WindowSettings& s)
{
    char text[256];
    std::snprintf(text, sizeof text, "%d#%d#%d#%d#%lf#%lf#%04X#%d#%d#%d#%d", s.left, s.top, s.width, s.height, s.zoom,
                  s.canvasShare, static_cast<unsigned>(s.flags), s.paletteColumns, s.gridX, s.gridY, s.moveStep);
    return text;
}

LabelSize parseLabelSize(std::string_view text, int density)
{
    const std::string copy(text);
    int width = 0, height = 0, gap = 0;
    const int read = std::sscanf(copy.c_str(), "%d#%d#%d", &width, &height, &gap);
    if (read < 1 || width == 0) width = 128;
    if (read < 2 || height == 0) height = 60;
    // A gap of 0 in the text is kept, unlike a width or height of 0.
    if (read < 3) gap = 2;
    // With density 8 the defaults 128, 60 and 2 give 102 dots (1024 / 10 without its fraction), 48
    // dots and 20 tenths.
    return {.widthDots = width * density / 10, .heightDots = height * density / 10, .gapTenths = gap * 10};
}

std::string formatLabelSize(const LabelSize& s, int density)
{
    if (density <= 0) density = 1;
    char text[64];
    // Multiplying first keeps the fraction until the one division: 48 dots at density 8 are 480 /
    // 8 = 60.
    std::snprintf(text, sizeof text, "%d#%d#%d", s.widthDots * 10 / density, s.heightDots * 10 / density,
                  s.gapTenths / 10);
    return text;
}

WindowSettings readWindowSettings(const std::string& ini)
{
    const std::string text = profileString(kWindowSize, "FmtWin", ini);
    if (text.empty()) return {};
    return parseFmtWin(text);
}

bool writeWindowSettings(const WindowSettings& s, const std::string& ini)
{
    return WritePrivateProfileString(kWindowSize, "FmtWin", formatFmtWin(s).c_str(), iniOf(ini)) != 0;
}

LabelSize readLabelSize(int density, const std::string& ini)
{
    // An absent key gives empty text; sscanf then returns EOF, below 1, and all three defaults
    // apply.
    return parseLabelSize(profileString(kPrintCondition, "LabelSize", ini), density);
}

bool writeLabelSize(const LabelSize& s, int density, const std::string& ini)
{
    return WritePrivateProfileString(kPrintCondition, "LabelSize", formatLabelSize(s, density).c_str(), iniOf(ini)) !=
           0;
}

SystemSettings readSystemSettings(const std::string& ini)
{
    SystemSettings s;
    s.multiWindow = GetPrivateProfileInt("System Data", "MultiWindow", 0, iniOf(ini));
    s.printLine = GetPrivateProfileInt("System Data", "PrintLine", 100, iniOf(ini));
    s.fixLang = GetPrivateProfileInt("System Data", "FixLang", 1, iniOf(ini));
    s.helpFile = profileString("Help Path", "FmtHelp", ini);
    return s;
}

std::string readToolCommand(const char* key, const std::string& ini)
{
    return profileString("Tool Path", key, ini);
}

}  // namespace designer
