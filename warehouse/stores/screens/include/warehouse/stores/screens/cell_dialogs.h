// The cell list's three dialogs: the two numbers of a flat-shelf range,
// the character ranges of an ordinary shelf (stored at once), and the
// remark of an ordinary-shelf cell. They work on the list's grid and tell
// the list what they did through their results and callbacks; they know
// nothing else of the list.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/record_walk_dialog.h"
#include "warehouse/stores/cell.h"

#include <QDialog>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace platform::ui {
class FlexGrid;
}

namespace stores::screens {

// What the three dialogs share: the built controls, the function keys, the
// timers off while open, and the list's appended row removed on closing
// (unless told to keep it). The remark dialog walks the list's rows on the
// kit's record walk; the two range dialogs do not walk.
class CellDialog : public kit::RecordWalkDialog {
    Q_OBJECT
public:
    CellDialog(QWidget& list, platform::ui::FlexGrid& grid, const char* form, const char* caption, int widthTwips,
               int heightTwips);
    ~CellDialog() override;

    // The controls by name, for tests that look at the dialog from outside.
    const kit::ControlMap& controls() const { return controls_; }
    void SCmd_Cancel_Click() override;

protected:
    enum Command { kBefore, kNext, kConfirm, kCancel };
    // Builds the rows with the command panel of these buttons below them.
    void build(std::vector<kit::ControlSpec> rows, const std::vector<Command>& commands);
    const char* keep(std::string text) { return texts_.emplace_back(std::move(text)).c_str(); }
    // A command button of the panel (build made it).
    QPushButton& command(Command which) const;
    // Closing removes the list's current row (the row added for adding).
    bool removesRowOnClose_ = true;
    // A dialog that does not walk has nothing to fill or write.
    void fill(bool) override {}
    void keyFields(bool) override {}
    void focusAfterMove() override {}
    kit::SaveOutcome write() override { return kit::SaveOutcome::FieldRefused; }

    platform::ui::FlexGrid& grid_;

private:
    int width_, height_;
    std::deque<std::string> texts_;
    std::vector<kit::ControlSpec> rows_;
    kit::ControlMap controls_;
    std::array<QPushButton*, 4> commands_{};
};

// The two numbers of a flat-shelf range as typed.
struct FlatShelfTyped {
    std::string first, last;
};

class Frm_BI_Cell : public CellDialog {
    Q_OBJECT
public:
    Frm_BI_Cell(QWidget& list, platform::ui::FlexGrid& grid);
    ~Frm_BI_Cell() override;
    void SCmd_Confirm_Click();
    // The numbers confirmed; none when the dialog was cancelled.
    const std::optional<FlatShelfTyped>& result() const { return result_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Controls;
    std::unique_ptr<Controls> ui_;
    std::optional<FlatShelfTyped> result_;
};

class Frm_BI_CellO : public CellDialog {
    Q_OBJECT
public:
    // stored runs after cells were stored (the list shows them again).
    Frm_BI_CellO(QWidget& list, platform::ui::FlexGrid& grid, std::string stockNo, std::function<void()> stored);
    ~Frm_BI_CellO() override;
    // The checks, the question and the run: the count stored, 0 when
    // nothing ran, -1 when the run failed (nothing stored).
    std::int32_t SCmd_Confirm_Click();
    void SCmd_Cancel_Click() override;
    OrdinaryShelfRange range() const;

private:
    struct Controls;
    std::unique_ptr<Controls> ui_;
    Cls_Cell cell_;
    std::string stockNo_;
    std::function<void()> stored_;
};

class Frm_BI_CellM : public CellDialog {
    Q_OBJECT
public:
    // saved runs after a remark was stored and written to the grid.
    Frm_BI_CellM(QWidget& list, platform::ui::FlexGrid& grid, std::function<void()> saved);
    ~Frm_BI_CellM() override;
    // 1 saved; below 1 not (the record has said why).
    std::int32_t SCmd_Confirm_Click();
    bool IsRemarkChanged() const;

protected:
    void fill(bool) override { load(); }
    void focusAfterMove() override;
    kit::SaveOutcome write() override { return SCmd_Confirm_Click() >= 1 ? kit::SaveOutcome::Saved : kit::SaveOutcome::RecordRefused; }

private:
    void load();
    void setMoves();
    struct Controls;
    std::unique_ptr<Controls> ui_;
    Cls_Cell cell_;
    std::function<void()> saved_;
};

}  // namespace stores::screens
