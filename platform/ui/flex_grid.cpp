/*
 * Implements a table whose grid row 0 is the header and whose data starts at row 1, over a Qt
 * model that holds data rows only, so grid row r is model row r - 1. The model keeps texts,
 * colours, ticks, hidden flags and widths in twips; applyColumns and applyRows put them on the
 * view again after a model reset. setRedraw(false) and setRedraw(true) bracket a fill as one
 * reset, after which columns are widened and the current cell is restored. Frozen columns are a
 * second view that shares model and selection, and placeFrozen keeps it aligned with the grid.
 */
#include "platform/ui/flex_grid.h"

#include "platform/text.h"
#include "platform/ui/screen.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace platform::ui {
namespace {

Qt::Alignment qtAlign(CellAlign a)
{
    switch (a) {
        case CellAlign::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case CellAlign::Center:
            return Qt::AlignCenter;
        case CellAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        // General does not look at the cell's content: it leaves the switch and gets the same left
        // alignment as Left.
        case CellAlign::General:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString qs(std::string_view s)
{
    // A string_view need not end in a zero byte, so its length is passed along.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string utf8(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// A layout caption's width: its CP932 bytes at about one 9-point half-width
// character each, plus the cell's margins.
constexpr int kTwipsPerByte = 100;
constexpr int kCaptionMarginTwips = 120;
// Room beside a cell's text: the grid lines and the text's inset on both
// sides.
constexpr int kCellMarginPixels = 10;

// Draws a selected cell's text in its row's selection colour.
class RowSelectionDelegate : public QStyledItemDelegate {
public:
    explicit RowSelectionDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The grid is asked at paint time, so a changed column or colour needs a repaint and no
        // new delegate. Cells that are not selected keep the colour the model gives them.
        if (!(option->state & QStyle::State_Selected) || grid_->selectionForeColumn() < 0) return;
        const QColor fore = toQColor(grid_->selectionForeColor(index.row() + 1));
        // Both colour groups are set, so the text keeps its colour when the window loses the
        // focus.
        option->palette.setColor(QPalette::Active, QPalette::HighlightedText, fore);
        option->palette.setColor(QPalette::Inactive, QPalette::HighlightedText, fore);
    }

private:
    FlexGrid* grid_;
};

// The header row: a cell with a back colour of its own is painted here,
// since the grid's style sheet would paint over a colour the model gives.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const QVariant back =
            model() ? model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole) : QVariant();
        // A section without a colour of its own goes to the stock painting, which follows the
        // style sheet.
        if (!back.canConvert<QColor>()) {
            QHeaderView::paintSection(painter, rect, logicalIndex);
            return;
        }
        painter->save();
        painter->fillRect(rect, back.value<QColor>());
        painter->setPen(palette().color(QPalette::Mid));
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height.
        // For a section 80 pixels wide the adjusted frame ends on pixel 79 and stays out of its
        // neighbour.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->setPen(palette().color(QPalette::ButtonText));
        const auto align =
            model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).value<Qt::Alignment>();
        painter->drawText(rect.adjusted(3, 0, -3, 0), static_cast<int>(align),
                          model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
        painter->restore();
    }
};

QVariant checkState(CellCheck box)
{
    // An empty QVariant means no box at all, while Unchecked would draw an empty one.
    if (box == CellCheck::None) return {};
    return box == CellCheck::Checked ? Qt::Checked : Qt::Unchecked;
}

}  // namespace

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, hence 0 under a valid parent. A grid of one row is just
    // the header and gives 0 model rows; the max keeps a grid of no rows from giving -1.
    return parent.isValid() ? 0 : std::max(0, rows() - 1);
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols();
}

// The cell's own colour wins, then the fixed colour of column 0, then the stripes: grid row 1
// takes backColor, row 2 backColorAlt. Row and column index the cells directly, so the caller must
// have checked them, as data() does.
QVariant FlexGridModel::background(int row, int col) const
{
    const Cell& c = cells_[row][col];
    if (c.back != kNoColor) return toQColor(c.back);
    if (col == 0) return toQColor(style_.backColorFixed);
    return toQColor(row % 2 == 0 ? style_.backColorAlt : style_.backColor);
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !valid(index.row() + 1, index.column())) return {};
    const int row = index.row() + 1, col = index.column();
    const Cell& c = cells_[row][col];
    switch (role) {
        case Qt::DisplayRole:
            // A tick column shows its box in place of the text. The text stays stored and shows
            // again once the column is no tick column.
            return columns_[col].tick ? QVariant() : QVariant(c.text);
        case Qt::CheckStateRole:
            // In a tick column every cell has a box, driven by checked. Elsewhere the box is the
            // cell's own choice, and None leaves it out.
            return columns_[col].tick ? QVariant(c.checked ? Qt::Checked : Qt::Unchecked) : checkState(c.box);
        case Qt::UserRole:
            return c.data;
        case Qt::ForegroundRole:
            return toQColor(c.fore != kNoColor ? c.fore : col == 0 ? style_.foreColorFixed : style_.foreColor);
        case Qt::BackgroundRole:
            return background(row, col);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(qtAlign(columns_[col].align));
        default:
            return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    }
    // The captions are the texts of grid row 0, so a grid without rows has none to give.
    if (section < 0 || section >= cols() || rows() == 0) return {};
    switch (role) {
        case Qt::DisplayRole:
            return cells_[0][section].text;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(qtAlign(columns_[section].headerAlign));
        case Qt::BackgroundRole:
            return columns_[section].headerBack == kNoColor ? QVariant()
                                                            : QVariant(toQColor(columns_[section].headerBack));
        default:
            return {};
    }
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The user can tick in one column at most, and there only while it is a tick column. valid()
    // comes first because columns_ is indexed with the same number.
    if (index.column() == tickEditColumn_ && valid(0, index.column()) && columns_[index.column()].tick)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool FlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the user's tick reaches the model this way; the program sets
    // cells through the grid.
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable)) return false;
    // Qt passes the new state as a number; anything but Checked clears the tick.
    change(index.row() + 1, index.column(),
           [&](Cell& c) { c.checked = value.toInt() == static_cast<int>(Qt::Checked); });
    return true;
}

