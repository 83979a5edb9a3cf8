// Sending one request of a port and reading its reply's fields.
#pragma once

#include "port.h"

#include "boxes.h"
#include "printengine/protocols/rz74/frame.h"
#include "texts.h"

#include <string>
#include <string_view>

namespace rz74 {

struct Reply {
    int length = 0;  // the exchange's result
    std::string frame;
    LinkResult result;
    bool ok() const { return length > 0 && result.ok(); }
    // A reply byte at a frame offset; 0 past the end.
    char at(std::size_t offset) const { return offset < frame.size() ? frame[offset] : '\0'; }
    long number(std::size_t offset, std::size_t width) const { return proto::field(frame, offset, width); }
};

// The request with the build's model header, sent on the connection and
// answered; the connection is closed afterwards unless keepOpen.
Reply send(Port& p, proto::Code code, std::string_view fields, Which which = Which::Command,
           std::size_t replySize = 100, bool keepOpen = false);
// The failure flag '1' at offset sets the error code.
Reply sendChecked(Port& p, proto::Code code, std::string_view fields, std::size_t flagAt, std::uint32_t error,
                  Which which = Which::Command, std::size_t replySize = 100, bool keepOpen = false);

// STS on the command connection: the status block, or the error (60310 a
// failed status, 60678 another model, after a warning naming it).
LinkResult RzGetStatus(Port& p);

}  // namespace rz74
