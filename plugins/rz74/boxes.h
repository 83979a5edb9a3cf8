// Boxes of the plug-in, captioned with its caption text.
#pragma once

#include "texts.h"

#include <cstdint>
#include <string>

namespace rz74 {

void warningBox(const std::string& utf8);
void informationBox(const std::string& utf8, std::uint32_t caption = kCaption);
bool questionBox(const std::string& utf8, std::uint32_t caption = kCaption);

}  // namespace rz74
