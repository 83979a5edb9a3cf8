#include "maintenance.h"

#include "common/yvlib.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace rz74 {
namespace {

constexpr std::size_t kBlock = 512;

}  // namespace

LinkResult installFirmware(Port& p, const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kFirmwareLimit) return {60308, plugins::kNoError};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {60308, plugins::kNoError};
    SetWaitCursorFnV(1);
    Target t = p.transport->target();
    const bool udp = t.udp;
    t.udp = false;
    p.transport->retarget(t);
    const auto finish = [&](LinkResult r) {
        p.transport->close(Which::Command);
        t.udp = udp;
        p.transport->retarget(t);
        SetWaitCursorFnV(0);
        return r;
    };
    if (LinkResult r = p.transport->open(Which::Command, true); !r.ok()) return finish(r);
    const Reply inr = send(p, proto::Code::INS, "", Which::Command, 100, true);
    if (!inr.ok()) return finish(inr.result);
    if (const long result = inr.number(13, 3); result != 0)
        return finish({static_cast<std::uint32_t>(result < 0 ? 60302 : result), plugins::kNoError});
    for (int block = 0;; ++block) {
        std::string data(kBlock, '\0');
        in.read(data.data(), kBlock);
        const bool last = static_cast<std::size_t>(in.gcount()) < kBlock;
        const Reply r = send(p, proto::Code::IDS, proto::digits(block, 4) + data, Which::Command, 100, true);
        if (!r.ok()) return finish(r.result);
        if (last) break;
    }
    const Reply ine = sendChecked(p, proto::Code::INE, "", 13, 60308, Which::Command, 100, true);
    return finish(ine.ok() ? LinkResult{} : ine.result);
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
