// FlexGrid: the editable grid of the warehouse screens.
//
// Rows and columns are counted as the screens count them: row 0 is the
// fixed header row (shown as the column headers) and column 0 the fixed
// column that holds each data row's running number. Every cell has a text,
// a data value (a second, hidden text) and optional fore and back colours;
// every column has a width in twips, an alignment and can be hidden.
// Colours are &HBBGGRR values (platform/ui/units.h).
//
// The cells live in a table model behind one QTableView, so that tens of
// thousands of rows stay cheap; a bulk fill turns redraw off, sets the
// cells and turns it on again, which redraws once.
#pragma once

#include "platform/ui/units.h"

#include <QAbstractTableModel>
#include <QPersistentModelIndex>
#include <QTableView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

constexpr VbColor kNoColor = 0xFFFFFFFFu;

enum class CellAlign { Left, Center, Right, General };

// A cell's own check box beside its text: none, or shown unchecked or
// checked. Only the program sets it; a click on it is the screen's to
// judge (the grid never edits in place).
enum class CellCheck { None, Unchecked, Checked };

// The look of a grid; ApplyGridStyle of the screens fills it.
struct GridStyle {
    int rowHeightMinTwips = 285;
    VbColor backColor = 0xFFFFFF;
    VbColor backColorAlt = 0xFFFFFF;
    VbColor backColorBkg = 0xA0A0A6;
    VbColor backColorFixed = 0xE6E5E0;
    VbColor backColorSel = 0xFFCC99;
    VbColor foreColor = kWindowFrame;
    VbColor foreColorFixed = kWindowFrame;
    VbColor foreColorSel = kWindowFrame;
    VbColor gridColor = 0xD08020;
    VbColor gridColorFixed = 0xD08020;
    double fontPoints = 9;
    bool resizeColumns = true;
    bool scrollTrack = true;
};

class FlexGridModel : public QAbstractTableModel {
public:
    struct Cell {
        QString text;
        QString data;
        VbColor fore = kNoColor;
        VbColor back = kNoColor;
        bool checked = false;  // the tick of a tick column
        CellCheck box = CellCheck::None;
    };
    // What a screen keeps per row (a row state, say) and whether the row
    // is hidden; both travel with the row when rows come and go.
    struct RowInfo {
        std::int64_t data = 0;
        bool hidden = false;
    };
    struct Column {
        int widthTwips = 1000;
        bool hidden = false;
        bool tick = false;  // shows a tick box instead of its text
        CellAlign align = CellAlign::General;
        CellAlign headerAlign = CellAlign::General;
        VbColor headerBack = kNoColor;  // the header cell's own back colour
    };

    explicit FlexGridModel(QObject* parent = nullptr);

    // Model rows are the grid's data rows (grid row = model row + 1).
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    int rows() const { return static_cast<int>(cells_.size()); }
    int cols() const { return static_cast<int>(columns_.size()); }
    void setRows(int rows);
    void setCols(int cols);
    void insertGridRow(int row);
    void removeGridRow(int row);

    bool valid(int row, int col) const { return row >= 0 && row < rows() && col >= 0 && col < cols(); }
    const Cell& cell(int row, int col) const { return cells_[row][col]; }
    RowInfo& rowInfo(int row) { return rowInfo_[row]; }
    const RowInfo& rowInfo(int row) const { return rowInfo_[row]; }
    // Changes one cell and says so to the views unless a bulk change runs.
    template <class F>
    void change(int row, int col, F&& f)
    {
        if (!valid(row, col)) return;
        f(cells_[row][col]);
        cellChanged(row, col);
    }
    Column& column(int col) { return columns_[col]; }
    const Column& column(int col) const { return columns_[col]; }

    void setStyle(const GridStyle& style);
    const GridStyle& style() const { return style_; }
    // The one column whose ticks the user may change (-1: none).
    void setTickEditColumn(int col) { tickEditColumn_ = col; }
    int tickEditColumn() const { return tickEditColumn_; }

    // A bulk change: the views hear of it once, at its end.
    void beginBulk();
    void endBulk();
    bool bulk() const { return bulk_ > 0; }

private:
    void cellChanged(int row, int col);
    std::vector<Cell> emptyRow() const { return std::vector<Cell>(columns_.size()); }
    QVariant background(int row, int col) const;

