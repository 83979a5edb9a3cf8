// The result entry screen's window: its side of the goods result screens
// (the button bar, the texts and keys), the order list and the grid.
#include "warehouse/goodsin/frm_ifact.h"

#include "ifact_tables.h"
#include "platform/vb.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid.h"

namespace goodsin {

using namespace ifact;
using kit::ControlKind;
using kit::StartState;

namespace {

// clang-format off
const kit::ControlSpec kBar[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "入庫実績伝票", .rect = {60, 60, 1700, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {1800, 60, 1200, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Save", .caption = "確定(F2)", .rect = {3050, 60, 1200, 420}, .parent = "BtnContainer", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {4300, 60, 1300, 420}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "入庫実績ﾘｽﾄ印刷(F4)", .rect = {5650, 60, 2000, 420}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Copy", .caption = "指示ｺﾋﾟｰ(F6)", .rect = {7700, 60, 1400, 420}, .parent = "BtnContainer", .key = 6},
    {.kind = ControlKind::Button, .name = "SCmd_RePrt", .caption = "ﾗﾍﾞﾙ個別発行(F8)", .rect = {9150, 60, 1700, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {10900, 60, 1400, 420}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {12350, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
};
// clang-format on

// F8, though its button's caption names it, runs nothing: the label
// reprint works by click only.
const kit::Handler<Frm_IFact> kHandlers[] = {
    {"Cmd_AddRow", &Frm_IFact::Cmd_AddRow_Click},
    {"SCmd_Copy", &Frm_IFact::SCmd_Copy_Click},
    {"SCmd_Del", &Frm_IFact::SCmd_Del_Click},
    {"SCmd_RePrt", &Frm_IFact::SCmd_RePrt_Click},
};

const kit::GoodsResultSide kSide{
    .formName = Frm_IFact::kFormName,
    .caption = "入庫実績登録",
    .bar = kBar,
    .plannedDateCaption = "入庫指示日：",
    .actualDateCaption = "入庫実際日：",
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
    .saveFailed = "入庫実績の保存に失敗しました。何も保存されていません。",
    .confirmFailed = "入庫実績の確定に失敗しました。何も確定されていません。",
    .showSection = "INSHOWSET",
    .labelKey = "INLABEL",
    .list = {.formatKey = "InputResultList", .memoBase = "INPUTMEMO"},
    .labelFormat = "InputResultLabel",
    .labelQuestion = "入庫ラベルを発行します、よろしいですか？",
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
