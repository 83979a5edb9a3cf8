// A printer context whose pages become the pages of a PDF file.
//
// Drawing on it is the same raster drawing as on any printer context: one
// 1-bit page of the printable area at the context's density, with the
// unprintable margins that PHYSICALOFFSETX/Y report. Each endPage places
// that page into the file dot for dot, at its physical size on a sheet of
// the paper's size, so that a spooler prints the label where the label's
// dots put it.
#pragma once

#include "platform/export.h"
#include "platform/gdi/gdi.h"

#include <cstdint>
#include <string>

namespace platform::gdi {

struct PdfPageSpec {
    double paperWidthMm = 0;  // the whole sheet
    double paperHeightMm = 0;
    double dotsPerMm = 8.0;
    // The unprintable margin on each side; the drawing's origin lies there.
    std::int32_t offsetXDots = 0;
    std::int32_t offsetYDots = 0;
    std::string title;  // the document's title
};

// Null when the paper leaves nothing to print on or the file cannot be
// made. Delete it with deleteDC; a document not ended may leave a partial
// file behind, which the caller removes.
WMS_EXPORT HDC createPdfDC(const std::string& path, const PdfPageSpec& spec);
// A fresh white page; false on a context that is not a PDF one or while a
// page is open.
WMS_EXPORT bool startPage(HDC dc);
// The open page into the file.
WMS_EXPORT bool endPage(HDC dc);
// The page last ended once more, as the next page of the file (a copy
// made without drawing it again); false when no page was ended yet or one
// is open.
WMS_EXPORT bool repeatPage(HDC dc);
// Completes the file: false when no page was written or writing failed.
WMS_EXPORT bool endDoc(HDC dc);
// The pages written so far.
WMS_EXPORT int pdfPageCount(HDC dc);

}  // namespace platform::gdi
