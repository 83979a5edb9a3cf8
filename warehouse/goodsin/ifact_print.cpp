// The result entry screen's labels of received lots, one job each.
#include "ifact_tables.h"
#include "input_labels.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/result_list.h"
#include "warehouse/values/text.h"

namespace goodsin {

using namespace ifact;

namespace {

constexpr const char* kLabelQuestion = "入庫ラベルを発行します、よろしいですか？";
constexpr const char* kChooseLine = "発行対象を選んでください。";

}  // namespace

// Sets the order and line on the caller's record, which the list query and the print then work
// from; the question comes only once there is something to print, and a refusal prints nothing.
void PrintInputLabels(Cls_Input& input, const std::string& orderNo, std::int32_t line, bool emergent)
{
    input.OrderNo = orderNo;
    input.IIndex = static_cast<std::int16_t>(line);
    if (input.GetPrintList(false, true, emergent) < 1) {
        frame::WarningBox(kit::kNothingToLabel);
        return;
    }
    if (!frame::ConfirmBox(kLabelQuestion)) return;
    // Without a format file for this key, PrintFact is skipped.
    if (const std::optional<std::string> format = kit::FormatFileOfKey("InputResultLabel"))
        input.PrintFact(frame::program().paths.queryResultFile, *format);
}

void Frm_IFact::printLabels(std::int32_t line)
{
    // The order number is the order box's current text, read at the moment of printing.
    PrintInputLabels(*record_, order_->box().currentText().toStdString(), line, false);
}

void Frm_IFact::SCmd_RePrt_Click()
{
    const platform::ui::FlexGrid& g = *grid();
    if (g.row() <= 0) {
        frame::ErrorBox(kChooseLine, "");
        return;
    }
    // A lot row carries its line's number, so choosing either the line or one of its lots asks for
    // the same line's labels.
    printLabels(values::ToLongOrZero(g.textMatrix(g.row(), kLine)));
}

}  // namespace goodsin
