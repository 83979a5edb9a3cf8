#include "terminalserver/framing.h"

#include "terminalserver/replies.h"
#include "terminalserver/reply_frame.h"
#include "terminalserver/request.h"

namespace terminalserver {

namespace {

// L as the terminals write it (LeadingNumber: "0030", " 30", "+030" and
// "30x" are all 30, "    " is 0); -1 when it cannot be a frame's: below 0
// the "ETX" would lie inside the head, above the largest the frame could
// not be read whole.
int frameLength(std::string_view head)
{
    std::int64_t l = LeadingNumber(head.substr(4, 4));
    return l >= 0 && l <= std::int64_t(kMaxFrameLength) ? int(l) : -1;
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
