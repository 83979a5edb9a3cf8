// Drawing barcode objects of a label: the linear symbologies with their
// human-readable text, and GS1 DataBar symbols.
//
// Records are the 64-byte barcode object records of the label format, in
// memory as the format stores them; the drawing call converts positions and
// sizes to dots in place and writes the drawn box back, so callers pass a
// copy.
#pragma once

#include "platform/export.h"
#include "platform/gdi/gdi.h"

#include <cstdint>

extern "C" {

// Draws (target) or measures (target null) one barcode object. 0 when drawn,
// measured or when there was nothing to draw; -1 with the drawing library's
// error code 40007 when the data was refused. control is the Code 128
// control string (type 8 only; empty derives it from escapes in the data).
WMS_EXPORT std::int16_t DrawBarcodeFnSW(platform::gdi::HDC target, void* record, const char* data, const char* control);

// The human-readable text of a barcode whose record holds dots already;
// the band's thickness plus 4 dots, or 0 when no text is drawn.
WMS_EXPORT std::int16_t DrawBarcodeTextFnSW(platform::gdi::HDC target, const void* record, const char* text);
}
