#include "warehouse/kit/monitor_screen.h"

#include "platform/ui/flex_grid.h"
#include "platform/vb.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace kit {

MonitorScreen::MonitorScreen(const char* formName, const char* caption, const ScreenContext& context,
                             RefreshSetting setting, QWidget* parent)
    : GridScreen(formName, caption, context, parent), timer_(new QTimer(this))
{
    timer_->setInterval(RefreshMilliseconds(setting));
    connect(timer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

MonitorScreen::~MonitorScreen() = default;

int MonitorScreen::RefreshMilliseconds(const RefreshSetting& setting)
{
    double seconds = 0;
    if (setting.section) {
        // Read from the file itself: each monitor names its own key.
        const frame::Program& p = frame::program();
        const std::string text =
            frame::ReadSetting(setting.section, setting.key, frame::kTextMode, p.paths.settingsFile).text();
        seconds = platform::vb::IsNumeric(text) ? platform::vb::Val(text) : 0;
    }
    if (!(seconds > 0)) seconds = setting.defaultSeconds;
    // A day at most: a longer period is a typing error, not a wish.
    return static_cast<int>(std::clamp(std::lround(seconds * 1000.0), 1L, 86400000L));
}

void MonitorScreen::refreshNow()
{
    if (refreshing_) return;
    refreshing_ = true;
    fill();
    refreshing_ = false;
    timer_->start();
}

void MonitorScreen::pauseRefresh()
{
    timer_->stop();
}

void MonitorScreen::Timer1_Timer()
{
    if (refreshing_) return;
    timer_->stop();
    platform::ui::FlexGrid& g = *grid();
    const int kept = g.row();
    refreshNow();
    if (kept >= 1 && kept < g.rows())
        g.setRow(kept);
    else if (g.rows() > 1)
        g.setRow(1);
}

void MonitorScreen::Form_Activate()
{
    timer_->start();
}

void MonitorScreen::Form_Deactivate()
{
    timer_->stop();
}

void MonitorScreen::followChildWindow()
{
    auto* child = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!child) return;
    if (child != child_) {
        child_ = child;
        connect(child, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    const bool was = before.testFlag(Qt::WindowActive), is = now.testFlag(Qt::WindowActive);
                    if (is && !was) Form_Activate();
                    if (was && !is) Form_Deactivate();
                });
    }
    // Shown again (after a hide, which stops the timer): as active as the
    // child window is.
    if (child->windowState().testFlag(Qt::WindowActive))
        Form_Activate();
    else
        Form_Deactivate();
}

void MonitorScreen::showEvent(QShowEvent* event)
{
    GridScreen::showEvent(event);
    followChildWindow();
}

void MonitorScreen::hideEvent(QHideEvent* event)
{
    timer_->stop();
    GridScreen::hideEvent(event);
}

void MonitorScreen::changeEvent(QEvent* event)
{
    GridScreen::changeEvent(event);
    if (event->type() == QEvent::ParentChange) followChildWindow();
    // A monitor shown as a window of its own follows that window.
    if (event->type() == QEvent::ActivationChange && !child_) {
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
    }
}

}  // namespace kit
