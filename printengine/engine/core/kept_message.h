// The error a call ends with, kept for its caller: YvGetErrorMessage gives
// back the numbered text of the last one, as the box showed it.
#pragma once

#include <cstdint>
#include <string>

namespace printengine {

// A numbered message's text with its number, so that a message is known by
// it even where the texts lack its wording: "text [No.n]".
std::string NumberedTextFnS(std::uint16_t number);
// Shows message number over owner (extra as ErrorMessageBFnV takes it) and
// keeps its numbered text for YvGetErrorMessage.
void ShowKeptMessageFnV(void* owner, std::uint16_t number, std::uintptr_t extra = 0);

}  // namespace printengine
