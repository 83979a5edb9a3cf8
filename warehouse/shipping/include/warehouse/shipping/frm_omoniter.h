// The goods-out progress monitor: per planned slip and warehouse, or per
// slip and destination, the lines, the finished, open and short ones, the
// finished share, the inspected ones and their share, with a totals row.
// It reads again every 10 seconds while its window is the active child
// window (the monitor base's rule).
#pragma once

#include "warehouse/kit/monitor_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <cstdint>

namespace goodsout {
class Cls_Output;
}

namespace shipping {

// Columns of the monitor (kit::ProgressCol by the goods-out names).
enum MonitorCol : int {
    kMonNo = 0,
    kMonOrder,
    kMonStock,
    kMonDest,
    kMonLines,
    kMonFinished,
    kMonOpen,
    kMonShort,
    kMonFinishedShare,
    kMonInspected,
    kMonInspectedShare,
    kMonCols
};
static_assert(int{kMonCols} == int{kit::kPgCols});

class Frm_OMoniter : public kit::ProgressMonitorScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OMoniter";

    explicit Frm_OMoniter(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OMoniter() override;

protected:
    void setRanges(const Ranges& ranges) override;
    std::int32_t readCounts(bool byStock) override;
    int partnerCodeLength() override;

private:
    kit::RecordOnUse<goodsout::Cls_Output> output_;
};

}  // namespace shipping
