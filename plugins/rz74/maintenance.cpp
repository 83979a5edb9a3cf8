#include "maintenance.h"

#include "common/yvlib.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace rz74 {

LinkResult installFirmware(Port& p, const std::string& path)
{
    SetWaitCursorFnV(1);
    // Always over TCP.
    Target t = p.transport->target();
    const bool udp = t.udp;
    t.udp = false;
    p.transport->retarget(t);
    LinkResult r = p.transport->open(Which::Command, true);
    if (r.ok())
        r = sendFirmware(path, [&p](FirmwareStep step, const std::string& fields) {
            static constexpr proto::Code kCodes[] = {proto::Code::INS, proto::Code::IDS, proto::Code::INE};
            const Reply reply = send(p, kCodes[int(step)], fields, Which::Command, 100, true);
            return FirmwareReply{reply.ok() ? LinkResult{} : reply.result, reply.frame};
        });
    p.transport->close(Which::Command);
    t.udp = udp;
    p.transport->retarget(t);
    SetWaitCursorFnV(0);
    return r;
}

LinkResult readDistances(Port& p, const DistanceRequest& req, Distances& out)
{
    const Reply r = sendChecked(p, proto::Code::LRS, distanceFields(req), 36, 60312);
    p.transport->close(Which::Status);
    if (!r.ok()) return r.result;
    out = distancesOf(r.frame);
    return {};
}

bool checkOdometer(Port& p, OdometerShown& shown, LinkResult& error)
{
    return checkOdometer(
        p.index, [&p](const DistanceRequest& r, Distances& out) { return readDistances(p, r, out); }, shown, error);
}

LinkResult simpleTest(Port& p, proto::Code code, std::uint32_t error)
{
    const Reply r = sendChecked(p, code, "", 13, error);
    return r.ok() ? LinkResult{} : r.result;
}

}  // namespace rz74
