// The result entry screen's prints: the result list of the order in the
// order box as one job of the print engine (a head and a record per
// finished line), and the result labels of received lots, one job each.
#include "ifact_tables.h"
#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QPushButton>
#include <array>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;

namespace {

constexpr const char* kNothingToList = "印刷対象データがありません！";
constexpr const char* kListQuestion = "リストを印刷します、よろしいですか？";
constexpr const char* kNothingToLabel = "発行対象データがありません！";
constexpr const char* kLabelQuestion = "入庫ラベルを発行します、よろしいですか？";
constexpr const char* kChooseLine = "発行対象を選んでください。";

// The list query's columns as the list's record takes them, in order;
// kQuantity and kWorkState are the two fields made from their column.
constexpr int kQuantity = -1, kWorkState = -2;
constexpr std::array<int, 22> kListFields{6, 7,  0,  1,  2,  kQuantity, 11, kWorkState, 5,  4,  8,
                                          9, 10, 12, 13, 14, 15,        16, 18,         25, 24, 26};
constexpr int kStatusColumn = 17;
constexpr std::size_t kListColumns = 27;

std::string formatPath(const char* key)
{
    const frame::Program& p = frame::program();
    return p.paths.rft + frame::ReadSetting("Format", key, frame::kTextMode, p.paths.settingsFile).text();
}

std::string listRecord(const std::vector<std::string>& columns)
{
    // The fields count from 1.
    const auto column = [&](int c) {
        const auto at = static_cast<std::size_t>(c) + 1;
        return at < columns.size() ? columns[at] : std::string();
    };
    std::string record;
    for (const int c : kListFields) {
        std::string field;
        if (c == kQuantity)
            field = values::FormatQtyText(column(3), 1, values::kPartsQty);
        else if (c == kWorkState)
            field = column(kStatusColumn) == "3" ? "作業済" : "未作業";
        else
            field = column(c);
        if (!record.empty()) record += ",";
        record += values::QuotePrintField(field);
    }
    return record;
}

// The order as typed, and the captions of the goods-in memos, quoted as
// they stand.
std::string headRecord(const std::string& orderText)
{
    std::string record = "\"" + orderText + "\"";
    for (int n = 1; n <= 4; ++n) record += ",\"" + values::NumberedMemoWord("INPUTMEMO", n) + "\"";
    return record;
}

}  // namespace

void Frm_IFact::SCmd_Print_Click()
{
    const std::string orderText = order_->box().currentText().toStdString();
    input_->OrderNo = orderText;
    if (input_->GetPrintList(true, false, false) < 1) {
        frame::WarningBox(kNothingToList);
        return;
    }
    if (!frame::ConfirmBox(kListQuestion)) return;
    // The rows are read whole before the engine is called: nothing that
    // runs meanwhile can rewrite them.
    const std::vector<std::string> rows = frame::QueryResultLines(frame::program().paths.queryResultFile);
    QPushButton& button = control<QPushButton>("SCmd_Print");
    button.setEnabled(false);
    if (values::LoadFormatFile(formatPath("InputResultList"), true) == -1) {
        button.setEnabled(true);
        return;
    }
    const frame::PrintEngine& engine = frame::printEngine();
    engine.YvSetPrintHeadData(headRecord(orderText));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> columns(kListColumns + 1);
        frame::SplitFields(rows[i], columns, true);
        engine.YvSetPrintData(listRecord(columns), i == 0 ? 1 : 0);
    }
    if (!rows.empty()) engine.YvPrintLabel();
    button.setEnabled(true);
}

void Frm_IFact::PrintResultLabels(std::int32_t line)
{
    input_->OrderNo = order_->box().currentText().toStdString();
    input_->IIndex = static_cast<std::int16_t>(line);
    if (input_->GetPrintList(false, true, false) < 1) {
        frame::WarningBox(kNothingToLabel);
        return;
    }
    if (!frame::ConfirmBox(kLabelQuestion)) return;
    input_->PrintFact(frame::program().paths.queryResultFile, formatPath("InputResultLabel"));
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
