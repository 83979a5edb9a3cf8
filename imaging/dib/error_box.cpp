// The module's error box, for the programs that show one: the module
// itself only reports errors by result, so that it links no window system.
#include "imaging/dib.h"

#include "platform/ui/message.h"

extern "C" void ShowDibErrorFnV(int error)
{
    platform::ui::MessageRequest box;
    box.text = imaging::dib::errorText(error);
    box.icon = platform::ui::Icon::Critical;
    platform::ui::showMessage(box);
}
