// Any byte stream, cut at any places: the reassembler must refuse or pass
// every byte without reading outside its buffer, and every frame it passes
// must satisfy the frame check; the field readers must read any frame.
#include "terminalserver/framing.h"
#include "terminalserver/request.h"

#include <cstdint>
#include <cstdlib>

using namespace terminalserver;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    // The first byte chooses how the rest is cut into reads.
    std::size_t piece = 1 + data[0] % 64;
    std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    FrameReassembler r;
    std::vector<FrameEvent> events;
    for (std::size_t at = 0; at < stream.size(); at += piece) r.feed(stream.substr(at, piece), events);
    // Each expiry drops at least the unfinished frame's STX.
    for (std::size_t rounds = 0; r.pending(); ++rounds) {
        if (rounds > stream.size()) std::abort();
        r.expire(events);
    }
    for (const FrameEvent& e : events) {
        if (e.kind == FrameEvent::Kind::Nak) {
            if (e.bytes.size() != 39) std::abort();
            continue;
        }
        const std::string& f = e.bytes;
        if (f.size() < 9 || f.size() > kMaxFrameBytes || f.front() != 0x02 || f.back() != 0x03) std::abort();
        // The frame is as long as its own L says.
        if (LeadingNumber(std::string_view(f).substr(4, 4)) + 9 != std::int64_t(f.size())) std::abort();
        RequestFrame request(f);
        (void)request.terminal();
        (void)request.text(12, 64);
        (void)request.quantity(f.size() - 3, 6, 2);
        (void)request.number(f.size() / 2, 32);
    }
    return 0;
}
