// The settings file of the suite and this build's section in it.
#pragma once

#include <string>

namespace rz74 {

std::string iniFile();
std::string readKey(const std::string& key, const std::string& fallback);
void writeKey(const std::string& key, const std::string& value);
// A key of a port: the pattern's "%02d" filled with the port index.
std::string portKey(const char* pattern, int index);

}  // namespace rz74
