// The layout editor of one interface file kind, one window per kind: the
// kind's fields on the left, the chosen fields with their widths on the
// right, the record format above, and the save of the kind's layout.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/settings/layout_edit.h"

#include <memory>
#include <optional>
#include <set>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace kit {
class CellEditors;
}

namespace settings {

class Frm_Set : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_Set";

    explicit Frm_Set(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_Set() override;

    void SCmd_Confirm_Click();
    void SCmd_Exit_Click();
    void SSCmd_RelationClear_Click();
    void Btn_Right_Click();
    void Btn_Left_Click();
    void Btn_Up_Click();
    void Btn_Down_Click();

    // The work on the kind, for the benchmark and tests.
    const LayoutEdit* layout() const { return edit_ ? &*edit_ : nullptr; }

protected:
    void firstShown() override;

private:
    struct Controls {
        QPushButton& confirm;
        QPushButton& relationClear;
        QRadioButton& csv;
        QRadioButton& fixed;
        QRadioButton& fixedWithCommas;
    };
    static Controls bind(const kit::ControlMap& controls);
    bool save();
    void formatChosen(const char* format);
    void showAvailable();
    void showChosen(const std::set<std::size_t>& selected = {});
    std::set<std::size_t> selectedRows() const;
    void markLayoutChange();
    void bindWidthEditor();

    const LayoutMode* mode_;
    Controls c_;
    QListWidget* available_ = nullptr;
    std::unique_ptr<kit::CellEditors> editors_;
    std::optional<LayoutEdit> edit_;
};

}  // namespace settings
