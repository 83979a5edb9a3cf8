// Pictures of bitmaps for tests and previews: PNG files, and a comparison
// of a rendered bitmap with a reference picture that tolerates the small
// differences a font rasteriser may make.
#pragma once

#include "platform/export.h"
#include "platform/gdi/gdi.h"

#include <string>

namespace platform::gdi {

// Writes the bitmap as a PNG file (a 1-bit bitmap as a two-colour picture);
// false when it cannot be written.
WMS_EXPORT bool savePng(HBITMAP bitmap, const std::string& path);
// Reads a picture file into a new 32-bit bitmap; null when it cannot be read.
WMS_EXPORT HBITMAP loadPicture(const std::string& path);

struct PictureTolerance {
    // A pixel whose colour differs counts only when no pixel within this
    // many dots of it in the other picture has its colour (0: exact).
    int shiftDots = 0;
    // Channel difference up to which two colours are the same.
    int channelDelta = 0;
    // Share of pixels (0..1) that may still differ after the above.
    double maxDifferentShare = 0.0;
};

struct PictureDifference {
    bool sizeMatches = false;
    long differentPixels = 0;
    long totalPixels = 0;
    bool within = false;  // the pictures agree within the tolerance
    std::string message;  // what differed, for a test's failure text
};

WMS_EXPORT PictureDifference comparePictures(HBITMAP actual, HBITMAP expected, const PictureTolerance& tolerance);
// Compares with a reference PNG. When the environment variable
// WMS_WRITE_REFERENCE_PICTURES is 1, the reference is (re)written from the
// bitmap instead and the result is a match; otherwise, on a mismatch the
// picture drawn is written as <name>.actual.png into the folder that
// WMS_PICTURE_OUT names (the temporary folder without it).
WMS_EXPORT PictureDifference compareWithReference(HBITMAP actual, const std::string& referencePng,
                                                  const PictureTolerance& tolerance);

}  // namespace platform::gdi
