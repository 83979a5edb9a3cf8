// The base of the monitor screens: a grid screen that reads its rows again
// on a timer whose period the settings give ([section] key, in seconds).
// The member screen gives refresh(); the timer runs while the screen is
// shown and stops when it is hidden or closed.
#pragma once

#include "warehouse/kit/grid_screen.h"

class QTimer;

namespace kit {

class MonitorScreen : public GridScreen {
    Q_OBJECT
public:
    struct RefreshSetting {
        const char* section;
        const char* key;
        double defaultSeconds;  // for a missing, empty or non-positive value
    };

    MonitorScreen(const char* formName, const char* caption, const ScreenContext& context, RefreshSetting setting,
                  QWidget* parent = nullptr);
    ~MonitorScreen() override;

    const QTimer& refreshTimer() const { return *timer_; }
    // The period the setting gives, in milliseconds (at least 1).
    static int RefreshMilliseconds(const RefreshSetting& setting);

protected:
    virtual void refresh() = 0;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* timer_;
};

}  // namespace kit
