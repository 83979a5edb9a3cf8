/*
 * Gathers bytes from a channel in pending until one reply can be handed out, either a whole frame
 * or a burst, and reads again while there is none. The caller keeps pending between calls, because
 * bytes of the next frame may already be in it.
 */
#include "transport.h"

#include "printengine/protocols/rz74/frame.h"

#include <algorithm>
#include <array>

namespace rz74 {

using namespace std::chrono_literals;
using platform::IoResult;
namespace proto = printengine::protocols::rz74;

IoResult receiveReply(platform::Channel& channel, std::string& pending, std::string& out, std::size_t size, bool any,
                      std::chrono::milliseconds wait)
{
    std::array<std::uint8_t, 2048> piece;
    // Fixed once, so pieces that trickle in cannot stretch the wait: of 5000 ms, a piece after
    // 3000 ms leaves 2000.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (!any) {
            const proto::Cut cut = proto::cutFrame(pending);
            if (cut.frame) {
                out = cut.frame->substr(0, size);
                // The whole frame goes, even when size cut its copy short, so the next call starts
                // at a frame boundary.
                pending.erase(0, cut.taken);
                return IoResult::success(out.size());
            }
        } else if (!pending.empty()) {
            // What follows at once belongs to the same burst of reports.
            for (;;) {
                const IoResult more = channel.read(piece, 0ms);
                if (!more.ok() || more.bytes == 0) break;
                pending.append(reinterpret_cast<const char*>(piece.data()), more.bytes);
            }
            out = pending.substr(0, size);
            pending.clear();
            return IoResult::success(out.size());
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const IoResult r = channel.read(piece, std::max(left, 0ms));
        if (!r.ok()) return r;
        pending.append(reinterpret_cast<const char*>(piece.data()), r.bytes);
    }
}

}  // namespace rz74
