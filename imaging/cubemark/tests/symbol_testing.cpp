/*
 * Builds symbol requests, turns label pictures into PNG pages, and reads symbols or modules back
 * from the printed output of command-line tools. Both writePng forms draw through page, and the
 * file they save is what zbar and zxing hand to their tools. Those two and zintDump parse the
 * output line by line, so a tool that prints nothing gives an empty list. isTurnOf needs no tool:
 * it unpacks two one-bit DIBs and compares them dot by dot.
 */
#include "symbol_testing.h"

#include "platform/gdi/picture.h"
#include "support.h"

#include <algorithm>
#include <sstream>

namespace cubemark::testing {
namespace {

namespace gdi = platform::gdi;
using draw::barcode::testing::missingTool;
using draw::barcode::testing::runTool;

// A white 32-bit page with the picture drawn at (margin, margin).
template <class Draw>
bool page(int width, int height, int margin, const std::string& path, Draw draw)
{
    gdi::HDC dc = gdi::createCompatibleDC(nullptr);
    // Made compatible with the screen, not with dc: a new memory DC holds a one-bit bitmap, and a
    // bitmap made to match it would be one-bit too.
    gdi::HBITMAP pageBitmap = gdi::createCompatibleBitmap(gdi::getScreenDC(), width + 2 * margin, height + 2 * margin);
    gdi::HBITMAP old = gdi::selectObject(dc, pageBitmap);
    // The callers draw with SRCAND, which shows the picture unchanged only over white. A 100-dot
    // width with margin 40 gives a page 180 wide.
    gdi::patBlt(dc, 0, 0, width + 2 * margin, height + 2 * margin, gdi::WHITENESS);
    draw(dc);
    // The page bitmap leaves the DC before it is saved and deleted, as GDI does not delete a
    // bitmap that is still selected.
    gdi::selectObject(dc, old);
    gdi::deleteDC(dc);
    const bool ok = gdi::savePng(pageBitmap, path);
    gdi::deleteObject(pageBitmap);
    return ok;
}

std::string valueAfterColon(const std::string& line, size_t colon)
{
    // A line that ends at the colon, or has only spaces after it, gives an empty value.
    const size_t v = line.find_first_not_of(' ', colon + 1);
    return v == std::string::npos ? "" : line.substr(v);
}

}  // namespace

std::vector<std::uint8_t> makeRequest(const request::Layout& layout, std::string_view data,
                                      std::initializer_list<Field> fields)
{
    std::vector<std::uint8_t> b(layout.size());
    for (const Field& f : fields) {
        // A width other than 1, 2 or 4 writes nothing, and the field stays zero.
        if (f.bytes == 1) b[f.at] = std::uint8_t(f.value);
        if (f.bytes == 2) request::put16(b.data(), f.at, f.value);
        if (f.bytes == 4) request::put32(b.data(), f.at, f.value);
    }
    // Data longer than kMaxDataBytes is cut there. It is copied after the fields, so it wins where
    // the two overlap.
    std::copy_n(data.begin(), std::min(data.size(), request::kMaxDataBytes), b.begin() + std::ptrdiff_t(layout.data()));
    return b;
}

std::string missingReaders()
{
    return missingTool("zbarimg", "zbar-tools") + missingTool("ZXingReader", "zxing-cpp-tools");
}

std::vector<Read> zbar(const std::string& png)
{
    const auto run = runTool("zbarimg", {"-q", png});
    std::vector<Read> found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // Split at the first colon only, so "QR-Code:A:B" gives the format "QR-Code" and the text
        // "A:B".
        const size_t colon = line.find(':');
        if (colon != std::string::npos) found.push_back({line.substr(0, colon), line.substr(colon + 1)});
    }
    return found;
}

std::vector<std::string> zbarTexts(const std::string& picture)
{
    std::vector<std::string> texts;
    for (const Read& r : zbar(picture)) texts.push_back(r.text);
    // Sorted so that a test need not know the order in which symbols are found; equal texts all
    // stay.
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<Read> zxing(const std::string& png)
{
    const auto run = runTool("ZXingReader", {png});
    std::vector<Read> found;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon);
        std::string value = valueAfterColon(line, colon);
        // A Text line opens a new entry and a later Format line completes it, so a Format line
        // before the first Text is ignored.
        if (key == "Text") {
            // Quoted: "text"
            if (value.size() >= 2) value = value.substr(1, value.size() - 2);
            found.push_back({"", value});
        } else if (key == "Format" && !found.empty()) {
            found.back().format = value;
        }
    }
    return found;
}

