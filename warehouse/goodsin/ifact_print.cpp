// The result entry screen's prints: the result list of the order in the
// order box as one job of the print engine (a head and a record per
// finished line), and the result labels of received lots, one job each.
#include "ifact_tables.h"
#include "input_labels.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/result_list.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;

namespace {

constexpr const char* kNothingToLabel = "発行対象データがありません！";
constexpr const char* kLabelQuestion = "入庫ラベルを発行します、よろしいですか？";
constexpr const char* kChooseLine = "発行対象を選んでください。";

}  // namespace

void Frm_IFact::SCmd_Print_Click()
{
    const std::string orderText = order_->box().currentText().toStdString();
    input_->OrderNo = orderText;
    const std::int32_t count = input_->GetPrintList(true, false, false);
    kit::PrintResultList({.formatKey = "InputResultList", .memoBase = "INPUTMEMO"}, orderText, count, ui_->print);
}

void PrintInputLabels(Cls_Input& input, const std::string& orderNo, std::int32_t line, bool emergent)
{
    input.OrderNo = orderNo;
    input.IIndex = static_cast<std::int16_t>(line);
    if (input.GetPrintList(false, true, emergent) < 1) {
        frame::WarningBox(kNothingToLabel);
        return;
    }
    if (!frame::ConfirmBox(kLabelQuestion)) return;
    input.PrintFact(frame::program().paths.queryResultFile, kit::FormatPath("InputResultLabel"));
}

void Frm_IFact::PrintResultLabels(std::int32_t line)
{
    PrintInputLabels(*input_, order_->box().currentText().toStdString(), line, false);
}

void Frm_IFact::SCmd_RePrt_Click()
{
    const ui::FlexGrid& g = *grid();
    if (g.row() <= 0) {
        frame::ErrorBox(kChooseLine, "");
        return;
    }
    PrintResultLabels(values::ToLongOrZero(g.textMatrix(g.row(), kLine)));
}

}  // namespace goodsin
