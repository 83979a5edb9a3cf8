// The goods-in result inquiry: confirmed goods-in lines by order, result
// days, warehouse, code, goods kind, supplier and work reason; each line
// opens into its received lots, read afresh every time; the four memos of
// up to 16 characters corrected in the grid and saved; the listed results
// printed as a list.
#pragma once

#include "warehouse/goodslines/screens/result_search_screen.h"
#include "warehouse/kit/record_on_use.h"

#include <cstdint>
#include <string>

namespace goodsin {

class Cls_SIInput;

class Frm_ISearch : public goodslines::ResultSearchScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_ISearch";

    explicit Frm_ISearch(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_ISearch() override;

protected:
    goodslines::ResultCorrection& correction() override;
    std::int32_t listPartners() override;
    void setPartnerFilter(const std::string& code) override;

private:
    kit::RecordOnUse<Cls_SIInput> input_;
};

}  // namespace goodsin
