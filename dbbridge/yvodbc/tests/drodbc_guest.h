// The test library that stands for a label-suite library inside the
// warehouse program.
#pragma once

#include "platform/export.h"

#include <cstdint>

extern "C" {
WMS_EXPORT std::int32_t guestConnect(const char* dataSource);
// The label suite's execute: a text table into path, or execute only.
WMS_EXPORT std::int32_t guestExecute(std::int32_t slot, const char* statement, const char* path);
WMS_EXPORT char* guestError(char* buffer);
WMS_EXPORT std::int32_t guestDisconnect();
// Where the library's YvDisconnectOdbc was bound.
WMS_EXPORT const void* guestDisconnectAddress();
}
