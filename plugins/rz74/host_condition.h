// The host's print-condition dialog as the printers' callbacks see it:
// the record the host hands over, its controls by id, and small helpers
// over them.
#pragma once

#include "printengine/records.h"

#include "platform/ui/dialog_items.h"

#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace rz74 {

namespace ui = platform::ui;

// The host's record: u32 phase, u32 result, format header, condition.
struct HostRecord {
    std::uint32_t phase;  // 0 before the host handles the message, 1 after
    std::uint32_t result;
    const std::uint8_t* fmtHeader;
    PrintCondition* condition;
};

constexpr std::uint32_t kOpening = 0x110;
constexpr std::uint32_t kCommand = 0x111;
constexpr std::uint32_t kSelectionChanged = 1;  // of a list's command

// The host's controls.
enum : int {
    kSpeed = 20701,
    kContrast = 20702,
    kCutCount = 20703,
    kCutAfter = 20704,    // bit 2
    kRewind = 20705,      // bit 3
    kPeel = 20706,        // bit 4
    kCutEvery = 20707,    // bit 5
    kRibbonSave = 20708,  // bit 6
    kCutLast = 20713,     // bit 7
    kBackFeedOn = 20709,  // bit 0
    kBackFeedOff = 20710,
    kSensorGap = 20711,  // bit 1
    kSensorMark = 20712,
    kForceNone = 20716,  // bits 8 and 9
    kForceBit8 = 20717,
    kForceBit9 = 20718,
    kOuterCutter = 20525,  // bit 10
    kInnerCutter = 20526,
    kCutPosition = 20107,  // +12 - 1
    kGapValue = 20118,     // +16 - 1
    kMarkValue = 20117,    // +18 - 1
    kShownCut = 20731,
    kShownGap = 20732,
    kShownMark = 20741,
    kFormatButton = 20505,
    kPrinterChoice = 20714,
    kDriverSettings = 20715,
};

class Host {
public:
    explicit Host(QWidget* d) : d_(d) {}
    bool checked(int id) const { return ui::itemChecked(d_, id).value_or(false); }
    bool enabled(int id) const { return ui::itemEnabled(d_, id).value_or(false); }
    void enable(std::initializer_list<int> ids, bool on) const
    {
        for (int id : ids) ui::enableItem(d_, id, on);
    }
    void uncheckAndDisable(int id) const
    {
        ui::checkItem(d_, id, false);
        ui::enableItem(d_, id, false);
    }
    void follow(int id, int leader) const { ui::enableItem(d_, id, checked(leader)); }
    void show(int id, long value) const { ui::setItemText(d_, id, std::to_string(value)); }
    void select(int first, int last, int id) const { ui::checkRadio(d_, first, last, id); }
    void hide(int id) const
    {
        ui::enableItem(d_, id, false);
        ui::showItem(d_, id, false);
    }

private:
    QWidget* d_;
};

}  // namespace rz74
