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
// The same with a text of its own under the message (CP932), kept with it.
void ShowKeptMessageWithFnV(void* owner, std::uint16_t number, const std::string& text);
// The kept message as it stands ([BackPrinting] "Message").
std::string KeptMessageFnS();
// After a job that ended well: the message an earlier call kept (before,
// as KeptMessageFnS gave it when the job began) is cleared, so that a
// caller never takes an old error for a new one; a message the job kept
// itself stays.
void ClearOldMessageFnV(const std::string& before);

}  // namespace printengine
