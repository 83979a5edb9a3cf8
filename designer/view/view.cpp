/*
 * Keeps the zoom and scroll state of a label canvas and derives from it the coordinate
 * conversions, ruler images and status bar panes. The functions share one Workspace: zooming
 * writes its zoom factor and the document header's percentage, where 0 stands for fit to window,
 * and the conversions read zoom and scroll position back. Zooming leaves the scroll ranges alone,
 * so SetCanvasScrollRangeFnV has to run after a zoom change, before scrolling clamps against them.
 * The rulers are redrawn from a zoom and density passed in, and the status bar needs its
 * initialisation before its layout.
 */
#include "designer/view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace designer {

namespace {

int percentOf(double zoom)
{
    // Rounds because factors such as 0.29 have no exact binary form: 0.29 * 100.0 falls just below
    // 29 and a plain cast would give 28.
    return static_cast<int>(std::lround(zoom * 100.0));
}

double largestFactor(const Workspace& w)
{
    return largestZoomPercent(w) / 100.0;
}

}  // namespace

int largestZoomPercent(const Workspace& w)
{
    return w.colourOutput ? 100 : 200;
}

std::int16_t CanvasToLabelXFnSW(const Workspace& w, int pixel)
{
    // Truncation is toward zero, so at zoom 2 a pixel 5 past the label origin gives dot 2, and one
    // pixel before the origin gives dot 0, not -1.
    return static_cast<std::int16_t>(std::trunc((pixel + w.scrollX - kCanvasOffset) / w.zoom));
}

std::int16_t CanvasToLabelYFnSW(const Workspace& w, int pixel)
{
    return static_cast<std::int16_t>(std::trunc((pixel + w.scrollY - kCanvasOffset) / w.zoom));
}

std::int16_t LabelToCanvasXFnSW(const Workspace& w, int dot)
{
    // The scaled dot is truncated before the scroll position comes off, so scrolling by whole
    // pixels shifts every dot equally. At zoom 0.5 and scroll 2, dot 7 becomes 3 - 2 = 1 plus the
    // canvas offset.
    return static_cast<std::int16_t>(static_cast<int>(std::trunc(dot * w.zoom)) - w.scrollX + kCanvasOffset);
}

std::int16_t LabelToCanvasYFnSW(const Workspace& w, int dot)
{
    return static_cast<std::int16_t>(static_cast<int>(std::trunc(dot * w.zoom)) - w.scrollY + kCanvasOffset);
}

double GetFitZoomFnDB(const Workspace& w, ClientSize client)
{
    const double largest = largestFactor(w);
    auto fit = [&](int room, int dots) {
        // Keeps 28 pixels free on each axis: 428 pixels of room for 800 dots give 400 / 800 = 0.5.
        // A label without a size gets the largest factor instead of a division by zero.
        double f = dots > 0 ? (room - 28.0) / dots : largest;
        return std::clamp(f, 0.1, largest);
    };
    return std::min(fit(client.cx, w.labelWidthDots), fit(client.cy, w.labelHeightDots));
}

// A nonzero step moves to a neighbouring multiple of ten and ignores value. With step 0, a header
// zoom of 0 selects fit to window, otherwise value is taken as the factor. Returns whether the
// factor really differs from the one before.
bool SetZoomFnV(Workspace& w, int step, double value, ClientSize client)
{
    labelformat::FormatDocument& doc = w.doc;
    const double before = w.zoom;
    const int p = percentOf(w.zoom);
    const int q = p - p % 10;
    if (step != 0) {
        // From 55 percent, q is 50: up gives 60 and down gives 50. From exactly 50, down gives 40.
        const int next = step > 0 ? q + 10 : (q == p ? q - 10 : q);
        // Leaves before anything is written, so a step past either limit changes neither the
        // workspace nor the document.
        if (next > largestZoomPercent(w) || next < 10) return false;
        if (next / 100.0 != w.zoom) {
            doc.SetChangedFnV(true);
            w.zoom = next / 100.0;
        }
        // A nonzero percentage also ends fit mode; the limit of 200 keeps it within the byte.
        doc.header().zoom = static_cast<std::uint8_t>(next);
    } else if (doc.header().zoom == 0) {
        if (value != 0) doc.SetChangedFnV(true);
        w.zoom = GetFitZoomFnDB(w, client);
    } else if (value != w.zoom && value > 0) {
        doc.SetChangedFnV(true);
        w.zoom = value;
    }
    // Caps the factor before the comparison below, so the result reports the zoom actually in
    // force.
    if (w.colourOutput) w.zoom = std::min(w.zoom, 1.0);
    return w.zoom != before;
}

