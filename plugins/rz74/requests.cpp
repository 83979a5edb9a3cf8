/*
 * Sends one framed request on a port's connection and returns the reply with any error in its
 * result. Both sendChecked, which adds the test of a failure flag, and RzGetStatus, which fills
 * p.status, go through send. A caller with more to ask on the same connection passes keepOpen;
 * otherwise it is closed even after an error.
 */
#include "requests.h"

#include "common/yvlib.h"

#include <cstdio>

namespace rz74 {

Reply send(Port& p, proto::Code code, std::string_view fields, Which which, std::size_t replySize, bool keepOpen)
{
    SetWaitCursorFnV(1);
    Reply r;
    const std::string frame = proto::request(thisBuild().head.header, code, fields);
    r.length = p.transport->exchange(0, which, frame, r.frame, replySize, r.result);
    // An empty answer without a transport error still has to carry an error the caller can show.
    if (r.length == 0 && r.result.ok()) r.result = {60404, plugins::kNoError};
    if (!keepOpen) p.transport->close(which);
    SetWaitCursorFnV(0);
    return r;
}

Reply sendChecked(Port& p, proto::Code code, std::string_view fields, std::size_t flagAt, std::uint32_t error,
                  Which which, std::size_t replySize, bool keepOpen)
{
    Reply r = send(p, code, fields, which, replySize, keepOpen);
    if (r.ok() && r.at(flagAt) == '1') r.result = {error, plugins::kNoError};
    return r;
}

LinkResult RzGetStatus(Port& p)
{
    const Build& b = thisBuild();
    const Reply r = send(p, proto::Code::STS, "", Which::Command, 100, true);
    if (!r.ok()) return r.result;
    if (r.at(51) == '1') return {60310, plugins::kNoError};
    // Two header characters decide the model. When they differ, p.status keeps its earlier
    // contents.
    if (r.frame.compare(proto::kHeaderAt, 2, b.head.header.substr(0, 2)) == 0) {
        p.status = proto::RzParseStatus(r.frame);
        return {};
    }
    const char second = r.at(proto::kHeaderAt + 1);
    const std::string model = second == b.head.otherModelChar ? b.head.otherModelName
                              : second == '3'                 ? std::string("RZ53RSe")
                                                              : text(60046);
    char where[64];
    if (b.usb())
        std::snprintf(where, sizeof where, "ポート-%02d", p.usbSerial);
    else
        std::snprintf(where, sizeof where, "%s", proto::addressText(p.settings.address).c_str());
    warningBox(std::string(where) + "は、" + model + "です。プリンタ種類を変更して下さい。");
    return {60678, plugins::kNoError};
}

}  // namespace rz74
