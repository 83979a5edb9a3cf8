#include "terminalserver/framing.h"

#include "terminalserver/replies.h"
#include "terminalserver/reply_frame.h"

namespace terminalserver {

namespace {

// L as exactly four digits in range; -1 otherwise. Blanks, signs and
// letters are refused: a length of "-005" would put the "ETX" inside the
// head.
int frameLength(std::string_view head)
{
    int l = 0;
    for (char c : head.substr(4, 4)) {
        if (c < '0' || c > '9') return -1;
        l = l * 10 + (c - '0');
    }
    return l >= int(kMinFrameLength) && l <= int(kMaxFrameLength) ? l : -1;
}

char byte3(std::string_view data)
{
    return data.size() > 3 ? data[3] : '\0';
}

}  // namespace

std::string NakReply(NakCode code, char b3)
{
    // Laid out as the error reply, but with terminal "00" in the head and
    // the data whatever the refused bytes said.
    const char request[] = {kStx, '0', '0', b3};
    ReplyFrame reply(std::string_view(request, sizeof request), 0);
    BuildErrorReply(reply, 0, static_cast<int>(code));
    return std::string(reply.wire());
}

void FrameReassembler::feed(std::string_view bytes, std::vector<FrameEvent>& out)
{
    buffer_.append(bytes);
    while (!buffer_.empty() && step(out)) {
    }
}

void FrameReassembler::expire(std::vector<FrameEvent>& out)
{
    // Only the unfinished frame goes: a wrong L that waits for bytes that
    // never come must not take the frames behind it along.
    if (buffer_.empty()) return;
    std::size_t next = buffer_.find(kStx, 1);
    refuse(NakCode::NoEtx, next == std::string::npos ? buffer_.size() : next, out);
    while (!buffer_.empty() && step(out)) {
    }
}

void FrameReassembler::refuse(NakCode code, std::size_t drop, std::vector<FrameEvent>& out)
{
    out.push_back({FrameEvent::Kind::Nak, NakReply(code, byte3(buffer_)), code});
    buffer_.erase(0, drop);
}

bool FrameReassembler::step(std::vector<FrameEvent>& out)
{
    if (buffer_[0] != kStx) {
        std::size_t next = buffer_.find(kStx);
        refuse(NakCode::NoStx, next == std::string::npos ? buffer_.size() : next, out);
        return true;
    }
    // A broken frame's remains up to the next STX are its own, not a
    // second fault.
    auto dropBroken = [&] {
        std::size_t next = buffer_.find(kStx, 1);
        refuse(NakCode::NoEtx, next == std::string::npos ? buffer_.size() : next, out);
        return true;
    };
    if (buffer_.size() < 8) return false;
    int l = frameLength(buffer_);
    if (l < 0) return dropBroken();
    std::size_t size = std::size_t(l) + 9;
    if (buffer_.size() < size) return false;
    if (buffer_[size - 1] != kEtx) return dropBroken();
    out.push_back({FrameEvent::Kind::Frame, buffer_.substr(0, size)});
    buffer_.erase(0, size);
    return true;
}

}  // namespace terminalserver
