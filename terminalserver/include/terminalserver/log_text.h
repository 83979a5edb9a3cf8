// Trace texts as single lines of the log file.
#pragma once

#include <string>
#include <string_view>

namespace terminalserver {

// The text with every control byte (0x00-0x1F, 0x7F) written as its ASCII
// name in angle brackets: "<STX>03h00040091<ETX>". Frames hold STX and
// ETX, list replies a line feed after each entry and fields zero bytes; as
// they stand they would split the log's lines or, passed on as C text, cut
// them. Shift-JIS never uses these bytes inside a character, so the rest
// passes as it is.
std::string EscapeControlBytes(std::string_view text);

// A frame's bytes as a line of the trace log, whose own texts are UTF-8:
// control bytes by name, the rest converted from CP932 (a byte that is no
// CP932 as U+FFFD), so that names and captions read as written.
std::string FrameLogText(std::string_view frame);

}  // namespace terminalserver
