// The goods-out result screen's prints: the result list of the order in
// the order box, the result labels of the lines just confirmed, and the
// container-label requests: one empty trigger file per destination of the
// order, which the main window's timer turns into prints.
#include "ofact_tables.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/result_list.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/triggers/trigger_names.h"

#include <QComboBox>
#include <QPushButton>

namespace goodsout {

using namespace ofact;

namespace {

constexpr const char* kNothingToLabel = "発行対象データがありません！";
constexpr const char* kLabelQuestion = "出庫ラベルを発行します、よろしいですか？";
constexpr const char* kNoOrder = "発行したい伝票番号を指定してください。";
constexpr const char* kNoDestination = "発行対象のデータはありません！";
constexpr const char* kRefusedCode = "この出荷先コードではファイル名が作れないため、発行しませんでした。";

}  // namespace

void Frm_OFact::SCmd_Print_Click()
{
    const std::string orderText = order_->box().currentText().toStdString();
    output_->OrderNo = orderText;
    const std::int32_t count = output_->GetPrintList(true, false, false);
    kit::PrintResultList({.formatKey = "OutputResultList", .memoBase = "OUTPUTMEMO"}, orderText, count, ui_->print);
}

void Frm_OFact::PrintResultLabels()
{
    output_->OrderNo = order_->box().currentText().toStdString();
    output_->IIndex = -1;
    if (output_->GetPrintList(false, true, false) < 1) {
        frame::WarningBox(kNothingToLabel);
        return;
    }
    if (!frame::ConfirmBox(kLabelQuestion)) return;
    QPushButton& button = ui_->print;
    button.setEnabled(false);
    output_->PrintFact(frame::program().paths.queryResultFile, kit::FormatPath("OutputResultLabel"));
    button.setEnabled(true);
}

// A destination code that would name a file outside the Ini folder (or
// none) gets no request; the others are written all the same.
void Frm_OFact::SCmd_ContainerLabel_Click()
{
    const std::string orderText = order_->box().currentText().toStdString();
    if (orderText.empty()) {
        frame::WarningBox(kNoOrder);
        return;
    }
    output_->OrderNo = orderText;
    const kit::ResultRows dests(output_->GetOrderDestCodes());
    if (dests.empty()) {
        frame::WarningBox(kNoDestination);
        return;
    }
    const std::string folder = frame::program().paths.ini;
    for (const kit::ResultRow dest : dests) {
        const std::string code = dest.field(1);
        const std::optional<std::string> name = triggers::containerLabelName(code);
        if (!name) {
            frame::WarningBox(std::string(kRefusedCode) + "\r[" + code + "]");
            continue;
        }
        const triggers::Created made = triggers::createTriggerFile(folder, *name);
        if (!made.ok) frame::ErrorBox(made.error, "");
    }
}

}  // namespace goodsout
