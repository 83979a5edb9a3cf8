#include "warehouse/kit/result_command.h"

#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/dialogs.h"
#include "warehouse/kit/grid_screen.h"

#include "warehouse/kit/order_screen.h"
#include "warehouse/values/code_table.h"

#include <QComboBox>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

namespace kit {

bool SettleOutcome(LinesOutcome outcome, const std::string& line, const OutcomeBoxes& boxes,
                   const std::function<void()>& reload)
{
    switch (outcome) {
        case LinesOutcome::Saved:
            return true;
        case LinesOutcome::Failed:
            // Nothing of the walk stands; what the screen shows stays, so
            // that the same command can be given again.
            frame::ErrorBox(boxes.failed, line);
            return false;
        case LinesOutcome::Taken:
            // Nothing stands either; the edits were made over lines that
            // changed since, so they are read again as they are.
            frame::ErrorBox(boxes.taken, line + boxes.takenTail);
            if (reload) reload();
            return false;
    }
    return false;
}

void SearchResultOrder(GridScreen& screen, const ResultSearch& search)
{
    search.button.setEnabled(false);
    if (!screen.settleUnsaved()) {
        search.button.setEnabled(true);
        return;
    }
    if (search.stock.currentIndex() > 0) search.filter = values::ComboCode(search.stock.currentText().toStdString());
    const QString typed = search.order.box().currentText();
    if (!typed.isEmpty()) search.load(typed.toStdString());
    search.filter.clear();
    search.button.setEnabled(true);
    if (screen.grid()) screen.grid()->setFocus();
}

ResultCommand::ResultCommand(QWidget& owner, std::function<int()> rows, ResultCaptions captions)
    : owner_(owner), rows_(std::move(rows)), captions_(captions)
{
}

bool ResultCommand::exclusive(const std::function<void()>& command)
{
    platform::ui::ReentryGuard guard(busy_);
    if (!guard) return false;
    command();
    return true;
}

ResultCommand::Progress::Progress(QWidget& owner, const ResultCaptions& captions, const std::vector<int>& rows,
                                  int lastRow)
    : owner_(owner), captions_(captions), rows_(rows), last_(std::max(lastRow, 1))
{
}

ResultCommand::Progress::~Progress() = default;

void ResultCommand::Progress::open(const char* caption)
{
    window_ = std::make_unique<ProgressRun>(&owner_);
    if (window_->dialog()) window_->dialog()->setWindowTitle(QString::fromUtf8(caption));
}

void ResultCommand::Progress::step(std::size_t line)
{
    if (line < rows_.size()) window_->step(rows_[line], last_);
}

void ResultCommand::Progress::checked(std::size_t line)
{
    if (!window_) open(captions_.check);
    step(line);
}

void ResultCommand::Progress::note(const std::string& text)
{
    frame::ErrorBox(text, "");
}

void ResultCommand::Progress::writing()
{
    // The check pass's window closes; the writes have their own.
    window_.reset();
    writing_ = true;
    open(captions_.write);
}

void ResultCommand::Progress::written(std::size_t line)
{
    if (!writing_) writing();
    step(line);
}

ResultCommand::Run ResultCommand::run(const Hooks& hooks)
{
    Run run;
    // A close or a question answered while a walk lets events run must not
    // start a second one over the same lines.
    platform::ui::ReentryGuard walking(walking_);
    if (!walking) {
        run.ended = Ended::Busy;
        return run;
    }
    const int rows = rows_();
    // Every line is in memory before the first event can run: a timer's
    // query cannot change what the record writes.
    for (int r = 1; r < rows; ++r)
        if (hooks.read(r)) run.rows.push_back(r);
    run.lines = run.rows.size();
    Written written;
    {
        Progress progress(owner_, captions_, run.rows, rows_() - 1);
        written = hooks.write(progress);
    }
    run.ended = written.ended;
    if (written.ended == Ended::Refused) {
        frame::ErrorBox(written.refusal, "");
        return run;
    }
    run.outcome = written.outcome;
    run.stoppedAt = written.stoppedAt;
    run.failedLine = written.outcome == LinesOutcome::Saved ? std::string() : written.lineName;
    return run;
}

}  // namespace kit
