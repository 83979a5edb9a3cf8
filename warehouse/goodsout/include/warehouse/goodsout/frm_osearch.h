// The goods-out result inquiry: confirmed goods-out lines by order, result
// days, warehouse, code, goods kind, destination and work reason; each line
// opens into the lots issued for it, read afresh every time; the four memos
// corrected in the grid and saved; the listed results printed as a list.
#pragma once

#include "warehouse/goodslines/screens/result_search_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <cstdint>
#include <string>

namespace goodsout {

class Cls_SOInput;

// Columns of the grid (goodslines::ResultCol, by the goods-out names).
enum OSearchCol : int {
    kOsNo = 0,
    kOsExpand,
    kOsOrder,
    kOsCode,
    kOsType,
    kOsName,
    kOsDestCode,
    kOsDestName,
    kOsStock,
    kOsKind,
    kOsCell,
    kOsReasonCode,
    kOsReasonName,
    kOsDenote,
    kOsReal,
    kOsLot,
    kOsRealDate,
    kOsPeriod,
    kOsMemo1,
    kOsMemo2,
    kOsMemo3,
    kOsMemo4,
    kOsMix,
    kOsLine,
    kOsStatus,
    kOsTrack,
    kOsTypeFlag,
    kOsOperator,
    kOsCols
};
static_assert(int{kOsCols} == int{goodslines::kRcCols});

using goodslines::InquiryLotEntry;

class Frm_OSearch : public goodslines::ResultSearchScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_OSearch";

    explicit Frm_OSearch(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_OSearch() override;

protected:
    goodslines::ResultCorrection& correction() override;
    std::int32_t listPartners() override;
    void setPartnerFilter(const std::string& code) override;

private:
    kit::RecordOnUse<Cls_SOInput> input_;
};

}  // namespace goodsout
