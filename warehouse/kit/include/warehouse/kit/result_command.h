// The skeleton of the result screens' writing commands (goods-in and
// goods-out results saved and confirmed): the walk over the main rows that
// take part, each line read into memory before any event can run, a check
// pass that may refuse the whole command before anything is written, a
// writing pass over the lines as one transaction, both under the progress
// window, and no second command while one of them lets events run. The
// outcome (written, failed, a line changed meanwhile) is settled the same
// way as the order screens settle their saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QWidget;

namespace kit {

class GridScreen;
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
    // The hooks of one command. Lines are named by their place in the
    // order read took them (0, 1, ...).
    struct Hooks {
        // Called for every grid row from 1 down, before anything else: the
        // screen reads the row's line into memory when it takes part and
        // answers true.
        std::function<bool(int row)> read;
        // The check pass (none: no check): the refusal of a line, shown as
        // the error box's text, ends the command before any write; empty
        // lets it pass.
        std::function<std::string(std::size_t line)> check;
        // The writing pass: 1 written, 0 nothing matched (the line was
        // taken or went since it was read), anything else failed.
        std::function<std::int32_t(std::size_t line)> write;
    };
    enum class Ended { Busy, Refused, Written };
    struct Run {
        Ended ended = Ended::Written;
        LinesOutcome outcome = LinesOutcome::Saved;
        std::size_t lines = 0;      // lines read
        std::size_t stoppedAt = 0;  // the line a failure or a taken line stopped at
        std::vector<int> rows;      // the grid row of every line read
    };

    // owner: the screen (the progress window's parent); rows: the number of
    // grid rows, asked once as the command starts.
    ResultCommand(QWidget& owner, std::function<int()> rows, ResultCaptions captions = {});

    // Runs command unless one of this screen's commands is running (it is
    // letting events run): false then, and nothing runs.
    bool exclusive(const std::function<void()>& command);
    bool busy() const { return busy_; }

    // The walk (Busy while another walk of this screen runs): rows read, the check pass, then the
    // writing pass in one transaction on connection (joining a caller's),
    // the first line that does not answer 1 stopping it with nothing of it
    // standing. A commit that fails is Failed at the last line.
    Run run(std::int32_t connection, const Hooks& hooks);

private:
    bool checkPass(const Hooks& hooks, Run& run);
    void writePass(std::int32_t connection, const Hooks& hooks, Run& run);

    QWidget& owner_;
    std::function<int()> rows_;
    ResultCaptions captions_;
    bool busy_ = false;
    bool walking_ = false;
};

}  // namespace kit
