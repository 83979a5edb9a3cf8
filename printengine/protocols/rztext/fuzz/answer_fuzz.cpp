// libFuzzer target over the answer reader: whatever the printer sends, a
// part is either taken inside the bytes that came or asked for by a
// bounded count larger than what came; a message is never longer than its
// buffer.
#include "printengine/protocols/rztext/rztext.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace printengine::protocols::rztext;
    std::span<const std::uint8_t> rest(data, size);
    while (!rest.empty()) {
        const ParsedPart p = parsePart(rest);
        if (p.result == ParsedPart::NeedMore) {
            if (p.wanted <= rest.size() || p.wanted > kPartHead + 6 + kMaxPacketData + 2) std::abort();
            break;
        }
        if (p.used == 0 || p.used > rest.size()) std::abort();
        if (resultOf(p.part).message.size() > kMaxMessageBytes) std::abort();
        rest = rest.subspan(p.used);
    }
    if (const auto a = parseAnswer(std::span(data, size)); a && a->used > size) std::abort();
    return 0;
}
