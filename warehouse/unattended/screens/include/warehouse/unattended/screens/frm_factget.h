// The hidden result-import window: one one-minute timer, outside the
// scheduler's pause switch (result files are imported also while a dialog
// holds the scheduler), driving the result-file import.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/unattended/result_import.h"

#include <QWidget>

class QTimer;

namespace unattended {

class Frm_FactGet : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_FactGet";

    explicit Frm_FactGet(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_FactGet() override;

    // The timer's tick: off while the imports run, so that runs never
    // overlap and the next minute counts from the end of this one.
    void tmr_AutoFact_Timer();

    QTimer& timer() { return *timer_; }
    const ResultImport& import() const { return import_; }

private:
    QTimer* timer_;
    ResultImport import_;
};

}  // namespace unattended
