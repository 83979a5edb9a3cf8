// Small modal questions that want more than a button: a password, a new
// password typed twice, a file to open or save, a folder. Like message
// boxes they go through one seam: a responder installed by a test
// (ScriptedPrompts) answers from its script; without one a person answers
// a Qt dialog; when nobody can answer (no QApplication, the offscreen
// platform, an unattended program) the question is logged and counts as
// cancelled, so nothing waits forever.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

enum class PromptKind { Password, NewPassword, OpenFile, SaveFile, Folder };

struct PromptRequest {
    PromptKind kind = PromptKind::Password;
    std::string title;       // UTF-8
    std::string label;       // UTF-8: the question shown beside the field
    std::string filter;      // file kinds as Qt writes them: "Formats (*.fmt);;All (*)"
    std::string initial;     // UTF-8: the file or folder to start from
    void* parent = nullptr;  // QWidget*, or none
};

class PromptResponder {
public:
    virtual ~PromptResponder() = default;
    // The text typed or the path chosen (UTF-8); nothing when cancelled.
    virtual std::optional<std::string> answer(const PromptRequest& request) = 0;
};

std::optional<std::string> prompt(const PromptRequest& request);

// Installs a responder for this process (nullptr: back to people); returns
// the previous one.
PromptResponder* setPromptResponder(PromptResponder* responder);

// Answers from a script, in order; std::nullopt is Cancel. A question
// beyond the script is cancelled and counted as unexpected.
class ScriptedPrompts : public PromptResponder {
public:
    ScriptedPrompts();            // installs itself
    ~ScriptedPrompts() override;  // restores the previous responder
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    ScriptedPrompts& then(std::optional<std::string> answer)
    {
        script_.push_back(std::move(answer));
        return *this;
    }
    std::optional<std::string> answer(const PromptRequest& request) override;

    const std::vector<PromptRequest>& shown() const { return shown_; }
    int unexpected() const { return unexpected_; }

private:
    PromptResponder* previous_;
    std::deque<std::optional<std::string>> script_;
    std::vector<PromptRequest> shown_;
    int unexpected_ = 0;
};

}  // namespace platform::ui
