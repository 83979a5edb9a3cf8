// A print library that records every call as one line and answers as
// the test (or benchmark) sets it, keeping what it was sent.
#pragma once

#include "designer/workspace.h"
#include "print.h"

#include <optional>
#include <string>
#include <vector>

namespace designer::testing {

// Every call as one line, and answers set by the test.
struct RecordingLibrary : print::PrintLibrary {
    // Only calls that pass through note land here. density, setDensity, errorCode, colourOutput,
    // rasterFile and the maintenance getters answer silently, so a test that compares the whole
    // list doesn't see them.
    std::vector<std::string> calls;
    // Dots per centimetre: 80 is 8 dots per mm, so a header length of 100 tenths of a millimetre
    // comes to 80 dots. setDensity overwrites it, which lets a test check that the print puts the
    // old value back.
    std::uint16_t printerDensity = 80;
    bool opens = true, isReady = true, colour = false, plugInWaits = true;
    std::int16_t sendResult = 0;
    // errorCode answers this whichever step failed. With 0 the library names no reason and the
    // print falls back to message 40996.
    std::uint16_t error = 40081, qkdMessage = 0, lanMessage = 0;
    std::int32_t flags = 0, param83 = 0;
    // What the send got: the sheet's black pixels per cell corner.
    std::optional<std::vector<std::uint8_t>> sentRows;
    // Describes sentRows and has to go with it to blackAt and blackCount, which take width, depth
    // and row length from it.
    platform::gdi::BitmapDesc sent{};
    // The page of a driver queue: its size and physical offsets in dots.
    platform::gdi::PrinterSpec page{
        .widthDots = 800, .heightDots = 400, .dotsPerMm = 8, .offsetXDots = 0, .offsetYDots = 0};
    std::vector<std::uint8_t> pageRows;
    platform::gdi::BitmapDesc pageDesc{};
    // The header's margins while the library was asked to send.
    std::int16_t marginsWhileSending[2] = {};
    // May stay null; printPageByDriver then skips reading the header's margins.
    Workspace* w = nullptr;

    void note(std::string s) { calls.push_back(std::move(s)); }
    void setCondition(const labelformat::PrintConditionBytes& c) override
    {
        note("condition " + std::to_string(c.printerType));
    }
    std::uint16_t density() override { return printerDensity; }
    void setDensity(std::uint16_t d) override { printerDensity = d; }
    void giveUserWindow(void*) override { note("window"); }
    // The comma notes the call first and then answers, so a refused open is recorded too. ready
    // and the waits work the same way.
    bool open() override { return note("open"), opens; }
    bool ready(std::uint16_t mode) override { return note("ready " + std::to_string(mode)), isReady; }
    std::uint16_t errorCode() override { return error; }
    void feed() override { note("feed"); }
    // Noted as the idle value 0, so the lists of expected calls show where the busy lock is given
    // back.
    void releaseLock() override { note("status 0"); }
    bool colourOutput(std::uint16_t) override { return colour; }
    void primeSingleLabel(const labelformat::FmtHeader&) override { note("prime"); }
    std::int16_t printOne(std::uint16_t copies, platform::gdi::HBITMAP label) override
    {
        // The send is noted and its rows are kept even when sendResult is a failure. getBitmap
        // must come before rowsOf, which sizes its buffer from sent.
        note("send " + std::to_string(copies));
        platform::gdi::getBitmap(label, &sent);
        sentRows = rowsOf(label, sent);
        return sendResult;
    }
    void waitFinished() override { note("wait"); }
    std::uint16_t waitQkd() override { return note("wait QKD"), qkdMessage; }
    std::uint16_t waitRzLan() override { return note("wait RZ-LAN"), lanMessage; }
    bool waitPlugIn() override { return note("wait plug-in"), plugInWaits; }
    std::string plugInErrorText() override { return "paper out"; }
    void showMessage(std::uint16_t n) override { note("message " + std::to_string(n)); }
    void showPrinterError(std::uint16_t n) override { note("printer error " + std::to_string(n)); }
    void showText(const std::string& t) override { note("text " + t); }
    void showNotice(std::uint16_t n, const std::string& extra) override
    {
        note("notice " + std::to_string(n) + " " + extra);
    }
    std::filesystem::path rasterFile() override { return written; }
    std::filesystem::path written = {};
    void close() override { note("close"); }
    bool printPageByDriver(const std::function<void(platform::gdi::HDC)>& draw) override
    {
        note("driver page");
        // Stands in for the queue's own page: the device context is made from page, so a test sets
        // size and offsets there before it prints.
        platform::gdi::HDC dc = platform::gdi::createPrinterDC(page);
        if (w) {
            marginsWhileSending[0] = w->doc.header().leftMargin;
            marginsWhileSending[1] = w->doc.header().topMargin;
        }
        draw(dc);
        // The page's bits belong to the device context, so they are copied into pageRows before
        // deleteDC.
        platform::gdi::HBITMAP bits = platform::gdi::printerPage(dc);
        platform::gdi::getBitmap(bits, &pageDesc);
        pageRows = rowsOf(bits, pageDesc);
        platform::gdi::deleteDC(dc);
        return true;
    }
    std::int32_t maintenanceFlags() override { return flags; }
    std::int32_t maintenanceParam83() override { return param83; }

    static std::vector<std::uint8_t> rowsOf(platform::gdi::HBITMAP b, const platform::gdi::BitmapDesc& d)
    {
        // Whole rows including their padding: row bytes times height. blackAt steps by the same
        // bitmapRowBytes, so the two must change together.
        std::vector<std::uint8_t> bytes(platform::gdi::bitmapRowBytes(d.width, d.bitsPixel) *
                                        static_cast<std::size_t>(d.height));
        platform::gdi::getBitmapBits(b, static_cast<long>(bytes.size()), bytes.data());
        return bytes;
    }
};

// Black at (x, y) of rows as getBitmapBits gives them (1 bit: 0 black;
// deeper: every channel 0).
inline bool blackAt(const std::vector<std::uint8_t>& rows, const platform::gdi::BitmapDesc& d, int x, int y)
{
    // A point outside the bitmap counts as not black, so tests can probe a few dots beside a shape
    // without checking the range first.
    if (x < 0 || y < 0 || x >= d.width || y >= d.height) return false;
    const std::size_t row = static_cast<std::size_t>(y) * platform::gdi::bitmapRowBytes(d.width, d.bitsPixel);
    // The leftmost dot is the high bit: x = 10 is byte 1, mask 0x80 >> 2 = 0x20.
    if (d.bitsPixel == 1) return !(rows[row + x / 8] & (0x80 >> (x % 8)));
    // Byte offset of the pixel: x = 3 at 24 bits is byte 9. Three channel bytes are read, so the
    // depth must be at least 24 bits here.
    const std::size_t px = row + static_cast<std::size_t>(x) * d.bitsPixel / 8;
    return rows[px] == 0 && rows[px + 1] == 0 && rows[px + 2] == 0;
}

inline int blackCount(const std::vector<std::uint8_t>& rows, const platform::gdi::BitmapDesc& d)
{
    int n = 0;
    // Stops at the width in dots, so padding bits at the end of a row are not counted.
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) n += blackAt(rows, d, x, y);
    return n;
}

}  // namespace designer::testing
