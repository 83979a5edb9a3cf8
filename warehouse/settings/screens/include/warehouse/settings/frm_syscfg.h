// The system-parameter screen: the settings catalogue on 13 tab pages, each
// control filled from the held value of its key, every edit re-running the
// whole change check (the Confirm button is the only unsaved-change mark),
// and the save of every key.
#pragma once

#include "warehouse/kit/grid_screen.h"
#include "warehouse/settings/catalogue.h"

#include <cstddef>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace settings {

class Frm_SysCfg : public kit::GridScreen {
    Q_OBJECT
public:
    static constexpr const char* kFormName = "Frm_SysCfg";

    explicit Frm_SysCfg(const kit::ScreenContext& context, QWidget* parent = nullptr);
    ~Frm_SysCfg() override;

    void SCmd_Confirm_Click();
    void SCmd_Exit_Click();
    // Runs the change check and sets the Confirm button by its result.
    void MarkSettingChange();
    // The save; true when every key was stored.
    bool WriteIniFile();

    // The controls' values as the catalogue reads them, one per row.
    Values currentValues() const;

private:
    // The widgets of one catalogue row; only the one of its kind is set.
    struct RowControls {
        QComboBox* combo = nullptr;
        QLineEdit* edit = nullptr;
        QCheckBox* check = nullptr;
        QTimeEdit* time = nullptr;
        QLabel* label = nullptr;
    };
    void buildPages();
    QWidget* makeControl(std::size_t row, QWidget* parent);
    void fill();
    // The controls take the values (the form a save wrote) without a check.
    void showValues(const Values& values);
    void choosePath(std::size_t row);
    void focusRow(std::size_t row);
    void pageChanged(int page);

    QPushButton& confirm_;
    QTabWidget* tabs_ = nullptr;
    std::vector<RowControls> rows_;
    HeldValues held_;
};

}  // namespace settings
