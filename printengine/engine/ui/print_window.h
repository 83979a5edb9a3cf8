// The print window of a job: a hidden object (show mode 0), a modeless
// dialog with the remaining count and a Cancel button (1), or the caller's
// own window (2). Its loop polls the printer until the job's labels are
// out, the user stops, or an error is not resumed.
#pragma once

#include <cstdint>

class QWidget;

namespace printengine {

// The controls, by the ids the caller's own window (mode 2) gives them too.
namespace print_item {
inline constexpr int kRemaining = 10202, kJob = 29013, kBatchRecord = 29014, kStatus = 10207, kExtra = 10601,
                     kCancel = 2;
}
inline constexpr std::uint16_t kTextOneCount = 30004, kTextTwoCounts = 30005, kTextStopBody = 30006,
                               kTitleInserted = 30015, kTitleMain = 30016, kMsgStopQuestion = 50011;

// Made by the job before its first label, gone at its end.
void OpenPrintWindowFnV();
void ClosePrintWindowFnV();
// The widget whose controls show the job (mode 1 the dialog, mode 2 the
// caller's window); null in mode 0 and without an application.
QWidget* printWindowWidget();

void PrtWindowTextsFnV();
void bprd_ShowRemainNum(std::uint16_t count, bool store);
void EnableStopButtonFnV(bool enable);
// Waits, polling, until the printer has the labels of this send; at once
// for the printer types that print before they return.
void PrtMessageLoopFnV();
std::uint16_t GetPollPeriodFnUW(std::uint16_t type);
// The wait between polls for every printer type in place of the type's
// own, or 0 to go back to it: for runs of hundreds of labels to a printer
// that answers at once (the test plug-in), whose polling says nothing new.
void setPollPeriodOverride(std::uint16_t ms);

}  // namespace printengine
