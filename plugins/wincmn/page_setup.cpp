/*
 * Reads and writes the header members the Windows printer needs and derives a document's page from
 * them. formatFields copies them out of the raw bytes, and pageSetup picks the sheet from that
 * copy: in mm for the drawing, and as a paper name or a size for the job. A result without name
 * and size leaves the paper to the queue.
 */
#include "page_setup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace wincmn {
namespace {

constexpr std::uint32_t kLandscape = 1u << 9;

// The standard papers of the paper choice, with the Windows paper codes
// that older formats' documentation names them by.
struct StandardPaper {
    std::uint16_t choice;
    std::uint16_t windowsCode;
    const char* pwgName;
    double widthMm, heightMm;  // portrait
};
constexpr StandardPaper kPapers[] = {
    {.choice = 1, .windowsCode = 8, .pwgName = "iso_a3_297x420mm", .widthMm = 297, .heightMm = 420},
    {.choice = 2, .windowsCode = 12, .pwgName = "jis_b4_257x364mm", .widthMm = 257, .heightMm = 364},
    {.choice = 3, .windowsCode = 9, .pwgName = "iso_a4_210x297mm", .widthMm = 210, .heightMm = 297},
    {.choice = 4, .windowsCode = 13, .pwgName = "jis_b5_182x257mm", .widthMm = 182, .heightMm = 257},
    {.choice = 5, .windowsCode = 11, .pwgName = "iso_a5_148x210mm", .widthMm = 148, .heightMm = 210},
};

// The header's numbers are little-endian and are put together byte by byte, so neither alignment
// nor the machine's byte order matters: 0x90 0x01 gives 0x0190, or 400.
std::uint16_t u16At(const std::uint8_t* p, std::size_t offset)
{
    return static_cast<std::uint16_t>(p[offset] | (p[offset + 1] << 8));
}

std::uint32_t u32At(const std::uint8_t* p, std::size_t offset)
{
    return std::uint32_t{u16At(p, offset)} | (std::uint32_t{u16At(p, offset + 2)} << 16);
}

}  // namespace

FormatFields formatFields(const std::uint8_t* header)
{
    FormatFields f;
    // Without a header the defaults stand: an empty name, which means the default queue, and size
    // 0, for which pageSetup finds no paper.
    if (!header) return f;
    f.flags = u32At(header, 28);
    f.width = u16At(header, 36);
    f.length = u16At(header, 38);
    const auto* name = reinterpret_cast<const char*>(header + kPrinterNameOffset);
    // A name that fills all 64 bytes has no NUL after it, so the search for its end must stop at
    // the field's size.
    f.printerName.assign(name, strnlen(name, kPrinterNameSize));
    f.paperChoice = u16At(header, 956);
    return f;
}

void setPrinterName(std::uint8_t* header, const std::string& name)
{
    if (!header) return;
    std::memset(header + kPrinterNameOffset, 0, kPrinterNameSize);
    // At most 63 bytes are copied, so the last zero written by memset stays as the terminator.
    std::memcpy(header + kPrinterNameOffset, name.data(), std::min(name.size(), kPrinterNameSize - 1));
}

std::uint16_t headDensity(int dotsPerInch)
{
    if (dotsPerInch <= 0) return kUnmeasuredDensity;
    // 203 dpi gives 79.9, rounded to 80 dots per 10 mm; 600 dpi gives 236.
    return static_cast<std::uint16_t>(std::lround(dotsPerInch / 2.54));
}

std::optional<PageSetup> pageSetup(const FormatFields& format, bool setLabelSize, std::int32_t queueMediaWidth,
                                   std::int32_t queueMediaLength)
{
    PageSetup p;
    const bool landscape = format.flags & kLandscape;
    p.orientation = landscape ? platform::spool::Orientation::Landscape : platform::spool::Orientation::Portrait;
    if (format.paperChoice == 0 || setLabelSize) {
        if (format.width == 0 || format.length == 0) return std::nullopt;
        // From 0.1 mm to mm for the page and to hundredths of a mm for the paper: a 400 x 200
        // label is a page of 40 x 20 mm on a paper of 4000 x 2000. The sides are used as they
        // stand, in landscape too.
        p.widthMm = format.width / 10.0;
        p.heightMm = format.length / 10.0;
        p.mediaWidth = format.width * 10;
        p.mediaLength = format.length * 10;
        return p;
    }
    for (const StandardPaper& s : kPapers) {
        if (s.choice != format.paperChoice) continue;
        p.mediaName = s.pwgName;
        p.widthMm = s.widthMm;
        p.heightMm = s.heightMm;
        // Only the page is turned, so A4 in landscape is drawn as 297 x 210 mm while the job still
        // asks for the paper by its portrait name.
        if (landscape) std::swap(p.widthMm, p.heightMm);
        return p;
    }
    if (queueMediaWidth <= 0 || queueMediaLength <= 0) return std::nullopt;
    p.widthMm = queueMediaWidth / 100.0;
    p.heightMm = queueMediaLength / 100.0;
    return p;
}

}  // namespace wincmn
