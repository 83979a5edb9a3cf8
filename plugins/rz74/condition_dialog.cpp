// The host's print-condition dialog as this printer needs it: which
// options go together, the job values shown in the host's fields, and
// the checks before the host may close it.
#include "dialog_kit.h"
#include "dialogs.h"
#include "requests.h"

#include "platform/ui/dialog_items.h"

#include <QWidget>

#include <initializer_list>

namespace rz74 {
namespace {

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

// What a field shows of a job value kept as value + 1: the value less
// one, or the model's default (kept as default + 1) outside the range.
struct KeptValue {
    int control;
    std::uint16_t PrintCondition::*member;
    int low, high;  // kept values shown as they are
    int fallback;
};
constexpr KeptValue kGapKept{kGapValue, &PrintCondition::override2, 401, 1601, 1010};
constexpr KeptValue kMarkKept{kMarkValue, &PrintCondition::override3, 401, 1601, 1010};
constexpr KeptValue kCutKept{kCutPosition, &PrintCondition::override1, 1, 1201, 463};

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
    // The kept value shown; out of range the default, kept as well.
    void showKept(PrintCondition& c, const KeptValue& k, bool reset) const
    {
        const int v = c.*k.member;
        if (reset || v < k.low || v > k.high) {
            c.*k.member = static_cast<std::uint16_t>(k.fallback + 1);
            show(k.control, k.fallback);
        } else {
            show(k.control, v - 1);
        }
    }

private:
    QWidget* d_;
};

bool forcedIssueOff(const Port& p)
{
    return p.settings.param(thisBuild().head, 76) == "0";
}

}  // namespace

// Which of the host's options may go together, run after every command.
void RzCondDlgEnable(QWidget* dialog, const Port& p)
{
    const Host h(dialog);
    h.enable({kRewind, kPeel, kCutEvery}, true);
    if (!h.checked(kCutAfter)) {
        h.uncheckAndDisable(kPeel);
        h.enable({kGapValue, kMarkValue}, false);
    } else {
        h.follow(kGapValue, kSensorGap);
        h.follow(kMarkValue, kSensorMark);
    }
    if (h.checked(kRewind)) h.uncheckAndDisable(kPeel);
    if (h.checked(kPeel)) {
        h.uncheckAndDisable(kRewind);
        h.uncheckAndDisable(kCutEvery);
    }
    if (h.checked(kCutEvery)) h.uncheckAndDisable(kPeel);
    const bool rewinding = h.enabled(kRewind) && h.checked(kRewind);
    h.enable({kOuterCutter, kInnerCutter}, rewinding);
    if (rewinding && forcedIssueOff(p)) {
        h.select(kForceNone, kForceBit9, kForceNone);
        h.enable({kForceBit8, kForceBit9}, false);
    } else {
        h.enable({kForceBit8, kForceBit9}, true);
    }
}

