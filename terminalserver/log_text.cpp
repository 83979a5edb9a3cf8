/*
 * Makes raw terminal frames readable in a log: each control byte is replaced by its name in angle
 * brackets, then the text goes through the platform's UTF-8 conversion.
 */
#include "terminalserver/log_text.h"

#include "platform/text.h"

#include <array>

namespace terminalserver {

namespace {

constexpr std::array<std::string_view, 32> kControlNames{
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",  "VT",  "FF", "CR", "SO", "SI",
    "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN", "EM", "SUB", "ESC", "FS", "GS", "RS", "US"};
constexpr char kDel = 0x7F;

}  // namespace

std::string EscapeControlBytes(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // Compared as unsigned: a byte such as 0x83 could be negative as a plain char. 0x02 takes
        // entry 2, STX.
        if (b < kControlNames.size())
            out.append("<").append(kControlNames[b]).append(">");
        else if (c == kDel)
            out.append("<DEL>");
        else
            out.push_back(c);
    }
    return out;
}

std::string FrameLogText(std::string_view frame)
{
    return platform::text::utf8(EscapeControlBytes(frame));
}

}  // namespace terminalserver
