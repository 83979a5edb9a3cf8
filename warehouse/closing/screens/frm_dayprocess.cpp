/*
 * Builds the daily close screen from the step table and, on the start button, runs each chosen
 * step through the shared close work, showing the outcome on the step's own button. The table's
 * order rules throughout: controls, bound buttons and the run loop use the same index. What
 * belongs to the main program (its window, trigger tick, backup and stocktaking comparison) comes
 * through one set of callbacks that has to be installed before a close can use them. While a close
 * runs, a scope object holds the rest of the program still and lets it go on every way out.
 */
#include "warehouse/closing/screens/frm_dayprocess.h"

#include "platform/text.h"
#include "warehouse/closing/day_close_steps.h"
#include "warehouse/exchange/export.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/goodsout/fact_lack.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/list_print.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/text.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>

#include <fstream>

namespace closing {
namespace {

using kit::ControlKind;
using kit::StartState;

// The one set of callbacks all screens of this kind share, made on first use. Any of them may be
// empty, so each use tests the callback before calling it.
DayCloseHost& host()
{
    static DayCloseHost h;
    return h;
}

const kit::Handler<Frm_DayProcess> kHandlers[] = {
    {"start_btn", &Frm_DayProcess::start_btn_Click},
    {"SCmd_Exit", &Frm_DayProcess::SCmd_Exit_Click},
};

constexpr int kBarHeight = 540;
// Step i has its button at 1080 + 600 * i inside ItemCon: the third (i = 2) lies at 2280. With a
// height of 510 that leaves 90 between buttons.
constexpr int kRowTop = 1080, kRowPitch = 600;
constexpr kit::ControlFont kRowFont{.face = kit::face::kGothic, .points = 15.75};

// The bar, the start button, then one caption and one state button per
// step, top to bottom in run order.
std::vector<kit::ControlSpec> controlTable()
{
    // clang-format off
    std::vector<kit::ControlSpec> rows = {
        {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
        {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "日次処理", .rect = {60, 30, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
        {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {2520, 30, 1200, 480}, .parent = "BtnContainer", .key = 12},
        {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, 8000}, .anchor = {.right = true, .down = true, .minWidth = kit::kMinBarTwips}},
        {.kind = ControlKind::Button, .name = "start_btn", .caption = "開始", .rect = {120, 120, 2655, 855}, .parent = "ItemCon"},
    };
    // clang-format on
    static const std::vector<std::string> labels = [] {
        // The label specs hold c_str() pointers into these strings, so the vector is static and
        // never changed once filled; a local one would leave the names dangling after the return.
        std::vector<std::string> names;
        for (const DayCloseStep& s : DayCloseStepTable) names.push_back(std::string("Label_") + s.button);
        return names;
    }();
    int top = kRowTop;
    for (std::size_t i = 0; i < std::size(DayCloseStepTable); ++i, top += kRowPitch) {
        const DayCloseStep& s = DayCloseStepTable[i];
        rows.push_back({.kind = ControlKind::Label,
                        .name = labels[i].c_str(),
                        .caption = s.caption,
                        .rect = {3000, top + 60, 5000, 420},
                        .font = kRowFont,
                        .parent = "ItemCon",
                        .align = Qt::AlignRight | Qt::AlignVCenter});
        // The name comes straight from the step table, and bind() looks the button up by that same
        // name.
        rows.push_back({.kind = ControlKind::Button,
                        .name = s.button,
                        .caption = kStepNotRun,
                        .rect = {8100, top, 2640, 510},
                        .parent = "ItemCon"});
    }
    return rows;
}

const std::vector<kit::ControlSpec>& dayCloseControls()
{
    static const std::vector<kit::ControlSpec> rows = controlTable();
    return rows;
}

// Everything the close turns off while it runs, back on however it ends:
// the exit button, the cursor, the main window, the scheduler's timers and
// the print-trigger tick. The start button stays off: one close per
// opening of the screen.
class Running {
public:
    // Takes the screen to tell whether the main window is the screen itself, which must not be
    // disabled here.
    explicit Running(Frm_DayProcess& screen, QPushButton& start, QPushButton& exit) : exit_(&exit)
    {
        start.setEnabled(false);
        exit.setEnabled(false);
        // Qt stacks override cursors, so this call needs exactly one restore, made in the
        // destructor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (host().mainWindow) main_ = host().mainWindow();
        if (main_ && main_ != &screen) main_->setEnabled(false);
        kit::SwitchTimer(false);
        if (host().pauseTriggerTick) host().pauseTriggerTick(true);
    }
    // Undoes the constructor in reverse order, also when a step throws.
    ~Running()
    {
        if (host().pauseTriggerTick) host().pauseTriggerTick(false);
        kit::SwitchTimer(true);
        if (main_) main_->setEnabled(true);
        QApplication::restoreOverrideCursor();
        if (exit_) exit_->setEnabled(true);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    // Guarded pointers: should either widget be destroyed during the run, its pointer turns null
    // and the destructor passes it by.
    QPointer<QPushButton> exit_;
    QPointer<QWidget> main_;
};

// Reads the rows the latest query left in the shared result file, so call it before another query
// writes there.
std::vector<std::string> resultRows()
{
    return frame::QueryResultLines(frame::program().paths.queryResultFile);
}

// The close screen's steps print through the print engine, back up
// through the main window's script and say refusals in a box.
DayCloseServices screenServices()
{
    return {.print = [](const char* formatKey, const std::optional<std::string>& head,
                        const std::vector<std::string>& records) {
                kit::PrintFormatRecords(formatKey, head, records, 1);
            },
            .runBackup = []() -> int {
                // The script's exit code goes back unchanged; without a callback the clerk is told
                // and -1 stands for a backup that could not be run.
                if (host().runBackup) return host().runBackup();
                frame::ErrorBox("データベースのバックアップを実行できません。");
                return -1;
            },
            .refuse = [](const std::string& text) { frame::ErrorBox(text); }};
}

}  // namespace

// Replaces the whole set: a callback left empty in h is gone, even if an earlier call had given
// it.
void SetDayCloseHost(DayCloseHost h)
{
    host() = std::move(h);
}

Frm_DayProcess::Frm_DayProcess(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "日次処理", context, parent),
      work_(screenServices()),
      c_(bind(buildControls(dayCloseControls())))
{
    bindHandlers<Frm_DayProcess>(kHandlers);
    // Until a close runs, each button shows its step's switch setting. Index i fits both lists
    // because bind() fills steps in table order.
    for (std::size_t i = 0; i < std::size(DayCloseStepTable); ++i)
        c_.steps[i]->setText(kit::qs(LoadCaption(StepSwitch(DayCloseStepTable[i].switchNo))));
    kit::FormLayout(*this);
}

Frm_DayProcess::Controls Frm_DayProcess::bind(const kit::ControlMap& controls)
{
    Controls c{
        .start = controls.get<QPushButton>("start_btn"), .exit = controls.get<QPushButton>("SCmd_Exit"), .steps = {}};
    for (const DayCloseStep& s : DayCloseStepTable) c.steps.push_back(&controls.get<QPushButton>(s.button));
    return c;
}

Frm_DayProcess::~Frm_DayProcess() = default;

void Frm_DayProcess::SCmd_Exit_Click()
{
    // Running disables the exit button, so this click cannot close the screen in the middle of a
    // close.
    close();
}

void Frm_DayProcess::start_btn_Click()
{
    // Running never turns the start button back on, so a further call after a close ends here.
    if (!c_.start.isEnabled()) return;
    // With every step off (and no difference list of its own edition) the
    // close would only flick the screen: the clerk is told instead.
    if (!AnyStepChosen() && frame::program().EditionKey != "YQ") {
        frame::InfoBox(kNothingChosen);
        return;
    }
    // A count that could not be read asks as well: the database said why.
    const std::string in = work_.input().GetNumWhenStatusIs2(), out = work_.output().GetNumWhenStatusIs1or2();
    // An empty count is one that could not be read and counts as open: "" and "3" ask the clerk,
    // "0" does not.
    auto open = [](const std::string& n) { return n.empty() || values::ToLongOrZero(n) > 0; };
    if ((open(in) || open(out)) && !frame::ConfirmBox("完了されていない入出庫指示があります。日次処理を続けますか？"))
        return;
    // Made only after the questions, so a clerk who declines can still press start again.
    Running running(*this, c_.start, c_.exit);
    work_.begin();
    if (frame::program().EditionKey == "YQ") WriteDiffList();
    for (std::size_t i = 0; i < std::size(DayCloseStepTable); ++i) {
        const DayCloseStep& s = DayCloseStepTable[i];
        // A step switched off is not run at all. One that returns false keeps its caption, and the
        // loop goes on to the next step.
        if (!StepChosen(StepSwitch(s.switchNo)) || !work_.run(s.work)) continue;
        // A send with nowhere to send and nothing to send did nothing.
        if (s.work == StepWork::ResultSend && work_.nothingToSend())
            c_.steps.at(i)->setText(kit::qs(kStepSwitchedOff));
        else
            MarkStepDone(i);
    }
}

// Writes the stocktaking differences as a text file at the path the settings give. It returns
// nothing, so a failure is reported but does not hold back the steps that follow.
void Frm_DayProcess::WriteDiffList()
{
    if (!host().stocktakingDifferences) return;
    const std::string path =
        frame::ReadSetting("PATH", "DIFFLISTPATH", frame::kTextMode, frame::program().paths.settingsFile).text();
    // With no differences the file of an earlier close stays as it is. Otherwise the rows are
    // waiting in the query result file for resultRows().
    if (host().stocktakingDifferences() < 1) return;
    // Every line is made first: a refused row leaves the old file as it was.
    std::string bytes;
    for (const std::string& row : resultRows()) {
        std::string refusal;
        const std::optional<std::string> line = DiffListLine(row, refusal);
        if (!line) {
            frame::ReportFailure(-1, "WriteDiffList", refusal, true);
            return;
        }
        bytes += *line + "\r\n";
    }
    // Binary mode keeps the "\r\n" of each line as written, with no translation by the platform.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The flush belongs to the test: a buffered write may fail only when it reaches the disk.
    if (!(file << bytes) || !file.flush())
        frame::ReportFailure(-1, "WriteDiffList", "差異リストファイル「" + path + "」に書き込めません。", true);
}

// step is the index in the step table; at() throws on one out of range.
void Frm_DayProcess::MarkStepDone(std::size_t step)
{
    QPushButton& b = *c_.steps.at(step);
    b.setText(kit::qs(kStepDone));
    b.setStyleSheet("background-color: #E0E0E0;");
    b.setProperty("bevel", 2);
}

}  // namespace closing
