// The push server behind libFerrant's exports.
#pragma once

#include "handheld/protocol.h"

#include <cstdint>

namespace handheld::ferrant {

bool start();
void stop();
void reportState(const RzcHeader& header, std::int32_t state);
bool running();

}  // namespace handheld::ferrant
