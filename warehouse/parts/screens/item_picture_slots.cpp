/*
 * Shows a part's pictures in fixed slots and keeps two sets of them: the one held now and the one
 * last loaded. load fills both, show replaces a slot in the held set only, and store passes both
 * on so that the changed slots can be told apart.
 */
#include "item_picture_slots.h"

#include "platform/vb.h"
#include "warehouse/kit/widget_text.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace parts::screens {
namespace {

std::string slotName(const char* prefix, int slot)
{
    // The inner brackets build a std::string first; slot 1 of "Item_Image" gives "Item_Image(1)",
    // the name bind looks up again.
    return prefix + ("(" + std::to_string(slot) + ")");
}

}  // namespace

void ItemPictureSlots::addRows(std::vector<kit::ControlSpec>& rows, std::deque<std::string>& names, int windowWidth)
{
    for (int i = 0; i < kItemPictureSlots; ++i) {
        // Right-aligned for two slots: a width of 12000 gives 8400 and 10200. A third would start
        // at the window's edge.
        const int left = windowWidth - 2 * 1800 + i * 1800;
        // The row keeps a bare pointer into names. A deque leaves its elements in place when it
        // grows at the end, and it must live as long as the rows are used.
        const char* image = names.emplace_back(slotName("Item_Image", i)).c_str();
        const char* name = names.emplace_back(slotName("edt_ImageName", i)).c_str();
        rows.push_back({.kind = kit::ControlKind::Label, .name = image, .rect = {left, 60, 1560, 1500}});
        rows.push_back({.kind = kit::ControlKind::TextBox,
                        .name = name,
                        .rect = {left, 1500, 1560, 270},
                        .limit = 32,
                        .align = Qt::AlignCenter,
                        .start = kit::StartState::Disabled});
    }
}

void ItemPictureSlots::bind(const kit::ControlMap& controls, QObject& clicks)
{
    for (int i = 0; i < kItemPictureSlots; ++i) {
        image_.at(i) = &controls.get<QLabel>(slotName("Item_Image", i));
        name_.at(i) = &controls.get<QLineEdit>(slotName("edt_ImageName", i));
        image_[i]->installEventFilter(&clicks);
    }
}

void ItemPictureSlots::load(const std::string& code, const std::string& type)
{
    // Emptied first, so a blank code shows no picture of the part before.
    held_ = {};
    if (!platform::vb::Trim(code).empty()) ItemPictures().LoadItemPictures(code, type, held_);
    loaded_ = held_;
    for (int i = 0; i < kItemPictureSlots; ++i) show(i, held_[i]);
}

void ItemPictureSlots::show(int slot, const ItemPicture& picture)
{
    held_.at(slot) = picture;
    image_.at(slot)->setPixmap(picture.hasPicture() ? QPixmap::fromImage(picture.image) : QPixmap());
    const QSignalBlocker quiet(name_.at(slot));
    name_[slot]->setText(kit::qs(picture.name));
}

int ItemPictureSlots::clicked(const QObject* watched, const QEvent& event) const
{
    if (event.type() != QEvent::MouseButtonRelease) return -1;
    for (int i = 0; i < kItemPictureSlots; ++i)
        if (watched == image_[i]) return i;
    return -1;
}

void ItemPictureSlots::store(const std::string& code, const std::string& type)
{
    ItemPictures().StoreChangedPictures(code, type, held_, loaded_);
}

}  // namespace parts::screens
