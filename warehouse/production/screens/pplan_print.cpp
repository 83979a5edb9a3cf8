// The production order screen's prints: the order list, one print job per
// product class, and the order labels of all open orders or of the order
// in the current row, one job per label with the stop button.
#include "platform/vb.h"
#include "pplan_tables.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/label_run.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/production/order_labels.h"
#include "warehouse/production/produce.h"
#include "warehouse/production/screens/frm_pplan.h"
#include "warehouse/values/text.h"

#include <QPushButton>
#include <algorithm>

namespace production {

using namespace pplan;

namespace {

// A list row as its record: fourteen quoted fields.
std::string listRecord(const kit::ResultRow& r)
{
    return kit::PrintRecord({r.field(1), r.field(2), r.field(3), r.field(4), r.field(5), r.field(6), r.field(7),
                             r.field(8), r.field(9), r.field(10), r.field(11) == "1" ? "処理済" : "未処理", r.field(12),
                             values::FormatQtyText(r.field(13), 1, values::kPartsQty), r.field(14)});
}

}  // namespace

void Frm_PPlan::SCmd_Print_Click()
{
    const std::int32_t n = produce_->GetPrtList(pickerDate(false), 1);
    if (n < 1) {
        frame::WarningBox("印刷対象データがありません！");
        return;
    }
    if (!frame::ConfirmBox(kit::kPrintList)) return;
    // Read at once: no later query can write the file under the jobs.
    const kit::ResultRows rows(n);
    kit::OffWhileRunning off(c_.print);
    if (!kit::LoadFormatOfKey("ProductRequestList")) return;
    const frame::PrintEngine& engine = frame::printEngine();
    // The foot: the group's row count and its quantity sum.
    const auto foot = [&](std::int32_t count, double sum) {
        engine.YvSetPrintFootData(std::to_string(count) + "," + std::to_string(platform::vb::CLng(sum)));
        engine.YvPrintLabel();
    };
    std::int32_t count = 0;
    double sum = 0;
    std::string group;
    bool first = true;
    for (const kit::ResultRow row : rows) {
        if (!first && row.field(2) != group) {
            foot(count, sum);
            count = 0;
            sum = 0;
        }
        group = row.field(2);
        ++count;
        // The sum is taken to the nearest whole number (halves to even) at
        // every step, as the list has always printed it.
        sum = platform::vb::CLng(sum + FullNumber(row.field(7)));
        if (count == 1) {
            // The head: the date of the group's first row.
            std::string date = row.field(6).substr(0, 10);
            std::replace(date.begin(), date.end(), '-', '/');
            engine.YvSetPrintHeadData(date);
        }
        engine.YvSetPrintData(listRecord(row), first ? 1 : 0);
        first = false;
    }
    if (!first) foot(count, sum);
}

void Frm_PPlan::printLabels(const std::string& orderNo)
{
    OrderLabelRows labels;
    const std::int32_t n = labels.List(orderNo);
    if (n <= 0) {
        frame::WarningBox("発行対象のデータがありません。");
        return;
    }
    const kit::ResultRows rows(n);
    if (!kit::LoadFormatOfKey("ProductOrderLabelRZ")) return;
    kit::RunLabels(this, rows.size(), [&](std::size_t i) {
        const kit::ResultRow r = rows[i];
        return kit::PrintRecord({r.field(1), r.field(2), r.field(3), r.field(4), r.field(5), r.field(6), r.field(7)});
    });
}

void Frm_PPlan::SCmd_DpLblPrt_Click()
{
    if (!frame::ConfirmBox("伝票ラベルを発行します、よろしいですか？")) return;
    printLabels({});
}

void Frm_PPlan::SCmd_reprint_Click()
{
    const int row = grid()->row();
    const std::string orderNo = row >= 1 ? grid()->textMatrix(row, kOrderNo) : std::string();
    if (orderNo.empty()) {
        frame::ErrorBox("伝票を選択してください。");
        return;
    }
    if (!frame::ConfirmBox("伝票ラベルを再発行します、よろしいですか？")) return;
    printLabels(orderNo);
}

}  // namespace production
