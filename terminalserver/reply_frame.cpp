#include "terminalserver/reply_frame.h"

#include <cassert>
#include <cstring>

namespace terminalserver {

ReplyFrame::ReplyFrame(std::string_view request, int numPrecision) : numPrecision_(numPrecision)
{
    for (std::size_t i = 0; i < head_.size(); ++i) head_[i] = i + 1 < request.size() ? request[i + 1] : '\0';
}

void ReplyFrame::begin(std::string_view length, std::string_view code)
{
    assert(length.size() == 4 && code.size() == 4);
    bytes_.fill('\0');
    cut_ = 0;
    bytes_[0] = kStx;
    std::memcpy(bytes_.data() + 1, head_.data(), head_.size());
    std::memcpy(bytes_.data() + 4, length.data(), 4);
    std::memcpy(bytes_.data() + 8, code.data(), 4);
}

std::size_t ReplyFrame::length() const
{
    std::size_t l = 0;
    for (std::size_t i = 4; i < 8; ++i) {
        char c = bytes_[i];
        if (c < '0' || c > '9') return 0;
        l = l * 10 + std::size_t(c - '0');
    }
    return l;
}

std::string_view ReplyFrame::wire() const
{
    std::size_t l = length();
    if (l < 4 || l + 9 > kFrameBytes || bytes_[8 + l] != kEtx) return {};
    return {bytes_.data(), l + 9};
}

void ReplyFrame::close(std::size_t dataBytes)
{
    assert(dataBytes <= kDataRoom);
    SetReplyLength(*this, dataBytes + 4);
    bytes_[kHeadBytes + dataBytes] = kEtx;
}

void ReplyFrame::put(const ReplyField& f, std::string_view utf8)
{
    assert(f.enc == ReplyFieldEncoding::A);
    PutTextField(data() + f.offset, f.width, utf8);
}

void ReplyFrame::put(const ReplyField& f, std::int64_t n)
{
    assert(f.enc == ReplyFieldEncoding::N);
    PutNumberField(data() + f.offset, f.width, n);
}

void ReplyFrame::put(const ReplyField& f, Quantity q)
{
    assert(f.enc == ReplyFieldEncoding::Q || f.enc == ReplyFieldEncoding::D);
    if (f.enc == ReplyFieldEncoding::Q)
        PutQuantityField(data() + f.offset, f.width, q, numPrecision_);
    else
        PutAmountField(data() + f.offset, f.width, q);
}

void ReplyFrame::putTerminal(const ReplyField& f)
{
    assert(f.width == 2);
    std::memcpy(data() + f.offset, head_.data(), 2);
}

void ReplyFrame::putFixedField(const ReplyField& f, std::size_t base)
{
    char* out = data() + base + f.offset;
    if (!f.literal.empty())
        std::memcpy(out, f.literal.data(), f.width);
    else if (f.enc == ReplyFieldEncoding::S)
        FillSpaces(out, f.width);
}

void SetReplyLength(ReplyFrame& reply, std::size_t length)
{
    char* out = reply.data() - kHeadBytes + 4;
    PutNumberField(out, 4, static_cast<std::int64_t>(length));
}

}  // namespace terminalserver
