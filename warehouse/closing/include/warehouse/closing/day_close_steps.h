// The steps of the daily close as data, and the records its prints and
// its stocktaking file are made of. Widget-free: the screen and the tests
// share them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace closing {

// The work of one step.
enum class StepWork {
    InputDayReport,
    InputProgressList,
    OutputDayReport,
    OutputProgressList,
    LackList,
    ResultSend,
    StockSend,
    WorkHistory,
    Cleanup,
    Backup,
};

// One row of the screen, in run order: the [DAYPROCESS] switch DPITEM<n>
// that chooses it, its caption and state button.
struct DayCloseStep {
    int switchNo;
    const char* caption;
    const char* button;
    StepWork work;
};
inline constexpr DayCloseStep DayCloseStepTable[] = {
    {2, "入庫作業日報発行:", "Scmd_Item1", StepWork::InputDayReport},
    {8, "入庫未完成指示リスト:", "Scmd_Item8", StepWork::InputProgressList},
    {3, "出庫作業日報発行:", "Scmd_Item2", StepWork::OutputDayReport},
    {9, "出庫未完成指示リスト:", "Scmd_Item9", StepWork::OutputProgressList},
    {10, "欠品リスト:", "Scmd_Item10", StepWork::LackList},
    {5, "入出庫実績送信:", "Scmd_Item3", StepWork::ResultSend},
    {4, "在庫データ送信:", "Scmd_Item4", StepWork::StockSend},
    {1, "作業履歴登録:", "Scmd_Item5", StepWork::WorkHistory},
    {6, "作業指示実績消去:", "Scmd_Item6", StepWork::Cleanup},
    {7, "データベースのバックアップ:", "Scmd_Item7", StepWork::Backup},
};

// The state buttons' captions.
inline constexpr const char* kStepNotRun = "未処理";
inline constexpr const char* kStepSwitchedOff = "処理しない";
inline constexpr const char* kStepDone = "処理済";

// The switch of step n as held at start-up ("1" when missing or empty).
std::string StepSwitch(int switchNo);
// Exactly "0" runs the step.
inline bool StepChosen(const std::string& value)
{
    return value == "0";
}
// True when at least one step's switch runs it.
bool AnyStepChosen();
// What 開始 says when no step is chosen.
inline constexpr const char* kNothingChosen =
    "日次処理で実行する処理が設定されていません。KSB.ini の [DAYPROCESS] で実行する処理を「0」にしてください。";
// The caption the state button gets at load.
const char* LoadCaption(const std::string& value);

// The result send: the kinds in their order, each with its layout key.
struct ResultSendKind {
    std::int16_t kind;
    const char* key;
};
inline constexpr ResultSendKind kResultSends[] = {
    {1, "INFACT_COL"}, {2, "OUTFACT_COL"}, {4, "INGFACT_COL"}, {5, "OUTGFACT_COL"}, {6, "INT_COMBINATION_OUT_COL"},
};
inline constexpr ResultSendKind kStockSend{3, "INQUIRY_SEND_COL"};

// Goods-in (1) or goods-out (2).
enum class Side { GoodsIn = 1, GoodsOut = 2 };

// A print field as it is, in double quotes.
std::string PlainField(const std::string& text);
// The head record of a day report at the close: the side's memo
// captions, empty warehouse (and destination) fields and the kind word.
std::string DayReportHeadRecord(Side side, bool urgent);
// The head record of a day report of one warehouse: the side's memo
// captions, then place (warehouse code and name, and for goods-out the
// destination name) and the kind word, every field plain.
std::string DayReportHeadRecord(Side side, const std::vector<std::string>& place, const std::string& kind);
// One report row (tab-separated) with every field padded.
std::string DayReportDataRecord(const std::string& row);
// One report row's fields: the quantities (fields 5 to 8) bare when
// bareQuantities, every other field padded.
std::string DayReportDataRecord(const std::vector<std::string>& fields, bool bareQuantities);
// The head record of an unfinished-instruction list: two empty fields
// for goods-in, three for goods-out.
std::string ProgressListHead(Side side);
// One progress row: its six columns, each padded.
std::string ProgressListRecord(const std::string& row);
// One row of the shortage query as its ten padded fields.
std::string LackListRecord(const std::string& row);

// One stocktaking row (item code, counted quantity, operator, result
// date) as its 35-byte line (CP932 bytes, without the line end); empty
// with the reason when the quantity is no number or is too wide.
std::optional<std::string> DiffListLine(const std::string& row, std::string& refusal);

}  // namespace closing
