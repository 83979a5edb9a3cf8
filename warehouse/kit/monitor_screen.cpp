/*
 * Runs grid screens that read their figures again on a timer, and one such screen that shows
 * counts of finished, open and short lines by order. The base class holds the timer and a flag
 * against nested refreshes; refreshNow calls the derived fill and then restarts the timer, so a
 * period is counted from the end of a read. Showing, hiding, re-parenting and activation start or
 * stop that timer. The derived screen builds its controls from a table, and its two radio buttons
 * choose which columns show and what the code boxes mean. A search passes the typed ranges on, and
 * fill turns the tab-separated result lines into cells and a totals row.
 */
#include "warehouse/kit/monitor_screen.h"

#include "platform/ui/flex_grid.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/frame/settings.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/screen_text.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kit {

MonitorScreen::MonitorScreen(const char* formName, const char* caption, const ScreenContext& context,
                             RefreshSetting setting, QWidget* parent)
    : GridScreen(formName, caption, context, parent), timer_(new QTimer(this))
{
    // Setting the interval does not start the timer; Form_Activate and refreshNow do that.
    timer_->setInterval(RefreshMilliseconds(setting));
    connect(timer_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

MonitorScreen::~MonitorScreen() = default;

// Gives the refresh period in milliseconds. A null section skips the settings file, and a text
// that is no number, zero or negative falls back to defaultSeconds. A setting of "2.5" gives 2500;
// one of "100000" seconds would be 100000000 and is cut to 86400000. The lower bound of 1 keeps
// the interval from becoming 0, with which a QTimer fires whenever the event loop is idle.
int MonitorScreen::RefreshMilliseconds(const RefreshSetting& setting)
{
    double seconds = 0;
    if (setting.section) {
        // Read from the file itself: each monitor names its own key.
        const frame::Program& p = frame::program();
        const std::string text =
            frame::ReadSetting(setting.section, setting.key, frame::kTextMode, p.paths.settingsFile).text();
        seconds = platform::vb::IsNumeric(text) ? platform::vb::Val(text) : 0;
    }
    // Written as a negation so that a value that is not a number also takes the default; a plain
    // test for seconds <= 0 would let it through.
    if (!(seconds > 0)) seconds = setting.defaultSeconds;
    // A day at most: a longer period is a typing error, not a wish.
    return static_cast<int>(std::clamp(std::lround(seconds * 1000.0), 1L, 86400000L));
}

// Reads and shows the figures now, then starts the timer. Starting a running QTimer restarts it,
// so the next tick comes a full period after this fill, however long the fill took. A call that
// arrives while fill is still running returns at once, so the grid is never filled twice at the
// same time.
void MonitorScreen::refreshNow()
{
    if (refreshing_) return;
    refreshing_ = true;
    fill();
    refreshing_ = false;
    timer_->start();
}

// Stops the ticks but keeps the interval; the next refreshNow or Form_Activate starts them again.
void MonitorScreen::pauseRefresh()
{
    timer_->stop();
}

// One tick: refreshes and puts the current row back, since fill empties the grid and builds it
// anew. The row is kept by number and not by order, so row 12 stays row 12 even if another order
// now stands there. If the list became shorter than that, the first line is chosen; a grid with
// only its header is left alone.
void MonitorScreen::Timer1_Timer()
{
    // Tested before the row is read: during a fill the grid is partly rebuilt and its current row
    // is not the user's.
    if (refreshing_) return;
    timer_->stop();
    platform::ui::FlexGrid& g = *grid();
    const int kept = g.row();
    refreshNow();
    if (kept >= 1 && kept < g.rows())
        g.setRow(kept);
    else if (g.rows() > 1)
        g.setRow(1);
}

// Starts a full period and reads nothing itself, so coming back to the window does not refresh at
// once.
void MonitorScreen::Form_Activate()
{
    timer_->start();
}

void MonitorScreen::Form_Deactivate()
{
    timer_->stop();
}

// Ties the timer to the MDI child window that holds this screen. The connected window is
// remembered in child_, so that a second show does not connect the same signal twice. Without such
// a parent nothing is connected, and changeEvent follows the screen's own window instead.
void MonitorScreen::followChildWindow()
{
    auto* child = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!child) return;
    if (child != child_) {
        child_ = child;
        connect(child, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    // The signal also comes when the window is minimised or maximised. Comparing
                    // the active flag before and after lets only a real change of activation start
                    // or stop the timer.
                    const bool was = before.testFlag(Qt::WindowActive), is = now.testFlag(Qt::WindowActive);
                    if (is && !was) Form_Activate();
                    if (was && !is) Form_Deactivate();
                });
    }
    // Shown again (after a hide, which stops the timer): as active as the
    // child window is.
    if (child->windowState().testFlag(Qt::WindowActive))
        Form_Activate();
    else
        Form_Deactivate();
}