void FlexGridModel::setRows(int n)
{
    n = std::max(0, n);
    const int had = rows();
    if (n == had) return;
    // Model rows are the data rows: grid rows minus the header row.
    const int first = std::max(0, std::min(had, n) - 1), last = std::max(had, n) - 2;
    // Going from 3 grid rows to 5 gives first 2 and last 3, the two new model rows. Going from 0
    // to 1 gives first 0 and last -1: just the header row appears, and Qt must not be told of an
    // empty range.
    const bool tell = !bulk() && last >= first;
    if (n > had) {
        if (tell) beginInsertRows({}, first, last);
        cells_.reserve(static_cast<std::size_t>(n));
        // Rows given up by an earlier shrink are taken back first, which saves allocating their
        // cells again. They were blanked when they were put aside, and setCols drops them, so they
        // are empty and of the right width.
        while (rows() < n && !spare_.empty()) {
            cells_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        cells_.resize(static_cast<std::size_t>(n), emptyRow());
        rowInfo_.resize(static_cast<std::size_t>(n));
        if (tell) endInsertRows();
    } else {
        if (tell) beginRemoveRows({}, first, last);
        for (auto row = cells_.begin() + n; row != cells_.end(); ++row) {
            // Blanked now rather than on reuse, so that the spare rows do not hold on to the old
            // texts.
            std::fill(row->begin(), row->end(), Cell{});
            spare_.push_back(std::move(*row));
        }
        cells_.resize(static_cast<std::size_t>(n));
        rowInfo_.resize(static_cast<std::size_t>(n));
        if (tell) endRemoveRows();
    }
    // The captions live in grid row 0. When that row appears or goes, no model row stands for it,
    // so the header has to be told separately.
    if (!bulk() && (had == 0 || n == 0)) emit headerDataChanged(Qt::Horizontal, 0, std::max(0, cols() - 1));
}

void FlexGridModel::setCols(int n)
{
    n = std::max(0, n);
    const int had = cols();
    if (n == had) return;
    const bool tell = !bulk();
    // The spare rows have the old number of cells; taken back after this they would be shorter or
    // longer than the other rows.
    spare_.clear();
    if (n > had) {
        // Going from 2 columns to 5 announces columns 2 to 4; the way back, below, announces the
        // same range as removed. Unlike rows, columns need no shift between grid and model.
        if (tell) beginInsertColumns({}, had, n - 1);
        columns_.resize(static_cast<std::size_t>(n));
        for (auto& r : cells_) r.resize(static_cast<std::size_t>(n));
        if (tell) endInsertColumns();
    } else {
        if (tell) beginRemoveColumns({}, n, had - 1);
        columns_.resize(static_cast<std::size_t>(n));
        for (auto& r : cells_) r.resize(static_cast<std::size_t>(n));
        if (tell) endRemoveColumns();
    }
}

void FlexGridModel::insertGridRow(int row)
{
    // Row 0 is the header's place, so the lowest insertion is 1, and the highest is just after the
    // last row. In a grid of 4 rows a request for 9 becomes 4 and is announced as model row 3. An
    // empty grid first gets its header row.
    row = std::clamp(row, 1, std::max(1, rows()));
    if (rows() == 0) setRows(1);
    if (!bulk()) beginInsertRows({}, row - 1, row - 1);
    cells_.insert(cells_.begin() + row, emptyRow());
    rowInfo_.insert(rowInfo_.begin() + row, RowInfo{});
    if (!bulk()) endInsertRows();
}

void FlexGridModel::removeGridRow(int row)
{
    // The header row cannot be removed this way; setRows(0) is what takes it out.
    if (row < 1 || row >= rows()) return;
    if (!bulk()) beginRemoveRows({}, row - 1, row - 1);
    cells_.erase(cells_.begin() + row);
    rowInfo_.erase(rowInfo_.begin() + row);
    if (!bulk()) endRemoveRows();
}

void FlexGridModel::cellChanged(int row, int col)
{
    // During a bulk change no single cell is announced: the reset that ends it makes the views
    // read everything again.
    if (bulk()) return;
    // Grid row 0 has no model index, so a changed caption is told as header data.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i);
}

void FlexGridModel::setStyle(const GridStyle& style)
{
    style_ = style;
    // Without data rows or columns there is no last cell to name as the end of the range.
    if (!bulk() && rowCount() > 0 && cols() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, cols() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

void FlexGridModel::beginBulk()
{
    // Pauses may nest: the first opens the reset and the last endBulk closes it, so begin and end
    // must come in pairs. A surplus endBulk is ignored.
    if (bulk_++ == 0) beginResetModel();
}

void FlexGridModel::endBulk()
{
    if (bulk_ > 0 && --bulk_ == 0) endResetModel();
}

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), model_(new FlexGridModel(this))
{
    // Put in place before anything is set on or connected to horizontalHeader(), since those
    // settings and connections belong to the header object and would go with the old one.
    setHorizontalHeader(new GridHeader(this));
    // setModel also makes the selection model, so the selectionChanged connection further down has
    // to come after it.
    setModel(model_);
    setSelectionBehavior(SelectRows);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    model_->setRows(1);
    model_->setCols(2);
    // Connected after setModel, so the view's own handling of the reset runs first and the widths
    // then land on the rebuilt sections.
    connect(model_, &QAbstractItemModel::modelReset, this, &FlexGrid::applyColumns);
    // A reset forgets the view's hidden rows; the model keeps them.
    connect(model_, &QAbstractItemModel::modelReset, this, &FlexGrid::applyRows);
    // Keeps the order in which rows were selected, which Qt's selection model does not record.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FlexGrid::noteSelection);
    connect(model_, &QAbstractItemModel::columnsInserted, this, &FlexGrid::applyColumns);
    // A width the user drags is stored in the model, or the next applyColumns would undo it.
    // Resizes made by applyColumns itself are left out through applying_, and size 0 is what
    // hiding a column reports, which must not wipe the width it will need again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!applying_ && section < cols() && size > 0) model_->column(section).widthTwips = twipsFromPixels(size);
    });
    setItemDelegate(new RowSelectionDelegate(this));
    setStyle(GridStyle{});
}

