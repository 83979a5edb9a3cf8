/*
 * Reads and writes text values in this build's section of the suite's settings file, asking for
 * the file's name again at each access.
 */
#include "settings_file.h"

#include "build.h"

#include "common/yvlib.h"

#include <cstdio>

namespace rz74 {

std::string iniFile()
{
    const char* f = MQLGetIniFileName();
    return f ? f : "";
}

std::string readKey(const std::string& key, const std::string& fallback)
{
    char buffer[520] = "";
    // At most 512 characters come back; the 513th place is for the terminator.
    GetPrivateProfileString(thisBuild().section, key.c_str(), fallback.c_str(), buffer, 513, iniFile().c_str());
    return buffer;
}

void writeKey(const std::string& key, const std::string& value)
{
    WritePrivateProfileString(thisBuild().section, key.c_str(), value.c_str(), iniFile().c_str());
}

std::string portKey(const char* pattern, int index)
{
    char key[32];
    std::snprintf(key, sizeof key, pattern, index);
    return key;
}

}  // namespace rz74
