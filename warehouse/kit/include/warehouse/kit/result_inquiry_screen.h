// The base of the result inquiries that search without pages: a search
// strip over a grid of line rows, each line opening into its lot rows read
// afresh every time it opens (one line, or all at once under the progress
// window), the memo editor laid over the grid, the unsaved question before
// a search and the close, and the marks of a changed line. A line's rows
// share its line number and line kind columns and the order number kept
// as the data of the order column; the first of them is the line's row.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/inquiry_screen_edits.h"

#include <cstddef>
#include <functional>
#include <string>

class QPushButton;

namespace kit {

class DatePicker;

class ResultInquiryScreen : public InquiryEdits<GridScreen> {
    Q_OBJECT
public:
    // The columns that make a line.
    struct LineColumns {
        int mark;   // "+" on a closed line's row, "-" on an opened one
        int order;  // the order number, kept as the cell's data on every row
        int line;   // the line number
        int kind;   // the line kind
    };
    // The lot rows a line's row opens into: how many, after reading them.
    using LotsOf = std::function<std::size_t(int head)>;
    // Fills inserted lot row at with lot n (from 0) of the line at head.
    using RowBuilder = std::function<void(int at, std::size_t n, int head)>;

    ResultInquiryScreen(const char* formName, const char* caption, const ScreenContext& context,
                        QWidget* parent = nullptr);
    ~ResultInquiryScreen() override;

    // The first row of a row's line; -1 for a row below 1.
    int FirstRowOfLine(int row) const;
    bool IsLineRow(int row) const;
    // Opens a closed line and closes an open one, only when forced or
    // clicked over the mark; all: only the way ExpandAllMode says.
    void ToggleRow(int row, bool forced, bool all)
    {
        toggleLine(row, forced, all ? std::optional<bool>(ExpandAllMode) : std::nullopt);
    }
    // Which way the next run over all lines goes (true: open).
    bool ExpandAllMode = true;

protected:
    // After setGrid: the lines over the grid; a click toggles the current
    // row (only over the mark).
    void bindLines(LineColumns columns, LotsOf lots, RowBuilder build);
    // Every line opened, or all closed once an open one is met (and the
    // other way round), with the progress window; beforeOpening runs
    // before a run that opens (a look-up of many lines' lots at once). The
    // grid takes the focus.
    void toggleAllLines(const std::function<void()>& beforeOpening = {})
    {
        InquiryEdits::toggleAllLines(ExpandAllMode, beforeOpening);
    }
    // The order number of every row kept as the data of its cell, after a
    // fill of the grid.
    void keepOrderNumbers();
    // The search's day range starts on today, both days picked.
    void startOnToday(DatePicker& from, DatePicker& to);

    // After setGrid: the editors with the screen's hooks; an edit that
    // ended forgets its cell. A double click on the grid and Space run
    // openByUser; a scroll hides an open editor without taking its text.
    CellEditors& bindEditors(CellEditors::Hooks hooks);

    // The save the unsaved question runs before a search and the close.
    void bindSave(QPushButton& save, std::function<bool()> doSave);

    int lineHeadRow(int row) const override { return FirstRowOfLine(row); }

private:
    bool sameLine(int row, int other) const;

    LineColumns cols_{};
};

}  // namespace kit
