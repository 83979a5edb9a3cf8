// A firmware file to the printer: INS, the file in 512-byte IDS blocks,
// INE, over the requests of the build that sends it.
#pragma once

#include "plugins/contract.h"

#include <cstdint>
#include <functional>
#include <string>

namespace rz74 {

using plugins::LinkResult;

// Firmware files above this size are refused before anything is sent.
inline constexpr std::uintmax_t kFirmwareLimit = 16u << 20;

enum class FirmwareStep { Start = 0, Block = 1, End = 2 };
struct FirmwareReply {
    LinkResult result;
    std::string frame;
};
using FirmwareSend = std::function<FirmwareReply(FirmwareStep step, const std::string& fields)>;

// INS (a non-zero result is the error), the file in 512-byte IDS blocks
// from 0000 (a short read, also one of 0 bytes, makes the last block, its
// unread bytes zero), INE (its failure flag 60308). An empty or oversized
// file is refused with 60308 before anything is sent.
LinkResult sendFirmware(const std::string& path, const FirmwareSend& send);

}  // namespace rz74
