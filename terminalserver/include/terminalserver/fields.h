// Fixed-width reply fields and the exact decimal values they carry.
//
// The terminals parse every reply by byte position, so each field has a
// width and one of five encodings. Quantities and amounts are held as exact
// decimals (millionths): scaling 12.345 by 100 must give 1235, which a
// binary float does not promise.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace terminalserver {

// A decimal value with six places, as the database's numeric columns give it.
struct Quantity {
    std::int64_t micros = 0;

    static constexpr std::int64_t kOne = 1'000'000;
    static constexpr Quantity whole(std::int64_t n) { return {n * kOne}; }
    // "12.345", "-1.5", " 7 "; nothing for text that is no decimal number
    // or has more than six places.
    static std::optional<Quantity> parse(std::string_view text);
    friend constexpr bool operator==(Quantity, Quantity) = default;
};

// The largest NUMPRECISION a Quantity can be scaled by without losing places.
inline constexpr int kMaxNumPrecision = 6;

enum class ReplyFieldEncoding : char {
    A = 'A',  // text, left-aligned, blank-padded
    N = 'N',  // integer, right-aligned, zero-padded
    Q = 'Q',  // quantity times 10^NUMPRECISION, sign rule of the terminals
    D = 'D',  // two decimals, right-aligned, zero-padded
    S = 'S',  // blanks
};

// One field of a reply's data area; a literal is written as it stands.
struct ReplyField {
    std::uint16_t offset;
    std::uint16_t width;
    ReplyFieldEncoding enc;
    std::string_view literal = {};
};

// True when the fields follow one another without gap or overlap from
// offset 0 to size, each literal exactly as wide as its field: what the
// static_asserts of every reply layout check.
template <std::size_t N>
constexpr bool tiles(const std::array<ReplyField, N>& fields, std::size_t size)
{
    std::size_t at = 0;
    for (const ReplyField& f : fields) {
        if (f.offset != at || f.width == 0) return false;
        if (!f.literal.empty() && f.literal.size() != f.width) return false;
        at += f.width;
    }
    return at == size;
}

// The field helpers: each writes exactly width bytes at out and no
// terminating zero. Text arrives as UTF-8 and leaves as CP932, cut before a
// double-byte character that would not fit (a blank takes its place).
std::size_t PutTextField(char* out, std::size_t width, std::string_view utf8);
void PutNumberField(char* out, std::size_t width, std::int64_t value);
void PutQuantityField(char* out, std::size_t width, Quantity value, int numPrecision);
void PutAmountField(char* out, std::size_t width, Quantity value);
void FillSpaces(char* out, std::size_t width);
// Removes trailing blanks (not tabs).
std::string_view TrimRightSpaces(std::string_view text);

}  // namespace terminalserver