void MonitorScreen::showEvent(QShowEvent* event)
{
    GridScreen::showEvent(event);
    followChildWindow();
}

// A hidden monitor reads nothing. The way back is showEvent, which starts the timer again only if
// the child window is active.
void MonitorScreen::hideEvent(QHideEvent* event)
{
    timer_->stop();
    GridScreen::hideEvent(event);
}

// The screen may be put into its child window after it was built, so a change of parent looks for
// that window again. Once child_ is set, activation changes of the top window are left out here,
// because the child window's own state already drives the timer.
void MonitorScreen::changeEvent(QEvent* event)
{
    GridScreen::changeEvent(event);
    if (event->type() == QEvent::ParentChange) followChildWindow();
    // A monitor shown as a window of its own follows that window.
    if (event->type() == QEvent::ActivationChange && !child_) {
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
    }
}

namespace {

namespace ui = platform::ui;

// Ties control names to click methods; the names must be spelled as in kControls.
const Handler<ProgressMonitorScreen> kHandlers[] = {
    {"Opt_Dest", &ProgressMonitorScreen::Opt_Dest_Click},
    {"Opt_Stock", &ProgressMonitorScreen::Opt_Stock_Click},
    {"SearchBTN", &ProgressMonitorScreen::SearchBTN_Click},
    {"SCmd_Exit", &ProgressMonitorScreen::SCmd_Exit_Click},
};

// The two heights are stacked: the filter panel begins at kBarHeight and the grid at the sum of
// both, 600 + 600 = 1200. Changing either one moves what lies below it.
constexpr int kBarHeight = 600;
constexpr int kFilterHeight = 600;

// clang-format off
const ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .rect = {60, 60, 3600, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, kFilterHeight}, .anchor = kBarAnchor},
    {.kind = ControlKind::Panel, .name = "OptFrame", .rect = {60, 90, 2400, 420}, .parent = "ItemCon"},
    {.kind = ControlKind::Option, .name = "Opt_Stock", .caption = "倉庫", .rect = {60, 60, 1080, 300}, .parent = "OptFrame"},
    {.kind = ControlKind::Option, .name = "Opt_Dest", .rect = {1200, 60, 1140, 300}, .parent = "OptFrame"},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "伝票番号：", .rect = {2580, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "txt_StartOrderNo", .rect = {3840, 120, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "-->", .rect = {5700, 150, 480, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "txt_EndOrderNo", .rect = {6240, 120, 1800, 330}, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "倉庫番号:", .rect = {8160, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight, .start = StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Label4", .rect = {8160, 150, 1200, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "txt_StartStockNo", .rect = {9420, 120, 1500, 330}, .limit = 2, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "-->", .rect = {10980, 150, 480, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "txt_EndStockNo", .rect = {11520, 120, 1500, 330}, .limit = 2, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索", .rect = {13200, 60, 1200, 450}, .parent = "ItemCon"},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + kFilterHeight, 19245, 6045}, .anchor = {.right = true, .down = true, .rightGap = -45, .bottomGap = -45}},
};
// clang-format on

// The monitor's rows are counts; no record binds them.
struct MonitorRow {};

