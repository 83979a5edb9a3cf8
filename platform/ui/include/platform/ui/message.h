// Message boxes of the suite's programs and libraries, with one seam that
// decides who answers:
//  - a responder installed by a test (ScriptedResponder) answers from its
//    script and records every box it was shown;
//  - without one, a person answers a modal Qt box;
//  - when no person can answer (no QApplication, the offscreen platform, or
//    a program that declared itself unattended), the box goes to the
//    unattended log and is answered with its default button, so nothing
//    waits forever.
// The header has no Qt types, and the seam (platform_ui_core) links no
// widgets, so libraries below the screens can use it.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {

enum class Icon { None, Critical, Exclamation, Information, Question };

// Button values as the original programs' message boxes return them.
enum class Button { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

struct MessageRequest {
    std::string title;  // UTF-8
    std::string text;   // UTF-8
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    Button defaultButton = Button::Ok;
    // The answer when the box is closed without a button (Esc, the close
    // box); empty where the box cannot be closed that way.
    std::optional<Button> closeButton;
};

// The buttons a box offers, in order.
std::vector<Button> buttonsOf(Buttons b);

class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    virtual Button answer(const MessageRequest& request) = 0;
};

// Shows the box through the current responder (see above) and returns the
// button pressed.
Button showMessage(const MessageRequest& request);

// Installs a responder for this process (nullptr: back to people). Returns
// the previous one.
MessageResponder* setResponder(MessageResponder* responder);

// Programs that run without anyone at the screen (the unattended
// scheduler) say so here.
void setUnattended(bool unattended);
bool unattended();
// True when no person can answer a box or a dialog: an unattended program,
// no QApplication, or the offscreen platform. Dialogs of their own (beyond
// message boxes) ask this before they wait for anyone.
bool nobodyCanAnswer();

// The boxes a person answers: whether someone can (a QApplication on a
// real screen) and the modal box itself. The widget layer (message_box.cpp
// in platform_ui) offers them when it loads; without them every box is
// answered as unattended.
struct PersonBoxes {
    bool (*present)();
    Button (*ask)(const MessageRequest& request);
};
void setPersonBoxes(const PersonBoxes* boxes);
// The widget layer's file, which the seam loads for a QApplication that
// has no person boxes yet.
inline constexpr const char* kWidgetLayer = "libWmsUi.so";

// Where unattended boxes are written; by default standard error. The
// warehouse program points it at its task log.
void setUnattendedLog(std::function<void(const MessageRequest&, Button answered)> log);

// Puts Qt's own texts (the standard buttons Yes, No, Cancel and the like,
// the line boxes' menus) into Japanese, as every other text of the
// programs is, for the application that exists. False, with nothing
// changed, when Qt's Japanese translations are not installed (Debian's
// qt6-translations-l10n) or there is no application yet.
bool useJapaneseQtTexts();

// Answers from a script, in order. An empty step (std::nullopt) is the
// Enter key alone: the default button. When the script runs out, the box
// gets its default button and counts as unexpected.
class ScriptedResponder : public MessageResponder {
public:
    ScriptedResponder();            // installs itself
    ~ScriptedResponder() override;  // restores the previous responder
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    ScriptedResponder& then(std::optional<Button> answer)
    {
        script_.push_back(answer);
        return *this;
    }
    // Close the box (Esc): its close answer, or the default when it has none.
    ScriptedResponder& thenClose()
    {
        closes_.push_back(script_.size());
        script_.push_back(std::nullopt);
        return *this;
    }

    Button answer(const MessageRequest& request) override;

    const std::vector<MessageRequest>& shown() const { return shown_; }
    int unexpected() const { return unexpected_; }
    std::size_t pending() const { return script_.size(); }

private:
    MessageResponder* previous_;
    std::deque<std::optional<Button>> script_;
    std::vector<std::size_t> closes_;
    std::size_t answered_ = 0;
    std::vector<MessageRequest> shown_;
    int unexpected_ = 0;
};

}  // namespace platform::ui
