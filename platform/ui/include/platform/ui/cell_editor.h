// An editor laid over one cell of a FlexGrid: a text box or a list that
// the screen opens on a cell, that follows the cell when the grid scrolls
// or a column is resized (hidden while the cell is out of view, back with
// what was typed once it returns), and that ends once per Enter, Esc or
// loss of focus. The end runs the screen's handler under a re-entry guard, so a
// message box the handler shows (which takes the focus) cannot end the
// same edit a second time.
#pragma once

#include "platform/ui/flex_grid.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace platform::ui {

enum class EditEnd { Enter, Escape, FocusLost };

class CellEditorHost : public QObject {
    Q_OBJECT
public:
    // The editor becomes a child of the grid's viewport, hidden.
    CellEditorHost(FlexGrid& grid, QWidget& editor);
    ~CellEditorHost() override;

    // The handler of an end. It may reopen the editor (open again) to keep
    // the edit going, or leave it hidden.
    using Handler = std::function<void(EditEnd)>;
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // Makes the cell current and lays the editor over it, shown and focused.
    void open(int row, int col);
    // Hides the editor; nothing is ended.
    void hide();
    // Shown on its cell.
    bool isOpen() const;
    // Open, or only hidden because its cell scrolled out of view.
    bool isActive() const { return active_; }
    int row() const { return row_; }
    int col() const { return col_; }
    QWidget& editor() const { return *editor_; }
    // True while the handler runs.
    bool ending() const { return ending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void follow();
    void end(EditEnd how);
    bool focusStaysInside() const;

    FlexGrid& grid_;
    QPointer<QWidget> editor_;
    Handler handler_;
    int row_ = 0, col_ = 0;
    bool ending_ = false;
    bool active_ = false;
    bool parking_ = false;  // hiding it without ending the edit
};

}  // namespace platform::ui