using Align = ui::CellAlign;
// clang-format off
constexpr GridColumn<MonitorRow> kColumns[] = {
    {.id = kPgNo, .header = " No. ", .align = Align::Center},
    {.id = kPgOrder, .headerKey = "ORDERNO", .headerTail = "    ", .align = Align::Center},
    {.id = kPgStock, .header = "倉庫名称  "},
    {.id = kPgPartner, .headerTail = "   "},
    {.id = kPgLines, .header = "  指示件数", .align = Align::Right},
    {.id = kPgFinished, .header = "  完了件数", .align = Align::Right},
    {.id = kPgOpen, .header = "    残件数", .align = Align::Right},
    {.id = kPgShort, .header = "  欠品件数", .align = Align::Right},
    {.id = kPgFinishedShare, .header = "    完了率", .align = Align::Right},
    {.id = kPgInspected, .header = "検品完了件数", .align = Align::Right},
    {.id = kPgInspectedShare, .header = "検品完了率", .align = Align::Right},
};
// clang-format on
static_assert(std::size(kColumns) == kPgCols, "one column a monitor field");

// The fields of a result line that are added up for the totals row.
constexpr std::array<int, 5> kSummed = {kPgLines, kPgFinished, kPgOpen, kPgShort, kPgInspected};

// part of all as "66.67%", rounded half up; "0.00%" for no line.
std::string share(std::int64_t part, std::int64_t all)
{
    // Counts hundredths of a percent in whole numbers. Adding all before dividing by 2 * all adds
    // one half, which rounds up at the middle: 1 of 32 is 3.125%, and (20000 + 32) / 64 = 313
    // gives "3.13%". A total of zero or less never reaches the division.
    const std::int64_t hundredths = all > 0 ? (part * 20000 + all) / (2 * all) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%" PRId64 ".%02" PRId64 "%%", hundredths / 100, hundredths % 100);
    return text;
}

// The count a result field begins with; 0 for an empty field or one that
// is no number.
std::int64_t count(std::string_view field)
{
    // Reading stops at the first character that is no digit, so "12abc" counts as 12. Leading
    // blanks would make it fail, but splitLine has already removed them. A number too large for 64
    // bits counts as 0.
    std::int64_t n = 0;
    return std::from_chars(field.data(), field.data() + field.size(), n).ec == std::errc() ? n : 0;
}

