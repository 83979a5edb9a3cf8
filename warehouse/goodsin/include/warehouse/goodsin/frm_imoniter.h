// The goods-in progress monitor: per planned order and warehouse, or per
// order and supplier, the lines, the finished, open and short ones, the
// finished share, the inspected ones and their share, with a totals row.
// It reads again every 10 seconds while its window is the active child
// window (the monitor base's rule).
#pragma once

#include "warehouse/kit/monitor_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <cstdint>

namespace goodsin {

class Cls_Input;

class Frm_IMoniter : public kit::ProgressMonitorScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_IMoniter";

    explicit Frm_IMoniter(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_IMoniter() override;

protected:
    void setRanges(const Ranges& ranges) override;
    std::int32_t readCounts(bool byStock) override;
    int partnerCodeLength() override;

private:
    kit::RecordOnUse<Cls_Input> input_;
};

}  // namespace goodsin
