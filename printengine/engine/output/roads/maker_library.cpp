/*
 * Prints a label through the maker's shared library. PostekPrintOneLabelFnSW reads the label's
 * one-bit rows, postekRaster turns them for the printer, and G2108PrintLabelFnBL binds the library
 * afresh, then drives it from open port to closed port with the settings held in the engine's
 * output state. Function-local statics carry what outlives a call: the folder override, the wait,
 * and a flag for a failed bind, which PostekLastErrorFnUW turns into a message until the next
 * label clears it.
 */
#include "maker_library.h"

#include "common/yvlib.h"
#include "dispatch.h"
#include "later_steps.h"
#include "mono_label.h"
#include "output_state.h"
#include "plugin_host.h"
#include "settings.h"
#include "text_helpers.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

constexpr const char* kSection = "Print Condition";
constexpr const char* kPortKey = "G2108_WINNAME";
constexpr const char* kDefaultPort = "POSTEK G-2108";
constexpr std::uint32_t kLongestPortName = 50;
constexpr std::uint16_t kMostDarkness = 20, kHighestSpeed = 102;
constexpr std::uint32_t kFillOrderMask = 0xC;  // both bits: filled from the bottom right

std::filesystem::path& folderOverride()
{
    static std::filesystem::path folder;
    return folder;
}

// The wait after each label, reread whenever the library is bound.
std::int32_t& waitTime()
{
    static std::int32_t ms = -1;
    return ms;
}

// The label that failed last: the library or an entry point was missing.
bool& lastLabelFailed()
{
    static bool failed = false;
    return failed;
}

// Every entry point the engine calls, by its exported name.
template <class F>
struct Entry {
    const char* name;
    F PostekLibTable::*slot;
};

// A missing symbol leaves its slot null, and only the first missing name is kept for the message.
// The cast takes the signature from PostekLibTable: dlsym looks up names, not parameters, so the
// declarations there must match the library's.
template <class F>
bool find(void* handle, PostekLibTable& table, const Entry<F>& e, std::string& missing)
{
    table.*e.slot = reinterpret_cast<F>(::dlsym(handle, e.name));
    if (!(table.*e.slot) && missing.empty()) missing = e.name;
    return table.*e.slot != nullptr;
}

// The comma fold runs left to right and goes on after a miss, so the name returned is the first
// missing one in the caller's order; empty means that all were found.
template <class... F>
std::string lookUp(void* handle, PostekLibTable& table, const Entry<F>&... entries)
{
    std::string missing;
    (find(handle, table, entries, missing), ...);
    return missing;
}

// A slot added to PostekLibTable needs its entry here too; without it the bind still succeeds and
// the slot stays null when a label calls it.
std::string lookUpAll(void* handle, PostekLibTable& t)
{
    using T = PostekLibTable;
    return lookUp(handle, t, Entry<decltype(T::OpenPort)>{"OpenPort", &T::OpenPort},
                  Entry<decltype(T::PTK_ClearBuffer)>{"PTK_ClearBuffer", &T::PTK_ClearBuffer},
                  Entry<decltype(T::PTK_SetPrinterState)>{"PTK_SetPrinterState", &T::PTK_SetPrinterState},
                  Entry<decltype(T::PTK_SetDirection)>{"PTK_SetDirection", &T::PTK_SetDirection},
                  Entry<decltype(T::PTK_SetCoordinateOrigin)>{"PTK_SetCoordinateOrigin", &T::PTK_SetCoordinateOrigin},
                  Entry<decltype(T::PTK_SetPrintSpeed)>{"PTK_SetPrintSpeed", &T::PTK_SetPrintSpeed},
                  Entry<decltype(T::PTK_SetDarkness)>{"PTK_SetDarkness", &T::PTK_SetDarkness},
                  Entry<decltype(T::PTK_SetLabelHeight)>{"PTK_SetLabelHeight", &T::PTK_SetLabelHeight},
                  Entry<decltype(T::PTK_SetLabelWidth)>{"PTK_SetLabelWidth", &T::PTK_SetLabelWidth},
                  Entry<decltype(T::PTK_DrawBinGraphics)>{"PTK_DrawBinGraphics", &T::PTK_DrawBinGraphics},
                  Entry<decltype(T::GetErrState)>{"GetErrState", &T::GetErrState},
                  Entry<decltype(T::PTK_PrintLabel)>{"PTK_PrintLabel", &T::PTK_PrintLabel},
                  Entry<decltype(T::ClosePort)>{"ClosePort", &T::ClosePort});
}

