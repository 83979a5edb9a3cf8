// The reply frame: STX, the request's terminal number and byte 3, L, the
// reply code, the data area from byte 12 and ETX at byte 8 + L.
#pragma once

#include "terminalserver/fields.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace terminalserver {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr std::size_t kFrameBytes = 1024;
inline constexpr std::size_t kHeadBytes = 12;
// ETX must stand inside the 1024 bytes: data offsets 0 to 1011.
inline constexpr std::size_t kDataRoom = kFrameBytes - kHeadBytes - 1;

class ReplyFrame {
public:
    // request: the received frame, of which bytes 1-3 are copied into the
    // head (missing bytes read as zero, as in a cleared buffer).
    ReplyFrame(std::string_view request, int numPrecision);

    int numPrecision() const { return numPrecision_; }
    // Terminal number as the request gave it: two characters.
    std::string_view terminal() const { return {head_.data(), 2}; }

    char* data() { return bytes_.data() + kHeadBytes; }
    const char* data() const { return bytes_.data() + kHeadBytes; }
    // L as written in bytes 4-7 (0 when not four digits).
    std::size_t length() const;
    // The bytes that go out: L + 9, or nothing when the reply is not closed.
    std::string_view wire() const;
    std::string_view code() const { return {bytes_.data() + 8, 4}; }

    void begin(std::string_view length, std::string_view code);
    // Entries or fields a builder left out because the frame had no room
    // for them; the server says so in its trace log, as the terminal cannot.
    void noteCut(std::size_t left) { cut_ += left; }
    std::size_t cut() const { return cut_; }
    // Writes L for a data area of dataBytes and ETX behind it.
    void close(std::size_t dataBytes);

    void put(const ReplyField& f, std::string_view utf8);
    void put(const ReplyField& f, std::int64_t n);
    void put(const ReplyField& f, Quantity q);
    // The terminal number, copied as it stands.
    void putTerminal(const ReplyField& f);
    // Literal and blank fields of a layout.
    template <std::size_t N>
    void putFixed(const std::array<ReplyField, N>& fields, std::size_t base = 0)
    {
        for (const ReplyField& f : fields) putFixedField(f, base);
    }

private:
    void putFixedField(const ReplyField& f, std::size_t base);

    std::array<char, kFrameBytes> bytes_{};
    std::array<char, 3> head_{};
    int numPrecision_;
    std::size_t cut_ = 0;
};

// The names the handlers use.
inline void BeginReply(ReplyFrame& reply, std::string_view length, std::string_view code)
{
    reply.begin(length, code);
}
void SetReplyLength(ReplyFrame& reply, std::size_t length);

}  // namespace terminalserver
