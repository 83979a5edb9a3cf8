// The work of the daily close's steps, without a widget: the close screen
// and the automatic close run the same steps through it, each giving what
// differs (the print, the backup, where a refusal is said).
#pragma once

#include "warehouse/closing/day_close_steps.h"
#include "warehouse/exchange/day_close.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace goodsin {
class Cls_Input;
}
namespace goodsout {
class Cls_Output;
}

namespace closing {

struct DayCloseServices {
    // Prints the records to the format key's format (through the print
    // engine); no records, no call.
    std::function<void(const char* formatKey, const std::optional<std::string>& head,
                       const std::vector<std::string>& records)>
        print;
    // Runs the backup script and waits for it: its exit code, -1 when it
    // could not be run (said where the caller says things).
    std::function<int()> runBackup;
    // Says a step's refusal: a box on the screen, the task log unattended.
    std::function<void(const std::string& text)> refuse;
};

class DayCloseWork {
public:
    explicit DayCloseWork(DayCloseServices services);
    ~DayCloseWork();
    DayCloseWork(const DayCloseWork&) = delete;
    DayCloseWork& operator=(const DayCloseWork&) = delete;

    // A new close: nothing sent, copied or said yet.
    void begin();
    // Runs one step; true when its row may show it done.
    bool run(StepWork work);
    // Every chosen row of the step table, in its order: the switches of
    // the rows done.
    std::vector<int> runChosen();

    bool resultsUndelivered() const { return resultsUndelivered_; }
    // After the result send: no kind has a send file, and none had
    // anything to send, so the step sent nothing and lost nothing.
    bool nothingToSend() const { return nothingToSend_; }

    goodsin::Cls_Input& input();
    goodsout::Cls_Output& output();

private:
    void dayReports(Side side);
    void progressList(Side side);
    void lackList();
    bool resultSend();
    bool workHistory();
    bool cleanup();
    bool backup();
    bool keepUnsent();
    void printRows(const char* formatKey, const std::optional<std::string>& head,
                   std::string (*record)(const std::string&));

    DayCloseServices services_;
    exchange::DayCloseRecord history_;
    bool resultsUndelivered_ = false;
    bool nothingToSend_ = false;
    bool unsentSaid_ = false;
    std::unique_ptr<goodsin::Cls_Input> input_;
    std::unique_ptr<goodsout::Cls_Output> output_;
};

// What a step says when results did not reach the host.
inline constexpr const char* kResultsKeptBack =
    "実績を送信できなかったため、作業履歴登録と作業指示実績の消去を行いませんでした。";

}  // namespace closing