bool SetZoomByIndexFnV(Workspace& w, int choice, ClientSize client)
{
    if (choice < 0 || choice > 7) return false;
    if (choice == 7) {
        // The header is written before the call because SetZoomFnV chooses between fitting and the
        // given factor by it.
        w.doc.header().zoom = 0;
        return SetZoomFnV(w, 0, w.zoom, client);
    }
    const int percent = kZoomSteps[static_cast<std::size_t>(choice)];
    if (percent > largestZoomPercent(w)) return false;
    w.doc.header().zoom = static_cast<std::uint8_t>(percent);
    return SetZoomFnV(w, 0, percent / 100.0, client);
}

ZoomMarks zoomMarks(const Workspace& w)
{
    ZoomMarks m;
    const int p = percentOf(w.zoom);
    // Agrees with the limits in SetZoomFnV: 95 percent can still step up to 100, and 15 can still
    // step down to 10.
    m.zoomInEnabled = p < largestZoomPercent(w);
    m.zoomOutEnabled = p > 10;
    // Returns before the search below, so a fitted zoom that happens to equal a listed step does
    // not check that step as well.
    if (w.doc.header().zoom == 0) {
        m.checkedCommand = kZoomFitCommand;
        m.fitListEntry = w.colourOutput ? 5 : 7;
        return m;
    }
    for (std::size_t i = 0; i < kZoomSteps.size(); ++i)
        if (kZoomSteps[i] == p && p <= largestZoomPercent(w))
            m.checkedCommand = kZoomFirstCommand + static_cast<int>(i);
    return m;
}

// ---- Rulers -----------------------------------------------------------------

namespace {

// The digit strip: 5 x 7 glyphs in 6 x 7 cells, one row of bits per line,
// bit 4 the leftmost pixel.
constexpr std::uint8_t kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};
// Five glyph columns and one blank column between digits.
constexpr int kDigitCell = 6;

QImage monoImage(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    if (image.isNull()) return image;
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    return image;
}

void black(QImage& image, int x, int y)
{
    // Clips to the image, since a number beside a tick near the end of the ruler can run past the
    // edge.
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) image.setPixel(x, y, 1);
}

// One mark of the ruler: its place along the ruler, where the tick ends
// across it (4 long, 6 half, 8 short) and the number written beside it, if
// any.
struct Tick {
    int at;
    int end;
    int number;  // -1: none
};

// Calls mark for each tick that starts before used. The density counts tenths of a dot per
// millimetre: with 80 and zoom 0.5, the 10 mm tick lies at 10 * 80 * 0.5 / 10 = 40.
template <typename Mark>
void ticks(double zoom, std::uint16_t density, int used, Mark mark)
{
    // With density 0 every tick would stay at place 0 and the loops would never reach used.
    if (density == 0) return;
    if (zoom >= 0.4) {
        for (int mm = 0;; ++mm) {
            const int at = static_cast<int>(mm * density * zoom / 10.0);
            if (at >= used) break;
            const int end = mm % 10 == 0 ? 4 : (mm % 5 == 0 ? 6 : 8);
            mark(Tick{at, end, mm % 10 == 0 ? mm : -1});
        }
        return;
    }
    // Below zoom 0.4 only every 20 mm gets a tick, each long and numbered, as millimetre ticks
    // would crowd together.
    for (int mm = 0;; mm += 20) {
        const int at = static_cast<int>(mm * density * zoom / 10.0);
        if (at >= used) break;
        mark(Tick{at, 4, mm});
    }
}

}  // namespace

Rulers::Rulers() : horz_(monoImage(kLength, kBreadth)), vert_(monoImage(kBreadth, kLength)) {}

