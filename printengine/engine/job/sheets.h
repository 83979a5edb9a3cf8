// Multi-up sheets: labels wait in the job-record file until a sheet of
// rows x columns is full (or the caller asks for the partial sheet), then
// every waiting label is drawn again at its place and the sheet goes out
// once. Labels of one sheet may come from several records, copies and
// formats of the same sheet layout.
#pragma once

#include <cstdint>

namespace printengine {

// PrintCopiesFnSW on a multi-up sheet: count copies of the current label
// buffered, each sheet that fills up printed. count when all were taken,
// else minus the number taken (or 0).
std::int32_t PrintCopiesOnSheetFnSW(std::uint16_t count, int firstLabel);
// The full sheet drawn from the buffer and sent copies times: 0, or -1.
int PrintSheetFnSW(std::uint16_t copies);
// The body of YvFeedLabel: the partial sheet printed, or one label fed
// when nothing waits. 0, or -1 when the sheet could not go out.
int FlushSheetFnSW();
// The first count buffered labels drawn at their places (each with its
// own part of the format); printed tells whether any of them shows
// something. 0, or -1 when a label could not be read back.
int DrawSheetLabelsFnSW(std::uint16_t count, int raster, bool* printed);
// How many sheets went out since the library loaded: a run tells by it
// whether its labels left the sheet.
std::uint32_t SheetsSentFnUL();

}  // namespace printengine
