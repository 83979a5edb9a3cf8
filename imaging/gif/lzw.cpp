// GIF's variable-length LZW: codes of 3 to 12 bits, least significant bit
// first, across the data sub-blocks. The string table keeps each entry as a
// link to its prefix entry, one byte and a length, so a string is written
// from its end back to its start and no entry is limited below the 4096
// bytes that a full table can reach.
#include "gif_decoder.h"

#include <array>
#include <bit>
#include <optional>

namespace imaging::gif {

namespace {

constexpr std::uint32_t kTableSize = 4096;
constexpr std::uint32_t kMaxCodeBits = 12;

// The bits of the data sub-blocks. An empty sub-block ends the data.
class CodeStream {
public:
    explicit CodeStream(Reader& in) : in_(in) {}

    std::optional<std::uint32_t> next(std::uint32_t bits)
    {
        while (count_ < bits) {
            if (ended_) return std::nullopt;
            if (left_ == 0) {
                left_ = in_.byte();
                if (left_ == 0) {
                    ended_ = true;
                    return std::nullopt;
                }
            }
            acc_ |= std::uint32_t{in_.byte()} << count_;
            count_ += 8;
            --left_;
        }
        const std::uint32_t code = acc_ & ((1u << bits) - 1);
        acc_ >>= bits;
        count_ -= bits;
        return code;
    }

    // Whatever follows the end-of-information code is skipped unread.
    void skipRest()
    {
        if (ended_) return;
        in_.take(left_);
        in_.skipSubBlocks();
        ended_ = true;
    }

private:
    Reader& in_;
    std::uint32_t acc_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t left_ = 0;  // bytes left in the current sub-block
    bool ended_ = false;
};

class StringTable {
public:
    explicit StringTable(std::uint32_t minCodeSize) : roots_(1u << minCodeSize)
    {
        for (std::uint32_t i = 0; i < roots_; ++i) {
            last_[i] = first_[i] = static_cast<std::uint8_t>(i);
            length_[i] = 1;
        }
        clear();
    }
    std::uint32_t clearCode() const { return roots_; }
    std::uint32_t endCode() const { return roots_ + 1; }
    std::uint32_t nextFree() const { return free_; }
    std::uint32_t codeBits() const { return bits_; }
    std::uint8_t firstByte(std::uint32_t code) const { return first_[code]; }

    void clear()
    {
        free_ = roots_ + 2;
        bits_ = std::bit_width(roots_);  // minimum code size + 1
    }

    // string(prefix) + byte as the next entry; nothing once the table is full.
    void add(std::uint32_t prefix, std::uint8_t byte)
    {
        if (free_ >= kTableSize) return;
        prefix_[free_] = static_cast<std::uint16_t>(prefix);
        last_[free_] = byte;
        first_[free_] = first_[prefix];
        length_[free_] = static_cast<std::uint16_t>(length_[prefix] + 1);
        ++free_;
        if (free_ == (1u << bits_) && bits_ < kMaxCodeBits) ++bits_;
    }

    // Appends string(code) to out and gives its length; 0 when out would
    // grow past limit.
    std::size_t write(std::uint32_t code, std::vector<std::uint8_t>& out, std::size_t limit) const
    {
        const std::size_t n = length_[code], at = out.size();
        if (n > limit - at) return 0;
        out.resize(at + n);
        for (std::size_t i = at + n; i-- > at;) {
            out[i] = last_[code];
            code = prefix_[code];
        }
        return n;
    }

private:
    std::uint32_t roots_;
    std::uint32_t free_ = 0;
    std::uint32_t bits_ = 0;
    std::array<std::uint16_t, kTableSize> prefix_{};
    std::array<std::uint16_t, kTableSize> length_{};
    std::array<std::uint8_t, kTableSize> last_{};
    std::array<std::uint8_t, kTableSize> first_{};
};

}  // namespace

LzwResult DecodeGifLzwFnSW(Reader& in, std::vector<std::uint8_t>& indices, std::size_t limit)
{
    indices.clear();
    const std::uint32_t minCodeSize = in.byte();
    // Two bits at least: with one, the first free entry would already need
    // a wider code than the clear code sets.
    if (minCodeSize < 2 || minCodeSize > 8) throw Failure{GifError::BadCodeSize};

    StringTable table(minCodeSize);
    CodeStream codes(in);
    LzwResult result;
    constexpr std::uint32_t kNone = kTableSize;  // no previous code right after a clear code
    std::uint32_t previous = kNone;
    while (std::optional<std::uint32_t> code = codes.next(table.codeBits())) {
        const std::uint32_t c = *code;
        if (c == table.clearCode()) {
            table.clear();
            previous = kNone;
            continue;
        }
        if (c == table.endCode()) {
            result.sawEnd = true;
            codes.skipRest();
            break;
        }
        if (previous == kNone) {
            if (c > table.endCode()) throw Failure{GifError::BadCode};
        } else if (c < table.nextFree()) {
            table.add(previous, table.firstByte(c));
        } else if (c == table.nextFree()) {
            // The string being defined by this very code: previous + its own first byte.
            table.add(previous, table.firstByte(previous));
        } else {
            throw Failure{GifError::BadCode};
        }
        const std::size_t written = table.write(c, indices, limit);
        if (written == 0) throw Failure{GifError::TooManyPixels};
        result.pixels += written;
        previous = c;
    }
    return result;
}

}  // namespace imaging::gif
