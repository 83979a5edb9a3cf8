// The host's print-condition dialog as this printer needs it: which
// options go together, the job values shown in the host's fields, and
// the checks before the host may close it.
#include "dialog_kit.h"
#include "dialogs.h"
#include "host_condition.h"
#include "requests.h"

#include "platform/ui/dialog_items.h"

#include <QWidget>

#include <initializer_list>

namespace rz74 {
namespace {

namespace ui = platform::ui;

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

// The kept value shown; out of range the default, kept as well.
void showKept(const Host& h, PrintCondition& c, const KeptValue& k, bool reset)
{
    const int v = c.*k.member;
    if (reset || v < k.low || v > k.high) {
        c.*k.member = static_cast<std::uint16_t>(k.fallback + 1);
        h.show(k.control, k.fallback);
    } else {
        h.show(k.control, v - 1);
    }
}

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
    showKept(h, c, kGapKept, false);
    showKept(h, c, kMarkKept, false);
    showKept(h, c, kCutKept, false);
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
    showKept(h, c, kGapKept, true);
    showKept(h, c, kMarkKept, true);
    showKept(h, c, kCutKept, true);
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
            showKept(Host(d), c, kCutKept, false);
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
