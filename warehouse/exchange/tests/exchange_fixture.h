// What the exchange tests share: a program state on a fresh installation
// root whose KSB.ini a test writes, the start-up settings loaded from it.
#pragma once

#include "frame_fixture.h"
#include "platform/testing.h"
#include "platform/text.h"
#include "warehouse/frame/program.h"

#include <string>

namespace exchange::testing {

// Writes KSB.ini (UTF-8 text, stored as CP932 with CR LF) and loads the
// start-up settings from it, as the program's start does.
inline void writeSettings(const platform::testing::TempRoot& root, const std::string& text)
{
    std::string crlf;
    for (char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    platform::testing::writeFile(root.ini() / "KSB.ini", platform::text::cp932(crlf));
    frame::Program& p = frame::program();
    p.settings.load(p.paths.settingsFile);
    p.EditionKey = p.settings.text("SYSTEM", "VERFLAG");
}

// The CP932 byte count of a UTF-8 text as the independent converter sees it.
inline std::size_t cp932Bytes(const std::string& utf8)
{
    return platform::testing::iconvProgram("UTF-8", "CP932", utf8).size();
}

}  // namespace exchange::testing
