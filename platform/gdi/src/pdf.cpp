// The PDF device: a printer context with a document behind it.
#include "platform/gdi/pdf.h"

#include "internal.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstring>
#include <memory>

namespace platform::gdi {
namespace {

// Device units of the writer: 100 to a PDF point, so that every placement
// is exact in the file.
constexpr int kWriterDpi = 7200;

struct PdfDocument {
    explicit PdfDocument(const std::string& file) : path(file), writer(QString::fromStdString(file)) {}
    std::string path;
    QPdfWriter writer;
    std::unique_ptr<QPainter> painter;
    PdfPageSpec spec;
    int pages = 0;
    bool pageOpen = false;
    bool failed = false;
};

PdfDocument* documentOf(HDC dc)
{
    return dc ? static_cast<PdfDocument*>(dc->document.get()) : nullptr;
}

double toWriter(double mm)
{
    return mm / 25.4 * kWriterDpi;
}

// The 1-bit page as an image with the page's own two colours.
QImage pageImage(const Bitmap& page)
{
    QImage image(page.width, page.height, QImage::Format_Mono);
    const std::vector<RgbQuad> colors = page.colors.size() >= 2 ? page.colors : monoColors();
    image.setColorTable(
        {qRgb(colors[0].red, colors[0].green, colors[0].blue), qRgb(colors[1].red, colors[1].green, colors[1].blue)});
    const std::size_t bytes = std::min<std::size_t>(page.rowBytes(), std::size_t(image.bytesPerLine()));
    for (std::int32_t y = 0; y < page.height; ++y) std::memcpy(image.scanLine(y), page.row(y), bytes);
    return image;
}

// The writer does not tell when its file could not be written (a full
// disk): a whole document ends with its end-of-file mark.
bool endsWhole(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16) return false;
    file.seek(file.size() - 16);
    return file.read(16).contains("%%EOF");
}

}  // namespace

HDC createPdfDC(const std::string& path, const PdfPageSpec& spec)
{
    const double dpm = spec.dotsPerMm;
    if (dpm <= 0 || spec.paperWidthMm <= 0 || spec.paperHeightMm <= 0 || spec.offsetXDots < 0 || spec.offsetYDots < 0)
        return nullptr;
    const auto width = std::int32_t(std::lround(spec.paperWidthMm * dpm)) - 2 * spec.offsetXDots;
    const auto height = std::int32_t(std::lround(spec.paperHeightMm * dpm)) - 2 * spec.offsetYDots;
    if (width <= 0 || height <= 0) return nullptr;
    PrinterSpec printer;
    printer.widthDots = width;
    printer.heightDots = height;
    printer.dotsPerMm = dpm;
    printer.offsetXDots = spec.offsetXDots;
    printer.offsetYDots = spec.offsetYDots;
    HDC dc = createPrinterDC(printer);
    if (!dc) return nullptr;
    auto doc = std::make_shared<PdfDocument>(path);
    doc->spec = spec;
    doc->writer.setResolution(kWriterDpi);
    doc->writer.setTitle(QString::fromStdString(spec.title));
    doc->writer.setCreator(QStringLiteral("YvBprdll"));
    doc->writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    doc->writer.setPageSize(QPageSize(QSizeF(spec.paperWidthMm, spec.paperHeightMm), QPageSize::Millimeter));
    dc->document = doc;
    return dc;
}

bool startPage(HDC dc)
{
    PdfDocument* doc = documentOf(dc);
    if (!doc || doc->pageOpen || doc->failed) return false;
    Bitmap* page = dc->ownBitmap.get();
    patBlt(dc, 0, 0, page->width, page->height, WHITENESS);
    doc->pageOpen = true;
    return true;
}

namespace {

// The context's page into the file as its next page.
bool placePage(HDC dc, PdfDocument* doc)
{
    // The writer opens its first page itself; each later one is asked for.
    if (!doc->painter) {
        doc->painter = std::make_unique<QPainter>();
        if (!doc->painter->begin(&doc->writer)) doc->failed = true;
    } else if (!doc->writer.newPage()) {
        doc->failed = true;
    }
    if (doc->failed) return false;
    const Bitmap& page = *dc->ownBitmap;
    const double dpm = doc->spec.dotsPerMm;
    const QRectF target(toWriter(doc->spec.offsetXDots / dpm), toWriter(doc->spec.offsetYDots / dpm),
                        toWriter(page.width / dpm), toWriter(page.height / dpm));
    doc->painter->drawImage(target, pageImage(page));
    ++doc->pages;
    return true;
}

}  // namespace

bool endPage(HDC dc)
{
    PdfDocument* doc = documentOf(dc);
    if (!doc || !doc->pageOpen) return false;
    doc->pageOpen = false;
    return placePage(dc, doc);
}

bool repeatPage(HDC dc)
{
    PdfDocument* doc = documentOf(dc);
    // Until the next startPage the context still holds the page last ended.
    if (!doc || doc->pageOpen || doc->pages == 0 || !doc->painter || doc->failed) return false;
    return placePage(dc, doc);
}

bool endDoc(HDC dc)
{
    PdfDocument* doc = documentOf(dc);
    if (!doc || doc->pageOpen || !doc->painter) return false;
    const bool ended = doc->painter->end();
    doc->painter.reset();
    return ended && !doc->failed && doc->pages > 0 && endsWhole(doc->path);
}

int pdfPageCount(HDC dc)
{
    const PdfDocument* doc = documentOf(dc);
    return doc ? doc->pages : 0;
}

}  // namespace platform::gdi
