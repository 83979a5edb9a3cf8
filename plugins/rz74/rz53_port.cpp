#include "rz53_port.h"

#include "boxes.h"
#include "texts.h"

#include "printengine/protocols/rz53/settings.h"

#include "common/yvlib.h"

#include <array>

namespace rz53 {

Port& port(int index)
{
    static std::array<Port, plugins::kPortCount> ports = [] {
        std::array<Port, plugins::kPortCount> p;
        for (int i = 0; i < plugins::kPortCount; ++i) {
            p[std::size_t(i)].index = i;
            p[std::size_t(i)].transport = rz74::makeLanTransport(rz74::thisBuild().lan);
        }
        return p;
    }();
    return ports[std::size_t(index)];
}

LinkResult loadSettings(Port& p)
{
    const std::string key = rz74::portKey("RZ%02d", p.index);
    const proto::ReadSettings r = proto::readSettings(rz74::readKey(key, ""));
    if (r.state == family::TextState::Damaged) {
        OutputDebugStringEx("[%d] settings damaged (%s), factory defaults used\r\n", p.index, r.why.c_str());
        LogFnV("ER", "%s %s: %s", rz74::thisBuild().section, key.c_str(), r.why.c_str());
    }
    p.address = r.address;
    p.settings = r.settings;
    p.transport->retarget({.address = p.address, .commandPort = 10000, .statusPort = 10001});
    return p.address != 0 ? LinkResult{} : LinkResult{plugins::kErrorNoAddress, plugins::kNoError};
}

void saveSettings(Port& p)
{
    rz74::writeKey(rz74::portKey("RZ%02d", p.index), proto::settingsText(p.address, p.settings));
}

Reply send(Port& p, proto::Code code, std::string_view fields, Which which, bool keepOpen)
{
    SetWaitCursorFnV(1);
    Reply r;
    const std::string frame = family::request(proto::kHeader, proto::codeRow(code).letters, fields);
    r.length = p.transport->exchange(0, which, frame, r.frame, 600, r.result);
    if (r.length == 0 && r.result.ok()) r.result = {60404, plugins::kNoError};
    if (!keepOpen) p.transport->close(which);
    SetWaitCursorFnV(0);
    return r;
}

Reply sendChecked(Port& p, proto::Code code, std::string_view fields, std::size_t flagAt, std::uint32_t error,
                  Which which, bool keepOpen)
{
    Reply r = send(p, code, fields, which, keepOpen);
    if (r.ok() && r.at(flagAt) == '1') r.result = {error, plugins::kNoError};
    return r;
}

LinkResult RzGetStatus(Port& p)
{
    const Reply r = send(p, proto::Code::STS, "");
    if (!r.ok()) return r.result;
    if (r.at(proto::kStatusLayout.failedAt) == '1') return {60310, plugins::kNoError};
    if (r.frame.compare(family::kHeaderAt, 2, proto::kHeader.substr(0, 2)) == 0) {
        p.status = proto::RzParseStatus(r.frame);
        return {};
    }
    const char second = r.at(family::kHeaderAt + 1);
    const std::string model = second == '4' || second == 'F' ? std::string("RZ74S")
                              : second == '3'                ? std::string("RZ53RSe")
                                                             : rz74::text(60046);
    rz74::warningBox(family::addressText(p.address) + "は、" + model + "です。プリンタ種類を変更して下さい。");
    return {60678, plugins::kNoError};
}

}  // namespace rz53
