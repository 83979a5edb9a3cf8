// The QKD printers' dialogs beyond the condition group: the communication
// page that edits a printer's connection settings (hosted by the
// designer's printer settings dialog, which hands it its messages), the
// configuration dialog that talks to the printer itself, and the
// printer's communication-settings dialog opened from it. Every control
// carries its item id; the dialogs' texts come with their templates.
#pragma once

#include "printengine/protocols/qkd/search.h"
#include "printengine/protocols/qkd/settings.h"

#include <cstdint>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace printengine {

struct QkdContext;

inline constexpr const char* kQkdConfigTemplate = "DIALOG_QKD3000_CONFIG";
inline constexpr const char* kQkdCommSpecTemplate = "DIALOG_QKD3000_COMMUNICATION";

// The messages the page's procedure takes, and a command's word parameter:
// the item in the low 16 bits, the notification in the high 16.
namespace qkd_dlg {
inline constexpr unsigned InitDialog = 0x0110, Command = 0x0111, Destroy = 0x0002;
inline constexpr unsigned Clicked = 0, SelectionChanged = 1;
constexpr std::uintptr_t command(int item, unsigned notification = Clicked)
{
    return std::uintptr_t(notification) << 16 | std::uintptr_t(item & 0xFFFF);
}
// The initialisation's long parameter: printer index and printer type.
constexpr std::intptr_t initParameter(std::uint16_t printerIndex, std::uint16_t type)
{
    return std::intptr_t(std::uint32_t(type) << 16 | printerIndex);
}
}  // namespace qkd_dlg

namespace qkd_comm_item {
inline constexpr int PrinterPort = 20803, EcpPort = 20804, Udp = 20805, Ecp = 20806, Lpt = 20807, Usb = 20808,
                     Search = 20809, Identity = 20810, NoMask = 20812, LocalAddress = 20813, LocalPortUpDown = 20815,
                     PrinterPortLabel = 20817, LocalPortLabel = 20818, UsbQueue = 20830, LocalPort = 20831,
                     LptQueue = 20833, LptMode = 20834, PrinterAddress = 29105, Mask = 29106, PrinterPortUpDown = 29107,
                     EcpPortUpDown = 29110;
}  // namespace qkd_comm_item
inline constexpr const char* kQkdAutoAddress = "Auto";

// The page with all its items, for a host dialog; its own controls send
// their clicks and selection changes to QKD3000_CommDlgProc. The host sends
// the initialisation.
QWidget* QKD3K_CreateCommPage(QWidget* parent);
int QKD3000_CommDlgProc(void* dialog, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
int QKD3000_SetCommDlgControls(void* dialog, protocols::qkd::QkdPortSettings& s);
// 1 taken, 0 refused (after its message or a question answered no).
int QKD3000_GetCommDlgControls(void* dialog, protocols::qkd::QkdPortSettings& s);
// The host's confirmation: the page's printer settings loaded, filled from
// the page and stored, and the process-wide context made to search again
// at its next open. 1 stored, 0 refused (nothing stored).
int qkdStoreCommPage(void* dialog);
// Lists the printers that answer the broadcast in the identity box; the
// search's result (as QKD3K_BroadcastSearch), 0 without a result table.
int QKD3K_SearchForDialog(void* dialog, std::vector<protocols::qkd::FoundPrinter>* result);

// The configuration dialog on the context's printer, opened without
// reading the settings; 1 when the dialog was shown.
int QKD3000_ConfigDialog(void* instance, void* owner, QkdContext* c);
// The printer's communication settings ("CS"); the dialog's result, -1
// when it could not read them.
int QKD3K_CommSpecDialog(void* owner, QkdContext* c);
// Tests reach the modal dialogs through this, called once each is open
// with its template name (empty: nobody).
void setQkdDialogShown(std::function<void(QDialog&, const char* templateName)> shown);

}  // namespace printengine