void refuse(const std::string& what)
{
    LogFnV("IF", "printer library %s", what.c_str());
    notAvailable(what.c_str());
}

// Negative lengths become 0, because the library's parameters are unsigned: with 32 bits, -1 would
// arrive as 4294967295.
unsigned dots(std::int32_t tenthsMm)
{
    return static_cast<unsigned>(std::max<std::int16_t>(PrtMmToDotFnSW(static_cast<std::int16_t>(tenthsMm)), 0));
}

// Swaps nibbles, then pairs, then single bits: 0x16 becomes 0x61, then 0x94, and at last 0x68.
std::uint8_t reversedBits(std::uint8_t b)
{
    b = static_cast<std::uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<std::uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<std::uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

}  // namespace

std::filesystem::path postekLibFolder()
{
    if (!folderOverride().empty()) return folderOverride();
    // The engine's own folder: a bare name would let the loader's search
    // path (or the current folder) choose which code prints.
    return plugInFolder();
}

void setPostekLibFolder(const std::filesystem::path& folder)
{
    folderOverride() = folder;
}

// Numbers 0 and 1 share the plain key; from 2 on the suffix runs one behind the number, so printer
// 2 reads G2108_WINNAME_1.
std::string postekPortKey(std::uint8_t printerNumber)
{
    if (printerNumber <= 1) return kPortKey;
    return std::string(kPortKey) + "_" + std::to_string(printerNumber - 1);
}

// A speed equal to a limit already belongs to the next step: 29 gives 2, 30 gives 3, and 80 or
// more runs off the table to 6.
unsigned postekSpeedStep(std::uint16_t speed)
{
    static constexpr std::uint16_t kStepBelow[] = {15, 30, 45, 60, 80};
    unsigned step = 1;
    for (const std::uint16_t limit : kStepBelow) {
        if (speed < limit) return step;
        ++step;
    }
    return step;
}

// Fills a local table and copies it out only when complete, so a failed bind leaves the caller's
// table as it was. On success the handle stays open, and a later dlopen of the same file just
// raises its reference count.
int BindPostekLibFnBL(PostekLibTable* table, const char* libraryName)
{
    waitTime() = settings::integer(kSection, "G2108_WAITTIME", -1);
    const std::filesystem::path path = postekLibFolder() / libraryName;
    // RTLD_NOW makes an unresolved function fail here and not in the middle of a label; RTLD_LOCAL
    // keeps the library's plain names, such as OpenPort, from resolving symbols of libraries
    // loaded later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        refuse(path.string() + " cannot be loaded");
        return 0;
    }
    PostekLibTable found;
    found.handle = handle;
    if (const std::string missing = lookUpAll(handle, found); !missing.empty()) {
        ::dlclose(handle);
        refuse(path.string() + " has no entry point " + missing);
        return 0;
    }
    *table = found;
    return 1;
}

int G2108PrintLabelFnBL(std::uint16_t, const std::uint8_t* image, std::uint16_t bytesPerRow, std::uint16_t rows,
                        std::uint16_t copies, std::uint8_t printerNumber)
{
    OutputState& s = outputState();
    const char* fallback = printerNumber <= 1 ? kDefaultPort : "";
    const std::string port =
        settings::text(kSection, postekPortKey(printerNumber).c_str(), fallback, kLongestPortName + 1);
    PostekLibTable t;
    if (!BindPostekLibFnBL(&t, kPostekLibName)) return 0;
    const labelformat::FmtHeader& h = s.format.file.header;
    // The library's results say nothing the engine could act on: no status
    // is read from these printers.
    t.OpenPort(port.c_str());
    t.PTK_ClearBuffer();
    t.PTK_SetPrinterState('D');
    t.PTK_SetDirection((h.formatFlags & kFillOrderMask) == kFillOrderMask ? 'B' : 'T');
    t.PTK_SetCoordinateOrigin(dots(h.leftMargin), dots(h.topMargin));
    PrintCondition& c = s.condition;
    // The reference is to the shared condition, so the limits outlast this label: a contrast of 25
    // is stored as 20.
    c.contrast = std::min(c.contrast, kMostDarkness);
    c.speed = std::min(c.speed, kHighestSpeed);
    t.PTK_SetPrintSpeed(postekSpeedStep(c.speed));
    t.PTK_SetDarkness(c.contrast);
    t.PTK_SetLabelHeight(dots(h.sheetHeight), dots(h.labelGap));
    t.PTK_SetLabelWidth(dots(h.sheetWidth));
    t.PTK_DrawBinGraphics(0, 0, bytesPerRow, rows, reinterpret_cast<const char*>(image));
    t.GetErrState();
    t.PTK_PrintLabel(1, copies);
    t.ClosePort();
    if (waitTime() >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(waitTime()));
    return 1;
}

