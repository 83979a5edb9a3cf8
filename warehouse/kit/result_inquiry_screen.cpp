#include "warehouse/kit/result_inquiry_screen.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/lot_rows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace kit {

using platform::ui::FlexGrid;

ResultInquiryScreen::ResultInquiryScreen(const char* formName, const char* caption, const ScreenContext& context,
                                         QWidget* parent)
    : GridScreen(formName, caption, context, parent)
{
}

ResultInquiryScreen::~ResultInquiryScreen() = default;

bool ResultInquiryScreen::sameLine(int row, int other) const
{
    const FlexGrid& g = *grid();
    return g.textMatrix(row, cols_.line) == g.textMatrix(other, cols_.line) &&
           g.textMatrix(row, cols_.kind) == g.textMatrix(other, cols_.kind) &&
           g.cellData(row, cols_.order) == g.cellData(other, cols_.order);
}

int ResultInquiryScreen::FirstRowOfLine(int row) const
{
    if (row < 1 || !grid() || row >= grid()->rows()) return -1;
    int head = row;
    while (head > 1 && sameLine(head - 1, row)) --head;
    return head;
}

bool ResultInquiryScreen::IsLineRow(int row) const
{
    return row == 1 || (row > 1 && FirstRowOfLine(row) == row);
}

void ResultInquiryScreen::bindLines(LineColumns columns, LotsOf lots, RowBuilder build)
{
    cols_ = columns;
    lots_ = std::move(lots);
    build_ = std::move(build);
    connect(grid(), &FlexGrid::cellClicked, this, [this](int row, int) { ToggleRow(row, false, false); });
}

void ResultInquiryScreen::keepOrderNumbers()
{
    FlexGrid& g = *grid();
    for (int r = 1; r < g.rows(); ++r) g.setCellData(r, cols_.order, g.textMatrix(r, cols_.order));
}

void ResultInquiryScreen::ToggleRow(int row, bool forced, bool all)
{
    const FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows() || !(forced || g.mouseCol() == cols_.mark)) return;
    const std::string mark = g.textMatrix(row, cols_.mark);
    if (mark == kClosedMark && (!all || ExpandAllMode)) {
        closeEditors();
        openLine(row);
    } else if (mark == kOpenMark && (!all || !ExpandAllMode)) {
        closeEditors();
        closeLine(row);
    }
}

void ResultInquiryScreen::openLine(int head)
{
    FlexGrid& g = *grid();
    g.setTextMatrix(head, cols_.mark, kOpenMark);
    const std::size_t n = lots_(head);
    if (!bulk_) g.setRedraw(false);
    for (std::size_t i = 0; i < n; ++i) {
        const int at = head + 1 + static_cast<int>(i);
        g.gridModel().insertGridRow(at);
        g.setCellData(at, cols_.order, g.cellData(head, cols_.order));
        g.setTextMatrix(at, cols_.line, g.textMatrix(head, cols_.line));
        g.setTextMatrix(at, cols_.kind, g.textMatrix(head, cols_.kind));
        build_(at, i, head);
    }
    if (!bulk_) g.setRedraw(true);
}

void ResultInquiryScreen::closeLine(int head)
{
    FlexGrid& g = *grid();
    if (!bulk_) g.setRedraw(false);
    g.setTextMatrix(head, cols_.mark, kClosedMark);
    while (head + 1 < g.rows() && sameLine(head + 1, head)) g.removeItem(head + 1);
    if (!bulk_) g.setRedraw(true);
}

void ResultInquiryScreen::toggleCurrentLine()
{
    const int head = FirstRowOfLine(grid()->row());
    if (head < 1) return;
    grid()->setRow(head);
    ToggleRow(head, true, false);
}

void ResultInquiryScreen::toggleAllLines(const std::function<void()>& beforeOpening)
{
    FlexGrid& g = *grid();
    closeEditors();
    for (int r = 1; r < g.rows(); ++r) {
        const std::string mark = g.textMatrix(r, cols_.mark);
        if (ExpandAllMode && mark == kOpenMark) {
            ExpandAllMode = false;
            break;
        }
        if (!ExpandAllMode && mark == kClosedMark) {
            ExpandAllMode = true;
            break;
        }
    }
    if (ExpandAllMode && beforeOpening) beforeOpening();
    // One redraw for the whole run: the grid laid out again after every
    // line would cost more than the lines.
    g.setRedraw(false);
    bulk_ = true;
    {
        ProgressRun progress(this);
        const std::int64_t rows = g.rows() - 1;
        std::int64_t done = 0;
        for (int r = 1; r < g.rows(); ++r) {
            const int before = g.rows();
            ToggleRow(r, true, true);
            const int delta = g.rows() - before;
            done += 1 + (delta < 0 ? -delta : 0);
            if (delta > 0) r += delta;
            progress.step(done, rows);
        }
    }
    bulk_ = false;
    g.setRedraw(true);
    ExpandAllMode = !ExpandAllMode;
    // The progress window took the keyboard while it was up.
    activateWindow();
    g.setFocus();
}

CellEditors& ResultInquiryScreen::bindEditors(CellEditors::Hooks hooks)
{
    hooks.ended = [this, ended = std::move(hooks.ended)](const CellEdit& edit) {
        if (ended) ended(edit);
        EditRow = EditCol = 0;
    };
    editors_ = std::make_unique<CellEditors>(*grid(), std::move(hooks));
    connect(grid(), &FlexGrid::dblClick, this, [this] { openByUser(); });
    connect(grid(), &FlexGrid::afterScroll, this, [this] { closeEditors(); });
    grid()->installEventFilter(this);
    return *editors_;
}

void ResultInquiryScreen::closeEditors()
{
    if (editors_) editors_->closeAll();
    EditRow = EditCol = 0;
}

void ResultInquiryScreen::markLineChanged(int row, int colour)
{
    const int head = FirstRowOfLine(row);
    if (head < 1) return;
    MarkGridRow(*grid(), head, 2);
    for (int r : {head, row}) ColorGridRowByStatus(*grid(), r, colour);
    if (save_) save_->setEnabled(true);
}

void ResultInquiryScreen::bindSave(QPushButton& save, std::function<bool()> doSave)
{
    save_ = &save;
    doSave_ = std::move(doSave);
    setUnsavedGuard(save_, doSave_);
}

bool ResultInquiryScreen::settleBeforeSearch()
{
    closeEditors();
    return !save_ || settleUnsaved(*save_, doSave_);
}

bool ResultInquiryScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() != Qt::ShiftModifier) {
            openByUser();
            return true;
        }
    }
    return GridScreen::eventFilter(watched, event);
}

void ResultInquiryScreen::closeEvent(QCloseEvent* event)
{
    closeEditors();
    GridScreen::closeEvent(event);
}

}  // namespace kit
