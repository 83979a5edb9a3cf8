// The base of the inquiry screens whose rows are corrected in the grid:
// item rows that open into their lot rows (a click on the mark, the
// expand button on the current row's item, or the whole page at once),
// the cell editors laid over the grid with the cell being edited, Space
// on the grid opening the current cell, the search and the mode boxes
// that settle unsaved corrections first, and the save that walks the
// corrected rows, hands each to the screen and searches again. The member
// screen gives the lots, the editors' hooks and what a row's save writes.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/inquiry_screen.h"
#include "warehouse/kit/inquiry_screen_edits.h"
#include "warehouse/kit/lot_rows.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

class QAbstractButton;
class QLineEdit;

namespace kit {

class EditableInquiryScreen : public InquiryEdits<InquiryScreen> {
    Q_OBJECT
public:
    // The grid's columns the edits use.
    struct EditControls {
        int spaceCol;  // Space on the grid opens the current cell there
    };

    EditableInquiryScreen(const char* formName, const char* caption, const ScreenContext& context, PageControls paging,
                          EditControls edits, QWidget* parent = nullptr);
    ~EditableInquiryScreen() override;

    // Groups: an item row and its lot rows below it (none before
    // bindGroups).
    int GroupHeadRow(int row) const { return lineHeadRow(row); }
    bool IsGroupHead(int row) const { return isLineHead(row); }
    // The item row opened or closed, when forced or clicked on its mark;
    // all: only the way allState says, as a run over the page goes.
    void ToggleItemRow(int row, bool forced, bool all, bool allState)
    {
        toggleLine(row, forced, all ? std::optional<bool>(allState) : std::nullopt);
    }
    // Which way the next run over the whole page goes.
    bool ExpandAllState = true;

protected:
    // After setGrid: the groups over the grid. A lot row takes its item
    // row's text colours before build fills it; a click on an item's mark
    // opens or closes it while groupsShown().
    void bindGroups(LotRows::Columns columns, LotRows::LotsOf lots, LotRows::RowBuilder build);
    // The current row's item opened or closed.
    void toggleCurrentItem() { toggleCurrentLine(); }
    // Every item of the page opened or all closed (LotRows::toggleAll),
    // beforeOpening fetching their lots first; the grid takes the focus.
    void toggleAllItems(const std::function<void()>& beforeOpening) { toggleAllLines(ExpandAllState, beforeOpening); }

    // After setGrid: the editors with the screen's hooks; an edit that
    // ended forgets its cell. A double click on the grid, and Space on
    // the Space column, run openByUser.
    CellEditors& bindEditors(CellEditors::Hooks hooks);
    // A row's item marked changed (MarkGridRow 2), the item row and the row
    // in the colour; false for a row outside the groups.
    bool markGroupChanged(int row, int colour) { return markLineChanged(row, colour); }
    // The text box over the cell shows the cell as it stands, selected.
    void showCellText(QLineEdit& box, int row, int col) const;

    // The save the unsaved question, the search and the save button run;
    // closing the screen asks first. Until it is bound nothing is asked.
    // save: the button that writes the corrections.
    void bindSave(QPushButton& save, std::function<bool()> doSave);
    // The bound save button; a fault before bindSave.
    QPushButton& saveButton() const;
    // Before the change of a box that empties the grid, just clicked (see
    // GridScreen::settleUnsavedBefore).
    bool settleBeforeSwitch(QAbstractButton& box);
    // How a search fills the grid: the result's columns up to lastCol with
    // the number formats, and the warning of an empty listing.
    struct PageFill {
        int lastCol;
        std::span<const GridNumberFormat> formats;
        const char* noRows;
    };
    // The search: the corrections settled (a save searches by itself), the
    // editors closed and the search button off meanwhile. A page box
    // without a page searches nothing; else filter readies the look-up, the
    // typed page is read into the grid, filled finishes its rows, and the
    // next run over the page opens. True when the page was read.
    bool searchPage(PageFill fill, const std::function<void()>& filter, const std::function<void()>& filled);

    // The corrected rows walked (SaveCorrectedRows), each handed to save;
    // then the first row current, the save off and the search run again.
    // True when everything was written.
    bool saveCorrections(CorrectedRows rows, const std::function<void(int row, std::string& message)>& save);

private:
    EditControls edits_;
    QPushButton* save_ = nullptr;
};

}  // namespace kit
