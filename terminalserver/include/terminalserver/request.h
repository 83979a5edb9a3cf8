// Reading a request frame's fields by byte position.
#pragma once

#include "terminalserver/fields.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace terminalserver {

// A number read as the terminals write it: leading blanks skipped, a sign
// taken, digits up to the first other byte; 0 without a digit.
std::int64_t LeadingNumber(std::string_view field);

// The request as the handlers see it. Fields past the frame's end read as
// zero bytes, as they did in the cleared receive buffer the terminals'
// protocol was made for.
class RequestFrame {
public:
    explicit RequestFrame(std::string bytes) : bytes_(std::move(bytes)) {}

    std::string_view bytes() const { return bytes_; }
    // width raw bytes from offset (frame position), zero-filled past the end.
    std::string raw(std::size_t offset, std::size_t width) const;
    // A text field, CP932 on the wire, as UTF-8 with trailing blanks and
    // zero bytes removed.
    std::string text(std::size_t offset, std::size_t width) const;
    // The field read by LeadingNumber.
    std::int64_t number(std::size_t offset, std::size_t width) const;
    // A quantity of width digits holding value x 10^numPrecision.
    Quantity quantity(std::size_t offset, std::size_t width, int numPrecision) const;

    int terminal() const { return static_cast<int>(number(1, 2)); }
    std::string_view code() const;
    // Terminals 1 to 10 have a slot; every other number is not configured.
    bool configured() const { return terminal() >= 1 && terminal() <= 10; }

private:
    std::string bytes_;
};

}  // namespace terminalserver
