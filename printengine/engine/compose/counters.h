// Counters, increments, totals, print numbers and unit numbers: the object
// kinds whose values run on from label to label or tell the caller's
// quantities; the slots they run in are in counter_store.h.
#pragma once

#include "counter_store.h"

#include <cstddef>
#include <cstdint>

namespace printengine {

void LoadGlobalCountersFnV();
// The settings read when the engine loads, the global counters with them.
void ReadEngineSettingsFnV();
void SaveCountersFnV();
// Puts the values of the snapshot back; the global counters are written
// back to the settings file too, so a label that was not printed leaves no
// gap in their numbers.
void RestoreCountersFnV();
int SaveFormatCountersFnSW();
int ReloadFormatCountersFnSW();

void ComposeCounterFnV(std::size_t row, int firstLabel);
void ComposeIncDecFnV(std::size_t row, int firstLabel);
void ComposeTotalFnV(std::size_t row);
void ComposePrintNumberFnV(std::size_t row);
void ComposeItemPagesFnV(std::int32_t items);
void ComposeUnitNumberFnV(std::size_t row, int firstLabel);
// Clears every running sum; false when the format has no totals. The
// caller draws the label again (ResetTotalsFnSW).
bool ClearTotalsFnB();
// Moves (0) or resets (1) the start value of the last increment object;
// the new start value, 0 when the format has none.
std::int32_t StepIncDecFnSL(int reset);

}  // namespace printengine
