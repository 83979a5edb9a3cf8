// The goods-out result inquiry: the shared inquiry over t_output, with the
// goods-out words, memo lengths and list format.
#include "warehouse/goodsout/frm_osearch.h"

#include "warehouse/goodsout/so_input.h"

namespace goodsout {
namespace {

constexpr int kHiddenCols[] = {kOsType, kOsDestCode, kOsReasonCode, kOsDenote, kOsPeriod,
                               kOsMix,  kOsStatus,   kOsTrack,      kOsTypeFlag};

// Memo 1 takes 32 characters, memo 4 of the YQ edition 680, the others 16.
int memoLength(int memo, const std::string& edition)
{
    if (memo == 3 && edition == "YQ") return 680;
    return memo == 0 ? 32 : 16;
}

const goodslines::ResultSearchSide kSide{
    .formName = Frm_OSearch::kFormName,
    .caption = "出庫実績照会",
    .dayLabel = "出庫日：",
    .stockLabel = "出庫倉庫：",
    .partnerLabel = "出庫先：",
    .memoKey = "OUTPUTMEMO",
    .partnerKey = "TXT_DEST",
    .dayHeader = "^実績出庫日",
    .linesTable = "t_output",
    .reportFormat = "OutputResultReport",
    .hiddenCols = kHiddenCols,
    .lineDayOnly = false,
    .memoLength = &memoLength,
};

}  // namespace

Frm_OSearch::Frm_OSearch(const kit::ScreenContext& context, QWidget* parent)
    : goodslines::ResultSearchScreen(kSide, context, parent)
{
}

Frm_OSearch::~Frm_OSearch() = default;

goodslines::ResultCorrection& Frm_OSearch::correction()
{
    return *input_;
}

std::int32_t Frm_OSearch::listPartners()
{
    return input_->GetDest();
}

void Frm_OSearch::setPartnerFilter(const std::string& code)
{
    input_->Dest_Code = code;
}

}  // namespace goodsout
