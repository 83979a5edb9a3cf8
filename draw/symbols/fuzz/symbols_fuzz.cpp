// libFuzzer target: a barcode object record made from the input goes
// through the drawing library's exported symbol drawers (QR Code, PDF417,
// DataMatrix, the linear barcodes and GS1 DataBar, their text) onto a small
// page, and is drawn or refused, never read or written out of bounds and
// never at a cost beyond the page.
//
// Input: one byte choosing the drawer and the head density, the 64-byte
// record, then the data up to a NUL and the Code 128 control string.
#include "draw/barcode_draw.h"
#include "draw/symbols.h"
#include "draw/yvdrw.h"
#include "platform/fuzzing.h"

#include <array>
#include <string>

namespace gdi = platform::gdi;

namespace {

constexpr std::size_t kRecordBytes = 64;

// Head densities in dots per 10 mm: none set, and the printers' 8, 12 and
// 24 dots per mm.
constexpr std::array<std::uint16_t, 4> kDensities = {0, 80, 120, 240};

// A white page of 400 x 400 dots.
struct Page {
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    gdi::HBITMAP bitmap = gdi::createCompatibleBitmap(gdi::getScreenDC(), 400, 400);
    Page()
    {
        gdi::selectObject(dc, bitmap);
        gdi::patBlt(dc, 0, 0, 400, 400, gdi::WHITENESS);
    }
};

using Drawer = std::int16_t (*)(gdi::HDC, std::uint8_t*, const std::string&, const std::string&);

constexpr std::array<Drawer, 5> kDrawers = {
    [](gdi::HDC dc, std::uint8_t* r, const std::string& d, const std::string&) {
        return DrawQrCodeFnSW(dc, r, d.c_str());
    },
    [](gdi::HDC dc, std::uint8_t* r, const std::string& d, const std::string&) {
        return DrawPdfCodeFnSW(dc, r, d.c_str());
    },
    [](gdi::HDC dc, std::uint8_t* r, const std::string& d, const std::string&) {
        return DrawDataMatrixFnSW(dc, r, d.c_str(), 0);
    },
    [](gdi::HDC dc, std::uint8_t* r, const std::string& d, const std::string& c) {
        return DrawBarcodeFnSW(dc, r, d.c_str(), c.c_str());
    },
    [](gdi::HDC dc, std::uint8_t* r, const std::string& d, const std::string&) {
        return DrawBarcodeTextFnSW(dc, r, d.c_str());
    },
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LoadQRMakerDLL();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const platform::fuzzing::DefaultAnswers quiet;
    static const Page page;
    if (size < 1 + kRecordBytes) return 0;
    const std::uint8_t choice = data[0];
    std::array<std::uint8_t, kRecordBytes> record;
    std::copy(data + 1, data + 1 + kRecordBytes, record.begin());
    const std::string rest(reinterpret_cast<const char*>(data + 1 + kRecordBytes), size - 1 - kRecordBytes);
    const std::size_t nul = rest.find('\0');
    const std::string text = rest.substr(0, nul);
    const std::string control = nul == std::string::npos ? std::string() : rest.substr(nul + 1);

    SetHeadDpmFnV(kDensities[(choice >> 4) % kDensities.size()]);
    (void)kDrawers[(choice & 0x0F) % kDrawers.size()](page.dc, record.data(), text, control);
    return 0;
}
