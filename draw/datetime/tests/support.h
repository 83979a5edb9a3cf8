// Records and stored formats as the tests write them.
#pragma once

#include "draw/datetime.h"
#include "platform/text.h"

#include <string>
#include <vector>

namespace datetime_test {

inline DateTimeRec rec(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int weekday = 0)
{
    auto u = [](int v) { return static_cast<std::uint16_t>(v); };
    return DateTimeRec{u(day), u(month), u(year), u(weekday), u(hour), u(minute), u(second)};
}

// A stored format: the length word (counting itself) and the bytes, where
// "%X" in the pattern stands for ESC X.
class Format {
public:
    explicit Format(const std::string& pattern)
    {
        std::string body;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] == '%' && i + 1 < pattern.size()) {
                body += '\x1B';
                body += pattern[++i];
            } else {
                body += pattern[i];
            }
        }
        const std::size_t total = body.size() + 2;
        bytes_ = {static_cast<std::uint8_t>(total), static_cast<std::uint8_t>(total >> 8)};
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        bytes_.push_back(0);
    }
    static Format raw(std::vector<std::uint8_t> bytes)
    {
        Format f("");
        f.bytes_ = std::move(bytes);
        return f;
    }
    const DateFormatText* get() const { return reinterpret_cast<const DateFormatText*>(bytes_.data()); }

private:
    std::vector<std::uint8_t> bytes_;
};

inline std::string sjis(const char* utf8)
{
    return platform::text::cp932(utf8);
}

}  // namespace datetime_test
