// The mixing progress monitor: per mixing order the lines, the finished,
// open and short ones and the finished share, with a totals row whose
// share is the finished lines over all lines. It reads again every 10
// seconds while its window is the active child window (the monitor base's
// rule), so that it follows the weighing side's work.
#pragma once

#include "warehouse/kit/monitor_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <cstdint>

namespace production {

class Cls_Combination;

class Frm_HMoniter : public kit::ProgressMonitorScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_HMoniter";

    explicit Frm_HMoniter(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_HMoniter() override;

protected:
    void setRanges(const Ranges& ranges) override;
    std::int32_t readCounts(bool byStock) override;
    int partnerCodeLength() override;

private:
    kit::RecordOnUse<Cls_Combination> mix_;
};

}  // namespace production
