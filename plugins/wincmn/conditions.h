// The host's print-condition dialog as the Windows printer fills it, and
// the queue's options dialog behind its plug-in button.
#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace wincmn {

// YvPrCondDlgCB: 1 handled, 0 not.
std::int32_t conditionDialog(QWidget* dialog, std::uint32_t message, std::uint32_t command, void* record);

// The printer list of the dialog (combo 20719): the default-printer entry
// first (text 4476), then the queues, the default queue first; each entry
// but the first carries its queue's name. Without any queue, message 40272
// and an empty list.
void fillPrinterList(QWidget* dialog);

// The queue's options for this user; true when OK stored them (in the
// user's own lpoptions, never as the queue's defaults).
bool editQueueOptions(QWidget* owner, const std::string& queue);

}  // namespace wincmn
