// The object list window beside the canvas: a report view of the rows
// DescribeObjectFnV gives (number with its icon, kind, source,
// description), whose selection and the canvas's selected flags follow
// each other, the jump commands and DIALOG_JUMP, and the dragging of the
// selected rows to another place in the object order.
#pragma once

#include "designer/frame.h"
#include "designer/object_list.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <optional>

class QListWidget;

namespace designer::app {
class DialogRunner;
}

namespace designer {

class ObjectListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    // Rows of the same count change in place, so that the view keeps its
    // scroll position; another count resets the model.
    void setRows(std::vector<ObjectListRow> rows);
    const std::vector<ObjectListRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<ObjectListRow> rows_;
};

// The 16-pixel picture of an icon of the list's image list.
QPixmap objectListIcon(std::uint32_t icon);

class ObjectListView : public QTableView {
    Q_OBJECT
public:
    ObjectListView(Frame& frame, QWidget* parent = nullptr);

    // RefreshObjectListFnV: the rows again from the format, then the
    // canvas's selected flags shown as the list's selection.
    void RefreshObjectListFnV();
    // SetObjectListColumnsFnV: the column widths from the texts' widths.
    void SetObjectListColumnsFnV();
    // JumpToObjectFnV: commands 2100, 2101 and 2130-2132.
    void JumpToObjectFnV(int command);
    ObjectListModel& model() { return model_; }
    DescribeSettings settings;

    // What the list asks of the screens: the label drawn again (the other
    // part of it shown) or only the outlines; an object's dialog; the
    // number DIALOG_JUMP gives (none when cancelled).
    std::function<void(bool redraw)> selectionApplied;
    std::function<void(std::size_t row)> editObject;
    std::function<std::optional<long>()> askJumpNumber;

    // While a drag of rows runs: the row the rows would go before.
    std::optional<std::size_t> dropRow() const { return dragging_ ? std::optional(dropRow_) : std::nullopt; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    // The designer's own selection calls are not the user's.
    class Suppressed {
    public:
        explicit Suppressed(ObjectListView& v) : v_(v) { ++v_.suppressed_; }
        ~Suppressed() { --v_.suppressed_; }
        Suppressed(const Suppressed&) = delete;
        Suppressed& operator=(const Suppressed&) = delete;

    private:
        ObjectListView& v_;
    };
    void selectRows(const std::vector<std::size_t>& rows, std::size_t current);
    std::size_t dropTargetAt(QPoint at) const;
    void endDrag(bool drop);

    Frame& frame_;
    ObjectListModel model_;
    int suppressed_ = 0;
    std::optional<QPoint> pressAt_;
    bool dragging_ = false;
    std::size_t dropRow_ = 0;
    // The picture of the pressed row that follows the pointer, and where.
    QPixmap dragImage_;
    QPoint dragAt_, dragOffset_;
};

// DIALOG_JUMP modally: the number typed (checked by jumpNumber, 40419 with
// the range 1-999 otherwise, the dialog staying open), or none.
std::optional<long> runJumpDialog(QWidget* owner, labelformat::FormatMessages& messages, app::DialogRunner& runner);

// InitObjectListControlFnV: a dialog's object list filled with the rows
// of the mode (1: the objects and the final row; else the none row first,
// so that list row i is object i), one text per row.
void InitObjectListControlFnV(QListWidget* list, const labelformat::FormatDocument& doc, int mode = 1,
                              const DescribeSettings& settings = {});

}  // namespace designer
