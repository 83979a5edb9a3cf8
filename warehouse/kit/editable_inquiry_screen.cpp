#include "warehouse/kit/editable_inquiry_screen.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/grid.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kit {

using platform::ui::FlexGrid;

EditableInquiryScreen::EditableInquiryScreen(const char* formName, const char* caption, const ScreenContext& context,
                                             PageControls paging, EditControls edits, QWidget* parent)
    : InquiryScreen(formName, caption, context, paging, parent), edits_(edits)
{
}

EditableInquiryScreen::~EditableInquiryScreen() = default;

int EditableInquiryScreen::GroupHeadRow(int row) const
{
    return groups_ ? groups_->GroupHeadRow(row) : -1;
}

bool EditableInquiryScreen::IsGroupHead(int row) const
{
    return groups_ && groups_->IsGroupHead(row);
}

void EditableInquiryScreen::bindGroups(LotRows::Columns columns, LotRows::LotsOf lots, LotRows::RowBuilder build)
{
    FlexGrid& g = *grid();
    groups_ = std::make_unique<LotRows>(g, columns, std::move(lots),
                                        [&g, build = std::move(build)](int at, std::size_t lot, int head) {
                                            for (int c = 1; c < g.cols(); ++c)
                                                g.setCellForeColor(at, c, g.cellForeColor(head, c));
                                            build(at, lot, head);
                                        });
    connect(&g, &FlexGrid::cellClicked, this, [this](int row, int) {
        if (groupsShown()) ToggleItemRow(row, false, false, false);
    });
    markCol_ = columns.mark;
}

void EditableInquiryScreen::ToggleItemRow(int row, bool forced, bool all, bool allState)
{
    const FlexGrid& g = *grid();
    if (!groups_ || row < 1 || row >= g.rows() || !(forced || g.mouseCol() == markCol_)) return;
    closeEditors();
    groups_->toggle(row, all ? std::optional<bool>(allState) : std::nullopt);
}

void EditableInquiryScreen::toggleCurrentItem()
{
    const int head = GroupHeadRow(grid()->row());
    if (head < 1) return;
    grid()->setRow(head);
    ToggleItemRow(head, true, false, false);
}

void EditableInquiryScreen::toggleAllItems(const std::function<void()>& beforeOpening)
{
    closeEditors();
    if (groups_) groups_->toggleAll(this, ExpandAllState, beforeOpening);
    grid()->setFocus();
}

CellEditors& EditableInquiryScreen::bindEditors(CellEditors::Hooks hooks)
{
    hooks.ended = [this, ended = std::move(hooks.ended)](const CellEdit& edit) {
        if (ended) ended(edit);
        EditRow = EditCol = 0;
    };
    editors_ = std::make_unique<CellEditors>(*grid(), std::move(hooks));
    connect(grid(), &FlexGrid::dblClick, this, [this] { openByUser(); });
    grid()->installEventFilter(this);
    return *editors_;
}

void EditableInquiryScreen::closeEditors()
{
    if (editors_) editors_->closeAll();
    EditRow = EditCol = 0;
}

bool EditableInquiryScreen::markGroupChanged(int row, int colour)
{
    const int head = GroupHeadRow(row);
    if (head < 1) return false;
    MarkGridRow(*grid(), head, 2);
    for (int r : {head, row}) ColorGridRowByStatus(*grid(), r, colour);
    return true;
}

void EditableInquiryScreen::showCellText(QLineEdit& box, int row, int col) const
{
    box.setText(QString::fromStdString(grid()->textMatrix(row, col)));
    box.selectAll();
    platform::ui::doEvents();
}

void EditableInquiryScreen::bindSave(std::function<bool()> doSave)
{
    doSave_ = std::move(doSave);
    setUnsavedGuard(&saveButton(), doSave_);
}

QPushButton& EditableInquiryScreen::saveButton() const
{
    return control<QPushButton>(edits_.save);
}

bool EditableInquiryScreen::settleBeforeSearch()
{
    if (!doSave_) return true;
    return settleUnsaved(saveButton(), [this] {
        doSave_();
        return false;
    });
}

bool EditableInquiryScreen::settleBeforeSwitch(QAbstractButton& box)
{
    if (!doSave_) return true;
    return settleUnsavedBefore(box, saveButton(), [this] {
        doSave_();
        return true;
    });
}

bool EditableInquiryScreen::searchPage(PageFill fill, const std::function<void()>& filter,
                                       const std::function<void()>& filled)
{
    if (!settleBeforeSearch()) return false;
    closeEditors();
    platform::ui::WaitCursor wait;
    {
        const OffWhileRunning running(searchButton());
        // Nothing is searched, and the page box keeps the focus for the
        // correction: sent on to the grid, it would warn a second time.
        if (!pageBoxValid()) return false;
        filter();
        const Page read = readPage();
        if (read.total < 1) frame::WarningBox(fill.noRows);
        GridFillActive = true;
        FillGridFromResult(*grid(), fill.lastCol, {}, std::max(read.rows, 0), fill.formats, 1);
        filled();
    }
    ExpandAllState = true;
    grid()->setFocus();
    return true;
}

bool EditableInquiryScreen::saveCorrections(CorrectedRows rows,
                                            const std::function<void(int row, std::string& message)>& save)
{
    closeEditors();
    const std::string message = SaveCorrectedRows(this, *grid(), rows, save);
    if (grid()->row() > 0) grid()->setRow(1);
    saveButton().setEnabled(false);
    search();
    return message.empty();
}

// Open editors go before the question, so that it asks about what the
// grid holds.
void EditableInquiryScreen::closeEvent(QCloseEvent* event)
{
    closeEditors();
    InquiryScreen::closeEvent(event);
}

bool EditableInquiryScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && grid()->col() == edits_.spaceCol) {
        openByUser();
        return true;
    }
    return InquiryScreen::eventFilter(watched, event);
}

}  // namespace kit