void Rulers::BuildHorzRulerFnV(double zoom, std::uint16_t density)
{
    if (horz_.isNull()) return;
    horz_.fill(0);
    // Below zoom 1 only the matching share of the strip is marked; above it the image length is
    // the limit.
    const int used = std::min(kLength, static_cast<int>(zoom * kLength));
    ticks(zoom, density, used, [&](const Tick& t) {
        // Ticks run from their end value to the far edge, so a smaller value makes a longer tick.
        // Short ones start at 8, just below the digits in rows 1 to 7.
        for (int y = t.end; y < kBreadth; ++y) black(horz_, t.at, y);
        if (t.number < 0) return;
        char text[16];
        std::snprintf(text, sizeof text, "%-3d", t.number);
        for (int k = 0; text[k]; ++k) {
            if (text[k] < '0' || text[k] > '9') continue;
            const auto& glyph = kDigits[text[k] - '0'];
            // For 10 at place 40, the 1 starts at column 41 and the 0 at 47; the padding blanks
            // come last and are skipped.
            const int left = t.at + 1 + k * kDigitCell;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph[row] & (0x10 >> col)) black(horz_, left + col, 1 + row);
        }
    });
}

void Rulers::BuildVertRulerFnV(double zoom, std::uint16_t density)
{
    if (vert_.isNull()) return;
    vert_.fill(0);
    const int used = std::min(kLength, static_cast<int>(zoom * kLength));
    ticks(zoom, density, used, [&](const Tick& t) {
        for (int x = t.end; x < kBreadth; ++x) black(vert_, x, t.at);
        if (t.number < 0) return;
        // Right-aligned in three cells, read from the bottom up: the last
        // character lies next to the tick, each glyph turned a quarter
        // counter-clockwise.
        char text[16];
        std::snprintf(text, sizeof text, "%3d", t.number);
        const int len = static_cast<int>(std::char_traits<char>::length(text));
        for (int k = 0; k < len; ++k) {
            if (text[k] < '0' || text[k] > '9') continue;
            const auto& glyph = kDigits[text[k] - '0'];
            // The lowest row of the turned glyph. For 10 at place 40 the text is " 10": the 1 has
            // bottom 52 and the 0 has 46, so the number reads upwards.
            const int bottom = t.at + 1 + (len - k) * kDigitCell - 1;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph[row] & (0x10 >> col)) black(vert_, 1 + row, bottom - col);
        }
    });
}

// ---- Status bar -------------------------------------------------------------

void StatusBar::InitStatusBarFnV(int textHeight, int averageChar, int border,
                                 const std::array<std::string, 4>& captions)
{
    border_ = std::max(1, border);
    averageChar_ = std::max(1, averageChar);
    height_ = textHeight + 7 * border_;
    constexpr std::array<int, 4> kExtra{5, 7, 12, 9};
    for (std::size_t i = 0; i < 4; ++i) {
        panes_[i].caption = captions[i].substr(0, 20);
        // A caption of 4 characters in pane 1, with character width 6 and border 1, gives (4 + 7)
        // * 6 + 6 = 72 pixels.
        panes_[i].width = static_cast<int>(panes_[i].caption.size() + kExtra[i]) * averageChar_ + 6 * border_;
    }
}

// Places panes from the right edge inwards, pane 0 outermost, and gives pane 4 what is left. In a
// window 800 wide with border 1, a pane 0 of width 72 starts at 726 and the next one ends at 724.
void StatusBar::LayoutStatusBarFnV(int windowWidth)
{
    const int gap = 2 * border_;
    int right = windowWidth - gap;
    for (std::size_t i = 0; i < 4; ++i) {
        panes_[i].x = right - panes_[i].width;
        right = panes_[i].x - gap;
    }
    panes_[4].x = gap;
    panes_[4].width = std::max(0, right - gap);
}

void StatusBar::update(const Workspace& w, bool displaySwitch, const std::array<std::string, 4>& texts)
{
    char text[32];
    std::snprintf(text, sizeof text, "%3d", static_cast<int>(w.doc.count()));
    panes_[0].text = text;
    std::snprintf(text, sizeof text, "%3d%%", percentOf(w.zoom));
    panes_[1].text = text;
    const std::int16_t inserted = w.doc.header().insertedLabelRow;
    // A negative row, or one at or beyond the count, is treated as no inserted label.
    const bool hasInserted = inserted >= 0 && static_cast<std::size_t>(inserted) < w.doc.count();
    panes_[2].text = hasInserted ? texts[1] : texts[0];
    panes_[3].text = displaySwitch ? texts[2] : texts[3];
}

