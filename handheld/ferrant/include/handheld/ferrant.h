// libFerrant: the handheld's file-push server. It listens on the push port
// for the PC-side server, fetches each pushed file through the transfer
// client into the folder of its kind, answers the PC's state query and
// reports the handheld's state to the PC.
#pragma once

#include "handheld/protocol.h"
#include "platform/export.h"

#include <cstdint>

extern "C" {
// 1 when the server runs (also when it already ran), 0 on failure after a
// box that says why. The window is not used.
WMS_EXPORT int FRN_StartServer(void* window);
// Stops the server; a transfer under way is given up with its temporary
// file. Always 1.
WMS_EXPORT int FRN_StopServer(void);
// State 0 makes STAT answer "NG", 1 "OK", others leave it; every state is
// reported to the PC. Always 1.
WMS_EXPORT int FRN_ServerIsRun(RzcHeader header, std::int32_t state);
}
