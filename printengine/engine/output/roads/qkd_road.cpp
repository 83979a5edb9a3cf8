// The QKD printers' road (types 14 and 16): every label goes to the one
// process-wide QKD context, whole or, while the printer holds the last
// label's image, as the bands that changed since; an identical label is
// only printed again.
#include "common/yvlib.h"
#include "link_seams.h"
#include "output_state.h"
#include "qkd.h"
#include "road.h"

#include <cstdlib>

namespace printengine {
namespace gdi = platform::gdi;
namespace {

constexpr std::uint16_t kMsgReprintFailed = 40052;
constexpr std::uint16_t kNoRemainingCount = 0x10;  // condition option: the window shows no count

QkdContext* ctx()
{
    return QKD3K_GetDefaultContext();
}

// The 1-bit copy of the last label the printer was sent, for the next
// label's comparison.
gdi::HBITMAP& previousLabel()
{
    static gdi::HBITMAP previous = nullptr;
    return previous;
}

void keepPrevious(gdi::HBITMAP mono)
{
    if (previousLabel() && previousLabel() != mono) gdi::deleteObject(previousLabel());
    previousLabel() = mono;
}

// The changed bands against the previous label while the printer holds it;
// the whole image otherwise.
struct Bands {
    QkdBands bands;
    ChangedRect* owned = nullptr;
    explicit Bands(gdi::HBITMAP mono)
    {
        if (previousLabel() && (ctx()->flags & qkd_flag::HoldsImage)) {
            const std::int16_t n = CompareBitmapFnSW(previousLabel(), mono, &owned);
            bands = QkdBands{.count = n, .rects = owned};
        }
    }
    ~Bands() { std::free(owned); }
    Bands(const Bands&) = delete;
    Bands& operator=(const Bands&) = delete;
};

std::int16_t send(gdi::HBITMAP label, int reprint, std::uint16_t copies)
{
    gdi::HBITMAP mono = ToMonoBitmapFnHB(label);
    if (!mono) return -1;
    ctx()->ownerWindow = outputState().hParentWnd;
    std::int16_t r;
    {
        Bands b(mono);
        r = QKD3000SendLabel(ctx(), mono, reprint, copies, b.bands);
    }
    if (r < 0) {
        // The printer's image is no longer known: the next label goes whole.
        gdi::deleteObject(mono);
        keepPrevious(nullptr);
        return -1;
    }
    keepPrevious(mono);
    return 0;
}

void showRemaining(std::uint16_t count)
{
    if (linkUi().showRemaining) linkUi().showRemaining(count, true);
}

// The window counts the label's copies down from the count it was sent
// with (unless the condition keeps the count out of it) to what the
// printer reports still to print.
std::int16_t printOne(RoadContext&, std::uint16_t copies, gdi::HBITMAP label)
{
    if (!(outputState().condition.option & kNoRemainingCount)) showRemaining(copies);
    if (send(label, 0, copies) != 0) return -1;
    showRemaining(QKD3K_GetRemainingCopies(ctx()));
    return 0;
}

std::int16_t rePrintOne(RoadContext&, gdi::HBITMAP label)
{
    return send(label, 1, 0) == 0 ? 0 : std::int16_t(kMsgReprintFailed);
}

std::uint16_t feed(RoadContext&)
{
    return QKD3000FeedLabelFnSW(ctx(), 0) < 0 ? QKD3000GetPrintErrorFnUW(ctx()) : 0;
}

void feedShowing(RoadContext&)
{
    if (QKD3000FeedLabelFnSW(ctx(), 1) >= 0) return;
    const std::uint16_t m = QKD3000GetPrintErrorFnUW(ctx());
    // The label-size refusals were shown by the feed itself.
    if (m != qkd_msg::TooWide && m != qkd_msg::NoLength) ErrorMessageBFnV(outputState().hParentWnd, m, 0);
}

std::int16_t start(RoadContext&, std::uint16_t copies)
{
    return QKD3000Start(ctx(), copies, 1, 0);
}

std::int16_t stop(RoadContext&)
{
    return QKD3000StopPrintFnSW(ctx()) < 0 ? -1 : 0;
}

std::int32_t isFinished(RoadContext&, std::uint16_t* remaining, std::uint32_t* progress)
{
    if (progress) *progress = 1;
    return QKD3000IsPrintFinishedFnBL(remaining, 0);
}

std::uint16_t waitFinished(RoadContext&)
{
    return QKD3000WaitPrintFinishedFnUW(ctx());
}

std::uint16_t lastError(RoadContext&)
{
    return QKD3000GetPrintErrorFnUW(ctx());
}

std::int16_t init(RoadContext&, YvPrPrintData& data)
{
    const std::int16_t r = QKD3000InitPrinterFnSW(data.type, data.printerNo);
    if (r != 0) ErrorMessageBFnV(outputState().hParentWnd, QKD3000GetPrintErrorFnUW(ctx()), 0);
    return r;
}

void close(RoadContext&)
{
    QKD3000ClosePrinter(ctx());
}

void closeLink(RoadContext&)
{
    QKD3K_ClosePort(ctx());
}

// Kind 1 asks for a clear status, kind 2 for a loosely clear one; a
// refused status closes the printer.
ReadyAnswer ready(RoadContext&, std::uint16_t kind)
{
    if (!QKD3000_IsPrintReady(ctx(), 1)) return {false, QKD3000GetPrintErrorFnUW(ctx())};
    const int clear = kind == 1 ? QKD3K_StatusIsClear(ctx()) : kind == 2 ? QKD3K_StatusIsClearLoose(ctx()) : 1;
    if (clear) return {true, 0};
    const std::uint16_t m = QKD3000GetPrintErrorFnUW(ctx());
    QKD3000ClosePrinter(ctx());
    return {false, m};
}

}  // namespace

void qkdForgetPreviousLabel()
{
    keepPrevious(nullptr);
}

const RoadOps kQkdRoad{.printOne = printOne,
                       .rePrintOne = rePrintOne,
                       .feed = feed,
                       .start = start,
                       .stop = stop,
                       .isFinished = isFinished,
                       .waitFinished = waitFinished,
                       .lastError = lastError,
                       .init = init,
                       .close = close,
                       .ready = ready,
                       .cut = nullptr,
                       .closeLink = closeLink,
                       .feedShowing = feedShowing};

}  // namespace printengine
