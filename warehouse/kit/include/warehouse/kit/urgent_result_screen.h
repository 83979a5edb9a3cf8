// The base of the urgent result screens (goods that came or went without
// an instruction): an order box over the urgent orders, today's order
// loaded on opening, a grid of lines that always ends with the empty
// new-entry row carrying the next line number, a line started by choosing
// an item there, the cell editors, and the confirm of the new lines
// through the result command skeleton. A member screen gives its control,
// column and handler tables, its record's look-ups and its own rules.
#pragma once

#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/order_screen.h"
#include "warehouse/kit/result_command.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace kit {

class UrgentResultScreen : public GridScreen {
    Q_OBJECT
public:
    // What the screen builds the base from: its controls, its grid's
    // columns and tables, and the names of the controls the base runs.
    struct Parts {
        std::span<const ControlSpec> controls;
        const OrderGridSpec& grid;
        const char* gridName;    // the grid
        const char* orderBox;    // the order number box
        const char* confirm;     // the confirm button: on while the screen holds unconfirmed lines
        const char* deleteRows;  // the row delete button
        int numberCol;           // the row number of line rows
    };

    UrgentResultScreen(const char* formName, const char* caption, const ScreenContext& context, QWidget* parent);
    ~UrgentResultScreen() override;

    const std::string& LoadedOrderNo() const;
    // The screen holds lines not confirmed yet.
    bool unconfirmed() const;
    const OrderGrid& lines() const { return *lines_; }

protected:
    void buildUrgentScreen(const Parts& parts);
    // Each handler row bound to its button and key; no command starts
    // while another lets events run (its progress window).
    template <class Screen>
    void bindUrgentHandlers(std::span<const Handler<Screen>> rows)
    {
        auto& self = static_cast<Screen&>(*this);
        for (const Handler<Screen>& h : rows)
            bindHandler(h.control, [this, &self, run = h.run] { results_->exclusive([&] { run(self); }); });
    }
    // The order list filled and the window laid out: the last step of the
    // screen's constructor.
    void finishUrgentScreen();

    // The screen's own steps.
    virtual void refillOrderList() = 0;
    // The order's lines into the grid (its rows 1 on, nothing more).
    virtual void fillOrder(const std::string& number) = 0;
    // Confirms the new lines; true when that stood (the unsaved question's Yes).
    virtual bool confirmEdits() = 0;
    // Whether a row is a line's own row (not one of its lot rows); by
    // default the first of the rows that share a line number.
    virtual bool isLineRow(int row) const;
    // The delete's rows once they are marked, before the lines are
    // numbered again: a screen with lot rows takes away theirs.
    virtual void rowsDeleted(const std::vector<int>& rows) { static_cast<void>(rows); }

    // Enter or a choice in the order box: unconfirmed lines asked about
    // first, then the order loaded.
    void orderTyped(const std::string& typed);
    // The order loaded anew: its lines, the new-entry row after them,
    // nothing to confirm.
    void loadOrder(const std::string& number);
    // The new-entry row turned into a line: it is numbered, a fresh
    // new-entry row follows it with the next number, and the confirm is on.
    void lineStarted(int row);
    // The shown line rows numbered 1, 2, ... in the number column; rows
    // deleted on the screen have no number.
    void numberLines();
    // The row delete of the selected rows, after its question: a typed row
    // is dropped (marked NewDeleted), a stored one not yet sent nor
    // finished marked Deleted, both hidden; a sent or finished one stays.
    // The confirm is on while a row is typed or marked deleted.
    void deleteSelectedRows();
    // The delete button on while the current row is a row of a line.
    void updateDeleteButton();
    // The line row a row belongs to (the row itself for a line row); -1
    // for none. By default the head of the rows that share a line number.
    virtual int lineRowOf(int row) const;
    // What the row delete does to lot rows, for a screen with lot rows.
    struct LotRowRemoval {
        // Whether a lot row deleted alone goes (else it stays as it is).
        std::function<bool(int row)> aloneGoes{};
        // Sees a lot row just before it is taken out, with its line row.
        std::function<void(int row, int line)> taken{};
        // A line row not confirmed yet and still shown that lost a lot row.
        std::function<void(int line)> lineLeft{};
    };
    // The lot rows of the deleted rows taken out of the grid, from the
    // last: every lot row of a deleted line, and a lot row deleted alone
    // when aloneGoes lets it go.
    void removeLotRows(const std::vector<int>& rows, const LotRowRemoval& how);
    // Whether a line row is a lot-managed line's.
    using LotManaged = std::function<bool(int line)>;
    // F7: the current row's lot-managed line opened or closed, made current.
    void toggleCurrentLine(LotRows& rows, const LotManaged& lotManaged);
    // F9: every lot-managed line opened, or all closed (LotRows::toggleAll).
    void toggleAllLines(LotRows& rows, bool& opens, const std::function<void()>& beforeOpening);
    // F2's row: for the current row's lot-managed line not confirmed yet
    // (the cell beyond the expand column), its lots shown and an empty row
    // inserted after the last of them; -1 for none. line: its line row.
    int insertLotRow(LotRows& rows, const LotManaged& lotManaged, int& line);

    bool enterKey(QWidget* focus) override;
    void firstShown() override;

    std::unique_ptr<ResultCommand> results_;
    std::unique_ptr<OrderGrid> lines_;
    std::unique_ptr<CellEditors> editors_;
    OrderCombo* order_ = nullptr;
    QPushButton* confirm_ = nullptr;
    QPushButton* delete_ = nullptr;

private:
    int numberCol_ = 0;
};

}  // namespace kit
