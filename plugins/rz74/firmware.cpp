#include "firmware.h"

#include "printengine/protocols/rz74/frame.h"

#include <filesystem>
#include <fstream>

namespace rz74 {
namespace {

namespace proto = printengine::protocols::rz74;

constexpr std::size_t kBlock = 512;

}  // namespace

LinkResult sendFirmware(const std::string& path, const FirmwareSend& send)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kFirmwareLimit) return {60308, plugins::kNoError};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {60308, plugins::kNoError};
    const FirmwareReply inr = send(FirmwareStep::Start, "");
    if (!inr.result.ok()) return inr.result;
    if (const long result = proto::field(inr.frame, 13, 3); result != 0)
        return {static_cast<std::uint32_t>(result < 0 ? 60302 : result), plugins::kNoError};
    for (int block = 0;; ++block) {
        std::string data(kBlock, '\0');
        in.read(data.data(), kBlock);
        const bool last = static_cast<std::size_t>(in.gcount()) < kBlock;
        if (const FirmwareReply r = send(FirmwareStep::Block, proto::digits(block, 4) + data); !r.result.ok())
            return r.result;
        if (last) break;
    }
    const FirmwareReply ine = send(FirmwareStep::End, "");
    if (!ine.result.ok()) return ine.result;
    return ine.frame.size() > 13 && ine.frame[13] == '1' ? LinkResult{60308, plugins::kNoError} : LinkResult{};
}

}  // namespace rz74
