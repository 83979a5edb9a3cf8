/*
 * Replaces the shared job state's format header with a blank one carrying just the bitmap's size,
 * publishes it, then hands the bitmap to the dispatch while the print lock is held.
 */
#include "bitmap_print.h"

#include "common/yvlib.h"
#include "dispatch.h"
#include "format_load.h"
#include "job_state.h"
#include "print_lock.h"
#include "text_helpers.h"

#include <algorithm>
#include <limits>

namespace printengine {
namespace gdi = platform::gdi;

std::int32_t PrintBitmapFnSL(gdi::HBITMAP bitmap, const gdi::BitmapDesc& desc, std::int32_t count)
{
    if (count < 0 || count > 0xFFFF) return -1;
    // Another process's job may not start on the printer meanwhile.
    if (!TakePrintLockFnBL()) {
        ErrorMessageBFnV(jobState().hParentWnd, kMsgAnotherPrinting, 0);
        return -1;
    }
    // Clamped before narrowing: 40000 dots become 32767, where a bare cast would wrap to -25536.
    const auto dots = [](std::int32_t n) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(n, 0, std::numeric_limits<std::int16_t>::max()));
    };
    labelformat::FmtHeader& h = jobState().format.file.header;
    h = labelformat::FmtHeader{};
    h.sheetWidth = static_cast<std::uint16_t>(PrtDotToMmFnSW(dots(desc.width)));
    h.sheetHeight = static_cast<std::uint16_t>(PrtDotToMmFnSW(dots(desc.height)));
    PublishFmtHeaderFnV();
    // A count of 0 skips the dispatch, but by now the header has been replaced and the lock must
    // still be released.
    const std::int32_t result = count == 0 ? 0 : PrintWithRetryFnSW(static_cast<std::uint16_t>(count), bitmap);
    ReleasePrintLockFnV();
    return result;
}

}  // namespace printengine
