// The program's five message boxes with their fixed titles, the failure
// report, the task-log line and the print-trigger service's timer.log.
#pragma once

#include "platform/ui/message.h"

#include <cstdint>
#include <functional>
#include <string>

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

void TimerLog(const std::string& text);

}  // namespace frame
