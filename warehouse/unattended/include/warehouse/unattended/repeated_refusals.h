// What an unattended job refuses every time it runs (no layout, no path,
// no file) reaches the task log once, when it starts, and once more when it
// ends, rather than every minute. A job's run opens a round; a warning or
// an error already written in the job's previous round, or earlier in this
// one, is passed over. A line about one record of a file ("[#0004]...")
// is always written: each file's refusals are its own.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <utility>

namespace unattended {

class RepeatedRefusals {
public:
    using Write = std::function<void(const std::string& category, const std::string& text)>;

    // Whether the line is written in the round now open.
    bool admit(const std::string& category, const std::string& text);
    // Closes the round: each refusal of the previous round that did not
    // come again is written as ended, through write.
    void endRound(const Write& write);

private:
    using Line = std::pair<std::string, std::string>;
    std::set<Line> previous_, current_;
};

}  // namespace unattended
