// A printer error during a job, or before it: the confirmation dialog
// DIALOG_PRT_CONFIRM, where the user goes on (OK), stops (Cancel), feeds a
// label or resends the kept one; and the short waits of the transports.
#pragma once

#include <cstdint>
#include <functional>

class QDialog;

namespace printengine {

// The dialog's items, as its template names them.
namespace confirm_item {
inline constexpr int kText = 29111, kFeed = 20902, kResend = 20903, kOk = 1, kCancel = 2;
}
inline constexpr std::uint16_t kMsgResent = 40157, kMsgFed = 40163;

// What the dialog is handed: resend switched off (the ready check) and the
// error text (CP932, 512 bytes), which the dialog rewrites as it goes and
// Cancel empties.
struct ConfirmRecord {
    std::uint32_t noResend = 0;
    char text[512] = {};
};

// 1 go on, 0 stop. Without anyone at the screen the question goes to the
// message boxes' responder (the unattended log answers Cancel): 0.
int ConfirmPrintErrorExFnSW(std::uint16_t number, std::uint32_t noResend);
int ConfirmPrintErrorFnSW(std::uint16_t number);

// Runs the dialog modally over the engine's owner window; the result as
// above. Tests reach the dialog through onShown, called once it is open.
int RunPrtConfirmDialogFnSW(ConfirmRecord& record, const std::function<void(QDialog&)>& onShown = {});

// Sleeps at least ms milliseconds on the steady clock.
void WaitMilliSecFnV(std::uint16_t ms);

}  // namespace printengine