// bitmapRows must hold height rows of bitmapRowBytes(width, 1) bytes each. Row order and byte
// order are both reversed, and reversedBits finishes the turn within the byte: with 3 rows of 4
// bytes, output byte 0 comes from input byte 11.
std::vector<std::uint8_t> postekRaster(const std::vector<std::uint8_t>& bitmapRows, std::int32_t width,
                                       std::int32_t height, bool oldVersion)
{
    const std::size_t rowBytes = gdi::bitmapRowBytes(width, 1);
    std::vector<std::uint8_t> out(rowBytes * static_cast<std::size_t>(height));
    const int partial = width % 16;
    const auto mask = static_cast<std::uint16_t>(partial ? (1u << (16 - partial)) - 1 : 0);
    for (std::int32_t y = 0; y < height; ++y) {
        // Turned by 180 degrees: the last row first, each row from its end.
        const std::uint8_t* from = bitmapRows.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        std::uint8_t* to = out.data() + static_cast<std::size_t>(y) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const std::uint8_t b = reversedBits(from[rowBytes - 1 - i]);
            to[i] = oldVersion ? static_cast<std::uint8_t>(~b) : b;
        }
        if (partial) {
            to[0] ^= static_cast<std::uint8_t>(mask >> 8);
            to[1] ^= static_cast<std::uint8_t>(mask & 0xFF);
            if (!oldVersion) {
                to[0] = static_cast<std::uint8_t>(~to[0]);
                to[1] = static_cast<std::uint8_t>(~to[1]);
            }
        }
    }
    return out;
}

std::int16_t PostekPrintOneLabelFnSW(std::uint16_t copies, gdi::HBITMAP label)
{
    OutputState& s = outputState();
    gdi::BitmapDesc d;
    // Cleared before any early return, so that an earlier label's failure is not reported for this
    // one.
    lastLabelFailed() = false;
    // Has to live until the bits are read, since a copy it made is deleted with it. The rows come
    // from mono.get(), not from label, which may be deeper than one bit.
    const MonoLabel mono(label);
    if (!mono.get() || !gdi::getBitmap(mono.get(), &d) || d.width <= 0 || d.height <= 0) return 0;
    std::vector<std::uint8_t> rows(gdi::bitmapRowBytes(d.width, 1) * static_cast<std::size_t>(d.height));
    if (gdi::getBitmapBits(mono.get(), static_cast<long>(rows.size()), rows.data()) <= 0) return 0;
    const bool oldVersion = settings::integer(kSection, "IsOldVersion", 0) != 0;
    const std::vector<std::uint8_t> raster = postekRaster(rows, d.width, d.height, oldVersion);
    const auto rowBytes = static_cast<std::uint16_t>(gdi::bitmapRowBytes(d.width, 1));
    if (!G2108PrintLabelFnBL(s.printData.port, raster.data(), rowBytes, static_cast<std::uint16_t>(d.height), copies,
                             s.condition.printerNo)) {
        // Not handed over: the label did not print, and the error
        // confirmation can say why.
        lastLabelFailed() = true;
        return -1;
    }
    // Reached only when the library was given the label with all its copies, so none are left to
    // print.
    s.RemainNumUW = 0;
    return 0;
}

std::uint16_t PostekLastErrorFnUW()
{
    return lastLabelFailed() ? kMsgNotAvailable : 0;
}

namespace {

std::int16_t makerPrintOne(RoadContext&, std::uint16_t copies, platform::gdi::HBITMAP label)
{
    return PostekPrintOneLabelFnSW(copies, label);
}

std::uint16_t makerLastError(RoadContext&)
{
    return PostekLastErrorFnUW();
}

}  // namespace

// The maker's library takes the label and reports nothing: no status,
// feed or cut either.
const RoadOps kMakerLibraryRoad{.printOne = makerPrintOne, .lastError = makerLastError};

}  // namespace printengine
