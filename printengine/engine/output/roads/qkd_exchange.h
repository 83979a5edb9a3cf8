// The QKD exchange's own helpers, shared by the label output and dialogs.
#pragma once

#include "qkd.h"

#include <optional>
#include <span>
#include <vector>

namespace printengine {

struct QkdStatusReply {
    std::uint16_t printed = 0;
    std::vector<std::uint8_t> bytes;
};
// A status packet, asked for or (receiveOnly) awaited; nothing on failure
// with the message in the context. Sets or clears the busy flag.
std::optional<QkdStatusReply> QKD3K_GetStatus(QkdContext* c, int receiveOnly);
// The status bytes kept: all are counted, the first 16 kept.
void qkdKeepStatus(QkdContext* c, std::span<const std::uint8_t> bytes);
std::span<const std::uint8_t> qkdKeptStatus(const QkdContext* c);

}  // namespace printengine
