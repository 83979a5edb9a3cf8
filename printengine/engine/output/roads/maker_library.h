// Printer types 17 and 18 print through their maker's own library
// (libWINPSK.so beside the engine): the label image goes over as binary
// graphics with the port, the settings and the label's geometry.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace printengine {

// The library's entry points that a label calls, each looked up by its
// exported name. The library stays loaded once bound.
struct PostekLibTable {
    void* handle = nullptr;
    int (*OpenPort)(const char* port) = nullptr;
    int (*PTK_ClearBuffer)() = nullptr;
    int (*PTK_SetPrinterState)(char state) = nullptr;
    int (*PTK_SetDirection)(char direction) = nullptr;
    int (*PTK_SetCoordinateOrigin)(unsigned x, unsigned y) = nullptr;
    int (*PTK_SetPrintSpeed)(unsigned step) = nullptr;
    int (*PTK_SetDarkness)(unsigned darkness) = nullptr;
    int (*PTK_SetLabelHeight)(unsigned length, unsigned gap) = nullptr;
    int (*PTK_SetLabelWidth)(unsigned width) = nullptr;
    int (*PTK_DrawBinGraphics)(unsigned x, unsigned y, unsigned bytesPerRow, unsigned rows,
                               const char* image) = nullptr;
    int (*GetErrState)() = nullptr;
    int (*PTK_PrintLabel)(unsigned sets, unsigned copies) = nullptr;
    int (*ClosePort)() = nullptr;
};

inline constexpr const char* kPostekLibName = "libWINPSK.so";

// Where the maker's library is opened from: the engine's own folder,
// always by its full path, unless a test names another folder.
std::filesystem::path postekLibFolder();
void setPostekLibFolder(const std::filesystem::path& folder);

// 1 with every entry point of the table found, 0 when the library or one
// of them is missing (the message names which).
int BindPostekLibFnBL(PostekLibTable* table, const char* libraryName);
// One label: 1 when the library took it, 0 when it could not be bound.
// ioPort is not used; printerNumber is that of the format's condition.
int G2108PrintLabelFnBL(std::uint16_t ioPort, const std::uint8_t* image, std::uint16_t bytesPerRow, std::uint16_t rows,
                        std::uint16_t copies, std::uint8_t printerNumber);

// The port name of a printer number: its settings key and the default.
std::string postekPortKey(std::uint8_t printerNumber);
// The speed step 1-6 that a print condition's speed sends.
unsigned postekSpeedStep(std::uint16_t speed);
// The rows these printers take from the label's rows (16-bit words, top
// first): turned by 180 degrees, each byte's bits reversed, the bits past
// the width masked; every byte inverted for the old firmware.
std::vector<std::uint8_t> postekRaster(const std::vector<std::uint8_t>& bitmapRows, std::int32_t width,
                                       std::int32_t height, bool oldVersion);

// The dispatch road of the two types: one label with its copies (0 sent,
// -1 not handed over), and the message of the last label's failure.
std::int16_t PostekPrintOneLabelFnSW(std::uint16_t copies, platform::gdi::HBITMAP label);
std::uint16_t PostekLastErrorFnUW();

}  // namespace printengine