void FlexGrid::setRows(int rows)
{
    model_->setRows(rows);
}

void FlexGrid::setCols(int cols)
{
    model_->setCols(cols);
}

std::string FlexGrid::textMatrix(int row, int col) const
{
    return model_->valid(row, col) ? utf8(model_->cell(row, col).text) : std::string();
}

void FlexGrid::setTextMatrix(int row, int col, std::string_view text)
{
    model_->change(row, col, [&](FlexGridModel::Cell& c) { c.text = qs(text); });
}

// QString shares its characters between copies, so one text given to many cells is stored once.
// widenColumnsToContents relies on that too: it recognises such a text by its address and does not
// measure it again.
void FlexGrid::setSharedText(int row, int col, const QString& text)
{
    model_->change(row, col, [&](FlexGridModel::Cell& c) { c.text = text; });
}

std::string FlexGrid::cellData(int row, int col) const
{
    return model_->valid(row, col) ? utf8(model_->cell(row, col).data) : std::string();
}

void FlexGrid::setCellData(int row, int col, std::string_view data)
{
    model_->change(row, col, [&](FlexGridModel::Cell& c) { c.data = qs(data); });
}

// Sets the text and the data of the cell together; setTextMatrix and setCellData change one and
// leave the other.
void FlexGrid::setCell(int row, int col, std::string_view text)
{
    setSharedCell(row, col, qs(text));
}

void FlexGrid::setSharedCell(int row, int col, const QString& text)
{
    model_->change(row, col, [&](FlexGridModel::Cell& c) {
        c.text = text;
        c.data = text;  // shared, not copied
    });
}

// The answer kNoColor has two sources: a cell outside the grid and a cell that has no colour of
// its own.
VbColor FlexGrid::cellForeColor(int row, int col) const
{
    return model_->valid(row, col) ? model_->cell(row, col).fore : kNoColor;
}

void FlexGrid::setCellForeColor(int row, int col, VbColor color)
{
    model_->change(row, col, [&](FlexGridModel::Cell& c) { c.fore = color; });
}

VbColor FlexGrid::cellBackColor(int row, int col) const
{
    return model_->valid(row, col) ? model_->cell(row, col).back : kNoColor;
}

void FlexGrid::setCellBackColor(int row, int col, VbColor color)
{
    model_->change(row, col, [&](FlexGridModel::Cell& c) { c.back = color; });
}

void FlexGrid::setColTick(int col, bool tick)
{
    if (col < 0 || col >= cols()) return;
    // This changes how the whole column is drawn and no cell's content, so a repaint is enough.
    model_->column(col).tick = tick;
    viewport()->update();
}

bool FlexGrid::cellChecked(int row, int col) const
{
    return model_->valid(row, col) && model_->cell(row, col).checked;
}

void FlexGrid::setCellChecked(int row, int col, bool checked)
{
    model_->change(row, col, [&](FlexGridModel::Cell& c) { c.checked = checked; });
}

CellCheck FlexGrid::cellCheck(int row, int col) const
{
    return model_->valid(row, col) ? model_->cell(row, col).box : CellCheck::None;
}

void FlexGrid::setCellCheck(int row, int col, CellCheck check)
{
    model_->change(row, col, [&](FlexGridModel::Cell& c) { c.box = check; });
}

VbColor FlexGrid::headerBackColor(int col) const
{
    return col >= 0 && col < cols() ? model_->column(col).headerBack : kNoColor;
}

void FlexGrid::setHeaderBackColor(int col, VbColor color)
{
    if (col < 0 || col >= cols()) return;
    model_->column(col).headerBack = color;
    // Writing to the column tells nobody, so the model's signal is sent from here to have this
    // section painted again.
    emit model_->headerDataChanged(Qt::Horizontal, col, col);
}

void FlexGrid::setSelectionForeColumn(int col)
{
    selectionForeColumn_ = col;
    viewport()->update();
}

VbColor FlexGrid::selectionForeColor(int row) const
{
    const VbColor own = cellForeColor(row, selectionForeColumn_);
    // The colour of the row's cell in the chosen column wins; without such a column or colour the
    // style's selection colour is used.
    return selectionForeColumn_ < 0 || own == kNoColor ? model_->style().foreColorSel : own;
}

