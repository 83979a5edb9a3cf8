// The date picker with a tick box of the inquiry screens: unticked it is no
// filter at all, ticked it gives its date as "YYYY-MM-DD".
#pragma once

#include <QWidget>
#include <string>

class QCheckBox;
class QDateEdit;

namespace kit {

class DatePicker : public QWidget {
    Q_OBJECT
public:
    // Today by the program's clock, unticked.
    explicit DatePicker(QWidget* parent = nullptr);

    bool checked() const;
    void setChecked(bool on);
    QDate date() const;
    void setDate(const QDate& date);
    // "YYYY-MM-DD" while ticked, else the empty text.
    std::string text() const;

    QCheckBox* tick() const { return tick_; }
    QDateEdit* dateBox() const { return date_; }

signals:
    void changed();

private:
    QCheckBox* tick_;
    QDateEdit* date_;
};

}  // namespace kit
