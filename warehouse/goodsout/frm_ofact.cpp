// The goods-out result screen's window: its side of the goods result
// screens (the button bar, the texts and keys), the order list by the
// planned date, and Enter on the grid.
#include "warehouse/goodsout/frm_ofact.h"

#include "ofact_tables.h"
#include "platform/vb.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/grid.h"

#include <QDate>

namespace goodsout {

using namespace ofact;

namespace {

const kit::Handler<Frm_OFact> kHandlers[] = {
    {"Cmd_AddRow", &Frm_OFact::Cmd_AddRow_Click},
    {"SCmd_ContainerLabel", &Frm_OFact::SCmd_ContainerLabel_Click},
};

// A numeric quantity of the list as the grid shows it.
std::string QuantityText(const std::string& field)
{
    if (field.empty() || !platform::vb::IsNumeric(field)) return field;
    return values::FormatQty(platform::vb::CDbl(field), 1, values::kPartsQty);
}

static_assert(kCols == 1 + Cls_Output::kResultEntryListFields, "the grid is the result-entry list's layout");

const kit::GoodsResultSide kSide{
    .formName = Frm_OFact::kFormName,
    .work = "出庫",
    .settingsWord = "OUT",
    .formatWord = "Output",
    .barTitle = nullptr,
    .copyButton = "Scmd_Copy",
    .ownButton = "SCmd_ContainerLabel",
    .ownCaption = "ｺﾝﾃﾅﾗﾍﾞﾙ発行",
    .ownWidth = 1500,
    .deletesAll = true,
    .fontPoints = 9,
    .frozenCols = 0,
    .columns = {.expand = "展開", .code = "コード                  ", .type = "型式                   ",
                .name = "名称                                       ", .partnerKey = "TXT_DEST", .partnerTail = "    ",
                .periodTail = "  ", .groupHide = kit::HideRule::Never,
                .memoWord = {&MemoWord<1>, &MemoWord<2>, &MemoWord<3>, &MemoWord<4>},
                .memoTail = {"       ", "    ", "    ", "      "}, .statusWord = "状態  ", .proc = "procflag  "},
    .statuses = kLineLooks,
    .editors = kEditors,
    .enterSteps = kEnterSteps,
    .enterToGrid = "DTP_ZsDate",
    .redrawAfterToggle = true,
    .blankIsOpen = false,
    .issuedLots = true,
    .firstCol = kExpand,
    .quantityText = &QuantityText,
    .blankLineQuantity = "0",
};

}  // namespace

Frm_OFact::Frm_OFact(const kit::ScreenContext& context, QWidget* parent)
    : kit::GoodsResultScreen<Cls_Output>(kSide, context, parent)
{
    bindEditors();
    finishGoodsScreen<Frm_OFact>(kHandlers);
}

Frm_OFact::~Frm_OFact() = default;

// Every planned order as the database holds it now; the typed text stays.
void Frm_OFact::refillOrderList()
{
    record_->SearchDate = plannedDate_->date().toString("yyyy-MM-dd").toStdString();
    order_->refill(record_->GetDj(false));
}

// The edits dropped leave the screen empty, whatever was typed.
void Frm_OFact::dropEdits(const std::string&)
{
    order_->box().setEditText({});
    loadResultGrid("");
}

// Enter on the grid moves on through the columns and keeps the cell
// beyond the new one in sight.
bool Frm_OFact::enterKey(QWidget* focus)
{
    const bool onGrid = focus == grid();
    if (!kit::ResultScreen::enterKey(focus)) return false;
    if (onGrid) grid()->keepCurrentCellOffTrailingEdges();
    return true;
}

}  // namespace goodsout
