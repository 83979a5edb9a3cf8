// The engine's reads and writes of the suite's settings file, MARQUILL.INI
// (the path YvLib gives); a missing file reads like a file without keys.
#pragma once

#include "platform/ini.h"

#include <cstdint>
#include <string>

namespace printengine::settings {

// The key's text cut to capacity - 1 bytes; the fallback when missing.
std::string text(const char* section, const char* key, const char* fallback = "", std::uint32_t capacity = 256);
std::int32_t integer(const char* section, const char* key, std::int32_t fallback);
void write(const char* section, const char* key, const std::string& value);
// A key that only shows a state (who prints): written without waiting for
// the disk (platform::ini::Flush::Lazy).
void show(const char* section, const char* key, const std::string& value);
// One key read and rewritten under the file's lock (platform::ini::update):
// false when the file could not be changed.
bool update(const char* section, const char* key, const platform::ini::Update& fn);

}  // namespace printengine::settings
