// Label rendering: the composed values of the current object range drawn
// by one walk, into the engine's drawing surface or onto a device context
// that a printer plug-in lends, with each object handed to its painter.
#pragma once

#include "labelformat/fmt.h"
#include "platform/gdi/gdi.h"

#include <cstddef>
#include <cstdint>

namespace printengine {

// Composes the label (firstLabel goes to composition) and draws it into
// the surface; raster is 1 for printer types below 128. 0, or -1 when
// composition failed or the label needs a multi-up sheet.
int ComposeAndDrawFnSW(int firstLabel, int raster);
// Multi-up sheets belong to the job: it hands rendering the drawer of a
// newly composed label that joins the labels waiting on the sheet.
using SheetLabelDrawer = int (*)(int raster);
void setSheetLabelDrawer(SheetLabelDrawer drawer);
// The label composed as the first of a job and drawn into the surface for
// display (raster 0), outside a print pass: nothing steps, and a sheet's
// waiting labels stay as they are. 0 (nothing done during a print pass),
// or -1 when composition failed.
int DisplayLabelFnSW();
// Clears every running sum and draws the label again for display: 0, or
// the composition's -1.
int ResetTotalsFnSW();
// Draws the composed label into the surface at a position of the sheet: 0,
// or during a print pass -1 when an object could not be drawn (its
// painter's message shown once): such a label is not printed.
int DrawLabelFnSW(int position, int raster);
// The engine's YvPrDrawCallback: the label onto the plug-in's device
// context, between its StartPage and EndPage. filter (a signed 16-bit
// value): 1 nothing, 2 only fixed data, 3 only the other sources, any
// other value everything. 0, or during a print pass -1 when an object
// could not be drawn (its painter's message shown once): the plug-in then
// cancels the page, and the send stops the job (deviceLabelRefused).
inline constexpr std::int16_t kDrawCallbackCancels = -1;
std::int16_t DrawLabelCallback(void* dc, std::uint16_t position, void* filter);
// The composed label onto a printer's page at a position of the sheet,
// moved by the page's unprintable margins; filter as above. 0, or -1 as
// for the surface.
int DrawOnPrinterDCFnSW(platform::gdi::HDC dc, int position, std::int16_t filter);
// 1 when nothing of the current range would be printed.
int IsLabelEmptyFnB();
// The top edge of a barcode-type object (0.1 mm), by its rotation.
std::int32_t GetObjectTopY(std::size_t row);

// Where a label of the sheet lies from the sheet's origin (0.1 mm), by
// the format's rows, columns, gaps, margins and fill order.
struct LabelPlace {
    std::int32_t x = 0, y = 0;
};
LabelPlace labelPlaceOnSheet(const labelformat::FmtHeader& h, int position);

}  // namespace printengine
