// Computed (kind 8) and function (kind 16) fields: values derived from
// other objects' values by arithmetic, a text expression, a text or number
// operation or a check digit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace printengine {

inline constexpr std::size_t kMostExpression = 250;
inline constexpr std::uint16_t kMsgBadCheckSource = 40416;

void ComposeComputeFnV(std::size_t row);
void ComposeFunctionFnV(std::size_t row);

// The check character of method 0-8 over a source text (empty where the
// method gives no character); nothing when the method does not accept the
// text or is unknown.
std::optional<std::string> checkCharacter(int method, std::string_view source);

}  // namespace printengine
