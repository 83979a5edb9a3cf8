// The QKD dialogs' shared handling of their items: numbers, dotted
// addresses, the failure box of a step, and making the controls.
#pragma once

#include "common/yvlib.h"
#include "platform/ui/dialog_items.h"
#include "printengine/protocols/qkd/search.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace printengine::qkd_ui {

namespace ui = platform::ui;

inline QWidget* w(void* dialog)
{
    return static_cast<QWidget*>(dialog);
}
inline std::string textOf(void* d, int id)
{
    return ui::itemText(w(d), id).value_or("");
}
inline bool checked(void* d, int id)
{
    return ui::itemChecked(w(d), id).value_or(false);
}
// The item's number in the base; nothing when it holds none.
inline std::optional<long> numberOf(void* d, int id, int base = 10)
{
    const std::string t = textOf(d, id);
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, base);
    if (end == t.c_str()) return std::nullopt;
    while (*end == ' ') ++end;
    return *end ? std::nullopt : std::optional<long>(v);
}
inline void setNumber(void* d, int id, long v)
{
    ui::setItemText(w(d), id, std::to_string(v));
}
inline std::uint32_t addressOf(void* d, int id)
{
    return protocols::qkd::parseDottedAddress(textOf(d, id));
}
// An address control: the dotted address, empty for 0 when asked.
inline void setAddress(void* d, int id, std::uint32_t a, bool emptyForZero = false)
{
    ui::setItemText(w(d), id, a == 0 && emptyForZero ? std::string() : protocols::qkd::dottedAddress(a));
}
inline QComboBox* combo(void* d, int id)
{
    return qobject_cast<QComboBox*>(ui::dialogItem(w(d), id));
}
// A step that failed: the context's message with the step's name.
inline void showStepFailure(void* dialog, std::uint16_t message, const char* step)
{
    ErrorMessageBFnV(dialog, message, step ? YvText(step) : 0);
}

// Makes a control of the kind with its id in the layout.
template <class W>
W* add(QWidget* owner, QLayout* layout, int id)
{
    auto* item = new W(owner);
    ui::setControlId(item, id);
    layout->addWidget(item);
    return item;
}
// Buttons that exclude only each other, in a box of their own.
template <class Button>
void addGroup(QWidget* owner, QLayout* layout, int first, int count)
{
    auto* box = new QGroupBox(owner);
    auto* inner = new QVBoxLayout(box);
    for (int i = 0; i < count; ++i) add<Button>(box, inner, first + i);
    layout->addWidget(box);
}

}  // namespace printengine::qkd_ui
