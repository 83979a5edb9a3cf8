// The callers' data records: head and foot records fill the input objects
// before and after the repeat slots; with slots, each data record is
// spooled until the job replays it into the next slot; without, it is a
// row of the job's batch file.
#pragma once

#include <cstdint>
#include <string>

namespace printengine {

inline constexpr std::uint16_t kMostSlotInputs = 250;
inline constexpr int kNoFootPart = 0xFFFF;

// 1 when the format has a print-number (unit-number) object that counts:
// its record byte 68 is set. Missing quantities (unit counts) of records
// then default to 0, else to 1.
int HasPrintNoFnB();
int HasUnitNoFnB();

int SetPrintHeadDataFnSW(const char* record);
// 0xFFFF when the format has no foot part.
int SetPrintFootDataFnSW(const char* record);
// To the spool file with repeat slots, else a row of the job's batch
// file (YvSetPrintDataEX).
int SetPrintDataFnSW(const char* record, int method);
// Appends the record and its method to the spool file: 0 or -1.
int SetPrintData2File(const char* record, int method);
// Fills the next repeat slot from one record: the split's result, 0 when
// the slot has no input objects.
int ApplyRepeatRecordFnSW(const char* record, int method);
// Empties every slot's input values; the next record fills slot 1.
int ClearRepeatSlotsFnSW();
// Fills the next repeat slot from a record of the values at their full
// widths, without delimiters: the count of objects filled.
int SetPrintHstRepDataFnSW(const char* record);
// Fills the slots from the spooled records in their order, then deletes
// the spool file: the count of records replayed.
int ReplaySpoolFnSW();
// What the trace says of a record: its length, never its contents, which
// may be anybody's name and address and the trace keeps for a week.
std::string tracedRecord(const char* record);

}  // namespace printengine
