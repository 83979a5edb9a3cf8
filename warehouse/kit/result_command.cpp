#include "warehouse/kit/result_command.h"

#include "platform/ui/screen.h"
#include "warehouse/frame/database.h"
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

namespace {

void caption(ProgressRun& progress, const char* text)
{
    if (progress.dialog()) progress.dialog()->setWindowTitle(QString::fromUtf8(text));
}

}  // namespace

ResultCommand::Run ResultCommand::run(std::int32_t connection, const Hooks& hooks)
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
    // query cannot change what the passes read.
    for (int r = 1; r < rows; ++r)
        if (hooks.read(r)) run.rows.push_back(r);
    run.lines = run.rows.size();
    if (hooks.check && !checkPass(hooks, run)) return run;
    writePass(connection, hooks, run);
    return run;
}

bool ResultCommand::checkPass(const Hooks& hooks, Run& run)
{
    std::string refusal;
    {
        ProgressRun progress(&owner_);
        caption(progress, captions_.check);
        const int last = std::max(rows_() - 1, 1);
        for (std::size_t i = 0; i < run.lines && refusal.empty(); ++i) {
            refusal = hooks.check(i);
            if (refusal.empty()) progress.step(run.rows[i], last);
        }
    }
    if (refusal.empty()) return true;
    frame::ErrorBox(refusal, "");
    run.ended = Ended::Refused;
    return false;
}

void ResultCommand::writePass(std::int32_t connection, const Hooks& hooks, Run& run)
{
    ProgressRun progress(&owner_);
    caption(progress, captions_.write);
    const int last = std::max(rows_() - 1, 1);
    // The walk runs again whole when the database refused its transaction
    // for the terminals' work on the same rows: the writes read their lines
    // from memory and change nothing outside the transaction.
    frame::RetryConflicts(connection, [&] {
        run.outcome = LinesOutcome::Saved;
        run.stoppedAt = 0;
        frame::TransactionScope scope(connection, frame::Claim::Write);
        for (; run.stoppedAt < run.lines; ++run.stoppedAt) {
            std::int32_t result = hooks.write(run.stoppedAt);
            // A write can answer 1 after a statement of its own failed; the
            // scope knows.
            if (result == 1 && !scope.ok()) result = -1;
            if (result != 1) {
                run.outcome = result == 0 ? LinesOutcome::Taken : LinesOutcome::Failed;
                return;  // the scope rolls back
            }
            progress.step(run.rows[run.stoppedAt], last);
        }
        if (!scope.Commit()) {
            run.outcome = LinesOutcome::Failed;
            run.stoppedAt = run.lines == 0 ? 0 : run.lines - 1;
        }
    });
}

}  // namespace kit
