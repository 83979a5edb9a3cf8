// What the server shows of its work, when there is someone to show it to:
// the three calls a window implements (a headless run has none).
#pragma once

#include <string>
#include <string_view>

namespace terminalserver {

class ServerView {
public:
    virtual ~ServerView() = default;
    // One line of the connection log (the view stamps the time).
    virtual void addConnectionLogLine(std::string_view text) = 0;
    virtual void showReceivedStatus(std::string_view text) = 0;
    virtual void showSentStatus(std::string_view text) = 0;
};

// The status texts of a request received and of its reply sent.
inline std::string statusText(std::string_view terminal, std::string_view code, std::string_view what)
{
    return "機械No.:" + std::string(terminal) + "    区分:" + std::string(code) + "  " + std::string(what);
}

}  // namespace terminalserver
