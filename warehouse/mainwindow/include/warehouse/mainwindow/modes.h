// The program-wide mode values of the windows opened once per mode (the
// layout editor and receive window, the product and product-class lists),
// with their open flags. The main window sets the mode just before it makes
// such a window, which reads it while it loads; the flag is set once the
// window is shown and cleared when it closes.
#pragma once

#include "warehouse/mainwindow/menu_table.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace mainwindow {

class ModeState {
public:
    std::int16_t value = 0;  // MenuMode, ProductGridMode or ClassGridMode
    std::string valueForm;   // the form the value was set for

    // One flag per form and mode: the layout editor and the receive window
    // share mode numbers 15 and 25 but are two different windows.
    bool isOpen(const std::string& form, std::int16_t mode) const { return open_.count({form, mode}) != 0; }
    void setOpen(const std::string& form, std::int16_t mode, bool open)
    {
        if (open)
            open_.insert({form, mode});
        else
            open_.erase({form, mode});
    }
    void clear()
    {
        value = 0;
        valueForm.clear();
        open_.clear();
    }

private:
    std::set<std::pair<std::string, std::int16_t>> open_;
};

// The state of a family; null for ModeFamily::None.
ModeState* modeState(ModeFamily family);
inline std::int16_t MenuMode()
{
    return modeState(ModeFamily::Menu)->value;
}
inline std::int16_t ProductGridMode()
{
    return modeState(ModeFamily::ProductGrid)->value;
}
inline std::int16_t ClassGridMode()
{
    return modeState(ModeFamily::ClassGrid)->value;
}

}  // namespace mainwindow
