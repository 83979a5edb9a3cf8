// Cutting a connection's byte stream into request frames.
//
// TCP neither keeps nor promises the terminals' write boundaries: a frame
// may arrive in pieces, two may arrive together. A frame counts only when it
// starts with STX, carries an L of 0 to 2038 in bytes 4-7 (read from its
// leading digits, as the terminals' numbers are) and has ETX at byte 8 + L;
// anything else is answered with the negative reply
// and scanning goes on at the next STX, so one bad frame never swallows the
// good one behind it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace terminalserver {

// The largest frame that the terminals' 2047-byte buffer holds: 9 + 2038.
inline constexpr std::size_t kMaxFrameLength = 2038;
inline constexpr std::size_t kMaxFrameBytes = kMaxFrameLength + 9;

enum class NakCode : int {
    NoStx = 100,  // bytes that do not start a frame
    NoEtx = 101,  // a bad L, no ETX at 8 + L, or a frame left unfinished
};

struct FrameEvent {
    enum class Kind { Frame, Nak } kind;
    std::string bytes;  // the whole frame, or the negative reply to send
    NakCode nak = NakCode::NoStx;
};

// The 39-byte negative reply; byte3 is byte 3 of the refused data (0 when
// fewer than four bytes arrived).
std::string NakReply(NakCode code, char byte3);

class FrameReassembler {
public:
    // Appends what the bytes complete to out, in stream order.
    void feed(std::string_view bytes, std::vector<FrameEvent>& out);
    // A partial frame that waited too long: refused with 101 and dropped up
    // to the next STX, behind which scanning goes on.
    void expire(std::vector<FrameEvent>& out);
    // After an expiry a later partial frame may still wait: its own timer.
    bool pending() const { return !buffer_.empty(); }

private:
    // One step over the buffer's front; false when it must wait for more.
    bool step(std::vector<FrameEvent>& out);
    void refuse(NakCode code, std::size_t drop, std::vector<FrameEvent>& out);

    std::string buffer_;
};

}  // namespace terminalserver
