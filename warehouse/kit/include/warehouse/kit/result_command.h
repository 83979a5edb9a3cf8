// The skeleton of the result screens' writing commands (goods-in and
// goods-out results saved and confirmed): the walk over the main rows that
// take part, each line read into memory before any event can run, the
// record's check and writes of those lines under the progress window (the
// record owns their rules and their transaction), the check's messages,
// and no second command while one of them lets events run. The outcome
// (written, failed, a line changed meanwhile) is settled the same way as
// the order screens settle their saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QWidget;

namespace kit {

class GridScreen;
class ProgressRun;
class OrderCombo;

// The search button of a result screen: unsaved edits asked about first
// (Cancel ends it), the order in the order box loaded again with the
// warehouse chosen in stock as filter (its first item: every warehouse),
// the filter emptied after, the grid focused. The button is off meanwhile.
struct ResultSearch {
    QPushButton& button;
    QComboBox& stock;
    OrderCombo& order;
    std::string& filter;  // the record's warehouse filter
    std::function<void(const std::string&)> load;
};
void SearchResultOrder(GridScreen& screen, const ResultSearch& search);

// What a walk that writes lines as one whole came to: every line written,
// or none (a refused write, or a line that a terminal took or that went
// since it was read).
enum class LinesOutcome { Saved, Failed, Taken };

// The error boxes of an outcome that is not Saved: the failure's text with
// the line named as its detail; the taken line's text with the line named
// and taken's tail after it.
struct OutcomeBoxes {
    const char* failed;
    const char* taken;
    const char* takenTail;
};
// Shows the one box of outcome, naming line (an empty name for none), and
// after Taken runs reload, so that the screen shows what the lines hold
// now. True only for Saved; nothing is shown then.
bool SettleOutcome(LinesOutcome outcome, const std::string& line, const OutcomeBoxes& boxes,
                   const std::function<void()>& reload);

// The progress window's captions of the two passes.
struct ResultCaptions {
    const char* check = "チェック中・・・";
    const char* write = "処理中・・・";
};

class ResultCommand {
public:
    enum class Ended { Busy, Refused, Written };
    // What the window shows while the lines are checked and written: the
    // check pass's caption from the first line checked, each of its
    // messages in a box of its own while the command goes on, the writing
    // pass's caption once the writes start, and each line's step.
    class Progress {
    public:
        Progress(QWidget& owner, const ResultCaptions& captions, const std::vector<int>& rows, int lastRow);
        ~Progress();
        Progress(const Progress&) = delete;
        Progress& operator=(const Progress&) = delete;
        void checked(std::size_t line);
        void note(const std::string& text);
        void writing();
        void written(std::size_t line);

    private:
        void open(const char* caption);
        void step(std::size_t line);
        QWidget& owner_;
        const ResultCaptions& captions_;
        const std::vector<int>& rows_;
        int last_;
        std::unique_ptr<ProgressRun> window_;
        bool writing_ = false;
    };
    // What the writes of the lines read came to, as the record answered:
    // Refused by its check (refusal shown as the error box's text, nothing
    // written), else Written with the outcome and the line it stopped at.
    struct Written {
        Ended ended = Ended::Written;
        LinesOutcome outcome = LinesOutcome::Saved;
        std::size_t stoppedAt = 0;
        std::string lineName;  // the line that stopped it, as the boxes name it
        std::string refusal;
    };
    // The hooks of one command. Lines are named by their place in the
    // order read took them (0, 1, ...).
    struct Hooks {
        // Called for every grid row from 1 down, before anything else: the
        // screen reads the row's line into memory when it takes part and
        // answers true.
        std::function<bool(int row)> read;
        // The lines read checked and written by their record, which tells
        // progress how it goes on.
        std::function<Written(Progress& progress)> write;
    };
    struct Run {
        Ended ended = Ended::Written;
        LinesOutcome outcome = LinesOutcome::Saved;
        std::size_t lines = 0;      // lines read
        std::size_t stoppedAt = 0;  // the line a failure or a taken line stopped at
        std::string failedLine;     // and its name
        std::vector<int> rows;      // the grid row of every line read
    };

    // owner: the screen (the progress window's parent); rows: the number of
    // grid rows, asked once as the command starts.
    ResultCommand(QWidget& owner, std::function<int()> rows, ResultCaptions captions = {});

    // Runs command unless one of this screen's commands is running (it is
    // letting events run): false then, and nothing runs.
    bool exclusive(const std::function<void()>& command);
    bool busy() const { return busy_; }

    // The walk (Busy while another walk of this screen runs): rows read,
    // then the write hook under the progress window; a refusal of its
    // check is shown once the window is gone.
    Run run(const Hooks& hooks);

private:
    QWidget& owner_;
    std::function<int()> rows_;
    ResultCaptions captions_;
    bool busy_ = false;
    bool walking_ = false;
};

}  // namespace kit
