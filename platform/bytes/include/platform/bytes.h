// Records stored in files are read and written field by field at their
// offsets, little-endian, whatever the machine's own order: these are the
// field accessors of one record's bytes. Neither side reads or writes
// beyond the record: a reader answers 0 there (a short record of an older
// file reads as if its missing tail were zeros), a writer leaves it out (a
// field beyond a shorter record stays out of it), so that a record from a
// file can never carry an access outside its own bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::bytes {

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint8_t u8(std::size_t at) const { return at < in_.size() ? static_cast<std::uint8_t>(in_[at]) : 0; }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(u8(at) | (u8(at + 1) << 8)); }
    std::uint32_t u32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
    }
    void raw(std::size_t at, void* p, std::size_t n) const
    {
        auto* dst = static_cast<unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) dst[i] = u8(at + i);
    }

private:
    std::string_view in_;
};

class Writer {
public:
    Writer(char* data, std::size_t size) : data_(data), size_(size) {}
    explicit Writer(std::string& out) : Writer(out.data(), out.size()) {}
    void u8(std::size_t at, std::uint8_t v)
    {
        if (at < size_) data_[at] = static_cast<char>(v);
    }
    void u16(std::size_t at, std::uint16_t v)
    {
        u8(at, static_cast<std::uint8_t>(v & 0xFF));
        u8(at + 1, static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::size_t at, std::uint32_t v)
    {
        u16(at, static_cast<std::uint16_t>(v & 0xFFFF));
        u16(at + 2, static_cast<std::uint16_t>(v >> 16));
    }
    void raw(std::size_t at, const void* p, std::size_t n)
    {
        if (at >= size_) return;
        std::memcpy(data_ + at, p, std::min(n, size_ - at));
    }

private:
    char* data_;
    std::size_t size_;
};

// Fields added at the end of a record that grows as it is built.
inline void appendU16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
inline void appendU32(std::string& out, std::uint32_t v)
{
    appendU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    appendU16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace platform::bytes
