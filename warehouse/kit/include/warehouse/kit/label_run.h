// A run of labels, one print job each, under the progress window with its
// stop offer (none while [SYSTEM] DEBUG is set).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class QWidget;

namespace kit {

// The progress window's caption and the report of a whole run.
struct LabelRunTexts {
    const char* title = "伝票ラベル発行中．．．";
    const char* done = "伝票ラベルの発行は完了しました。";
};

// What a run does around each label: before(i) ahead of label i (a label
// of another kind between, say), after(i) once it printed (a booking, say).
// Either returning false ends the run, having said why.
struct LabelRunSteps {
    std::function<bool(std::size_t)> before;
    std::function<bool(std::size_t)> after;
};

// count labels, record(i) the record of label i passed with method 1 and
// printed. A refused print ends the run with its message; a stop answered
// Yes ends it silently, No goes on. The labels printed.
std::size_t RunLabels(QWidget* owner, std::size_t count, const std::function<std::string(std::size_t)>& record,
                      const LabelRunTexts& texts = {}, const LabelRunSteps& steps = {});

}  // namespace kit
