#include "warehouse/kit/monitor_screen.h"

#include "platform/vb.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

namespace kit {

MonitorScreen::MonitorScreen(const char* formName, const char* caption, const ScreenContext& context,
                             RefreshSetting setting, QWidget* parent)
    : GridScreen(formName, caption, context, parent), timer_(new QTimer(this))
{
    timer_->setInterval(RefreshMilliseconds(setting));
    connect(timer_, &QTimer::timeout, this, [this] { refresh(); });
}

MonitorScreen::~MonitorScreen() = default;

int MonitorScreen::RefreshMilliseconds(const RefreshSetting& setting)
{
    // Read from the file itself: each monitor names its own key.
    const frame::Program& p = frame::program();
    const std::string text =
        frame::ReadSetting(setting.section, setting.key, frame::kTextMode, p.paths.settingsFile).text();
    double seconds = platform::vb::IsNumeric(text) ? platform::vb::Val(text) : 0;
    if (!(seconds > 0)) seconds = setting.defaultSeconds;
    // A day at most: a longer period is a typing error, not a wish.
    return static_cast<int>(std::clamp(std::lround(seconds * 1000.0), 1L, 86400000L));
}

void MonitorScreen::showEvent(QShowEvent* event)
{
    GridScreen::showEvent(event);
    timer_->start();
}

void MonitorScreen::hideEvent(QHideEvent* event)
{
    timer_->stop();
    GridScreen::hideEvent(event);
}

}  // namespace kit
