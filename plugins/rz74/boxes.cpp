/*
 * Puts every message through one helper that turns the caption number into its text and returns
 * the button ui::showMessage reports.
 */
#include "boxes.h"

#include "platform/ui/message.h"

namespace rz74 {

namespace ui = platform::ui;

namespace {

ui::Button box(const std::string& utf8, std::uint32_t caption, ui::Icon icon, ui::Buttons buttons, ui::Button answer)
{
    // The default button also stands for closing the box.
    return ui::showMessage({.title = text(caption),
                            .text = utf8,
                            .icon = icon,
                            .buttons = buttons,
                            .defaultButton = answer,
                            .closeButton = answer});
}

}  // namespace

void warningBox(const std::string& utf8)
{
    box(utf8, kCaption, ui::Icon::Exclamation, ui::Buttons::Ok, ui::Button::Ok);
}

void informationBox(const std::string& utf8, std::uint32_t caption)
{
    box(utf8, caption, ui::Icon::Information, ui::Buttons::Ok, ui::Button::Ok);
}

bool questionBox(const std::string& utf8, std::uint32_t caption)
{
    // No is both the default and the close answer, so only a chosen Yes gives true.
    return box(utf8, caption, ui::Icon::Question, ui::Buttons::YesNo, ui::Button::No) == ui::Button::Yes;
}

}  // namespace rz74
