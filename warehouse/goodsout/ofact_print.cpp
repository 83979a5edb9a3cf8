// The goods-out result screen's container-label requests: one empty
// trigger file per destination of the order, which the main window's
// timer turns into prints.
#include "ofact_tables.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/result_rows.h"
#include "wmscore/triggers/trigger_names.h"

#include <QComboBox>
#include <QPushButton>

namespace goodsout {

using namespace ofact;

namespace {

constexpr const char* kNoOrder = "発行したい伝票番号を指定してください。";
constexpr const char* kNoDestination = "発行対象のデータはありません！";
constexpr const char* kRefusedCode = "この出荷先コードではファイル名が作れないため、発行しませんでした。";

}  // namespace

// A destination code that would name a file outside the Ini folder (or
// none) gets no request; the others are written all the same.
void Frm_OFact::SCmd_ContainerLabel_Click()
{
    const std::string orderText = order_->box().currentText().toStdString();
    if (orderText.empty()) {
        frame::WarningBox(kNoOrder);
        return;
    }
    record_->OrderNo = orderText;
    const kit::ResultRows dests(record_->GetOrderDestCodes());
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
