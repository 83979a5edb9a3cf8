// The window of the terminal field-settings tool: a kind chosen in the
// combo, its available fields on the left and the fields sent on the right,
// moved across, reordered and saved to KSB.ini.
#pragma once

#include "tessary/send_lists.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tessary {

class Frm_HT_Set : public QWidget {
    Q_OBJECT

public:
    // settingsFile: the installation's KSB.ini. The lists are read at once;
    // a list cut at a bad name is reported, one box per list.
    explicit Frm_HT_Set(std::string settingsFile, QWidget* parent = nullptr);

    QLabel* SSPanel2 = nullptr;
    QFrame* SSPanel1 = nullptr;
    QComboBox* ComboType = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* List_Src = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List_Dst = nullptr;
    QPushButton* SCmd_In = nullptr;
    QPushButton* SCmd_Out = nullptr;
    QFrame* BtnContainer = nullptr;
    QToolButton* Btn_Up = nullptr;
    QToolButton* Btn_Down = nullptr;
    QPushButton* SCmd_Save = nullptr;
    QPushButton* SCmd_Exit = nullptr;

    const SendSettings& settings() const { return settings_; }

    void ComboType_Click();
    void SCmd_In_Click();
    void SCmd_Out_Click();
    void Btn_Up_Click();
    void Btn_Down_Click();
    void SCmd_Save_Click();
    void SCmd_Exit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int kind() const;
    void ShowSrcDstSol();
    void moved();
    // The positions of the selected items of a list, top down.
    static std::vector<int> selectedPositions(const QListWidget& list);
    // With unsaved changes: asks, saves on Yes; false on Cancel (or a save
    // that failed), when the window stays.
    bool mayEnd();
    bool save();

    SendSettings settings_;
    bool ending_ = false;  // the exit button closes without asking again
};

}  // namespace tessary
