// The mixing instruction screen's prints: the order labels of every open
// batch or of the open batches of the order in the order box, one job per
// batch with the stop button.
#include "hplan_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/label_run.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/production/combination.h"
#include "warehouse/production/screens/frm_hplan.h"
#include "warehouse/values/text.h"

#include <QComboBox>

namespace production {

namespace hplan {

std::string LabelRecord(const kit::ResultRow& r)
{
    return kit::PrintRecord({r.field(2), r.field(3), r.field(4), r.field(5), r.field(1), r.field(6), r.field(7),
                             r.field(8), r.field(9), values::FormatQtyText(r.field(10), 1, values::kGoodsQty)});
}

}  // namespace hplan

void Frm_HPlan::printLabels(const std::string& orderNo)
{
    const std::int32_t n = mix_->GetLabelList(orderNo);
    if (n <= 0) {
        frame::WarningBox("発行対象のデータがありません。");
        return;
    }
    // Read at once: the jobs run events, and no later query may write the
    // file under them.
    const kit::ResultRows rows(n);
    if (!kit::LoadFormatOfKey("ComiOrderLabelRZ")) return;
    kit::RunLabels(this, rows.size(), [&](std::size_t i) { return hplan::LabelRecord(rows[i]); });
}

void Frm_HPlan::SCmd_DpLblPrt_Click()
{
    if (!frame::ConfirmBox("伝票ラベルを発行します、よろしいですか？")) return;
    printLabels({});
}

void Frm_HPlan::SCmd_reprint_Click()
{
    const std::string orderNo = platform::vb::Trim(order().box().currentText().toStdString());
    if (orderNo.empty()) {
        frame::ErrorBox("伝票を選択してください。");
        return;
    }
    if (!frame::ConfirmBox("伝票ラベルを再発行します、よろしいですか？")) return;
    printLabels(orderNo);
}

}  // namespace production
