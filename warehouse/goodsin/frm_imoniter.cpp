// The goods-in progress monitor: the shared monitor over the planned
// goods-in lines, grouped by warehouse or supplier.
#include "warehouse/goodsin/frm_imoniter.h"

#include "warehouse/goodsin/input.h"
#include "warehouse/records/record.h"

namespace goodsin {
namespace {

const kit::ProgressMonitorSide kSide{
    .formName = Frm_IMoniter::kFormName,
    .caption = "入庫作業進捗モニター",
    .partnerOption = "仕入先",
    .partnerLabel = "仕入先:",
    .partnerKey = "TXT_SUP",
    .hideInspected = true,
};

}  // namespace

Frm_IMoniter::Frm_IMoniter(const kit::ScreenContext& context, QWidget* parent)
    : kit::ProgressMonitorScreen(kSide, context, parent)
{
    Opt_Stock_Click();
}

Frm_IMoniter::~Frm_IMoniter() = default;

void Frm_IMoniter::setRanges(const Ranges& r)
{
    Cls_Input& in = *input_;
    in.StartOrderNo = r.startOrder;
    in.EndOrderNo = r.endOrder;
    in.StartStockNo = r.startStock;
    in.EndStockNo = r.endStock;
    in.StartSupplyCode = r.startPartner;
    in.EndSupplyCode = r.endPartner;
}

std::int32_t Frm_IMoniter::readCounts(bool byStock)
{
    // Planned lines only.
    return input_->GetIDayNumRepo(0, true, byStock);
}

int Frm_IMoniter::partnerCodeLength()
{
    return static_cast<int>(records::ColumnBytes("t_supply", "code"));
}

}  // namespace goodsin
