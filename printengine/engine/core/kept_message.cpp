#include "kept_message.h"

#include "common/yvlib.h"
#include "settings.h"

namespace printengine {

std::string NumberedTextFnS(std::uint16_t number)
{
    char text[400] = "";
    LoadStringFnI(number, text, sizeof text);
    return std::string(text) + (text[0] ? " " : "") + "[No." + std::to_string(number) + "]";
}

void ShowKeptMessageFnV(void* owner, std::uint16_t number, std::uintptr_t extra)
{
    // Kept before the box: a caller that has turned the boxes off reads it.
    SetDezMessageFnV("2", NumberedTextFnS(number).c_str());
    ErrorMessageBFnV(static_cast<YvHwnd>(owner), number, extra);
}

void ShowKeptMessageWithFnV(void* owner, std::uint16_t number, const std::string& text)
{
    // The settings file keeps one line.
    SetDezMessageFnV("2", (NumberedTextFnS(number) + " " + text).c_str());
    ErrorMessageBFnV(static_cast<YvHwnd>(owner), number, YvText(text.c_str()));
}

std::string KeptMessageFnS()
{
    return settings::text("BackPrinting", "Message", "", 1024);
}

void ClearOldMessageFnV(const std::string& before)
{
    if (!before.empty() && KeptMessageFnS() == before) SetDezMessageFnV("2", "");
}

}  // namespace printengine