bool writePng(platform::HGLOBAL packedDib, const std::string& path, int margin)
{
    const void* bytes = platform::globalLock(packedDib);
    const auto dib = gdi::parsePackedDib(bytes, platform::globalSize(packedDib));
    bool ok = false;
    if (dib) {
        const auto& h = dib->info.header;
        ok = page(h.width, h.height, margin, path, [&](gdi::HDC dc) {
            // dib->bits is still read here, so the block stays locked until page has returned. It
            // is not freed; that remains with the caller.
            gdi::stretchDIBits(dc, margin, margin, h.width, h.height, 0, 0, h.width, h.height, dib->bits, dib->info,
                               gdi::DIB_RGB_COLORS, gdi::SRCAND);
        });
    }
    platform::globalUnlock(packedDib);
    return ok;
}

bool writePng(gdi::HBITMAP bitmap, const std::string& path, int margin)
{
    gdi::BitmapDesc d;
    if (!gdi::getBitmap(bitmap, &d)) return false;
    return page(d.width, d.height, margin, path, [&](gdi::HDC dc) {
        gdi::HDC src = gdi::createCompatibleDC(nullptr);
        gdi::HBITMAP old = gdi::selectObject(src, bitmap);
        gdi::bitBlt(dc, margin, margin, d.width, d.height, src, 0, 0, gdi::SRCAND);
        // Puts the caller's bitmap back out of the DC, so that it can be selected or deleted
        // afterwards.
        gdi::selectObject(src, old);
        gdi::deleteDC(src);
    });
}

namespace {
// Dark pixels of a one-bit packed DIB, top-down.
struct Dots {
    int width = 0, height = 0;
    std::vector<bool> dark;
    // Leaves the block allocated. A block that does not parse, or is not one-bit, leaves dark
    // empty, which isTurnOf takes as no match.
    explicit Dots(platform::HGLOBAL block)
    {
        const auto dib = gdi::parsePackedDib(platform::globalLock(block), platform::globalSize(block));
        if (dib && dib->info.header.bitCount == 1) {
            width = dib->info.header.width, height = dib->info.header.height;
            const std::uint32_t row = gdi::dibRowBytes(width, 1);
            // DIB rows are stored bottom-up, so y = 0 reads the last one. The leftmost dot is the
            // top bit: x = 10 is byte 1, shifted by 5. A set bit is light, hence the negation.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    dark.push_back(!((dib->bits[std::size_t(height - 1 - y) * row + (x >> 3)] >> (7 - (x & 7))) & 1));
        }
        platform::globalUnlock(block);
    }
    bool at(int x, int y) const { return dark[std::size_t(y) * width + x]; }
};
}  // namespace

bool isTurnOf(platform::HGLOBAL picture, platform::HGLOBAL upright, int quarters)
{
    const Dots p(picture), u(upright);
    // Only the dot counts are compared here; a wrong shape is caught by the bounds test in the
    // loop.
    if (u.dark.empty() || p.dark.size() != u.dark.size()) return false;
    for (int y = 0; y < u.height; ++y)
        for (int x = 0; x < u.width; ++x) {
            int tx = x, ty = y;
            // In a 4 x 3 upright picture, dot (0, 0) goes to (2, 0), the top right corner of the 3
            // x 4 result.
            if (quarters == 1) tx = u.height - 1 - y, ty = x;
            if (quarters == 2) tx = u.width - 1 - x, ty = u.height - 1 - y;
            if (quarters == 3) tx = y, ty = u.width - 1 - x;
            if (tx >= p.width || ty >= p.height || p.at(tx, ty) != u.at(x, y)) return false;
        }
    return true;
}

std::vector<std::string> zintDump(int symbology, const std::string& data, const std::vector<std::string>& options,
                                  int columns)
{
    std::vector<std::string> args = {"-b", std::to_string(symbology), "--dump", "-d", data};
    args.insert(args.end(), options.begin(), options.end());
    const auto run = runTool("zint", args);
    std::vector<std::string> rows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::string bits;
        for (char c : line) {
            if (c == ' ') continue;
            // Each character is one hex digit for four modules, top bit first: "A" becomes 1010.
            // Anything that is not a hex digit makes stoi throw.
            const int v = std::stoi(std::string(1, c), nullptr, 16);
            for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
        }
        // Whole digits can run past the symbol's edge: 30 columns take 8 digits, or 32 bits, and
        // the last two are cut off.
        if (!bits.empty()) rows.push_back(bits.substr(0, std::size_t(columns)));
    }
    return rows;
}

}  // namespace cubemark::testing