namespace {

// The controls the opening and a change of printer enable.
void enableAsOpened(const Host& h)
{
    h.enable({kSpeed, kContrast, kCutAfter, kRewind, kPeel, kCutEvery, kBackFeedOn, kBackFeedOff, kFormatButton,
              kDriverSettings},
             true);
    const bool cutAfter = h.checked(kCutAfter);
    h.enable({kSensorGap, kSensorMark, kGapValue, kMarkValue}, cutAfter);
    const bool cutEvery = h.checked(kCutEvery);
    h.enable({kCutCount, kCutLast, kCutPosition}, cutEvery);
    if (cutEvery) h.enable({kPeel}, false);
}

int portOf(const PrintCondition& c)
{
    return c.printerNo >= 1 && c.printerNo <= 8 ? c.printerNo - 1 : 0;
}

std::int32_t opening(QWidget* d, PrintCondition& c, Port& p, HostRecord& r)
{
    const Host h(d);
    enableAsOpened(h);
    if (h.checked(kRewind)) h.uncheckAndDisable(kPeel);
    if (h.checked(kPeel)) h.enable({kRewind}, false);
    h.showKept(c, kGapKept, false);
    h.showKept(c, kMarkKept, false);
    h.showKept(c, kCutKept, false);
    h.hide(kRibbonSave);
    h.show(kShownCut, 463);
    h.show(kShownGap, 1010);
    h.show(kShownMark, 1010);
    RzCondDlgEnable(d, p);
    r.result = 1;
    return 0;
}

std::int32_t printerChanged(QWidget* d, PrintCondition& c, Port& p, HostRecord& r)
{
    const Host h(d);
    enableAsOpened(h);
    h.show(kSpeed, c.speed);
    h.show(kContrast, c.contrast);
    h.showKept(c, kGapKept, true);
    h.showKept(c, kMarkKept, true);
    h.showKept(c, kCutKept, true);
    h.hide(kRibbonSave);
    if (h.checked(kRewind)) {
        h.uncheckAndDisable(kPeel);
        h.enable({kOuterCutter, kInnerCutter}, true);
        h.select(kForceNone, kForceBit9, kForceNone);
    } else {
        h.enable({kOuterCutter, kInnerCutter}, false);
    }
    RzCondDlgEnable(d, p);
    r.result = 1;
    return 1;
}

// OK: the printer must be set and of this model before the host closes.
std::int32_t closing(QWidget* d, PrintCondition& c, Port& p, HostRecord& r, int index)
{
    LinkResult refuse = loadSettings(p);
    if (refuse.ok() && Host(d).checked(kPeel) && c.speed > 100) {
        refuse = {60414, plugins::kNoError};
        if (QWidget* speed = ui::dialogItem(d, kSpeed)) speed->setFocus();
    }
    if (refuse.ok() && RzGetStatus(p).error == 60678) refuse = {60678, plugins::kNoError};
    p.transport->closeAll();
    if (refuse.ok()) return 0;
    // RzGetStatus has shown its own warning naming the other model.
    if (refuse.error != 60678) showError(index, refuse);
    r.result = 1;
    return 1;
}

// A command of the host's dialog before the host handles it.
std::int32_t command(QWidget* d, int id, Port& p, HostRecord& r)
{
    const Host h(d);
    switch (id) {
        case kCutAfter:
            if (h.checked(kCutAfter)) {
                h.enable({kRewind}, true);
                h.enable({kPeel}, !h.checked(kRewind));
                h.enable({kSensorGap, kSensorMark}, true);
                h.follow(kGapValue, kSensorGap);
                h.follow(kMarkValue, kSensorMark);
            } else {
                h.enable({kRewind}, true);
                h.uncheckAndDisable(kPeel);
                h.enable({kSensorGap, kSensorMark, kGapValue, kMarkValue}, false);
            }
            break;
        case kRewind:
            if (h.checked(kRewind)) {
                h.enable({kPeel}, false);
                h.enable({kOuterCutter, kInnerCutter}, true);
                h.select(kOuterCutter, kInnerCutter, kOuterCutter);
            } else {
                if (h.checked(kCutAfter)) h.enable({kPeel}, true);
                h.enable({kForceBit8, kForceBit9}, true);
                h.enable({kOuterCutter, kInnerCutter}, false);
            }
            break;
        case kPeel:
            h.enable({kRewind}, !h.checked(kPeel));
            break;
        case kCutEvery:
        case kCutLast:
            if (h.checked(kCutEvery)) {
                h.enable({kCutCount, kCutLast, kCutPosition}, true);
                h.uncheckAndDisable(kPeel);
            } else {
                if (h.checked(kCutAfter)) h.enable({kPeel, kRewind}, true);
                h.enable({kCutCount, kCutLast, kCutPosition}, false);
            }
            break;
        case kBackFeedOn:
        case kBackFeedOff:
            h.enable({kRibbonSave}, false);
            r.result = 1;
            return 1;
        case kSensorGap:
        case kSensorMark:
            h.follow(kGapValue, kSensorGap);
            h.follow(kMarkValue, kSensorMark);
            return 0;
        default:
            return 0;
    }
    RzCondDlgEnable(d, p);
    r.result = 1;
    return 1;
}

}  // namespace

std::int32_t conditionDialogCallback(void* dialog, std::uint32_t message, std::uint32_t wparam, void* record)
{
    auto* r = static_cast<HostRecord*>(record);
    auto* d = static_cast<QWidget*>(dialog);
    if (!r || !d || !r->condition) return 0;
    PrintCondition& c = *r->condition;
    const int index = portOf(c);
    Port& p = port(index);
    const int id = static_cast<int>(wparam & 0xFFFF);
    const std::uint32_t notification = wparam >> 16;
    if (message == kOpening && r->phase == 1) {
        loadSettings(p);
        return opening(d, c, p, *r);
    }
    if (message != kCommand) return 0;
    if (r->phase == 1) {
        if (id == kPrinterChoice && notification == kSelectionChanged) {
            loadSettings(p);
            return printerChanged(d, c, p, *r);
        }
        if (id == kDriverSettings) {
            loadSettings(p);
            RzCondDlgEnable(d, p);
            Host(d).showKept(c, kCutKept, false);
            r->result = 1;
            return 1;
        }
        return 0;
    }
    if (id == 1) return closing(d, c, p, *r, index);
    // The rule reads the forced issue of the settings as they are now.
    loadSettings(p);
    return command(d, id, p, *r);
}

}  // namespace rz74