// The tab-separated fields of a result line from the second column on,
// each without the blanks around it; a field the line lacks is empty.
void splitLine(std::string_view line, std::array<std::string_view, kPgCols>& fields)
{
    // The results are views into line, so the line must outlive them.
    std::size_t start = 0;
    for (int c = kPgOrder; c < kPgCols; ++c) {
        // A start one past the end means that the last field is already taken. A start equal to
        // the size is still a field, the empty one after a closing tab. With "A1" tab tab "X",
        // size 5, the fields are "A1", empty and "X"; start is then 6 and the remaining columns
        // are emptied, which also clears what the previous line left there.
        if (start > line.size()) {
            fields[c] = {};
            continue;
        }
        const std::size_t tab = std::min(line.find('\t', start), line.size());
        fields[c] = platform::vb::TrimView(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// The side's control table: the shared rows with the side's words.
std::vector<ControlSpec> sideControls(const ProgressMonitorSide& side)
{
    // Matched by control name; a name that stands in no row of kControls changes nothing.
    const std::pair<const char*, const char*> words[] = {
        {"SSPanel1", side.caption},
        {"Opt_Dest", side.partnerOption},
        {"Label4", side.partnerLabel},
    };
    std::vector<ControlSpec> rows(std::begin(kControls), std::end(kControls));
    for (ControlSpec& row : rows)
        for (const auto& [name, caption] : words)
            if (std::string_view(row.name) == name) row.caption = caption;
    return rows;
}

}  // namespace

// The controls are built from controlRows_ and c_ is bound to them, so controlRows_ must be
// declared before c_ in the class: members are initialised in the order of declaration. The null
// section makes RefreshMilliseconds use kRefreshSeconds without looking in the settings file.
ProgressMonitorScreen::ProgressMonitorScreen(const ProgressMonitorSide& side, const ScreenContext& context,
                                             QWidget* parent)
    : MonitorScreen(side.formName, side.caption, context, {nullptr, nullptr, kRefreshSeconds}, parent),
      side_(side),
      controlRows_(sideControls(side)),
      c_(bind(buildControls(controlRows_)))
{
    // The base class reaches the grid through grid() on each tick, so it must be told of it here.
    setGrid(&c_.grid);
    ApplyUnstripedGridStyle(c_.grid);
    c_.grid.setRows(1);
    FormLayout(*this);
    bindHandlers<ProgressMonitorScreen>(kHandlers);
}

// Looks each control up once by name. The code boxes keep their stock names although they hold
// partner codes in the other mode.
ProgressMonitorScreen::Controls ProgressMonitorScreen::bind(const ControlMap& controls)
{
    return {
        .byStock = controls.get<QRadioButton>("Opt_Stock"),
        .byDest = controls.get<QRadioButton>("Opt_Dest"),
        .stockCaption = controls.get<QLabel>("Label3"),
        .destCaption = controls.get<QLabel>("Label4"),
        .startOrder = controls.get<QLineEdit>("txt_StartOrderNo"),
        .endOrder = controls.get<QLineEdit>("txt_EndOrderNo"),
        .startCode = controls.get<QLineEdit>("txt_StartStockNo"),
        .endCode = controls.get<QLineEdit>("txt_EndStockNo"),
        .grid = controls.get<ui::FlexGrid>("vsFG"),
    };
}

ProgressMonitorScreen::~ProgressMonitorScreen() = default;

// The radio button itself is the state; there is no second copy of the mode to keep in step.
bool ProgressMonitorScreen::stockMode() const
{
    return c_.byStock.isChecked();
}

// Lays the columns for the current mode: the warehouse column or the partner column is shown,
// never both. The column table is copied because the partner heading differs by side.
void ProgressMonitorScreen::layoutGrid()
{
    ui::FlexGrid& g = c_.grid;
    std::vector<GridColumn<MonitorRow>> columns(std::begin(kColumns), std::end(kColumns));
    // Uses the column id as an index, so kColumns must list its rows in the order of the ids; the
    // static_assert checks only how many there are.
    columns[kPgPartner].headerKey = side_.partnerKey;
    LayGridColumns<MonitorRow>(g, columns, context());
    g.setColHidden(kPgStock, !stockMode());
    g.setColHidden(kPgPartner, stockMode());
    for (const int c : {kPgInspected, kPgInspectedShare}) g.setColHidden(c, side_.hideInspected);
    LoadGridWidths(*this, g);
}

// Switches between warehouse and partner view. The old lines are dropped first, since they were
// counted for the other mode.
void ProgressMonitorScreen::chooseMode(bool stock)
{
    ui::FlexGrid& g = c_.grid;
    if (g.rows() > 1) g.setRows(1);
    (stock ? c_.byStock : c_.byDest).setChecked(true);
    // Needs the radio button set just before, because layoutGrid asks stockMode which columns to
    // hide.
    layoutGrid();
    // Both captions lie on the same rectangle, so exactly one of them may be visible.
    c_.stockCaption.setVisible(stock);
    c_.destCaption.setVisible(!stock);
    // A warehouse number has two characters; a partner code is as long as
    // the side's partner codes.
    const int limit = stock ? 2 : partnerCodeLength();
    // QLineEdit cuts a text that is longer than its new limit, so a long partner code loses all
    // but two characters on the way to the warehouse mode.
    for (QLineEdit* box : {&c_.startCode, &c_.endCode}) box->setMaxLength(limit);
    // The ranges are still those of the last search; a tick now would fill the emptied grid with
    // them.
    pauseRefresh();
}

void ProgressMonitorScreen::Opt_Dest_Click()
{
    chooseMode(false);
}

void ProgressMonitorScreen::Opt_Stock_Click()
{
    chooseMode(true);
}

// Passes the typed ranges on and refreshes. The two code boxes go to the warehouse pair or to the
// partner pair, by the mode. Timer ticks call refreshNow directly, so text typed since the last
// search does not reach setRanges until the next click.
void ProgressMonitorScreen::SearchBTN_Click()
{
    const auto text = [](const QLineEdit& box) { return box.text().toStdString(); };
    const bool stock = stockMode();
    setRanges({
        .startOrder = text(c_.startOrder),
        .endOrder = text(c_.endOrder),
        .startStock = stock ? text(c_.startCode) : "",
        .endStock = stock ? text(c_.endCode) : "",
        .startPartner = stock ? "" : text(c_.startCode),
        .endPartner = stock ? "" : text(c_.endCode),
    });
    refreshNow();
}

// Rebuilds the whole grid from a new query. When nothing is found, or the result has no lines,
// only the header row is left.
void ProgressMonitorScreen::fill()
{
    ui::FlexGrid& g = c_.grid;
    // The views hear of the refresh once, when the grid is filled.
    g.setRedraw(false);
    g.setRows(1);
    const std::int32_t found = readCounts(stockMode());
    // The whole result is read before the grid is filled.
    const std::vector<std::string> lines =
        found > 0 ? frame::QueryResultLines(frame::program().paths.queryResultFile) : std::vector<std::string>{};
    if (!lines.empty()) {
        std::array<std::int64_t, kPgCols> sums{};
        // One row for the header and one for the totals: 3 lines make 5 rows, with the lines in 1
        // to 3 and r left at 4 for the totals.
        g.setRows(static_cast<int>(lines.size()) + 2);
        // Orders, names, counts and shares repeat down the list: each text
        // is made once and shared by its cells. Most repeat the row above
        // (an order's rows, the warehouse column of the destination view),
        // which is looked at first.
        std::unordered_map<std::string_view, QString> texts;
        // The keys are views into lines, which must stay unchanged while the map is in use. The
        // returned reference may be kept, since an unordered_map does not move its elements when
        // it grows; aboveText relies on that.
        const auto shared = [&texts](std::string_view field) -> const QString& {
            auto [at, added] = texts.try_emplace(field);
            if (added) at->second = QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
            return at->second;
        };
        std::array<std::string_view, kPgCols> fields, above;
        std::array<const QString*, kPgCols> aboveText{};
        int r = 1;
        for (const std::string& line : lines) {
            splitLine(line, fields);
            g.setSharedText(r, kPgNo, QString::number(r));
            for (int c = kPgOrder; c < kPgCols; ++c) {
                // The null test covers the first line, which has no row above. Without it an empty
                // first field would equal the empty start value of above, and a null pointer would
                // be followed below.
                if (!aboveText[c] || fields[c] != above[c]) {
                    aboveText[c] = &shared(fields[c]);
                    above[c] = fields[c];
                }
                g.setSharedText(r, c, *aboveText[c]);
            }
            for (const int c : kSummed) sums[c] += count(fields[c]);
            ++r;
        }
        g.setTextMatrix(r, kPgNo, std::to_string(r));
        g.setTextMatrix(r, kPgOrder, "合計");
        for (const int c : kSummed) g.setTextMatrix(r, c, std::to_string(sums[c]));
        // The total share is worked out from the sums, not from the shares of the lines. With 1 of
        // 1 and 0 of 3 finished, the lines show 100% and 0%, but the total is 1 of 4, "25.00%".
        g.setTextMatrix(r, kPgFinishedShare, share(sums[kPgFinished], sums[kPgLines]));
        g.setTextMatrix(r, kPgInspectedShare, share(sums[kPgInspected], sums[kPgLines]));
    }
    g.setRedraw(true);
    // Right after a search this is the row the user sees; on a tick Timer1_Timer then sets the
    // kept row over it.
    if (!lines.empty()) g.setRow(1);
}

// The timer is stopped before closing, so that no refresh starts while the screen goes away.
void ProgressMonitorScreen::SCmd_Exit_Click()
{
    pauseRefresh();
    close();
}

}  // namespace kit
