// libRZClient: the handheld's transfer client. Each call opens one
// connection to the PC-side server, runs one exchange and closes it.
// Wide texts are UTF-16; folders are device paths ending in a backslash.
#pragma once

#include "handheld/protocol.h"
#include "platform/export.h"

#include <cstdint>

extern "C" {
// 1 when the list arrived to its end; *count gets the list's file count
// whenever a list was kept.
WMS_EXPORT int RZC_GetFilesListNumFnBL(std::int32_t* count, std::int32_t kind, RzcHeader header);
// 1 and the next name (at most size characters, not ended when it fills
// the buffer); 0 when the list is used up or missing.
WMS_EXPORT int RZC_GetNextFileNameFnBL(char16_t* buffer, std::int32_t size);
WMS_EXPORT void RZC_FreeFileListFnV(void);
WMS_EXPORT int RZC_ReceiveFileFnBL(const char* name, const char16_t* wideName, const char16_t* folder,
                                   std::int32_t kind, RzcHeader header);
WMS_EXPORT int RZC_SendFileFnBL(const char* name, const char16_t* folder, std::int32_t kind, RzcHeader header);
WMS_EXPORT void RZC_SendAPStatusFnV(RzcHeader header, std::int32_t state);
}
