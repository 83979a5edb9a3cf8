// The cell list's three dialogs: the two numbers of a flat-shelf range,
// the character ranges of an ordinary shelf (stored at once), and the
// remark of an ordinary-shelf cell.
#pragma once

#include "warehouse/kit/controls.h"
#include "warehouse/kit/list_edit_dialog.h"
#include "warehouse/stores/cell.h"

#include <QDialog>
#include <deque>
#include <string>
#include <vector>

namespace stores::screens {

class Frm_CellGrid;

// What the three dialogs share: the built controls, the function keys, the
// timers off while open, and the list's appended row removed on closing
// (unless told to keep it).
class CellDialog : public kit::ListEditDialog {
    Q_OBJECT
public:
    CellDialog(Frm_CellGrid& list, const char* form, const char* caption, int widthTwips, int heightTwips);
    ~CellDialog() override;

    const kit::ControlMap& controls() const { return controls_; }
    template <class T>
    T& control(std::string_view name) const
    {
        return controls_.get<T>(name);
    }
    void SCmd_Cancel_Click() override;

protected:
    // Builds the rows with the command panel of these buttons below them.
    void build(std::vector<kit::ControlSpec> rows, const std::vector<const char*>& commands);
    const char* keep(std::string text) { return texts_.emplace_back(std::move(text)).c_str(); }
    // Closing removes the list's current row (the row added for adding).
    bool removesRowOnClose_ = true;

    Frm_CellGrid& list_;

private:
    int width_, height_;
    std::deque<std::string> texts_;
    std::vector<kit::ControlSpec> rows_;
    kit::ControlMap controls_;
};

class Frm_BI_Cell : public CellDialog {
    Q_OBJECT
public:
    explicit Frm_BI_Cell(Frm_CellGrid& list);
    void SCmd_Confirm_Click();
    void SCmd_Cancel_Click() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class Frm_BI_CellO : public CellDialog {
    Q_OBJECT
public:
    explicit Frm_BI_CellO(Frm_CellGrid& list);
    // The checks, the question and the run: the count stored, 0 when
    // nothing ran, -1 when the run failed (nothing stored).
    std::int32_t SCmd_Confirm_Click();
    void SCmd_Cancel_Click() override;
    OrdinaryShelfRange range() const;

private:
    Cls_Cell cell_;
};

class Frm_BI_CellM : public CellDialog {
    Q_OBJECT
public:
    explicit Frm_BI_CellM(Frm_CellGrid& list);
    void SCmd_Before_Click();
    void SCmd_Next_Click();
    // 1 saved; below 1 not (the record has said why).
    std::int32_t SCmd_Confirm_Click();
    bool IsRemarkChanged() const;

private:
    void load();
    void setMoves();
    bool settle();
    Cls_Cell cell_;
};

}  // namespace stores::screens
