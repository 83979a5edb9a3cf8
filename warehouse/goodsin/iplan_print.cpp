// The instruction screen's lists: the instruction list of the order in the
// order box (a head and a record per open line, one job) and the summary
// of every goods-in order by warehouse.
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/goodsin/frm_iplan.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsin/item_labels.h"
#include "warehouse/goodslines/label_handoff.h"
#include "warehouse/goodslines/order_summary.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_list.h"

#include <QComboBox>
#include <QPushButton>
#include <filesystem>

namespace goodsin {

// The list takes the order as typed; the button is on only while an order
// is loaded. A missing format leaves the button on, so it can be tried
// again once the format is there.
void Frm_IPlan::SCmd_Print_Click()
{
    const std::string orderText = order().box().currentText().toStdString();
    input_->OrderNo = orderText;
    const std::int32_t count = input_->GetPrintList(false, false, false);
    kit::PrintResultList({.formatKey = "InputRequestList", .memoBase = "INPUTMEMO"}, orderText, count, *printButton_);
}

void Frm_IPlan::Scmd_IPlanPrt_Click()
{
    if (!frame::ConfirmBox(kit::kPrintList) || !kit::LoadFormatOfKey("InputPlanStock")) return;
    goodslines::PrintOrderSummary([this] { input_->GetPrintStockNo(); }, [this] { input_->GetPrintListForIplan(); });
}

// A missing label format is said and the file handed off all the same:
// the back-printing program names what it cannot find.
void Frm_IPlan::SCmd_Prt_Click()
{
    if (!frame::ConfirmBox("ラベルを発行します、よろしいですか？")) return;
    const std::optional<std::string> folder = goodslines::BackPrintFolder();
    if (!folder) return;
    const frame::Program& p = frame::program();
    const std::string formatPath =
        p.paths.rft + frame::ReadSetting("Format", "InputLabel", frame::kTextMode, p.paths.settingsFile).text();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(formatPath, ec))
        frame::ErrorBox("ファイル【" + formatPath + "】が見つかりません。");
    WriteLabelData(*folder, formatPath);
}

void Frm_IPlan::WriteLabelData(const std::string& folder, const std::string& formatPath)
{
    const std::optional<std::vector<std::string>> labels = ItemLabelRows().Lines(LoadedOrderNo());
    if (!labels) {
        frame::WarningBox("Excute SQL エラー");
        return;
    }
    goodslines::WriteHandoffFile(folder, goodslines::BackPrintFile(formatPath, *labels),
                                 goodslines::HandoffName::TimeOfDay);
}

}  // namespace goodsin
