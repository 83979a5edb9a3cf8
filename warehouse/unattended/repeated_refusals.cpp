/*
 * Keeps the refusals of two rounds as sets: a line is written when neither holds it, and ends when
 * only the older one does.
 */
#include "warehouse/unattended/repeated_refusals.h"

#include "warehouse/frame/messages.h"

namespace unattended {

bool RepeatedRefusals::admit(const std::string& category, const std::string& text)
{
    if (category != frame::kLogError && category != frame::kLogWarning) return true;
    if (text.rfind("[#", 0) == 0) return true;
    const Line line{category, text};
    // Recorded even when the previous round had it; otherwise endRound would report a lasting
    // refusal as ended.
    if (!current_.insert(line).second) return false;
    return !previous_.count(line);
}

void RepeatedRefusals::endRound(const Write& write)
{
    for (const Line& line : previous_)
        if (!current_.count(line)) write(frame::kLogInfo, "次の状態は解消しました：" + line.second);
    previous_ = std::move(current_);
    current_.clear();
}

}  // namespace unattended
