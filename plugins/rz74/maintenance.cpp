#include "maintenance.h"

#include "common/yvlib.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace rz74 {
namespace {

constexpr std::size_t kBlock = 512;

std::int64_t distanceAt(const Reply& r, std::size_t at)
{
    const long km = r.number(at, 3), th = r.number(at + 3, 3), mil = r.number(at + 6, 3);
    if (km < 0 || th < 0 || mil < 0) return 0;
    return std::int64_t(km) * 1000000 + th * 1000 + mil;
}

std::string nineDigits(std::int64_t mm)
{
    if (mm < 0) mm = 0;
    return proto::digits(long(mm / 1000000 % 1000), 3) + proto::digits(long(mm / 1000 % 1000), 3) +
           proto::digits(long(mm % 1000), 3);
}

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

std::string distanceFields(const DistanceRequest& r)
{
    int warning = 1;
    if (r.mode == '1' && r.warningKm >= 1) warning = std::min(r.warningKm, 250);
    return std::string(1, r.mode) + proto::digits(warning, 3) + (r.setBody ? "1" + nineDigits(r.bodyMm) : "0000000000");
}

LinkResult readDistances(Port& p, const DistanceRequest& req, Distances& out)
{
    const Reply r = sendChecked(p, proto::Code::LRS, distanceFields(req), 36, 60312);
    p.transport->close(Which::Status);
    if (!r.ok()) return r.result;
    out.warningKm = static_cast<int>(std::max(0L, r.number(14, 3)));
    out.labelMm = distanceAt(r, 17);
    out.bodyMm = distanceAt(r, 27);
    return {};
}

std::string kmText(std::int64_t mm)
{
    char t[32];
    std::snprintf(t, sizeof t, "%lld.%06lld", static_cast<long long>(mm / 1000000),
                  static_cast<long long>(mm % 1000000));
    return t;
}

bool checkOdometer(Port& p, OdometerShown& shown, LinkResult& error)
{
    error = readDistances(p, {}, shown.printer);
    if (!error.ok()) return false;
    const std::int64_t warningMm = std::int64_t(shown.printer.warningKm) * 1000000;
    if (shown.printer.labelMm > warningMm) {
        shown.warned = true;
        informationBox(text(60410));
    }
    const std::string key = portKey("PRTDIST%02d", p.index);
    shown.storedMm = std::max<long long>(0, std::atoll(readKey(key, "0").c_str()));
    std::int64_t printer = shown.printer.bodyMm;
    if (printer < shown.storedMm) {
        std::string question = text(60025);
        // The texts hold %f twice: the stored and the printer's distance.
        question.replace(question.find("%f"), 2, kmText(shown.storedMm));
        question.replace(question.find("%f"), 2, kmText(printer));
        if (questionBox(question)) {
            Distances back;
            error = readDistances(p, {.mode = '0', .warningKm = 0, .setBody = true, .bodyMm = shown.storedMm}, back);
            if (error.ok()) error = readDistances(p, {}, back);
            if (!error.ok()) return false;
            printer = back.bodyMm;
            shown.printer = back;
        } else {
            std::string keepIt = text(60026);
            keepIt.replace(keepIt.find("%f"), 2, kmText(printer));
            if (!questionBox(keepIt)) return false;
        }
    }
    writeKey(key, std::to_string(printer));
    shown.storedMm = printer;
    return true;
}

LinkResult simpleTest(Port& p, proto::Code code, std::uint32_t error)
{
    const Reply r = sendChecked(p, code, "", 13, error);
    return r.ok() ? LinkResult{} : r.result;
}

}  // namespace rz74
