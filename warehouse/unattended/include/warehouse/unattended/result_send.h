// The scheduler's result sends: the goods-line results of kinds 1, 4, 2
// and 5, and the mixing results of kind 6, each followed by the history
// copy and the clean-up of what was sent. Widget-free; a box that a send
// raises is answered by whoever answers boxes (unattended in the program).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace exchange {
struct ResultSources;
struct DayCloseSources;
}  // namespace exchange

namespace unattended {

// What one send did.
struct SendReport {
    bool delivered = true;       // every kind reached the host (or had nothing to send)
    bool historyCopied = false;  // the copy was whole
    bool cleanedUp = false;      // the sent lines left the working tables
};

// Shows caption i of the job's captions.
using ShowCaption = std::function<void(std::size_t caption)>;

// The goods-in kinds 1 and 4, then the goods-out kinds 2 and 5, from a
// snapshot taken again; only when every kind was delivered, the history
// copy and the clean-up of the sent lines (the copy whatever dpItem1 says,
// since the records delete only what the history holds; with dpItem1 not
// "0" an "INFO" line of the task log says so). Results that
// did not reach the host stay where the next send finds them, with an "ER"
// line in the task log.
SendReport SendResults(const std::string& dpItem1, const ShowCaption& caption);
SendReport SendResults(const std::string& dpItem1, const ShowCaption& caption, exchange::ResultSources& results,
                       exchange::DayCloseSources& close);

// The mixing results (kind 6), then as above for the mixing tables.
SendReport SendMixingResults(const std::string& dpItem1, const ShowCaption& caption);
SendReport SendMixingResults(const std::string& dpItem1, const ShowCaption& caption, exchange::ResultSources& results,
                             exchange::DayCloseSources& close);

// What the task log says when results were sent with the history step
// off: the sent lines are deleted only with their history copy.
inline constexpr const char* kHistoryKeptAnyway =
    "作業履歴登録（DPITEM1）は「処理しない」ですが、送信した実績は作業履歴に登録してから作業指示実績から消去しました"
    "（作業履歴のない消去は行いません）。";
inline constexpr const char* kResultsKept =
    "実績を送信できなかったため、作業履歴登録と作業指示実績の消去を行いませんでした。次回の送信で送ります。";

}  // namespace unattended