void FlexGrid::setFrozenCols(int n)
{
    n = std::max(0, n);
    if (n == frozenCols_) return;
    frozenCols_ = n;
    if (n == 0) {
        // Out of the click filter's sight first: the overlay's viewport is
        // destroyed, and tells its filter, inside the overlay's destructor.
        QTableView* overlay = std::exchange(frozen_, nullptr);
        // The pointer is already null here, so an event that still arrives during the destruction
        // finds no overlay in eventFilter.
        if (overlay) overlay->viewport()->removeEventFilter(this);
        delete overlay;
        return;
    }
    // An overlay that exists already just shows more or fewer columns, so it is laid out anew and
    // not rebuilt.
    if (frozen_) {
        placeFrozen();
        return;
    }
    // A second view over the same cells and selection, laid over the
    // leading columns and scrolled up and down with the grid, never sideways.
    frozen_ = new QTableView(this);
    frozen_->setObjectName("frozenColumn");
    frozen_->setModel(model_);
    // Follows setModel, which gives the view a selection model of its own. With the grid's one in
    // its place, a row selected in either view is selected in both.
    frozen_->setSelectionModel(selectionModel());
    frozen_->setSelectionBehavior(SelectRows);
    frozen_->setEditTriggers(NoEditTriggers);
    frozen_->setItemDelegate(itemDelegate());
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->verticalHeader()->hide();
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar values are copied from one view to the other, which works just when both
    // count in the same unit, rows or pixels.
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->setStyleSheet("QTableView { border: none; }");
    // The two bars drive each other. That ends by itself, since setValue emits nothing when the
    // value is already there.
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    // The overlay is the context object of this connection, so the connection ends with it and the
    // lambda cannot run on a deleted view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_, [this](int value) {
        // The overlay lays its rows out lazily; its range must be there
        // before it can follow.
        if (frozen_->verticalScrollBar()->maximum() < value) frozen_->doItemsLayout();
        frozen_->verticalScrollBar()->setValue(value);
    });
    // The overlay lies over the grid's own cells and takes their clicks.
    frozen_->viewport()->installEventFilter(this);
    // These calls reach the overlay through frozen_, so they come after it is set. They hand over
    // the hidden rows, the widths and the selection colours the grid already has.
    applyColumns();
    applyRows();
    applyPalette();
    frozen_->show();
    placeFrozen();
}

int FlexGrid::frozenWidth() const
{
    int width = 0;
    // More columns may be frozen than the grid has, hence the min. Hidden ones take no room: of
    // two frozen columns 80 and 60 pixels wide with the second hidden, the width is 80.
    for (int c = 0; c < std::min(frozenCols_, cols()); ++c)
        if (!colHidden(c)) width += columnWidth(c);
    return width;
}

void FlexGrid::placeFrozen()
{
    if (!frozen_) return;
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    for (int c = 0; c < cols(); ++c) {
        // The overlay has the whole model, so every column past the frozen ones is hidden in it.
        // The widths are copied from the grid, because its cells must cover the grid's own
        // exactly.
        frozen_->setColumnHidden(c, c >= frozenCols_ || colHidden(c));
        if (c < frozenCols_) frozen_->setColumnWidth(c, columnWidth(c));
    }
    // Placed inside the grid's frame and as high as header and viewport together, which leaves the
    // horizontal scroll bar uncovered.
    frozen_->setGeometry(frameWidth(), frameWidth(), frozenWidth(),
                         viewport()->height() + horizontalHeader()->height());
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

std::int64_t FlexGrid::rowData(int row) const
{
    // The header row may carry data as well, unlike rowHidden and setRowHidden, which start at row
    // 1. A row outside the grid reads as 0.
    return row >= 0 && row < rows() ? model_->rowInfo(row).data : 0;
}

void FlexGrid::setRowData(int row, std::int64_t data)
{
    if (row >= 0 && row < rows()) model_->rowInfo(row).data = data;
}

bool FlexGrid::rowHidden(int row) const
{
    return row >= 1 && row < rows() && model_->rowInfo(row).hidden;
}

void FlexGrid::setRowHidden(int row, bool hidden)
{
    if (row < 1 || row >= rows()) return;
    // The flag goes to three places: the model keeps it through resets, and the grid and the
    // overlay each hide the row for themselves. If one view missed it, the frozen cells would
    // stand beside the wrong rows.
    model_->rowInfo(row).hidden = hidden;
    QTableView::setRowHidden(row - 1, hidden);
    if (frozen_) frozen_->setRowHidden(row - 1, hidden);
}

void FlexGrid::applyRows()
{
    for (int r = 1; r < rows(); ++r) {
        const bool hidden = model_->rowInfo(r).hidden;
        QTableView::setRowHidden(r - 1, hidden);
        if (frozen_) frozen_->setRowHidden(r - 1, hidden);
    }
}

int FlexGrid::topRow() const
{
    // rowAt gives a model row, or -1 where no row lies. The shift by one turns -1 into 0, which in
    // grid rows means none.
    const int at = rowAt(0);
    return at < 0 ? 0 : at + 1;
}

int FlexGrid::bottomRow() const
{
    // The last pixel inside the viewport is asked, so a row that shows in part counts as the
    // bottom one.
    const int at = rowAt(viewport()->height() - 1);
    // Fewer rows than the view holds: the last row is the bottom one.
    if (at < 0) return rows() > 1 && topRow() > 0 ? rows() - 1 : 0;
    return at + 1;
}

int FlexGrid::leftCol() const
{
    // Looks just right of the overlay, because what lies left of that point is covered by the
    // frozen columns.
    const int at = columnAt(frozenWidth());
    return at < 0 ? 0 : at;
}

int FlexGrid::rightCol() const
{
    // If the columns end before the right edge, nothing is found there and the last column is the
    // answer.
    const int at = columnAt(viewport()->width() - 1);
    if (at < 0) return cols() > 0 && leftCol() >= 0 ? cols() - 1 : 0;
    return at;
}

bool FlexGrid::cellVisible(int row, int col) const
{
    if (row < 1 || row >= rows() || col < 0 || col >= cols() || rowHidden(row) || colHidden(col)) return false;
    // A cell that shows in part counts as visible, both here and for the frozen columns.
    const QRect cell = cellRect(row, col);
    const QRect view = viewport()->rect();
    // A frozen column is always in view: only its row counts.
    if (col < frozenCols_) return cell.bottom() >= view.top() && cell.top() <= view.bottom();
    // The strip under the overlay is cut off the view. With 80 frozen pixels, a cell from 20 to 79
    // is covered and not visible, while one from 60 to 119 is.
    return cell.intersects(view.adjusted(frozenWidth(), 0, 0, 0));
}

void FlexGrid::scrollRows(int n)
{
    QScrollBar* bar = verticalScrollBar();
    // A step is whatever the bar counts in: a row under per-item scrolling, a pixel under
    // per-pixel scrolling.
    bar->setValue(std::clamp(bar->value() + n, bar->minimum(), bar->maximum()));
}

void FlexGrid::scrollCols(int n)
{
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(std::clamp(bar->value() + n, bar->minimum(), bar->maximum()));
}

void FlexGrid::keepCurrentRowOffEdges()
{
    const int r = row();
    if (r < 1) return;
    // Scrolls one step when the current row is the first or last in view, so that its neighbour
    // shows. Row 1 and the last row are let be, since nothing lies beyond them. If one row is both
    // top and bottom, the upward step wins.
    if (r == topRow() && r > 1)
        scrollRows(-1);
    else if (r == bottomRow() && r < rows() - 1)
        scrollRows(1);
}

void FlexGrid::keepCurrentCellOffTrailingEdges()
{
    const int r = row(), c = col();
    if (r < 1) return;
    // The two directions are tested apart, so a cell in the bottom right corner scrolls both ways
    // in one call. The top and left edges are left alone here.
    if (c == rightCol() && c < cols() - 1) scrollCols(1);
    if (r == bottomRow() && r < rows() - 1) scrollRows(1);
}

void FlexGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // The overlay's height follows the viewport, which has its new size once the base class is
    // done.
    placeFrozen();
}

void FlexGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    // A cell in a frozen column shows in the overlay whatever the bar says. For the others, every
    // step back below is a scroll of its own and so sends afterScroll.
    if (!index.isValid() || frozenCols_ == 0 || index.column() < frozenCols_) return;
    // The view knows nothing of the overlay: it may have put the cell at
    // the left edge, under the frozen columns (a narrow window at the first
    // load, then maximised, kept the first columns out of view). Back off
    // until the cell stands to the right of them.
    QScrollBar* bar = horizontalScrollBar();
    while (bar->value() > bar->minimum() && visualRect(index).left() < frozenWidth()) bar->setValue(bar->value() - 1);
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (frozen_) frozen_->viewport()->update();
    // Sent once the content has moved, so the four numbers describe the new view.
    // CellEditorHost::follow hangs on this signal to keep an open editor over its cell.
    emit afterScroll(topRow(), bottomRow(), leftCol(), rightCol());
}

int FlexGrid::colWidth(int col) const
{
    return col >= 0 && col < cols() ? model_->column(col).widthTwips : 0;
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols()) return;
    // A negative width becomes 0. A column of width 0 is also passed over by
    // widenColumnsToContents and stays closed.
    model_->column(col).widthTwips = std::max(0, twips);
    applyColumns();
}

void FlexGrid::widenColumnsToContents()
{
    const QFontMetrics cellFont(font());
    const QFontMetrics headerFont(horizontalHeader()->font());
    // A text is no wider than its characters side by side, and its width is
    // the shaped one rounded to the pixel: a text whose characters, side by
    // side and rounded likewise, cannot pass what the column or an earlier
    // text already needs is not shaped, which spares long lists most of the
    // measuring (numbers of as many digits round to one width). Advances in
    // fractions of a pixel, so that the sum is not inflated by rounding each
    // character.
    const QFontMetricsF cellFontF(font());
    // One place for every UTF-16 code unit, with -1 for not measured yet, so a lookup is a plain
    // index and a character is measured once per call.
    std::vector<qreal> advances(0x10000, -1);
    const auto sideBySide = [&](const QString& text) {
        qreal sum = 0;
        for (QChar ch : text) {
            qreal& a = advances[ch.unicode()];
            if (a < 0) a = cellFontF.horizontalAdvance(ch);
            sum += a;
        }
        return sum;
    };
    // The texts of a list repeat (counts, shares, codes): each is shaped
    // once. A sum of fractions may pass a whole width that the shaped text
    // does not. Digits are as wide as each other, so texts that differ only
    // in their digits (numbered names, codes) are one shape: where a text is
    // shaped in a fallback font, its characters side by side in the grid's
    // own font pass what it needs, and without this every such text of a
    // long list would be shaped.
    QHash<QString, int> shapedWidths;
    QString shape;
    const auto shaped = [&](const QString& text) {
        shape = text;
        for (QChar& ch : shape)
            if (ch >= u'1' && ch <= u'9') ch = u'0';
        // The texts A17 and A93 both become A00 and are measured once between them.
        auto at = shapedWidths.find(shape);
        if (at == shapedWidths.end()) at = shapedWidths.insert(shape, cellFont.horizontalAdvance(shape));
        return *at;
    };
    // What a column needs so far. A text shared with a cell above is the
    // same text, already seen: it fitted then, or the column needs its
    // width already. The row above and a table of the texts seen before,
    // kept by where their characters are, find most of them without
    // reading a character.
    struct Measure {
        int col;
        // Pixels the widest text measured so far takes, starting with the caption.
        int needed;
        // Pixels the column has for text at its present width.
        int room;
        const QChar* above = nullptr;
        // A small table with one address per slot. A text that lands on a taken slot replaces the
        // older one, which costs at worst a second measurement and never a wrong width.
        std::array<const QChar*, 256> seen{};
    };
    std::vector<Measure> measures;
    for (int c = 0; c < cols(); ++c) {
        const auto& column = model_->column(c);
        // A hidden column or one of width 0 was closed on purpose, and widening would open it
        // again.
        if (column.hidden || column.widthTwips <= 0) continue;
        measures.push_back({.col = c,
                            .needed = headerFont.horizontalAdvance(model_->cell(0, c).text),
                            .room = std::max(0, pixelsFromTwips(column.widthTwips) - kCellMarginPixels)});
    }
    // Row by row, in the order the cells and their texts were made.
    for (int r = 1; r < rows(); ++r)
        for (Measure& m : measures) {
            const QString& text = model_->cell(r, m.col).text;
            // The address can stand for the text because the cells are not changed while the loop
            // runs, so no two different texts share one.
            const QChar* at = text.constData();
            if (at == m.above) continue;
            m.above = at;
            // Addresses of allocated memory have the same low bits, which would leave many slots
            // unused. With an alignment of 16, addresses 0x1000 and 0x1010 give 256 and 257 and so
            // slots 0 and 1.
            const QChar*& slot =
                m.seen[(reinterpret_cast<std::uintptr_t>(at) / alignof(std::max_align_t)) % m.seen.size()];
            if (slot == at) continue;
            slot = at;
            // With room for 90 pixels and 60 needed so far, a text of 88 is passed over and one of
            // 95 is shaped. The 88 is not recorded in needed, which does no harm: needed serves to
            // widen, and that text fits already.
            if (qRound(sideBySide(text)) <= std::max(m.needed, m.room)) continue;
            m.needed = std::max(m.needed, shaped(text));
        }
    bool widened = false;
    for (const Measure& m : measures) {
        auto& column = model_->column(m.col);
        const int twips = twipsFromPixels(m.needed + kCellMarginPixels);
        // Columns grow here and do not shrink, so a wider setting by the user or the program
        // stays. A column without any text is left as it is.
        if (m.needed > 0 && twips > column.widthTwips) {
            column.widthTwips = twips;
            widened = true;
        }
    }
    if (widened) applyColumns();
}

