#include "port_peel.h"

#include "common/yvlib.h"
#include "output_state.h"
#include "port_devices.h"
#include "port_roads.h"

#include <algorithm>

namespace printengine {
namespace {

constexpr std::uint16_t kMsgPeelPrompt = 30187, kMsgStopPeeling = 50011, kMsgPeelStop = 40091;
constexpr int kStatusItem = 10207, kClearReadings = 4;
constexpr std::uint16_t kPeelSpeed = 100;
constexpr std::int16_t kYes = 6;

void showText(RoadContext& c, const char* text)
{
    if (c.statusWindow && c.showStatus) c.showStatus(c.statusWindow, kStatusItem, text);
}

// Until the label has been taken: false when the user stops (or the
// printer cannot be read, which stops the job).
bool waitUntilTaken(RoadContext& c, const PeelSteps& steps)
{
    for (int clear = 0; clear < kClearReadings;) {
        portSleep(10);
        if (c.stopRequest) {
            if (ConfirmMessageFnSW(outputState().hParentWnd, kMsgStopPeeling, "", 0) == kYes) return false;
            c.stopRequest = 0;
        }
        const auto words = steps.statusWords(c);
        if (!words) {
            c.stopRequest = 1;
            return false;
        }
        clear = (*words)[2] * 25 / 64 < 50 ? clear + 1 : 0;
    }
    return true;
}

}  // namespace

std::int16_t peelPrint(RoadContext& c, std::uint16_t copies, platform::gdi::HBITMAP label, const PeelSteps& steps)
{
    PrintCondition& pc = c.condition;
    const std::uint16_t option = pc.option, speed = pc.speed, contrast = pc.contrast;
    pc.option |= kOptionPeelSensor;
    if (pc.speed > kPeelSpeed) {
        pc.speed = kPeelSpeed;
        if (const auto most = portContrastLimit(c.printData.type, kPeelSpeed, pc.option))
            pc.contrast = std::min(pc.contrast, *most);
    }
    char prompt[51] = "";
    LoadStringFnI(kMsgPeelPrompt, prompt, sizeof prompt);
    std::int16_t result = 0;
    for (std::uint16_t i = 0; i < copies; ++i) {
        outputState().RemainNumUW = static_cast<std::uint16_t>(copies - i);
        showText(c, prompt);
        const bool taken = waitUntilTaken(c, steps);
        showText(c, "");
        if (!taken || steps.sendOne(c, label) != 0) {
            outputState().RemainNumUW = static_cast<std::uint16_t>(copies - i);
            result = -1;
            break;
        }
        if (i + 1 < copies && steps.waitFinished(c) == kMsgPeelStop) break;
    }
    if (result == 0) outputState().RemainNumUW = 0;
    pc.option = static_cast<std::uint16_t>((pc.option & ~kOptionPeelSensor) | (option & kOptionPeelSensor));
    pc.speed = speed;
    pc.contrast = contrast;
    return result;
}

}  // namespace printengine
