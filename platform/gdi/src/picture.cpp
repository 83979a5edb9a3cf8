/*
 * Saves and loads bitmaps through QImage and compares two of them with a tolerance for colour and
 * small shifts. Pixels are compared as colours, not stored values, so pictures of different depth
 * or colour table can still match. compareWithReference ties the parts together: it loads the
 * reference, compares, and on a mismatch saves the drawn picture for inspection. Environment
 * variables choose the output folder and can turn a comparison into rewriting the reference.
 */
#include "platform/gdi/picture.h"

#include "internal.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace platform::gdi {

namespace {

QImage toImage(const Bitmap& b)
{
    // Both sides count rows from the top, so a bottom-up bitmap needs no special case here.
    QImage img(b.width, b.height, QImage::Format_RGB32);
    for (std::int32_t y = 0; y < b.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (std::int32_t x = 0; x < b.width; ++x) {
            const COLORREF c = b.colorOf(b.pixel(x, y));
            line[x] = qRgb(redOf(c), greenOf(c), blueOf(c));
        }
    }
    return img;
}

bool sameColor(COLORREF a, COLORREF b, int delta)
{
    // Each channel is judged alone and the limit is inclusive: with delta 8, 100 matches 108 but
    // not 109.
    return std::abs(int(redOf(a)) - redOf(b)) <= delta && std::abs(int(greenOf(a)) - greenOf(b)) <= delta &&
           std::abs(int(blueOf(a)) - blueOf(b)) <= delta;
}

// Whether a pixel of one picture finds its colour near the same place in
// the other.
bool foundNearby(const Bitmap& in, std::int32_t x, std::int32_t y, COLORREF c, const PictureTolerance& t)
{
    // Searches a square around the place: shiftDots 1 tries nine positions, 0 only the place
    // itself.
    for (std::int32_t dy = -t.shiftDots; dy <= t.shiftDots; ++dy)
        for (std::int32_t dx = -t.shiftDots; dx <= t.shiftDots; ++dx) {
            const std::int32_t px = x + dx, py = y + dy;
            // Positions beyond the edge are skipped and never count as a match.
            if (px < 0 || py < 0 || px >= in.width || py >= in.height) continue;
            if (sameColor(in.colorOf(in.pixel(px, py)), c, t.channelDelta)) return true;
        }
    return false;
}

std::string outputFolder()
{
    // A variable set to an empty string counts as unset.
    if (const char* dir = std::getenv("WMS_PICTURE_OUT"); dir && *dir) return dir;
    return std::filesystem::temp_directory_path().string();
}

}  // namespace

bool savePng(HBITMAP bitmap, const std::string& path)
{
    if (!bitmap) return false;
    return toImage(*bitmap).save(QString::fromStdString(path), "PNG");
}

// Returns null when the file cannot be read or makeBitmap refuses its size. Otherwise the caller
// owns the bitmap and must free it with deleteObject.
HBITMAP loadPicture(const std::string& path)
{
    QImage img;
    if (!img.load(QString::fromStdString(path))) return nullptr;
    // The loop below reads each line as QRgb values, which holds only after this conversion,
    // whatever format the file had.
    img = img.convertToFormat(QImage::Format_RGB32);
    auto b = makeBitmap(img.width(), img.height(), 32, false);
    if (!b) return nullptr;
    for (std::int32_t y = 0; y < b->height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (std::int32_t x = 0; x < b->width; ++x)
            b->setPixel(x, y,
                        b->valueOf(rgb(std::uint8_t(qRed(line[x])), std::uint8_t(qGreen(line[x])),
                                       std::uint8_t(qBlue(line[x])))));
    }
    return b.release();
}

PictureDifference comparePictures(HBITMAP actual, HBITMAP expected, const PictureTolerance& tolerance)
{
    PictureDifference d;
    if (!actual || !expected) {
        d.message = "a picture is missing";
        return d;
    }
    std::ostringstream msg;
    if (actual->width != expected->width || actual->height != expected->height) {
        msg << "size " << actual->width << "x" << actual->height << ", expected " << expected->width << "x"
            << expected->height;
        d.message = msg.str();
        return d;
    }
    d.sizeMatches = true;
    d.totalPixels = long(actual->width) * actual->height;
    std::int32_t firstX = -1, firstY = -1;
    for (std::int32_t y = 0; y < actual->height; ++y)
        for (std::int32_t x = 0; x < actual->width; ++x) {
            const COLORREF a = actual->colorOf(actual->pixel(x, y));
            const COLORREF e = expected->colorOf(expected->pixel(x, y));
            // The cheap test at the same place comes first; the search around it runs only for
            // pixels that fail it.
            if (sameColor(a, e, tolerance.channelDelta)) continue;
            // Both ways: a pixel that moved a little is found either way.
            if (foundNearby(*expected, x, y, a, tolerance) && foundNearby(*actual, x, y, e, tolerance)) continue;
            // The scan goes row by row, so the position kept is the leftmost difference in the
            // topmost differing row. A thin black line missing from actual counts here: its white
            // pixels are found in expected, but the black ones are not found in actual.
            if (d.differentPixels++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    // The limit is inclusive: a share of 0.25 of 400 pixels allows 100 to differ, and a share of 0
    // allows none.
    d.within = double(d.differentPixels) <= tolerance.maxDifferentShare * double(d.totalPixels);
    msg << d.differentPixels << " of " << d.totalPixels << " pixels differ";
    if (firstX >= 0) msg << ", the first at (" << firstX << ", " << firstY << ")";
    d.message = msg.str();
    return d;
}

PictureDifference compareWithReference(HBITMAP actual, const std::string& referencePng,
                                       const PictureTolerance& tolerance)
{
    // Only the exact value 1 switches to writing. The reference is then replaced without any
    // comparison, and the result reports a match if the file could be saved.
    if (const char* w = std::getenv("WMS_WRITE_REFERENCE_PICTURES"); w && std::string(w) == "1") {
        PictureDifference d;
        d.sizeMatches = d.within = savePng(actual, referencePng);
        d.message = d.within ? "reference written: " + referencePng : "cannot write " + referencePng;
        return d;
    }
    HBITMAP expected = loadPicture(referencePng);
    if (!expected) {
        PictureDifference d;
        d.message = "cannot read the reference picture " + referencePng;
        return d;
    }
    PictureDifference d = comparePictures(actual, expected, tolerance);
    // The reference was loaded here and is freed here; the result keeps only counts and text, and
    // actual stays with the caller.
    deleteObject(expected);
    if (!d.within) {
        // A reference named label.png gives label.actual.png in the output folder.
        const std::string out = (std::filesystem::path(outputFolder()) /
                                 (std::filesystem::path(referencePng).stem().string() + ".actual.png"))
                                    .string();
        // The message names the file only once it is written; a null actual fails in savePng and
        // leaves the message as it was.
        if (savePng(actual, out)) d.message += "; the picture drawn is " + out;
    }
    return d;
}

}  // namespace platform::gdi
