#include "warehouse/kit/editable_inquiry_screen.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/grid.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <stdexcept>

namespace kit {

using platform::ui::FlexGrid;

EditableInquiryScreen::EditableInquiryScreen(const char* formName, const char* caption, const ScreenContext& context,
                                             PageControls paging, EditControls edits, QWidget* parent)
    : InquiryEdits(formName, caption, context, paging, parent), edits_(edits)
{
}

EditableInquiryScreen::~EditableInquiryScreen() = default;

void EditableInquiryScreen::bindGroups(LotRows::Columns columns, LotRows::LotsOf lots, LotRows::RowBuilder build)
{
    FlexGrid& g = *grid();
    bindLineGroups(columns, std::move(lots), [&g, build = std::move(build)](int at, std::size_t lot, int head) {
        for (int c = 1; c < g.cols(); ++c) g.setCellForeColor(at, c, g.cellForeColor(head, c));
        build(at, lot, head);
    });
}

CellEditors& EditableInquiryScreen::bindEditors(CellEditors::Hooks hooks)
{
    return InquiryEdits::bindEditors(std::move(hooks), {.spaceCol = edits_.spaceCol, .scrollDrops = false});
}

void EditableInquiryScreen::showCellText(QLineEdit& box, int row, int col) const
{
    box.setText(QString::fromStdString(grid()->textMatrix(row, col)));
    box.selectAll();
    platform::ui::doEvents();
}

void EditableInquiryScreen::bindSave(QPushButton& save, std::function<bool()> doSave)
{
    save_ = &save;
    InquiryEdits::bindSave(save, std::move(doSave), true);
}

QPushButton& EditableInquiryScreen::saveButton() const
{
    if (!save_) throw std::logic_error(objectName().toStdString() + ": the save button is used before it is bound");
    return *save_;
}

bool EditableInquiryScreen::settleBeforeSwitch(QAbstractButton& box)
{
    if (!saveBound()) return true;
    return settleUnsavedBefore(box, saveButton(), [this] {
        runSave();
        return true;
    });
}

bool EditableInquiryScreen::searchPage(PageFill fill, const std::function<void()>& filter,
                                       const std::function<void()>& filled)
{
    if (!settleBeforeSearch()) return false;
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

}  // namespace kit
