#include "handheld/client.h"
#include "handheld/rzclient.h"

extern "C" {

int RZC_GetFilesListNumFnBL(std::int32_t* count, std::int32_t kind, RzcHeader header)
{
    return handheld::client::listFiles(count, kind, header) ? 1 : 0;
}

int RZC_GetNextFileNameFnBL(char16_t* buffer, std::int32_t size)
{
    return handheld::client::nextFileName(buffer, size) ? 1 : 0;
}

void RZC_FreeFileListFnV(void)
{
    handheld::client::freeFileList();
}

int RZC_ReceiveFileFnBL(const char* name, const char16_t* wideName, const char16_t* folder, std::int32_t kind,
                        RzcHeader header)
{
    return handheld::client::receiveFile(name, wideName, folder, kind, header) ? 1 : 0;
}

int RZC_SendFileFnBL(const char* name, const char16_t* folder, std::int32_t kind, RzcHeader header)
{
    return handheld::client::sendFile(name, folder, kind, header) ? 1 : 0;
}

void RZC_SendAPStatusFnV(RzcHeader header, std::int32_t state)
{
    handheld::client::sendState(header, state);
}

}  // extern "C"