bool FlexGrid::colHidden(int col) const
{
    return col >= 0 && col < cols() && model_->column(col).hidden;
}

void FlexGrid::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= cols()) return;
    model_->column(col).hidden = hidden;
    // The stored width is not touched, so the column comes back as wide as it was.
    applyColumns();
}

void FlexGrid::setColAlignment(int col, CellAlign align)
{
    if (col < 0 || col >= cols()) return;
    model_->column(col).align = align;
    viewport()->update();
}

void FlexGrid::setHeaderAlignment(int col, CellAlign align)
{
    if (col < 0 || col >= cols()) return;
    model_->column(col).headerAlign = align;
    emit model_->headerDataChanged(Qt::Horizontal, col, col);
}

void FlexGrid::setFormatString(std::string_view layout)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = layout.find('|', start);
        // An empty layout still gives one part and so one column, and a bar at the end adds an
        // empty last column.
        parts.push_back(layout.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (rows() == 0) setRows(1);
    // Columns beyond the layout are dropped together with their cells; those that remain keep
    // their data rows.
    setCols(static_cast<int>(parts.size()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view p = parts[i];
        CellAlign align = CellAlign::General;
        // The mark sets the alignment of both cells and caption, and is taken off before the width
        // is counted. The layout <Name|>Qty gives a left column Name and a right column Qty.
        if (!p.empty() && (p[0] == '<' || p[0] == '^' || p[0] == '>')) {
            align = p[0] == '<' ? CellAlign::Left : p[0] == '^' ? CellAlign::Center : CellAlign::Right;
            p.remove_prefix(1);
        }
        const int col = static_cast<int>(i);
        model_->column(col).align = align;
        model_->column(col).headerAlign = align;
        // Trailing spaces count towards the width although the caption loses them below, so a
        // layout can pad a column. Qty with two spaces after it is 5 bytes: 5 * 100 + 120 = 620
        // twips.
        model_->column(col).widthTwips = static_cast<int>(text::byteWidth(p)) * kTwipsPerByte + kCaptionMarginTwips;
        const std::size_t end = p.find_last_not_of(' ');
        setTextMatrix(0, col, end == std::string_view::npos ? std::string_view() : p.substr(0, end + 1));
    }
    applyColumns();
}

QModelIndex FlexGrid::indexOf(int row, int col) const
{
    // The column is forced into range but the row is not: row 0 asks for model row -1 and gives an
    // invalid index.
    return model_->index(row - 1, std::clamp(col, 0, std::max(0, cols() - 1)));
}

int FlexGrid::row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int FlexGrid::col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void FlexGrid::setRow(int row)
{
    if (row < 1 || row >= rows()) return;
    // NoUpdate moves the current cell and leaves the selection alone. The column is kept, but is
    // at least 1 if there is one, so the current cell does not land in the fixed column 0.
    selectionModel()->setCurrentIndex(indexOf(row, std::max(col(), cols() > 1 ? 1 : 0)), QItemSelectionModel::NoUpdate);
}

bool FlexGrid::isSelected(int row) const
{
    // Selection goes by whole rows, so the first cell answers for the row.
    return row >= 1 && row < rows() && selectionModel()->isSelected(indexOf(row, 0));
}

void FlexGrid::setSelected(int row, bool selected)
{
    if (row < 1 || row >= rows() || cols() == 0) return;
    // The range spans the full width, because selectedRows counts a row only when all its cells
    // are selected.
    const QItemSelection line(indexOf(row, 0), indexOf(row, cols() - 1));
    selectionModel()->select(line, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

std::vector<int> FlexGrid::selectedRows() const
{
    std::vector<int> out;
    for (const QModelIndex& i : selectionModel()->selectedRows(0)) out.push_back(i.row() + 1);
    // Qt does not promise an order for the rows, so they are sorted from top to bottom.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> FlexGrid::selectedRowsInOrder() const
{
    // The persistent indexes move with their rows, so the order holds when rows are inserted or
    // removed above them.
    std::vector<int> out;
    for (const QPersistentModelIndex& i : selectionOrder_)
        if (i.isValid() && isSelected(i.row() + 1) && std::find(out.begin(), out.end(), i.row() + 1) == out.end())
            out.push_back(i.row() + 1);
    // Rows the order never heard of (selected while a reset ran) come last.
    for (int r : selectedRows())
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    return out;
}

int FlexGrid::rowSel() const
{
    // The number is remembered, not tracked, so it is checked against the present rows and
    // selection before it is given out.
    return rowSel_ >= 1 && rowSel_ < rows() && isSelected(rowSel_) ? rowSel_ : 0;
}

void FlexGrid::setRowSel(int row)
{
    if (row < 1 || row >= rows() || cols() == 0) return;
    // The block runs from the current row to the given one, in either direction: with row 6
    // current, 3 selects rows 3 to 6. Without a current row, just the given row is selected.
    const int from = std::max(1, this->row() > 0 ? this->row() : row);
    const QItemSelection lines(indexOf(std::min(from, row), 0), indexOf(std::max(from, row), cols() - 1));
    selectionModel()->select(lines, QItemSelectionModel::ClearAndSelect);
    // Set after the select call, which runs noteSelection, and that puts the current row in here.
    rowSel_ = row;
}

void FlexGrid::noteSelection(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The current index moves before the selection is told, so the row it
    // is on is where a click or a key took the selection.
    if (const QModelIndex at = currentIndex(); at.isValid() && selectionModel()->isSelected(at)) rowSel_ = at.row() + 1;
    // Rows that are gone or no longer selected leave the list. A row selected anew later therefore
    // goes to the end.
    std::erase_if(selectionOrder_, [&](const QPersistentModelIndex& i) {
        return !i.isValid() || (deselected.contains(i) && !selectionModel()->isSelected(i));
    });
    // A block selected in one go is entered from top to bottom. Column 0 stands for the row, and a
    // row already listed keeps its earlier place.
    for (const QItemSelectionRange& block : selected)
        for (int r = block.top(); r <= block.bottom(); ++r) {
            const QModelIndex at = model_->index(r, 0);
            if (std::find(selectionOrder_.begin(), selectionOrder_.end(), at) == selectionOrder_.end())
                selectionOrder_.emplace_back(at);
        }
    // Sent last, so that a slot reading rowSel or selectedRowsInOrder gets the new state.
    emit selChange();
}

void FlexGrid::addItem(std::string_view tabText, int row)
{
    // A row below 1 or past the end means append. The max keeps the new row out of the header's
    // place when the grid is empty.
    const int at = row < 1 || row > rows() ? std::max(1, rows()) : row;
    model_->insertGridRow(at);
    int col = 0;
    for (std::size_t start = 0; col < cols(); ++col) {
        // With three columns, a text of two fields fills columns 0 and 1 and leaves column 2
        // blank; fields beyond the last column are dropped.
        const std::size_t tab = tabText.find('\t', start);
        setCell(at, col, tabText.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
}

void FlexGrid::removeItem(int row)
{
    model_->removeGridRow(row);
}

void FlexGrid::setRedraw(bool on)
{
    // The current cell outlives the pause, as long as its row is still there.
    if (!on) {
        // Nested pauses keep the place noted by the outermost one.
        if (!model_->bulk()) pausedAt_ = {row(), col()};
        model_->beginBulk();
        return;
    }
    // Closing the outermost pause resets the model, and the slots on that signal put widths and
    // hidden rows back before the measuring below.
    model_->endBulk();
    // A fill ends here: what it wrote is seen whole.
    if (!model_->bulk()) widenColumnsToContents();
    // The cell is restored if its row still exists and nothing else has become current. NoUpdate
    // means that the selection is not brought back with it.
    if (!model_->bulk() && pausedAt_.first >= 1 && pausedAt_.first < rows() && !currentIndex().isValid())
        selectionModel()->setCurrentIndex(indexOf(pausedAt_.first, pausedAt_.second), QItemSelectionModel::NoUpdate);
}

void FlexGrid::setHighlight(bool on)
{
    highlight_ = on;
    applyPalette();
}

void FlexGrid::setStyle(const GridStyle& style)
{
    // Goes first, because applyPalette at the end takes its colours from the model's style.
    model_->setStyle(style);
    // A height that comes to 0 pixels would make the rows vanish, so at least one pixel is kept.
    verticalHeader()->setDefaultSectionSize(std::max(1, pixelsFromTwips(style.rowHeightMinTwips)));
    verticalHeader()->setMinimumSectionSize(std::max(1, pixelsFromTwips(style.rowHeightMinTwips)));
    horizontalHeader()->setSectionResizeMode(style.resizeColumns ? QHeaderView::Interactive : QHeaderView::Fixed);
    QFont f = font();
    f.setPointSizeF(style.fontPoints);
    setFont(f);
    // The sheet covers the grid lines, the empty background and the header. Cell colours come from
    // the model's roles and selection colours from the palette.
    setStyleSheet(QString("QTableView { gridline-color: %1; background-color: %2; }"
                          " QHeaderView::section { background-color: %3; color: %4; border: 1px solid %5; }")
                      .arg(toQColor(style.gridColor).name(), toQColor(style.backColorBkg).name(),
                           toQColor(style.backColorFixed).name(), toQColor(style.foreColorFixed).name(),
                           toQColor(style.gridColorFixed).name()));
    applyPalette();
}

void FlexGrid::applyPalette()
{
    const GridStyle& s = model_->style();
    QPalette p = palette();
    // With the highlight off, selected rows get the ordinary colours: they stay selected but do
    // not stand out.
    p.setColor(QPalette::Highlight, toQColor(highlight_ ? s.backColorSel : s.backColor));
    p.setColor(QPalette::HighlightedText, toQColor(highlight_ ? s.foreColorSel : s.foreColor));
    // The inactive group is made equal to the active one, so the selection looks the same while
    // the focus is elsewhere.
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    if (frozen_) frozen_->setPalette(p);
}

void FlexGrid::applyColumns()
{
    // resizeSection reports back through sectionResized. Without this flag the handler would
    // overwrite the stored twips with a value rounded to whole pixels.
    applying_ = true;
    for (int c = 0; c < cols(); ++c) {
        const auto& column = model_->column(c);
        setColumnHidden(c, column.hidden);
        if (!column.hidden) horizontalHeader()->resizeSection(c, pixelsFromTwips(column.widthTwips));
    }
    applying_ = false;
    // The overlay copies its widths from the grid's columns, so it is laid out after they are set.
    placeFrozen();
}

QRect FlexGrid::cellRect(int row, int col) const
{
    // In viewport coordinates, which suits CellEditorHost because its editor is a child of the
    // viewport. A hidden or missing cell gives an empty rectangle.
    return visualRect(indexOf(row, col));
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    // Sent before the base class acts, so a slot still sees the cell that was current when the key
    // was pressed.
    emit keyDown(event->key(), event->modifiers());
    QTableView::keyPressEvent(event);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit dblClick();
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    // The pressed cell is noted for the release, which reports it wherever the button comes up. A
    // press on empty ground notes row 0, and then no click is reported.
    const QModelIndex at = indexAt(event->position().toPoint());
    mouseRow_ = at.isValid() ? at.row() + 1 : 0;
    mouseCol_ = at.isValid() ? at.column() : 0;
    QTableView::mousePressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    // After the press has made the cell current, as the screens expect.
    if (event->button() == Qt::LeftButton && mouseRow_ > 0) emit cellClicked(mouseRow_, mouseCol_);
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other watched objects belong to the base class, which filters for its own
    // purposes.
    if (!frozen_ || watched != frozen_->viewport()) return QTableView::eventFilter(watched, event);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // The overlay shares the selection, so its press makes the cell
            // current; the keys stay with the grid.
            const QModelIndex at = frozen_->indexAt(mouse->position().toPoint());
            mouseRow_ = at.isValid() ? at.row() + 1 : 0;
            mouseCol_ = at.isValid() ? at.column() : 0;
            setFocus(Qt::MouseFocusReason);
            break;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            // Told after the overlay has done with it (a tick it sets is
            // set), as the grid tells its own.
            const QPointer<QWidget> port = frozen_->viewport();
            // The event is sent to the same viewport again, and with the filter in place it would
            // come straight back here without end.
            port->removeEventFilter(this);
            QCoreApplication::sendEvent(port, event);
            if (port) port->installEventFilter(this);
            if (event->type() == QEvent::MouseButtonDblClick)
                emit dblClick();
            else if (mouse->button() == Qt::LeftButton && mouseRow_ > 0)
                emit cellClicked(mouseRow_, mouseCol_);
            // The overlay has had the event through sendEvent; returning false would deliver it a
            // second time.
            return true;
        }
        default:
            break;
    }
    return false;
}

void FlexGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    emit gotFocus();
}

void FlexGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    emit lostFocus();
}

void FlexGrid::wheelEvent(QWheelEvent* event)
{
    // When the wheel turn yields a key, it moves the current cell as the arrow keys would, in
    // place of scrolling the view. Accepting the event keeps it from going on to the parent.
    if (auto key = wheelNotchKey(*event)) {
        sendArrowKeys(this, *key);
        event->accept();
        return;
    }
    QTableView::wheelEvent(event);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Moves made by the program, such as setRow or the restore in setRedraw, come through here as
    // well as the user's.
    emit rowColChange();
}

}  // namespace platform::ui
