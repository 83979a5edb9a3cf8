// The mixing progress monitor: the shared monitor over the mixing lines,
// one row per order; the inspection columns stay hidden, the weighing side
// inspects nothing.
#include "warehouse/production/screens/frm_hmoniter.h"

#include "warehouse/production/combination.h"
#include "warehouse/records/record.h"

namespace production {
namespace {

const kit::ProgressMonitorSide kSide{
    .formName = Frm_HMoniter::kFormName,
    .caption = "配合作業進捗モニター",
    .partnerOption = "出庫先",
    .partnerLabel = "出庫先:",
    .partnerKey = "TXT_DEST",
    .hideInspected = true,
};

}  // namespace

Frm_HMoniter::Frm_HMoniter(const kit::ScreenContext& context, QWidget* parent)
    : kit::ProgressMonitorScreen(kSide, context, parent)
{
    Opt_Dest_Click();
}

Frm_HMoniter::~Frm_HMoniter() = default;

// The progress count reads the order range alone; the other ranges are
// kept as the search gave them.
void Frm_HMoniter::setRanges(const Ranges& r)
{
    Cls_Combination& c = *mix_;
    c.StartOrderNo = r.startOrder;
    c.EndOrderNo = r.endOrder;
    c.StartStockNo = r.startStock;
    c.EndStockNo = r.endStock;
    c.StartDestCode = r.startPartner;
    c.EndDestCode = r.endPartner;
}

std::int32_t Frm_HMoniter::readCounts(bool byStock)
{
    return mix_->GetODayNumRepo("0", true, byStock);
}

int Frm_HMoniter::partnerCodeLength()
{
    return static_cast<int>(records::ColumnBytes("t_dest", "code"));
}

}  // namespace production
