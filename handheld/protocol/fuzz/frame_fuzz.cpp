// libFuzzer target over the frame reader: whatever arrives, in whatever
// pieces, the reader either waits for a bounded number of bytes, refuses
// the frame, or takes one frame that lies inside what arrived and inside
// the bound; a frame taken and built again reads back the same.
#include "handheld/protocol.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace handheld::protocol;
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::size_t limits[] = {kMaxDownloadFrame, kMaxReplyFrame, kMaxPushFrame};
    for (std::size_t max : limits) {
        std::string_view rest = in;
        while (!rest.empty()) {
            Parsed p = parseFrame(rest, max);
            if (p.result == Parsed::NeedMore) {
                if (p.wanted == 0 || rest.size() + p.wanted > max) std::abort();
                break;
            }
            if (p.result == Parsed::Bad) break;
            if (p.used > rest.size() || p.used > max || p.used != p.frame.body.size() + kFrameOverhead) std::abort();
            std::string again = frame(p.frame.type, p.frame.body);
            Parsed q = parseFrame(again, max);
            if (q.result != Parsed::Complete || q.frame.body != p.frame.body || !q.frame.checkMatches) std::abort();
            if (p.frame.type == kRequest) (void)pushRequest(p.frame.body);
            (void)listInfo(p.frame.body);
            rest.remove_prefix(p.used);
        }
    }
    return 0;
}
