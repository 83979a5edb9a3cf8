// The result entry screen's window: its side of the goods result screens
// (the button bar, the texts and keys), the order list and the grid.
#include "warehouse/goodsin/frm_ifact.h"

#include "ifact_tables.h"
#include "platform/vb.h"
#include "warehouse/kit/grid.h"

namespace goodsin {

using namespace ifact;

namespace {

// F8, though its button's caption names it, runs nothing: the label
// reprint works by click only.
const kit::Handler<Frm_IFact> kHandlers[] = {
    {"Cmd_AddRow", &Frm_IFact::Cmd_AddRow_Click},
    {"SCmd_RePrt", &Frm_IFact::SCmd_RePrt_Click},
};

const kit::GoodsResultSide kSide{
    .formName = Frm_IFact::kFormName,
    .work = "入庫",
    .settingsWord = "IN",
    .formatWord = "Input",
    .barTitle = "入庫実績伝票",
    .copyButton = "SCmd_Copy",
    .ownButton = "SCmd_RePrt",
    .ownCaption = "ﾗﾍﾞﾙ個別発行(F8)",
    .ownWidth = 1700,
    .deletesAll = false,
    .fontPoints = 9.75,
    .frozenCols = 2,
    .columns = {.expand = "展開  ", .code = "コード  ", .type = "型式", .name = "名称                                        ",
                .partnerKey = "TXT_SUP", .partnerTail = "     ", .periodTail = "   ", .groupHide = kit::HideRule::Always,
                .memoWord = {&InputMemoWord<1>, &InputMemoWord<2>, &InputMemoWord<3>, &InputMemoWord<4>},
                .memoTail = {"         ", "        ", "          ", "          "}, .statusWord = "状態   ",
                .proc = "Procflag  "},
    .statuses = kLineLooks,
    .editors = kEditors,
    .enterSteps = kEnterSteps,
    .enterToGrid = "DTP_SjDate",
    .redrawAfterToggle = false,
    .blankIsOpen = true,
    .issuedLots = false,
    .firstCol = kCode,
    .quantityText = &QuantityText,
    .blankLineQuantity = "",
};

static_assert(kCols == 1 + Cls_Input::kResultEntryListFields, "the grid is the result-entry list's layout");

}  // namespace

namespace ifact {

std::string QuantityText(const std::string& field)
{
    if (field.empty() || !platform::vb::IsNumeric(field)) return field;
    const int decimals = values::QtyDecimals(values::kPartsQty);
    return platform::vb::Format(platform::vb::CDbl(field),
                                decimals > 0 ? "#,0." + std::string(static_cast<std::size_t>(decimals), '0') : "#,0");
}

}  // namespace ifact

Frm_IFact::Frm_IFact(const kit::ScreenContext& context, QWidget* parent)
    : kit::GoodsResultScreen<Cls_Input>(kSide, context, parent)
{
    bindEditors();
    grid()->installEventFilter(this);
    finishGoodsScreen<Frm_IFact>(kHandlers);
}

Frm_IFact::~Frm_IFact() = default;

// The list shows every planned order as the database holds it now; the
// typed text stays.
void Frm_IFact::refillOrderList()
{
    order_->refill(record_->GetDj(0));
}

}  // namespace goodsin
