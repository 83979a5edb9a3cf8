// The program's five message boxes with their fixed titles, the failure
// report, the task-log line and the print-trigger service's timer.log.
#pragma once

#include "platform/ui/message.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace frame {

inline constexpr const char* kErrorTitle = "【VUZOZIZⅡ】エラー・メッセージ";
inline constexpr const char* kWarningTitle = "【VUZOZIZⅡ】警告メッセージ";
inline constexpr const char* kInfoTitle = "【VUZOZIZⅡ】報告メッセージ";
inline constexpr const char* kConfirmTitle = "【VUZOZIZⅡ】確認メッセージ";
// The name that failures of the program's own code give as their place.
inline constexpr const char* kProgramName = "PallexoII";

void ErrorBox(const std::string& text, const std::string& detail = {});
void WarningBox(const std::string& text);
void InfoBox(const std::string& text);
bool ConfirmBox(const std::string& text);
platform::ui::Button ConfirmBox3(const std::string& text);

void ReportFailure(std::int32_t number, const std::string& place, const std::string& description, bool show);

// Shows a box as the program's boxes are shown, through a hold when one is
// open; the answer.
platform::ui::Button ShowBox(const platform::ui::MessageRequest& request);

// Boxes held back while work may still run again: while a hold is open on
// the thread, a box that only tells (OK alone) waits in it and answers OK.
// A box that asks shows the waiting ones first, then itself, and the hold
// counts as asked. At its end the hold shows what waits, unless Drop
// forgot it. A hold opened while another is open on the thread holds
// nothing of its own: the first one holds for both.
class BoxHold {
public:
    BoxHold();
    ~BoxHold();
    BoxHold(const BoxHold&) = delete;
    BoxHold& operator=(const BoxHold&) = delete;

    // Forgets the boxes waiting, which told of a try that does not stand.
    void Drop();
    // Whether a box asked something while the hold was open.
    bool Asked() const;

private:
    bool holding_ = false;
};

// Task-log categories.
inline constexpr const char* kLogError = "ER";
inline constexpr const char* kLogInfo = "INFO";
inline constexpr const char* kLogWarning = "WR";
inline constexpr const char* kLogRecord = "RP";

int LogLine(const std::string& category, const std::string& text);

// Where LogLine writes: by default the task log's main channel. Texts reach
// the sink in CP932. Tests install a recorder; an empty function restores
// the task log.
using LogSink = std::function<int(const std::string& category, const std::string& text)>;
void SetLogSink(LogSink sink);

// A filter in front of the sink while it is set: a line it answers false
// for is not written. The unattended jobs quiet their repeated refusals
// through it.
using LogFilter = std::function<bool(const std::string& category, const std::string& text)>;
class ScopedLogFilter {
public:
    explicit ScopedLogFilter(LogFilter filter);
    ~ScopedLogFilter();
    ScopedLogFilter(const ScopedLogFilter&) = delete;
    ScopedLogFilter& operator=(const ScopedLogFilter&) = delete;

private:
    LogFilter previous_;
};

void TimerLog(const std::string& text);

}  // namespace frame
