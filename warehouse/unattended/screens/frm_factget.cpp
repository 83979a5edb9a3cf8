/*
 * Polls for result files once a minute: the constructor starts the timer, and each tick stops it,
 * turns unattended mode on, checks the connection, imports and starts it again.
 */
#include "warehouse/unattended/screens/frm_factget.h"

#include "platform/ui/message.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/unattended/connection.h"

#include <QTimer>

namespace unattended {

namespace {

constexpr int kTickMs = 60000;

}  // namespace

Frm_FactGet::Frm_FactGet(const kit::ScreenContext&, QWidget* parent) : QWidget(parent), timer_(new QTimer(this))
{
    setObjectName(kFormName);
    setWindowTitle("実績数据取込");
    timer_->setObjectName("tmr_AutoFact");
    timer_->setInterval(kTickMs);
    connect(timer_, &QTimer::timeout, this, &Frm_FactGet::tmr_AutoFact_Timer);
    timer_->start();
}

Frm_FactGet::~Frm_FactGet() = default;

void Frm_FactGet::tmr_AutoFact_Timer()
{
    timer_->stop();
    // Nobody watches: a box a record class raises goes to the task log
    // with its default answer.
    const bool unattended = platform::ui::unattended();
    platform::ui::setUnattended(true);
    // On a lost connection this tick imports nothing; the timer still restarts below, so the next
    // try comes a minute later.
    if (EnsureConnection("実績数据取込") != Connection::Lost)
        import_.tick(frame::program().settings.text("SYSTEM", "TIMER"));
    // Puts back the value found on entry, not plain false, so a mode that was already on stays on.
    platform::ui::setUnattended(unattended);
    timer_->start();
}

}  // namespace unattended
