// The part dialog's two picture slots: each a picture a click changes and
// its file name under it, what each holds against what was loaded for the
// part, and the changed ones stored with the part.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/parts/item_pictures.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

class QEvent;
class QLabel;
class QLineEdit;
class QObject;

namespace parts::screens {

class ItemPictureSlots {
public:
    // The slots' rows at the window's top right (names kept in names).
    static void addRows(std::vector<kit::ControlSpec>& rows, std::deque<std::string>& names, int windowWidth);
    // The built slots; their clicks go to clicks' event filter.
    void bind(const kit::ControlMap& controls, QObject& clicks);

    // The part's stored pictures into both slots (none for an empty code).
    void load(const std::string& code, const std::string& type);
    void show(int slot, const ItemPicture& picture);
    const ItemPicture& picture(int slot) const { return held_.at(slot); }
    // The slot a click released on; -1 for any other event.
    int clicked(const QObject* watched, const QEvent& event) const;
    bool changed() const { return held_ != loaded_; }
    void store(const std::string& code, const std::string& type);

private:
    std::array<QLabel*, kItemPictureSlots> image_{};
    std::array<QLineEdit*, kItemPictureSlots> name_{};
    std::array<ItemPicture, kItemPictureSlots> held_;
    std::array<ItemPicture, kItemPictureSlots> loaded_;
};

}  // namespace parts::screens
