// What the command tests read of a run: its "ER" lines and the reply frame
// a terminal 3 expects, laid out from the frame's description.
#pragma once

#include "terminalserver/dispatch.h"

#include <cstdio>
#include <string>

namespace terminalserver::testing_run {

// The run's "ER" lines, joined by " | ".
inline std::string errors(const CommandRun& r)
{
    std::string text;
    for (const TraceLine& l : r.trace)
        if (l.tag == "ER") text += (text.empty() ? "" : " | ") + l.text;
    return text;
}

// STX, terminal 03, the request's own byte, L, the reply code, data, ETX.
inline std::string frame(const std::string& code, const std::string& data, char own = 'h')
{
    char head[16];
    std::snprintf(head, sizeof head, "\x02%02d%c%04zu", 3, own, data.size() + 4);
    return head + code + data + "\x03";
}

}  // namespace terminalserver::testing_run
