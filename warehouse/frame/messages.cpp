/*
 * Builds the program's message boxes and writes its log lines. Boxes go through ShowBox, which
 * shows a request at once or, while the thread has a BoxHold open, queues an OK-only one for the
 * hold's end. LogLine passes its text through the filter, the CP932 conversion and the sink, in
 * that order. The hold's state belongs to one thread, while filter and sink are shared by the
 * whole process. TimerLog bypasses all of these and appends to its own file.
 */
#include "warehouse/frame/messages.h"

#include "log/tasklog.h"
#include "platform/text.h"
#include "warehouse/frame/program.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace frame {
namespace {

using platform::ui::Button;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::MessageRequest;

Button box(const std::string& title, const std::string& text, Icon icon, Buttons buttons, Button defaultButton,
           Button closeButton)
{
    MessageRequest r;
    r.title = title;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    r.closeButton = closeButton;
    return ShowBox(r);
}

// The thread's open hold: the boxes waiting in it and whether one asked.
struct Held {
    bool open = false;
    bool asked = false;
    std::vector<MessageRequest> boxes;
};

Held& held()
{
    thread_local Held h;
    return h;
}

void showHeld()
{
    // Taken out first: a box shown may run events that show more.
    std::vector<MessageRequest> boxes = std::move(held().boxes);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before new boxes
    // can queue in it.
    held().boxes.clear();
    for (const MessageRequest& r : boxes) platform::ui::showMessage(r);
}

LogFilter& filter()
{
    static LogFilter f;
    return f;
}

LogSink& sink()
{
    static LogSink s;
    return s;
}

}  // namespace

Button ShowBox(const MessageRequest& request)
{
    Held& h = held();
    if (!h.open) return platform::ui::showMessage(request);
    if (request.buttons == Buttons::Ok) {
        h.boxes.push_back(request);
        return Button::Ok;
    }
    h.asked = true;
    showHeld();
    return platform::ui::showMessage(request);
}

BoxHold::BoxHold() : holding_(!held().open)
{
    if (holding_) held() = Held{.open = true, .asked = false, .boxes = {}};
}

BoxHold::~BoxHold()
{
    if (!holding_) return;
    // Closed before showing, so that a box raised by events meanwhile appears directly instead of
    // queueing in a list the reset below discards.
    held().open = false;
    showHeld();
    held() = Held{};
}

void BoxHold::Drop()
{
    if (holding_) held().boxes.clear();
}

bool BoxHold::Asked() const
{
    // Reads the thread's state, not this object's, so a joined hold also reports a question asked
    // under the outer one.
    return held().asked;
}

void ErrorBox(const std::string& text, const std::string& detail)
{
    box(kErrorTitle, detail.empty() ? text : text + "\n\n" + detail, Icon::Critical, Buttons::Ok, Button::Ok,
        Button::Ok);
}

void WarningBox(const std::string& text)
{
    box(kWarningTitle, text, Icon::Exclamation, Buttons::Ok, Button::Ok, Button::Ok);
}

void InfoBox(const std::string& text)
{
    box(kInfoTitle, text, Icon::Information, Buttons::Ok, Button::Ok, Button::Ok);
}

bool ConfirmBox(const std::string& text)
{
    // No is both the default and the close answer, so dismissing the box never counts as consent.
    return box(kConfirmTitle, text, Icon::Question, Buttons::YesNo, Button::No, Button::No) == Button::Yes;
}

Button ConfirmBox3(const std::string& text)
{
    return box(kConfirmTitle, text, Icon::Question, Buttons::YesNoCancel, Button::Cancel, Button::Cancel);
}

void ReportFailure(std::int32_t number, const std::string& place, const std::string& description, bool show)
{
    const std::string numbered = "[No." + std::to_string(number) + "]" + description;
    if (show) box("【" + place + "】エラー・メッセージ", numbered, Icon::Critical, Buttons::Ok, Button::Ok, Button::Ok);
    // Logged whether or not a box is shown; a box dropped from a hold still leaves this line.
    LogLine(kLogError, "【" + place + "】" + numbered);
}

int LogLine(const std::string& category, const std::string& text)
{
    if (text.empty()) return 0;
    // The filter sees UTF-8, the sink below CP932. A line refused here returns 0, as an empty text
    // does.
    if (filter() && !filter()(category, text)) return 0;
    const std::string c = platform::text::cp932(category), t = platform::text::cp932(text);
    if (sink()) return sink()(c, t);
    return Comlog_Main(c.c_str(), t.c_str());
}

void SetLogSink(LogSink s)
{
    sink() = std::move(s);
}

// Filters nest by keeping the one they replace, so scopes must end in reverse order of their
// creation.
ScopedLogFilter::ScopedLogFilter(LogFilter f) : previous_(std::exchange(filter(), std::move(f))) {}

ScopedLogFilter::~ScopedLogFilter()
{
    filter() = std::move(previous_);
}

void TimerLog(const std::string& text)
{
    if (text.find_first_not_of(' ') == std::string::npos) return;
    const std::string path = program().paths.tmp + "timer.log";
    const std::string now = DateTimeText(program().clock->now());
    // The file keeps one day: a first line of another day starts it afresh.
    {
        std::ifstream in(path, std::ios::binary);
        std::string first;
        // Compares the first 10 characters, the "yyyy-mm-dd" part. An empty first line differs too
        // and restarts the file; an empty file fails getline and is kept.
        if (in && std::getline(in, first) && first.compare(0, 10, now, 0, 10) != 0) {
            in.close();
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return;
    out << platform::text::cp932(now + ":" + text) << "\r\n";
}

}  // namespace frame
