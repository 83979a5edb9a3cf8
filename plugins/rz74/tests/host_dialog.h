// A stand-in for the host's print-condition dialog, for the tests of the
// builds' condition callbacks.
#pragma once

#include "printengine/records.h"

#include "platform/ui/dialog_items.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <cstdint>

namespace rz74::testing {

// The host's print-condition dialog: its controls by id, a check box or
// radio for each option, line edits for the values.
class HostConditionDialog {
public:
    HostConditionDialog()
    {
        for (int id : {20704, 20705, 20706, 20707, 20708, 20713})
            platform::ui::setControlId(new QCheckBox(&widget), id);
        for (int id : {20709, 20710, 20711, 20712, 20716, 20717, 20718, 20525, 20526}) {
            auto* r = new QRadioButton(&widget);
            r->setAutoExclusive(false);
            platform::ui::setControlId(r, id);
        }
        for (int id : {20701, 20702, 20703, 20107, 20118, 20117, 20731, 20732, 20741})
            platform::ui::setControlId(new QLineEdit(&widget), id);
        for (int id : {20505, 20715}) platform::ui::setControlId(new QPushButton(&widget), id);
        platform::ui::setControlId(new QComboBox(&widget), 20714);
    }
    QWidget widget;
};

struct HostRecord {
    std::uint32_t phase, result;
    const std::uint8_t* header;
    PrintCondition* condition;
};

constexpr std::uint32_t kOpening = 0x110, kCommand = 0x111;

}  // namespace rz74::testing
