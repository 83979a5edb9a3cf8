// The host's print-condition dialog as the RZ53RSE V2 needs it: no cutter
// and no cutter choice, peeling and the outer take-up excluding each
// other, the forced-issue radios only when the port's settings allow
// forced issue with the outer take-up, and the checks before OK.
#include "host_condition.h"
#include "rz53_port.h"

#include "plugins/contract.h"

namespace rz53 {
namespace {

using namespace rz74;  // the host's controls and records

constexpr int kForcedIssueField = 46;

bool forcedIssueAllowed(const Port& p)
{
    return p.settings.param(kForcedIssueField) == "1";
}

// The printer's options as the dialog opens or the printer changes.
void reset(const Host& h)
{
    h.enable({kSpeed, kContrast, kCutAfter, kRewind, kPeel, kBackFeedOn, kBackFeedOff, kFormatButton, kDriverSettings},
             true);
    for (int id : {kCutEvery, kRibbonSave, kCutLast}) h.uncheckAndDisable(id);
    h.enable({kCutCount, kOuterCutter, kInnerCutter}, false);
}

// While the outer take-up is chosen, the forced-issue radios need the
// port's leave; without it the dialog holds to "none".
void takeUpRule(const Host& h, const Port& p)
{
    if (!h.checked(kRewind)) return;
    const bool allowed = forcedIssueAllowed(p);
    if (!allowed && !h.checked(kForceNone)) h.select(kForceNone, kForceBit9, kForceNone);
    h.enable({kForceBit8, kForceBit9}, allowed);
}

// The opening's rules once the options are reset.
void asOpened(const Host& h, const Port& p)
{
    if (h.checked(kRewind)) {
        h.uncheckAndDisable(kPeel);
        h.enable({kOuterCutter, kInnerCutter}, false);
        takeUpRule(h, p);
    } else {
        h.enable({kPeel}, h.checked(kCutAfter));
        h.enable({kRewind}, !h.checked(kPeel));
        h.enable({kForceBit8, kForceBit9}, true);
    }
    h.enable({kSensorGap, kSensorMark}, h.checked(kCutAfter));
}

// OK: the printer must have an address, peel at 100 mm/s at most and be
// of this model before the host closes.
std::int32_t closing(QWidget* d, const PrintCondition& c, Port& p, HostRecord& r)
{
    plugins::portState(p.index).error = plugins::kNoError;
    LinkResult refuse = loadSettings(p);
    if (refuse.ok() && Host(d).checked(kPeel) && c.speed > 100) {
        refuse = {60414, plugins::kNoError};
        if (QWidget* speed = ui::dialogItem(d, kSpeed)) speed->setFocus();
    }
    bool shown = false;
    if (refuse.ok() && RzGetStatus(p).error == 60678) {
        // The status request has shown its own warning naming the model.
        refuse = {60678, plugins::kNoError};
        shown = true;
    }
    p.transport->closeAll();
    if (refuse.ok()) return 0;
    plugins::portState(p.index).error = refuse.error;
    plugins::portState(p.index).detail = refuse.detail;
    if (!shown) plugins::showPortError(p.index);
    r.result = 1;
    return 1;
}

// A command of the host's dialog before the host handles it.
std::int32_t command(const Host& h, int id, const Port& p, HostRecord& r)
{
    switch (id) {
        case kCutAfter:
            if (h.checked(kCutAfter)) {
                h.enable({kRewind, kSensorGap, kSensorMark}, true);
                h.enable({kPeel}, !h.checked(kRewind));
                h.follow(kGapValue, kSensorGap);
                h.follow(kMarkValue, kSensorMark);
            } else {
                h.enable({kRewind}, true);
                h.uncheckAndDisable(kPeel);
                h.enable({kSensorGap, kSensorMark}, false);
            }
            break;
        case kRewind:
            if (h.checked(kRewind)) {
                h.enable({kPeel}, false);
                takeUpRule(h, p);
            } else {
                h.enable({kPeel}, h.checked(kCutAfter));
                h.enable({kForceBit8, kForceBit9}, true);
            }
            break;
        case kPeel:
            h.enable({kRewind}, !h.checked(kPeel));
            break;
        default:
            return 0;
    }
    r.result = 1;
    return 1;
}

int portOf(const PrintCondition& c)
{
    return c.printerNo >= 1 && c.printerNo <= plugins::kPortCount ? c.printerNo - 1 : 0;
}

}  // namespace

std::int32_t conditionCallback(void* dialog, std::uint32_t message, std::uint32_t wparam, void* record)
{
    auto* r = static_cast<HostRecord*>(record);
    auto* d = static_cast<QWidget*>(dialog);
    if (!r || !d || !r->condition) return 0;
    PrintCondition& c = *r->condition;
    Port& p = port(portOf(c));
    const Host h(d);
    const int id = static_cast<int>(wparam & 0xFFFF);
    if (message == kOpening && r->phase == 1) {
        loadSettings(p);
        reset(h);
        asOpened(h, p);
        return 0;
    }
    if (message != kCommand) return 0;
    if (r->phase == 1) {
        if (id == kPrinterChoice && (wparam >> 16) == kSelectionChanged) {
            loadSettings(p);
            reset(h);
            if (h.checked(kRewind)) h.select(kForceNone, kForceBit9, kForceNone);
            asOpened(h, p);
        } else if (id == kDriverSettings) {
            loadSettings(p);
            takeUpRule(h, p);
            h.show(kCutPosition, long(c.override1) - 1);
        } else {
            return 0;
        }
        r->result = 1;
        return 1;
    }
    if (id == 1) return closing(d, c, p, *r);
    return command(h, id, p, *r);
}

}  // namespace rz53
