// What the inquiries whose lines are corrected in the grid share, over
// either base (paged or not): the line groups (a line's row opening into
// its lot rows, one line or all at once under the progress window), the
// cell editors laid over the grid with the cell being edited, Space and a
// double click opening the current cell, the marks of a changed line, the
// unsaved question before a search and the close, and the editors closed
// before either asks.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/inquiry_screen.h"
#include "warehouse/kit/lot_rows.h"

#include <functional>
#include <memory>
#include <optional>

class QCloseEvent;
class QEvent;
class QPushButton;

namespace kit {

template <class Base>
class InquiryEdits : public Base {
public:
    using Base::Base;
    ~InquiryEdits() override;

    // The cell of the open editor; 0 and 0 while none is open.
    int EditRow = 0, EditCol = 0;

protected:
    // After setGrid: the groups over the grid; a click on a line's mark
    // opens or closes it while groupsShown(). same: how rows of one group
    // are told (none: by the group column's text).
    void bindLineGroups(LotRows::Columns columns, LotRows::LotsOf lots, LotRows::RowBuilder build,
                        LotRows::SameGroup same = {});
    // The first row of a row's line, whose marks a change sets; -1
    // without groups or below row 1.
    virtual int lineHeadRow(int row) const;
    bool isLineHead(int row) const;
    // The line at row opened or closed, when forced or clicked on its
    // mark; only: the one way it may go.
    void toggleLine(int row, bool forced, std::optional<bool> only);
    // The current row's line opened or closed.
    void toggleCurrentLine();
    // Every line opened or all closed (LotRows::toggleAll, opens turned for
    // the next run), beforeOpening fetching their lots first; the grid
    // takes the focus back from the progress window.
    void toggleAllLines(bool& opens, const std::function<void()>& beforeOpening);
    // Whether the rows stand as lines and their lots (a click toggles).
    virtual bool groupsShown() const { return true; }

    // How the user opens the editors: Space on spaceCol (below 0: on any
    // column) and a double click run openByUser; with scrollDrops a scroll
    // hides an open editor without taking its text.
    struct EditorKeys {
        int spaceCol;
        bool scrollDrops;
    };
    // After setGrid: the editors with the screen's hooks; an edit that
    // ended forgets its cell.
    CellEditors& bindEditors(CellEditors::Hooks hooks, EditorKeys keys);
    CellEditors& editors() const { return *editors_; }
    void closeEditors();
    virtual void openByUser() = 0;
    // A row's line marked changed (MarkGridRow 2), its first row and the
    // row in the colour; false for a row outside the groups.
    bool markLineChanged(int row, int colour);

    // The save the unsaved question runs before a search and the close.
    // searchesAgain: the save searches again by itself, so that after a Yes
    // the search has nothing left to do.
    void bindSave(QPushButton& save, std::function<bool()> doSave, bool searchesAgain);
    bool saveBound() const { return static_cast<bool>(doSave_); }
    bool runSave() { return doSave_ && doSave_(); }
    // Before a search: the editors closed, the corrections saved or
    // dropped as the user says; false when nothing is left to search.
    bool settleBeforeSearch();

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Open editors go before the question, so that it asks about what the
    // grid holds.
    void closeEvent(QCloseEvent* event) override;

public:
    // The same before the exit's question.
    bool settleForExit() override;

private:
    std::unique_ptr<LotRows> groups_;
    int markCol_ = -1;
    std::unique_ptr<CellEditors> editors_;
    EditorKeys keys_{.spaceCol = -1, .scrollDrops = false};
    QPushButton* save_ = nullptr;
    std::function<bool()> doSave_;
    bool searchesAgain_ = false;
};

extern template class InquiryEdits<GridScreen>;
extern template class InquiryEdits<InquiryScreen>;

}  // namespace kit
