// The goods-in result inquiry: the shared inquiry over t_input, with the
// goods-in words, memo lengths and list format.
#include "warehouse/goodsin/frm_isearch.h"

#include "warehouse/goodsin/si_input.h"

namespace goodsin {
namespace {

using namespace goodslines;

constexpr int kHiddenCols[] = {kRcType,   kRcPartnerCode, kRcReasonCode, kRcDenote, kRcPeriod,
                               kRcMix,    kRcLine,        kRcStatus,     kRcTrack,  kRcTypeFlag};

// Every memo of a goods-in line takes 16 characters.
int memoLength(int, const std::string&)
{
    return 16;
}

const ResultSearchSide kSide{
    .formName = Frm_ISearch::kFormName,
    .caption = "入庫実績照会",
    .dayLabel = "入庫日：",
    .stockLabel = "入庫倉庫：",
    .partnerLabel = "仕入先：",
    .memoKey = "INPUTMEMO",
    .partnerKey = "TXT_SUP",
    .dayHeader = "<実績入庫日",
    .linesTable = "t_input",
    .reportFormat = "InputResultReport",
    .hiddenCols = kHiddenCols,
    .lineDayOnly = true,
    .memoLength = &memoLength,
};

}  // namespace

Frm_ISearch::Frm_ISearch(const kit::ScreenContext& context, QWidget* parent)
    : ResultSearchScreen(kSide, context, parent)
{
}

Frm_ISearch::~Frm_ISearch() = default;

goodslines::ResultCorrection& Frm_ISearch::correction()
{
    return *input_;
}

std::int32_t Frm_ISearch::listPartners()
{
    return input_->GetSupply();
}

void Frm_ISearch::setPartnerFilter(const std::string& code)
{
    input_->Supply_Code = code;
}

}  // namespace goodsin