    std::vector<std::vector<Cell>> cells_;
    std::vector<RowInfo> rowInfo_;  // one per row, beside cells_
    // Emptied rows of as many columns, kept for the next rows to come: a
    // list filled again and again does not make its rows anew each time.
    std::vector<std::vector<Cell>> spare_;
    std::vector<Column> columns_;
    GridStyle style_;
    int bulk_ = 0;
    int tickEditColumn_ = -1;
};

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int rows() const { return model_->rows(); }
    int cols() const { return model_->cols(); }
    void setRows(int rows);
    void setCols(int cols);

    std::string textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, std::string_view text);
    // The same with a text the caller made, which cells of equal text may
    // share: a long list of repeating counts holds each text once and is
    // measured once when its columns widen.
    void setSharedText(int row, int col, const QString& text);
    std::string cellData(int row, int col) const;
    void setCellData(int row, int col, std::string_view data);
    // Text and data value at once (the fill does this for every cell).
    void setCell(int row, int col, std::string_view text);
    // The same with a text the caller made and may give to other cells.
    void setSharedCell(int row, int col, const QString& text);
    VbColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, VbColor color);
    VbColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, VbColor color);

    // Tick columns: the cell shows a tick box. Only the column named by
    // setTickEditColumn takes the user's clicks and Space (-1: none does);
    // the program sets any tick.
    void setColTick(int col, bool tick);
    bool cellChecked(int row, int col) const;
    void setCellChecked(int row, int col, bool checked);
    void setTickEditColumn(int col) { model_->setTickEditColumn(col); }
    // A cell's own check box, in any column that is no tick column.
    CellCheck cellCheck(int row, int col) const;
    void setCellCheck(int row, int col, CellCheck check);

    // The back colour of one header cell (kNoColor: the fixed colour).
    VbColor headerBackColor(int col) const;
    void setHeaderBackColor(int col, VbColor color);

    // The leading columns 0 to n - 1 stay in view while the others scroll
    // sideways (0: none).
    void setFrozenCols(int n);
    int frozenCols() const { return frozenCols_; }
    void setFrozenFirstColumn(bool on) { setFrozenCols(on ? 1 : 0); }
    bool frozenFirstColumn() const { return frozenCols_ > 0; }

    // The screen's own value of a row (0 until set).
    std::int64_t rowData(int row) const;
    void setRowData(int row, std::int64_t data);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);

    // The data rows and the scrolling columns in view, partly shown ones
    // included (0 when none); a cell counts as visible when some of it is
    // in view and not under the frozen columns.
    int topRow() const;
    int bottomRow() const;
    int leftCol() const;
    int rightCol() const;
    bool cellVisible(int row, int col) const;
    // The view moved by whole rows (down for positive n) or by whole
    // scrolling columns (right for positive n), as far as it goes.
    void scrollRows(int n);
    void scrollCols(int n);
    // The current row kept off the view's edges: on the top row in view,
    // when rows lie above it, the view moves up one row; on the bottom row
    // in view, when rows follow it, down one.
    void keepCurrentRowOffEdges();
    // The current cell kept off the right and bottom edges: in the
    // rightmost column in view, when columns follow, the view moves one
    // column right; on the bottom row in view, when rows follow, one down.
    void keepCurrentCellOffTrailingEdges();
    // A selected cell's text takes the fore colour that the cell of this
    // column in the same row has (-1: the style's selection colour).
    void setSelectionForeColumn(int col);
    int selectionForeColumn() const { return selectionForeColumn_; }
    // The colour a selected cell's text is drawn in.
    VbColor selectionForeColor(int row) const;

    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    // Widens every shown column that is narrower than its header or one of
    // its cells, so that no text is cut; wider columns and columns of width
    // 0 (kept out of sight) stay as they are. The end of a bulk change
    // (setRedraw(true)) does it by itself.
    void widenColumnsToContents();
    void setColAlignment(int col, CellAlign align);
    void setHeaderAlignment(int col, CellAlign align);

    // The layout text: columns apart by "|", each a caption with an optional
    // alignment mark in front ("<" left, "^" centre, ">" right); the caption's
    // width in bytes, blanks included, sets the column's width. Sets the
    // column count and the header row.
    void setFormatString(std::string_view layout);

    // The current row (0 when the grid has no data row).
    int row() const;
    void setRow(int row);
    int col() const;
    // Rows selected as a set (list-box style: rows apart from each other too).
    bool isSelected(int row) const;
    void setSelected(int row, bool selected);
    std::vector<int> selectedRows() const;
    // The same rows in the order the user selected them, the first first.
    std::vector<int> selectedRowsInOrder() const;
    int selectedCount() const { return static_cast<int>(selectedRows().size()); }
    // The selection's end row: the row a click or a key last took the
    // selection to from its anchor (0: nothing selected). setRowSel
    // selects the rows from the current row to row.
    int rowSel() const;
    void setRowSel(int row);

    // A row of tab-separated texts, at the end or before row.
    void addItem(std::string_view tabText, int row = -1);
    void removeItem(int row);

    // Stops drawing while a fill sets many cells; on again redraws once.
    void setRedraw(bool on);
    // Selected rows show their colour (off while a fill runs).
    void setHighlight(bool on);

    void setStyle(const GridStyle& style);
    const GridStyle& gridStyle() const { return model_->style(); }

    FlexGridModel& gridModel() { return *model_; }
    // The view's rectangle of a cell, for tests that click.
    QRect cellRect(int row, int col) const;

    // The cell under the mouse at the last press (0, 0 outside the cells).
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }

signals:
    // A click, with the cell under the mouse (row 0 for the header).
    void cellClicked(int row, int col);
    void dblClick();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void gotFocus();
    void lostFocus();
    void rowColChange();
    // The set of selected rows changed.
    void selChange();
    // The grid scrolled; the rows and columns now in view.
    void afterScroll(int topRow, int bottomRow, int leftCol, int rightCol);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
public:
    // Brings a cell into view beside the frozen columns, never under them.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // The frozen overlay's clicks, told as the grid's own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumns();
    void applyPalette();
    void placeFrozen();
    void applyRows();
    int frozenWidth() const;
    void noteSelection(const QItemSelection& selected, const QItemSelection& deselected);
    QModelIndex indexOf(int row, int col) const;

    FlexGridModel* model_;  // a child, so that it outlives the view's teardown
    QTableView* frozen_ = nullptr;
    int frozenCols_ = 0;
    std::vector<QPersistentModelIndex> selectionOrder_;
    bool highlight_ = true;
    bool applying_ = false;
    int selectionForeColumn_ = -1;
    int rowSel_ = 0;
    int mouseRow_ = 0, mouseCol_ = 0;
    std::pair<int, int> pausedAt_{0, 0};  // the current cell when drawing stopped
};

}  // namespace platform::ui