// ---- Scrolling --------------------------------------------------------------

void SetCanvasScrollRangeFnV(Workspace& w, const CanvasFrame& frame)
{
    const int zoomedW = static_cast<int>(std::trunc(w.labelWidthDots * w.zoom));
    const int zoomedH = static_cast<int>(std::trunc(w.labelHeightDots * w.zoom));
    bool hShown = w.scrollRangeX > 0, vShown = w.scrollRangeY > 0;
    for (int pass = 0; pass < 3; ++pass) {
        const int clientW = frame.width - (vShown ? frame.barWidth : 0);
        const int clientH = frame.height - (hShown ? frame.barHeight : 0);
        // The bar width is added back, so the range follows from the whole frame: 1000 zoomed
        // pixels in a frame 800 wide give 224, and 776 or fewer give 0.
        w.scrollRangeX = std::max(0, zoomedW - (clientW + (vShown ? frame.barWidth : 0)) + 24);
        w.scrollRangeY = std::max(0, zoomedH - (clientH + (hShown ? frame.barHeight : 0)) + 24);
        hShown = w.scrollRangeX > 0;
        vShown = w.scrollRangeY > 0;
    }
    // A smaller zoom or larger frame can shrink the range below the old position, so the positions
    // are pulled in after the ranges are final.
    w.scrollX = std::clamp(w.scrollX, 0, w.scrollRangeX);
    w.scrollY = std::clamp(w.scrollY, 0, w.scrollRangeY);
}

// The amount is an absolute position for the thumb requests, a distance for kScrollBy, and unused
// otherwise. Returns false when the position stays put, as at either end of the range.
bool ScrollCanvasFnBL(Workspace& w, bool horizontal, int request, int amount, ClientSize client)
{
    // Density 80 gives 40 pixels a line; the minimum of 1 keeps line requests moving at densities
    // too small for the integer division.
    const int line = std::max(1, w.density * 5 / 10);
    const int page = horizontal ? client.cx : client.cy;
    std::int32_t& pos = horizontal ? w.scrollX : w.scrollY;
    const std::int32_t range = horizontal ? w.scrollRangeX : w.scrollRangeY;
    int next = pos;
    switch (request) {
        case kLineUp:
            next -= line;
            break;
        case kLineDown:
            next += line;
            break;
        case kPageUp:
            next -= page;
            break;
        case kPageDown:
            next += page;
            break;
        case kThumbPosition:
        case kThumbTrack:
            next = amount;
            break;
        case kScrollBy:
            next += amount;
            break;
        default:
            return false;
    }
    next = std::clamp(next, 0, range);
    if (next == pos) return false;
    pos = next;
    return true;
}

Pixel AutoScrollCanvasFnV(Workspace& w, Pixel mouse, ClientSize client)
{
    // The dot under the mouse is taken before scrolling, so that the returned pixel can follow it.
    const std::int16_t dotX = CanvasToLabelXFnSW(w, mouse.x), dotY = CanvasToLabelYFnSW(w, mouse.y);
    bool moved = false;
    // The step grows with the distance outside: at -4 the canvas scrolls by -20, and if the range
    // allows it the dot moves from -4 to 16 at zoom 1.
    if (mouse.x < 0) moved |= ScrollCanvasFnBL(w, true, kScrollBy, mouse.x - 16, client);
    if (mouse.x > client.cx) moved |= ScrollCanvasFnBL(w, true, kScrollBy, mouse.x - client.cx + 16, client);
    if (mouse.y < 0) moved |= ScrollCanvasFnBL(w, false, kScrollBy, mouse.y - 16, client);
    if (mouse.y > client.cy) moved |= ScrollCanvasFnBL(w, false, kScrollBy, mouse.y - client.cy + 16, client);
    // Without movement the mouse is returned as it came, since converting there and back can lose
    // pixels: at zoom 2, pixel 5 past the origin becomes dot 2 and then pixel 4.
    if (!moved) return mouse;
    return {LabelToCanvasXFnSW(w, dotX), LabelToCanvasYFnSW(w, dotY)};
}

}  // namespace designer
