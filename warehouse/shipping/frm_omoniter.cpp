// The goods-out progress monitor: the shared monitor over the goods-out
// lines, grouped by warehouse or destination.
#include "warehouse/shipping/frm_omoniter.h"

#include "warehouse/goodsout/output.h"
#include "warehouse/records/record.h"

namespace shipping {
namespace {

// Has static storage, so it outlives each screen whose constructor passes it to the base.
const kit::ProgressMonitorSide kSide{
    .formName = Frm_OMoniter::kFormName,
    .caption = "出庫作業進捗モニター",
    .partnerOption = "出庫先",
    .partnerLabel = "出庫先:",
    .partnerKey = "TXT_DEST",
    .hideInspected = false,
};

}  // namespace

Frm_OMoniter::Frm_OMoniter(const kit::ScreenContext& context, QWidget* parent)
    : kit::ProgressMonitorScreen(kSide, context, parent)
{
    // Runs in the body, once the base and output_ are built; virtual calls made from here reach
    // this class's overrides, which they would not from the base constructor.
    Opt_Dest_Click();
}

// Defaulted here because the header only forward-declares goodsout::Cls_Output.
Frm_OMoniter::~Frm_OMoniter() = default;

// readCounts passes nothing but flags, so the bounds reach output_ through these members alone.
void Frm_OMoniter::setRanges(const Ranges& r)
{
    goodsout::Cls_Output& o = *output_;
    o.StartOrderNo = r.startOrder;
    o.EndOrderNo = r.endOrder;
    o.StartStockNo = r.startStock;
    o.EndStockNo = r.endStock;
    o.StartDestCode = r.startPartner;
    o.EndDestCode = r.endPartner;
}

std::int32_t Frm_OMoniter::readCounts(bool byStock)
{
    return output_->GetODayNumRepo(false, true, byStock);
}

int Frm_OMoniter::partnerCodeLength()
{
    return static_cast<int>(records::ColumnBytes("t_dest", "code"));
}

}  // namespace shipping
