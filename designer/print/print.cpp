// The Print and Feed commands of the designer: one label (or sheet) of the
// format on its own printer, the waits that follow by printer type, and
// the print library's busy lock given back after every attempt.
#include "print.h"
#include "designer/arrange.h"
#include "draw/yvdrw.h"
#include "labelformat/format_document.h"
#include "printengine/builtin.h"

#include <algorithm>
#include <array>
#include <optional>

namespace designer::print {
namespace gdi = platform::gdi;
using namespace labelformat;

namespace {

constexpr std::uint16_t kFirstPlugInType = 256;
constexpr std::uint16_t kOptionBit5 = 1u << 5, kOptionBit8 = 1u << 8;
constexpr std::int32_t kMaintenanceFeedBit = 1 << 4;
// A print or feed that ended without the library naming a reason, and the file a
// raster print wrote.
constexpr std::uint16_t kMsgNotPrinted = 40996, kMsgRasterWritten = 40995;

struct WaitRow {
    std::uint16_t first, last;
    Wait wait;
};
// What follows a send on the built-in roads; every other built-in type
// (the parallel ports 3, 6, 9 and the PCI card 13 among them) goes on at once.
constexpr std::array<WaitRow, 7> kWaits{{{0, 2, Wait::Finished},
                                         {4, 5, Wait::Finished},
                                         {7, 8, Wait::Finished},
                                         {10, 12, Wait::Finished},
                                         {14, 14, Wait::Qkd},
                                         {15, 15, Wait::RzLan},
                                         {16, 16, Wait::Qkd}}};

constexpr std::array<std::uint16_t, 7> kCardTypes{4, 5, 7, 8, 10, 11, 12};

bool isPlugInType(std::uint16_t type)
{
    return type >= kFirstPlugInType;
}

// The message of a failed step: by number below the plug-in types, the
// plug-in's own text (with a number asked afresh) for them.
// No print ends unexplained: a failure without a number of its own says
// that the label was not printed.
void showFailure(Printing& p, std::uint16_t type, std::optional<std::uint16_t> message)
{
    if (isPlugInType(type))
        p.lib.showPrinterError(p.lib.errorCode());
    else
        p.lib.showMessage(message && *message ? *message : kMsgNotPrinted);
}

// The label drawn into a bitmap of the printer's density: a 1-bit one
// unless the type prints in colour, its width a whole number of 16 dots.
class LabelBitmap {
public:
    LabelBitmap(std::int32_t width, std::int32_t length, bool colour)
    {
        dc_ = gdi::createCompatibleDC(nullptr);
        if (!dc_) return;
        const std::int32_t rounded = (width + 15) / 16 * 16;
        bitmap_ = gdi::createBitmap(std::max(rounded, 16), std::max(length, 1), 1, colour ? 32 : 1, nullptr);
        if (bitmap_) old_ = gdi::selectObject(dc_, bitmap_);
        if (old_) gdi::patBlt(dc_, 0, 0, std::max(rounded, 16), std::max(length, 1), gdi::WHITENESS);
    }
    ~LabelBitmap()
    {
        if (old_) gdi::selectObject(dc_, old_);
        if (bitmap_) gdi::deleteObject(bitmap_);
        if (dc_) gdi::deleteDC(dc_);
    }
    LabelBitmap(const LabelBitmap&) = delete;
    LabelBitmap& operator=(const LabelBitmap&) = delete;
    bool made() const { return old_ != nullptr; }
    gdi::HDC dc() const { return dc_; }
    gdi::HBITMAP bitmap() const { return bitmap_; }

private:
    gdi::HDC dc_ = nullptr;
    gdi::HBITMAP bitmap_ = nullptr;
    gdi::HBITMAP old_ = nullptr;
};

// The message kept after the send and its wait, 0 none.
std::uint16_t waitAfter(Printing& p, std::uint16_t type)
{
    switch (waitAfterSend(type)) {
        case Wait::Finished:
            p.lib.waitFinished();
            return 0;
        case Wait::Qkd:
            return p.lib.waitQkd();
        case Wait::RzLan:
            return p.lib.waitRzLan();
        case Wait::PlugIn:
            p.lib.giveUserWindow(p.mainWindow);
            return p.lib.waitPlugIn() ? 0 : p.lib.errorCode();
        case Wait::None:
            return 0;
    }
    return 0;
}

void showKept(Printing& p, std::uint16_t type, std::uint16_t message)
{
    if (!message) return;
    if (isPlugInType(type))
        p.lib.showText(p.lib.plugInErrorText());
    else
        p.lib.showMessage(message);
}

// A card printer peeling labels one by one feeds a label behind the
// printed one when its maintenance says so or the label is long enough.
void extraCardFeed(Printing& p, const FmtHeader& h, std::uint16_t density)
{
    const std::uint16_t type = h.condition.printerType;
    const std::uint16_t option = h.condition.optionFlags;
    if (!isCardType(type) || (option & (kOptionBit5 | kOptionBit8)) != (kOptionBit5 | kOptionBit8)) return;
    const bool maintenance = p.lib.maintenanceFlags() & kMaintenanceFeedBit;
    const std::int32_t lengthDots = MmToDotFnSW(static_cast<std::int16_t>(h.sheetHeight), density);
    if (maintenance || lengthDots >= std::int32_t{density} * p.lib.maintenanceParam83() / 10) p.lib.feed();
}

// The end of every print that reached its road, sent or not.
void finish(Printing& p)
{
    if (p.redrawCanvas) p.redrawCanvas();
    p.lib.releaseLock();
    p.lib.close();
}

void printByDriver(Printing& p)
{
    const OutputDrawing drawing(p);
    // The road finds the queue and the paper in the format's header.
    p.lib.primeSingleLabel(p.w.doc.header());
    p.lib.printPageByDriver([&](gdi::HDC dc) { DrawLabelPageCB(p, dc, 0, nullptr); });
}

// The built-in roads and the plug-ins: the sheet into a bitmap, sent
// with its copies, then the type's wait. False when it ended early (the
// failure has been shown and the lock given back).
void printBitmap(Printing& p, std::uint16_t copies)
{
    const FmtHeader& h = p.w.doc.header();
    const std::uint16_t type = h.condition.printerType;
    {
        const OutputDrawing drawing(p);
        const auto failed = [&](std::optional<std::uint16_t> message) {
            showFailure(p, type, message);
            // The guard restores the density and clears the flag as it ends.
            p.lib.releaseLock();
            p.lib.close();
        };
        if (!p.lib.open() || !p.lib.ready(1)) return failed(p.lib.errorCode());
        const std::uint16_t density = p.lib.density();
        printScale(p, density);
        const std::int32_t width = std::int32_t{h.sheetWidth} * density / 100;
        const std::int32_t length = std::int32_t{h.sheetHeight} * density / 100;
        std::optional<std::uint16_t> kept;
        bool sent = false;
        {
            LabelBitmap label(width, length, p.lib.colourOutput(type));
            if (!label.made()) return failed(std::nullopt);
            if (p.statusMessage) p.statusMessage(true);
            DrawLabelSheetFnV(p, label.dc(), density, 1);
            p.lib.primeSingleLabel(h);
            if (p.lib.printOne(copies, label.bitmap()) < 0) {
                kept = p.lib.errorCode();
                if (!*kept && !isPlugInType(type)) kept = kMsgNotPrinted;
            } else {
                sent = true;
                kept = waitAfter(p, type);
            }
            showKept(p, type, kept.value_or(0));
            // Nothing comes out of a printer on the raster road: the user is
            // told where the label went.
            if (sent && designerRoad(type) == DesignerRoad::Raster) {
                const std::filesystem::path file = p.lib.rasterFile();
                if (!file.empty()) p.lib.showNotice(kMsgRasterWritten, file.string());
            }
            p.lib.close();
            if (p.statusMessage) p.statusMessage(false);
        }
        if (sent) extraCardFeed(p, h, density);
    }
    finish(p);
}

// A sub-label's preview is made by the engine opened and closed for it,
// and closing the engine lets go of its bound plug-in and the print lock:
// the previews the sheet needs are made before the printer is chosen.
void prepareSubLabels(Printing& p)
{
    FormatDocument& doc = p.w.doc;
    const ShownRange range = shownRange(doc);
    std::vector<std::size_t> rows;
    for (std::size_t row = range.first; row < range.end; ++row)
        if (doc.entries()[row].kind() == kKindSubLabel && printsOnSheet(doc, row)) rows.push_back(row);
    if (rows.empty()) return;
    const OutputDrawing drawing(p);
    printScale(p, p.lib.density());
    const LabelBitmap scratch(16, 16, false);
    if (!scratch.made()) return;
    Painting painting = printPainting(p, scratch.dc());
    for (std::size_t row : rows) PaintSubLabelFnV(painting, row);
}

}  // namespace

DesignerRoad designerRoad(std::uint16_t type)
{
    switch (printengine::roadOfType(type)) {
        case printengine::Road::WindowsDriver:
            return DesignerRoad::WindowsDriver;
        case printengine::Road::Raster:
            return DesignerRoad::Raster;
        case printengine::Road::PlugIn:
            return DesignerRoad::PlugIn;
        default:
            return DesignerRoad::BuiltIn;
    }
}

Wait waitAfterSend(std::uint16_t type)
{
    if (isPlugInType(type)) return Wait::PlugIn;
    for (const WaitRow& r : kWaits)
        if (type >= r.first && type <= r.last) return r.wait;
    return Wait::None;
}

bool isCardType(std::uint16_t type)
{
    return std::find(kCardTypes.begin(), kCardTypes.end(), type) != kCardTypes.end();
}

void PrintFormatFnV(Printing& p, std::uint16_t copies)
{
    prepareSubLabels(p);
    p.lib.setCondition(p.w.doc.header().condition);
    switch (designerRoad(p.w.doc.header().condition.printerType)) {
        case DesignerRoad::WindowsDriver:
            // One page: the copy count does not apply to a queue.
            printByDriver(p);
            return finish(p);
        case DesignerRoad::Raster:
            // The label as a raster picture in the print folder: the road
            // a machine without label hardware proofs on.
        case DesignerRoad::BuiltIn:
        case DesignerRoad::PlugIn:
            return printBitmap(p, copies);
    }
}

void FeedFromDesignerFnV(Printing& p)
{
    const PrintConditionBytes& c = p.w.doc.header().condition;
    p.lib.setCondition(c);
    p.lib.giveUserWindow(p.mainWindow);
    std::optional<std::uint16_t> message;
    if (!p.lib.open()) {
        message = p.lib.errorCode();
    } else if (!p.lib.ready(2)) {
        message = p.lib.errorCode();
    } else {
        p.lib.feed();
        p.lib.releaseLock();
    }
    if (message) showFailure(p, c.printerType, message);
    p.lib.close();
}

}  // namespace designer::print
