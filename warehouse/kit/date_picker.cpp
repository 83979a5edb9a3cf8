#include "warehouse/kit/date_picker.h"

#include "platform/ui/screen.h"
#include "warehouse/frame/program.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

namespace kit {

DatePicker::DatePicker(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    tick_ = new QCheckBox(this);
    tick_->setObjectName("tick");
    date_ = new QDateEdit(this);
    date_->setObjectName("date");
    date_->setDisplayFormat("yyyy/MM/dd");
    date_->setCalendarPopup(true);
    platform::ui::selectPartOnClick(*date_);
    const platform::LocalTime now = frame::program().clock->now();
    date_->setDate(QDate(now.year, now.month, now.day));
    // The date can be chosen only while it counts.
    date_->setEnabled(false);
    row->addWidget(tick_);
    row->addWidget(date_, 1);
    connect(tick_, &QCheckBox::toggled, this, [this](bool on) {
        date_->setEnabled(on);
        emit changed();
    });
    connect(date_, &QDateEdit::dateChanged, this, &DatePicker::changed);
}

bool DatePicker::checked() const
{
    return tick_->isChecked();
}

void DatePicker::setChecked(bool on)
{
    tick_->setChecked(on);
}

QDate DatePicker::date() const
{
    return date_->date();
}

void DatePicker::setDate(const QDate& date)
{
    date_->setDate(date);
}

std::string DatePicker::text() const
{
    return checked() ? date_->date().toString("yyyy-MM-dd").toStdString() : std::string();
}

}  // namespace kit
