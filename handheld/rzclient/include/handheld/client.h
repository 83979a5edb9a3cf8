// The transfer client's exchanges with the PC-side server, each on a
// connection of its own to the client port: the file list, a download, an
// upload and the state report. libRZClient exports them; the push server
// runs its downloads through them with its stop request.
#pragma once

#include "handheld/protocol.h"
#include "handheld/wire.h"

#include <cstdint>
#include <string>

namespace handheld::client {

bool listFiles(std::int32_t* count, std::int32_t kind, const RzcHeader& header);
bool nextFileName(char16_t* buffer, std::int32_t size);
void freeFileList();

// The data goes to a temporary name in the target folder and takes the
// file's name only when the PC ends it with "ED"; on any other end it is
// removed and nothing appears under the name.
bool receiveFile(const char* ansiName, const char16_t* wideName, const char16_t* folder, std::int32_t kind,
                 const RzcHeader& header, wire::Stop stop = {});
bool sendFile(const char* ansiName, const char16_t* folder, std::int32_t kind, const RzcHeader& header);
void sendState(const RzcHeader& header, std::int32_t state);

// The peer address is read on the first call and kept; tests that change
// it start again here.
void forgetPeer();

}  // namespace handheld::client
