/*
 * Reads status replies and progress reports by fixed byte offsets. parseStatus checks the frame's
 * size once, before it indexes, and takes the offsets that differ between printers from the
 * layout. lastReport walks over received bytes that may hold several reports and keeps the newest
 * complete one.
 */
#include "printengine/protocols/rz74/status.h"

#include "printengine/protocols/rz74/frame.h"

namespace printengine::protocols::rz74 {
namespace {

// field gives -1 for unreadable text; here that becomes 0, and so does a negative number.
int number(std::string_view f, std::size_t at, std::size_t width)
{
    const long v = field(f, at, width);
    return v < 0 ? 0 : static_cast<int>(v);
}

// Sign character ('0' plus, any other minus), two digits, one decimal.
int temperature(std::string_view f, std::size_t at)
{
    if (f.size() < at + 4) return 0;
    const int v = number(f, at + 1, 3);
    return f[at] == '0' ? v : -v;
}

}  // namespace

StatusBlock parseStatus(std::string_view f, const StatusLayout& layout)
{
    StatusBlock s;
    // Covers the direct indexing below, as long as the layout's offsets lie under its size. valid
    // is set last, so an early return leaves it false.
    if (f.size() < layout.size) return s;
    s.modelChar = f[6];
    s.controller = number(f, 13, 3);
    s.boot = number(f, 16, 3);
    s.program = number(f, 19, 3);
    s.printerError = number(f, 22, 3);
    s.gap = static_cast<std::uint16_t>(number(f, 25, 3));
    s.mark = static_cast<std::uint16_t>(number(f, 28, 3));
    s.peel = static_cast<std::uint16_t>(number(f, 31, 3));
    s.ribbon = static_cast<std::uint16_t>(number(f, 34, 3));
    s.rank = number(f, 37, 1);
    s.headOpen = f[38] == '1';
    s.coverOpen = layout.coverAt >= 0 && f[std::size_t(layout.coverAt)] == '1';
    s.headTemp = temperature(f, layout.headTempAt);
    s.ambientTemp = temperature(f, layout.ambientTempAt);
    s.stopPosition = number(f, layout.stopAt, 1);
    s.failed = f[layout.failedAt] == '1';
    s.valid = true;
    return s;
}

StatusBlock RzParseStatus(std::string_view f)
{
    return parseStatus(f, kRz74Status);
}

std::optional<StatusReport> lastReport(std::string_view data, int mode)
{
    const std::size_t end = reportLength(mode) - 1;
    std::optional<StatusReport> last;
    std::size_t at = 0;
    while ((at = data.find(kStx, at)) != std::string_view::npos) {
        // A report cut off at the end of the data stops the scan but keeps the result found before
        // it.
        if (at + end >= data.size() || data[at + end] != kEtx) break;
        last = StatusReport{.code = number(data, at + 14, 3), .remaining = number(data, at + 17, 4)};
        at += end + 1;
    }
    return last;
}

}  // namespace printengine::protocols::rz74
